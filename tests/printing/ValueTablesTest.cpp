// The printed value tables on the recording device, read from a real project
// file: pages of 56 rows, the column widths of the report's lists, the cells
// of measured and simulated sets with their number forms and quality colours,
// and which tables the report prints.
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>

#include "core/ColumnOrder.h"
#include "core/Start.h"
#include "platform/Database.h"
#include "platform/Printers.h"
#include "platform/RecordingPrintDevice.h"
#include "printing/PrintedPage.h"
#include "printing/ReportDrivers.h"
#include "printing/ValueTables.h"
#include "store/AppendSets.h"
#include "store/ProjectDb.h"
#include "store/SetAccess.h"
#include "store/SimulatedValues.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace value_tables_test_file {

namespace {

constexpr double kTol = 0.01;

class ValueTablesTest : public KorvTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    InitDefaults();
    St().ProjectInfo.ProjectName = QStringLiteral("Prüfstand");
  }
  void TearDown() override {
    ResetPrintersForTests();
    KorvTest::TearDown();
  }

  // A project of the configuration with sets 1..count, each filled by fill
  // (the set number k), and the simulated sets of simulated when given.
  void makeProject(int conf, int count, const std::function<void(int, SetRecord&)>& fill,
                   const std::function<void(int, SetRecord&)>& simulated = {}) {
    auto& s = St();
    s.iNetConfIndex = int16_t(conf);
    BuildColumnList();
    s.ProjectPath = path(QStringLiteral("Tabelle.MDB"));
    ASSERT_TRUE(CreateProjectDb(s.ProjectPath));
    s.ProjectFlags.ProjectOpen = true;
    ASSERT_TRUE(OpenProjectDbChecked() && OpenValuesRecordset());
    {
      db::Transaction all(*s.ProjectDb);
      for (int k = 1; k <= count; ++k) {
        SetRecord r;
        r.t = k - 1;
        fill(k, r);
        s.SetViewState.SetBuffer = r;
        ASSERT_TRUE(AppendEditedSet(k) && UpdateSet(k)) << k;
      }
      ASSERT_TRUE(all.commit());
    }
    if (simulated) {
      ASSERT_TRUE(CreateSimulatedTable() && OpenSimulatedRecordset());
      for (int k = 1; k <= count; ++k) {
        SetRecord r;
        simulated(k, r);
        s.SimulatedSet = r;
        ASSERT_TRUE(AppendSimulatedSet(k));
      }
    }
    CloseProjectDbChecked();
    s.SetViewState.SetBuffer = SetRecord{};
    s.SimulatedSet = SetRecord{};
    s.SetViewState.SetCount = count;
  }

  // The machine the sets are rated against: 230 V, 50 Hz, 15 kW.
  static void ratedMachine(MachineData& m) {
    m.U = 230;
    m.f = 50;
    m.Pmech = 15000;
  }

  // The evaluation report with only list A's table of sets 1..last, as a PDF
  // on the PDF pseudo-printer; the printer's error text.
  QString printTablePdf(const QString& file, int last) {
    auto& s = St();
    for (int32_t& k : s.PrintIt) k = 0;
    s.PrintIt[3] = 1;
    s.StartAtSet = 1;
    s.StopAtSet = last;
    SetPrintersForTests({}, QString());  // only the PDF pseudo-printer
    return PrintReport(ReportKind::Evaluation, file);
  }

  bool print(const QString& title, const std::vector<int16_t>& columns, double first, double last,
             const QString& source = QString()) {
    ReportPrinter p(*dev);
    return PrintValueTable(p, title, columns, first, last, source);
  }

  // The 7 pt texts of the table body (not bold), by page.
  std::vector<const PrintCall*> cells(int page = 0) const {
    std::vector<const PrintCall*> out;
    for (const PrintCall& c : dev->Calls())
      if (c.kind == PrintCall::Kind::Text && c.font.points == 7 && !c.font.bold && c.y > 40 &&
          (page == 0 || c.page == page))
        out.push_back(&c);
    return out;
  }
  // The cells of one row (by its x), from the set number up the sheet.
  std::vector<const PrintCall*> row(int page, int index) const {
    std::map<long, std::vector<const PrintCall*>> rows;
    for (const PrintCall* c : cells(page)) rows[std::lround(c->x * 1000)].push_back(c);
    if (index >= int(rows.size())) return {};
    auto it = std::next(rows.begin(), index);
    std::vector<const PrintCall*> r = it->second;
    std::sort(r.begin(), r.end(), [](auto* a, auto* b) { return a->y > b->y; });
    return r;
  }
  QStringList rowTexts(int page, int index) const {
    QStringList out;
    for (const PrintCall* c : row(page, index)) out << c->text;
    return out;
  }
  // The bold 7 pt header texts, from the set number up the sheet.
  std::vector<const PrintCall*> headers(int page = 1) const {
    std::vector<const PrintCall*> out;
    for (const PrintCall& c : dev->Calls())
      if (c.kind == PrintCall::Kind::Text && c.font.points == 7 && c.font.bold && c.y > 40 && c.page == page)
        out.push_back(&c);
    return out;
  }
  int pages() const {
    return int(std::count_if(dev->Calls().begin(), dev->Calls().end(),
                             [](const PrintCall& c) { return c.kind == PrintCall::Kind::BeginPage; }));
  }
  // The titles of the vertical bars, in the order printed.
  QStringList titles() const {
    QStringList out;
    for (const PrintCall& c : dev->Calls())
      if (c.kind == PrintCall::Kind::Text && c.font.points == 10 && c.font.bold && c.angle == 90)
        out << c.text;
    return out;
  }

  void freshDevice() {
    dev = std::make_unique<RecordingPrintDevice>();
    St().PageCounter = 0;
  }

  std::unique_ptr<RecordingPrintDevice> dev = std::make_unique<RecordingPrintDevice>();
};

