#pragma once
// Where the parts of a scroll bar stand (handle, arrows, groove), as its
// style draws them, for tests that press and drag them.
#include <QRect>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

// A part of a bar standing at value v.
inline QRect BarPart(const QScrollBar* bar, int v, QStyle::SubControl part) {
  QStyleOptionSlider o;
  o.initFrom(bar);
  o.subControls = QStyle::SC_All;
  o.orientation = bar->orientation();
  if (o.orientation == Qt::Horizontal) o.state |= QStyle::State_Horizontal;
  o.minimum = bar->minimum();
  o.maximum = bar->maximum();
  o.sliderPosition = v;
  o.sliderValue = v;
  o.singleStep = bar->singleStep();
  o.pageStep = bar->pageStep();
  o.upsideDown = bar->invertedAppearance();
  return bar->style()->subControlRect(QStyle::CC_ScrollBar, &o, part, bar);
}

// The action a held arrow or groove of bar repeats; SliderNoAction when none
// is held.
inline QAbstractSlider::SliderAction RepeatOf(const QScrollBar* bar) {
  struct Repeat : QScrollBar {
    using QScrollBar::repeatAction;
  };
  return (bar->*(&Repeat::repeatAction))();
}
