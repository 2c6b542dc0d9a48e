// Long writes on real project files: a pass that rewrites or removes many
// sets lets its pages out and flushes them as it goes, is killed at many
// points (during those flushes, while the freed pages go back, around the
// commit, while an old file is rebuilt after it) and leaves the old or the
// new sets every time; and the file it
// leaves is about the size of a compact copy of the same content.
#include <signal.h>
#include <sys/resource.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/ProgramState.h"
#include "measurement/ValueEditor.h"
#include "platform/Database.h"
#include "platform/DatabaseFiles.h"
#include "platform/ExchangeScope.h"
#include "store/ProjectDb.h"
#include "store/ProjectKeys.h"
#include "store/SetAccess.h"
#include "store/Recompute.h"
#include "store/SetEditing.h"
#include "store/ValueTableSwap.h"
#include "support/CrashRig.h"
#include "support/SteppingClock.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace long_write_test_file {

namespace {

const QString kSampled = QStringLiteral("SampledValues");
const QString kComputed = QStringLiteral("ComputedValues");

// What the value tables of a file hold (every value to the last bit, as a
// digest) and whether the file is sound, read the way the program opens it.
struct Contents {
  QString integrity;
  int rows = 0;
  QByteArray digest;
  bool operator==(const Contents& o) const {
    return integrity == o.integrity && rows == o.rows && digest == o.digest;
  }
};

void PrintTo(const Contents& c, std::ostream* os) {
  *os << "integrity " << c.integrity.toStdString() << ", " << c.rows << " rows, "
      << c.digest.toHex().left(12).toStdString();
}

Contents Read(const QString& file) {
  Contents c;
  QString error;
  auto d = db::Database::open(file, db::Database::Mode::ReadWrite, &error);
  if (!d) {
    c.integrity = QStringLiteral("cannot open: ") + error;
    return c;
  }
  c.integrity = crash_rig::IntegrityOf(*d);
  QCryptographicHash hash(QCryptographicHash::Sha1);
  for (const QString& table : {kSampled, kComputed}) {
    auto q = d->prepareUncached(QStringLiteral("SELECT * FROM %1 ORDER BY \"Set\"").arg(db::QuoteName(table)));
    while (q && q->next()) {
      ++c.rows;
      for (int i = 0; i < q->columnCount(); ++i) {
        double real = 0;
        if (q->number(i, &real))
          hash.addData(QByteArrayView(reinterpret_cast<const char*>(&real), sizeof real));
        else
          hash.addData(q->value(i).toString().toUtf8());
        hash.addData("|");
      }
    }
    hash.addData("#");
  }
  c.digest = hash.result();
  return c;
}

qint64 FileSize(const QString& file) { return QFileInfo(file).size(); }

// The compact copies of rebuilds beside the file (of either naming), with
// the journals the engine may keep beside them.
QStringList CompactCopiesBeside(const QString& file) {
  const QFileInfo info(file);
  QStringList out;
  for (const QString& entry : info.dir().entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
    if (entry.startsWith(info.fileName() + QStringLiteral("-compact"))) out << info.dir().filePath(entry);
  return out;
}

class LongWriteTest : public KorvTest {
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
    db::SetWriteSpreadBytes(qint64(4) << 20);
    if (St().ProjectDb) CloseProjectDb();
    KorvTest::TearDown();
  }

  // A project of configuration 0 with sets 1..count at t = 2 (n - 1), each
  // number column a value of its own. With oldMode the file is made as
  // files were made before they returned their free pages.
  void makeProject(int count, bool oldMode = false) {
    St().iNetConfIndex = 0;
    ASSERT_TRUE(CreateProjectDb(St().ProjectPath));
    auto d = db::Database::open(St().ProjectPath);
    ASSERT_TRUE(d);
    ASSERT_TRUE(d->begin());
    for (const QString& table : {kSampled, kComputed}) {
      QStringList names, values;
      int k = 0;
      for (const auto& [name, type] : table == kSampled ? SampledColumns(0) : ComputedColumns(0)) {
        names << db::QuoteName(name);
        ++k;
        if (name == u"Set")
          values << QStringLiteral("x");
        else if (name == u"t")
          values << QStringLiteral("(x - 1) * 2");
        else if (name == u"Edit" || type == db::ColType::Byte)
          values << QStringLiteral("0");
        else if (type == db::ColType::DateTime)
          values << QStringLiteral("NULL");
        else if (type == db::ColType::Text)
          values << QStringLiteral("'V'");
        else if (type == db::ColType::Long)
          values << QStringLiteral("x % %1").arg(1000 + k);
        else
          values << QStringLiteral("x * %1.25 + (x % 7) / 3.0").arg(k);
      }
      ASSERT_TRUE(d->execute(QStringLiteral("INSERT INTO %1 (%2) WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL "
                                            "SELECT x + 1 FROM n WHERE x < %3) SELECT %4 FROM n")
                                 .arg(db::QuoteName(table), names.join(QStringLiteral(", ")))
                                 .arg(count)
                                 .arg(values.join(QStringLiteral(", ")))))
          << d->errorText().toStdString();
    }
    ASSERT_TRUE(d->commit());
    if (oldMode) {
      // The engine takes the old mode only with a rebuild of the file.
      ASSERT_TRUE(d->execute(QStringLiteral("PRAGMA auto_vacuum=NONE")) && d->execute(QStringLiteral("VACUUM")));
      auto mode = d->prepareUncached(QStringLiteral("PRAGMA auto_vacuum"));
      ASSERT_TRUE(mode && mode->next());
      ASSERT_EQ(mode->value(0).toInt(), 0);
    }
  }
  // Another program's command frees the sets above keep, without giving
  // the pages back.
  void deleteSetsAbove(int keep) {
    auto d = db::Database::open(St().ProjectPath);
    ASSERT_TRUE(d && d->begin());
    for (const QString& table : {kSampled, kComputed})
      ASSERT_TRUE(d->execute(QStringLiteral("DELETE FROM %1 WHERE \"Set\" > ?").arg(db::QuoteName(table)),
                             {keep}));
    ASSERT_TRUE(d->commit());
  }
  int autoVacuum() {
    auto d = db::Database::open(St().ProjectPath, db::Database::Mode::ReadOnly);
    auto mode = d ? d->prepareUncached(QStringLiteral("PRAGMA auto_vacuum")) : nullptr;
    return mode && mode->next() ? mode->value(0).toInt() : -1;
  }
  // A stored value changed through the value editor: the set is read, one
  // value taken and the set stored.
  void editCell(int32_t set) {
    ASSERT_TRUE(OpenProjectDbChecked() && OpenValuesRecordset() && ReadSet(set));
    CloseProjectDbChecked();
    St().SetViewState.CurrentSet = set;
    St().SetViewState.SetBuffer.U_sum += 1;
    StoreEditedSet();
  }
  // One sample of an online run.
  void storeSample(int32_t set) {
    ASSERT_TRUE(OpenProjectDbChecked());
    EXPECT_TRUE(InsertSetRows({{QStringLiteral("Set"), set}, {QStringLiteral("t"), 2 * (set - 1)}},
                              {{QStringLiteral("Set"), set}}));
    CloseProjectDbChecked();
  }
  // Within a fifth of a compact copy of the same content.
  bool compactEnough() { return FileSize(St().ProjectPath) * 5 <= compactSize() * 6; }
  qint64 compactSize() {
    const QString copy = path(QStringLiteral("compact.db"));
    QFile::remove(copy);
    auto d = db::Database::open(St().ProjectPath, db::Database::Mode::ReadOnly);
    EXPECT_TRUE(d && d->execute(QStringLiteral("VACUUM INTO ?"), {copy}));
    return FileSize(copy);
  }
};

struct Command {
  const char* name;
  std::function<void()> run;
  int sets;      // of the project the command runs on
  bool oldFile;  // a file made before files returned their free pages
};

void DeleteBlock(int32_t length) {
  St().SetViewState.CurrentSet = 100;
  St().MarkedBlockLength = length;
  DeleteSetBlock(100);
}

const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
      {"resampling", [] { St().Interval = 3; ResampleSets(); }, 600, false},
      {"deleting a block", [] { DeleteBlock(350); }, 600, false},
      {"energies pass", [] { RecalcEnergiesAllSets(); }, 600, false},
      // The block frees more than a fifth of the file: it is rebuilt after
      // the commit, in steps of its own.
      {"deleting a block of an old file", [] { DeleteBlock(1600); }, 2000, true},
  };
  return commands;
}

