// Progress display, scale ends, time window and value-grid rules.
#include <QStringList>

#include "core/ColumnOrder.h"
#include "core/Common.h"
#include "core/ControlUtils.h"
#include "core/PageWidgets.h"
#include "core/ProgSettings.h"
#include "core/Start.h"
#include "core/NoWindowUi.h"
#include "platform/SettingsStore.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace page_widgets_test_file {

namespace {
// Checks the page helpers that work without a widget: progress display, scale ends, time window,
// grid columns, scale lines and text fitting. Progress calls go to the installed bridge, which
// here writes them to a log that is compared as a whole. The other fixture tests put their input
// into the program state or the settings, call one function and read the result from its return
// value or from the state. The text fitting takes the measuring function as an argument and so
// needs neither a font nor the fixture.
class ProgressBridge : public NoWindowUi {
 public:
  void ProgressBegin() override { log << QStringLiteral("begin"); }
  void ProgressSet(int v, const QString& t) override { log << QStringLiteral("%1 %2").arg(v).arg(t); }
  void ProgressEnd() override { log << QStringLiteral("end"); }
  QStringList log;
};

class PageWidgetsTest : public KorvTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    SetUiBridge(&bridge);
    // The display appears above this number of sets: 100 sets show nothing, 101 do.
    St().SetViewState.ProgressThreshold = 100;
  }
  void TearDown() override {
    // The bridge is a member of the fixture, so it is taken out before it is destroyed.
    SetUiBridge(nullptr);
    KorvTest::TearDown();
  }
  ProgressBridge bridge;
};
}  // namespace

TEST_F(PageWidgetsTest, ProgressOnlyAboveTheThresholdBarTruncatedTextRounded) {
  St().SetViewState.SetCount = 100;
  // The first argument is the phase: 0 begins, 1 sets the fraction given, 2 ends.
  StatusProgress(0);
  StatusProgress(1, 0.5);
  StatusProgress(2);
  EXPECT_TRUE(bridge.log.isEmpty());

  St().SetViewState.SetCount = 101;
  StatusProgress(0);
  // 45.6 percent: the bar is cut to 45, the text rounded to 46.
  StatusProgress(1, 0.456);
  StatusProgress(1, 0.125);  // 12.5 -> 12 (half to even)
  // 99.5 percent: the text already says 100% while the bar stands at 99.
  StatusProgress(1, 0.995);
  StatusProgress(1, 1.0);    // ignored
  StatusProgress(1, -0.1);   // ignored
  StatusProgress(2);
  EXPECT_EQ(bridge.log, QStringList({"begin", "45 46%", "12 12%", "99 100%", "end"}));
}

TEST_F(PageWidgetsTest, ProgressScopeEndsTheDisplayOnEveryWayOut) {
  St().SetViewState.SetCount = 500;
  auto failing = [] {
    ProgressScope progress;
    progress.set(0.3);
    // No finish() is reached here; the scope's destructor ends the display while the exception
    // unwinds.
    throw std::runtime_error("read failed");
  };
  EXPECT_THROW(failing(), std::runtime_error);
  EXPECT_EQ(bridge.log, QStringList({"begin", "30 30%", "end"}));
  bridge.log.clear();
  {
    ProgressScope progress;
    // Ends the display early. The destructor must not end it a second time, so the log holds a
    // single "end".
    progress.finish();
  }
  EXPECT_EQ(bridge.log, QStringList({"begin", "end"}));
  // The operation deletes sets: the display it started still goes.
  bridge.log.clear();
  {
    ProgressScope progress;
    // The scope goes by the number of sets at its start. If it asked again at the end, 10 sets
    // would be below the threshold and the display would stay on screen.
    St().SetViewState.SetCount = 10;
  }
  EXPECT_EQ(bridge.log, QStringList({"begin", "end"}));
  // Too few sets at the start: nothing is shown, nothing removed.
  bridge.log.clear();
  {
    ProgressScope progress;
    St().SetViewState.SetCount = 500;
  }
  EXPECT_TRUE(bridge.log.isEmpty());
}

