// Page 3 around its instrument block, in the main window: set-up without a
// modification, the typed values and their checks on leaving the field,
// transformer ratios, scale ends, start trigger, the hidden machine rows, the
// port box of pages 3 and 10, and the tab of the schedule editor.
#include <QDir>
#include <QFile>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include "app/ui/PageHostUi.h"
#include "core/Common.h"
#include "core/DeviceNames.h"
#include "core/LangText.h"
#include "core/PageModel.h"
#include "instruments/InstrumentTable.h"
#include "instruments/ui/PortBoxUi.h"
#include "machine/ui/FormF10.h"
#include "measurement/ui/FormF3.h"
#include "measurement/ui/ScheduleEditorF3.h"
#include "platform/SerialPort.h"
#include "platform/SettingsStore.h"
#include "platform/ui/FieldChecks.h"
#include "platform/ui/TabStrip.h"
#include "store/AppendSets.h"
#include "store/ProjectDb.h"
#include "store/ProjectKeys.h"
#include "store/SetAccess.h"
#include "support/MainWindowRig.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace instrument_settings_page_test_file {

namespace {

const QString kIskra = QString::fromUtf16(DevNameIskra_1b);      // smallest interval 1 s
const QString kNorma = QString::fromUtf16(DevNameNorma_1P2W);    // 2 s
const QString kNanovip = QString::fromUtf16(DevNameNanovip_1P2W);  // 2 s, forward check 1.5 s

// The range warning for min .. max.
QString RangeWarning(const char* min, const char* max) {
  QString msg = LT(u"RangeMessage", 18);
  msg.replace(msg.indexOf(u'#'), 1, QString::fromUtf8(min));
  msg.replace(msg.indexOf(u'#'), 1, QString::fromUtf8(max));
  return msg;
}

class InstrumentSettingsPageTest : public MainWindowFixture<KorvTest> {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    newProject(QStringLiteral("p"));
    ASSERT_TRUE(St().ProjectFlags.ProjectOpen);
    auto& s = St();
    s.iNetConfIndex = 0;
    s.MeasurementDevice = kIskra;
    s.Interval = 3;
    s.ComPort = 1;
    s.TransPrim[0] = 400;
    s.TransSec[0] = 100;
    s.TransPrim[1] = 50;
    s.TransSec[1] = 5;
    s.ScaleEndValues[0] = 500;
    s.ScaleEndValues[2] = 5e6;  // 5000 kW
    s.StartTrigger[0] = 10;
    s.ProjectFlags.ProjectModified = false;
  }
  FormF3* Open() {
    St().ProjectFlags.ProjectModified = false;
    UnloadAndOpen(3);
    boxes.clear();
    return LoadedPage<FormF3>(3);
  }
  // The main window shown and active, so that focus changes happen.
  void Activate() {
    form().show();
    QApplication::setActiveWindow(&form());
  }
  static void Type(QComboBox* box, const QString& text) {
    box->lineEdit()->clear();
    for (QChar ch : text) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
      QApplication::sendEvent(box->lineEdit(), &press);
    }
  }
  static void RunPosted() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }
};

