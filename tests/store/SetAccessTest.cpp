// Reading and writing one set, column by column for every configuration, on
// real project files.
#include "store/SetAccess.h"

#include <QFile>
#include <QStringList>
#include <cmath>
#include <vector>

#include "core/LangText.h"
#include "store/AppendSets.h"
#include "store/ProjectDb.h"
#include "support/TestEnv.h"
#include "store/StoreInternal.h"

// This file's names, kept apart from those of the other test files.
namespace set_access_test_file {

namespace {

const double kSentinel = -7.25;

// Every double field of the record, by column name.
const QStringList kAllDoubleColumns = {
    "U sum", "U 1", "U 2", "U 3", "I sum", "I 1", "I 2", "I 3", "I N", "f sum", "P sum", "P 1",
    "P 2", "P 3", "S sum", "S 1", "S 2", "S 3", "Q sum", "Q 1", "Q 2", "Q 3", "cosphi sum",
    "cosphi 1", "cosphi 2", "cosphi 3", "phi sum", "phi 1", "phi 2", "phi 3", "t", "n", "M",
    "Pmech", "eta", "Wp", "Wp+", "Wp-", "Wq", "Wp abs", "Wp+ abs", "Wp- abs", "Wq abs",
    "Wq+ abs", "Wq- abs", "Wp rel", "Wp+ rel", "Wp- rel", "Wq rel", "Wq+ rel", "Wq- rel"};

void FillRecord(SetRecord& rec, double value) {
  for (const QString& c : kAllDoubleColumns) {
    QString err;
    ASSERT_TRUE(SetFieldFromValue(rec, c, value, &err)) << c.toStdString();
  }
}

class SetAccessTest : public KorvTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    SetDefaultTexts();
    St().iNetConfIndex = static_cast<int16_t>(GetParam());
    St().ProjectPath = path(QStringLiteral("P.MDB"));
    ASSERT_TRUE(CreateProjectDb(St().ProjectPath));
    ASSERT_TRUE(OpenProjectDbChecked());
  }
  void TearDown() override {
    if (St().ProjectDb) CloseProjectDbChecked();
    KorvTest::TearDown();
  }
  SetRecord& buf() { return St().SetViewState.SetBuffer; }
  int conf() const { return GetParam(); }

  // The value every column of set s gets when the test writes it directly.
  static double ColumnValue(int s, int columnIndex) { return s * 1000 + columnIndex + 0.5; }

  // Writes set s straight into both tables: each column its own value; t
  // whole, Edit 0, Method "V", Time a fixed stamp (none when withTime false).
  void insertDirect(int s, bool withTime = true) {
    db::NamedValues sampled, computed;
    int i = 0;
    auto fill = [&](const ColumnList& cols, db::NamedValues* out) {
      for (const auto& [name, type] : cols) {
        ++i;
        if (name == u"Set") out->append({name, s});
        else if (name == u"Time") out->append({name, withTime ? QVariant(46000.5) : QVariant()});
        else if (name == u"t") out->append({name, s * 10});
        else if (name == u"Edit") out->append({name, 0});
        else if (name == u"Method") out->append({name, QStringLiteral("V")});
        else out->append({name, ColumnValue(s, i)});
      }
    };
    fill(SampledColumns(conf()), &sampled);
    fill(ComputedColumns(conf()), &computed);
    ASSERT_TRUE(InsertSetRows(sampled, computed)) << StoreOwn().DbErrorText.toStdString();
  }
  // The stored value of a column of set s.
  QVariant stored(int s, const QString& column) {
    const bool inSampled = [&] {
      for (const auto& c : SampledColumns(conf()))
        if (c.first == column) return true;
      return false;
    }();
    auto q = St().ProjectDb->prepareUncached(
        QStringLiteral("SELECT %1 FROM %2 WHERE \"Set\" = ?")
            .arg(db::QuoteName(column), inSampled ? "\"SampledValues\"" : "\"ComputedValues\""));
    EXPECT_TRUE(q);
    q->bind(1, s);
    EXPECT_TRUE(q->next()) << column.toStdString();
    return q->value(0);
  }
  QStringList tableColumns() {
    QStringList out;
    for (const auto& c : SampledColumns(conf()) + ComputedColumns(conf())) out << c.first;
    return out;
  }
};

