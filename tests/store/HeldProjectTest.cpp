// The value editor's long commands while another program keeps a read of the
// project file open (a script, a database browser): the command waits for
// the file in short steps and the window keeps its turns meanwhile; when the
// other program lets go, the command goes on and ends as usual; when it
// holds on for 5 s of waiting, the command stops at once, is rolled back
// whole with one message that the file is locked, and can be run again once
// the other program lets go. The program's clock is one the test drives, so
// the wait and the turns are measured on the time the program itself read.
#include <QFile>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/LangText.h"
#include "core/ProgramState.h"
#include "platform/Database.h"
#include "platform/DatabaseFiles.h"
#include "platform/ExchangeScope.h"
#include "store/ProjectDb.h"
#include "store/SetEditing.h"
#include "support/GeneratedProject.h"
#include "support/SteppingClock.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace held_project_test_file {

namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;

constexpr int kSets = 2000;

// A project of configuration 0 with sets 1..kSets at t = 2 (n - 1), made once.
QString Project() {
  GeneratedRows rows;
  for (int table = 0; table < 2; ++table) {
    QStringList names, values;
    int k = 0;
    for (const auto& [name, type] : table == 0 ? SampledColumns(0) : ComputedColumns(0)) {
      names << db::QuoteName(name);
      ++k;
      if (name == u"Set")
        values << QStringLiteral("n");
      else if (name == u"t")
        values << QStringLiteral("(n - 1) * 2");
      else if (type == db::ColType::Byte)
        values << QStringLiteral("0");
      else if (type == db::ColType::DateTime)
        values << QStringLiteral("NULL");
      else if (type == db::ColType::Text)
        values << QStringLiteral("'V'");
      else
        values << QStringLiteral("n * %1.25 + (n % 7)").arg(k);
    }
    (table == 0 ? rows.sampledColumns : rows.computedColumns) = names.join(QStringLiteral(", "));
    (table == 0 ? rows.sampledValues : rows.computedValues) = values.join(QStringLiteral(", "));
  }
  return GeneratedProject(QStringLiteral("HELD.MDB"), 0, kSets, rows);
}

// The window's side: notes the time of every turn the program gives it.
struct TurnWindow : ExchangeWindow {
  explicit TurnWindow(const SteppingClock& c) : clock(c) { SetExchangeWindow(this); }
  ~TurnWindow() override { SetExchangeWindow(nullptr); }
  void ExchangeBegins() override {}
  void ExchangeEnds() override {}
  void ExchangeWaiting() override {
    turns.push_back(clock.Time());
    if (onTurn) onTurn();
  }
  const SteppingClock& clock;
  std::vector<nanoseconds> turns;
  std::function<void()> onTurn;
};

// Another program with a read of the file under way.
struct OtherReader {
  explicit OtherReader(const QString& file) : d(db::Database::open(file)) {
    EXPECT_TRUE(d && d->execute(QStringLiteral("BEGIN")));
    read = d->prepareUncached(QStringLiteral("SELECT \"Set\" FROM \"SampledValues\""));
    EXPECT_TRUE(read && read->next());
  }
  void letGo() {
    read.reset();
    if (d) d->rollback();
    d.reset();
  }
  bool holds() const { return d != nullptr; }
  std::unique_ptr<db::Database> d;
  std::unique_ptr<db::Statement> read;
};

struct Command {
  const char* name;
  std::function<bool()> run;
  int32_t setsAfter;
};