TEST_F(InstrumentSettingsPageTest, OpeningShowsTheSettingsAndNeverMarksTheProjectModified) {
  // A single-phase name in a three-phase configuration gives way to the first
  // three-phase name; an interval below that instrument's smallest changes too.
  St().iNetConfIndex = 1;
  St().MeasurementDevice = kNanovip;
  St().OnlineSampleState.DeviceIdentified = true;
  St().Interval = 0;
  St().AcousticBeat = 1;
  St().MachineUsable = false;
  FormF3* f = Open();
  ASSERT_NE(f, nullptr);
  EXPECT_FALSE(St().ProjectFlags.ProjectModified);
  EXPECT_EQ(St().MeasurementDevice, DevicesForConfiguration(1).first());
  EXPECT_EQ(f->cboSelect->currentText(), St().MeasurementDevice);
  EXPECT_FALSE(St().OnlineSampleState.DeviceIdentified);
  EXPECT_DOUBLE_EQ(St().Interval, 1);
  EXPECT_TRUE(f->chkTakt->isChecked());

  EXPECT_EQ(f->cboTrans[0]->currentText(), QStringLiteral("400"));
  EXPECT_EQ(f->cboTrans[3]->currentText(), QStringLiteral("5"));
  EXPECT_EQ(f->lblTrans[0]->text(), QStringLiteral("400 / 100"));
  EXPECT_EQ(f->lblTrans[1]->text(), QStringLiteral("50 / 5"));
  EXPECT_EQ(f->cboEnd[0]->currentText(), QStringLiteral("500"));
  EXPECT_EQ(f->cboEnd[2]->currentText(), QStringLiteral("5000"));  // kW
  EXPECT_EQ(f->cboEnd[2]->count(), 19);
  EXPECT_EQ(f->cboTrigger[0]->currentText(), QStringLiteral("10"));
  EXPECT_EQ(f->cboTrigger[1]->count(), 11);
  EXPECT_EQ(f->cboTrans[1]->count(), 3);
  EXPECT_EQ(f->cboCOM->currentText(), QStringLiteral("1 (/dev/ttyUSB0)"));
  // Without a machine model the torque and speed rows are hidden.
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(f->cboEnd[size_t(k)]->isHidden(), k >= 4) << k;
    EXPECT_EQ(f->lblEnd[size_t(k)]->isHidden(), k >= 4) << k;
  }
  // A stored scale end that is no entry is shown, not added.
  St().ScaleEndValues[1] = 7;
  St().MachineUsable = true;
  f = Open();
  EXPECT_EQ(f->cboEnd[1]->currentIndex(), -1);
  EXPECT_EQ(f->cboEnd[1]->placeholderText(), QStringLiteral("7"));
  EXPECT_FALSE(f->cboEnd[4]->isHidden());
  EXPECT_FALSE(f->lblEnd[5]->isHidden());

  // Three tabs; the third holds the schedule editor.
  ASSERT_EQ(f->tabPage->Count(), 3);
  EXPECT_EQ(f->tabPage->KeyAt(2), QStringLiteral("C"));
  EXPECT_EQ(f->tabPage->Frame(QStringLiteral("C")), f->fraInvisible[2]);
  ASSERT_NE(f->fraTimeControl, nullptr);
  EXPECT_EQ(f->fraTimeControl->objectName(), QStringLiteral("fraTimeControl"));
  EXPECT_TRUE(f->fraInvisible[2]->isAncestorOf(f->fraTimeControl));
  ASSERT_NE(f->scheduleEditor, nullptr);
  EXPECT_TRUE(f->fraTimeControl->isAncestorOf(f->scheduleEditor));
  EXPECT_FALSE(St().ProjectFlags.ProjectModified);
}

TEST_F(InstrumentSettingsPageTest, IntervalBoxCases) {
  struct Case {
    const QString* device;
    const char* typed;
    const char* box;        // the box afterwards
    double interval;        // Interval afterwards (3 when rejected)
    const char* warnMin;    // nullptr: no warning
  } cases[] = {
      {&kIskra, "0", "1", 1, nullptr},   {&kIskra, "", "1", 1, nullptr},
      {&kIskra, "2,7", "2", 2, nullptr}, {&kIskra, "45", "45", 45, nullptr},
      {&kIskra, "61", "61", 3, "1"},     {&kIskra, "0,5", "0", 3, "1"},
      {&kNorma, "0,5", "0", 3, "2"},     {&kNorma, "0", "1", 3, "2"},
      {&kNorma, "3", "3", 3, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.device->toStdString() << " " << c.typed);
    St().MeasurementDevice = *c.device;
    St().Interval = 3;
    FormF3* f = Open();
    ASSERT_NE(f, nullptr);
    f->cboInterval->setEditText(QString::fromUtf8(c.typed));
    EXPECT_EQ(f->cboInterval_LostFocus(), c.warnMin == nullptr);
    EXPECT_EQ(f->cboInterval->currentText(), QString::fromUtf8(c.box));
    EXPECT_DOUBLE_EQ(St().Interval, c.interval);
    EXPECT_EQ(St().ProjectFlags.ProjectModified, c.interval != 3);
    if (c.warnMin) {
      ASSERT_EQ(boxes.shown.size(), 1u);
      EXPECT_EQ(boxes.lastText(), RangeWarning(c.warnMin, "60"));
    } else {
      EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
    }
  }
}

