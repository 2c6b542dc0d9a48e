// Projects that another program changed: value columns holding infinities,
// NaN or a number so large that the evaluation overflows, and interval keys
// that cannot be used. The values are written into the file with plain SQL,
// past the store, which refuses them. Opened, evaluated, shown, exported and
// printed, every value and result that is no number reads "-"; the
// evaluation names the first such set and column once, and opening names the
// interval keys it replaced by their defaults.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/ColumnOrder.h"
#include "core/Common.h"
#include "core/PageWidgets.h"
#include "core/ProgSettings.h"
#include "core/QuantityCatalogue.h"
#include "core/Start.h"
#include "core/Symbols.h"
#include "evaluation/Evaluation.h"
#include "evaluation/ExportFile.h"
#include "evaluation/GraphDrawing.h"
#include "evaluation/GraphProjectRig.h"
#include "evaluation/GraphScales.h"
#include "evaluation/ResultTables.h"
#include "evaluation/ValueAtCursor.h"
#include "measurement/GridRowCells.h"
#include "platform/Printers.h"
#include "printing/ReportDrivers.h"
#include "store/ProjectKeys.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace foreign_values_test_file {

namespace {

const double kInf = std::numeric_limits<double>::infinity();

// A number or a word of one that is no number, as a program writes it.
const QRegularExpression kNoNumberWord(QStringLiteral("\\b(inf|infinity|nan)\\b"),
                                       QRegularExpression::CaseInsensitiveOption);

QString EvaluationMessage(int set, const QString& column) {
  return QStringLiteral("Satz %1, Spalte \"%2\": Der Wert ist keine endliche Zahl oder zu groß für die "
                        "Auswertung. Werte und Ergebnisse, die keine Zahl sind, werden als \"-\" gezeigt.")
      .arg(set)
      .arg(column);
}

class ForeignValuesTest : public KorvTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    InitDefaults();
    NewProjectData();
    for (bool& b : St().NetConfAvailable) b = true;
    clsProgSettings& ps = *St().ProgramSettings;
    ps.setTWindowSelection(0);
    ps.setTWindowSize(1);  // a window of two sets at 1 s
    ps.setUsedCurrency(QStringLiteral("EUR"));
    ps.setEnergyCosts(0, 0.25);
  }
  void TearDown() override {
    ResetPrintersForTests();
    KorvTest::TearDown();
  }

  // A project of configuration 1 with count sets, P = 1000 k W; set `set`
  // then gets literal in its column "P sum", written past the store.
  void makeProject(const QString& name, int count, int set, const QString& literal) {
    graphrig::MakeProject(path(name), count, 1);
    St().SetViewState.SetCount = count;
    St().EvaluationValid = 0;
    exec(QStringLiteral("UPDATE \"SampledValues\" SET \"P sum\" = %1 WHERE \"Set\" = %2").arg(literal).arg(set));
  }
  void exec(const QString& sql) {
    auto d = db::Database::open(St().ProjectPath);
    ASSERT_TRUE(d && d->execute(sql)) << sql.toStdString();
  }
  static QStringList cells(const ResultTable& t) {
    QStringList out;
    for (const ResultRow& r : t.rows)
      for (const ResultCell& c : r.cells) out << c.text;
    return out;
  }
  // The cells of the result table's row whose first cell is label.
  static QStringList row(const ResultTable& t, const QString& label) {
    for (const ResultRow& r : t.rows)
      if (!r.cells.empty() && r.cells[0].text == label) {
        QStringList out;
        for (const ResultCell& c : r.cells) out << c.text;
        return out;
      }
    return {};
  }
  static QString pdfText(const QString& file) {
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), file,
                                              QStringLiteral("-")});
    if (!reader.waitForFinished(-1) || reader.exitCode() != 0) return QString();
    return QString::fromUtf8(reader.readAllStandardOutput());
  }
};