void PlainSet(int k, SetRecord& r) {
  r.U_sum = 230;
  r.I_sum = 5;
  r.f_sum = 50;
  r.P_sum = 1000.0 * k;
}

TEST_F(ValueTablesTest, PagesHold56RowsAndEndWithTheLastSet) {
  makeProject(0, 57, PlainSet);
  struct Case {
    double first, last;
    std::vector<int> rowsPerPage;
  } cases[] = {
      {1, 56, {56}}, {1, 57, {56, 1}}, {2, 57, {56}}, {5, 4, {0}},  // first above last: the header page only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    freshDevice();
    ASSERT_TRUE(print(QStringLiteral("Messtabelle"), ValueTableListA(), c.first, c.last));
    ASSERT_EQ(pages(), int(c.rowsPerPage.size()));
    for (int page = 1; page <= pages(); ++page) {
      // Every page has its header row and title bar.
      EXPECT_EQ(headers(page).size(), 15u);
      EXPECT_EQ(titles().value(page - 1), u"Messtabelle");
      std::vector<double> setCells;
      for (const PrintCall* cell : cells(page))
        if (std::fabs(cell->y - 273) < kTol) setCells.push_back(cell->x);
      EXPECT_EQ(int(setCells.size()), c.rowsPerPage[size_t(page - 1)]) << page;
    }
    // The rows carry the sets in order; the first of the second page is set 57.
    if (c.last == 57 && c.first == 1) {
      EXPECT_EQ(rowTexts(2, 0).value(0), u"57");
    }
  }
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
}

TEST_F(ValueTablesTest, EveryTableTextIsTurnedAndTheRowsFollowTheRule) {
  makeProject(0, 3, PlainSet);
  ASSERT_TRUE(print(QStringLiteral("Messtabelle"), ValueTableListA(), 1, 3));
  for (const PrintCall* c : cells()) EXPECT_EQ(c->angle, 90) << c->text.toStdString();
  for (const PrintCall* c : headers()) EXPECT_EQ(c->angle, 90) << c->text.toStdString();

  // The rule under the header row runs from y 40 to 274; the rows begin 1 mm
  // behind it, one 7 pt line apart.
  const PrintCall* rule = nullptr;
  for (const PrintCall& c : dev->Calls())
    if (c.kind == PrintCall::Kind::Line && std::fabs(c.y - 40) < kTol && std::fabs(c.y2 - 274) < kTol &&
        c.x == c.x2 && c.x > 26.5)
      rule = &c;
  ASSERT_NE(rule, nullptr);
  const double half = headers().front()->x - 26.5;  // half the bold line height
  EXPECT_NEAR(rule->x, 26.5 + 4 * half, kTol);
  const double x1 = row(1, 0).front()->x;
  const double x2 = row(1, 1).front()->x;
  const double x3 = row(1, 2).front()->x;
  EXPECT_NEAR(x1, rule->x + 1, kTol);
  EXPECT_GT(x2 - x1, 2);
  EXPECT_NEAR(x3 - x2, x2 - x1, kTol);
}

