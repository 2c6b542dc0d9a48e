// The quantity catalogue: the table of every QuantityIndex and the two
// classes that serve its symbols and colours (clsSymbols, clsGraphColours).
#include "core/QuantityCatalogue.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "core/GraphColours.h"
#include "core/Symbols.h"
#include "platform/SettingsStore.h"
#include "platform/VbRuntime.h"

namespace {

// The ways a number is written (QuantityNumberForm).
enum class Form : uint8_t {
  // Its factor is 0, so QuantityNumberFormat turns it away before a caller can round with it; no
  // row uses it for the cursor.
  None,    // not written (the energy totals in the grids)
  Si,      // three decimals of the prefixed unit
  Two,     // two decimals
  Whole,   // whole
  Energy,  // held in Ws, written in Wh with a prefix
};

// The factor is the reciprocal of the rounding step: 100 keeps two decimals, so 1.234 becomes
// 1.23.
constexpr QuantityNumberForm FormOf(Form f) {
  switch (f) {
    case Form::Si: return {1000, 1, true};
    case Form::Two: return {100, 1, false};
    case Form::Whole: return {1, 1, false};
    // 3600 Ws make 1 Wh: 5400000 Ws become 1500 Wh, which the prefix turns into 1.5 kWh, rounded
    // to a thousandth of that unit.
    case Form::Energy: return {1000, 3600, true};
    case Form::None: break;
  }
  return {0, 1, false};
}

// What takes a quantity besides the grids.
enum Trait : uint8_t {
  // Each trait is a bit of its own, so a row combines them with | and HasTrait tests one without
  // disturbing the others.
  Extremes = 1,      // the evaluation's global extremes
  OnlineChart = 2,   // the online chart and the editor's chart
  OperatingPoint = 4,  // computed from the machine model in the machine configurations
  ScaleSi = 8,       // the scale end with an SI prefix
};

// One row of the table. It doesn't hold its own code: the row's position is the code.
struct CatalogueEntry {
  const char16_t* column;
  // A pointer to member, not a value: it is applied to a concrete set with set.*field, so one row
  // serves every set.
  double SetRecord::*field;
  const char16_t* symbol;
  const char16_t* unit;
  // Red sits in the lowest byte, then green, then blue: kOrange is 255 + 128 * 256 = 33023.
  int32_t colour;  // 0 (black) also for the quantities without a colour of their own
  Form grid;       // value grids, export, printed value tables
  // Kept apart from grid because the energies reach the cursor in Wh already; Form::Energy here
  // would divide them by 3600 a second time.
  Form cursor;     // the value at the graph's cursor
  uint8_t traits;
};

constexpr int32_t kGreen = 65280, kRed = 255, kBlue = 16711680, kYellow = 65535, kMagenta = 16711935,
                  kCyan = 16776960, kDarkGreen = 49152, kTeal = 12632064, kOrange = 33023, kGrey = 8421504,
                  kPink = 12632319, kSalmon = 8421631, kDarkRed = 192, kNeutralRed = 205;

using F = Form;
// Shorthands for the trait column: kEx for energies, which have extremes but no online curve, and
// kChart for quantities that have both.
constexpr uint8_t kEx = Extremes, kChart = Extremes | OnlineChart;

// The order of the rows is part of the data. A row moved or inserted in the middle shifts the
// codes after it, and with them the stored colours, whose keys are these indices. The size comes
// from QuantityCount: a surplus row doesn't compile, but a missing one leaves a zeroed entry with
// null pointers at the end.
const CatalogueEntry kCatalogue[QuantityCount] = {
    {u"U sum", &SetRecord::U_sum, u"U", u"V", kGreen, F::Si, F::Si, kChart | ScaleSi},                       // 0
    {u"I sum", &SetRecord::I_sum, u"I", u"A", kRed, F::Si, F::Si, kChart | ScaleSi},                         // 1
    {u"f sum", &SetRecord::f_sum, u"f", u"Hz", kBlue, F::Two, F::Si, kChart},                                // 2
    {u"P sum", &SetRecord::P_sum, u"Pel", u"W", kYellow, F::Si, F::Si, kChart | ScaleSi},                    // 3
    {u"S sum", &SetRecord::S_sum, u"S", u"VA", kMagenta, F::Si, F::Si, kChart | ScaleSi},                    // 4
    {u"Q sum", &SetRecord::Q_sum, u"Q", u"var", kCyan, F::Si, F::Si, kChart | ScaleSi},                      // 5
    {u"cosphi sum", &SetRecord::cosphi_sum, u"cosphi", u"", 0, F::Two, F::Two, kChart},                      // 6
    {u"n", &SetRecord::n, u"n", u"rpm", kDarkGreen, F::Whole, F::Whole, kChart | OperatingPoint},             // 7
    {u"M", &SetRecord::M, u"M", u"Nm", kTeal, F::Two, F::Two, kChart | OperatingPoint},                      // 8
    {u"Pmech", &SetRecord::Pmech, u"Pmech", u"W", kOrange, F::Si, F::Si, kChart | OperatingPoint | ScaleSi}, // 9
    {u"eta", &SetRecord::eta, u"eta", u"", kGrey, F::Two, F::Two, kChart | OperatingPoint},                  // 10
    {u"phi sum", &SetRecord::phi_sum, u"Phi", u"\u00B0", kPink, F::Two, F::Two, kChart},                     // 11
    {u"Wp", &SetRecord::Wp, u"Wp", u"Wh", kSalmon, F::Energy, F::Si, kEx},                                   // 12
    {u"Wq", &SetRecord::Wq, u"Wq", u"varh", kDarkRed, F::Energy, F::Si, kEx},                                // 13
    {u"Wp+", &SetRecord::Wp_plus, u"Wp+", u"Wh", 0, F::Energy, F::Si, 0},                                    // 14
    {u"Wp-", &SetRecord::Wp_minus, u"Wp-", u"Wh", 0, F::Energy, F::Si, 0},                                   // 15
    {u"U 1", &SetRecord::U_1, u"U 1", u"V", kGreen, F::Si, F::Si, kChart},                                   // 16
    {u"U 2", &SetRecord::U_2, u"U 2", u"V", kGreen, F::Si, F::Si, kChart},                                   // 17
    {u"U 3", &SetRecord::U_3, u"U 3", u"V", kGreen, F::Si, F::Si, kChart},                                   // 18
    {u"I 1", &SetRecord::I_1, u"I 1", u"A", kRed, F::Si, F::Si, kChart},                                     // 19
    {u"I 2", &SetRecord::I_2, u"I 2", u"A", kRed, F::Si, F::Si, kChart},                                     // 20
    {u"I 3", &SetRecord::I_3, u"I 3", u"A", kRed, F::Si, F::Si, kChart},                                     // 21
    {u"P 1", &SetRecord::P_1, u"P 1", u"W", kYellow, F::Si, F::Si, kChart},                                  // 22
    {u"P 2", &SetRecord::P_2, u"P 2", u"W", kYellow, F::Si, F::Si, kChart},                                  // 23
    {u"P 3", &SetRecord::P_3, u"P 3", u"W", kYellow, F::Si, F::Si, kChart},                                  // 24
    {u"Q 1", &SetRecord::Q_1, u"Q 1", u"var", kCyan, F::Si, F::Si, kChart},                                  // 25
    {u"Q 2", &SetRecord::Q_2, u"Q 2", u"var", kCyan, F::Si, F::Si, kChart},                                  // 26
    {u"Q 3", &SetRecord::Q_3, u"Q 3", u"var", kCyan, F::Si, F::Si, kChart},                                  // 27
    {u"S 1", &SetRecord::S_1, u"S 1", u"VA", kMagenta, F::Si, F::Si, kChart},                                // 28
    {u"S 2", &SetRecord::S_2, u"S 2", u"VA", kMagenta, F::Si, F::Si, kChart},                                // 29
    {u"S 3", &SetRecord::S_3, u"S 3", u"VA", kMagenta, F::Si, F::Si, kChart},                                // 30
    {u"phi 1", &SetRecord::phi_1, u"Phi 1", u"\u00B0", kPink, F::Two, F::Two, kChart},                       // 31
    {u"phi 2", &SetRecord::phi_2, u"Phi 2", u"\u00B0", kPink, F::Two, F::Two, kChart},                       // 32
    {u"phi 3", &SetRecord::phi_3, u"Phi 3", u"\u00B0", kPink, F::Two, F::Two, kChart},                       // 33
    {u"cosphi 1", &SetRecord::cosphi_1, u"cosphi 1", u"", 0, F::Two, F::Two, kChart},                        // 34
    {u"cosphi 2", &SetRecord::cosphi_2, u"cosphi 2", u"", 0, F::Two, F::Two, kChart},                        // 35
    {u"cosphi 3", &SetRecord::cosphi_3, u"cosphi 3", u"", 0, F::Two, F::Two, kChart},                        // 36
    {u"I N", &SetRecord::I_N, u"In", u"A", kNeutralRed, F::Si, F::Si, kChart},                               // 37
    {u"Wp abs", &SetRecord::Wp_abs, u"Wp abs", u"Wh", 0, F::None, F::Si, kEx},                               // 38
    {u"Wp+ abs", &SetRecord::Wp_plus_abs, u"Wp+ abs", u"Wh", 0, F::Energy, F::Si, kEx},                      // 39
    {u"Wp- abs", &SetRecord::Wp_minus_abs, u"Wp- abs", u"Wh", 0, F::Energy, F::Si, kEx},                     // 40
    {u"Wq abs", &SetRecord::Wq_abs, u"Wq abs", u"varh", 0, F::None, F::Si, kEx},                             // 41
    {u"Wq+ abs", &SetRecord::Wq_plus_abs, u"Wq+ abs", u"varh", 0, F::Energy, F::Si, kEx},                    // 42
    {u"Wq- abs", &SetRecord::Wq_minus_abs, u"Wq- abs", u"varh", 0, F::Energy, F::Si, kEx},                   // 43
    {u"Wp rel", &SetRecord::Wp_rel, u"Wp rel", u"Wh", 0, F::None, F::Si, kEx},                               // 44
    {u"Wp+ rel", &SetRecord::Wp_plus_rel, u"Wp+ rel", u"Wh", kSalmon, F::Energy, F::Si, kEx},                // 45
    {u"Wp- rel", &SetRecord::Wp_minus_rel, u"Wp- rel", u"Wh", kSalmon, F::Energy, F::Si, kEx},               // 46
    {u"Wq rel", &SetRecord::Wq_rel, u"Wq rel", u"varh", 0, F::None, F::Si, kEx},                             // 47
    {u"Wq+ rel", &SetRecord::Wq_plus_rel, u"Wq+ rel", u"varh", kDarkRed, F::Energy, F::Si, kEx},             // 48
    {u"Wq- rel", &SetRecord::Wq_minus_rel, u"Wq- rel", u"varh", kDarkRed, F::Energy, F::Si, kEx},            // 49
};

// The sample time: a number of every set, no quantity.
constexpr const char16_t* kTimeColumn = u"t";

// The lenient range check behind the free lookups: an unknown code gives null, which each caller
// must test before it reads the row.
const CatalogueEntry* Entry(int code) { return code >= 0 && code < QuantityCount ? &kCatalogue[code] : nullptr; }

// Example: n (code 7) has the traits 1 + 2 + 4 = 7, so OperatingPoint (4) is found and ScaleSi (8)
// is not. An unknown code has no traits.
bool HasTrait(int code, Trait t) {
  const CatalogueEntry* e = Entry(code);
  return e && (e->traits & t) != 0;
}

// The strict counterpart of Entry for the two classes: a bad index throws before it can reach
// their arrays.
int checkedIndex(int16_t index) {
  if (index < 0 || index >= QuantityCount)
    throw std::out_of_range("quantity index out of range: " + std::to_string(index));
  return index;
}

// Shared by the constructor and setColour of clsGraphColours, so that colours are read back from
// the section they are saved in.
const QString kColourSection = QStringLiteral("GraphColours");

// A stored number rounded half to even; false when it does not fit 32 bits.
bool roundedInt32(const QString& text, int32_t& out) {
  // Ties go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
  const double r = vb::RoundHalfEven(vb::ValSkippingBlanks(text));
  // Tested while still a double, since converting a value outside the target range is undefined in
  // C++. Rounding comes first, so 2147483647.4 still fits and 2147483647.6 does not. On failure
  // out keeps its value.
  if (!std::isfinite(r) || r < std::numeric_limits<int32_t>::min() || r > std::numeric_limits<int32_t>::max())
    return false;
  out = static_cast<int32_t>(r);
  return true;
}

}  // namespace