// Killed at a step of the flushes during the pass, of the return of the
// freed pages, and at each step of the end of the write, the file holds the
// sets as they were or as the command leaves them, and is sound.
TEST_F(LongWriteTest, KilledAnywhereInALongWriteTheFileHoldsTheOldOrTheNewSets) {
  db::SetWriteSpreadBytes(16 << 10);
  // The freed pages go back in pieces of a bounded time: on a clock that
  // moves only with the program's reads, every run passes the same steps.
  SteppingClock clock(std::chrono::microseconds(10));
  const QString pristine = path(QStringLiteral("pristine.db"));
  for (const Command& command : Commands()) {
    SCOPED_TRACE(command.name);
    QFile::remove(St().ProjectPath);
    makeProject(command.sets, command.oldFile);
    QFile::remove(pristine);
    ASSERT_TRUE(QFile::copy(St().ProjectPath, pristine));
    const Contents before = Read(St().ProjectPath);
    ASSERT_EQ(before.integrity, QStringLiteral("ok"));
    const std::vector<std::string> steps = crash_rig::RecordSteps([&] { command.run(); });
    EXPECT_FALSE(QFile::exists(St().ProjectPath + QStringLiteral("-spent")));
    const Contents after = Read(St().ProjectPath);
    ASSERT_EQ(after.integrity, QStringLiteral("ok"));
    ASSERT_FALSE(after == before);
    // The pass flushed in steps and ended its write in its phases.
    const std::multiset<std::string> seen(steps.begin(), steps.end());
    EXPECT_GE(seen.count("spread-flush"), 3u);
    for (const char* phase : {"commit-pages", "commit-flush", "commit", "committed"})
      EXPECT_EQ(seen.count(phase), 1u) << phase;
    if (command.oldFile) {
      EXPECT_GE(seen.count("rebuild-step"), 3u);
      for (const char* phase : {"rebuild-copied", "rebuild-flush", "rebuild-commit", "rebuild-committed"})
        EXPECT_EQ(seen.count(phase), 1u) << phase;
    }
    const size_t committed = size_t(std::find(steps.begin(), steps.end(), std::string("committed")) - steps.begin());
    // A file shrunk by the pages the command freed, in steps after the commit.
    if (FileSize(pristine) - FileSize(St().ProjectPath) > 2 * (16 << 10)) {
      EXPECT_GE(seen.count("shrink"), 1u);
      const auto shrunk = std::find(steps.begin(), steps.end(), std::string("shrink"));
      EXPECT_GT(shrunk - std::find(steps.begin(), steps.end(), std::string("commit")), 0);
    }

    // Every step of the end of the write, and a sample of the many others.
    std::vector<size_t> killAt;
    size_t sampled = 0;
    for (size_t k = 0; k < steps.size(); ++k) {
      const bool many = steps[k] == "spread-flush" || steps[k] == "spread-flushed" || steps[k] == "compact" ||
                        steps[k] == "compact-flush" || steps[k] == "compact-flushed" || steps[k] == "shrink" ||
                        steps[k] == "rebuild-step";
      if (!many || sampled++ % std::max<size_t>(1, steps.size() / 8) == 0) killAt.push_back(k + 1);
    }
    for (const size_t k : killAt) {
      SCOPED_TRACE("killed at step " + std::to_string(k) + ", " + steps[k - 1]);
      QFile::remove(St().ProjectPath);
      db::RemoveCompanionFiles(St().ProjectPath);
      ASSERT_TRUE(QFile::copy(pristine, St().ProjectPath));
      ASSERT_TRUE(crash_rig::RunKilledAtStep(int(k), [&] { command.run(); }));
      const Contents found = Read(St().ProjectPath);
      EXPECT_TRUE(found == before || found == after) << ::testing::PrintToString(found);
      // What a crash leaves beside the file is gone once it is opened again.
      for (const QString& left : {QStringLiteral("-journal"), QStringLiteral("-spent")})
        EXPECT_FALSE(QFile::exists(St().ProjectPath + left)) << left.toStdString();
      EXPECT_EQ(CompactCopiesBeside(St().ProjectPath), QStringList());
      // From the commit on, also during a rebuild that follows it.
      if (k - 1 >= committed || steps[k - 1] == "shrink") {
        EXPECT_EQ(found, after);
      }
      if (steps[k - 1] == "commit") {
        EXPECT_EQ(found, before);
      }
      // Opened again by the program, the file is brought back to about the
      // size of its content, whatever the kill left.
      TidyProjectFile();
      EXPECT_TRUE(compactEnough()) << FileSize(St().ProjectPath) << " bytes beside " << compactSize();
      EXPECT_EQ(Read(St().ProjectPath), found);
    }
  }
}

