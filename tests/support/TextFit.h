#pragma once
// Texts that do not fit their controls: a label, button, check box, group box
// title, tab, grid or table cell or table heading whose text is wider (or
// taller) than the room its control gives it in the control's own font. The
// room of a label or button is the part of it that its parents show: one
// that reaches past the edge of its window or of a parent is cut there. Only
// controls that are shown count; each finding names the window, the control
// and the text.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QStyleOptionComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTableView>
#include <QWidget>

#include "platform/ui/Grid.h"

namespace textfit {

// The text as drawn: "&" marks a mnemonic, "&&" is one ampersand.
inline QString Drawn(QString text) {
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove(u'&');
  text.replace(u'\x01', u'&');
  return text;
}

inline int Width(const QFontMetrics& fm, const QString& text) {
  int w = 0;
  for (const QString& line : Drawn(text).split(u'\n')) w = std::max(w, fm.horizontalAdvance(line));
  return w;
}

inline int Lines(const QString& text) { return int(text.count(u'\n')) + 1; }

inline QString Name(const QWidget* w) {
  return QStringLiteral("%1 (%2)").arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()));
}

inline QString Finding(const QString& where, const QWidget* w, const QString& text, int need, int room,
                       const char* what = "wide") {
  return QStringLiteral("%1: %2 \"%3\" needs %4 px, %5 px %6").arg(where, Name(w), text).arg(need).arg(room).arg(
      QString::fromLatin1(what));
}

// The part of w (in its own coordinates) that its parents up to its window
// leave to be seen.
inline QRect ShownRect(const QWidget* w) {
  QRect r = w->rect();
  QPoint at(0, 0);  // w's origin in the parent reached
  for (const QWidget* p = w; !p->isWindow() && p->parentWidget(); p = p->parentWidget()) {
    at += p->pos();
    r &= p->parentWidget()->rect().translated(-at);
  }
  return r;
}

inline void CheckLabel(const QString& where, const QLabel* l, QStringList& out) {
  const QString text = l->text();
  if (text.isEmpty() || l->textFormat() == Qt::RichText || Qt::mightBeRichText(text)) return;
  const QFontMetrics fm(l->font());
  const QRect own = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
  const QRect shown = own & ShownRect(l);
  // Cut at the side: what the label has left to show its text in.
  const QRect room(own.topLeft(), QSize(shown.isEmpty() ? 0 : shown.width(), own.height()));
  if (l->wordWrap()) {
    const int need = l->heightForWidth(l->width());
    if (need > l->height()) out << Finding(where, l, text, need, l->height(), "high");
    return;
  }
  const int need = Width(fm, text) + std::max(0, l->indent());
  if (need > room.width()) out << Finding(where, l, text, need, room.width());
  const int high = Lines(text) * fm.height();
  if (high > room.height()) out << Finding(where, l, text, high, room.height(), "high");
  // The ink of the first line (the dots of an "Ü") inside the label: the
  // label clips what reaches above its top.
  if (l->pixmap().isNull()) {
    const Qt::Alignment v = l->alignment() & Qt::AlignVertical_Mask;
    const int top = v & Qt::AlignTop      ? room.top()
                    : v & Qt::AlignBottom ? room.bottom() + 1 - high
                                          : room.top() + (room.height() - high) / 2;
    const int ink = top + fm.ascent() + fm.tightBoundingRect(Drawn(text).section(u'\n', 0, 0)).top();
    if (ink < 0) out << Finding(where, l, text, -ink, 0, "above the top");
  }
}

inline void CheckButton(const QString& where, const QAbstractButton* b, QStringList& out) {
  const QString text = b->text();
  if (text.isEmpty()) return;
  const QFontMetrics fm(b->font());
  const QRect shown = ShownRect(b);
  if (shown.width() < b->width()) {
    out << Finding(where, b, text, b->width(), shown.isEmpty() ? 0 : shown.width(), "wide, not all shown");
    return;
  }
  if (qobject_cast<const QCheckBox*>(b) || qobject_cast<const QRadioButton*>(b)) {
    const int need = b->sizeHint().width();
    if (need > b->width()) out << Finding(where, b, text, need, b->width());
    return;
  }
  if (auto* p = qobject_cast<const QPushButton*>(b)) {
    QStyleOptionButton opt;
    opt.initFrom(p);
    opt.text = text;
    opt.icon = p->icon();
    opt.iconSize = p->iconSize();
    if (p->isDefault()) opt.features |= QStyleOptionButton::DefaultButton;
    const QRect r = p->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, p);
    int need = Width(fm, text);
    if (!p->icon().isNull()) need += p->iconSize().width() + 4;
    if (need > r.width()) out << Finding(where, b, text, need, r.width());
    const int high = Lines(text) * fm.height();
    if (high > r.height()) out << Finding(where, b, text, high, r.height(), "high");
  }
}

inline void CheckGroupBox(const QString& where, const QGroupBox* g, QStringList& out) {
  if (g->title().isEmpty()) return;
  const int need = Width(QFontMetrics(g->font()), g->title()) + 16 + (g->isCheckable() ? 20 : 0);
  if (need > g->width()) out << Finding(where, g, g->title(), need, g->width());
}

inline void CheckTabs(const QString& where, const QTabBar* t, QStringList& out) {
  for (int i = 0; i < t->count(); ++i) {
    if (!t->isTabVisible(i)) continue;
    const QFontMetrics fm(t->font());
    const int need = Width(fm, t->tabText(i)) + 8;
    const int room = t->tabRect(i).width();
    if (need > room) out << Finding(where, t, t->tabText(i), need, room);
  }
}

