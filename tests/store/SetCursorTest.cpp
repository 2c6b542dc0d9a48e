// ReadSet inside a read scope reads through cursors that step through the
// sets: what it reads must be what a single read finds, whatever the order.
#include <QFile>
#include <vector>

#include "core/LangText.h"
#include "platform/Database.h"
#include "store/AppendSets.h"
#include "store/ProjectDb.h"
#include "store/SetAccess.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace set_cursor_test_file {

namespace {

class SetCursorTest : public KorvTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    St().iNetConfIndex = 2;
    St().ProjectPath = path(QStringLiteral("C.MDB"));
    ASSERT_TRUE(CreateProjectDb(St().ProjectPath));
    ASSERT_TRUE(OpenProjectDbChecked() && OpenValuesRecordset());
    // Sets 1..30 without 12 and 13.
    for (int n = 1; n <= 30; ++n) {
      if (n == 12 || n == 13) continue;
      St().SetViewState.SetBuffer.U_sum = 100 + n;
      St().SetViewState.SetBuffer.M = n / 10.0;
      ASSERT_TRUE(AppendEditedSet(n));
    }
  }
  void TearDown() override {
    CloseProjectDbChecked();
    KorvTest::TearDown();
  }
  // U sum of set n, or -1 when ReadSet finds no such set.
  double read(int n) { return ReadSet(n) ? St().SetViewState.SetBuffer.U_sum : -1; }
};

TEST_F(SetCursorTest, AnyOrderOfReadsFindsWhatASingleReadFinds) {
  // Two ascending runs interleaved (a sliding window), jumps back and ahead,
  // the same set twice, sets that do not exist.
  std::vector<int> order;
  for (int i = 1; i <= 30; ++i) {
    order.push_back(i);
    if (i > 4) order.push_back(i - 4);
  }
  for (int n : {7, 7, 29, 3, 31, 12, 14, 0, 11, 13, 30, 1}) order.push_back(n);
  std::vector<double> alone;
  for (int n : order) alone.push_back(read(n));
  std::vector<double> inScope;
  {
    SetReadScope scope;
    for (int n : order) inScope.push_back(read(n));
  }
  EXPECT_EQ(inScope, alone);
  EXPECT_EQ(read(12), -1);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(SetCursorTest, ASetWrittenInsideTheScopeIsReadAsWritten) {
  SetReadScope scope;
  ASSERT_EQ(read(5), 105);
  EXPECT_EQ(read(6), 106);
  ASSERT_TRUE(ReadSet(7));
  St().SetViewState.SetBuffer.U_sum = 777;
  ASSERT_TRUE(UpdateSet(7));
  EXPECT_EQ(read(7), 777);
  EXPECT_EQ(read(8), 108);
}

TEST_F(SetCursorTest, DatabaseClosedAndOpenedInsideTheScopeIsReadAgain) {
  {
    SetReadScope scope;
    ASSERT_EQ(read(5), 105);
    ASSERT_TRUE(CloseProjectDbChecked());
    EXPECT_EQ(read(6), -1);  // closed: counted, reported as the scope ends
    EXPECT_EQ(St().ErrorCounters.DbErrorCount, 1);
    EXPECT_TRUE(boxes.shown.empty());
    ASSERT_TRUE(OpenProjectDbChecked());
    EXPECT_EQ(read(6), 106);
    EXPECT_EQ(read(7), 107);
  }
  EXPECT_EQ(boxes.shown.size(), 1u);
}

// A read scope is a read transaction: while another program holds the file
// in a transaction of its own (a write begun, or a read), the scope begins at
// once and reads, instead of waiting the engine's timeout for a write lock.
// The program's connection is given no time to wait for a lock at all: any
// wait would fail the scope's reads with "database is locked".
TEST_F(SetCursorTest, ReadScopeDoesNotWaitForAnotherProgramsTransaction) {
  {
    auto noWait = St().ProjectDb->prepareUncached(QStringLiteral("PRAGMA busy_timeout = 0"));
    ASSERT_TRUE(noWait && noWait->next());
    EXPECT_EQ(noWait->value(0).toInt(), 0);
  }
  struct Case {
    const char* what;
    const char* begin;
  };
  const Case cases[] = {{"another program writes", "BEGIN IMMEDIATE"},
                        {"another program reads", "BEGIN DEFERRED"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto other = db::Database::open(St().ProjectPath);
    ASSERT_TRUE(other);
    ASSERT_TRUE(other->execute(QString::fromLatin1(c.begin)));
    auto held = other->prepareUncached(QStringLiteral("SELECT \"Set\" FROM \"SampledValues\""));
    ASSERT_TRUE(held && held->next());  // its read is under way
    std::vector<double> values;
    {
      SetReadScope scope;
      EXPECT_TRUE(St().ProjectDb->inTransaction());
      for (int n : {1, 2, 30}) values.push_back(read(n));
    }
    EXPECT_EQ(values, (std::vector<double>{101, 102, 130}));
    EXPECT_EQ(St().ErrorCounters.DbErrorCount, 0);
    EXPECT_FALSE(St().ProjectDb->inTransaction());
    held.reset();
    EXPECT_TRUE(other->commit());
  }
  EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace

}  // namespace set_cursor_test_file
