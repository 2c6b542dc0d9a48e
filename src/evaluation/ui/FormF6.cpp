/*
 * Builds and runs the page that tabulates the sets and their evaluation. The constructor creates
 * the tabs and connects the signals; InitPage then sets up the columns, centres the table on the
 * current set, fills it, evaluates the sets if there are no valid results and shows the results.
 * The table holds one page of sets at a time: FirstVisibleSet[0] in the shared program state says
 * where it begins, and scrolling, resizing and the set buttons fill it again. SuppressScope keeps
 * changes made by the code from coming back through the event handlers.
 */
#include "evaluation/ui/FormF6.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>

#include "core/CurrentSet.h"
#include "core/PageSignals.h"
#include "core/LangText.h"
#include "core/LanguageFiles.h"
#include "core/PageModel.h"
#include "core/PageWidgets.h"
#include "core/ProgramState.h"
#include "core/WaitCursor.h"
#include "core/ui/ControlUtilsUi.h"
#include "store/ui/ScrollBarPaging.h"
#include "store/ui/SetGridRoom.h"
#include "core/ui/PageWidgetsUi.h"
#include "evaluation/Evaluation.h"
#include "evaluation/EvaluationPage.h"
#include "evaluation/ResultTables.h"
#include "evaluation/ui/ExportF6.h"
#include "evaluation/ui/FormH10.h"
#include "evaluation/ui/FormH15.h"
#include "evaluation/ui/FormH3.h"
#include "evaluation/ui/FormH9.h"
#include "evaluation/ui/ResultGridsUi.h"
#include "measurement/ui/ValueGridUi.h"
#include "platform/ui/Grid.h"
#include "platform/ui/PrinterCombo.h"
#include "platform/ui/TabStrip.h"
#include "store/ProjectDb.h"
#include "store/SetAccess.h"
#include "store/SetGridPaging.h"

namespace {

// The position in this array also indexes the captions and fraInvisible, so the three have to keep
// the same order.
constexpr const char* kTabKeys[5] = {"A", "B", "C", "D", "E"};

QString PageText(QStringView key) { return LT(u"EvaluationPageLabels", key); }

// "Optionen", unless a language file gives the common word for it.
QString OptionsCaption() { return CommonWordOr(7, PageText(u"Options")); }

}  // namespace

