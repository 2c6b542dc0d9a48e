// The measurement interval of every instrument+wiring name in every
// configuration that offers it: the interval boxes of pages 10 and 3, the
// forward button of page 3, the set-up of page 4 and the online run take the
// same smallest and largest interval, the one IntervalLimitsOf gives.
#include <QApplication>
#include <QComboBox>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>
#include <vector>

#include "core/ColumnOrder.h"
#include "core/Common.h"
#include "core/DeviceNames.h"
#include "core/LangText.h"
#include "core/PageModel.h"
#include "core/TimeSchedule.h"
#include "instruments/InstrumentTable.h"
#include "instruments/IntervalLimits.h"
#include "machine/ui/FormF10.h"
#include "measurement/OnlineRun.h"
#include "measurement/OnlineRunSupport.h"
#include "measurement/ui/FormF3.h"
#include "measurement/ui/FormF4.h"
#include "platform/ui/FieldChecks.h"
#include "support/MainWindowRig.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace interval_limits_test_file {

namespace {

// One name of the instrument table in one configuration that offers it (the
// configuration also picks the name's wiring description).
struct NameInConfiguration {
  QString name;
  int conf;
};

std::vector<NameInConfiguration> EveryNameAndWiring() {
  std::vector<NameInConfiguration> rows;
  int count = 0;
  const DeviceTableEntry* table = DeviceTable(&count);
  for (int i = 0; i < count; ++i) {
    const QString name = QString::fromUtf16(table[i].name);
    for (int conf = 0; conf <= 6; ++conf)
      if (DevicesForConfiguration(conf).contains(name)) rows.push_back({name, conf});
  }
  return rows;
}

QString Trace(const NameInConfiguration& row) {
  return QStringLiteral("%1 in configuration %2").arg(row.name).arg(row.conf);
}

// The range warning for min .. max.
QString RangeWarning(double min, double max) {
  QString msg = LT(u"RangeMessage", 18);
  msg.replace(msg.indexOf(u'#'), 1, NumberToLocalText(min));
  msg.replace(msg.indexOf(u'#'), 1, NumberToLocalText(max));
  return msg;
}

// Half a second below the smallest interval: whole seconds are taken, so
// the box holds the whole second below it (0 for 1 s, refused as well).
double JustBelow(const IntervalLimits& l) { return l.smallest - 0.5; }

TEST_F(KorvTest, LimitsFollowTheInstrumentTable) {
  struct Case {
    const char16_t* name;
    double smallest;
    double forward;
  } cases[] = {
      {DevNameWT130_1P2W, 1, 0},
      {DevNameIskra_4b, 1, 0},
      // The forward button's 1.5 s lies below the list's first entry.
      {DevNameNanovip_1P2W, 2, 1.5},
      {DevNameNanovip_3P3W, 2, 1.5},
      {DevNameNorma_3P4W, 2, 0},
      {DevNameIskra_1bRec, 2, 0},
      {DevNameIskra_4uRecLN, 5, 0},
      {DevNameIskra_4uRecLL, 5, 0},
      {DevNameIskra_VoltageOnly, 1, 0},
      // Names the table does not know: 1 s.
      {u"ISKRA MI71XX 3Ø4W U", 1, 0},
      {u"", 1, 0},
  };
  for (const Case& c : cases) {
    const QString name = QString::fromUtf16(c.name);
    const IntervalLimits l = IntervalLimitsOf(name);
    EXPECT_EQ(l.smallest, c.smallest) << name.toStdString();
    EXPECT_EQ(l.largest, 60) << name.toStdString();
    EXPECT_EQ(l.forwardSmallest, c.forward) << name.toStdString();
    // A shorter interval is raised to the smallest one; a longer one stays.
    EXPECT_EQ(IntervalKeptBy(name, 0.5), c.smallest) << name.toStdString();
    EXPECT_EQ(IntervalKeptBy(name, 3600), 3600) << name.toStdString();
  }
}

// ---- the pages, in the main window ----------------------------------------

class IntervalPagesTest : public MainWindowFixture<KorvTest> {
 protected:
  static void Type(QComboBox* box, const QString& text) {
    box->lineEdit()->clear();
    for (QChar ch : text) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
      QApplication::sendEvent(box->lineEdit(), &press);
    }
  }
  // The interval box of a page, typed into and left (the page's field check
  // runs): below the smallest interval and above the largest the range
  // warning names both and Interval stays; the two ends are taken.
  void CheckTypedIntervals(FieldCheckGroup* checks, QComboBox* box, const IntervalLimits& l) {
    // The list offers the instrument's intervals from the smallest one on.
    ASSERT_GT(box->count(), 0);
    EXPECT_EQ(box->itemText(0), NumberToLocalText(l.smallest));
    const struct {
      double typed;
      bool taken;
    } entries[] = {{JustBelow(l), false}, {l.largest + 1, false}, {l.largest, true}, {l.smallest, true}};
    for (const auto& e : entries) {
      SCOPED_TRACE(e.typed);
      const double before = St().Interval;
      boxes.clear();
      Type(box, NumberToLocalText(e.typed));
      EXPECT_EQ(checks->Commit(), e.taken);
      if (e.taken) {
        EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
        EXPECT_EQ(St().Interval, e.typed);
      } else {
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.lastText(), RangeWarning(l.smallest, l.largest));
        EXPECT_EQ(St().Interval, before);
      }
    }
  }
};

