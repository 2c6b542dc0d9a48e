#include "machine/ui/FormF10.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QTimer>

#include "core/Common.h"
#include "core/LangText.h"
#include "core/ProgramState.h"
#include "core/UiBridge.h"
#include "core/WaitCursor.h"
#include "core/ui/PageHostUi.h"
#include "instruments/DeviceOperations.h"
#include "instruments/ui/DevicePageUi.h"
#include "instruments/ui/PortBoxUi.h"
#include "instruments/ui/FormH7.h"
#include "machine/MachinePage.h"
#include "platform/ExchangeScope.h"
#include "platform/ui/ExchangeInputFilter.h"

FormF10::FormF10(QWidget* parent)
    : PageForm(10, QStringLiteral("FormF10"), QStringLiteral("Motor/Generator - Datenbank"), true, parent) {
  Timer1 = new TickTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setTimerType(Qt::PreciseTimer);
  auto* g = new QGridLayout();
  cboSelect = new QComboBox(this);
  cboSelect->setObjectName(QStringLiteral("cboSelect"));
  g->addWidget(cboSelect, 0, 0, 1, 3);
  cboInterval = new QComboBox(this);
  cboInterval->setObjectName(QStringLiteral("cboInterval"));
  cboInterval->setEditable(true);
  g->addWidget(cboInterval, 0, 3);
  portBox = new ComPortBox(this);
  cboCOM = portBox->cboCOM;
  g->addWidget(new QLabel(LT(u"TransformerTexts", 32) + u':', this), 7, 0);
  g->addWidget(portBox, 7, 1, 1, 3);
  cmdSetup = new QPushButton(QStringLiteral("Selbsttest"), this);
  cmdSetup->setObjectName(QStringLiteral("cmdSetup"));
  g->addWidget(cmdSetup, 1, 0);
  cmdNoLoad = new QPushButton(LT(u"MachineTexts", 24), this);
  cmdNoLoad->setObjectName(QStringLiteral("cmdNoLoad"));
  g->addWidget(cmdNoLoad, 1, 1);
  for (int i = 0; i < 3; ++i) {
    auto* led = new QLabel(this);
    led->setObjectName(QStringLiteral("shpLED_%1").arg(i));
    led->setFixedSize(14, 14);
    led->setAutoFillBackground(true);
    shpLED[static_cast<size_t>(i)] = led;
    g->addWidget(led, 2, i);
  }
  for (int i = 0; i < 2; ++i) {
    auto* l = new QLabel(this);
    l->setObjectName(QStringLiteral("lblDevTrans_%1").arg(i));
    lblDevTrans[static_cast<size_t>(i)] = l;
    g->addWidget(l, 3, i);
    auto* b = new QPushButton(i == 0 ? QStringLiteral("Anschluss") : QStringLiteral("Info"), this);
    b->setObjectName(QStringLiteral("cmdInfo_%1").arg(i));
    cmdInfo[static_cast<size_t>(i)] = b;
    g->addWidget(b, 4, i);
  }
  const QString editCaptions[3] = {LT(u"CommonWords", 4), QStringLiteral("Bearbeiten"), QStringLiteral("Löschen")};
  for (int i = 0; i < 3; ++i) {
    auto* b = new QPushButton(editCaptions[i], this);
    b->setObjectName(QStringLiteral("cmdEdit_%1").arg(i));
    cmdEdit[static_cast<size_t>(i)] = b;
    g->addWidget(b, 5, i);
  }
  cmdDatabase = new QPushButton(LT(u"CommonWords", 22) + QStringLiteral("..."), this);
  cmdDatabase->setObjectName(QStringLiteral("cmdDatabase"));
  g->addWidget(cmdDatabase, 6, 0);
  Body()->addLayout(g);
  Body()->addStretch(1);
  // activated: only a choice of the user, not the filling of the list.
  connect(cboSelect, &QComboBox::activated, this, [this] { cboSelect_Click(); });
  connect(cmdSetup, &QPushButton::clicked, this, [this] { cmdSetup_Click(); });
  // The wiring of the instrument chosen in the list.
  connect(cmdInfo[0], &QPushButton::clicked, this, [this] { FormH7::ShowWiring(cboSelect->currentText()); });
  // The page talks to the instrument: its window stays alive during the
  // exchanges. The no-load button is the cancel while the no-load run lasts
  // (during the diagnosis it is disabled): a click on it is taken after the
  // exchange.
  AttachExchangeWindow(this);
  AddEndOperationControl(cmdNoLoad);
}

void FormF10::InitPage(int) {
  // While the page is shown, panel 3 names the motor database.
  Ui().SetStatusPanelText(3, LT(u"CommonWords", 22) + QStringLiteral(": ") +
                                 QFileInfo(St().MotorDbPath).fileName());
  // The instrument block; setting it up never marks the project modified.
  auto& s = St();
  const bool modified = s.ProjectFlags.ProjectModified;
  cboSelect->clear();
  FillDeviceCombo(cboSelect);
  SelectMeasurementDevice(cboSelect);
  cboInterval->clear();
  cboInterval->setEditText(NumberToLocalText(s.Interval));
  ApplySelectedDevice(this);
  portBox->ShowPort();
  SetLed(10, LedNoState);
  ShowDeviceState();
  s.ProjectFlags.ProjectModified = modified;
}

void FormF10::cboSelect_Click() { ChangeMeasurementDevice(this); }

void FormF10::cmdSetup_Click() {
  clsWaitCursor wait;
  wait.Show();
  SetLed(10, LedDiagnosing);
  Ui().SetMotorDataOnlineMode(false, QStringLiteral("Setup"));
  repaint();
  {
    // Input made during the diagnosis is dropped, not run after it.
    ExchangeScope exchange;
    ConnectDevice();
  }
  Ui().SetMotorDataOnlineMode(true, QStringLiteral("Setup"));
}

void FormF10::OnUnload() {
  Timer1->stop();
  LeaveMachinePage();
}

void ShowMotorDataWindow(int arg) {
  if (auto* f = LoadedPage<FormF10>(10)) f->InitPage(arg);
}
