// The common routines under both decimal separators, the standard message
// boxes and the wait cursor.
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <chrono>
#include <cmath>
#include <future>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

#include "core/Common.h"
#include "core/LangText.h"
#include "core/NoWindowUi.h"
#include "core/WaitCursor.h"
#include "store/ProjectDb.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace common_test_file {

namespace {

// Checks the common number, text, date and file routines, the message boxes they raise and the
// wait cursor. Most routines read their settings from the shared St(), so a test sets the fields
// first, makes the call and then looks at the result, at St() or at the recorded boxes. The number
// tests run once per decimal separator: their inputs and expected texts are written in comma form
// and pass through X where they depend on the locale. The wait cursor tests use Qt's
// application-wide override cursor instead and must leave it empty for the tests after them.
const QString CR = QStringLiteral("\r");

// Runs every test once under a "," and once under a "." decimal separator.
class CommonSepTest : public KorvTest, public ::testing::WithParamInterface<char16_t> {
 protected:
  // The base set-up runs first, so the separators chosen here are the last word. Both fields have
  // to change together, because the conversions tell the decimal separator from the other one.
  void SetUp() override {
    KorvTest::SetUp();
    SetDefaultTexts();
    St().DecimalSep = QChar(GetParam());
    St().OtherSep = GetParam() == u',' ? QChar(u'.') : QChar(u',');
  }
  // A text as written under the "," locale, turned into the current one:
  // under "." the two separators swap places.
  static QString X(const QString& commaText) {
    if (St().DecimalSep == u',') return commaText;
    QString s = commaText;
    for (QChar& c : s) {
      // The two replacements must exclude each other: with two independent ifs a comma would
      // become a point and at once a comma again. "1.234,5" becomes "1,234.5".
      if (c == u',') c = u'.';
      else if (c == u'.') c = u',';
    }
    return s;
  }
  // The bounds are passed in comma form and converted here, so callers must not apply X to them
  // beforehand.
  QString RangeText(const QString& min, const QString& max) const {
    return QStringLiteral("Der eingegebene Wert muss sich") + CR + QStringLiteral("zwischen ") + X(min) +
           QStringLiteral(" und ") + X(max) + QStringLiteral(" befinden.");
  }
};

// The generator supplies readable suffixes, since a test name in GoogleTest may not contain a
// comma or a point.
INSTANTIATE_TEST_SUITE_P(Separators, CommonSepTest, ::testing::Values(u',', u'.'),
                         [](const auto& info) { return info.param == u',' ? "Comma" : "Point"; });

TEST_P(CommonSepTest, DecimalConversionTouchesOnlyWhatItShould) {
  // Only the first "other" separator becomes the decimal separator.
  EXPECT_EQ(ToLocalDecimal(X("1.234.5")), X("1,234.5"));
  // Without a separator there is nothing to convert, so the text comes back unchanged.
  EXPECT_EQ(ToLocalDecimal(QStringLiteral("12")), QStringLiteral("12"));
  EXPECT_EQ(ToLocalDecimal(2.5), X("2,5"));
  // Every decimal separator becomes a point.
  EXPECT_EQ(ToPointDecimal(X("1,5,5")), QStringLiteral("1.5.5"));
  // A number passed directly gives a point under both locales, which is why the expected texts
  // here do not go through X.
  EXPECT_EQ(ToPointDecimal(0.15), QStringLiteral("0.15"));
  EXPECT_EQ(ToPointDecimal(900.0), QStringLiteral("900"));
}

TEST_P(CommonSepTest, LocaleReaderAcceptsOnlyTheLocaleSeparator) {
  bool ok = false;
  EXPECT_DOUBLE_EQ(LocalTextToNumber(X(" 3,25 "), &ok), 3.25);
  EXPECT_TRUE(ok);
  EXPECT_DOUBLE_EQ(LocalTextToNumber(QStringLiteral("-1e3"), &ok), -1000);
  EXPECT_TRUE(ok);
  // X("3.25") holds the separator that is wrong for the current run: a point under the comma
  // locale and a comma under the point locale. The other entries are malformed under both, or
  // overflow a double as 1e999 does.
  for (const QString& bad : {X("3.25"), X("1,2,3"), QString(), QStringLiteral("abc"), QStringLiteral("5x"),
                             QStringLiteral("1e999"), QStringLiteral("nan"), QStringLiteral("-")}) {
    LocalTextToNumber(bad, &ok);
    EXPECT_FALSE(ok) << bad.toStdString();
  }
}

TEST_P(CommonSepTest, TypedNumbersTakeEitherDecimalMarkUnderEveryLocale) {
  // The leading number: one decimal mark of either kind; a second one ends
  // the number like any other character.
  const std::pair<const char*, double> leading[] = {
      {"1,5", 1.5},       {"1.5", 1.5},   {"0,5", 0.5},       {" -2,25", -2.25}, {",5", 0.5},
      {"1,5e3", 1500},    {"2,7 s", 2.7}, {"1.234,5", 1.234}, {"1,2.5", 1.2},    {"abc", 0},
      {"", 0},            {"12", 12}};
  // The typed texts deliberately skip X: the same characters must give the same value in both
  // runs. In "1.234,5" the point is taken as the decimal mark and the comma ends the number, which
  // leaves 1.234.
  for (const auto& [typed, value] : leading)
    EXPECT_DOUBLE_EQ(TypedNumber(QString::fromLatin1(typed)), value) << typed;
  // Every mark becomes a point, even the second one, so a reader of the leading number stops there
  // and gets 1.2.
  EXPECT_EQ(TypedPointText(QStringLiteral("1,2.5")), QStringLiteral("1.2.5"));
  // A typed "1,5e400" is no finite number under either locale.
  EXPECT_FALSE(LeadingNumberIsFinite(TypedPointText(QStringLiteral("1,5e400"))));

  // The whole text as one number.
  bool ok = false;
  const std::pair<const char*, double> whole[] = {{"1,5", 1.5}, {"1.5", 1.5}, {" -0,85 ", -0.85}, {"2,5E2", 250}};
  for (const auto& [typed, value] : whole) {
    EXPECT_DOUBLE_EQ(TypedTextToNumber(QString::fromLatin1(typed), &ok), value) << typed;
    EXPECT_TRUE(ok) << typed;
  }
  // Text that the leading-number reader would accept in part, such as "1,5x", fails here as a
  // whole. A failure returns 0 as well as clearing ok, so only ok tells it from a typed zero.
  for (const char* bad : {"1.234,5", "1,2,3", "", "abc", "1,5x", "1e999", "nan"}) {
    EXPECT_DOUBLE_EQ(TypedTextToNumber(QString::fromLatin1(bad), &ok), 0) << bad;
    EXPECT_FALSE(ok) << bad;
  }
  // Stored keys and SQL still change only the locale's separator.
  EXPECT_EQ(ToPointDecimal(X("1,5")), QStringLiteral("1.5"));
  // X("1.5") carries the separator that is not the decimal one, so the text must come back as it
  // went in: "1.5" under the comma and "1,5" under the point.
  EXPECT_EQ(ToPointDecimal(X("1.5")), St().DecimalSep == u',' ? QStringLiteral("1.5") : QStringLiteral("1,5"));
}

TEST_P(CommonSepTest, CheckRangeAcceptsNumbersInsideTheRange) {
  struct Case {
    QString entry;  // as typed under ","
    double min, max;
    QString after;  // written back, under ","
  };
  // The last two rows show that an accepted entry keeps its spelling: leading zeros and blanks are
  // not normalised, only the separator is.
  const Case cases[] = {
      {"", 1, 10, "1"},          // empty counts as 1
      {"3.5", 1, 10, "3,5"},     // the other separator is converted
      {"3,5", 1, 10, "3,5"},
      {"10", 1, 10, "10"},       // both ends included
      {"-2", -5, 0, "-2"},
      {"007", 1, 10, "007"},
      {" 4", 1, 10, " 4"},
  };
  for (const Case& c : cases) {
    // CheckRange rewrites the text it is given, so each case needs a fresh copy.
    QString entry = X(c.entry);
    EXPECT_TRUE(CheckRange(entry, c.min, c.max)) << c.entry.toStdString();
    EXPECT_EQ(entry, X(c.after)) << c.entry.toStdString();
  }
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_P(CommonSepTest, CheckRangeRejectsWithTheExactMessage) {
  struct Case {
    QString entry;
    double min, max;
    QString minText, maxText, after;
  };
  // The entry is rewritten even when it is rejected. An empty one becomes "1" before the
  // comparison and so fails against a minimum of 2. "1.234.5" becomes "1,234.5", which is no
  // number, and so fails although the range is wide.
  const Case cases[] = {
      {"", 2, 10, "2", "10", "1"},
      {"11", 1, 10, "1", "10", "11"},
      {"0,4", 0.5, 2.5, "0,5", "2,5", "0,4"},
      {"abc", 1, 10, "1", "10", "abc"},
      {"5x", 1, 10, "1", "10", "5x"},
      {"1.234.5", 0, 1e6, "0", "1000000", "1,234.5"},  // only the first "." is converted
      {"1,2,3", 0, 10, "0", "10", "1,2,3"},
  };
  for (const Case& c : cases) {
    // Boxes collect across calls, so without clearing them the count of one below would hold for
    // the first case only.
    boxes.clear();
    QString entry = X(c.entry);
    EXPECT_FALSE(CheckRange(entry, c.min, c.max)) << c.entry.toStdString();
    EXPECT_EQ(entry, X(c.after)) << c.entry.toStdString();
    // An assertion that ends the test is needed here, because the lines below read element 0.
    ASSERT_EQ(boxes.shown.size(), 1u) << c.entry.toStdString();
    EXPECT_EQ(boxes.shown[0].text, RangeText(c.minText, c.maxText));
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Fehlermeldung"));
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::Ok);
  }
}

TEST_P(CommonSepTest, RangeWarningPutsTheBoundsInWithoutExtraBlanks) {
  // The message text brings its own blanks around the bounds: a text whose
  // second bound is followed by a full stop gets none before it.
  St().LangText.set(QStringLiteral("RangeMessage"), 18, QStringLiteral("The value entered must lie\r\nbetween # and #."));
  ShowRangeWarning(0.5, 60);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, QStringLiteral("The value entered must lie\r\nbetween ") + X("0,5") + QStringLiteral(" and 60."));
}

