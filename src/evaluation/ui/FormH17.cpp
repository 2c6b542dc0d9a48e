/*
 * Lists curve symbols and values beside colour swatches and offers a jump to the table page.
 * ShowValues builds the dialog and appends one row per value; H17ShowForm then sizes the list and
 * runs the dialog modally. The rows must be added before that call, because with none it returns
 * at once. The table button selects the set and leaves its choice in table_, which travels back
 * through H17ShowForm to ShowValues, where the page changes.
 */
#include "evaluation/ui/FormH17.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QStyle>
#include <algorithm>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/CurrentSet.h"
#include "core/LangText.h"
#include "core/LanguageFiles.h"
#include "core/PageModel.h"
#include "core/ProgramState.h"
#include "platform/Colours.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Grid.h"

namespace {
constexpr int kSwatchWidth = 15;   // pixels
constexpr int kSwatchHeight = 11;  // pixels
// Sets the fixed height of the list. FitToValues turns the scroll bar on from eight rows, one more
// than this, so the two numbers must change together.
constexpr int kVisibleRows = 7;
}  // namespace

FormH17::FormH17(QWidget* parent) : QDialog(parent) {
  // The language file replaces this dialog's texts before the captions read them.
  TranslateFormH17();
  setObjectName(QStringLiteral("FormH17"));
  auto* box = new QVBoxLayout(this);
  flxvalues = new KGrid(this);
  flxvalues->setObjectName(QStringLiteral("flxvalues"));
  flxvalues->SetCols(3);
  flxvalues->SetRows(0);
  flxvalues->SetFixedRows(0);
  flxvalues->SetFixedCols(0);
  flxvalues->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  flxvalues->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  flxvalues->setSelectionMode(QAbstractItemView::NoSelection);
  flxvalues->setEditTriggers(QAbstractItemView::NoEditTriggers);
  flxvalues->setMinimumWidth(240);
  box->addWidget(flxvalues);
  // Stays hidden: it is only the surface on which H17ShowValue draws a swatch before the picture
  // goes into a grid cell.
  picColour = new KPictureBox(this);
  picColour->setObjectName(QStringLiteral("picColour"));
  picColour->hide();
  auto* buttons = new QHBoxLayout();
  cmdShowTable = new QPushButton(LT(u"CursorValueLabels", 1), this);
  cmdShowTable->setObjectName(QStringLiteral("cmdShowTable"));
  cmdOK = new QPushButton(LT(u"CommonWords", 1), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  buttons->addWidget(cmdShowTable);
  buttons->addStretch(1);
  buttons->addWidget(cmdOK);
  box->addLayout(buttons);
  connect(cmdShowTable, &QPushButton::clicked, this, [this] { cmdShowTable_Click(); });
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
}

FormH17::~FormH17() = default;

void FormH17::H17ShowValue(const CursorValueRow& row) {
  // The swatch: a bar of the curve's colour on the window colour.
  picColour->SetBackColour(NumberFromColour(palette().color(QPalette::Base)) & 0xFFFFFF);
  picColour->resize(kSwatchWidth, kSwatchHeight);
  picColour->ResetScale();
  picColour->Cls();
  picColour->Draw([&](KCanvas& c) {
    // At a scale height of 11 the centre is 5.5, so the bar reaches from 4.5 to 6.5.
    const double centre = c.ScaleHeight() / 2;
    c.Box(0, centre - 1, c.ScaleWidth() - 1, centre + 1, row.colour, true);
  });
  flxvalues->SetCols(3);
  // The grid has no header row, so the first call goes from 0 rows to 1 and fills row 0.
  flxvalues->SetRows(flxvalues->Rows() + 1);
  const int r = flxvalues->Rows() - 1;
  flxvalues->SetRow(r);
  flxvalues->SetCellPicture(r, 0, picColour->Picture());
  flxvalues->SetCellAlignment(r, 0, Qt::AlignCenter);
  flxvalues->SetCellAlignment(r, 1, Qt::AlignLeft | Qt::AlignVCenter);
  flxvalues->SetTextMatrix(r, 1, row.symbol);
  flxvalues->SetCellAlignment(r, 2, Qt::AlignLeft | Qt::AlignVCenter);
  flxvalues->SetTextMatrix(r, 2, row.value);
}

bool FormH17::H17ShowForm(int32_t setNo, const QString& caption) {
  if (flxvalues->Rows() == 0) return false;
  setNo_ = setNo;
  FitToValues(caption);
  // The result of exec is not needed. Only cmdShowTable_Click sets table_, so OK and closing the
  // window both return false.
  exec();
  return table_;
}

void FormH17::FitToValues(const QString& caption) {
  setWindowTitle(caption);
  // Seven rows are visible; more scroll.
  const bool scrolls = flxvalues->Rows() >= 8;
  flxvalues->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  // The columns take a sixth, a third and the rest of the list, or what
  // their texts need; the caption (with the title bar's buttons beside it)
  // widens the list too.
  const int frame = 2 * flxvalues->frameWidth();
  const int bar = scrolls ? style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
  const int titleRoom = QFontMetrics(font()).horizontalAdvance(caption) + 120;
  // The title bar spans the whole dialog, which is wider than the list by the two side margins, so
  // these come off. A caption 200 pixels wide asks for 320; with margins of 11 the list then needs
  // 298.
  const int minimum = std::max(240, titleRoom - 2 * layout()->contentsMargins().left());
  // While the viewport has no real width, the grid's own width counts as 0 and the minimum
  // decides.
  const int width = std::max(flxvalues->viewport()->width() > 1 ? flxvalues->width() : 0, minimum);
  const int c0 = std::max(width / 6, kSwatchWidth + 10);
  const int c1 = std::max(width / 3, flxvalues->OwnCellsWidth(1));
  // With a width of 240, a frame of 2, no scroll bar and short texts, the columns get 40, 80 and
  // 118. A wide symbol first takes room from this column; the list grows only when this one would
  // fall below what its own texts need.
  const int c2 = std::max(width - c0 - c1 - frame - bar, flxvalues->OwnCellsWidth(2));
  flxvalues->setColumnWidth(0, c0);
  flxvalues->setColumnWidth(1, c1);
  flxvalues->setColumnWidth(2, c2);
  flxvalues->setMinimumWidth(c0 + c1 + c2 + frame + bar);
  // Row 0 supplies the height for all rows, so an empty grid is skipped. A list of fewer than
  // seven rows still gets the full height.
  if (flxvalues->Rows() > 0)
    flxvalues->setFixedHeight(kVisibleRows * flxvalues->rowHeight(0) + frame);
  // A list to read: no cell is current.
  flxvalues->setCurrentItem(nullptr);
  flxvalues->setFocusPolicy(Qt::NoFocus);
  adjustSize();
}

bool FormH17::ShowValues(const CursorValues& values, QWidget* parent) {
  if (values.rows.empty()) return false;
  bool table = false;
  {
    FormH17 dlg(parent);
    for (const CursorValueRow& row : values.rows) dlg.H17ShowValue(row);
    table = dlg.H17ShowForm(values.setNumber, values.caption);
  }
  // The dialog is closed; now the graph page gives way to the table page,
  // which shows the chosen set.
  if (table) GoFromPageTo(8, 6);
  return table;
}

void FormH17::cmdShowTable_Click() {
  // Runs while the dialog is still open, so the set is already current when ShowValues changes the
  // page.
  SelectCurrentSet(setNo_);
  table_ = true;
  accept();
}

// OK may reject because the dialog has nothing to store and table_ stays false.
void FormH17::cmdOK_Click() { reject(); }
