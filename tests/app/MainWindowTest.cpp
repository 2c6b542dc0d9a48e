// The main window's menus and project commands, offscreen, with the dialog,
// message-box and desktop recorders.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QMenu>
#include <QProgressBar>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QTreeView>

#include "core/Common.h"
#include "core/PageModel.h"
#include "core/PageWidgets.h"
#include "core/ProgSettings.h"
#include "core/RecentFiles.h"
#include "core/Start.h"
#include "app/AppOwn.h"
#include "app/ui/Form1.h"
#include "app/ui/FormH2.h"
#include "app/ui/MainMenus.h"
#include "app/ui/Form1.h"
#include "core/ui/PageForm.h"
#include "app/ui/PageHostUi.h"
#include "app/ui/ProjectCommands.h"
#include "platform/Desktop.h"
#include "platform/DialogService.h"
#include "platform/SettingsStore.h"
#include "platform/ui/WidgetDialogs.h"
#include "store/ProjectDb.h"
#include "support/CrashRig.h"
#include "support/MainWindowRig.h"
#include "support/ModalDialog.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace main_window_test_file {

namespace {
class MainWindowTest : public MainWindowFixture<KorvTest> {
 protected:
  static bool enabled(const char* name) { return MenuItemEnabled(QString::fromUtf8(name)); }
  static QAction* item(const char* name) { return MenuItem(QString::fromUtf8(name)); }

  DesktopRecorder desktop;
};

const char* const kProjectMenus[] = {"mnuSave", "mnuSaveAs", "mnuClose", "mnuProjectData", "mnuPrint", "mnuDevice"};
}  // namespace

TEST_F(MainWindowTest, MenuTreeAtStart) {
  struct Item {
    const char* name;
    const char* caption;
    QKeySequence key;
    bool enabled, visible;
  } items[] = {
      {"mnuFile", "&Datei", {}, true, true},
      {"mnuNew", "&Neu", QKeySequence(Qt::CTRL | Qt::Key_N), true, true},
      {"mnuOpen", "Ö&ffnen", QKeySequence(Qt::CTRL | Qt::Key_O), true, true},
      {"mnuSave", "&Speichern", QKeySequence(Qt::CTRL | Qt::Key_S), false, false},
      {"mnuSaveAs", "Speichern &unter", {}, false, true},
      {"mnuClose", "S&chließen", QKeySequence(Qt::CTRL | Qt::Key_W), false, true},
      {"mnuPrint", "&Drucken", QKeySequence(Qt::CTRL | Qt::Key_P), false, true},
      {"mnuDelete", "&Löschen", {}, true, true},
      {"mnuEnd", "&Beenden", QKeySequence(Qt::CTRL | Qt::Key_Q), true, true},
      {"mnuProjectData", "&Projekt", {}, false, true},
      {"mnuGeneralData", "Allgemeine &Daten", {}, true, true},
      {"mnuConfiguration", "Netz - &Konfiguration", {}, true, true},
      {"mnuEngine", "Motor/&Generator", {}, false, true},
      {"mnuDatabase", "Daten&bank", {}, true, true},
      {"mnuDevice", "&Messen/Auswerten", {}, false, true},
      {"mnuDeviceConf", "&Konfiguration", {}, true, true},
      {"mnuOnlineDevice", "Messen über &Schnittstelle", {}, true, true},
      {"mnuOfflineDevice", "Messwert&editor", {}, true, true},
      {"mnuResTable", "Auswertung &tabellarisch", {}, true, true},
      {"mnuResGraph", "Auswertung &grafisch", {}, true, true},
      {"mnuResPrint", "Auswertung &drucken", {}, true, true},
      {"mnuoptions", "&Optionen", {}, true, true},
      {"mnuModbus", "&MODBUS Adresse...", {}, true, true},
      {"mnuDatabaseOpt", "&Datenbank...", {}, true, false},
      {"mnuConvert", "&Dateikonvertierung...", {}, true, true},
      {"mnuLang", "&Sprache", {}, true, true},
      {"mnuLaname_0", "Deutsch", {}, true, true},
      {"mnuHelp", "&?", {}, true, true},
      {"mnuBook", "N&achschlagen", QKeySequence(Qt::Key_F1), true, true},
      {"mnuInternet", "&Internet", {}, false, false},
      {"mnuInfo", "I&nfo", {}, true, true},
  };
  for (const auto& i : items) {
    QAction* a = item(i.name);
    ASSERT_NE(a, nullptr) << i.name;
    EXPECT_EQ(a->text(), QString::fromUtf8(i.caption)) << i.name;
    EXPECT_EQ(a->shortcut(), i.key) << i.name;
    EXPECT_EQ(MenuItemEnabled(QString::fromUtf8(i.name)), i.enabled) << i.name;
    EXPECT_EQ(a->isVisible(), i.visible) << i.name;
  }
  // Order of the file menu, separators included; no recent files yet.
  QStringList order;
  for (QAction* a : form().findChild<QMenu*>(QStringLiteral("mnuFile_menu"))->actions()) order << a->objectName();
  EXPECT_EQ(order, QStringList({"mnuNew", "mnuOpen", "mnuSave", "mnuSaveAs", "mnuClose", "mnuPrint", "mnuNix1",
                                "mnuDelete", "mnuFileMRU_0", "mnuNix3", "mnuEnd"}));
  EXPECT_FALSE(item("mnuFileMRU_0")->isVisible());
  EXPECT_TRUE(item("mnuLaname_0")->isChecked());
}

