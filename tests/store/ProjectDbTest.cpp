// Project database files: tables per configuration, open/close with reports,
// counting sets and the delete question.
#include "store/ProjectDb.h"

#include <QFile>
#include <functional>

#include "core/LangText.h"
#include "support/TestEnv.h"
#include "store/StoreInternal.h"

// This file's names, kept apart from those of the other test files.
namespace project_db_test_file {

namespace {

// Exercises the project database routines against real SQLite files, from creating the tables to
// asking before a delete. Each test works through the shared state St(): ProjectPath names the
// file, iNetConfIndex picks the columns, and ProjectDb holds the open connection. Creating a file
// leaves it closed, so a test opens it before inserting and closes it afterwards. Results are
// judged by return values, by the columns read back over a separate connection, and by two traces
// of failure: the recorded message boxes and DbErrorCount.
class ProjectDbTest : public KorvTest {
 protected:
  // The base class is set up first, because the texts and the path are then placed in the state.
  // No file is created here, so each test decides whether one exists.
  void SetUp() override {
    KorvTest::SetUp();
    SetDefaultTexts();
    St().ProjectPath = path(QStringLiteral("PROJECT1.MDB"));
  }
  // Column names and declared types of a table in the project file.
  QStringList columnsOf(const QString& table) {
    QStringList out;
    auto d = db::Database::open(St().ProjectPath);
    EXPECT_TRUE(d);
    if (!d) return out;
    auto st = d->prepareUncached(QStringLiteral("PRAGMA table_info(%1)").arg(db::QuoteName(table)));
    while (st && st->next())
      out << st->value(QStringLiteral("name")).toString() + u':' +
                 st->value(QStringLiteral("type")).toString();
    return out;
  }
  // Cuts each entry at its first colon, so "Wp+ abs:REAL" becomes "Wp+ abs". Order is kept, which
  // lets the callers compare column order as well as names.
  QStringList names(const QStringList& typed) {
    QStringList out;
    for (const QString& s : typed) out << s.section(u':', 0, 0);
    return out;
  }
  // Writes a row into one table only, which InsertSetRows would not do; this is how a half-present
  // set is made. A failed ASSERT here leaves only this helper, not the calling test.
  void insertRaw(const QString& table, int set) {
    ASSERT_TRUE(OpenProjectDb());
    ASSERT_TRUE(St().ProjectDb->insertRow(table, {{"Set", set}}));
    ASSERT_TRUE(CloseProjectDb());
  }
};

// Runs all seven configurations, each with its own file, because creating over an existing file is
// refused.
TEST_F(ProjectDbTest, CreatesTheValueTablesOfEachConfiguration) {
  const QStringList base = {"Set", "Time", "U sum", "I sum", "f sum", "P sum", "phi sum", "t", "Edit"};
  const QStringList cBase = {"Set", "Q sum", "S sum", "cosphi sum", "Wp", "Wp+", "Wp-", "Wq"};
  const QStringList machine = {"n", "M", "Pmech", "eta", "Method"};
  const QStringList s3 = {"Set", "Time", "U sum", "I sum", "I N", "f sum", "P sum", "phi sum",
                          "Q sum", "S sum", "cosphi sum", "Wp abs", "Wp+ abs", "Wp- abs",
                          "Wq abs", "Wq+ abs", "Wq- abs", "t", "Edit"};
  const QStringList s4 = {"Set",      "Time",     "U sum",      "U 1",      "U 2",      "U 3",
                          "I sum",    "I 1",      "I 2",        "I 3",      "I N",      "f sum",
                          "P sum",    "P 1",      "P 2",        "P 3",      "phi sum",  "phi 1",
                          "phi 2",    "phi 3",    "Q sum",      "Q 1",      "Q 2",      "Q 3",
                          "S sum",    "S 1",      "S 2",        "S 3",      "cosphi sum", "cosphi 1",
                          "cosphi 2", "cosphi 3", "Wp abs",     "Wp+ abs",  "Wp- abs",  "Wq abs",
                          "Wq+ abs",  "Wq- abs",  "t",          "Edit"};
  const QStringList cRel = {"Set", "Wp rel", "Wp+ rel", "Wp- rel", "Wq rel", "Wq+ rel", "Wq- rel"};
  // Lists are compared in order, so cBase + machine means the machine columns come last.
  // Configurations 2 and 5 differ from 1 and 4 only by those five columns, and configuration 6
  // computes nothing, leaving just the key in ComputedValues.
  const struct {
    int conf;
    QStringList sampled, computed;
  } cases[] = {
      {0, base, cBase},
      {1, base, cBase},
      {2, base, cBase + machine},
      {3, s3, cRel},
      {4, s4, cRel},
      {5, s4, cRel + machine},
      {6, {"Set", "Time", "U sum", "U 1", "U 2", "U 3", "f sum", "t", "Edit"}, {"Set"}},
  };
  for (const auto& c : cases) {
    St().iNetConfIndex = int16_t(c.conf);
    St().ProjectPath = path(QStringLiteral("conf%1.MDB").arg(c.conf));
    ASSERT_TRUE(CreateProjectDb(St().ProjectPath)) << c.conf;
    // Creation must not leave a connection behind; whoever wants to write calls OpenProjectDb
    // afterwards.
    EXPECT_FALSE(St().ProjectDb) << "left open";
    const QStringList sampled = columnsOf(QStringLiteral("SampledValues"));
    const QStringList computed = columnsOf(QStringLiteral("ComputedValues"));
    EXPECT_EQ(names(sampled), c.sampled) << c.conf;
    EXPECT_EQ(names(computed), c.computed) << c.conf;
    // Kinds: Set and t whole numbers, Time a date, Edit a byte, Method text.
    EXPECT_TRUE(sampled.contains(QStringLiteral("Set:INTEGER")));
    EXPECT_TRUE(sampled.contains(QStringLiteral("t:INTEGER")));
    EXPECT_TRUE(sampled.contains(QStringLiteral("Time:DATETIME")));
    EXPECT_TRUE(sampled.contains(QStringLiteral("Edit:TINYINT")));
    EXPECT_TRUE(sampled.contains(QStringLiteral("U sum:REAL")));
    // Only configurations 2 and 5 have the Method column, so its type can be checked only there.
    if (c.computed.contains(QStringLiteral("Method"))) {
      EXPECT_TRUE(computed.contains(QStringLiteral("Method:TEXT")));
    }
    // Overview and Settings have the same columns in every configuration, hence the fixed lists
    // inside the loop.
    EXPECT_EQ(names(columnsOf(QStringLiteral("Overview"))),
              QStringList({"Name", "Text", "Time", "Decimal"}));
    EXPECT_EQ(columnsOf(QStringLiteral("Settings")),
              QStringList({"Name:TEXT", "Decimal:REAL", "Number:INTEGER", "Text:TEXT"}));
  }
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ProjectDbTest, CreateRefusesAnExistingFile) {
  ASSERT_TRUE(CreateProjectDb(St().ProjectPath));
  // Takes the whole content before the second attempt, so that a refusal which still touched the
  // file would show up as a byte difference at the end.
  const QByteArray before = [&] {
    QFile f(St().ProjectPath);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }();
  EXPECT_FALSE(CreateProjectDb(St().ProjectPath));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(boxes.lastText().endsWith(u'.'));
  EXPECT_EQ(boxes.lastTitle(), QStringLiteral("Fehlermeldung"));
  // Refusing an existing file shows a message but is not counted as a database error, unlike a
  // failed open or read.
  EXPECT_EQ(St().ErrorCounters.DbErrorCount, 0);
  EXPECT_FALSE(St().ProjectDb);
  QFile f(St().ProjectPath);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), before);
}

