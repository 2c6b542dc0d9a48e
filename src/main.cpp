#include <QApplication>

#include "core/ui/Start.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  return RunProgram(app);
}