// While the project holds sets, only the value editor changes the interval:
// the boxes of pages 3 and 10 keep it and say so, and the set-ups of pages 3,
// 4 and 10 and another instrument neither raise nor round it. Once the sets
// are gone the boxes and set-ups work as before.
TEST_F(InstrumentSettingsPageTest, IntervalOfStoredSetsStaysOnPagesThreeAndTen) {
  auto& s = St();
  s.MeasurementDevice = kNorma;  // keeps 2 s at the least
  s.Interval = 1;                // the sets were measured at 1 s
  ASSERT_TRUE(OpenProjectDbChecked() && OpenValuesRecordset());
  for (int n = 1; n <= 3; ++n) {
    s.SetViewState.SetBuffer.t = n - 1;
    ASSERT_TRUE(AppendEditedSet(n));
  }
  ASSERT_TRUE(CloseProjectDbChecked());
  const QString kept = QStringLiteral("Die Messwerte dieses Projekts liegen im Abstand von 1 s. Ein anderes "
                                      "Intervall legt der Messwerteditor (Seite 5, „Intervall [s]“) fest.");
  auto boxOf = [](int page) {
    return page == 3 ? LoadedPage<FormF3>(3)->cboInterval : LoadedPage<FormF10>(10)->cboInterval;
  };
  auto leaveBox = [](int page) {
    return page == 3 ? LoadedPage<FormF3>(3)->cboInterval_LostFocus()
                     : LoadedPage<FormF10>(10)->NoLoad->cboInterval_LostFocus();
  };
  for (int page : {3, 10}) {
    SCOPED_TRACE(page);
    s.ProjectFlags.ProjectModified = false;
    UnloadAndOpen(page);
    boxes.clear();
    EXPECT_DOUBLE_EQ(s.Interval, 1);
    EXPECT_EQ(boxOf(page)->currentText(), QStringLiteral("1"));
    for (const char* typed : {"5", "0,5", "61"}) {
      boxOf(page)->setEditText(QString::fromUtf8(typed));
      EXPECT_TRUE(leaveBox(page)) << typed;
      EXPECT_EQ(boxOf(page)->currentText(), QStringLiteral("1"));
      ASSERT_EQ(boxes.shown.size(), 1u) << typed;
      EXPECT_EQ(boxes.lastText(), kept);
      boxes.clear();
    }
    // The interval itself is no new entry: no message, though the
    // instrument keeps 2 s at the least.
    boxOf(page)->setEditText(QStringLiteral("1"));
    EXPECT_TRUE(leaveBox(page));
    EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
    EXPECT_DOUBLE_EQ(s.Interval, 1);
    EXPECT_FALSE(s.ProjectFlags.ProjectModified);
  }
  // Another instrument and page 4's set-up keep it too.
  UnloadAndOpen(3);
  FormF3* f = LoadedPage<FormF3>(3);
  f->cboSelect->setCurrentIndex(f->cboSelect->findText(kNanovip));
  ASSERT_EQ(f->cboSelect->currentText(), kNanovip);
  f->cboSelect_Click();
  EXPECT_EQ(s.MeasurementDevice, kNanovip);
  EXPECT_EQ(f->cboInterval->currentText(), QStringLiteral("1"));
  EXPECT_DOUBLE_EQ(s.Interval, 1);
  f->cmdForw->click();
  EXPECT_EQ(s.ProjectFlags.WizardPage, 4);
  EXPECT_DOUBLE_EQ(s.Interval, 1);
  // Sets of an older file 1,5 s apart: the box shows 1,5 and leaving it as
  // it is says nothing.
  s.Interval = 1.5;
  UnloadAndOpen(3);
  boxes.clear();
  EXPECT_EQ(boxOf(3)->currentText(), QStringLiteral("1,5"));
  EXPECT_TRUE(leaveBox(3));
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
  EXPECT_DOUBLE_EQ(s.Interval, 1.5);

  // Without sets: the set-up raises the interval to the instrument's
  // smallest, and the box takes a new entry.
  ASSERT_TRUE(OpenProjectDbChecked() && DeleteAllValues());
  ASSERT_TRUE(CloseProjectDbChecked());
  for (int page : {3, 10}) {
    SCOPED_TRACE(page);
    s.Interval = 1;
    UnloadAndOpen(page);
    boxes.clear();
    EXPECT_DOUBLE_EQ(s.Interval, 2);
    boxOf(page)->setEditText(QStringLiteral("5"));
    EXPECT_TRUE(leaveBox(page));
    EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
    EXPECT_DOUBLE_EQ(s.Interval, 5);
  }
}

