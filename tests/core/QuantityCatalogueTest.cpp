// The table of the quantities: columns and fields, symbols, units, graph
// colours, number forms and which parts of the program take each.
#include <set>
#include <stdexcept>

#include "core/GraphColours.h"
#include "core/QuantityCatalogue.h"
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

// Each column names one field and each field one column; the sample time is
// a number of the set but no quantity.
TEST_F(QuantityCatalogueTest, ColumnsAndFieldsAreOneToOne) {
  const std::vector<SetNumberColumn>& all = SetNumberColumns();
  ASSERT_EQ(all.size(), size_t(QuantityCount) + 1);
  std::set<QString> columns;
  std::set<std::ptrdiff_t> offsets;
  const SetRecord probe;
  for (const SetNumberColumn& c : all) {
    columns.insert(c.column);
    offsets.insert(reinterpret_cast<const char*>(&(probe.*c.field)) - reinterpret_cast<const char*>(&probe));
    EXPECT_EQ(SetColumnField(c.column), c.field) << c.column.toStdString();
  }
  EXPECT_EQ(columns.size(), all.size());
  EXPECT_EQ(offsets.size(), all.size());
  EXPECT_EQ(all.back().column, u"t");
  EXPECT_EQ(all.back().field, &SetRecord::t);
  for (int q = 0; q < QuantityCount; ++q) {
    EXPECT_EQ(all[size_t(q)].column, QuantityColumn(q)) << q;
    EXPECT_EQ(all[size_t(q)].field, QuantityField(q)) << q;
  }
  const std::pair<int, const char16_t*> spots[] = {{0, u"U sum"}, {14, u"Wp+"}, {17, u"U 2"}, {37, u"I N"},
                                                   {46, u"Wp- rel"}, {49, u"Wq- rel"}};
  for (const auto& [q, column] : spots) EXPECT_EQ(QuantityColumn(q), QString::fromUtf16(column)) << q;
  SetRecord r;
  r.Wp_minus_rel = 4.5;
  double v = 0;
  ASSERT_TRUE(SetQuantityValue(r, 46, v));
  EXPECT_EQ(v, 4.5);
  for (const QString& other : {QStringLiteral("Method"), QStringLiteral("Edit"), QStringLiteral("Set"), QString()})
    EXPECT_EQ(SetColumnField(other), nullptr) << other.toStdString();
  for (int q : {-1, 50}) {
    EXPECT_EQ(QuantityField(q), nullptr);
    EXPECT_TRUE(QuantityColumn(q).isEmpty());
    v = 7;
    EXPECT_FALSE(SetQuantityValue(r, q, v));
    EXPECT_EQ(v, 7);
  }
}

// A phase quantity is its sum's quantity for one phase: the same unit,
// colour and number forms, taken by the same parts, its column the sum's
// with the phase number for "sum".
TEST_F(QuantityCatalogueTest, PhaseQuantitiesFollowTheirSum) {
  clsSymbols sym;
  const std::pair<int, int> sums[] = {{0, 16}, {1, 19}, {3, 22}, {5, 25}, {4, 28}, {11, 31}, {6, 34}};
  for (const auto& [sum, first] : sums) {
    QString stem = QuantityColumn(sum);
    ASSERT_TRUE(stem.endsWith(u" sum")) << sum;
    stem.chop(4);
    QuantityNumberForm s{}, p{};
    ASSERT_TRUE(QuantityNumberFormat(sum, s));
    for (int k = 0; k < 3; ++k) {
      const int q = first + k;
      EXPECT_EQ(QuantityColumn(q), stem + u' ' + QString::number(k + 1)) << q;
      EXPECT_EQ(sym.Unit(int16_t(q)), sym.Unit(int16_t(sum))) << q;
      EXPECT_EQ(clsGraphColours::DefaultColour(int16_t(q)), clsGraphColours::DefaultColour(int16_t(sum))) << q;
      ASSERT_TRUE(QuantityNumberFormat(q, p)) << q;
      EXPECT_EQ(p.factor, s.factor) << q;
      EXPECT_EQ(p.divisor, s.divisor) << q;
      EXPECT_EQ(p.si, s.si) << q;
      EXPECT_EQ(CursorNumberForm(q).factor, CursorNumberForm(sum).factor) << q;
      EXPECT_EQ(CursorNumberForm(q).si, CursorNumberForm(sum).si) << q;
      EXPECT_EQ(QuantityHasExtremes(q), QuantityHasExtremes(sum)) << q;
      EXPECT_EQ(OnlineChartDrawsQuantity(q), OnlineChartDrawsQuantity(sum)) << q;
    }
  }
}

