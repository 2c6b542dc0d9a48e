// The value editor's commands on whole sets, on real project files: the
// default first set, interpolation, duplication and deletion of a block,
// re-timing and resampling; and that a command that fails half way leaves
// the file as it was.
#include "store/SetEditing.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <unistd.h>

#include "computation/SetValues.h"
#include "core/Common.h"
#include "core/LangText.h"
#include "core/NoWindowUi.h"
#include "platform/DatabaseFiles.h"
#include "platform/VbRuntime.h"
#include "store/AppendSets.h"
#include "store/ProjectDb.h"
#include "store/Recompute.h"
#include "store/SetAccess.h"
#include "support/TestEnv.h"
#include "store/StoreInternal.h"

// This file's names, kept apart from those of the other test files.
namespace set_editing_test_file {

namespace {

// Records the status-bar progress and whether the project file was still
// open when the display was removed.
struct ProgressRecorder : NoWindowUi {
  int begins = 0, ends = 0;
  std::vector<int> values;
  bool endedWithFileOpen = false;
  std::function<void()> onSet;  // looks at the file while the command runs
  std::function<void()> onBegin;
  void ProgressBegin() override {
    ++begins;
    if (onBegin) onBegin();
  }
  void ProgressSet(int value, const QString&) override {
    values.push_back(value);
    if (onSet) onSet();
  }
  void ProgressEnd() override {
    ++ends;
    endedWithFileOpen |= St().ProjectDb != nullptr;
  }
};

const QString kSampled = QStringLiteral("SampledValues");
const QString kComputed = QStringLiteral("ComputedValues");

// Every row of a table of a file, ordered by set, each value as its storage
// class and its exact content (numbers to the last bit), for comparing two
// files value by value.
std::vector<std::string> DumpRows(const QString& file, const QString& table) {
  std::vector<std::string> out;
  auto d = db::Database::open(file, db::Database::Mode::ReadOnly);
  if (!d) return {"cannot open " + file.toStdString()};
  auto q = d->prepareUncached(QStringLiteral("SELECT * FROM %1 ORDER BY \"Set\"").arg(db::QuoteName(table)));
  if (!q) return {"cannot read " + table.toStdString()};
  while (q->next()) {
    std::string row;
    for (int i = 0; i < q->columnCount(); ++i) {
      char text[64];
      qint64 whole = 0;
      double real = 0;
      if (q->isNull(i))
        std::snprintf(text, sizeof text, "null");
      else if (q->integer(i, &whole))
        std::snprintf(text, sizeof text, "i%lld", static_cast<long long>(whole));
      else if (q->number(i, &real))
        std::snprintf(text, sizeof text, "r%a", real);
      else
        std::snprintf(text, sizeof text, "s%s", q->utf8(i).toByteArray().constData());
      row += q->columnName(i).toStdString() + '=' + text + ' ';
    }
    out.push_back(row);
  }
  return out;
}

// The resampling as a plain walk over a copy of the old series that reads an
// old set by its number each time the walk looks at it (the command as it
// first worked): what the command stores must be the same to the last bit.
bool ReferenceResample() {
  ProgramState& st = St();
  const double interval = st.Interval;
  if (!OpenProjectDbChecked()) return false;
  db::Database& d = *st.ProjectDb;
  bool ok = d.begin() && OpenValuesRecordset() && DropTableIfExists(QStringLiteral("Temp")) &&
            d.selectInto(QStringLiteral("Temp"),
                         QStringLiteral("SELECT * FROM \"SampledValues\" INNER JOIN \"ComputedValues\" ON "
                                        "SampledValues.\"Set\" = ComputedValues.\"Set\""));
  std::vector<int32_t> old;
  if (ok) {
    auto q = d.prepareUncached(QStringLiteral("SELECT \"SampledValues_Set\" FROM \"Temp\" ORDER BY 1"));
    while (q && q->next()) old.push_back(q->value(0).toInt());
  }
  ok = ok && !old.empty() && DeleteAllValues();
  SetRecord& buf = st.SetViewState.SetBuffer;
  ok = ok && ReadSet(old.back(), true);
  const double m = ok ? vb::Int(buf.t / interval) + 1 : 0;
  ok = ok && ReadSet(old.front(), true) && AppendEditedSet(1);
  size_t j = 0;
  int32_t k = 1;
  while (ok && k < m) {
    SetRecord a = buf;
    const double target = buf.t + interval;
    bool usedUp = false;
    for (;;) {
      ok = ReadSet(old[j], true);
      if (!ok || buf.t >= target) break;
      a = buf;
      if (++j >= old.size()) {
        usedUp = true;
        break;
      }
    }
    if (!ok || usedUp) break;
    ++k;
    const double r = (target - a.t) / (buf.t - a.t);
    buf.t = RoundByFactor(target, 100);
    buf.I_sum = (buf.I_sum - a.I_sum) * r + a.I_sum;
    buf.U_sum = (buf.U_sum - a.U_sum) * r + a.U_sum;
    buf.f_sum = (buf.f_sum - a.f_sum) * r + a.f_sum;
    buf.P_sum = (buf.P_sum - a.P_sum) * r + a.P_sum;
    buf.phi_sum = (buf.phi_sum - a.phi_sum) * r + a.phi_sum;
    ComputeSetValues(true);
    ok = AppendEditedSet(k);
  }
  ok = ok && DropTableIfExists(QStringLiteral("Temp")) && d.commit();
  if (!ok) d.rollback();
  CloseProjectDbChecked();
  return ok;
}

class SetEditingTest : public KorvTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    St().MethodCodes[0] = QStringLiteral("V");
    St().MethodCodes[1] = QStringLiteral("P");
    St().SetViewState.ProgressThreshold = 100;
    St().Interval = 2;
    St().ProjectPath = path(QStringLiteral("P.MDB"));
  }
  void TearDown() override {
    SetUiBridge(nullptr);
    if (St().ProjectDb) CloseProjectDb();
    KorvTest::TearDown();
  }