// A command that rewrites or removes many sets leaves a file at most a
// fifth larger than a compact copy of its content; a file made before files
// returned their free pages is rebuilt once into one that does.
TEST_F(LongWriteTest, RewritingCommandsLeaveACompactFile) {
  db::SetWriteSpreadBytes(32 << 10);
  struct Case {
    const char* name;
    std::function<bool()> run;
  };
  const std::vector<Case> cases = {
      {"resampling", [] { St().Interval = 5; return ResampleSets(); }},
      {"deleting a block",
       [] {
         St().SetViewState.CurrentSet = 10;
         St().MarkedBlockLength = 2500;
         return DeleteSetBlock(10);
       }},
      {"emptying the values", [] { return ReplaceValueTables(0); }},
  };
  for (const bool oldMode : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (oldMode ? " on an old file" : ""));
      QFile::remove(St().ProjectPath);
      makeProject(3000, oldMode);
      const qint64 before = FileSize(St().ProjectPath);
      ASSERT_TRUE(c.run());
      EXPECT_TRUE(boxes.shown.empty());
      const qint64 size = FileSize(St().ProjectPath), compact = compactSize();
      EXPECT_LT(size, before / 2);
      EXPECT_LE(size * 5, compact * 6) << size << " bytes beside " << compact;
      EXPECT_EQ(Read(St().ProjectPath).integrity, QStringLiteral("ok"));
      // The file now returns its free pages by itself.
      auto d = db::Database::open(St().ProjectPath, db::Database::Mode::ReadOnly);
      ASSERT_TRUE(d);
      auto mode = d->prepareUncached(QStringLiteral("PRAGMA auto_vacuum"));
      ASSERT_TRUE(mode && mode->next());
      EXPECT_EQ(mode->value(0).toInt(), 2);
    }
  }
}


// The free pages of a command go back, and a file made before files returned
// them is rebuilt, only in a long operation: a sample of an online run, a
// key save and a cell edit leave them where they are, however many there
// are; the next command does it right after its own work, as an operation
// of its own with the progress display.
TEST_F(LongWriteTest, FreePagesGoBackInTheNextCommandNeverInASampleAKeySaveOrACellEdit) {
  db::SetWriteSpreadBytes(32 << 10);
  for (const bool oldMode : {true, false}) {
    SCOPED_TRACE(oldMode ? "old file" : "new file");
    QFile::remove(St().ProjectPath);
    makeProject(3000, oldMode);
    deleteSetsAbove(1000);
    St().SetViewState.SetCount = 1000;
    const qint64 left = FileSize(St().ProjectPath);
    ASSERT_FALSE(compactEnough());

    std::vector<std::string> steps;
    bool shown = true;
    db::SetStepHook([&](const char* step) {
      steps.emplace_back(step);
      if (steps.back() == "rebuild-step" || steps.back() == "compact")
        shown = shown && LongOperationRunning() && St().SetViewState.ProgressDisplayed;
    });
    storeSample(1001);
    SaveProjectSettings();
    editCell(5);
    for (const char* upkeep : {"compact", "rebuild"})
      EXPECT_EQ(std::count(steps.begin(), steps.end(), std::string(upkeep)), 0) << upkeep;
    EXPECT_EQ(FileSize(St().ProjectPath), left);
    EXPECT_EQ(autoVacuum(), oldMode ? 0 : 2);

    ASSERT_TRUE(RecalcSetTimes());
    db::SetStepHook({});
    EXPECT_EQ(std::count(steps.begin(), steps.end(), std::string("rebuild-committed")), oldMode ? 1 : 0);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), std::string("compact-committed")), oldMode ? 0 : 1);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(St().SetViewState.ProgressDisplayed);
    EXPECT_TRUE(compactEnough()) << FileSize(St().ProjectPath) << " bytes beside " << compactSize();
    EXPECT_EQ(autoVacuum(), 2);
    EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
    EXPECT_EQ(Read(St().ProjectPath).rows, 2 * 1001);
  }
}