// The text a combo box shows in its field.
inline void CheckCombo(const QString& where, const QComboBox* c, QStringList& out) {
  const QString text = c->currentText();
  if (text.isEmpty()) return;
  int room = 0;
  if (const QLineEdit* e = c->lineEdit()) {
    room = e->width() - 4;  // the line edit's side margins
  } else {
    QStyleOptionComboBox opt;
    opt.initFrom(c);
    opt.editable = false;
    // The style draws the text one pixel in from each side of the field.
    room = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c).width() - 2;
  }
  const int need = QFontMetrics(c->font()).horizontalAdvance(text);
  if (need > room) out << Finding(where, c, text, need, room);
}

// Every cell a grid shows: the room is the cell's rectangle (spans included),
// less the cell's margins; the text is measured in the cell's font.
inline void CheckGrid(const QString& where, const KGrid* g, QStringList& out) {
  const int margin = g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1;
  for (int r = 0; r < g->Rows(); ++r) {
    if (g->isRowHidden(r)) continue;
    QRect previous;
    for (int c = 0; c < g->Cols(); ++c) {
      if (g->isColumnHidden(c) || g->columnWidth(c) <= 0) continue;
      // A span is drawn once, as one cell: its rectangle spans its columns.
      const QRect rect = g->visualRect(g->model()->index(r, c));
      if (rect == previous) continue;
      previous = rect;
      const QString text = g->TextMatrix(r, c);
      if (text.isEmpty()) continue;
      const QTableWidgetItem* it = g->item(r, c);
      const QFontMetrics fm(it ? it->font() : g->font());
      const int need = Width(fm, text) + 2 * margin;
      const QString cell = QStringLiteral("%1 cell (%2,%3)").arg(where).arg(r).arg(c);
      if (need > rect.width()) out << Finding(cell, g, text, need, rect.width());
      const int high = Lines(text) * fm.height();
      if (high > rect.height()) out << Finding(cell, g, text, high, rect.height(), "high");
    }
  }
}

// Every cell of a table of a model (not a KGrid) and every heading of its
// shown header: the room is the column's width (the heading's section);
// what the cell needs is what its delegate asks for, its margins included.
inline void CheckTable(const QString& where, const QTableView* t, QStringList& out) {
  const QAbstractItemModel* m = t->model();
  if (!m) return;
  const QHeaderView* h = t->horizontalHeader();
  for (int c = 0; c < m->columnCount(); ++c) {
    if (t->isColumnHidden(c) || t->columnWidth(c) <= 0) continue;
    const int room = t->columnWidth(c);
    const QString heading = m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    if (h->isVisible() && !heading.isEmpty()) {
      const int need = h->sectionSizeHint(c);
      if (need > h->sectionSize(c))
        out << Finding(QStringLiteral("%1 heading %2").arg(where).arg(c), t, heading, need,
                       h->sectionSize(c));
    }
    for (int r = 0; r < m->rowCount(); ++r) {
      if (t->isRowHidden(r)) continue;
      const QModelIndex i = m->index(r, c);
      const QString text = m->data(i, Qt::DisplayRole).toString();
      if (text.isEmpty()) continue;
      const int need = t->sizeHintForIndex(i).width();
      if (need > room)
        out << Finding(QStringLiteral("%1 cell (%2,%3)").arg(where).arg(r).arg(c), t, text, need, room);
    }
  }
}

// The columns of a grid that its window does not show whole: each column
// must lie inside the grid's view without scrolling sideways.
inline QStringList ColumnsOutOfView(const QTableView* t, const QString& where) {
  QStringList out;
  const int right = t->viewport()->width();
  for (int c = 0; c < t->model()->columnCount(); ++c) {
    if (t->isColumnHidden(c) || t->columnWidth(c) <= 0) continue;
    const int left = t->columnViewportPosition(c), end = left + t->columnWidth(c);
    if (left >= 0 && end <= right) continue;
    const QString heading = t->model()->index(0, c).data().toString();
    out << QStringLiteral("%1: %2 column %3 \"%4\" lies at %5..%6 px, the view shows 0..%7 px")
               .arg(where, Name(t))
               .arg(c)
               .arg(heading)
               .arg(left)
               .arg(end)
               .arg(right);
  }
  return out;
}

// Every text of the shown controls below root (root included) that does not
// fit; where names the window in the findings.
inline QStringList CutTexts(const QWidget* root, const QString& where) {
  QStringList out;
  QList<const QWidget*> all{root};
  for (const QWidget* w : root->findChildren<QWidget*>()) all << w;
  for (const QWidget* w : all) {
    if (!w->isVisible()) continue;
    if (auto* l = qobject_cast<const QLabel*>(w)) CheckLabel(where, l, out);
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) CheckButton(where, b, out);
    if (auto* g = qobject_cast<const QGroupBox*>(w)) CheckGroupBox(where, g, out);
    if (auto* t = qobject_cast<const QTabBar*>(w)) CheckTabs(where, t, out);
    if (auto* g = qobject_cast<const KGrid*>(w))
      CheckGrid(where, g, out);
    else if (qobject_cast<const KGrid*>(w->parentWidget()))
      continue;  // a view of a grid's fixed cells: the grid's cells are checked with it
    else if (auto* t = qobject_cast<const QTableView*>(w))
      CheckTable(where, t, out);
    if (auto* c = qobject_cast<const QComboBox*>(w)) CheckCombo(where, c, out);
  }
  return out;
}

}  // namespace textfit