// A field the configuration does not store holds nothing of the set read
// before: it is 0, the method letter empty.
TEST_P(SetAccessTest, ReadsEveryColumnOfTheConfigurationAndClearsTheRest) {
  insertDirect(1);
  insertDirect(2, false);
  FillRecord(buf(), kSentinel);
  buf().Method = QStringLiteral("unchanged");
  buf().Edit = 99;

  ASSERT_TRUE(ReadSet(2));
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(St().SetViewState.LastReadSet, 2);
  EXPECT_EQ(St().CurrentSetTimeText, QString());  // no time stamp
  const QStringList cols = tableColumns();
  for (const QString& c : kAllDoubleColumns) {
    const double got = SetFieldValue(buf(), c).toDouble();
    if (c == u"t")
      EXPECT_EQ(got, 20.0);
    else if (cols.contains(c))
      EXPECT_EQ(got, stored(2, c).toDouble()) << c.toStdString();
    else
      EXPECT_EQ(got, 0.0) << c.toStdString() << " is not a column of " << conf();
  }
  EXPECT_EQ(buf().Edit, 0);
  EXPECT_EQ(buf().Method, cols.contains("Method") ? QStringLiteral("V") : QString());

  ASSERT_TRUE(ReadSet(1));
  EXPECT_FALSE(St().CurrentSetTimeText.isEmpty());
  EXPECT_EQ(buf().U_sum, stored(1, "U sum").toDouble());
}

TEST_P(SetAccessTest, UpdateWritesItsColumnsAndLeavesTheOthers) {
  insertDirect(1);
  insertDirect(2);
  ASSERT_TRUE(ReadSet(1));
  St().EvaluationValid = 1;
  FillRecord(buf(), 777.0);
  buf().t = 2.5;  // goes into the whole-number column, half to even
  buf().Edit = 255;
  buf().Method = QStringLiteral("P");

  ASSERT_TRUE(UpdateSet(1));
  EXPECT_EQ(St().EvaluationValid, 0);
  EXPECT_TRUE(boxes.shown.empty());

  QStringList written = {"U sum", "f sum", "t", "Edit"};
  const int c = conf();
  if (c == 6) written << "U 1" << "U 2" << "U 3";
  else written << "I sum" << "P sum" << "phi sum" << "Q sum" << "S sum" << "cosphi sum";
  if (c <= 2) written << "Wp" << "Wp+" << "Wp-" << "Wq";
  if (c == 2 || c == 5) written << "n" << "M" << "Pmech" << "eta" << "Method";

  int index = 0;
  for (const auto& list : {SampledColumns(c), ComputedColumns(c)})
    for (const auto& [name, type] : list) {
      ++index;
      if (name == u"Set") continue;
      const QVariant v = stored(1, name);
      if (name == u"t") EXPECT_EQ(v.toLongLong(), 2);
      else if (name == u"Edit") EXPECT_EQ(v.toInt(), 255);
      else if (name == u"Method") EXPECT_EQ(v.toString(), "P");
      else if (name == u"Time") EXPECT_EQ(v.toDouble(), 46000.5);
      else if (written.contains(name)) EXPECT_EQ(v.toDouble(), 777.0) << name.toStdString();
      else EXPECT_EQ(v.toDouble(), ColumnValue(1, index)) << name.toStdString() << " was overwritten";
    }
  // The other set is untouched.
  EXPECT_EQ(stored(2, "U sum").toDouble(), ColumnValue(2, 3));

  // Read back, write again unchanged: the same values.
  ASSERT_TRUE(ReadSet(1));
  EXPECT_EQ(buf().t, 2.0);
  const SetRecord before = buf();
  ASSERT_TRUE(UpdateSet(1));
  ASSERT_TRUE(ReadSet(1));
  for (const QString& col : kAllDoubleColumns)
    EXPECT_EQ(SetFieldValue(buf(), col), SetFieldValue(before, col)) << col.toStdString();
}