// A rebuild that cannot run (here another program reads the file as the
// rebuild begins) leaves the file as the command left it, says nothing,
// waits for no one, and is not tried again by the commands that follow;
// the next opening of the project tries it again.
TEST_F(LongWriteTest, ARebuildThatCouldNotRunWaitsForTheNextOpening) {
  db::SetWriteSpreadBytes(32 << 10);
  for (bool& available : St().NetConfAvailable) available = true;
  makeProject(3000, true);
  SaveProjectSettings();
  bool held = true;
  // The steps of the work; while held, another program's read is under way
  // from the beginning of a rebuild to its end.
  const auto record = [&held](const std::function<void()>& work) {
    std::vector<std::string> steps;
    std::unique_ptr<db::Database> other;
    std::unique_ptr<db::Statement> reading;
    db::SetStepHook([&](const char* step) {
      steps.emplace_back(step);
      if (held && steps.back() == "rebuild") {
        other = db::Database::open(St().ProjectPath, db::Database::Mode::ReadOnly);
        reading = other ? other->prepareUncached(QStringLiteral("SELECT \"Set\" FROM \"SampledValues\"")) : nullptr;
        EXPECT_TRUE(reading && reading->next());
      }
      if (steps.back() == "rebuilt") {
        reading.reset();
        other.reset();
      }
    });
    work();
    db::SetStepHook({});
    return steps;
  };
  const auto count = [](const std::vector<std::string>& steps, const char* step) {
    return std::count(steps.begin(), steps.end(), std::string(step));
  };

  std::vector<std::string> steps = record([] { EXPECT_TRUE([] {
    St().SetViewState.CurrentSet = 100;
    St().MarkedBlockLength = 2500;
    return DeleteSetBlock(100);
  }()); });
  EXPECT_EQ(St().SetViewState.SetCount, 500);
  EXPECT_EQ(count(steps, "rebuild"), 1);
  EXPECT_EQ(count(steps, "rebuild-committed"), 0);
  // Given up at once, without a wait.
  EXPECT_EQ(count(steps, "busy-wait"), 0);
  EXPECT_GE(count(steps, "busy-refused"), 1);
  EXPECT_EQ(autoVacuum(), 0);
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
  EXPECT_EQ(CompactCopiesBeside(St().ProjectPath), QStringList());

  steps = record([] { EXPECT_TRUE(RecalcSetTimes()); });
  EXPECT_EQ(count(steps, "rebuild"), 0);

  // Opened again: tried again, and again it cannot run.
  steps = record([&] { LoadProject(St().ProjectPath); });
  EXPECT_FALSE(St().OperationFailed) << boxes.lastText().toStdString();
  EXPECT_EQ(count(steps, "rebuild"), 1);
  EXPECT_EQ(count(steps, "busy-wait"), 0);
  held = false;
  steps = record([] { EXPECT_TRUE(RecalcSetTimes()); });
  EXPECT_EQ(count(steps, "rebuild"), 0);

  // As an operation of its own, with the progress display.
  steps.clear();
  bool shown = true;
  db::SetStepHook([&](const char* step) {
    steps.emplace_back(step);
    if (steps.back() == "rebuild-step") shown = shown && LongOperationRunning() && St().SetViewState.ProgressDisplayed;
  });
  LoadProject(St().ProjectPath);
  db::SetStepHook({});
  EXPECT_TRUE(shown);
  EXPECT_FALSE(St().SetViewState.ProgressDisplayed);
  EXPECT_EQ(count(steps, "rebuild-committed"), 1);
  EXPECT_EQ(autoVacuum(), 2);
  EXPECT_TRUE(compactEnough()) << FileSize(St().ProjectPath) << " bytes beside " << compactSize();
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
  EXPECT_EQ(Read(St().ProjectPath).rows, 2 * 500);
  EXPECT_EQ(CompactCopiesBeside(St().ProjectPath), QStringList());
}

// Another instance of the program opens the project while this one rebuilds
// it. Between the making of the compact copy and its way back this one still
// reads the file, so the other cannot take it for itself and leaves the copy
// alone; opened before the copy is made, it finds none. Either way the
// rebuild ends. (While the copy goes back, the file is held: the other
// cannot open it.) Both read every set.
TEST_F(LongWriteTest, ASecondInstanceOpeningTheProjectDuringARebuildLosesNothing) {
  db::SetWriteSpreadBytes(32 << 10);
  for (const std::string opensAt : {"rebuild-copied", "rebuild"}) {
    SCOPED_TRACE(opensAt);
    QFile::remove(St().ProjectPath);
    ForgetRefusedUpkeep();  // a new file
    makeProject(3000, true);
    deleteSetsAbove(1000);
    St().SetViewState.SetCount = 1000;
    std::optional<Contents> seen;
    db::SetStepHook([&](const char* step) {
      if (!seen && step == opensAt) seen = Read(St().ProjectPath);
    });
    ASSERT_TRUE(RecalcSetTimes());
    db::SetStepHook({});
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->integrity, QStringLiteral("ok"));
    EXPECT_EQ(seen->rows, 2 * 1000);
    const Contents after = Read(St().ProjectPath);
    EXPECT_EQ(after, *seen);
    EXPECT_EQ(autoVacuum(), 2);  // the second instance left the copy to the first
    EXPECT_EQ(CompactCopiesBeside(St().ProjectPath), QStringList());
    EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
  }
}

