// Page 4 with its widgets, offscreen: the tabs, the page set-up, the paged
// value grid of the stored sets, the delete button, the header grid's
// clicks, and three samples from the simulated instrument.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QStyle>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTabBar>
#include <QTimer>

#include "app/ui/PageHostUi.h"
#include "computation/MachineModel.h"
#include "core/ColumnOrder.h"
#include "core/Common.h"
#include "core/GraphColours.h"
#include "core/PageModel.h"
#include "core/PageWidgets.h"
#include "core/TimeSchedule.h"
#include "instruments/IskraFixture.h"
#include "machine/MachineTestUtil.h"
#include "measurement/OnlinePageRunRig.h"
#include "measurement/ui/FormF4.h"
#include "platform/Database.h"
#include "platform/DialogService.h"
#include "platform/ui/Grid.h"
#include "platform/ui/TabStrip.h"
#include "store/AppendSets.h"
#include "store/ProjectDb.h"
#include "store/SetAccess.h"
#include "support/MainWindowRig.h"

// This file's names, kept apart from those of the other test files.
namespace online_page_test_file {

namespace {

// The grid column that holds a column code; -1 when missing.
int ColumnOf(KGrid* grid, int code) {
  for (int c = 1; c < grid->Cols(); ++c)
    if (grid->ColData(c) == code) return c;
  return -1;
}

QStringList TabCaptions(const FormF4& page) {
  QStringList out;
  for (int i = 0; i < page.tabPage->Bar()->count(); ++i) out << page.tabPage->Bar()->tabText(i);
  return out;
}

// A project file of the current configuration with sets written the way the
// online run and the value editor write them.
class OnlinePageTest : public MainWindowFixture<KorvTest> {
 protected:
  void createProject(int conf) {
    auto& s = St();
    s.iNetConfIndex = int16_t(conf);
    BuildColumnList();
    s.Interval = 1;
    s.ProjectPath = path(QStringLiteral("P4.MDB"));
    ASSERT_TRUE(CreateProjectDb(s.ProjectPath));
    s.ProjectFlags.ProjectOpen = true;
  }
  // Set k gets U = 230 + k, I = 5, f = 50, P = 1000 * k.
  void storeSamples(int first, int last) {
    auto& s = St();
    for (int k = first; k <= last; ++k) {
      SetRecord& b = s.OnlineSampleState.SampleBuffer;
      b = SetRecord();
      b.U_sum = 230 + k;
      b.I_sum = 5;
      b.f_sum = 50;
      b.P_sum = 1000.0 * k;
      b.phi_sum = 30;
      s.OnlineSampleState.SampleCount = k;
      s.OnlineSampleState.SampleStatus = QStringLiteral("NNNN");
      ASSERT_TRUE(OpenProjectDbChecked() && OpenValuesRecordset() && AppendSampleSet()) << k;
      CloseProjectDbChecked();
    }
  }
  void storeEdited(int number) {
    SetRecord& b = St().SetViewState.SetBuffer;
    b = SetRecord();
    b.U_sum = 400;
    b.I_sum = 8.5;
    b.f_sum = 50;
    b.P_sum = 4800;
    b.phi_sum = 34.9152;
    ASSERT_TRUE(OpenProjectDbChecked() && OpenValuesRecordset() && AppendEditedSet(number));
    CloseProjectDbChecked();
  }
  QStringList column(KGrid* grid, int c) {
    QStringList out;
    for (int r = 0; r < grid->Rows(); ++r) out << grid->TextMatrix(r, c);
    return out;
  }
};

TEST_F(OnlinePageTest, TabsPerConfiguration) {
  const struct {
    int conf;
    QStringList captions;
  } cases[] = {
      {0, {"Einstellungen", "Messwerte"}},
      {4, {"Einstellungen", "Messwerte", "Übersicht"}},
      {2, {"Einstellungen", "Messwerte", "ASM Datenblatt"}},
      {5, {"Einstellungen", "Messwerte", "ASM Datenblatt", "Übersicht"}},
  };
  for (const auto& c : cases) {
    St().iNetConfIndex = int16_t(c.conf);
    FormF4 page;
    EXPECT_EQ(TabCaptions(page), c.captions) << c.conf;
    EXPECT_EQ(page.tabPage->SelectedKey(), "B") << c.conf;
    // The live table lies on tab "D".
    EXPECT_EQ(page.flxExtraValues->parentWidget(), page.fraInvisible[3]);
    EXPECT_EQ(page.flxExtraValues->objectName(), "flxExtraValues");
  }
}

TEST_F(OnlinePageTest, OpeningRaisesAHalfSecondIntervalWithoutMarkingTheProject) {
  newProject(QStringLiteral("p"));
  auto& s = St();
  s.Interval = 0.5;
  s.AcousticBeat = 1;
  s.ProjectFlags.ProjectModified = false;
  UnloadAndOpen(4);
  auto* page = LoadedPage<FormF4>(4);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(s.Interval, 1.0);
  EXPECT_EQ(page->lblInterval->text(), " 1 ");
  EXPECT_EQ(page->lblTakt->text(), "X");
  EXPECT_FALSE(s.ProjectFlags.ProjectModified);
  // No instrument identified: neither start nor delete.
  EXPECT_FALSE(page->cmdSTART->isEnabled());
  EXPECT_FALSE(page->cmdDrop->isEnabled());
}

TEST_F(OnlinePageTest, DeleteAsksAndOnYesEmptiesTheGrid) {
  newProject(QStringLiteral("p"));
  createProject(0);
  storeSamples(1, 3);
  St().OnlineSampleState.DeviceIdentified = true;
  St().bASMSim = true;
  UnloadAndOpen(4);
  auto* page = LoadedPage<FormF4>(4);
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->flxvalues->Rows(), 3);
  EXPECT_FALSE(page->cmdSTART->isEnabled());
  ASSERT_TRUE(page->cmdDrop->isEnabled());
  St().ProjectFlags.ProjectModified = false;