TEST_P(CommonSepTest, FormatSIPicksPrefixAndRounds) {
  struct Case {
    double x;
    int n;
    bool spaced;
    QString expected;  // under ","
  };
  // The factor n sets the decimals after scaling: 12345 becomes 12.345 k, and with n = 10 the
  // product 123.45 rounds to 123, giving 12,3. Prefixes do not start exactly at 1000 or 1: 9999
  // and 0.0123 stay plain, while 12345 takes k and 0.005 takes m.
  const Case cases[] = {
      {12345, 10, true, "12,3 k"},
      {0.0005, 10000, false, "0,0005"},  // below 0.001: no prefix
      {50, 10, true, "50 "},             // a blank also without a prefix
      {0.005, 100, false, "5m"},
      {-2.5e10, 1, true, "-25 G"},
      {1.5e7, 10, false, "15M"},
      {9999, 1, false, "9999"},
      {0, 100, true, "0 "},
      {0.0123, 100, false, "0,01"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatSI(c.x, c.n, c.spaced), X(c.expected)) << c.x;
}

TEST_P(CommonSepTest, FormatSecondsShowsHoursMinutesSeconds) {
  // 3725.5 seconds are 1 x 3600 + 2 x 60 + 5.5. The flag adds hundredths only if there is a
  // fraction; without the flag the half second is cut, not rounded up to 06.
  EXPECT_EQ(FormatSeconds(3725.5, true), X("01:02:05,50"));
  EXPECT_EQ(FormatSeconds(3725, true), QStringLiteral("01:02:05"));
  EXPECT_EQ(FormatSeconds(3725.5, false), QStringLiteral("01:02:05"));
  // Hours run on past 24 and may take three digits: 360000 / 3600 = 100.
  EXPECT_EQ(FormatSeconds(360000, false), QStringLiteral("100:00:00"));
  // The hundredths keep their leading zero, so seven of them read 07 and not 7.
  EXPECT_EQ(FormatSeconds(59.07, true), X("00:00:59,07"));
  EXPECT_EQ(FormatSeconds(0, true), QStringLiteral("00:00:00"));
  // Not a duration: shown as zero, never as a garbled text.
  EXPECT_EQ(FormatSeconds(-5.5, true), QStringLiteral("00:00:00"));
  EXPECT_EQ(FormatSeconds(std::nan(""), true), QStringLiteral("00:00:00"));
}

TEST_P(CommonSepTest, FormatValueWithUnitWritesTheScaledValueBack) {
  // The value is passed by reference and ends up in the unit shown, so it has to be set again
  // before each call. 500 is above 10 and becomes 0.5 with the prefix k.
  double v = 500;
  EXPECT_EQ(FormatValueWithUnit(v, QStringLiteral("W"), 100, true), X("0,5 kW"));
  EXPECT_DOUBLE_EQ(v, 0.5);
  v = 10;  // not above 10: stays
  EXPECT_EQ(FormatValueWithUnit(v, QStringLiteral("W"), 100, true), QStringLiteral("10 W"));
  EXPECT_DOUBLE_EQ(v, 10);
  // The size decides about the prefix, not the sign. Only the text is rounded: the variable keeps
  // -12.345 while the text shows -12,3.
  v = -12345;
  EXPECT_EQ(FormatValueWithUnit(v, QStringLiteral("Wh"), 10, true), X("-12,3 kWh"));
  EXPECT_DOUBLE_EQ(v, -12.345);
  // With the flag off, 500 keeps its plain unit although it is above 10, and the variable is
  // untouched.
  v = 500;
  EXPECT_EQ(FormatValueWithUnit(v, QStringLiteral("W"), 100, false), QStringLiteral("500 W"));
  EXPECT_DOUBLE_EQ(v, 500);
}

TEST_P(CommonSepTest, RoundingRoutines) {
  // RoundSignificant widens the factor for numbers below 1, also before a
  // project has set Ln10.
  for (double ln10 : {0.0, std::log(10.0)}) {
    St().Ln10 = ln10;
    // The factor is both input and output, hence the reset before each call. For 0.0123 it grows
    // from 10 to 1000, so that 12.3 rounds to 12 and gives 0.012; with 10 the result would be 0.
    double f = 10;
    EXPECT_DOUBLE_EQ(RoundSignificant(0.0123, f), 0.012);
    EXPECT_DOUBLE_EQ(f, 1000);
    f = 10;
    EXPECT_DOUBLE_EQ(RoundSignificant(-0.0123, f), -0.012);
    EXPECT_DOUBLE_EQ(f, 1000);
    f = 10;
    EXPECT_DOUBLE_EQ(RoundSignificant(12.34, f), 12.3);
    EXPECT_DOUBLE_EQ(f, 10);
    f = 10;
    // Zero has no logarithm and so no magnitude to widen the factor by; both value and factor must
    // stay.
    EXPECT_DOUBLE_EQ(RoundSignificant(0, f), 0);
    EXPECT_DOUBLE_EQ(f, 10);
  }

  // The half is added before the cut: 22.5 + 0.5 = 23 gives 2.3, whereas -22.5 + 0.5 = -22 gives
  // -2.2 in the next line.
  EXPECT_DOUBLE_EQ(RoundByFactor(2.25, 10), 2.3);
  EXPECT_DOUBLE_EQ(RoundByFactor(-2.25, 10), -2.2);  // Int rounds toward minus infinity
  // A missing value stays missing rather than turning into 0, and its text form is empty.
  EXPECT_FALSE(RoundByFactor(std::optional<double>(), 10).has_value());
  EXPECT_EQ(RoundByFactorText(std::nullopt, 10), QString());
  EXPECT_EQ(RoundByFactorText(1.234, 100), X("1,23"));

  // The routine also rewrites the entry with the locale's separator. With the flag set, 7.26 is
  // rounded by the factor to 7.3; without it, the decimals are dropped and 7 is left.
  QString entry = X("7.26");
  EXPECT_DOUBLE_EQ(RoundToStepVar(entry, 10, true), 7.3);
  EXPECT_EQ(entry, X("7,26"));
  EXPECT_DOUBLE_EQ(RoundToStepVar(entry, 10, false), 7);
  entry = QStringLiteral("-7.26");
  EXPECT_DOUBLE_EQ(RoundToStepVar(entry, 10, false), -7);  // cut toward zero
}

TEST_P(CommonSepTest, NiceAxisMaxEndsOnFiveOrTen) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double x, lo, hi, expected;
  };
  // The result is the first 5 or 10 times a power of ten that is not below 2 |x|: 100 gives 200
  // and so 500, 300 gives 600 and so 1000, and 50 gives exactly 100. The limits come afterwards,
  // hi before lo, so with lo = 50 and hi = 20 the 500 drops to 20 and then rises to 50.
  const Case cases[] = {
      {100, 0, 1e9, 500}, {300, 0, 1e9, 1000}, {50, 0, 1e9, 100}, {0.2, 0, 1e9, 0.5},
      {-100, 0, 1e9, 500}, {2.5, 0, 1e9, 5},  {1e-300, 0, 1e9, 5e-300},
      {0, 7, 1e9, 7},                           // zero gives lo
      {100, 0, 300, 300}, {0.2, 1, 1e9, 1},     // limits
      {100, 50, 20, 50},                        // lo wins last
      {std::nan(""), 3, 9, 3}, {inf, 3, 9, 9}, {-inf, 3, 9, 9},
      {1e308, 0, 1e9, 1e9}, {-1e308, 0, 1e9, 1e9},  // 2 |x| beyond the largest double
  };
  // Every case returns: the decade loops end for any finite 2 |x|, and an
  // infinite one is taken apart. The cases run on a thread of their own, and
  // the test waits for them a minute at the most, so that a loop that never
  // ends fails here instead of holding up the suite.
  const std::vector<Case> all(std::begin(cases), std::end(cases));
  // The results are shared with the worker because it is detached: if the wait below gives up, the
  // test function returns while the thread may still be writing. For the same reason the lambda
  // holds its own copy of the cases.
  auto results = std::make_shared<std::vector<double>>(all.size());
  std::packaged_task<void()> run([all, results] {
    for (size_t i = 0; i < all.size(); ++i) (*results)[i] = NiceAxisMax(all[i].x, all[i].lo, all[i].hi);
  });
  // The future must be taken before the task is moved into the thread. Unlike one from std::async,
  // it does not block in its destructor, so a timeout can really end the test.
  std::future<void> done = run.get_future();
  std::thread(std::move(run)).detach();
  ASSERT_EQ(done.wait_for(std::chrono::minutes(1)), std::future_status::ready) << "NiceAxisMax did not return";
  // Reading the results is in order only now: the ready future guarantees that the worker's writes
  // are complete.
  for (size_t i = 0; i < all.size(); ++i) EXPECT_DOUBLE_EQ((*results)[i], all[i].expected) << all[i].x;
}

