/*
 * Builds the main window's menu tree and ties its items to the project commands and page changes.
 * Captions are looked up by entry number, while object names identify the actions. MainMenuState()
 * keeps what outlives the build: the language menu, the recent-files list and the FileMenuMru
 * adapter through which that list changes the file menu. Language items are added afterwards, so
 * BuildMainMenus() has to run first.
 */
#include "app/ui/MainMenus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <map>
#include <memory>

#include "core/LangText.h"
#include "core/ProgSettings.h"
#include "core/ProgramState.h"
#include "core/RecentFiles.h"
#include "app/ui/Form1.h"
#include "app/ui/MenuState.h"
#include "app/ui/ProjectCommands.h"


namespace {
// The recent-files items of the file menu, between mnuFileMRU_0 and mnuNix3.
class FileMenuMru : public MruMenuArray {
 public:
  // The menu and its actions belong to Qt and may be destroyed before this adapter; the QPointers
  // then read as null and the methods that use them check for that or pass the null on.
  explicit FileMenuMru(QMenu* menu, QAction* separator, QAction* before)
      : menu_(menu), sep_(separator), before_(before) {}
  // "-" makes the item a separator line, which carries no text.
  void SetSeparatorCaption(const QString& caption) override {
    if (!sep_) return;
    const bool line = caption == u"-";
    sep_->setSeparator(line);
    sep_->setText(line ? QString() : caption);
  }
  void SetSeparatorVisible(bool visible) override {
    if (sep_) sep_->setVisible(visible);
  }
  // The map is sorted by index, so its last key is the highest: items 1, 2 and 4 give 4, not the
  // count 3. An empty list gives 0.
  int HighestItem() const override { return items_.empty() ? 0 : items_.rbegin()->first; }
  // Creates the item on first use and afterwards only changes its caption and shows it. New
  // actions go directly before before_, so they appear in the order of creation; creating 1, 2, 3
  // in turn puts them in that order.
  void SetItem(int i, const QString& caption) override {
    QPointer<QAction>& a = items_[i];
    if (!a) {
      if (!menu_) return;
      a = new QAction(menu_.data());
      a->setObjectName(QStringLiteral("mnuFileMRU_%1").arg(i));
      menu_->insertAction(before_.data(), a);
      // The index is captured by value and passed on as the recent-file number; the first argument
      // 1 sets this call apart from the Open command, which passes 0. With the action as context,
      // the connection ends when the item is removed.
      QObject::connect(a, &QAction::triggered, a, [i] { Open_File(1, static_cast<int16_t>(i)); });
    }
    a->setText(caption);
    a->setVisible(true);
  }
  void RemoveItem(int i) override {
    auto it = items_.find(i);
    if (it == items_.end()) return;
    // Deleting a QAction also takes it out of its menu. If Qt has already destroyed it, the
    // pointer is null and the delete does nothing.
    delete it->second.data();
    items_.erase(it);
  }

 private:
  QPointer<QMenu> menu_;
  QPointer<QAction> sep_;
  QPointer<QAction> before_;
  std::map<int, QPointer<QAction>> items_;
};


// Captions come from the text table (MAIN entry numbers); items without an
// entry carry their caption in every language.
QString caption(int mainEntry) { return LT(u"MenuCaptions", mainEntry); }

// A QMenu and its action are separate objects. The plain name goes to the action, which carries
// the enabled state, and the menu gets a suffix: "mnuFile" is the action, "mnuFile_menu" the menu.
QMenu* topMenu(QMenuBar* bar, const char* name, int entry) {
  QMenu* m = bar->addMenu(caption(entry));
  m->setObjectName(QStringLiteral("%1_menu").arg(QString::fromUtf8(name)));
  m->menuAction()->setObjectName(QString::fromUtf8(name));
  return m;
}

QMenu* subMenu(QMenu* parent, const char* name, int entry) {
  QMenu* m = parent->addMenu(caption(entry));
  m->setObjectName(QStringLiteral("%1_menu").arg(QString::fromUtf8(name)));
  m->menuAction()->setObjectName(QString::fromUtf8(name));
  return m;
}

template <class F>
QAction* AddMenuEntry(QMenu* menu, const char* name, int entry, const char* fixedCaption, F&& onTrigger,
              const QKeySequence& key = QKeySequence()) {
  // A positive entry takes the caption from the text table, and fixedCaption may then be nullptr.
  // Entry 0 uses fixedCaption, as for "Deutsch".
  QAction* a = menu->addAction(entry > 0 ? caption(entry) : QString::fromUtf8(fixedCaption));
  a->setObjectName(QString::fromUtf8(name));
  if (!key.isEmpty()) a->setShortcut(key);
  QObject::connect(a, &QAction::triggered, a, std::forward<F>(onTrigger));
  return a;
}

QAction* separator(QMenu* menu, const char* name) {
  QAction* a = menu->addSeparator();
  a->setObjectName(QString::fromUtf8(name));
  return a;
}
}  // namespace

