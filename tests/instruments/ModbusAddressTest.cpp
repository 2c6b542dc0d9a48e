// Finding the bus address of the simulated ISKRA (address 33 behind COM3):
// the check of one address, the search of a range, the range messages, and
// the dialog with its cancel that ends a search after the current probe.
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QComboBox>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <functional>
#include <set>

#include "core/NoWindowUi.h"
#include "app/ui/ProjectCommands.h"
#include "instruments/ModbusAddress.h"
#include "instruments/SerialLink.h"
#include "instruments/ui/FormH5.h"
#include "instruments/ui/PortBoxUi.h"
#include "platform/SerialPort.h"
#include "platform/ui/TabStrip.h"
#include "support/ModalDialog.h"
#include "support/SimInstrument.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace modbus_address_test_file {

namespace {

// The ISKRA that runs an action (on the simulator's thread) at the first
// request to a given address.
class IskraWithHook : public IskraResponder {
 public:
  // No request byte equals -1, so nothing is triggered until a test sets an address.
  int hookAddress = -1;
  std::function<void()> hook;
  QByteArray Answer(const QByteArray& request) override {
    if (hook && uint8_t(request[0]) == hookAddress) {
      // The action is taken out and the member cleared before it runs. That keeps it to one run,
      // although a probe may send several requests to the same address, and a moved-from
      // std::function is not certain to be empty by itself.
      const std::function<void()> action = std::move(hook);
      hook = nullptr;
      action();
    }
    // The request is answered as usual after the action. What the action starts therefore falls
    // into a probe that is still waiting for its reply.
    return IskraResponder::Answer(request);
  }
};

// Stands in for the window side of the program and counts the beeps, by which the tests tell a
// refused entry from a search without a result.
class BeepCounter : public NoWindowUi {
 public:
  void Beep() override { ++beeps; }
  int beeps = 0;
};

// Puts the simulated ISKRA behind COM3 while the project names a different instrument with a
// different bus address. A search has to work with the ISKRA for a while and leave the project's
// own entries as they were, which each test can then compare.
class ModbusAddressTest : public KorvTest {
 protected:
  // The order matters at the end: PrepareInstrumentState is called with an ISKRA, so the YOKOGAWA
  // entries have to be written after it. Address 5 is neither the simulator's 33 nor the default,
  // so a value stored too early shows, and the modified flag starts false for the same reason.
  void SetUp() override {
    KorvTest::SetUp();
    PrepareInstrumentState(QStringLiteral("ISKRA MI71XX 1Ø2W (1b)"), 3);
    sim = std::make_unique<SimInstrument>(std::make_unique<IskraWithHook>());
    ASSERT_TRUE(sim->IsValid());
    sim->MapComPort(3);
    SetComPortTransportForTests(&port);
    SetUiBridge(&bridge);
    // The project's own instrument is not an ISKRA.
    St().MeasurementDevice = QStringLiteral("YOKOGAWA WT130 3Ø4W");
    St().MeasurementDeviceID = QStringLiteral("WT130 77");
    St().ModbusAddress = 5;
    St().ProjectFlags.ProjectModified = false;
  }
  // The program holds plain pointers to the members bridge and port, so both are withdrawn before
  // the fixture goes. The port is closed while it is still the transport in use, and the simulator
  // ends after that, when nobody talks to it any more.
  void TearDown() override {
    SetUiBridge(nullptr);
    port.Close();
    SetComPortTransportForTests(nullptr);
    sim.reset();
    KorvTest::TearDown();
  }
  // The bus addresses of the requests, each once, in order of appearance.
  std::vector<int> Probed() const {
    // Only neighbouring requests to one address are merged: 30, 30, 31, 30 gives {30, 31, 30}. A
    // search that went back to an earlier address would therefore not pass unnoticed.
    std::vector<int> out;
    for (const QByteArray& r : sim->Requests())
      if (!r.isEmpty() && (out.empty() || out.back() != uint8_t(r[0]))) out.push_back(uint8_t(r[0]));
    return out;
  }
  // What has to hold after any probe, found or not: the project's instrument and its ID are back,
  // the port is closed and no message box came up. The bus address is left out, since Confirm may
  // change it.
  void ExpectProjectInstrumentKept() const {
    EXPECT_EQ(St().MeasurementDevice, QStringLiteral("YOKOGAWA WT130 3Ø4W"));
    EXPECT_EQ(St().MeasurementDeviceID, QStringLiteral("WT130 77"));
    EXPECT_FALSE(ComPortIsOpen());
    EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
  }
  // This tail begins with a lone CR while other messages break with CR LF. Shown therefore
  // replaces the pairs first; the other way round, one break would become two.
  static QString Done() { return QStringLiteral("\rUm den Vorgang abzuschließen drücken Sie 'OK'"); }
  // A text as the dialog's labels show it, with their own line breaks.
  static QString Shown(QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n'); }

  // Held by pointer so that TearDown can end the simulator before the base class cleans up.
  std::unique_ptr<SimInstrument> sim;
  LockstepPort port;
  BeepCounter bridge;
};

using R = ModbusAddressFinder::Result;

TEST_F(ModbusAddressTest, CheckOfAddress33FindsTheInstrument) {
  ModbusAddressFinder finder;
  std::vector<int> announced;
  // Called with the address about to be reported and the progress in percent; a check of one
  // address calls it once.
  auto out = finder.Check(QStringLiteral("ISKRA MI71XX"), QStringLiteral("33"), [&](int a, double) {
    announced.push_back(a);
    return true;
  });
  EXPECT_EQ(out.result, R::Found);
  EXPECT_EQ(out.info, QStringLiteral("Messgerät gefunden") + Done());
  EXPECT_EQ(finder.FoundAddress(), 33);
  EXPECT_EQ(announced, std::vector<int>{33});
  EXPECT_EQ(Probed(), std::vector<int>{33});
  EXPECT_TRUE(St().OnlineSampleState.ShowDeviceErrors);
  ExpectProjectInstrumentKept();
  EXPECT_EQ(St().ModbusAddress, 5);  // only OK stores it
  finder.Confirm();
  EXPECT_EQ(St().ModbusAddress, 33);
  EXPECT_TRUE(St().ProjectFlags.ProjectModified);

  // A silent address; the address found before stays the one OK would store.
  sim->ClearLog();
  // The entry is cut at the decimal comma, not rounded: "34,7" probes 34, not 35.
  out = finder.Check(QStringLiteral("ISKRA MI71XX"), QStringLiteral("34,7"));
  EXPECT_EQ(out.result, R::NotFound);
  EXPECT_EQ(out.info, QStringLiteral("Messgerät nicht gefunden!\r\nBitte versuchen Sie eine andere Adresse."));
  EXPECT_EQ(Probed(), std::vector<int>{34});
  ExpectProjectInstrumentKept();
  EXPECT_EQ(bridge.beeps, 0);
}

TEST_F(ModbusAddressTest, SearchFrom30To35StopsAt33) {
  // Both orders of the bounds have to give the same ascending run from 30, so the smaller entry is
  // the start whichever field it stands in.
  for (const auto& [from, to] : {std::pair{"30", "35"}, std::pair{"35", "30"}}) {
    SCOPED_TRACE(std::string(from) + " to " + to);
    sim->ClearLog();
    // Set to the address that will be found, so that Confirm has nothing to change and the
    // modified flag can be seen to stay false.
    St().ModbusAddress = 33;
    St().ProjectFlags.ProjectModified = false;
    ModbusAddressFinder finder;
    std::vector<std::pair<int, double>> progress;
    const auto out = finder.Search(QStringLiteral("ISKRA MI71XX"), QString::fromLatin1(from), QString::fromLatin1(to),
                                   [&](int a, double percent) {
                                     progress.emplace_back(a, percent);
                                     return true;
                                   });
    EXPECT_EQ(out.result, R::Found);
    EXPECT_EQ(out.address, 33);
    EXPECT_EQ(out.info, QStringLiteral("1. gefundene Geräteadresse ist: 33") + Done());
    EXPECT_EQ(Probed(), (std::vector<int>{30, 31, 32, 33}));
    ASSERT_EQ(progress.size(), 4u);
    EXPECT_EQ(progress[0].first, 30);
    // The range counts both ends, 30 to 35 being six addresses: the first report is 1/6, about
    // 16.7 %, and the hit at 33 is the fourth, 4/6 or about 66.7 %. The search ends there, so 100
    // % is not reached.
    EXPECT_FLOAT_EQ(float(progress[0].second), 100.0f / 6);
    EXPECT_FLOAT_EQ(float(progress[3].second), 400.0f / 6);
    ExpectProjectInstrumentKept();
    // The address it already holds: not modified.
    finder.Confirm();
    EXPECT_EQ(St().ModbusAddress, 33);
    EXPECT_FALSE(St().ProjectFlags.ProjectModified);
  }

  // Nothing in the range.
  sim->ClearLog();
  ModbusAddressFinder finder;
  const auto out = finder.Search(QStringLiteral("ISKRA MI71XX"), QStringLiteral("34"), QStringLiteral("36"));
  EXPECT_EQ(out.result, R::NotFound);
  EXPECT_EQ(out.info, QStringLiteral("Messgerät nicht gefunden!\r\nBitte versuchen Sie ein anderes Intervall."));
  EXPECT_EQ(Probed(), (std::vector<int>{34, 35, 36}));
  ExpectProjectInstrumentKept();
}

TEST_F(ModbusAddressTest, EntriesOutsideOneTo247AreRefusedWithABeep) {
  const QString address = QStringLiteral("Die Adresse darf nur zwischen 1 und 247 liegen.");
  const QString interval = QStringLiteral("Das Interval darf nur zwischen 1 und 247 liegen.");
  struct Case {
    const char* first;
    const char* second;  // nullptr: a check of first
    R result;
    QString info;
  };
  // Texts without a number are treated like numbers out of range. The large ones guard against a
  // cut to 16 bits: 65569 is 65536 + 33 and would turn into the valid 33, and 32801 is 32768 + 33,
  // more than a signed 16-bit number holds. For an interval one bad end is enough.
  const Case cases[] = {
      {"0", nullptr, R::OutOfRange, address},
      {"248", nullptr, R::OutOfRange, address},
      {"", nullptr, R::OutOfRange, address},
      {"abc", nullptr, R::OutOfRange, address},
      {"-33", nullptr, R::OutOfRange, address},
      {"65569", nullptr, R::OutOfRange, address},  // 33 in 16 bits: still out of range
      {"30", "300", R::OutOfRange, interval},
      {"0", "40", R::OutOfRange, interval},
      {"30", "", R::OutOfRange, interval},
      {"32801", "40", R::OutOfRange, interval},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + (c.second ? std::string(" to ") + c.second : std::string()));
    sim->ClearLog();
    bridge.beeps = 0;
    ModbusAddressFinder finder;
    const auto out = c.second ? finder.Search(QStringLiteral("ISKRA MI71XX"), QString::fromLatin1(c.first),
                                              QString::fromLatin1(c.second))
                              : finder.Check(QStringLiteral("ISKRA MI71XX"), QString::fromLatin1(c.first));
    EXPECT_EQ(out.result, c.result);
    EXPECT_EQ(out.info, c.info);
    EXPECT_EQ(bridge.beeps, 1);
    // The entry is judged before the port is used: not one request may reach the simulator, and
    // the new finder still has no address, which reads as 0.
    EXPECT_TRUE(sim->Requests().empty());
    EXPECT_EQ(finder.FoundAddress(), 0);
  }
  // Another instrument family: nothing sent, no beep.
  ModbusAddressFinder finder;
  bridge.beeps = 0;
  // The address is the right one here, so the name of the instrument alone decides.
  EXPECT_EQ(finder.Check(QStringLiteral("NANOVIP"), QStringLiteral("33")).info, QStringLiteral("Unbekanntes Messgerät"));
  EXPECT_EQ(bridge.beeps, 0);
  EXPECT_TRUE(sim->Requests().empty());
  ExpectProjectInstrumentKept();
}

TEST_F(ModbusAddressTest, OpeningWithAddressZeroStartsAt33) {
  St().ModbusAddress = 0;
  // Constructing the finder is enough to replace a zero address by 33 in the program's state,
  // before any check or Confirm; the second finder shows that another address is left alone.
  ModbusAddressFinder finder;
  EXPECT_EQ(St().ModbusAddress, 33);
  St().ModbusAddress = 12;
  ModbusAddressFinder again;
  EXPECT_EQ(St().ModbusAddress, 12);
}

// The dialog from the menu: a search finds 33, OK stores it; the project's
// instrument is the one it had before.
TEST_F(ModbusAddressTest, DialogSearchAndOk) {
  // The dialog is modal, so the steps have to be set up before mnuModbus_Click opens it.
  // Expectations inside the lambda say nothing if it does not run, which is why run.seen() is
  // checked afterwards.
  WhenShown<FormH5> run([this](FormH5& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("MODBUS Geräteadresse"));
    EXPECT_EQ(d.txtAddress[0]->text(), QStringLiteral("5"));
    EXPECT_FALSE(d.cmdOK->isEnabled());
    // Index 0 of the frames, buttons and info labels belongs to the check of one address, index 1
    // to the search on tab "B", whose bounds are txtAddress[1] and [2].
    d.tabMODBUS->SelectTab(QStringLiteral("B"));
    EXPECT_TRUE(d.fraInvisible[1]->isVisible());
    EXPECT_FALSE(d.fraInvisible[0]->isVisible());
    d.txtAddress[1]->setText(QStringLiteral("30"));
    d.txtAddress[2]->setText(QStringLiteral("35"));
    // click() returns when the search is over, so the results can be read on the next line.
    d.cmdSearch[1]->click();
    EXPECT_EQ(Probed(), (std::vector<int>{30, 31, 32, 33}));
    EXPECT_EQ(d.lblInfo[1]->text(), QStringLiteral("1. gefundene Geräteadresse ist: 33") + Shown(Done()));
    EXPECT_EQ(d.txtAddress[0]->text(), QStringLiteral("33"));
    EXPECT_TRUE(d.ProgressBar1->isHidden());
    EXPECT_TRUE(d.cmdOK->isEnabled());
    EXPECT_TRUE(d.cmdCancel->isEnabled());
    EXPECT_TRUE(d.cmdSearch[0]->isEnabled());
    // A range error keeps OK as it was.
    d.txtAddress[0]->setText(QStringLiteral("300"));
    d.cmdSearch[0]->click();
    EXPECT_EQ(d.lblInfo[0]->text(), QStringLiteral("Die Adresse darf nur zwischen 1 und 247 liegen."));
    EXPECT_TRUE(d.cmdOK->isEnabled());
    // The field still holds the refused 300, but OK stores the address found last, 33.
    d.cmdOK->click();
  });
  mnuModbus_Click();
  EXPECT_TRUE(run.seen());
  EXPECT_EQ(St().ModbusAddress, 33);
  EXPECT_TRUE(St().ProjectFlags.ProjectModified);
  ExpectProjectInstrumentKept();
}

