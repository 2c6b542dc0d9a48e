#include "measurement/ui/FormF4.h"

#include <QEvent>
#include <QComboBox>
#include <QPainter>
#include <QPixmap>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

#include "core/Common.h"
#include "core/GraphColours.h"
#include "core/LangText.h"
#include "core/PageWidgets.h"
#include "core/ProgramState.h"
#include "core/QuantityCatalogue.h"
#include "core/Symbols.h"
#include "core/PageSignals.h"
#include "core/ui/ControlUtilsUi.h"
#include "instruments/DeviceOperations.h"
#include "instruments/IntervalLimits.h"
#include "instruments/ui/FormH7.h"
#include "measurement/InstrumentPage.h"
#include "measurement/NetConfiguration.h"
#include "measurement/OnlineGridF4.h"
#include "measurement/OnlineRun.h"
#include "measurement/ui/OnlineChartUi.h"
#include "platform/DialogService.h"
#include "platform/MessageBoxService.h"
#include "platform/ui/ExchangeInputFilter.h"
#include "platform/ui/Grid.h"
#include "platform/ui/TabStrip.h"
#include "store/ProjectDb.h"
#include "store/SetAccess.h"
#include "store/SetGridPaging.h"
#include "store/ui/SetGridRoom.h"
#include <QLabel>
#include "core/TimeSchedule.h"
#include "measurement/ui/TimeGridUi.h"
#include "measurement/ui/ValueGridUi.h"
#include "platform/ui/Canvas.h"

namespace {

constexpr const char* kF4Tabs[4] = {"A", "B", "C", "D"};

QString Symbol(int q) { return St().SymbolSet ? St().SymbolSet->Symbol(int16_t(q)) : QString(); }
QString SymbolWithUnit(int q) { return St().SymbolSet ? St().SymbolSet->SymbolWithUnit(int16_t(q)) : QString(); }

}  // namespace

std::vector<ValueGridColumn> ColumnListFromOrder() {
  std::vector<ValueGridColumn> out;
  for (int16_t code : St().ColumnOrder) out.push_back({code, true, code >= 0 && code < QuantityCount});
  return out;
}

namespace {
// The icon of a timed series: a small clock face at ten past ten.
QPixmap TimerIcon(const QColor& colour) {
  QPixmap pm(14, 14);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(colour, 1.2));
  p.drawEllipse(QRectF(1, 1, 12, 12));
  p.drawLine(QPointF(7, 7), QPointF(7, 3.5));
  p.drawLine(QPointF(7, 7), QPointF(10, 8.5));
  return pm;
}

// Keeps the live table's columns at a fifth of its width: the width is
// known only once the table is shown, and changes with the window.
class LiveTableWidthFilter : public QObject {
 public:
  explicit LiveTableWidthFilter(KGrid* grid) : QObject(grid), grid_(grid) {}
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o == grid_ && (e->type() == QEvent::Show || e->type() == QEvent::Resize)) FitLiveTableColumnsF4(*grid_);
    return QObject::eventFilter(o, e);
  }

 private:
  KGrid* grid_;
};
}  // namespace

