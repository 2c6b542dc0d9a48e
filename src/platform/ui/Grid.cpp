#include "platform/ui/Grid.h"

#include <algorithm>

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QPixmap>

#include "platform/Colours.h"
#include "platform/Twips.h"

KGrid::KGrid(QWidget* parent) : QTableWidget(parent) {
  horizontalHeader()->hide();
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(18);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::NoSelection);
  setWordWrap(false);
  SetRows(2);
  SetCols(2);
}

void KGrid::SetRows(int n) {
  n = std::max(0, n);
  setRowCount(n);
  rowData_.resize(static_cast<size_t>(n), 0);
  mergeRows_.resize(static_cast<size_t>(n), false);
  styleFixed();
}

void KGrid::SetCols(int n) {
  n = std::max(0, n);
  setColumnCount(n);
  colData_.resize(static_cast<size_t>(n), 0);
  colAlign_.resize(static_cast<size_t>(n), Qt::AlignLeft | Qt::AlignVCenter);
  styleFixed();
}

void KGrid::SetFixedRows(int n) {
  fixedRows_ = std::max(0, n);
  styleFixed();
}
void KGrid::SetFixedCols(int n) {
  fixedCols_ = std::max(0, n);
  styleFixed();
}

QTableWidgetItem* KGrid::cell(int r, int c) {
  if (r < 0 || c < 0 || r >= rowCount() || c >= columnCount()) return nullptr;
  QTableWidgetItem* it = item(r, c);
  if (!it) {
    it = new QTableWidgetItem();
    const bool fixed = r < fixedRows_ || c < fixedCols_;
    it->setTextAlignment(fixed ? Qt::AlignLeft | Qt::AlignVCenter
                               : colAlign_[static_cast<size_t>(c)]);
    if (fixed) it->setBackground(palette().color(QPalette::Button));
    setItem(r, c, it);
  }
  return it;
}

const QTableWidgetItem* KGrid::cell(int r, int c) const {
  if (r < 0 || c < 0 || r >= rowCount() || c >= columnCount()) return nullptr;
  return item(r, c);
}

void KGrid::styleFixed() {
  for (int r = 0; r < rowCount(); ++r)
    for (int c = 0; c < columnCount(); ++c) {
      QTableWidgetItem* it = item(r, c);
      if (!it) continue;
      if (r < fixedRows_ || c < fixedCols_) it->setBackground(palette().color(QPalette::Button));
      else it->setBackground(QBrush());
    }
}

QString KGrid::TextMatrix(int r, int c) const {
  const QTableWidgetItem* it = cell(r, c);
  return it ? it->text() : QString();
}

void KGrid::SetTextMatrix(int r, int c, const QString& text) {
  if (QTableWidgetItem* it = cell(r, c)) it->setText(text);
  if (r >= 0 && r < rowCount() && mergeRows_[static_cast<size_t>(r)]) applyMerge(r);
}

void KGrid::SetCellForeColour(int r, int c, int32_t colour) {
  if (QTableWidgetItem* it = cell(r, c)) it->setForeground(ColourFromNumber(colour));
}

int32_t KGrid::CellForeColour(int r, int c) const {
  const QTableWidgetItem* it = cell(r, c);
  if (!it || it->foreground().style() == Qt::NoBrush) return 0;
  return NumberFromColour(it->foreground().color());
}

void KGrid::SetCellBackColour(int r, int c, int32_t colour) {
  if (QTableWidgetItem* it = cell(r, c)) it->setBackground(ColourFromNumber(colour));
}

void KGrid::SetCellAlignment(int r, int c, Qt::Alignment a) {
  if (QTableWidgetItem* it = cell(r, c)) it->setTextAlignment(a);
}

Qt::Alignment KGrid::CellAlignment(int r, int c) const {
  const QTableWidgetItem* it = cell(r, c);
  if (!it) return (r < fixedRows_ || c < fixedCols_ || c >= static_cast<int>(colAlign_.size()))
                      ? Qt::AlignLeft | Qt::AlignVCenter
                      : colAlign_[static_cast<size_t>(c)];
  return Qt::Alignment(it->textAlignment());
}

void KGrid::SetCellPicture(int r, int c, const QImage& picture) {
  if (QTableWidgetItem* it = cell(r, c)) {
    it->setData(Qt::DecorationRole, picture.isNull() ? QVariant() : QVariant(QPixmap::fromImage(picture)));
    it->setData(Qt::UserRole + 1, picture);
  }
}

