/*
 * Builds and runs the dialog in which the user picks the parts, the range of sets and the printer
 * of the simulation report and prints it. The choice lives in the shared state; the range boxes
 * are written from it again after every change. Both grids show the same page of sets, whose first
 * set is FirstVisibleSet[0], so a move of either bar or a change of a grid's room refills both.
 * Filling moves the bars in turn and therefore runs with events suppressed. The constructor
 * connects the signals before the first fill, because boxes ticked by that fill must reach
 * chkMotor_Click.
 */
#include "printing/ui/FormH16.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "core/LangText.h"
#include "core/LanguageFiles.h"
#include "core/ProgramState.h"
#include "core/WaitCursor.h"
#include "core/ui/ControlUtilsUi.h"
#include "evaluation/PrintRange.h"
#include "simulation/ui/SimGridUi.h"
#include "store/ui/ScrollBarPaging.h"
#include "store/ui/SetGridRoom.h"
#include "platform/DialogService.h"
#include "platform/Printers.h"
#include "platform/Twips.h"
#include "platform/ui/Grid.h"
#include "platform/ui/PrinterCombo.h"
#include "printing/PrintSelection.h"
#include "printing/ReportDrivers.h"
#include "simulation/SimPrintSelection.h"
#include "store/SetGridPaging.h"

namespace {

QString H16Text(QStringView key) { return LT(u"SimPrintLabels", key); }

// Column width of both grids, in twips.
constexpr int kColumnTwips = 1028;

}  // namespace

FormH16* FormH16::Open(FormF6* page) { return OpenOnce<FormH16>(page); }

FormH16* FormH16::Current() { return Shown<FormH16>(); }

