#include <QApplication>

#include "core/ui/ProjectCommands.h"
#include "core/ui/Start.h"
#include "store/OldProjectImport.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  SetOldProjectImporter(&ImportOldProject);
  return RunProgram(app);
}
