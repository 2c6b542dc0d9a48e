#include "simulation/ui/FormH13.h"

#include <algorithm>

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include "core/CurrentSet.h"
#include "core/PageSignals.h"
#include "core/LangText.h"
#include "core/LanguageFiles.h"
#include "core/ProgramState.h"
#include "core/WaitCursor.h"
#include "core/ui/ControlUtilsUi.h"
#include "store/ui/ScrollBarPaging.h"
#include "store/ui/SetGridRoom.h"
#include "evaluation/ui/FormF6.h"
#include "platform/Colours.h"
#include "platform/MessageBoxService.h"
#include "platform/Twips.h"
#include "platform/ui/Grid.h"
#include "simulation/ui/SimGridUi.h"
#include "store/ProjectDb.h"
#include "store/SetAccess.h"
#include "store/SetGridPaging.h"
#include "store/SimulatedValues.h"

namespace {

QString CompareText(QStringView key) { return LT(u"MachineCompareLabels", key); }

// Size of a bar picture in twips.
constexpr double kBarWidth = 4215;
constexpr double kBarHeight = 280;
// Room beside a bar for half a share label standing over the bar's end, so
// that both bars and their buttons fit beside each other on a small screen.
int LabelMargin(const QWidget* w) { return w->fontMetrics().horizontalAdvance(QStringLiteral("100%")) / 2 + 8; }

void SetTextColour(QLabel* l, int32_t colour) {
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, ColourFromNumber(colour));
  l->setPalette(p);
}

}  // namespace

void QualityBarPicture::SetSegments(std::vector<QualityBarSegment> segments) {
  segments_ = std::move(segments);
  update();
}

void QualityBarPicture::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Base));
  for (const QualityBarSegment& s : segments_) {
    // Start and end are rounded alike, so segments sharing a boundary leave no gap: at 281 pixels
    // a boundary of 0.5 gives 141 for both.
    const int x1 = int(s.start * width() + 0.5), x2 = int(s.end * width() + 0.5);
    p.fillRect(QRect(x1, 0, x2 - x1, height()), ColourFromNumber(s.colour));
  }
  p.setPen(palette().color(QPalette::Dark));
  // Drawn last, over the segments. A one-pixel pen paints a pixel beyond the rectangle's width and
  // height, so it is made one smaller to stay visible.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

FormH13* FormH13::Open(FormF6* page) { return OpenOnce<FormH13>(page, true); }

FormH13* FormH13::Current() { return Shown<FormH13>(); }

