#pragma once
// Value texts of the text-protocol instruments as a damaged line leaves them
// and as the instruments write them, for the driver tests of the WT130, the
// 2535, the ISKRA "M" answers and the NORMA: a fixed table of both, and a
// mutator for the fuzz runs that turns a number into a garbled text or into
// a harmless variant whose number is known.
#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

// A garbled text: the number reader takes a number from its start, but an
// instrument never writes it so. The sample that holds it is invalid.
inline const std::vector<QByteArray>& GarbledValueTexts() {
  static const std::vector<QByteArray> texts{
      "0x10", "0X1F", "1.2.3", "1,5", "-2,25", "1e", "2.5E", "3d", "4D V", "1e+", "6.5e-",
  };
  return texts;
}

// Texts read as ever: a number with what an instrument writes after it.
struct PlainValueText {
  QByteArray text;
  double value;
};
inline const std::vector<PlainValueText>& PlainValueTexts() {
  static const std::vector<PlainValueText> texts{
      {"230.5", 230.5},  {"230.5 V", 230.5}, {"1.5E+02", 150}, {"2.5D1", 25}, {"-4e-1", -0.4},
      {"1,", 1},         {"1, 5", 1},        {"1,V", 1},       {"7.5deg", 7.5}, {"12Eh", 12},
  };
  return texts;
}

// A whole number that fills its field: sign and digits from its first to
// its last character. It reads as ever unless the column after the field
// continues it.
inline QByteArray DigitsFilling(int width, bool withSign) {
  QByteArray t(width, '7');
  if (withSign) t[0] = '-';
  return t;
}

struct MutatedValueText {
  QByteArray text;  // the whole field when width > 0, one character more when the number runs past it
  bool garbled = false;
  double value = 0;  // the number read, when not garbled
};

// A number as the instruments write it (an optional sign, digits, maybe a
// decimal point and an exponent) followed by a garbled tail, or by a tail the
// instruments write (nothing, a unit, a blank, a comma and no digit, another
// letter), or replaced by digits that fill the field or fall one short of
// it, or by a number that runs on past the field's end. With width > 0 the
// text fits the field and is justified to it, right or left, save the number
// that runs past it, whose next character stands in the column after the
// field; with width 0 (no fixed place) it stands alone.
class ValueTextMutator {
 public:
  explicit ValueTextMutator(unsigned seed) : rng_(seed) {}

  MutatedValueText Next(int width) {
    for (;;) {
      MutatedValueText m;
      const int form = Pick(0, 3);  // 0 whole, 1..2 decimals, 3 with exponent
      QByteArray number;
      if (Pick(0, 3) == 0) number += Pick(0, 1) ? '-' : '+';
      number += Digits(Pick(1, 3));
      if (form >= 1) number += "." + Digits(Pick(1, 3));
      if (form == 3) {
        number += "EeDd"[Pick(0, 3)];
        if (Pick(0, 1)) number += Pick(0, 1) ? '-' : '+';
        number += Digits(1);
      }
      const bool dot = form >= 1;
      QByteArray tail;
      switch (Pick(0, 12)) {
        case 0: tail = "x" + Hex(Pick(1, 2)); m.garbled = true; break;
        case 1: tail = "X" + Digits(1); m.garbled = true; break;
        case 2:
          if (!dot) continue;
          tail = "." + Digits(Pick(1, 2));
          m.garbled = true;
          break;
        case 3: tail = "," + Digits(Pick(1, 2)); m.garbled = true; break;
        case 4:
          tail = QByteArray(1, "EeDd"[Pick(0, 3)]);
          if (Pick(0, 2) == 0) tail += Pick(0, 1) ? '-' : '+';
          if (Pick(0, 1)) tail += " V";
          m.garbled = true;
          break;
        case 5:
          if (width <= 0) continue;
          number = DigitsFilling(width, Pick(0, 1));
          break;
        case 6: break;
        case 7: tail = QByteArray(" ") + Unit(); break;
        case 8: tail = Unit(); break;
        case 9: tail = Pick(0, 1) ? ", " : ",V"; break;
        case 10: tail = Pick(0, 1) ? "deg" : "Eh"; break;
        case 11:
          if (width <= 1) continue;
          number = Digits(width - 1);
          break;
        case 12:
          if (width <= 1) continue;
          m.text = RunningPast(width);
          m.garbled = true;
          return m;
      }
      m.text = number + tail;
      if (width > 0) {
        if (m.text.size() > width) continue;
        m.text = Pick(0, 1) ? m.text.rightJustified(width, ' ') : m.text.leftJustified(width, ' ');
      }
      if (!m.garbled) {
        QByteArray c = number;
        c.replace('D', 'E').replace('d', 'e');
        m.value = c.toDouble();
      }
      return m;
    }
  }
  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

