// Page 9 offscreen: the part and diagram lists built from the shared state,
// their switch cells under the mouse, the set range boxes, the controls of a
// project without sets, the printer list with the print button's tool tip,
// and the print button, locked while the job runs and usable again after it,
// whether the job succeeded or failed.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabBar>
#include <memory>

#include "core/GraphColours.h"
#include "core/PageModel.h"
#include "core/Start.h"
#include "core/Symbols.h"
#include "evaluation/GraphProjectRig.h"
#include "evaluation/ui/FormF8.h"
#include "printing/ui/FormF9.h"
#include "platform/DialogService.h"
#include "platform/Printers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/TabStrip.h"
#include "support/MainWindowRig.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace print_page_ui_test_file {

namespace {

// Answers the PDF file dialog and notes whether the page's controls were
// locked while it was asked.
class LockWatchingDialogs : public DialogRecorder {
 public:
  FileDialogResult fileDialog(const FileDialogRequest& request) override {
    lockedDuringJob = page && !page->cmdPrint->isEnabled() && !page->cboPrinters->isEnabled() &&
                      !page->flxPrint->isEnabled() && !page->txtTable[0]->isEnabled();
    return DialogRecorder::fileDialog(request);
  }
  FormF9* page = nullptr;
  bool lockedDuringJob = false;
};

class PrintPageUiTest : public KorvTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    InitDefaults();
    SetPrintersForTests({QStringLiteral("Laser")}, QStringLiteral("Laser"));
    St().ProjectInfo.ProjectName = QStringLiteral("Seite neun");
    for (int32_t& k : St().PrintIt) k = 1;
    // The value tables read the sets of a project file; there is none here.
    for (int k : {3, 5, 6, 7, 8, 9, 10}) St().PrintIt[k] = 0;
  }
  void TearDown() override {
    ResetPrintersForTests();
    KorvTest::TearDown();
  }
  // The page opened on a project of count sets, shown at a size that leaves
  // the lists room.
  std::unique_ptr<FormF9> openPage(int count, int16_t conf = 0) {
    graphrig::MakeProject(path(QStringLiteral("Druck.MDB")), count, conf);
    auto page = std::make_unique<FormF9>();
    page->resize(1000, 700);
    page->show();
    page->InitPage(1);
    return page;
  }
  // A mouse button released over a cell of a list.
  static void release(KGrid* grid, int row, int col, Qt::MouseButton button = Qt::LeftButton) {
    const QPoint at = grid->visualRect(grid->model()->index(row, col)).center();
    QMouseEvent e(QEvent::MouseButtonRelease, at, grid->viewport()->mapToGlobal(at), button, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &e);
  }
  static int rowOfPart(const FormF9& page, int part) {
    for (int r = 1; r < page.flxPrint->Rows(); ++r)
      if (page.flxPrint->RowData(r) == part) return r;
    return -1;
  }
  // The controls that a project without sets or a running job locks.
  static std::vector<QWidget*> choiceControls(const FormF9& page) {
    return {page.TabEvaluation->Bar(), page.cmdPrint,    page.flxPrint,     page.flxPrintDiagrams,
            page.cmdSelectAll,         page.txtTable[0], page.txtTable[1]};
  }
};

