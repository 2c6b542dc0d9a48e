// The instrument block of pages 3, 4 and 10 in the main window, offscreen:
// the pages shown through the page model, their buttons clicked, against
// simulated instruments on a pseudo-terminal.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>

#include "core/Common.h"
#include "core/PageModel.h"
#include "core/Start.h"
#include "core/ui/Form1.h"
#include "core/ui/InstrumentBridgeUi.h"
#include "core/ui/MainMenus.h"
#include "core/ui/PageHostUi.h"
#include "core/ui/ProjectCommands.h"
#include "instruments/DeviceNames.h"
#include "instruments/DeviceOperations.h"
#include "instruments/InstrumentTable.h"
#include "instruments/ui/DevicePageUi.h"
#include "machine/ui/FormF10.h"
#include "measurement/ui/FormF3.h"
#include "measurement/ui/FormF4.h"
#include "platform/Colours.h"
#include "platform/DialogService.h"
#include "support/MainWindowRig.h"
#include "support/SimDriverRig.h"
#include "support/SimWt130.h"

namespace {

const QString kIskra = QString::fromUtf16(DevNameIskra_1b);
const QString kWt130 = QString::fromUtf16(DevNameWT130_1P2W);

class InstrumentPageTest : public DriverRigTest {
 protected:
  void SetUp() override {
    DriverRigTest::SetUp();
    StartMainWindowForTest(tmp.path(), bridge);
    boxes.setDefault(MsgResult::No);
    dialogs.answerFile(path(QStringLiteral("p")));
    mnuNew_Click();
    ASSERT_TRUE(St().ProjectFlags.ProjectOpen);
    St().iNetConfIndex = 0;
  }
  void TearDown() override {
    StopMainWindowForTest();
    DriverRigTest::TearDown();
  }
  // A simulated instrument behind COM3, chosen as the project's instrument
  // (not yet identified), and the page opened through the page model.
  template <class Responder>
  void Open(int page, const QString& device) {
    StartRig(std::make_unique<Responder>(), device);
    St().OnlineSampleState.DeviceIdentified = false;
    St().MeasurementDeviceID.clear();
    UnloadAndOpen(page);
    ASSERT_EQ(St().ProjectFlags.WizardPage, page);
    ASSERT_NE(LoadedPageForm(page), nullptr);
    boxes.clear();
  }
  // The colour numbers of three lamps, also checked against what they show.
  static std::vector<int32_t> Lamps(const std::array<QLabel*, 3>& leds) {
    std::vector<int32_t> out;
    for (QLabel* l : leds) {
      out.push_back(LampColour(l));
      if (out.back() != LedOff) {
        EXPECT_EQ(l->palette().color(QPalette::Window), ColourFromNumber(out.back())) << l->objectName().toStdString();
      }
    }
    return out;
  }
  static std::vector<bool> MenuStates() {
    std::vector<bool> out;
    for (const char* name : kTopLevelMenus) out.push_back(MenuItemEnabled(QString::fromUtf8(name)));
    return out;
  }
  static QString DeviceIdLabel(QWidget* form) {
    auto* l = form->findChild<QLabel*>(QStringLiteral("lblDeviceID"));
    return l ? l->text() : QStringLiteral("<none>");
  }

  Form1UiBridge bridge;
  DialogRecorder dialogs;
};

const std::vector<int32_t> kRed{LedRed, LedOff, LedOff};
const std::vector<int32_t> kGreen{LedOff, LedOff, LedGreen};

}  // namespace

