// Appending online and edited sets to real project files, and what a killed
// process leaves behind.
#include "store/AppendSets.h"

#include <QDir>
#include <QRandomGenerator>
#include <cmath>
#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

#include "computation/Energies.h"
#include "core/LangText.h"
#include "store/ProjectDb.h"
#include "store/SetAccess.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace append_sets_test_file {

namespace {

// Numeric columns under the names that SetFieldFromValue and SetFieldValue take. Tests loop over
// them to fill a record, so a field they don't expect in the file still holds a telltale number.
const QStringList kDoubleColumns = {
    "U sum", "U 1", "U 2", "U 3", "I sum", "I 1", "I 2", "I 3", "I N", "f sum", "P sum", "P 1",
    "P 2", "P 3", "S sum", "S 1", "S 2", "S 3", "Q sum", "Q 1", "Q 2", "Q 3", "cosphi sum",
    "cosphi 1", "cosphi 2", "cosphi 3", "phi sum", "phi 1", "phi 2", "phi 3", "n", "M", "Pmech",
    "eta", "Wp", "Wp+", "Wp-", "Wq", "Wp abs", "Wp+ abs", "Wp- abs", "Wq abs", "Wq+ abs",
    "Wq- abs", "Wp rel", "Wp+ rel", "Wp- rel", "Wq rel", "Wq+ rel", "Wq- rel"};

// Works on a real file. The store helpers open, append and close; the read helpers then open a
// connection of their own, so what they return comes from the file and not from the program's
// state.
class AppendTest : public KorvTest {
 protected:
  // iCalcMethod is the index into MethodCodes, so method 0 is stored as "V" and method 1 as "P".
  // With an interval of 1, a power of 1000 adds 1000 to the energy per sample.
  void SetUp() override {
    KorvTest::SetUp();
    SetDefaultTexts();
    St().MethodCodes[0] = QStringLiteral("V");
    St().MethodCodes[1] = QStringLiteral("P");
    St().Interval = 1;
  }
  // A failed ASSERT leaves a test before its own close, so a project still open is closed here,
  // ahead of the base class's teardown.
  void TearDown() override {
    if (St().ProjectDb) CloseProjectDbChecked();
    KorvTest::TearDown();
  }
  // The configuration is set first because the column lists depend on it. An old file of the same
  // name is removed, since a test may call this repeatedly, as the loop over configurations 3 to 5
  // does.
  void create(int conf, const QString& name = QStringLiteral("P.MDB")) {
    St().iNetConfIndex = static_cast<int16_t>(conf);
    St().ProjectPath = path(name);
    QFile::remove(St().ProjectPath);
    ASSERT_TRUE(CreateProjectDb(St().ProjectPath));
  }
  // A reference into the shared state: values set through it stay for the following storeSample
  // calls until a test overwrites them.
  SetRecord& sample() { return St().OnlineSampleState.SampleBuffer; }
  // The online page's order for one valid sample.
  bool storeSample(int count) {
    // The sample count becomes the number of the stored set.
    St().OnlineSampleState.SampleCount = count;
    St().OnlineSampleState.SampleStatus = QStringLiteral("NNNN");
    // The chain stops at the first step that fails, and its result is kept so that the close runs
    // in either case.
    bool ok = OpenProjectDbChecked() && OpenValuesRecordset() && AppendSampleSet();
    CloseProjectDbChecked();
    return ok;
  }
  // Takes the set from SetViewState.SetBuffer, which the caller fills beforehand; the number is
  // passed in and need not follow the last one stored.
  bool storeEdited(int number) {
    bool ok = OpenProjectDbChecked() && OpenValuesRecordset() && AppendEditedSet(number);
    CloseProjectDbChecked();
    return ok;
  }
  // Stored value of a column of set s (the database is opened for it).
  QVariant stored(int s, const QString& column) {
    // Must run after the append has closed the project, as the store helpers do.
    auto d = db::Database::open(St().ProjectPath);
    EXPECT_TRUE(d);
    bool sampled = false;
    // Picks the table by the column name. "Set" is in both lists and is therefore read from
    // SampledValues.
    for (const auto& c : SampledColumns(St().iNetConfIndex)) sampled |= c.first == column;
    // Names such as "P sum" or "Wp+" are valid in SQL only when quoted.
    auto q = d->prepareUncached(QStringLiteral("SELECT %1 FROM %2 WHERE \"Set\" = ?")
                                    .arg(db::QuoteName(column),
                                         sampled ? "\"SampledValues\"" : "\"ComputedValues\""));
    EXPECT_TRUE(q) << column.toStdString();
    // EXPECT only records a failure and goes on, so the missing query has to be caught before it
    // is used.
    if (!q) return QVariant();
    q->bind(1, s);
    EXPECT_TRUE(q->next()) << "set " << s << " " << column.toStdString();
    return q->value(0);
  }
  // Sorted by number, so two tables can be compared as lists whatever order their rows were
  // written in. A file that doesn't open gives an empty list.
  QList<qlonglong> setNumbers(const QString& table) {
    QList<qlonglong> out;
    auto d = db::Database::open(St().ProjectPath);
    EXPECT_TRUE(d);
    if (!d) return out;
    auto q = d->prepareUncached(QStringLiteral("SELECT \"Set\" FROM %1 ORDER BY \"Set\"").arg(db::QuoteName(table)));
    while (q && q->next()) out << q->value(0).toLongLong();
    return out;
  }
  // The columns of both tables in one list; "Set" appears twice because each table carries it.
  QStringList columnsOf(int conf) {
    QStringList out;
    for (const auto& c : SampledColumns(conf) + ComputedColumns(conf)) out << c.first;
    return out;
  }
};

TEST_F(AppendTest, OnlineSeriesStoresRunningEnergiesWithTimeStamp) {
  create(0);
  // The sums live in the program's state, not in the file, so they have to start from zero here
  // for the expected values to hold.
  ResetEnergyAccumulators();
  sample().U_sum = 230;
  sample().P_sum = 1000;
  sample().Q_sum = 200;
  const vb::Date before = vb::Now();
  for (int i = 1; i <= 3; ++i) {
    sample().t = i - 1;
    ASSERT_TRUE(storeSample(i));
  }
  EXPECT_TRUE(boxes.shown.empty());
  // The first sample only starts the sum. Each later one adds power times interval: 0, then 1000,
  // then 2000 for P 1000, and 0, 200, 400 for Q 200.
  const double Wp[] = {0, 1000, 2000}, Wq[] = {0, 200, 400};
  for (int s = 1; s <= 3; ++s) {
    EXPECT_EQ(stored(s, "Wp").toDouble(), Wp[s - 1]);
    EXPECT_EQ(stored(s, "Wp+").toDouble(), Wp[s - 1]);
    EXPECT_EQ(stored(s, "Wp-").toDouble(), 0);
    EXPECT_EQ(stored(s, "Wq").toDouble(), Wq[s - 1]);
    EXPECT_EQ(stored(s, "Edit").toInt(), 0);
    EXPECT_EQ(stored(s, "t").toInt(), s - 1);
    EXPECT_EQ(stored(s, "P sum").toDouble(), 1000);
    const double time = stored(s, "Time").toDouble();
    // Dates count in days, so 2.0 / 86400 is a tolerance of two seconds.
    EXPECT_GE(time, before - 2.0 / 86400);
    EXPECT_LE(time, vb::Now() + 2.0 / 86400);
  }
  EXPECT_EQ(St().ErrorCounters.DbErrorCount, 0);
}

// Results of an evaluation made before a set was stored do not cover it, so
// the next evaluation page evaluates again; this holds for the online run's
// samples too.
TEST_F(AppendTest, StoredSetsMakeTheEvaluationOutOfDate) {
  create(2);
  // The order of the cases matters: sets 1 and 2 are stored, then everything is deleted, and only
  // then can number 1 be used again.
  const struct {
    const char* what;
    std::function<bool()> store;
  } cases[] = {
      {"online sample", [&] { return storeSample(1); }},
      {"edited set", [&] { return storeEdited(2); }},
      {"all values deleted", [&] {
         const bool ok = OpenProjectDbChecked() && DeleteAllValues();
         CloseProjectDbChecked();
         return ok;
       }},
      {"edited set into the emptied tables", [&] { return storeEdited(1); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Set again before every step, so that the 0 found afterwards comes from this step and not
    // from the one before.
    St().EvaluationValid = 1;
    ASSERT_TRUE(c.store());
    EXPECT_EQ(St().EvaluationValid, 0);
  }
  // A refused set (its number is taken) leaves the results as they were.
  St().EvaluationValid = 1;
  // Number 1 was taken by the last case above.
  EXPECT_FALSE(storeEdited(1));
  EXPECT_EQ(St().EvaluationValid, 1);
  boxes.shown.clear();
}

TEST_F(AppendTest, InvalidStatusIsMarkedEdited) {
  create(1);
  St().OnlineSampleState.SampleCount = 1;
  // One "E" among the four status letters is enough for Edit 255. The append is written out here
  // because storeSample would overwrite the status with "NNNN".
  St().OnlineSampleState.SampleStatus = QStringLiteral("NNNE");
  ASSERT_TRUE(OpenProjectDbChecked() && OpenValuesRecordset() && AppendSampleSet());
  CloseProjectDbChecked();
  EXPECT_EQ(stored(1, "Edit").toInt(), 255);
}

// A relative reading is the absolute one minus that of the first sample in the series.
TEST_F(AppendTest, CounterConfigurationsStoreEnergiesRelativeToTheFirstSample) {
  for (int conf : {3, 4, 5}) {
    create(conf);
    St().iCalcMethod = 1;
    // Six different readings, so that a mix-up between two counters shows in the stored values.
    auto readings = [&](double base) {
      sample().Wp_abs = base; sample().Wp_plus_abs = base + 1; sample().Wp_minus_abs = base + 2;
      sample().Wq_abs = base + 3; sample().Wq_plus_abs = base + 4; sample().Wq_minus_abs = base + 5;
    };
    sample().I_N = 1.5;
    sample().P_2 = 22;
    readings(100);
    ASSERT_TRUE(storeSample(1));
    // All six readings rise by 60, so the relative columns hold 0 for set 1 and 60 for set 2; "Wq-
    // abs" is 160 + 5 = 165.
    readings(160);
    ASSERT_TRUE(storeSample(2));
    for (const char* c : {"Wp rel", "Wp+ rel", "Wp- rel", "Wq rel", "Wq+ rel", "Wq- rel"}) {
      EXPECT_EQ(stored(1, c).toDouble(), 0) << conf << c;
      EXPECT_EQ(stored(2, c).toDouble(), 60) << conf << c;
    }
    EXPECT_EQ(stored(2, "Wq- abs").toDouble(), 165);
    EXPECT_EQ(stored(2, "I N").toDouble(), 1.5);
    if (conf != 3) {
      EXPECT_EQ(stored(2, "P 2").toDouble(), 22);
    }
  }
}

TEST_F(AppendTest, VoltageOnlyConfigurationStoresItsColumnsAndNoEnergies) {
  create(6);
  // Every numeric field gets 42, and the energy sum and counter base get values of their own, so
  // any energy step would change one of them and be noticed.
  for (const QString& c : kDoubleColumns) SetFieldFromValue(sample(), c, 42.0, nullptr);
  St().EnergyAccumulators.Wp = 5;
  St().CounterBase[0] = 9;
  ASSERT_TRUE(storeSample(1));
  EXPECT_EQ(columnsOf(6), QStringList({"Set", "Time", "U sum", "U 1", "U 2", "U 3", "f sum", "t",
                                      "Edit", "Set"}));
  for (const char* c : {"U sum", "U 1", "U 2", "U 3", "f sum"}) EXPECT_EQ(stored(1, c).toDouble(), 42);
  EXPECT_NE(stored(1, "Time").toDouble(), 0);
  EXPECT_EQ(St().EnergyAccumulators.Wp, 5);  // no energy step
  EXPECT_EQ(St().CounterBase[0], 9);
  // The relative energy in the buffer still has the value filled in above; it was not recomputed.
  EXPECT_EQ(sample().Wp_rel, 42);
}

TEST_F(AppendTest, MachineConfigurationStoresOperatingPointAndMethodLetter) {
  create(2);
  St().iCalcMethod = 0;
  sample().U_sum = 400; sample().I_sum = 8.5; sample().f_sum = 50;
  sample().P_sum = 4828.96; sample().phi_sum = 34.9;
  ASSERT_TRUE(storeSample(1));
  EXPECT_EQ(stored(1, "Method").toString(), "V");
  // Compared with the operating point in the program's state, not with fixed numbers: this checks
  // that the results reach the file, not the machine calculation itself.
  EXPECT_EQ(stored(1, "n").toDouble(), St().AsmOperatingPoint.n);
  EXPECT_EQ(stored(1, "M").toDouble(), St().AsmOperatingPoint.M);
  EXPECT_EQ(stored(1, "Pmech").toDouble(), St().AsmOperatingPoint.Pmech);
  EXPECT_EQ(stored(1, "eta").toDouble(), St().AsmOperatingPoint.eta);

  // A method outside 0..1 ends the append with the write message.
  St().iCalcMethod = 3;
  EXPECT_FALSE(storeSample(2));
  EXPECT_TRUE(boxes.lastText().startsWith(QStringLiteral("Kann Datei nicht schreiben!\r")));
  EXPECT_EQ(St().ErrorCounters.DbErrorCount, 1);
  // The refused set 2 left no row behind.
  EXPECT_EQ(setNumbers("SampledValues"), QList<qlonglong>({1}));
}

class AppendEditedTest : public AppendTest, public ::testing::WithParamInterface<int> {};

TEST_P(AppendEditedTest, EditedSetHasNoTimeStampAndReadsBack) {
  const int conf = GetParam();
  create(conf);
  SetRecord& b = St().SetViewState.SetBuffer;
  int i = 0;
  // Each column gets its own value, 11 for "U sum", 12 for "U 1" and so on, so swapped columns
  // can't go unnoticed.
  for (const QString& c : kDoubleColumns) SetFieldFromValue(b, c, 10.0 + ++i, nullptr);
  b.t = 7;
  // The buffer says not edited; the 255 expected below has to come from the append itself.
  b.Edit = 0;
  b.Method = QStringLiteral("P");
  ASSERT_TRUE(storeEdited(4));
  EXPECT_TRUE(boxes.shown.empty());

  const QStringList cols = columnsOf(conf);
  // Columns whose stored value must equal the buffer. Which ones they are depends on the
  // configuration: phase voltages for 6, the machine values for 2 and 5.
  QStringList fromBuffer = {"U sum", "f sum"};
  if (conf == 6) fromBuffer << "U 1" << "U 2" << "U 3";
  else fromBuffer << "I sum" << "P sum" << "phi sum" << "Q sum" << "S sum" << "cosphi sum";
  if (conf == 2 || conf == 5) fromBuffer << "n" << "M" << "Pmech" << "eta";
  for (const QString& c : cols) {
    if (c == u"Set") continue;
    const QVariant v = stored(4, c);
    if (c == u"Time") EXPECT_TRUE(v.toDouble() == 0) << "an edited set has no time stamp";
    else if (c == u"Edit") EXPECT_EQ(v.toInt(), 255);
    else if (c == u"t") EXPECT_EQ(v.toInt(), 7);
    else if (c == u"Method") EXPECT_EQ(v.toString(), "P");
    else if (fromBuffer.contains(c)) EXPECT_EQ(v.toDouble(), SetFieldValue(b, c).toDouble()) << c.toStdString();
    else {
      // Energies of 0..2 and the columns only 3..5 carry: a number, 0.
      EXPECT_FALSE(v.isNull()) << c.toStdString();
      // An empty column would also convert to 0, which is why the null check stands before this
      // comparison.
      EXPECT_EQ(v.toDouble(), 0) << c.toStdString();
    }
  }
  // The reader finds a number in every column.
  ASSERT_TRUE(OpenProjectDbChecked());
  EXPECT_TRUE(ReadSet(4));
  // A time stamp of 0 reads back as an empty text.
  EXPECT_EQ(St().CurrentSetTimeText, QString());
  EXPECT_EQ(St().ErrorCounters.DbErrorCount, 0);
  CloseProjectDbChecked();
}

// The end of the range is excluded, so this runs configurations 0 to 6.
INSTANTIATE_TEST_SUITE_P(Configurations, AppendEditedTest, ::testing::Range(0, 7));

TEST_F(AppendTest, ExistingSetNumberIsRefusedAndNeitherTableGetsARow) {
  create(0);
  ASSERT_TRUE(storeEdited(1));
  EXPECT_FALSE(storeEdited(1));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(boxes.lastText().startsWith(QStringLiteral("Kann Datei nicht schreiben!\r")));
  EXPECT_EQ(St().ErrorCounters.DbErrorCount, 1);
  EXPECT_EQ(setNumbers("SampledValues"), QList<qlonglong>({1}));
  EXPECT_EQ(setNumbers("ComputedValues"), QList<qlonglong>({1}));

  // A number left over in one table only: the other table gets no row either.
  ASSERT_TRUE(OpenProjectDbChecked());
  // Leaves number 2 in ComputedValues alone, so the append can collide in one table while the
  // other is still free.
  ASSERT_TRUE(St().ProjectDb->insertRow("ComputedValues", {{"Set", 2}}));
  CloseProjectDbChecked();
  EXPECT_FALSE(storeEdited(2));
  EXPECT_EQ(St().ErrorCounters.DbErrorCount, 2);
  EXPECT_EQ(setNumbers("SampledValues"), QList<qlonglong>({1}));
}

// NaN would be stored as an empty column that no reader takes back, an
// infinity as a value none takes either: the append is refused instead.
TEST_F(AppendTest, ValueThatIsNotFiniteIsRefusedAndTheFileStaysReadable) {
  create(2);
  St().iCalcMethod = 1;
  sample().U_sum = 400; sample().I_sum = 8; sample().P_sum = 4000; sample().f_sum = 50;
  ASSERT_TRUE(storeSample(1));
  // Each round starts again from this copy, so only the one value under test is bad.
  const SetRecord good = sample();
  for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
    SCOPED_TRACE(bad);
    sample() = good;
    sample().Q_sum = bad;
    // Cleared before each attempt, so the count of 1 below belongs to that attempt alone.
    St().ErrorCounters.DbErrorCount = 0;
    EXPECT_FALSE(storeSample(2));
    EXPECT_EQ(boxes.lastText(),
              QStringLiteral("Kann Datei nicht schreiben!\r") + St().ProjectPath +
                  QStringLiteral("\rDer Wert der Spalte \"Q sum\" ist keine endliche Zahl."));
    EXPECT_EQ(St().ErrorCounters.DbErrorCount, 1);

    St().SetViewState.SetBuffer = good;
    St().SetViewState.SetBuffer.M = bad;
    St().ErrorCounters.DbErrorCount = 0;
    EXPECT_FALSE(storeEdited(2));
    EXPECT_EQ(boxes.lastText(),
              QStringLiteral("Kann Datei nicht schreiben!\r") + St().ProjectPath +
                  QStringLiteral("\rDer Wert der Spalte \"M\" ist keine endliche Zahl."));
    EXPECT_EQ(St().ErrorCounters.DbErrorCount, 1);
  }
  EXPECT_EQ(setNumbers("SampledValues"), QList<qlonglong>({1}));
  EXPECT_EQ(setNumbers("ComputedValues"), QList<qlonglong>({1}));
  // Messages so far come from the refusals; counting and reading the remaining set must add none.
  const size_t shown = boxes.shown.size();
  EXPECT_EQ(CountSets(), 1);
  ASSERT_TRUE(OpenProjectDbChecked());
  EXPECT_TRUE(ReadSet(1));
  CloseProjectDbChecked();
  EXPECT_EQ(boxes.shown.size(), shown);
  EXPECT_EQ(St().SetViewState.SetBuffer.U_sum, 400);
}

TEST_F(AppendTest, AppendWithoutTheJoinOpenFails) {
  create(0);
  // The project is open, but OpenValuesRecordset is left out on purpose: both appends must report
  // failure and write nothing.
  ASSERT_TRUE(OpenProjectDbChecked());
  St().OnlineSampleState.SampleCount = 1;
  EXPECT_FALSE(AppendSampleSet());
  EXPECT_FALSE(AppendEditedSet(1));
  EXPECT_EQ(St().ErrorCounters.DbErrorCount, 2);
  CloseProjectDbChecked();
  EXPECT_TRUE(setNumbers("SampledValues").isEmpty());
}

// A child process appends sets as the online measurement does until it is
// killed; the project must open with sets 1..n, each in both tables. The child
// reports every set it has stored through a pipe, and the kill comes after a
// chosen number of reports, so every run kills a writer that is storing.
TEST_F(AppendTest, KilledWhileAppendingLeavesConsistentSets) {
  create(2);
  St().iCalcMethod = 1;
  qlonglong previous = 0;
  for (int run = 0; run < 10; ++run) {
    int reports[2];
    ASSERT_EQ(pipe(reports), 0);
    // Empties the output buffers before the fork; otherwise the child would inherit pending text
    // and could print it a second time.
    fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(reports[0]);
      // Continue the numbering of what is stored.
      int n = CountSets();
      ResetEnergyAccumulators();
      sample().U_sum = 400; sample().I_sum = 8; sample().P_sum = 4000; sample().f_sum = 50;
      for (;;) {
        // Times count from 0 and sets from 1, so set n + 1 gets time n.
        sample().t = n;
        // _exit ends the child without running the test framework's or the parent's cleanup code
        // in it. The exit codes 3 and 4 tell a failed append from a failed report.
        if (!storeSample(++n)) _exit(3);
        const char stored = 1;
        // Sent only after storeSample has returned, so a reported set must survive the kill.
        if (write(reports[1], &stored, 1) != 1) _exit(4);
      }
    }
    // With its own copy of the write end open, the parent would wait forever in read if the child
    // ended early.
    close(reports[1]);
    // Wait for the chosen number of stored sets, then kill at once or after
    // a moment, so the kill lands at varying points of the next append.
    const int wanted = 1 + QRandomGenerator::global()->bounded(4);
    int got = 0;
    char c;
    while (got < wanted && read(reports[0], &c, 1) == 1) ++got;
    if (QRandomGenerator::global()->bounded(2)) usleep(QRandomGenerator::global()->bounded(5000));
    ASSERT_EQ(kill(child, SIGKILL), 0);
    close(reports[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child that left through _exit was not killed while storing, and the run would prove
    // nothing.
    ASSERT_TRUE(WIFSIGNALED(status)) << "child ended by itself: " << WEXITSTATUS(status);
    ASSERT_EQ(got, wanted) << "run " << run;

    ASSERT_TRUE(OpenProjectDbChecked()) << "run " << run;
    CloseProjectDbChecked();
    const QList<qlonglong> sampled = setNumbers("SampledValues");
    EXPECT_EQ(setNumbers("ComputedValues"), sampled) << "run " << run;
    // Rows are sorted, so position i must hold set i + 1.
    for (int i = 0; i < sampled.size(); ++i) ASSERT_EQ(sampled[i], i + 1) << "gap in run " << run;
    // Every set the child reported is stored.
    EXPECT_GE(sampled.size(), previous + wanted) << "run " << run;
    previous = sampled.size();
    EXPECT_EQ(CountSets(), sampled.size());
  }
  // Covers the parent's messages; the child had its own copy of the list.
  EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace

}  // namespace append_sets_test_file