FormF4::FormF4(QWidget* parent)
    : PageForm(4, QStringLiteral("FormF4"), LT(u"OnlinePageLabels", 1), true, parent) {
  Timer1 = new TickTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setTimerType(Qt::PreciseTimer);
  Timer1->setInterval(50);

  tabPage = new KTabStrip(this);
  tabPage->setObjectName(QStringLiteral("tabPage"));
  for (int t = 0; t < 4; ++t) tabPage->AddTab(QString::fromLatin1(kF4Tabs[t]), LT(u"OnlinePageLabels", 2 + t));
  Body()->addWidget(tabPage, 1);
  fraInvisible = {BuildSettingsTab(), BuildValuesTab(), BuildMachineTab(), BuildOverviewTab()};
  for (int t = 0; t < 4; ++t) {
    fraInvisible[size_t(t)]->setObjectName(QStringLiteral("fraInvisible_%1").arg(t));
    FitPageToMainWindow(tabPage, QString::fromLatin1(kF4Tabs[t]), fraInvisible[size_t(t)]);
  }
  const QStringList shown = OnlinePageTabKeys(St().iNetConfIndex);
  for (int t = 0; t < 4; ++t)
    if (!shown.contains(QString::fromLatin1(kF4Tabs[t]))) RemoveTab(tabPage, QString::fromLatin1(kF4Tabs[t]));
  connect(tabPage, &KTabStrip::tabClicked, this, [this](const QString&) { ShowTabFrame(tabPage, QString()); });
  ShowTabFrame(tabPage, QStringLiteral("B"));

  auto* runRow = new QHBoxLayout();
  cmdSTART = new QPushButton(LT(u"CommonWords", 13) + u' ' + LT(u"CommonWords", 8), this);
  cmdSTART->setObjectName(QStringLiteral("cmdSTART"));
  shpLED = NamedLabel(this, QStringLiteral("shpLED"));
  shpLED->setFixedSize(14, 14);
  shpLED->setAutoFillBackground(true);
  runRow->addWidget(cmdSTART);
  runRow->addWidget(shpLED);
  runRow->addStretch(1);
  Body()->addLayout(runRow);
  LayoutGrids();
  // The value grid shares the tab's height with the chart; the sets it
  // holds beyond its least rows are shown from the first visible set on. A
  // grid that showed the newest sets with its old rows shows them with its
  // new ones and goes on following the run.
  new SetGridRoom(flxvalues, ScrollFlex, 0, 0, [this] {
    if (!Online || flxvalues->Rows() < 1 || St().SetViewState.SetCount < 1) return;
    RefitOnlineGrid(Online->Grid(), newestShown_);
  });

  Online = std::make_unique<OnlineRunF4>(*this);
  connect(Timer1, &QTimer::timeout, this, [this] {
    // What the user does while the tick reads the instrument runs after the
    // tick, in its order, unless the tick has ended the run; so does the
    // landing of a handle drag begun before the tick and released during it.
    KeptClicksTick clicks;
    Online->Run().Tick();
    if (!Online->Run().Active()) clicks.Drop();
  });
  connect(cmdSTART, &QPushButton::clicked, this, [this] {
    // The stop talks to the instrument as a tick does, and keeps what the
    // user does meanwhile for after it the same way.
    if (!Online->Run().Active()) {
      Online->Run().StartStopClicked();
      return;
    }
    KeptClicksTick keep;
    Online->Run().StartStopClicked();
  });
  connect(cmdDrop, &QPushButton::clicked, this, [this] { cmdDrop_Click(); });
  connect(cmdInfo, &QPushButton::clicked, this, [this] { FormH7::ShowWiring(St().MeasurementDevice, this); });
  // A click in the schedule only restores the highlight of the current series.
  connect(flxTimeControl, &QTableWidget::cellClicked, this,
          [this](int, int) { Online->Run().Control().HighlightOnlineSetRow(1); });
  connect(cboEngine, &QComboBox::activated, this, [this](int i) { cboEngine_Click(i); });
  connect(ScrollFlex, &QScrollBar::valueChanged, this, [this](int v) { ScrollFlex_Change(v); });
  // The header follows the first visible column of the values and back; the
  // mouse over the grids goes to the page's handlers.
  LinkValueGrids(flxHeader, flxvalues,
                 {[this](int row, int col) { flxHeader_MouseMove(row, col); },
                  [this](int row, int col) { flxvalues_MouseMove(row, col); },
                  [this](Qt::MouseButton b, int row, int col) { flxHeader_MouseUp(b, row, col); }});
  // The wheel over the header pages the sets as over the values and their
  // scroll bar.
  PageSetsByWheel(flxHeader, ScrollFlex);
  // The page talks to the instrument: its window stays alive during the
  // exchanges. The run button is the stop while a run lasts (the page talks
  // to the instrument only then): a click on it is taken after the exchange.
  AttachExchangeWindow(this);
  AddEndOperationControl(cmdSTART);
}

FormF4::~FormF4() {
  Timer1->stop();
}

void FormF4::showEvent(QShowEvent* e) {
  PageForm::showEvent(e);
  AddKeptDragControl(ScrollFlex);
}

void FormF4::hideEvent(QHideEvent* e) {
  RemoveKeptDragControl(ScrollFlex);
  PageForm::hideEvent(e);
}

