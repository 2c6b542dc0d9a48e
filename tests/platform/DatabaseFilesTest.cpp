// What the program learns of a database file from outside its connection:
// the change counter a connection's commit left in it, and the folder of the
// engine's temporary files.
#include "platform/DatabaseFiles.h"

#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/Database.h"

// This file's names, kept apart from those of the other test files.
namespace database_files_test_file {

namespace {

bool InsertSet(db::Database& d, int set) {
  db::Transaction unit(d);
  return unit.active() && d.execute(QStringLiteral("INSERT INTO \"V\" (\"Set\") VALUES (?)"), {set}) &&
         unit.commit();
}

// A connection's own counters hold while no other connection commits: the
// file's change stamp then begins with the counter of its last commit. A
// commit of another connection, whether before or after a look, clears them
// until the connection commits again.
TEST(DatabaseFilesTest, OwnChangeCountersHoldUntilAnotherConnectionCommits) {
  QTemporaryDir tmp;
  ASSERT_TRUE(tmp.isValid());
  const QString file = tmp.filePath(QStringLiteral("c.MDB"));
  auto mine = db::Database::create(file);
  ASSERT_TRUE(mine && mine->execute(QStringLiteral("CREATE TABLE \"V\" (\"Set\" INTEGER)")));
  auto other = db::Database::open(file);
  ASSERT_TRUE(other);
  EXPECT_TRUE(mine->ownChangeCounters().now.isEmpty());  // no write transaction yet

  ASSERT_TRUE(InsertSet(*mine, 1));
  const db::Database::ChangeCounters first = mine->ownChangeCounters();
  ASSERT_EQ(first.now.size(), 4);
  ASSERT_EQ(first.atBegin.size(), 4);
  EXPECT_NE(first.now, first.atBegin);
  EXPECT_TRUE(db::StampCarriesCounter(db::DatabaseChangeStamp(file), first.now));
  EXPECT_EQ(mine->ownChangeCounters().now, first.now);  // looking changes nothing
  {
    db::Transaction unit(*mine);
    EXPECT_TRUE(mine->ownChangeCounters().now.isEmpty());  // inside a transaction
  }

  ASSERT_TRUE(InsertSet(*other, 2));
  EXPECT_TRUE(mine->ownChangeCounters().now.isEmpty());
  EXPECT_TRUE(mine->ownChangeCounters().atBegin.isEmpty());
  EXPECT_FALSE(db::StampCarriesCounter(db::DatabaseChangeStamp(file), first.now));

  ASSERT_TRUE(InsertSet(*mine, 3));
  const db::Database::ChangeCounters again = mine->ownChangeCounters();
  ASSERT_EQ(again.now.size(), 4);
  EXPECT_TRUE(db::StampCarriesCounter(db::DatabaseChangeStamp(file), again.now));
  // Another connection's commit right after the look: the counter looked at
  // is no longer the file's.
  ASSERT_TRUE(InsertSet(*other, 4));
  EXPECT_FALSE(db::StampCarriesCounter(db::DatabaseChangeStamp(file), again.now));
  EXPECT_FALSE(db::StampCarriesCounter(db::DatabaseChangeStamp(file), QByteArray()));
}

// TempFolder names the folder that holds the engine's file of a transient
// table too large for its memory (the open file of the process whose name
// the engine gives its temporary files).
TEST(DatabaseFilesTest, TempFolderIsWhereTheEngineKeepsATransientTable) {
  QTemporaryDir tmp;
  ASSERT_TRUE(tmp.isValid());
  auto d = db::Database::create(tmp.filePath(QStringLiteral("t.MDB")));
  ASSERT_TRUE(d);
  ASSERT_TRUE(d->execute(QStringLiteral(
      "CREATE TEMP TABLE \"Big\" AS WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r "
      "WHERE i < 6000) SELECT i, randomblob(1000) AS b FROM r")))
      << d->errorText().toStdString();
  QStringList folders;
  const QDir fds(QStringLiteral("/proc/self/fd"));
  for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
    char target[4096];
    const ssize_t n = ::readlink(QFile::encodeName(fds.filePath(fd)).constData(), target, sizeof target - 1);
    if (n <= 0) continue;
    const QString path = QFile::decodeName(QByteArray(target, int(n)));
    const qsizetype name = path.lastIndexOf(QStringLiteral("/etilqs_"));
    if (name >= 0) folders << path.left(name);
  }
  ASSERT_FALSE(folders.isEmpty());
  const QString named = QFileInfo(db::TempFolder()).canonicalFilePath();
  for (const QString& f : folders) EXPECT_EQ(QFileInfo(f).canonicalFilePath().toStdString(), named.toStdString());
}

}  // namespace

}  // namespace database_files_test_file