TEST_F(ForeignValuesTest, EveryFormatShowsANonFiniteValueAsADash) {
  for (double v : {kInf, -kInf, std::nan("")}) {
    SCOPED_TRACE(v);
    double x = v;
    EXPECT_EQ(NumberToLocalText(v), u"-");
    EXPECT_EQ(FormatSI(v, 1000, true), u"-");
    EXPECT_EQ(FormatValueWithUnit(x, QStringLiteral("Wh"), 1000, true), u"-");
    EXPECT_EQ(GridNumberText(v, 1000, 1, true), u"-");
    EXPECT_EQ(GridNumberText(v, 100, 1, false), u"-");
    EXPECT_EQ(CursorValueText(3, v), u"-");
    EXPECT_EQ(CursorValueText(7, v), u"-");
    EXPECT_EQ(SetTimeText(v), u"-");
    EXPECT_EQ(FormatScaledValueUnit(v, QStringLiteral("kW"), 1000, 1000), u"-");
  }
  // A finite value whose rounding overflows is no number either.
  double big = 1e308;
  EXPECT_EQ(FormatValueWithUnit(big, QStringLiteral("V"), 1000, false), u"-");
  EXPECT_EQ(GridNumberText(1e308, 100, 1, false), u"-");
  // Finite values keep their texts.
  EXPECT_EQ(FormatSI(12345, 1000, true), u"12,345 k");
  EXPECT_EQ(NumberWithUnit(QStringLiteral("3,5"), QStringLiteral("A")), u"3,5 A");
  EXPECT_EQ(SetTimeText(3661), u"01:01:01");
}

// The table of changed projects: set 2 of four holds the value in "P sum".
TEST_F(ForeignValuesTest, ChangedValueIsNamedOnceAndEveryResultThatIsNoNumberReadsDash) {
  struct Case {
    const char* name;
    const char* literal;
    bool finite;  // 1e308: a number, whose sums and squares overflow
  } cases[] = {
      {"plus infinity", "1e999", false},
      {"minus infinity", "-1e999", false},
      {"NaN", "'NaN'", false},
      {"1e308", "1e308", true},
  };
  const bool pdfReader = !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& s = St();
    makeProject(QStringLiteral("Fremd%1.MDB").arg(++n), 4, 2, QString::fromLatin1(c.literal));

    // The evaluation: one message, the results of the other sets.
    boxes.clear();
    EvaluateAllSets();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.lastText(), EvaluationMessage(2, QStringLiteral("P sum")));
    EXPECT_EQ(s.EvaluationValid, 1);
    EXPECT_EQ(s.EvaluatedSetCount, 4);
    const ExtremeRecord pMax = s.GlobalExtremes.Max[3];
    EXPECT_EQ(pMax.Value, c.finite ? 1e308 : 4000.0);
    EXPECT_EQ(pMax.Set, c.finite ? 2 : 4);
    EXPECT_EQ(s.GlobalExtremes.Min[3].Value, 1000.0);

    // Page 6's result tables and the export share the texts.
    const ResultTable extremes = ExtremesTable();
    const ResultTable energy = EnergyTable();
    for (const QString& text : cells(extremes) + cells(energy))
      EXPECT_FALSE(kNoNumberWord.match(text).hasMatch()) << text.toStdString();
    // The windows holding set 2 give no rms: the largest is that of sets 3
    // and 4.
    const QStringList rms = [&] {
      for (size_t r = 0; r < extremes.rows.size(); ++r)
        if (extremes.rows[r].cells[0].text == s.SymbolSet->Symbol(3) && extremes.rows[r].cells[1].text == u"rms") {
          QStringList out;
          for (const ResultCell& cell : extremes.rows[r].cells) out << cell.text;
          return out;
        }
      return QStringList();
    }();
    ASSERT_EQ(rms.size(), 6);
    EXPECT_EQ(rms[4], FormatSI(std::sqrt((9e6 + 16e6) / 2), 1000, true) + s.SymbolSet->Unit(3));
    EXPECT_EQ(rms[5], u"3 - 4");
    // The energy of a power that is no number is none either.
    const QStringList wel = row(energy, LT(u"ResultLabels", u"Wel"));
    ASSERT_GE(wel.size(), 5);
    if (!c.finite) {
      EXPECT_EQ(wel[4], u"-");
    }

    // The grid row of set 2 on pages 5 and 6.
    const std::vector<int> codes(s.ColumnOrder.begin(), s.ColumnOrder.end());
    const auto pAt = std::find(codes.begin(), codes.end(), 3);
    ASSERT_NE(pAt, codes.end());
    ASSERT_TRUE(OpenProjectDbChecked());
    ASSERT_TRUE(ReadSet(2));
    CloseProjectDbChecked();
    const std::vector<ValueGridCell> grid = ValueGridRowCells(s.SetViewState.SetBuffer, codes, 0, QString(), false);
    QuantityNumberForm f;
    ASSERT_TRUE(QuantityNumberFormat(3, f));
    EXPECT_EQ(grid[size_t(pAt - codes.begin())].text,
              c.finite ? GridNumberText(1e308, f.factor, f.divisor, f.si) : QStringLiteral("-"));

    // The graph: finite scales; a value that is no number gives no point.
    ComputeGraphScales();
    for (int16_t code : s.ColumnOrder) {
      if (code >= 0 && code < QuantityCount) {
        EXPECT_TRUE(std::isfinite(s.QuantityScale[code])) << code;
      }
    }
    graphrig::ShowOnly({3});
    const GraphCurves curves = ReadGraphCurves(LayoutGraph(1, 4, -1, 1, 4), {3});
    ASSERT_EQ(curves.curves.size(), 1u);
    EXPECT_EQ(curves.curves[0].x, c.finite ? std::vector<double>({1, 2, 3, 4}) : std::vector<double>({1, 3, 4}));
    for (double y : curves.curves[0].y) EXPECT_TRUE(std::isfinite(y));

    // The export: the value table and the evaluation, without a further message.
    s.ExportParts[0] = s.ExportParts[1] = 1;
    const QString exportFile = path(QStringLiteral("Fremd%1.txt").arg(n));
    ASSERT_TRUE(ExportEvaluationText(exportFile));
    EXPECT_EQ(boxes.shown.size(), 1u) << boxes.lastText().toStdString();
    QFile file(exportFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(file.readAll());
    EXPECT_FALSE(kNoNumberWord.match(text).hasMatch()) << text.toStdString();
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    ASSERT_GT(lines.size(), 2);
    const QStringList set2 = lines[2].split(u'\t');
    ASSERT_EQ(set2[0], u" 2");
    EXPECT_EQ(set2[1 + (pAt - codes.begin())], c.finite ? NumberToLocalText(1e308) : QStringLiteral("-"));

    // The printed report with its value table and diagrams, read back.
    if (!pdfReader) continue;
    SetPrintersForTests({}, QString());
    ASSERT_TRUE(CurrentPrinterIsPdf());
    for (int32_t& k : s.PrintIt) k = 1;
    s.PrintSetsOpt = 0;
    s.StartAtSet = 1;
    s.StopAtSet = 4;
    const QString pdf = path(QStringLiteral("Fremd%1.pdf").arg(n));
    ASSERT_EQ(PrintReport(ReportKind::Evaluation, pdf), QString());
    const QString printed = pdfText(pdf);
    ASSERT_TRUE(printed.contains(u"Extremwerte"));
    EXPECT_FALSE(kNoNumberWord.match(printed).hasMatch()) << printed.toStdString();
    EXPECT_EQ(boxes.shown.size(), 1u) << boxes.lastText().toStdString();
  }
}