QWidget* FormF4::BuildSettingsTab() {
  auto* frame = new QWidget(tabPage->ClientArea());
  auto* box = new QVBoxLayout(frame);
  auto* g = new QGridLayout();
  int row = 0;
  g->addWidget(NamedLabel(frame, QStringLiteral("lblDevice"), LT(u"WiringTexts", 2) + u':'), row, 0);
  lblDeviceName = NamedLabel(frame, QStringLiteral("lblDeviceName"));
  g->addWidget(lblDeviceName, row, 1, 1, 2);
  cmdInfo = new QPushButton(QStringLiteral("?"), frame);
  cmdInfo->setObjectName(QStringLiteral("cmdInfo"));
  g->addWidget(cmdInfo, row++, 3, Qt::AlignLeft);

  g->addWidget(NamedLabel(frame, QStringLiteral("lblTransformer"), LT(u"OnlinePageLabels", 6)), row, 0);
  g->addWidget(new QLabel(LT(u"TransformerTexts", 36), frame), row, 1);
  g->addWidget(new QLabel(LT(u"TransformerTexts", 37), frame), row++, 2);
  for (int i = 0; i < 2; ++i) {
    const QString name = i == 0 ? QStringLiteral("lblU_0") : QStringLiteral("lblI_0");
    g->addWidget(NamedLabel(frame, name, LT(u"TransformerTexts", 40) + (i == 0 ? QStringLiteral(" U") : QStringLiteral(" I"))), row, 0);
    lblTrans[size_t(i)] = NamedLabel(frame, QStringLiteral("lblTrans_%1").arg(i));
    lblDevTrans[size_t(i)] = NamedLabel(frame, QStringLiteral("lblDevTrans_%1").arg(i), QStringLiteral("-"));
    g->addWidget(lblTrans[size_t(i)], row, 1);
    g->addWidget(lblDevTrans[size_t(i)], row++, 2);
  }

  g->addWidget(NamedLabel(frame, QStringLiteral("lblStartTrigger"), LT(u"OnlinePageLabels", 7)), row++, 0);
  for (int i = 0; i < 2; ++i) {
    g->addWidget(new QLabel(SymbolWithUnit(i) + u':', frame), row, 0);
    lblTrigger[size_t(i)] = NamedLabel(frame, QStringLiteral("lblTrigger_%1").arg(i));
    g->addWidget(lblTrigger[size_t(i)], row++, 1);
  }
  g->addWidget(NamedLabel(frame, QStringLiteral("lblBeep"), LT(u"OnlinePageLabels", u"Beep")), row, 0);
  lblTakt = NamedLabel(frame, QStringLiteral("lblTakt"));
  g->addWidget(lblTakt, row++, 1);
  g->addWidget(NamedLabel(frame, QStringLiteral("lblt"), LT(u"CommonWords", 16) + QStringLiteral(" [s]:")), row, 0);
  lblInterval = NamedLabel(frame, QStringLiteral("lblInterval"));
  g->addWidget(lblInterval, row++, 1);
  g->setColumnStretch(4, 1);
  // Rows of one line of text each, close together: the tab has the height
  // of a small main window's page.
  g->setVerticalSpacing(2);
  box->addLayout(g);

  auto* scheduleRow = new QHBoxLayout();
  lblScheduledMeasurements =
      NamedLabel(frame, QStringLiteral("lblScheduledMeasurements"), LT(u"OnlinePageLabels", 13));
  picTimer = NamedLabel(frame, QStringLiteral("picTimer"), QString());
  picTimer->setPixmap(TimerIcon(picTimer->palette().color(QPalette::WindowText)));
  picTimer->setToolTip(LT(u"OnlineTexts", u"TimedSeries"));
  picTimer->hide();
  scheduleRow->addWidget(lblScheduledMeasurements);
  scheduleRow->addWidget(picTimer);
  scheduleRow->addStretch(1);
  box->addLayout(scheduleRow);
  flxTimeControl = new KGrid(frame);
  flxTimeControl->setObjectName(QStringLiteral("flxTimeControl"));
  flxTimeControl->setMaximumHeight(4 * 20);
  box->addWidget(flxTimeControl);

  auto* counters = new QGridLayout();
  counters->addWidget(
      NamedLabel(frame, QStringLiteral("lblCurrentMeasurement"), LT(u"OnlinePageLabels", 8)), 0, 0, 1, 2);
  for (int i = 0; i < 3; ++i) {
    lblTitles[size_t(i)] = NamedLabel(frame, QStringLiteral("lblTitles_%1").arg(i), LT(u"OnlinePageLabels", 12 - i));
    counters->addWidget(lblTitles[size_t(i)], 1 + i, 0);
  }
  for (int i = 0; i < 3; ++i) {
    lblCount[size_t(i)] = NamedLabel(frame, QStringLiteral("lblCount_%1").arg(i));
    counters->addWidget(lblCount[size_t(i)], 1 + i, 1);
  }
  counters->setColumnStretch(2, 1);
  counters->setVerticalSpacing(2);
  box->addLayout(counters);
  cmdDrop = new QPushButton(LT(u"OnlinePageLabels", u"Drop"), frame);
  cmdDrop->setObjectName(QStringLiteral("cmdDrop"));
  box->addWidget(cmdDrop, 0, Qt::AlignLeft);
  box->addStretch(1);
  return frame;
}

