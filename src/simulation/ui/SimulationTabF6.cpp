// Tab "E" of page 6: the measured sets of machine I beside the simulated
// sets of machine II, and the buttons that open the simulation dialogs
// (the print dialog's button is in printing/ui/SimulationPrintF6.cpp).
#include "simulation/ui/SimulationTabF6.h"

#include <algorithm>

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>

#include "core/CurrentSet.h"
#include "core/LangText.h"
#include "core/ProgramState.h"
#include "core/ui/ControlUtilsUi.h"
#include "core/ui/PageWidgetsUi.h"
#include "machine/ui/FormH8.h"
#include "platform/ui/Grid.h"
#include "platform/ui/TabStrip.h"
#include "simulation/PageEvaluation.h"
#include "simulation/SimulationPage.h"
#include "simulation/ui/FormH12.h"
#include "simulation/ui/FormH13.h"
#include "simulation/ui/FormH14.h"
#include "simulation/ui/SimGridUi.h"
#include "store/ProjectDb.h"
#include "store/SetAccess.h"
#include "store/SetGridPaging.h"
#include "store/SimulatedValues.h"
#include "store/ui/ScrollBarPaging.h"
#include "store/ui/SetGridRoom.h"

namespace {

QString SimulationTabText(QStringView key) { return LT(u"EvaluationPageLabels", key); }

}  // namespace

