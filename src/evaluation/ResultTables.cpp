#include "evaluation/ResultTables.h"

#include <cmath>

#include "core/Common.h"
#include "core/LangText.h"
#include "core/ProgSettings.h"
#include "core/ProgramState.h"
#include "core/Symbols.h"
#include "platform/VbRuntime.h"

namespace {

bool MachineConf() { return St().iNetConfIndex == 2 || St().iNetConfIndex == 5; }

QString Symbol(int q) { return St().SymbolSet ? St().SymbolSet->Symbol(int16_t(q)) : QString(); }
QString Unit(int q) { return St().SymbolSet ? St().SymbolSet->Unit(int16_t(q)) : QString(); }
QString Label(const char16_t* key) { return LT(u"ResultLabels", QStringView(key)); }

// Builds the rows the way the grids grow: a title is appended with two empty
// rows below it; a data row fills the last (empty) row and appends one.
class TableBuilder {
 public:
  TableBuilder(QStringList captions, std::vector<int> widths) {
    t_.captions = std::move(captions);
    t_.widthsTwips = std::move(widths);
    t_.rows.push_back(emptyRow());
  }
  void title(const QString& text) {
    ResultRow r = emptyRow();
    for (size_t c = 2; c < r.cells.size(); ++c) r.cells[c].text = text;
    r.merged = true;
    t_.rows.push_back(std::move(r));
    t_.rows.push_back(emptyRow());
    t_.rows.push_back(emptyRow());
  }
  // cells in column order from column 0; missing ones stay empty.
  void data(const std::vector<ResultCell>& cells) {
    ResultRow& r = t_.rows.back();
    for (size_t c = 0; c < cells.size() && c < r.cells.size(); ++c) r.cells[c] = cells[c];
    t_.rows.push_back(emptyRow());
  }
  ResultTable take() { return std::move(t_); }