// ---- clsSymbols ----

clsSymbols::clsSymbols() {
  // The table's texts are converted once here, so the getters only hand out finished strings.
  for (int i = 0; i < QuantityCount; ++i) {
    symbol_[i] = QString::fromUtf16(kCatalogue[i].symbol);
    unit_[i] = QString::fromUtf16(kCatalogue[i].unit);
  }
}

clsSymbols::~clsSymbols() = default;

QString clsSymbols::Symbol(int16_t index) const { return symbol_[checkedIndex(index)]; }

QString clsSymbols::Unit(int16_t index) const { return unit_[checkedIndex(index)]; }

QString clsSymbols::SymbolWithUnit(int16_t index) const {
  const int i = checkedIndex(index);
  // Quantities without a unit get no empty brackets: code 0 gives "U [V]", code 6 just "cosphi".
  if (unit_[i].isEmpty()) return symbol_[i];
  return symbol_[i] + QStringLiteral(" [") + unit_[i] + u']';
}

// ---- clsGraphColours ----

clsGraphColours::clsGraphColours() : appName_(QStringLiteral("KORVELTA")) {
  // The built-in colours go in first, so an index without a usable stored pair keeps its default.
  for (int i = 0; i < QuantityCount; ++i) colours_[i] = kCatalogue[i].colour;
  // Stored colours: key = index, value = colour number, both read leniently
  // and rounded. A pair that names no quantity or whose colour does not fit
  // a colour number cannot come from the program itself and is skipped.
  for (const auto& [key, value] : GetAllSettings(kColourSection)) {
    int32_t index = 0, colour = 0;
    // The range is checked after rounding and before the array is touched: "49.5" rounds to 50 and
    // is skipped. Two keys that round to the same index are both applied, and the later one in the
    // list wins.
    if (!roundedInt32(key, index) || index < 0 || index >= QuantityCount) continue;
    if (!roundedInt32(value, colour)) continue;
    // Written straight into the array rather than through setColour, which would save each colour
    // again while loading.
    colours_[index] = colour;
  }
}

