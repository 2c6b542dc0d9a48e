// Page 10's no-load button against the simulated YOKOGAWA WT130, on the
// page's own 50 ms timer and the system's clocks, and the instrument
// settings of the page.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

#include "core/PageModel.h"
#include "app/ui/InstrumentBridgeUi.h"
#include "instruments/DeviceOperations.h"
#include "instruments/ui/PortBoxUi.h"
#include "machine/ui/FormF10.h"
#include "machine/ui/FormF10.h"
#include "platform/ui/TabStrip.h"
#include "support/MainWindowRig.h"
#include "support/SimDriverRig.h"
#include "support/SimWt130.h"

// This file's names, kept apart from those of the other test files.
namespace no_load_page_test_file {

namespace {

const QString kWt130 = QStringLiteral("YOKOGAWA WT130 1Ø2W");

class NoLoadPageTest : public MainWindowFixture<DriverRigTest> {
 protected:
  // The state is set before page 10 opens, so the page loads with it. A failed ASSERT here keeps
  // the test body from running, so the tests can use page without a null check.
  void SetUp() override {
    MainWindowFixture::SetUp();
    newProject(QStringLiteral("p"));
    ASSERT_TRUE(St().ProjectFlags.ProjectOpen);
    St().iNetConfIndex = 0;
    // One second between readings: the seven that a run needs take about 7 s of real time.
    St().Interval = 1;
    StartRig(std::make_unique<Wt130Responder>(), kWt130);
    // Cleared after StartRig, whose self-test identifies the instrument, so that the page loads
    // with the no-load button still locked.
    St().OnlineSampleState.DeviceIdentified = false;
    UnloadAndOpen(10);
    ASSERT_EQ(St().ProjectFlags.WizardPage, 10);
    page = LoadedPage<FormF10>(10);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->NoLoad, nullptr);
    // The instrument block is switched on.
    page->chkOnline->setChecked(true);
    ApplyNoLoadOnlineState(*page);
    // Messages from the set-up are dropped; the tests count only the boxes they cause themselves.
    boxes.clear();
  }
  // The texts in the order of txtLeerlauf: power in kW, voltage, current, frequency.
  QStringList Fields() const {
    QStringList t;
    for (QLineEdit* e : page->txtLeerlauf) t << e->text();
    return t;
  }
  // Runs the window's events while busy() holds, for a minute at the most.
  static void RunEventsWhile(const std::function<bool()>& busy) {
    QElapsedTimer limit;
    limit.start();
    // Running into the limit is not reported here, so the caller has to test its condition again
    // afterwards.
    while (busy() && limit.elapsed() < 60000)
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
  }