TEST_F(ValueTablesTest, ColumnsOfTheReportListsFill232mm) {
  makeProject(2, 1, PlainSet);
  struct Case {
    std::vector<int16_t> list;
    QString lastHeader;
    double lastWidth;
    double otherWidth;
  } cases[] = {
      {ValueTableListA(), QStringLiteral("Zeitstempel"), 30, 202.0 / 14},
      {ValueTableListB(), QStringLiteral("t Sample"), 14.5, 14.5},
      {ValueTableListC(), QStringLiteral("Zeitstempel"), 30, 202.0 / 11},
      {ValueTableListD(), QStringLiteral("Zeitstempel"), 30, 202.0 / 10},
      {ValueTablePhaseList(3), QStringLiteral("t Sample"), 232.0 / 9, 232.0 / 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lastHeader.toStdString());
    freshDevice();
    ASSERT_TRUE(print(QStringLiteral("T"), c.list, 1, 1));
    const auto h = headers();
    ASSERT_EQ(h.size(), c.list.size() + 1);
    EXPECT_EQ(h.front()->text, u"Satz");
    EXPECT_EQ(h.back()->text, c.lastHeader);
    for (size_t k = 0; k < h.size(); ++k) EXPECT_NEAR(h[k]->y, 273 - double(k) * c.otherWidth, kTol) << k;
    EXPECT_NEAR(h.back()->y - c.lastWidth, 41, kTol);

    std::vector<int16_t> completed{ValueColumnSet};
    completed.insert(completed.end(), c.list.begin(), c.list.end());
    const std::vector<double> w = ValueTableColumnWidths(completed);
    EXPECT_NEAR(w.back(), c.lastWidth, 1e-9);
    EXPECT_NEAR(w.front(), c.otherWidth, 1e-9);
  }
}

// Set 1 is a good operating point of the rated machine, set 2 one with an
// impossible frequency.
void MachineSet(int k, SetRecord& r) {
  r.U_sum = 230.4;
  r.I_sum = 28.5;
  r.f_sum = k == 1 ? 50 : 2000;
  r.P_sum = 12345.6;
  r.Q_sum = 2500;
  r.phi_sum = 11.45;
  r.cosphi_sum = 0.98;
  r.n = 1480;
  r.M = 80.456;
  r.Pmech = 10750;
  r.eta = 0.8712;
  r.Wp = 7200;
  r.Method = k == 1 ? QStringLiteral("P") : QString();
}

TEST_F(ValueTablesTest, MachineRowsShowTheirNumbersMethodAndModelInClassColours) {
  ratedMachine(St().MachineI);
  St().AsmResults.Pelec_n = 17000;
  St().iCalcMethod = 0;
  makeProject(2, 2, MachineSet);
  ASSERT_TRUE(print(MachineTableTitle(), ValueTableListB(), 1, 2));
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();

  // Satz, U, I, f, P, Q, phi, cosphi, n, M, Pmech, eta, Wp, Methode, Modell, t.
  EXPECT_EQ(rowTexts(1, 0), (QStringList{"1", "230,4", "28,5", "50", "12,346k", "2500", "11,45", "0,98",
                                         "1480", "80,46", "10,75k", "0,87", "2", "P", "gut", "00:00:00"}));
  // Set 2 has no method of its own: the current method's letter.
  EXPECT_EQ(rowTexts(1, 1).value(13), u"V");
  EXPECT_EQ(rowTexts(1, 1).value(14), u"schlecht");

  const auto good = row(1, 0);
  const auto bad = row(1, 1);
  EXPECT_EQ(good[1]->colour, 49152);  // U near its rating
  EXPECT_EQ(good[14]->colour, 49152);
  EXPECT_EQ(bad[3]->colour, 192);  // f out of its range
  EXPECT_EQ(bad[14]->colour, 192);
  EXPECT_EQ(good[0]->colour, 0);
  EXPECT_EQ(good[13]->colour, 0);
}

TEST_F(ValueTablesTest, SimulatedSetsPrintTheirOwnValuesRatedAgainstMachineII) {
  ratedMachine(St().MachineI);
  St().AsmResults.Pelec_n = 17000;
  St().MachineII.U = 400;  // the simulated 230,4 V is far from machine II's rating
  St().iCalcMethod = 0;
  makeProject(2, 1, MachineSet, [](int, SetRecord& r) {
    MachineSet(1, r);
    r.U_sum = 230.4;
    r.n = 1470;
    r.Method = QStringLiteral("P");
  });
  ASSERT_TRUE(print(MachineTableTitle(2), ValueTableListB(), 1, 1, QStringLiteral("SIM")));
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
  const QStringList texts = rowTexts(1, 0);
  // I, Q, phi and cosphi are not simulated.
  EXPECT_EQ(texts, (QStringList{"1", "230,4", "-", "50", "12,346k", "-", "-", "-", "1470", "80,46", "10,75k",
                                "0,87", "2", "P", "schlecht", "00:00:00"}));
  EXPECT_EQ(row(1, 0)[1]->colour, 192);
  EXPECT_EQ(titles(), QStringList{"Messtabelle (ASM-Werte) Motor/Generator II"});
}

