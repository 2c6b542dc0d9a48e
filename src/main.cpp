#include <QApplication>

#include "app/ui/ProjectCommands.h"
#include "app/ui/Start.h"
#include "store/OldProjectImport.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  SetOldProjectImporter(&ImportOldProject);
  return RunProgram(app);
}