clsGraphColours::~clsGraphColours() = default;

int32_t clsGraphColours::colour(int16_t index) const { return colours_[checkedIndex(index)]; }

// The index is checked first, so a bad one throws with neither the array nor the store changed.
// setColour(1, 33023) saves key "1" with value "33023", the form the constructor reads.
void clsGraphColours::setColour(int16_t index, int32_t colour) {
  const int i = checkedIndex(index);
  colours_[i] = colour;
  SaveSetting(kColourSection, QString::number(i), QString::number(colour));
}

// Reads the table, not colours_, so it gives the built-in colour even after the user has changed
// it; nothing is reset or saved.
int32_t clsGraphColours::DefaultColour(int16_t index) { return kCatalogue[checkedIndex(index)].colour; }

// ---- lookups by code and column ----

QString QuantityColumn(int code) {
  const CatalogueEntry* e = Entry(code);
  return e ? QString::fromUtf16(e->column) : QString();
}

// The null result must be tested before use: applying a null member pointer to a set is undefined.
double SetRecord::*QuantityField(int code) {
  const CatalogueEntry* e = Entry(code);
  return e ? e->field : nullptr;
}

bool SetQuantityValue(const SetRecord& set, int code, double& value) {
  const CatalogueEntry* e = Entry(code);
  if (!e) return false;
  // The raw number of the set, without the divisor or rounding of a number form; energies
  // therefore still need theirs.
  value = set.*(e->field);
  return true;
}