// What the second instance of the program tells the first, in the test of
// two instances below, when it is done.
struct SecondReport {
  bool opened = false;      // the project opened without a message
  bool stored = false;      // its sample stored
  int waits = 0;            // waits for the file ("busy-wait")
  int rebuilt = 0;          // rebuilds committed
  bool copiesKept = true;   // its own copies still there after the first went on
};

void Send(int fd, const void* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n <= 0) return;
    data = static_cast<const char*>(data) + n;
    size -= size_t(n);
  }
}
bool Receive(int fd, void* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::read(fd, data, size);
    if (n <= 0) return false;
    data = static_cast<char*>(data) + n;
    size -= size_t(n);
  }
  return true;
}
char ReceiveSign(int fd) {
  char c = 0;
  return Receive(fd, &c, 1) ? c : 0;
}

// Two instances of the program, a process each, on one project whose older
// file a command of the first leaves a fifth free, their order forced at the
// rebuild's steps: the second opens the project while the first is held
// right after making its copy, or right before the first step of the copy's
// way back (and there stores a sample as well); or the first is held as its
// rebuild begins, before or after it found the file free, while the second
// rebuilds on opening up to its own copy and is held there. In every order
// the project keeps every set and the sample, neither instance removes the
// other's copy, neither waits for the file, one of them rebuilds it, and no
// copy is left beside it.
TEST_F(LongWriteTest, TwoInstancesDuringARebuildKeepEverySetInEveryOrder) {
  db::SetWriteSpreadBytes(32 << 10);
  for (bool& available : St().NetConfAvailable) available = true;
  struct Order {
    const char* firstHeldAt;   // the first lets the second go here
    const char* secondHeldAt;  // the second hands back here; nullptr: at its end
    bool secondStores;         // a sample after its opening
    bool firstRebuilds;        // the first's rebuild commits, else the second's
  };
  const std::vector<Order> orders = {
      {"rebuild-copied", nullptr, false, true},
      {"rebuild-way-back", nullptr, true, false},
      {"rebuild", "rebuild-copied", false, false},
      {"rebuild-begin", "rebuild-copied", false, false},
  };
  for (const Order& order : orders) {
    SCOPED_TRACE(std::string("first held at ") + order.firstHeldAt + ", second " +
                 (order.secondHeldAt ? std::string("held at ") + order.secondHeldAt : std::string("to its end")));
    QFile::remove(St().ProjectPath);
    ForgetRefusedUpkeep();  // a new file
    makeProject(3000, true);
    SaveProjectSettings();
    deleteSetsAbove(1000);
    St().SetViewState.SetCount = 1000;
    ASSERT_EQ(CompactCopiesBeside(St().ProjectPath), QStringList());

    // The second, made before the first opens the file, waits for its turn.
    int toSecond[2], toFirst[2];
    ASSERT_EQ(::pipe(toSecond), 0);
    ASSERT_EQ(::pipe(toFirst), 0);
    fflush(nullptr);
    const pid_t second = fork();
    ASSERT_GE(second, 0);
    if (second == 0) {
      ::close(toSecond[1]);
      ::close(toFirst[0]);
      if (ReceiveSign(toSecond[0]) != 'g') _exit(2);
      SecondReport report;
      db::SetStepHook([&, held = false](const char* step) mutable {
        const std::string name(step);
        if (name == "busy-wait") ++report.waits;
        if (name == "rebuild-committed") ++report.rebuilt;
        if (!held && order.secondHeldAt && name == order.secondHeldAt) {
          held = true;
          const QStringList copies = CompactCopiesBeside(St().ProjectPath);
          Send(toFirst[1], "s", 1);
          if (ReceiveSign(toSecond[0]) != 'g') _exit(3);
          for (const QString& copy : copies)
            if (!QFile::exists(copy)) report.copiesKept = false;
        }
      });
      LoadProject(St().ProjectPath);
      report.opened = !St().OperationFailed && boxes.shown.empty();
      if (order.secondStores)
        report.stored = OpenProjectDbChecked() &&
                        InsertSetRows({{QStringLiteral("Set"), 1001}, {QStringLiteral("t"), 2000}},
                                      {{QStringLiteral("Set"), 1001}}) &&
                        CloseProjectDbChecked();
      db::SetStepHook({});
      Send(toFirst[1], "d", 1);
      Send(toFirst[1], &report, sizeof report);
      _exit(0);
    }
    ::close(toSecond[0]);
    ::close(toFirst[1]);

    std::vector<std::string> steps;
    char secondState = 0;
    bool copiesKept = true;
    const auto letSecondGo = [&] {
      Send(toSecond[1], "g", 1);
      secondState = ReceiveSign(toFirst[0]);
    };
    db::SetStepHook([&](const char* step) {
      steps.emplace_back(step);
      if (secondState == 0 && steps.back() == order.firstHeldAt) {
        const QStringList copies = CompactCopiesBeside(St().ProjectPath);
        letSecondGo();
        for (const QString& copy : copies)
          if (!QFile::exists(copy)) copiesKept = false;
      }
    });
    EXPECT_TRUE(RecalcSetTimes());
    db::SetStepHook({});
    if (secondState != 'd') letSecondGo();
    if (secondState != 'd') letSecondGo();
    EXPECT_EQ(secondState, 'd');
    SecondReport report;
    EXPECT_TRUE(Receive(toFirst[0], &report, sizeof report));
    int status = -1;
    EXPECT_EQ(::waitpid(second, &status, 0), second);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ::close(toSecond[1]);
    ::close(toFirst[0]);

    EXPECT_TRUE(report.opened);
    EXPECT_EQ(report.stored, order.secondStores);
    EXPECT_TRUE(copiesKept);
    EXPECT_TRUE(report.copiesKept);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), std::string("busy-wait")), 0);
    EXPECT_EQ(report.waits, 0);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), std::string("rebuild-committed")), order.firstRebuilds ? 1 : 0);
    EXPECT_EQ(report.rebuilt, order.firstRebuilds ? 0 : 1);
    EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
    const Contents after = Read(St().ProjectPath);
    EXPECT_EQ(after.integrity, QStringLiteral("ok"));
    EXPECT_EQ(after.rows, 2 * (order.secondStores ? 1001 : 1000));
    EXPECT_EQ(autoVacuum(), 2);
    EXPECT_EQ(CompactCopiesBeside(St().ProjectPath), QStringList());
    if (::testing::Test::HasFailure()) return;
  }
}

