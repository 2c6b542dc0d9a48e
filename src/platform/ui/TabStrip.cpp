/*
 * Pairs a tab bar with a client area and keeps each frame in a dynamic property of the strip named
 * after its tab's key. A selection goes out as tabClicked; the code here sizes the frames but
 * leaves showing the selected one to others. Changes to the frames end in updateGeometry(), so
 * that the surrounding layout asks for the least size again.
 */
#include "platform/ui/TabStrip.h"

#include <QEvent>
#include <QVBoxLayout>

KTabStrip::KTabStrip(QWidget* parent) : QWidget(parent) {
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(0);
  bar_ = new QTabBar(this);
  bar_->setObjectName(QStringLiteral("tabBar"));
  client_ = new QWidget(this);
  client_->setObjectName(QStringLiteral("clientArea"));
  l->addWidget(bar_);
  l->addWidget(client_, 1);
  // A frame whose contents change asks its parent, the client area, for a
  // new layout; the strip's least size follows.
  client_->installEventFilter(this);
  connect(bar_, &QTabBar::currentChanged, this, [this](int i) {
    // The index is -1 once the last tab is gone; no click goes out then.
    if (i >= 0) emit tabClicked(KeyAt(i));
  });
}

int KTabStrip::AddTab(const QString& key, const QString& caption) {
  const int i = bar_->addTab(caption);
  bar_->setTabData(i, key);
  return i;
}

int KTabStrip::IndexOfKey(const QString& key) const {
  for (int i = 0; i < bar_->count(); ++i)
    if (bar_->tabData(i).toString() == key) return i;
  return -1;
}

QString KTabStrip::KeyAt(int index) const { return bar_->tabData(index).toString(); }

void KTabStrip::RemoveTab(const QString& key) {
  const int i = IndexOfKey(key);
  if (i < 0) return;
  if (QWidget* f = Frame(key)) f->hide();
  bar_->removeTab(i);
  updateGeometry();
}

void KTabStrip::SelectTab(const QString& key) {
  const int i = IndexOfKey(key);
  if (i < 0) return;
  // The bar emits nothing when its current tab is set again, so the click is raised here;
  // otherwise currentChanged raises it.
  if (bar_->currentIndex() == i) emit tabClicked(key);
  else bar_->setCurrentIndex(i);
}

QString KTabStrip::SelectedKey() const { return bar_->currentIndex() < 0 ? QString() : KeyAt(bar_->currentIndex()); }

void KTabStrip::SetFrame(const QString& key, QWidget* frame) {
  const int i = IndexOfKey(key);
  if (i < 0) return;
  // The strip takes no ownership: a frame must stay alive while it is stored. A null frame empties
  // the entry.
  setProperty(("frame:" + key).toUtf8().constData(), QVariant::fromValue(static_cast<QObject*>(frame)));
  layoutFrames();
  updateGeometry();
}

QWidget* KTabStrip::Frame(const QString& key) const {
  return qobject_cast<QWidget*>(property(("frame:" + key).toUtf8().constData()).value<QObject*>());
}

void KTabStrip::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  layoutFrames();
}

bool KTabStrip::eventFilter(QObject* watched, QEvent* event) {
  if (watched == client_ && event->type() == QEvent::LayoutRequest) updateGeometry();
  return QWidget::eventFilter(watched, event);
}

// Width and height are taken separately: frames of 300x200 and 250x400 give 300x400, and a bar 30
// high then asks for a height of 430.
QSize KTabStrip::framesMinimum() const {
  QSize least(0, 0);
  for (int i = 0; i < bar_->count(); ++i)
    if (const QWidget* f = Frame(KeyAt(i)))
      least = least.expandedTo(f->minimumSizeHint().expandedTo(f->minimumSize()));
  return least;
}

QSize KTabStrip::minimumSizeHint() const {
  const QSize own = QWidget::minimumSizeHint();
  const QSize frames = framesMinimum();
  const QSize bar = bar_->minimumSizeHint();
  return own.expandedTo(QSize(frames.width(), bar.height() + frames.height()));
}

QSize KTabStrip::sizeHint() const { return QWidget::sizeHint().expandedTo(minimumSizeHint()); }

// The rectangle is in the client area's own coordinates, so frames must be its children. Hidden
// ones are sized too.
void KTabStrip::layoutFrames() {
  for (int i = 0; i < bar_->count(); ++i)
    if (QWidget* f = Frame(KeyAt(i))) f->setGeometry(client_->rect());
}