QImage KGrid::CellPicture(int r, int c) const {
  const QTableWidgetItem* it = cell(r, c);
  return it ? it->data(Qt::UserRole + 1).value<QImage>() : QImage();
}

void KGrid::SetColWidthTwips(int c, int twips) {
  if (c >= 0 && c < columnCount()) setColumnWidth(c, TwipsToPixelsX(twips));
}

int KGrid::ColWidthTwips(int c) const {
  return (c >= 0 && c < columnCount()) ? static_cast<int>(PixelsToTwipsX(columnWidth(c))) : 0;
}

int KGrid::OwnCellsWidth(int c) const {
  int need = 0;
  if (c < 0 || c >= columnCount()) return need;
  const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
  for (int r = 0; r < rowCount(); ++r) {
    if (MergeRow(r) || columnSpan(r, c) > 1 || TextMatrix(r, c).isEmpty()) continue;
    // The delegate's measure, and the text's advance with the cell margins
    // and a pixel on each side: the measures differ by a pixel of rounding
    // between a grid not yet shown and one on the screen.
    const QTableWidgetItem* it = item(r, c);
    const int text = QFontMetrics(it ? it->font() : font()).horizontalAdvance(TextMatrix(r, c)) + 2 * margin + 2;
    need = std::max({need, sizeHintForIndex(model()->index(r, c)).width(), text});
  }
  return need;
}

void KGrid::WidenColumnsToCells() {
  for (int c = 0; c < columnCount(); ++c)
    if (!isColumnHidden(c) && columnWidth(c) > 0 && OwnCellsWidth(c) > columnWidth(c)) setColumnWidth(c, OwnCellsWidth(c));
}

void KGrid::SetColAlignment(int c, Qt::Alignment a) {
  if (c < 0 || c >= columnCount()) return;
  colAlign_[static_cast<size_t>(c)] = a;
  for (int r = fixedRows_; r < rowCount(); ++r)
    if (QTableWidgetItem* it = item(r, c)) it->setTextAlignment(a);
}

Qt::Alignment KGrid::ColAlignment(int c) const {
  return (c >= 0 && c < columnCount()) ? colAlign_[static_cast<size_t>(c)] : Qt::Alignment();
}

void KGrid::SetColData(int c, int64_t v) {
  if (c >= 0 && c < columnCount()) colData_[static_cast<size_t>(c)] = v;
}
int64_t KGrid::ColData(int c) const {
  return (c >= 0 && c < columnCount()) ? colData_[static_cast<size_t>(c)] : 0;
}
void KGrid::SetRowData(int r, int64_t v) {
  if (r >= 0 && r < rowCount()) rowData_[static_cast<size_t>(r)] = v;
}
int64_t KGrid::RowData(int r) const {
  return (r >= 0 && r < rowCount()) ? rowData_[static_cast<size_t>(r)] : 0;
}

void KGrid::SetMergeRow(int r, bool merge) {
  if (r < 0 || r >= rowCount()) return;
  mergeRows_[static_cast<size_t>(r)] = merge;
  applyMerge(r);
}

bool KGrid::MergeRow(int r) const {
  return r >= 0 && r < rowCount() && mergeRows_[static_cast<size_t>(r)];
}

void KGrid::applyMerge(int r) {
  // Reset the spans of the row, then join runs of equal non-empty texts.
  for (int c = 0; c < columnCount(); ++c)
    if (columnSpan(r, c) > 1) setSpan(r, c, 1, 1);
  if (!mergeRows_[static_cast<size_t>(r)]) return;
  int c = 0;
  while (c < columnCount()) {
    int e = c + 1;
    const QString t = TextMatrix(r, c);
    while (e < columnCount() && !t.isEmpty() && TextMatrix(r, e) == t) ++e;
    if (e - c > 1) setSpan(r, c, 1, e - c);
    c = e;
  }
}

void KGrid::Clear() {
  for (int r = 0; r < rowCount(); ++r)
    for (int c = 0; c < columnCount(); ++c)
      if (QTableWidgetItem* it = item(r, c)) {
        it->setText(QString());
        it->setData(Qt::DecorationRole, QVariant());
        it->setData(Qt::UserRole + 1, QVariant());
      }
}
