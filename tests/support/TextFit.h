#pragma once
// Texts that do not fit their controls: a label, button, check box, group box
// title, tab or grid cell whose text is wider (or taller) than the room its
// control gives it in the control's own font. Only controls that are shown
// count; each finding names the window, the control and the text.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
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

inline void CheckLabel(const QString& where, const QLabel* l, QStringList& out) {
  const QString text = l->text();
  if (text.isEmpty() || l->textFormat() == Qt::RichText || Qt::mightBeRichText(text)) return;
  const QFontMetrics fm(l->font());
  const QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
  if (l->wordWrap()) {
    const int need = l->heightForWidth(l->width());
    if (need > l->height()) out << Finding(where, l, text, need, l->height(), "high");
    return;
  }
  const int need = Width(fm, text) + std::max(0, l->indent());
  if (need > room.width()) out << Finding(where, l, text, need, room.width());
  const int high = Lines(text) * fm.height();
  if (high > room.height()) out << Finding(where, l, text, high, room.height(), "high");
}

inline void CheckButton(const QString& where, const QAbstractButton* b, QStringList& out) {
  const QString text = b->text();
  if (text.isEmpty()) return;
  const QFontMetrics fm(b->font());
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

// Every cell a grid shows: the room is the cell's rectangle (spans included),
// less the cell's margins; the text is measured in the cell's font.
inline void CheckGrid(const QString& where, const KGrid* g, QStringList& out) {
  const int margin = g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1;
  for (int r = 0; r < g->Rows(); ++r) {
    if (g->isRowHidden(r)) continue;
    for (int c = 0; c < g->Cols(); ++c) {
      if (g->isColumnHidden(c) || g->columnWidth(c) <= 0) continue;
      const QString text = g->TextMatrix(r, c);
      if (text.isEmpty()) continue;
      const QModelIndex idx = g->model()->index(r, c);
      // A cell covered by another cell's span is drawn by that cell.
      if ((g->rowSpan(r, c) > 1 || g->columnSpan(r, c) > 1) == false) {
        bool covered = false;
        for (int rr = 0; rr <= r && !covered; ++rr)
          for (int cc = 0; cc <= c && !covered; ++cc)
            if ((rr != r || cc != c) && rr + g->rowSpan(rr, cc) > r && cc + g->columnSpan(rr, cc) > c) covered = true;
        if (covered) continue;
      }
      const QTableWidgetItem* it = g->item(r, c);
      const QFont font = it ? it->font() : g->font();
      const QFontMetrics fm(font);
      QRect rect = g->visualRect(idx);
      int width = 0, height = 0;
      for (int k = 0; k < g->columnSpan(r, c); ++k) width += g->isColumnHidden(c + k) ? 0 : g->columnWidth(c + k);
      for (int k = 0; k < g->rowSpan(r, c); ++k) height += g->isRowHidden(r + k) ? 0 : g->rowHeight(r + k);
      rect.setSize(QSize(width, height));
      const int need = Width(fm, text) + 2 * margin;
      const QString cell = QStringLiteral("%1 cell (%2,%3)").arg(where).arg(r).arg(c);
      if (need > rect.width()) out << Finding(cell, g, text, need, rect.width());
      const int high = Lines(text) * fm.height();
      if (high > rect.height()) out << Finding(cell, g, text, high, rect.height(), "high");
    }
  }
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
    if (auto* g = qobject_cast<const KGrid*>(w)) CheckGrid(where, g, out);
  }
  return out;
}

}  // namespace textfit