  boxes.clear();
  boxes.answer(MsgResult::No);
  page->cmdDrop->click();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "Sollen die bereits aufgezeichneten Messwerte wirklich gelöscht werden?");
  EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::YesNo);
  EXPECT_EQ(boxes.shown[0].title, "KORVELTA");
  EXPECT_EQ(page->flxvalues->Rows(), 3);
  EXPECT_EQ(CountSets(), 3);
  EXPECT_TRUE(St().bASMSim);
  EXPECT_FALSE(St().ProjectFlags.ProjectModified);
  EXPECT_TRUE(page->cmdDrop->isEnabled());

  boxes.answer(MsgResult::Yes);
  page->lblMethod->setText(QStringLiteral("Raumvektor (V)"));
  page->cmdDrop->click();
  EXPECT_EQ(page->flxvalues->Rows(), 0);
  EXPECT_EQ(CountSets(), 0);
  EXPECT_TRUE(page->cmdSTART->isEnabled());
  EXPECT_FALSE(page->cmdDrop->isEnabled());
  EXPECT_EQ(page->lblMethod->text(), "");
  EXPECT_FALSE(St().bASMSim);
  EXPECT_TRUE(St().ProjectFlags.ProjectModified);
}

TEST_F(OnlinePageTest, GridPagesThroughTheSetsAndLeavesAnUnreadableSetEmpty) {
  createProject(0);
  storeSamples(1, 8);
  // Set 2 loses a value: reading it fails.
  {
    auto d = db::Database::open(St().ProjectPath);
    ASSERT_TRUE(d);
    ASSERT_TRUE(d->execute(QStringLiteral("UPDATE \"SampledValues\" SET \"U sum\" = NULL WHERE \"Set\" = 2")));
  }
  FormF4 page;
  page.InitPage(1);
  KGrid* values = page.flxvalues;
  const int cU = ColumnOf(values, 0);
  const int cP = ColumnOf(values, 3);
  ASSERT_GT(cU, 0);
  EXPECT_EQ(column(values, 0), QStringList({"1", "2", "3", "4", "5"}));
  EXPECT_EQ(column(values, cU), QStringList({"231", "", "233", "234", "235"}));
  EXPECT_EQ(column(values, cP), QStringList({"1000", "", "3000", "4000", "5000"}));
  EXPECT_TRUE(boxes.lastText().startsWith("Kann Datei nicht lesen!")) << boxes.lastText().toStdString();
  // Scrolling shows sets 4 to 8.
  EXPECT_EQ(page.ScrollFlex->maximum(), 4);
  page.ScrollFlex->setValue(4);
  EXPECT_EQ(St().SetViewState.FirstVisibleSet[0], 4);
  EXPECT_EQ(column(values, 0), QStringList({"4", "5", "6", "7", "8"}));
  EXPECT_EQ(column(values, cP), QStringList({"4000", "5000", "6000", "7000", "8000"}));
}

