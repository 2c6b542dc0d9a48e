#pragma once
// The wire protocol of the YOKOGAWA 2535 power meter: text commands ending
// in CR LF, the status query "OS" (identity and scaling), a "#"-separated
// set-up per wiring and the data query "OD" with four values at fixed
// columns.
#include <QString>
#include <QStringList>

namespace y2535 {

inline constexpr char16_t QueryStatus[] = u"OS";
inline constexpr char16_t QueryData[] = u"OD";
inline constexpr char16_t IdentityText[] = u"MDL2535,";
inline constexpr char16_t ScalingOnText[] = u"SC1";
inline constexpr char16_t VoltageScaleKey[] = u"KV";
inline constexpr char16_t CurrentScaleKey[] = u"KA";
constexpr int ScaleLength = 5;  // characters after the key

inline constexpr char16_t Setup1P2W[] = u"RC#WR1#FL1#DC8#EA1#EB1#EC1#AV1#AA1";
inline constexpr char16_t Setup3P3W[] = u"RC#WR3#FL1#DC8#EA4#EB4#EC1#AV1#AA1";
inline constexpr char16_t Setup3P4W[] = u"RC#WR4#FL1#DC8#EA4#EB4#EC1#AV1#AA1";

// Every wait, in seconds.
constexpr double Wait = 0.8;

constexpr int FieldLength = 10;
// The frequency field's mark for "no frequency".
constexpr double NoFrequencyMark = 888888;

enum class Wiring { W1P2W, W3P3W, W3P4W };

// The data answer of a wiring: exact length and 1-based field columns.
struct DataLayout {
  int length, voltage, current, power, frequency;
};
constexpr DataLayout Layout1P2W{89, 7, 25, 43, 78};
constexpr DataLayout Layout3P3W{191, 41, 93, 145, 180};
constexpr DataLayout Layout3P4W{242, 58, 127, 196, 231};

}  // namespace y2535

QStringList Y2535SetupCommands(y2535::Wiring wiring);
const y2535::DataLayout& Y2535Layout(y2535::Wiring wiring);

// The scaling of a status answer. Without "SC1" both factors are 1. With it,
// each factor is the number in the five characters after its key; false when
// a key is missing or its characters hold no number (the answer is garbled).
// A factor beyond the single-precision range ends the running driver with
// the overflow text.
bool ParseY2535Scaling(const QString& status, float* scaleU, float* scaleI);

struct Y2535Reading {
  double voltage = 0, current = 0, power = 0, frequency = 0;
};
// Checks a data answer (exact length, plain text, a number the line has not
// garbled in every field) and reads its fields; the frequency mark 888888 reads as 0. A field beyond
// the range of a double ends the running driver with the overflow text.
bool ParseY2535Data(const QString& answer, y2535::Wiring wiring, Y2535Reading* reading);
