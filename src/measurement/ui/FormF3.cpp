#include "measurement/ui/FormF3.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>

#include "core/Common.h"
#include "core/ProgramState.h"
#include "core/UiBridge.h"
#include "core/WaitCursor.h"
#include "core/ui/PageHostUi.h"
#include "core/ui/PageWidgetsUi.h"
#include "instruments/DeviceOperations.h"
#include "instruments/ui/DevicePageUi.h"
#include "measurement/SettingLists.h"
#include "measurement/ui/SettingListsUi.h"
#include "platform/ExchangeScope.h"
#include "platform/VbRuntime.h"
#include "platform/ui/ExchangeInputFilter.h"

FormF3::FormF3(QWidget* parent)
    : PageForm(3, QStringLiteral("FormF3"), QStringLiteral("Messgeräte - Konfiguration"), true, parent) {
  auto* g = new QGridLayout();
  int row = 0;
  cboSelect = new QComboBox(this);
  cboSelect->setObjectName(QStringLiteral("cboSelect"));
  g->addWidget(new QLabel(QStringLiteral("Auswahl:"), this), row, 0);
  g->addWidget(cboSelect, row++, 1, 1, 4);
  static const char* const kWiringCaptions[6] = {"Bezeichnung:", "Netz:", "U-Messung:", "I-Messung:", "P-Messung:", ""};
  for (int i = 0; i < 6; ++i) {
    auto* l = new QLabel(this);
    l->setObjectName(QStringLiteral("lblWiringtext_%1").arg(i));
    lblWiringtext[static_cast<size_t>(i)] = l;
    g->addWidget(new QLabel(QString::fromUtf8(kWiringCaptions[i]), this), row, 0);
    g->addWidget(l, row++, 1, 1, 4);
  }
  cboInterval = new QComboBox(this);
  cboInterval->setObjectName(QStringLiteral("cboInterval"));
  g->addWidget(new QLabel(QStringLiteral("Intervall [s]:"), this), row, 0);
  g->addWidget(cboInterval, row++, 1);
  g->addWidget(new QLabel(QStringLiteral("Status:"), this), row, 0);
  for (int i = 0; i < 3; ++i) {
    auto* led = new QLabel(this);
    led->setObjectName(QStringLiteral("shpLED_%1").arg(i));
    led->setFixedSize(14, 14);
    led->setAutoFillBackground(true);
    shpLED[static_cast<size_t>(i)] = led;
    g->addWidget(led, row, 1 + i);
  }
  cmdDiag = new QPushButton(QStringLiteral("Selbst&diagnose"), this);
  cmdDiag->setObjectName(QStringLiteral("cmdDiag"));
  g->addWidget(cmdDiag, row++, 4);

  g->addWidget(new QLabel(QStringLiteral("Messwandler (Hardware):"), this), row++, 0, 1, 5);
  static const char* const kTransCaptions[4] = {"U prim.", "U sek.", "I prim.", "I sek."};
  for (int k = 0; k < 4; ++k) {
    auto* caption = new QLabel(QString::fromUtf8(kTransCaptions[k]), this);
    caption->setObjectName(QStringLiteral("lblValDevTrans_%1").arg(k));
    lblValDevTrans[static_cast<size_t>(k)] = caption;
    auto* box = new QComboBox(this);
    box->setObjectName(QStringLiteral("cboDevTrans_%1").arg(k));
    box->setEditable(true);
    FillComboFromList(box, TransformerRatioListText(k));
    cboDevTrans[static_cast<size_t>(k)] = box;
    g->addWidget(caption, row + k / 2, (k % 2) * 2);
    g->addWidget(box, row + k / 2, (k % 2) * 2 + 1);
    connect(box->lineEdit(), &QLineEdit::editingFinished, this, [this, k] { StoreDevTrans(k); });
    connect(box, &QComboBox::activated, this, [this, k] { StoreDevTrans(k); });
  }
  for (int i = 0; i < 2; ++i) {
    auto* l = new QLabel(this);
    l->setObjectName(QStringLiteral("lblDevTrans_%1").arg(i));
    lblDevTrans[static_cast<size_t>(i)] = l;
    g->addWidget(l, row + i, 4);
  }
  row += 2;
  for (int i = 0; i < 2; ++i) {
    auto* b = new QPushButton(i == 0 ? QStringLiteral("Von Messgerät lesen") : QStringLiteral("In Messgerät speichern"), this);
    b->setObjectName(QStringLiteral("cmdDevTrans_%1").arg(i));
    cmdDevTrans[static_cast<size_t>(i)] = b;
    g->addWidget(b, row, i * 2, 1, 2);
    connect(b, &QPushButton::clicked, this, [this, i] { cmdDevTrans_Click(i); });
  }
  cmdReset = new QPushButton(QStringLiteral("Zähler zurücksetzen"), this);
  cmdReset->setObjectName(QStringLiteral("cmdReset"));
  g->addWidget(cmdReset, row++, 4);
  Body()->addLayout(g);
  Body()->addStretch(1);

  // activated: only a choice of the user, not the filling of the list.
  connect(cboSelect, &QComboBox::activated, this, [this] { cboSelect_Click(); });
  cboInterval->setEditable(true);
  connect(cboInterval->lineEdit(), &QLineEdit::editingFinished, this, [this] { cboInterval_LostFocus(); });
  connect(cmdDiag, &QPushButton::clicked, this, [this] { cmdDiag_Click(); });
  connect(cmdReset, &QPushButton::clicked, this, [this] { cmdReset_Click(); });
  // The page talks to the instrument: its window stays alive during the
  // exchanges, and input made meanwhile is dropped.
  AttachExchangeWindow(this);
}

