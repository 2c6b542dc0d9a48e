#pragma once
// A drawing surface with a user scale: the program draws in world
// coordinates (ScaleLeft, ScaleTop, ScaleWidth, ScaleHeight; a negative
// ScaleHeight grows upwards) and the canvas maps them onto a device
// rectangle. The same drawing code paints a picture box on screen, an image
// in tests and a page on the printer.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QWidget>
#include <cstdint>
#include <vector>

class KCanvas {
 public:
  enum class Pen { Solid, Dot };

  // Draws with painter onto the device rectangle (pixels of the device).
  KCanvas(QPainter& painter, const QRectF& device);

  void SetScale(double left, double top, double width, double height);
  double ScaleLeft() const { return left_; }
  double ScaleTop() const { return top_; }
  double ScaleWidth() const { return width_; }
  double ScaleHeight() const { return height_; }

  QPointF ToDevice(double x, double y) const;
  double ToDeviceLength(double dx) const;  // a length along x
  QPointF ToWorld(const QPointF& device) const;

  void SetPen(Pen style) { pen_ = style; }
  void SetDrawWidth(double pixels) { drawWidth_ = pixels; }

  // Fills the whole device rectangle with the colour number.
  void Cls(int32_t backColour);
  void Line(double x1, double y1, double x2, double y2, int32_t colour);
  // Joins the points (x[k], y[k]) in order with one pen. Each piece is drawn
  // as Line draws it, ends included: a joined polyline would leave out the
  // half-pixel ends at its corners and light other pixels there.
  void Polyline(const std::vector<double>& x, const std::vector<double>& y, int32_t colour);
  void Box(double x1, double y1, double x2, double y2, int32_t colour, bool filled);
  // Radius in units of the x scale; fillColour < 0: not filled.
  void Circle(double x, double y, double r, int32_t colour, int32_t fillColour = -1);
  void PSet(double x, double y, int32_t colour);
  void Text(double x, double y, const QString& text, int32_t colour);

  QPainter& Painter() { return p_; }

 private:
  QPen makePen(int32_t colour) const;

  QPainter& p_;
  QRectF device_;
  double left_ = 0, top_ = 0, width_ = 1, height_ = 1;
  Pen pen_ = Pen::Solid;
  double drawWidth_ = 1;
};

// A picture box: keeps its drawing in an image (drawing is kept between
// repaints) and shows it. Its scale starts as pixels of its size.
class KPictureBox : public QWidget {
  Q_OBJECT
 public:
  explicit KPictureBox(QWidget* parent = nullptr);

  void SetScale(double left, double top, double width, double height);
  void ResetScale();  // pixels again
  double ScaleLeft() const { return left_; }
  double ScaleTop() const { return top_; }
  double ScaleWidth() const { return width_; }
  double ScaleHeight() const { return height_; }

  int32_t BackColour() const { return back_; }
  void SetBackColour(int32_t c) { back_ = c; }

  // Clears the image to the background colour.
  void Cls();
  // Draws on the kept image; the canvas lives until the function returns.
  template <class F>
  void Draw(F&& f) {
    ensureImage();
    QPainter p(&image_);
    p.setRenderHint(QPainter::Antialiasing, false);
    KCanvas c(p, QRectF(0, 0, image_.width(), image_.height()));
    c.SetScale(left_, top_, width_, height_);
    f(c);
    p.end();
    update();
  }

  const QImage& Image() const { return image_; }
  // The picture drawn so far, as an image of the box's size.
  QImage Picture() {
    ensureImage();
    return image_;
  }

 signals:
  void mouseReleased(Qt::MouseButton button, QPointF world);
  // The box has a new size; the scale of a box without one of its own
  // already follows it.
  void resized();

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  void ensureImage();

  QImage image_;
  double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool userScale_ = false;
  int32_t back_ = 0xFFFFFF;
};
