// Files put in place by rename (new project, save as, conversion, the dated
// copy's file work): nothing the engine left beside an old or a temporary
// file is replayed into the new one, a copy comes from one consistent state
// of its source, and a crash at any step leaves the old file or the new one.
#include "core/FileCopy.h"

#include <QDir>
#include <QFile>
#include <thread>

#include "core/ProgramState.h"
#include "core/Start.h"
#include "app/ProjectFiles.h"
#include "platform/Database.h"
#include "platform/DatabaseFiles.h"
#include "store/ProjectDb.h"
#include "store/ProjectKeys.h"
#include "support/CrashRig.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace file_copy_test_file {

namespace {

using crash_rig::ProjectContents;
using crash_rig::ReadProject;

void ImportNamedNeu(const QString&) { St().ProjectInfo.ProjectName = QStringLiteral("neu"); }

class FileCopyTest : public KorvTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    for (bool& b : St().NetConfAvailable) b = true;
    NewProjectData();
  }
  void TearDown() override {
    db::SetStepHook({});
    KorvTest::TearDown();
  }
  // A project file named name with the sets 1..sets in both value tables.
  void makeProject(const QString& file, const QString& name, int sets) {
    QFile::remove(file);
    St().ProjectInfo.ProjectName = name;
    ASSERT_TRUE(CreateNewProject(file));
    auto d = db::Database::open(file);
    ASSERT_TRUE(d);
    for (int i = 1; i <= sets; ++i)
      for (const char* table : {"SampledValues", "ComputedValues"})
        ASSERT_TRUE(d->execute(QStringLiteral("INSERT INTO \"%1\" (\"Set\") VALUES (?)").arg(QLatin1String(table)),
                               {i}))
            << d->errorText().toStdString();
  }
  static ProjectContents contents(const QString& name, int sets) {
    ProjectContents c;
    c.integrity = QStringLiteral("ok");
    c.name = name;
    for (int i = 1; i <= sets; ++i) c.sampled.append(i);
    c.computed = c.sampled;
    return c;
  }
  static bool anyCompanion(const QString& file) {
    for (const QString& f : db::CompanionFiles(file))
      if (QFile::exists(f)) return true;
    return false;
  }
  // "alt", 5 sets, at A.MDB, with the journal of an append cut off by a crash.
  QString oldFileWithJournal() {
    const QString a = path(QStringLiteral("A.MDB"));
    makeProject(a, QStringLiteral("alt"), 5);
    EXPECT_TRUE(crash_rig::LeaveHotJournal(a));
    return a;
  }
};