// A nearly full disk: the files of the process cannot grow past a limit
// while this lives (a write past it fails as on a full disk).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &before_);
    signalBefore_ = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = before_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &before_);
    signal(SIGXFSZ, signalBefore_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit before_{};
  sighandler_t signalBefore_ = SIG_DFL;
};

// The disk fills up after a command has deleted sets, while the freed pages
// go back: the sets stay deleted, nothing is reported, and the pages go
// back once the project is opened again.
TEST_F(LongWriteTest, AFailingReturnOfFreePagesStillDeletesTheSets) {
  db::SetWriteSpreadBytes(32 << 10);
  for (bool& available : St().NetConfAvailable) available = true;
  makeProject(3000);
  SaveProjectSettings();
  std::optional<FileSizeLimit> full;
  std::vector<std::string> steps;
  db::SetStepHook([&](const char* step) {
    steps.emplace_back(step);
    if (steps.back() == "edit-committed") full.emplace(16 << 10);
  });
  St().SetViewState.CurrentSet = 10;
  St().MarkedBlockLength = 2500;
  EXPECT_TRUE(DeleteSetBlock(10));
  full.reset();
  db::SetStepHook({});
  EXPECT_GE(std::count(steps.begin(), steps.end(), std::string("compact")), 1);
  EXPECT_EQ(std::count(steps.begin(), steps.end(), std::string("compact-committed")), 0);
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
  EXPECT_EQ(St().SetViewState.SetCount, 500);
  const Contents deleted = Read(St().ProjectPath);
  EXPECT_EQ(deleted.integrity, QStringLiteral("ok"));
  EXPECT_EQ(deleted.rows, 2 * 500);
  EXPECT_FALSE(compactEnough());

  LoadProject(St().ProjectPath);
  EXPECT_FALSE(St().OperationFailed) << boxes.lastText().toStdString();
  EXPECT_TRUE(compactEnough()) << FileSize(St().ProjectPath) << " bytes beside " << compactSize();
  EXPECT_EQ(Read(St().ProjectPath), deleted);
}

// A kill while the freed pages go back, or while the file is shortened
// after that, leaves the command's sets in a file much larger than they
// are. Opening the file, a key save and a cell edit leave it so; the next
// long operation brings it back without a command that frees pages.
TEST_F(LongWriteTest, AFileAKillLeftLargeIsBroughtBackByTheNextLongOperation) {
  db::SetWriteSpreadBytes(16 << 10);
  // Every run passes the same steps, the pieces of the freed pages many.
  SteppingClock clock(std::chrono::milliseconds(1));
  const QString pristine = path(QStringLiteral("pristine.db"));
  makeProject(3000);
  ASSERT_TRUE(QFile::copy(St().ProjectPath, pristine));
  const auto command = [] {
    St().SetViewState.CurrentSet = 10;
    St().MarkedBlockLength = 2500;
    DeleteSetBlock(10);
  };
  const std::vector<std::string> steps = crash_rig::RecordSteps(command);
  for (const char* killedIn : {"compact", "shrink"}) {
    SCOPED_TRACE(killedIn);
    std::vector<size_t> at;
    for (size_t k = 0; k < steps.size(); ++k)
      if (steps[k] == killedIn) at.push_back(k + 1);
    ASSERT_GE(at.size(), 3u);
    QFile::remove(St().ProjectPath);
    db::RemoveCompanionFiles(St().ProjectPath);
    ASSERT_TRUE(QFile::copy(pristine, St().ProjectPath));
    ASSERT_TRUE(crash_rig::RunKilledAtStep(int(at[at.size() / 2]), command));
    const Contents killed = Read(St().ProjectPath);
    EXPECT_EQ(killed.integrity, QStringLiteral("ok"));
    EXPECT_EQ(killed.rows, 2 * 500);
    EXPECT_FALSE(compactEnough());

    St().SetViewState.SetCount = 500;
    SaveProjectSettings();
    editCell(5);
    EXPECT_FALSE(compactEnough());
    ASSERT_TRUE(RecalcSetTimes());
    EXPECT_TRUE(compactEnough()) << FileSize(St().ProjectPath) << " bytes beside " << compactSize();
    EXPECT_EQ(Read(St().ProjectPath).rows, 2 * 500);
    EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
  }
}

