#include "printing/ValueTables.h"

#include <algorithm>
#include <cmath>

#include "computation/ValueQuality.h"
#include "core/Common.h"
#include "core/LangText.h"
#include "core/PageWidgets.h"
#include "core/ProgramState.h"
#include "core/QuantityCatalogue.h"
#include "printing/PrintPrimitives.h"
#include "printing/SectionLayout.h"
#include "store/ProjectDb.h"
#include "store/SetAccess.h"
#include "store/SimulatedValues.h"

namespace {

using section::kBold;
constexpr double kTablePoints = 7;
constexpr double kBarRight = 26.5;  // right edge of the vertical title bar
constexpr double kRowStart = 273;   // every row starts here and runs up the sheet
constexpr double kAngle = 90;
// The line of a page's last row ends here at the latest, clear of the
// frame's right edge at x 190 and its pen.
constexpr double kRowsEnd = 189.5;
const QString kSim = QStringLiteral("SIM");

// The quantities a simulated set carries; the others print "-".
bool SimulatedQuantity(int code) {
  constexpr int kCodes[] = {0, 2, 3, 7, 8, 9, 10, 12, 14, 15};
  return std::find(std::begin(kCodes), std::end(kCodes), code) != std::end(kCodes);
}

// The quantities the sets of the current configuration carry; the others
// (the currents and powers of the voltage-only configuration, the integrated
// energies of the counter configurations) print "-".
bool StoredQuantity(int code) { return ConfigurationStoresQuantity(St().iNetConfIndex, code); }

// The distance from one row to the next: one 7 pt line, or a little less
// where the page's last row, 56 rows from x0, would otherwise reach into the
// frame.
double RowPitch(ReportPrinter& p, double x0) {
  const double line = PrinterSetFont(p, 1, QStringLiteral("X"), std::nullopt, kTablePoints);
  return std::min(line, (kRowsEnd - x0 - line) / double(ValueTableRowsPerPage - 1));
}

int32_t QualityColour(int quality) {
  return quality >= 0 && quality <= 3 ? St().StateColours[quality].toInt() : 0;
}

// The method letter of a set: its own, or the current method's when it has
// none.
QString MethodText(const SetRecord& set) {
  const auto& s = St();
  if (!set.Method.isEmpty()) return set.Method;
  return s.MethodCodes[s.iCalcMethod == 1 ? 1 : 0];
}

void CellText(ReportPrinter& p, const QString& text, double x, double y, double width,
              std::optional<int32_t> colour = std::nullopt) {
  PrinterText(p, text, x, y, std::nullopt, kTablePoints, colour, width, kAngle);
}

// One cell of a row at (x, y).
// timeText: the set's time stamp (empty for a simulated set).
void PrintCell(ReportPrinter& p, int16_t code, const SetRecord& set, const QString& timeText, int32_t setNo,
               bool simulated, double x, double y, double width) {
  const auto& s = St();
  switch (code) {
    case ValueColumnSet:
      CellText(p, QString::number(setNo), x, y, width);
      return;
    case ValueColumnSampleTime:
      CellText(p, SetTimeText(set.t), x, y, width);
      return;
    case ValueColumnTimeStamp:
      CellText(p, timeText, x, y, width);
      return;
    case ValueColumnModel: {
      const int q = std::clamp<int>(s.SetQuality, 0, 3);
      CellText(p, LT(u"QualityLabels", q), x, y, width, QualityColour(q));
      return;
    }
    case ValueColumnMethod:
      CellText(p, MethodText(set), x, y, width);
      return;
    default:
      break;
  }
  QuantityNumberForm f;
  double value = 0;
  const bool carried = simulated ? SimulatedQuantity(code) : StoredQuantity(code);
  if (!carried || !QuantityNumberFormat(code, f) || !SetQuantityValue(set, code, value)) {
    CellText(p, QStringLiteral("-"), x, y, width);
    return;
  }
  FormatPrintNumber(p, x, y, value, code, int32_t(f.factor), int32_t(f.divisor), f.si,
                    simulated ? kSim : QString(), width, kAngle);
}

}  // namespace

std::vector<int16_t> ValueTableListA() { return {0, 1, 2, 3, 5, 4, 11, 6, 12, 14, 15, 13, -1, -2}; }

std::vector<int16_t> ValueTableListB() { return {0, 1, 2, 3, 5, 11, 6, 7, 8, 9, 10, 12, -4, -3, -1}; }

std::vector<int16_t> ValueTableListC() { return {0, 1, 2, 3, 5, 4, 11, 6, 37, -1, -2}; }

std::vector<int16_t> ValueTableListD() { return {39, 40, 42, 43, 45, 46, 48, 49, -1, -2}; }

std::vector<int16_t> ValueTablePhaseList(int phase) {
  // U, I, P, Q, S, phi and cosphi of the phase: the codes of phase 1 and the
  // same ones shifted by one or two.
  const int16_t shift = int16_t(std::clamp(phase, 1, 3) - 1);
  std::vector<int16_t> list;
  for (int16_t code : {16, 19, 22, 25, 28, 31, 34}) list.push_back(int16_t(code + shift));
  list.push_back(ValueColumnSampleTime);
  return list;
}

QString MeasuredTableTitle(const QString& heading) {
  const QString title = LT(u"PrintTexts", 13);
  return heading.isEmpty() ? title : title + u' ' + heading;
}

QString TotalsTableTitle() { return MeasuredTableTitle(LT(u"PhaseHeadings", 0)); }