FormH13::FormH13(FormF6* page, QWidget* parent) : SimulationDialog(page, parent, QStringLiteral("FormH13")) {
  // Comes before any caption is read, as CompareText looks up the texts it provides.
  TranslateFormH13();
  setWindowTitle(CompareText(u"Caption"));

  auto* box = new QVBoxLayout(this);
  fraDaten = new QGroupBox(CompareText(u"Frame"), this);
  fraDaten->setObjectName(QStringLiteral("fraDaten"));
  auto* inner = new QVBoxLayout(fraDaten);

  // The rated data: machine I on the left, machine II on the right.
  auto* rated = new QHBoxLayout();
  const QString captions[3] = {CompareText(u"Pmech"), CompareText(u"n"), CompareText(u"U")};
  for (int i = 0; i < 2; ++i) {
    auto* g = new QGridLayout();
    lblTitle[size_t(i)] =
        NamedLabel(fraDaten, QStringLiteral("lblTitle_%1").arg(i), CompareText(i == 0 ? u"TitleI" : u"TitleII"));
    QFont bold = lblTitle[size_t(i)]->font();
    bold.setBold(true);
    lblTitle[size_t(i)]->setFont(bold);
    g->addWidget(lblTitle[size_t(i)], 0, 0, 1, 2);
    for (int k = 0; k < 3; ++k) {
      // Numbers both machines' fields in one row of six: U of machine II is 3 * 1 + 2 = 5, hence
      // Label14 and Label20.
      const size_t n = size_t(3 * i + k);
      lblCaption[n] = NamedLabel(fraDaten, QStringLiteral("Label%1").arg(9 + int(n)), captions[k]);
      lblRated[n] = NamedLabel(fraDaten, QStringLiteral("Label%1").arg(15 + int(n)), CompareText(u"NoValue"));
      g->addWidget(lblCaption[n], 1 + k, 0);
      g->addWidget(lblRated[n], 1 + k, 1);
    }
    g->setColumnStretch(1, 1);
    rated->addLayout(g, 1);
  }
  inner->addLayout(rated);

  // The grid of simulated sets with its scroll bar at its right edge.
  auto* gridRow = new QHBoxLayout();
  gridRow->setSpacing(0);
  flxDaten = new KGrid(fraDaten);
  flxDaten->setObjectName(QStringLiteral("flxDaten"));
  flxDaten->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  flxDaten->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  flxDaten->setSelectionBehavior(QAbstractItemView::SelectRows);
  flxDaten->setSelectionMode(QAbstractItemView::SingleSelection);
  flxDaten->setEditTriggers(QAbstractItemView::NoEditTriggers);
  scrDaten = new QScrollBar(Qt::Vertical, fraDaten);
  scrDaten->setObjectName(QStringLiteral("scrDaten"));
  scrDaten->setRange(1, 1);
  gridRow->addWidget(flxDaten, 1);
  gridRow->addWidget(scrDaten, 0, Qt::AlignTop);
  gridRow->setContentsMargins(0, 0, 0, 0);
  inner->addLayout(gridRow, 1);
  // A page of sets below the caption row, without a scroll bar of the
  // grid's own, as many as the dialog's height leaves the grid.
  new SetGridRoom(flxDaten, scrDaten, 4, 1, [this] {
    // A height change before the grid has rows, or in a project without sets, has nothing to page.
    if (flxDaten->Rows() < 1 || St().SetViewState.SetCount < 1) return;
    RepageSetGrids({scrDaten}, 0, CompareGridPageRows());
    FillCompareGrid();
  });

  // The two bars.
  auto* charts = new QHBoxLayout();
  for (int i = 0; i < 2; ++i) {
    charts->addWidget(BuildChart(i));
    cmdModelInfo[size_t(i)] = new QPushButton(fraDaten);
    cmdModelInfo[size_t(i)]->setObjectName(QStringLiteral("cmdModelInfo_%1").arg(i));
    cmdModelInfo[size_t(i)]->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    cmdModelInfo[size_t(i)]->setFixedSize(TwipsToPixelsX(300), TwipsToPixelsY(300));
    cmdModelInfo[size_t(i)]->setAutoDefault(false);
    charts->addWidget(cmdModelInfo[size_t(i)], 0, Qt::AlignBottom);
    charts->addStretch(1);
    connect(cmdModelInfo[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdModelInfo_Click(i); });
  }
  inner->addLayout(charts);
  box->addWidget(fraDaten, 1);

  cmdOK = AddOkButton(box);

  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(scrDaten, &QScrollBar::valueChanged, this, [this](int v) { scrDaten_Change(v); });
  connect(flxDaten, &QTableWidget::currentCellChanged, this,
          [this](int row, int, int, int) { flxDaten_RowColChange(row); });
  // Naming this as the context lets Qt end the connection with the dialog; the signal comes from
  // an object outside it.
  connect(&Pages(), &PageSignals::currentSetChanged, this, [this] { SyncCompareGrid(); });

  ShowMachineComparison();
}

FormH13::~FormH13() = default;

