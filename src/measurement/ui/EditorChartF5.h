#pragma once
// Page 5's chart on its picture box: all sets drawn as curves from left to
// right with the set cursor following, and the set cursor moved by the mouse
// and the arrow keys. Whenever the picture takes a new size (the page shown
// at last, the main window resized) the cursor is placed again on
// CurrentSet, from the picture's size as shown, over its whole height.
#include <QObject>
#include <functional>

class KPictureBox;
class QFrame;
class QWidget;

class EditorChartF5 : public QObject {
  Q_OBJECT
 public:
  // form: the page (for its scale bar); picture: Picture1; line: Line1;
  // scrollToCurrent runs after the cursor chose CurrentSet (mouse release,
  // arrow keys).
  EditorChartF5(QWidget* form, KPictureBox* picture, QFrame* line, std::function<void()> scrollToCurrent);

  // Scale bar, then every set, the cursor moving with the curves. The
  // picture is repainted after each set; no other event is handled while
  // the chart is drawn.
  void DrawChartF5();
  // The cursor at x (chart scale units); x < 0 hides it left of the chart.
  void SetCursorX(double x);
  double CursorX() const { return x_; }
  double ScaleWidth() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // x of a point of the picture in its scale units.
  double ToChartX(double pixelX) const;
  // The cursor onto CurrentSet, then the page follows.
  void CurrentSetChosen();
  // The picture has a new size: the cursor onto CurrentSet at that size,
  // except while the curves are drawn or the mouse drags it.
  void PictureResized();

  QWidget* form_;
  KPictureBox* picture_;
  QFrame* line_;
  std::function<void()> scrollToCurrent_;
  double x_ = -1;
  bool drawing_ = false;
  bool dragging_ = false;
};
