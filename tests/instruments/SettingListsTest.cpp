// The pick lists of pages 3 and 10: transformer ratios, the 1-5-10 series of
// scale ends and triggers in both decimal-separator locales, the schedule
// modes, the interval list after a change of instrument, and the choice of
// an instrument on a page.
#include <QComboBox>
#include <QLabel>
#include <QWidget>
#include <algorithm>

#include "core/ProgramState.h"
#include "instruments/ui/DevicePageUi.h"
#include "instruments/SettingLists.h"
#include "instruments/ui/SettingListsUi.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace setting_lists_test_file {

namespace {

QStringList Items(const QComboBox& box) {
  QStringList out;
  for (int i = 0; i < box.count(); ++i) out << box.itemText(i);
  return out;
}

QStringList Split(const char* spaced) { return QString::fromUtf8(spaced).split(u' '); }

}  // namespace

TEST_F(KorvTest, SteppedListsOfScaleEndsAndTriggers) {
  St().DecimalSep = u',';
  struct Case {
    StepRange range;
    const char* entries;
  } cases[] = {
      {ScaleEndRange(0), "5 10 50 100 500 1000 5000 10000 50000 100000"},
      {ScaleEndRange(1), "0,5 1 5 10 50 100 500 1000 5000 10000 50000 100000"},
      {ScaleEndRange(2),
       "0,0001 0,0005 0,001 0,005 0,01 0,05 0,1 0,5 1 5 10 50 100 500 1000 5000 10000 50000 100000"},
      {ScaleEndRange(3), "10 50 100 500"},
      {ScaleEndRange(4), "0,1 0,5 1 5 10 50 100 500 1000 5000 10000"},
      {ScaleEndRange(5), "10 50 100 500 1000 5000 10000"},
      {TriggerRange(), "0 0,05 0,1 0,5 1 5 10 50 100 500 1000"},
      {{20, 10}, "20"},  // a start above the largest value: that one entry
  };
  for (const Case& c : cases) {
    QComboBox box;
    FillComboSteps(&box, c.range.start, c.range.largest);
    EXPECT_EQ(Items(box), Split(c.entries)) << c.entries;
  }
  EXPECT_EQ(StepList(0.0001, 1e5).size(), 19);
  EXPECT_EQ(StepList(0, 1000).size(), 11);

  // A point locale: the same series, the "5" test works on that text too.
  St().DecimalSep = u'.';
  EXPECT_EQ(StepList(0.5, 100), Split("0.5 1 5 10 50 100"));
  EXPECT_EQ(StepList(0, 1), Split("0 0.05 0.1 0.5 1"));
}

TEST_F(KorvTest, TransformerAndScheduleModeLists) {
  const char* const ratios[4] = {
      "1 230 1500 3000 5000 6000 10000 15000 20000 25000 30000 45000 50000 60000", "1 100 230",
      "1 5 10 25 50 75 100 150 200 250 500 750 1000 1200 1500 2000 2500", "1 5 10"};
  for (int k = 0; k < 4; ++k) {
    QComboBox box;
    FillComboFromList(&box, TransformerRatioListText(k));
    EXPECT_EQ(Items(box), Split(ratios[k])) << k;
  }
  QComboBox start, stop;
  FillModeCombo(&start, false);
  FillModeCombo(&stop, true);
  EXPECT_EQ(Items(start), (QStringList{QStringLiteral("Manuell"), QStringLiteral("Datum/Zeit")}));
  EXPECT_EQ(Items(stop), (QStringList{QStringLiteral("Manuell"), QStringLiteral("Datum/Zeit"), QStringLiteral("Dauer")}));
}

TEST_F(KorvTest, IntervalChoiceAfterAChangeOfInstrument) {
  St().DecimalSep = u',';
  struct Case {
    const char* box;
    const char* first;  // first entry of the old list; "" for none
    int minInterval;
    const char* expected;
  } cases[] = {
      // (The combo-box cases 3 -> 5, 30 stays, following the first entry up
      // and down: IntervalListFollowsTheInstrumentsSmallestInterval.)
      {"2,5", "1", 1, "2"},   // halves go to the even neighbour
      {"3,5", "1", 1, "4"},
      {"4", "", 2, "4"},      // no list before
      {"0", "", 0, "1"},      // no smallest interval counts as 1
  };
  for (const Case& c : cases) {
    const IntervalChoice r = ChooseIntervalList(QString::fromUtf8(c.box), QString::fromUtf8(c.first), c.minInterval);
    EXPECT_EQ(r.boxText, QString::fromUtf8(c.expected)) << c.box << " " << c.minInterval;
    const int lowest = std::max(1, c.minInterval);
    EXPECT_EQ(r.entries.size(), 11 - lowest) << c.box;
    EXPECT_EQ(r.entries.value(0), QString::number(lowest)) << c.box;
    EXPECT_EQ(r.entries.value(r.entries.size() - 1), QStringLiteral("10")) << c.box;
  }
}

// The choice of an instrument on a page: its wiring texts reach page 3's
// labels only while page 3 is the current page; the interval list follows the
// instrument's smallest interval on either page.
TEST_F(KorvTest, ApplyingTheSelectedInstrumentOnAPage) {
  QWidget page;
  auto* select = new QComboBox(&page);
  auto* interval = new QComboBox(&page);
  interval->setEditable(true);
  DeviceBlock block{select, interval, {}};
  QLabel* labels[6];
  for (int i = 0; i < 6; ++i) labels[i] = block.wiring[size_t(i)] = new QLabel(QStringLiteral("alt"), &page);
  St().iNetConfIndex = 4;
  FillDeviceCombo(select);
  select->setCurrentIndex(1);  // "ISKRA MI71XX 3Ø4W (4u) Rec L-L": 5 s at least
  interval->setEditText(QStringLiteral("2"));

  St().ProjectFlags.WizardPage = 10;
  ApplySelectedDevice(block);
  for (QLabel* l : labels) EXPECT_EQ(l->text(), QStringLiteral("alt"));
  EXPECT_EQ(St().MinInterval, 5);
  EXPECT_EQ(interval->itemText(0), QStringLiteral("5"));
  EXPECT_EQ(interval->currentText(), QStringLiteral("5"));
  EXPECT_DOUBLE_EQ(St().Interval, 5);

  St().ProjectFlags.WizardPage = 3;
  ApplySelectedDevice(block);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(labels[i]->text(), St().DeviceWiringInfo[i]) << i;
  EXPECT_EQ(labels[2]->text(), QStringLiteral("L1-L2, L3-L2, L1-L3"));
}

}  // namespace setting_lists_test_file
