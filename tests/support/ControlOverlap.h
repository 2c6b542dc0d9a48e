#pragma once
// Controls that lie over each other or out of their parent: two shown
// controls side by side in one parent whose rectangles meet, and a shown
// control that reaches past the edge of its parent (it is not shown whole).
// Controls that Qt builds inside its own composite controls (the parts of a
// combo box, a spin box, a tab bar's scroll buttons) are that control's
// business and not looked at; what scrolls inside a scroll area may lie past
// the area's edge; a grid scrolls sideways only with a scroll bar. Inside a
// grid everything is looked at but the views of its fixed cells, which the
// grid lays over its viewport itself. A label's
// text ends at least kClearance px before the next control in its row (the
// nearest shown control beside it to the right whose rows of pixels it
// shares). Each finding names the window and the controls.
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QStyle>
#include <QMenuBar>
#include <QRubberBand>
#include <QScrollBar>
#include <QTableView>
#include <QStatusBar>
#include <QStringList>
#include <QTabBar>
#include <QWidget>

#include "platform/ui/Grid.h"
#include "support/TextFit.h"

namespace overlap {

inline QString Rect(const QRect& r) {
  return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Qt's own composite controls: their parts are laid out by Qt.
inline bool Composite(const QWidget* w) {
  return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
         qobject_cast<const QTabBar*>(w) || qobject_cast<const QMenuBar*>(w) || qobject_cast<const QStatusBar*>(w);
}

// A view of a grid's fixed cells: a table view whose parent is the grid
// itself (not its viewport), laid over the viewport by the grid.
inline bool FixedCellsView(const QWidget* w) {
  return qobject_cast<const QTableView*>(w) && qobject_cast<const KGrid*>(w->parentWidget());
}

// The part of a scroll area whose contents scroll: what lies in it may reach
// past its edge.
inline bool Scrolls(const QWidget* parent) {
  const auto* area = qobject_cast<const QAbstractScrollArea*>(parent ? parent->parentWidget() : nullptr);
  return area && area->viewport() == parent;
}

inline QList<const QWidget*> ShownChildren(const QWidget* parent) {
  QList<const QWidget*> out;
  for (const QObject* o : parent->children()) {
    const auto* w = qobject_cast<const QWidget*>(o);
    if (w && !w->isWindow() && w->isVisible() && !qobject_cast<const QRubberBand*>(w) && !FixedCellsView(w))
      out << w;
  }
  return out;
}

// The least room between the end of a label's text and the next control.
constexpr int kClearance = 4;

// Where a label's text ends on the right, in its parent's coordinates: the
// text as its alignment and indent place it, no further than the label,
// which clips it. -1 for a label without a line of plain text.
inline int TextEnd(const QLabel* l) {
  const QString text = l->text();
  if (text.isEmpty() || !l->pixmap().isNull() || l->textFormat() == Qt::RichText || Qt::mightBeRichText(text))
    return -1;
  const QFontMetrics fm(l->font());
  const QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
  int indent = l->indent();
  if (indent < 0) indent = l->frameWidth() > 0 ? fm.horizontalAdvance(u'x') / 2 : 0;
  const int wide = l->wordWrap() ? room.width() : textfit::Width(fm, text);
  const Qt::Alignment h = QStyle::visualAlignment(l->layoutDirection(), l->alignment()) & Qt::AlignHorizontal_Mask;
  int end = room.left() + indent + wide;
  if (h & Qt::AlignRight)
    end = room.right() + 1 - indent;
  else if (h & Qt::AlignHCenter)
    end = room.left() + (room.width() + wide + 1) / 2;
  return l->x() + std::min(end, room.right() + 1);
}

// Each label among kids whose text comes closer than kClearance to the next
// control in its row.
inline void CheckClearance(const QList<const QWidget*>& kids, const QString& where, QStringList& out) {
  for (const QWidget* k : kids) {
    const auto* l = qobject_cast<const QLabel*>(k);
    if (!l || l->geometry().isEmpty()) continue;
    const int end = TextEnd(l);
    if (end < 0) continue;
    const QRect a = l->geometry();
    const QWidget* next = nullptr;
    for (const QWidget* o : kids) {
      const QRect b = o->geometry();
      if (o == l || b.isEmpty() || b.left() <= a.left() || b.top() > a.bottom() || b.bottom() < a.top()) continue;
      if (!next || b.left() < next->x()) next = o;
    }
    if (!next || next->x() - end >= kClearance) continue;
    out << QStringLiteral("%1: the text \"%2\" of %3 ends at %4 px, %5 px before %6 at %7")
               .arg(where, l->text(), textfit::Name(l))
               .arg(end)
               .arg(next->x() - end)
               .arg(textfit::Name(next), Rect(next->geometry()));
  }
}

inline void Check(const QWidget* parent, const QString& where, QStringList& out) {
  if (Composite(parent)) return;
  const QList<const QWidget*> kids = ShownChildren(parent);
  CheckClearance(kids, where, out);
  for (qsizetype i = 0; i < kids.size(); ++i) {
    const QRect a = kids[i]->geometry();
    if (a.isEmpty()) continue;
    if (!Scrolls(parent) && !parent->rect().contains(a))
      out << QStringLiteral("%1: %2 at %3 reaches out of %4 (%5)")
                 .arg(where, textfit::Name(kids[i]), Rect(a), textfit::Name(parent), Rect(parent->rect()));
    for (qsizetype j = i + 1; j < kids.size(); ++j) {
      const QRect b = kids[j]->geometry();
      if (b.isEmpty() || !a.intersects(b)) continue;
      out << QStringLiteral("%1: %2 at %3 and %4 at %5 overlap")
                 .arg(where, textfit::Name(kids[i]), Rect(a), textfit::Name(kids[j]), Rect(b));
    }
    Check(kids[i], where, out);
  }
}

// Every overlap, every control not shown whole and every label's text too
// close to the next control below root; a grid without a scroll bar to reach
// them shows all its columns.
inline QStringList Overlaps(const QWidget* root, const QString& where) {
  QStringList out;
  Check(root, where, out);
  for (const QTableView* t : root->findChildren<QTableView*>())
    if (t->isVisible() && t->model() && !t->horizontalScrollBar()->isVisible() && !FixedCellsView(t))
      out << textfit::ColumnsOutOfView(t, where);
  return out;
}

}  // namespace overlap