// A window that held a value the sums cannot take gives results again once
// that value has left it, whether it keeps its sets' values or reads the
// leaving set again.
TEST_F(ForeignValuesTest, WindowRecoversAfterTheValueLeftIt) {
  for (const char* literal : {"1e999", "'NaN'", "1e200"}) {
    for (int32_t bufferLimit : {65536, 0}) {
      SCOPED_TRACE(std::string(literal) + (bufferLimit ? " kept" : " read again"));
      auto& s = St();
      s.WindowBufferLimit = bufferLimit;
      makeProject(QStringLiteral("Fenster%1.MDB").arg(bufferLimit ? 1 : 2), 10, 2, QString::fromLatin1(literal));
      boxes.clear();
      EvaluateAllSets();
      EXPECT_EQ(boxes.shown.size(), 1u);
      EXPECT_EQ(s.EvaluationValid, 1);
      // P is window quantity 3; the windows of two sets from {3, 4} on.
      const ExtremeTable& avg = s.WindowAvgExtremes;
      EXPECT_DOUBLE_EQ(avg.Min[3].Value, 3500);
      EXPECT_EQ(avg.Min[3].Set, 4);
      EXPECT_DOUBLE_EQ(avg.Max[3].Value, 9500);
      EXPECT_EQ(avg.Max[3].Set, 10);
      EXPECT_DOUBLE_EQ(s.WindowRmsExtremes.Max[3].Value, std::sqrt((81e6 + 100e6) / 2));
      // U was never touched.
      EXPECT_DOUBLE_EQ(avg.Max[0].Value, (239 + 240) / 2.0);
      QFile::remove(s.ProjectPath);
    }
  }
}