  // The marker of set n in the column of the computed table that tells the
  // sets apart (every configuration but 6 has one besides the key).
  static QString computedMarker(int conf) {
    const ColumnList c = ComputedColumns(conf);
    return c.size() > 1 ? c[1].first : QString();
  }

  // A project of the configuration with sets 1..times.size(): set n has
  // U sum 200 + n, I sum 10 + n, f sum 50 + n / 10, P sum 1000 + 10 n,
  // phi sum 30, time stamp, Edit 0 (255 for the sets in edited), t from
  // times, and n + 0.5 in every other number column.
  void makeProject(int conf, const std::vector<double>& times, const std::vector<int>& edited = {}) {
    St().iNetConfIndex = static_cast<int16_t>(conf);
    ASSERT_TRUE(CreateProjectDb(St().ProjectPath));
    auto d = db::Database::open(St().ProjectPath);
    ASSERT_TRUE(d);
    ASSERT_TRUE(d->begin());
    for (int n = 1; n <= static_cast<int>(times.size()); ++n) {
      auto value = [&](const QString& c) -> QVariant {
        if (c == u"Set") return n;
        if (c == u"Time") return 45000.5 + n / 86400.0;
        if (c == u"t") return times[n - 1];
        if (c == u"Edit") return std::count(edited.begin(), edited.end(), n) ? 255 : 0;
        if (c == u"Method") return QStringLiteral("V");
        if (c == u"U sum") return 200.0 + n;
        if (c == u"I sum") return 10.0 + n;
        if (c == u"f sum") return 50 + n / 10.0;
        if (c == u"P sum") return 1000.0 + 10 * n;
        if (c == u"phi sum") return 30.0;
        return n + 0.5;
      };
      for (const QString& table : {kSampled, kComputed}) {
        db::NamedValues row;
        for (const auto& c : table == kSampled ? SampledColumns(conf) : ComputedColumns(conf))
          row.append({c.first, value(c.first)});
        ASSERT_TRUE(d->insertRow(table, row)) << d->errorText().toStdString();
      }
    }
    ASSERT_TRUE(d->commit());
  }
  static std::vector<double> evenTimes(int count, double step) {
    std::vector<double> t;
    for (int n = 1; n <= count; ++n) t.push_back((n - 1) * step);
    return t;
  }

  // Column of a table for every set, in the order of the set numbers.
  QVariantList column(const QString& table, const QString& col) {
    QVariantList out;
    auto d = db::Database::open(St().ProjectPath, db::Database::Mode::ReadOnly);
    EXPECT_TRUE(d);
    if (!d) return out;
    auto q = d->prepareUncached(QStringLiteral("SELECT %1 FROM %2 ORDER BY \"Set\"")
                                    .arg(db::QuoteName(col), db::QuoteName(table)));
    EXPECT_TRUE(q) << d->errorText().toStdString();
    while (q && q->next()) out << q->value(0);
    return out;
  }
  std::vector<int> setNumbers(const QString& table) {
    std::vector<int> out;
    for (const QVariant& v : column(table, QStringLiteral("Set"))) out.push_back(v.toInt());
    return out;
  }
  // Every value of each row but the key, t and the time stamp, as text, in
  // the order of the set numbers.
  std::vector<QString> rowsWithoutKeyAndTimes(const QString& table) {
    std::vector<QString> out;
    auto d = db::Database::open(St().ProjectPath, db::Database::Mode::ReadOnly);
    EXPECT_TRUE(d);
    if (!d) return out;
    auto q = d->prepareUncached(QStringLiteral("SELECT * FROM %1 ORDER BY \"Set\"").arg(db::QuoteName(table)));
    while (q && q->next()) {
      QString row;
      for (int i = 0; i < q->columnCount(); ++i) {
        const QString name = q->columnName(i);
        if (name != u"Set" && name != u"t" && name != u"Time")
          row += name + u'=' + q->value(i).toString() + u' ';
      }
      out.push_back(row);
    }
    return out;
  }
  bool tableExists(const QString& name) {
    auto d = db::Database::open(St().ProjectPath, db::Database::Mode::ReadOnly);
    return d && d->tableExists(name);
  }
  // Runs a statement on the closed project file (a trigger that makes a
  // later step fail, for instance).
  void execute(const QString& sql) {
    auto d = db::Database::open(St().ProjectPath);
    ASSERT_TRUE(d);
    ASSERT_TRUE(d->execute(sql)) << d->errorText().toStdString();
  }
  QByteArray fileBytes() {
    QFile f(St().ProjectPath);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
  }
  void mark(int first, int length) {
    St().SetViewState.CurrentSet = first;
    St().MarkedBlockLength = length;
  }
  int editBoxes() {
    int n = 0;
    for (const auto& b : boxes.shown) n += b.text.startsWith(QStringLiteral("Kann Datei nicht bearbeiten!\r"));
    return n;
  }
};

// ------------------------------------------------------------ default set

