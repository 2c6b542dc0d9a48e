// The database engine layer on real files in a temporary folder.
#include "platform/Database.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "platform/DatabaseFiles.h"
#include "platform/ExchangeScope.h"
#include "platform/VbRuntime.h"
#include "support/SteppingClock.h"

// This file's names, kept apart from those of the other test files.
namespace database_test_file {

using db::ColType;
using db::Database;

namespace {

class DatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmp.isValid());
    file = tmp.filePath(QStringLiteral("t.MDB"));
    QString err;
    d = Database::create(file, &err);
    ASSERT_TRUE(d) << err.toStdString();
    ASSERT_TRUE(d->execute(QStringLiteral("CREATE TABLE %1 (%2, %3, %4, %5, %6, %7)")
                               .arg(db::QuoteName(QStringLiteral("V")),
                                    db::ColumnSql(QStringLiteral("Set"), ColType::Long) +
                                        QStringLiteral(" PRIMARY KEY"),
                                    db::ColumnSql(QStringLiteral("Name"), ColType::Text),
                                    db::ColumnSql(QStringLiteral("U sum"), ColType::Double),
                                    db::ColumnSql(QStringLiteral("t"), ColType::Long),
                                    db::ColumnSql(QStringLiteral("Edit"), ColType::Byte),
                                    db::ColumnSql(QStringLiteral("Time"), ColType::DateTime))))
        << d->errorText().toStdString();
  }
  // The raw stored value and its storage class.
  QPair<QString, QVariant> raw(const QString& column, int set) {
    auto st = d->prepareUncached(
        QStringLiteral("SELECT typeof(%1), CAST(%1 AS TEXT) FROM V WHERE \"Set\" = ?")
            .arg(db::QuoteName(column)));
    EXPECT_TRUE(st && st->bind(1, set) && st->next());
    return {st->value(0).toString(), st->value(1)};
  }

  QTemporaryDir tmp;
  QString file;
  std::unique_ptr<Database> d;
};

TEST_F(DatabaseTest, TextStaysTextWhateverItLooksLike) {
  ASSERT_TRUE(d->insertRow(QStringLiteral("V"), {{"Set", 1}, {"Name", "007"}}));
  ASSERT_TRUE(d->execute(QStringLiteral("INSERT INTO V (\"Set\", Name) VALUES (?, ?)"),
                         {2, QStringLiteral("1.50")}));
  // A number written into a text column is kept as its text.
  ASSERT_TRUE(d->insertRow(QStringLiteral("V"), {{"Set", 3}, {"Name", 1.5}}));
  EXPECT_EQ(raw("Name", 1), qMakePair(QStringLiteral("text"), QVariant(QStringLiteral("007"))));
  EXPECT_EQ(raw("Name", 2), qMakePair(QStringLiteral("text"), QVariant(QStringLiteral("1.50"))));
  EXPECT_EQ(raw("Name", 3).first, QStringLiteral("text"));
  auto* st = d->prepare(QStringLiteral("SELECT Name FROM V WHERE \"Set\" = ?"));
  ASSERT_TRUE(st && st->bind(1, 1) && st->next());
  EXPECT_EQ(st->value(QStringLiteral("name")), QVariant(QStringLiteral("007")));
}

TEST_F(DatabaseTest, WholeNumberColumnsRoundHalfToEven) {
  struct Case {
    double in;
    qlonglong stored;
  };
  const Case cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {2.4999, 2}, {7, 7}};
  int set = 10;
  for (const Case& c : cases) {
    // Through the row helper, through an INSERT text, and through an UPDATE text.
    ASSERT_TRUE(d->insertRow(QStringLiteral("V"), {{"Set", set}, {"t", c.in}}));
    EXPECT_EQ(raw("t", set).second.toLongLong(), c.stored) << c.in;
    EXPECT_EQ(raw("t", set).first, QStringLiteral("integer"));
    ASSERT_TRUE(d->execute(QStringLiteral("INSERT INTO V (\"Set\", t, Edit) VALUES (?, ?, ?)"),
                           {set + 1, c.in, std::abs(c.in)}));
    EXPECT_EQ(raw("t", set + 1).second.toLongLong(), c.stored) << c.in;
    EXPECT_EQ(raw("Edit", set + 1).second.toLongLong(), std::abs(c.stored)) << c.in;
    ASSERT_TRUE(d->execute(QStringLiteral("UPDATE V SET t = ? WHERE \"Set\" = ?"), {c.in, set + 1}));
    EXPECT_EQ(raw("t", set + 1).second.toLongLong(), c.stored) << c.in;
    set += 2;
  }
  // A fractional key is rounded too.
  ASSERT_TRUE(d->insertRow(QStringLiteral("V"), {{"Set", 100.5}}));
  EXPECT_EQ(raw("Set", 100).first, QStringLiteral("integer"));
}

