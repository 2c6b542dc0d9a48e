#pragma once
// The project's general data as page 1 edits it: name, company, editor and
// description go straight into the shared variables; each is stored as one
// key text of at most KeyTextLimit characters.
#include <QString>

inline constexpr int KeyTextLimit = 255;

// The description as the program keeps it: lines joined by CR LF (an edit
// box gives LF alone).
QString DescriptionFromBox(const QString& boxText);
// The description for an edit box: lines joined by LF.
QString DescriptionForBox(const QString& description);
// The longest start of an edit box's description text whose kept form
// (DescriptionFromBox) has at most KeyTextLimit characters.
QString LimitDescriptionBoxText(const QString& boxText);

// Takes text into variable; a text that differs marks the project modified.
// True when it differed.
bool TakeGeneralDataText(QString& variable, const QString& text);

// A key pressed in one of the page's boxes marks the project modified
// whether or not the text changes (Backspace in an empty box too), unless
// the key only moves the cursor or the focus (arrows, Home, End, page keys,
// Tab) or is a modifier key alone (Shift, Ctrl, Alt, ...). key: a Qt::Key.
bool KeyPressMarksModified(int key);

// The caption of the current-project frame: "Aktuelles Projekt: " and name.
QString CurrentProjectCaption(const QString& name);