TEST_F(MainWindowTest, NewProjectCreatesTheFileAndShowsPage1) {
  // A cancelled dialog creates nothing.
  dialogs.answerCancel();
  mnuNew_Click();
  EXPECT_FALSE(QFile::exists(JoinPath(ProjectsFolder(), QStringLiteral("PROJECT1.MDB"))));
  EXPECT_FALSE(St().ProjectFlags.ProjectOpen);
  ASSERT_EQ(dialogs.fileRequests.size(), 1u);
  EXPECT_EQ(dialogs.fileRequests[0].title, QStringLiteral("Neues Projekt erstellen unter"));
  EXPECT_EQ(dialogs.fileRequests[0].filterIndex, 2);
  EXPECT_EQ(St().ProjectPath, JoinPath(ProjectsFolder(), QStringLiteral("PROJECT1.MDB")));

  const QString file = newProject(QStringLiteral("x"));
  ASSERT_TRUE(QFile::exists(file));
  St().ProjectPath = file;
  ASSERT_TRUE(OpenProjectDb());
  EXPECT_TRUE(TableExists(QStringLiteral("SampledValues")));
  EXPECT_TRUE(TableExists(QStringLiteral("Settings")));
  CloseProjectDb();
  EXPECT_TRUE(St().ProjectFlags.ProjectOpen);
  EXPECT_EQ(St().ProjectFlags.WizardPage, 1);
  ASSERT_NE(LoadedPageForm(1), nullptr);
  EXPECT_FALSE(LoadedPageForm(1)->isHidden());
  EXPECT_EQ(form().windowTitle(), QStringLiteral("KORVELTA [ Neues Projekt ]"));
  EXPECT_EQ(form().PanelText(2), QStringLiteral("x.MDB"));
  for (const char* m : kProjectMenus) EXPECT_TRUE(enabled(m)) << m;
  EXPECT_FALSE(enabled("mnuConvert"));
  EXPECT_FALSE(enabled("mnuEngine"));
  EXPECT_EQ(RecentFiles().Count(), 0);  // a new project is not listed
}

TEST_F(MainWindowTest, NewProjectInAFolderThatCannotBeWrittenOpensNothing) {
  dialogs.answerFile(path(QStringLiteral("missing/folder/y")));
  mnuNew_Click();
  EXPECT_FALSE(St().ProjectFlags.ProjectOpen);
  EXPECT_EQ(St().ProjectFlags.WizardPage, 0);
  EXPECT_EQ(LoadedPageForm(1), nullptr);
  for (const char* m : kProjectMenus) EXPECT_FALSE(enabled(m)) << m;
  EXPECT_TRUE(enabled("mnuConvert"));
  EXPECT_FALSE(boxes.shown.empty());  // the store's own message
}

