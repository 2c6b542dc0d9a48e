// The passes over stored sets after a change: energies, machine values, one
// edited set.
#include "machine/MachinePage.h"
#include "store/Recompute.h"

#include <QFile>
#include <map>

#include "computation/MachineModel.h"
#include "core/LangText.h"
#include "core/Start.h"
#include "core/NoWindowUi.h"
#include "evaluation/Evaluation.h"
#include "machine/MachineTestUtil.h"
#include "platform/Database.h"
#include "store/AppendSets.h"
#include "store/ProjectDb.h"
#include "store/SetAccess.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace recompute_test_file {

namespace {

struct ProgressRecorder : NoWindowUi {
  int begins = 0, sets = 0, ends = 0;
  void ProgressBegin() override { ++begins; }
  void ProgressSet(int, const QString&) override { ++sets; }
  void ProgressEnd() override { ++ends; }
};

class RecalcEnergiesTest : public KorvTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    SetDefaultTexts();
    St().SetViewState.ProgressThreshold = 100;
    St().ProjectPath = path(QStringLiteral("P.MDB"));
  }
  void TearDown() override {
    SetUiBridge(nullptr);
    KorvTest::TearDown();
  }
  // Edited sets with the given numbers, t and P sum (Q sum = -P sum / 2).
  void makeSets(int conf, const std::vector<std::tuple<int, double, double>>& sets) {
    St().iNetConfIndex = static_cast<int16_t>(conf);
    ASSERT_TRUE(CreateProjectDb(St().ProjectPath));
    ASSERT_TRUE(OpenProjectDbChecked() && OpenValuesRecordset());
    for (const auto& [number, t, P] : sets) {
      St().SetViewState.SetBuffer.t = t;
      St().SetViewState.SetBuffer.P_sum = P;
      St().SetViewState.SetBuffer.Q_sum = -P / 2;
      ASSERT_TRUE(AppendEditedSet(number));
    }
    CloseProjectDbChecked();
  }
  SetRecord read(int s) {
    EXPECT_TRUE(OpenProjectDbChecked());
    EXPECT_TRUE(ReadSet(s));
    CloseProjectDbChecked();
    return St().SetViewState.SetBuffer;
  }
};

TEST_F(RecalcEnergiesTest, EnergiesFollowTheStoredTimes) {
  for (int conf : {0, 1, 2}) {
    QFile::remove(St().ProjectPath);
    makeSets(conf, {{1, 0, 100}, {2, 1, 200}, {3, 2, 300}});
    RecalcEnergiesAllSets();
    const double Wp[] = {0, 200, 500};
    for (int s = 1; s <= 3; ++s) {
      const SetRecord r = read(s);
      EXPECT_EQ(r.Wp, Wp[s - 1]) << conf;
      EXPECT_EQ(r.Wp_plus, Wp[s - 1]);
      EXPECT_EQ(r.Wp_minus, 0);
      EXPECT_EQ(r.Wq, -Wp[s - 1] / 2);
      EXPECT_EQ(r.Edit, 255);
    }
    EXPECT_EQ(St().SetViewState.SetCount, 3);
    EXPECT_EQ(St().EnergyAccumulators.Wp, 500);
    EXPECT_FALSE(St().ProjectDb);
    EXPECT_TRUE(boxes.shown.empty());
  }
}

TEST_F(RecalcEnergiesTest, SetThatCannotBeReadIsSkipped) {
  // Numbers 1, 3, 4: the count is 3, number 2 does not exist.
  makeSets(0, {{1, 0, 100}, {3, 2, 300}, {4, 3, 400}});
  RecalcEnergiesAllSets();
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(CountSets(), 3);  // no set was made under the missing number
  const SetRecord r = read(3);
  EXPECT_EQ(r.P_sum, 300);
  EXPECT_EQ(r.Wp, 600);  // 2 s since set 1 at 300 W; not set 1's values
}

