/*
 * Turns the evaluation results in the program state into tables of formatted text. Each table
 * function creates a builder with captions and widths, adds a title per section, lets helpers
 * append the data rows and finally moves the table out with take(). Constant rule arrays decide
 * which rows appear and in which order. The functions returning row specs, row texts and single
 * values use the same arrays and formatting helpers, so their texts agree with the tables. A title
 * has to precede a section's data, because data always fills the last row of the table.
 */
#include "evaluation/ResultTables.h"

#include <cmath>

#include "core/Common.h"
#include "core/LangText.h"
#include "core/ProgSettings.h"
#include "core/ProgramState.h"
#include "core/QuantityCatalogue.h"
#include "core/Symbols.h"
#include "platform/VbRuntime.h"
#include "measurement/NetConfiguration.h"
#include "store/SetAccess.h"

namespace {

QString Symbol(int q) { return St().SymbolSet ? St().SymbolSet->Symbol(int16_t(q)) : QString(); }
QString Unit(int q) { return St().SymbolSet ? St().SymbolSet->Unit(int16_t(q)) : QString(); }
QString Label(const char16_t* key) { return LT(u"ResultLabels", QStringView(key)); }

using TableBuilder = ResultTableBuilder;

ResultCell Text(const QString& s) { return ResultCell{s, 0}; }

// ---- extreme values ----

struct ExtremeRowRule {
  int quantity;
  bool machineOnly;
};

// The order here is the row order of every extreme-value section and of ExtremeRowSpecs. Quantity
// 11 stands before 7 on purpose of display order only; nothing indexes this array by quantity.
const ExtremeRowRule kExtremeRows[] = {
    {0, false}, {1, false}, {2, false}, {3, false}, {4, false}, {5, false},
    {6, false}, {11, false}, {7, true}, {8, true},  {9, true},  {10, true},
};

// The row of a quantity, rounded as the value grids write its number.
ExtremeRowSpec RowSpec(int quantity) {
  QuantityNumberForm f;
  QuantityNumberFormat(quantity, f);
  return {quantity, f.factor, f.si};
}

QString ExtremeValueText(double v, const ExtremeRowSpec& row) {
  if (row.si) {
    const QString text = FormatSI(v, int32_t(row.factor), true);
    // The no-number text stays bare, without a unit behind it.
    return text == NoNumberText() ? text : text + Unit(row.quantity);
  }
  return NumberWithUnit(NumberToLocalText(RoundByFactor(v, row.factor)), Unit(row.quantity));
}

// A quantity outside the list yields a default record, so tables shorter than the catalogue can be
// read without a check at the caller.
ExtremeRecord RecordOf(const std::vector<ExtremeRecord>& list, int q) {
  return q >= 0 && size_t(q) < list.size() ? list[size_t(q)] : ExtremeRecord{};
}

// Section kind: 0 global, 1 window rms, 2 window average.
void AddExtremeSection(TableBuilder& b, int kind) {
  const auto& s = St();
  const ExtremeTable& table = kind == 0 ? s.GlobalExtremes : kind == 1 ? s.WindowRmsExtremes : s.WindowAvgExtremes;
  const QString split = kind == 1 ? Label(u"rms") : kind == 2 ? Label(u"avg") : QString();
  // The kind also serves as the index of the heading text, so the order of the headings and of the
  // three tables must match.
  b.title(LT(u"MeanHeadings", kind));
  for (const ExtremeRowRule& rule : kExtremeRows) {
    if (rule.machineOnly && !IsMachineConfiguration(St().iNetConfIndex)) continue;
    const ExtremeRecord mn = RecordOf(table.Min, rule.quantity);
    const ExtremeRecord mx = RecordOf(table.Max, rule.quantity);
    // A value that is no number belongs to no set.
    auto setText = [kind](const ExtremeRecord& r) {
      if (!std::isfinite(r.Value)) return NoNumberText();
      return kind == 0 ? QString::number(r.Set) : WindowRangeText(r.Set);
    };
    // A quantity the configuration does not store keeps its row, filled with dashes. Machine
    // quantities, in contrast, were dropped above when the configuration has no machine.
    if (!ConfigurationStoresQuantity(St().iNetConfIndex, rule.quantity)) {
      // Nothing of the sets to show: no number at all.
      const QString none = QStringLiteral("-");
      b.data({Text(Symbol(rule.quantity)), Text(split), Text(none), Text(none), Text(none), Text(none)});
      continue;
    }
    const ExtremeRowSpec row = RowSpec(rule.quantity);
    b.data({Text(Symbol(rule.quantity)), Text(split), Text(ExtremeValueText(mn.Value, row)), Text(setText(mn)),
            Text(ExtremeValueText(mx.Value, row)), Text(setText(mx))});
  }
}

// ---- energy and costs ----

struct EnergyRowRule {
  const char16_t* label;
  const char16_t* split;
  const char16_t* unit;
  int row;  // for one cycle; + 8 for the cycles
  // Divides the stored value before rounding: 7200 Ws / 3600 is 2 Wh. The efficiency uses 1 and so
  // stays as stored.
  double divisor;
  double factor;
  bool kilo;
  bool machineOnly;
};

// The row numbers 0 to 5 index EnergyBalance directly, so reordering the lines changes the display
// but not the values shown.
const EnergyRowRule kEnergyRows[] = {
    {u"Wel", u"MG", u"Wh", 0, 3600, 1000, true, false},
    {u"Wq", u"LC", u"varh", 1, 3600, 1000, true, false},
    {u"Charge", u"MG", u"Ah", 2, 3600, 1000, false, false},
    {u"Ws", u"MG", u"VAh", 3, 3600, 1000, true, false},
    {u"Wmech", u"MG", u"Wh", 4, 3600, 1000, true, true},
    {u"eta", u"MG", u"", 5, 1, 100, false, true},
};

QString EnergyText(double v, const EnergyRowRule& rule) {
  double x = v / rule.divisor;
  return FormatValueWithUnit(x, QString::fromUtf16(rule.unit), rule.factor, rule.kilo);
}

// With offset 8 the same rules read the block for several cycles: the mechanical energy moves from
// row 4 to row 12.
void AddEnergyRows(TableBuilder& b, int offset) {
  const auto& balance = St().EnergyBalance;
  for (const EnergyRowRule& rule : kEnergyRows) {
    if (rule.machineOnly && !IsMachineConfiguration(St().iNetConfIndex)) continue;
    const EnergyBalanceRow& r = balance[size_t(rule.row + offset)];
    b.data({Text(Label(rule.label)), Text(Label(rule.split)), Text(EnergyText(r.Pos, rule)),
            Text(EnergyText(r.Neg, rule)), Text(EnergyText(r.Total, rule))});
  }
}

QString CostText(double v) {
  return NumberWithUnit(NumberToLocalText(RoundByFactor(v, 100)), St().ProgramSettings->UsedCurrency());
}

// The active energy's costs stand in the given row and the reactive energy's in the next: 6 and 7
// for one cycle, 14 and 15 for several.
void AddCostRows(TableBuilder& b, int row) {
  const auto& balance = St().EnergyBalance;
  // The cost columns get their own headings as a data row, since the table's captions belong to
  // the energies.
  b.data({Text(QString()), Text(QString()), Text(LT(u"CostHeadings", 0)), Text(LT(u"CostHeadings", 1)),
          Text(LT(u"CostHeadings", 2))});
  const EnergyBalanceRow& el = balance[size_t(row)];
  b.data({Text(Label(u"Wel")), Text(Label(u"MG")), Text(CostText(el.Pos)), Text(CostText(el.Neg)),
          Text(CostText(el.Total))});
  // Only the positive cost is given; the two cells after it stay empty.
  b.data({Text(Label(u"Wq")), Text(Label(u"LC")), Text(CostText(balance[size_t(row + 1)].Pos))});
}

QString WithCycles(QString title) {
  return title.replace(u'#', QString::number(St().ProgramSettings->Cycles()));
}

// ---- machine utilisation ----

struct UtilisationRowRule {
  int row;
  bool primed;           // the power at rated speed: its symbol takes a "'"
  int symbol;            // quantity of the symbol, -1 for "Pth"
  const char16_t* split; // key of column 1, nullptr for none
  const char16_t* unit;
  double divisor;
  double factor;
  const char16_t* rated;
};

const UtilisationRowRule kUtilisationRows[] = {
    {0, false, 8, nullptr, u"Nm", 1, 100, u"Mkipp"},
    {1, false, 1, u"rms", u"A", 1, 1000, u"In"},
    {2, false, 8, u"rms", u"Nm", 1, 100, u"Mn"},
    {3, false, 9, u"rms", u"kW", 1000, 1000, u"Pmechn"},
    {4, true, 9, nullptr, u"kW", 1000, 1000, u"Pmechn"},
    {5, false, -1, u"avg", u"kW", 1000, 1000, u"Pthn"},
};

void AddUtilisationRow(TableBuilder& b, int row, double windowSets) {
  const UtilisationRowTexts t = UtilisationRow(row, windowSets);
  std::vector<ResultCell> cells(6);
  cells[0].text = t.primed ? u'\'' + t.symbol : t.symbol;
  cells[1].text = t.qualifier;
  cells[2].text = t.value;
  cells[3].text = t.ratio;
  cells[4].text = t.sets;
  // Copied as a whole cell, because it carries the colour of the class as well as its text.
  cells[5] = t.suitability;
  b.data(cells);
}

// Without a positive interval the width is 0, which avoids the division and makes a range start at
// its last set.
double WindowWidthInSets() {
  const auto& s = St();
  return s.Interval > 0 ? s.TimeWindow / s.Interval : 0;
}

}  // namespace

