#pragma once
// The main window's menu tree: every item is a QAction whose object name is
// the menu's name (mnuFile, mnuNew, ...; the recent files mnuFileMRU_<i>,
// the languages mnuLaname_<i>). Captions are the German design-time
// captions; a language file replaces them at start-up (MenuCaptions).
#include <QString>

class Form1;
class QAction;
class QMenu;
class clsMRUMenu;

// Builds the menu tree on the main window's menu bar with the design-time
// states, binds the recent-files list and connects the commands.
void BuildMainMenus(Form1& form);

// The menu item of that name on the main window; nullptr when there is none.
QAction* MenuItem(const QString& name);
void SetMenuItemEnabled(const QString& name, bool enabled);
bool MenuItemEnabled(const QString& name);

// The recent-files list of the main window.
clsMRUMenu& RecentFiles();
// Adds the path to the recent-files list.
void AddFileMRU(const QString& path);

// Adds language item i (from 1) with its caption and language file name.
void AddLanguageMenuItem(int index, const QString& caption, const QString& languageFile);
// The check mark on the language in use (ProgramSettings.LanguageFile).
void MarkCurrentLanguage();
// The check mark on language item i alone (-1: none).
void TickLanguageItem(int index);
// The menu captions of the text table (MenuCaptions) on the menus.
void ApplyMenuCaptionsFromTable();

// The six top-level menus that LockMainMenus switches, in its order.
extern const char* const kTopLevelMenus[6];