class HeldProjectTest : public KorvTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    const QString made = Project();
    ASSERT_FALSE(made.isEmpty());
    file = path(QStringLiteral("P.MDB"));
    ASSERT_TRUE(QFile::copy(made, file));
    auto& s = St();
    s.iNetConfIndex = 0;
    s.MethodCodes[0] = QStringLiteral("V");
    s.MethodCodes[1] = QStringLiteral("P");
    s.SetViewState.ProgressThreshold = 100;
    s.ProjectPath = file;
    s.ProjectFlags.ProjectOpen = true;
    s.SetViewState.SetCount = kSets;
    // The commands' writes soon outgrow the engine's cache, which then lets
    // pages out into the file: that needs the file to itself.
    db::SetWriteSpreadBytes(64 << 10);
    db::SetStepHook([this](const char* step) {
      const std::string name(step);
      if (name == "busy-wait") waits.push_back(clock.Time());
      if (name == "busy-refused") {
        ++refusals;
        waitEnd = clock.Time();
      }
    });
  }
  void TearDown() override {
    db::SetStepHook({});
    db::SetWriteSpreadBytes(qint64(4) << 20);
    if (St().ProjectDb) CloseProjectDb();
    KorvTest::TearDown();
  }

  QByteArray fileBytes() const {
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
  }
  // The turns the window got from the begin of the first wait to waitEnd,
  // and the longest stretch without one there.
  int turnsWhileWaiting(const TurnWindow& w) const {
    int n = 0;
    for (nanoseconds t : w.turns) n += !waits.empty() && t >= waits.front() && t <= waitEnd;
    return n;
  }
  nanoseconds largestGapWhileWaiting(const TurnWindow& w) const {
    if (waits.empty()) return {};
    nanoseconds last = waits.front(), gap{0};
    for (nanoseconds t : w.turns) {
      if (t < last || t > waitEnd) continue;
      gap = std::max(gap, t - last);
      last = t;
    }
    return std::max(gap, waitEnd - last);
  }
  void clearWaits() {
    waits.clear();
    waitEnd = {};
    refusals = 0;
  }
  // The project as made, closed, at 2 s, with no message and no wait yet.
  void freshProject() {
    if (St().ProjectDb) CloseProjectDb();
    QFile::remove(file);
    ASSERT_TRUE(QFile::copy(Project(), file));
    St().SetViewState.SetCount = kSets;
    St().Interval = 2;
    boxes.clear();
    clearWaits();
  }
  static std::vector<Command> Commands() {
    return {{"resampling",
             [] {
               St().Interval = 4;
               return ResampleSets();
             },
             kSets / 2},
            {"deleting a block",
             [] {
               St().SetViewState.CurrentSet = 10;
               St().MarkedBlockLength = kSets / 2;
               return DeleteSetBlock(10);
             },
             kSets / 2}};
  }

  // A millisecond-scale clock would make the 5 s of waiting take long in
  // real time; each read of this one moves it on by 5 ms.
  SteppingClock clock{milliseconds(5)};
  QString file;
  std::vector<nanoseconds> waits;  // the begins of the waits for the file
  nanoseconds waitEnd{};            // the wait gave up, or the other program let go
  int refusals = 0;
};

}  // namespace

// Held throughout: after 5 s of waiting with the window's turns every 20 ms,
// the command stops with one message, "Kann Datei nicht schreiben!", the
// file and that another program holds it; the file and the set count are as
// before. The wait gave up once: the command did not go on keeping its pages
// in memory and waiting again at each further statement. Once the other
// program lets go, the same command runs through.
TEST_F(HeldProjectTest, AHoldThatLastsStopsTheCommandWithOneMessageAndNothingChanged) {
  for (const Command& c : Commands()) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(freshProject());
    const QByteArray before = fileBytes();
    OtherReader other(file);
    TurnWindow window(clock);

    EXPECT_FALSE(c.run());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Kann Datei nicht schreiben!\r") + file + u'\r' + LT(u"DbErrorTexts", 2));
    EXPECT_EQ(refusals, 1);
    ASSERT_EQ(waits.size(), 1u);
    EXPECT_GE(waitEnd - waits.front(), std::chrono::seconds(5));
    EXPECT_GE(turnsWhileWaiting(window), 100);
    EXPECT_LE(largestGapWhileWaiting(window), milliseconds(20) + 3 * clock.Step());
    EXPECT_EQ(St().SetViewState.SetCount, kSets);
    EXPECT_EQ(St().ProjectDb, nullptr);
    EXPECT_FALSE(ExchangeRunning());
    EXPECT_FALSE(LongOperationRunning());
    EXPECT_FALSE(QFile::exists(file + QStringLiteral("-journal")));
    // Nothing of the command reached the file; the other program still reads
    // the sets it read before.
    EXPECT_EQ(fileBytes(), before);
    ASSERT_TRUE(other.read->next());
    other.letGo();

    // The user tries again.
    boxes.clear();
    clearWaits();
    EXPECT_TRUE(c.run());
    EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
    EXPECT_TRUE(waits.empty());
    EXPECT_EQ(St().SetViewState.SetCount, c.setsAfter);
    EXPECT_EQ(CountSets(), c.setsAfter);
  }
}

// Let go while the command waits (from within one of the window's turns):
// the command goes on where it waited and ends as it does on a free file.
TEST_F(HeldProjectTest, AHoldLetGoDuringTheWaitLetsTheCommandRunThrough) {
  for (const Command& c : Commands()) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(freshProject());
    OtherReader other(file);
    TurnWindow window(clock);
    // A second into the wait.
    window.onTurn = [&] {
      if (other.holds() && !waits.empty() && clock.Time() - waits.front() >= std::chrono::seconds(1)) {
        other.letGo();
        waitEnd = clock.Time();
      }
    };

    EXPECT_TRUE(c.run());
    EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
    EXPECT_FALSE(other.holds());
    ASSERT_EQ(waits.size(), 1u);
    EXPECT_EQ(refusals, 0);
    EXPECT_GE(turnsWhileWaiting(window), 20);
    EXPECT_LE(largestGapWhileWaiting(window), milliseconds(20) + 3 * clock.Step());
    EXPECT_EQ(St().SetViewState.SetCount, c.setsAfter);
    EXPECT_EQ(CountSets(), c.setsAfter);
    EXPECT_FALSE(ExchangeRunning());
    EXPECT_FALSE(LongOperationRunning());
  }
}

}  // namespace held_project_test_file
