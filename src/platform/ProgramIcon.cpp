#include "platform/ProgramIcon.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QSize>

// The pictures built into the program (ProgramIcon.qrc); a resource of a
// static library is linked only when it is asked for.
static void LoadProgramIconResource() { Q_INIT_RESOURCE(ProgramIcon); }

QIcon ProgramIcon(const QString& name) {
  // A theme icon that cannot be drawn (a scalable one only, without Qt's
  // SVG support) counts as none.
  const QIcon themed = QIcon::fromTheme(name);
  if (!themed.isNull() && !themed.pixmap(QSize(32, 32)).isNull()) return themed;
  LoadProgramIconResource();
  QIcon own;
  for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
    own.addFile(QStringLiteral(":/korvelta/icons/%1.png").arg(size), QSize(size, size));
  return own;
}

void UseProgramIcon(const QString& name) { QGuiApplication::setWindowIcon(ProgramIcon(name)); }
