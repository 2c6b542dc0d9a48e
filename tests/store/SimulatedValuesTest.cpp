// The table of simulated sets: its columns, appending and reading one set.
#include "store/SimulatedValues.h"

#include <QStringList>
#include <set>
#include <tuple>

#include "core/LangText.h"
#include "store/AppendSets.h"
#include "store/ProjectDb.h"
#include "store/SetAccess.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace simulated_values_test_file {

namespace {

class SimulatedValuesTest : public KorvTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    St().iNetConfIndex = 2;
    St().ProjectPath = path(QStringLiteral("P.MDB"));
    ASSERT_TRUE(CreateProjectDb(St().ProjectPath));
    ASSERT_TRUE(OpenProjectDbChecked() && OpenValuesRecordset());
    for (int s = 1; s <= 3; ++s) {  // measured sets at t = 10, 20, 30
      St().SetViewState.SetBuffer.t = 10 * s;
      St().SetViewState.SetBuffer.U_sum = 1000 + s;  // differs from every simulated value
      ASSERT_TRUE(AppendEditedSet(s));
    }
  }
  void TearDown() override {
    if (St().ProjectDb) CloseProjectDbChecked();
    KorvTest::TearDown();
  }
  static SetRecord Simulated(double base) {
    SetRecord r;
    r.U_sum = base + 1;
    r.f_sum = base + 2;
    r.P_sum = base + 3;
    r.n = base + 4;
    r.M = base + 5;
    r.Pmech = base + 6;
    r.eta = base + 7;
    r.Method = QStringLiteral("P");
    r.Wp = base + 8;
    r.Wp_plus = base + 9;
    r.Wp_minus = -(base + 10);
    return r;
  }
  void createAndOpen() {
    QString err;
    ASSERT_TRUE(CreateSimulatedTable(&err)) << err.toStdString();
    ASSERT_TRUE(OpenSimulatedRecordset(&err)) << err.toStdString();
  }
};

