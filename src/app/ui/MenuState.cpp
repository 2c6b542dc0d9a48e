#include "app/ui/MenuState.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include "app/AppOwn.h"
#include "core/LangText.h"
#include "core/ProgSettings.h"
#include "core/ProgramState.h"
#include "core/ui/DialogPlacementUi.h"

const char* const kTopLevelMenus[6] = {"mnuFile", "mnuProjectData", "mnuDevice",
                                       "mnuEngine", "mnuHelp", "mnuoptions"};

MenuState& MainMenuState() {
  static MenuState s;
  return s;
}

QAction* MenuItem(const QString& name) {
  QWidget* main = MainWindowWidget();
  return main ? main->findChild<QAction*>(name) : nullptr;
}

// A hidden item reports itself disabled; its own state is kept beside it so
// that it is switched like the others.
void SetMenuItemEnabled(const QString& name, bool enabled) {
  if (QAction* a = MenuItem(name)) {
    a->setProperty("menuEnabled", enabled);
    a->setEnabled(enabled);
  }
}

bool MenuItemEnabled(const QString& name) {
  QAction* a = MenuItem(name);
  if (!a) return false;
  const QVariant own = a->property("menuEnabled");
  return a->isVisible() || !own.isValid() ? a->isEnabled() : own.toBool();
}

clsMRUMenu& RecentFiles() {
  if (!MainMenuState().mru) MainMenuState().mru = std::make_unique<clsMRUMenu>();
  return *MainMenuState().mru;
}

void AddFileMRU(const QString& path) { RecentFiles().Add(path); }

void MarkCurrentLanguage() {
  QMenu* lang = MainMenuState().langMenu;
  if (!lang) return;
  const clsProgSettings* ps = St().ProgramSettings.get();
  const QString current = ps ? ps->LanguageFile() : QStringLiteral("standard");
  // Exact comparison: a saved file that is not listed ticks no item.
  for (QAction* a : lang->actions()) a->setChecked(a->data().toString() == current);
}

void TickLanguageItem(int index) {
  QMenu* lang = MainMenuState().langMenu;
  if (!lang) return;
  const QString ticked = QStringLiteral("mnuLaname_%1").arg(index);
  for (QAction* a : lang->actions()) a->setChecked(a->objectName() == ticked);
}

void ApplyMenuCaptionsFromTable() {
  for (const MenuCaptionRow& row : MenuCaptionRows()) {
    const QString text = LT(u"MenuCaptions", row.mainEntry);
    if (text.isEmpty()) continue;
    if (QAction* a = MenuItem(QString::fromUtf8(row.menuName))) a->setText(text);
  }
}

void ResetMainMenuLock() { AppOwn().MenusLocked = false; }

bool MainMenusLocked() { return AppOwn().MenusLocked; }

void LockMainMenus(bool restore) {
  // Locks do not nest: a second lock keeps the states stored by the first,
  // so one restore always brings the menus back as they were.
  AppOwnVars& own = AppOwn();
  if (restore && !own.MenusLocked) return;
  for (int i = 0; i < 6; ++i) {
    const QString name = QString::fromUtf8(kTopLevelMenus[i]);
    if (!restore) {
      if (!own.MenusLocked) own.MenuEnabled[i] = MenuItemEnabled(name);
      SetMenuItemEnabled(name, false);
    } else {
      SetMenuItemEnabled(name, own.MenuEnabled[i]);
    }
  }
  own.MenusLocked = !restore;
}