TEST_F(ProjectDbTest, TablesAreFoundDroppedAndEmptied) {
  ASSERT_TRUE(CreateProjectDb(St().ProjectPath));
  ASSERT_TRUE(OpenProjectDb());
  // The lookup ignores case and also finds SQLite's own schema table.
  EXPECT_TRUE(TableExists(QStringLiteral("sampledvalues")));
  EXPECT_TRUE(TableExists(QStringLiteral("SQLITE_MASTER")));
  EXPECT_FALSE(TableExists(QStringLiteral("SimulatedValues")));
  ASSERT_TRUE(InsertSetRows({{"Set", 1}, {"U sum", 230.0}}, {{"Set", 1}}));
  ASSERT_TRUE(St().ProjectDb->execute(QStringLiteral("CREATE TABLE SimulatedValues (x)")));
  // Rows go, tables and columns stay, SimulatedValues goes.
  ASSERT_TRUE(DeleteAllValues());
  EXPECT_FALSE(TableExists(QStringLiteral("SimulatedValues")));
  EXPECT_TRUE(TableExists(QStringLiteral("ComputedValues")));
  // Without SimulatedValues it succeeds as well.
  EXPECT_TRUE(DeleteAllValues());
  // Removes only the two value tables; Overview stays, so a project can change its configuration
  // without losing it.
  ASSERT_TRUE(DropValueTables());
  EXPECT_FALSE(TableExists(QStringLiteral("SampledValues")));
  EXPECT_FALSE(TableExists(QStringLiteral("ComputedValues")));
  EXPECT_TRUE(TableExists(QStringLiteral("Overview")));
  // Dropping a table that is not there counts as success, so callers need no check beforehand.
  EXPECT_TRUE(DropTableIfExists(QStringLiteral("NotThere")));
  // A new configuration gets its own columns.
  St().iNetConfIndex = 6;
  // The columns follow iNetConfIndex at the time of this call, not at file creation. The old
  // tables had to be dropped first, and with index 6 ComputedValues comes back with Set alone.
  ASSERT_TRUE(CreateValueTables());
  ASSERT_TRUE(CloseProjectDb());
  EXPECT_EQ(columnsOf(QStringLiteral("ComputedValues")), QStringList({"Set:INTEGER"}));
  // Without an open database the routines fail and say why.
  EXPECT_FALSE(DeleteAllValues());
  // The reason is left in DbErrorText and no box is shown; reporting is up to the caller.
  EXPECT_FALSE(StoreOwn().DbErrorText.isEmpty());
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ProjectDbTest, ASetIsStoredInBothTablesOrInNeither) {
  // Configuration 2 is needed because the rows below use the Method column.
  St().iNetConfIndex = 2;
  ASSERT_TRUE(CreateProjectDb(St().ProjectPath));
  ASSERT_TRUE(OpenProjectDb());
  EXPECT_TRUE(InsertSetRows({{"Set", 1}, {"t", 2.5}}, {{"Set", 1}, {"Method", "A"}}));
  // The second row is refused (text too long): the first is not kept.
  EXPECT_FALSE(InsertSetRows({{"Set", 2}}, {{"Set", 2}, {"Method", QString(256, u'x')}}));
  EXPECT_FALSE(StoreOwn().DbErrorText.isEmpty());
  // A key already taken in the second table only.
  ASSERT_TRUE(St().ProjectDb->insertRow(QStringLiteral("ComputedValues"), {{"Set", 3}}));
  EXPECT_FALSE(InsertSetRows({{"Set", 3}}, {{"Set", 3}}));
  // Inside a running transaction only this set's rows are undone.
  ASSERT_TRUE(St().ProjectDb->begin());
  EXPECT_TRUE(InsertSetRows({{"Set", 4}}, {{"Set", 4}}));
  EXPECT_FALSE(InsertSetRows({{"Set", 5}}, {{"Set", 5}, {"Nope", 1}}));
  ASSERT_TRUE(St().ProjectDb->commit());
  // One row gathers all the evidence. Sets 2, 3 and 5 are missing from SampledValues, giving
  // "1,4"; ComputedValues also has the directly inserted 3, giving "1,3,4". The value 2.5 written
  // to the whole number column t reads back as 2. Set is quoted because it is an SQL keyword.
  auto* st = St().ProjectDb->prepare(
      QStringLiteral("SELECT (SELECT group_concat(\"Set\") FROM SampledValues), "
                     "(SELECT group_concat(\"Set\") FROM ComputedValues), "
                     "(SELECT t FROM SampledValues WHERE \"Set\" = 1)"));
  ASSERT_TRUE(st && st->next());
  EXPECT_EQ(st->value(0).toString(), QStringLiteral("1,4"));
  EXPECT_EQ(st->value(1).toString(), QStringLiteral("1,3,4"));
  EXPECT_EQ(st->value(2).toInt(), 2);
  ASSERT_TRUE(CloseProjectDbChecked());
}