TEST_F(DatabaseTest, RefusedValuesFailWithAText) {
  // 255 characters fit, 256 do not, whichever way the value arrives.
  EXPECT_TRUE(d->insertRow(QStringLiteral("V"), {{"Set", 1}, {"Name", QString(255, u'x')}}));
  EXPECT_FALSE(d->insertRow(QStringLiteral("V"), {{"Set", 2}, {"Name", QString(256, u'x')}}));
  EXPECT_FALSE(d->errorText().isEmpty());
  EXPECT_FALSE(d->execute(QStringLiteral("INSERT INTO V (\"Set\", Name) VALUES (?, ?)"),
                          {3, QString(256, u'x')}));
  EXPECT_FALSE(d->errorText().isEmpty());
  // Bound without a known column kind the table itself still refuses it.
  auto st = d->prepareUncached(QStringLiteral("INSERT INTO V SELECT ?, ?, 0, 0, 0, NULL"));
  ASSERT_TRUE(st);
  ASSERT_TRUE(st->bind(1, 4));
  ASSERT_TRUE(st->bind(2, QString(256, u'x')));
  EXPECT_FALSE(st->exec());
  EXPECT_FALSE(st->errorText().isEmpty());

  // Bytes hold 0..255; LONG holds 32 bits; numbers must be numbers.
  EXPECT_TRUE(d->insertRow(QStringLiteral("V"), {{"Set", 5}, {"Edit", 255}}));
  EXPECT_FALSE(d->insertRow(QStringLiteral("V"), {{"Set", 6}, {"Edit", 256}}));
  EXPECT_FALSE(d->insertRow(QStringLiteral("V"), {{"Set", 7}, {"Edit", -1}}));
  EXPECT_FALSE(d->insertRow(QStringLiteral("V"), {{"Set", 8}, {"t", 3e9}}));
  EXPECT_FALSE(d->insertRow(QStringLiteral("V"), {{"Set", 9}, {"U sum", "abc"}}));
  EXPECT_FALSE(d->insertRow(QStringLiteral("V"), {{"Set", 10}, {"NoSuchColumn", 1}}));
  EXPECT_FALSE(d->errorText().isEmpty());
  // NaN would be stored as an empty column, an infinity as a value no reader
  // takes back: neither is stored, by the row helper or a statement text.
  for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
    EXPECT_FALSE(d->insertRow(QStringLiteral("V"), {{"Set", 11}, {"U sum", bad}})) << bad;
    EXPECT_EQ(d->errorText(), QStringLiteral("Der Wert ist keine endliche Zahl")) << bad;
    EXPECT_FALSE(d->execute(QStringLiteral("UPDATE V SET \"U sum\" = ? WHERE \"Set\" = ?"), {bad, 1})) << bad;
    EXPECT_FALSE(d->updateRow(QStringLiteral("V"), {{"U sum", bad}}, QStringLiteral("Set"), 1)) << bad;
  }
  EXPECT_TRUE(raw("U sum", 1).first == QStringLiteral("null"));
  // None of the refused rows was stored.
  auto* count = d->prepare(QStringLiteral("SELECT COUNT(*) FROM V"));
  ASSERT_TRUE(count && count->next());
  EXPECT_EQ(count->value(0).toInt(), 2);
}

// A number bound without a QVariant is stored, or refused with the same
// text, exactly as the same number bound through a QVariant for the same
// column kind.
TEST_F(DatabaseTest, NumbersBoundDirectlyAreStoredAsThroughAVariant) {
  const double values[] = {0.0, -0.0, 0.5, 1.5, 2.5, -2.5, 255, 255.5, 256, -1, 2147483647.4,
                           2147483648.0, -2147483648.6, 1e300, std::nan(""), HUGE_VAL, -HUGE_VAL};
  const ColType kinds[] = {ColType::Unknown, ColType::Double, ColType::Long, ColType::Byte, ColType::Text};
  ASSERT_TRUE(d->execute(QStringLiteral("CREATE TABLE W (a, b)")));
  auto viaVariant = d->prepareUncached(QStringLiteral("INSERT INTO W VALUES (?, 1)"));
  auto direct = d->prepareUncached(QStringLiteral("INSERT INTO W VALUES (?, 2)"));
  auto read = d->prepareUncached(QStringLiteral("SELECT b, typeof(a), quote(a) FROM W ORDER BY b"));
  ASSERT_TRUE(viaVariant && direct && read);
  for (ColType kind : kinds)
    for (double v : values) {
      ASSERT_TRUE(d->execute(QStringLiteral("DELETE FROM W")));
      viaVariant->reset();
      direct->reset();
      const bool boundV = viaVariant->bind(1, QVariant(v), kind);
      const QString errorV = viaVariant->errorText();
      const bool boundD = direct->bindStored(1, v, kind);
      const std::string what = std::to_string(int(kind)) + " " + std::to_string(v);
      ASSERT_EQ(boundD, boundV) << what;
      EXPECT_EQ(direct->errorText(), errorV) << what;
      if (!boundV) continue;
      ASSERT_TRUE(viaVariant->exec() && direct->exec()) << what;
      read->reset();
      ASSERT_TRUE(read->next()) << what;
      const QVariantList first = read->row();
      ASSERT_TRUE(read->next()) << what;
      const QVariantList second = read->row();
      EXPECT_EQ(second.mid(1), first.mid(1)) << what;
    }
}