// The results of a check and of a search stand on two lines, also on a label
// wide enough for both on one.
TEST_F(ModbusAddressTest, DialogResultsKeepTheirLineBreaks) {
  const auto expectTwoLines = [](QLabel* label, const QString& text) {
    EXPECT_EQ(label->text(), text);
    // At 4000 pixels no text here has to wrap, so a height of two lines can only come from a real
    // line break in it.
    EXPECT_GE(label->heightForWidth(4000), 2 * label->fontMetrics().lineSpacing()) << text.toStdString();
  };
  WhenShown<FormH5> run([&](FormH5& d) {
    d.txtAddress[0]->setText(QStringLiteral("34"));
    d.cmdSearch[0]->click();
    expectTwoLines(d.lblInfo[0], QStringLiteral("Messgerät nicht gefunden!\nBitte versuchen Sie eine andere Adresse."));
    d.txtAddress[0]->setText(QStringLiteral("33"));
    d.cmdSearch[0]->click();
    expectTwoLines(d.lblInfo[0], QStringLiteral("Messgerät gefunden\nUm den Vorgang abzuschließen drücken Sie 'OK'"));
    d.tabMODBUS->SelectTab(QStringLiteral("B"));
    d.txtAddress[1]->setText(QStringLiteral("34"));
    d.txtAddress[2]->setText(QStringLiteral("35"));
    d.cmdSearch[1]->click();
    expectTwoLines(d.lblInfo[1], QStringLiteral("Messgerät nicht gefunden!\nBitte versuchen Sie ein anderes Intervall."));
    d.txtAddress[1]->setText(QStringLiteral("32"));
    d.txtAddress[2]->setText(QStringLiteral("33"));
    d.cmdSearch[1]->click();
    expectTwoLines(d.lblInfo[1], QStringLiteral("1. gefundene Geräteadresse ist: 33\nUm den Vorgang abzuschließen "
                                                "drücken Sie 'OK'"));
    // Address 33 has been found twice by now, yet leaving by Cancel must keep the project's 5.
    d.cmdCancel->click();
  });
  mnuModbus_Click();
  EXPECT_TRUE(run.seen());
  EXPECT_EQ(St().ModbusAddress, 5);
}

