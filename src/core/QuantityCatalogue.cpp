// The quantity catalogue: symbol, unit and built-in graph colour of every
// QuantityIndex, and the two classes that serve it (clsSymbols, clsGraphColours).
#include <cmath>
#include <limits>
#include <stdexcept>

#include "core/GraphColours.h"
#include "core/Symbols.h"
#include "platform/SettingsStore.h"
#include "platform/VbRuntime.h"

namespace {

struct CatalogueEntry {
  const char16_t* symbol;
  const char16_t* unit;
  int32_t colour;  // 0 (black) also for the quantities without a colour of their own
};

constexpr int32_t kGreen = 65280, kRed = 255, kBlue = 16711680, kYellow = 65535, kMagenta = 16711935,
                  kCyan = 16776960, kDarkGreen = 49152, kTeal = 12632064, kOrange = 33023, kGrey = 8421504,
                  kPink = 12632319, kSalmon = 8421631, kDarkRed = 192, kNeutralRed = 205;

const CatalogueEntry kCatalogue[QuantityCount] = {
    {u"U", u"V", kGreen},               // 0
    {u"I", u"A", kRed},                 // 1
    {u"f", u"Hz", kBlue},               // 2
    {u"Pel", u"W", kYellow},            // 3
    {u"S", u"VA", kMagenta},            // 4
    {u"Q", u"var", kCyan},              // 5
    {u"cosphi", u"", 0},                // 6
    {u"n", u"rpm", kDarkGreen},         // 7
    {u"M", u"Nm", kTeal},               // 8
    {u"Pmech", u"W", kOrange},          // 9
    {u"eta", u"", kGrey},               // 10
    {u"Phi", u"\u00B0", kPink},         // 11
    {u"Wp", u"Wh", kSalmon},            // 12
    {u"Wq", u"varh", kDarkRed},         // 13
    {u"Wp+", u"Wh", 0},                 // 14 (no colour of its own)
    {u"Wp-", u"Wh", 0},                 // 15 (no colour of its own)
    {u"U 1", u"V", kGreen},             // 16
    {u"U 2", u"V", kGreen},             // 17
    {u"U 3", u"V", kGreen},             // 18
    {u"I 1", u"A", kRed},               // 19
    {u"I 2", u"A", kRed},               // 20
    {u"I 3", u"A", kRed},               // 21
    {u"P 1", u"W", kYellow},            // 22
    {u"P 2", u"W", kYellow},            // 23
    {u"P 3", u"W", kYellow},            // 24
    {u"Q 1", u"var", kCyan},            // 25
    {u"Q 2", u"var", kCyan},            // 26
    {u"Q 3", u"var", kCyan},            // 27
    {u"S 1", u"VA", kMagenta},          // 28
    {u"S 2", u"VA", kMagenta},          // 29
    {u"S 3", u"VA", kMagenta},          // 30
    {u"Phi 1", u"\u00B0", kPink},       // 31
    {u"Phi 2", u"\u00B0", kPink},       // 32
    {u"Phi 3", u"\u00B0", kPink},       // 33
    {u"cosphi 1", u"", 0},              // 34
    {u"cosphi 2", u"", 0},              // 35
    {u"cosphi 3", u"", 0},              // 36
    {u"In", u"A", kNeutralRed},         // 37
    {u"Wp abs", u"Wh", 0},              // 38 (no colour of its own)
    {u"Wp+ abs", u"Wh", 0},             // 39 (no colour of its own)
    {u"Wp- abs", u"Wh", 0},             // 40 (no colour of its own)
    {u"Wq abs", u"varh", 0},            // 41 (no colour of its own)
    {u"Wq+ abs", u"varh", 0},           // 42 (no colour of its own)
    {u"Wq- abs", u"varh", 0},           // 43 (no colour of its own)
    {u"Wp rel", u"Wh", 0},              // 44 (no colour of its own)
    {u"Wp+ rel", u"Wh", kSalmon},       // 45
    {u"Wp- rel", u"Wh", kSalmon},       // 46
    {u"Wq rel", u"varh", 0},            // 47 (no colour of its own)
    {u"Wq+ rel", u"varh", kDarkRed},    // 48
    {u"Wq- rel", u"varh", kDarkRed},    // 49
};

int checkedIndex(int16_t index) {
  if (index < 0 || index >= QuantityCount)
    throw std::out_of_range("quantity index out of range: " + std::to_string(index));
  return index;
}

const QString kColourSection = QStringLiteral("GraphColours");

// A stored number rounded half to even; false when it does not fit 32 bits.
bool roundedInt32(const QString& text, int32_t& out) {
  const double r = vb::RoundHalfEven(vb::ValSkippingBlanks(text));
  if (!std::isfinite(r) || r < std::numeric_limits<int32_t>::min() || r > std::numeric_limits<int32_t>::max())
    return false;
  out = static_cast<int32_t>(r);
  return true;
}

}  // namespace

// ---- clsSymbols ----

clsSymbols::clsSymbols() {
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
  if (unit_[i].isEmpty()) return symbol_[i];
  return symbol_[i] + QStringLiteral(" [") + unit_[i] + u']';
}

// ---- clsGraphColours ----

clsGraphColours::clsGraphColours() : appName_(QStringLiteral("KORVELTA")) {
  for (int i = 0; i < QuantityCount; ++i) colours_[i] = kCatalogue[i].colour;
  // Stored colours: key = index, value = colour number, both read leniently
  // and rounded. A pair that names no quantity or whose colour does not fit
  // a colour number cannot come from the program itself and is skipped.
  for (const auto& [key, value] : GetAllSettings(kColourSection)) {
    int32_t index = 0, colour = 0;
    if (!roundedInt32(key, index) || index < 0 || index >= QuantityCount) continue;
    if (!roundedInt32(value, colour)) continue;
    colours_[index] = colour;
  }
}

clsGraphColours::~clsGraphColours() = default;

int32_t clsGraphColours::colour(int16_t index) const { return colours_[checkedIndex(index)]; }

void clsGraphColours::setColour(int16_t index, int32_t colour) {
  const int i = checkedIndex(index);
  colours_[i] = colour;
  SaveSetting(kColourSection, QString::number(i), QString::number(colour));
}

int32_t clsGraphColours::DefaultColour(int16_t index) { return kCatalogue[checkedIndex(index)].colour; }