TEST_F(ProjectDbTest, CountSetsCountsRowsPresentInBothTables) {
  ASSERT_TRUE(CreateProjectDb(St().ProjectPath));
  // A stale value is planted so that the refresh has to overwrite it. The refresh returns false
  // when the count is zero, even though nothing went wrong.
  St().SetViewState.SetCount = 9;
  EXPECT_EQ(CountSets(), 0);
  EXPECT_FALSE(RefreshSetCount());
  EXPECT_EQ(St().SetViewState.SetCount, 0);

  insertRaw(QStringLiteral("SampledValues"), 1);
  insertRaw(QStringLiteral("ComputedValues"), 2);
  // Set 1 exists only as sampled and set 2 only as computed, so neither counts. After 3, 4 and 5
  // are stored in both tables the count is 3, not 5.
  EXPECT_EQ(CountSets(), 0);
  ASSERT_TRUE(OpenProjectDb());
  for (int s : {3, 4, 5}) ASSERT_TRUE(InsertSetRows({{"Set", s}}, {{"Set", s}}));
  ASSERT_TRUE(CloseProjectDb());
  EXPECT_TRUE(RefreshSetCount());
  EXPECT_EQ(St().SetViewState.SetCount, 3);
  // Counting opens the file itself and must close it again, with no recordset left marked as open.
  EXPECT_FALSE(St().ProjectDb);
  EXPECT_FALSE(St().AllSetsRecordset.open);
  EXPECT_FALSE(St().OneSetRecordset.open);
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(St().ErrorCounters.DbErrorCount, 0);
}