// A machine project: the operating point by the page's method, the "Modell"
// column, the method letter and the mark of an edited set.
TEST_F(OnlinePageTest, MachineGridShowsModelMethodAndEditedSets) {
  auto& s = St();
  s.MachineI = ExampleMotor();
  ComputeAsmModel();
  ASSERT_TRUE(s.MachineUsable);
  createProject(2);
  s.iCalcMethod = 0;
  storeSamples(1, 1);
  storeEdited(2);
  FormF4 page;
  page.InitPage(1);
  KGrid* values = page.flxvalues;
  ASSERT_EQ(values->Rows(), 2);
  EXPECT_EQ(column(values, 0), QStringList({"1", "2*"}));
  const int cModel = ColumnOf(values, ColModel), cMethod = ColumnOf(values, ColMethod);
  ASSERT_GT(cModel, 0);
  // Set 1 (231 V at a 400 V machine) is "schlecht", set 2 at the rated point "gut".
  EXPECT_EQ(column(values, cModel), QStringList({"schlecht", "gut"}));
  EXPECT_EQ(values->CellForeColour(0, cModel), 192);
  EXPECT_EQ(values->CellForeColour(1, cModel), 49152);
  // The combo shows the project's method; choosing the power balance shows
  // "P" and refills n, M, Pmech and eta by that method.
  EXPECT_EQ(column(values, cMethod), QStringList({"V", "V"}));
  ASSERT_GE(page.cboEngine->findData(1), 0);
  page.cboEngine_Click(page.cboEngine->findData(1));
  EXPECT_EQ(column(values, cMethod), QStringList({"P", "P"}));
  ComputeAsmOperatingPoint(400, 8.5, 50, 4800, 34.9152, 1);
  EXPECT_EQ(values->TextMatrix(1, ColumnOf(values, 7)), GridNumberText(s.AsmOperatingPoint.n, 1, 1, false));
  EXPECT_EQ(values->TextMatrix(1, ColumnOf(values, 10)), GridNumberText(s.AsmOperatingPoint.eta, 100, 1, false));
  EXPECT_EQ(page.lblEnData[2]->text(), " 400 ");
}

