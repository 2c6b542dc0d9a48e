#include <QApplication>

#include "Version.h"
#include "app/ui/ProjectCommands.h"
#include "app/ui/Start.h"
#include "store/OldProjectImport.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Lets the desktop match the windows to the menu entry and its icon.
  QGuiApplication::setDesktopFileName(QStringLiteral(KORVELTA_APP_ID));
  SetOldProjectImporter(&ImportOldProject);
  return RunProgram(app);
}
