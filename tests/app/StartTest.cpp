// The start-up sequence run in process: splash window, main window, status
// bar, working folder, logo.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QTimerEvent>

#include "Version.h"
#include "core/LangText.h"
#include "core/ProgSettings.h"
#include "app/ui/Form1.h"
#include "app/ui/MainMenus.h"
#include "app/ui/MenuState.h"
#include "app/ui/ProjectCommands.h"
#include "platform/Desktop.h"
#include "platform/SettingsStore.h"
#include "app/ui/Splash.h"
#include "app/ui/Start.h"
#include "support/StartRig.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace start_test_file {

namespace {

class StartTest : public StartFixture {
 protected:
  QString projectsFolder() const { return tmp.filePath(QStringLiteral("home/Documents/KORVELTA")); }
};

const QString kVersion = QStringLiteral("V%1.%2.%3")
                             .arg(KORVELTA_VERSION_MAJOR)
                             .arg(KORVELTA_VERSION_MINOR)
                             .arg(KORVELTA_VERSION_PATCH);

TEST_F(StartTest, MainShowsSplashAndMainWindowAndChangesToProjects) {
  ASSERT_TRUE(QDir().mkpath(projectsFolder()));
  Main();

  const auto& s = St();
  EXPECT_EQ(s.ProgramInfo.AppTitle, QStringLiteral("KORVELTA "));
  EXPECT_EQ(s.ProgramInfo.VersionText, kVersion);
  EXPECT_TRUE(s.ProgramInfo.LogoPicture.isNull());  // no LOGO.BMP: no error
  for (bool offered : s.NetConfAvailable) EXPECT_TRUE(offered);
  EXPECT_FALSE(s.ProjectFlags.ProjectOpen);
  EXPECT_EQ(s.ProjectFlags.WizardPage, 0);
  EXPECT_EQ(s.ProjectFileInfo.AppPath, tmp.path());
  ASSERT_TRUE(s.ProgramSettings);
  EXPECT_EQ(s.MotorDbPath, s.ProgramSettings->MotorDatabase());
  EXPECT_EQ(LT(u"ProjectInfoLabels", 15), QStringLiteral("Neues Projekt"));

  Form1* f = Form1::Existing();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(f->objectName(), QStringLiteral("Form1"));
  EXPECT_EQ(f->windowTitle(), QStringLiteral("KORVELTA "));
  EXPECT_EQ(f->PanelText(1), QStringLiteral("KORVELTA ") + kVersion);
  EXPECT_EQ(f->findChild<QStatusBar*>(QStringLiteral("StatusBar1")), f->StatusBar1());
  // The logic reaches the status panels through the bridge.
  Ui().SetStatusPanelText(2, QStringLiteral("P.MDB"));
  EXPECT_EQ(f->PanelText(2), QStringLiteral("P.MDB"));

  frmSplash* splash = frmSplash::Existing();
  ASSERT_NE(splash, nullptr);
  EXPECT_TRUE(splash->isVisible());
  EXPECT_EQ(splash->Label1->text(), QStringLiteral("KORVELTA"));
  EXPECT_EQ(splash->Label2->text(), QStringLiteral("KORVELTA ") + kVersion);
  EXPECT_EQ(splash->Timer1->interval(), 2000);
  EXPECT_TRUE(splash->Timer1->isActive());

  EXPECT_EQ(QDir::current().canonicalPath(), QDir(projectsFolder()).canonicalPath());
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(StartTest, VersionOfThisBuildIsTwoZeroTwo) {
  EXPECT_EQ(kVersion, QStringLiteral("V2.0.2"));
}

// The splash closes itself two seconds after its load: its timer, started by
// the load, fires once after 2000 ms, and its firing closes the splash and
// leaves the main window. Until then other events leave the splash as it is.
TEST_F(StartTest, SplashClosesTwoSecondsAfterLoad) {
  Main();
  QPointer<frmSplash> splash = frmSplash::Existing();
  ASSERT_TRUE(splash);
  QTimer* timer = splash->findChild<QTimer*>(QStringLiteral("Timer1"));
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->interval(), 2000);
  EXPECT_TRUE(timer->isSingleShot());
  ASSERT_TRUE(timer->isActive());

  QCoreApplication::sendPostedEvents();
  EXPECT_TRUE(splash && splash->isVisible());

  // The timer fires as the event loop would fire it.
  QTimerEvent fired(timer->timerId());
  QCoreApplication::sendEvent(timer, &fired);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(splash.isNull());
  EXPECT_EQ(frmSplash::Existing(), nullptr);
  EXPECT_TRUE(Form1::Existing() && Form1::Existing()->isVisible());
}

TEST_F(StartTest, SplashClosesOnClickOrKeyAndLoadsAnewWhenShownAgain) {
  for (int viaKey = 0; viaKey < 2; ++viaKey) {
    frmSplash& splash = frmSplash::ShowSplash();
    QPointer<frmSplash> guard = &splash;
    if (viaKey) {
      QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
      QApplication::sendEvent(&splash, &key);
    } else {
      QMouseEvent click(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
      QApplication::sendEvent(&splash, &click);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull()) << viaKey;
    EXPECT_EQ(frmSplash::Existing(), nullptr);
  }
  frmSplash& again = frmSplash::ShowSplash();
  EXPECT_TRUE(again.Timer1->isActive());
}

TEST_F(StartTest, ProjectsFolderThatCannotBeMadeLeavesWorkingFolderWithoutMessage) {
  // A file stands where the documents folder would be.
  ASSERT_TRUE(QDir().mkpath(tmp.filePath(QStringLiteral("home"))));
  QFile blocker(tmp.filePath(QStringLiteral("home/Documents")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  const QString before = QDir::currentPath();
  Main();
  EXPECT_EQ(QDir::currentPath(), before);
  EXPECT_TRUE(boxes.shown.empty());
  ASSERT_NE(Form1::Existing(), nullptr);
  EXPECT_TRUE(Form1::Existing()->isVisible());
}

TEST_F(StartTest, LogoIsLoadedWhenReadableAndIgnoredWhenNot) {
  QImage logo(8, 6, QImage::Format_RGB32);
  logo.fill(Qt::red);
  ASSERT_TRUE(logo.save(tmp.filePath(QStringLiteral("LOGO.BMP")), "BMP"));
  Main();
  EXPECT_EQ(St().ProgramInfo.LogoPicture.size(), QSize(8, 6));
  ASSERT_NE(frmSplash::Existing(), nullptr);
  EXPECT_FALSE(frmSplash::Existing()->imgLogo->pixmap().isNull());
  UnloadStartForms();

  ResetProgramState();
  QFile bad(tmp.filePath(QStringLiteral("LOGO.BMP")));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
  bad.write("not a picture");
  bad.close();
  Main();
  EXPECT_TRUE(St().ProgramInfo.LogoPicture.isNull());
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_NE(Form1::Existing(), nullptr);
}

// The window opens where the user left it: after the restart that a change
// of language asks for, maximised when it was closed maximised, and on the
// primary screen when its place lies off every screen.
TEST_F(StartTest, MainWindowOpensWhereTheUserLeftIt) {
  DesktopRecorder desktop;
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const auto restart = [this] {
    UnloadStartForms();
    ResetProgramState();
    Main();
    EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
    return Form1::Existing();
  };
  Main();
  Form1* f = Form1::Existing();
  ASSERT_NE(f, nullptr);
  // A place of the user's: smaller than the screen, larger than the window's least size.
  const QSize size = f->minimumSizeHint().expandedTo(screen.size() * 2 / 3) + QSize(1, 1);
  const QRect left(screen.x() + 30, screen.y() + 40, size.width(), size.height());
  ASSERT_TRUE(screen.contains(left));
  f->setGeometry(left);
  ASSERT_EQ(f->geometry(), left);
  AddLanguageMenuItem(1, QStringLiteral("English"), QStringLiteral("english.lng"));
  boxes.answer(MsgResult::Yes);
  MenuItem(QStringLiteral("mnuLaname_1"))->trigger();
  ASSERT_EQ(desktop.restarts.size(), 1);
  EXPECT_FALSE(f->isVisible());
  boxes.clear();
  // The restarted program speaks German again: the language file is not there.
  SaveSetting(QStringLiteral("Settings"), QStringLiteral("LangFile"), QStringLiteral("standard"));

  f = restart();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(f->geometry(), left);
  EXPECT_FALSE(f->isMaximized());
  f->showMaximized();
  mnuEnd_Click();
  EXPECT_FALSE(f->isVisible());

  f = restart();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->isMaximized());
  f->showNormal();
  EXPECT_EQ(f->geometry(), left);
  mnuEnd_Click();

  // A place on a screen that is no longer there, and one above every screen.
  for (const QPoint at : {QPoint(screen.right() + 4000, screen.y() + 40), QPoint(screen.x(), screen.y() - 2000)}) {
    SaveSetting(QStringLiteral("Settings"), QStringLiteral("WinLeft"), QString::number(at.x()));
    SaveSetting(QStringLiteral("Settings"), QStringLiteral("WinTop"), QString::number(at.y()));
    f = restart();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(screen.contains(f->geometry())) << f->geometry().x() << "," << f->geometry().y();
    EXPECT_EQ(f->size(), left.size());
  }
}

// A window kept larger than the screen (the settings take up to 100 000
// pixels a side) opens cut to the screen, and is kept so.
TEST_F(StartTest, MainWindowKeptLargerThanTheScreenOpensCutToIt) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const QString settings = QStringLiteral("Settings");
  SaveSettings(settings, {{QStringLiteral("WinLeft"), QString::number(screen.x() + 30)},
                          {QStringLiteral("WinTop"), QString::number(screen.y() + 40)},
                          {QStringLiteral("WinWidth"), QStringLiteral("100000")},
                          {QStringLiteral("WinHeight"), QStringLiteral("100000")}});
  Main();
  Form1* f = Form1::Existing();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->isVisible());
  // The window system may move the window by its frame.
  EXPECT_EQ(f->size(), screen.size());
  EXPECT_TRUE(screen.contains(f->frameGeometry().topLeft()));
  mnuEnd_Click();
  EXPECT_EQ(GetSetting(settings, QStringLiteral("WinWidth")).toInt(), screen.width());
  EXPECT_EQ(GetSetting(settings, QStringLiteral("WinHeight")).toInt(), screen.height());
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
}

// With no place kept (the first start), the window opens at its own size
// as far as the screen has room for it: on a screen smaller than that size,
// as large as the screen.
TEST_F(StartTest, MainWindowOfTheFirstStartFitsTheScreen) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  Main();
  Form1* f = Form1::Existing();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->isVisible());
  EXPECT_LE(f->width(), screen.width());
  EXPECT_LE(f->height(), screen.height());
  EXPECT_EQ(f->size(), QSize(1024, 740).boundedTo(screen.size()));
}

