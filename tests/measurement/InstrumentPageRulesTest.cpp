// The rules of the instrument settings page without its window: typed values,
// what is stored (and when the project counts as modified), ratio labels,
// scale ends, the instrument kept at set-up and the enabling rules.
#include "core/Common.h"
#include "core/DeviceNames.h"
#include "instruments/InstrumentTable.h"
#include "instruments/IntervalLimits.h"
#include "measurement/InstrumentPage.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace instrument_page_rules_test_file {

namespace {

class InstrumentPageRulesTest : public KorvTest {};

TEST_F(InstrumentPageRulesTest, TypedNumbersFollowThePagesRules) {
  struct Case {
    const char* text;
    double interval;
    double transformer;
    double trigger;
  } cases[] = {
      {"0", 1, 1, 0},          {"", 1, 1, 0},          {"2,7", 2, 2.7, 2.7}, {"2.7", 2, 2.7, 2.7},
      {"45", 45, 45, 45},      {"0,5", 0, 0.5, 0.5},   // the test for <= 0 comes before the cut
      {"-3", 1, 1, -3},        {"abc", 1, 1, 0},       {" 7 ", 7, 7, 7},
  };
  for (const Case& c : cases) {
    const QString text = QString::fromUtf8(c.text);
    EXPECT_DOUBLE_EQ(IntervalFromText(text), c.interval) << c.text;
    EXPECT_DOUBLE_EQ(TransformerFromText(text), c.transformer) << c.text;
    EXPECT_DOUBLE_EQ(TriggerFromText(text), c.trigger) << c.text;
  }
}

TEST_F(InstrumentPageRulesTest, TransformerValuesAndRatioLabels) {
  auto& s = St();
  s.TransPrim[0] = 400;
  s.TransSec[0] = 100;
  s.TransPrim[1] = 50;
  s.TransSec[1] = 5;
  // Typing shows the ratio with the other stored value, storing nothing.
  EXPECT_EQ(LiveRatioLabel(0, 230, s.TransPrim, s.TransSec), QStringLiteral("230 / 100"));
  EXPECT_EQ(LiveRatioLabel(3, 2.5, s.TransPrim, s.TransSec), QStringLiteral("50 / 2,5"));
  EXPECT_DOUBLE_EQ(s.TransPrim[0], 400);

  // The same value again is no change.
  TakeTransformer(2, 50, false);
  EXPECT_FALSE(s.ProjectFlags.ProjectModified);
  TakeTransformer(1, 230, false);
  EXPECT_DOUBLE_EQ(s.TransSec[0], 230);
  EXPECT_TRUE(s.ProjectFlags.ProjectModified);

  // A stored secondary 0 (of either quantity) becomes 1 after any store.
  s.TransSec[1] = 0;
  TakeTransformer(0, 400, false);
  EXPECT_DOUBLE_EQ(s.TransSec[1], 1);
  EXPECT_EQ(RatioLabelText(s.TransPrim[1], s.TransSec[1]), QStringLiteral("50 / 1"));

  // The instrument's values never mark the project modified.
  s.ProjectFlags.ProjectModified = false;
  s.DevTransSec[0] = 0;
  TakeTransformer(2, 75, true);
  EXPECT_DOUBLE_EQ(s.DevTransPrim[1], 75);
  EXPECT_DOUBLE_EQ(s.DevTransSec[0], 1);
  EXPECT_FALSE(s.ProjectFlags.ProjectModified);
}

TEST_F(InstrumentPageRulesTest, ScaleEndsTriggersIntervalAndBeatMarkOnlyChanges) {
  auto& s = St();
  // P is listed in kW and stored in W.
  EXPECT_DOUBLE_EQ(ScaleEndFromEntry(2, QStringLiteral("5")), 5000);
  EXPECT_DOUBLE_EQ(ScaleEndFromEntry(2, QStringLiteral("0,0005")), 0.5);
  EXPECT_DOUBLE_EQ(ScaleEndFromEntry(0, QStringLiteral("5")), 5);
  s.ScaleEndValues[2] = 500;
  EXPECT_EQ(ScaleEndEntryText(2), QStringLiteral("0,5"));
  EXPECT_FALSE(TakeScaleEnd(2, 500));
  EXPECT_FALSE(s.ProjectFlags.ProjectModified);
  EXPECT_TRUE(TakeScaleEnd(2, 5000));
  EXPECT_TRUE(s.ProjectFlags.ProjectModified);

  s.ProjectFlags.ProjectModified = false;
  s.StartTrigger[1] = -2;
  s.Interval = 3;
  s.AcousticBeat = 1;
  EXPECT_FALSE(TakeStartTrigger(1, -2));
  EXPECT_FALSE(TakeInterval(3));
  EXPECT_FALSE(TakeAcousticBeat(1));
  EXPECT_FALSE(s.ProjectFlags.ProjectModified);
  EXPECT_TRUE(TakeAcousticBeat(0));
  EXPECT_TRUE(s.ProjectFlags.ProjectModified);
}

TEST_F(InstrumentPageRulesTest, InstrumentNotOfferedGivesWayToTheFirstOffered) {
  const QString nanovip1 = QString::fromUtf16(DevNameNanovip_1P2W);
  const QStringList threePhase = DevicesForConfiguration(1);
  DeviceChoice c = OfferedDevice(nanovip1, threePhase);
  EXPECT_EQ(c.name, threePhase.first());
  EXPECT_TRUE(c.replaced);
  c = OfferedDevice(QString(), threePhase);
  EXPECT_EQ(c.name, threePhase.first());
  EXPECT_TRUE(c.replaced);
  c = OfferedDevice(nanovip1, DevicesForConfiguration(0));
  EXPECT_EQ(c.name, nanovip1);
  EXPECT_FALSE(c.replaced);
  // Names are compared exactly: the voltage-only name keeps its blank.
  const QString voltageOnly = QString::fromUtf16(DevNameIskra_VoltageOnly);
  EXPECT_TRUE(OfferedDevice(voltageOnly.trimmed(), DevicesForConfiguration(6)).replaced);

  EXPECT_TRUE(IsNanovipDevice(QString::fromUtf16(DevNameNanovip_3P3W)));
  EXPECT_FALSE(IsNanovipDevice(QString::fromUtf16(DevNameNorma_1P2W)));
}

TEST_F(InstrumentPageRulesTest, EnablingRules) {
  EXPECT_TRUE(SettingsControlsEnabled(1));
  EXPECT_FALSE(SettingsControlsEnabled(0));
  EXPECT_FALSE(SettingsControlsEnabled(-1));  // only exactly 1
  St().OnlineSampleState.DeviceIdentified = false;
  EXPECT_FALSE(IdentifiedDeviceControlsEnabled(-1));
  St().OnlineSampleState.DeviceIdentified = true;
  EXPECT_TRUE(IdentifiedDeviceControlsEnabled(-1));
  EXPECT_FALSE(IdentifiedDeviceControlsEnabled(0));
  St().MachineUsable = false;
  EXPECT_FALSE(MachineScaleEndsShown());
}

}  // namespace

}  // namespace instrument_page_rules_test_file