// The order matters: the tab strip comes first because the frames are built in its client area,
// and the frames come before the connections because the Build functions create the grids, buttons
// and scroll bar that are connected.
FormF6::FormF6(QWidget* parent) : PageForm(6, QStringLiteral("FormF6"), PageText(u"1"), true, parent) {
  clsWaitCursor wait;
  wait.Show();
  TabEvaluation = new KTabStrip(this);
  TabEvaluation->setObjectName(QStringLiteral("TabEvaluation"));
  const QString captions[5] = {PageText(u"2"), PageText(u"TabB"), PageText(u"TabC"), PageText(u"TabD"),
                               PageText(u"6")};
  for (int t = 0; t < 5; ++t) TabEvaluation->AddTab(QString::fromLatin1(kTabKeys[t]), captions[t]);
  Body()->addWidget(TabEvaluation, 1);

  const QString window = LT(u"EvaluationTexts", 17) + u':';
  // All five frames are built in every configuration, so the grids and labels of a tab that is
  // removed below still exist and RefreshEvaluationTabs can write to them without a test.
  fraInvisible = {BuildValuesTab(),
                  BuildResultTab(flxExtrem, lbltWindow, QStringLiteral("lbltWindow"), window, 0),
                  BuildResultTab(flxEnergy, lblZyklenCount, QStringLiteral("lblZyklenCount"), PageText(u"24"), 1),
                  BuildResultTab(flxASM, lbltWindow2, QStringLiteral("lbltWindow2"), window, 2),
                  BuildSimulationTab()};
  flxExtrem->setObjectName(QStringLiteral("flxExtrem"));
  flxEnergy->setObjectName(QStringLiteral("flxEnergy"));
  flxASM->setObjectName(QStringLiteral("flxASM"));
  for (int t = 0; t < 5; ++t) {
    fraInvisible[size_t(t)]->setObjectName(QStringLiteral("fraInvisible_%1").arg(t));
    FitPageToMainWindow(TabEvaluation, QString::fromLatin1(kTabKeys[t]), fraInvisible[size_t(t)]);
  }
  // Tabs are taken away only after each frame has been fitted to its tab.
  const QStringList shown = EvaluationPageTabKeys(St().iNetConfIndex);
  for (int t = 0; t < 5; ++t)
    if (!shown.contains(QString::fromLatin1(kTabKeys[t])))
      RemoveTab(TabEvaluation, QString::fromLatin1(kTabKeys[t]));
  connect(TabEvaluation, &KTabStrip::tabClicked, this,
          [this](const QString&) { ShowTabFrame(TabEvaluation, QString()); });
  ShowTabFrame(TabEvaluation, QStringLiteral("A"));

  auto* exportRow = new QHBoxLayout();
  const QString exportCaptions[2] = {PageText(u"ExportValues"), PageText(u"ExportEvaluation")};
  for (int i = 0; i < 2; ++i) {
    chkValue[size_t(i)] = new QCheckBox(exportCaptions[i], this);
    chkValue[size_t(i)]->setObjectName(QStringLiteral("chkValue_%1").arg(i));
    exportRow->addWidget(chkValue[size_t(i)]);
    // clicked reports the user's clicks only, so setChecked in InitPage does not run the handler.
    connect(chkValue[size_t(i)], &QCheckBox::clicked, this, [this, i](bool checked) { chkValue_Click(i, checked); });
  }
  cmdExcel = NamedButton(this, QStringLiteral("cmdExcel"), PageText(u"10"));
  exportRow->addWidget(cmdExcel);
  exportRow->addStretch(1);
  Body()->addLayout(exportRow);

  connect(cmdExcel, &QPushButton::clicked, this, [this] { cmdExcel_Click(); });
  connect(ScrollFlex, &QScrollBar::valueChanged, this, [this](int v) { ScrollFlex_Change(v); });
  connect(flxvalues, &QTableWidget::currentCellChanged, this,
          [this](int row, int, int, int) { flxvalues_RowColChange(row); });
  for (int i = 0; i < 3; ++i) {
    connect(cmdSet[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdSet_Click(i); });
    connect(cmdOptions[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdOptions_Click(i); });
  }
  connect(&Pages(), &PageSignals::currentSetChanged, this, [this] { FollowCurrentSet(); });
  // Without tracking, moves would arrive only while a button is held, and the tool tip of the
  // caption row could not follow the mouse. The filter sits on the viewport because that is the
  // widget that receives the grid's mouse events.
  flxvalues->viewport()->setMouseTracking(true);
  flxvalues->viewport()->installEventFilter(this);
  LayoutValueGrid();
}