// COM3 standing for a missing device: the check names the device and the
// box to choose another one in; the instrument's device typed into the
// dialog's own device box is used by the next check at once.
TEST_F(ModbusAddressTest, DeviceTypedInTheDialogIsUsedAtOnce) {
  const QString missing = path(QStringLiteral("ttyACM9"));
  // Takes the place of the mapping made in SetUp, so COM3 now leads to a device file that does not
  // exist.
  SetComPortDevicePath(3, missing);
  WhenShown<FormH5> run([&](FormH5& d) {
    ASSERT_NE(d.portBox, nullptr);
    EXPECT_EQ(d.portBox->cboCOM->currentText(), QStringLiteral("3 (%1)").arg(missing));
    d.txtAddress[0]->setText(QStringLiteral("33"));
    d.cmdSearch[0]->click();
    // The failure may be told in a message box or in the dialog's label; the test accepts either,
    // as long as it names the device and the field to change it in.
    const QString failure = boxes.shown.empty() ? d.lblInfo[0]->text() : boxes.lastText();
    EXPECT_TRUE(failure.contains(missing)) << failure.toStdString();
    EXPECT_TRUE(failure.contains(QStringLiteral("im Feld \"Gerät\""))) << failure.toStdString();
    EXPECT_FALSE(d.cmdOK->isEnabled());
    boxes.clear();

    d.portBox->cboComDevice->setEditText(sim->SlavePath());
    // setEditText only changes the text. Qt emits editingFinished on Return or loss of focus, so
    // the test emits it by hand to have the entry taken over.
    emit d.portBox->cboComDevice->lineEdit()->editingFinished();
    EXPECT_EQ(d.portBox->cboCOM->currentText(), QStringLiteral("3 (%1)").arg(sim->SlavePath()));
    d.cmdSearch[0]->click();
    EXPECT_TRUE(d.cmdOK->isEnabled()) << d.lblInfo[0]->text().toStdString();
    d.cmdCancel->click();
  });
  mnuModbus_Click();
  EXPECT_TRUE(run.seen());
  // The device stays chosen although the dialog was left by Cancel, which concerns only the bus
  // address.
  EXPECT_EQ(ComPortDevicePath(3), sim->SlavePath());
}