SimulationTabF6::SimulationTabF6(FormF6& page, QWidget* parent) : QWidget(parent), page_(page) {
  QWidget* frame = this;
  auto* box = new QVBoxLayout(frame);
  // Both grids as tall as a small main window's page leaves them: the
  // captions above them close together.
  const QMargins m = box->contentsMargins();
  box->setContentsMargins(m.left(), 4, m.right(), 4);
  auto* halves = new QHBoxLayout();
  const QString ratedKeys[6] = {QStringLiteral("Pmech"), QStringLiteral("n"), QStringLiteral("U"),
                                QStringLiteral("I"),     QStringLiteral("f"), QStringLiteral("cosphi")};
  for (int i = 0; i < 2; ++i) {
    const size_t k = size_t(i);
    auto* half = new QVBoxLayout();
    half->setSpacing(2);
    Label1[k] = NamedLabel(frame, QStringLiteral("Label1_%1").arg(i), LT(u"EvaluationTexts", 36 + i));
    lblInfo[k] = NamedLabel(frame, QStringLiteral("lblInfo_%1").arg(i));
    half->addWidget(Label1[k]);
    half->addWidget(lblInfo[k]);
    auto* rated = new QGridLayout();
    // Addresses of the label members, so that one loop can create all six values. Their order must
    // match ratedKeys and valueNames.
    const std::array<QLabel**, 6> values = {&lblPmech[k], &lblN[k], &lblU[k], &lblI[k], &lblF[k], &lblCosPhi[k]};
    const QString valueNames[6] = {QStringLiteral("lblPmech"), QStringLiteral("lblN"), QStringLiteral("lblU"),
                                   QStringLiteral("lblI"),     QStringLiteral("lblF"), QStringLiteral("lblCosPhi")};
    for (int j = 0; j < 6; ++j) {
      // The caption names start at 3: j = 4 on the right half (i = 1) gives "Label7_1".
      lblRatedCaption[k][size_t(j)] =
          NamedLabel(frame, QStringLiteral("Label%1_%2").arg(j + 3).arg(i), LT(u"SimulationTabLabels", ratedKeys[j]));
      *values[size_t(j)] = NamedLabel(frame, QStringLiteral("%1_%2").arg(valueNames[j]).arg(i));
      // Three rows of two caption and value pairs, filled downwards: j = 4 lands in row 1, with
      // its caption in column 2 and its value in column 3.
      rated->addWidget(lblRatedCaption[k][size_t(j)], j % 3, (j / 3) * 2);
      rated->addWidget(*values[size_t(j)], j % 3, (j / 3) * 2 + 1);
    }
    // Column 4 holds nothing and takes the spare width, so the pairs stay together at the left.
    rated->setColumnStretch(4, 1);
    rated->setVerticalSpacing(2);
    // A value apart from its caption and from the caption after it (the
    // column would take the tight spacing of the half otherwise).
    rated->setHorizontalSpacing(8);
    half->addLayout(rated);
    const SimGridWithBar g = AddSimGridWithBar(frame, half, QStringLiteral("flxSimul_%1").arg(i),
                                               QStringLiteral("scrSimul_%1").arg(i));
    flxSimul[k] = g.grid;
    scrSimul[k] = g.bar;
    flxSimul[k]->setSelectionBehavior(QAbstractItemView::SelectRows);
    flxSimul[k]->setSelectionMode(QAbstractItemView::SingleSelection);
    halves->addLayout(half, 1);
    // i is captured by value, since the loop variable is gone by the time the signal arrives.
    connect(scrSimul[k], &QScrollBar::valueChanged, this, [this, i](int v) { scrSimul_Change(i, v); });
    connect(flxSimul[k], &QTableWidget::currentCellChanged, this,
            [this, i](int row, int, int, int) { flxSimul_RowColChange(i, row); });
  }
  // Each grid follows the other sideways as far as its own columns go.
  KGrid::FollowSideways(flxSimul[0], flxSimul[1]);
  box->addLayout(halves, 1);
  auto* buttons = new QHBoxLayout();
  cmdChoice = NamedButton(frame, QStringLiteral("cmdChoice"), SimulationTabText(u"38"));
  cmdCompare = NamedButton(frame, QStringLiteral("cmdCompare"), SimulationTabText(u"39"));
  cmdEvaluation = NamedButton(frame, QStringLiteral("cmdEvaluation"), SimulationTabText(u"40"));
  cmdPrint = NamedButton(frame, QStringLiteral("cmdPrint"), SimulationTabText(u"41"));
  cmdInfo = NamedButton(frame, QStringLiteral("cmdInfo"), SimulationTabText(u"Info"));
  for (QPushButton* b : {cmdChoice, cmdCompare, cmdEvaluation, cmdPrint, cmdInfo}) buttons->addWidget(b);
  buttons->addStretch(1);
  box->addLayout(buttons);
  connect(cmdChoice, &QPushButton::clicked, this, [this] { cmdChoice_Click(); });
  connect(cmdCompare, &QPushButton::clicked, this, [this] { cmdCompare_Click(); });
  connect(cmdEvaluation, &QPushButton::clicked, this, [this] { cmdEvaluation_Click(); });
  connect(cmdInfo, &QPushButton::clicked, this, [this] { cmdInfo_Click(); });
  // Until a simulation exists only the left half and the choice are there.
  for (QPushButton* b : {cmdCompare, cmdEvaluation, cmdPrint, cmdInfo}) b->setEnabled(false);
  for (QWidget* w : std::initializer_list<QWidget*>{flxSimul[1], scrSimul[1], Label1[1], lblInfo[1], lblPmech[1],
                                                    lblN[1], lblU[1], lblI[1], lblF[1], lblCosPhi[1]})
    w->setVisible(false);
  for (QLabel* l : lblRatedCaption[1]) l->setVisible(false);
  // Comes last because the callback set up there reaches for the grids and bars of both halves,
  // whichever index it was made for.
  LayoutSimGrid(0);
  LayoutSimGrid(1);
}

// Gives null for a null page and for a page without this tab; SimulationDialog::ReturnToPage then
// just shows the page.
SimulationTabF6* SimulationTabF6::Of(FormF6* page) { return page ? page->findChild<SimulationTabF6*>() : nullptr; }

void SimulationTabF6::LayoutSimGrid(int index) {
  // Both grids stand side by side as high as the tab leaves them; a change
  // of their rows pages both anew.
  new SetGridRoom(flxSimul[size_t(index)], scrSimul[size_t(index)], 3, 1, [this] {
    // Without sets FillSimGrid leaves a grid with no rows at all, so there is nothing to page
    // again.
    if (flxSimul[0]->Rows() < 1 || St().SetViewState.SetCount < 1) return;
    RepageSetGrids({scrSimul[0], scrSimul[1]}, 1, GridRows(3));
    FillSimGridMeasured();
    // isHidden tells whether the grid itself was hidden. isVisible would also be false while the
    // whole page is hidden behind a dialog, and the right grid would then miss its refill.
    if (!flxSimul[1]->isHidden()) FillSimGridSimulated();
  });
}