QWidget* FormF6::BuildValuesTab() {
  auto* frame = new QWidget(TabEvaluation->ClientArea());
  auto* box = new QVBoxLayout(frame);
  // The table of at least a page of sets in a small main window's page.
  const QMargins m = box->contentsMargins();
  box->setContentsMargins(m.left(), 4, m.right(), 4);
  box->setSpacing(4);
  auto* times = new QGridLayout();
  const QString titles[3] = {LT(u"EvaluationTexts", 11), LT(u"EvaluationTexts", 12), LT(u"EvaluationTexts", 13)};
  for (int i = 0; i < 3; ++i) {
    lblAll[size_t(i)] = NamedLabel(frame, QStringLiteral("lblAll_%1").arg(i), u' ' + titles[i]);
    lblTime[size_t(i)] = NamedLabel(frame, QStringLiteral("lblTime_%1").arg(i));
    times->addWidget(lblAll[size_t(i)], i, 0);
    times->addWidget(lblTime[size_t(i)], i, 1);
  }
  times->setColumnStretch(2, 1);
  times->setVerticalSpacing(2);
  box->addLayout(times);

  auto* gridRow = new QHBoxLayout();
  gridRow->setSpacing(0);
  flxvalues = new KGrid(frame);
  flxvalues->setObjectName(QStringLiteral("flxvalues"));
  // The table never holds more than a page of sets, so its own vertical bar would be of no use;
  // ScrollFlex moves through the sets instead. The horizontal bar is always there, so the height
  // left for rows does not depend on the width of the columns.
  flxvalues->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  flxvalues->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  flxvalues->setSelectionBehavior(QAbstractItemView::SelectRows);
  flxvalues->setSelectionMode(QAbstractItemView::SingleSelection);
  flxvalues->SetRows(0);
  ScrollFlex = new QScrollBar(Qt::Vertical, frame);
  ScrollFlex->setObjectName(QStringLiteral("ScrollFlex"));
  ScrollFlex->setRange(1, 1);
  gridRow->addWidget(flxvalues, 1);
  gridRow->addWidget(ScrollFlex, 0, Qt::AlignTop);
  // The table takes the height the tab leaves it.
  box->addLayout(gridRow, 1);

  // Right below the table the count of corrected sets, the set buttons at
  // the right end of the same row.
  auto* setRow = new QHBoxLayout();
  lblCorrected = NamedLabel(frame, QStringLiteral("lblCorrected"), PageText(u"14"));
  setRow->addWidget(lblCorrected, 0, Qt::AlignTop);
  setRow->addStretch(1);
  const QString setCaptions[3] = {PageText(u"7"), PageText(u"8"), PageText(u"9")};
  for (int i = 0; i < 3; ++i) {
    cmdSet[size_t(i)] = NamedButton(frame, QStringLiteral("cmdSet_%1").arg(i), setCaptions[i]);
    cmdSet[size_t(i)]->setToolTip(setCaptions[i]);
    setRow->addWidget(cmdSet[size_t(i)]);
  }
  box->addLayout(setRow);
  return frame;
}

// Creates one frame with a label, an options button and an empty grid. grid and label are
// references to the page's members and are set here; optionsIndex is both the button's place in
// cmdOptions and the index cmdOptions_Click receives.
QWidget* FormF6::BuildResultTab(KGrid*& grid, QLabel*& label, const QString& labelName, const QString& labelText,
                                int optionsIndex) {
  auto* frame = new QWidget(TabEvaluation->ClientArea());
  auto* box = new QVBoxLayout(frame);
  auto* top = new QHBoxLayout();
  label = NamedLabel(frame, labelName, labelText);
  cmdOptions[size_t(optionsIndex)] =
      NamedButton(frame, QStringLiteral("cmdOptions_%1").arg(optionsIndex), OptionsCaption());
  top->addWidget(label);
  top->addStretch(1);
  top->addWidget(cmdOptions[size_t(optionsIndex)]);
  box->addLayout(top);
  grid = new KGrid(frame);
  grid->SetRows(0);
  box->addWidget(grid, 1);
  return frame;
}

void FormF6::LayoutValueGrid() {
  // The caption row above the sets; as many sets as the table's height holds.
  new SetGridRoom(flxvalues, ScrollFlex, 2, 1, [this] { FitValueTable(); });
}

// Does nothing until SetupGridF6 has given the table its rows, so a change of height during
// construction is harmless. Afterwards the paging is adapted to the new number of rows first, and
// then the page is filled with it.
void FormF6::FitValueTable() {
  if (flxvalues->Rows() < 1 || St().SetViewState.SetCount < 1) return;
  RepageSetGrids({ScrollFlex}, 0, ValueTablePageRows());
  FillGridF6();
}

// The cmdOptions buttons are not set here; like any child widget they can be used only while the
// widgets around them are enabled.
void FormF6::EnableF6Controls(bool enabled) {
  TabEvaluation->setEnabled(enabled);
  cmdExcel->setEnabled(enabled);
  ScrollFlex->setEnabled(enabled);
  for (QCheckBox* c : chkValue) c->setEnabled(enabled);
  for (QPushButton* b : cmdSet) b->setEnabled(enabled);
}

