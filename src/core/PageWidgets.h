#pragma once
// The parts of the shared page widgets that need no widgets: the status-bar
// progress display, the scale end of each quantity, the evaluation's time
// window, and the layout rules of the value grids and the scale bar. The
// widget routines are in core/ui/PageWidgetsUi.h.
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/LongOperation.h"

// Status-bar progress: mode 0 shows the bar (the main window is disabled),
// 1 sets the fraction (0 <= fraction < 1; the bar is truncated, the
// percentage text rounded half to even), 2 removes it (main window enabled
// again, current page redrawn). Does something only while SetCount is above
// ProgressThreshold.
void StatusProgress(int16_t mode, double fraction = 0);

// The bar value and the panel text for a fraction (no range check).
int ProgressBarValue(double fraction);
QString ProgressPercentText(double fraction);

// A long operation: for the life of the object the window stays quiet (core/
// LongOperation.h: events other than input run, input is dropped, menus
// locked), and above ProgressThreshold sets the progress is shown. The
// display is removed whatever ends the operation (also an early return or an
// exception); a display it started is removed even when the operation changed
// the set count meanwhile. Scopes nest: an inner one shows its fractions on
// the display of the outer one, which alone removes it.
class ProgressScope {
 public:
  ProgressScope();
  ~ProgressScope() { finish(); }
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;
  // The share of the work done (0 <= fraction < 1). Cheap enough to call per
  // set: the display changes only with its value, and the window's events
  // run at most every 20 ms.
  void set(double fraction) const;
  // A step without a fraction: only lets the window's events run.
  void breathe() const { QuietWindow::Breathe(); }
  // Removes the display and ends the quiet window (also done at the end of
  // the object's life).
  void finish();

 private:
  std::optional<QuietWindow> quiet_;
  bool owns_ = false;   // began the display
  bool shows_ = false;  // a display is there (its own or an outer scope's)
  bool done_ = false;
  mutable int lastBar_ = -1;
  mutable long long lastPercent_ = -1;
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