bool QuantityNumberFormat(int code, QuantityNumberForm& form) {
  const CatalogueEntry* e = Entry(code);
  // Unknown codes and rows marked None leave form untouched, so the caller must heed the result.
  if (!e || e->grid == Form::None) return false;
  form = FormOf(e->grid);
  return true;
}

QuantityNumberForm CursorNumberForm(int code) {
  const CatalogueEntry* e = Entry(code);
  // Code 38 shows the difference from the grids: its grid form is None, yet the cursor writes it
  // with three decimals and a prefix.
  return FormOf(e ? e->cursor : Form::Si);
}

// Only the sums carry this trait, not the single phases: true for "U sum", false for "U 1".
bool QuantityScaleInSi(int code) { return HasTrait(code, ScaleSi); }

bool QuantityHasExtremes(int code) { return HasTrait(code, Extremes); }

bool OnlineChartDrawsQuantity(int code) { return HasTrait(code, OnlineChart); }

// Tells only that the quantity can come from the model; whether a machine configuration is active
// is for the caller to check.
bool QuantityFromOperatingPoint(int code) { return HasTrait(code, OperatingPoint); }

// Built at the first call and kept until the program ends, so callers may hold the reference and
// the field pointers.
const std::vector<SetNumberColumn>& SetNumberColumns() {
  static const std::vector<SetNumberColumn> columns = [] {
    std::vector<SetNumberColumn> v;
    // Taken in table order, so the element at index i is quantity i for 0..49.
    for (const CatalogueEntry& e : kCatalogue) v.push_back({QString::fromUtf16(e.column), e.field});
    // The time follows at index 50, which is no valid quantity code; loops that use the position
    // as a code must stop before it.
    v.push_back({QString::fromUtf16(kTimeColumn), &SetRecord::t});
    return v;
  }();
  return columns;
}

// A linear search with an exact, case-sensitive comparison: "U sum" is found, "u sum" is not. For
// many sets, look the column up once and keep the pointer.
double SetRecord::*SetColumnField(const QString& column) {
  for (const SetNumberColumn& c : SetNumberColumns())
    if (c.column == column) return c.field;
  return nullptr;
}