TEST_F(DatabaseTest, DatesAreLocalTextAndZeroIsNull) {
  const QDateTime when(QDate(2026, 12, 13), QTime(21, 46, 34));
  ASSERT_TRUE(d->insertRow(QStringLiteral("V"), {{"Set", 1}, {"Time", vb::FromDateTime(when)}}));
  ASSERT_TRUE(d->insertRow(QStringLiteral("V"), {{"Set", 2}, {"Time", 0.0}}));
  EXPECT_EQ(raw("Time", 1).second, QVariant(QStringLiteral("2026-12-13 21:46:34")));
  EXPECT_EQ(raw("Time", 2).first, QStringLiteral("null"));
  // A date already in its stored text form is taken as that date.
  ASSERT_TRUE(d->insertRow(QStringLiteral("V"), {{"Set", 3}, {"Time", QStringLiteral("2026-12-13 21:46:34")}}));
  EXPECT_EQ(raw("Time", 3).second, QVariant(QStringLiteral("2026-12-13 21:46:34")));
  ASSERT_TRUE(d->execute(QStringLiteral("DELETE FROM V WHERE \"Set\" = 3")));
  auto* st = d->prepare(QStringLiteral("SELECT \"Set\", Time FROM V ORDER BY \"Set\""));
  ASSERT_TRUE(st && st->next());
  EXPECT_EQ(vb::ToDateTime(st->value(QStringLiteral("Time")).toDouble()), when);
  ASSERT_TRUE(st->next());
  EXPECT_EQ(st->value(QStringLiteral("Time")), QVariant(0.0));
  EXPECT_FALSE(st->next());
  EXPECT_TRUE(st->ok());
}

TEST_F(DatabaseTest, UpdateThatTouchesNoRowFails) {
  ASSERT_TRUE(d->insertRow(QStringLiteral("V"), {{"Set", 1}}));
  EXPECT_TRUE(d->updateRow(QStringLiteral("V"), {{"U sum", 230.5}}, QStringLiteral("Set"), 1));
  EXPECT_FALSE(d->updateRow(QStringLiteral("V"), {{"U sum", 1}}, QStringLiteral("Set"), 2));
  EXPECT_FALSE(d->errorText().isEmpty());
  EXPECT_EQ(raw("U sum", 1).second.toDouble(), 230.5);
}

TEST_F(DatabaseTest, AMissingQuotedColumnIsAnErrorNotAText) {
  ASSERT_TRUE(d->insertRow(QStringLiteral("V"), {{"Set", 1}, {"Name", "Polpaarzahl"}}));
  // Read as a text constant, the name would match the row instead of failing.
  EXPECT_FALSE(d->execute(QStringLiteral("SELECT \"Set\" FROM V WHERE Name = \"Polpaarzahl\"")));
  EXPECT_TRUE(d->errorText().contains(QStringLiteral("Polpaarzahl"))) << d->errorText().toStdString();
}

TEST_F(DatabaseTest, StatementsArePreparedOncePerOpenDatabase) {
  const QString sql = QStringLiteral("SELECT Name FROM V WHERE \"Set\" = ?");
  db::Statement* a = d->prepare(sql);
  ASSERT_TRUE(a && a->bind(1, 1));
  a->next();
  db::Statement* b = d->prepare(sql);
  EXPECT_EQ(a, b);
  // Handed out again it starts afresh.
  ASSERT_TRUE(d->insertRow(QStringLiteral("V"), {{"Set", 1}, {"Name", "a"}}));
  ASSERT_TRUE(b->bind(1, 1) && b->next());
  EXPECT_EQ(b->value(0), QVariant(QStringLiteral("a")));
  // At its end a read stays at its end until bound again.
  EXPECT_FALSE(b->next());
  EXPECT_FALSE(b->next());
  EXPECT_TRUE(b->ok());
  // A pending read does not block a change of the tables' form.
  ASSERT_TRUE(d->insertRow(QStringLiteral("V"), {{"Set", 2}, {"Name", "b"}}));
  auto* all = d->prepare(QStringLiteral("SELECT * FROM V"));
  ASSERT_TRUE(all && all->next());
  EXPECT_TRUE(d->execute(QStringLiteral("CREATE TABLE X (%1)").arg(db::ColumnSql("a", ColType::Long))))
      << d->errorText().toStdString();
  EXPECT_TRUE(d->execute(QStringLiteral("DROP TABLE X"))) << d->errorText().toStdString();
  EXPECT_EQ(d->prepare(QStringLiteral("SELEC nonsense")), nullptr);
  EXPECT_FALSE(d->errorText().isEmpty());
}

TEST_F(DatabaseTest, AUnitOfWorkIsAllOrNothing) {
  ASSERT_TRUE(d->execute(QStringLiteral("CREATE TABLE W (%1 PRIMARY KEY)")
                             .arg(db::ColumnSql(QStringLiteral("Set"), ColType::Long))));
  ASSERT_TRUE(d->insertRow(QStringLiteral("W"), {{"Set", 7}}));
  {
    db::Transaction tr(*d);
    ASSERT_TRUE(tr.active());
    EXPECT_TRUE(d->insertRow(QStringLiteral("V"), {{"Set", 7}}));
    EXPECT_FALSE(d->insertRow(QStringLiteral("W"), {{"Set", 7}}));  // key taken
  }  // not committed: rolled back
  EXPECT_FALSE(d->inTransaction());
  auto* st = d->prepare(QStringLiteral("SELECT COUNT(*) FROM V"));
  ASSERT_TRUE(st && st->next());
  EXPECT_EQ(st->value(0).toInt(), 0);

  // Nested inside a running transaction only the inner unit is undone.
  db::Transaction outer(*d);
  ASSERT_TRUE(d->insertRow(QStringLiteral("V"), {{"Set", 1}}));
  {
    db::Transaction inner(*d);
    ASSERT_TRUE(inner.active());
    EXPECT_TRUE(d->insertRow(QStringLiteral("V"), {{"Set", 2}}));
  }
  ASSERT_TRUE(outer.commit());
  st = d->prepare(QStringLiteral("SELECT COUNT(*) FROM V"));
  ASSERT_TRUE(st && st->next());
  EXPECT_EQ(st->value(0).toInt(), 1);
}