TEST_F(MainWindowTest, SaveAsCopiesTheFileAndSwitchesToTheCopy) {
  const QString file = newProject(QStringLiteral("orig"));
  const QString copy = path(QStringLiteral("copy.MDB"));
  dialogs.answerFile(path(QStringLiteral("copy")));
  mnuSaveAs_Click();
  EXPECT_EQ(St().ProjectPath, copy);
  // The same project; the engine counts the copy's own changes in its header.
  EXPECT_EQ(crash_rig::ReadProject(copy), crash_rig::ReadProject(file));
  EXPECT_EQ(crash_rig::ReadProject(copy).integrity.toStdString(), "ok");
  EXPECT_EQ(RecentFiles().Item(1), copy);
  EXPECT_EQ(form().PanelText(2), QStringLiteral("copy.MDB"));

  // The same path: nothing happens.
  const auto before = boxes.shown.size();
  dialogs.answerFile(copy);
  mnuSaveAs_Click();
  EXPECT_EQ(St().ProjectPath, copy);
  EXPECT_EQ(boxes.shown.size(), before);

  // The open file under another spelling is refused, and kept whole.
  boxes.answer(MsgResult::Yes);  // overwrite?
  dialogs.answerFile(path(QStringLiteral("sub/../copy.MDB")));
  QDir(tmp.path()).mkpath(QStringLiteral("sub"));
  const QByteArray kept = bytes(copy);
  mnuSaveAs_Click();
  EXPECT_EQ(St().ProjectPath, copy);
  EXPECT_EQ(bytes(copy), kept);
  EXPECT_TRUE(boxes.lastText().startsWith(QStringLiteral("Kann Datei nicht schreiben!")));
}

TEST_F(MainWindowTest, SaveAsReplacesAnExistingTargetOnlyAfterASuccessfulCopy) {
  const QString file = newProject(QStringLiteral("orig"));
  const QString target = path(QStringLiteral("old.MDB"));
  {
    QFile t(target);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("older contents");
  }
  // A source that cannot be read: the target stays as it was.
  St().ProjectPath = path(QStringLiteral("gone.MDB"));
  boxes.answer(MsgResult::Yes);
  dialogs.answerFile(target);
  mnuSaveAs_Click();
  EXPECT_EQ(bytes(target), QByteArray("older contents"));
  EXPECT_EQ(St().ProjectPath, path(QStringLiteral("gone.MDB")));

  St().ProjectPath = file;
  boxes.answer(MsgResult::Yes);
  dialogs.answerFile(target);
  mnuSaveAs_Click();
  // The same project; the engine counts the copy's own changes in its header.
  EXPECT_EQ(crash_rig::ReadProject(target), crash_rig::ReadProject(file));
  EXPECT_EQ(crash_rig::ReadProject(target).integrity.toStdString(), "ok");
  EXPECT_EQ(St().ProjectPath, target);
}

TEST_F(MainWindowTest, OpenFromRecentFilesAndItsFailures) {
  const QString file = newProject(QStringLiteral("p"));
  mnuClose_Click();
  EXPECT_FALSE(St().ProjectFlags.ProjectOpen);
  for (const char* m : kProjectMenus) EXPECT_FALSE(enabled(m)) << m;

  // Open by dialog, then from the list.
  dialogs.answerFile(file);
  Open_File(0, 0);
  ASSERT_TRUE(St().ProjectFlags.ProjectOpen);
  EXPECT_FALSE(St().ProjectFlags.ProjectModified);
  EXPECT_EQ(St().ProjectFlags.WizardPage, 1);
  EXPECT_EQ(item("mnuFileMRU_1")->text(), file);
  EXPECT_TRUE(item("mnuFileMRU_0")->isVisible());
  mnuClose_Click();

  AddFileMRU(path(QStringLiteral("old.qor")));
  AddFileMRU(path(QStringLiteral("missing.MDB")));
  // mnuFileMRU_3 is the project: choosing it opens it and moves it up.
  ASSERT_EQ(item("mnuFileMRU_3")->text(), file);
  item("mnuFileMRU_3")->trigger();
  EXPECT_TRUE(St().ProjectFlags.ProjectOpen);
  EXPECT_EQ(RecentFiles().Item(1), file);
  mnuClose_Click();

  // An older project file: the conversion hint, nothing opened.
  boxes.clear();
  Open_File(1, 3);
  EXPECT_EQ(boxes.lastText().left(24), QStringLiteral("Ungültige Dateiversion! "));
  EXPECT_FALSE(St().ProjectFlags.ProjectOpen);
  EXPECT_EQ(RecentFiles().Item(1), path(QStringLiteral("old.qor")));

  // A listed file that is gone: reported as not found; it leaves the list.
  boxes.clear();
  Open_File(1, 3);
  EXPECT_TRUE(boxes.lastText().startsWith(QStringLiteral("Konnte Pfad/Datei nicht finden: \r") +
                                          path(QStringLiteral("missing.MDB")) + u'\r'));
  EXPECT_FALSE(St().ProjectFlags.ProjectOpen);
  EXPECT_EQ(St().ProjectFlags.WizardPage, 0);
  EXPECT_FALSE(RecentFiles().Entries().contains(path(QStringLiteral("missing.MDB"))));

  // Cancelled open dialog.
  boxes.clear();
  Open_File(0, 0);
  EXPECT_EQ(boxes.lastText(), QStringLiteral("Keine Datei ausgewählt!"));
  EXPECT_TRUE(St().OperationFailed);
}

