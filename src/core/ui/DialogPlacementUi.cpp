#include "core/ui/DialogPlacementUi.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include "core/DialogPlacement.h"
#include "core/ProgramState.h"
#include "platform/Twips.h"

namespace {
QPointer<QWidget>& mainWindow() {
  static QPointer<QWidget> w;
  return w;
}
}  // namespace

void SetMainWindowWidget(QWidget* window) { mainWindow() = window; }
QWidget* MainWindowWidget() { return mainWindow().data(); }

void PlaceRememberedDialog(QWidget* dialog, QSize size) {
  auto& s = St();
  const QWidget* main = MainWindowWidget();
  if (main && !main->isVisible()) main = nullptr;
  const QRect mainRect = main ? main->frameGeometry() : QRect();
  // A dialog not shown yet has no frame: the window manager gives it the
  // frame of the main window.
  QMargins frame;
  if (dialog->isVisible()) {
    const QRect outer = dialog->frameGeometry(), inner = dialog->geometry();
    frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                     outer.bottom() - inner.bottom());
  } else if (main) {
    const QRect outer = main->frameGeometry(), inner = main->geometry();
    frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                     outer.bottom() - inner.bottom());
  }
  const QPoint remembered(int(TwipsToPixelsX(s.DialogLeft)), int(TwipsToPixelsY(s.DialogTop)));
  const bool first = !s.DialogPlacedSinceStart;
  QScreen* screen = nullptr;
  if (first && main) screen = main->screen();
  if (!screen) screen = QGuiApplication::screenAt(remembered + QPoint(size.width() / 2, size.height() / 2));
  if (!screen) screen = QGuiApplication::screenAt(remembered);
  if (!screen && main) screen = main->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->availableGeometry() : QRect();
  dialog->resize(size);
  dialog->move(DialogFramePosition(size, frame, remembered, first, mainRect, area));
  s.DialogPlacedSinceStart = true;
}