TEST_F(OnlinePageTest, HeaderClicksToggleTheCurveChooseItsColourAndReorderTheColumns) {
  createProject(0);
  storeSamples(1, 2);
  auto& s = St();
  s.QuantityVisible[0] = 1;
  FormF4 page;
  page.InitPage(1);
  KGrid* header = page.flxHeader;
  const int cU = ColumnOf(header, 0);
  ASSERT_GT(cU, 0);
  // Energies carry no legend.
  EXPECT_TRUE(header->CellPicture(1, ColumnOf(header, 12)).isNull());
  EXPECT_EQ(header->TextMatrix(2, ColumnOf(header, 12)), "");

  // Tool tips by header row.
  page.flxHeader_MouseMove(0, cU);
  EXPECT_EQ(header->toolTip(), "Rechte Maustaste zur Veränderung der Spaltenanordnung.");
  page.flxHeader_MouseMove(1, ColumnOf(header, 12));
  EXPECT_EQ(header->toolTip(), "");
  page.flxHeader_MouseMove(2, cU);
  EXPECT_EQ(header->toolTip(), "Skalenendwert");
  page.flxvalues_MouseMove(0, 0);
  EXPECT_EQ(page.flxvalues->toolTip(), "Satz");
  page.flxvalues_MouseMove(0, cU);
  EXPECT_EQ(page.flxvalues->toolTip(), "");
  // The mouse over the grids reaches the same handlers, a release only on the
  // header; a tool tip is the grid's own; the header scrolls with the values.
  const auto mouse = [](KGrid* g, QEvent::Type type, int row, int col, Qt::MouseButton button) {
    const QPoint at = g->visualRect(g->model()->index(row, col)).center();
    QMouseEvent e(type, at, g->viewport()->mapToGlobal(at), button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(g->viewport(), &e);
  };
  mouse(header, QEvent::MouseMove, 2, cU, Qt::NoButton);
  EXPECT_EQ(header->toolTip(), "Skalenendwert");
  mouse(page.flxvalues, QEvent::MouseMove, 0, 0, Qt::NoButton);
  EXPECT_EQ(page.flxvalues->toolTip(), "Satz");
  QHelpEvent tip(QEvent::ToolTip, QPoint(2, 2), page.flxvalues->viewport()->mapToGlobal(QPoint(2, 2)));
  EXPECT_TRUE(QApplication::sendEvent(page.flxvalues->viewport(), &tip));
  mouse(page.flxvalues, QEvent::MouseButtonRelease, 0, cU, Qt::LeftButton);
  EXPECT_EQ(s.QuantityVisible[0], 1);
  mouse(header, QEvent::MouseButtonRelease, 1, cU, Qt::LeftButton);
  EXPECT_EQ(s.QuantityVisible[0], 0);
  mouse(header, QEvent::MouseButtonRelease, 1, cU, Qt::LeftButton);
  EXPECT_EQ(s.QuantityVisible[0], 1);
  for (KGrid* g : {header, page.flxvalues}) g->horizontalScrollBar()->setRange(0, 8);
  page.flxvalues->horizontalScrollBar()->setValue(3);
  EXPECT_EQ(header->horizontalScrollBar()->value(), 3);
  header->horizontalScrollBar()->setValue(0);
  EXPECT_EQ(page.flxvalues->horizontalScrollBar()->value(), 0);

  // A left click switches the curve off and on again.
  s.ProjectFlags.ProjectModified = false;
  const QImage on = header->CellPicture(1, cU);
  page.flxHeader_MouseUp(Qt::LeftButton, 1, cU);
  EXPECT_EQ(s.QuantityVisible[0], 0);
  EXPECT_NE(header->CellPicture(1, cU), on);
  page.flxHeader_MouseUp(Qt::LeftButton, 1, cU);
  EXPECT_EQ(s.QuantityVisible[0], 1);
  EXPECT_EQ(header->CellPicture(1, cU), on);
  EXPECT_FALSE(s.ProjectFlags.ProjectModified);

  // A right click chooses the colour, kept in the user's settings; cancel
  // keeps it.
  dialogs.answerColour(0x00FF00);
  page.flxHeader_MouseUp(Qt::RightButton, 1, cU);
  EXPECT_EQ(s.GraphColourSet->colour(0), 0x00FF00);
  EXPECT_EQ(clsGraphColours().colour(0), 0x00FF00);
  EXPECT_EQ(s.QuantityVisible[0], 1);
  EXPECT_EQ(header->CellPicture(1, cU).pixelColor(5, 5), QColor(0, 255, 0));
  page.flxHeader_MouseUp(Qt::RightButton, 1, cU);
  EXPECT_EQ(dialogs.colourRequests, 2);
  EXPECT_EQ(s.GraphColourSet->colour(0), 0x00FF00);

  // A right click on a symbol opens the column order; the second column moved
  // to the top with OK rebuilds and refills both grids in the new order.
  const std::vector<int16_t> before = s.ColumnOrder;
  bool seen = false;
  QTimer::singleShot(0, &page, [&] {
    auto* dlg = page.findChild<QDialog*>(QStringLiteral("FormH3"));
    if (!dlg) return;
    seen = true;
    dlg->findChild<QListWidget*>(QStringLiteral("lstOrder"))->setCurrentRow(1);
    dlg->findChild<QPushButton*>(QStringLiteral("cmdMove_0"))->click();
    dlg->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
  });
  page.flxHeader_MouseUp(Qt::RightButton, 0, cU);
  ASSERT_TRUE(seen);
  ASSERT_EQ(s.ColumnOrder[0], before[1]);
  EXPECT_EQ(header->ColData(1), before[1]);
  EXPECT_EQ(header->ColData(2), before[0]);
  EXPECT_EQ(page.flxvalues->ColData(1), before[1]);
  ASSERT_EQ(page.flxvalues->Rows(), 2);
  EXPECT_EQ(page.flxvalues->TextMatrix(0, 2), "231");  // U now in column 2
}

// Header texts are never cut: every column is as wide as its heading needs.
TEST_F(OnlinePageTest, HeaderTextsFitTheirColumns) {
  St().iNetConfIndex = 2;
  BuildColumnList();
  FormF4 page;
  page.SetupGridF4();
  KGrid* header = page.flxHeader;
  const QFontMetrics fm(header->font());
  const int margin = header->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, header) + 1;
  for (int c = 1; c < header->Cols(); ++c) {
    const QString text = header->TextMatrix(0, c);
    EXPECT_GE(header->columnWidth(c) - 2 * margin, fm.horizontalAdvance(text)) << text.toStdString();
    EXPECT_EQ(page.flxvalues->columnWidth(c), header->columnWidth(c));
  }
}