void FormF3::InitPage(int) {
  auto& s = St();
  // Setting the page up never marks the project modified.
  const bool modified = s.ProjectFlags.ProjectModified;
  cboSelect->clear();
  FillDeviceCombo(cboSelect);
  SelectMeasurementDevice(cboSelect);
  s.OnlineSampleState.SampleStatus = QStringLiteral("NNNN");
  ShowDeviceState();
  cboInterval->clear();
  cboInterval->setEditText(NumberToLocalText(s.Interval));
  ShowDeviceTransformer();
  ApplySelectedDevice(this);
  s.ProjectFlags.ProjectModified = modified;
  cmdDiag->setFocus();
}

void FormF3::cboSelect_Click() { ChangeMeasurementDevice(this); }

void FormF3::cboInterval_LostFocus() {
  auto& s = St();
  double v = vb::Val(ToPointDecimal(cboInterval->currentText()));
  if (v <= 0) v = 1;
  v = vb::Int(v);
  QString text = NumberToLocalText(v);
  cboInterval->setEditText(text);
  const double minimum = cboInterval->count() > 0 ? vb::Val(ToPointDecimal(cboInterval->itemText(0))) : 1;
  if (!CheckRange(text, minimum, 60)) {
    cboInterval->setFocus();
    return;
  }
  if (v != s.Interval) {
    s.Interval = v;
    s.ProjectFlags.ProjectModified = true;
  }
}

void FormF3::EnableF3Settings(int flag) {
  const bool on = flag == 1;
  for (QWidget* w : {static_cast<QWidget*>(cboSelect), static_cast<QWidget*>(cboInterval),
                     static_cast<QWidget*>(cmdDiag)})
    w->setEnabled(on);
}

void FormF3::ShowDeviceTransformer() {
  const auto& s = St();
  const double values[4] = {s.DevTransPrim[0], s.DevTransSec[0], s.DevTransPrim[1], s.DevTransSec[1]};
  for (int k = 0; k < 4; ++k) cboDevTrans[static_cast<size_t>(k)]->setEditText(NumberToLocalText(values[k]));
  for (int i = 0; i < 2; ++i)
    lblDevTrans[static_cast<size_t>(i)]->setText(NumberToLocalText(s.DevTransPrim[i]) + QStringLiteral(" / ") +
                                                 NumberToLocalText(s.DevTransSec[i]));
}

void FormF3::StoreDevTrans(int k) {
  auto& s = St();
  double v = vb::Val(ToPointDecimal(cboDevTrans[static_cast<size_t>(k)]->currentText()));
  if (v <= 0) v = 1;
  const int j = k / 2;
  if (k % 2 == 0) s.DevTransPrim[j] = v;
  else s.DevTransSec[j] = v;
  for (double& sec : s.DevTransSec)
    if (sec == 0) sec = 1;
  ShowDeviceTransformer();
}

void FormF3::cmdDiag_Click() {
  clsWaitCursor wait;
  wait.Show();
  St().MeasurementDevice = cboSelect->currentText();
  Ui().LockMainMenus(false);
  EnableF3Settings(0);
  SetNavButtons(this, false);
  SetLed(3, LedDiagnosing);
  repaint();
  {
    ExchangeScope exchange;
    ConnectDevice();
  }
  ShowDeviceTransformer();
  SetNavButtons(this, true);
  Ui().LockMainMenus(true);
  EnableF3Settings(1);
}

void FormF3::cmdDevTrans_Click(int index) {
  if (!St().OnlineSampleState.DeviceIdentified) return;
  clsWaitCursor wait;
  wait.Show();
  SetNavButtons(this, false);
  Ui().EnableF3DeviceControls(false);
  {
    ExchangeScope exchange;
    TransferDeviceTransformers(int16_t(index));
  }
  ShowDeviceTransformer();
  SetNavButtons(this, true);
  Ui().EnableF3DeviceControls(true);
}

void FormF3::cmdReset_Click() {
  if (!St().OnlineSampleState.DeviceIdentified) return;
  clsWaitCursor wait;
  wait.Show();
  SetNavButtons(this, false);
  Ui().EnableF3ResetButton(false);
  {
    ExchangeScope exchange;
    ResetDeviceCounters();
  }
  SetNavButtons(this, true);
  Ui().EnableF3ResetButton(true);
}

void InitPageF3(int arg) {
  if (auto* f = LoadedPage<FormF3>(3)) f->InitPage(arg);
}