// A database closed or freed while a unit of work on it is still alive (a
// failure path that closes the file inside the unit): what the unit wrote is
// rolled back, and the unit's end touches nothing that is gone.
TEST_F(DatabaseTest, ClosingTheDatabaseEndsItsUnitsOfWork) {
  {
    db::Transaction outer(*d);
    db::Transaction inner(*d);
    ASSERT_TRUE(outer.active() && inner.active());
    ASSERT_TRUE(d->insertRow(QStringLiteral("V"), {{"Set", 1}}));
    d.reset();  // freed under both units
    EXPECT_FALSE(inner.active());
    EXPECT_FALSE(inner.commit());
    EXPECT_FALSE(outer.rollback());
  }
  d = Database::open(file);
  ASSERT_TRUE(d);
  auto* st = d->prepare(QStringLiteral("SELECT COUNT(*) FROM V"));
  ASSERT_TRUE(st && st->next());
  EXPECT_EQ(st->value(0).toInt(), 0);
  {
    db::Transaction unit(*d);
    ASSERT_TRUE(d->insertRow(QStringLiteral("V"), {{"Set", 2}}));
    d->close();
    EXPECT_FALSE(unit.commit());
    EXPECT_FALSE(db::Transaction(*d).active());  // none begins on a closed database
  }
  d = Database::open(file);
  st = d->prepare(QStringLiteral("SELECT COUNT(*) FROM V"));
  ASSERT_TRUE(st && st->next());
  EXPECT_EQ(st->value(0).toInt(), 0);
}

TEST_F(DatabaseTest, TableListHoldsTheEnginesOwnTables) {
  const QStringList names = d->tableNames();
  EXPECT_TRUE(names.contains(QStringLiteral("SQLITE_MASTER"), Qt::CaseInsensitive));
  EXPECT_TRUE(names.contains(QStringLiteral("v"), Qt::CaseInsensitive));
  EXPECT_TRUE(d->tableExists(QStringLiteral("v")));
  EXPECT_FALSE(d->tableExists(QStringLiteral("W")));
  const auto cols = d->columns(QStringLiteral("V"));
  ASSERT_EQ(cols.size(), 6);
  EXPECT_EQ(cols[2].name, QStringLiteral("U sum"));
  EXPECT_EQ(cols[4].type, ColType::Byte);
  EXPECT_EQ(cols[5].type, ColType::DateTime);
}

TEST_F(DatabaseTest, SelectIntoKeepsKindsAndNamesJoinColumns) {
  ASSERT_TRUE(d->execute(QStringLiteral("CREATE TABLE C (%1 PRIMARY KEY, %2)")
                             .arg(db::ColumnSql(QStringLiteral("Set"), ColType::Long),
                                  db::ColumnSql(QStringLiteral("Method"), ColType::Text))));
  const QDateTime when(QDate(2025, 1, 2), QTime(3, 4, 5));
  ASSERT_TRUE(d->insertRow(QStringLiteral("V"), {{"Set", 4}, {"Time", vb::FromDateTime(when)}}));
  ASSERT_TRUE(d->insertRow(QStringLiteral("C"), {{"Set", 4}, {"Method", "A"}}));
  // In a join the key of each table is addressed as table.column.
  auto* j = d->prepare(QStringLiteral("SELECT * FROM V INNER JOIN C ON V.\"Set\" = C.\"Set\""));
  ASSERT_TRUE(j && j->next());
  EXPECT_EQ(j->value(QStringLiteral("C.Set")).toInt(), 4);
  EXPECT_EQ(j->value(QStringLiteral("Method")), QVariant(QStringLiteral("A")));

  ASSERT_TRUE(d->selectInto(QStringLiteral("Temp"),
                            QStringLiteral("SELECT V.\"Set\" AS SampledValues_Set, V.Time, "
                                           "C.Method FROM V INNER JOIN C ON V.\"Set\" = C.\"Set\" "
                                           "WHERE V.\"Set\" >= ?"),
                            {0}))
      << d->errorText().toStdString();
  EXPECT_EQ(d->columnType(QStringLiteral("Temp"), QStringLiteral("SampledValues_Set")), ColType::Long);
  auto* t = d->prepare(QStringLiteral("SELECT * FROM Temp WHERE SampledValues_Set = ?"));
  ASSERT_TRUE(t && t->bind(1, 4) && t->next());
  EXPECT_EQ(vb::ToDateTime(t->value(QStringLiteral("Time")).toDouble()), when);
  // Text limits hold in the copy as well.
  EXPECT_FALSE(d->insertRow(QStringLiteral("Temp"), {{"Method", QString(256, u'y')}}));
}