TEST_P(CommonSepTest, SmallTextRoutines) {
  // Exactly one slash joins the parts, whether neither, one or both bring their own. An empty
  // folder adds none, or a relative name would turn into an absolute path.
  EXPECT_EQ(JoinPath(QStringLiteral("C:/A/"), QStringLiteral("/b.txt")), QStringLiteral("C:/A/b.txt"));
  EXPECT_EQ(JoinPath(QStringLiteral("C:/A"), QStringLiteral("b.txt")), QStringLiteral("C:/A/b.txt"));
  EXPECT_EQ(JoinPath(QStringLiteral("C:/A/"), QStringLiteral("b.txt")), QStringLiteral("C:/A/b.txt"));
  EXPECT_EQ(JoinPath(QStringLiteral("C:/A"), QStringLiteral("/b.txt")), QStringLiteral("C:/A/b.txt"));
  EXPECT_EQ(JoinPath(QString(), QStringLiteral("b.txt")), QStringLiteral("b.txt"));

  // Among the integers tried, -1 reads as true and 1 does not. A C++ bool must therefore not be
  // widened to int on the way, since true would arrive as 1 and give False.
  EXPECT_EQ(BoolToText(1), QStringLiteral("False"));
  EXPECT_EQ(BoolToText(-1), QStringLiteral("True"));
  EXPECT_EQ(BoolToText(0), QStringLiteral("False"));
  EXPECT_EQ(BoolToText(true), QStringLiteral("True"));
  EXPECT_EQ(BoolToText(static_cast<int16_t>(-1)), QStringLiteral("True"));

  // With the flag set, text is quoted and its inner quotes are doubled, while a null or empty
  // value becomes the bare word Null. Without it no quotes are added and the decimal separator
  // becomes a point, as SQL expects.
  EXPECT_EQ(SqlLiteral(QStringLiteral("O'Neil"), true), QStringLiteral("'O''Neil'"));
  EXPECT_EQ(SqlLiteral(QStringLiteral("O'Neil"), false), QStringLiteral("O'Neil"));
  EXPECT_EQ(SqlLiteral(QVariant(), true), QStringLiteral("Null"));
  EXPECT_EQ(SqlLiteral(QString(""), true), QStringLiteral("Null"));
  EXPECT_EQ(SqlLiteral(1.5, false), QStringLiteral("1.5"));
  EXPECT_EQ(SqlLiteral(X("2,5"), false), QStringLiteral("2.5"));

  EXPECT_EQ(NullToText(QVariant()), QString());
  EXPECT_EQ(NullToText(QVariant(2.5)), X("2,5"));
  EXPECT_EQ(NullToText(std::optional<double>()), QString());
  EXPECT_EQ(NullToText(std::optional<double>(-0.25)), X("-0,25"));

  // Positions count from 1, so 2 is the #. Position 0 changes nothing, and one past the end
  // appends the text.
  EXPECT_EQ(ReplaceCharAt(QStringLiteral("a#c"), QStringLiteral("XY"), 2), QStringLiteral("aXYc"));
  EXPECT_EQ(ReplaceCharAt(QStringLiteral("a#c"), QStringLiteral("XY"), 0), QStringLiteral("a#c"));
  EXPECT_EQ(ReplaceCharAt(QStringLiteral("abc"), QStringLiteral("XY"), 9), QStringLiteral("abcXY"));
  EXPECT_EQ(PadWithSpaces(QStringLiteral("x")), QStringLiteral(" x "));

  // The upper limit is applied last here, the reverse of NiceAxisMax: 5 rises to 10 and then drops
  // to 1. IsBetween below takes its bounds in either order and includes both.
  EXPECT_DOUBLE_EQ(ClampDouble(5, 10, 1), 1);  // lo > hi: hi
  EXPECT_DOUBLE_EQ(ClampDouble(-3, 0, 2), 0);
  EXPECT_TRUE(IsBetween(5, 10, 1));
  EXPECT_TRUE(IsBetween(10, 10, 1));
  EXPECT_FALSE(IsBetween(10.5, 10, 1));

  St().iNetConfIndex = 1;
  EXPECT_TRUE(IsWiringOne());
  St().iNetConfIndex = 2;
  EXPECT_FALSE(IsWiringOne());
}

