#include "measurement/ui/OnlineRunF4.h"

#include <QLabel>
#include <QScrollBar>
#include <QTimer>

#include "core/ProgramState.h"
#include "measurement/TimeSchedule.h"
#include "measurement/ui/FormF4.h"
#include "measurement/ui/TimeGridUi.h"
#include "platform/ui/Grid.h"

void OnlineRunF4::ScrollAdapter::SetRange(int16_t min, int16_t max) {
  plain.SetRange(min, max);
  if (bar) bar->setRange(min, max);
}

int16_t OnlineRunF4::ScrollAdapter::Max() const { return bar ? int16_t(bar->maximum()) : plain.Max(); }

void OnlineRunF4::ScrollAdapter::SetValue(int16_t value) {
  plain.SetValue(value);
  if (bar) bar->setValue(value);
}

OnlineRunF4::OnlineRunF4(FormF4& form) : form_(form) {
  grid_.scroll.bar = form.findChild<QScrollBar*>(QStringLiteral("ScrollFlex"));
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

void OnlineRunF4::SetTimerIconVisible(bool visible) {
  if (auto* icon = form_.findChild<QLabel*>(QStringLiteral("picTimer"))) icon->setVisible(visible);
}

void OnlineRunF4::HighlightScheduleRow(int row) {
  if (KGrid* grid = form_.findChild<KGrid*>(QStringLiteral("flxTimeControl"))) HighlightTimeGridRow(*grid, row);
}