TEST_F(InstrumentPageTest, Page3DiagnosisTransferAndResetOfAnIskraInstrument) {
  Open<IskraResponder>(3, kIskra);
  auto* f = LoadedPage<FormF3>(3);
  ASSERT_NE(f, nullptr);
  // Set-up: the offered names, the project's instrument chosen, its wiring
  // texts, the lamps red and the instrument controls locked.
  QStringList names;
  for (int i = 0; i < f->cboSelect->count(); ++i) names << f->cboSelect->itemText(i);
  EXPECT_EQ(names, DevicesForConfiguration(0));
  EXPECT_EQ(f->cboSelect->currentText(), kIskra);
  EXPECT_EQ(St().OnlineSampleState.SampleStatus, QStringLiteral("NNNN"));
  for (int i = 0; i < 6; ++i) EXPECT_EQ(f->lblWiringtext[size_t(i)]->text(), St().DeviceWiringInfo[i]) << i;
  EXPECT_FALSE(f->lblWiringtext[0]->text().isEmpty());
  EXPECT_EQ(Lamps(f->shpLED), kRed);
  EXPECT_FALSE(f->cmdReset->isEnabled());
  EXPECT_FALSE(f->cmdDevTrans[0]->isEnabled());
  EXPECT_FALSE(f->cboDevTrans[0]->isEnabled());
  EXPECT_FALSE(St().ProjectFlags.ProjectModified);
  const std::vector<bool> menus = MenuStates();

  f->cmdDiag->click();
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
  EXPECT_TRUE(St().OnlineSampleState.DeviceIdentified);
  EXPECT_EQ(DeviceIdLabel(f), QStringLiteral("MI7130 1234"));
  EXPECT_EQ(Lamps(f->shpLED), kGreen);
  EXPECT_FALSE(port.IsOpen());
  EXPECT_EQ(MenuStates(), menus);
  for (QWidget* w : std::initializer_list<QWidget*>{f->cboSelect, f->cmdDiag, f->cmdBack, f->cmdForw, f->cmdReset,
                                                     f->cmdDevTrans[0], f->cmdDevTrans[1], f->cboDevTrans[3]})
    EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
  // The transformer boxes show what the instrument holds.
  EXPECT_EQ(f->cboDevTrans[0]->currentText(), NumberToLocalText(St().DevTransPrim[0]));
  EXPECT_EQ(f->cboDevTrans[3]->currentText(), NumberToLocalText(St().DevTransSec[1]));

  // A typed primary voltage is written to the instrument and read back.
  f->cboDevTrans[0]->setEditText(QStringLiteral("400"));
  emit f->cboDevTrans[0]->lineEdit()->editingFinished();
  EXPECT_DOUBLE_EQ(St().DevTransPrim[0], 400);
  St().DevTransPrim[0] = 0;  // only the read-back can bring it back
  f->cboDevTrans[0]->setEditText(QStringLiteral("400"));
  emit f->cboDevTrans[0]->lineEdit()->editingFinished();
  f->cmdDevTrans[1]->click();
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
  EXPECT_DOUBLE_EQ(St().DevTransPrim[0], 400);
  EXPECT_EQ(f->cboDevTrans[0]->currentText(), QStringLiteral("400"));
  EXPECT_EQ(f->lblDevTrans[0]->text(), QStringLiteral("400 / ") + NumberToLocalText(St().DevTransSec[0]));
  EXPECT_TRUE(f->cmdDevTrans[1]->isEnabled());

  f->cmdReset->click();
  Device<IskraResponder>([](IskraResponder& d) { EXPECT_EQ(d.resetCount, 1); });
  EXPECT_TRUE(f->cmdReset->isEnabled());

  // Page 4 takes the instrument state over: transformer labels and the start
  // button of a project without sets.
  UnloadAndOpen(4);
  auto* f4 = LoadedPage<FormF4>(4);
  ASSERT_NE(f4, nullptr);
  EXPECT_EQ(f4->lblDevTrans[0]->text(), QStringLiteral("400 / ") + NumberToLocalText(St().DevTransSec[0]));
  EXPECT_TRUE(f4->cmdSTART->isEnabled());
  EXPECT_FALSE(f4->cmdDrop->isEnabled());
  EXPECT_EQ(DeviceIdLabel(f4), QStringLiteral("MI7130 1234"));
}

