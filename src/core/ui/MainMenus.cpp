/*
 * Builds the main window's menu bar and lets the rest of the program reach its entries by object
 * name. BuildMainMenus creates the entries, connects them to commands and page switches, and then
 * hands the file menu to the recent-files list through an adapter class. The list, its adapter and
 * the language menu live in one function-local state that the later calls share, so language
 * entries can be added after the bar is built but not before. Texts come from the language table,
 * with the German wording as the fallback.
 */
#include "core/ui/MainMenus.h"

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
#include "core/ui/Form1.h"
#include "core/ui/ProjectCommands.h"

// These are the object names topMenu gives to the menu actions, so MenuItem finds a whole
// top-level menu by them. The order is not that of the bar.
const char* const kTopLevelMenus[6] = {"mnuFile", "mnuProjectData", "mnuDevice",
                                       "mnuEngine", "mnuHelp", "mnuoptions"};

namespace {
// The recent-files items of the file menu, between mnuFileMRU_0 and mnuNix3.
class FileMenuMru : public MruMenuArray {
 public:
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
  // The map is sorted by index, so its last key is the highest; 0 stands for an empty list.
  int HighestItem() const override { return items_.empty() ? 0 : items_.rbegin()->first; }
  void SetItem(int i, const QString& caption) override {
    // A new index, or one whose action Qt has deleted, gives a null pointer here and the action is
    // made anew; otherwise the existing action just takes the new text.
    QPointer<QAction>& a = items_[i];
    if (!a) {
      if (!menu_) return;
      a = new QAction(menu_.data());
      a->setObjectName(QStringLiteral("mnuFileMRU_%1").arg(i));
      // Each new item goes right before mnuNix3, so the items stand in the order they were
      // created, not sorted by index.
      menu_->insertAction(before_.data(), a);
      // The index is captured, not the path, so a later change of the caption needs no new
      // connection.
      QObject::connect(a, &QAction::triggered, a, [i] { Open_File(1, static_cast<int16_t>(i)); });
    }
    a->setText(caption);
    a->setVisible(true);
  }
  void RemoveItem(int i) override {
    auto it = items_.find(i);
    if (it == items_.end()) return;
    delete it->second.data();
    items_.erase(it);
  }

