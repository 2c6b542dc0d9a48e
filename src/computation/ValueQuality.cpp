// Value-quality classes: 0 no assessment, 1 good, 2 medium, 3 bad.
#include <algorithm>
#include <array>
#include <cmath>

#include "computation/MachineFormulas.h"
#include "computation/ValueQuality.h"
#include "core/LangText.h"
#include "core/ProgramState.h"
#include "core/QuantityCatalogue.h"

using namespace asmf;

namespace {

// A Rating names what a value is compared with. Voltage, Frequency and Power compare it with the
// rated data of the reference machine. NoRatedHigh and NoRatedMedium ignore the value and ask only
// whether rated data exist, giving 3 or 2 when they do not. None leaves the class at 0.
enum class Rating { None, Voltage, Frequency, Power, NoRatedHigh, NoRatedMedium };

// The range lo..hi includes both ends. The callers test it after the rating, so a value outside it
// becomes class 3 whatever the rating gave and even where no machine applies.
struct QuantityRule {
  double lo, hi;
  Rating rating;
};

// The rule of a quantity key, or false for a key without a rule.
bool RuleForKey(int key, QuantityRule* rule) {
  auto in = [key](std::initializer_list<int> keys) {
    for (int k : keys)
      if (k == key) return true;
    return false;
  };
  if (in({0, 16, 17, 18})) *rule = {0, 100000, Rating::Voltage};
  else if (in({1, 19, 20, 21, 37})) *rule = {0, 100000, Rating::None};
  else if (key == 2) *rule = {0, 1000, Rating::Frequency};
  else if (in({3, 22, 23, 24})) *rule = {-1E9, 1E9, Rating::Power};
  else if (in({4, 5}) || (key >= 25 && key <= 30)) *rule = {-1E9, 1E9, Rating::None};
  else if (in({6, 34, 35, 36})) *rule = {-1, 1, Rating::None};
  else if (in({11, 31, 32, 33})) *rule = {-180, 180, Rating::None};
  else if ((key >= 12 && key <= 15) || (key >= 38 && key <= 49)) *rule = {-3.6E11, 3.6E11, Rating::None};
  else if (key == 7) *rule = {0, 6000, Rating::NoRatedHigh};
  else if (key == 8) *rule = {-10000, 10000, Rating::NoRatedMedium};
  else if (key == 9) *rule = {-1E9, 1E9, Rating::NoRatedHigh};
  else if (key == 10) *rule = {0, 0.99999999, Rating::NoRatedHigh};
  else return false;
  return true;
}

// With ref 400, near 0.05 and far 0.10, a value of 410 gives 1, 430 gives 2 and 450 gives 3. The
// narrow band must be tested first because the wide one contains it.
int BandClass(double value, double ref, double near, double far) {
  if (value >= (1 - near) * ref && value <= (1 + near) * ref) return 1;
  if (value >= (1 - far) * ref && value <= (1 + far) * ref) return 2;
  return 3;
}

// A missing reference value gives 0 (no assessment) for voltage, frequency and power, but 2 or 3
// for the NoRated ratings. pElecRated matters for Rating::Power alone, so a caller may pass 0
// where that rating is not evaluated.
int RateAgainst(Rating rating, double value, const MachineData& ref, double pElecRated) {
  switch (rating) {
    case Rating::Voltage:
      return ref.U ? BandClass(value, *ref.U, 0.05, 0.10) : 0;
    case Rating::Frequency:
      return ref.f ? BandClass(value, *ref.f, 0.02, 0.05) : 0;
    case Rating::Power:
      // Pmech stands for the whole rated group, without which pElecRated has no basis. Magnitudes
      // are compared, so the direction of the power plays no part: against 10000 W, -9000 W gives
      // 1, 14000 W gives 2 and 16000 W gives 3.
      if (!ref.Pmech) return 0;
      if (std::fabs(value) <= std::fabs(pElecRated)) return 1;
      if (std::fabs(value) <= 1.5 * std::fabs(pElecRated)) return 2;
      return 3;
    case Rating::NoRatedHigh:
      return ref.Pmech ? 0 : 3;
    case Rating::NoRatedMedium:
      return ref.Pmech ? 0 : 2;
    case Rating::None:
      break;
  }
  return 0;
}

// MachineI and MachineII select the machine a value is rated against. Mmax and Extrem rate the
// value against fixed limits, Set starts a new set, and Other yields class 0.
enum class Context { Other, Set, Mmax, Extrem, MachineI, MachineII };

// The context by its text, compared by length first: the evaluation asks for
// every value of every set.
Context ContextOf(QStringView c) {
  switch (c.size()) {
    case 0: return Context::MachineI;
    case 3: return c == u"Set" ? Context::Set : c == u"SIM" ? Context::MachineII : Context::Other;
    case 4: return c == u"Mmax" ? Context::Mmax : Context::Other;
    case 6: return c == u"Extrem" ? Context::Extrem : Context::Other;
    default: return Context::Other;
  }
}

// The quantity index a key gives; keys of one or two digits are read directly.
bool KeyIndex(const QString& key, int* index) {
  // Gives -1 for anything but 0..9, so that a blank or a sign sends the key to the general
  // conversion below. For a key of one digit both tests look at the same character.
  auto digit = [&key](qsizetype i) { return key[i] >= u'0' && key[i] <= u'9' ? key[i].unicode() - u'0' : -1; };
  const qsizetype n = key.size();
  if (n >= 1 && n <= 2 && digit(0) >= 0 && digit(n - 1) >= 0) {
    *index = n == 1 ? digit(0) : digit(0) * 10 + digit(1);
    return true;
  }
  // Reached by keys such as " 7", whose blank fails the digit test and is trimmed here. The index
  // may be used only when the result is true.
  bool ok = false;
  *index = key.trimmed().toInt(&ok);
  return ok;
}

int32_t ColourOf(int cls) {
  static const int32_t kDefault[4] = {0, 49152, 40443, 192};
  const QString& text = St().StateColours[cls];
  // A colour text set by the user's state replaces the default of its class; an empty one keeps
  // it. cls indexes both tables and must stay within 0..3.
  if (text.isEmpty()) return kDefault[cls];
  return text.toInt();
}

}  // namespace