// "Abbrechen" clicked while address 31 is probed ends the search after that
// probe; the dialog stays, and a second "Abbrechen" closes it without storing.
TEST_F(ModbusAddressTest, DialogCancelEndsTheSearchAfterTheCurrentProbe) {
  WhenShown<FormH5> run([this](FormH5& d) {
    d.tabMODBUS->SelectTab(QStringLiteral("B"));
    d.txtAddress[1]->setText(QStringLiteral("30"));
    d.txtAddress[2]->setText(QStringLiteral("40"));
    QPushButton* cancel = d.cmdCancel;
    // Both events are made here, on the thread of the window, because mapToGlobal asks the widget
    // for its position. They come from new since postEvent takes ownership of them and deletes
    // them after delivery.
    auto* press = new QMouseEvent(QEvent::MouseButtonPress, QPointF(5, 5), cancel->mapToGlobal(QPointF(5, 5)),
                                  Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    auto* release = new QMouseEvent(QEvent::MouseButtonRelease, QPointF(5, 5), cancel->mapToGlobal(QPointF(5, 5)),
                                    Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    bool progressShown = false;
    sim->WithResponder([&](SimResponder& r) {
      // The cast holds because SetUp gave the simulator an IskraWithHook.
      auto& d31 = static_cast<IskraWithHook&>(r);
      d31.hookAddress = 31;
      // Runs on the simulator's thread, where widgets must not be touched: postEvent may be called
      // from any thread, cancel->click() may not. Press goes before release, as a button clicks on
      // a release that follows its press.
      d31.hook = [cancel, press, release] {
        QCoreApplication::postEvent(cancel, press);
        QCoreApplication::postEvent(cancel, release);
      };
    });
    // The bar is hidden again when click() returns, so its visibility has to be noted while the
    // search is running.
    QObject::connect(d.ProgressBar1, &QProgressBar::valueChanged, &d, [&] {
      progressShown = progressShown || d.ProgressBar1->isVisible();
    });
    d.cmdSearch[1]->click();
    EXPECT_TRUE(progressShown);
    EXPECT_TRUE(d.ProgressBar1->isHidden());
    // The click arrives during the probe of 31, which is still carried out; 32 is not asked any
    // more, and 33, where the instrument would answer, is not reached.
    EXPECT_EQ(Probed(), (std::vector<int>{30, 31}));
    EXPECT_EQ(d.lblInfo[1]->text(), QStringLiteral("Suche bei Adresse 31 abgebrochen."));
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(d.cmdOK->isEnabled());
    EXPECT_TRUE(d.cmdSearch[1]->isEnabled());
    // With no search running, the same button now closes the dialog, which lets ShowDlg return.
    d.cmdCancel->click();
  });
  FormH5::ShowDlg();
  EXPECT_TRUE(run.seen());
  EXPECT_EQ(St().ModbusAddress, 5);
  EXPECT_FALSE(St().ProjectFlags.ProjectModified);
  ExpectProjectInstrumentKept();
}

}  // namespace

}  // namespace modbus_address_test_file
