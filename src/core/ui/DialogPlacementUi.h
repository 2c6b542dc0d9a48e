#pragma once
// Opens the dialogs that share the remembered place (DialogLeft/DialogTop)
// there, inside the screen; the first one after the start centred on the
// main window (DialogFramePosition).
#include <QSize>

class QWidget;

// Sizes the dialog's inner area to size and moves its frame to its place.
void PlaceRememberedDialog(QWidget* dialog, QSize size);