// The count of a file that has not changed since it was counted is taken
// again; every change to the file, by the program or another, or another
// file in its place or in ProjectPath, is counted afresh.
TEST_F(ProjectDbTest, SetCountIsKeptOnlyWhileTheFileIsUnchanged) {
  // The second project holds one set and the main one three, so a count taken from the wrong file
  // is noticed.
  const QString other = path(QStringLiteral("OTHER.MDB"));
  St().ProjectPath = other;
  ASSERT_TRUE(CreateProjectDb(other));
  ASSERT_TRUE(OpenProjectDb());
  ASSERT_TRUE(InsertSetRows({{"Set", 1}}, {{"Set", 1}}));
  ASSERT_TRUE(CloseProjectDb());
  const QString file = path(QStringLiteral("PROJECT1.MDB"));
  St().ProjectPath = file;
  ASSERT_TRUE(CreateProjectDb(file));
  ASSERT_TRUE(OpenProjectDb());
  for (int s : {1, 2, 3}) ASSERT_TRUE(InsertSetRows({{"Set", s}}, {{"Set", s}}));
  ASSERT_TRUE(CloseProjectDb());
  EXPECT_TRUE(RefreshSetCountWhenChanged());
  EXPECT_EQ(St().SetViewState.SetCount, 3);
  // The file is unchanged here, yet SetCount must return to 3: a kept count still has to be
  // written back to the view state.
  St().SetViewState.SetCount = 9;
  EXPECT_TRUE(RefreshSetCountWhenChanged());
  EXPECT_EQ(St().SetViewState.SetCount, 3);

  // The cases build on each other and must stay in this order. The counts run 4 after adding a
  // set, 3 after losing one computed row, 1 for the copied file, 1 for the other project and 0 for
  // the emptied one.
  const struct {
    const char* what;
    std::function<void()> change;
    int32_t count;
  } cases[] = {
      {"set added", [] {
         ASSERT_TRUE(OpenProjectDb());
         ASSERT_TRUE(InsertSetRows({{"Set", 4}}, {{"Set", 4}}));
         ASSERT_TRUE(CloseProjectDb());
       }, 4},
      {"set deleted by another connection", [&] {
         auto d = db::Database::open(file);
         ASSERT_TRUE(d && d->execute(QStringLiteral("DELETE FROM \"ComputedValues\" WHERE \"Set\" = 1")));
       }, 3},
      {"another file in its place", [&] {
         // QFile::copy does not overwrite, so the old file has to go first.
         ASSERT_TRUE(QFile::remove(file));
         ASSERT_TRUE(QFile::copy(other, file));
       }, 1},
      {"another project", [&] {
         // The main file is recreated empty while ProjectPath moves to the other project; the last
         // case returns to it and must not get an old count.
         ASSERT_TRUE(QFile::remove(file));
         ASSERT_TRUE(CreateProjectDb(file));
         St().ProjectPath = other;
       }, 1},
      {"the counted project again, emptied", [&] { St().ProjectPath = file; }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    // Two neighbouring cases both expect 1, so without this reset a refresh that wrote nothing
    // would pass.
    St().SetViewState.SetCount = 9;
    EXPECT_EQ(RefreshSetCountWhenChanged(), c.count > 0);
    EXPECT_EQ(St().SetViewState.SetCount, c.count);
  }
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(St().ErrorCounters.DbErrorCount, 0);
}

TEST_F(ProjectDbTest, CountSetsOnAMissingFileWarnsTwice) {
  St().ProjectPath = path(QStringLiteral("missing.MDB"));
  // Starts at 3 to show that errors are added to the counter: the failed open and the failed read
  // make it 5, and the missing table later makes it 6.
  St().ErrorCounters.DbErrorCount = 3;
  EXPECT_EQ(CountSets(), 0);
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral("Kann Datei nicht öffnen!\r")));
  EXPECT_TRUE(boxes.shown[1].text.startsWith(QStringLiteral("Kann Datei nicht lesen!\r")));
  for (const auto& b : boxes.shown) {
    EXPECT_TRUE(b.text.endsWith(u'.'));
    EXPECT_GT(b.text.size(), QStringLiteral("Kann Datei nicht lesen!\r.").size());  // error text
    EXPECT_EQ(b.icon, MsgIcon::Exclamation);
    EXPECT_EQ(b.title, QStringLiteral("Fehlermeldung"));
  }
  EXPECT_EQ(St().ErrorCounters.DbErrorCount, 5);
  // A failed open must not create an empty file under the missing name.
  EXPECT_FALSE(QFile::exists(St().ProjectPath));
  EXPECT_FALSE(St().ProjectDb);
  // A table missing from the file is a read failure, and nothing stays open.
  St().ProjectPath = path(QStringLiteral("P.MDB"));
  ASSERT_TRUE(CreateProjectDb(St().ProjectPath));
  ASSERT_TRUE(OpenProjectDb());
  ASSERT_TRUE(DropTableIfExists(QStringLiteral("ComputedValues")));
  ASSERT_TRUE(CloseProjectDb());
  boxes.clear();
  EXPECT_EQ(CountSets(), 0);
  // The file opens this time, so only the read failure is reported.
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(boxes.lastText().startsWith(QStringLiteral("Kann Datei nicht lesen!\r")));
  EXPECT_EQ(St().ErrorCounters.DbErrorCount, 6);
  EXPECT_FALSE(St().ProjectDb);
}

