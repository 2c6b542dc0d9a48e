// The value editor without its widgets: the editable quantities with their
// bounds, the take-over of a typed value (Q by its sign only), the sign
// button, the interval entry, the marked block and the controls per
// configuration.
#include <gtest/gtest.h>

#include "core/Common.h"
#include "core/ProgramState.h"
#include "core/Start.h"
#include "measurement/ValueEditor.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace value_editor_test_file {

namespace {

// Fixture for the tests below: SetUp runs the base set-up and then loads the defaults before each
// test, so a value that one test leaves in the program state is not what the next one starts from.
class ValueEditorTest : public KorvTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    InitDefaults();
  }
  // Hands out a reference into the program state, so what a test writes here is what TakeEditEntry
  // works on, and what it stores can be read back the same way.
  SetRecord& buffer() { return St().SetViewState.SetBuffer; }
};

// Reads the field that belongs to a quantity's code. Code 5 is left out because its take-over
// changes the phase angle and not a field of its own. An unmapped code gives -999, which no case
// expects, so a wrong code fails the comparison.
double Field(const SetRecord& r, int code) {
  switch (code) {
    case 0: return r.U_sum;
    case 1: return r.I_sum;
    case 2: return r.f_sum;
    case 3: return r.P_sum;
    case 16: return r.U_1;
    case 17: return r.U_2;
    case 18: return r.U_3;
    default: return -999;
  }
}