TEST_F(InstrumentPageTest, Page3SilentInstrumentAndInstrumentChange) {
  Open<Wt130Responder>(3, kWt130);
  auto* f = LoadedPage<FormF3>(3);
  ASSERT_NE(f, nullptr);
  const std::vector<bool> menus = MenuStates();
  sim->SetFault(SimFault::Silent);
  f->cmdDiag->click();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.lastText(), QStringLiteral("COM3: ") + LT(u"DeviceMessages", 20));
  EXPECT_FALSE(St().OnlineSampleState.DeviceIdentified);
  EXPECT_EQ(Lamps(f->shpLED), kRed);
  EXPECT_FALSE(f->cmdReset->isEnabled());
  EXPECT_FALSE(f->cmdDevTrans[0]->isEnabled());
  EXPECT_TRUE(f->cmdDiag->isEnabled());
  EXPECT_TRUE(f->cmdForw->isEnabled());
  EXPECT_EQ(MenuStates(), menus);
  EXPECT_FALSE(port.IsOpen());

  // Switched on again: identified; the WT130 keeps no transformer values and
  // has no counters to reset.
  sim->SetFault(SimFault::None);
  boxes.clear();
  f->cmdDiag->click();
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
  EXPECT_EQ(Lamps(f->shpLED), kGreen);
  EXPECT_FALSE(f->cmdReset->isEnabled());
  EXPECT_FALSE(f->cmdDevTrans[0]->isEnabled());
  // The buttons do nothing for an instrument that is not identified.
  St().OnlineSampleState.DeviceIdentified = false;
  sim->ClearLog();
  f->cmdReset_Click();
  f->cmdDevTrans_Click(0);
  EXPECT_TRUE(sim->Requests().empty());
  St().OnlineSampleState.DeviceIdentified = true;

  // Choosing another instrument: not identified any more, lamps red, wiring
  // texts of the new name, project modified. The same name again changes
  // nothing.
  St().MeasurementDeviceID = QStringLiteral("old id");
  St().ProjectFlags.ProjectModified = false;
  f->cboSelect->setCurrentIndex(f->cboSelect->findText(kWt130));
  emit f->cboSelect->activated(f->cboSelect->currentIndex());
  EXPECT_TRUE(St().OnlineSampleState.DeviceIdentified);
  EXPECT_FALSE(St().ProjectFlags.ProjectModified);
  f->cboSelect->setCurrentIndex(f->cboSelect->findText(kIskra));
  emit f->cboSelect->activated(f->cboSelect->currentIndex());
  EXPECT_EQ(St().MeasurementDevice, kIskra);
  EXPECT_FALSE(St().OnlineSampleState.DeviceIdentified);
  EXPECT_TRUE(St().MeasurementDeviceID.isEmpty());
  EXPECT_TRUE(St().ProjectFlags.ProjectModified);
  EXPECT_EQ(Lamps(f->shpLED), kRed);
  GetDeviceWiringInfo(kIskra);
  EXPECT_EQ(f->lblWiringtext[0]->text(), St().DeviceWiringInfo[0]);
}

TEST_F(InstrumentPageTest, Page10DiagnosisAndNoLoadButton) {
  Open<IskraResponder>(10, kIskra);
  auto* f = LoadedPage<FormF10>(10);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->cboSelect->currentText(), kIskra);
  EXPECT_EQ(Lamps(f->shpLED), kRed);
  EXPECT_FALSE(f->cmdNoLoad->isEnabled());
  EXPECT_EQ(f->lblDevTrans[0]->text(), QStringLiteral("-"));

  f->cmdSetup->click();
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
  EXPECT_EQ(Lamps(f->shpLED), kGreen);
  EXPECT_TRUE(f->cmdNoLoad->isEnabled());
  EXPECT_TRUE(f->cboSelect->isEnabled());
  EXPECT_TRUE(f->cmdSetup->isEnabled());
  EXPECT_EQ(f->lblDevTrans[1]->text(),
            NumberToLocalText(St().DevTransPrim[1]) + QStringLiteral(" / ") + NumberToLocalText(St().DevTransSec[1]));
  EXPECT_EQ(DeviceIdLabel(f), QStringLiteral("MI7130 1234"));

  // A failed diagnosis leaves the no-load run locked, though the other
  // instrument controls are usable again.
  sim->SetFault(SimFault::Silent);
  f->cmdSetup->click();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(Lamps(f->shpLED), kRed);
  EXPECT_FALSE(f->cmdNoLoad->isEnabled());
  EXPECT_TRUE(f->cmdSetup->isEnabled());
  EXPECT_EQ(f->lblDevTrans[0]->text(), QStringLiteral("-"));
}

TEST_F(KorvTest, IntervalListFollowsTheInstrumentsSmallestInterval) {
  struct Case {
    const char* box;
    int oldFirst;  // first entry of the list before, 0: empty list
    int16_t minInterval;
    const char* expected;
  } cases[] = {
      {"3", 1, 5, "5"},
      {"30", 1, 5, "30"},
      {"1", 1, 2, "2"},
      {"5", 5, 1, "1"},
      {"4", 0, 2, "4"},
  };
  for (const Case& c : cases) {
    QComboBox box;
    box.setEditable(true);
    if (c.oldFirst)
      for (int i = c.oldFirst; i <= 10; ++i) box.addItem(QString::number(i));
    box.setEditText(QString::fromUtf8(c.box));
    St().MinInterval = c.minInterval;
    FillIntervalCombo(&box);
    EXPECT_EQ(box.count(), 11 - c.minInterval) << c.box;
    EXPECT_EQ(box.itemText(0), QString::number(c.minInterval)) << c.box;
    EXPECT_EQ(box.currentText(), QString::fromUtf8(c.expected)) << c.box;
    EXPECT_DOUBLE_EQ(St().Interval, QString::fromUtf8(c.expected).toDouble()) << c.box;
  }
}