TEST_P(SetAccessTest, ReadsTheTransientCopy) {
  insertDirect(1);
  insertDirect(3);
  // The copy that resampling makes: the joined tables with both keys renamed.
  QStringList select;
  for (const auto& c : SampledColumns(conf()))
    select << (c.first == u"Set" ? QStringLiteral("SampledValues.\"Set\" AS SampledValues_Set")
                                 : QStringLiteral("SampledValues.%1").arg(db::QuoteName(c.first)));
  for (const auto& c : ComputedColumns(conf()))
    select << (c.first == u"Set" ? QStringLiteral("ComputedValues.\"Set\" AS ComputedValues_Set")
                                 : QStringLiteral("ComputedValues.%1").arg(db::QuoteName(c.first)));
  ASSERT_TRUE(St().ProjectDb->selectInto(
      "Temp", QStringLiteral("SELECT %1 FROM \"SampledValues\" INNER JOIN \"ComputedValues\" ON "
                             "SampledValues.\"Set\" = ComputedValues.\"Set\"")
                  .arg(select.join(", "))));
  // Change the value tables afterwards: the read must come from the copy.
  ASSERT_TRUE(St().ProjectDb->execute("UPDATE \"SampledValues\" SET \"U sum\" = 1"));
  ASSERT_TRUE(ReadSet(3, true));
  EXPECT_EQ(buf().U_sum, ColumnValue(3, 3));
  EXPECT_EQ(buf().t, 30.0);
  EXPECT_EQ(St().SetViewState.LastReadSet, 3);
  EXPECT_FALSE(ReadSet(2, true));
}

TEST_P(SetAccessTest, MissingSetIsSkippedByReadAndRefusedByUpdate) {
  insertDirect(1);
  ASSERT_TRUE(ReadSet(1));
  const SetRecord before = buf();
  const QString timeText = St().CurrentSetTimeText;

  EXPECT_FALSE(ReadSet(5));
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(St().SetViewState.LastReadSet, 1);
  EXPECT_EQ(St().CurrentSetTimeText, timeText);
  EXPECT_EQ(buf().U_sum, before.U_sum);
  EXPECT_EQ(St().ErrorCounters.DbErrorCount, 0);

  St().EvaluationValid = 1;
  EXPECT_FALSE(UpdateSet(5));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(boxes.lastText().startsWith(QStringLiteral("Kann Datei nicht schreiben!\r")));
  EXPECT_TRUE(boxes.lastText().endsWith(u'.'));
  EXPECT_EQ(St().ErrorCounters.DbErrorCount, 1);
  EXPECT_EQ(St().EvaluationValid, 1);
}

TEST_P(SetAccessTest, UpdateRefusesAValueThatIsNotFiniteAndTheSetStaysReadable) {
  insertDirect(1);
  ASSERT_TRUE(ReadSet(1));
  const SetRecord before = buf();
  St().EvaluationValid = 1;
  int failures = 0;
  for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
    SCOPED_TRACE(bad);
    buf() = before;
    buf().U_1 = 5;  // written in configuration 6 only
    buf().f_sum = bad;
    EXPECT_FALSE(UpdateSet(1));
    EXPECT_EQ(boxes.lastText(),
              QStringLiteral("Kann Datei nicht schreiben!\r") + St().ProjectPath +
                  QStringLiteral("\rDer Wert der Spalte \"f sum\" ist keine endliche Zahl."));
    EXPECT_EQ(St().ErrorCounters.DbErrorCount, ++failures);
  }
  EXPECT_EQ(St().EvaluationValid, 1);
  // Nothing of the set was stored, and it reads as before.
  boxes.clear();
  buf() = before;
  ASSERT_TRUE(ReadSet(1));
  EXPECT_TRUE(boxes.shown.empty());
  for (const QString& c : kAllDoubleColumns)
    EXPECT_EQ(SetFieldValue(buf(), c), SetFieldValue(before, c)) << c.toStdString();
}

TEST_P(SetAccessTest, ReadScopeReadsTheSameAndEndsItsTransaction) {
  insertDirect(1);
  insertDirect(2);
  {
    SetReadScope scope;
    EXPECT_TRUE(St().ProjectDb->inTransaction());
    ASSERT_TRUE(ReadSet(2));
    EXPECT_EQ(buf().U_sum, ColumnValue(2, 3));
    EXPECT_FALSE(ReadSet(3));
    ASSERT_TRUE(ReadSet(1));
    EXPECT_EQ(buf().U_sum, ColumnValue(1, 3));
  }
  EXPECT_FALSE(St().ProjectDb->inTransaction());
  EXPECT_TRUE(boxes.shown.empty());
}

