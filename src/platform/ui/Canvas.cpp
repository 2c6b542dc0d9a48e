/*
 * Maps world coordinates onto a device rectangle for painting, and keeps a widget's drawing
 * between repaints. Outlined shapes convert their points with ToDevice and set their own pen from
 * the style and width in force. KPictureBox lends its image and scale to a short-lived KCanvas in
 * Draw, and paintEvent merely copies that image to the screen. Drawing, painting and mouse
 * handling call ensureImage first, so that the image and a default scale match the widget's size.
 */
#include "platform/ui/Canvas.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <algorithm>
#include <cmath>

#include "platform/Colours.h"

KCanvas::KCanvas(QPainter& painter, const QRectF& device) : p_(painter), device_(device) {
  width_ = device.width();
  height_ = device.height();
}

void KCanvas::SetScale(double left, double top, double width, double height) {
  left_ = left;
  top_ = top;
  // ToDevice divides by both extents, so zero becomes 1; a negative extent is kept and flips its
  // axis.
  width_ = width == 0 ? 1 : width;
  height_ = height == 0 ? 1 : height;
}

// With top 10, height -10 and a device 100 pixels high from 0, y = 10 gives 0 and y = 0 gives 100.
QPointF KCanvas::ToDevice(double x, double y) const {
  return {device_.left() + (x - left_) * device_.width() / width_,
          device_.top() + (y - top_) * device_.height() / height_};
}

double KCanvas::ToDeviceLength(double dx) const { return std::abs(dx * device_.width() / width_); }

QPointF KCanvas::ToWorld(const QPointF& d) const {
  return {left_ + (d.x() - device_.left()) * width_ / device_.width(),
          top_ + (d.y() - device_.top()) * height_ / device_.height()};
}

QPen KCanvas::makePen(int32_t colour) const {
  QPen pen(ColourFromNumber(colour));
  pen.setWidthF(drawWidth_);
  pen.setStyle(pen_ == Pen::Dot ? Qt::DotLine : Qt::SolidLine);
  return pen;
}

void KCanvas::Cls(int32_t backColour) { p_.fillRect(device_, ColourFromNumber(backColour)); }

void KCanvas::Line(double x1, double y1, double x2, double y2, int32_t colour) {
  p_.setPen(makePen(colour));
  p_.drawLine(ToDevice(x1, y1), ToDevice(x2, y2));
}

void KCanvas::Polyline(const std::vector<double>& x, const std::vector<double>& y, int32_t colour) {
  const size_t n = std::min(x.size(), y.size());
  if (n < 2) return;
  p_.setPen(makePen(colour));
  // The pieces go to the painter in batches, so a long curve needs no copy
  // of its own size.
  constexpr size_t batch = 4096;
  std::vector<QLineF> lines;
  lines.reserve(std::min(batch, n - 1));
  QPointF from = ToDevice(x[0], y[0]);
  for (size_t k = 1; k < n; ++k) {
    const QPointF to = ToDevice(x[k], y[k]);
    lines.emplace_back(from, to);
    from = to;
    // A full batch or the last point sends the pieces: 5000 points make 4999 pieces, sent as 4096
    // and 903. The end point carries over, so no gap opens between batches.
    if (lines.size() == batch || k + 1 == n) {
      p_.drawLines(lines.data(), int(lines.size()));
      lines.clear();
    }
  }
}

void KCanvas::Box(double x1, double y1, double x2, double y2, int32_t colour, bool filled) {
  // A negative scale can swap the corners, which would give the rectangle a negative size.
  const QRectF r = QRectF(ToDevice(x1, y1), ToDevice(x2, y2)).normalized();
  if (filled) p_.fillRect(r, ColourFromNumber(colour));
  else {
    p_.setPen(makePen(colour));
    p_.setBrush(Qt::NoBrush);
    p_.drawRect(r);
  }
}

void KCanvas::Circle(double x, double y, double r, int32_t colour, int32_t fillColour) {
  // The x scale serves both radii, so the shape stays round where the y scale differs.
  const double rd = ToDeviceLength(r);
  p_.setPen(makePen(colour));
  if (fillColour >= 0) p_.setBrush(ColourFromNumber(fillColour));
  else p_.setBrush(Qt::NoBrush);
  p_.drawEllipse(ToDevice(x, y), rd, rd);
  p_.setBrush(Qt::NoBrush);
}

void KCanvas::PSet(double x, double y, int32_t colour) {
  p_.setPen(makePen(colour));
  p_.drawPoint(ToDevice(x, y));
}

void KCanvas::Text(double x, double y, const QString& text, int32_t colour) {
  p_.setPen(makePen(colour));
  const QPointF d = ToDevice(x, y);
  p_.drawText(QRectF(d, QSizeF(1e5, 1e5)), Qt::AlignLeft | Qt::AlignTop, text);
}

KPictureBox::KPictureBox(QWidget* parent) : QWidget(parent) {}

void KPictureBox::SetScale(double left, double top, double width, double height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  userScale_ = true;
}

void KPictureBox::ResetScale() {
  userScale_ = false;
  left_ = top_ = 0;
  width_ = width();
  height_ = height();
}

void KPictureBox::ensureImage() {
  // A QImage of zero size is null and cannot be painted on, hence at least one pixel each way.
  const QSize s(std::max(1, width()), std::max(1, height()));
  if (!userScale_) {
    width_ = s.width();
    height_ = s.height();
  }
  if (image_.size() != s) {
    // The old drawing is copied unscaled to the top left; shrinking the box loses what falls
    // outside for good.
    QImage old = image_;
    image_ = QImage(s, QImage::Format_RGB32);
    image_.fill(ColourFromNumber(back_));
    if (!old.isNull()) {
      QPainter p(&image_);
      p.drawImage(0, 0, old);
    }
  }
}

void KPictureBox::Cls() {
  ensureImage();
  image_.fill(ColourFromNumber(back_));
  update();
}

void KPictureBox::paintEvent(QPaintEvent*) {
  ensureImage();
  QPainter p(this);
  p.drawImage(0, 0, image_);
}

void KPictureBox::resizeEvent(QResizeEvent*) {
  // Comes before the signal, so that its receivers find the image and a default scale at the new
  // size.
  ensureImage();
  emit resized();
}

void KPictureBox::mouseReleaseEvent(QMouseEvent* e) {
  ensureImage();
  // World coordinates of the point, by the same transform the drawing uses.
  const double x = left_ + e->position().x() * width_ / std::max(1, width());
  const double y = top_ + e->position().y() * height_ / std::max(1, height());
  emit mouseReleased(e->button(), QPointF(x, y));
}