// What may stand under a name the program keeps beside a project (the
// journal's second name, the compact copy of a rebuild) besides its own
// file: a link to another file, a second name of it, a folder, a file or a
// link of another user. The program frees the name only where it is the
// user's file or link, and never empties the file it reaches.
enum class Kind { Link, HardLink, Folder, ForeignFile, ForeignLink };

struct KindCase {
  Kind kind;
  const char* name;
  bool freed;  // the program may take the name
};

constexpr uid_t kOtherUser = 4321;

// Plants the kind under name; returns the file whose content must stay.
QString Plant(Kind kind, const QString& name, const QString& other, const QByteArray& content) {
  const QByteArray n = QFile::encodeName(name);
  auto write = [&](const QString& file) {
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(content) == content.size());
  };
  switch (kind) {
    case Kind::Link:
    case Kind::ForeignLink:
      write(other);
      EXPECT_EQ(::symlink(QFile::encodeName(other).constData(), n.constData()), 0);
      if (kind == Kind::ForeignLink) {
        EXPECT_EQ(::lchown(n.constData(), kOtherUser, kOtherUser), 0);
      }
      return other;
    case Kind::HardLink:
      write(other);
      EXPECT_EQ(::link(QFile::encodeName(other).constData(), n.constData()), 0);
      return other;
    case Kind::Folder:
      EXPECT_EQ(::mkdir(n.constData(), 0755), 0);
      write(name + QStringLiteral("/other.txt"));
      return name + QStringLiteral("/other.txt");
    case Kind::ForeignFile:
      write(name);
      EXPECT_EQ(::chown(n.constData(), kOtherUser, kOtherUser), 0);
      return name;
  }
  return {};
}

// The sets of a long write on an old file come out the same and the file
// reached through what stands beside the project keeps its size and content,
// whether it stands there as the project is opened for writing, is put there
// just before the write's commit, or before the rebuild that follows or its
// commit. A compact copy's name (of this version or an older one) is freed
// only as the project is opened; the rebuild makes its copy under a name of
// its own and runs whatever stands there.
TEST_F(LongWriteTest, NamesBesideTheProjectThatAreNotItsOwnAreLeftAsTheyAre) {
  db::SetWriteSpreadBytes(16 << 10);
  const auto run = [] { DeleteBlock(1600); };
  makeProject(2000, true);
  const QString pristine = path(QStringLiteral("pristine.db"));
  ASSERT_TRUE(QFile::copy(St().ProjectPath, pristine));
  ASSERT_TRUE(QFile::remove(St().ProjectPath) && QFile::copy(pristine, St().ProjectPath));
  // The command on its own: a long write, then the rebuild with its own.
  const std::vector<std::string> clean = crash_rig::RecordSteps(run);
  ASSERT_TRUE(boxes.shown.empty());
  for (const char* step : {"commit-flush", "rebuild", "rebuild-copied", "rebuild-flush", "rebuild-committed"})
    ASSERT_EQ(std::count(clean.begin(), clean.end(), std::string(step)), 1) << step;
  const Contents after = Read(St().ProjectPath);
  ASSERT_EQ(after.integrity, QStringLiteral("ok"));

  std::vector<KindCase> kinds = {
      {Kind::Link, "a link to another file", true},
      {Kind::HardLink, "a second name of another file", true},
      {Kind::Folder, "a folder", false},
  };
  // Another user's file or link needs the right to give a file away.
  if (::geteuid() == 0) {
    kinds.push_back({Kind::ForeignFile, "another user's file", false});
    kinds.push_back({Kind::ForeignLink, "another user's link to another file", false});
  }
  struct Where {
    const char* suffix;
    const char* step;  // planted as the command passes it; nullptr: before it opens the file
  };
  const std::vector<Where> wheres = {
      {"-compact", nullptr},
      {"-spent", nullptr},
      {"-compact-journal", nullptr},
      {"-compact-0123456789abcdef", nullptr},
      {"-compact-0123456789abcdef-journal", nullptr},
      {"-spent", "commit-flush"},
      {"-compact", "rebuild"},
      {"-compact-0123456789abcdef", "rebuild-copied"},
      {"-spent", "rebuild-flush"},
  };
  // 9 000 bytes of text, not a whole number of pages.
  QByteArray content;
  for (int k = 0; content.size() < 9000; ++k) content += QByteArray::number(k) + ' ';
  content.truncate(9000);

  for (const Where& where : wheres) {
    for (const KindCase& kind : kinds) {
      SCOPED_TRACE(std::string(kind.name) + " as " + where.suffix + " " +
                   (where.step ? std::string("at ") + where.step : std::string("when opened")));
      QDir(path(QStringLiteral("beside"))).removeRecursively();
      ASSERT_TRUE(QDir(tmp.path()).mkpath(QStringLiteral("beside")));
      const QString other = path(QStringLiteral("beside/other.txt"));
      const QString name = St().ProjectPath + QString::fromLatin1(where.suffix);
      ASSERT_TRUE(QFile::remove(St().ProjectPath) && QFile::copy(pristine, St().ProjectPath));
      ForgetRefusedUpkeep();  // a new file
      QString reached;
      if (!where.step) reached = Plant(kind.kind, name, other, content);
      db::SetStepHook([&, planted = false](const char* step) mutable {
        if (!planted && where.step && std::string(step) == where.step) {
          planted = true;
          reached = Plant(kind.kind, name, other, content);
        }
      });
      run();
      db::SetStepHook({});
      EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
      ASSERT_FALSE(reached.isEmpty());
      QFile file(reached);
      EXPECT_TRUE(file.open(QIODevice::ReadOnly));
      const QByteArray found = file.readAll();
      EXPECT_EQ(found.size(), content.size());
      EXPECT_TRUE(found == content);
      struct stat info {};
      const bool freed = kind.freed && (!where.step || std::string(where.suffix) == "-spent");
      EXPECT_EQ(::lstat(QFile::encodeName(name).constData(), &info) != 0, freed);
      EXPECT_FALSE(QFile::exists(St().ProjectPath + QStringLiteral("-journal")));
      // The sets as the command leaves them, in a rebuilt file.
      EXPECT_EQ(Read(St().ProjectPath), after);
      auto d = db::Database::open(St().ProjectPath, db::Database::Mode::ReadOnly);
      ASSERT_TRUE(d);
      auto mode = d->prepareUncached(QStringLiteral("PRAGMA auto_vacuum"));
      ASSERT_TRUE(mode && mode->next());
      EXPECT_EQ(mode->value(0).toInt(), 2);
      mode.reset();
      d.reset();
      if (!freed) {
        if (kind.kind == Kind::Folder)
          QDir(name).removeRecursively();
        else
          QFile::remove(name);
      }
      if (::testing::Test::HasFailure()) return;
    }
  }
}