TEST_F(PrintPageUiTest, OpeningThePageBuildsBothListsFromTheState) {
  auto& s = St();
  s.PrintIt[3] = 1;
  s.PrintIt[5] = 1;
  s.PrintIt[12] = 0;
  s.PrintSetsOpt = 0;
  s.QuantityPrinted[0] = 1;
  s.QuantityVisible[0] = 0;
  s.GraphColourSet->setColour(0, 0x0000FF);
  auto page = openPage(60, 2);
  s.ColumnOrder = {-1, 0, 14, 3, 40, 16};
  page->FillPrintDiagramList();

  // Configuration 2 without simulation: the header and seven parts.
  KGrid* parts = page->flxPrint;
  ASSERT_EQ(parts->Rows(), 8);
  EXPECT_EQ(parts->FixedRows(), 1);
  EXPECT_EQ(parts->TextMatrix(0, 1), QStringLiteral("Drucken"));
  EXPECT_EQ(parts->TextMatrix(0, 2), QStringLiteral("Information"));
  EXPECT_EQ(parts->TextMatrix(1, 0), QStringLiteral("Projektübersicht"));
  EXPECT_EQ(parts->RowData(2), 13);
  EXPECT_EQ(parts->TextMatrix(7, 0), QStringLiteral("Messtabelle (ASM-Werte)"));
  for (int r = 1; r < parts->Rows(); ++r) EXPECT_FALSE(parts->CellPicture(r, 1).isNull()) << r;
  // 1..60: two pages per value table that is switched on.
  EXPECT_EQ(parts->TextMatrix(rowOfPart(*page, 3), 2), QStringLiteral("Seiten: 2"));
  EXPECT_EQ(parts->TextMatrix(rowOfPart(*page, 5), 2), QStringLiteral("Seiten: 2"));
  EXPECT_EQ(parts->TextMatrix(rowOfPart(*page, 1), 2), QString());
  EXPECT_EQ(page->txtTable[0]->text(), QStringLiteral("1"));
  EXPECT_EQ(page->txtTable[1]->text(), QStringLiteral("60"));
  // Each column holds its heading and entries; the list's width beyond
  // that goes to the columns at two, one and one share.
  int more[3];
  for (int c = 0; c < 3; ++c) {
    more[c] = parts->columnWidth(c) - parts->OwnCellsWidth(c);
    EXPECT_GE(more[c], 0) << c;
  }
  EXPECT_NEAR(more[0], 2 * more[1], 2);
  EXPECT_NEAR(more[2], more[1], 2);

  // The diagram list: header, the two diagram parts, the spacer, then U, P
  // and the quantity 16 in column order.
  KGrid* diagrams = page->flxPrintDiagrams;
  ASSERT_EQ(diagrams->Rows(), 6);
  EXPECT_EQ(diagrams->TextMatrix(0, 1), QStringLiteral("Einzeldiagramm"));
  EXPECT_EQ(diagrams->TextMatrix(0, 2), QStringLiteral("Gesamtdiagramm"));
  EXPECT_EQ(diagrams->TextMatrix(1, 0), QStringLiteral("Diagramme drucken"));
  EXPECT_EQ(diagrams->ColData(1), 11);
  EXPECT_EQ(diagrams->ColData(2), 12);
  EXPECT_LE(diagrams->rowHeight(2), diagrams->rowHeight(1) / 5);
  EXPECT_EQ(diagrams->RowData(3), 0);
  EXPECT_EQ(diagrams->RowData(4), 3);
  EXPECT_EQ(diagrams->RowData(5), 16);
  EXPECT_EQ(diagrams->TextMatrix(3, 0), s.SymbolSet->SymbolWithUnit(0));
  // The print mark of U filled in its colour, its shown mark empty.
  const QImage printed = diagrams->CellPicture(3, 1), shown = diagrams->CellPicture(3, 2);
  ASSERT_FALSE(printed.isNull());
  const QPoint centre(printed.width() / 2 - 1, printed.height() / 2);
  EXPECT_EQ(printed.pixelColor(centre), QColor(255, 0, 0));
  EXPECT_NE(shown.pixelColor(centre), QColor(255, 0, 0));
  EXPECT_FALSE(s.ProjectFlags.ProjectModified);
  for (QWidget* w : choiceControls(*page)) EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
}

