#pragma once
// Base of the project pages shown inside the main window: a caption, the
// page's contents area and the back/forward buttons cmdBack and cmdForw.
// A page is a single instance created on first use and unloaded when left;
// its unload handler stores its position and runs the page model's leave
// steps (PageUnloaded).
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QPointer>
#include <QWidget>
#include <map>

class KGrid;
class KPictureBox;
class QBoxLayout;
class QComboBox;
class QScrollBar;
class QTimer;

class PageForm : public QWidget {
  Q_OBJECT
 public:
  // hasForward false: the page has no forward button.
  PageForm(int page, const QString& objectName, const QString& caption, bool hasForward = true,
           QWidget* parent = nullptr);
  ~PageForm() override;

  int Page() const { return page_; }
  QString Caption() const { return caption_->text(); }

  // The page's set-up procedure, run right before it is shown (argument 1).
  virtual void InitPage(int /*arg*/) {}
  virtual void RefreshPage() { update(); }
  // The page's timer (pages 4 and 10); nullptr for the others.
  virtual QTimer* PageTimer() const { return nullptr; }
  // The page's own checks before the forward switch; false keeps the page.
  virtual bool CanGoForward() { return true; }
  // The page's own checks before the back switch; false keeps the page.
  virtual bool CanGoBack() { return true; }

  // Runs the unload handler once and hides the page; the host deletes it.
  void Unload();
  bool Unloaded() const { return unloaded_; }

  QPushButton* cmdBack = nullptr;
  QPushButton* cmdForw = nullptr;

 protected:
  // Extra steps of a page's unload, before the common ones.
  virtual void OnUnload() {}
  QVBoxLayout* Body() const { return body_; }

  // The controls of the value pages (mini chart, scale labels, method combo,
  // header and value grids, legend picture, scroll bar), added to into or,
  // without it, to the page's contents area. The header grid shows only its
  // horizontal scroll bar, the value grid its horizontal one and no rows, the
  // scroll bar (at the top of its row) the range 1..1. header, values, scroll
  // and engine receive the two grids, the scroll bar and the method combo.
  void AddValueGridControls(QBoxLayout* into, KGrid*& header, KGrid*& values, QScrollBar*& scroll,
                            QComboBox*& engine);

 private:
  int page_;
  bool unloaded_ = false;
  QLabel* caption_;
  QVBoxLayout* body_;
};

// The page forms the window side has loaded, by page number; a form stays
// here while its unload handler runs.
std::map<int, QPointer<PageForm>>& PageForms();
// The loaded page form of a page number, or nullptr.
PageForm* LoadedPageForm(int page);
// The main window's area that shows the page forms (its layout holds them),
// registered by the main window while it exists.
void SetPageArea(QWidget* area);
QWidget* PageArea();
template <class T>
T* LoadedPage(int page) {
  return qobject_cast<T*>(LoadedPageForm(page));
}