// Builds a panel with one label above the bar and LabelMargin free on both sides, for labels that
// reach past its ends. DrawChart adds further labels to the same panel.
QWidget* FormH13::BuildChart(int index) {
  auto* panel = new QWidget(fraDaten);
  panel->setObjectName(QStringLiteral("fraModel_%1").arg(index));
  auto* first = NamedLabel(panel, QString::fromLatin1(index == 0 ? "lblModel_0" : "lblModel_SIM_0"), CompareText(u"NoShare"));
  first->adjustSize();
  const int labelHeight = first->height();
  const int w = TwipsToPixelsX(kBarWidth), h = TwipsToPixelsY(kBarHeight);
  const int margin = LabelMargin(panel);
  panel->setFixedSize(w + 2 * margin, labelHeight + h);
  auto* bar = new QualityBarPicture(panel);
  bar->setObjectName(QString::fromLatin1(index == 0 ? "picModel" : "picModel_SIM"));
  bar->setGeometry(margin, labelHeight, w, h);
  first->move(margin, 0);
  auto* motor = NamedLabel(bar, QStringLiteral("lblMotor_%1").arg(index), LT(u"EvaluationTexts", 36 + index));
  motor->setAlignment(Qt::AlignCenter);
  motor->setGeometry(0, 0, w, h);
  motor->setAttribute(Qt::WA_TransparentForMouseEvents);
  lblMotor[size_t(index)] = motor;
  (index == 0 ? picModel : picModel_SIM) = bar;
  (index == 0 ? lblModel : lblModel_SIM).assign(1, first);
  return panel;
}

// The order matters: columns before rows, and the scroll bar's range and first set before the grid
// is filled from that page.
void FormH13::ShowMachineComparison() {
  ShowCompareMachineData();
  SetupCompareGrid();
  ScrollBarPaging bar(scrDaten);
  const int32_t rows = CompareGridPageRows();
  {
    // Changing the bar's range can emit valueChanged, which scrDaten_Change would otherwise answer
    // with a refill of its own.
    SuppressScope quiet;
    InitSetScrollBar(bar, 0, rows - 1, rows);
  }
  CenterOnCurrentSet(bar, 0, rows);
  FillCompareGrid();
  DrawQualityChart();
  DrawQualityChartSim();
}

void FormH13::ShowCompareMachineData() {
  const auto& s = St();
  for (int i = 0; i < 2; ++i) {
    const CompareMachineTexts t = CompareMachineDataTexts(i == 0 ? s.MachineI : s.MachineII);
    lblRated[size_t(3 * i)]->setText(t.pmech);
    lblRated[size_t(3 * i + 1)]->setText(t.n);
    lblRated[size_t(3 * i + 2)]->setText(t.u);
  }
}

void FormH13::SetupCompareGrid() { SetupSimGridColumns(flxDaten, CompareGridHeaders(), 1050); }

// Rebuilds the page from the database. If it cannot be opened, the caption row alone remains, and
// redraw, scroll bar and marking are still brought back in order.
void FormH13::FillCompareGrid() {
  auto& s = St();
  if (s.SetViewState.SetCount < 1) {
    flxDaten->SetRows(0);
    return;
  }
  // Resizing the grid and setting the bar below would otherwise reach the handlers, choosing
  // another current set or starting a second refill.
  SuppressScope quiet;
  flxDaten->SetRedraw(false);
  s.ErrorCounters.DbErrorCount = 0;
  flxDaten->clearSelection();
  flxDaten->SetRows(1);
  const bool open = OpenProjectDbChecked();
  if (open) {
    SetReadScope scope;
    const std::vector<int32_t> sets = CompareGridPageSets();
    for (size_t i = 0; i < sets.size(); ++i) {
      const int32_t n = sets[i];
      // Row 0 is the caption, so the first set of the page lands in row 1.
      const int r = int(i) + 1;
      flxDaten->SetRows(r + 1);
      flxDaten->SetRow(r);
      // A set without a simulated row shows no values, not another set's.
      const std::vector<SimGridCell> cells = ReadSimulatedSet(n) == SimulatedRead::Read
                                                 ? CompareGridRowCells(n, s.SimulatedSet)
                                                 : CompareGridEmptyRow(n);
      for (size_t c = 0; c < cells.size() && int(c) < flxDaten->Cols(); ++c) {
        flxDaten->SetTextMatrix(r, int(c), cells[c].text);
        if (c > 0) flxDaten->SetCellForeColour(r, int(c), cells[c].colour);
      }
    }
  }
  flxDaten->WidenColumnsToCells();
  flxDaten->SetRedraw(true);
  ScrollBarPaging bar(scrDaten);
  SetScrollValueForFirstSet(bar, 0);
  if (open) CloseProjectDbChecked();
  SyncCompareGrid();
}