TEST_P(CommonSepTest, DateTimeToTextJoinsDateAndTime) {
  const vb::Date d = vb::FromDateTime(QDateTime(QDate(2021, 3, 4), QTime(13, 45, 30)));
  const QString text = DateTimeToText(d);
  EXPECT_TRUE(text.contains(QStringLiteral("2021"))) << text.toStdString();
  // The hour is left out because the system's time form may write 13 or 1.
  EXPECT_TRUE(text.contains(QStringLiteral(":45:30"))) << text.toStdString();
  EXPECT_TRUE(text.indexOf(QStringLiteral("2021")) < text.indexOf(QStringLiteral(":45:30")));
}

// A value without a date part is a time of day: the zero date is never shown.
TEST_P(CommonSepTest, DateTimeToTextOfTheZeroDateIsTheTimeAlone) {
  // The value counts days, so 0.5 is noon. Both texts have a fixed form that does not depend on
  // the system's locale.
  EXPECT_EQ(DateTimeToText(0), QStringLiteral("00:00:00"));
  EXPECT_EQ(DateTimeToText(0.5), QStringLiteral("12:00:00"));
  // Any other day keeps its date.
  EXPECT_TRUE(DateTimeToText(1.25).endsWith(QStringLiteral(" 06:00:00"))) << DateTimeToText(1.25).toStdString();
}

