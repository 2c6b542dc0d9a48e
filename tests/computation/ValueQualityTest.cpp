// Value-quality classes of measured and computed values.
#include "computation/ValueQuality.h"
#include "machine/MachineTestUtil.h"

// This file's names, kept apart from those of the other test files.
namespace value_quality_test_file {

namespace {

class ValueQuality : public MachineTest {};

constexpr int32_t kColour[4] = {0, 49152, 40443, 192};

struct QualityCase {
  const char* context;
  const char* key;
  int16_t config;
  bool rated;  // MachineI has rated data
  double value;
  int cls;
};

TEST_F(ValueQuality, ClassesOfTheEdgeCases) {
  const QualityCase cases[] = {
      {"Mmax", "", 0, true, 0.8, 1},      {"Mmax", "", 0, true, 0.8001, 2},
      {"Mmax", "", 0, true, 1.0, 2},      {"Mmax", "", 0, true, 1.0001, 3},
      {"Extrem", "", 0, true, 0.85, 1},   {"Extrem", "", 0, true, 0.86, 2},
      {"Extrem", "", 0, true, 1.01, 3},   {"-", "0", 2, true, 1E12, 0},
      {"other", "0", 2, true, 1E12, 0},
      {"", "0", 2, true, 380, 1},         {"", "0", 2, true, 420, 1},
      {"", "0", 2, true, 379, 2},         {"", "0", 2, true, 360, 2},
      {"", "0", 2, true, 359, 3},         {"", "0", 2, true, 100001, 3},
      {"", "0", 2, true, -1, 3},          {"", "17", 5, true, 359, 3},
      {"", "0", 1, true, 380, 0},         {"", "0", 1, true, 379, 0},
      {"", "0", 1, true, 359, 0},         {"", "0", 1, true, 100001, 3},
      {"", "0", 1, true, -1, 3},
      {"", "2", 2, true, 49, 1},          {"", "2", 2, true, 51, 1},
      {"", "2", 2, true, 48.9, 2},        {"", "2", 2, true, 47.5, 2},
      {"", "2", 2, true, 47.4, 3},
      {"", "3", 2, true, 4828.96, 1},     {"", "3", 2, true, -4828.96, 1},
      {"", "3", 2, true, 7243.44, 2},     {"", "3", 2, true, 7244, 3},
      {"", "10", 2, true, 0.99999999, 0}, {"", "10", 2, false, 0.99999999, 3},
      {"", "10", 2, true, 1.0, 3},        {"", "10", 2, true, -0.01, 3},
      {"", "7", 2, false, 1440, 3},       {"", "7", 0, false, 1440, 0},
      {"", "7", 2, true, 1440, 0},        {"", "8", 2, false, 26, 2},
      {"", "9", 5, false, 4000, 3},       {"", "37", 2, true, 5, 0},
      {"", "50", 2, true, 5, 0},          {"", "x", 2, true, 5, 0},
      {"", "11", 0, true, 180.5, 3},      {"", "6", 0, true, -1, 0},
      {"", "45", 0, true, 3.7E11, 3},
  };
  auto& s = St();
  for (const auto& c : cases) {
    SCOPED_TRACE(QStringLiteral("context '%1' key %2 config %3 value %4")
                     .arg(QString::fromLatin1(c.context), QString::fromLatin1(c.key))
                     .arg(c.config)
                     .arg(c.value)
                     .toStdString());
    s.iNetConfIndex = c.config;
    s.MachineI = MachineData();
    s.MachineI.U = 400;
    s.MachineI.f = 50;
    if (c.rated) s.MachineI.Pmech = 4000;
    s.AsmResults.Pelec_n = 4828.96;
    const int32_t colour = AssessValueQuality(c.value, QString::fromLatin1(c.key),
                                              QString::fromLatin1(c.context), true);
    EXPECT_EQ(colour, kColour[c.cls]);
    EXPECT_EQ(s.QualityText, LT(u"QualityLabels", c.cls));
  }
}

TEST_F(ValueQuality, SetQualityKeepsTheWorstCountedClass) {
  auto& s = St();
  s.iNetConfIndex = 2;
  s.MachineI.U = 400;
  s.MachineI.Pmech = 4000;
  s.SetQuality = 2;
  s.QualityText = QStringLiteral("x");
  EXPECT_EQ(AssessValueQuality(123, QString(), QStringLiteral("Set"), true), 0);
  EXPECT_EQ(s.SetQuality, 0);
  EXPECT_EQ(s.QualityText, QStringLiteral("-"));
  s.QualityText = QStringLiteral("x");

  AssessValueQuality(400, QStringLiteral("0"), QString(), false);  // 1
  EXPECT_EQ(s.SetQuality, 1);
  AssessValueQuality(1.5, QString(), QStringLiteral("Mmax"), false);  // 3, not counted
  AssessValueQuality(1.5, QString(), QStringLiteral("Extrem"), false);
  EXPECT_EQ(s.SetQuality, 1);
  AssessValueQuality(370, QStringLiteral("0"), QString(), false);  // 2
  EXPECT_EQ(s.SetQuality, 2);
  AssessValueQuality(-5, QStringLiteral("50"), QString(), false);  // no rule
  EXPECT_EQ(s.SetQuality, 2);
  AssessValueQuality(300, QStringLiteral("0"), QString(), false);  // 3
  AssessValueQuality(400, QStringLiteral("0"), QString(), false);  // 1 again
  EXPECT_EQ(s.SetQuality, 3);
  EXPECT_EQ(s.QualityText, QStringLiteral("x"));  // never asked for a label
}

TEST_F(ValueQuality, SimulatedValuesAreRatedAgainstTheComparisonMachine) {
  auto& s = St();
  s.iNetConfIndex = 5;
  s.MachineI.U = 400;
  s.MachineII = ExampleMotor();
  s.MachineII.U = 230;
  AssessValueQuality(0, QString(), QStringLiteral("Set"), false);
  EXPECT_EQ(AssessValueQuality(230, QStringLiteral("0"), QStringLiteral("SIM"), true), kColour[1]);
  EXPECT_EQ(AssessValueQuality(400, QStringLiteral("0"), QStringLiteral("SIM"), true), kColour[3]);
  EXPECT_EQ(s.QualityText, QStringLiteral("schlecht"));
  // Rated electrical power of machine II: sqrt3 * 230 * 8.5 * 0.82.
  EXPECT_EQ(AssessValueQuality(2700, QStringLiteral("3"), QStringLiteral("SIM"), false), kColour[1]);
  EXPECT_EQ(AssessValueQuality(2900, QStringLiteral("3"), QStringLiteral("SIM"), false), kColour[2]);
  EXPECT_EQ(s.SetQuality, 3);
}

}  // namespace

}  // namespace value_quality_test_file