// A pass reads what ReadSet reads, field for field and with the time text,
// into its own record; the shown set stays in the buffer. A set without a row
// leaves the pass's record as it stood.
TEST_P(SetAccessTest, PassReaderReadsWhatReadSetReadsAndLeavesTheBuffer) {
  insertDirect(1);
  insertDirect(2, false);
  insertDirect(4);
  struct Read {
    SetRecord rec;
    QString time;
  };
  std::vector<Read> expected;
  for (int n : {1, 2, 4}) {
    ASSERT_TRUE(ReadSet(n));
    expected.push_back({buf(), St().CurrentSetTimeText});
  }
  ASSERT_FALSE(expected[0].time.isEmpty());

  FillRecord(buf(), kSentinel);
  buf().Method = QStringLiteral("shown");
  St().SetViewState.LastReadSet = 77;
  St().CurrentSetTimeText = QStringLiteral("shown time");
  const SetRecord shown = buf();
  {
    SetPassReader pass;
    EXPECT_EQ(pass.lastRead(), 0);
    size_t k = 0;
    for (int n : {1, 2, 3, 4, 2}) {
      if (n == 3) {
        EXPECT_FALSE(pass.read(n));
        EXPECT_EQ(pass.lastRead(), 2);
        EXPECT_EQ(pass.record().U_sum, expected[1].rec.U_sum);
        continue;
      }
      ASSERT_TRUE(pass.read(n)) << n;
      const Read& want = expected[k < 3 ? k++ : 1];
      EXPECT_EQ(pass.lastRead(), n);
      EXPECT_EQ(pass.timeText(), want.time) << n;
      EXPECT_EQ(pass.record().Method, want.rec.Method) << n;
      EXPECT_EQ(pass.record().Edit, want.rec.Edit) << n;
      for (const QString& c : kAllDoubleColumns)
        EXPECT_EQ(SetFieldValue(pass.record(), c), SetFieldValue(want.rec, c)) << n << ' ' << c.toStdString();
    }
  }
  for (const QString& c : kAllDoubleColumns) EXPECT_EQ(SetFieldValue(buf(), c), SetFieldValue(shown, c));
  EXPECT_EQ(buf().Method, QStringLiteral("shown"));
  EXPECT_EQ(St().SetViewState.LastReadSet, 77);
  EXPECT_EQ(St().CurrentSetTimeText, QStringLiteral("shown time"));
  EXPECT_TRUE(boxes.shown.empty());
}

// A pass that draws a few quantities reads only their columns: the same
// values and time text as a whole read, every other field 0, and a column it
// does not look at may be broken.
TEST_P(SetAccessTest, NarrowPassReaderReadsOnlyItsFields) {
  insertDirect(1);
  insertDirect(2);
  std::vector<SetRecord> whole;
  std::vector<QString> times;
  for (int n : {1, 2}) {
    ASSERT_TRUE(ReadSet(n));
    whole.push_back(buf());
    times.push_back(St().CurrentSetTimeText);
  }
  ASSERT_TRUE(St().ProjectDb->execute(QStringLiteral("UPDATE \"SampledValues\" SET \"f sum\" = NULL WHERE \"Set\" = 2")));
  SetPassReader pass({&SetRecord::U_sum, &SetRecord::t});
  for (int n : {1, 2}) {
    ASSERT_TRUE(pass.read(n)) << n;
    const SetRecord& want = whole[size_t(n - 1)];
    EXPECT_EQ(pass.record().U_sum, want.U_sum) << n;
    EXPECT_EQ(pass.record().t, want.t) << n;
    EXPECT_EQ(pass.timeText(), times[size_t(n - 1)]) << n;
    for (const QString& c : kAllDoubleColumns)
      if (c != u"U sum" && c != u"t") {
        EXPECT_EQ(SetFieldValue(pass.record(), c).toDouble(), 0) << n << ' ' << c.toStdString();
      }
    EXPECT_TRUE(pass.record().Method.isEmpty());
  }
  EXPECT_TRUE(boxes.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Configurations, SetAccessTest, ::testing::Range(0, 7));

class SetAccessFailures : public KorvTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    SetDefaultTexts();
    St().ProjectPath = path(QStringLiteral("P.MDB"));
    ASSERT_TRUE(CreateProjectDb(St().ProjectPath));
  }
};

TEST_F(SetAccessFailures, ClosedDatabaseIsReportedByEveryOperation) {
  EXPECT_FALSE(ReadSet(1));
  EXPECT_TRUE(boxes.lastText().startsWith(QStringLiteral("Kann Datei nicht lesen!\r")));
  EXPECT_FALSE(UpdateSet(1));
  EXPECT_TRUE(boxes.lastText().startsWith(QStringLiteral("Kann Datei nicht schreiben!\r")));
  EXPECT_FALSE(OpenValuesRecordset());
  EXPECT_TRUE(boxes.lastText().startsWith(QStringLiteral("Kann Datei nicht schreiben!\r")));
  EXPECT_EQ(St().ErrorCounters.DbErrorCount, 3);
  EXPECT_FALSE(St().AllSetsRecordset.open);
}