TEST_F(MainWindowTest, DeletingTheOpenProject) {
  const QString file = newProject(QStringLiteral("d"));
  St().ProjectFlags.ProjectModified = false;
  // Answer No: nothing changes.
  dialogs.answerFile(file);
  boxes.answer(MsgResult::No);
  mnuDelete_Click();
  EXPECT_TRUE(QFile::exists(file));
  EXPECT_TRUE(St().ProjectFlags.ProjectOpen);
  EXPECT_TRUE(enabled("mnuClose"));

  dialogs.answerFile(file);
  boxes.answer(MsgResult::Yes);
  mnuDelete_Click();
  EXPECT_FALSE(QFile::exists(file));
  EXPECT_FALSE(St().ProjectFlags.ProjectOpen);
  EXPECT_EQ(LoadedPageForm(1), nullptr);
  for (const char* m : kProjectMenus) EXPECT_FALSE(enabled(m)) << m;
  EXPECT_TRUE(enabled("mnuConvert"));

  // Another type of file is refused with its name.
  const QString other = path(QStringLiteral("notes.txt"));
  QFile(other).open(QIODevice::WriteOnly);
  dialogs.answerFile(other);
  mnuDelete_Click();
  EXPECT_EQ(boxes.lastText(), QStringLiteral("Ungültiges Dateiformat:\r") + other);
  EXPECT_TRUE(QFile::exists(other));
}

TEST_F(MainWindowTest, LanguageChangeRestartsAfterTheUnload) {
  AddLanguageMenuItem(1, QStringLiteral("English"), QStringLiteral("english.lng"));
  form().show();
  // The language in use: nothing happens.
  item("mnuLaname_0")->trigger();
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_TRUE(item("mnuLaname_0")->isChecked());

  boxes.answer(MsgResult::Yes);
  item("mnuLaname_1")->trigger();
  EXPECT_EQ(GetSetting(QStringLiteral("Settings"), QStringLiteral("LangFile")), QStringLiteral("english.lng"));
  ASSERT_EQ(desktop.restarts.size(), 1);
  EXPECT_TRUE(QFileInfo(desktop.restarts[0]).isAbsolute());
  EXPECT_EQ(desktop.restarts[0], QFileInfo(QCoreApplication::applicationFilePath()).absoluteFilePath());
  EXPECT_EQ(St().RestartState, 13);
  EXPECT_FALSE(form().isVisible());
}

TEST_F(MainWindowTest, CancelAtTheSaveQuestionKeepsTheProgramWithoutRestart) {
  AddLanguageMenuItem(1, QStringLiteral("English"), QStringLiteral("english.lng"));
  newProject(QStringLiteral("k"));
  form().show();
  St().ProjectFlags.ProjectModified = true;
  UnloadCurrentPage();  // no page: the question is asked
  St().ProjectFlags.ProjectModified = true;
  boxes.answer(MsgResult::Yes);     // restart now?
  boxes.answer(MsgResult::Cancel);  // save changes?
  item("mnuLaname_1")->trigger();
  EXPECT_TRUE(desktop.restarts.isEmpty());
  EXPECT_EQ(St().RestartState, 2);
  EXPECT_TRUE(form().isVisible());
  EXPECT_TRUE(St().ProjectFlags.ProjectOpen);

  // Exit with Cancel keeps the program running, without a page.
  // (A page's unload stores the changes; the question comes when the
  // project is still modified without a page.)
  St().ProjectFlags.ProjectModified = true;
  boxes.answer(MsgResult::Cancel);
  item("mnuEnd")->trigger();
  EXPECT_TRUE(St().ProjectFlags.ProjectOpen);
  EXPECT_TRUE(form().isVisible());
  EXPECT_EQ(LoadedPageForm(1), nullptr);
}

