// Page switching, preconditions and the page sequence, with a recording host.
#include <QFile>
#include <QStringList>

#include "core/PageModel.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace page_model_test_file {

namespace {
// Drives the page switching against a host that records each call as a short string such as
// "setup5", so that a test can compare the order of the calls as well as the resulting page. The
// current page is the number in WizardPage: a test sets it directly or lets a switch change it,
// then reads it back through page(). Unloading runs both ways, because the host answers UnloadPage
// by calling PageUnloaded, as a page does when it closes. The fixture owns the host and has it
// installed while a test runs.
class FakeHost : public PageHost {
 public:
  void SetUpPage(int p) override { log << QStringLiteral("setup%1").arg(p); }
  void AddDeviceIdLabel(int p) override { log << QStringLiteral("id%1").arg(p); }
  void ShowPage(int p) override {
    log << QStringLiteral("show%1").arg(p);
    shown = p;
  }
  void UnloadPage(int p) override {
    log << QStringLiteral("unload%1").arg(p);
    // Unloading a page that is not the one on show leaves shown alone; 0 stands for no page on
    // show.
    if (shown == p) shown = 0;
    // Two different numbers, so that a mix-up of top and left would be noticed: they come back as
    // DialogTop 11 and DialogLeft 22.
    PageUnloaded(p, 11, 22);  // the page's unload handler
  }
  void StopTimer(int p) override { log << QStringLiteral("stop%1").arg(p); }
  void RefreshPage(int p) override { log << QStringLiteral("refresh%1").arg(p); }
  bool EngineMenuEnabled() const override { return engine; }
  QStringList log;
  int shown = 0;
  // The answer to EngineMenuEnabled, which decides whether page 2 leads on to page 10 or to page
  // 3.
  bool engine = false;
};

class PageModelTest : public KorvTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    SetPageHost(&host);
    // Page 10 needs the motor database file to exist.
    St().MotorDbPath = path(QStringLiteral("MOTOR_DB.MDB"));
    // Opening for writing creates the file, which stays empty; it is closed when f goes out of
    // scope at the end of SetUp.
    QFile f(St().MotorDbPath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  void TearDown() override {
    // The host is a member of the fixture and dies with it, so its pointer is taken back first.
    SetPageHost(nullptr);
    KorvTest::TearDown();
  }
  int page() const { return St().ProjectFlags.WizardPage; }
  FakeHost host;
};
}  // namespace

// The device label belongs to pages 5, 6, 8 and 9 and comes between set-up and showing. The
// numbers 7, 0 and 11 have no page: the host gets no call and no message appears.
TEST_F(PageModelTest, ShowsEachPageWithItsSetUpAndDeviceLabel) {
  struct Case {
    int page;
    QStringList log;
  } cases[] = {
      {1, {"setup1", "show1"}},          {2, {"setup2", "show2"}},  {3, {"setup3", "show3"}},
      {4, {"setup4", "show4"}},          {5, {"setup5", "id5", "show5"}},
      {6, {"setup6", "id6", "show6"}},   {8, {"setup8", "id8", "show8"}},
      {9, {"setup9", "id9", "show9"}},   {10, {"setup10", "show10"}},
      {7, {}},                           {0, {}},
      {11, {}},
  };
  for (const auto& c : cases) {
    host.log.clear();
    St().ProjectFlags.WizardPage = static_cast<int16_t>(c.page);
    ShowCurrentPage();
    EXPECT_EQ(host.log, c.log) << "page " << c.page;
  }
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(PageModelTest, MachinePagesWithoutUsableMachineOpenPage10Instead) {
  for (int conf : {2, 5}) {
    for (int target : {4, 5, 6, 8, 9}) {
      host.log.clear();
      boxes.clear();
      St().iNetConfIndex = static_cast<int16_t>(conf);
      St().MachineUsable = false;
      St().ProjectFlags.WizardPage = static_cast<int16_t>(target);
      ShowCurrentPage();
      ASSERT_EQ(boxes.shown.size(), 1u);
      EXPECT_EQ(boxes.lastText(),
                QStringLiteral("Sie haben keine bzw. eine für die Messreihe ungültige Asynchron-Maschine aus der "
                               "Datenbank gewählt."));
      EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::Ok);
      EXPECT_EQ(boxes.shown[0].icon, MsgIcon::None);
      EXPECT_EQ(boxes.lastTitle(), QStringLiteral("KORVELTA"));
      // The number itself is changed, not just what is shown. The log below holds no "setup4" or
      // the like, so the machine is checked before the requested page is set up.
      EXPECT_EQ(page(), 10);
      EXPECT_EQ(host.log, QStringList({"setup10", "show10"}));
    }
  }
  // A usable machine, or another configuration, shows the page itself.
  St().MachineUsable = true;
  // The two conditions are lifted one at a time: first a usable machine in configuration 2, then
  // an unusable one in configuration 1.
  St().iNetConfIndex = 2;
  St().ProjectFlags.WizardPage = 4;
  host.log.clear();
  ShowCurrentPage();
  EXPECT_EQ(host.log, QStringList({"setup4", "show4"}));
  St().MachineUsable = false;
  St().iNetConfIndex = 1;
  host.log.clear();
  ShowCurrentPage();
  EXPECT_EQ(host.log, QStringList({"setup4", "show4"}));
}