TEST_F(ValueEditorTest, OnlyTheMeasuredSumsAndPhaseVoltagesAreEditable) {
  struct Case {
    int code;
    bool editable, locked, withSign;
  };
  // Code 5 is the only locked quantity, and only 3 and 5 carry a sign. The last five codes, -1
  // among them, must find no quantity at all.
  const Case cases[] = {{0, true, false, false},  {1, true, false, false},  {2, true, false, false},
                        {3, true, false, true},   {5, true, true, true},    {16, true, false, false},
                        {17, true, false, false}, {18, true, false, false}, {4, false, false, false},
                        {6, false, false, false}, {11, false, false, false}, {19, false, false, false},
                        {-1, false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const EditableQuantity* q = FindEditableQuantity(c.code);
    // A mismatch ends the test here, so a null pointer that gets past this line is an expected one
    // and the row is simply skipped.
    ASSERT_EQ(q != nullptr, c.editable);
    if (!q) continue;
    EXPECT_EQ(q->locked, c.locked);
    EXPECT_EQ(q->withSign, c.withSign);
  }
}

// Inside the bounds the value lands in its own field; outside, the range
// warning names the bounds and the set buffer keeps its value.
TEST_F(ValueEditorTest, TakeOverChecksTheBoundsOfEachQuantity) {
  struct Case {
    int code;
    const char* text;
    bool taken;
    double stored;       // the field afterwards
    const char* bounds;  // the range warning's text, when refused
  };
  // Both bounds belong to the range: 100000 is taken, 100000,5 is not. Comma and point both work
  // as decimal separator, and text after the number is ignored, so "231,5 V" stores 231.5. The
  // space that ends each bounds text keeps "und 1000 " from also matching "und 100000 ".
  const Case cases[] = {
      {0, "100000", true, 100000, nullptr},
      {0, "100000,5", false, 7, "zwischen 0 und 100000 "},
      {0, "100000.5", false, 7, "zwischen 0 und 100000 "},
      {0, "-0,1", false, 7, "zwischen 0 und 100000 "},
      {0, "abc", true, 0, nullptr},  // no leading number reads as 0
      {0, "231,5 V", true, 231.5, nullptr},
      {1, "12.25", true, 12.25, nullptr},
      {2, "1000", true, 1000, nullptr},
      {2, "1000,01", false, 7, "zwischen 0 und 1000 "},
      {3, "-1000000000", true, -1000000000, nullptr},
      {3, "1000000001", false, 7, "zwischen -1000000000 und 1000000000 "},
      {16, "231", true, 231, nullptr},
      {17, "232", true, 232, nullptr},
      {18, "233", true, 233, nullptr},
      {18, "100001", false, 7, "zwischen 0 und 100000 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " " + c.text);
    buffer() = SetRecord();
    // No case types 7, so a field that still holds 7 afterwards was not written.
    buffer().U_sum = buffer().I_sum = buffer().f_sum = buffer().P_sum = 7;
    buffer().U_1 = buffer().U_2 = buffer().U_3 = 7;
    boxes.clear();
    EXPECT_EQ(TakeEditEntry(c.code, QString::fromUtf8(c.text)), c.taken);
    EXPECT_EQ(Field(buffer(), c.code), c.stored);
    if (c.taken) {
      EXPECT_TRUE(boxes.shown.empty());
    } else {
      // Exactly one box per refusal; the count is asserted first so that the text checks only run
      // when there is a box to read.
      ASSERT_EQ(boxes.shown.size(), 1u);
      EXPECT_TRUE(boxes.lastText().startsWith("Der eingegebene Wert muss sich\rzwischen "));
      EXPECT_TRUE(boxes.lastText().contains(QString::fromUtf8(c.bounds))) << boxes.lastText().toStdString();
      EXPECT_EQ(boxes.lastTitle(), "Fehlermeldung");
    }
  }
  // Even the accepted entries leave the project unmarked, unlike a changed interval or calculation
  // method.
  EXPECT_FALSE(St().ProjectFlags.ProjectModified);
}

// Q only gives the phase angle its sign; 0 counts as positive.
TEST_F(ValueEditorTest, ReactivePowerTakesOnlyItsSignIntoThePhaseAngle) {
  const struct {
    double phi;
    const char* text;
    // The size of the typed number has no effect: -5 and -0,001 both turn 30 into -30, and 12,5
    // turns -30 into 30. "x" reads as 0 and therefore counts as positive.
    double after;
  } cases[] = {{30, "-5", -30}, {-30, "0", 30}, {-30, "12,5", 30}, {30, "-0,001", -30}, {30, "x", 30},
               {-30, "-1e9", -30}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    buffer() = SetRecord();
    buffer().phi_sum = c.phi;
    buffer().Q_sum = 99;
    EXPECT_TRUE(TakeEditEntry(5, QString::fromUtf8(c.text)));
    EXPECT_EQ(buffer().phi_sum, c.after);
    EXPECT_EQ(buffer().Q_sum, 99);  // the recompute derives Q
  }
  EXPECT_TRUE(boxes.shown.empty());
}

// A number that is not finite is refused for every quantity and nothing is
// taken; a text without a leading number, or a number too small to hold,
// still reads 0.
TEST_F(ValueEditorTest, EntryWhoseNumberIsNotFiniteIsRefusedAndTakesNothing) {
  // Two kinds of text: numbers beyond the range of a double, with e, E or d before the exponent,
  // and the names of NaN and infinity in upper or lower case, with or without a sign.
  const char* refused[] = {"1e400", "1E+400 V", "NaN", "nan", "inf", "-inf", "Infinity", "+INF V", " -1,5e999", "1d400"};
  // These are all the codes that the first test expects to be editable.
  for (int code : {0, 1, 2, 3, 5, 16, 17, 18}) {
    for (const char* text : refused) {
      SCOPED_TRACE(std::to_string(code) + " " + text);
      buffer() = SetRecord();
      buffer().U_sum = buffer().I_sum = buffer().f_sum = buffer().P_sum = 7;
      buffer().U_1 = buffer().U_2 = buffer().U_3 = 7;
      buffer().phi_sum = 30;
      boxes.clear();
      EXPECT_FALSE(TakeEditEntry(code, QString::fromUtf8(text)));
      EXPECT_EQ(buffer().phi_sum, 30);
      // Field does not know code 5 and would return -999; for Q the unchanged phase angle above is
      // the check.
      if (code != 5) {
        EXPECT_EQ(Field(buffer(), code), 7);
      }
      ASSERT_EQ(boxes.shown.size(), 1u);
      // Q has no bounds to name, so its message names the column instead of a range.
      if (code == 5) {
        EXPECT_EQ(boxes.lastText(), "Der Wert der Spalte \"Q sum\" ist keine endliche Zahl");
      } else {
        EXPECT_TRUE(boxes.lastText().startsWith("Der eingegebene Wert muss sich\rzwischen "))
            << boxes.lastText().toStdString();
      }
    }
  }
  // "1e-400" is too small for a double and becomes 0, and "0e999" is 0 whatever its exponent.
  // "info" and "nano" only begin like inf and nan; they count as words without a number, whereas
  // "+INF V" above is refused.
  for (const char* text : {"abc", "1e-400", "0e999", "-", "info", "nano"}) {
    SCOPED_TRACE(text);
    buffer().U_sum = 7;
    boxes.clear();
    EXPECT_TRUE(TakeEditEntry(0, QString::fromUtf8(text)));
    EXPECT_EQ(buffer().U_sum, 0);
    EXPECT_TRUE(boxes.shown.empty());
  }
  EXPECT_FALSE(St().ProjectFlags.ProjectModified);
}

TEST_F(ValueEditorTest, EditBoxStartsUnroundedAndTheSignButtonNegates) {
  SetRecord r;
  r.U_sum = 230.123456;
  r.Q_sum = -1234.5;
  r.U_3 = 229.5;
  EXPECT_EQ(EditStartText(r, 0), "230,123456");
  // The box for code 5 starts with Q itself, although taking the entry over only uses its sign.
  EXPECT_EQ(EditStartText(r, 5), "-1234,5");
  EXPECT_EQ(EditStartText(r, 18), "229,5");
  const struct {
    const char* in;
    // The result is the number written anew, not the text with a minus put in front: "2.5" comes
    // back with a comma, "7 W" loses its unit, and 0 gets no sign.
    const char* out;
  } cases[] = {{"12,5", "-12,5"}, {"-1234,5", "1234,5"}, {"0", "0"}, {"2.5", "-2,5"}, {"", "0"}, {"7 W", "-7"}};
  for (const auto& c : cases) EXPECT_EQ(NegatedEditText(QString::fromUtf8(c.in)), c.out) << c.in;
}

TEST_F(ValueEditorTest, IntervalEntryIsCutToWholeSeconds) {
  const struct {
    const char* text;
    // A number that is not above 0, or no number, gives 1, but one between 0 and 1 is cut to 0:
    // "0" gives 1 while "0,5" gives 0. There is no upper limit here, so 61 passes through and is
    // left for TakeIntervalEntry to refuse.
    double seconds;
  } cases[] = {{"2,7", 2}, {"2.7", 2}, {"0.5", 0}, {"0,5", 0}, {"-3", 1}, {"0", 1},
               {"", 1},    {"abc", 1}, {"60", 60}, {"60,9", 60}, {"61", 61}, {"5 s", 5}};
  for (const auto& c : cases) EXPECT_EQ(IntervalFromEntry(QString::fromUtf8(c.text)), c.seconds) << c.text;
}

// Without sets nothing is resampled; the decisions on the interval hold.
TEST_F(ValueEditorTest, IntervalOutsideOneToSixtyIsRefusedAndKept) {
  auto& s = St();
  s.Interval = 1;
  s.SetViewState.SetCount = 0;
  // A plain "0" would be read as 1 and not be refused; a fraction below 1 is what yields 0.
  QString text = QStringLiteral("0.5");
  EXPECT_EQ(TakeIntervalEntry(text), IntervalChange::Refused);
  // The caller's text is replaced by the cut value even when the entry is refused.
  EXPECT_EQ(text, "0");
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(boxes.lastText().contains("zwischen 1 und 60 ")) << boxes.lastText().toStdString();
  EXPECT_EQ(s.Interval, 1);
  EXPECT_FALSE(s.ProjectFlags.ProjectModified);

  text = QStringLiteral("61");
  EXPECT_EQ(TakeIntervalEntry(text), IntervalChange::Refused);
  EXPECT_EQ(s.Interval, 1);

  // Cleared once for both entries that follow, so the last check of this test covers the unchanged
  // and the changed one.
  boxes.clear();
  // Cut to 1, which equals the current interval, so nothing changes and the project stays
  // unmarked.
  text = QStringLiteral("1,9");
  EXPECT_EQ(TakeIntervalEntry(text), IntervalChange::Unchanged);
  EXPECT_EQ(text, "1");
  EXPECT_FALSE(s.ProjectFlags.ProjectModified);

  text = QStringLiteral("2,7");
  EXPECT_EQ(TakeIntervalEntry(text), IntervalChange::Changed);
  EXPECT_EQ(text, "2");
  EXPECT_EQ(s.Interval, 2);
  EXPECT_TRUE(s.ProjectFlags.ProjectModified);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ValueEditorTest, MarkedBlockRunsFromRowToRowInEitherDirection) {
  const struct {
    int32_t firstVisible;
    int a, b;
    // The block starts at the first visible set plus the smaller row, and both end rows count: 46
    // with rows 4 and 1 gives 47 and length 4. Rows past the five visible ones are clipped, so 0
    // to 9 gives length 5.
    int32_t first, length;
  } cases[] = {{10, 2, 0, 10, 3}, {10, 0, 2, 10, 3}, {1, 3, 3, 4, 1}, {46, 4, 1, 47, 4}, {1, 0, 9, 1, 5}};
  for (const auto& c : cases) {
    const MarkedBlock b = MarkedBlockFromRows(c.firstVisible, c.a, c.b, 5);
    EXPECT_EQ(b.first, c.first) << c.a << "-" << c.b;
    EXPECT_EQ(b.length, c.length) << c.a << "-" << c.b;
  }
}

// Marking happens before the store's command, whatever it does.
TEST_F(ValueEditorTest, BlockCommandMarksTheBlockAndTheProject) {
  auto& s = St();
  // This command returns false and must leave the project unmarked.
  EXPECT_FALSE(RunBlockCommand(3, {2, 2}));
  EXPECT_FALSE(s.ProjectFlags.ProjectModified);
  // The result is ignored on purpose, since only the marking is checked: the block's first set
  // becomes the current one and its length is kept.
  RunBlockCommand(2, {4, 3});
  EXPECT_EQ(s.SetViewState.CurrentSet, 4);
  EXPECT_EQ(s.MarkedBlockLength, 3);
  EXPECT_TRUE(s.ProjectFlags.ProjectModified);
}

TEST_F(ValueEditorTest, MethodChangeMarksTheProjectOnlyWhenItChanges) {
  auto& s = St();
  // Set explicitly so that choosing 0 is certain to be no change.
  s.iCalcMethod = 0;
  EXPECT_FALSE(ChangeCalcMethod(0));
  EXPECT_FALSE(s.ProjectFlags.ProjectModified);
  EXPECT_TRUE(ChangeCalcMethod(1));
  EXPECT_EQ(s.iCalcMethod, 1);
  EXPECT_TRUE(s.ProjectFlags.ProjectModified);
}

TEST_F(ValueEditorTest, ControlsPerConfiguration) {
  for (int conf = 0; conf <= 6; ++conf) {
    SCOPED_TRACE(conf);
    // Configurations 0, 1, 2 and 6 edit values; 3, 4 and 5 do not.
    const bool edits = conf <= 2 || conf == 6;
    const EditorControls with = EditorControlsFor(conf, true);
    const EditorControls without = EditorControlsFor(conf, false);
    EXPECT_TRUE(with.enabled);
    EXPECT_FALSE(with.newShown);
    EXPECT_FALSE(without.enabled);
    // The new control needs both conditions: with false it shows in configuration 6 but not in 4,
    // and with true it is hidden everywhere.
    EXPECT_EQ(without.newShown, edits);
    // These four follow the configuration alone, so both variants must agree on them.
    for (const EditorControls& c : {with, without}) {
      EXPECT_EQ(c.duplicate, edits);
      EXPECT_EQ(c.interpolate, edits);
      EXPECT_EQ(c.interval, edits);
      EXPECT_EQ(c.editValues, edits);
    }
    EXPECT_EQ(EditorEditsValues(conf), edits);
  }
}

}  // namespace

}  // namespace value_editor_test_file