TEST_F(MainWindowTest, LocksDoNotNest) {
  SetMenuItemEnabled(QStringLiteral("mnuProjectData"), true);
  LockMainMenus(false);
  LockMainMenus(false);
  for (const char* m : kTopLevelMenus) EXPECT_FALSE(enabled(m)) << m;
  LockMainMenus(true);
  EXPECT_TRUE(enabled("mnuFile"));
  EXPECT_TRUE(enabled("mnuProjectData"));
  EXPECT_TRUE(enabled("mnuHelp"));
  EXPECT_TRUE(enabled("mnuoptions"));
  EXPECT_FALSE(enabled("mnuDevice"));
  EXPECT_FALSE(enabled("mnuEngine"));
}

// The lock and the states it keeps are program state: a reset clears them,
// and a restore after the reset has nothing to give back.
TEST_F(MainWindowTest, ResetOfTheProgramStateClearsTheMenuLock) {
  SetMenuItemEnabled(QStringLiteral("mnuProjectData"), true);
  ASSERT_FALSE(enabled("mnuDevice"));
  LockMainMenus(false);
  ASSERT_TRUE(MainMenusLocked());
  const AppOwnVars& kept = AppOwn();
  EXPECT_TRUE(kept.MenuEnabled[1]);   // mnuProjectData
  EXPECT_FALSE(kept.MenuEnabled[2]);  // mnuDevice

  ResetProgramState();
  EXPECT_FALSE(MainMenusLocked());
  EXPECT_FALSE(AppOwn().MenusLocked);
  for (bool e : AppOwn().MenuEnabled) EXPECT_TRUE(e);
  LockMainMenus(true);
  for (const char* m : kTopLevelMenus) EXPECT_FALSE(enabled(m)) << m;

  // A new lock after the reset keeps the states it finds.
  InitDefaults();
  SetMenuItemEnabled(QStringLiteral("mnuHelp"), true);
  LockMainMenus(false);
  LockMainMenus(true);
  EXPECT_TRUE(enabled("mnuHelp"));
  EXPECT_FALSE(enabled("mnuFile"));
}

TEST_F(MainWindowTest, AboutBoxLocksMenusWhileShown) {
  bool seen = false;
  auto closeBox = [&] {
    FormH2* box = FormH2::Current();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->lblTitle->text().startsWith(QStringLiteral("KORVELTA V")));
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Information"));
    EXPECT_EQ(box->OKbutton->text(), QStringLiteral("OK"));
    for (const char* m : kTopLevelMenus) EXPECT_FALSE(enabled(m)) << m;
    seen = true;
    box->OKbutton->click();
  };
  QTimer::singleShot(0, closeBox);
  mnuInfo_Click();
  EXPECT_TRUE(seen);
  EXPECT_TRUE(enabled("mnuFile"));
  EXPECT_TRUE(enabled("mnuoptions"));
  EXPECT_TRUE(enabled("mnuHelp"));
  EXPECT_FALSE(enabled("mnuProjectData"));
  EXPECT_FALSE(enabled("mnuDevice"));

  newProject(QStringLiteral("a"));
  seen = false;
  QTimer::singleShot(0, closeBox);
  mnuInfo_Click();
  EXPECT_TRUE(seen);
  EXPECT_TRUE(enabled("mnuProjectData"));
  EXPECT_TRUE(enabled("mnuDevice"));
  EXPECT_FALSE(enabled("mnuEngine"));
}