// A settings folder that cannot be written: the first start, which stores
// the user's motor database, tells it once the main window is shown, naming
// the settings file and why, and goes on with the values it holds; no later
// setting of the run tells it again.
TEST_F(StartTest, SettingsThatCannotBeWrittenAreToldOnceAndTheProgramGoesOn) {
  struct Box {
    QString text;
    bool mainWindowShown;
  };
  class Boxes : public MessageBoxService {
   public:
    MsgResult show(const MessageBoxRequest& request) override {
      const Form1* f = Form1::Existing();
      shown.push_back({request.text, f && f->isVisible()});
      return MsgResult::Ok;
    }
    std::vector<Box> shown;
  } seen;
  putShippedMotorDb();
  QFile blocker(path(QStringLiteral("config")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  const QString file = path(QStringLiteral("config/KORVELTA.ini"));
  SetSettingsFileForTests(file);
  St().LangText.clear();  // as in a fresh process: the text table is filled by the start-up
  SetMessageBoxService(&seen);
  Main();
  ASSERT_NE(Form1::Existing(), nullptr);
  EXPECT_TRUE(Form1::Existing()->isVisible());
  // The user's copy of the motor database is in use for this run.
  EXPECT_EQ(St().MotorDbPath, UserMotorDatabase());
  EXPECT_TRUE(QFileInfo(UserMotorDatabase()).isFile());
  St().ProgramSettings->setExportPath(path(QStringLiteral("export/")));
  mnuEnd_Click();
  SetMessageBoxService(&boxes);
  ASSERT_EQ(seen.shown.size(), 1u);
  EXPECT_TRUE(seen.shown[0].mainWindowShown);
  EXPECT_EQ(seen.shown[0].text, QStringLiteral("Die Einstellungsdatei \"%1\" kann nicht geschrieben werden: Der "
                                               "Ordner fehlt oder ist nicht beschreibbar. Geänderte Einstellungen "
                                               "gelten nur bis zum Ende des Programms.")
                                    .arg(file));
}

}  // namespace

}  // namespace start_test_file
