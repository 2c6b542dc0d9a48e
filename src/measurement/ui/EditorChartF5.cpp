/*
 * Draws the stored sets as curves on a picture box and keeps a line widget over it as the set
 * cursor. The curves go through a surface adapter that collects the lines of a set and hands them
 * to the picture in one call, after which the cursor moves on and the picture is repainted. Mouse
 * and arrow keys arrive through an event filter on the picture: a drag only moves the line, while
 * a release or an accepted step chooses the current set and places the line from it.
 */
#include "measurement/ui/EditorChartF5.h"

#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/ProgramState.h"
#include "core/ui/PageWidgetsUi.h"
#include "measurement/EditorChart.h"
#include "platform/ui/Canvas.h"
#include "store/SetGridPaging.h"

namespace {

// The picture box as the chart's surface. The lines of one set are kept and
// drawn together onto the picture's image when the set is complete.
class PictureChartSurface : public OnlineChartSurface {
 public:
  explicit PictureChartSurface(KPictureBox& picture) : picture_(picture) {}
  double ScaleWidth() const override { return picture_.ScaleWidth(); }
  double ScaleHeight() const override { return picture_.ScaleHeight(); }
  int32_t BackColour() const override { return picture_.BackColour(); }
  // Only collected here: nothing reaches the picture before Flush, and segments still pending when
  // the surface is destroyed are lost.
  void Line(double x1, double y1, double x2, double y2, int32_t colour) override {
    pending_.push_back({false, x1, y1, x2, y2, colour});
  }
  void PSet(double x, double y, int32_t colour) override { pending_.push_back({true, x, y, x, y, colour}); }

  void Flush() {
    if (pending_.empty()) return;
    picture_.Draw([&](KCanvas& c) {
      for (const Segment& s : pending_) {
        if (s.point)
          c.PSet(s.x1, s.y1, s.colour);
        else
          c.Line(s.x1, s.y1, s.x2, s.y2, s.colour);
      }
    });
    pending_.clear();
  }

 private:
  struct Segment {
    bool point;
    double x1, y1, x2, y2;
    int32_t colour;
  };
  KPictureBox& picture_;
  std::vector<Segment> pending_;
};

constexpr int VbKeyLeft = 37;
constexpr int VbKeyRight = 39;

}  // namespace

EditorChartF5::EditorChartF5(QWidget* form, KPictureBox* picture, QFrame* line, std::function<void()> scrollToCurrent)
    : QObject(form), form_(form), picture_(picture), line_(line), scrollToCurrent_(std::move(scrollToCurrent)) {
  if (picture_) {
    // A click gives the picture the keyboard focus for the arrow keys.
    picture_->setFocusPolicy(Qt::ClickFocus);
    picture_->installEventFilter(this);
    connect(picture_, &KPictureBox::resized, this, [this] { PictureResized(); });
  }
  // The cursor lies over the picture but leaves the mouse to it.
  if (line_) line_->setAttribute(Qt::WA_TransparentForMouseEvents);
  SetCursorX(-1);
}

void EditorChartF5::DrawChartF5() {
  DrawScaleBar(form_, false);
  if (!picture_) return;
  PictureChartSurface surface(*picture_);
  // While this is set, a resize keeps the cursor at the x the curves have reached instead of
  // moving it to CurrentSet.
  drawing_ = true;
  DrawChartSetsF5(surface, [&](int32_t, double x) {
    surface.Flush();
    SetCursorX(x);
    // Painted at once: the event loop does not run while the chart grows.
    picture_->repaint();
  });
  // Draws whatever was added after the last callback.
  surface.Flush();
  drawing_ = false;
}

void EditorChartF5::SetCursorX(double x) {
  // Kept even when the line is hidden or absent, because PictureResized places the cursor again
  // from it.
  x_ = x;
  if (!line_ || !picture_) return;
  const int w = std::max(1, line_->width());
  const int h = picture_->height();
  const double scaleWidth = picture_->ScaleWidth();
  // The negated comparisons also catch NaN, and a scale width of 0 never reaches the division
  // below.
  if (!(x >= 0) || !(scaleWidth > 0)) {
    line_->setGeometry(-w - 1, 0, w, h);  // off the picture
    return;
  }
  // Scale units to pixels: x = 50 on a scale from 0 with width 200, in a picture 400 pixels wide,
  // gives 100.
  const double px = (x - picture_->ScaleLeft()) / scaleWidth * picture_->width();
  // The cursor stays inside the picture at its right edge.
  const int left = std::clamp(static_cast<int>(std::lround(px)), 0, std::max(0, picture_->width() - w));
  line_->setGeometry(left, 0, w, h);
}

double EditorChartF5::ScaleWidth() const { return picture_ ? picture_->ScaleWidth() : 0; }

// The inverse of the conversion in SetCursorX. It needs a picture; eventFilter, its caller, has
// checked that.
double EditorChartF5::ToChartX(double pixelX) const {
  return picture_->ScaleLeft() + pixelX * picture_->ScaleWidth() / std::max(1, picture_->width());
}

void EditorChartF5::PictureResized() {
  if (drawing_ || dragging_) {
    SetCursorX(x_);  // the same place, over the new height
    return;
  }
  const auto& v = St().SetViewState;
  SetCursorX(EditorCursorX(ScaleWidth(), v.CurrentSet, v.SetCount));
}

void EditorChartF5::CurrentSetChosen() {
  const auto& v = St().SetViewState;
  SetCursorX(EditorCursorX(ScaleWidth(), v.CurrentSet, v.SetCount));
  if (scrollToCurrent_) scrollToCurrent_();
}

bool EditorChartF5::eventFilter(QObject* watched, QEvent* event) {
  if (watched != picture_ || !picture_) return QObject::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* e = static_cast<QMouseEvent*>(event);
      picture_->setFocus(Qt::MouseFocusReason);
      dragging_ = true;
      SetCursorX(ToChartX(e->position().x()));
      break;
    }
    case QEvent::MouseMove: {
      auto* e = static_cast<QMouseEvent*>(event);
      // A move without a pressed button leaves the cursor alone.
      if (e->buttons() != Qt::NoButton) SetCursorX(ToChartX(e->position().x()));
      break;
    }
    case QEvent::MouseButtonRelease: {
      auto* e = static_cast<QMouseEvent*>(event);
      dragging_ = false;
      PickChartSetF5(ToChartX(e->position().x()), ScaleWidth());
      // The line jumps from the pointer's position to the place computed for the chosen set.
      CurrentSetChosen();
      break;
    }
    case QEvent::KeyPress: {
      auto* e = static_cast<QKeyEvent*>(event);
      const int key = e->key() == Qt::Key_Left ? VbKeyLeft : e->key() == Qt::Key_Right ? VbKeyRight : 0;
      if (StepChartSetF5(key)) {
        CurrentSetChosen();
        // Only an accepted step is consumed; a refused one goes on to the picture like other keys.
        return true;
      }
      break;
    }
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}
