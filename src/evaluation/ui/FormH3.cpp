/*
 * Shows the entries of a ColumnOrderList and lets the user reorder them by button or by dragging.
 * order_ holds the working order and the selection: a click or drag step passes the list's
 * selected row to it, and showOrder writes the outcome back into the widget. The list handles each
 * mouse event itself before it reports to the dialog, so the dialog reads the row as the list left
 * it. Commit is called only for OK.
 */
#include "evaluation/ui/FormH3.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>

#include "core/LangText.h"
#include "core/LanguageFiles.h"

namespace {

// The list of the dialog: it tells the dialog about the mouse once it has
// moved its own selection.
class OrderListWidget : public QListWidget {
 public:
  OrderListWidget(FormH3* form) : QListWidget(form), form_(form) {}

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    QListWidget::mousePressEvent(e);
    form_->lstOrder_MouseDown();
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    QListWidget::mouseMoveEvent(e);
    // In a move event button() is always NoButton; buttons() tells what is held down.
    form_->lstOrder_MouseMove(e->buttons() != Qt::NoButton);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    QListWidget::mouseReleaseEvent(e);
    form_->lstOrder_MouseUp();
  }

 private:
  FormH3* form_;
};

// The picture of a move button: an arrow up or down, with a bar at its tip
// for "to the top" and "to the end".
QIcon ArrowIcon(bool up, bool bar) {
  const int size = 32;
  QPixmap pm(size, size);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 128));
  // Drawn pointing up; mirrored for down.
  if (!up) {
    // From here y is drawn at 32 - y, so a tip at 4 comes out at 28 and the arrow points down.
    p.translate(0, size);
    p.scale(1, -1);
  }
  // With a bar the tip starts at 9, which leaves a gap below the bar that covers 3 to 7. The shaft
  // ends at 28 in both cases, so it is 8 high with a bar and 13 without.
  const double top = bar ? 9 : 4;
  QPainterPath head;
  head.moveTo(16, top);
  head.lineTo(27, top + 11);
  head.lineTo(5, top + 11);
  head.closeSubpath();
  p.drawPath(head);
  p.drawRect(QRectF(12, top + 11, 8, 28 - top - 11));
  if (bar) p.drawRect(QRectF(5, 3, 22, 4));
  p.end();
  return QIcon(pm);
}

}  // namespace

FormH3::FormH3(QWidget* parent) : QDialog(parent) {
  // The language file replaces this dialog's texts before the captions read them.
  TranslateFormH3();
  setObjectName(QStringLiteral("FormH3"));
  setWindowTitle(LT(u"DialogTexts", u"ColumnOrderCaption"));
  auto* g = new QGridLayout(this);

  lstOrder = new OrderListWidget(this);
  lstOrder->setObjectName(QStringLiteral("lstOrder"));
  lstOrder->setSelectionMode(QAbstractItemView::SingleSelection);
  lstOrder->setDragEnabled(false);
  lstOrder->setToolTip(LT(u"DialogTexts", u"ColumnOrderTip"));
  g->addWidget(lstOrder, 0, 0, 1, 2);

  // Left to right: to the top, one up, one down, to the end.
  struct Pic {
    bool up, bar;
    const char16_t* tip;
  };
  const Pic pics[4] = {{true, true, u"MoveToTop"}, {false, true, u"MoveToEnd"}, {true, false, u"MoveUp"},
                       {false, false, u"MoveDown"}};
  auto* moves = new QHBoxLayout();
  for (int i = 0; i < 4; ++i) {
    auto* b = new QPushButton(this);
    b->setObjectName(QStringLiteral("cmdMove_%1").arg(i));
    b->setIcon(ArrowIcon(pics[i].up, pics[i].bar));
    b->setIconSize(QSize(24, 24));
    b->setToolTip(LT(u"DialogTexts", QStringView(pics[i].tip)));
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this, i] { cmdMove_Click(i); });
    cmdMove[size_t(i)] = b;
  }
  // The screen order differs from the index order: the button for the end has index 1 but stands
  // last. Each button keeps its index, because cmdMove_Click passes that on to order_.
  for (int i : {0, 2, 3, 1}) moves->addWidget(cmdMove[size_t(i)]);
  moves->addStretch(1);
  g->addLayout(moves, 1, 0, 1, 2);

  cmdOK = new QPushButton(LT(u"CommonWords", 1), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdCancel = new QPushButton(LT(u"CommonWords", 2), this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  g->addWidget(cmdOK, 2, 0);
  g->addWidget(cmdCancel, 2, 1);
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  // During a drag the list changes its selection before lstOrder_MouseMove is called. Without this
  // test, Select would reach order_ ahead of the MouseMove that is to carry out the step.
  connect(lstOrder, &QListWidget::itemSelectionChanged, this, [this] {
    if (!order_.Dragging()) order_.Select(selectedRow());
  });

  order_.Load();
  showOrder();
}

FormH3::~FormH3() = default;

bool FormH3::ShowDlg(QWidget* parent) {
  FormH3 f(parent);
  f.cancelled_ = false;
  f.exec();
  // Only cmdCancel_Click leaves cancelled_ true, so closing the window also returns true, although
  // nothing was committed.
  return !f.cancelled_;
}

int FormH3::selectedRow() const {
  const QList<QListWidgetItem*> items = lstOrder->selectedItems();
  return items.isEmpty() ? -1 : lstOrder->row(items.front());
}

void FormH3::showOrder() {
  // Changing the current row would otherwise emit itemSelectionChanged and send the selection back
  // into order_ while the list is being filled.
  const QSignalBlocker block(lstOrder);
  const auto& entries = order_.Entries();
  // Items are rebuilt only when their number differs. A reorder keeps them and rewrites their
  // texts, codes and selection.
  if (lstOrder->count() != int(entries.size())) {
    lstOrder->clear();
    for (size_t i = 0; i < entries.size(); ++i) lstOrder->addItem(QString());
  }
  for (size_t i = 0; i < entries.size(); ++i) {
    QListWidgetItem* item = lstOrder->item(int(i));
    item->setText(entries[i].text);
    item->setData(Qt::UserRole, int(entries[i].code));
  }
  lstOrder->setCurrentRow(order_.Selected());
  // selectedRow reads the selection back, so a leftover highlight would count as a choice that
  // order_ does not have.
  if (order_.Selected() < 0) lstOrder->clearSelection();
}

void FormH3::cmdOK_Click() {
  order_.Commit();
  cancelled_ = false;
  accept();
}

void FormH3::cmdCancel_Click() {
  cancelled_ = true;
  reject();
}

// Takes the row from the list, moves it in order_ and shows the result. The list then selects the
// row that order_ reports, so a further click goes on from there.
void FormH3::cmdMove_Click(int index) {
  order_.Select(selectedRow());
  order_.MoveButtonClicked(index);
  showOrder();
}

void FormH3::lstOrder_MouseDown() {
  // The pressed row must be selected in order_ before MouseDown is told of the press.
  order_.Select(selectedRow());
  order_.MouseDown();
}

void FormH3::lstOrder_MouseMove(bool buttonHeld) {
  if (!order_.Dragging()) return;
  // The list has already handled the move, so selectedRow gives the row the drag has reached, not
  // the one it came from.
  order_.MouseMove(selectedRow(), buttonHeld);
  showOrder();
}

void FormH3::lstOrder_MouseUp() { order_.MouseUp(); }
