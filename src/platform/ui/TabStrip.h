#pragma once
// A tab strip whose tabs have keys and carry a frame each (the tab's tag):
// the frame of the selected tab is shown over the strip's client area.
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

 signals:
  void tabClicked(const QString& key);

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void layoutFrames();
  QTabBar* bar_;
  QWidget* client_;
};
