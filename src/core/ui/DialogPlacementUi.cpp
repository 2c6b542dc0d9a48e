/*
 * Places dialogs from their remembered position and widens placed ones within the screen. Both
 * operations collect the frame margins and the screen's available area, then leave the position to
 * DialogFramePosition. They read the main window stored by SetMainWindowWidget; while it is unset
 * or hidden they work without it, with the primary screen as the last resort.
 */
#include "core/ui/DialogPlacementUi.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "core/DialogPlacement.h"
#include "core/ProgramState.h"
#include "platform/Twips.h"

namespace {
// QPointer turns null when the window is destroyed, so MainWindowWidget then returns null instead
// of a dangling pointer.
QPointer<QWidget>& mainWindow() {
  static QPointer<QWidget> w;
  return w;
}
}  // namespace

void SetMainWindowWidget(QWidget* window) { mainWindow() = window; }
QWidget* MainWindowWidget() { return mainWindow().data(); }

namespace {
// The window frame around the dialog. A dialog not shown yet has no frame:
// the window manager gives it the frame of the main window.
QMargins DialogFrame(const QWidget* dialog, const QWidget* main) {
  const QWidget* framed = dialog->isVisible() ? dialog : main;
  if (!framed) return {};
  const QRect outer = framed->frameGeometry(), inner = framed->geometry();
  return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                  outer.bottom() - inner.bottom());
}
}  // namespace

void PlaceRememberedDialog(QWidget* dialog, QSize size) {
  auto& s = St();
  const QWidget* main = MainWindowWidget();
  if (main && !main->isVisible()) main = nullptr;
  const QRect mainRect = main ? main->frameGeometry() : QRect();
  const QMargins frame = DialogFrame(dialog, main);
  const QPoint remembered(int(TwipsToPixelsX(s.DialogLeft)), int(TwipsToPixelsY(s.DialogTop)));
  const bool first = !s.DialogPlacedSinceStart;
  QScreen* screen = nullptr;
  if (first && main) screen = main->screen();
  // Without a screen from the main window, the remembered spot decides: first the screen under the
  // dialog's centre, then the one under its corner, so a dialog straddling two screens belongs to
  // the one holding its middle.
  if (!screen) screen = QGuiApplication::screenAt(remembered + QPoint(size.width() / 2, size.height() / 2));
  if (!screen) screen = QGuiApplication::screenAt(remembered);
  if (!screen && main) screen = main->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->availableGeometry() : QRect();
  dialog->resize(size);
  dialog->move(DialogFramePosition(size, frame, remembered, first, mainRect, area));
  s.DialogPlacedSinceStart = true;
}

void WidenPlacedDialog(QWidget* dialog, int width) {
  if (width <= dialog->width()) return;
  const QWidget* main = MainWindowWidget();
  if (main && !main->isVisible()) main = nullptr;
  const QMargins frame = DialogFrame(dialog, main);
  QScreen* screen = QGuiApplication::screenAt(dialog->geometry().center());
  if (!screen) screen = main ? main->screen() : QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->availableGeometry() : QRect();
  // On an area 1920 wide with 8-pixel frame sides the cap is 1904. The width is compared again
  // afterwards because the capped value may be no wider than the dialog, which must not shrink.
  if (!area.isEmpty()) width = std::min(width, area.width() - frame.left() - frame.right());
  if (width <= dialog->width()) return;
  // The frame's place before the widening; the dialog grows to the right
  // and moves left only as far as the screen asks.
  const QPoint at = dialog->pos();
  dialog->resize(width, dialog->height());
  dialog->move(DialogFramePosition(dialog->size(), frame, at, false, QRect(), area));
}
