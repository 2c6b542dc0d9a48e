// Symbols, units and graph colours of the quantities.
#include <stdexcept>

#include "core/GraphColours.h"
#include "core/Symbols.h"
#include "platform/Colours.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace quantity_catalogue_test_file {

namespace {

using QuantityCatalogueTest = KorvTest;

TEST_F(QuantityCatalogueTest, SymbolWithUnit) {
  clsSymbols s;
  const std::pair<int16_t, const char16_t*> cases[] = {
      {0, u"U [V]"},          {6, u"cosphi"},        {10, u"eta"},          {11, u"Phi [\u00B0]"},
      {31, u"Phi 1 [\u00B0]"}, {36, u"cosphi 3"},     {37, u"In [A]"},       {38, u"Wp abs [Wh]"},
      {43, u"Wq- abs [varh]"}, {49, u"Wq- rel [varh]"}, {7, u"n [rpm]"},     {15, u"Wp- [Wh]"},
  };
  for (const auto& [index, text] : cases) EXPECT_EQ(s.SymbolWithUnit(index), QString::fromUtf16(text)) << index;
  EXPECT_EQ(s.Unit(6), QString());
  EXPECT_EQ(s.Symbol(28), QStringLiteral("S 1"));
  EXPECT_THROW(s.Symbol(50), std::out_of_range);
  EXPECT_THROW(s.SymbolWithUnit(-1), std::out_of_range);
}

TEST_F(QuantityCatalogueTest, DefaultColoursAndTheTenWithoutAColourAreBlack) {
  clsGraphColours c;
  for (int16_t i : {14, 15, 38, 39, 40, 41, 42, 43, 44, 47}) EXPECT_EQ(c.colour(i), 0) << i;
  EXPECT_EQ(c.colour(0), 65280);
  EXPECT_EQ(c.colour(1), 255);
  EXPECT_EQ(c.colour(8), 12632064);
  EXPECT_EQ(c.colour(37), 205);
  EXPECT_EQ(c.colour(45), 8421631);
  EXPECT_EQ(c.colour(49), 192);
  EXPECT_THROW(c.colour(50), std::out_of_range);
}

TEST_F(QuantityCatalogueTest, ChangedColourIsStoredAndReadByTheNextInstance) {
  {
    clsGraphColours c;
    c.setColour(3, 255);
    EXPECT_EQ(c.colour(3), 255);
    EXPECT_THROW(c.setColour(50, 1), std::out_of_range);
  }
  const SettingPairs pairs = GetAllSettings(QStringLiteral("GraphColours"));
  ASSERT_EQ(pairs.size(), 1);
  EXPECT_EQ(pairs[0].first, QStringLiteral("3"));
  EXPECT_EQ(pairs[0].second, QStringLiteral("255"));

  clsGraphColours next;
  EXPECT_EQ(next.colour(3), 255);
  EXPECT_EQ(next.colour(4), 16711935);
}

TEST_F(QuantityCatalogueTest, StoredKeysAreRoundedAndUnusableOnesSkipped) {
  const QString sec = QStringLiteral("GraphColours");
  SaveSetting(sec, QStringLiteral("7.6"), QStringLiteral("111"));   // index 8
  SaveSetting(sec, QStringLiteral("2.5"), QStringLiteral("222"));   // index 2
  SaveSetting(sec, QStringLiteral("50"), QStringLiteral("333"));    // no such quantity
  SaveSetting(sec, QStringLiteral("-1"), QStringLiteral("444"));    // no such quantity
  SaveSetting(sec, QStringLiteral("12"), QStringLiteral("99999999999"));  // not a colour number
  clsGraphColours c;
  EXPECT_EQ(c.colour(8), 111);
  EXPECT_EQ(c.colour(2), 222);
  EXPECT_EQ(c.colour(12), 8421631);
  EXPECT_EQ(c.colour(49), 192);
  EXPECT_EQ(c.colour(0), 65280);
}

TEST_F(QuantityCatalogueTest, ColourNumberToQColorHasRedInTheLowestByte) {
  EXPECT_EQ(ColourFromNumber(255), QColor(255, 0, 0));
  EXPECT_EQ(ColourFromNumber(33023), QColor(255, 128, 0));
  EXPECT_EQ(ColourFromNumber(16711680), QColor(0, 0, 255));
  EXPECT_EQ(NumberFromColour(QColor(0, 192, 192)), 12632064);
}

}  // namespace

}  // namespace quantity_catalogue_test_file
