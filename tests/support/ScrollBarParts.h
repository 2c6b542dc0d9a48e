#pragma once
// Where the parts of a scroll bar stand (handle, arrows, groove), as its
// style draws them, for tests that press and drag them.
#include <QRect>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <gtest/gtest.h>

#include <vector>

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

// The sets a set grid shows before and after one click into its paging bar's
// groove (below the handle: down) follow one another with none passed over:
// the first after it is right after the last before, or, above the handle,
// the last after it right before the first before.
inline void ExpectNoSetPassedOver(const std::vector<int>& before, const std::vector<int>& after, bool down) {
  ASSERT_EQ(after.size(), before.size());
  ASSERT_FALSE(before.empty());
  if (down)
    EXPECT_EQ(after.front(), before.back() + 1) << "a click below the handle showed sets " << after.front()
                                                << " on after sets " << before.front() << " to " << before.back();
  else
    EXPECT_EQ(after.back(), before.front() - 1) << "a click above the handle showed sets up to " << after.back()
                                                << " before sets " << before.front() << " to " << before.back();
}