TEST_F(InstrumentSettingsPageTest, RejectedIntervalKeepsTheFocusAndThePage) {
  FormF3* f = Open();
  ASSERT_NE(f, nullptr);
  Activate();
  f->cboInterval->setFocus(Qt::MouseFocusReason);
  ASSERT_TRUE(f->cboInterval->hasFocus());
  Type(f->cboInterval, QStringLiteral("0,5"));
  f->chkTakt->setFocus(Qt::TabFocusReason);
  RunPosted();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.lastText(), RangeWarning("1", "60"));
  EXPECT_TRUE(f->cboInterval->hasFocus());
  EXPECT_DOUBLE_EQ(St().Interval, 3);
  RunPosted();
  EXPECT_EQ(boxes.shown.size(), 1u);

  // The forward button takes no rejected value: one warning, the page stays.
  Type(f->cboInterval, QStringLiteral("61"));
  boxes.clear();
  f->cmdForw->click();
  EXPECT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(St().ProjectFlags.WizardPage, 3);
  EXPECT_EQ(LoadedPage<FormF3>(3), f);

  // A good value typed last is taken by the forward button before the page
  // is left and saved.
  Type(f->cboInterval, QStringLiteral("5"));
  boxes.clear();
  f->cmdForw->click();
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
  EXPECT_DOUBLE_EQ(St().Interval, 5);
  EXPECT_EQ(St().ProjectFlags.WizardPage, 4);
}

TEST_F(InstrumentSettingsPageTest, ValueTypedLastIsTakenWhenAMenuLeavesThePage) {
  FormF3* f = Open();
  ASSERT_NE(f, nullptr);
  Type(f->cboTrigger[1], QStringLiteral("-2,5"));
  UnloadAndOpen(1);
  EXPECT_DOUBLE_EQ(St().StartTrigger[1], -2.5);
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
}

TEST_F(InstrumentSettingsPageTest, ForwardChecksTheNanovipInterval) {
  St().MeasurementDevice = kNanovip;
  St().Interval = 2;
  FormF3* f = Open();
  ASSERT_NE(f, nullptr);
  // Rejected on leaving the box, so Interval kept 2; the box still says 1.
  f->cboInterval->setEditText(QStringLiteral("1"));
  EXPECT_FALSE(f->cboInterval_LostFocus());
  boxes.clear();
  f->cmdForw->click();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.lastText(), RangeWarning("1,5", "60"));
  EXPECT_EQ(St().ProjectFlags.WizardPage, 3);
}

TEST_F(InstrumentSettingsPageTest, TransformersScaleEndsTriggersAndBeat) {
  FormF3* f = Open();
  ASSERT_NE(f, nullptr);
  // Typing shows the ratio at once and stores nothing.
  Type(f->cboTrans[0], QStringLiteral("230"));
  EXPECT_EQ(f->lblTrans[0]->text(), QStringLiteral("230 / 100"));
  EXPECT_DOUBLE_EQ(St().TransPrim[0], 400);
  f->cboTrans[0]->setEditText(QStringLiteral("400"));
  f->cboTrans_LostFocus(0);
  EXPECT_FALSE(St().ProjectFlags.ProjectModified);

  // A secondary 0 becomes 1.
  f->cboTrans[1]->setEditText(QStringLiteral("0"));
  f->cboTrans_LostFocus(1);
  EXPECT_EQ(f->cboTrans[1]->currentText(), QStringLiteral("1"));
  EXPECT_DOUBLE_EQ(St().TransSec[0], 1);
  EXPECT_EQ(f->lblTrans[0]->text(), QStringLiteral("400 / 1"));
  EXPECT_TRUE(St().ProjectFlags.ProjectModified);

  // Picking 5 in the P list stores 5000 W; picking it again is no change.
  St().ProjectFlags.ProjectModified = false;
  QComboBox* p = f->cboEnd[2];
  p->setCurrentIndex(p->findText(QStringLiteral("5")));
  emit p->activated(p->currentIndex());
  EXPECT_DOUBLE_EQ(St().ScaleEndValues[2], 5000);
  EXPECT_TRUE(St().ProjectFlags.ProjectModified);
  St().ProjectFlags.ProjectModified = false;
  emit p->activated(p->currentIndex());
  EXPECT_FALSE(St().ProjectFlags.ProjectModified);

  // Trigger levels take the number as typed, no number gives 0.
  f->cboTrigger[0]->setEditText(QStringLiteral("abc"));
  f->cboTrigger_LostFocus(0);
  EXPECT_DOUBLE_EQ(St().StartTrigger[0], 0);
  EXPECT_EQ(f->cboTrigger[0]->currentText(), QStringLiteral("0"));
  EXPECT_TRUE(St().ProjectFlags.ProjectModified);

  St().ProjectFlags.ProjectModified = false;
  f->chkTakt->click();
  EXPECT_EQ(St().AcousticBeat, 1);
  EXPECT_TRUE(St().ProjectFlags.ProjectModified);
}