// Marks the current set in the grid, or clears the marking when it has no row on this page. The
// scope keeps the change of current cell from coming back as a row the user chose.
void FormH13::SyncCompareGrid() {
  SuppressScope quiet;
  const int r = CompareGridCurrentRow(flxDaten->Rows());
  if (r >= 1) {
    flxDaten->SetRow(r);
    flxDaten->SetCol(0);
    flxDaten->setCurrentCell(r, 0);
    flxDaten->clearSelection();
    flxDaten->setRangeSelected(QTableWidgetSelectionRange(r, 0, r, flxDaten->Cols() - 1), true);
  } else {
    flxDaten->clearSelection();
  }
}

void FormH13::DrawQualityChart() { DrawChart(0); }

void FormH13::DrawQualityChartSim() { DrawChart(1); }

// Draws one machine's bar: index 0 takes QualityCounts, index 1 SimQualityCounts, both set against
// SetCount. Labels are kept between calls and new ones are made as needed.
void FormH13::DrawChart(int index) {
  const auto& s = St();
  QualityBarPicture* bar = index == 0 ? picModel : picModel_SIM;
  std::vector<QLabel*>& labels = index == 0 ? lblModel : lblModel_SIM;
  const std::vector<QualityBarSegment> segments =
      QualityBarSegments(index == 0 ? s.QualityCounts : s.SimQualityCounts, s.SetViewState.SetCount);
  bar->SetSegments(segments);
  // Without segments the labels are left as they are; for a new dialog that is the single one from
  // BuildChart.
  if (segments.empty()) return;
  // Label j shows segment j; the first label exists, the others are made.
  std::vector<double> widths;
  for (size_t j = 0; j < segments.size(); ++j) {
    if (j >= labels.size()) {
      const QString base = QString::fromLatin1(index == 0 ? "lblModel_%1" : "lblModel_SIM_%1");
      labels.push_back(NamedLabel(labels[0]->parentWidget(), base.arg(j), QString()));
    }
    QLabel* l = labels[j];
    l->setText(segments[j].label);
    SetTextColour(l, segments[j].colour);
    l->adjustSize();
    // A label added to a panel that is already on screen stays hidden until it is shown
    // explicitly.
    l->setVisible(true);
    // Measured after adjustSize and turned into twips, the unit of kBarWidth, which the placing
    // below works in.
    widths.push_back(PixelsToTwipsX(l->width()));
  }
  const std::vector<double> lefts = QualityBarLabelLefts(segments, kBarWidth, widths);
  // A label pushed out beyond the bar's end stays whole inside the panel.
  const QWidget* panel = bar->parentWidget();
  for (size_t j = 0; j < lefts.size(); ++j) {
    const int x = bar->x() + TwipsToPixelsX(lefts[j]);
    // With a panel of 300 and a label of 40 pixels, x stays within 0 to 260. The inner max keeps
    // the upper limit from falling below 0, which std::clamp does not permit.
    labels[j]->move(std::clamp(x, 0, std::max(0, panel->width() - labels[j]->width())), 0);
  }
}

void FormH13::ShowQualityStatistics(int index) {
  if (const std::optional<QString> text = QualityStatisticsText(index)) ShowMessageBox(*text, MsgButtons::Ok);
}

void FormH13::cmdModelInfo_Click(int index) { ShowQualityStatistics(index); }

void FormH13::scrDaten_Change(int value) {
  if (St().SuppressEvents) return;
  // SimPrintPageSets starts from the same slot 0, so paging here also moves the page of the print
  // grids.
  St().SetViewState.FirstVisibleSet[0] = PageFirstSetForScrollValue(value, 0, CompareGridPageRows());
  FillCompareGrid();
}

void FormH13::flxDaten_RowColChange(int row) {
  auto& v = St().SetViewState;
  if (St().SuppressEvents || row < 1) return;
  // Row 3 with first visible set 11 is set 13. The sum is 64 bits wide so that it cannot overflow
  // before the check against SetCount, after which it fits int32_t again.
  const int64_t set = int64_t(row) + v.FirstVisibleSet[0] - 1;
  if (set == v.CurrentSet || set > v.SetCount) return;
  SelectCurrentSet(int32_t(set));
}

void FormH13::cmdOK_Click() { Unload(); }
