#pragma once
// Page 8: the graphical evaluation. The diagram shows the shown quantities
// as curves over the set number on one normalised value axis; the legend
// below lists the quantities with their colour and scale end. The user zooms
// with a rectangle dragged with the left mouse button, steps through the
// views with undo and redo, and lists the values near a point with the right
// button.
#include <QPointF>
#include <array>
#include <optional>

#include "core/WaitCursor.h"
#include "core/ui/PageForm.h"
#include "evaluation/GraphDrawing.h"
#include "evaluation/ZoomUndo.h"

class KCanvas;
class KGrid;
class KPictureBox;
class KTabStrip;
class QFrame;

// Paints the grid of the layout and the curves onto the canvas, whose scale
// is the layout's view.
void PaintGraphPicture(KCanvas& canvas, const GraphLayout& layout, const GraphCurves& curves);

class FormF8 : public PageForm {
  Q_OBJECT
 public:
  explicit FormF8(QWidget* parent = nullptr);
  ~FormF8() override;
  void InitPage(int arg) override;

  // flag 1 enables the page's controls, any other value disables them.
  void EnableF8Controls(int flag);
  void EnableGraphButtons(bool enabled);
  // The legend from the column order.
  void FillGraphLegend();
  // The view x1..x2, y1..y2 (either order) of the diagram. False when the
  // range is empty after rounding: the diagram stays as it is.
  bool DrawGraph(double x1, double x2, double y1, double y2);
  // Clears the diagram and hides the axis numbers.
  void ClearGraphArea();
  // cmdUndo and cmdRedo as the zoom history allows.
  void F8UndoRedoButtons();

  const clsZoomUndo& ZoomHistory() const { return history_; }
  // The curves the diagram shows now.
  const GraphCurves& DrawnCurves() const { return curves_; }

  // Handlers. The mouse handlers of the diagram take the point in its
  // coordinates (set number, mirrored value).
  void cmdFullScreen_Click();
  void cmdRedraw_Click();
  void cmdUndo_Click();
  void cmdRedo_Click();
  void cmdHide_Click();
  void cmdInfo_Click();
  void Picture1_MouseDown(Qt::MouseButton button, QPointF at);
  void Picture1_MouseMove(Qt::MouseButtons buttons, QPointF at);
  void Picture1_MouseUp(Qt::MouseButton button, QPointF at);
  void flxInfo_MouseMove(int row, int col);
  void flxInfo_MouseUp(Qt::MouseButton button, int row, int col);

  KTabStrip* tabPage = nullptr;
  QWidget* fraInvisible = nullptr;  // the frame of tab "A"
  QWidget* fraPicture = nullptr;    // the diagram with its labels and buttons
  KPictureBox* Picture1 = nullptr;
  KGrid* flxInfo = nullptr;  // legend of the graph
  KPictureBox* picColour = nullptr;
  QFrame* shpTarget = nullptr;
  // The zoom rectangle: top, right, bottom and left side.
  QFrame* linTop = nullptr;
  QFrame* linRight = nullptr;
  QFrame* linDown = nullptr;
  QFrame* linLeft = nullptr;
  std::array<QLabel*, 11> lblLeft{};
  std::array<QLabel*, 11> lblRight{};
  std::array<QLabel*, 6> lblSetnr{};  // 1..5
  QLabel* lblSet = nullptr;
  std::array<QLabel*, 2> lblCount{};
  QPushButton* cmdUndo = nullptr;
  QPushButton* cmdRedo = nullptr;
  QPushButton* cmdRedraw = nullptr;
  QPushButton* cmdFullScreen = nullptr;
  QPushButton* cmdHide = nullptr;
  QPushButton* cmdInfo = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class GraphArea;
  // Puts the drawn view into the zoom history.
  void ApplyZoom();
  // Paints the kept layout and curves at the picture's present size; curves
  // thinned for another width are read again first.
  void PaintGraph();
  // The picture's width in pixels, as its image has it.
  int32_t PictureWidth() const;
  // Places the picture and its axis labels in the diagram's area.
  void PlaceDiagram();
  // The legend's height: three rows, and a scroll bar when it is wider than
  // the page.
  void FitLegendHeight();
  QPointF ToDiagram(const QPointF& pixel) const;
  QPoint ToPixel(double x, double y) const;
  void PlaceRubberBand(QPointF from, QPointF to);

  clsZoomUndo history_;
  std::optional<GraphLayout> layout_;  // the view drawn now
  GraphCurves curves_;
  std::vector<GraphCurve> shown_;  // the drawn curves without their points
  // The curves of the full view from the evaluation's pass, for the first
  // drawing of the page's set-up.
  std::optional<GatheredGraphCurves> gathered_;
  bool drawing_ = false;
  bool rubberBand_ = false;
  QPointF bandStart_;
  QWidget* graphArea_ = nullptr;
  std::optional<clsWaitCursor> busy_;  // the hourglass while the page is disabled
};

void InitPageF8(int arg);