TEST_F(InstrumentSettingsPageTest, EditableListsKeepExactlyWhatWasTyped) {
  // Every editable list of pages 3 and 10: the start of a longer entry,
  // typed, stays as typed; nothing of the entry is filled in.
  for (int page : {3, 10}) {
    St().MeasurementDevice = kNorma;
    UnloadAndOpen(page);
    QWidget* form = page == 3 ? static_cast<QWidget*>(LoadedPage<FormF3>(3)) : LoadedPage<FormF10>(10);
    ASSERT_NE(form, nullptr);
    int checked = 0;
    for (QComboBox* box : form->findChildren<QComboBox*>()) {
      if (!box->isEditable()) continue;
      // Boxes that wait for an identified instrument or a machine: usable.
      for (QWidget* w = box; w && w != form; w = w->parentWidget()) w->setEnabled(true);
      QString entry;
      for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i).size() > entry.size()) entry = box->itemText(i);
      ASSERT_GE(entry.size(), 2) << box->objectName().toStdString();
      const QString typed = entry.left(entry.size() - 1);
      Activate();
      box->setFocus(Qt::MouseFocusReason);
      Type(box, typed);
      EXPECT_EQ(box->lineEdit()->text(), typed) << page << " " << box->objectName().toStdString();
      ++checked;
    }
    EXPECT_GE(checked, page == 3 ? 12 : 2) << page;
  }

  // What the user typed is what is taken when the box is left.
  St().MeasurementDevice = kNorma;
  St().Interval = 3;
  FormF3* f = Open();
  ASSERT_NE(f, nullptr);
  for (QComboBox* box : f->cboDevTrans) box->setEnabled(true);  // as with an identified instrument
  Activate();
  auto typeInto = [](QComboBox* box, const QString& text) {
    box->setFocus(Qt::MouseFocusReason);
    Type(box, text);
  };
  typeInto(f->cboTrans[0], QStringLiteral("500"));
  typeInto(f->cboTrans[2], QStringLiteral("7"));
  typeInto(f->cboDevTrans[0], QStringLiteral("100"));
  typeInto(f->cboTrigger[0], QStringLiteral("0,0"));
  EXPECT_TRUE(f->fieldChecks->Commit());
  EXPECT_DOUBLE_EQ(St().TransPrim[0], 500);
  EXPECT_DOUBLE_EQ(St().TransPrim[1], 7);
  EXPECT_EQ(f->cboTrans[0]->currentText(), QStringLiteral("500"));
  EXPECT_EQ(f->lblTrans[0]->text(), QStringLiteral("500 / 100"));
  EXPECT_DOUBLE_EQ(St().DevTransPrim[0], 100);
  EXPECT_DOUBLE_EQ(St().StartTrigger[0], 0);
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
  // An interval of 1 s with a 2-s instrument (list 2 .. 10) is refused, not
  // read as the entry 10.
  typeInto(f->cboInterval, QStringLiteral("1"));
  EXPECT_FALSE(f->fieldChecks->Commit());
  EXPECT_EQ(boxes.lastText(), RangeWarning("2", "60"));
  EXPECT_DOUBLE_EQ(St().Interval, 3);
  // Picking an entry still takes the entry.
  boxes.clear();
  QComboBox* u = f->cboTrans[0];
  u->setCurrentIndex(u->findText(QStringLiteral("5000")));
  emit u->activated(u->currentIndex());
  EXPECT_DOUBLE_EQ(St().TransPrim[0], 5000);
}

