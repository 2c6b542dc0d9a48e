#pragma once
// The values at the cursor of the graph page without widgets: a right click
// into the diagram lists the shown curves that pass within 1.4 % of the
// visible value range of the clicked point, each with its value in the set
// nearest to the click. The dialog shows the rows; its caption names the set.
#include <QString>
#include <cstdint>
#include <vector>

// One listed curve: the colour of its swatch, its symbol and the value text
// with the unit (the value of the nearest set).
struct CursorValueRow {
  int code = 0;
  int32_t colour = 0;
  QString symbol;
  QString value;
};

struct CursorValues {
  int32_t setNumber = 0;  // the set nearest to the click
  QString caption;        // "Satz n", with the set's time stamp in brackets
  std::vector<CursorValueRow> rows;
};

// The curves near the point (x, y) of the diagram: x a set number, y the
// mirrored vertical coordinate of the view with the given top and height (as
// the picture's scale is after drawing). Reads the sets around x from the
// project; the nearest set is left in the set buffer.
CursorValues ValuesAtCursor(double x, double y, double viewTop, double viewHeight);

// The value text of a graph value v of a quantity code, without unit.
QString CursorValueText(int code, double v);
// "Satz" and the set number, and " (time)" when the set has a time stamp.
QString CursorCaption(int32_t setNumber, const QString& timeText);
