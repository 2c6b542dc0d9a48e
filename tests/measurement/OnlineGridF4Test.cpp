// Page 4 without widgets: tabs per configuration, the settings labels and the
// machine data sheet.
#include "computation/MachineModel.h"
#include "machine/MachineTestUtil.h"
#include "measurement/OnlineGridF4.h"

// This file's names, kept apart from those of the other test files.
namespace online_grid_f4_test_file {

namespace {

using OnlineGridF4Test = MachineTest;

// Tabs A and B appear for all seven configurations; 2 and 5 add C, 4 and 5 add D, so only 5 has
// all four. The lists are compared whole, so the order of the keys counts too.
TEST_F(OnlineGridF4Test, TabsFollowTheConfiguration) {
  const struct {
    int conf;
    QStringList keys;
  } cases[] = {{0, {"A", "B"}},      {1, {"A", "B"}},      {2, {"A", "B", "C"}},      {3, {"A", "B"}},
               {4, {"A", "B", "D"}}, {5, {"A", "B", "C", "D"}}, {6, {"A", "B"}}};
  for (const auto& c : cases) EXPECT_EQ(OnlinePageTabKeys(c.conf), c.keys) << c.conf;
}

TEST_F(OnlineGridF4Test, SettingsLabelsAreFramedLocaleTexts) {
  auto& s = St();
  s.AcousticBeat = 1;
  s.Interval = 2.5;
  s.StartTrigger[0] = 10;
  s.StartTrigger[1] = 0.5;
  s.MeasurementDevice = QStringLiteral("ISKRA MI71XX 1Ø2W (1b)");
  s.TransPrim[0] = 400;
  s.TransSec[0] = 100;
  s.TransPrim[1] = 7.5;
  s.TransSec[1] = 1;
  // The texts are built from the state at the time of the call. A later change of a setting needs
  // a new call, as for the beep below.
  OnlineSettingsTexts t = OnlineSettingsLabelTexts();
  EXPECT_EQ(t.beep, "X");
  EXPECT_EQ(t.interval, " 2,5 ");
  EXPECT_EQ(t.trigger[0], " 10 ");
  EXPECT_EQ(t.trigger[1], " 0,5 ");
  EXPECT_EQ(t.device, " ISKRA MI71XX 1Ø2W (1b) ");
  // The ratio joins primary and secondary with a slash and has no framing blanks, unlike the
  // interval, trigger and device texts.
  EXPECT_EQ(t.trans[0], "400 / 100");
  EXPECT_EQ(t.trans[1], "7,5 / 1");
  s.AcousticBeat = 0;
  EXPECT_EQ(OnlineSettingsLabelTexts().beep, "");
}

TEST_F(OnlineGridF4Test, MachineSheetShowsTheKnownDataOfAUsableMachine) {
  auto& s = St();
  s.MachineI = ExampleMotor();
  s.MachineI.Polpaarzahl = 2;
  EXPECT_FALSE(MachineSheetTextsF4().shown);  // not identified yet
  ComputeAsmModel();
  ASSERT_TRUE(s.MachineUsable);
  // Set after the model run, so the sheet's text must come from this number: 1.23456 shows as 1,23
  // once its flag is on.
  s.MachineI.Rs = 1.23456;
  // Flag 4 decides whether the resistance is shown: the value is present, yet data[9] stays empty
  // until the flag is set.
  s.AsmKnownFlags[4] = false;
  MachineSheetTexts t = MachineSheetTextsF4();
  ASSERT_TRUE(t.shown);
  EXPECT_EQ(t.comment, " Beispiel 4 kW ");
  EXPECT_EQ(t.data[0], " 2 ");
  EXPECT_EQ(t.data[1], " 4 ");  // kW
  EXPECT_EQ(t.data[2], " 400 ");
  EXPECT_EQ(t.data[4], " 1440 ");
  EXPECT_EQ(t.data[5], " 8,5 ");
  EXPECT_EQ(t.data[7], " 0,82 ");
  EXPECT_EQ(t.data[8], " Dreieck ");
  EXPECT_EQ(t.data[9], "");  // stator resistance not known
  s.AsmKnownFlags[4] = true;
  // The connection is shown as a word, so Y becomes Stern.
  s.MachineI.Schaltungsart = QStringLiteral("Y");
  t = MachineSheetTextsF4();
  EXPECT_EQ(t.data[9], " 1,23 ");
  EXPECT_EQ(t.data[8], " Stern ");
  // Without rated data only maker and pole pairs.
  s.AsmKnownFlags[0] = false;
  t = MachineSheetTextsF4();
  EXPECT_EQ(t.data[0], " 2 ");
  for (int i = 1; i <= 7; ++i) EXPECT_EQ(t.data[size_t(i)], "") << i;
}

}  // namespace

}  // namespace online_grid_f4_test_file