ResultTableBuilder::ResultTableBuilder(QStringList captions, std::vector<int> widths) {
  t_.captions = std::move(captions);
  t_.widthsTwips = std::move(widths);
  // From here on the last row is always an empty one; title() and data() both keep this up, and
  // data() relies on it when it writes to the back.
  t_.rows.push_back(emptyRow());
}

void ResultTableBuilder::title(const QString& text) {
  ResultRow r = emptyRow();
  // Columns 0 and 1 stay empty, so the merged title spans the value columns only.
  for (size_t c = 2; c < r.cells.size(); ++c) r.cells[c].text = text;
  r.merged = true;
  t_.rows.push_back(std::move(r));
  // Two rows are needed: the first stays as the gap below the title, the second is filled by the
  // next data row.
  t_.rows.push_back(emptyRow());
  t_.rows.push_back(emptyRow());
}

void ResultTableBuilder::data(const std::vector<ResultCell>& cells) {
  ResultRow& r = t_.rows.back();
  // Cells beyond the number of captions are dropped.
  for (size_t c = 0; c < cells.size() && c < r.cells.size(); ++c) r.cells[c] = cells[c];
  t_.rows.push_back(emptyRow());
}

ResultRow ResultTableBuilder::emptyRow() const {
  ResultRow r;
  r.cells.resize(size_t(t_.captions.size()));
  return r;
}