// Three samples from the simulated instrument land in the grid as they come.
class OnlinePageRunTest : public OnlinePageRunRig {};

TEST_F(OnlinePageRunTest, ThreeSamplesFromTheInstrumentFillTheGrid) {
  PrepareRun({StartManual, StopManual, 0, 0, 0}, "230.123 V", " 53.645 A", " 49.987 Hz", QStringLiteral("RUN.MDB"));
  FormF4 page;
  page.InitPage(1);
  page.cmdSTART->click();
  ASSERT_TRUE(page.Timer1->isActive());
  RunEventsWhile([&] { return page.flxvalues->Rows() < 3 && page.Timer1->isActive(); });
  page.cmdSTART->click();
  RunEventsWhile([&] { return page.Timer1->isActive(); });
  ASSERT_FALSE(page.Timer1->isActive());
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();

  KGrid* values = page.flxvalues;
  ASSERT_GE(values->Rows(), 3);
  const int n = std::min(values->Rows(), 5);
  for (int r = 0; r < n; ++r) {
    EXPECT_EQ(values->TextMatrix(r, 0), QString::number(r + 1));
    EXPECT_EQ(values->TextMatrix(r, ColumnOf(values, 0)), "230,123") << r;
    EXPECT_EQ(values->TextMatrix(r, ColumnOf(values, 1)), "53,645") << r;
    EXPECT_EQ(values->TextMatrix(r, ColumnOf(values, 3)), "12,345k") << r;
    EXPECT_EQ(values->TextMatrix(r, ColumnOf(values, 2)), "49,99") << r;
    EXPECT_EQ(values->TextMatrix(r, ColumnOf(values, ColSampleTime)), FormatSeconds(r, false)) << r;
  }
  EXPECT_EQ(CountSets(), values->Rows());
}

}  // namespace

}  // namespace online_page_test_file