// In a folder shared by all, where each may remove only their own names
// (the sticky bit), another user has put links under both names the program
// keeps beside a project of the user, each to a file of the user. The
// program, run as the user, cannot remove them: it does not follow them, the
// long write and its commit still go through, and so does the rebuild, with
// its copy under a name of its own.
TEST_F(LongWriteTest, ALinkOfAnotherUserInASharedFolderIsNeitherRemovedNorFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "running as the user and as another needs the right to change users";
  constexpr uid_t kUser = 4321, kOther = 4322;
  db::SetWriteSpreadBytes(16 << 10);
  const QString shared = path(QStringLiteral("shared"));
  ASSERT_TRUE(QDir(tmp.path()).mkpath(QStringLiteral("shared")));
  ASSERT_EQ(::chmod(QFile::encodeName(tmp.path()).constData(), 0755), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
  St().ProjectPath = shared + QStringLiteral("/P.MDB");
  makeProject(2000, true);
  const Contents before = Read(St().ProjectPath);
  ASSERT_EQ(::chown(QFile::encodeName(St().ProjectPath).constData(), kUser, kUser), 0);
  // 900 000 bytes and 73 728 bytes of the user's own.
  std::vector<std::pair<QString, QByteArray>> others;
  for (const auto& [suffix, size] : {std::pair{"-spent", 900000}, std::pair{"-compact", 73728}}) {
    const QString other = shared + QStringLiteral("/other") + QString::fromLatin1(suffix);
    QByteArray content(size, '\0');
    for (int k = 0; k < size; ++k) content[k] = char('a' + k % 23);
    QFile f(other);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(content) == size);
    f.close();
    ASSERT_EQ(::chown(QFile::encodeName(other).constData(), kUser, kUser), 0);
    const QByteArray name = QFile::encodeName(St().ProjectPath + QString::fromLatin1(suffix));
    ASSERT_EQ(::symlink(QFile::encodeName(other).constData(), name.constData()), 0);
    ASSERT_EQ(::lchown(name.constData(), kOther, kOther), 0);
    others.emplace_back(other, content);
  }

  // The command, run as the user in a process of its own.
  fflush(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const std::vector<std::string> steps = crash_rig::RecordSteps([] {
      if (::setgroups(0, nullptr) != 0 || ::setgid(kUser) != 0 || ::setuid(kUser) != 0) _exit(3);
      St().SetViewState.CurrentSet = 100;
      St().MarkedBlockLength = 1600;
      if (!DeleteSetBlock(100)) _exit(4);
    });
    // A long write that committed, and the rebuild.
    const bool committed = std::count(steps.begin(), steps.end(), std::string("committed")) == 1;
    _exit(!committed ? 5 : std::count(steps.begin(), steps.end(), std::string("rebuild-committed")) != 1 ? 6 : 0);
  }
  int status = -1;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

  for (const auto& [other, content] : others) {
    SCOPED_TRACE(other.toStdString());
    QFile f(other);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray found = f.readAll();
    EXPECT_EQ(found.size(), content.size());
    EXPECT_TRUE(found == content);
  }
  for (const char* suffix : {"-spent", "-compact"}) {
    struct stat info {};
    EXPECT_EQ(::lstat(QFile::encodeName(St().ProjectPath + QString::fromLatin1(suffix)).constData(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode)) << suffix;
  }
  EXPECT_FALSE(QFile::exists(St().ProjectPath + QStringLiteral("-journal")));
  const Contents after = Read(St().ProjectPath);
  EXPECT_EQ(after.integrity, QStringLiteral("ok"));
  EXPECT_EQ(after.rows, before.rows - 2 * 1600);
}

}  // namespace

}  // namespace long_write_test_file