// Both results are marked invalid before anything else. The controls are off during the evaluation
// and come back in reverse order. With no sets nothing is evaluated here, but the tabs are
// refreshed all the same.
void SimulationTabF6::Reevaluate() {
  auto& s = St();
  s.EvaluationValid = 0;
  s.SimEvaluationValid = 0;
  if (s.SetViewState.SetCount > 0) {
    page_.EnableF6Controls(false);
    SetNavButtons(&page_, false);
    EvaluateBothMachines();
    SetNavButtons(&page_, true);
    page_.EnableF6Controls(true);
  }
  page_.RefreshEvaluationTabs();
}

void SimulationTabF6::cmdChoice_Click() { FormH12::Open(&page_); }

void SimulationTabF6::cmdCompare_Click() { FormH13::Open(&page_); }

void SimulationTabF6::cmdEvaluation_Click() { FormH14::Open(&page_); }

void SimulationTabF6::cmdInfo_Click() { FormH8::ShowInfo(6, &page_); }

// Grid and row marks are brought up to date while the page is still hidden, so it appears with the
// current set already marked. Showing it therefore comes last.
void SimulationTabF6::ReturnFromSimulationDialog() {
  page_.FillGridF6();
  const int conf = St().iNetConfIndex;
  if (conf == 2 || conf == 5) SyncSimGrids(0);
  if (St().bASMSim) SyncSimGrids(1);
  page_.show();
}

void SimulationTabF6::ShowSimulationColumn(int index) {
  if (index != 0 && index != 1) return;
  ShowMachineLabels(index);
  SetupSimGrid(index);
  ScrollBarPaging bar(scrSimul[size_t(index)]);
  const int32_t rows = GridRows(3);
  {
    // Setting up the range can move the bar. With events suppressed scrSimul_Change returns at
    // once and does not fill the grid from a bar that is only half set up; the block ends the
    // suppression before the centring.
    SuppressScope quiet;
    InitSetScrollBar(bar, 1, rows - 1, rows);
  }
  CenterOnCurrentSet(bar, 1, rows);
  // Called outright because a bar that the centring leaves at its old value sends no change
  // signal, and the grid would stay empty.
  FillSimGrid(index);
}

void SimulationTabF6::ShowMachineLabels(int index) {
  if (index != 0 && index != 1) return;
  const size_t k = size_t(index);
  const MachineLabelTexts t = SimMachineLabelTexts(index == 0 ? St().MachineI : St().MachineII);
  lblInfo[k]->setText(t.info);
  lblPmech[k]->setText(t.pmech);
  lblN[k]->setText(t.n);
  lblU[k]->setText(t.u);
  lblI[k]->setText(t.i);
  lblF[k]->setText(t.f);
  lblCosPhi[k]->setText(t.cosphi);
}

void SimulationTabF6::SetupSimGrid(int index) {
  if (index != 0 && index != 1) return;
  SetupSimGridColumns(flxSimul[size_t(index)], SimGridHeaders(index), 1000);
}

void SimulationTabF6::FillSimGridMeasured() { FillSimGrid(0); }

void SimulationTabF6::FillSimGridSimulated() { FillSimGrid(1); }