 private:
  ResultRow emptyRow() const {
    ResultRow r;
    r.cells.resize(size_t(t_.captions.size()));
    return r;
  }
  ResultTable t_;
};

ResultCell Text(const QString& s) { return ResultCell{s, 0}; }

// ---- extreme values ----

struct ExtremeRowRule {
  int quantity;
  double factor;
  bool si;
  bool machineOnly;
};

const ExtremeRowRule kExtremeRows[] = {
    {0, 1000, true, false},  {1, 1000, true, false},  {2, 100, false, false}, {3, 1000, true, false},
    {4, 1000, true, false},  {5, 1000, true, false},  {6, 100, false, false}, {11, 100, false, false},
    {7, 1, false, true},     {8, 100, false, true},   {9, 1000, true, true},  {10, 100, false, true},
};

QString ExtremeValueText(double v, const ExtremeRowRule& rule) {
  if (rule.si) return FormatSI(v, int32_t(rule.factor), true) + Unit(rule.quantity);
  return NumberToLocalText(RoundByFactor(v, rule.factor)) + u' ' + Unit(rule.quantity);
}

ExtremeRecord RecordOf(const std::vector<ExtremeRecord>& list, int q) {
  return q >= 0 && size_t(q) < list.size() ? list[size_t(q)] : ExtremeRecord{};
}

// Section kind: 0 global, 1 window rms, 2 window average.
void AddExtremeSection(TableBuilder& b, int kind) {
  const auto& s = St();
  const ExtremeTable& table = kind == 0 ? s.GlobalExtremes : kind == 1 ? s.WindowRmsExtremes : s.WindowAvgExtremes;
  const QString split = kind == 1 ? Label(u"rms") : kind == 2 ? Label(u"avg") : QString();
  b.title(LT(u"MeanHeadings", kind));
  for (const ExtremeRowRule& rule : kExtremeRows) {
    if (rule.machineOnly && !MachineConf()) continue;
    const ExtremeRecord mn = RecordOf(table.Min, rule.quantity);
    const ExtremeRecord mx = RecordOf(table.Max, rule.quantity);
    auto setText = [kind](int32_t set) { return kind == 0 ? QString::number(set) : WindowRangeText(set); };
    b.data({Text(Symbol(rule.quantity)), Text(split), Text(ExtremeValueText(mn.Value, rule)), Text(setText(mn.Set)),
            Text(ExtremeValueText(mx.Value, rule)), Text(setText(mx.Set))});
  }
}

// ---- energy and costs ----

struct EnergyRowRule {
  const char16_t* label;
  const char16_t* split;
  const char16_t* unit;
  int row;  // for one cycle; + 8 for the cycles
  double divisor;
  double factor;
  bool kilo;
  bool machineOnly;
};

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

void AddEnergyRows(TableBuilder& b, int offset) {
  const auto& balance = St().EnergyBalance;
  for (const EnergyRowRule& rule : kEnergyRows) {
    if (rule.machineOnly && !MachineConf()) continue;
    const EnergyBalanceRow& r = balance[size_t(rule.row + offset)];
    b.data({Text(Label(rule.label)), Text(Label(rule.split)), Text(EnergyText(r.Pos, rule)),
            Text(EnergyText(r.Neg, rule)), Text(EnergyText(r.Total, rule))});
  }
}

QString CostText(double v) {
  return NumberToLocalText(RoundByFactor(v, 100)) + u' ' + St().ProgramSettings->UsedCurrency();
}

void AddCostRows(TableBuilder& b, int row) {
  const auto& balance = St().EnergyBalance;
  b.data({Text(QString()), Text(QString()), Text(LT(u"CostHeadings", 0)), Text(LT(u"CostHeadings", 1)),
          Text(LT(u"CostHeadings", 2))});
  const EnergyBalanceRow& el = balance[size_t(row)];
  b.data({Text(Label(u"Wel")), Text(Label(u"MG")), Text(CostText(el.Pos)), Text(CostText(el.Neg)),
          Text(CostText(el.Total))});
  b.data({Text(Label(u"Wq")), Text(Label(u"LC")), Text(CostText(balance[size_t(row + 1)].Pos))});
}

QString WithCycles(QString title) {
  return title.replace(u'#', QString::number(St().ProgramSettings->Cycles()));
}

// ---- machine utilisation ----

struct UtilisationRowRule {
  int row;
  bool primed;           // "'" before the symbol of Pmech: power at rated speed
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

void AddUtilisationRow(TableBuilder& b, int row, const UtilisationRowRule& rule, double width) {
  const CharacteristicValue& v = St().CharacteristicValues[size_t(row)];
  QString symbol = rule.symbol < 0 ? Label(u"Pth") : Symbol(rule.symbol);
  if (rule.primed) symbol.prepend(u'\'');
  std::vector<ResultCell> cells(6);
  cells[0].text = symbol;
  cells[1].text = rule.split ? Label(rule.split) : QString();
  cells[2].text = NumberToLocalText(RoundByFactor(v.Value / rule.divisor, rule.factor)) + u' ' +
                  QString::fromUtf16(rule.unit);
  if (row == 0) {
    cells[4].text = NumberToLocalText(v.Set);
  } else {
    const double first = v.Set - vb::Int(width);
    cells[4].text = (first >= 1 ? NumberToLocalText(first) : QStringLiteral("1")) + QStringLiteral(" - ") +
                    NumberToLocalText(v.Set);
  }
  if (!v.Ratio) {
    cells[3].text = QStringLiteral("-");
    cells[5].text = QStringLiteral("-");
  } else {
    cells[3].text = NumberToLocalText(RoundByFactor(*v.Ratio * 100, 100)) + QStringLiteral(" % (") + Label(rule.rated) +
                    u')';
    cells[5] = ResultCell{v.Quality, v.Colour};
  }
  b.data(cells);
}

double WindowWidthInSets() {
  const auto& s = St();
  return s.Interval > 0 ? s.TimeWindow / s.Interval : 0;
}

}  // namespace

bool ResultTable::RowEmpty(size_t row) const {
  if (row >= rows.size()) return true;
  for (const ResultCell& c : rows[row].cells)
    if (!c.text.isEmpty()) return false;
  return true;
}

QString WindowRangeText(int32_t lastSet) {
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
  const auto& s = St();
  TableBuilder b({LT(u"UtilisationHeadings", 1), QString(), LT(u"UtilisationHeadings", 2),
                  LT(u"UtilisationHeadings", 3), LT(u"UtilisationHeadings", 4), LT(u"UtilisationHeadings", 5)},
                 {1100, 400, 2010, 2010, 2010, 2010});
  const bool ratedSpeed = s.MachineI.n.has_value();
  b.title(LT(u"TorqueHeadings", 0));
  AddUtilisationRow(b, 0, kUtilisationRows[0], 0);
  const double widths[2] = {WindowWidthInSets(), double(s.SetViewState.SetCount)};
  for (int part = 0; part < 2; ++part) {
    b.title(LT(u"TorqueHeadings", 1 + part));
    for (int k = 1; k <= 5; ++k) {
      const UtilisationRowRule& rule = kUtilisationRows[k];
      if (rule.primed && !ratedSpeed) continue;
      AddUtilisationRow(b, k + 5 * part, rule, widths[part]);
    }
  }
  return b.take();
}

std::vector<ExtremeRowSpec> ExtremeRowSpecs(int conf) {
  const bool machine = conf == 2 || conf == 5;
  std::vector<ExtremeRowSpec> out;
  for (const ExtremeRowRule& rule : kExtremeRows)
    if (!rule.machineOnly || machine) out.push_back({rule.quantity, rule.factor, rule.si});
  return out;
}

QString ExtremeRowValueText(double value, const ExtremeRowSpec& row) {
  return ExtremeValueText(value, ExtremeRowRule{row.quantity, row.factor, row.si, false});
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

QString EnergyCostText(double value) { return CostText(value); }

QString WithCycleCount(QString heading) { return WithCycles(std::move(heading)); }