QWidget* FormF4::BuildValuesTab() {
  auto* frame = new QWidget(tabPage->ClientArea());
  auto* box = new QVBoxLayout(frame);
  AddValueGridControls(box, flxHeader, flxvalues, ScrollFlex, cboEngine);
  lblEngineExtra = NamedLabel(frame, QStringLiteral("lblEngineExtra"), LT(u"OnlinePageLabels", 14));
  lblEngineExtra->hide();
  // "nur Anzeige:" stands right before the method combo; the time at the
  // left edge of the chart right under the chart.
  for (int i = 0; i < box->count(); ++i) {
    auto* sub = qobject_cast<QBoxLayout*>(box->itemAt(i)->layout());
    if (!sub) continue;
    const int at = sub->indexOf(cboEngine);
    if (at >= 0) sub->insertWidget(at, lblEngineExtra, 0, Qt::AlignTop);
  }
  lblCount[3] = NamedLabel(frame, QStringLiteral("lblCount_3"));
  box->insertWidget(1, lblCount[3]);
  return frame;
}

QWidget* FormF4::BuildMachineTab() {
  auto* frame = new QWidget(tabPage->ClientArea());
  auto* g = new QGridLayout(frame);
  int row = 0;
  g->addWidget(NamedLabel(frame, QStringLiteral("lblEngine_0"), LT(u"MachineTexts", 16)), row++, 0, 1, 2);
  lblComment = NamedLabel(frame, QStringLiteral("lblComment"));
  lblComment->setWordWrap(true);
  g->addWidget(lblComment, row++, 0, 1, 2);
  g->addWidget(NamedLabel(frame, QStringLiteral("lblEngine_1"), LT(u"MachineTexts", 6) + u':'), row, 0);
  lblEnData[0] = NamedLabel(frame, QStringLiteral("lblEnData_0"));
  g->addWidget(lblEnData[0], row++, 1);
  g->addWidget(NamedLabel(frame, QStringLiteral("lblEngine_11"), LT(u"MachineTexts", 3)), row++, 0, 1, 2);
  // Pmech in kW, then U, M, n, I, eta and cosphi as the quantity catalogue
  // names them.
  const QString captions[6] = {SymbolWithUnit(0), SymbolWithUnit(8), SymbolWithUnit(7),
                               SymbolWithUnit(1), SymbolWithUnit(10), SymbolWithUnit(6)};
  g->addWidget(new QLabel(Symbol(9) + QStringLiteral(" [kW]:"), frame), row, 0);
  lblEnData[1] = NamedLabel(frame, QStringLiteral("lblEnData_1"));
  g->addWidget(lblEnData[1], row++, 1);
  for (int i = 0; i < 6; ++i) {
    g->addWidget(new QLabel(captions[i] + u':', frame), row, 0);
    lblEnData[size_t(2 + i)] = NamedLabel(frame, QStringLiteral("lblEnData_%1").arg(2 + i));
    g->addWidget(lblEnData[size_t(2 + i)], row++, 1);
  }
  g->addWidget(NamedLabel(frame, QStringLiteral("lblEngine_9"), LT(u"MachineParamLabels", 1) + u':'), row, 0);
  lblEnData[8] = NamedLabel(frame, QStringLiteral("lblEnData_8"));
  g->addWidget(lblEnData[8], row++, 1);
  g->addWidget(new QLabel(LT(u"MachineParamLabels", 2) + QStringLiteral(" [Ohm]:"), frame), row, 0);
  lblEnData[9] = NamedLabel(frame, QStringLiteral("lblEnData_9"));
  g->addWidget(lblEnData[9], row++, 1);
  g->addWidget(NamedLabel(frame, QStringLiteral("lblMethodLabel"), LT(u"MachineTexts", 41) + u':'), row, 0);
  lblMethod = NamedLabel(frame, QStringLiteral("lblMethod"));
  g->addWidget(lblMethod, row++, 1);
  g->setRowStretch(row, 1);
  g->setColumnStretch(2, 1);
  return frame;
}