TEST_F(SetEditingTest, DefaultSetIsSetOneWithTheDefaultValues) {
  for (int conf : {0, 1, 6}) {
    SCOPED_TRACE(conf);
    QFile::remove(St().ProjectPath);
    makeProject(conf, {});
    St().SetViewState.SetBuffer = SetRecord();
    St().ProjectFlags.ProjectModified = false;
    ASSERT_TRUE(AppendDefaultSet());
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(St().SetViewState.SetCount, 1);
    EXPECT_FALSE(St().ProjectFlags.ProjectModified);
    ASSERT_TRUE(OpenProjectDbChecked());
    ASSERT_TRUE(ReadSet(1));
    CloseProjectDbChecked();
    const SetRecord& s = St().SetViewState.SetBuffer;
    EXPECT_EQ(s.U_sum, 380);
    EXPECT_EQ(s.f_sum, 50);
    EXPECT_EQ(s.t, 0);
    EXPECT_EQ(s.Edit, 255);
    if (conf == 6) {
      EXPECT_EQ(s.U_1, 380);
      EXPECT_EQ(s.U_3, 380);
    } else {
      EXPECT_EQ(s.I_sum, 1);
      EXPECT_EQ(s.P_sum, 100);
      const double S = 380 * PowerTriangleFactor();
      EXPECT_NEAR(s.S_sum, S, 1e-9);
      EXPECT_NEAR(s.cosphi_sum, 100 / S, 1e-9);
      EXPECT_NEAR(s.Q_sum, std::sqrt(S * S - 100 * 100), 1e-6);
      EXPECT_NEAR(s.phi_sum, std::acos(100 / S) * 180 / M_PI, 1e-9);
      if (conf == 0) {
        EXPECT_NEAR(s.phi_sum, 74.74, 0.01);
      }
    }
  }
}

// --------------------------------------------- block commands as a table

struct BlockCase {
  const char* name;
  int conf;
  std::function<bool()> run;
  // For every new set the old set it shows (0: none expected).
  std::vector<int> from;
  bool retimed;               // t = (n - 1) * Interval, else the old set's t
  std::vector<int> noStamp;   // new sets without a time stamp (copies)
  std::vector<int> edited;    // new sets with Edit 255
};

TEST_F(SetEditingTest, BlockCommandsRenumberAndRetimeBothTablesAlike) {
  auto dup = [this](int first, int n) { return [=, this] { mark(first, n); return DuplicateMarkedSets(first); }; };
  auto del = [this](int first, int n) { return [=, this] { mark(first, n); return DeleteSetBlock(first); }; };
  const std::vector<BlockCase> cases = {
      {"duplicate 3..4 of 10", 0, dup(3, 2), {1, 2, 3, 4, 3, 4, 5, 6, 7, 8, 9, 10}, true, {3, 4}, {3, 5}},
      {"duplicate 3..4 of 10, configuration 4", 4, dup(3, 2), {1, 2, 3, 4, 3, 4, 5, 6, 7, 8, 9, 10}, true,
       {3, 4}, {3, 5}},
      {"duplicate the last set", 1, dup(10, 1), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10}, true, {10}, {3}},
      {"delete 3..4 of 10, configuration 0", 0, del(3, 2), {1, 2, 5, 6, 7, 8, 9, 10}, true, {}, {}},
      {"delete 3..4 of 10, configuration 4", 4, del(3, 2), {1, 2, 5, 6, 7, 8, 9, 10}, false, {}, {}},
      {"delete 1..10 of 10", 2, del(1, 10), {}, true, {}, {}},
      {"duplicate 1..3 of 10", 0, dup(1, 3), {1, 2, 3, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, true, {1, 2, 3}, {3, 6}},
      {"duplicate 5..9 of 10, configuration 5", 5, dup(5, 5), {1, 2, 3, 4, 5, 6, 7, 8, 9, 5, 6, 7, 8, 9, 10},
       true, {5, 6, 7, 8, 9}, {3}},
      {"delete 1..3 of 10", 0, del(1, 3), {4, 5, 6, 7, 8, 9, 10}, true, {}, {}},
      {"delete 1..3 of 10, configuration 3", 3, del(1, 3), {4, 5, 6, 7, 8, 9, 10}, false, {}, {}},
      {"delete 8..10 of 10", 1, del(8, 3), {1, 2, 3, 4, 5, 6, 7}, true, {}, {3}},
      {"retime", 3, [] { return RecalcSetTimes(); }, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, true, {}, {3}},
  };
  for (const BlockCase& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(St().ProjectPath);
    boxes.clear();
    // Old times 0, 5, 10, ...: not on the grid of Interval 2.
    makeProject(c.conf, evenTimes(10, 5), {3});
    const std::vector<QString> sampledBefore = rowsWithoutKeyAndTimes(kSampled),
                               computedBefore = rowsWithoutKeyAndTimes(kComputed);
    St().EvaluationValid = 1;
    ASSERT_TRUE(c.run());
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(St().ErrorCounters.DbErrorCount, 0);
    const int count = static_cast<int>(c.from.size());
    EXPECT_EQ(St().SetViewState.SetCount, count);
    EXPECT_EQ(St().EvaluationValid, 0);

    std::vector<int> expected;
    for (int n = 1; n <= count; ++n) expected.push_back(n);
    EXPECT_EQ(setNumbers(kSampled), expected);
    EXPECT_EQ(setNumbers(kComputed), expected);
    const QVariantList u = column(kSampled, QStringLiteral("U sum"));
    const QVariantList marker = column(kComputed, computedMarker(c.conf));
    const QVariantList t = column(kSampled, QStringLiteral("t"));
    const QVariantList stamp = column(kSampled, QStringLiteral("Time"));
    const QVariantList edit = column(kSampled, QStringLiteral("Edit"));
    const std::vector<QString> sampled = rowsWithoutKeyAndTimes(kSampled),
                               computed = rowsWithoutKeyAndTimes(kComputed);
    ASSERT_EQ(u.size(), count);
    for (int n = 1; n <= count; ++n) {
      SCOPED_TRACE(n);
      const int old = c.from[n - 1];
      EXPECT_EQ(sampled[n - 1], sampledBefore[old - 1]);
      EXPECT_EQ(computed[n - 1], computedBefore[old - 1]);
      EXPECT_EQ(u[n - 1].toDouble(), 200 + old);
      EXPECT_EQ(marker[n - 1].toDouble(), old + 0.5);
      EXPECT_EQ(t[n - 1].toDouble(), c.retimed ? (n - 1) * 2 : (old - 1) * 5);
      const bool copy = std::count(c.noStamp.begin(), c.noStamp.end(), n) > 0;
      EXPECT_EQ(stamp[n - 1].toDouble() == 0, copy);  // no stamp reads as 0
      EXPECT_EQ(edit[n - 1].toInt(), std::count(c.edited.begin(), c.edited.end(), n) ? 255 : 0);
    }
  }
}

