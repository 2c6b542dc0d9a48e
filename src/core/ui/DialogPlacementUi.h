#pragma once
// Opens the dialogs that share the remembered place (DialogLeft/DialogTop)
// there, inside the screen; the first one after the start centred on the
// main window (DialogFramePosition).
#include <QSize>

class QWidget;

// The main window, registered by the shell while it exists (nullptr
// otherwise): the first dialog after the start is centred on it.
void SetMainWindowWidget(QWidget* window);
QWidget* MainWindowWidget();

// Sizes the dialog's inner area to size and moves its frame to its place.
void PlaceRememberedDialog(QWidget* dialog, QSize size);
// Widens a placed dialog's inner area to width, at most as wide as its
// screen, and moves it left as far as needed to keep it inside the screen.
// A dialog already as wide stays as it is.
void WidenPlacedDialog(QWidget* dialog, int width);
