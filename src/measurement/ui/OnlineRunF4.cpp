/*
 * Connects a measurement run to the controls of its page: the run calls back through this object,
 * which looks up the controls by name and passes the values on. Most lookups happen at each call,
 * and a control that is not found is skipped. The scroll bar is the exception: it is looked up
 * once, in the constructor, with a plain substitute behind it.
 */
#include "measurement/ui/OnlineRunF4.h"

#include <QLabel>
#include <QScrollBar>
#include <QTimer>

#include "core/ProgramState.h"
#include "core/TimeSchedule.h"
#include "measurement/ui/FormF4.h"
#include "measurement/ui/OnlineChartUi.h"
#include "measurement/ui/TimeGridUi.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Grid.h"

void OnlineRunF4::ScrollAdapter::SetRange(int16_t min, int16_t max) {
  plain.SetRange(min, max);
  if (bar) bar->setRange(min, max);
}

// The real bar decides when there is one; the plain copy, which SetRange also keeps up to date,
// answers only without it.
int16_t OnlineRunF4::ScrollAdapter::Max() const { return bar ? int16_t(bar->maximum()) : plain.Max(); }

void OnlineRunF4::ScrollAdapter::SetValue(int16_t value) {
  plain.SetValue(value);
  if (bar) bar->setValue(value);
}

void OnlineRunF4::GridAdapter::FillGrid() {
  if (form) form->FillGridF4();
}

OnlineRunF4::OnlineRunF4(FormF4& form) : form_(form) {
  // The scroll bar must already exist under the form here. If it is created later, the pointer
  // stays null and the plain substitute is used.
  grid_.scroll.bar = form.findChild<QScrollBar*>(QStringLiteral("ScrollFlex"));
  grid_.form = &form;
  // The run is handed the members above and this view, so it is made last. It is also the last
  // member declared and therefore destroyed before them.
  run_ = std::make_unique<OnlineRun>(clock_, instrument_, store_, *this);
}

OnlineRunF4::~OnlineRunF4() = default;

void OnlineRunF4::InitOnlineTimeControl() {
  if (KGrid* grid = form_.findChild<KGrid*>(QStringLiteral("flxTimeControl"))) {
    SetupTimeGrid(*grid);
    FillTimeGrid(*grid);
  }
  auto& s = St();
  // An existing schedule is kept; a new one is made only when there is none, since CurrentSet is
  // written through the pointer next.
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
  // A label that is not found leaves a null at its own index, so the other counters keep their
  // numbers.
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
    // The surface wraps the canvas that Draw passes in, so it is built inside the callback and
    // ends with it.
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

// The configuration is not tested here; ClearValueGrids does that before it calls.
void OnlineRunF4::BuildLiveTable() {
  if (auto* grid = form_.findChild<KGrid*>(QStringLiteral("flxExtraValues"))) BuildHeaderF4(*grid);
}
