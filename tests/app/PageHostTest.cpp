// The page forms in the main window, offscreen: loaded, shown and unloaded
// through the page model; and the separator lines of the main menus.
#include <QCursor>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <functional>

#include "core/PageModel.h"
#include "app/ui/Form1.h"
#include "app/ui/MainMenus.h"
#include "app/ui/PageHostUi.h"
#include "app/ui/ProjectCommands.h"
#include "measurement/ui/FormF4.h"
#include "platform/DialogService.h"
#include "support/MainWindowRig.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace page_host_test_file {

namespace {
class PageHostTest : public MainWindowFixture<KorvTest> {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    newProject(QStringLiteral("p"));
    ASSERT_TRUE(St().ProjectFlags.ProjectOpen);
    St().iNetConfIndex = 0;
  }
};

// The window's page host, noting the pointer in force while a page is set up.
class CursorProbeHost : public PageHostUi {
 public:
  void SetUpPage(int page) override {
    const QCursor* c = QGuiApplication::overrideCursor();
    shapes.push_back(c ? static_cast<int>(c->shape()) : -1);
    PageHostUi::SetUpPage(page);
  }
  std::vector<int> shapes;
};
}  // namespace

TEST_F(PageHostTest, LeavingPage4StopsItsTimer) {
  struct Way {
    const char* name;
    std::function<void()> leave;
    int pageAfter;
  } ways[] = {
      {"menu command", [] { UnloadCurrentPage(); }, 0},
      {"back button", [] { LoadedPage<FormF4>(4)->cmdBack->click(); }, 3},
      {"forward button", [] { LoadedPage<FormF4>(4)->cmdForw->click(); }, 5},
  };
  for (const auto& w : ways) {
    UnloadAndOpen(4);
    auto* f4 = LoadedPage<FormF4>(4);
    ASSERT_NE(f4, nullptr) << w.name;
    QPointer<QTimer> timer = f4->Timer1;
    timer->start();
    w.leave();
    EXPECT_EQ(St().ProjectFlags.WizardPage, w.pageAfter) << w.name;
    EXPECT_EQ(LoadedPageForm(4), nullptr) << w.name;
    // The form itself goes later; its timer must not tick meanwhile.
    ASSERT_FALSE(timer.isNull()) << w.name;
    EXPECT_FALSE(timer->isActive()) << w.name;
  }
}

// Under German the page buttons carry their words, and with them Alt+Z
// and Alt+W.
TEST_F(PageHostTest, GermanPageButtonsAnswerAltZAndAltW) {
  UnloadAndOpen(4);
  auto* f4 = LoadedPage<FormF4>(4);
  ASSERT_NE(f4, nullptr);
  EXPECT_EQ(f4->cmdBack->text(), QStringLiteral("<<    &Zurück"));
  EXPECT_EQ(f4->cmdForw->text(), QStringLiteral("&Weiter     >>"));
  EXPECT_EQ(f4->cmdBack->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Z));
  EXPECT_EQ(f4->cmdForw->shortcut(), QKeySequence(Qt::ALT | Qt::Key_W));
}

TEST_F(PageHostTest, PageSetUpRunsUnderTheWaitCursor) {
  CursorProbeHost probe;
  SetPageHost(&probe);
  ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
  UnloadAndOpen(2);
  UnloadAndOpen(3);
  InstallPageHost();
  EXPECT_EQ(probe.shapes, std::vector<int>({Qt::WaitCursor, Qt::WaitCursor}));
  // Back to the normal pointer once the page is up.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  ASSERT_NE(LoadedPageForm(3), nullptr);
  EXPECT_FALSE(LoadedPageForm(3)->isHidden());
}

// A separator is a line only: no caption beside it, also once the recent
// files show theirs.
TEST_F(PageHostTest, MenuSeparatorsCarryNoText) {
  AddFileMRU(path(QStringLiteral("p.MDB")));
  QAction* mru = MenuItem(QStringLiteral("mnuFileMRU_0"));
  ASSERT_NE(mru, nullptr);
  EXPECT_TRUE(mru->isVisible());
  QStringList separators;
  for (QMenu* m : Form1::Instance().menuBar()->findChildren<QMenu*>())
    for (QAction* a : m->actions())
      if (a->isSeparator()) {
        separators << a->objectName();
        EXPECT_EQ(a->text(), QString()) << a->objectName().toStdString();
        EXPECT_EQ(a->iconText(), QString()) << a->objectName().toStdString();
      }
  separators.sort();
  EXPECT_EQ(separators, QStringList({"mnuFileMRU_0", "mnuGNix1", "mnuGNix2", "mnuNix1", "mnuNix3"}));
}

}  // namespace page_host_test_file