QWidget* FormF4::BuildOverviewTab() {
  auto* frame = new QWidget(tabPage->ClientArea());
  auto* box = new QVBoxLayout(frame);
  flxExtraValues = new KGrid(frame);
  flxExtraValues->setObjectName(QStringLiteral("flxExtraValues"));
  flxExtraValues->installEventFilter(new LiveTableWidthFilter(flxExtraValues));
  box->addWidget(flxExtraValues);
  box->addStretch(1);
  return frame;
}

void FormF4::LayoutGrids() {
  LayoutValueGrids(this, St().SetViewState.VisibleRows[0]);
  // Its least height, not a fixed one; the scroll bar as high as its rows.
  flxvalues->setMaximumHeight(QWIDGETSIZE_MAX);
  if (auto* room = flxvalues->findChild<SetGridRoom*>(QString(), Qt::FindDirectChildrenOnly)) room->Fit();
  // The live table shows its heading row and all 17 quantities.
  const int h = flxExtraValues->verticalHeader()->defaultSectionSize();
  flxExtraValues->setMinimumHeight(18 * h + 2 * flxExtraValues->frameWidth());
}

void FormF4::InitPage(int) {
  auto& s = St();
  Timer1->stop();
  const bool modified = s.ProjectFlags.ProjectModified;
  // Never faster than once per second; a project saved with an interval its
  // instrument cannot keep (one from before its smallest interval was raised)
  // runs at that smallest interval. The interval of stored sets stays.
  s.Interval = IntervalAtSetUp(s.MeasurementDevice, s.Interval, IntervalHeldBySets());
  const OnlineSettingsTexts t = OnlineSettingsLabelTexts();
  lblTakt->setText(t.beep);
  lblInterval->setText(t.interval);
  lblDeviceName->setText(t.device);
  for (size_t i = 0; i < 2; ++i) {
    lblTrigger[i]->setText(t.trigger[i]);
    lblTrans[i]->setText(t.trans[i]);
    lblDevTrans[i]->setText(QStringLiteral("-"));
  }
  InitQuantityScales();
  ShowMachineDataF4();
  DrawScaleBar(this, true);
  ShowDeviceState();
  SetupGridF4();
  LayoutGrids();
  if (RefreshSetCountWhenChanged()) {
    s.SetViewState.FirstVisibleSet[0] = 1;
    FillGridF4();
  }
  InitSetScrollBar(Online->Grid().ScrollBar(), 0, GridRows(0), GridRows(0));
  if (s.iNetConfIndex == 4 || s.iNetConfIndex == 5) Online->BuildLiveTable();
  if (cmdForw) cmdForw->setFocus();
  s.ProjectFlags.ProjectModified = modified;
  Online->InitOnlineTimeControl();
}