TEST_F(RecalcEnergiesTest, NoSetsNoWork) {
  makeSets(0, {});
  St().EnergyAccumulators.Wp = 9;
  RecalcEnergiesAllSets();
  EXPECT_EQ(St().EnergyAccumulators.Wp, 9);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(RecalcEnergiesTest, ProgressOnlyAboveOneHundredSets) {
  for (int count : {100, 101}) {
    QFile::remove(St().ProjectPath);
    std::vector<std::tuple<int, double, double>> sets;
    for (int i = 1; i <= count; ++i) sets.emplace_back(i, i - 1, 10);
    makeSets(0, sets);
    ProgressRecorder ui;
    SetUiBridge(&ui);
    RecalcEnergiesAllSets();
    SetUiBridge(nullptr);
    EXPECT_EQ(ui.begins, count > 100 ? 1 : 0) << count;
    EXPECT_EQ(ui.ends, ui.begins) << count;
    EXPECT_EQ(read(count).Wp, 10.0 * (count - 1));
  }
}

// Measured sets (Edit 0) of a configuration-2 project near the rated point
// of the example motor, with machine values from an earlier machine.
class RecalcMachineTest : public KorvTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    InitDefaults();
    auto& s = St();
    s.iNetConfIndex = 2;
    s.ProjectPath = path(QStringLiteral("M.MDB"));
    ASSERT_TRUE(CreateProjectDb(s.ProjectPath));
    ASSERT_TRUE(OpenProjectDbChecked() && OpenValuesRecordset());
    for (int i = 1; i <= 3; ++i) {
      SetRecord& b = s.SetViewState.SetBuffer;
      b = SetRecord();
      b.U_sum = 400;
      b.I_sum = 8.5;
      b.f_sum = 50;
      b.P_sum = 4000 + 400 * i;
      b.phi_sum = 34.9;
      b.S_sum = 5889;
      b.Q_sum = 3370;
      b.cosphi_sum = 0.82;
      b.Wp = 1000 * i;
      b.n = 1111;
      b.M = 11;
      b.Pmech = 1111;
      b.eta = 0.5;
      b.Method = QStringLiteral("V");
      b.t = i - 1;
      ASSERT_TRUE(AppendEditedSet(i));
      b.Edit = 0;
      ASSERT_TRUE(UpdateSet(i));
    }
    CloseProjectDbChecked();
  }
  SetRecord read(int s) {
    EXPECT_TRUE(OpenProjectDbChecked());
    EXPECT_TRUE(ReadSet(s));
    CloseProjectDbChecked();
    return St().SetViewState.SetBuffer;
  }
};