TEST_F(SimulatedValuesTest, TableHoldsTheKeyAndTheElevenSimulatedColumns) {
  createAndOpen();
  QStringList names;
  for (const db::ColumnInfo& c : St().ProjectDb->columns(QStringLiteral("SimulatedValues"))) names << c.name;
  EXPECT_EQ(names, (QStringList{"Set", "U sum", "f sum", "P sum", "n", "M", "Pmech", "eta", "Method", "Wp",
                                "Wp+", "Wp-"}));
  EXPECT_EQ(St().ProjectDb->columnType(QStringLiteral("SimulatedValues"), QStringLiteral("Set")),
            db::ColType::Long);
  EXPECT_EQ(St().ProjectDb->columnType(QStringLiteral("SimulatedValues"), QStringLiteral("Method")),
            db::ColType::Text);
  // A second table of that name is the caller's failure, shown by nobody here.
  QString err;
  EXPECT_FALSE(CreateSimulatedTable(&err));
  EXPECT_FALSE(err.isEmpty());
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(SimulatedValuesTest, AppendedSetReadsBackWithTheMeasuredSetsTime) {
  createAndOpen();
  St().SimulatedSet = Simulated(100);
  ASSERT_TRUE(AppendSimulatedSet(2));
  St().SimulatedSet = SetRecord();
  ASSERT_EQ(ReadSimulatedSet(2), SimulatedRead::Read);
  const SetRecord& r = St().SimulatedSet;
  const SetRecord want = Simulated(100);
  // U sum, f sum and P sum come from the simulated row, not the measured one.
  EXPECT_EQ(r.U_sum, want.U_sum);
  EXPECT_EQ(r.f_sum, want.f_sum);
  EXPECT_EQ(r.P_sum, want.P_sum);
  EXPECT_EQ(r.n, want.n);
  EXPECT_EQ(r.M, want.M);
  EXPECT_EQ(r.Pmech, want.Pmech);
  EXPECT_EQ(r.eta, want.eta);
  EXPECT_EQ(r.Method, u"P");
  EXPECT_EQ(r.Wp, want.Wp);
  EXPECT_EQ(r.Wp_plus, want.Wp_plus);
  EXPECT_EQ(r.Wp_minus, want.Wp_minus);
  EXPECT_EQ(r.t, 20);
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(St().ErrorCounters.DbErrorCount, 0);

  // The time follows the measured set without a new simulation run.
  St().SetViewState.SetBuffer.t = 25;
  ASSERT_TRUE(ReadSet(2) && (St().SetViewState.SetBuffer.t = 25, UpdateSet(2)));
  ASSERT_EQ(ReadSimulatedSet(2), SimulatedRead::Read);
  EXPECT_EQ(St().SimulatedSet.t, 25);
}

TEST_F(SimulatedValuesTest, SetWithoutSimulatedRowIsReportedAndChangesNothing) {
  createAndOpen();
  St().SimulatedSet = Simulated(1);
  ASSERT_TRUE(AppendSimulatedSet(1));
  St().SimulatedSet = Simulated(500);
  for (int32_t s : {3, 4, 0, -1}) {  // a set added after the run, beyond the last, none
    EXPECT_EQ(ReadSimulatedSet(s), SimulatedRead::NoRow) << s;
    EXPECT_EQ(St().SimulatedSet.n, 504) << s;
  }
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(St().ErrorCounters.DbErrorCount, 0);
}

TEST_F(SimulatedValuesTest, FailuresShowTheirFileMessageAndCountOnce) {
  // Reading before any run: the table does not exist.
  St().SimulatedSet = Simulated(7);
  EXPECT_EQ(ReadSimulatedSet(1), SimulatedRead::Failed);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(boxes.lastText().startsWith(u"Kann Datei nicht lesen!\r")) << boxes.lastText().toStdString();
  EXPECT_TRUE(boxes.lastText().endsWith(u"."));
  EXPECT_EQ(St().SimulatedSet.n, 11);
  EXPECT_EQ(St().ErrorCounters.DbErrorCount, 1);

  // Appending without the simulated table opened for it (the value tables are).
  QString err;
  ASSERT_TRUE(CreateSimulatedTable(&err));
  ASSERT_TRUE(OpenValuesRecordset());
  EXPECT_FALSE(AppendSimulatedSet(1));
  EXPECT_TRUE(boxes.lastText().startsWith(u"Kann Datei nicht schreiben!\r"));
  EXPECT_EQ(St().ErrorCounters.DbErrorCount, 2);

  // A set number already present, and a value no reader could take back:
  // nothing of the row is stored.
  ASSERT_TRUE(OpenSimulatedRecordset(&err));
  ASSERT_TRUE(AppendSimulatedSet(1));
  EXPECT_FALSE(AppendSimulatedSet(1));
  St().SimulatedSet.eta = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(AppendSimulatedSet(2));
  EXPECT_TRUE(boxes.lastText().contains(u"eta"));
  EXPECT_EQ(St().ErrorCounters.DbErrorCount, 4);
  EXPECT_EQ(ReadSimulatedSet(2), SimulatedRead::NoRow);

  // No database open.
  CloseProjectDbChecked();
  EXPECT_FALSE(AppendSimulatedSet(3));
  EXPECT_EQ(ReadSimulatedSet(1), SimulatedRead::Failed);
  EXPECT_FALSE(CreateSimulatedTable(&err));
  EXPECT_FALSE(OpenSimulatedRecordset(&err));
  EXPECT_EQ(St().ErrorCounters.DbErrorCount, 6);
}

TEST_F(SimulatedValuesTest, EmptyValueInARowIsAReadFailure) {
  createAndOpen();
  ASSERT_TRUE(St().ProjectDb->execute(
      QStringLiteral("INSERT INTO \"SimulatedValues\" (\"Set\", \"U sum\", \"f sum\", \"P sum\", \"n\") "
                     "VALUES (1, 1, 2, 3, 4)")));
  St().SimulatedSet = Simulated(50);
  EXPECT_EQ(ReadSimulatedSet(1), SimulatedRead::Failed);
  // The fields before the empty one hold their new values, the others
  // nothing: none keeps a value of the set read before.
  EXPECT_EQ(St().SimulatedSet.n, 4);
  EXPECT_EQ(St().SimulatedSet.M, 0);
  EXPECT_TRUE(boxes.lastText().contains(u"\"M\""));
}

// Reads of every kind, one by one and inside a read scope: ascending, the
// same set twice, backwards, across a gap, far ahead, past the last set, and
// numbers no set has. Both give the stored row, or NoRow with the record
// untouched.
TEST_F(SimulatedValuesTest, ScopedAndSingleReadsGiveTheSameRows) {
  for (int s = 4; s <= 20; ++s) {
    St().SetViewState.SetBuffer.t = 10 * s;
    ASSERT_TRUE(AppendEditedSet(s));
  }
  createAndOpen();
  const std::set<int32_t> rows = {1, 3, 4, 5, 15, 20};
  for (int32_t s : rows) {
    St().SimulatedSet = Simulated(100 * s);
    ASSERT_TRUE(AppendSimulatedSet(s));
  }
  const int32_t order[] = {1, 2, 3, 3, 5, 4, 6, 15, 14, 20, 21, 0, -1, 1, 19, 20, 5, 16, 15};
  auto readAll = [&] {
    for (int32_t s : order) {
      SCOPED_TRACE(s);
      St().SimulatedSet = Simulated(-50);
      const SimulatedRead r = ReadSimulatedSet(s);
      const SetRecord& got = St().SimulatedSet;
      if (!rows.count(s)) {
        EXPECT_EQ(r, SimulatedRead::NoRow);
        EXPECT_EQ(got.n, -46);
        continue;
      }
      ASSERT_EQ(r, SimulatedRead::Read);
      const SetRecord want = Simulated(100 * s);
      EXPECT_EQ(got.U_sum, want.U_sum);
      EXPECT_EQ(got.f_sum, want.f_sum);
      EXPECT_EQ(got.P_sum, want.P_sum);
      EXPECT_EQ(got.n, want.n);
      EXPECT_EQ(got.M, want.M);
      EXPECT_EQ(got.Pmech, want.Pmech);
      EXPECT_EQ(got.eta, want.eta);
      EXPECT_EQ(got.Method, u"P");
      EXPECT_EQ(got.Wp, want.Wp);
      EXPECT_EQ(got.Wp_plus, want.Wp_plus);
      EXPECT_EQ(got.Wp_minus, want.Wp_minus);
      EXPECT_EQ(got.t, 10 * s);
      EXPECT_EQ(got.I_sum, 0);  // nothing of the measured set but its time
    }
  };
  {
    SCOPED_TRACE("one by one");
    readAll();
  }
  {
    SCOPED_TRACE("in a read scope");
    SimulatedReadScope scope;
    readAll();
  }
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(St().ErrorCounters.DbErrorCount, 0);
}

TEST_F(SimulatedValuesTest, FailuresInAReadScopeAreShownOnce) {
  createAndOpen();
  for (int s = 1; s <= 3; ++s) {
    St().SimulatedSet = Simulated(10 * s);
    ASSERT_TRUE(AppendSimulatedSet(s));
  }
  ASSERT_TRUE(St().ProjectDb->execute(
      QStringLiteral("UPDATE \"SimulatedValues\" SET \"M\" = NULL WHERE \"Set\" >= 2")));
  {
    SimulatedReadScope scope;
    EXPECT_EQ(ReadSimulatedSet(1), SimulatedRead::Read);
    for (int32_t s : {2, 3}) {
      EXPECT_EQ(ReadSimulatedSet(s), SimulatedRead::Failed) << s;
      // The fields before the empty one hold their new values.
      EXPECT_EQ(St().SimulatedSet.n, 10 * s + 4) << s;
      EXPECT_EQ(St().SimulatedSet.M, 0) << s;
    }
    EXPECT_TRUE(boxes.shown.empty());
  }
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(boxes.lastText().startsWith(u"Kann Datei nicht lesen!\r")) << boxes.lastText().toStdString();
  EXPECT_TRUE(boxes.lastText().contains(u"\"M\""));
  EXPECT_EQ(St().ErrorCounters.DbErrorCount, 2);
}

// Projects of two configurations read in turn: the measured table's columns
// stand elsewhere in each, and each read finds its own.
TEST_F(SimulatedValuesTest, ReadsFollowTheColumnsOfTheOpenFile) {
  createAndOpen();
  St().SimulatedSet = Simulated(200);
  ASSERT_TRUE(AppendSimulatedSet(2));
  CloseProjectDbChecked();
  const QString first = St().ProjectPath;
  const QString second = path(QStringLiteral("PHASES.MDB"));
  St().iNetConfIndex = 5;
  St().ProjectPath = second;
  ASSERT_TRUE(CreateProjectDb(second));
  ASSERT_TRUE(OpenProjectDbChecked() && OpenValuesRecordset());
  St().SetViewState.SetBuffer = SetRecord{};
  St().SetViewState.SetBuffer.t = 77;
  St().SetViewState.SetBuffer.U_1 = 5000;
  ASSERT_TRUE(AppendEditedSet(1) && AppendEditedSet(2));
  createAndOpen();
  St().SimulatedSet = Simulated(300);
  ASSERT_TRUE(AppendSimulatedSet(2));
  CloseProjectDbChecked();
  for (int round = 0; round < 2; ++round)
    for (const auto& [file, base, t] : {std::tuple{first, 200.0, 20.0}, std::tuple{second, 300.0, 77.0}}) {
      SCOPED_TRACE(file.toStdString());
      St().ProjectPath = file;
      ASSERT_TRUE(OpenProjectDbChecked());
      ASSERT_EQ(ReadSimulatedSet(2), SimulatedRead::Read);
      EXPECT_EQ(St().SimulatedSet.U_sum, base + 1);
      EXPECT_EQ(St().SimulatedSet.t, t);
      EXPECT_EQ(St().SimulatedSet.Wp_minus, -(base + 10));
      CloseProjectDbChecked();
    }
  EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace

}  // namespace simulated_values_test_file