bool ResultTable::RowEmpty(size_t row) const {
  if (row >= rows.size()) return true;
  for (const ResultCell& c : rows[row].cells)
    if (!c.text.isEmpty()) return false;
  return true;
}

QString WindowRangeText(int32_t lastSet) {
  // With a window of 10 and an interval of 0.5 the width is 20 sets: last set 50 gives "30 - 50",
  // last set 5 gives 1 as the first.
  const double first = std::max(1.0, double(lastSet) - vb::Int(WindowWidthInSets()));
  return NumberToLocalText(first) + QStringLiteral(" - ") + QString::number(lastSet);
}

ResultTable ExtremesTable() {
  const QString set = LT(u"ExtremeHeadings", 2);
  TableBuilder b({LT(u"ExtremeHeadings", 1), QString(), LT(u"ExtremeHeadings", 3), set, LT(u"ExtremeHeadings", 4), set},
                 {1100, 400, 2010, 2010, 2010, 2010});
  for (int kind = 0; kind < 3; ++kind) AddExtremeSection(b, kind);
  return b.take();
}

ResultTable EnergyTable() {
  TableBuilder b({LT(u"EnergyHeadings", 1), QString(), LT(u"EnergyHeadings", 2), LT(u"EnergyHeadings", 3),
                  LT(u"EnergyHeadings", 4)},
                 {1100, 620, 2610, 2610, 2610});
  // EnergyBalance holds eight rows per block, six energy rows followed by two cost rows. This
  // gives the offsets 0 and 6 for one cycle, 8 and 14 for the chosen number.
  b.title(LT(u"CycleEnergyHeadings", 0));
  AddEnergyRows(b, 0);
  b.title(LT(u"CycleEnergyHeadings", 1));
  AddCostRows(b, 6);
  b.title(WithCycles(LT(u"CycleEnergyHeadings", 2)));
  AddEnergyRows(b, 8);
  b.title(WithCycles(LT(u"CycleEnergyHeadings", 3)));
  AddCostRows(b, 14);
  return b.take();
}

ResultTable UtilisationTable() {
  TableBuilder b({LT(u"UtilisationHeadings", 1), QString(), LT(u"UtilisationHeadings", 2),
                  LT(u"UtilisationHeadings", 3), LT(u"UtilisationHeadings", 4), LT(u"UtilisationHeadings", 5)},
                 {1100, 400, 2010, 2010, 2010, 2010});
  for (int block = 0; block < 3; ++block) {
    b.title(LT(u"TorqueHeadings", block));
    for (int row : UtilisationBlockRows(block)) AddUtilisationRow(b, row, UtilisationWindowSets(block));
  }
  return b.take();
}

