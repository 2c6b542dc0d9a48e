/*
 * Shows an empty titled main window and returns the event loop's exit code.
 */
#include "core/ui/Start.h"

#include <QApplication>
#include <QMainWindow>

int RunProgram(QApplication& app) {
  QMainWindow w;
  w.setWindowTitle(QStringLiteral("KORVELTA"));
  w.show();
  return app.exec();
}