// A system without a date form of its own (C, POSIX, also LC_TIME=C alone)
// writes dates in the interface language's numeric form; a regional one keeps
// its own whatever the interface speaks.
TEST(CommonDateForms, DatesUnderTheCLocaleFollowTheInterfaceLanguage) {
  struct Case {
    const char* what;
    QLocale system;
    QString language;
    QString expected;
  };
  const QLocale c = QLocale::c();
  const QLocale german(QLocale::German, QLocale::Germany);
  const QLocale us(QLocale::English, QLocale::UnitedStates);
  // An empty language stands for the English interface. In the last two rows the system has a
  // regional form, which wins over the language in both directions.
  const Case cases[] = {
      {"C, German interface", c, QStringLiteral("de"), QStringLiteral("15.12.2026 09:26:42")},
      {"C, English interface", c, QString(), QStringLiteral("15/12/2026 09:26:42")},
      {"C, French interface", c, QStringLiteral("fr"), QStringLiteral("15/12/2026 09:26:42")},
      {"German system, English interface", german, QString(), QStringLiteral("15.12.2026 09:26:42")},
      {"US system, German interface", us, QStringLiteral("de"), QStringLiteral("12/15/2026 9:26:42 AM")},
  };
  const QDate date(2026, 12, 15);
  const QTime time(9, 26, 42);
  for (const Case& k : cases) {
    // The system locale is an argument, so the table can cover locales other than the one the
    // tests run under.
    const DateTimeTextForm form = DateTimeTextFormFor(k.system, k.language);
    EXPECT_EQ(DateText(form, date) + u' ' + TimeText(form, time), k.expected) << k.what;
  }
}