std::vector<int> UtilisationBlockRows(int block) {
  if (block == 0) return {0};
  if (block != 1 && block != 2) return {};
  const bool ratedSpeed = St().MachineI.n.has_value();
  std::vector<int> rows;
  for (int k = 1; k <= 5; ++k)
    if (!kUtilisationRows[k].primed || ratedSpeed) rows.push_back(k + 5 * (block - 1));
  return rows;
}

double UtilisationWindowSets(int block) {
  if (block == 1) return WindowWidthInSets();
  // A window as long as the run puts the first set at 0 or below when the last set is within the
  // run, and UtilisationRow then shows 1.
  if (block == 2) return double(St().SetViewState.SetCount);
  return 0;
}

UtilisationRowTexts UtilisationRow(int row, double windowSets) {
  // The row is checked here as well, before it indexes CharacteristicValues.
  if (row < 0 || row >= CharacteristicRows) return {};
  return UtilisationRow(St().CharacteristicValues[size_t(row)], row, windowSets);
}

UtilisationRowTexts UtilisationRow(const CharacteristicValue& v, int row, double windowSets) {
  UtilisationRowTexts t;
  if (row < 0 || row >= CharacteristicRows) return t;
  // Folds the whole-run rows onto the window rules: row 7 gives (7 - 1) % 5 + 1 = 2, the same line
  // as row 2.
  const UtilisationRowRule& rule = kUtilisationRows[row == 0 ? 0 : (row - 1) % 5 + 1];
  t.symbol = rule.symbol < 0 ? Label(u"Pth") : Symbol(rule.symbol);
  t.primed = rule.primed;
  t.qualifier = rule.split ? Label(rule.split) : QString();
  // A power of 7654.321 W is divided by 1000 and rounded with factor 1000 to 7.654 kW.
  t.value = NumberWithUnit(NumberToLocalText(RoundByFactor(v.Value / rule.divisor, rule.factor)),
                           QString::fromUtf16(rule.unit));
  if (!std::isfinite(v.Value)) {
    // No number: no set, no ratio and no class to go with it.
    t.sets = t.ratio = t.ratioShort = NoNumberText();
    t.suitability = ResultCell{NoNumberText(), 0};
    return t;
  }
  if (row == 0) {
    t.sets = NumberToLocalText(v.Set);
  } else {
    const double first = v.Set - vb::Int(windowSets);
    t.sets = (first >= 1 ? NumberToLocalText(first) : QStringLiteral("1")) + QStringLiteral(" - ") +
             NumberToLocalText(v.Set);
  }
  // The ratio is optional; without one there is no class either, whatever Quality and Colour hold.
  if (!v.Ratio) {
    t.ratio = t.ratioShort = QStringLiteral("-");
    t.suitability = ResultCell{QStringLiteral("-"), 0};
  } else {
    // The ratio is a fraction: 0.87654 becomes 87.654 and, rounded with factor 100, 87.65 %.
    t.ratioShort = NumberToLocalText(RoundByFactor(*v.Ratio * 100, 100)) + QStringLiteral(" %");
    t.ratio = t.ratioShort + QStringLiteral(" (") + Label(rule.rated) + u')';
    t.suitability = ResultCell{v.Quality, v.Colour};
  }
  return t;
}

std::vector<ExtremeRowSpec> ExtremeRowSpecs(int conf) {
  // The configuration comes from the caller, not from the program state, so rows can be listed for
  // a configuration other than the current one.
  const bool machine = conf == 2 || conf == 5;
  std::vector<ExtremeRowSpec> out;
  for (const ExtremeRowRule& rule : kExtremeRows)
    if (!rule.machineOnly || machine) out.push_back(RowSpec(rule.quantity));
  return out;
}

QString ExtremeRowValueText(double value, const ExtremeRowSpec& row) {
  return ExtremeValueText(value, row);
}

std::vector<EnergyRowSpec> EnergyRowSpecs(int conf) {
  const bool machine = conf == 2 || conf == 5;
  std::vector<EnergyRowSpec> out;
  for (const EnergyRowRule& rule : kEnergyRows)
    if (!rule.machineOnly || machine)
      out.push_back({Label(rule.label), Label(rule.split), QString::fromUtf16(rule.unit), rule.row, rule.divisor,
                     rule.factor, rule.kilo});
  return out;
}

QString EnergyRowValueText(double value, const EnergyRowSpec& row) {
  // Expects the stored value, not yet divided, and follows the same steps as EnergyText, so both
  // give the same text for the same row.
  double x = value / row.divisor;
  return FormatValueWithUnit(x, row.unit, row.factor, row.kilo);
}

QString EnergyCostText(double value) { return CostText(value); }

QString WithCycleCount(QString heading) { return WithCycles(std::move(heading)); }