void FormF6::InitPage(int) {
  auto& s = St();
  // Remembered and written back at both exits, so that showing the page does not by itself mark
  // the project as modified.
  const bool modified = s.ProjectFlags.ProjectModified;
  if (!RefreshSetCountWhenChanged()) {
    flxvalues->SetRows(0);
    EnableF6Controls(false);
    s.ProjectFlags.ProjectModified = modified;
    return;
  }
  EnsureAnExportPart();
  for (size_t i = 0; i < 2; ++i) chkValue[i]->setChecked(s.ExportParts[i] != 0);
  const QStringList times = MeasureTimeTexts();
  for (int i = 0; i < 3; ++i) lblTime[size_t(i)]->setText(times.value(i));
  SetupGridF6();
  ScrollBarPaging bar(ScrollFlex);
  const int32_t rows = ValueTablePageRows();
  {
    // Setting the range can move the scroll value; unsuppressed, ScrollFlex_Change would fill the
    // table before it is centred on the current set.
    SuppressScope quiet;
    InitSetScrollBar(bar, 0, rows - 1, rows);
  }
  CenterOnCurrentSet(bar, 0, rows);
  FillGridF6();
  // The table is already filled at this point, so only the results wait for the evaluation.
  // Controls and navigation are off while it runs and are switched on again in the reverse order.
  if (s.EvaluationValid == 0) {
    EnableF6Controls(false);
    SetNavButtons(this, false);
    EvaluateAllSets();
    SetNavButtons(this, true);
    EnableF6Controls(true);
  }
  // The count of the last evaluation, whether it ran here or on the way to
  // the page.
  lblCorrected->setText(PageText(u"14") + QString::number(s.SetViewState.CorrectedSetCount));
  RefreshEvaluationTabs();
  s.ProjectFlags.ProjectModified = modified;
}

// Rebuilds the table with a caption row and the row number column 0. ColumnOrder[i] goes to column
// i + 1, and its code is kept as column data: with the order 5, 8 column 1 carries code 5 and
// column 2 code 8. No sets are read, so FillGridF6 has to follow.
void FormF6::SetupGridF6() {
  auto& s = St();
  SuppressScope quiet;
  flxvalues->SetRedraw(false);
  flxvalues->clearSelection();
  flxvalues->SetCols(2);
  flxvalues->SetRows(2);
  flxvalues->Clear();
  flxvalues->SetFixedRows(1);
  flxvalues->SetFixedCols(1);
  flxvalues->SetColData(0, RowNumberColumnCode);
  flxvalues->SetTextMatrix(0, 0, QString());
  for (size_t i = 0; i < s.ColumnOrder.size(); ++i) {
    const int c = int(i) + 1;
    flxvalues->SetCols(c + 1);
    flxvalues->SetColData(c, s.ColumnOrder[i]);
    flxvalues->SetTextMatrix(0, c, GridHeaderText(s.ColumnOrder[i]));
  }
  SetGridColumnWidths(flxvalues);
  flxvalues->SetRedraw(true);
}

void FormF6::FillGridF6() {
  auto& s = St();
  auto& v = s.SetViewState;
  if (v.SetCount < 1) {
    flxvalues->SetRows(0);
    return;
  }
  SuppressScope quiet;
  flxvalues->SetRedraw(false);
  s.ErrorCounters.DbErrorCount = 0;
  flxvalues->clearSelection();
  // Drops the old sets but keeps row 0 with the captions from SetupGridF6. If the project cannot
  // be opened, the table stays at this one row.
  flxvalues->SetRows(1);
  const bool open = OpenProjectDbChecked();
  if (open) {
    AddValueGridSets(flxvalues, 1, ValueTablePageRows(), [&s](const SetRecord& set, const std::vector<int>& codes) {
      return ValueTableRowCells(set, codes, s.CurrentSetTimeText);
    });
  }
  WidenValueColumnsToContents(this);
  flxvalues->SetRedraw(true);
  ScrollBarPaging bar(ScrollFlex);
  // Still under the SuppressScope: otherwise the new scroll value would call ScrollFlex_Change,
  // which fills the table again.
  SetScrollValueForFirstSet(bar, 0);
  if (open) CloseProjectDbChecked();
  PositionGridF6();
}