TEST_F(RecalcMachineTest, PassWithoutAUsableMachineKeepsEveryMeasuredSet) {
  St().MachineUsable = false;
  St().EvaluationValid = 1;
  RecalcMechanicalAllSets();
  for (int s = 1; s <= 3; ++s) {
    const SetRecord r = read(s);
    EXPECT_EQ(r.Edit, 0) << s;
    EXPECT_EQ(r.n, 1111);
    EXPECT_EQ(r.Method, QStringLiteral("V"));
  }
  EXPECT_EQ(St().SetViewState.SetCount, 3);
  EXPECT_EQ(St().EvaluationValid, 0);  // the rated data behind the results changed
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(RecalcMachineTest, PassRecomputesTheOperatingPointOfEverySet) {
  auto& st = St();
  st.MachineI = ExampleMotor();
  ComputeAsmModel();
  ASSERT_TRUE(st.MachineUsable);
  st.iCalcMethod = 1;
  RecalcMechanicalAllSets();
  for (int s = 1; s <= 3; ++s) {
    const SetRecord r = read(s);
    ComputeAsmOperatingPoint(400, 8.5, 50, 4000 + 400 * s, 34.9, 1);
    EXPECT_DOUBLE_EQ(r.n, st.AsmOperatingPoint.n) << s;
    EXPECT_DOUBLE_EQ(r.M, st.AsmOperatingPoint.M);
    EXPECT_EQ(r.Method, QStringLiteral("P"));
    EXPECT_EQ(r.Edit, 255);
    EXPECT_EQ(r.S_sum, 5889);  // the power triangle is not recomputed
    EXPECT_EQ(r.Wp, 1000 * s);
  }
  // Every set now counts as corrected.
  st.Interval = 1;
  EvaluateAllSets();
  EXPECT_EQ(st.SetViewState.CorrectedSetCount, 3);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(RecalcMachineTest, StoringTheEditedSetChangesOnlyThatSet) {
  auto& st = St();
  ASSERT_TRUE(OpenProjectDbChecked() && ReadSet(2));
  CloseProjectDbChecked();
  st.SetViewState.CurrentSet = 2;
  st.SetViewState.SetBuffer.P_sum = 2000;
  StoreCurrentSetValues();
  const SetRecord r = read(2);
  EXPECT_EQ(r.P_sum, 2000);
  EXPECT_NEAR(r.S_sum, 400 * 8.5 * std::sqrt(3.0), 1E-9);
  EXPECT_NEAR(r.cosphi_sum, 2000 / r.S_sum, 1E-12);
  EXPECT_EQ(r.Edit, 255);
  EXPECT_EQ(r.Wp, 2000);  // energies follow only when page 5 is left
  EXPECT_EQ(read(1).Edit, 0);
  EXPECT_EQ(read(3).Edit, 0);
}

// Every stored column of every set, as "storage class:value" (reals with all
// their digits), by table and set.
std::map<QString, QStringList> StoredRows(const QString& file) {
  std::map<QString, QStringList> out;
  auto d = db::Database::open(file, db::Database::Mode::ReadOnly);
  EXPECT_TRUE(d);
  if (!d) return out;
  for (const QString& table : {QStringLiteral("SampledValues"), QStringLiteral("ComputedValues")}) {
    auto q = d->prepareUncached(QStringLiteral("SELECT * FROM %1 ORDER BY \"Set\"").arg(db::QuoteName(table)));
    EXPECT_TRUE(q);
    while (q && q->next()) {
      double number = 0;
      const int set = q->value(0).toInt();
      for (int c = 0; c < q->columnCount(); ++c) {
        QString v;
        qint64 whole = 0;
        if (q->isNull(c))
          v = QStringLiteral("null");
        else if (q->integer(c, &whole))
          v = QStringLiteral("integer:") + QString::number(whole);
        else if (q->number(c, &number))
          v = QStringLiteral("real:") + QString::number(number, 'g', 17);
        else
          v = QStringLiteral("text:") + QString::fromUtf8(q->utf8(c));
        out[table + u' ' + QString::number(set) + u' ' + q->columnName(c)] << v;
      }
    }
  }
  return out;
}

// Measured sets of a configuration-2 project over more sets than the
// progress display starts at, with loads around the rated point, negative
// power in some, times a whole second apart and stamps of their own.
class RecalcAllSetsTest : public KorvTest {
 protected:
  static constexpr int kSets = 130;
  void SetUp() override {
    KorvTest::SetUp();
    InitDefaults();
    auto& s = St();
    s.iNetConfIndex = 2;
    s.SetViewState.ProgressThreshold = 100;
    s.ProjectPath = path(QStringLiteral("ALL.MDB"));
    ASSERT_TRUE(CreateProjectDb(s.ProjectPath));
    ASSERT_TRUE(OpenProjectDbChecked() && OpenValuesRecordset());
    for (int i = 1; i <= kSets; ++i) {
      SetRecord& b = s.SetViewState.SetBuffer;
      b = SetRecord();
      b.U_sum = 395 + i % 11;
      b.I_sum = 3 + 0.061 * i;
      b.f_sum = 49.9 + 0.01 * (i % 20);
      b.P_sum = (i % 17 == 0 ? -1 : 1) * (900 + 31.7 * i);
      b.phi_sum = i % 13 == 0 ? -20 : 35.1;
      b.S_sum = 5000 + i;
      b.Q_sum = i % 13 == 0 ? -1000 - i : 1000 + i;
      b.cosphi_sum = 0.8;
      b.n = 1111;
      b.M = 11;
      b.Pmech = 1111;
      b.eta = 0.5;
      b.Method = QStringLiteral("V");
      b.t = 3 * (i - 1);
      ASSERT_TRUE(AppendEditedSet(i));
      b.Edit = 0;
      ASSERT_TRUE(UpdateSet(i));
    }
    // The stamps an online run leaves, untouched by the passes.
    ASSERT_TRUE(s.ProjectDb->execute(QStringLiteral(
        "UPDATE SampledValues SET \"Time\" = '2026-05-01 08:00:00' WHERE \"Set\" % 2 = 0")));
    CloseProjectDbChecked();
    before = StoredRows(s.ProjectPath);
    ASSERT_EQ(before.size(), size_t(kSets) * 22);
    boxes.clear();
  }
  // What the pass changed: column -> value after, for every column whose
  // stored value differs.
  std::map<QString, QString> changes() {
    std::map<QString, QString> out;
    const auto after = StoredRows(St().ProjectPath);
    EXPECT_EQ(after.size(), before.size());
    for (const auto& [key, value] : after)
      if (before[key] != value) out[key] = value.join(u',');
    return out;
  }
  static double Number(const QString& stored) { return stored.section(u':', 1).toDouble(); }
  static QString Real(double v) { return QStringLiteral("real:") + QString::number(v, 'g', 17); }
  static QString Key(const char* table, int set, const char* column) {
    return QString::fromLatin1(table) + u' ' + QString::number(set) + u' ' + QString::fromLatin1(column);
  }

  std::map<QString, QStringList> before;
};

// Each pass writes exactly the values it computes, to the bit, and not one
// stored value besides them.
TEST_F(RecalcAllSetsTest, PassesChangeExactlyTheValuesTheyCompute) {
  auto& st = St();
  st.MachineI = ExampleMotor();
  ComputeAsmModel();
  ASSERT_TRUE(st.MachineUsable);
  st.iCalcMethod = 1;
  RecalcMechanicalAllSets();
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
  std::map<QString, QString> expected;
  for (int i = 1; i <= kSets; ++i) {
    const auto input = [&](const char* c) { return Number(before[Key("SampledValues", i, c)][0]); };
    ComputeAsmOperatingPoint(input("U sum"), input("I sum"), input("f sum"), input("P sum"), input("phi sum"), 1);
    const auto& op = st.AsmOperatingPoint;
    expected[Key("ComputedValues", i, "n")] = Real(op.n);
    expected[Key("ComputedValues", i, "M")] = Real(op.M);
    expected[Key("ComputedValues", i, "Pmech")] = Real(op.Pmech);
    expected[Key("ComputedValues", i, "eta")] = Real(op.eta);
    expected[Key("ComputedValues", i, "Method")] = QStringLiteral("text:P");
    expected[Key("SampledValues", i, "Edit")] = QStringLiteral("integer:255");
  }
  // A value the model gives as the stored one already is no change.
  for (auto it = expected.begin(); it != expected.end();)
    it = before[it->first].join(u',') == it->second ? expected.erase(it) : std::next(it);
  EXPECT_EQ(changes(), expected);

  before = StoredRows(st.ProjectPath);
  RecalcEnergiesAllSets();
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
  expected.clear();
  double Wp = 0, WpPlus = 0, WpMinus = 0, Wq = 0, last = 0;
  for (int i = 1; i <= kSets; ++i) {
    const auto value = [&](const char* table, const char* c) { return Number(before[Key(table, i, c)][0]); };
    const double dt = value("SampledValues", "t") - last;
    last = value("SampledValues", "t");
    const double dWp = dt * value("SampledValues", "P sum");
    (dWp < 0 ? WpMinus : WpPlus) += dWp;
    Wp += dWp;
    Wq += dt * value("ComputedValues", "Q sum");
    const std::pair<const char*, double> energies[] = {{"Wp", Wp}, {"Wp+", WpPlus}, {"Wp-", WpMinus}, {"Wq", Wq}};
    for (const auto& [column, v] : energies)
      if (before[Key("ComputedValues", i, column)][0] != Real(v)) expected[Key("ComputedValues", i, column)] = Real(v);
  }
  EXPECT_EQ(changes(), expected);
}

// A set that cannot be written in the middle of a pass keeps every stored
// value, also in the table written before the refusing one; the others are
// written, and the failure is shown once.
TEST_F(RecalcAllSetsTest, SetThatCannotBeWrittenStaysAsItWasAndIsReportedOnce) {
  auto& st = St();
  st.MachineI = ExampleMotor();
  ComputeAsmModel();
  ASSERT_TRUE(st.MachineUsable);
  st.iCalcMethod = 1;
  ASSERT_TRUE(OpenProjectDbChecked());
  ASSERT_TRUE(st.ProjectDb->execute(QStringLiteral(
      "CREATE TRIGGER Refuse BEFORE UPDATE ON ComputedValues WHEN NEW.\"Set\" IN (7, 60) "
      "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END")));
  CloseProjectDbChecked();
  before = StoredRows(st.ProjectPath);
  for (void (*pass)() : {&RecalcMechanicalAllSets, &RecalcEnergiesAllSets}) {
    boxes.clear();
    pass();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("gesperrt"))) << boxes.lastText().toStdString();
    const auto changed = changes();
    for (const auto& [key, value] : changed) {
      EXPECT_FALSE(key.contains(QStringLiteral(" 7 ")) || key.contains(QStringLiteral(" 60 "))) << key.toStdString();
    }
    EXPECT_TRUE(changed.count(Key("SampledValues", 8, "Edit")) || changed.count(Key("ComputedValues", 8, "Wp")));
    before = StoredRows(st.ProjectPath);
  }
}

}  // namespace