TEST_F(PrintPageUiTest, DiagramChoiceIsOfferedOnlyWhereTheReportPrintsDiagrams) {
  // The voltage-only configuration's report has no diagrams: its page hides
  // their list, and shows it again for a configuration that prints them.
  auto page = openPage(5, 6);
  EXPECT_TRUE(page->flxPrintDiagrams->isHidden());
  EXPECT_TRUE(page->lblTitle[1]->isHidden());
  EXPECT_FALSE(page->flxPrint->isHidden());
  EXPECT_EQ(page->flxPrint->Rows(), 4);  // overview, extremes, value table
  EXPECT_TRUE(page->flxPrint->isEnabled());
  // The part list takes the room of both (the layout runs on posted events).
  QApplication::processEvents();
  EXPECT_GT(page->flxPrint->width(), page->width() * 3 / 4);

  graphrig::MakeProject(path(QStringLiteral("Netz.MDB")), 5, 0);
  page->InitPage(1);
  QApplication::processEvents();
  EXPECT_FALSE(page->flxPrintDiagrams->isHidden());
  EXPECT_FALSE(page->lblTitle[1]->isHidden());
  EXPECT_LT(page->flxPrint->width(), page->width() * 3 / 4);
}

TEST_F(PrintPageUiTest, ClicksOnTheSwitchCells) {
  auto& s = St();
  s.PrintIt[3] = 1;
  auto page = openPage(57, 0);
  const int table = rowOfPart(*page, 3);
  ASSERT_GT(table, 0);
  KGrid* parts = page->flxPrint;
  ASSERT_EQ(parts->TextMatrix(table, 2), QStringLiteral("Seiten: 2"));
  const QImage on = parts->CellPicture(table, 1);

  // A right click only marks the project modified.
  release(parts, table, 1, Qt::RightButton);
  EXPECT_EQ(s.PrintIt[3], 1);
  EXPECT_TRUE(s.ProjectFlags.ProjectModified);

  s.ProjectFlags.ProjectModified = false;
  release(parts, table, 1);
  EXPECT_EQ(s.PrintIt[3], 0);
  EXPECT_EQ(parts->TextMatrix(table, 2), QString());
  EXPECT_NE(parts->CellPicture(table, 1), on);
  EXPECT_TRUE(s.ProjectFlags.ProjectModified);
  release(parts, table, 1);
  EXPECT_EQ(s.PrintIt[3], 1);
  EXPECT_EQ(parts->TextMatrix(table, 2), QStringLiteral("Seiten: 2"));

  // Clicks beside the switch column change nothing.
  s.ProjectFlags.ProjectModified = false;
  release(parts, table, 0);
  release(parts, table, 2);
  release(parts, 0, 1);
  EXPECT_EQ(s.PrintIt[3], 1);
  EXPECT_FALSE(s.ProjectFlags.ProjectModified);

  // The diagram list: the two diagram parts in row 1, a quantity's print
  // and shown marks below the spacer row.
  KGrid* diagrams = page->flxPrintDiagrams;
  s.PrintIt[11] = 1;
  s.PrintIt[12] = 1;
  release(diagrams, 1, 1);
  release(diagrams, 1, 2);
  EXPECT_EQ(s.PrintIt[11], 0);
  EXPECT_EQ(s.PrintIt[12], 0);
  const int code = int(diagrams->RowData(3));
  const int32_t printed = s.QuantityPrinted[code], visible = s.QuantityVisible[code];
  release(diagrams, 3, 1);
  EXPECT_EQ(s.QuantityPrinted[code], 1 - printed);
  EXPECT_EQ(s.QuantityVisible[code], visible);
  release(diagrams, 3, 2);
  EXPECT_EQ(s.QuantityVisible[code], 1 - visible);

  s.ProjectFlags.ProjectModified = false;
  release(diagrams, 2, 1);  // the spacer
  release(diagrams, 0, 1);
  release(diagrams, 3, 0);
  EXPECT_FALSE(s.ProjectFlags.ProjectModified);
  release(diagrams, 3, 2, Qt::RightButton);
  EXPECT_EQ(s.QuantityVisible[code], 1 - visible);
  EXPECT_TRUE(s.ProjectFlags.ProjectModified);
}

