/*
 * Two result tables are laid out on tabs, each below a strip of two captions that are positioned
 * by hand, not by a layout. The constructor builds both frames, fills them and only then widens
 * the dialog, because the width needed follows from the finished columns. Afterwards a resize of a
 * grid's view, a changed column width or a sideways scroll places that grid's captions again.
 * Opening, closing and the way back to the page are left to the base class.
 */
#include "simulation/ui/FormH14.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "core/LangText.h"
#include "core/LanguageFiles.h"
#include "core/WaitCursor.h"
#include "core/ui/DialogPlacementUi.h"
#include "core/ui/PageWidgetsUi.h"
#include "evaluation/ui/ResultGridsUi.h"
#include "platform/ui/Grid.h"
#include "platform/ui/TabStrip.h"
#include "simulation/SimEvaluationView.h"

namespace {

QString SimEvalText(QStringView key) { return LT(u"SimEvaluationLabels", key); }

// The value columns of machine I and machine II in each grid: energy 2..4
// and 5..7, utilisation 2..5 and 6..9.
constexpr int kMachineColumns[2] = {3, 4};

}  // namespace

// The constructor already fills both tables, so the wait cursor asked for here covers that work as
// well.
FormH14* FormH14::Open(FormF6* page) { return OpenOnce<FormH14>(page, true); }

FormH14* FormH14::Current() { return Shown<FormH14>(); }

FormH14::FormH14(FormF6* page, QWidget* parent) : SimulationDialog(page, parent, QStringLiteral("FormH14")) {
  TranslateFormH14();
  setWindowTitle(SimEvalText(u"Caption"));

  auto* box = new QVBoxLayout(this);
  TabEvaluation = new KTabStrip(this);
  TabEvaluation->setObjectName(QStringLiteral("TabEvaluation"));
  TabEvaluation->AddTab(QStringLiteral("A"), SimEvalText(u"TabA"));
  TabEvaluation->AddTab(QStringLiteral("B"), SimEvalText(u"TabB"));
  box->addWidget(TabEvaluation, 1);
  // BuildFrame sets the grid pointer through its reference parameter, so both grid members are
  // usable only from here on.
  fraInvisible = {BuildFrame(0, flxEnergie, QStringLiteral("flxEnergie")),
                  BuildFrame(1, flxAuslastung, QStringLiteral("flxAuslastung"))};
  FitPageToMainWindow(TabEvaluation, QStringLiteral("A"), fraInvisible[0]);
  FitPageToMainWindow(TabEvaluation, QStringLiteral("B"), fraInvisible[1]);
  connect(TabEvaluation, &KTabStrip::tabClicked, this, [this](const QString&) { TabEvaluation_Click(); });
  ShowTabFrame(TabEvaluation, QStringLiteral("A"));

  cmdOK = AddOkButton(box);
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });

  // This has to come before the widening: WidthForWholeGrids adds up column widths that are final
  // only once the tables are in and the columns fit their captions.
  ShowSimEvaluation();
  WidenPlacedDialog(this, WidthForWholeGrids());
}

FormH14::~FormH14() = default;

// Nests the captions in view, view in strip, and strip beside the grid in one frame.
// PlaceMachineLabels climbs this parent chain and WidthForWholeGrids reads the frame's layout, so
// the nesting must stay as it is.
QWidget* FormH14::BuildFrame(int index, KGrid*& grid, const QString& name) {
  auto* frame = new QWidget(this);
  frame->setObjectName(QStringLiteral("fraInvisible_%1").arg(index));
  auto* v = new QVBoxLayout(frame);
  // The machine captions lie over their value columns, in a strip whose
  // inner part lies over the grid's view: what scrolls out of the view
  // leaves the strip too.
  auto* strip = new QWidget(frame);
  strip->setObjectName(QStringLiteral("fraCaptions_%1").arg(index));
  auto* view = new QWidget(strip);
  view->setObjectName(QStringLiteral("fraCaptionView_%1").arg(index));
  const size_t k = size_t(index);
  Label1[k] = new QLabel(view);
  Label1[k]->setObjectName(QStringLiteral("Label1_%1").arg(index));
  Label2[k] = new QLabel(view);
  Label2[k]->setObjectName(QStringLiteral("Label2_%1").arg(index));
  for (QLabel* l : {Label1[k], Label2[k]}) {
    l->setAlignment(Qt::AlignCenter);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
  }
  // The strip has no layout that could give it a height, so it takes the height of a caption in
  // the bold font set just above, plus 4 pixels.
  strip->setFixedHeight(Label1[k]->sizeHint().height() + 4);
  v->addWidget(strip);
  grid = new KGrid(frame);
  grid->setObjectName(name);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionMode(QAbstractItemView::NoSelection);
  v->addWidget(grid, 1);
  // The captions follow the grid's view: its size, its columns, its
  // sideways scroll.
  grid->viewport()->installEventFilter(this);
  connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this,
          [this, index] { PlaceMachineLabels(index); });
  connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this,
          [this, index] { PlaceMachineLabels(index); });
  return frame;
}

