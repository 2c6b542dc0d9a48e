#pragma once
// Shared page widgets: the building blocks that the page forms and the long
// operations share. Each routine works on the form or control passed and
// finds the controls it needs by their names (cmdBack, cmdForw, Picture1,
// lblLeft_0..5, lblRight_0..5, cboEngine, flxHeader, flxvalues, picColour).
#include <QImage>
#include <QString>
#include <Qt>
#include <cstdint>
#include <functional>
#include <vector>

class KGrid;
class KTabStrip;
class QEvent;
class QObject;
class QWidget;

// One entry of the column list of SetupValueGrids.
struct ValueGridColumn {
  int code = 0;        // column code (QuantityIndex, or -1 .. -4)
  bool shown = false;  // the column is shown
  bool legend = false; // the column gets a colour legend and a scale
};

// The label "lblDeviceID" with MeasurementDeviceID: on a page form at the
// right end of its caption row, elsewhere right-aligned in the form's top
// right corner; a second call reuses the label.
void AddDeviceIdLabel(QWidget* form);
// cmdBack.Enabled and cmdForw.Enabled := flag.
void SetNavButtons(QWidget* form, bool enabled);
// Background of the mini chart (Picture1) with its dotted lines; moves the
// scale labels beside it when withLabels.
void DrawScaleBar(QWidget* form, bool withLabels);
// The method combo cboEngine of the machine configurations.
void FillEngineCombo(QWidget* form);
// Columns of flxHeader (header, legend, scale rows) and flxvalues.
void SetupValueGrids(QWidget* form, const std::vector<ValueGridColumn>& columns);
// Widths and alignments from the column codes (column data).
void SetGridColumnWidths(KGrid* grid);
// Heights of a value page's grids from their row height: the header grid
// three rows and its horizontal scroll bar, the value grid rows rows (5 when
// rows is not positive) and its scroll bar, the page's scroll bar (ScrollFlex)
// beside the value rows.
void LayoutValueGrids(QWidget* form, int32_t rows);
// Widens a column of flxvalues, and the same column of flxHeader, where a
// value shown needs more room than the column has; never narrows one.
void WidenValueColumnsToContents(QWidget* form);
// The legend picture of a quantity: a ring, with a dot when visible is 1.
// toggle flips visible (0 <-> 1) first, written back.
QImage DrawColourLegend(QWidget* form, int32_t& visible, int32_t colour, bool toggle);
// The header grid of the value pages (flxHeader). Moving the mouse makes the
// cell under it current and puts its tool tip on the grid: the column order
// hint on the symbol row, the legend hint on a legend picture, "Skalenendwert"
// on a scale end.
void ValueHeaderMouseMove(KGrid* header, int row, int col);
// A click on a legend picture of the header (the cell becomes current): any
// button but the right one switches the quantity's curve on or off, the right
// one chooses its colour (kept per user); the legend is drawn anew. False
// when the cell holds no legend (the page decides what else a click does).
bool ValueHeaderLegendClick(QWidget* form, KGrid* header, Qt::MouseButton button, int row, int col);

// A heading row (text in columns first..last, merged) and two empty rows.
void AppendGridRow(KGrid* grid, int first, int last, const QString& text);

// Tab strips: the frame is laid over the strip's client area and stored in
// the tab (also reached as FitPageToMainWindow by the pages).
void AttachTabFrame(KTabStrip* strip, const QString& key, QWidget* frame);
void RemoveTab(KTabStrip* strip, const QString& key);
// A non-empty key selects that tab; an empty key brings the selected tab's
// frame to the front.
void ShowTabFrame(KTabStrip* strip, const QString& key);
inline void FitPageToMainWindow(KTabStrip* strip, const QString& key, QWidget* frame) {
  AttachTabFrame(strip, key, frame);
}

// The handlers of a value page for the mouse over its header and value grids.
struct ValueGridMouse {
  std::function<void(int row, int col)> headerMove;
  std::function<void(int row, int col)> valuesMove;
  std::function<void(Qt::MouseButton button, int row, int col)> headerUp;
};
// For the event filter on the viewports of flxHeader and flxvalues: a mouse
// move over a cell and a release on a header cell go to the handlers with
// that cell; a tool-tip event shows the grid's own tool tip. True when the
// event was taken.
bool RouteValueGridEvent(KGrid* header, KGrid* values, QObject* watched, QEvent* event, const ValueGridMouse& to);
// The header and value grids of a value page (pages 4 and 5) scroll together
// sideways; the mouse over their viewports, moved with or without a button,
// goes to the handlers in to as RouteValueGridEvent hands it on.
void LinkValueGrids(KGrid* header, KGrid* values, const ValueGridMouse& to);
// A tool-tip event on a grid's viewport shows the grid's tool tip, or hides
// the one shown when the grid has none. True for a tool-tip event (taken).
bool ShowGridToolTip(KGrid* grid, QEvent* event);