  // Not owned by the fixture. Once another page has been opened with UnloadAndOpen it must not be
  // used any more.
  FormF10* page = nullptr;
};

TEST_F(NoLoadPageTest, ButtonMeasuresAndTheMeansReachTheFields) {
  EXPECT_EQ(page->Timer1->interval(), 50);
  EXPECT_FALSE(page->cmdNoLoad->isEnabled());
  page->cmdSetup->click();
  ASSERT_TRUE(St().OnlineSampleState.DeviceIdentified) << boxes.lastText().toStdString();
  ASSERT_TRUE(page->cmdNoLoad->isEnabled());
  // Set before the start, so that all seven readings are equal and pass the stability test.
  Device<Wt130Responder>([](Wt130Responder& m) {
    m.voltage = 400;
    m.current = 2.5;
    m.power = 120;
    m.frequency = 50;
  });

  page->cmdNoLoad->click();
  EXPECT_TRUE(page->Timer1->isActive());
  EXPECT_EQ(page->cmdNoLoad->text(), QStringLiteral("Abbrechen"));
  EXPECT_TRUE(page->cmdNoLoad->isEnabled());
  EXPECT_FALSE(page->cboSelect->isEnabled());
  EXPECT_FALSE(page->cmdSetup->isEnabled());
  EXPECT_FALSE(page->tabAsync->Bar()->isEnabled());
  EXPECT_FALSE(page->chkOnline->isEnabled());
  EXPECT_TRUE(page->txtLeerlauf[0]->isReadOnly());
  // Dashes stand in the fields until the first reading, which is due one interval after the start.
  EXPECT_EQ(Fields(), QStringList(4, QStringLiteral("-")));

  RunEventsWhile([&] { return page->Timer1->isActive(); });
  ASSERT_FALSE(page->Timer1->isActive());
  // The timer also stops when a run ends with an error; an empty box list tells the good end from
  // that one.
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
  // 120 W is shown in kW with a decimal comma, hence "0,12".
  EXPECT_EQ(Fields(), (QStringList{"0,12", "400", "2,5", "50"}));
  EXPECT_EQ(St().NoLoadSampleCount, 7);
  EXPECT_FALSE(port.IsOpen());
  EXPECT_EQ(page->cmdNoLoad->text(), QStringLiteral("Leerlaufdaten ermitteln"));
  EXPECT_TRUE(page->cboSelect->isEnabled());
  EXPECT_TRUE(page->cmdSetup->isEnabled());
  EXPECT_TRUE(page->tabAsync->Bar()->isEnabled());
  // Browse mode: the box and the fields are as they were before the run.
  EXPECT_FALSE(page->chkOnline->isEnabled());
  EXPECT_TRUE(page->txtLeerlauf[0]->isReadOnly());
}

TEST_F(NoLoadPageTest, CancelButtonEmptiesTheFieldsAndClosesThePort) {
  St().OnlineSampleState.DeviceIdentified = true;
  ShowDeviceState();
  // Without the self-test, the flag and the port settings have to be supplied by hand before the
  // button can start a run.
  ASSERT_TRUE(RunDeviceCommand(CmdPortSettings));
  page->cmdNoLoad->click();
  ASSERT_TRUE(port.IsOpen());
  // The same button cancels while a run is active. The fields then become empty, not dashes.
  page->cmdNoLoad->click();
  EXPECT_FALSE(page->Timer1->isActive());
  EXPECT_FALSE(port.IsOpen());
  EXPECT_EQ(Fields(), QStringList(4, QString()));
  EXPECT_EQ(page->cmdNoLoad->text(), QStringLiteral("Leerlaufdaten ermitteln"));
  // Leaving the page while it measures closes the port too.
  page->cmdNoLoad->click();
  ASSERT_TRUE(port.IsOpen());
  UnloadAndOpen(3);
  ASSERT_EQ(St().ProjectFlags.WizardPage, 3);
  EXPECT_FALSE(port.IsOpen());
}

TEST_F(NoLoadPageTest, AnotherInstrumentResetsTheIdentificationAndMarksTheProject) {
  St().OnlineSampleState.DeviceIdentified = true;
  ShowDeviceState();
  ASSERT_TRUE(page->cmdNoLoad->isEnabled());
  // Cleared so that a set flag can only come from the selections below.
  St().ProjectFlags.ProjectModified = false;
  // The same instrument again changes nothing.
  page->cboSelect_Click();
  EXPECT_TRUE(St().OnlineSampleState.DeviceIdentified);
  EXPECT_FALSE(St().ProjectFlags.ProjectModified);

  // Picks an entry that is surely not the WT130: index 1 if the WT130 stands at 0, otherwise index
  // 0.
  const int other = page->cboSelect->findText(kWt130) == 0 ? 1 : 0;
  page->cboSelect->setCurrentIndex(other);
  page->cboSelect_Click();
  EXPECT_FALSE(St().OnlineSampleState.DeviceIdentified);
  EXPECT_TRUE(St().ProjectFlags.ProjectModified);
  EXPECT_EQ(St().MeasurementDevice, page->cboSelect->itemText(other));
  EXPECT_FALSE(page->cmdNoLoad->isEnabled());
  EXPECT_EQ(LampColour(page->shpLED[0]), LedRed);
}

TEST_F(NoLoadPageTest, TypedPortAndIntervalAreTaken) {
  // Port 0 is raised to 1, the lowest number.
  page->cboCOM->setEditText(QStringLiteral("0"));
  page->portBox->cboCOM_LostFocus();
  EXPECT_EQ(St().ComPort, 1);

  St().ProjectFlags.ProjectModified = false;
  // The fraction is cut off, not rounded: 2,7 becomes 2, in the state and in the box alike.
  page->cboInterval->setEditText(QStringLiteral("2,7"));
  EXPECT_TRUE(page->NoLoad->cboInterval_LostFocus());
  EXPECT_EQ(St().Interval, 2.0);
  EXPECT_EQ(page->cboInterval->currentText(), QStringLiteral("2"));
  EXPECT_TRUE(St().ProjectFlags.ProjectModified);

  // Above 60 s: the range warning, the interval stays.
  page->cboInterval->setEditText(QStringLiteral("61"));
  EXPECT_FALSE(page->NoLoad->cboInterval_LostFocus());
  EXPECT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(St().Interval, 2.0);
}

}  // namespace

}  // namespace no_load_page_test_file