TEST_F(PageWidgetsTest, QuantityScalesFromTheDefaultScaleEnds) {
  InitDefaults();
  NewProjectData();
  auto& s = St();
  // Set beforehand to show that InitQuantityScales leaves quantity 14 as it is.
  s.QuantityScale[14] = 77;
  InitQuantityScales();
  // Quantities share scale ends, and the numbers do not run in parallel: 3 and 9 take end 2, while
  // 2 takes end 3.
  const struct {
    int q;
    double v;
  } cases[] = {{0, s.ScaleEndValues[0]}, {17, s.ScaleEndValues[0]}, {1, s.ScaleEndValues[1]}, {3, s.ScaleEndValues[2]},
               {9, s.ScaleEndValues[2]}, {2, s.ScaleEndValues[3]}, {8, s.ScaleEndValues[4]}, {7, s.ScaleEndValues[5]},
               {6, 1}, {10, 1}, {36, 1}, {11, 500}, {33, 500}, {14, 77}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(s.QuantityScale[c.q], c.v) << c.q;
  // The loop compares with ScaleEndValues and would pass with any defaults; these lines pin the
  // default numbers themselves.
  EXPECT_DOUBLE_EQ(s.QuantityScale[0], 500);
  EXPECT_DOUBLE_EQ(s.QuantityScale[1], 10);
  EXPECT_DOUBLE_EQ(s.QuantityScale[3], 50);
  EXPECT_DOUBLE_EQ(s.QuantityScale[2], 100);
  EXPECT_DOUBLE_EQ(s.QuantityScale[8], 50);
  EXPECT_DOUBLE_EQ(s.QuantityScale[7], 5000);
}

TEST_F(PageWidgetsTest, TimeWindowTextAndComputation) {
  InitDefaults();
  clsProgSettings& ps = *St().ProgramSettings;
  // 3723 seconds are 1 * 3600 + 2 * 60 + 3, hence 01:02:03.
  ps.setTWindowSize(3723);
  ps.setTWindowFactor(3);
  ps.setTWindowSelection(0);
  EXPECT_EQ(TimeWindowText(), QStringLiteral("01:02:03"));
  ps.setTWindowSelection(1);
  EXPECT_EQ(TimeWindowText(), QStringLiteral("3 * Tth"));
  ps.setTWindowFactor(2.5);
  EXPECT_EQ(TimeWindowText(), QStringLiteral("2,5 * Tth"));
  ps.setTWindowSelection(2);
  EXPECT_EQ(TimeWindowText(), QString());

  // Selection 1 with a usable machine: Int(Tth * factor).
  ps.setTWindowSelection(1);
  St().MachineUsable = true;
  St().AsmResults.ThermalTimeConstant = 1000.7;
  ComputeTimeWindow();
  // 1000.7 * 2.5 = 2501.75, cut to 2501. Cutting the time constant before multiplying would give
  // 2500.
  EXPECT_DOUBLE_EQ(St().TimeWindow, 2501);
  EXPECT_EQ(ps.TWindowSelection(), 1);

  // Without a usable machine it falls back to the fixed window and stores it.
  St().MachineUsable = false;
  ComputeTimeWindow();
  EXPECT_DOUBLE_EQ(St().TimeWindow, 3723);
  EXPECT_EQ(ps.TWindowSelection(), 0);
  // The fallback also reaches the stored settings, not just the running program.
  EXPECT_EQ(GetSetting(QStringLiteral("Settings"), QStringLiteral("TWin2")), QStringLiteral("0"));

  // A usable machine without a thermal time constant falls back as well.
  ps.setTWindowSelection(1);
  // The fallback before this set the selection to 0, so it was put back to 1; otherwise this case
  // would prove nothing.
  St().MachineUsable = true;
  St().AsmResults.ThermalTimeConstant = 0;
  ComputeTimeWindow();
  EXPECT_EQ(ps.TWindowSelection(), 0);
}

TEST_F(PageWidgetsTest, ColumnLayoutHeadersAndScaleTexts) {
  InitDefaults();
  const struct {
    int code, width;
    GridAlign align;
  } layout[] = {{-3, 1200, GridAlign::Centre}, {-2, 1700, GridAlign::Centre}, {38, 1200, GridAlign::Left},
                {49, 1200, GridAlign::Left},   {-1, 900, GridAlign::Left},    {-4, 900, GridAlign::Left},
                {-32000, 900, GridAlign::Left}, {0, 900, GridAlign::Left},    {37, 900, GridAlign::Left}};
  // Codes 37 and 38 mark the step from the 900 twips of a normal column to 1200. A code without an
  // entry of its own, such as -32000, gets the normal layout.
  for (const auto& c : layout) {
    EXPECT_EQ(GridColumnLayoutFor(c.code).widthTwips, c.width) << c.code;
    EXPECT_EQ(GridColumnLayoutFor(c.code).align, c.align) << c.code;
  }
  EXPECT_EQ(GridHeaderText(-1), QStringLiteral("t Sample"));
  EXPECT_EQ(GridHeaderText(-2), QStringLiteral("Zeitstempel"));
  EXPECT_EQ(GridHeaderText(-3), QStringLiteral("Modell"));
  EXPECT_EQ(GridHeaderText(-4), QStringLiteral("Methode"));
  EXPECT_EQ(GridHeaderText(-7), QString());
  EXPECT_EQ(GridHeaderText(0), QStringLiteral("U [V]"));
  // Quantity 3 is written with an SI prefix by FormatSI, quantity 2 as a plain number with a
  // decimal comma.
  EXPECT_EQ(GridScaleText(3, 2500), FormatSI(2500, 1, false));
  EXPECT_EQ(GridScaleText(2, 2500.5), QStringLiteral("2500,5"));
  EXPECT_EQ(GridScaleText(6, 1), QStringLiteral("1"));
}

// The first line lies at h + start - 1 and the others follow in steps of h. The next ones would be
// 99 and -81, past the limits 80 and -80. The limit does not move with the start, so the upward
// scale gets eight lines and not four.
TEST_F(PageWidgetsTest, ScaleBarLines) {
  // ScaleHeight 100 from 0: h = 20, lines at 19, 39, 59, 79 (not past 80).
  EXPECT_EQ(ScaleBarLinePositions(100, 0), (std::vector<long>{19, 39, 59, 79}));
  // A scale growing upwards: h = -20, y0 = -20 + 100 - 1 = 79, down to -80.
  EXPECT_EQ(ScaleBarLinePositions(-100, 100), (std::vector<long>{79, 59, 39, 19, -1, -21, -41, -61}));
  EXPECT_TRUE(ScaleBarLinePositions(1, 0).empty());  // step rounds to 0
}

TEST(ControlUtilsText, CompactPathKeepsTheFileName) {
  // One unit per character, so a width below is simply a number of characters; the path has 45.
  const TextWidthFn chars = [](const QString& s) { return static_cast<int>(s.size()); };
  const QString p = QStringLiteral("/home/user/projects/2024/motor/PRUEFSTAND.MDB");
  EXPECT_EQ(CompactPath(p, 100, chars), p);
  const QString c = CompactPath(p, 30, chars);
  EXPECT_LE(c.size(), 30);
  EXPECT_TRUE(c.endsWith(QStringLiteral("/PRUEFSTAND.MDB")));
  EXPECT_TRUE(c.contains(QStringLiteral("...")));
  EXPECT_TRUE(c.startsWith(QStringLiteral("/home")));
  // The file name is kept whole even where it does not fit: the result has 18 characters for a
  // width of 5.
  EXPECT_EQ(CompactPath(p, 5, chars), QStringLiteral(".../PRUEFSTAND.MDB"));
}

TEST(ControlUtilsText, ComboDropWidthMargins) {
  const TextWidthFn chars = [](const QString& s) { return 10 * static_cast<int>(s.size()); };
  QStringList eight(8, QStringLiteral("abc"));
  EXPECT_EQ(ComboDropWidth(eight, chars), 30 + 10);
  QStringList nine = eight;
  // The ninth entry is the widest and also brings the list over eight entries, which adds 15 to
  // the margin of 10.
  nine << QStringLiteral("abcdef");
  EXPECT_EQ(ComboDropWidth(nine, chars), 60 + 10 + 15);
  EXPECT_EQ(ComboDropWidth({}, chars), 20);
  // One empty entry gives the same 20 as an empty list, not 0 + 10.
  EXPECT_EQ(ComboDropWidth({QString()}, chars), 20);
}

}  // namespace page_widgets_test_file
