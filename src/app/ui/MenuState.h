#pragma once
// The state of the main window's menus: its items by name, enabled or not,
// the lock of the top-level menus, the recent-files list and the ticked
// language. The menu tree itself is built by MainMenus.
#include <QString>
#include <memory>

#include "core/RecentFiles.h"

class QAction;
class QMenu;

// What the menu tree leaves here when it is built.
struct MenuState {
  std::unique_ptr<MruMenuArray> mruMenu;
  std::unique_ptr<clsMRUMenu> mru;
  QMenu* langMenu = nullptr;
};
MenuState& MainMenuState();

// The menu item of that name on the main window; nullptr when there is none.
QAction* MenuItem(const QString& name);
void SetMenuItemEnabled(const QString& name, bool enabled);
bool MenuItemEnabled(const QString& name);

// The recent-files list of the main window.
clsMRUMenu& RecentFiles();
// Adds the path to the recent-files list.
void AddFileMRU(const QString& path);

// The check mark on the language in use (ProgramSettings.LanguageFile).
void MarkCurrentLanguage();
// The check mark on language item i alone (-1: none).
void TickLanguageItem(int index);
// The menu captions of the text table (MenuCaptions) on the menus.
void ApplyMenuCaptionsFromTable();

// The six top-level menus that LockMainMenus switches, in its order.
extern const char* const kTopLevelMenus[6];

// restore false: store and disable the six top-level menus; true: give
// them their stored states back. Locks do not nest.
void LockMainMenus(bool restore);
// True while LockMainMenus(false) holds the menus locked.
bool MainMenusLocked();
// A new menu tree starts unlocked.
void ResetMainMenuLock();
