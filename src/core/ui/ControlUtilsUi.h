#pragma once
// Control utilities of the windows: a path shortened with "..." to fit a
// label, scroll bars of a multi-line text box by its content, a control fitted
// into one panel of a status bar and handed back to its form, a combo box
// whose drop-down list is as wide as its widest entry.
#include <QString>

class QComboBox;
class QHBoxLayout;
class QPlainTextEdit;
class QPushButton;
class QRect;
class QScrollBar;
class QStatusBar;
class QWidget;

// The text shortened so that it fits the width of ctl in one line, measured
// in the font of frm; the file name is kept.
QString CompactPathText(QWidget* frm, const QString& text, QWidget* ctl);

// Shows the vertical and horizontal scroll bars of box only when its text
// needs them.
void AdjustTextScrollBars(QPlainTextEdit* box);

// Moves ctl into panel (from 1) of the status bar, sized to the panel less
// one border on each side, visible.
void PlaceControlInStatusPanel(QStatusBar* bar, QWidget* ctl, int panel);
// Makes frm the parent of ctl again (hidden).
void RestoreControlParent(QWidget* ctl, QWidget* frm);

// Makes combo an editable list: the user may type any text or pick an
// entry. What is typed stays exactly as typed: no entry is completed into
// the box and nothing typed is added to the list.
void MakeEditableList(QComboBox* combo);

// Sets the drop-down width of the combo from its widest entry.
void SetComboDropWidth(QComboBox* combo);
// The drop-down width SetComboDropWidth sets, in pixels.
int ComboDropWidthOf(const QComboBox* combo);

// The OK and "Abbrechen" buttons of a dialog (object names cmdOK and
// cmdAbort), right-aligned in the returned row. Neither is pressed by Enter
// in a field: Enter only completes the field, as leaving it does.
QHBoxLayout* OkAbortButtonRow(QWidget* dlg, QPushButton*& ok, QPushButton*& abort);

class QLabel;
class QPushButton;
class QWidget;
// Makes label tall enough for the dots and accents of capitals in its font
// (some fonts draw them above their ascent).
void LeaveRoomForAccents(QLabel* label);
// A label (with room for accents) or button of the form with its control name.
QLabel* NamedLabel(QWidget* parent, const QString& name, const QString& text = QString());
QPushButton* NamedButton(QWidget* parent, const QString& name, const QString& text);


// Gives a hidden widget the geometry r and lays out everything in it at that
// size now, as showing it would: the layouts place their widgets and each
// widget gets its resize event. A page set up before it is shown then meets
// the sizes it is shown with.
void LayOutHiddenAt(QWidget* w, const QRect& r);