TEST_F(ValueTablesTest, ReportPrintsTheTablesOfItsConfigurationInOrder) {
  makeProject(2, 2, MachineSet, MachineSet);
  const QString a = QStringLiteral("Messtabelle");
  const QString b = QStringLiteral("Messtabelle (ASM-Werte)");
  struct Case {
    int conf;
    std::vector<int> switches;
    bool simulated;
    QStringList expected;
  } cases[] = {
      {0, {3, 5, 6}, true, {a}},
      {2, {3, 5}, false, {a, b}},
      {2, {5, 6}, false, {b}},  // no machine II simulated: the plain title
      {2, {3, 5, 6}, true, {a, b + " Motor/Generator I", b + " Motor/Generator II"}},
      {2, {6}, true, {b + " Motor/Generator II"}},
      {5, {5}, false, {b}},
      {3, {3, 5}, false, {a + " Gesamtwerte"}},
      {2, {}, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.conf);
    auto& s = St();
    s.iNetConfIndex = int16_t(c.conf);
    for (int32_t& k : s.PrintIt) k = 0;
    for (int k : c.switches) s.PrintIt[k] = 1;
    s.bASMSim = c.simulated;
    s.StartAtSet = 1;
    s.StopAtSet = 2;
    freshDevice();
    ReportPrinter p(*dev);
    ASSERT_TRUE(PrintEvaluation(p));
    EXPECT_EQ(titles(), c.expected);
    EXPECT_EQ(pages(), int(c.expected.size()));
  }
}

TEST_F(ValueTablesTest, PdfOfTheReportHoldsTheTableWithItsRows) {
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
    GTEST_SKIP() << "pdftotext missing";
  makeProject(0, 60, PlainSet);
  const QString file = path(QStringLiteral("Tabelle.pdf"));
  ASSERT_EQ(printTablePdf(file, 60), QString());
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();

  QProcess reader;
  reader.start(QStringLiteral("pdftotext"),
               {QStringLiteral("-enc"), QStringLiteral("UTF-8"), file, QStringLiteral("-")});
  ASSERT_TRUE(reader.waitForFinished(-1));
  const QString text = QString::fromUtf8(reader.readAllStandardOutput());
  const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
  ASSERT_EQ(pages.size(), 2);
  for (const QString& page : pages) {
    EXPECT_TRUE(page.contains(u"Messtabelle"));
    EXPECT_TRUE(page.contains(u"Zeitstempel"));
  }
  // P of the sets: 56 is the last on the first page.
  EXPECT_TRUE(pages[0].contains(u"56k"));
  EXPECT_FALSE(pages[0].contains(u"57k"));
  EXPECT_TRUE(pages[1].contains(u"60k"));
}

// A full page's 56th row stays inside the content frame (x 190), on the
// recording device and in the PDF as pdftotext reads it back.
TEST_F(ValueTablesTest, LastRowOfAFullPageStaysInsideTheFrame) {
  makeProject(0, 56, PlainSet);
  ASSERT_TRUE(print(QStringLiteral("Messtabelle"), ValueTableListA(), 1, 56));
  ASSERT_EQ(pages(), 1);
  const auto last = row(1, 55);
  ASSERT_FALSE(last.empty());
  EXPECT_EQ(last.front()->text, u"56");
  for (const PrintCall* c : cells()) EXPECT_LE(c->x + printed::Height(c), 190 - 0.25) << c->text.toStdString();
  // The rows keep their even distance, no further apart than one line.
  const double pitch = row(1, 1).front()->x - row(1, 0).front()->x;
  EXPECT_NEAR(last.front()->x - row(1, 0).front()->x, 55 * pitch, kTol);
  EXPECT_LE(pitch, printed::Height(last.front()) + kTol);
  EXPECT_GT(pitch, 2.7);

  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) GTEST_SKIP() << "pdftotext missing";
  const QString file = path(QStringLiteral("Voll.pdf"));
  ASSERT_EQ(printTablePdf(file, 56), QString());
  QProcess reader;
  reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
  ASSERT_TRUE(reader.waitForFinished(-1));
  const QString boxes = QString::fromUtf8(reader.readAllStandardOutput());
  // The frame's right edge in points from the sheet's corner (the PDF's
  // printable area begins 4.23 mm in).
  constexpr double kPtPerMm = 72 / 25.4;
  const double frame = (190 + 4.23) * kPtPerMm;
  const QRegularExpression word(QStringLiteral("xMax=\"([0-9.]+)\"[^>]*>([^<]*)<"));
  int words = 0;
  for (auto it = word.globalMatch(boxes); it.hasNext();) {
    const auto m = it.next();
    ++words;
    EXPECT_LT(m.captured(1).toDouble(), frame) << m.captured(2).toStdString();
  }
  EXPECT_GT(words, 56 * 10);
}

}  // namespace

}  // namespace value_tables_test_file