TEST_F(SetAccessFailures, EmptyColumnStopsTheReadThere) {
  ASSERT_TRUE(OpenProjectDbChecked());
  // Set 1 with every column empty but U sum.
  ASSERT_TRUE(InsertSetRows({{"Set", 1}, {"U sum", 230.0}}, {{"Set", 1}}));
  St().SetViewState.SetBuffer.U_sum = 1;
  St().SetViewState.SetBuffer.I_sum = 2;
  EXPECT_FALSE(ReadSet(1));
  EXPECT_EQ(boxes.lastText(), QStringLiteral("Kann Datei nicht lesen!\r") + St().ProjectPath +
                                    QStringLiteral("\rDie Spalte \"I sum\" enthält keinen Wert."));
  EXPECT_EQ(St().ErrorCounters.DbErrorCount, 1);
  EXPECT_EQ(St().SetViewState.SetBuffer.U_sum, 230.0);  // read before the failure
  EXPECT_EQ(St().SetViewState.SetBuffer.I_sum, 0.0);    // nothing of the set before
  EXPECT_EQ(St().SetViewState.LastReadSet, 1);
  CloseProjectDbChecked();
}

// A set that fails half-way leaves the pass's record as the set before left
// it; the failure is reported once, as the pass ends.
TEST_F(SetAccessFailures, FailingSetLeavesThePassRecordAsItStood) {
  ASSERT_TRUE(OpenProjectDbChecked() && OpenValuesRecordset());
  SetRecord& b = St().SetViewState.SetBuffer;
  b.U_sum = 400;
  b.I_sum = 7;
  ASSERT_TRUE(AppendEditedSet(1));
  ASSERT_TRUE(InsertSetRows({{"Set", 2}, {"U sum", 230.0}}, {{"Set", 2}}));  // I sum empty
  b.U_sum = 1;
  {
    SetPassReader pass;
    ASSERT_TRUE(pass.read(1));
    EXPECT_FALSE(pass.read(2));
    EXPECT_EQ(pass.record().U_sum, 400.0);
    EXPECT_EQ(pass.record().I_sum, 7.0);
    EXPECT_EQ(pass.lastRead(), 1);
    EXPECT_TRUE(boxes.shown.empty());
  }
  EXPECT_EQ(boxes.lastText(), QStringLiteral("Kann Datei nicht lesen!\r") + St().ProjectPath +
                                    QStringLiteral("\rDie Spalte \"I sum\" enthält keinen Wert."));
  EXPECT_EQ(St().ErrorCounters.DbErrorCount, 1);
  EXPECT_EQ(b.U_sum, 1.0);
  CloseProjectDbChecked();
}

TEST_F(SetAccessFailures, RefusedValueStoresNothingOfTheSet) {
  St().iNetConfIndex = 2;  // a configuration-2 file
  QFile::remove(St().ProjectPath);
  ASSERT_TRUE(CreateProjectDb(St().ProjectPath));
  ASSERT_TRUE(OpenProjectDbChecked());
  SetRecord& b = St().SetViewState.SetBuffer;
  b.U_sum = 400;
  b.Method = QStringLiteral("V");
  ASSERT_TRUE(InsertSetRows({{"Set", 1}, {"U sum", 1.0}, {"I sum", 1.0}, {"f sum", 1.0},
                             {"P sum", 1.0}, {"phi sum", 1.0}, {"t", 0}, {"Edit", 0}},
                            {{"Set", 1}, {"Method", "P"}}));
  b.Method = QString(300, u'x');  // longer than the column holds
  EXPECT_FALSE(UpdateSet(1));
  EXPECT_EQ(St().ErrorCounters.DbErrorCount, 1);
  auto q = St().ProjectDb->prepareUncached("SELECT \"U sum\" FROM \"SampledValues\" WHERE \"Set\" = 1");
  ASSERT_TRUE(q && q->next());
  EXPECT_EQ(q->value(0).toDouble(), 1.0);  // the sampled row was not changed either
  CloseProjectDbChecked();
}

}  // namespace

}  // namespace set_access_test_file
