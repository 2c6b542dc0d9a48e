#pragma once
// Controls that lie over each other or out of their parent: two shown
// controls side by side in one parent whose rectangles meet, and a shown
// control that reaches past the edge of its parent (it is not shown whole).
// Controls that Qt builds inside its own composite controls (the parts of a
// combo box, a spin box, a tab bar's scroll buttons) are that control's
// business and not looked at; what scrolls inside a scroll area may lie past
// the area's edge; a grid scrolls sideways only with a scroll bar. Each
// finding names the window and the controls.
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QMenuBar>
#include <QRubberBand>
#include <QScrollBar>
#include <QTableView>
#include <QStatusBar>
#include <QStringList>
#include <QTabBar>
#include <QWidget>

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
    if (w && !w->isWindow() && w->isVisible() && !qobject_cast<const QRubberBand*>(w)) out << w;
  }
  return out;
}

inline void Check(const QWidget* parent, const QString& where, QStringList& out) {
  if (Composite(parent)) return;
  const QList<const QWidget*> kids = ShownChildren(parent);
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

// Every overlap and every control not shown whole below root; a grid
// without a scroll bar to reach them shows all its columns.
inline QStringList Overlaps(const QWidget* root, const QString& where) {
  QStringList out;
  Check(root, where, out);
  for (const QTableView* t : root->findChildren<QTableView*>())
    if (t->isVisible() && t->model() && !t->horizontalScrollBar()->isVisible())
      out << textfit::ColumnsOutOfView(t, where);
  return out;
}

}  // namespace overlap