TEST_F(PageModelTest, ButtonSequenceFollowsTheMachineMenu) {
  // forward/back targets: 0 = close without a page, -1 = no button.
  struct Case {
    int page, back, forward;
  };
  // Without the machine menu the chain runs 1, 2, 3, 4, 5, 6, 8, 9 and leaves out 7. Page 10 still
  // has its neighbours 2 and 3, since it can also be opened from outside the chain.
  const Case without[] = {{1, 0, 2}, {2, 1, 3}, {3, 2, 4}, {4, 3, 5}, {5, 4, 6},
                          {6, 5, 8}, {8, 6, 9}, {9, 8, -1}, {10, 2, 3}};
  // With the menu, page 10 is put between 2 and 3, which changes the way forward from 2 and the
  // way back from 3.
  const Case with[] = {{2, 1, 10}, {3, 10, 4}};
  for (const auto& c : without) {
    EXPECT_EQ(BackTarget(c.page, false), c.back) << c.page;
    EXPECT_EQ(ForwardTarget(c.page, false), c.forward) << c.page;
  }
  for (const auto& c : with) {
    EXPECT_EQ(BackTarget(c.page, true), c.back) << c.page;
    EXPECT_EQ(ForwardTarget(c.page, true), c.forward) << c.page;
  }
}

TEST_F(PageModelTest, ForwardFromPage2GoesTo10OnlyWithTheMachineMenu) {
  St().ProjectFlags.WizardPage = 2;
  host.engine = true;
  GoFromPage(2, true);
  EXPECT_EQ(page(), 10);
  EXPECT_EQ(host.log, QStringList({"unload2", "setup10", "show10"}));
  EXPECT_EQ(St().DialogTop, 11);
  EXPECT_EQ(St().DialogLeft, 22);

  host.log.clear();
  host.engine = false;
  // The first move left the number at 10, so it is set to 2 again.
  St().ProjectFlags.WizardPage = 2;
  GoFromPage(2, true);
  EXPECT_EQ(page(), 3);
}

TEST_F(PageModelTest, BackFromPage1LeavesNoPage) {
  St().ProjectFlags.WizardPage = 1;
  // Shown first, so that the 0 expected in host.shown below really comes from the unloading.
  ShowCurrentPage();
  GoFromPage(1, false);
  EXPECT_EQ(page(), 0);
  EXPECT_EQ(host.shown, 0);
  EXPECT_EQ(host.log.last(), QStringLiteral("unload1"));
}

TEST_F(PageModelTest, StopPageTimerStopsOnlyPages4And10) {
  for (int p : {1, 4, 5, 10}) {
    host.log.clear();
    St().ProjectFlags.WizardPage = static_cast<int16_t>(p);
    StopPageTimer();
    // The page number is cleared for pages without a timer too.
    EXPECT_EQ(page(), 0);
    EXPECT_EQ(host.log.contains(QStringLiteral("stop%1").arg(p)), p == 4 || p == 10);
  }
}

TEST_F(PageModelTest, Page10UnloadKeepsWizardPageAndRefreshSkipsIt) {
  St().ProjectFlags.WizardPage = 10;
  UnloadCurrentPage();
  EXPECT_EQ(page(), 10);  // no LeavePage/StopPageTimer for the machine page
  host.log.clear();
  RefreshCurrentPage();
  EXPECT_TRUE(host.log.isEmpty());
  St().ProjectFlags.WizardPage = 5;
  RefreshCurrentPage();
  EXPECT_EQ(host.log, QStringList({"refresh5"}));
}

TEST_F(PageModelTest, UnloadAndOpenSwitchesThroughTheCurrentPage) {
  St().ProjectFlags.WizardPage = 3;
  UnloadAndOpen(1);
  EXPECT_EQ(host.log, QStringList({"unload3", "setup1", "show1"}));
  EXPECT_EQ(page(), 1);
}

}  // namespace page_model_test_file