TEST_F(FileCopyTest, AFileReplacedOverALeftOverJournalHoldsOnlyTheNewContents) {
  struct Case {
    const char* what;
    std::function<bool(const QString& target)> replace;
    ProjectContents expected;
  } cases[] = {
      {"new project",
       [](const QString& a) {
         St().ProjectInfo.ProjectName = QStringLiteral("neu");
         return CreateNewProject(a);
       },
       contents(QStringLiteral("neu"), 0)},
      {"save as",
       [this](const QString& a) {
         makeProject(path(QStringLiteral("B.MDB")), QStringLiteral("neu"), 3);
         QString reason;
         return SaveProjectAs(a, &reason);
       },
       contents(QStringLiteral("neu"), 3)},
      {"conversion",
       [](const QString& a) { return ConvertOldProject(a + QStringLiteral(".QOR"), a, ImportNamedNeu) ==
                                     ConversionResult::Converted; },
       contents(QStringLiteral("neu"), 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString a = oldFileWithJournal();
    ASSERT_TRUE(c.replace(a));
    EXPECT_FALSE(anyCompanion(a));
    const ProjectContents now = ReadProject(a);
    EXPECT_EQ(now, c.expected) << crash_rig::Describe(now);
  }
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
}

// A save as killed while it wrote the keys into its temporary copy left
// that copy's journal; the next save as makes a new temporary copy under
// the same name, which must not take the journal in.
TEST_F(FileCopyTest, AJournalOfAnEarlierTemporaryCopyIsRemovedWithIt) {
  const QString target = path(QStringLiteral("T.MDB"));
  const QString part = PartFileName(target);
  makeProject(path(QStringLiteral("P.MDB")), QStringLiteral("neu"), 2);
  makeProject(part, QStringLiteral("halb"), 40);
  ASSERT_TRUE(crash_rig::LeaveHotJournal(part));
  St().ProjectPath = path(QStringLiteral("P.MDB"));
  St().ProjectInfo.ProjectName = QStringLiteral("neu");
  // Changes not yet stored: save as writes the keys into the copy.
  St().ProjectInfo.ProjectDescription = QStringLiteral("geändert");
  St().ProjectFlags.ProjectModified = true;
  QString reason;
  ASSERT_TRUE(SaveProjectAs(target, &reason)) << reason.toStdString();
  const ProjectContents now = ReadProject(target);
  EXPECT_EQ(now, contents(QStringLiteral("neu"), 2)) << crash_rig::Describe(now);
  EXPECT_FALSE(QFile::exists(part));
  EXPECT_FALSE(anyCompanion(part));

  // Left-over journals of temporary copies go with the copies, also of
  // copies that are gone; files of other programs stay.
  const QStringList ours = {QStringLiteral("x.MDB.part-journal"), QStringLiteral("y.mdb.part-wal"),
                            QStringLiteral("y.mdb.part-shm")};
  const QStringList foreign = {QStringLiteral("film.mkv.part-journal"), QStringLiteral("A.MDB-journal.txt")};
  for (const QString& f : ours + foreign) {
    QFile file(path(f));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("left over");
  }
  RemoveLeftOverCopies(tmp.path());
  for (const QString& f : ours) EXPECT_FALSE(QFile::exists(path(f))) << f.toStdString();
  for (const QString& f : foreign) EXPECT_TRUE(QFile::exists(path(f))) << f.toStdString();
}

// Save as onto a file with a journal left by a crash, killed at every step
// of its file work: the target is always a sound file with the old project
// (its cut-off write rolled back) or the new one, and the next save as
// completes.
TEST_F(FileCopyTest, KilledWhileReplacingAFileWithALeftOverJournalLeavesTheOldOrTheNewFile) {
  const QString b = path(QStringLiteral("B.MDB"));
  const ProjectContents oldState = contents(QStringLiteral("alt"), 5);
  const ProjectContents newState = contents(QStringLiteral("neu"), 3);
  auto saveAs = [&](const QString& a) {
    St().ProjectPath = b;
    QString reason;
    return SaveProjectAs(a, &reason);
  };
  QString a = oldFileWithJournal();
  makeProject(b, QStringLiteral("neu"), 3);
  const std::vector<std::string> steps = crash_rig::RecordSteps([&] { ASSERT_TRUE(saveAs(a)); });
  ASSERT_GE(steps.size(), 5u);
  for (size_t k = 1; k <= steps.size(); ++k) {
    SCOPED_TRACE("killed at " + steps[k - 1]);
    a = oldFileWithJournal();
    makeProject(b, QStringLiteral("neu"), 3);
    ASSERT_TRUE(crash_rig::RunKilledAtStep(int(k), [&] { saveAs(a); }));
    const ProjectContents after = ReadProject(a);
    EXPECT_TRUE(after == oldState || after == newState) << crash_rig::Describe(after);
    // Once the copy is in place it stays.
    if (steps[k - 1] == "copy-placed" || steps[k - 1] == "folder-flushed") {
      EXPECT_EQ(after, newState) << crash_rig::Describe(after);
    }
    ASSERT_TRUE(saveAs(a));
    EXPECT_EQ(ReadProject(a), newState);
    EXPECT_FALSE(QFile::exists(PartFileName(a)));
    EXPECT_FALSE(anyCompanion(PartFileName(a)));
  }
}

// Another program writes the project while it is copied: a copy of the raw
// bytes would take in the pages the writer has put into the file before its
// commit. The copy holds whole committed states only.
TEST_F(FileCopyTest, ACopyTakenWhileAnotherProcessWritesHoldsOnlyCommittedSets) {
  const QString source = path(QStringLiteral("P.MDB"));
  const QString copy = path(QStringLiteral("COPY.MDB"));
  makeProject(source, QStringLiteral("p"), 5);
  int ready[2], go[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(go), 0);
  fflush(nullptr);
  const pid_t writer = fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    // Appends sets to both tables in one transaction, large enough for the
    // engine to write into the file before the commit, and commits when told.
    close(ready[0]);
    close(go[1]);
    auto d = db::Database::open(source);
    if (!d || !d->execute(QStringLiteral("PRAGMA cache_size=10")) || !d->begin()) _exit(3);
    for (const char* table : {"SampledValues", "ComputedValues"})
      if (!d->execute(QStringLiteral("INSERT INTO \"%1\" (\"Set\") WITH RECURSIVE n(x) AS "
                                     "(SELECT 6 UNION ALL SELECT x + 1 FROM n WHERE x < 20000) SELECT x FROM n")
                          .arg(QLatin1String(table))))
        _exit(4);
    const char c = 1;
    if (write(ready[1], &c, 1) != 1) _exit(5);
    char g;
    if (read(go[0], &g, 1) < 0) _exit(6);
    _exit(d->commit() ? 0 : 7);
  }
  close(ready[1]);
  close(go[0]);
  char c;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  // The writer may commit once the copy has opened its source: the copy
  // waits for the commit and then reads.
  bool released = false;
  auto release = [&] {
    if (!released) close(go[1]);
    released = true;
  };
  db::SetStepHook([&](const char* step) {
    if (std::string(step) == "backup-source-opened") release();
  });
  QString reason;
  const bool copied = CopyDatabaseSafely(source, copy, &reason);
  db::SetStepHook({});
  release();
  int status = 0;
  ASSERT_EQ(waitpid(writer, &status, 0), writer);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  close(ready[0]);
  ASSERT_TRUE(copied) << reason.toStdString();
  const ProjectContents got = ReadProject(copy);
  EXPECT_EQ(got.integrity.toStdString(), "ok");
  EXPECT_EQ(got.sampled, got.computed) << crash_rig::Describe(got);
  EXPECT_TRUE(got.sampled.size() == 5 || got.sampled.size() == 20000) << crash_rig::Describe(got);
  EXPECT_EQ(ReadProject(source), contents(QStringLiteral("p"), 20000));
}

// A writer killed in the middle of its transaction: the copy holds the
// project as it was before that write.
TEST_F(FileCopyTest, ACopyOfAFileWithACutOffWriteHoldsTheStateBeforeIt) {
  const QString source = oldFileWithJournal();
  const QString copy = path(QStringLiteral("COPY.MDB"));
  QString reason;
  ASSERT_TRUE(CopyDatabaseSafely(source, copy, &reason)) << reason.toStdString();
  EXPECT_EQ(ReadProject(copy), contents(QStringLiteral("alt"), 5));
  EXPECT_EQ(ReadProject(source), contents(QStringLiteral("alt"), 5));
}

}  // namespace

}  // namespace file_copy_test_file
