/*
 * Pins down number rounding, number parsing, number formatting and date conversion in the vb
 * helpers with fixed inputs and expected results.
 */
#include <gtest/gtest.h>

#include "platform/VbRuntime.h"

// This file's names, kept apart from those of the other test files.
namespace vb_runtime_test_file {

TEST(VbRuntime, RoundingFollowsTheRuntime) {
  // Int goes down to the next lower whole number, Fix cuts towards zero, so they differ only for
  // negative fractions.
  EXPECT_EQ(vb::Int(-2.5), -3);
  EXPECT_EQ(vb::Fix(-2.5), -2);
  EXPECT_EQ(vb::CLng(2.5), 2);
  EXPECT_EQ(vb::CLng(3.5), 4);
  EXPECT_EQ(vb::CLng(-2.5), -2);
  // Out of range input is clamped to the 16-bit maximum instead of wrapping.
  EXPECT_EQ(vb::CInt(100000.0), 32767);
  // The nearest double lies just below 2.675, so an exact comparison would give 2.67.
  EXPECT_DOUBLE_EQ(vb::RoundHalfEven(2.675, 2), 2.68);  // representation noise counts as a tie
  EXPECT_DOUBLE_EQ(vb::RoundHalfEven(0.125, 2), 0.12);
  // Large whole numbers are no ties; large halves still round to even.
  EXPECT_EQ(vb::CLng(2147483647.0), 2147483647);
  EXPECT_DOUBLE_EQ(vb::RoundHalfEven(600000001.0), 600000001.0);
  EXPECT_DOUBLE_EQ(vb::RoundHalfEven(600000001.5), 600000002.0);
  EXPECT_DOUBLE_EQ(vb::RoundHalfEven(600000002.5), 600000002.0);
}

TEST(VbRuntime, ValReadsLeniently) {
  struct Case { const char* text; double value; };
  // The longest numeric prefix counts: a comma ends it, and an exponent without digits is dropped.
  const Case cases[] = {
      {"  230.5 V", 230.5}, {"1.5e3x", 1500}, {"-0.25", -0.25}, {"abc", 0},
      {"", 0}, {"12,5", 12}, {"1e", 1}, {"+7", 7}, {".5", 0.5}, {"1.2.3", 1.2},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(vb::Val(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(VbRuntime, SettingsReaderSkipsBlanksInside) {
  EXPECT_DOUBLE_EQ(vb::ValSkippingBlanks(QStringLiteral(" 1 2.5\t0x")), 12.5);
  // Val stops at the inner blank, where the reader above joins 1 and 2.5 into 12.5.
  EXPECT_DOUBLE_EQ(vb::Val(QStringLiteral(" 1 2.5")), 1);
}

TEST(VbRuntime, StrHasLeadingBlankForNonNegative) {
  EXPECT_EQ(vb::Str(5), QStringLiteral(" 5"));
  EXPECT_EQ(vb::Str(-5), QStringLiteral("-5"));
  EXPECT_EQ(vb::Str(0.5), QStringLiteral(" 0.5"));
  EXPECT_EQ(vb::NumText(1234567.25), QStringLiteral("1234567.25"));
}

TEST(VbRuntime, DatesCountDaysSince1899) {
  const QDateTime dt(QDate(2026, 12, 13), QTime(21, 46, 34));
  const vb::Date d = vb::FromDateTime(dt);
  EXPECT_EQ(vb::ToDateTime(d), dt);
  // Day 0 is 30 December 1899, so noon on the 31st is 1 + 0.5.
  EXPECT_DOUBLE_EQ(vb::FromDateTime(QDateTime(QDate(1899, 12, 31), QTime(12, 0))), 1.5);
}

}  // namespace vb_runtime_test_file
