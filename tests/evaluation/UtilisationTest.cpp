// The machine utilisation rows: magnitudes with their sets, power at rated
// speed, ratios and quality classes against the rated values.
#include "evaluation/Utilisation.h"

#include <cmath>

#include "core/Start.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace utilisation_test_file {

namespace {

class UtilisationTest : public KorvTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    InitDefaults();
    auto& s = St();
    s.iNetConfIndex = 2;
    for (ExtremeTable* t : {&s.GlobalExtremes}) t->Clear(QuantityCount);
    for (ExtremeTable* t : {&s.WindowRmsExtremes, &s.WindowAvgExtremes}) t->Clear(WindowQuantityCount);
    s.MachineI.Pmech = 4000;
    s.MachineI.I = 10;
    s.MachineI.M = 26;
    s.MachineI.n = 1450;
    s.MachineI.Mkipp_Mn = 2.5;
    s.AsmResults.Kippmoment = 100;
    s.AsmResults.Pelec_n = 5000;
    s.EvaluatedSetCount = 4;
  }
};

TEST_F(UtilisationTest, LargestMagnitudeKeepsItsSetAndTorqueGivesPowerAtRatedSpeed) {
  auto& s = St();
  s.GlobalExtremes.Min[8] = {-120, 7};
  s.GlobalExtremes.Max[8] = {30, 3};
  s.WindowRmsExtremes.Min[8] = {20, 4};
  s.WindowRmsExtremes.Max[8] = {50, 9};
  s.WindowRmsExtremes.Min[1] = {-8, 2};  // equal magnitudes: the Max's set
  s.WindowRmsExtremes.Max[1] = {8, 5};
  s.CharacteristicValues[6].Value = 30;  // sum of I^2 of 1, 2, 3, 4 A
  ComputeCharacteristicValues();
  const auto& rows = s.CharacteristicValues;
  EXPECT_EQ(rows[0].Value, 120);
  EXPECT_EQ(rows[0].Set, 7);
  EXPECT_EQ(rows[1].Value, 8);
  EXPECT_EQ(rows[1].Set, 5);
  EXPECT_NEAR(rows[4].Value, 7592.18, 0.005);  // 50 Nm at 1450 /min
  EXPECT_EQ(rows[4].Set, 9);
  EXPECT_NEAR(rows[6].Value, std::sqrt(30.0 / 4), 1E-12);
  EXPECT_EQ(rows[6].Set, 4);
  // Without a rated speed there is no power; the set stays.
  s.MachineI.n.reset();
  ComputeCharacteristicValues();
  EXPECT_EQ(s.CharacteristicValues[4].Value, 0);
}

TEST_F(UtilisationTest, RatiosGiveTheQualityClassAndTheLabel) {
  struct Case {
    double windowRmsCurrent;
    const char16_t* label;
    int32_t colour;
  } cases[] = {{8.5, u"gut", 49152}, {8.6, u"mittel", 40443}, {10.1, u"schlecht", 192}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.windowRmsCurrent);
    St().WindowRmsExtremes.Max[1] = {c.windowRmsCurrent, 3};
    ComputeCharacteristicValues();
    const CharacteristicValue& row = St().CharacteristicValues[1];
    ASSERT_TRUE(row.Ratio);
    EXPECT_NEAR(*row.Ratio, c.windowRmsCurrent / 10, 1E-12);
    EXPECT_EQ(row.Quality, QString::fromUtf16(c.label));
    EXPECT_EQ(row.Colour, c.colour);
  }
}

TEST_F(UtilisationTest, MissingOrZeroRatedValuesGiveNoRatioShownAsDashInBlack) {
  auto& s = St();
  s.WindowRmsExtremes.Max[1] = {9, 3};
  s.GlobalExtremes.Max[8] = {90, 3};
  // A rated current of 0 leaves only the current rows without a ratio.
  s.MachineI.I = 0;
  ComputeCharacteristicValues();
  EXPECT_FALSE(s.CharacteristicValues[1].Ratio);
  EXPECT_FALSE(s.CharacteristicValues[6].Ratio);
  EXPECT_EQ(s.CharacteristicValues[1].Quality, QStringLiteral("-"));
  EXPECT_TRUE(s.CharacteristicValues[0].Ratio);  // 90 of 100 Nm: "mittel" for Mmax
  EXPECT_EQ(s.CharacteristicValues[0].Quality, QStringLiteral("mittel"));
  // Without a rated power no row has a ratio, while the values are computed.
  s.MachineI.Pmech.reset();
  ComputeCharacteristicValues();
  for (const CharacteristicValue& row : s.CharacteristicValues) {
    EXPECT_FALSE(row.Ratio);
    EXPECT_EQ(row.Colour, 0);
    EXPECT_EQ(row.Quality, QStringLiteral("-"));
  }
  EXPECT_EQ(s.CharacteristicValues[1].Value, 9);
}

}  // namespace

}  // namespace utilisation_test_file