TEST_F(MainWindowTest, ManualAndMailTargets) {
  QDir(tmp.path()).mkpath(QStringLiteral("LANGUAGES"));
  QFile(path(QStringLiteral("LANGUAGES/Documentation_deu.pdf"))).open(QIODevice::WriteOnly);
  QFile(path(QStringLiteral("secret.pdf"))).open(QIODevice::WriteOnly);
  mnuBook_Click();
  ASSERT_EQ(desktop.opened.size(), 1u);
  EXPECT_EQ(desktop.opened[0].toLocalFile(), path(QStringLiteral("LANGUAGES/Documentation_deu.pdf")));

  EXPECT_TRUE(boxes.shown.empty());

  // A place outside the LANGUAGES folder is refused like a missing file.
  for (const char* bad : {"/LANGUAGES/../secret.pdf", "\\LANGUAGES\\..\\secret.pdf", "/LANGUAGES/sub/x.pdf",
                          "/secret.pdf", "/LANGUAGES/missing.pdf", "/LANGUAGES/"}) {
    St().LangText.set(QStringLiteral("HelpDocumentPath"), QStringLiteral("0"), QString::fromUtf8(bad));
    boxes.clear();
    mnuBook_Click();
    ASSERT_EQ(boxes.shown.size(), 1u) << bad;
    EXPECT_TRUE(boxes.lastText().startsWith(QStringLiteral("Das Handbuch konnte nicht angezeigt werden: Die Datei fehlt.\r\n")))
        << boxes.lastText().toStdString();
  }
  EXPECT_EQ(desktop.opened.size(), 1u);

  RunBrowser(QStringLiteral("mailto:pruefstand@labor.test"));
  RunBrowser(QStringLiteral("file:///etc/passwd"));
  RunBrowser(QStringLiteral("https://labor.test"));
  ASSERT_EQ(desktop.opened.size(), 2u);
  EXPECT_EQ(desktop.opened[1].scheme(), QStringLiteral("mailto"));
}

// F1 through the help menu's entry: a manual that is missing, or that no
// program shows, is named with its path in a warning; a shown one says
// nothing.
TEST_F(MainWindowTest, F1NamesTheManualItCannotShow) {
  QAction* book = item("mnuBook");
  ASSERT_NE(book, nullptr);
  ASSERT_EQ(book->shortcut(), QKeySequence(Qt::Key_F1));
  const QString manual = path(QStringLiteral("LANGUAGES/Documentation_deu.pdf"));
  const QString shown = QDir::toNativeSeparators(manual);
  struct Case {
    const char* what;
    bool present, opens;
    QString message;  // empty: no message
  } cases[] = {
      {"no manual", false, true, QStringLiteral("Das Handbuch konnte nicht angezeigt werden: Die Datei fehlt.\r\n") + shown},
      {"no program for PDF files", true, false,
       QStringLiteral("Das Handbuch konnte nicht angezeigt werden: Es ist kein Programm für PDF-Dateien "
                      "eingerichtet. Die Datei lässt sich von Hand öffnen:\r\n") +
           shown},
      {"shown", true, true, QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.present) {
      ASSERT_TRUE(QDir(tmp.path()).mkpath(QStringLiteral("LANGUAGES")));
      QFile f(manual);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    desktop.opens = c.opens;
    desktop.opened.clear();
    boxes.clear();
    book->trigger();
    EXPECT_EQ(desktop.opened.size(), c.present ? 1u : 0u);
    if (c.message.isEmpty()) {
      EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
      continue;
    }
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.lastText().toStdString(), c.message.toStdString());
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(boxes.lastTitle(), QStringLiteral("Fehlermeldung"));
  }
}