// Leaving the machine page stores the machine in the project; a machine that
// changed there has the operating point of every set computed again, an
// unchanged one leaves the sets alone.
TEST_F(RecalcMachineTest, LeavingTheMachinePageRecomputesOnlyAfterAChange) {
  auto& st = St();
  st.ProjectFlags.ProjectOpen = true;
  // The project's machine table takes its columns from the motor database.
  st.MotorDbPath = path(QStringLiteral("MOTOR_DB.MDB"));
  ASSERT_TRUE(QFile::copy(QStringLiteral(KORVELTA_BINARY_DIR "/MOTORDATABASE/MOTOR_DB.MDB"), st.MotorDbPath));
  QFile::setPermissions(st.MotorDbPath, QFile::ReadOwner | QFile::WriteOwner);
  st.MachineI = ExampleMotor();
  ComputeAsmModel();
  ASSERT_TRUE(st.MachineUsable);
  st.iCalcMethod = 1;
  LeaveMachinePage();
  for (const auto& b : boxes.shown) ADD_FAILURE() << b.text.toStdString();
  EXPECT_EQ(read(2).Edit, 255);
  EXPECT_EQ(read(2).Method, QStringLiteral("P"));

  ASSERT_TRUE(OpenProjectDbChecked() && ReadSet(2));
  st.SetViewState.SetBuffer.Edit = 0;
  ASSERT_TRUE(UpdateSet(2));
  CloseProjectDbChecked();
  LeaveMachinePage();
  EXPECT_EQ(read(2).Edit, 0);
  EXPECT_TRUE(boxes.shown.empty());
}

// The method follows what the machine holds: power balance needs the rated
// data, space vector the connection.
TEST(MachinePageMethodTest, MethodFollowsTheDataOfTheMachine) {
  struct Case {
    int16_t method;
    bool rated, connection;
    int16_t expected;
  } cases[] = {
      {0, true, false, 1}, {0, true, true, 0}, {0, false, false, 0},
      {1, false, true, 0}, {1, true, true, 1}, {1, false, false, 1},
  };
  for (const Case& c : cases) {
    ResetProgramState();
    auto& st = St();
    st.iCalcMethod = c.method;
    st.AsmKnownFlags[0] = c.rated;
    st.AsmKnownFlags[3] = c.connection;
    LeaveMachinePage();
    EXPECT_EQ(st.iCalcMethod, c.expected) << c.method << c.rated << c.connection;
  }
  ResetProgramState();
}

}  // namespace recompute_test_file
