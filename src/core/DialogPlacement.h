#pragma once
// Where a dialog that opens at the remembered place (DialogLeft/DialogTop)
// goes on the screen.
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QList>

// The frame position (top-left corner of the window frame) of a dialog whose
// inner area has the given size and whose frame adds `frame` around it:
// - the first dialog after the program starts (first) is centred on
//   mainWindow (when that is empty, on the screen);
// - any later one opens at `remembered`, the frame position the last one
//   was left at;
// and either is moved inside `screen` (the screen's available area) so that
// no part of the frame is outside; a dialog larger than the screen keeps its
// top-left corner on the screen.
QPoint DialogFramePosition(QSize size, const QMargins& frame, QPoint remembered, bool first,
                           const QRect& mainWindow, const QRect& screen);

// Where the main window's stored inner area opens, given the available areas
// of the screens it can be shown on (the screen it opens on, `home`, and
// that screen's virtual siblings; never a screen of another X screen, which
// may report the same corner) and of `home`, all in the units the window
// system places windows in: as stored while a piece of its top edge, where
// the user takes hold of it, lies on one of the screens, but no wider and no
// higher than the screen that holds most of that piece (a side cut to the
// screen covers it from edge to edge); otherwise centred on `home` and no
// larger than it.
QRect MainWindowOpeningArea(const QRect& stored, const QList<QRect>& screens, const QRect& home);
