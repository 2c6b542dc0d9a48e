#include "core/ui/ControlUtilsUi.h"

#include <QLabel>

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QLayout>
#include <QResizeEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>

#include "core/ControlUtils.h"
#include "core/LangText.h"

QString CompactPathText(QWidget* frm, const QString& text, QWidget* ctl) {
  if (!ctl) return text;
  const QFontMetrics fm((frm ? frm : ctl)->font());
  return CompactPath(text, ctl->width(), [&](const QString& s) { return fm.horizontalAdvance(s); });
}

namespace {
// The lines the box displays when its text is laid out to the given width:
// a long paragraph counts with every line it wraps into.
int DisplayedLineCount(const QPlainTextEdit* box, int width) {
  QTextOption option = box->document()->defaultTextOption();
  option.setWrapMode(box->lineWrapMode() == QPlainTextEdit::NoWrap ? QTextOption::NoWrap
                                                                   : box->wordWrapMode());
  int lines = 0;
  for (QTextBlock b = box->document()->begin(); b.isValid(); b = b.next()) {
    QTextLayout layout(b.text(), box->font());
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(std::max(width, 1));
      ++lines;
    }
    layout.endLayout();
  }
  return std::max(lines, 1);
}
}  // namespace

void AdjustTextScrollBars(QPlainTextEdit* box) {
  if (!box) return;
  const QFontMetrics fm(box->font());
  const int frame = 2 * box->frameWidth();
  const int margin = 2 * static_cast<int>(box->document()->documentMargin());
  int w = box->width() - frame - margin;
  int h = box->height() - frame - margin;
  const QStringList lines = box->toPlainText().split(u'\n');
  int tw = 0;
  for (const QString& l : lines) tw = std::max(tw, fm.horizontalAdvance(l));
  const int sbExtent = box->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const bool horizontalAllowed = box->lineWrapMode() == QPlainTextEdit::NoWrap;
  if (tw > w && horizontalAllowed) h -= sbExtent;
  // Counted at the width without the vertical bar: when the text needs more
  // lines than fit even so, the narrower width with the bar needs them too.
  const int th = fm.lineSpacing() * DisplayedLineCount(box, w);
  const bool vertical = th > h;
  box->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  if (vertical) w -= sbExtent;
  box->setHorizontalScrollBarPolicy(tw > w && horizontalAllowed ? Qt::ScrollBarAlwaysOn
                                                                 : Qt::ScrollBarAlwaysOff);
}

void PlaceControlInStatusPanel(QStatusBar* bar, QWidget* ctl, int panel) {
  if (!bar || !ctl) return;
  // The panels are the status bar's widgets in their order.
  const QList<QWidget*> children = bar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
  QList<QWidget*> panels;
  for (QWidget* w : children)
    if (w != ctl && w->objectName().startsWith(QStringLiteral("Panel"))) panels << w;
  std::sort(panels.begin(), panels.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
  QRect r;
  if (panel >= 1 && panel <= panels.size()) r = panels[panel - 1]->geometry();
  else r = QRect(0, 0, bar->width(), bar->height());
  const int border = 1;
  ctl->setParent(bar);
  ctl->setGeometry(r.adjusted(border, border, -border, -border));
  ctl->show();
  ctl->raise();
}

void RestoreControlParent(QWidget* ctl, QWidget* frm) {
  if (!ctl) return;
  ctl->hide();
  ctl->setParent(frm);
}

int ComboDropWidthOf(const QComboBox* combo) {
  if (!combo) return 0;
  QStringList entries;
  for (int i = 0; i < combo->count(); ++i) entries << combo->itemText(i);
  const QFontMetrics fm(combo->font());
  return ComboDropWidth(entries, [&](const QString& s) { return fm.horizontalAdvance(s); });
}

void MakeEditableList(QComboBox* combo) {
  if (!combo) return;
  combo->setEditable(true);
  combo->setInsertPolicy(QComboBox::NoInsert);
  // The default completer of an editable combo box fills in the first entry
  // that starts with the typed text ("500" became "5000").
  combo->setCompleter(nullptr);
}

void SetComboDropWidth(QComboBox* combo) {
  if (!combo || !combo->view()) return;
  // Never narrower than the combo itself.
  combo->view()->setMinimumWidth(std::max(ComboDropWidthOf(combo), combo->width()));
}

QHBoxLayout* OkAbortButtonRow(QWidget* dlg, QPushButton*& ok, QPushButton*& abort) {
  auto* row = new QHBoxLayout();
  row->addStretch(1);
  ok = new QPushButton(LT(u"CommonWords", 1), dlg);
  ok->setObjectName(QStringLiteral("cmdOK"));
  abort = new QPushButton(LT(u"CommonWords", 2), dlg);
  abort->setObjectName(QStringLiteral("cmdAbort"));
  ok->setAutoDefault(false);
  abort->setAutoDefault(false);
  row->addWidget(ok);
  row->addWidget(abort);
  return row;
}

void LeaveRoomForAccents(QLabel* label) {
  // Capitals with umlauts and accents reach above the font's ascent in some
  // fonts: a label only as high as a line would cut their dots off.
  const QFontMetrics fm(label->font());
  const QString capitals = QStringLiteral(u"\u00C4\u00D6\u00DC\u00C2\u00C9");
  const int over = std::max(0, -(fm.ascent() + fm.tightBoundingRect(capitals).top()));
  if (over > 0) label->setMinimumHeight(std::max(label->minimumHeight(), fm.height() + 2 * over));
}

QLabel* NamedLabel(QWidget* parent, const QString& name, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  LeaveRoomForAccents(l);
  return l;
}

QPushButton* NamedButton(QWidget* parent, const QString& name, const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  return b;
}




namespace {
// The resize event a widget still waits for, then its layout and its
// children, from the outside in.
void DeliverPendingSizes(QWidget* w) {
  if (w->testAttribute(Qt::WA_PendingResizeEvent)) {
    w->setAttribute(Qt::WA_PendingResizeEvent, false);
    QResizeEvent e(w->size(), QSize());
    QCoreApplication::sendEvent(w, &e);
  }
  if (QLayout* l = w->layout()) l->activate();
  for (QObject* o : w->children())
    if (auto* c = qobject_cast<QWidget*>(o); c && !c->isWindow()) DeliverPendingSizes(c);
}
}  // namespace

void LayOutHiddenAt(QWidget* w, const QRect& r) {
  if (!w || w->isVisible()) return;
  w->setGeometry(r);
  DeliverPendingSizes(w);
}