 private:
  // The actions belong to the menu, which Qt may delete first; each QPointer then turns null
  // instead of dangling.
  QPointer<QMenu> menu_;
  QPointer<QAction> sep_;
  QPointer<QAction> before_;
  std::map<int, QPointer<QAction>> items_;
};

struct MenuState {
  std::unique_ptr<FileMenuMru> mruMenu;
  std::unique_ptr<clsMRUMenu> mru;
  QMenu* langMenu = nullptr;
};
MenuState& state() {
  static MenuState s;
  return s;
}

QString caption(int mainEntry, const char* german) {
  const QString t = LT(u"MenuCaptions", mainEntry);
  return t.isEmpty() ? QString::fromUtf8(german) : t;
}

// The plain name goes to the menu's action and the name with "_menu" to the menu itself: "mnuFile"
// finds the action that can be switched, "mnuFile_menu" the popup.
QMenu* topMenu(QMenuBar* bar, const char* name, int entry, const char* german) {
  QMenu* m = bar->addMenu(caption(entry, german));
  m->setObjectName(QStringLiteral("%1_menu").arg(QString::fromUtf8(name)));
  m->menuAction()->setObjectName(QString::fromUtf8(name));
  return m;
}

QMenu* subMenu(QMenu* parent, const char* name, int entry, const char* german) {
  QMenu* m = parent->addMenu(caption(entry, german));
  m->setObjectName(QStringLiteral("%1_menu").arg(QString::fromUtf8(name)));
  m->menuAction()->setObjectName(QString::fromUtf8(name));
  return m;
}

// An entry of 0 skips the lookup and uses the text as given, as for "Deutsch". The action is also
// the context of the connection, so the handler goes when the action is deleted.
template <class F>
QAction* item(QMenu* menu, const char* name, int entry, const char* german, F&& onTrigger,
              const QKeySequence& key = QKeySequence()) {
  QAction* a = menu->addAction(entry > 0 ? caption(entry, german) : QString::fromUtf8(german));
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
  state() = MenuState();

  QMenu* file = topMenu(bar, "mnuFile", 2, "&Datei");
  item(file, "mnuNew", 3, "&Neu", [] { mnuNew_Click(); }, QKeySequence(Qt::CTRL | Qt::Key_N));
  item(file, "mnuOpen", 4, "Ö&ffnen", [] { Open_File(0, 0); }, QKeySequence(Qt::CTRL | Qt::Key_O));
  QAction* save = item(file, "mnuSave", 5, "&Speichern", [] { mnuSave_Click(); }, QKeySequence(Qt::CTRL | Qt::Key_S));
  save->setEnabled(false);
  // The item is hidden below, and its isEnabled() then no longer tells its own state;
  // MenuItemEnabled reads this property instead.
  save->setProperty("menuEnabled", false);
  save->setVisible(false);
  item(file, "mnuSaveAs", 6, "Speichern &unter", [] { mnuSaveAs_Click(); })->setEnabled(false);
  item(file, "mnuClose", 7, "S&chließen", [] { mnuClose_Click(); }, QKeySequence(Qt::CTRL | Qt::Key_W))
      ->setEnabled(false);
  item(file, "mnuPrint", 8, "&Drucken", [] { UnloadAndOpenPage(9); }, QKeySequence(Qt::CTRL | Qt::Key_P))
      ->setEnabled(false);
  separator(file, "mnuNix1");
  item(file, "mnuDelete", 9, "&Löschen", [] { mnuDelete_Click(); });
  // These two separators bracket the recent files: the first is shown, hidden or relabelled by the
  // list, the second marks where items are inserted.
  QAction* mruSep = separator(file, "mnuFileMRU_0");
  QAction* nix3 = separator(file, "mnuNix3");
  item(file, "mnuEnd", 10, "&Beenden", [] { mnuEnd_Click(); }, QKeySequence(Qt::CTRL | Qt::Key_Q));

  QMenu* project = topMenu(bar, "mnuProjectData", 11, "&Projekt");
  project->menuAction()->setEnabled(false);
  item(project, "mnuGeneralData", 12, "Allgemeine &Daten", [] { UnloadAndOpenPage(1); });
  item(project, "mnuConfiguration", 13, "Netz - &Konfiguration", [] { UnloadAndOpenPage(2); });

  QMenu* engine = topMenu(bar, "mnuEngine", 14, "Motor/&Generator");
  engine->menuAction()->setEnabled(false);
  item(engine, "mnuDatabase", 15, "Daten&bank", [] { UnloadAndOpenPage(10); });

  QMenu* device = topMenu(bar, "mnuDevice", 16, "&Messen/Auswerten");
  device->menuAction()->setEnabled(false);
  item(device, "mnuDeviceConf", 17, "&Konfiguration", [] { UnloadAndOpenPage(3); });
  separator(device, "mnuGNix1");
  item(device, "mnuOnlineDevice", 18, "Messen über &Schnittstelle", [] { UnloadAndOpenPage(4); });
  item(device, "mnuOfflineDevice", 19, "Messwert&editor", [] { UnloadAndOpenPage(5); });
  separator(device, "mnuGNix2");
  item(device, "mnuResTable", 20, "Auswertung &tabellarisch", [] { UnloadAndOpenPage(6); });
  item(device, "mnuResGraph", 21, "Auswertung &grafisch", [] { UnloadAndOpenPage(8); });
  item(device, "mnuResPrint", 22, "Auswertung &drucken", [] { UnloadAndOpenPage(9); });

  QMenu* options = topMenu(bar, "mnuoptions", 23, "&Optionen");
  item(options, "mnuModbus", 24, "&MODBUS Adresse...", [] { mnuModbus_Click(); });
  QAction* dbOpt = item(options, "mnuDatabaseOpt", 25, "&Datenbank...", [] { mnuDatabaseOpt_Click(); });
  // Kept as enabled although hidden, so MenuItemEnabled answers true for it.
  dbOpt->setProperty("menuEnabled", true);
  dbOpt->setVisible(false);
  item(options, "mnuConvert", 26, "&Dateikonvertierung...", [] { mnuConvert_Click(); });
  QMenu* lang = subMenu(options, "mnuLang", 27, "&Sprache");
  state().langMenu = lang;
  QAction* german = item(lang, "mnuLaname_0", 0, "Deutsch", [] { mnuLaname_Click(0); });
  german->setCheckable(true);
  // MarkCurrentLanguage compares this value with the language file in the settings; "standard"
  // also stands for an empty setting.
  german->setData(QStringLiteral("standard"));

  QMenu* help = topMenu(bar, "mnuHelp", 28, "&?");
  item(help, "mnuBook", 29, "N&achschlagen", [] { mnuBook_Click(); }, QKeySequence(Qt::Key_F1));
  QAction* internet = item(help, "mnuInternet", 0, "&Internet", [] {});
  internet->setEnabled(false);
  internet->setProperty("menuEnabled", false);
  internet->setVisible(false);
  item(help, "mnuInfo", 30, "I&nfo", [] { mnuInfo_Click(); });

  // The recent-files list: read at once, shown below its separator. The old
  // list goes first, since it still refers to the menu it was shown in.
  state().mru.reset();
  // The adapter has to exist before Init, which gets a plain pointer to it; the shared state stays
  // the owner.
  state().mruMenu = std::make_unique<FileMenuMru>(file, mruSep, nix3);
  state().mru = std::make_unique<clsMRUMenu>();
  state().mru->Init(state().mruMenu.get(), QStringLiteral("KORVELTA"), QStringLiteral("MRU"));
  MarkCurrentLanguage();
}

QAction* MenuItem(const QString& name) {
  Form1* f = Form1::Existing();
  return f ? f->findChild<QAction*>(name) : nullptr;
}

// A hidden item reports itself disabled; its own state is kept beside it so
// that it is switched like the others.
void SetMenuItemEnabled(const QString& name, bool enabled) {
  if (QAction* a = MenuItem(name)) {
    a->setProperty("menuEnabled", enabled);
    a->setEnabled(enabled);
  }
}

// The stored state counts just for a hidden item that has one. For example, mnuDatabaseOpt starts
// hidden with true stored, so the answer is true while isEnabled() says false.
bool MenuItemEnabled(const QString& name) {
  QAction* a = MenuItem(name);
  if (!a) return false;
  const QVariant own = a->property("menuEnabled");
  return a->isVisible() || !own.isValid() ? a->isEnabled() : own.toBool();
}

// Creates a list without a menu if it is asked for before the bar is built. BuildMainMenus
// replaces the list, so a reference must not be kept across that call.
clsMRUMenu& RecentFiles() {
  if (!state().mru) state().mru = std::make_unique<clsMRUMenu>();
  return *state().mru;
}

void AddFileMRU(const QString& path) { RecentFiles().Add(path); }

void AddLanguageMenuItem(int index, const QString& text, const QString& languageFile) {
  QMenu* lang = state().langMenu;
  // Index 0 belongs to the built-in German entry, so added languages start at 1.
  if (!lang || index < 1) return;
  QAction* a = lang->addAction(text);
  a->setObjectName(QStringLiteral("mnuLaname_%1").arg(index));
  a->setCheckable(true);
  a->setData(languageFile);
  QObject::connect(a, &QAction::triggered, a, [index] { mnuLaname_Click(index); });
  MarkCurrentLanguage();
}

void MarkCurrentLanguage() {
  QMenu* lang = state().langMenu;
  if (!lang) return;
  const clsProgSettings* ps = St().ProgramSettings.get();
  QString current = ps ? ps->LanguageFile() : QString();
  if (current.isEmpty()) current = QStringLiteral("standard");
  // The entries form no exclusive group, so every mark is set again. setChecked does not emit
  // triggered, so mnuLaname_Click does not run from here.
  for (QAction* a : lang->actions())
    a->setChecked(a->data().toString().compare(current, Qt::CaseInsensitive) == 0);
}
