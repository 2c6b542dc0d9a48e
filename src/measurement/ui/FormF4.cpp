#include "measurement/ui/FormF4.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QTimer>

#include "core/LangText.h"
#include "core/PageWidgets.h"
#include "core/ProgramState.h"
#include "core/ui/PageHostUi.h"
#include "instruments/DeviceOperations.h"
#include "measurement/OnlineRun.h"
#include "measurement/ui/OnlineRunF4.h"
#include "platform/ui/ExchangeInputFilter.h"
#include "platform/ui/Grid.h"

std::vector<ValueGridColumn> ColumnListFromOrder() {
  std::vector<ValueGridColumn> out;
  for (int16_t code : St().ColumnOrder) out.push_back({code, true, code >= 0 && code < QuantityCount});
  return out;
}

FormF4::FormF4(QWidget* parent)
    : PageForm(4, QStringLiteral("FormF4"), QStringLiteral("Messen über Schnittstelle"), true, parent) {
  Timer1 = new TickTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setTimerType(Qt::PreciseTimer);
  Timer1->setInterval(50);
  auto* row = new QHBoxLayout();
  cmdSTART = new QPushButton(LT(u"CommonWords", 13) + u' ' + LT(u"CommonWords", 8), this);
  cmdSTART->setObjectName(QStringLiteral("cmdSTART"));
  cmdDrop = new QPushButton(QStringLiteral("Messwerte verwerfen"), this);
  cmdDrop->setObjectName(QStringLiteral("cmdDrop"));
  cmdInfo = new QPushButton(QStringLiteral("?"), this);
  cmdInfo->setObjectName(QStringLiteral("cmdInfo"));
  shpLED = new QLabel(this);
  shpLED->setObjectName(QStringLiteral("shpLED"));
  shpLED->setFixedSize(14, 14);
  shpLED->setAutoFillBackground(true);
  row->addWidget(cmdSTART);
  row->addWidget(cmdDrop);
  row->addWidget(cmdInfo);
  row->addWidget(shpLED);
  for (int i = 0; i < 2; ++i) {
    auto* l = new QLabel(this);
    l->setObjectName(QStringLiteral("lblDevTrans_%1").arg(i));
    lblDevTrans[static_cast<size_t>(i)] = l;
    row->addWidget(l);
  }
  row->addStretch(1);
  Body()->addLayout(row);
  AddValueGridControls();
  auto* scheduleRow = new QHBoxLayout();
  lblScheduledMeasurements = new QLabel(LT(u"OnlineTexts", u"ScheduledSeries"), this);
  lblScheduledMeasurements->setObjectName(QStringLiteral("lblScheduledMeasurements"));
  picTimer = new QLabel(QStringLiteral("\u23F1"), this);
  picTimer->setObjectName(QStringLiteral("picTimer"));
  picTimer->setToolTip(LT(u"OnlineTexts", u"TimedSeries"));
  picTimer->hide();
  scheduleRow->addWidget(lblScheduledMeasurements);
  scheduleRow->addWidget(picTimer);
  scheduleRow->addStretch(1);
  Body()->addLayout(scheduleRow);
  flxTimeControl = new KGrid(this);
  flxTimeControl->setObjectName(QStringLiteral("flxTimeControl"));
  flxTimeControl->setMaximumHeight(4 * 20);
  Body()->addWidget(flxTimeControl);
  Online = std::make_unique<OnlineRunF4>(*this);
  connect(Timer1, &QTimer::timeout, this, [this] { Online->Run().Tick(); });
  connect(cmdSTART, &QPushButton::clicked, this, [this] { Online->Run().StartStopClicked(); });
  // A click in the schedule only restores the highlight of the current series.
  connect(flxTimeControl, &QTableWidget::cellClicked, this,
          [this](int, int) { Online->Run().Control().HighlightOnlineSetRow(1); });
  if (auto* engine = findChild<QComboBox*>(QStringLiteral("cboEngine")))
    connect(engine, &QComboBox::activated, this, [this, engine](int i) {
      if (i >= 0) Online->Run().SelectedMethod = int16_t(engine->itemData(i).toInt());
    });
  // The page talks to the instrument: its window stays alive during the
  // exchanges. The run button is the stop while a run lasts (the page talks
  // to the instrument only then): a click on it is taken after the exchange.
  AttachExchangeWindow(this);
  AddEndOperationControl(cmdSTART);
}

FormF4::~FormF4() {
  Timer1->stop();
}

void FormF4::InitPage(int) {
  auto& s = St();
  Timer1->stop();
  if (s.Interval < 1) s.Interval = 1;
  InitQuantityScales();
  FillEngineCombo(this);
  DrawScaleBar(this, true);
  SetupValueGrids(this, ColumnListFromOrder());
  ShowDeviceState();
  Online->InitOnlineTimeControl();
}

void InitPageF4(int arg) {
  if (auto* f = LoadedPage<FormF4>(4)) f->InitPage(arg);
}