TEST_F(PrintPageUiTest, SetRangeBoxesAndSelectAll) {
  auto& s = St();
  s.PrintIt[3] = 1;
  s.PrintSetsOpt = 1;
  s.StartAtSet = 80;
  s.StopAtSet = 20;
  auto page = openPage(50, 0);
  // The saved range with a start beyond the sets: 1..20.
  EXPECT_EQ(page->txtTable[0]->text(), QStringLiteral("1"));
  EXPECT_EQ(page->txtTable[1]->text(), QStringLiteral("20"));

  // Enter applies the box at once.
  page->txtTable[1]->setText(QStringLiteral("80"));
  emit page->txtTable[1]->returnPressed();
  EXPECT_EQ(page->txtTable[1]->text(), QStringLiteral("50"));
  // Leaving the box applies it, switching to another window does not.
  page->txtTable[0]->setText(QStringLiteral("20"));
  QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  QApplication::sendEvent(page->txtTable[0], &away);
  EXPECT_EQ(s.StartAtSet, 1);
  QFocusEvent left(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(page->txtTable[0], &left);
  EXPECT_EQ(s.StartAtSet, 20);
  EXPECT_EQ(page->txtTable[0]->text(), QStringLiteral("20"));
  EXPECT_EQ(page->txtTable[1]->text(), QStringLiteral("50"));
  EXPECT_EQ(s.PrintSetsOpt, 1);
  EXPECT_TRUE(s.ProjectFlags.ProjectModified);

  // Text that is no number reads as set 1.
  page->txtTable[1]->setText(QStringLiteral("abc"));
  page->txtTable_LostFocus(1);
  EXPECT_EQ(page->txtTable[0]->text(), QStringLiteral("1"));
  EXPECT_EQ(page->txtTable[1]->text(), QStringLiteral("20"));
  EXPECT_EQ(page->flxPrint->TextMatrix(rowOfPart(*page, 3), 2), QStringLiteral("Seiten: 1"));

  // A click into a box selects its whole text.
  const QPoint inBox(3, page->txtTable[1]->height() / 2);
  QMouseEvent press(QEvent::MouseButtonPress, inBox, page->txtTable[1]->mapToGlobal(inBox), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QMouseEvent up(QEvent::MouseButtonRelease, inBox, page->txtTable[1]->mapToGlobal(inBox), Qt::LeftButton,
                 Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(page->txtTable[1], &press);
  QApplication::sendEvent(page->txtTable[1], &up);
  EXPECT_EQ(page->txtTable[1]->selectedText(), QStringLiteral("20"));

  page->cmdSelectAll->click();
  EXPECT_EQ(page->txtTable[0]->text(), QStringLiteral("1"));
  EXPECT_EQ(page->txtTable[1]->text(), QStringLiteral("50"));
  EXPECT_EQ(s.PrintSetsOpt, 0);
}

TEST_F(PrintPageUiTest, ProjectWithoutSetsLocksTheChoiceButNotThePrinterOrTheWayBack) {
  auto& s = St();
  s.PrintSetsOpt = 1;
  s.StartAtSet = 80;
  s.StopAtSet = 20;
  s.EvaluationValid = 0;
  auto page = openPage(0, 0);
  for (QWidget* w : choiceControls(*page)) EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  EXPECT_TRUE(page->cboPrinters->isEnabled());
  EXPECT_TRUE(page->cmdSetup->isEnabled());
  EXPECT_TRUE(page->cmdBack->isEnabled());
  // Nothing is normalised or evaluated, nothing listed.
  EXPECT_EQ(s.StartAtSet, 80);
  EXPECT_EQ(s.StopAtSet, 20);
  EXPECT_EQ(s.EvaluationValid, 0);
  EXPECT_LE(page->flxPrint->Rows(), 2);
  EXPECT_FALSE(s.ProjectFlags.ProjectModified);
}

TEST_F(PrintPageUiTest, ToolTipAndSetupFollowTheChosenPrinter) {
  SetPrintersForTests({QStringLiteral("Laser"), QStringLiteral("Tinte")}, QStringLiteral("Laser"));
  FormF9 page;
  DialogRecorder dialogs;
  const int ink = page.cboPrinters->findText(QStringLiteral("Tinte"));
  ASSERT_GE(ink, 0);
  EXPECT_EQ(page.cboPrinters->currentText(), QStringLiteral("Laser"));
  page.cboPrinters->setCurrentIndex(ink);
  emit page.cboPrinters->activated(ink);
  EXPECT_EQ(CurrentPrinterName(), QStringLiteral("Tinte"));
  // The tip is read again when the mouse comes over the button.
  page.cmdPrint->setToolTip(QString());
  QHelpEvent tip(QEvent::ToolTip, QPoint(2, 2), page.cmdPrint->mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(page.cmdPrint, &tip);
  EXPECT_EQ(page.cmdPrint->toolTip(), QStringLiteral("Drucken auf Tinte"));

  page.cmdSetup->click();
  EXPECT_EQ(dialogs.printerRequests, 1);
  // The PDF pseudo-printer has nothing to set up.
  const int pdf = page.cboPrinters->findText(PdfPrinterName());
  emit page.cboPrinters->activated(pdf);
  ASSERT_TRUE(CurrentPrinterIsPdf());
  page.cmdSetup->click();
  EXPECT_EQ(dialogs.printerRequests, 1);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(PrintPageUiTest, PrintButtonWritesAPdfWhenThePdfPrinterIsChosen) {
  FormF9 page;
  LockWatchingDialogs dialogs;
  dialogs.page = &page;
  const int pdf = page.cboPrinters->findText(PdfPrinterName());
  ASSERT_GE(pdf, 0);
  page.cboPrinters->setCurrentIndex(pdf);
  emit page.cboPrinters->activated(pdf);
  ASSERT_TRUE(CurrentPrinterIsPdf());

  const QString file = path(QStringLiteral("Seite9.pdf"));
  dialogs.answerFile(file);
  page.cmdPrint->click();
  EXPECT_TRUE(dialogs.lockedDuringJob);
  EXPECT_TRUE(page.cmdPrint->isEnabled());
  EXPECT_TRUE(page.cboPrinters->isEnabled());
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
  QFile written(file);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_TRUE(written.read(5) == "%PDF-");
  EXPECT_NE(St().ProjectInfo.PrintDate, 0);
}

TEST_F(PrintPageUiTest, FailedPrintIsReportedAndThePageIsUsableAgain) {
  auto page = openPage(5, 0);
  LockWatchingDialogs dialogs;
  dialogs.page = page.get();
  const int pdf = page->cboPrinters->findText(PdfPrinterName());
  emit page->cboPrinters->activated(pdf);
  ASSERT_TRUE(CurrentPrinterIsPdf());

  const QString file = path(QStringLiteral("fehlt/Bericht.pdf"));
  dialogs.answerFile(file);
  page->cmdPrint->click();
  EXPECT_TRUE(dialogs.lockedDuringJob);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.lastTitle(), QStringLiteral("Fehlermeldung"));
  EXPECT_FALSE(QFile::exists(file));
  for (QWidget* w : choiceControls(*page)) EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
  EXPECT_TRUE(page->cboPrinters->isEnabled());
  EXPECT_TRUE(page->cmdSetup->isEnabled());
}

// Through the page model, as the menu opens the page.
class PrintPageModelTest : public MainWindowFixture<KorvTest> {};

TEST_F(PrintPageModelTest, MenuOpensTheFilledPageAndBackLeadsToTheGraphPage) {
  graphrig::MakeProject(path(QStringLiteral("Menu.MDB")), 10);
  UnloadAndOpen(9);
  auto* page = LoadedPage<FormF9>(9);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->flxPrint->Rows(), 5);
  EXPECT_GT(page->flxPrintDiagrams->Rows(), 3);
  EXPECT_EQ(page->txtTable[1]->text(), QStringLiteral("10"));
  page->cmdBack->click();
  EXPECT_EQ(St().ProjectFlags.WizardPage, 8);
  EXPECT_TRUE(LoadedPage<FormF8>(8));
}

}  // namespace

}  // namespace print_page_ui_test_file