// ---- message boxes ---------------------------------------------------------

class RecordingBridge : public NoWindowUi {
 public:
  void RefreshCurrentPage() override { calls << QStringLiteral("refresh"); }
  void ShowProjectFileName() override { calls << QStringLiteral("filename"); }
  void SetFileDialogName(const QString& name) override { calls << QStringLiteral("dialog ") + name; }
  // One list for all three callbacks, so that a test can check their order as well as their
  // presence.
  QStringList calls;
};

// Runs once per test, not once per separator. The default texts are loaded because the expected
// titles and messages are compared word for word.
class CommonBoxTest : public KorvTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    SetDefaultTexts();
  }
};

TEST_F(CommonBoxTest, StandardBoxesHaveTheirTitlesAndIcons) {
  ShowWarning(QStringLiteral("w"));
  ShowInfo(QStringLiteral("i"));
  ShowErrorDetail(QStringLiteral("x.txt"));
  ASSERT_EQ(boxes.shown.size(), 3u);
  EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Fehlermeldung"));
  EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(boxes.shown[1].title, QStringLiteral("Information"));
  EXPECT_EQ(boxes.shown[1].icon, MsgIcon::None);
  EXPECT_EQ(boxes.shown[1].buttons, MsgButtons::Ok);
  EXPECT_EQ(boxes.shown[2].text, QStringLiteral("Ungültiges Dateiformat:") + CR + QStringLiteral("x.txt"));
  EXPECT_EQ(boxes.shown[2].icon, MsgIcon::Exclamation);
}