void FormH14::ShowSimEvaluation() {
  ShowEvaluationHeader();
  ShowResultTable(*flxEnergie, SimEnergyComparisonTable());
  ShowResultTable(*flxAuslastung, SimUtilisationComparisonTable());
  // The caption texts and the tables must be set by now, since the fitting measures both. Placing
  // comes second because it reads the fitted widths.
  for (int index = 0; index < 2; ++index) {
    FitMachineColumns(index);
    PlaceMachineLabels(index);
  }
}

// Here i counts the tabs, while the argument 0 or 1 picks the machine: both tabs carry the same
// pair of captions.
void FormH14::ShowEvaluationHeader() {
  for (size_t i = 0; i < 2; ++i) {
    Label1[i]->setText(SimEvaluationMachineLabel(0));
    Label2[i]->setText(SimEvaluationMachineLabel(1));
  }
}

void FormH14::FitMachineColumns(int index) {
  KGrid* g = Grid(index);
  const int n = kMachineColumns[index];
  for (int machine = 0; machine < 2; ++machine) {
    const QLabel* l = machine == 0 ? Label1[size_t(index)] : Label2[size_t(index)];
    const int first = 2 + machine * n;
    const int need = l->sizeHint().width();
    int have = 0;
    for (int c = first; c < first + n; ++c) have += g->columnWidth(c);
    // The columns share what the caption needs more.
    for (int c = first; need > have && c < first + n; ++c) {
      // Divides what is still lacking by the columns left, rounded up, so no pixel is lost. With
      // need 200, have 180 and 3 columns the additions are 7, 7 and 6, which ends at exactly 200.
      const int more = (need - have + (first + n - c) - 1) / (first + n - c);
      g->setColumnWidth(c, g->columnWidth(c) + more);
      have += more;
    }
  }
}

void FormH14::PlaceMachineLabels(int index) {
  const KGrid* g = Grid(index);
  const size_t k = size_t(index);
  QWidget* view = Label1[k]->parentWidget();
  const QWidget* strip = view->parentWidget();
  // The strip starts right of the fixed columns, so that a caption scrolled
  // sideways is cut off there as its columns are.
  const int fixed = g->FixedWidth();
  // The grid and the strip are siblings, so the difference of their x values turns grid positions
  // into strip positions. The width stops at 0 when the grid's view is narrower than its fixed
  // columns.
  view->setGeometry(g->x() - strip->x() + g->viewport()->x() + fixed, 0, std::max(0, g->viewport()->width() - fixed),
                    strip->height());
  const int n = kMachineColumns[index];
  for (int machine = 0; machine < 2; ++machine) {
    const int first = 2 + machine * n;
    int width = 0;
    for (int c = first; c < first + n; ++c) width += g->columnWidth(c);
    QLabel* l = machine == 0 ? Label1[k] : Label2[k];
    // visualRect already allows for the scroll. With 60 pixels of fixed columns, a column at 100
    // puts the caption at 40; scrolled on by 70 it lies at -30 and view cuts off its left part.
    l->setGeometry(g->visualRect(g->model()->index(0, first)).x() - fixed, 0, width, view->height());
  }
}

// Each grid counts its frame on both sides, room for a vertical scroll bar, all its columns and
// the margins around it. The wider grid decides, and the dialog's own margins are added once at
// the end.
int FormH14::WidthForWholeGrids() const {
  int need = 0;
  for (int index = 0; index < 2; ++index) {
    const KGrid* g = Grid(index);
    int w = 2 * g->frameWidth() + g->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, g);
    for (int c = 0; c < g->Cols(); ++c) w += g->columnWidth(c);
    const QMargins frame = g->parentWidget()->layout()->contentsMargins();
    need = std::max(need, w + frame.left() + frame.right());
  }
  const QMargins box = layout()->contentsMargins();
  return need + box.left() + box.right();
}

bool FormH14::eventFilter(QObject* watched, QEvent* event) {
  // Resizes can arrive while the constructor is still building and the second grid is null, hence
  // the test on g. The event is only observed and still goes on to the base class.
  if (event->type() == QEvent::Resize)
    for (int index = 0; index < 2; ++index)
      if (const KGrid* g = Grid(index); g && watched == g->viewport()) PlaceMachineLabels(index);
  return SimulationDialog::eventFilter(watched, event);
}

void FormH14::TabEvaluation_Click() { ShowTabFrame(TabEvaluation, QString()); }

void FormH14::cmdOK_Click() { Unload(); }