// The range check applies in every configuration, the comparison with MachineI only in 2 and 5.
// Voltage 410 against a rated 400 thus gives 1 in configuration 2 but 0 in configuration 0.
int16_t MachineValueClass(double value, int quantity) {
  QuantityRule rule{};
  if (!RuleForKey(quantity, &rule)) return 0;
  const auto& st = St();
  int cls = 0;
  if (st.iNetConfIndex == 2 || st.iNetConfIndex == 5)
    cls = RateAgainst(rule.rating, value, st.MachineI, st.AsmResults.Pelec_n);
  if (value < rule.lo || value > rule.hi) cls = 3;
  return static_cast<int16_t>(cls);
}

// SetQuality gathers the worst class over a series of calls: a call with context "Set" clears it,
// and the calls for the values of that set then raise it. Without the clearing call the class of
// the previous set would carry over. Mmax and Extrem leave SetQuality alone.
int32_t AssessValueQuality(double value, const QString& key, const QString& context, bool label) {
  auto& st = St();
  int cls = 0;
  const Context ctx = ContextOf(context);
  if (ctx == Context::Set) {
    st.SetQuality = 0;
  } else if (ctx == Context::Mmax) {
    cls = value <= 0.8 ? 1 : value <= 1 ? 2 : 3;
  } else if (ctx == Context::Extrem) {
    cls = value <= 0.85 ? 1 : value <= 1 ? 2 : 3;
  } else if (ctx == Context::MachineI || ctx == Context::MachineII) {
    int k = 0;
    QuantityRule rule{};
    if (KeyIndex(key, &k) && RuleForKey(k, &rule)) {
      // The rated electrical power of MachineI is taken ready from AsmResults, while that of
      // MachineII is calculated from its data on each call.
      if (st.iNetConfIndex == 2 || st.iNetConfIndex == 5) {
        if (ctx == Context::MachineI)
          cls = RateAgainst(rule.rating, value, st.MachineI, st.AsmResults.Pelec_n);
        else
          cls = RateAgainst(rule.rating, value, st.MachineII, CalcElecPower(st.MachineII));
      }
      if (value < rule.lo || value > rule.hi) cls = 3;
      if (cls > st.SetQuality) st.SetQuality = static_cast<int16_t>(cls);
    }
  }
  if (label) st.QualityText = LT(u"QualityLabels", cls);
  return ColourOf(cls);
}

int16_t AssessSetQuality(const SetRecord& rec, const QString& tag) {
  // The rules of "U sum", "f sum", "M", "P sum", "n", "Pmech" and "eta",
  // looked up once: the evaluation rates every set.
  static constexpr int kCodes[7] = {0, 2, 8, 3, 7, 9, 10};
  // rules and fields are filled on the first call and kept. Both follow the order of kCodes, so
  // index i means the same quantity in each; a new code needs a rule in RuleForKey and a larger
  // array size.
  static const std::array<QuantityRule, 7> rules = [] {
    std::array<QuantityRule, 7> r{};
    for (size_t i = 0; i < r.size(); ++i) RuleForKey(kCodes[i], &r[i]);
    return r;
  }();
  static const std::array<double SetRecord::*, 7> fields = [] {
    std::array<double SetRecord::*, 7> f{};
    for (size_t i = 0; i < f.size(); ++i) f[i] = QuantityField(kCodes[i]);
    return f;
  }();
  auto& st = St();
  // The class is cleared before the context is looked at, so an early return also leaves 0. Unlike
  // AssessValueQuality, this replaces the class of earlier calls instead of adding to it.
  st.SetQuality = 0;
  // Only the two machine contexts rate a set value; the others leave the
  // class at 0, as AssessValueQuality does.
  const Context ctx = ContextOf(tag);
  if (ctx != Context::MachineI && ctx != Context::MachineII) return 0;
  const bool machine = st.iNetConfIndex == 2 || st.iNetConfIndex == 5;
  const MachineData& ref = ctx == Context::MachineI ? st.MachineI : st.MachineII;
  // Worked out once ahead of the loop, since it is the same for all seven values. Outside
  // configurations 2 and 5 the 0 is never read, because RateAgainst is not called there.
  const double pElecRated =
      !machine ? 0 : ctx == Context::MachineI ? st.AsmResults.Pelec_n : CalcElecPower(st.MachineII);
  int worst = 0;
  for (size_t i = 0; i < fields.size(); ++i) {
    const QuantityRule& rule = rules[i];
    const double value = rec.*fields[i];
    int cls = machine ? RateAgainst(rule.rating, value, ref, pElecRated) : 0;
    if (value < rule.lo || value > rule.hi) cls = 3;
    worst = std::max(worst, cls);
  }
  st.SetQuality = static_cast<int16_t>(worst);
  return st.SetQuality;
}