TEST_F(CommonBoxTest, AskOverwriteSetsOperationFailedUnlessYes) {
  // The reply has to be set before the call, which asks and evaluates it in one go.
  boxes.answer(MsgResult::Yes);
  EXPECT_TRUE(AskOverwrite(QStringLiteral("a.mdb")));
  EXPECT_FALSE(St().OperationFailed);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Überschreiben der Datei") + CR + QStringLiteral("a.mdb"));
  EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Achtung"));
  EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Question);
  EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::YesNo);

  boxes.answer(MsgResult::No);
  EXPECT_FALSE(AskOverwrite(QStringLiteral("a.mdb")));
  EXPECT_TRUE(St().OperationFailed);
}

TEST_F(CommonBoxTest, ReportOpenErrorResetsTitleAndDialog) {
  RecordingBridge bridge;
  SetUiBridge(&bridge);
  St().ProjectFileInfo.DefaultProjectName = QStringLiteral("Projekt.mdb");
  // The flag starts out true so that the check at the end can show that it was reset.
  St().OperationFailed = true;
  ReportOpenError(QStringLiteral("/no/such/file.mdb"));
  // The bridge lives on this stack frame, so it is detached before the first ASSERT, which could
  // leave the function early and keep a dangling pointer registered.
  SetUiBridge(nullptr);

  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text,
            QStringLiteral("Konnte Pfad/Datei nicht finden: ") + CR + QStringLiteral("/no/such/file.mdb"));
  EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Fehlermeldung"));
  EXPECT_EQ(St().ProjectFileInfo.ProjectTitle, QDir::currentPath() + QStringLiteral("/Projekt.mdb"));
  EXPECT_EQ(bridge.calls, QStringList({"refresh", "filename", "dialog *.QOR"}));
  EXPECT_FALSE(St().OperationFailed);
}

