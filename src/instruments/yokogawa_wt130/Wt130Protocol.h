#pragma once
// The wire protocol of the YOKOGAWA WT130 power meter: two-letter text
// commands ending in CR LF, the identity query "OS", the "#"-separated set-up
// per wiring and the data query "OD", whose answer carries every value at a
// fixed column.
#include <QString>
#include <QStringList>

namespace wt130 {

// Requests.
inline constexpr char16_t QueryIdentity[] = u"OS";
inline constexpr char16_t QueryData[] = u"OD";
// The identity text somewhere in the answer to "OS".
inline constexpr char16_t IdentityText[] = u"MODEL253503";

// Set-up strings, one per wiring.
inline constexpr char16_t Setup1P2W[] = u"RC#WR1#FL1#DB11#DC2#OF13,7,1#EA1#EB1#EC1#AV1#AA1#OF14,11,1";
inline constexpr char16_t Setup3P3W[] = u"RC#WR3#FL1#DB11#DC2#OF13,7,1#EA4#EB1#EC4#AV1#AA1#OF14,11,1#OF11,4,4";
inline constexpr char16_t Setup3P4W[] = u"RC#WR4#FL1#DB11#DC2#OF13,7,1#EA4#EB4#EC4#AV1#AA1#OF14,11,4#OF11,4,4";

// Waits in seconds.
constexpr double IdentifyWait = 0.25;
constexpr double SetupWait = 0.25;
constexpr double DataWait = 0.5;

// The data answer: exact length and the 1-based columns of its fields.
constexpr int DataLength = 261;
constexpr int FieldLength = 11;
struct DataColumns {
  int voltage, current, power;
};
constexpr DataColumns Columns1P2W{7, 80, 153};
constexpr DataColumns Columns3Phase{61, 134, 207};
constexpr int ColFrequency = 226;
constexpr int ColSign = 188;        // three-phase: only the sign of this field counts
constexpr int ColAngleFlag = 242;   // "O": no phase angle
constexpr int ColAngleSense = 243;  // single phase: "G" lagging (+), anything else (-)
constexpr int ColAngle = 244;

enum class Wiring { W1P2W, W3P3W, W3P4W };

}  // namespace wt130

// The set-up commands of a wiring, in sending order.
QStringList Wt130SetupCommands(wt130::Wiring wiring);

// The fields of one "OD" answer, read without scaling.
struct Wt130Reading {
  double voltage = 0, current = 0, power = 0, frequency = 0;
  double phi = 0;  // degrees, with its sign
};

// Checks a data answer (exact length, plain text, a number the line has not
// garbled in every field that is used) and reads it. False for any answer that fails a check; then
// reading is left untouched. A field beyond the range of a double ends the
// running driver with the overflow text.
bool ParseWt130Data(const QString& answer, wt130::Wiring wiring, Wt130Reading* reading);
