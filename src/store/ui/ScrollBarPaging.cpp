/*
 * Forwards set paging calls to the Qt widget, which alone holds the state.
 */
#include "store/ui/ScrollBarPaging.h"

#include <QScrollBar>

void ScrollBarPaging::SetRange(int16_t min, int16_t max) { bar_->setRange(min, max); }

int16_t ScrollBarPaging::Max() const { return int16_t(bar_->maximum()); }

// Qt clamps value to the current range.
void ScrollBarPaging::SetValue(int16_t value) { bar_->setValue(value); }

void ScrollBarPaging::SetPageStep(int16_t step) { bar_->setPageStep(step); }
