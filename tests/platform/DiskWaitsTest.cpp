// Flushes, shortenings and removals that wait for the disk, made beside the
// window while the program has its window and inside long operations; the
// window's turns meanwhile, and what a turn may not do then.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <bitset>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "platform/Database.h"
#include "platform/DatabaseFiles.h"
#include "platform/DiskWaits.h"
#include "platform/ExchangeScope.h"
#include "support/TurnFaults.h"

// This file's names, kept apart from those of the other test files.
namespace disk_waits_test_file {
namespace {

std::atomic<int> turns{0};
std::atomic<int> callsBeside{0}, callsAtOnce{0}, callsThatHeldTheWindow{0};
// Whether the window has its turns during a call beside it (inside a long
// operation), and the calls beside it during which a turn came although
// none was due.
std::atomic<bool> turnsDue{true};
std::atomic<int> callsWithATurn{0};
// The kinds of the engine's files and the kinds of calls met beside the
// window, a bit each.
std::atomic<unsigned> fileKindsBeside{0}, callKindsBeside{0};
std::thread::id windowThread;

// Every call to the disk stands for one on a disk that takes long. One made
// beside the window inside a long operation returns only once the window
// has had two turns meanwhile; a call that held the window would wait for
// them in vain, and is counted after a guard of 10 s rather than hanging
// the suite. One outside a long operation (a small commit) takes 25 ms,
// during which the window must have no turn.
void SlowDisk(DiskCallKind kind, int fileKind) {
  if (std::this_thread::get_id() == windowThread) {
    ++callsAtOnce;
    return;
  }
  ++callsBeside;
  if (fileKind >= 0) fileKindsBeside |= 1u << fileKind;
  callKindsBeside |= 1u << int(kind);
  const int from = turns;
  if (!turnsDue) {
    // Longer than a watched statement's 20 ms, after which a wait would
    // have its turns.
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
    if (turns != from) ++callsWithATurn;
    return;
  }
  const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (turns < from + 2) {
    if (std::chrono::steady_clock::now() > guard) {
      ++callsThatHeldTheWindow;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// The window side: each turn runs the window's posted events and timers, as
// the program's window does.
struct Window : ExchangeWindow {
  int begins = 0, ends = 0;
  void ExchangeBegins() override { ++begins; }
  void ExchangeWaiting() override {
    ++turns;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  void ExchangeEnds() override { ++ends; }
};

struct Observed {
  explicit Observed(void (*observer)(DiskCallKind, int)) {
    windowThread = std::this_thread::get_id();
    turns = callsBeside = callsAtOnce = callsThatHeldTheWindow = callsWithATurn = 0;
    fileKindsBeside = callKindsBeside = 0;
    SetDiskCallObserverForTests(observer);
  }
  ~Observed() { SetDiskCallObserverForTests(nullptr); }
};

struct Registered {
  explicit Registered(ExchangeWindow* w) { SetExchangeWindow(w); }
  ~Registered() { SetExchangeWindow(nullptr); }
};

QString MakeTable(const QTemporaryDir& tmp, const char* name) {
  const QString file = tmp.filePath(QString::fromLatin1(name));
  auto d = db::Database::create(file);
  EXPECT_TRUE(d && d->execute(QStringLiteral("CREATE TABLE V (\"Set\" INTEGER PRIMARY KEY, \"Name\" TEXT)")));
  return file;
}

// A write that outgrows the engine's cache many times over, flushed in
// small steps, with its commit: the engine flushes its journal and the
// file, the file's spent journal is shortened and removed. Inside a long
// operation, and in a short command while the program has its window, each
// of these calls runs beside the window. Inside the operation the window
// keeps its turns however long the disk takes; the short command's calls
// give it none, however long they take, and no operation of their own
// begins. Before the window exists the short command makes them at once.
// The file and its journal are files of two kinds to the engine: both are
// flushed beside the window. Nothing of the write is lost either way.
TEST(DiskWaitsTest, CallsThatWaitForTheDiskLeaveTheWindowItsTurnsOnlyInsideALongOperation) {
  struct SmallSteps {
    SmallSteps() { db::SetWriteSpreadBytes(16 << 10); }
    ~SmallSteps() { db::SetWriteSpreadBytes(qint64(4) << 20); }
  } smallSteps;
  struct Case {
    const char* name;
    bool longOperation, window, beside;
  };
  const Case cases[] = {
      {"inside a long operation", true, true, true},
      {"a short command while the program has its window", false, true, true},
      {"a short command before the window exists", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir tmp;
    const QString file = MakeTable(tmp, "t.MDB");
    auto d = db::Database::open(file);
    ASSERT_TRUE(d);
    Window window;
    std::optional<Registered> registered;
    if (c.window) registered.emplace(&window);
    Observed observed(&SlowDisk);
    turnsDue = c.longOperation;
    {
      std::optional<LongOperationMark> mark;
      std::optional<ExchangeScope> scope;
      if (c.longOperation) {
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
      EXPECT_FALSE(DiskCallPending());
    }
    EXPECT_EQ(callsThatHeldTheWindow, 0);
    EXPECT_EQ(callsWithATurn, 0);
    if (c.longOperation) EXPECT_GT(turns, 0);
    else EXPECT_EQ(turns, 0);
    if (c.beside) {
      EXPECT_GT(callsBeside, 2);
      EXPECT_EQ(callsAtOnce, 0);
      EXPECT_GE(std::bitset<32>(fileKindsBeside).count(), 2u);
      for (const DiskCallKind kind : {DiskCallKind::Flush, DiskCallKind::Shortening, DiskCallKind::Removal})
        EXPECT_TRUE(callKindsBeside & (1u << int(kind))) << int(kind);
    } else {
      EXPECT_EQ(callsBeside, 0);
      EXPECT_GT(callsAtOnce, 2);
    }
    if (!c.longOperation) {
      // No wait of the window began.
      EXPECT_EQ(window.begins, 0);
      EXPECT_EQ(window.ends, 0);
    }
    EXPECT_FALSE(LongOperationRunning());
    EXPECT_FALSE(ExchangeRunning());
    auto count = d->prepareUncached(QStringLiteral("SELECT COUNT(*), SUM(\"Set\") FROM V"));
    ASSERT_TRUE(count && count->next());
    EXPECT_EQ(count->value(0).toInt(), 20000);
    EXPECT_EQ(count->value(1).toLongLong(), 20000LL * 20001 / 2);
    EXPECT_FALSE(QFile::exists(file + QStringLiteral("-journal")));
    EXPECT_FALSE(QFile::exists(file + QStringLiteral("-spent")));
  }
}

// What a turn of the window does while a call of a commit runs beside it.
std::atomic<bool> attemptsMade{false};
std::atomic<int> callsAtOnceWhilePending{0};

// The commit's first call beside the window is held until a turn has made
// the test's attempts on the store (10 s at most, then the test fails).
void HoldUntilAttempts(DiskCallKind, int) {
  if (std::this_thread::get_id() == windowThread) {
    ++callsAtOnce;
    if (DiskCallPending()) ++callsAtOnceWhilePending;
    return;
  }
  ++callsBeside;
  const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!attemptsMade) {
    if (std::chrono::steady_clock::now() > guard) {
      ++callsThatHeldTheWindow;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// While a long operation's commit waits for a call beside the window, the
// window's turn runs a timer that reaches the store (planted: no page does
// so): a statement on another file, a read of the committing file, a new
// connection, a transaction. Each is refused with the text of a file the
// program holds itself, not another program's lock, and none of them runs:
// the other file holds no new row afterwards. A flush the turn makes runs
// at once, where it is. The commit itself goes through, and the refused
// connection works again once the call has returned.
TEST(DiskWaitsTest, TheStoreRefusesWhatATurnTriesWhileACallRunsBesideTheWindow) {
  QTemporaryDir tmp;
  const QString committing = MakeTable(tmp, "a.MDB");
  const QString other = MakeTable(tmp, "b.MDB");
  auto a = db::Database::open(committing);
  auto b = db::Database::open(other);
  ASSERT_TRUE(a && b);
  Window window;
  Registered registered(&window);
  Observed observed(&HoldUntilAttempts);
  attemptsMade = false;
  callsAtOnceWhilePending = 0;

  struct Attempt {
    const char* name;
    std::function<bool(QString*)> run;
  };
  const std::vector<Attempt> attempts = {
      {"a statement on another file",
       [&](QString* error) {
         const bool ok = b->execute(QStringLiteral("INSERT INTO V VALUES (1, 'neu')"));
         *error = b->errorText();
         return ok;
       }},
      {"a cached statement on another file",
       [&](QString* error) {
         db::Statement* st = b->prepare(QStringLiteral("SELECT COUNT(*) FROM V"));
         const bool ok = st && st->next();
         *error = b->errorText();
         return ok;
       }},
      {"a read of the committing file",
       [&](QString* error) {
         auto st = a->prepareUncached(QStringLiteral("SELECT COUNT(*) FROM V"));
         *error = a->errorText();
         return st && st->next();
       }},
      {"a transaction on another file",
       [&](QString* error) {
         db::Transaction unit(*b);
         *error = b->errorText();
         return unit.active();
       }},
      {"a new connection",
       [&](QString* error) { return db::Database::open(other, db::Database::Mode::ReadWrite, error) != nullptr; }},
  };
  std::vector<QString> errors(attempts.size());
  std::vector<bool> results(attempts.size(), true);
  bool flushed = false;
  QTimer timer;
  timer.setInterval(0);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (!DiskCallPending() || attemptsMade) return;
    for (size_t i = 0; i < attempts.size(); ++i) results[i] = attempts[i].run(&errors[i]);
    flushed = db::FlushToDisk(other);
    attemptsMade = true;
  });
  timer.start();

  {
    turn_faults::PlantedTurnFaults planted;
    LongOperationMark operation;
    ExchangeScope scope;
    ASSERT_TRUE(a->execute(QStringLiteral("INSERT INTO V VALUES (7, 'sieben')"))) << a->errorText().toStdString();
    EXPECT_GE(planted.seen(), int(attempts.size()));
  }
  timer.stop();
  EXPECT_EQ(callsThatHeldTheWindow, 0);
  ASSERT_TRUE(attemptsMade) << "no turn came while the call ran";
  for (size_t i = 0; i < attempts.size(); ++i) {
    SCOPED_TRACE(attempts[i].name);
    EXPECT_FALSE(results[i]);
    EXPECT_EQ(db::ErrorKindOf(errors[i]), db::ErrorKind::HeldByProgram) << errors[i].toStdString();
  }
  EXPECT_TRUE(flushed);
  EXPECT_EQ(callsAtOnceWhilePending, 1);
  EXPECT_FALSE(ExchangeRunning());

  // Nothing of the refused statements ran; both files work as before.
  const auto count = [](db::Database& d) {
    auto st = d.prepareUncached(QStringLiteral("SELECT COUNT(*) FROM V"));
    return st && st->next() ? st->value(0).toInt() : -1;
  };
  EXPECT_EQ(count(*b), 0);
  EXPECT_EQ(count(*a), 1);
  EXPECT_TRUE(b->execute(QStringLiteral("INSERT INTO V VALUES (1, 'neu')"))) << b->errorText().toStdString();
  EXPECT_EQ(count(*b), 1);
}

}  // namespace
}  // namespace disk_waits_test_file
