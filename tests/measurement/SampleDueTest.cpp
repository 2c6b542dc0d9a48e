// The due test both sampling runs share: the margin before the due time,
// the midnight passed, and what a sample that is not due leaves alone.
#include <gtest/gtest.h>

#include <vector>

#include "measurement/OnlineClock.h"

namespace sample_due_test_file {
namespace {

struct DueCase {
  const char* name;
  float lastDue;
  int16_t dayCount;
  std::vector<float> readings;  // the clock's answers, in order
  bool due;
  double now;          // when due
  float nextDue;       // LastSampleTimer afterwards
  int16_t dayCountAfter;
};

TEST(SampleDue, DecidesOnTheMarginAndCountsMidnight) {
  const double interval = 1.0;
  const std::vector<DueCase> cases = {
      {"one interval after the last", 100.0f, 0, {101.0f, 101.0f}, true, 101.0, 101.0f, 0},
      {"just inside the margin", 100.0f, 0, {100.975f, 100.975f}, true, double(100.975f), 101.0f, 0},
      {"just before the margin", 100.0f, 0, {100.97f, 100.97f}, false, 0, 100.0f, 0},
      {"the second reading decides", 100.0f, 0, {100.5f, 101.2f}, true, double(101.2f), 101.0f, 0},
      {"past midnight", 86399.5f, 0, {0.6f, 0.6f}, true, 86400.0 + double(0.6f), 86400.5f, 1},
      {"past midnight, not yet due", 86399.5f, 0, {0.2f, 0.2f}, false, 0, 86399.5f, 1},
      {"a later day", 86400.5f, 1, {1.5f, 1.5f}, true, 86400.0 + 1.5, 86401.5f, 1},
  };
  for (const DueCase& c : cases) {
    SCOPED_TRACE(c.name);
    OnlineSampleStateRec o;
    o.LastSampleTimer = c.lastDue;
    o.DayCount = c.dayCount;
    size_t read = 0;
    const auto due = TakeDueSample(o, interval, [&] { return c.readings.at(read++); });
    EXPECT_EQ(read, 2u);
    ASSERT_EQ(due.has_value(), c.due);
    if (c.due) {
      EXPECT_DOUBLE_EQ(*due, c.now);
    }
    EXPECT_FLOAT_EQ(o.LastSampleTimer, c.nextDue);
    EXPECT_EQ(o.DayCount, c.dayCountAfter);
    EXPECT_EQ(o.SampleCount, 0);  // the run counts its own samples
  }
}

}  // namespace
}  // namespace sample_due_test_file