TEST_F(IntervalPagesTest, EveryPageTakesTheSmallestAndLargestIntervalOfTheRule) {
  newProject(QStringLiteral("p"));
  ASSERT_TRUE(St().ProjectFlags.ProjectOpen);
  const std::vector<NameInConfiguration> rows = EveryNameAndWiring();
  int count = 0;
  DeviceTable(&count);
  ASSERT_GE(rows.size(), size_t(count));  // every name is offered somewhere
  for (const NameInConfiguration& row : rows) {
    SCOPED_TRACE(Trace(row).toStdString());
    auto& s = St();
    const IntervalLimits l = IntervalLimitsOf(row.name);
    s.iNetConfIndex = int16_t(row.conf);
    BuildColumnList();
    s.MeasurementDevice = row.name;
    s.Interval = JustBelow(l);
    s.ProjectFlags.ProjectModified = false;

    // Page 10: its set-up raises the interval to the list's first entry.
    UnloadAndOpen(10);
    auto* f10 = LoadedPage<FormF10>(10);
    ASSERT_NE(f10, nullptr);
    ASSERT_EQ(f10->cboSelect->currentText(), row.name);
    EXPECT_EQ(s.Interval, l.smallest);
    f10->chkOnline->setChecked(true);
    ApplyNoLoadOnlineState(*f10);
    CheckTypedIntervals(f10->fieldChecks, f10->cboInterval, l);

    // Page 3: its box, then its forward button.
    s.Interval = JustBelow(l);
    UnloadAndOpen(3);
    auto* f3 = LoadedPage<FormF3>(3);
    ASSERT_NE(f3, nullptr);
    ASSERT_EQ(f3->cboSelect->currentText(), row.name);
    EXPECT_EQ(s.Interval, l.smallest);
    CheckTypedIntervals(f3->fieldChecks, f3->cboInterval, l);
    // The machine configurations show page 4 only with a usable machine.
    s.MachineUsable = true;
    boxes.clear();
    Type(f3->cboInterval, NumberToLocalText(JustBelow(l)));
    f3->cmdForw->click();
    EXPECT_EQ(boxes.lastText(), RangeWarning(l.smallest, l.largest));
    EXPECT_EQ(s.ProjectFlags.WizardPage, 3);
    boxes.clear();
    Type(f3->cboInterval, NumberToLocalText(l.smallest));
    f3->cmdForw->click();
    EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
    ASSERT_EQ(s.ProjectFlags.WizardPage, 4);
    // Page 4 keeps the smallest interval...
    EXPECT_EQ(s.Interval, l.smallest);

    // ...and raises a shorter one to it, without marking the project.
    UnloadCurrentPage();
    s.Interval = JustBelow(l);
    s.ProjectFlags.ProjectModified = false;
    UnloadAndOpen(4);
    auto* f4 = LoadedPage<FormF4>(4);
    ASSERT_NE(f4, nullptr);
    EXPECT_EQ(s.Interval, l.smallest);
    EXPECT_EQ(f4->lblInterval->text().trimmed(), NumberToLocalText(l.smallest));
    EXPECT_FALSE(s.ProjectFlags.ProjectModified);
    UnloadCurrentPage();
  }
}

// ---- the online run, with an instrument and a store that answer at once ---

TEST_F(KorvTest, OnlineRunSamplesAtTheSmallestIntervalOfTheRule) {
  BridgeRecorder bridge;
  for (const NameInConfiguration& row : EveryNameAndWiring()) {
    SCOPED_TRACE(Trace(row).toStdString());
    auto& s = St();
    const IntervalLimits l = IntervalLimitsOf(row.name);
    s.iNetConfIndex = int16_t(row.conf);
    s.MeasurementDevice = row.name;
    s.TransPrim[0] = s.TransPrim[1] = 1;
    s.TransSec[0] = s.TransSec[1] = 1;
    s.TimeSchedule = std::make_unique<clsTimeSchedule>();
    s.TimeSchedule->Series = {{StartManual, StopManual, 0, 0, 0}};
    // A shorter interval is raised at the start; the smallest one stays.
    for (double interval : {JustBelow(l), l.smallest}) {
      SCOPED_TRACE(interval);
      s.Interval = interval;
      TestClock clock(QDateTime(QDate(2026, 12, 14), QTime(10, 0, 0)));
      StubInstrument instrument;
      StubStore store;
      ViewRecorder view;
      OnlineRun run(clock, instrument, store, view);
      run.StartStopClicked();
      ASSERT_TRUE(run.Active());
      // Far more ticks than two samples take.
      for (int tick = 0; tick < 400 && store.sets.size() < 2; ++tick) {
        clock.Advance(0.05);
        run.Tick();
      }
      run.StartStopClicked();
      EXPECT_EQ(s.Interval, l.smallest);
      ASSERT_EQ(store.sets.size(), 2u);
      EXPECT_EQ(store.sets[1].t, l.smallest);
    }
  }
}

}  // namespace

}  // namespace interval_limits_test_file