void FormF4::ShowMachineDataF4() {
  const MachineSheetTexts t = MachineSheetTextsF4();
  if (t.shown) {
    lblComment->setText(t.comment);
    for (size_t i = 0; i < t.data.size(); ++i) lblEnData[i]->setText(t.data[i]);
  }
  cboEngine->clear();
  FillEngineCombo(this);
  // The run takes the method the combo shows.
  if (cboEngine->currentIndex() >= 0) Online->Run().SelectedMethod = int16_t(cboEngine->currentData().toInt());
  // Beside the combo "nur Anzeige:" keeps its room while hidden: the chart
  // is as wide during a run as before it.
  QSizePolicy room = lblEngineExtra->sizePolicy();
  room.setRetainSizeWhenHidden(IsMachineConfiguration(St().iNetConfIndex));
  lblEngineExtra->setSizePolicy(room);
  lblEngineExtra->hide();
}

void FormF4::ShowMethod(const QString& name) {
  lblMethod->setText(name);
  lblEngineExtra->show();
}

void FormF4::SetupGridF4() {
  std::vector<ValueGridColumn> columns;
  for (int16_t code : St().ColumnOrder) columns.push_back({code, true, OnlineChartDrawsQuantity(code)});
  SetupValueGrids(this, columns);
}

void FormF4::FillGridF4() {
  const auto& v = St().SetViewState;
  // Noted with the rows the grid is filled for, before a resize changes
  // them.
  newestShown_ = WindowReachesLastSet(0, GridRows(0));
  if (v.SetCount <= 0) {
    flxvalues->SetRows(0);
    return;
  }
  if (!OpenProjectDbChecked()) return;
  flxvalues->SetRedraw(false);
  const int16_t method = Online->Run().SelectedMethod;
  flxvalues->SetRows(0);
  AddValueGridSets(flxvalues, 0, GridRows(0), [method](const SetRecord& set, const std::vector<int>& codes) {
    return ValueGridRowCells(set, codes, method, St().CurrentSetTimeText);
  });
  WidenValueColumnsToContents(this);
  flxvalues->SetRedraw(true);
  CloseProjectDbChecked();
}

void FormF4::cmdDrop_Click() {
  if (ShowMessageBox(LT(u"QueryMessages", 71), MsgButtons::YesNo) == MsgResult::Yes) {
    // The comparison machine goes with the simulated values: the store
    // clears bASMSim and writes it with the deletion.
    if (Online->Run().Control().ClearMeasuredValues(true)) St().ProjectFlags.ProjectModified = true;
    lblMethod->clear();
    lblEngineExtra->hide();
  }
  emit Pages().EnableF4Buttons(1);
}

void FormF4::cboEngine_Click(int index) {
  if (index < 0) return;
  Online->Run().SelectedMethod = int16_t(cboEngine->itemData(index).toInt());
  // The grid shows the operating points by the method chosen.
  if (flxvalues->Rows() > 0 && !Online->Run().Measuring()) FillGridF4();
}

void FormF4::ScrollFlex_Change(int value) {
  if (St().SuppressEvents) return;
  // The bar's range is made for the grid's rows: its last step shows the
  // last sets, not a window past them.
  St().SetViewState.FirstVisibleSet[0] = PageFirstSetForScrollValue(value, 0, GridRows(0) + 1);
  FillGridF4();
}

void FormF4::flxvalues_MouseMove(int /*row*/, int col) {
  if (flxvalues->Rows() == 0) return;
  flxvalues->setToolTip(col == 0 ? LT(u"CommonWords", 19) : QString());
}

void FormF4::flxHeader_MouseMove(int row, int col) { ValueHeaderMouseMove(flxHeader, row, col); }

void FormF4::flxHeader_MouseUp(Qt::MouseButton button, int row, int col) {
  ValueHeaderMouseUp(this, flxHeader, flxvalues, button, row, col, [this] { SetupGridF4(); },
                     [this] { FillGridF4(); });
}

void InitPageF4(int arg) {
  if (auto* f = LoadedPage<FormF4>(4)) f->InitPage(arg);
}

void OnlineRunF4::ScrollAdapter::SetRange(int16_t min, int16_t max) {
  plain.SetRange(min, max);
  if (bar) bar->setRange(min, max);
}

int16_t OnlineRunF4::ScrollAdapter::Max() const { return bar ? int16_t(bar->maximum()) : plain.Max(); }

void OnlineRunF4::ScrollAdapter::SetValue(int16_t value) {
  plain.SetValue(value);
  if (bar) bar->setValue(value);
}