FormH16::FormH16(FormF6* page, QWidget* parent) : SimulationDialog(page, parent, QStringLiteral("FormH16")) {
  clsWaitCursor wait;
  wait.Show();
  // The captions below read the texts a language file gives this window.
  TranslateFormH16();
  setWindowTitle(H16Text(u"1"));

  auto* box = new QVBoxLayout(this);
  fraPrint = new QGroupBox(H16Text(u"2"), this);
  fraPrint->setObjectName(QStringLiteral("fraPrint"));
  auto* inside = new QVBoxLayout(fraPrint);

  const QString boxTexts[4] = {LT(u"PrintTexts", 6), H16Text(u"Evaluation"), H16Text(u"3"), H16Text(u"4")};
  // All four boxes are made ahead of the layout: 0 and 1 go into the top row, while 2 and 3 are
  // placed below grid 0 and grid 1 by the loop that adds the grids.
  for (int i = 0; i < 4; ++i) {
    chkMotor[size_t(i)] = new QCheckBox(boxTexts[i], fraPrint);
    chkMotor[size_t(i)]->setObjectName(QStringLiteral("chkMotor_%1").arg(i));
  }
  auto* top = new QHBoxLayout();
  top->addWidget(chkMotor[0]);
  top->addWidget(chkMotor[1]);
  top->addStretch(1);
  lblSelection = new QLabel(H16Text(u"5"), fraPrint);
  lblSelection->setObjectName(QStringLiteral("lblSelection"));
  top->addWidget(lblSelection);
  for (int i = 0; i < 2; ++i) {
    auto* e = new QLineEdit(fraPrint);
    e->setObjectName(QStringLiteral("txtSatz_%1").arg(i));
    e->setMaxLength(11);
    e->setFixedWidth(TwipsToPixelsX(1000));
    e->installEventFilter(this);
    txtSatz[size_t(i)] = e;
  }
  Label2 = new QLabel(QStringLiteral("-"), fraPrint);
  Label2->setObjectName(QStringLiteral("Label2"));
  top->addWidget(txtSatz[0]);
  top->addWidget(Label2);
  top->addWidget(txtSatz[1]);
  cmdSelectAll = new QPushButton(H16Text(u"6"), fraPrint);
  cmdSelectAll->setObjectName(QStringLiteral("cmdSelectAll"));
  // In a dialog, Enter clicks an auto-default button. The buttons here give that up, so that Enter
  // in a range box applies the typed set and does nothing else.
  cmdSelectAll->setAutoDefault(false);
  top->addWidget(cmdSelectAll);
  inside->addLayout(top);

  for (int i = 0; i < 2; ++i) {
    const size_t k = size_t(i);
    lblMotor[k] = new QLabel(LT(u"EvaluationTexts", 36 + i), fraPrint);
    lblMotor[k]->setObjectName(QStringLiteral("lblMotor_%1").arg(i));
    inside->addWidget(lblMotor[k]);
    // Nothing in the grids is selected or edited (a grid's defaults).
    const SimGridWithBar g = AddSimGridWithBar(fraPrint, inside, QStringLiteral("flxMotor_%1").arg(i),
                                               QStringLiteral("scrMotor_%1").arg(i));
    flxMotor[k] = g.grid;
    scrMotor[k] = g.bar;
    scrMotor[k]->setFixedWidth(TwipsToPixelsX(255));
    inside->addWidget(chkMotor[k + 2]);
  }
  box->addWidget(fraPrint, 1);

  auto* bottom = new QHBoxLayout();
  cmdOK = new QPushButton(LT(u"CommonWords", 1), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setAutoDefault(false);
  cmdPrint = new QPushButton(H16Text(u"2b"), this);
  cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
  cmdPrint->setAutoDefault(false);
  cmdPrint->installEventFilter(this);
  lblPrinter = new QLabel(H16Text(u"8"), this);
  lblPrinter->setObjectName(QStringLiteral("lblPrinter"));
  cboPrinters = new QComboBox(this);
  cboPrinters->setObjectName(QStringLiteral("cboPrinters"));
  cmdPrinter = new QPushButton(H16Text(u"7"), this);
  cmdPrinter->setObjectName(QStringLiteral("cmdPrinter"));
  cmdPrinter->setAutoDefault(false);
  // The printer is chosen in the list; the set-up button stays out of reach.
  cmdPrinter->setVisible(false);
  bottom->addWidget(cmdOK);
  bottom->addWidget(cmdPrint);
  bottom->addStretch(1);
  bottom->addWidget(lblPrinter);
  bottom->addWidget(cboPrinters, 1);
  box->addLayout(bottom);

  for (int i = 0; i < 2; ++i) LayoutPrintSelGrid(i);
  FillPrinterCombo(*cboPrinters);
  SetComboDropWidth(cboPrinters);

  for (int i = 0; i < 4; ++i)
    connect(chkMotor[size_t(i)], &QCheckBox::toggled, this, [this, i](bool on) { chkMotor_Click(i, on); });
  for (int i = 0; i < 2; ++i) {
    // Enter applies the typed set the same way as leaving the box does; the focus stays, so the
    // same text is applied once more when the box is left.
    connect(txtSatz[size_t(i)], &QLineEdit::returnPressed, this, [this, i] { txtSatz_LostFocus(i); });
    connect(scrMotor[size_t(i)], &QScrollBar::valueChanged, this, [this, i](int v) { scrMotor_Change(i, v); });
  }
  // Each grid follows the other sideways as far as its own columns go.
  KGrid::FollowSideways(flxMotor[0], flxMotor[1]);
  connect(cmdSelectAll, &QPushButton::clicked, this, [this] { cmdSelectAll_Click(); });
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
  connect(cmdPrinter, &QPushButton::clicked, this, [this] { cmdPrinter_Click(); });
  connect(cboPrinters, &QComboBox::activated, this, [this](int item) { cboPrinters_Click(item); });

  ShowSimPrintSelection();
}

FormH16::~FormH16() = default;

void FormH16::LayoutPrintSelGrid(int index) {
  // The caption row above as many sets as the grid's height holds; both
  // grids page through the same sets and are filled anew together.
  new SetGridRoom(flxMotor[size_t(index)], scrMotor[size_t(index)], 5, 1, [this] {
    // Without a caption row in grid 0 or without sets there is no page to refill. FillPrintSelGrid
    // leaves a grid with 0 rows when there are no sets.
    if (flxMotor[0]->Rows() < 1 || St().SetViewState.SetCount < 1) return;
    RepageSetGrids({scrMotor[0], scrMotor[1]}, 0, SimPrintRows());
    FillPrintSelGridMeasured();
    FillPrintSelGridSimulated();
  });
}

// Columns are set up before any rows are filled. Each bar then gets its range, is moved to the
// page around the current set, and its grid is filled.
void FormH16::ShowSimPrintSelection() {
  ShowPrintRange();
  SetupPrintSelGrid(0);
  SetupPrintSelGrid(1);
  const int32_t rows = SimPrintRows();
  for (int i = 0; i < 2; ++i) {
    ScrollBarPaging bar(scrMotor[size_t(i)]);
    {
      // Setting up the bar can change its value. scrMotor_Change returns at once while
      // SuppressEvents is set, so no grid is filled from a half-prepared bar.
      SuppressScope quiet;
      InitSetScrollBar(bar, 0, rows - 1, rows);
    }
    // This runs outside the quiet scope: if it moves the bar, scrMotor_Change takes over the new
    // first set and fills both grids. The fill below is still needed for a bar that was already in
    // place.
    CenterOnCurrentSet(bar, 0, rows);
    if (i == 0)
      FillPrintSelGridMeasured();
    else
      FillPrintSelGridSimulated();
  }
}

void FormH16::ShowRangeBoxes() {
  const auto& s = St();
  txtSatz[0]->setText(QString::number(s.StartAtSet));
  txtSatz[1]->setText(QString::number(s.StopAtSet));
}

void FormH16::ShowPrintRange() {
  // Comes first, so that the boxes and switches show the selection as it stands after the
  // preparation.
  PrepareSimPrintRange();
  ShowRangeBoxes();
  // A box whose state changes writes its switches back, as a click does.
  for (int i = 0; i < SimPrintBoxCount; ++i) chkMotor[size_t(i)]->setChecked(SimPrintBoxChecked(i));
}

void FormH16::SetupPrintSelGrid(int index) {
  if (index != 0 && index != 1) return;
  SetupSimGridColumns(flxMotor[size_t(index)], SimPrintGridHeaders(index), kColumnTwips);
}

void FormH16::FillPrintSelGridMeasured() { FillPrintSelGrid(0); }

void FormH16::FillPrintSelGridSimulated() { FillPrintSelGrid(1); }

// Fills one grid with the current page: row 0 is the caption row, and entry i of the page goes to
// row i + 1. A page of 5 sets thus ends with 6 rows. With no sets the grid loses even its caption
// row.
void FormH16::FillPrintSelGrid(int index) {
  KGrid* g = flxMotor[size_t(index)];
  if (St().SetViewState.SetCount < 1) {
    g->SetRows(0);
    return;
  }
  SuppressScope quiet;
  g->SetRedraw(false);
  const std::vector<std::vector<SimGridCell>> rows = ReadSimPrintPage(index);
  // Drops the rows of the previous page but keeps the caption row, so a shorter page leaves no old
  // sets at its end.
  g->SetRows(1);
  for (size_t i = 0; i < rows.size(); ++i) {
    const int r = int(i) + 1;
    g->SetRows(r + 1);
    PutSimGridRow(g, r, rows[i], false);
  }
  g->WidenColumnsToCells();
  g->SetRedraw(true);
  // The bar follows the page just shown. This must stay inside the quiet scope, or the changed
  // value would call scrMotor_Change, which fills the grids again.
  ScrollBarPaging bar(scrMotor[size_t(index)]);
  SetScrollValueForFirstSet(bar, 0);
}

// Runs for a user's click and also when ShowPrintRange changes a box, since toggled reports both.
void FormH16::chkMotor_Click(int index, bool checked) { SimPrintBoxClick(index, checked); }

// Called when the mouse button is released, as the press places the cursor and would undo a
// selection made before it. The next typed digit then replaces the old number.
void FormH16::txtSatz_Click(int index) { txtSatz[size_t(index)]->selectAll(); }

void FormH16::txtSatz_LostFocus(int index) {
  // The focus also leaves a box while the dialog is closing; a closed dialog must not change the
  // range any more.
  if (Unloaded() || (index != 0 && index != 1)) return;
  ApplyTypedSet(index, txtSatz[size_t(index)]->text());
  // Both boxes are rewritten, not just the one left, so the user sees the range that the state
  // holds after the typed text was applied.
  ShowRangeBoxes();
}

void FormH16::cmdSelectAll_Click() {
  SelectAllPrintSets();
  ShowRangeBoxes();
}

// Either bar sets the one first set that both grids share, which is why the index plays no part.
// Each fill then puts its own bar on that set, and so the other bar follows.
void FormH16::scrMotor_Change(int index, int value) {
  Q_UNUSED(index);
  if (St().SuppressEvents) return;
  St().SetViewState.FirstVisibleSet[0] = PageFirstSetForScrollValue(value, 0, SimPrintRows());
  FillPrintSelGridMeasured();
  FillPrintSelGridSimulated();
}

void FormH16::cboPrinters_Click(int item) { SelectPrinter(cboPrinters->itemText(item)); }

// The text is fetched anew whenever the mouse enters or moves over the button. The event filter
// sees the tool tip event before the button does, so the tip that opens already has the new text.
void FormH16::cmdPrint_MouseMove() { cmdPrint->setToolTip(PrintButtonToolTip()); }

void FormH16::cmdPrint_Click() {
  // Keeps a second click from starting another job while this one is running. Disabling takes the
  // focus from the button, hence the setFocus at the end.
  cmdPrint->setEnabled(false);
  // A failed job has been shown as a warning; the button is ready again
  // either way.
  PrintSimulationCommand();
  cmdPrint->setEnabled(true);
  cmdPrint->setFocus();
}

void FormH16::cmdPrinter_Click() {
  // A set-up that returns false leaves the list and its chosen entry alone; otherwise the list is
  // emptied and built anew.
  if (!Dialogs().printerSetup()) return;
  cboPrinters->clear();
  FillPrinterCombo(*cboPrinters);
}

void FormH16::cmdOK_Click() { Unload(); }

// Watches the two range boxes and the print button. It only adds reactions: every event goes on to
// the base class, so typing, clicking and tool tips work as usual.
bool FormH16::eventFilter(QObject* watched, QEvent* event) {
  for (int i = 0; i < 2; ++i) {
    if (watched != txtSatz[size_t(i)]) continue;
    if (event->type() == QEvent::FocusOut) {
      // Only a move of the focus inside the program counts, not another
      // window coming to the front.
      const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
      // A popup is, for example, the box's own context menu: applying the text then would rewrite
      // the box before the user could paste into it.
      if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason) txtSatz_LostFocus(i);
    } else if (event->type() == QEvent::MouseButtonRelease) {
      txtSatz_Click(i);
    }
  }
  if (watched == cmdPrint && (event->type() == QEvent::Enter || event->type() == QEvent::ToolTip ||
                              event->type() == QEvent::MouseMove))
    cmdPrint_MouseMove();
  return QDialog::eventFilter(watched, event);
}