TEST_F(DatabaseTest, SelectStarIntoNamesOnlyTheSharedColumnByTable) {
  // The copy of a join on the key: both tables give "Set" (and here "Edit"),
  // each becomes table_column; every other column keeps its own name.
  ASSERT_TRUE(d->execute(QStringLiteral("CREATE TABLE C (%1 PRIMARY KEY, %2, %3)")
                             .arg(db::ColumnSql(QStringLiteral("Set"), ColType::Long),
                                  db::ColumnSql(QStringLiteral("Method"), ColType::Text),
                                  db::ColumnSql(QStringLiteral("edit"), ColType::Byte))));
  ASSERT_TRUE(d->insertRow(QStringLiteral("V"), {{"Set", 4}, {"U sum", 230.5}, {"Edit", 255}}));
  ASSERT_TRUE(d->insertRow(QStringLiteral("C"), {{"Set", 4}, {"Method", "P"}, {"edit", 7}}));
  ASSERT_TRUE(d->selectInto(QStringLiteral("Temp"),
                            QStringLiteral("SELECT * FROM V INNER JOIN C ON V.\"Set\" = C.\"Set\"")))
      << d->errorText().toStdString();
  QStringList names;
  for (const auto& c : d->columns(QStringLiteral("Temp"))) names << c.name;
  EXPECT_EQ(names, QStringList({"V_Set", "Name", "U sum", "t", "V_Edit", "Time", "C_Set", "Method",
                                "C_edit"}));
  EXPECT_EQ(d->columnType(QStringLiteral("Temp"), QStringLiteral("V_Set")), ColType::Long);
  auto* t = d->prepare(QStringLiteral("SELECT * FROM Temp WHERE V_Set = ?"));
  ASSERT_TRUE(t && t->bind(1, 4) && t->next());
  EXPECT_EQ(t->value(QStringLiteral("C_Set")).toInt(), 4);
  EXPECT_EQ(t->value(QStringLiteral("U sum")).toDouble(), 230.5);
  EXPECT_EQ(t->value(QStringLiteral("V_Edit")).toInt(), 255);
  EXPECT_EQ(t->value(QStringLiteral("C_edit")).toInt(), 7);
  EXPECT_EQ(t->value(QStringLiteral("Method")).toString(), QStringLiteral("P"));
}