void OnlineRunF4::ScrollAdapter::SetPageStep(int16_t step) {
  plain.SetPageStep(step);
  if (bar) bar->setPageStep(step);
}

void OnlineRunF4::GridAdapter::FillGrid() {
  if (form) form->FillGridF4();
}

OnlineRunF4::OnlineRunF4(FormF4& form) : form_(form) {
  grid_.scroll.bar = form.findChild<QScrollBar*>(QStringLiteral("ScrollFlex"));
  grid_.form = &form;
  run_ = std::make_unique<OnlineRun>(clock_, instrument_, store_, *this);
}

OnlineRunF4::~OnlineRunF4() = default;

void OnlineRunF4::InitOnlineTimeControl() {
  if (KGrid* grid = form_.findChild<KGrid*>(QStringLiteral("flxTimeControl"))) {
    SetupTimeGrid(*grid);
    FillTimeGrid(*grid);
  }
  auto& s = St();
  if (!s.TimeSchedule) s.TimeSchedule = std::make_unique<clsTimeSchedule>();
  s.TimeSchedule->CurrentSet = 0;
  run_->Control().SelectNextValidSet();
}

void OnlineRunF4::SetTimerEnabled(bool enabled) {
  if (!form_.Timer1) return;
  if (enabled)
    form_.Timer1->start();
  else
    form_.Timer1->stop();
}

void OnlineRunF4::ShowMethod(const QString& name) { form_.ShowMethod(name); }

void OnlineRunF4::SetTimerIconVisible(bool visible) {
  if (auto* icon = form_.findChild<QLabel*>(QStringLiteral("picTimer"))) icon->setVisible(visible);
}

void OnlineRunF4::HighlightScheduleRow(int row) {
  if (KGrid* grid = form_.findChild<KGrid*>(QStringLiteral("flxTimeControl"))) HighlightTimeGridRow(*grid, row);
}

namespace {

std::array<QLabel*, 4> CounterLabels(FormF4& form) {
  std::array<QLabel*, 4> labels{};
  for (int i = 0; i < 4; ++i) labels[size_t(i)] = form.findChild<QLabel*>(QStringLiteral("lblCount_%1").arg(i));
  return labels;
}

bool LiveTableConfiguration() {
  const int conf = St().iNetConfIndex;
  return conf == 4 || conf == 5;
}

}  // namespace

void OnlineRunF4::UpdateOnlineChart(int mode) {
  LabelCounters counters(CounterLabels(form_));
  auto* pic = form_.findChild<KPictureBox*>(QStringLiteral("Picture1"));
  if (!pic) {
    // Without a chart the counters still count.
    class NoSurface : public OnlineChartSurface {
     public:
      double ScaleWidth() const override { return 0; }
      double ScaleHeight() const override { return 0; }
      int32_t BackColour() const override { return 0; }
      void Line(double, double, double, double, int32_t) override {}
      void PSet(double, double, int32_t) override {}
    } none;
    UpdateOnlineChartF4(mode, none, counters, run_->SelectedMethod);
    return;
  }
  pic->Draw([&](KCanvas& c) {
    CanvasChartSurface surface(c, pic->BackColour());
    UpdateOnlineChartF4(mode, surface, counters, run_->SelectedMethod);
  });
}

void OnlineRunF4::ShowLiveValues() {
  if (auto* grid = form_.findChild<KGrid*>(QStringLiteral("flxExtraValues"))) ShowLiveValuesF4(*grid);
}

void OnlineRunF4::ShowSeriesStart(vb::Date start) {
  LabelCounters counters(CounterLabels(form_));
  ShowSeriesStartCounters(counters, start);
}

void OnlineRunF4::ShowElapsed(const QString& text) {
  LabelCounters(CounterLabels(form_)).SetText(2, text);
}

void OnlineRunF4::ClearValueGrids() {
  if (auto* values = form_.findChild<KGrid*>(QStringLiteral("flxvalues"))) values->SetRows(0);
  if (LiveTableConfiguration()) BuildLiveTable();
}

void OnlineRunF4::BuildLiveTable() {
  if (auto* grid = form_.findChild<KGrid*>(QStringLiteral("flxExtraValues"))) BuildHeaderF4(*grid);
}