// The open dialog as the program shows it: its size, type and date columns
// show their whole texts.
TEST_F(MainWindowTest, OpenDialogShowsItsColumnsWhole) {
  const QString folder = path(QStringLiteral("Projekte"));
  ASSERT_TRUE(QDir().mkpath(folder));
  for (const auto& [name, bytes] : {std::pair{"Prüfstand Motor 4 kW.MDB", 123456}, std::pair{"Leerlauf.MDB", 2345678}}) {
    QFile f(folder + u'/' + QString::fromUtf8(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(bytes, '\0'));
  }
  const QString before = QDir::currentPath();
  QDir::setCurrent(folder);
  WidgetDialogs toolkit;
  SetDialogService(&toolkit);
  WhenShown<QFileDialog> run([](QFileDialog& d) {
    auto* model = d.findChild<QFileSystemModel*>();
    auto* tree = d.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_TRUE(model && tree);
    if (d.viewMode() != QFileDialog::Detail) d.setViewMode(QFileDialog::Detail);
    const auto listed = [&] {
      const QModelIndex root = tree->rootIndex();
      if (model->rowCount(root) < 2) return false;
      for (int r = 0; r < model->rowCount(root); ++r)
        if (model->index(r, 2, root).data().toString().isEmpty()) return false;
      return true;
    };
    if (!listed()) {
      QEventLoop loop;
      QObject::connect(model, &QFileSystemModel::directoryLoaded, &loop, &QEventLoop::quit);
      QTimer::singleShot(20000, &loop, &QEventLoop::quit);  // a bound, should the folder never load
      loop.exec();
    }
    ASSERT_TRUE(listed());
    // The header fits its sections to the texts once the rows are in.
    QCoreApplication::processEvents();
    QHeaderView* header = tree->header();
    const int margin = 2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1);
    const QModelIndex root = tree->rootIndex();
    for (int c = 1; c <= 3; ++c) {
      const QString title = model->headerData(c, Qt::Horizontal).toString();
      EXPECT_GE(header->sectionSize(c), header->fontMetrics().horizontalAdvance(title)) << title.toStdString();
      for (int r = 0; r < model->rowCount(root); ++r) {
        const QString text = model->index(r, c, root).data().toString();
        EXPECT_GE(header->sectionSize(c), tree->fontMetrics().horizontalAdvance(text) + margin)
            << title.toStdString() << ": " << text.toStdString();
      }
    }
    // The names keep the room that is left, and the dialog stays on the screen.
    EXPECT_GE(header->sectionSize(0), tree->fontMetrics().horizontalAdvance(QStringLiteral("Prüfstand Motor 4 kW.MDB")));
    const QRect screen = d.screen()->availableGeometry();
    EXPECT_LE(d.width(), screen.width());
    EXPECT_LE(d.height(), screen.height());
    d.reject();
  });
  Open_File(0, 0);
  EXPECT_TRUE(run.seen());
  SetDialogService(&dialogs);
  QDir::setCurrent(before);
}

// The progress display lasts exactly as long as the operation: a message box
// during it (a nested event loop) leaves it up; the end of the operation,
// also by an exception, takes it down.
TEST_F(MainWindowTest, ProgressLastsUntilTheOperationEnds) {
  St().SetViewState.SetCount = 101;
  auto* bar = ProgressBarOf(form());
  auto expectShown = [&](const char* when) {
    EXPECT_TRUE(ProgressShown()) << when;
    EXPECT_FALSE(form().isEnabled()) << when;
    EXPECT_EQ(bar->parentWidget(), form().StatusBar1()) << when;
    EXPECT_TRUE(bar->isVisibleTo(&form())) << when;
  };
  auto expectEnded = [&](const char* when) {
    EXPECT_FALSE(ProgressShown()) << when;
    EXPECT_TRUE(form().isEnabled()) << when;
    EXPECT_EQ(form().PanelText(3), QString()) << when;
    EXPECT_EQ(bar->parentWidget(), &form()) << when;
    EXPECT_FALSE(bar->isVisibleTo(&form())) << when;
  };
  {
    ProgressScope progress;
    progress.set(0.456);
    QEventLoop nested;
    QTimer::singleShot(0, &nested, &QEventLoop::quit);
    nested.exec();
    QCoreApplication::processEvents();
    expectShown("after a nested event loop");
    EXPECT_EQ(form().PanelText(3), QStringLiteral("46%"));
    EXPECT_EQ(bar->value(), 45);
  }
  expectEnded("after the operation");

  auto failing = [] {
    ProgressScope progress;
    progress.set(0.5);
    QCoreApplication::processEvents();
    throw std::runtime_error("failed");
  };
  EXPECT_THROW(failing(), std::runtime_error);
  expectEnded("after a failed operation");
}

