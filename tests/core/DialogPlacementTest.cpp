// Where the dialogs that share the remembered place open: there, but never
// partly outside the screen; the first one after the start centred on the
// main window.
#include <QGuiApplication>
#include <QScreen>

#include "core/DialogPlacement.h"
#include "app/ui/FormH2.h"
#include "platform/Twips.h"
#include "support/MainWindowRig.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace dialog_placement_test_file {

namespace {

TEST(DialogPlacementTest, RememberedPlaceIsMovedInsideTheScreen) {
  const QRect screen(0, 0, 1920, 1040);
  const QRect right(1920, 0, 1280, 1024);  // a second screen beside it
  const QMargins frame(2, 20, 2, 2);       // the dialog's outer size: 704 x 502
  const QSize size(700, 480);
  struct Case {
    const char* what;
    QPoint remembered;
    bool first;
    QRect mainWindow;
    QRect screen;
    QSize size;
    QPoint expected;
  } cases[] = {
      {"inside stays", {100, 200}, false, {}, screen, size, {100, 200}},
      {"15 px below the bottom edge", {100, 1040 - 15}, false, {}, screen, size, {100, 1040 - 502}},
      {"beyond the right edge", {1900, 100}, false, {}, screen, size, {1920 - 704, 100}},
      {"above and left of the screen", {-50, -30}, false, {}, screen, size, {0, 0}},
      {"on the second screen, past its corner", {3100, 900}, false, {}, right, size, {3200 - 704, 1024 - 502}},
      {"larger than the screen: top-left on it", {300, 300}, false, {}, screen, {2000, 1200}, {0, 0}},
      {"first: centred on the main window", {0, 0}, true, {200, 100, 1000, 800}, screen, size, {347, 248}},
      {"first: centred, then moved inside", {0, 0}, true, {1500, 700, 400, 300}, screen, size, {1216, 538}},
      {"first without a main window: centred on the screen", {5000, 5000}, true, {}, screen, size, {607, 268}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DialogFramePosition(c.size, frame, c.remembered, c.first, c.mainWindow, c.screen), c.expected)
        << c.what;
}

class DialogPlacementWindowTest : public MainWindowFixture<KorvTest> {};

TEST(DialogPlacementTest, MainWindowOpensOnAScreenItCanBeTakenHoldOf) {
  const QRect primary(0, 0, 1920, 1040);
  const QRect right(1920, 0, 1280, 1024);
  const QList<QRect> screens{primary, right};
  struct Case {
    const char* what;
    QRect stored;
    QRect expected;
  } cases[] = {
      {"on the primary screen", {100, 50, 1200, 800}, {100, 50, 1200, 800}},
      {"on the second screen", {2000, 100, 1000, 700}, {2000, 100, 1000, 700}},
      {"across both screens", {1500, 100, 1000, 700}, {1500, 100, 1000, 700}},
      {"mostly left of the screen, its top right end on it", {-1000, 50, 1200, 800}, {-1000, 50, 1200, 800}},
      {"where a screen was removed", {3400, 100, 1000, 700}, {460, 170, 1000, 700}},
      {"its top above every screen", {100, -300, 1200, 800}, {360, 120, 1200, 800}},
      {"only its left edge on the screen", {3150, 100, 1000, 700}, {460, 170, 1000, 700}},
      {"below every screen, larger than the primary", {100, 5000, 2500, 1500}, {0, 0, 1920, 1040}},
  };
  for (const Case& c : cases) EXPECT_EQ(MainWindowOpeningArea(c.stored, screens, primary), c.expected) << c.what;
}

// A window kept larger than the screen it opens on is cut to that screen's
// available area; the screens are given as Qt reports them, so under a scale
// factor in the units the window is placed in.
TEST(DialogPlacementTest, MainWindowIsNoLargerThanTheScreenItOpensOn) {
  const QRect primary(0, 0, 1920, 1040);
  const QRect right(1920, 0, 1280, 1024);
  // A 1280 x 1024 screen with a 40 pixel panel under a scale factor of 1.5.
  const QRect scaled(0, 0, 853, 656);
  struct Case {
    const char* what;
    QList<QRect> screens;
    QRect stored;
    QRect expected;
  } cases[] = {
      {"the largest size the settings take", {primary, right}, {0, 0, 100000, 100000}, {0, 0, 1920, 1040}},
      {"as large as Qt allows", {primary, right}, {300, 200, 32767, 32767}, {0, 0, 1920, 1040}},
      {"exactly the screen", {primary, right}, primary, primary},
      {"higher than the second screen only", {primary, right}, {2000, 100, 1000, 1500}, {2000, 0, 1000, 1024}},
      {"wider than the second screen only", {primary, right}, {2000, 100, 1500, 700}, {1920, 100, 1280, 700}},
      {"across both, most of its top on the second", {primary, right}, {1800, 100, 2000, 1100},
       {1920, 0, 1280, 1024}},
      {"mostly left of the screen, wider than it", {primary, right}, {-3000, 50, 3200, 800}, {0, 50, 1920, 800}},
      {"kept before a scale factor", {scaled}, {100, 50, 960, 720}, {0, 0, 853, 656}},
      {"under a scale factor, fitting", {scaled}, {100, 50, 640, 480}, {100, 50, 640, 480}},
      {"under a scale factor, off the screen", {scaled}, {2000, 50, 960, 720}, {0, 0, 853, 656}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MainWindowOpeningArea(c.stored, c.screens, c.screens.front()), c.expected) << c.what;
}

TEST_F(DialogPlacementWindowTest, FirstDialogCentredOnTheMainWindowLaterOnesInsideTheScreen) {
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  const QRect area = screen->availableGeometry();
  form().setGeometry(area.x() + 60, area.y() + 50, area.width() - 120, area.height() - 100);
  form().show();
  const QPoint mainCentre = form().frameGeometry().center();
  // A dialog not shown yet has the frame of the main window.
  const QRect mainOuter = form().frameGeometry(), mainInner = form().geometry();
  const QMargins frame(mainInner.left() - mainOuter.left(), mainInner.top() - mainOuter.top(),
                       mainOuter.right() - mainInner.right(), mainOuter.bottom() - mainInner.bottom());

  // The remembered place of an earlier run is no help for the first one.
  St().DialogLeft = int32_t(PixelsToTwipsX(area.right() + 500));
  St().DialogTop = int32_t(PixelsToTwipsY(area.bottom() + 500));
  {
    FormH2 first(&form());
    const QRect outer(first.pos(), first.size().grownBy(frame));
    EXPECT_LE((outer.center() - mainCentre).manhattanLength(), 2)
        << outer.center().x() << "," << outer.center().y();
    EXPECT_TRUE(area.contains(outer));
  }

  // A later one at the remembered place; 15 px past the bottom edge it is
  // moved up onto the screen.
  St().DialogLeft = int32_t(PixelsToTwipsX(area.x() + 10));
  St().DialogTop = int32_t(PixelsToTwipsY(area.bottom() - 15));
  FormH2 later(&form());
  const QRect outer(later.pos(), later.size().grownBy(frame));
  EXPECT_TRUE(area.contains(outer)) << outer.y() << " " << outer.height() << " " << area.bottom();
  EXPECT_NEAR(outer.x(), area.x() + 10, 1);
  EXPECT_EQ(outer.bottom(), area.bottom());
}

}  // namespace

}  // namespace dialog_placement_test_file