 private:
  QByteArray Digits(int n) {
    QByteArray d;
    for (int i = 0; i < n; ++i) d += char('0' + Pick(0, 9));
    return d;
  }
  // Blanks and a number whose characters go on past the field's last one:
  // the field holds its start (a digit at least), the column after the field
  // a digit, its ".", its exponent letter or the exponent's sign or digit.
  QByteArray RunningPast(int width) {
    for (;;) {
      QByteArray number;
      if (Pick(0, 2) == 0) number += Pick(0, 1) ? '-' : '+';
      const int signs = int(number.size());
      number += Digits(Pick(1, width));
      if (Pick(0, 1)) number += "." + Digits(Pick(1, 3));
      if (Pick(0, 1)) {
        number += "EeDd"[Pick(0, 3)];
        if (Pick(0, 1)) number += Pick(0, 1) ? '-' : '+';
        number += Digits(Pick(1, 2));
      }
      // Blanks enough that the number's first digit stands in the field,
      // few enough that the number goes on past it.
      const int lo = std::max(0, width - int(number.size()) + 1), hi = width - 1 - signs;
      if (lo > hi) continue;
      return (QByteArray(Pick(lo, hi), ' ') + number).left(width + 1);
    }
  }
  QByteArray Hex(int n) {
    QByteArray d;
    for (int i = 0; i < n; ++i) d += "0123456789ABCDEF"[Pick(0, 15)];
    return d;
  }
  // Units without a prefix letter or a letter that could start an exponent.
  QByteArray Unit() {
    static const char* const units[] = {"V", "A", "W", "Hz", "VA", "var"};
    return units[Pick(0, 5)];
  }
  std::mt19937 rng_;
};

// What one fuzz sample checks: where the mutated text stands (for the
// failure text), the value the driver read there, what a harmless text
// reads as, and what a garbled one leaves (nothing checked when empty).
struct MutatedField {
  std::string where;
  std::function<double()> read;
  double expected = 0;
  std::optional<double> afterGarbled;
};

// The driver of a text family under a fuzz run: each sample, plant picks a
// field, puts a mutated text from the mutator into the instrument's next
// answer and says what to check; measure takes the sample. A garbled text
// never gives a valid sample, a harmless one gives its number; both kinds
// come at least minimumEach times.
struct FuzzedSampleDriver {
  std::function<MutatedValueText(ValueTextMutator&, MutatedField&)> plant;
  std::function<bool()> measure;
  std::function<QString()> status;
  std::function<QString()> error;
};

inline void RunFuzzedValueTexts(ValueTextMutator& mutate, int runs, int minimumEach, const FuzzedSampleDriver& d) {
  int garbled = 0, plain = 0;
  for (int n = 0; n < runs; ++n) {
    MutatedField field;
    const MutatedValueText t = d.plant(mutate, field);
    const std::string what = field.where + " [" + t.text.constData() + "]";
    ASSERT_TRUE(d.measure()) << what << " " << d.error().toStdString();
    if (t.garbled) {
      ++garbled;
      EXPECT_EQ(d.status(), QStringLiteral("EEEE")) << what;
      if (field.afterGarbled) {
        EXPECT_EQ(field.read(), *field.afterGarbled) << what;
      }
      continue;
    }
    ++plain;
    EXPECT_EQ(d.status(), QStringLiteral("NNNN")) << what;
    EXPECT_DOUBLE_EQ(field.read(), field.expected) << what;
  }
  EXPECT_GT(garbled, minimumEach);
  EXPECT_GT(plain, minimumEach);
}
