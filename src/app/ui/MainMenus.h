#pragma once
// The main window's menu tree: every item is a QAction whose object name is
// the menu's name (mnuFile, mnuNew, ...; the recent files mnuFileMRU_<i>,
// the languages mnuLaname_<i>). Captions are the German design-time
// captions; a language file replaces them at start-up (MenuCaptions).
#include <QString>

#include "app/ui/MenuState.h"

class Form1;
class QMenu;

// Builds the menu tree on the main window's menu bar with the design-time
// states, binds the recent-files list and connects the commands.
void BuildMainMenus(Form1& form);

// Adds language item i (from 1) with its caption and language file name.
void AddLanguageMenuItem(int index, const QString& caption, const QString& languageFile);