// A watched statement outside a long operation: a short one costs nothing;
// one that runs for 20 ms of the program's clock becomes an operation of its
// own (input held back, the instrument ticks stopped) and gives the window a
// turn every 20 ms until the watch ends. Unwatched statements, and watched
// ones inside an operation, are left to the operation.
TEST_F(DatabaseTest, AWatchedStatementThatRunsLongGivesTheWindowItsTurns) {
  using std::chrono::milliseconds;
  using std::chrono::nanoseconds;
  struct Window : ExchangeWindow {
    const SteppingClock* clock = nullptr;
    int begins = 0, ends = 0, turns = 0, turnsOutsideOperation = 0;
    nanoseconds last{0}, gap{0};
    void ExchangeBegins() override { ++begins; }
    void ExchangeWaiting() override {
      ++turns;
      turnsOutsideOperation += !LongOperationRunning();
      gap = std::max(gap, clock->Time() - last);
      last = clock->Time();
    }
    void ExchangeEnds() override { ++ends; }
  };
  // Every call of the engine during a statement takes a millisecond.
  SteppingClock clock(milliseconds(1));
  SetEngineWorkObserverForTests([] { ProgramClockNow(); });
  const QString longCount = QStringLiteral(
      "WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < 300000) SELECT count(*) FROM k");
  const auto count = [&](const QString& sql) {
    auto st = d->prepareUncached(sql);
    return st && st->next() ? st->value(0).toLongLong() : -1;
  };
  struct Case {
    const char* name;
    std::function<qint64()> run;
    qint64 result;
    int begins, minTurns;
  };
  const Case cases[] = {
      {"short, watched", [&] { LongStatementWatch w; return count(QStringLiteral("SELECT 7")); }, 7, 0, 0},
      {"long, unwatched", [&] { return count(longCount); }, 300000, 0, 0},
      {"long, watched", [&] { LongStatementWatch w; return count(longCount); }, 300000, 1, 5},
      // Nested watches: the outer one counts, the inner one does nothing.
      {"long, watched twice",
       [&] {
         LongStatementWatch outer;
         LongStatementWatch inner;
         return count(longCount);
       },
       300000, 1, 5},
      {"long, watched, inside an operation",
       [&] {
         LongOperationMark mark;
         ExchangeScope input;
         LongStatementWatch w;
         return count(longCount);
       },
       300000, 1, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Window window;
    window.clock = &clock;
    window.last = clock.Time();
    SetExchangeWindow(&window);
    EXPECT_EQ(c.run(), c.result);
    SetExchangeWindow(nullptr);
    EXPECT_FALSE(LongOperationRunning());
    EXPECT_FALSE(ExchangeRunning());
    EXPECT_EQ(window.begins, c.begins);
    EXPECT_EQ(window.ends, c.begins);
    EXPECT_GE(window.turns, c.minTurns);
    EXPECT_EQ(window.turnsOutsideOperation, 0);
    // Turns every 20 ms: besides the spacing, the engine's call and the
    // check read the clock once each.
    if (c.minTurns > 0) {
      EXPECT_LE(window.gap, milliseconds(20) + 3 * clock.Step());
    }
  }
  SetEngineWorkObserverForTests(nullptr);
}

// The free pages of a file go back in pieces sized by the time they take,
// not by a number of pages: each page the engine moves reads the program's
// clock once, so on a clock that moves 1 ms per read a piece holds a few
// pages, on one that moves 10 us most of them. Whatever a page and the
// flush after a piece take, the window gets its turn after each piece,
// within 20 ms of the clock and the flush that may begin just before.
TEST_F(DatabaseTest, FreePagesGoBackInPiecesOfBoundedTime) {
  using std::chrono::microseconds;
  using std::chrono::milliseconds;
  using std::chrono::nanoseconds;
  struct Window : ExchangeWindow {
    const SteppingClock* clock = nullptr;
    int turns = 0;
    nanoseconds last{0}, gap{0};
    void ExchangeBegins() override {}
    void ExchangeWaiting() override {
      ++turns;
      gap = std::max(gap, clock->Time() - last);
      last = clock->Time();
    }
    void ExchangeEnds() override {}
  };
  struct Case {
    const char* name;
    nanoseconds perRead, perFlush;
    // Pieces at least and at most.
    int fewest, most;
  };
  const Case cases[] = {
      {"slow pages", milliseconds(1), nanoseconds(0), 20, 1000000},
      {"fast pages", microseconds(10), nanoseconds(0), 1, 3},
      // The flush takes much of a piece's time: the pieces get shorter.
      {"slow pages, slow disk", milliseconds(1), milliseconds(10), 60, 1000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(d->execute(QStringLiteral("DELETE FROM V")));
    ASSERT_TRUE(d->execute(QStringLiteral("INSERT INTO V (\"Set\", Name, \"U sum\") WITH RECURSIVE k(n) AS (SELECT 1 "
                                          "UNION ALL SELECT n + 1 FROM k WHERE n < 30000) SELECT n, "
                                          "printf('%.40c', 'x'), n * 0.5 FROM k")));
    ASSERT_TRUE(d->begin());
    ASSERT_TRUE(d->execute(QStringLiteral("DELETE FROM V WHERE \"Set\" > 1000")));
    ASSERT_TRUE(d->commit());
    // The commit leaves the freed pages in the file.
    const auto freePages = [&] {
      auto st = d->prepareUncached(QStringLiteral("PRAGMA freelist_count"));
      return st && st->next() ? st->value(0).toLongLong() : -1;
    };
    const qint64 freed = freePages();
    ASSERT_GE(freed, 300);
    ASSERT_TRUE(d->upkeepDue());

    SteppingClock clock(c.perRead);
    Window window;
    window.clock = &clock;
    window.last = clock.Time();
    int pieces = 0;
    db::SetStepHook([&](const char* step) {
      const std::string name = step;
      if (name == "compact") ++pieces;
      if (name == "compact-flush") clock.Advance(c.perFlush);
    });
    double lastShare = 0;
    bool ok = false;
    SetExchangeWindow(&window);
    {
      LongOperationMark mark;
      ExchangeScope input;
      ok = d->upkeep([&](double share) {
        EXPECT_GE(share, lastShare);
        lastShare = share;
      });
    }
    SetExchangeWindow(nullptr);
    db::SetStepHook({});
    ASSERT_TRUE(ok) << d->errorText().toStdString();
    EXPECT_EQ(freePages(), 0);
    EXPECT_FALSE(d->upkeepDue());
    EXPECT_GT(lastShare, 0.5);
    auto rows = d->prepareUncached(QStringLiteral("SELECT count(*), sum(\"U sum\") FROM V"));
    ASSERT_TRUE(rows && rows->next());
    EXPECT_EQ(rows->value(0).toLongLong(), 1000);
    EXPECT_DOUBLE_EQ(rows->value(1).toDouble(), 0.5 * 1000 * 1001 / 2);
    EXPECT_GE(pieces, c.fewest) << freed << " pages";
    EXPECT_LE(pieces, c.most) << freed << " pages";
    EXPECT_GE(window.turns, pieces);
    // A turn comes at the first look of the clock 20 ms after the last one;
    // a flush (here one step of the clock) that begins just before that
    // pushes the turn past its end. How often the window looks while the
    // disk works beside it depends on the machine, so the bound is the
    // worst case: 20 ms, the flush and one read.
    EXPECT_LE(window.gap, milliseconds(20) + c.perFlush + c.perRead) << pieces << " pieces";
  }
}

// Another connection holds the file: the program's waits give up after 5 s
// of the program's clock with the engine's text for a locked file, and what
// may be tried again can be. A write too large for the engine's cache, which
// cannot let its pages out into the file, fails at the statement itself and
// every statement after it until it is rolled back; the connection then
// works as before. A wait that gives up outside a write leaves nothing
// behind.
TEST_F(DatabaseTest, WaitsForAHeldFileGiveUpAfterFiveSecondsAndLeaveNothingBehind) {
  // Each read of the clock moves it on by 50 ms: the waits end soon in real
  // time.
  SteppingClock clock(std::chrono::milliseconds(50));
  // A cache of a few pages, which the long insert outgrows at once.
  struct SmallCache {
    SmallCache() { db::SetWriteSpreadBytes(16 << 10); }
    ~SmallCache() { db::SetWriteSpreadBytes(qint64(4) << 20); }
  } smallCache;
  d.reset();
  d = Database::open(file);
  ASSERT_TRUE(d);
  const QString insertMany = QStringLiteral(
      "INSERT INTO V (\"Set\", \"Name\") WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k "
      "WHERE n < 20000) SELECT n + 1, 'Satz ' || n FROM k");
  const auto rows = [&] {
    auto st = d->prepareUncached(QStringLiteral("SELECT COUNT(*) FROM V"));
    return st && st->next() ? st->value(0).toInt() : -1;
  };
  auto other = Database::open(file);
  ASSERT_TRUE(other);

  // The other connection writes: no write of ours can begin.
  ASSERT_TRUE(other->begin());
  EXPECT_FALSE(d->begin());
  EXPECT_EQ(d->errorKind(), db::ErrorKind::Busy);
  ASSERT_TRUE(other->rollback());
  ASSERT_TRUE(d->begin());
  ASSERT_TRUE(d->rollback());

  // The other connection reads: a short write is done but its commit has to
  // wait; it is tried again once the reader has let go.
  ASSERT_TRUE(other->execute(QStringLiteral("BEGIN")));
  auto read = other->prepareUncached(QStringLiteral("SELECT COUNT(*) FROM V"));
  ASSERT_TRUE(read && read->next());
  ASSERT_TRUE(d->begin());
  ASSERT_TRUE(d->insertRow(QStringLiteral("V"), {{"Set", 1}}));
  EXPECT_FALSE(d->commit());
  EXPECT_EQ(d->errorKind(), db::ErrorKind::Busy);
  read.reset();
  ASSERT_TRUE(other->commit());
  EXPECT_TRUE(d->commit());
  EXPECT_EQ(rows(), 1);

  // The other connection reads again: the long insert stops at its first
  // wait, the next statement and the commit fail as well.
  ASSERT_TRUE(other->execute(QStringLiteral("BEGIN")));
  read = other->prepareUncached(QStringLiteral("SELECT COUNT(*) FROM V"));
  ASSERT_TRUE(read && read->next());
  {
    db::Transaction unit(*d);
    ASSERT_TRUE(unit.active());
    EXPECT_FALSE(d->execute(insertMany));
    EXPECT_EQ(d->errorKind(), db::ErrorKind::Busy);
    EXPECT_FALSE(d->insertRow(QStringLiteral("V"), {{"Set", 30000}}));
    EXPECT_EQ(d->errorKind(), db::ErrorKind::Busy);
    EXPECT_FALSE(d->begin());
    EXPECT_FALSE(unit.commit());
    EXPECT_EQ(d->errorKind(), db::ErrorKind::Busy);
  }
  EXPECT_FALSE(d->inTransaction());
  read.reset();
  ASSERT_TRUE(other->commit());
  EXPECT_EQ(rows(), 1);
  // Run again with the file free, the same write goes through.
  {
    db::Transaction unit(*d);
    EXPECT_TRUE(d->execute(QStringLiteral("DELETE FROM V")));
    EXPECT_TRUE(d->execute(insertMany)) << d->errorText().toStdString();
    EXPECT_TRUE(unit.commit());
  }
  EXPECT_EQ(rows(), 20000);
}

namespace {
// The waits for the file, as the engine's calls into the program mark them.
struct WaitSteps {
  WaitSteps() {
    db::SetStepHook([this](const char* step) {
      const std::string name(step);
      waits += name == "busy-wait";
      refusals += name == "busy-refused";
      unwaited += name == "busy-not-waited";
    });
  }
  ~WaitSteps() { db::SetStepHook({}); }
  void clear() { waits = refusals = unwaited = 0; }
  int waits = 0;     // waits begun
  int refusals = 0;  // waits given up after their 5 s
  int unwaited = 0;  // tries refused at once
};
// Called at each step of a wait for the file.
std::function<void()>& OnWaitStep() {
  static std::function<void()> f;
  return f;
}
}  // namespace

// One action of the user waits for another program's hold once: after a
// wait gave up, its later tries (on any connection) fail at once with the
// text for a locked file; a nested scope is part of the action; the next
// action waits again, and outside an action every try waits. A wait that
// gets the file does not end the action's waiting: a new hold later in the
// same action is waited for. Only the first failure of the action is told.
TEST_F(DatabaseTest, AnActionOfTheUserWaitsForAHoldOnce) {
  SteppingClock clock(std::chrono::milliseconds(50));
  WaitSteps steps;
  auto second = Database::open(file);
  auto other = Database::open(file);
  ASSERT_TRUE(second && other);
  ASSERT_TRUE(other->begin());
  ASSERT_TRUE(other->insertRow(QStringLiteral("V"), {{"Set", 1}}));

  // Outside an action each try waits its 5 s.
  EXPECT_FALSE(d->begin());
  EXPECT_FALSE(second->begin());
  EXPECT_EQ(steps.waits, 2);
  EXPECT_EQ(steps.refusals, 2);
  EXPECT_EQ(steps.unwaited, 0);
  EXPECT_TRUE(db::FirstHoldOfAction());
  EXPECT_TRUE(db::FirstHoldOfAction());

  for (int action = 0; action < 2; ++action) {
    SCOPED_TRACE(action);
    steps.clear();
    const db::ActionWaitScope scope;
    const std::chrono::nanoseconds began = clock.Time();
    EXPECT_FALSE(d->begin());
    EXPECT_GE(clock.Time() - began, std::chrono::seconds(5));
    EXPECT_EQ(steps.waits, 1);
    EXPECT_EQ(steps.refusals, 1);
    {
      const db::ActionWaitScope nested;
      EXPECT_FALSE(second->begin());
      EXPECT_EQ(second->errorKind(), db::ErrorKind::Busy);
    }
    EXPECT_FALSE(d->execute(QStringLiteral("DELETE FROM V")));
    EXPECT_EQ(d->errorKind(), db::ErrorKind::Busy);
    EXPECT_EQ(steps.waits, 1);
    EXPECT_EQ(steps.refusals, 1);
    EXPECT_EQ(steps.unwaited, 2);
    EXPECT_LT(clock.Time() - began, std::chrono::seconds(6));
    EXPECT_TRUE(db::FirstHoldOfAction());
    EXPECT_FALSE(db::FirstHoldOfAction());
  }

  // A hold let go a second into the wait lets the action through; a new
  // hold in the same action is waited for again.
  steps.clear();
  {
    const db::ActionWaitScope scope;
    const std::chrono::nanoseconds began = clock.Time();
    OnWaitStep() = [&] {
      if (other->inTransaction() && clock.Time() - began >= std::chrono::seconds(1)) other->rollback();
    };
    SetEngineWorkObserverForTests([] { OnWaitStep()(); });
    EXPECT_TRUE(d->begin());
    SetEngineWorkObserverForTests(nullptr);
    OnWaitStep() = nullptr;
    EXPECT_TRUE(d->rollback());
    ASSERT_TRUE(other->begin());
    EXPECT_FALSE(second->begin());
    EXPECT_EQ(steps.waits, 2);
    EXPECT_EQ(steps.refusals, 1);
    EXPECT_EQ(steps.unwaited, 0);
  }
  ASSERT_TRUE(other->rollback());
  EXPECT_TRUE(d->begin());
  EXPECT_TRUE(d->rollback());
}

TEST(DatabaseFileTest, OpenAndCreateRespectExistingFiles) {
  QTemporaryDir tmp;
  const QString missing = tmp.filePath(QStringLiteral("missing.MDB"));
  QString err;
  EXPECT_EQ(Database::open(missing, Database::Mode::ReadWrite, &err), nullptr);
  EXPECT_FALSE(err.isEmpty());
  EXPECT_FALSE(QFile::exists(missing));

  // A file that is not a database does not open.
  const QString junk = tmp.filePath(QStringLiteral("junk.MDB"));
  {
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(2048, 'j'));
  }
  err.clear();
  EXPECT_EQ(Database::open(junk, Database::Mode::ReadWrite, &err), nullptr);
  EXPECT_FALSE(err.isEmpty());

  // Creating over an existing file fails and leaves the file alone.
  const QString file = tmp.filePath(QStringLiteral("p.MDB"));
  {
    auto d = Database::create(file);
    ASSERT_TRUE(d);
    ASSERT_TRUE(d->execute(QStringLiteral("CREATE TABLE T (%1)")
                               .arg(db::ColumnSql(QStringLiteral("x"), ColType::Long))));
    ASSERT_TRUE(d->insertRow(QStringLiteral("T"), {{"x", 42}}));
    // One file with a rollback journal and durable writes.
    auto* jm = d->prepare(QStringLiteral("PRAGMA journal_mode"));
    ASSERT_TRUE(jm && jm->next());
    EXPECT_EQ(jm->value(0).toString().toLower(), QStringLiteral("delete"));
    auto* sy = d->prepare(QStringLiteral("PRAGMA synchronous"));
    ASSERT_TRUE(sy && sy->next());
    EXPECT_EQ(sy->value(0).toInt(), 2);
  }
  err.clear();
  EXPECT_EQ(Database::create(file, &err), nullptr);
  EXPECT_FALSE(err.isEmpty());
  auto d = Database::open(file, Database::Mode::ReadOnly);
  ASSERT_TRUE(d);
  auto* st = d->prepare(QStringLiteral("SELECT x FROM T"));
  ASSERT_TRUE(st && st->next());
  EXPECT_EQ(st->value(0).toInt(), 42);
  // Read-only stays read-only.
  EXPECT_FALSE(d->insertRow(QStringLiteral("T"), {{"x", 1}}));
  d->close();
  EXPECT_FALSE(d->isOpen());
  EXPECT_FALSE(d->execute(QStringLiteral("SELECT 1")));
}

// An opening for writing removes the compact copies a crashed rebuild left
// beside the file, of this version's naming and an older one's, with their
// journals; names that only look like them, another file's copies, and a
// copy whose maker still holds it (its lock on the open copy) stay.
TEST(DatabaseFileTest, OpeningRemovesLeftCompactCopiesAndNothingElse) {
  QTemporaryDir tmp;
  const QString file = tmp.filePath(QStringLiteral("p[1].MDB"));
  ASSERT_TRUE(Database::create(file));
  const struct {
    const char* name;
    bool removed;
  } cases[] = {
      {"p[1].MDB-compact", true},
      {"p[1].MDB-compact-journal", true},
      {"p[1].MDB-compact-0123456789abcdef", true},
      {"p[1].MDB-compact-0123456789abcdef-journal", true},
      {"p[1].MDB-compact-notes.txt", false},
      {"p[1].MDB-compact-0123456789ABCDEF", false},
      {"p[1].MDB-compact-0123456789abcde", false},
      {"p[1].MDB-compact-0123456789abcdef0", false},
      {"p[1].MDB-compacted", false},
      {"p1.MDB-compact-0123456789abcdef", false},
      {"p[1].MDB-compact-fedcba9876543210", false},  // held by its maker below
  };
  for (const auto& c : cases) {
    QFile f(tmp.filePath(QString::fromLatin1(c.name)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(QByteArray(5000, 'c')) == 5000) << c.name;
  }
  const QByteArray held = QFile::encodeName(tmp.filePath(QStringLiteral("p[1].MDB-compact-fedcba9876543210")));
  const int maker = ::open(held.constData(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(maker, 0);
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_len = 1;
  ASSERT_EQ(::fcntl(maker, F_OFD_SETLK, &lock), 0);

  ASSERT_TRUE(Database::open(file, Database::Mode::ReadWrite));
  for (const auto& c : cases) {
    const QFileInfo left(tmp.filePath(QString::fromLatin1(c.name)));
    EXPECT_EQ(!left.exists(), c.removed) << c.name;
    if (!c.removed) {
      EXPECT_EQ(left.size(), 5000) << c.name;
    }
  }
  // Once its maker is done with it, the next opening takes it away.
  ::close(maker);
  ASSERT_TRUE(Database::open(file, Database::Mode::ReadWrite));
  EXPECT_FALSE(QFile::exists(QFile::decodeName(held)));
}

}  // namespace

}  // namespace database_test_file
