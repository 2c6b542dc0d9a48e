#pragma once
// The result tables of the tabular evaluation (extreme values, energy and
// costs, machine utilisation) as rows of texts, built from the results of the
// evaluation over all sets. Page 6 shows them in its grids; the export file
// writes them.
//
// The rows read as the grids show them below their header row: an empty row,
// then per section its title row, an empty row, the data rows and an empty
// row. A title row holds the title in every value column (2 to the last) and
// is merged.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "core/state/EvaluationVars.h"

struct ResultCell {
  QString text;
  int32_t colour = 0;  // text colour number (0 black)
};

struct ResultRow {
  std::vector<ResultCell> cells;  // one per column
  bool merged = false;            // a section title: equal cells merge
};

struct ResultTable {
  QStringList captions;           // header row, one per column
  std::vector<int> widthsTwips;   // one per column
  std::vector<ResultRow> rows;    // the rows below the header

  // True when every cell of the row is empty.
  bool RowEmpty(size_t row) const;
};

// Builds the rows the way the grids grow: the table starts with one empty
// row; a title is appended with two empty rows below it; a data row fills the
// last (empty) row and appends one.
class ResultTableBuilder {
 public:
  ResultTableBuilder(QStringList captions, std::vector<int> widths);
  void title(const QString& text);
  // cells in column order from column 0; missing ones stay empty.
  void data(const std::vector<ResultCell>& cells);
  ResultTable take() { return std::move(t_); }

 private:
  ResultRow emptyRow() const;
  ResultTable t_;
};

// Extreme values (tab "B").
ResultTable ExtremesTable();
// Energy and costs (tab "C").
ResultTable EnergyTable();
// Machine utilisation (tab "D", machine configurations only).
ResultTable UtilisationTable();

// One row of the machine utilisation (a row of CharacteristicValues) as the
// table page and the printed report show it.
struct UtilisationRowTexts {
  QString symbol;          // "I", "M", "Pmech" or "Pth"
  bool primed = false;     // the power at rated speed: the symbol takes a "'"
  QString qualifier;       // "rms", "avg" or empty
  QString value;           // rounded, with its unit: "123,46 Nm", "7,654 kW"
  QString ratio;           // "87,65 % (I n)", or "-" without a ratio
  QString ratioShort;      // the ratio without the rated value it refers to: "87,65 %", or "-"
  QString sets;            // row 0: its set; else "first - last" of the window
  ResultCell suitability;  // the class label in its colour; "-" in black without a ratio
};
// The texts of CharacteristicValues(row); a window row spans windowSets sets
// (its first set is clipped at 1).
UtilisationRowTexts UtilisationRow(int row, double windowSets);
// The same for the value v of row (of CharacteristicValues or of the
// simulated machine's SimCharacteristicValues, which share the rows).
UtilisationRowTexts UtilisationRow(const CharacteristicValue& v, int row, double windowSets);
// The rows of block 0 (largest torque), 1 (time window) and 2 (whole run) in
// order; the power at rated speed (rows 4 and 9) only when MachineI has a
// rated speed.
std::vector<int> UtilisationBlockRows(int block);
// The window length of a block's set ranges: TimeWindow / Interval for the
// time window, the set count for the whole run, 0 for the largest torque.
double UtilisationWindowSets(int block);

// The set column of a window row: "a - b" with b the last set of the window
// and a = b - Int(TimeWindow / Interval), at least 1.
QString WindowRangeText(int32_t lastSet);

// One row of the extreme-value tables: the quantity, its rounding factor and
// whether its value takes an SI prefix.
struct ExtremeRowSpec {
  int quantity = 0;
  double factor = 1;
  bool si = false;
};
// The rows of each extreme-value block in the configuration, in order.
std::vector<ExtremeRowSpec> ExtremeRowSpecs(int conf);
// The value of an extreme row with its unit ("230,4 V", "12,346 kW", "50 Hz").
QString ExtremeRowValueText(double value, const ExtremeRowSpec& row);

// One row of the energy tables: label, direction text, unit, the row of
// EnergyBalance for one cycle (+ 8 for the chosen cycles), divisor, rounding
// factor and whether a value above 10 switches to the kilo prefix.
struct EnergyRowSpec {
  QString label;
  QString direction;
  QString unit;
  int row = 0;
  double divisor = 1;
  double factor = 1;
  bool kilo = false;
};
// The energy rows of each block in the configuration, in order.
std::vector<EnergyRowSpec> EnergyRowSpecs(int conf);
// The value of an energy row (in Ws, or the efficiency) with its unit
// ("1,234 kWh", "0,87 ").
QString EnergyRowValueText(double value, const EnergyRowSpec& row);
// A cost rounded to cents with the currency ("12,35 EUR").
QString EnergyCostText(double value);
// The heading with "#" replaced by the number of cycles.
QString WithCycleCount(QString heading);