// Rebuilds one page of sets from the project database. SetupSimGrid must have set the columns
// before, because PutSimGridRow writes only as many cells as the grid has columns.
void SimulationTabF6::FillSimGrid(int index) {
  auto& s = St();
  const auto& v = s.SetViewState;
  KGrid* g = flxSimul[size_t(index)];
  if (v.SetCount < 1) {
    g->SetRows(0);
    return;
  }
  SuppressScope quiet;
  g->SetRedraw(false);
  s.ErrorCounters.DbErrorCount = 0;
  g->clearSelection();
  // Drops the old sets and keeps the heading row. If the database cannot be opened, the heading is
  // all that remains.
  g->SetRows(1);
  const bool open = OpenProjectDbChecked();
  if (open) {
    // The read scope ends with this block, ahead of CloseProjectDbChecked further down.
    SetReadScope scope;
    const std::vector<int32_t> sets = SimGridPageSets();
    for (size_t i = 0; i < sets.size(); ++i) {
      const int32_t n = sets[i];
      // Row 0 holds the headings, so the first set of the page goes to row 1.
      const int r = int(i) + 1;
      g->SetRows(r + 1);
      g->SetRow(r);
      std::vector<SimGridCell> cells;
      // Both reads leave their set in the shared program state, which v and s refer to. The cells
      // must be built before the next read replaces it. A failed read gives an empty row for n, so
      // the later sets keep their rows.
      if (index == 0)
        cells = ReadSet(n) ? SimGridRowCells(0, n, v.SetBuffer) : SimGridEmptyRow(0, n);
      else
        // A set without a simulated row shows no values, not another set's.
        cells = ReadSimulatedSet(n) == SimulatedRead::Read ? SimGridRowCells(1, n, s.SimulatedSet)
                                                           : SimGridEmptyRow(1, n);
      PutSimGridRow(g, r, cells, true);
    }
  }
  g->WidenColumnsToCells();
  g->SetRedraw(true);
  ScrollBarPaging bar(scrSimul[size_t(index)]);
  // The bar follows the first set shown while events are still suppressed; otherwise its change
  // would start another fill from inside this one.
  SetScrollValueForFirstSet(bar, 1);
  if (open) CloseProjectDbChecked();
  SyncSimGrids(index);
}

// Marks the row of the current set, or clears the mark when that set is not on the page. Moving
// the current cell raises currentCellChanged, so the suppression keeps flxSimul_RowColChange from
// taking this for a choice by the user.
void SimulationTabF6::SyncSimGrids(int index) {
  if (index != 0 && index != 1) return;
  KGrid* g = flxSimul[size_t(index)];
  SuppressScope quiet;
  const int r = SimGridCurrentRow(g->Rows());
  if (r >= 1) {
    g->SetRow(r);
    g->SetCol(0);
    g->setCurrentCell(r, 0);
    g->clearSelection();
    g->setRangeSelected(QTableWidgetSelectionRange(r, 0, r, g->Cols() - 1), true);
  } else {
    g->clearSelection();
  }
}

// Shows the right half and enables the buttons the constructor had switched off. From then on the
// isHidden tests let paging fill the simulated grid along with the measured one.
void SimulationTabF6::EnableSimulationView() {
  for (QPushButton* b : {cmdInfo, cmdCompare, cmdEvaluation, cmdPrint}) b->setEnabled(true);
  for (QWidget* w : std::initializer_list<QWidget*>{flxSimul[1], scrSimul[1], Label1[1]}) w->setVisible(true);
  for (QLabel* l : lblRatedCaption[1]) l->setVisible(true);
  for (QLabel* l : {lblInfo[1], lblPmech[1], lblN[1], lblU[1], lblI[1], lblF[1], lblCosPhi[1]}) l->setVisible(true);
}

// Both bars move the same first set, so it does not matter which one was used. Each fill then sets
// its own bar with events suppressed, which keeps the two from triggering each other.
void SimulationTabF6::scrSimul_Change(int index, int value) {
  Q_UNUSED(index);
  if (St().SuppressEvents) return;
  St().SetViewState.FirstVisibleSet[1] = PageFirstSetForScrollValue(value, 1, GridRows(3));
  FillSimGridMeasured();
  if (!flxSimul[1]->isHidden()) FillSimGridSimulated();
}

void SimulationTabF6::flxSimul_RowColChange(int index, int row) {
  auto& s = St();
  auto& v = s.SetViewState;
  // A row below 1 is the heading, or -1 when no cell is current.
  if (s.SuppressEvents || row < 1) return;
  // Rows count from 1 and the page starts at FirstVisibleSet[1]: row 3 of a page starting at set
  // 41 is 3 + 41 - 1 = set 43.
  const int32_t set = row + v.FirstVisibleSet[1] - 1;
  // Choosing the current set again changes nothing, and a row beyond the last set is ignored.
  if (set == v.CurrentSet || set > v.SetCount) return;
  Q_UNUSED(index);
  SelectCurrentSet(set);
}