void FormF6::PositionGridF6() {
  const auto& v = St().SetViewState;
  SuppressScope quiet;
  // Row 0 is the caption, so the first visible set is in row 1: with set 21 first, set 25 is in
  // row 5. A result below 1 or beyond the page means the current set is not shown, and the test
  // against Rows() covers a page that is not full.
  const int r = int(v.CurrentSet - v.FirstVisibleSet[0] + 1);
  if (r >= 1 && r <= ValueTablePageRows() && r < flxvalues->Rows()) {
    flxvalues->SetRow(r);
    flxvalues->SetCol(0);
    // This emits currentCellChanged; the SuppressScope stops flxvalues_RowColChange from taking it
    // for a choice by the user.
    flxvalues->setCurrentCell(r, 0);
    flxvalues->clearSelection();
    flxvalues->setRangeSelected(QTableWidgetSelectionRange(r, 0, r, flxvalues->Cols() - 1), true);
  } else {
    flxvalues->clearSelection();
  }
}

// Only fills labels and grids from stored results, so an evaluation that is out of date has to be
// repeated first. Extremes are shown in every configuration, energy in all but 6, utilisation and
// simulation only in 2 and 5.
void FormF6::RefreshEvaluationTabs() {
  const int conf = St().iNetConfIndex;
  lbltWindow->setText(TimeWindowLabelText());
  lbltWindow2->setText(TimeWindowLabelText());
  lblZyklenCount->setText(CyclesLabelText(lblZyklenCount->text()));
  ShowResultTable(*flxExtrem, ExtremesTable());
  if (conf != 6) ShowResultTable(*flxEnergy, EnergyTable());
  if (conf == 2 || conf == 5) {
    ShowResultTable(*flxASM, UtilisationTable());
    if (!simulationTab_) return;
    simulationTab_->ShowSimulationColumn(0);
    // The simulated sets were evaluated before (EvaluateForPage when the
    // page is set up, EvaluateBothMachines after new settings).
    if (St().bASMSim) {
      simulationTab_->ShowSimulationColumn(1);
      simulationTab_->EnableSimulationView();
    }
  }
}

void FormF6::ScrollFlex_Change(int value) {
  if (St().SuppressEvents) return;
  St().SetViewState.FirstVisibleSet[0] = PageFirstSetForScrollValue(value, 0, ValueTablePageRows());
  FillGridF6();
}

// Reverses the row calculation of PositionGridF6: with set 21 first, row 5 selects set 25. The
// caption row, rows beyond the last set and the set that is already current are ignored.
void FormF6::flxvalues_RowColChange(int row) {
  auto& v = St().SetViewState;
  if (St().SuppressEvents || row < 1) return;
  const int32_t set = v.FirstVisibleSet[0] + row - 1;
  if (set == v.CurrentSet || set > v.SetCount) return;
  SelectCurrentSet(set);
}

// Moves the marks but not the page: if the new set is outside the rows shown, PositionGridF6 just
// clears the selection.
void FormF6::FollowCurrentSet() {
  PositionGridF6();
  if (!simulationTab_) return;
  const int conf = St().iNetConfIndex;
  if (conf == 2 || conf == 5) simulationTab_->SyncSimGrids(0);
  if (St().bASMSim) simulationTab_->SyncSimGrids(1);
}

void FormF6::flxvalues_MouseUp(Qt::MouseButton button, int row) {
  if (button != Qt::RightButton || row != 0) return;
  if (FormH3::ShowDlg(this) && flxvalues->Rows() > 0) {
    // The dialog may have changed the columns, so the caption row is rebuilt before the sets are
    // read into it.
    SetupGridF6();
    FillGridF6();
  }
}