void BuildMainMenus(Form1& form) {
  QMenuBar* bar = form.menuBar();
  bar->clear();
  // The recent-files list goes before the menu it is shown in.
  MainMenuState().mru.reset();
  // A fresh state drops what an earlier build stored, so that nothing keeps referring to the
  // previous menus.
  MainMenuState() = MenuState();

  QMenu* file = topMenu(bar, "mnuFile", 2);
  AddMenuEntry(file, "mnuNew", 3, nullptr, [] { mnuNew_Click(); }, QKeySequence(Qt::CTRL | Qt::Key_N));
  AddMenuEntry(file, "mnuOpen", 4, nullptr, [] { Open_File(0, 0); }, QKeySequence(Qt::CTRL | Qt::Key_O));
  QAction* save = AddMenuEntry(file, "mnuSave", 5, nullptr, [] { mnuSave_Click(); }, QKeySequence(Qt::CTRL | Qt::Key_S));
  save->setEnabled(false);
  // Qt reports an invisible action as disabled whatever was set on it, so hidden items keep their
  // intended state in this property: false here, true for mnuDatabaseOpt.
  save->setProperty("menuEnabled", false);
  save->setVisible(false);
  AddMenuEntry(file, "mnuSaveAs", 6, nullptr, [] { mnuSaveAs_Click(); })->setEnabled(false);
  AddMenuEntry(file, "mnuClose", 7, nullptr, [] { mnuClose_Click(); }, QKeySequence(Qt::CTRL | Qt::Key_W))
      ->setEnabled(false);
  AddMenuEntry(file, "mnuPrint", 8, nullptr, [] { UnloadAndOpenPage(9); }, QKeySequence(Qt::CTRL | Qt::Key_P))
      ->setEnabled(false);
  separator(file, "mnuNix1");
  AddMenuEntry(file, "mnuDelete", 9, nullptr, [] { mnuDelete_Click(); });
  // These two separators frame the recent files: the adapter shows or hides the first and inserts
  // items before the second.
  QAction* mruSep = separator(file, "mnuFileMRU_0");
  QAction* nix3 = separator(file, "mnuNix3");
  AddMenuEntry(file, "mnuEnd", 10, nullptr, [] { mnuEnd_Click(); }, QKeySequence(Qt::CTRL | Qt::Key_Q));

  QMenu* project = topMenu(bar, "mnuProjectData", 11);
  // Disabling the menu's own action locks the whole menu while its items stay enabled, so enabling
  // this one action later opens it again. The engine and device menus start the same way.
  project->menuAction()->setEnabled(false);
  AddMenuEntry(project, "mnuGeneralData", 12, nullptr, [] { UnloadAndOpenPage(1); });
  AddMenuEntry(project, "mnuConfiguration", 13, nullptr, [] { UnloadAndOpenPage(2); });

  QMenu* engine = topMenu(bar, "mnuEngine", 14);
  engine->menuAction()->setEnabled(false);
  AddMenuEntry(engine, "mnuDatabase", 15, nullptr, [] { UnloadAndOpenPage(10); });

  QMenu* device = topMenu(bar, "mnuDevice", 16);
  device->menuAction()->setEnabled(false);
  AddMenuEntry(device, "mnuDeviceConf", 17, nullptr, [] { UnloadAndOpenPage(3); });
  separator(device, "mnuGNix1");
  AddMenuEntry(device, "mnuOnlineDevice", 18, nullptr, [] { UnloadAndOpenPage(4); });
  AddMenuEntry(device, "mnuOfflineDevice", 19, nullptr, [] { UnloadAndOpenPage(5); });
  separator(device, "mnuGNix2");
  AddMenuEntry(device, "mnuResTable", 20, nullptr, [] { UnloadAndOpenPage(6); });
  AddMenuEntry(device, "mnuResGraph", 21, nullptr, [] { UnloadAndOpenPage(8); });
  AddMenuEntry(device, "mnuResPrint", 22, nullptr, [] { UnloadAndOpenPage(9); });

  QMenu* options = topMenu(bar, "mnuoptions", 23);
  AddMenuEntry(options, "mnuModbus", 24, nullptr, [] { mnuModbus_Click(); });
  QAction* dbOpt = AddMenuEntry(options, "mnuDatabaseOpt", 25, nullptr, [] { mnuDatabaseOpt_Click(); });
  dbOpt->setProperty("menuEnabled", true);
  dbOpt->setVisible(false);
  AddMenuEntry(options, "mnuConvert", 26, nullptr, [] { mnuConvert_Click(); });
  QMenu* lang = subMenu(options, "mnuLang", 27);
  MainMenuState().langMenu = lang;
  // German is built in as index 0 with the marker "standard" where added languages carry their
  // file name. AddLanguageMenuItem() refuses indexes below 1, so this item cannot be duplicated.
  QAction* german = AddMenuEntry(lang, "mnuLaname_0", 0, "Deutsch", [] { mnuLaname_Click(0); });
  german->setCheckable(true);
  german->setData(QStringLiteral("standard"));

  QMenu* help = topMenu(bar, "mnuHelp", 28);
  AddMenuEntry(help, "mnuBook", 29, nullptr, [] { mnuBook_Click(); }, QKeySequence(Qt::Key_F1));
  QAction* internet = AddMenuEntry(help, "mnuInternet", 0, "&Internet", [] {});
  internet->setEnabled(false);
  internet->setProperty("menuEnabled", false);
  internet->setVisible(false);
  AddMenuEntry(help, "mnuInfo", 30, nullptr, [] { mnuInfo_Click(); });

  // The recent-files list: read at once, shown below its separator. The old
  // list goes first, since it still refers to the menu it was shown in.
  MainMenuState().mru.reset();
  // The adapter is created before the list because Init() receives a bare pointer to it. The
  // adapter must therefore live as long as the list, which is why the list is always reset first.
  MainMenuState().mruMenu = std::make_unique<FileMenuMru>(file, mruSep, nix3);
  MainMenuState().mru = std::make_unique<clsMRUMenu>();
  MainMenuState().mru->Init(MainMenuState().mruMenu.get(), QStringLiteral("KORVELTA"), QStringLiteral("MRU"));
  MarkCurrentLanguage();
}


// Does nothing before the menus are built or for an index below 1. Index 2 becomes mnuLaname_2 and
// calls mnuLaname_Click(2).
void AddLanguageMenuItem(int index, const QString& text, const QString& languageFile) {
  QMenu* lang = MainMenuState().langMenu;
  if (!lang || index < 1) return;
  QAction* a = lang->addAction(text);
  a->setObjectName(QStringLiteral("mnuLaname_%1").arg(index));
  a->setCheckable(true);
  a->setData(languageFile);
  QObject::connect(a, &QAction::triggered, a, [index] { mnuLaname_Click(index); });
  // Marked again after each addition, since the new item may be the language in use.
  MarkCurrentLanguage();
}


// The leading :: is needed: inside the member the plain name means the member itself, which would
// call itself without end.
void Form1UiBridge::AddLanguageMenuItem(int index, const QString& caption, const QString& file) {
  ::AddLanguageMenuItem(index, caption, file);
}
void Form1UiBridge::TickLanguageMenuItem(int index) { TickLanguageItem(index); }
void Form1UiBridge::ApplyMenuCaptions() { ApplyMenuCaptionsFromTable(); }