// The user's round trip, in-process: new project, close, open, exit; the next
// start lists the file in the menu and opens it from there.
TEST_F(MainWindowTest, RecentFileSurvivesTheNextStart) {
  form().show();
  const QString file = newProject(QStringLiteral("round"));
  item("mnuClose")->trigger();
  dialogs.answerFile(file);
  item("mnuOpen")->trigger();
  ASSERT_TRUE(St().ProjectFlags.ProjectOpen);
  item("mnuEnd")->trigger();
  EXPECT_FALSE(form().isVisible());
  EXPECT_EQ(GetSetting(QStringLiteral("MRU"), QStringLiteral("MRU1")), file);

  // Next start.
  DestroyAllPageForms();
  Form1::Unload();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  St().ProjectFlags = ProjectFlagsRec();
  Form1::Instance().show();
  ASSERT_NE(item("mnuFileMRU_1"), nullptr);
  EXPECT_EQ(item("mnuFileMRU_1")->text(), file);
  item("mnuFileMRU_1")->trigger();
  EXPECT_TRUE(St().ProjectFlags.ProjectOpen);
  EXPECT_EQ(St().ProjectPath, file);
  EXPECT_EQ(St().ProjectFlags.WizardPage, 1);
}

// A recent-files list of 10000 entries, far beyond its maximum, is read at
// the start and stored at the end in one write of the settings file (the
// window's place is the end's other write).
TEST_F(MainWindowTest, EndingWithALongRecentFilesListWritesItInOneWrite) {
  const QString settings = path(QStringLiteral("settings.ini"));
  {
    QFile f(settings);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QByteArray text = "[MRU]\nMax=4\n";
    for (int i = 1; i <= 10000; ++i) text += QStringLiteral("MRU%1=/p/f%1.MDB\n").arg(i).toUtf8();
    ASSERT_EQ(f.write(text), text.size());
  }
  // The start with that list.
  DestroyAllPageForms();
  Form1::Unload();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  Form1::Instance().show();
  ASSERT_EQ(RecentFiles().Count(), 10000);
  const int before = SettingsFileWrites();
  item("mnuEnd")->trigger();
  EXPECT_FALSE(form().isVisible());
  // One write for the list, one for the window's place.
  EXPECT_EQ(SettingsFileWrites() - before, 2);
  const SettingPairs stored = GetAllSettings(QStringLiteral("MRU"));
  EXPECT_EQ(stored.size(), 10001);
  EXPECT_EQ(GetSetting(QStringLiteral("MRU"), QStringLiteral("MRU10000")), QStringLiteral("/p/f10000.MDB"));
}

// A new project walks its set-up pages with the pages' own buttons: general
// data, configuration, then the instrument page, or the machine page for a
// configuration with a machine; back leads the same way home.
TEST_F(MainWindowTest, NewProjectWalksTheSetUpPagesWithThePagesButtons) {
  newProject(QStringLiteral("walk"));
  auto shown = [](int page) {
    PageForm* f = LoadedPageForm(page);
    return f && !f->isHidden() && St().ProjectFlags.WizardPage == page;
  };
  ASSERT_TRUE(shown(1));
  LoadedPageForm(1)->cmdForw->click();
  ASSERT_TRUE(shown(2));
  EXPECT_EQ(LoadedPageForm(1), nullptr);  // a page left is unloaded
  LoadedPageForm(2)->cmdForw->click();
  ASSERT_TRUE(shown(3));
  LoadedPageForm(3)->cmdBack->click();
  ASSERT_TRUE(shown(2));

  // The induction machine: forward leads to the machine page.
  auto* opt = LoadedPageForm(2)->findChild<QAbstractButton*>(QStringLiteral("optNetConf_2"));
  ASSERT_NE(opt, nullptr);
  opt->click();
  EXPECT_EQ(St().iNetConfIndex, 2);
  EXPECT_TRUE(enabled("mnuEngine"));
  LoadedPageForm(2)->cmdForw->click();
  ASSERT_TRUE(shown(10)) << boxes.lastText().toStdString();
  LoadedPageForm(10)->cmdForw->click();
  ASSERT_TRUE(shown(3));
  LoadedPageForm(3)->cmdBack->click();
  ASSERT_TRUE(shown(10));
  LoadedPageForm(10)->cmdBack->click();
  ASSERT_TRUE(shown(2));
  LoadedPageForm(2)->cmdBack->click();
  ASSERT_TRUE(shown(1));
  // Leaving the configuration page stored the change.
  EXPECT_FALSE(St().ProjectFlags.ProjectModified);
  LoadedPageForm(1)->cmdBack->click();
  EXPECT_EQ(St().ProjectFlags.WizardPage, 0);
  EXPECT_EQ(LoadedPageForm(1), nullptr);
}

}  // namespace main_window_test_file