TEST_F(InstrumentSettingsPageTest, TransformerValuesBeyondTheBoundAreRefusedWhereTyped) {
  FormF3* f = Open();
  ASSERT_NE(f, nullptr);
  for (QComboBox* box : f->cboDevTrans) box->setEnabled(true);  // as with an identified instrument
  struct Case {
    int box;
    bool instrument;
    const char* typed;
    const char* field;
  } cases[] = {
      {0, false, "1e308", "Messwandler (Software), U prim. [V]"},
      {1, false, "1000000001", "Messwandler (Software), U sek. [V]"},
      {2, false, "1e400", "Messwandler (Software), I prim. [A]"},
      {3, false, "inf", "Messwandler (Software), I sek. [A]"},
      {0, true, "1E+10", "Messwandler (Hardware), U prim. [V]"},
      {3, true, "NaN", "Messwandler (Hardware), I sek. [A]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    boxes.clear();
    QComboBox* box = (c.instrument ? f->cboDevTrans : f->cboTrans)[size_t(c.box)];
    const double before = c.instrument ? (c.box == 0 ? St().DevTransPrim[0] : St().DevTransSec[1])
                                       : (c.box % 2 ? St().TransSec[c.box / 2] : St().TransPrim[c.box / 2]);
    Type(box, QString::fromUtf8(c.typed));
    EXPECT_FALSE(f->fieldChecks->Commit());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.lastText(), QString::fromUtf8(c.field) +
                                    QStringLiteral(": Der eingegebene Wert muss eine endliche Zahl von höchstens "
                                                   "1000000000 sein."));
    EXPECT_EQ(box->currentText(), QString::fromUtf8(c.typed));  // kept for correcting
    const double after = c.instrument ? (c.box == 0 ? St().DevTransPrim[0] : St().DevTransSec[1])
                                      : (c.box % 2 ? St().TransSec[c.box / 2] : St().TransPrim[c.box / 2]);
    EXPECT_EQ(after, before);
    EXPECT_FALSE(St().ProjectFlags.ProjectModified);
    // Corrected, it is taken.
    boxes.clear();
    Type(box, QStringLiteral("1000000000"));
    EXPECT_TRUE(f->fieldChecks->Commit());
    EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
    St().ProjectFlags.ProjectModified = false;
  }
  EXPECT_DOUBLE_EQ(St().TransPrim[0], 1e9);
  EXPECT_DOUBLE_EQ(St().DevTransSec[1], 1e9);
  // Zero and negative values are still taken as 1.
  Type(f->cboTrans[0], QStringLiteral("-1e308"));
  EXPECT_TRUE(f->fieldChecks->Commit());
  EXPECT_DOUBLE_EQ(St().TransPrim[0], 1);
  // The page's values save.
  boxes.clear();
  SaveProjectSettings();
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
}

TEST_F(InstrumentSettingsPageTest, PortBoxOfPages3And10) {
  const QStringList system{QStringLiteral("/dev/ttyACM0"), QStringLiteral("/dev/ttyUSB0")};
  SetSystemSerialPortsForTests(&system);
  FormF3* f = Open();
  ASSERT_NE(f, nullptr);
  ComPortBox* box = f->portBox;
  QStringList entries;
  for (int i = 0; i < box->cboCOM->count(); ++i) entries << box->cboCOM->itemText(i);
  EXPECT_EQ(entries.first(), QStringLiteral("1 (/dev/ttyUSB0)"));
  EXPECT_EQ(entries.size(), 4);
  EXPECT_EQ(box->cboComDevice->currentText(), QStringLiteral("/dev/ttyUSB0"));

  // A typed number: at least 1, shown with its device, project modified.
  box->cboCOM->setEditText(QStringLiteral("3"));
  box->cboCOM_LostFocus();
  EXPECT_EQ(St().ComPort, 3);
  EXPECT_EQ(box->cboCOM->currentText(), QStringLiteral("3 (/dev/ttyUSB2)"));
  EXPECT_TRUE(St().ProjectFlags.ProjectModified);
  box->cboCOM->setEditText(QStringLiteral("0"));
  box->cboCOM_LostFocus();
  EXPECT_EQ(St().ComPort, 1);

  // The device of the number, chosen from the system's ports: kept per user,
  // the project keeps the number and is not modified by it.
  St().ProjectFlags.ProjectModified = false;
  box->cboComDevice->setCurrentIndex(box->cboComDevice->findText(QStringLiteral("/dev/ttyACM0")));
  emit box->cboComDevice->activated(box->cboComDevice->currentIndex());
  EXPECT_EQ(GetSetting(QStringLiteral("Ports"), QStringLiteral("COM1")), QStringLiteral("/dev/ttyACM0"));
  EXPECT_EQ(box->cboCOM->currentText(), QStringLiteral("1 (/dev/ttyACM0)"));
  EXPECT_EQ(box->cboCOM->itemText(0), QStringLiteral("1 (/dev/ttyACM0)"));
  EXPECT_EQ(St().ComPort, 1);
  EXPECT_FALSE(St().ProjectFlags.ProjectModified);

  // Page 10 shows the same port with its device.
  UnloadAndOpen(10);
  auto* f10 = LoadedPage<FormF10>(10);
  ASSERT_NE(f10, nullptr);
  ASSERT_NE(f10->cboCOM, nullptr);
  EXPECT_EQ(f10->cboCOM->currentText(), QStringLiteral("1 (/dev/ttyACM0)"));
  f10->cboCOM->setEditText(QStringLiteral("2,0"));
  f10->portBox->cboCOM_LostFocus();
  EXPECT_EQ(St().ComPort, 2);
  SetSystemSerialPortsForTests(nullptr);
}

