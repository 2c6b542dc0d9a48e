#include "measurement/ui/FormF4.h"

#include <QHBoxLayout>
#include <QTimer>

#include "core/LangText.h"
#include "core/PageWidgets.h"
#include "core/ProgramState.h"
#include "core/ui/PageHostUi.h"
#include "instruments/DeviceOperations.h"

std::vector<ValueGridColumn> ColumnListFromOrder() {
  std::vector<ValueGridColumn> out;
  for (int16_t code : St().ColumnOrder) out.push_back({code, true, code >= 0 && code < QuantityCount});
  return out;
}

FormF4::FormF4(QWidget* parent)
    : PageForm(4, QStringLiteral("FormF4"), QStringLiteral("Messen über Schnittstelle"), true, parent) {
  Timer1 = new QTimer(this);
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
}

void FormF4::InitPage(int) {
  auto& s = St();
  if (s.Interval < 1) s.Interval = 1;
  InitQuantityScales();
  FillEngineCombo(this);
  DrawScaleBar(this, true);
  SetupValueGrids(this, ColumnListFromOrder());
  ShowDeviceState();
}

void InitPageF4(int arg) {
  if (auto* f = LoadedPage<FormF4>(4)) f->InitPage(arg);
}