void FormF6::flxvalues_MouseMove(int row) {
  flxvalues->setToolTip(row == 0 ? LT(u"GraphHelpTexts", 66) : QString());
}

void FormF6::cmdSet_Click(int index) {
  if (!FormH15::GoToSetButton(index, this)) return;
  // Centring has to come first because the fill starts at the first visible set. It is needed even
  // when the set was already current but scrolled out of view.
  CenterOnCurrentSet(ScrollBarPaging(ScrollFlex), 0, ValueTablePageRows());
  FillGridF6();
}

void FormF6::chkValue_Click(int index, bool checked) {
  // ExportPartClicked decides what the box shows, which can differ from what was clicked; the box
  // is then set back with its signals blocked.
  const bool shown = ExportPartClicked(index, checked);
  if (shown != checked) {
    const QSignalBlocker block(chkValue[size_t(index)]);
    chkValue[size_t(index)]->setChecked(shown);
  }
}

// Index 1 opens FormH10, 0 and 2 open FormH9; a cancelled dialog changes nothing here. With a
// simulation tab the whole repetition is left to Reevaluate, and this handler neither evaluates
// nor refreshes.
void FormF6::cmdOptions_Click(int index) {
  const bool ok = index == 1 ? FormH10::ShowDlg(this) : FormH9::ShowDlg(this);
  if (!ok) return;
  if (simulationTab_) {
    simulationTab_->Reevaluate();
    return;
  }
  // Without the simulation's tab only the measured sets are evaluated.
  St().EvaluationValid = 0;
  // Without sets there is nothing to evaluate, but the labels and tables are still refreshed
  // below.
  if (St().SetViewState.SetCount > 0) {
    EnableF6Controls(false);
    SetNavButtons(this, false);
    EvaluateAllSets();
    SetNavButtons(this, true);
    EnableF6Controls(true);
  }
  RefreshEvaluationTabs();
}

void FormF6::cmdExcel_Click() { ExportCommandF6(this); }

// Mouse moves and releases are only observed and still reach the base class, so selecting rows
// keeps working. Tool tip events alone end here, with the result of ShowGridToolTip.
bool FormF6::eventFilter(QObject* watched, QEvent* event) {
  if (watched == flxvalues->viewport()) {
    switch (event->type()) {
      case QEvent::MouseMove: {
        const auto* e = static_cast<QMouseEvent*>(event);
        flxvalues_MouseMove(flxvalues->RowAt(e->position().toPoint().y()));
        break;
      }
      case QEvent::MouseButtonRelease: {
        const auto* e = static_cast<QMouseEvent*>(event);
        flxvalues_MouseUp(e->button(), flxvalues->RowAt(e->position().toPoint().y()));
        break;
      }
      case QEvent::ToolTip:
        return ShowGridToolTip(flxvalues, event);
      default:
        break;
    }
  }
  return PageForm::eventFilter(watched, event);
}

void InitPageF6(int arg) {
  // Does nothing while page 6 is not loaded.
  if (auto* f = LoadedPage<FormF6>(6)) f->InitPage(arg);
}

namespace {
SimulationTabFactory& simulationTabFactory() {
  // Created on the first call, so a factory can be installed from start-up code of any unit
  // without depending on the order in which globals are initialised.
  static SimulationTabFactory factory = nullptr;
  return factory;
}
}  // namespace

// Read once per page, in the constructor; a factory installed later has no effect on a page that
// already exists.
void SetSimulationTabFactory(SimulationTabFactory factory) { simulationTabFactory() = factory; }

// Runs inside the constructor after the other four frames: the factory may use the grids of tabs
// "A" to "D", but chkValue and cmdExcel are still null.
QWidget* FormF6::BuildSimulationTab() {
  if (SimulationTabFactory make = simulationTabFactory()) {
    simulationTab_ = make(*this, TabEvaluation->ClientArea());
    return simulationTab_->TabWidget();
  }
  // The empty frame keeps fraInvisible free of null pointers. simulationTab_ stays nullptr, which
  // is why its users test it first.
  return new QWidget(TabEvaluation->ClientArea());
}