// The device box lists the serial devices of the device folder and takes a
// typed path when it is left; a path typed in the number box maps the port
// in use. Each choice is stored at once, on page 3 and on page 10.
TEST_F(InstrumentSettingsPageTest, PortBoxListsTheDevicesAndTakesATypedPath) {
  QDir dev(path(QStringLiteral("dev")));
  ASSERT_TRUE(dev.mkpath(QStringLiteral("serial/by-id")));
  for (const char* name : {"ttyS0", "ttyACM0", "ttyUSB3"}) {
    QFile f(dev.filePath(QString::fromLatin1(name)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  const QString byId = dev.filePath(QStringLiteral("serial/by-id/usb-Iskra_MI7100-if00"));
  ASSERT_TRUE(QFile::link(dev.filePath(QStringLiteral("ttyACM0")), byId));
  SetSerialDeviceFolderForTests(dev.path());
  struct Restore {
    ~Restore() { SetSerialDeviceFolderForTests(QString()); }
  } restore;

  for (int page : {3, 10}) {
    SCOPED_TRACE(page);
    St().ComPort = 1;
    UnloadAndOpen(page);
    ComPortBox* box = page == 3 ? LoadedPage<FormF3>(3)->portBox : LoadedPage<FormF10>(10)->portBox;
    ASSERT_NE(box, nullptr);
    box->ShowPort();
    QStringList devices;
    for (int i = 0; i < box->cboComDevice->count(); ++i) devices << box->cboComDevice->itemText(i);
    EXPECT_EQ(devices, QStringList({ComPortDevicePath(1), byId, dev.filePath(QStringLiteral("ttyACM0")),
                                    dev.filePath(QStringLiteral("ttyS0")), dev.filePath(QStringLiteral("ttyUSB3"))}));

    // A name typed in the device box, taken inside the device folder.
    ASSERT_TRUE(box->cboComDevice->isEditable());
    box->cboComDevice->setEditText(QStringLiteral("ttyACM7"));
    emit box->cboComDevice->lineEdit()->editingFinished();
    EXPECT_EQ(GetSetting(QStringLiteral("Ports"), QStringLiteral("COM1")), dev.filePath(QStringLiteral("ttyACM7")));
    EXPECT_EQ(box->cboCOM->currentText(), QStringLiteral("1 (%1)").arg(dev.filePath(QStringLiteral("ttyACM7"))));
    EXPECT_EQ(box->cboComDevice->currentText(), dev.filePath(QStringLiteral("ttyACM7")));
    // An emptied device box changes nothing.
    box->cboComDevice->setEditText(QString());
    emit box->cboComDevice->lineEdit()->editingFinished();
    EXPECT_EQ(ComPortDevicePath(1), dev.filePath(QStringLiteral("ttyACM7")));
    EXPECT_EQ(box->cboComDevice->currentText(), dev.filePath(QStringLiteral("ttyACM7")));

    // A path typed in the number box: the port in use stands for it.
    St().ProjectFlags.ProjectModified = false;
    box->cboCOM->setEditText(byId);
    box->cboCOM_LostFocus();
    EXPECT_EQ(St().ComPort, 1);
    EXPECT_EQ(ComPortDevicePath(1), byId);
    EXPECT_EQ(box->cboCOM->currentText(), QStringLiteral("1 (%1)").arg(byId));
    EXPECT_EQ(box->cboComDevice->currentText(), byId);
    EXPECT_FALSE(St().ProjectFlags.ProjectModified);
    SetComPortDevicePath(1, QStringLiteral("/dev/ttyUSB0"));
  }
}

}  // namespace

}  // namespace instrument_settings_page_test_file