QString EnergyTableTitle() { return MeasuredTableTitle(LT(u"EnergyHeadings", 0)); }

QString PhaseTableTitle(int phase) { return MeasuredTableTitle(LT(u"PhaseHeadings", std::clamp(phase, 1, 3))); }

QString MachineTableTitle(int machine) {
  const QString title = LT(u"PrintTexts", 14);
  if (machine == 1) return title + u' ' + LT(u"EvaluationTexts", 36);
  if (machine == 2) return title + u' ' + LT(u"EvaluationTexts", 37);
  return title;
}

QString ValueTableHeaderText(int16_t code) {
  if (code == ValueColumnSet) return LT(u"CommonWords", 19);
  return GridHeaderText(code);
}

std::vector<double> ValueTableColumnWidths(const std::vector<int16_t>& columns) {
  const size_t n = columns.size();
  std::vector<double> widths(n, 0.0);
  if (n == 0) return widths;
  const bool stamp = std::find(columns.begin(), columns.end(), ValueColumnTimeStamp) != columns.end();
  for (size_t k = 0; k < n; ++k) {
    if (!stamp)
      widths[k] = 232.0 / double(n);
    else if (columns[k] == ValueColumnTimeStamp)
      widths[k] = 30;
    else
      widths[k] = n > 1 ? 202.0 / double(n - 1) : 0;
  }
  return widths;
}

bool PrintValueTableHeader(ReportPrinter& p, const QString& title, const std::vector<int16_t>& columns,
                           const std::vector<double>& widths) {
  if (!PrinterStartPage(p)) return false;
  PrintPageHeader(p);
  PrintSectionTitle(p, p.CurrentY, title, true);
  const double h = PrinterSetFont(p, 1, QStringLiteral("X"), kBold, kTablePoints);
  const double x = kBarRight + h / 2;
  double y = kRowStart;
  for (size_t k = 0; k < columns.size(); ++k) {
    const double w = k < widths.size() ? widths[k] : 0;
    PrinterText(p, ValueTableHeaderText(columns[k]), x, y, kBold, kTablePoints, std::nullopt, w, kAngle);
    y -= w;
  }
  PrinterLine(p, kBarRight + 2 * h, 40, 0, 234, 0);
  p.CurrentX = kBarRight + 2 * h;
  p.CurrentY = 40;
  return true;
}

void FormatPrintNumber(ReportPrinter& p, double x, double y, double value, int16_t quantity, int32_t factor,
                       int32_t divisor, bool useSI, const QString& context, std::optional<double> maxWidth,
                       std::optional<double> angle) {
  const int32_t colour = AssessValueQuality(value, QString::number(quantity), context, false);
  const double v = value / (divisor != 0 ? divisor : 1);
  const QString text = useSI ? FormatSI(v, factor, false) : NumberToLocalText(RoundByFactor(v, factor));
  PrinterText(p, text, x, y, std::nullopt, kTablePoints, colour, maxWidth, angle);
}

bool PrintValueTable(ReportPrinter& p, const QString& title, const std::vector<int16_t>& columns,
                     double firstSet, double lastSet, const QString& source) {
  const bool simulated = source == kSim;
  std::vector<int16_t> list;
  list.reserve(columns.size() + 1);
  list.push_back(ValueColumnSet);
  list.insert(list.end(), columns.begin(), columns.end());
  const std::vector<double> widths = ValueTableColumnWidths(list);

  if (!PrintValueTableHeader(p, title, list, widths)) return false;
  double x = p.CurrentX + 1;
  const double r = RowPitch(p, x);

  // Without the database (its failure is reported once) the table keeps its
  // header page and no rows.
  if (!OpenProjectDbChecked()) return true;
  bool ok = true;
  {
    ProgressScope progress;
    SetPassReader reading;
    SetRecord simulatedSet;  // the pass's own, as the measured sets' record
    const double count = lastSet - firstSet + 1;
    for (double setNo = firstSet; setNo <= lastSet; setNo += 1) {
      const double done = setNo - firstSet + 1;
      progress.set(done / count);
      const auto number = static_cast<int32_t>(std::floor(setNo));
      if (simulated)
        ReadSimulatedSet(number, simulatedSet);
      else
        reading.read(number);
      const SetRecord& set = simulated ? simulatedSet : reading.record();
      const QString& timeText = simulated ? QString() : reading.timeText();
      AssessValueQuality(0, QString(), QStringLiteral("Set"), false);
      double y = kRowStart;
      for (size_t k = 0; k < list.size(); ++k) {
        PrintCell(p, list[k], set, timeText, number, simulated, x, y, widths[k]);
        y -= widths[k];
      }
      x += r;
      if (std::fmod(done, double(ValueTableRowsPerPage)) == 0 && setNo < lastSet) {
        // A new page hands the finished one to the device: a turn on each side.
        progress.breathe();
        const bool header = PrintValueTableHeader(p, title, list, widths);
        progress.breathe();
        if (!header) {
          ok = false;
          break;
        }
        x = p.CurrentX + 1;
      }
    }
  }
  CloseProjectDbChecked();
  return ok;
}

bool PrintMachineValueTable(ReportPrinter& p, int machine) {
  const auto& s = St();
  return PrintValueTable(p, MachineTableTitle(machine), ValueTableListB(), double(s.StartAtSet),
                         double(s.StopAtSet), machine == 2 ? kSim : QString());
}
