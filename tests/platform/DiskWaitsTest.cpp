// Flushes, shortenings and removals that wait for the disk, made beside the
// window during long operations.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <bitset>
#include <chrono>
#include <optional>
#include <thread>

#include "platform/Database.h"
#include "platform/DiskWaits.h"
#include "platform/ExchangeScope.h"

// This file's names, kept apart from those of the other test files.
namespace disk_waits_test_file {
namespace {

std::atomic<int> turns{0};
std::atomic<int> callsBeside{0}, callsAtOnce{0}, callsThatHeldTheWindow{0};
// The kinds of the engine's files met beside the window, a bit each.
std::atomic<unsigned> kindsBeside{0};
std::thread::id windowThread;

// Every call to the disk stands for one on a disk that takes long: one made
// beside the window returns only once the window has had two turns
// meanwhile. A call that held the window would wait for them in vain; it
// is counted after a guard of 10 s rather than hanging the suite.
void SlowDisk(int fileKind) {
  if (std::this_thread::get_id() == windowThread) {
    ++callsAtOnce;
    return;
  }
  ++callsBeside;
  if (fileKind >= 0) kindsBeside |= 1u << fileKind;
  const int from = turns;
  const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (turns < from + 2) {
    if (std::chrono::steady_clock::now() > guard) {
      ++callsThatHeldTheWindow;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

struct Window : ExchangeWindow {
  void ExchangeBegins() override {}
  void ExchangeWaiting() override { ++turns; }
  void ExchangeEnds() override {}
};

// A write that outgrows the engine's cache many times over, flushed in
// small steps, with its commit: the engine flushes its journal and the
// file, the file's spent journal is shortened and removed. Inside a long
// operation each of these calls runs beside the window, which keeps its
// turns however long the disk takes; a short command outside one makes them
// at once, as before. The file and its journal are files of two kinds to
// the engine: both are flushed beside the window. Nothing of the write is
// lost either way.
TEST(DiskWaitsTest, CallsThatWaitForTheDiskLeaveTheWindowItsTurnsInsideALongOperation) {
  struct SmallSteps {
    SmallSteps() { db::SetWriteSpreadBytes(16 << 10); }
    ~SmallSteps() {
      db::SetWriteSpreadBytes(qint64(4) << 20);
      SetDiskCallObserverForTests(nullptr);
      SetExchangeWindow(nullptr);
    }
  } smallSteps;
  windowThread = std::this_thread::get_id();
  Window window;
  SetExchangeWindow(&window);
  SetDiskCallObserverForTests(&SlowDisk);
  for (const bool longOperation : {true, false}) {
    SCOPED_TRACE(longOperation ? "inside a long operation" : "a short command");
    QTemporaryDir tmp;
    const QString file = tmp.filePath(QStringLiteral("t.MDB"));
    auto d = db::Database::create(file);
    ASSERT_TRUE(d);
    ASSERT_TRUE(d->execute(QStringLiteral("CREATE TABLE V (\"Set\" INTEGER PRIMARY KEY, \"Name\" TEXT)")));
    d.reset();
    d = db::Database::open(file);
    ASSERT_TRUE(d);
    turns = callsBeside = callsAtOnce = callsThatHeldTheWindow = 0;
    kindsBeside = 0;
    {
      std::optional<LongOperationMark> mark;
      std::optional<ExchangeScope> scope;
      if (longOperation) {
        mark.emplace();
        scope.emplace();
      }
      db::Transaction unit(*d);
      ASSERT_TRUE(unit.active());
      ASSERT_TRUE(d->execute(QStringLiteral(
          "INSERT INTO V WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < 20000) "
          "SELECT n, printf('Satz %08d', n) FROM k")))
          << d->errorText().toStdString();
      ASSERT_TRUE(unit.commit()) << d->errorText().toStdString();
    }
    EXPECT_EQ(callsThatHeldTheWindow, 0);
    if (longOperation) {
      EXPECT_GT(callsBeside, 2);
      EXPECT_EQ(callsAtOnce, 0);
      EXPECT_GE(std::bitset<32>(kindsBeside).count(), 2u);
    } else {
      EXPECT_EQ(callsBeside, 0);
      EXPECT_GT(callsAtOnce, 2);
    }
    auto count = d->prepareUncached(QStringLiteral("SELECT COUNT(*), SUM(\"Set\") FROM V"));
    ASSERT_TRUE(count && count->next());
    EXPECT_EQ(count->value(0).toInt(), 20000);
    EXPECT_EQ(count->value(1).toLongLong(), 20000LL * 20001 / 2);
    EXPECT_FALSE(QFile::exists(file + QStringLiteral("-journal")));
    EXPECT_FALSE(QFile::exists(file + QStringLiteral("-spent")));
  }
}

}  // namespace
}  // namespace disk_waits_test_file