TEST_F(ProjectDbTest, CheckedOpenAndCloseReport) {
  ASSERT_TRUE(CreateProjectDb(St().ProjectPath));
  EXPECT_TRUE(OpenProjectDbChecked());
  // The flags are set by hand, with no recordset behind them, to show that closing the database
  // clears both.
  St().AllSetsRecordset.open = true;
  St().OneSetRecordset.open = true;
  EXPECT_TRUE(CloseProjectDbChecked());
  EXPECT_FALSE(St().AllSetsRecordset.open);
  EXPECT_FALSE(St().OneSetRecordset.open);
  EXPECT_TRUE(boxes.shown.empty());
  // Closing with nothing open reports its own failure.
  EXPECT_FALSE(CloseProjectDbChecked());
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(boxes.lastText().startsWith(QStringLiteral("Kann Datei nicht schließen!\r")));
  EXPECT_EQ(St().ErrorCounters.DbErrorCount, 1);
  St().ProjectPath = path(QStringLiteral("nope.MDB"));
  EXPECT_FALSE(OpenProjectDbChecked());
  EXPECT_TRUE(boxes.lastText().startsWith(QStringLiteral("Kann Datei nicht öffnen!\r")));
  EXPECT_EQ(St().ErrorCounters.DbErrorCount, 2);
  // The checked open, too, must not create the file it could not find.
  EXPECT_FALSE(QFile::exists(St().ProjectPath));
}

TEST_F(ProjectDbTest, ConfirmDeleteFileSetsOperationFailed) {
  const struct {
    MsgResult answer;
    bool failed;
  } cases[] = {{MsgResult::Yes, false}, {MsgResult::No, true}};
  for (const auto& c : cases) {
    boxes.clear();
    // Preset to the opposite of the expected result, so that both answers must write the flag: Yes
    // clears it and No sets it.
    St().OperationFailed = !c.failed;
    // The answer has to be in place before the question is asked.
    boxes.answer(c.answer);
    ConfirmDeleteFile(QStringLiteral("PROJECT1.MDB"));
    EXPECT_EQ(St().OperationFailed, c.failed);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Datei wirklich löschen?\rPROJECT1.MDB"));
    EXPECT_EQ(boxes.lastTitle(), QStringLiteral("Achtung"));
    EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Question);
  }
}

}  // namespace

}  // namespace project_db_test_file
