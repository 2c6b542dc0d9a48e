// The main window's kept place on two screens: two X screens of their own
// (each reports its corner at 0,0, and a window cannot pass from one to the
// other) and two screens side by side on one desktop. The ctest entries
// main_window_on_two_x_screens* and main_window_on_screens_side_by_side*
// give the screens; the program starts as it does, with a place kept in
// its settings, and is closed as the user closes it.
#include <algorithm>

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include "app/ui/Form1.h"
#include "app/ui/ProjectCommands.h"
#include "app/ui/Start.h"
#include "core/ProgramState.h"
#include "platform/SettingsStore.h"
#include "support/RunEvents.h"
#include "support/StartRig.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace main_window_screens_test_file {

namespace {

// Where the window is to open: on the screen it opens on (`home`, the
// primary one) or on the other screen.
enum class Expect {
  AsKeptOnHome,
  AsKeptOnOther,
  WholeHome,      // cut to the whole available area of the screen
  WholeOther,
  CentredOnHome,  // off every screen it can be shown on: centred on home, no larger
};

struct Case {
  const char* what;
  QRect kept;
  Expect apart;         // on two X screens
  Expect sideBySide;    // on two screens side by side
};

class MainWindowScreens : public StartFixture {
 protected:
  void SetUp() override {
    StartFixture::SetUp();
    layout = qEnvironmentVariable("KORVELTA_TWO_SCREENS");
    if (layout.isEmpty()) GTEST_SKIP() << "needs two screens (ctest -R main_window_on_)";
    home = QGuiApplication::primaryScreen();
    ASSERT_TRUE(home);
    for (QScreen* s : QGuiApplication::screens())
      if (s != home) other = s;
    ASSERT_TRUE(other) << "one screen only";
    if (layout == u"apart") {
      // Two X screens: not siblings, and both at 0,0.
      ASSERT_FALSE(home->virtualSiblings().contains(other));
      ASSERT_EQ(home->geometry().topLeft(), other->geometry().topLeft());
    } else {
      ASSERT_EQ(layout, QStringLiteral("side_by_side"));
      ASSERT_TRUE(home->virtualSiblings().contains(other));
      // Under a scale factor a screen keeps its corner in the device's pixels.
      ASSERT_GT(other->geometry().left(), home->geometry().right());
    }
    // The screens of the issue: the one the window opens on the smaller.
    ASSERT_LT(home->geometry().width(), other->geometry().width());
    ASSERT_LT(home->geometry().height(), other->geometry().height());
  }

  // Starts the program with the place kept, checks where the window opens
  // and what the program keeps when the user closes it.
  void run(const Case& c) {
    SCOPED_TRACE(c.what);
    const QString settings = QStringLiteral("Settings");
    ASSERT_TRUE(SaveSettings(settings, {{QStringLiteral("WinLeft"), QString::number(c.kept.x())},
                                        {QStringLiteral("WinTop"), QString::number(c.kept.y())},
                                        {QStringLiteral("WinWidth"), QString::number(c.kept.width())},
                                        {QStringLiteral("WinHeight"), QString::number(c.kept.height())},
                                        {QStringLiteral("WinMax"), QStringLiteral("0")}}));
    ResetProgramState();
    Main();
    Form1* f = Form1::Existing();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->isVisible());
    ASSERT_TRUE(f->windowHandle());
    // Under X the window is shown once the server has mapped it where it
    // placed it.
    if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
      ASSERT_TRUE(RunEventsUntil([&] { return f->windowHandle()->isExposed(); }));
    }
    const Expect expect = layout == u"apart" ? c.apart : c.sideBySide;
    const bool onOther = expect == Expect::AsKeptOnOther || expect == Expect::WholeOther;
    QScreen* on = onOther ? other : home;
    const QRect area = on->availableGeometry();
    EXPECT_EQ(f->windowHandle()->screen(), on);
    const QRect opened = f->geometry();
    const auto text = [](const QRect& r) {
      return QStringLiteral("%1,%2 %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
    };
    switch (expect) {
      case Expect::AsKeptOnHome:
      case Expect::AsKeptOnOther:
        EXPECT_EQ(opened, c.kept) << text(opened);
        break;
      case Expect::WholeHome:
      case Expect::WholeOther:
        EXPECT_EQ(opened, area) << text(opened);
        break;
      case Expect::CentredOnHome:
        EXPECT_EQ(opened.size(), c.kept.size().boundedTo(area.size())) << text(opened);
        EXPECT_LE((opened.center() - area.center()).manhattanLength(), 2) << text(opened);
        break;
    }
    EXPECT_TRUE(area.contains(opened)) << text(opened);
    mnuEnd_Click();
    EXPECT_FALSE(f->isVisible());
    const QRect written(GetSetting(settings, QStringLiteral("WinLeft")).toInt(),
                        GetSetting(settings, QStringLiteral("WinTop")).toInt(),
                        GetSetting(settings, QStringLiteral("WinWidth")).toInt(),
                        GetSetting(settings, QStringLiteral("WinHeight")).toInt());
    EXPECT_EQ(written, opened) << text(written);
    EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
    UnloadStartForms();
  }

  QString layout;
  QScreen* home = nullptr;
  QScreen* other = nullptr;
};

// A place kept larger than the screen the window opens on, at its corner
// and reaching past it, is cut to a screen the window can be shown on: on
// two X screens its own, never the larger one of the other X screen, which
// reports the same corner; side by side, the one that holds most of its top
// edge. What lies only on the other screen is a place for the window only
// when that screen is beside its own. A place on no screen opens on the
// primary one; one that fits stays.
TEST_F(MainWindowScreens, KeptPlaceOpensInsideAScreenTheWindowCanBeShownOn) {
  const QRect h = home->availableGeometry();
  const QRect o = other->availableGeometry();
  // A size that fits the screens with room to spare, above the window's least size.
  const QSize fits = h.size() * 9 / 10;
  // Past the home screen's right edge, on the other screen.
  const QPoint beyond(std::max(h.right() + 1, o.x()) + 60, h.y() + 40);
  ASSERT_TRUE(o.contains(QRect(beyond, fits)));
  const Case cases[] = {
      {"3000 x 2000 at the corner", {h.topLeft(), QSize(3000, 2000)}, Expect::WholeHome, Expect::WholeOther},
      {"2000 x 1500 at 500,400", {500, 400, 2000, 1500}, Expect::WholeHome, Expect::WholeOther},
      {"fits on the home screen", {h.topLeft() + QPoint(10, 10), fits}, Expect::AsKeptOnHome, Expect::AsKeptOnHome},
      {"off every screen", {QPoint(h.x() + 10000, h.y() + 50), fits}, Expect::CentredOnHome,
       Expect::CentredOnHome},
      {"on the other screen only", {beyond, fits}, Expect::CentredOnHome, Expect::AsKeptOnOther},
      {"on the other screen only, larger than it", {beyond, QSize(3000, 2000)}, Expect::CentredOnHome,
       Expect::WholeOther},
  };
  for (const Case& c : cases) ASSERT_NO_FATAL_FAILURE(run(c));
}

}  // namespace

}  // namespace main_window_screens_test_file
