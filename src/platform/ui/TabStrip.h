#pragma once
// A tab strip whose tabs have keys and carry a frame each (the tab's tag):
// the frame of the selected tab is shown over the strip's client area. The
// strip asks for the room the largest of its tabs' frames needs at least, so
// that no frame is squeezed below its own least size, whichever tab is shown.
#include <QTabBar>
#include <QWidget>

class KTabStrip : public QWidget {
  Q_OBJECT
 public:
  explicit KTabStrip(QWidget* parent = nullptr);

  int AddTab(const QString& key, const QString& caption);
  int IndexOfKey(const QString& key) const;  // -1 when missing
  QString KeyAt(int index) const;
  int Count() const { return bar_->count(); }
  void RemoveTab(const QString& key);
  void SelectTab(const QString& key);  // raises the click signal
  QString SelectedKey() const;

  // The frame stored in a tab.
  void SetFrame(const QString& key, QWidget* frame);
  QWidget* Frame(const QString& key) const;

  // The area below the tabs in which the frames lie.
  QWidget* ClientArea() const { return client_; }
  QTabBar* Bar() const { return bar_; }

  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;

 signals:
  void tabClicked(const QString& key);

 protected:
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void layoutFrames();
  // The least size of the frames of the tabs there are.
  QSize framesMinimum() const;
  QTabBar* bar_;
  QWidget* client_;
};