// Which codes each rule takes, over all codes and a step beyond both ends.
TEST_F(QuantityCatalogueTest, RulesTakeTheirCodes) {
  auto in = [](int q, std::initializer_list<std::pair<int, int>> ranges) {
    for (const auto& [lo, hi] : ranges)
      if (q >= lo && q <= hi) return true;
    return false;
  };
  for (int q = -1; q <= QuantityCount; ++q) {
    const bool quantity = q >= 0 && q < QuantityCount;
    EXPECT_EQ(QuantityHasExtremes(q), quantity && !in(q, {{14, 15}})) << q;
    EXPECT_EQ(OnlineChartDrawsQuantity(q), in(q, {{0, 11}, {16, 37}})) << q;
    EXPECT_EQ(QuantityFromOperatingPoint(q), in(q, {{7, 10}})) << q;
    EXPECT_EQ(QuantityScaleInSi(q), in(q, {{0, 1}, {3, 5}, {9, 9}})) << q;
    QuantityNumberForm f;
    const bool written = QuantityNumberFormat(q, f);
    EXPECT_EQ(written, quantity && q != 38 && q != 41 && q != 44 && q != 47) << q;
    // Energies are held in Ws and written in Wh, with a prefix.
    if (written) {
      EXPECT_EQ(f.divisor, in(q, {{12, 15}, {38, 49}}) ? 3600 : 1) << q;
      if (f.divisor == 3600) {
        EXPECT_TRUE(f.si && f.factor == 1000) << q;
      }
    }
    // The cursor writes what it is given: never a divisor.
    EXPECT_EQ(CursorNumberForm(q).divisor, 1) << q;
  }
  // n whole, the factors and angles with two decimals, f in the grids as
  // well; at the cursor f has three decimals and a prefix.
  QuantityNumberForm f;
  for (int q : {2, 6, 8, 10, 11, 31, 36}) {
    ASSERT_TRUE(QuantityNumberFormat(q, f));
    EXPECT_TRUE(f.factor == 100 && !f.si) << q;
  }
  ASSERT_TRUE(QuantityNumberFormat(7, f));
  EXPECT_TRUE(f.factor == 1 && !f.si);
  EXPECT_TRUE(CursorNumberForm(2).si && CursorNumberForm(2).factor == 1000);
  EXPECT_TRUE(!CursorNumberForm(7).si && CursorNumberForm(7).factor == 1);
  EXPECT_TRUE(CursorNumberForm(45).si);
  EXPECT_TRUE(CursorNumberForm(-1).si && CursorNumberForm(-1).factor == 1000);
}

TEST_F(QuantityCatalogueTest, ColourNumberToQColorHasRedInTheLowestByte) {
  EXPECT_EQ(ColourFromNumber(255), QColor(255, 0, 0));
  EXPECT_EQ(ColourFromNumber(33023), QColor(255, 128, 0));
  EXPECT_EQ(ColourFromNumber(16711680), QColor(0, 0, 255));
  EXPECT_EQ(NumberFromColour(QColor(0, 192, 192)), 12632064);
}

}  // namespace

}  // namespace quantity_catalogue_test_file