TEST_F(ForeignValuesTest, ValueTooLargeForTheEvaluationIsNamedByItsColumn) {
  // The first set and column in reading order; later ones are not named.
  makeProject(QStringLiteral("Spalten.MDB"), 5, 4, QStringLiteral("1e999"));
  exec(QStringLiteral("UPDATE \"SampledValues\" SET \"U sum\" = -1e300 WHERE \"Set\" = 3"));
  exec(QStringLiteral("UPDATE \"SampledValues\" SET \"I sum\" = 'NaN' WHERE \"Set\" = 3"));
  EvaluateAllSets();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.lastText(), EvaluationMessage(3, QStringLiteral("U sum")));
  // A large value that the sums still take is no failure.
  boxes.clear();
  makeProject(QStringLiteral("Gross.MDB"), 3, 2, QStringLiteral("1e150"));
  EvaluateAllSets();
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
}

// The interval key as another program left it: named when the file is
// opened and replaced by its default; a missing key keeps the default
// without a word; a refused file says only that.
TEST_F(ForeignValuesTest, IntervalKeyThatCannotBeUsedIsNamedAndReplacedOnOpening) {
  struct Case {
    const char* name;
    const char* sql;  // on the file with an interval of 2.5 s
    double interval;
    bool named;
  } cases[] = {
      {"zero", "UPDATE \"Overview\" SET \"Decimal\" = 0 WHERE \"Name\" = 'Measurement Interval'", 1, true},
      {"negative", "UPDATE \"Overview\" SET \"Decimal\" = -1 WHERE \"Name\" = 'Measurement Interval'", 1, true},
      {"plus infinity", "UPDATE \"Overview\" SET \"Decimal\" = 1e999 WHERE \"Name\" = 'Measurement Interval'", 1,
       true},
      {"minus infinity", "UPDATE \"Overview\" SET \"Decimal\" = -1e999 WHERE \"Name\" = 'Measurement Interval'", 1,
       true},
      {"NaN as text", "UPDATE \"Overview\" SET \"Decimal\" = 'nan' WHERE \"Name\" = 'Measurement Interval'", 1,
       true},
      // NaN bound as a double is stored as an empty column.
      {"NaN stored empty", "UPDATE \"Overview\" SET \"Decimal\" = NULL WHERE \"Name\" = 'Measurement Interval'", 1,
       true},
      {"missing", "DELETE FROM \"Overview\" WHERE \"Name\" = 'Measurement Interval'", 1, false},
      {"usable", "UPDATE \"Overview\" SET \"Decimal\" = 0.5 WHERE \"Name\" = 'Measurement Interval'", 0.5, false},
      {"unchanged", "SELECT 1", 2.5, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& s = St();
    NewProjectData();
    const QString file = path(QStringLiteral("Intervall%1.MDB").arg(++n));
    s.ProjectPath = file;
    ASSERT_TRUE(CreateProjectDb(file));
    s.Interval = 2.5;
    s.ComPort = 4;
    SaveProjectSettings();
    exec(QString::fromLatin1(c.sql));

    s.Interval = 7;  // left from the project before
    boxes.clear();
    LoadProject(file);
    EXPECT_FALSE(s.OperationFailed);
    EXPECT_EQ(s.Interval, c.interval);
    EXPECT_EQ(s.ComPort, 4);  // the keys after it are read as well
    if (c.named) {
      ASSERT_EQ(boxes.shown.size(), 1u);
      EXPECT_EQ(boxes.lastText(), QStringLiteral("Die Projektdatei \"%1\" enthält für \"Measurement Interval\" "
                                                 "einen Wert, der 0, negativ oder keine endliche Zahl ist; an "
                                                 "seine Stelle tritt der Vorgabewert.")
                                      .arg(QDir::toNativeSeparators(file)));
    } else {
      EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
    }
  }
  // A file refused for another reason names no interval.
  exec(QStringLiteral("UPDATE \"Overview\" SET \"Decimal\" = 0 WHERE \"Name\" = 'Measurement Interval'"));
  exec(QStringLiteral("UPDATE \"Settings\" SET \"Number\" = 7 WHERE \"Name\" = 'iNetConfIndex'"));
  boxes.clear();
  LoadProject(St().ProjectPath);
  EXPECT_TRUE(St().OperationFailed);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(boxes.lastText().startsWith(u"Ungültiges Dateiformat:")) << boxes.lastText().toStdString();
}

}  // namespace

}  // namespace foreign_values_test_file