TEST_F(SetEditingTest, RowsInOneTableOnlyMoveAlongAndKeepTheirTime) {
  // Set 8 has no computed row, set 9 no sampled row: they are no sets, but
  // their rows move with the later sets and are not re-timed.
  makeProject(0, evenTimes(10, 5));
  execute(QStringLiteral("DELETE FROM \"ComputedValues\" WHERE \"Set\" = 8"));
  execute(QStringLiteral("DELETE FROM \"SampledValues\" WHERE \"Set\" = 9"));
  mark(3, 2);
  ASSERT_TRUE(DuplicateMarkedSets(3));
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(St().SetViewState.SetCount, 10);
  EXPECT_EQ(setNumbers(kSampled), std::vector<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12}));
  EXPECT_EQ(setNumbers(kComputed), std::vector<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12}));
  QList<int> t;
  for (const QVariant& v : column(kSampled, QStringLiteral("t"))) t << v.toInt();
  // Set 10 (the old 8) keeps 35 s; the others are 2 s apart by number.
  EXPECT_EQ(t, QList<int>({0, 2, 4, 6, 8, 10, 12, 14, 16, 35, 22}));

  mark(2, 3);
  ASSERT_TRUE(DeleteSetBlock(2));
  EXPECT_EQ(St().SetViewState.SetCount, 7);
  EXPECT_EQ(setNumbers(kSampled), std::vector<int>({1, 2, 3, 4, 5, 6, 7, 9}));
  EXPECT_EQ(setNumbers(kComputed), std::vector<int>({1, 2, 3, 4, 5, 6, 8, 9}));
  t.clear();
  for (const QVariant& v : column(kSampled, QStringLiteral("t"))) t << v.toInt();
  EXPECT_EQ(t, QList<int>({0, 2, 4, 6, 8, 10, 35, 16}));
  QList<double> u;
  for (const QVariant& v : column(kSampled, QStringLiteral("U sum"))) u << v.toDouble();
  EXPECT_EQ(u, QList<double>({201, 203, 204, 205, 206, 207, 208, 210}));
}