TEST_F(CommonBoxTest, KillFileQuietDeletesAndNeverComplains) {
  const QString file = path(QStringLiteral("old.mdb"));
  {
    // The inner block closes the file before it is deleted; Windows would refuse to delete it
    // while it is open.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  KillFileQuiet(file);
  EXPECT_FALSE(QFile::exists(file));
  KillFileQuiet(file);  // already gone
  KillFileQuiet(QString());
  KillFileQuiet(tmp.path());  // a folder is not deleted
  EXPECT_TRUE(QDir(tmp.path()).exists());
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(CommonBoxTest, MeasureDurationFollowsTheStoredSets) {
  St().ProjectPath = path(QStringLiteral("p.mdb"));
  // The half second matters: the three sets stored below span two intervals, 2 x 1800.5 = 3601 s
  // or 01:00:01. Cutting each interval to whole seconds first would give 01:00:00.
  St().Interval = 1800.5;
  St().ProjectFileInfo.MeasureDurationText = QStringLiteral("before");
  ASSERT_TRUE(CreateProjectDb(St().ProjectPath));
  UpdateMeasureDuration();  // no sets: unchanged
  EXPECT_EQ(St().ProjectFileInfo.MeasureDurationText, QStringLiteral("before"));

  ASSERT_TRUE(OpenProjectDb());
  ASSERT_TRUE(InsertSetRows({{"Set", 1}}, {{"Set", 1}}));
  // The database is closed before each update, so UpdateMeasureDuration is checked starting from a
  // closed project.
  ASSERT_TRUE(CloseProjectDb());
  UpdateMeasureDuration();  // one set: no time has passed
  EXPECT_EQ(St().ProjectFileInfo.MeasureDurationText, QStringLiteral("00:00:00"));

  ASSERT_TRUE(OpenProjectDb());
  for (int set = 2; set <= 3; ++set) ASSERT_TRUE(InsertSetRows({{"Set", set}}, {{"Set", set}}));
  ASSERT_TRUE(CloseProjectDb());
  UpdateMeasureDuration();  // two intervals
  EXPECT_EQ(St().ProjectFileInfo.MeasureDurationText, QStringLiteral("01:00:01"));
  EXPECT_TRUE(boxes.shown.empty());
}

// ---- wait cursor -----------------------------------------------------------

Qt::CursorShape OverrideShape() {
  // Qt returns a null pointer when no override cursor is set, so the shape may be read only after
  // a check.
  const QCursor* c = QGuiApplication::overrideCursor();
  return c ? c->shape() : Qt::BitmapCursor;  // BitmapCursor stands for "none"
}

TEST(WaitCursorTest, NestedCursorsRestoreInReverseOrder) {
  ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
  // Qt stacks override cursors. A shape other than the wait cursor at the bottom shows whether the
  // objects remove exactly what they added: one too many left over would show WaitCursor at the
  // end, one too many removed would lose the cross.
  QGuiApplication::setOverrideCursor(QCursor(Qt::CrossCursor));  // what was there before
  {
    clsWaitCursor outer;
    outer.Show();
    EXPECT_EQ(OverrideShape(), Qt::WaitCursor);
    {
      clsWaitCursor inner;
      inner.Show();
      inner.Show();  // a second Show changes nothing
      EXPECT_EQ(OverrideShape(), Qt::WaitCursor);
      // It is destroyed first at the end of the block. If it restored a cursor it never set, inner
      // and outer would lose theirs too early and the cross would show while outer is still alive.
      clsWaitCursor neverShown;
    }
    EXPECT_EQ(OverrideShape(), Qt::WaitCursor);
  }
  EXPECT_EQ(OverrideShape(), Qt::CrossCursor);
  // Removes the cross set by the test itself, so that the stack is empty again for later tests.
  QGuiApplication::restoreOverrideCursor();
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(WaitCursorTest, NeverShownCursorLeavesThePointerAlone) {
  {
    clsWaitCursor c;
    // Creating the object does not show the cursor; only Show does. The block then ends its life,
    // and the check after it proves that the destructor left the stack alone.
    EXPECT_FALSE(c.IsShown());
  }
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace

}  // namespace common_test_file
