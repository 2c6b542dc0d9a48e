#pragma once
// The parts of the shared page widgets that need no widgets: the status-bar
// progress display, the scale end of each quantity, the evaluation's time
// window, and the layout rules of the value grids and the scale bar. The
// widget routines are in core/ui/PageWidgetsUi.h.
#include <QString>
#include <cstdint>
#include <vector>

// Status-bar progress: mode 0 shows the bar (the main window is disabled),
// 1 sets the fraction (0 <= fraction < 1; the bar is truncated, the
// percentage text rounded half to even), 2 removes it (main window enabled
// again, current page redrawn). Does something only while SetCount is above
// ProgressThreshold.
void StatusProgress(int16_t mode, double fraction = 0);

// The bar value and the panel text for a fraction (no range check).
int ProgressBarValue(double fraction);
QString ProgressPercentText(double fraction);

// Shows the progress for the life of the object and removes it whatever ends
// the operation (also an early return or an exception). A display it started
// is removed even when the operation changed the set count meanwhile.
class ProgressScope {
 public:
  ProgressScope();
  ~ProgressScope() { finish(); }
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;
  void set(double fraction) const {
    if (started_) StatusProgress(1, fraction);
  }
  void finish();

 private:
  bool started_ = false;
  bool done_ = false;
};

// QuantityScale from ScaleEndValues for the online page and the value editor.
void InitQuantityScales();

// Text of the chosen time window ("hh:mm:ss", or the factor with " * Tth").
QString TimeWindowText();
// TimeWindow in seconds from the settings; selection 1 falls back to 0 (and
// stores it) when the project machine has no usable thermal time constant.
void ComputeTimeWindow();

// Column of a value grid: width in twips and alignment by the column code.
enum class GridAlign { Left, Centre };
struct GridColumnLayout {
  int widthTwips;
  GridAlign align;
};
GridColumnLayout GridColumnLayoutFor(int code);

// Column code of the row-number column of the value grids.
constexpr int RowNumberColumnCode = -32000;

// Header text of a value-grid column: the fixed words for the negative codes,
// else the quantity's symbol with unit.
QString GridHeaderText(int code);
// Scale text of a column: SI form for U, I, Pel, S, Q and Pmech, else plain.
QString GridScaleText(int code, double scale);
// Text of a number in a value grid: divided by divisor, then with an SI
// prefix rounded to 1/factor of the prefixed unit, or rounded to 1/factor.
QString GridNumberText(double value, double factor, double divisor, bool si);

// The y positions (world units, rounded) of the dotted lines of the scale
// bar: from h + top - 1 in steps of h while not past 4h, h = scaleHeight / 5.
std::vector<long> ScaleBarLinePositions(double scaleHeight, double scaleTop);
