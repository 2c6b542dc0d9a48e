#pragma once
// The scroll bar of a set grid, for the set paging.
#include <cstdint>

#include "store/SetGridPaging.h"

class QScrollBar;

// The scroll bar beside a set grid as the set paging sees it: range and
// value go to the widget, so a changed value runs the grid's change handler.
class ScrollBarPaging : public SetScrollBar {
 public:
  explicit ScrollBarPaging(QScrollBar* bar) : bar_(bar) {}
  void SetRange(int16_t min, int16_t max) override;
  int16_t Max() const override;
  void SetValue(int16_t value) override;
  void SetPageStep(int16_t step) override;

 private:
  QScrollBar* bar_;
};
