// The default column list of every measurement configuration.
#include <vector>

#include "core/ColumnOrder.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace column_order_test_file {

namespace {

using Codes = std::vector<int16_t>;

// Checks that BuildColumnList fills St().ColumnOrder according to the configuration number in
// St().iNetConfIndex. Each round sets both fields, calls the routine and then compares the shared
// list. The numbers 0 to 6 must replace the list with a fixed one, order included, while the other
// numbers tried must leave it as it was.
class ColumnOrderTest : public KorvTest {};

TEST_F(ColumnOrderTest, EachConfigurationHasItsList) {
  const Codes conf0 = {0, 1, 2, 3, 5, 4, 11, 6, 12, 14, 15, 13, -1, -2};
  const Codes conf2 = {0, 1, 2, 3, 5, 4, 11, 6, 7, 8, 9, 10, 12, 14, 15, 13, -4, -3, -1, -2};
  const Codes conf3 = {0, 1, 2, 3, 5, 4, 11, 6, 37, 39, 40, 42, 43, 45, 46, 48, 49, -1, -2};
  const Codes conf4 = {0,  1,  2,  3,  5,  4,  11, 6,  37, 16, 19, 22, 25, 28,
                       31, 34, 17, 20, 23, 26, 29, 32, 35, 18, 21, 24, 27, 30,
                       33, 36, 39, 40, 42, 43, 45, 46, 48, 49, -1, -2};
  const Codes conf5 = {0,  1,  2,  3,  5,  4,  11, 6,  7,  8,  9,  10, 16, 19, 22,
                       25, 28, 31, 34, 17, 20, 23, 26, 29, 32, 35, 18, 21, 24, 27,
                       30, 33, 36, 39, 40, 42, 43, 45, 46, 48, 49, -4, -3, -1, -2};
  const Codes conf6 = {0, 16, 17, 18, 2, -1, -2};
  // The position in this table is the configuration number, so 0 and 1 share one list. This table
  // and sizes both need an entry for each number the loop reaches.
  const Codes* expected[] = {&conf0, &conf0, &conf2, &conf3, &conf4, &conf5, &conf6};
  const size_t sizes[] = {14, 14, 20, 19, 40, 45, 7};

  for (int16_t conf = 0; conf <= 6; ++conf) {
    St().ColumnOrder = {99, 98};  // a rearranged list is replaced
    St().iNetConfIndex = conf;
    BuildColumnList();
    EXPECT_EQ(St().ColumnOrder, *expected[conf]) << "configuration " << conf;
    EXPECT_EQ(St().ColumnOrder.size(), sizes[conf]) << "configuration " << conf;
  }
}

TEST_F(ColumnOrderTest, UnknownConfigurationLeavesTheListAlone) {
  const Codes arranged = {-2, -1, 3, 0};
  // One value on each side of the known range 0 to 6, and one far beyond it.
  for (int16_t conf : {int16_t(7), int16_t(-1), int16_t(100)}) {
    St().ColumnOrder = arranged;
    St().iNetConfIndex = conf;
    BuildColumnList();
    EXPECT_EQ(St().ColumnOrder, arranged) << "configuration " << conf;
  }
}

}  // namespace

}  // namespace column_order_test_file