// A command that wrote the file leaves the count of what it holds behind:
// the next page takes it without counting, and it is the number a count of
// the file gives, also with holes in the set numbers and rows that stand in
// one table only.
TEST_F(SetEditingTest, CommandsLeaveTheCountOfTheFileTheyWrote) {
  const struct {
    const char* name;
    std::function<bool()> run;
  } cases[] = {
      {"duplicate", [this] { mark(2, 2); return DuplicateMarkedSets(2); }},
      {"delete", [this] { mark(2, 3); return DeleteSetBlock(2); }},
      {"retime", [] { return RecalcSetTimes(); }},
      {"resample", [] { return ResampleSets(); }},
      {"energy pass", [] { RecalcEnergiesAllSets(); return true; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(St().ProjectPath);
    makeProject(0, evenTimes(12, 5));
    execute(QStringLiteral("DELETE FROM \"ComputedValues\" WHERE \"Set\" = 8"));
    execute(QStringLiteral("DELETE FROM \"SampledValues\" WHERE \"Set\" = 9"));
    execute(QStringLiteral("DELETE FROM \"SampledValues\" WHERE \"Set\" = 11"));
    execute(QStringLiteral("DELETE FROM \"ComputedValues\" WHERE \"Set\" = 11"));
    ASSERT_TRUE(RefreshSetCountWhenChanged());
    ASSERT_EQ(St().SetViewState.SetCount, 9);
    ASSERT_TRUE(c.run());
    const int32_t counts = StoreOwn().SetCounts;
    const int32_t left = St().SetViewState.SetCount;
    St().SetViewState.SetCount = -1;
    EXPECT_EQ(RefreshSetCountWhenChanged(), left > 0);
    EXPECT_EQ(StoreOwn().SetCounts, counts);  // no count of the file
    EXPECT_EQ(St().SetViewState.SetCount, left);
    EXPECT_EQ(CountSets(), left);
    EXPECT_TRUE(boxes.shown.empty());
  }
}

// Another program that writes the file after a command has counted its
// sets (between the commit and the next page's look at the file, or between
// the count of a pass over all sets and the pass) makes the next page count
// again: the count the command left holds only while the file still carries
// the change counter of the command's own commit.
TEST_F(SetEditingTest, AWriteOfAnotherProgramAfterACommandsCountIsCounted) {
  auto addSet = [] {  // set 99 in both tables, through a connection of its own
    auto d = db::Database::open(St().ProjectPath);
    ASSERT_TRUE(d);
    for (const QString& table : {kSampled, kComputed})
      ASSERT_TRUE(d->execute(QStringLiteral("INSERT INTO %1 (\"Set\") VALUES (99)").arg(db::QuoteName(table))))
          << d->errorText().toStdString();
  };
  const struct {
    const char* name;
    bool pass;  // the write comes between the pass's count and the pass
    std::function<bool()> run;
  } cases[] = {
      {"duplicate", false, [this] { mark(2, 2); return DuplicateMarkedSets(2); }},
      {"delete", false, [this] { mark(2, 3); return DeleteSetBlock(2); }},
      {"interpolate", false, [this] { mark(4, 3); return InterpolateMarkedSets(); }},
      {"retime", false, [] { return RecalcSetTimes(); }},
      {"resample", false, [] { return ResampleSets(); }},
      {"energy pass", true, [] { RecalcEnergiesAllSets(); return true; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(St().ProjectPath);
    makeProject(0, evenTimes(12, 5));
    ASSERT_TRUE(RefreshSetCountWhenChanged());
    ProgressRecorder ui;
    St().SetViewState.ProgressThreshold = 1;
    if (c.pass)
      ui.onBegin = addSet;
    else
      db::SetStepHook([&](const char* step) {
        if (std::string(step) == "edit-committed") addSet();
      });
    SetUiBridge(&ui);
    const bool done = c.run();
    SetUiBridge(nullptr);
    db::SetStepHook({});
    ASSERT_TRUE(done);
    const int32_t left = St().SetViewState.SetCount;  // what the command counted
    ASSERT_GE(left, 1);
    const int32_t counts = StoreOwn().SetCounts;
    EXPECT_TRUE(RefreshSetCountWhenChanged());
    EXPECT_EQ(StoreOwn().SetCounts, counts + 1);
    EXPECT_EQ(St().SetViewState.SetCount, left + 1);
    EXPECT_TRUE(boxes.shown.empty());
  }
}

// The pages a command frees go back right after its commit, by commits of
// the program's own: the count the command took still holds after them, and
// the next page does not count again.
TEST_F(SetEditingTest, ACommandsCountHoldsAcrossTheUpkeepAfterIt) {
  makeProject(0, evenTimes(4000, 5));
  ASSERT_TRUE(RefreshSetCountWhenChanged());
  std::vector<std::string> steps;
  db::SetStepHook([&](const char* step) { steps.emplace_back(step); });
  mark(2, 3900);
  ASSERT_TRUE(DeleteSetBlock(2));
  db::SetStepHook({});
  ASSERT_NE(std::find(steps.begin(), steps.end(), std::string("compact")), steps.end());
  const int32_t counts = StoreOwn().SetCounts;
  EXPECT_TRUE(RefreshSetCountWhenChanged());
  EXPECT_EQ(StoreOwn().SetCounts, counts);
  EXPECT_EQ(St().SetViewState.SetCount, 100);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(SetEditingTest, RetimingRoundsLikeAStoredWholeNumber) {
  // t is a whole-number column: (n - 1) * Interval is rounded half to even,
  // a product a hair off a half counting as the half (0.7 * 45 is
  // 31.499999999999996 and gives 32, 1.1 * 55 is 60.50000000000001 and gives
  // 60).
  makeProject(2, evenTimes(60, 1));
  for (double interval : {0.5, 0.7, 1.1, 2.5, 1.0 / 3, 3600.0}) {
    SCOPED_TRACE(interval);
    St().Interval = interval;
    ASSERT_TRUE(RecalcSetTimes());
    const QVariantList t = column(kSampled, QStringLiteral("t"));
    ASSERT_EQ(t.size(), 60);
    for (int n = 1; n <= 60; ++n) {
      EXPECT_EQ(t[n - 1].typeId(), QMetaType::LongLong) << n;
      EXPECT_EQ(t[n - 1].toLongLong(), static_cast<qlonglong>(vb::RoundHalfEven((n - 1) * interval))) << n;
    }
  }
  EXPECT_TRUE(boxes.shown.empty());
  // A time past the whole-number range fails at the first set it reaches,
  // and nothing changes.
  const QByteArray before = fileBytes();
  St().Interval = 5e7;
  EXPECT_FALSE(RecalcSetTimes());
  EXPECT_EQ(fileBytes(), before);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(editBoxes(), 1);
  EXPECT_TRUE(boxes.lastText().endsWith(QStringLiteral("Der Wert 2150000000 liegt außerhalb des Bereichs einer ganzen Zahl.")))
      << boxes.lastText().toStdString();
}

TEST_F(SetEditingTest, BlockCommandsShowTheirProgressAboveTheThreshold) {
  makeProject(0, evenTimes(10, 5));
  for (int threshold : {9, 12}) {  // 10 sets, 12 after the copy
    SCOPED_TRACE(threshold);
    St().SetViewState.ProgressThreshold = threshold;
    St().SetViewState.SetCount = 0;  // the commands count the sets themselves
    for (const std::function<bool()>& run :
         {std::function<bool()>([this] { mark(3, 2); return DuplicateMarkedSets(3); }),
          std::function<bool()>([this] { mark(3, 2); return DeleteSetBlock(3); })}) {
      ProgressRecorder ui;
      SetUiBridge(&ui);
      ASSERT_TRUE(run());
      SetUiBridge(nullptr);
      const int shown = threshold < 10 ? 1 : 0;
      EXPECT_EQ(ui.begins, shown);
      EXPECT_EQ(ui.ends, shown);
      EXPECT_FALSE(ui.endedWithFileOpen);
      EXPECT_EQ(ui.values.size() >= 2, shown == 1);
      EXPECT_TRUE(std::is_sorted(ui.values.begin(), ui.values.end()));
    }
  }
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(SetEditingTest, InterpolationFillsTheBlockBetweenItsNeighbours) {
  makeProject(0, evenTimes(10, 1));
  // Set 7 far from the line through the others, so the steps are visible.
  execute(QStringLiteral("UPDATE \"SampledValues\" SET \"U sum\" = 303, \"I sum\" = 23, "
                         "\"f sum\" = 60.3, \"P sum\" = 1430 WHERE \"Set\" = 7"));
  mark(4, 3);
  ASSERT_TRUE(InterpolateMarkedSets());
  EXPECT_TRUE(boxes.shown.empty());
  // Set 3: U 203, I 13, f 50.3, P 1030; set 7: 303, 23, 60.3, 1430.
  const QVariantList u = column(kSampled, QStringLiteral("U sum")), i = column(kSampled, QStringLiteral("I sum")),
                     f = column(kSampled, QStringLiteral("f sum")), p = column(kSampled, QStringLiteral("P sum")),
                     t = column(kSampled, QStringLiteral("t")), e = column(kSampled, QStringLiteral("Edit")),
                     s = column(kComputed, QStringLiteral("S sum"));
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE(k);
    const int n = 3 + k;  // k quarters of the way
    EXPECT_NEAR(u[n - 1].toDouble(), 203 + 25 * k, 1e-9);
    EXPECT_NEAR(i[n - 1].toDouble(), 13 + 2.5 * k, 1e-9);
    EXPECT_NEAR(f[n - 1].toDouble(), 50.3 + 2.5 * k, 1e-9);
    EXPECT_NEAR(p[n - 1].toDouble(), 1030 + 100 * k, 1e-9);
    EXPECT_EQ(t[n - 1].toDouble(), n - 1);  // each keeps its own time
    EXPECT_EQ(e[n - 1].toInt(), 255);
    EXPECT_NEAR(s[n - 1].toDouble(), u[n - 1].toDouble() * i[n - 1].toDouble(), 1e-6);
  }
  for (int n : {3, 7, 8}) {
    EXPECT_EQ(e[n - 1].toInt(), 0);
    EXPECT_EQ(s[n - 1].toDouble(), n + 0.5);
  }
}

TEST_F(SetEditingTest, CommandsWithNothingToDoLeaveTheFileAlone) {
  struct Case {
    const char* name;
    int first, length;
    std::function<bool()> run;
  };
  const std::vector<Case> cases = {
      {"interpolate from set 1", 1, 3, InterpolateMarkedSets},
      {"interpolate up to the last set", 8, 3, InterpolateMarkedSets},
      {"interpolate past the last set", 9, 5, InterpolateMarkedSets},
      {"interpolate an empty block", 4, 0, InterpolateMarkedSets},
      {"duplicate past the last set", 9, 3, [] { return DuplicateMarkedSets(9); }},
      {"delete past the last set", 9, 3, [] { return DeleteSetBlock(9); }},
      {"delete an empty block", 4, 0, [] { return DeleteSetBlock(4); }},
  };
  makeProject(4, evenTimes(10, 5));
  const QByteArray before = fileBytes();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mark(c.first, c.length);
    EXPECT_TRUE(c.run());
    EXPECT_EQ(fileBytes(), before);
  }
  EXPECT_TRUE(boxes.shown.empty());
}

// -------------------------------------------------------------- resampling

TEST_F(SetEditingTest, ResamplingLaysTheSeriesOnTheNewGrid) {
  // t = 0, 2, ..., 100 with U sum = 200 + n, so U is 201 + t / 2 throughout.
  makeProject(0, evenTimes(51, 2));
  execute(QStringLiteral("CREATE TABLE \"SimulatedValues\" (\"Set\" INTEGER)"));
  St().Interval = 3;
  ASSERT_TRUE(ResampleSets());
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(St().SetViewState.SetCount, 34);
  std::vector<int> expected;
  for (int n = 1; n <= 34; ++n) expected.push_back(n);
  EXPECT_EQ(setNumbers(kSampled), expected);
  EXPECT_EQ(setNumbers(kComputed), expected);
  const QVariantList u = column(kSampled, QStringLiteral("U sum")), t = column(kSampled, QStringLiteral("t")),
                     e = column(kSampled, QStringLiteral("Edit")), stamp = column(kSampled, QStringLiteral("Time"));
  for (int n = 1; n <= 34; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(t[n - 1].toInt(), 3 * (n - 1));
    EXPECT_NEAR(u[n - 1].toDouble(), 201 + 1.5 * (n - 1), 1e-9);
    EXPECT_EQ(e[n - 1].toInt(), 255);
    EXPECT_EQ(stamp[n - 1].toDouble(), 0);
  }
  EXPECT_FALSE(tableExists(QStringLiteral("Temp")));
  EXPECT_FALSE(tableExists(QStringLiteral("SimulatedValues")));
  EXPECT_FALSE(St().ProjectFileInfo.MeasureDurationText.isEmpty());
}

TEST_F(SetEditingTest, ResamplingStopsWhenTheOldSetsAreUsedUp) {
  // A series that starts at t = 5 (its first sets deleted, times kept): the
  // count Int(t_last / Interval) + 1 = 5 is more than the grid from 5 to 20
  // holds, so the last target lies past the last old set.
  std::vector<double> times;
  for (int s = 5; s <= 20; ++s) times.push_back(s);
  makeProject(4, times);
  St().SetViewState.ProgressThreshold = 10;  // the progress display is shown
  ProgressRecorder ui;
  SetUiBridge(&ui);
  // The copy of the old series lies beside the project file, in the
  // connection's temporary store, never in the file itself.
  int copyInFile = 0, copyAside = 0;
  ui.onSet = [&] {
    auto count = [](const char* schema) {
      auto q = St().ProjectDb->prepareUncached(
          QStringLiteral("SELECT count(*) FROM %1.sqlite_master WHERE name = 'Temp'").arg(QLatin1String(schema)));
      return q && q->next() ? q->value(0).toInt() : -1;
    };
    copyInFile += count("main");
    copyAside += count("temp");
  };
  St().Interval = 5;
  ASSERT_TRUE(ResampleSets());
  EXPECT_EQ(copyInFile, 0);
  EXPECT_GT(copyAside, 0);
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(St().SetViewState.SetCount, 4);
  QList<int> t;
  for (const QVariant& v : column(kSampled, QStringLiteral("t"))) t << v.toInt();
  EXPECT_EQ(t, QList<int>({5, 10, 15, 20}));
  EXPECT_EQ(column(kSampled, QStringLiteral("U sum")).last().toDouble(), 216);
  EXPECT_EQ(ui.begins, 1);
  EXPECT_EQ(ui.ends, 1);
  EXPECT_FALSE(ui.endedWithFileOpen);  // the redraw it brings reads a closed, finished file
  EXPECT_FALSE(tableExists(QStringLiteral("Temp")));
}

// Times 0 .. 72 s with uneven steps of 1 to 4 s (41 sets).
std::vector<double> UnevenTimes() {
  const int steps[] = {1, 2, 1, 3, 1, 1, 2, 4, 1, 2};
  std::vector<double> t = {0};
  for (int i = 0; i < 40; ++i) t.push_back(t.back() + steps[i % 10]);
  return t;
}

TEST_F(SetEditingTest, ResamplingStoresWhatThePlainWalkStores) {
  struct Case {
    const char* name;
    int conf;
    std::vector<double> times;
    double interval;
    int count;            // new sets
    const char* change;   // a statement on the project before, or null
  };
  std::vector<double> late;  // from t = 5 on: the walk runs out of old sets
  for (int s = 5; s <= 24; ++s) late.push_back(s);
  const std::vector<Case> cases = {
      {"3 s, the last old set on the grid", 0, UnevenTimes(), 3, 25, nullptr},
      {"7 s, the last old set between two grid points", 4, UnevenTimes(), 7, 11, nullptr},
      {"0.5 s, more sets than before", 0, UnevenTimes(), 0.5, 145, nullptr},
      {"0.7 s, new times rounded as stored", 1, UnevenTimes(), 0.7, 103, nullptr},
      {"2.5 s, voltages only", 6, UnevenTimes(), 2.5, 29, nullptr},
      {"4 s, machine configuration", 2, UnevenTimes(), 4, 19, nullptr},
      {"the grid runs past the last old set", 0, late, 5, 4, nullptr},
      {"one set", 0, {0}, 2, 1, nullptr},
      {"an interval longer than the series", 0, UnevenTimes(), 100, 1, nullptr},
      {"times with fractions and one that goes back", 0, UnevenTimes(), 1.5, 49,
       "UPDATE \"SampledValues\" SET \"t\" = CASE WHEN \"Set\" = 20 THEN 3 ELSE \"t\" + 0.25 END "
       "WHERE \"Set\" % 4 = 0"},
      {"a set in one table only", 4, UnevenTimes(), 2, 37, "DELETE FROM \"ComputedValues\" WHERE \"Set\" = 9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString file = path(QStringLiteral("P.MDB")), reference = path(QStringLiteral("REF.MDB"));
    QFile::remove(file);
    QFile::remove(reference);
    St().ProjectPath = file;
    St().Interval = c.interval;
    makeProject(c.conf, c.times, {2, 3, 17, 30});
    if (c.change) execute(QString::fromLatin1(c.change));
    ASSERT_TRUE(QFile::copy(file, reference));

    St().ProjectPath = reference;
    ASSERT_TRUE(ReferenceResample());
    St().ProjectPath = file;
    St().SetViewState.SetBuffer = SetRecord();
    ASSERT_TRUE(ResampleSets());
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(St().SetViewState.SetCount, c.count);
    for (const QString& table : {kSampled, kComputed}) {
      const std::vector<std::string> got = DumpRows(file, table), want = DumpRows(reference, table);
      EXPECT_EQ(got.size(), static_cast<size_t>(c.count)) << table.toStdString();
      ASSERT_EQ(got.size(), want.size()) << table.toStdString();
      for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], want[i]) << table.toStdString() << " set " << i + 1;
    }
    EXPECT_FALSE(tableExists(QStringLiteral("Temp")));
  }
}

// ---------------------------------------------------------- failure in the middle

TEST_F(SetEditingTest, FailureHalfWayLeavesTheFileAsItWasWithOneMessage) {
  struct Case {
    const char* name;
    int conf;
    const char* trigger;  // makes one step in the middle fail
    std::function<bool()> run;
  };
  auto dup = [this] { mark(3, 2); return DuplicateMarkedSets(3); };
  auto del = [this] { mark(3, 2); return DeleteSetBlock(3); };
  const std::vector<Case> cases = {
      {"duplicate: renumbering of the computed values", 0,
       "BEFORE INSERT ON \"ComputedValues\" WHEN NEW.\"Set\" = 8", dup},
      {"duplicate: the copy's time stamp", 4, "BEFORE UPDATE OF \"Time\" ON \"SampledValues\" WHEN NEW.\"Set\" = 4",
       dup},
      {"duplicate: re-timing", 0, "BEFORE UPDATE OF \"t\" ON \"SampledValues\" WHEN NEW.\"Set\" = 11", dup},
      {"delete: renumbering", 4, "BEFORE INSERT ON \"ComputedValues\" WHEN NEW.\"Set\" = 6", del},
      {"delete: the rows left at the end", 4, "BEFORE DELETE ON \"ComputedValues\" WHEN OLD.\"Set\" = 10", del},
      {"delete: re-timing", 1, "BEFORE UPDATE OF \"t\" ON \"SampledValues\" WHEN NEW.\"Set\" = 7", del},
      {"interpolate: the second set of the block", 0,
       "BEFORE UPDATE ON \"SampledValues\" WHEN NEW.\"Set\" = 5",
       [this] { mark(4, 3); return InterpolateMarkedSets(); }},
      {"retime", 0, "BEFORE UPDATE OF \"t\" ON \"SampledValues\" WHEN NEW.\"Set\" = 5", RecalcSetTimes},
      {"resample: a new set", 2, "BEFORE INSERT ON \"SampledValues\" WHEN NEW.\"Set\" = 3",
       [] { St().Interval = 3; return ResampleSets(); }},
      {"default set", 0, "BEFORE INSERT ON \"ComputedValues\"", [] { return AppendDefaultSet(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(St().ProjectPath);
    boxes.clear();
    St().ErrorCounters.DbErrorCount = 0;
    St().Interval = 2;
    makeProject(c.conf, c.name == std::string("default set") ? std::vector<double>{} : evenTimes(10, 5));
    execute(QStringLiteral("CREATE TRIGGER Fault %1 BEGIN SELECT RAISE(ABORT, 'Testfehler'); END")
                .arg(QLatin1String(c.trigger)));
    const QByteArray before = fileBytes();
    EXPECT_FALSE(c.run());
    EXPECT_EQ(fileBytes(), before);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.lastText().toStdString(), (QStringLiteral("Kann Datei nicht bearbeiten!\r") + St().ProjectPath +
                                    QStringLiteral("\rTestfehler.")).toStdString());
    EXPECT_EQ(St().ErrorCounters.DbErrorCount, 1);
    EXPECT_EQ(St().ProjectDb, nullptr);
  }
}

TEST_F(SetEditingTest, ResamplingOverAnUnreadableSetFailsOnceAndLeavesTheFile) {
  // Set 30 has no U sum: the walk reaches it half way, after new sets were
  // written.
  makeProject(0, UnevenTimes());
  execute(QStringLiteral("UPDATE \"SampledValues\" SET \"U sum\" = NULL WHERE \"Set\" = 30"));
  const QByteArray before = fileBytes();
  St().Interval = 0.5;
  EXPECT_FALSE(ResampleSets());
  EXPECT_EQ(fileBytes(), before);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(editBoxes(), 1);
  EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("U sum"))) << boxes.lastText().toStdString();
  EXPECT_EQ(St().ErrorCounters.DbErrorCount, 1);
  EXPECT_FALSE(tableExists(QStringLiteral("Temp")));

  // A copy left over from an earlier run is replaced and goes at the end.
  execute(QStringLiteral("UPDATE \"SampledValues\" SET \"U sum\" = 230 WHERE \"Set\" = 30"));
  execute(QStringLiteral("CREATE TABLE \"Temp\" (\"x\" TEXT)"));
  boxes.clear();
  ASSERT_TRUE(ResampleSets());
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(St().SetViewState.SetCount, 145);
  EXPECT_FALSE(tableExists(QStringLiteral("Temp")));
}

// The system's temporary folder without room for the copy of the old
// series: the message names that folder and the room the copy takes there
// (about the size of the value tables), not the project's disk, which has
// room; the file is left as it was, and with room again the command goes
// through.
TEST_F(SetEditingTest, ResamplingWithAFullTemporaryFolderNamesThatFolder) {
  makeProject(4, evenTimes(3000, 1));
  const QByteArray before = fileBytes();
  const qint64 megabytes = (before.size() + 999999) / 1000000;
  St().Interval = 3;
  db::SetTempStoreLimit(256 * 1024);
  const bool done = ResampleSets();
  db::SetTempStoreLimit(0);
  EXPECT_FALSE(done);
  EXPECT_EQ(fileBytes(), before);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.lastText().toStdString(),
            (QStringLiteral("Kann Datei nicht bearbeiten!\r") + St().ProjectPath +
             QStringLiteral("\rDer temporäre Ordner ") + QDir::toNativeSeparators(db::TempFolder()) +
             QStringLiteral(" ist voll. Das Neuberechnen der Datensätze legt dort vorübergehend eine Kopie der "
                            "Messwerte ab und braucht etwa so viel Platz wie die Wertetabellen des Projekts, rund ") +
             QString::number(megabytes) + QStringLiteral(" MB. Die Datensätze sind unverändert."))
                .toStdString());
  EXPECT_GE(megabytes, 2);
  EXPECT_EQ(St().ErrorCounters.DbErrorCount, 1);
  EXPECT_EQ(St().ProjectDb, nullptr);
  EXPECT_FALSE(tableExists(QStringLiteral("Temp")));

  boxes.clear();
  ASSERT_TRUE(ResampleSets());
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(St().SetViewState.SetCount, 1000);
}

TEST_F(SetEditingTest, ReadOnlyFileIsLeftAsItWas) {
  if (geteuid() == 0) GTEST_SKIP() << "the superuser writes to read-only files";
  makeProject(0, evenTimes(10, 5));
  ASSERT_TRUE(QFile::setPermissions(St().ProjectPath, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
  const QByteArray before = fileBytes();
  mark(3, 2);
  EXPECT_FALSE(DeleteSetBlock(3));
  EXPECT_EQ(fileBytes(), before);
  EXPECT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(editBoxes(), 1) << boxes.lastText().toStdString();
  St().Interval = 3;
  boxes.clear();
  EXPECT_FALSE(ResampleSets());
  EXPECT_EQ(fileBytes(), before);
  EXPECT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(editBoxes(), 1) << boxes.lastText().toStdString();
}

}  // namespace

}  // namespace set_editing_test_file
