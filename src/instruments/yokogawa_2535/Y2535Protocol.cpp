/*
 * Gives the set-up commands and field columns for a wiring, and turns the meter's status and data
 * answers into numbers. Both parsers collect their results in locals and write through the
 * caller's pointers only once the checks have passed, so a false return leaves the caller's values
 * as they were.
 */
#include "instruments/yokogawa_2535/Y2535Protocol.h"

#include "instruments/DeviceDispatcher.h"
#include "instruments/TextExchange.h"

QStringList Y2535SetupCommands(y2535::Wiring wiring) {
  const char16_t* s = wiring == y2535::Wiring::W1P2W   ? y2535::Setup1P2W
                      : wiring == y2535::Wiring::W3P3W ? y2535::Setup3P3W
                                                       : y2535::Setup3P4W;
  return QString::fromUtf16(s).split(u'#');
}

const y2535::DataLayout& Y2535Layout(y2535::Wiring wiring) {
  switch (wiring) {
    case y2535::Wiring::W1P2W: return y2535::Layout1P2W;
    case y2535::Wiring::W3P3W: return y2535::Layout3P3W;
    default: return y2535::Layout3P4W;
  }
}

bool ParseY2535Scaling(const QString& status, float* scaleU, float* scaleI) {
  using namespace y2535;
  if (!status.contains(QStringView(ScalingOnText))) {
    *scaleU = 1.0f;
    *scaleI = 1.0f;
    return true;
  }
  auto factor = [&](const char16_t* key, float* out) {
    const int at = int(status.indexOf(QStringView(key)));
    if (at < 0) return false;
    // Both keys are two characters long, so the number starts at at + 2: a key found at index 10
    // gives characters 12 to 16.
    const QString digits = status.mid(at + 2, ScaleLength);
    if (!HasNumberAt(digits)) return false;
    *out = float(CheckedSingle(ReadNumber(digits)));
    return true;
  };
  float u = 0, i = 0;
  if (!factor(VoltageScaleKey, &u) || !factor(CurrentScaleKey, &i)) return false;
  *scaleU = u;
  *scaleI = i;
  return true;
}

bool ParseY2535Data(const QString& answer, y2535::Wiring wiring, Y2535Reading* reading) {
  using namespace y2535;
  const DataLayout& l = Y2535Layout(wiring);
  // The exact length keeps the fixed columns inside the answer: for W1P2W the frequency field
  // covers columns 78 to 87 of 89.
  if (answer.size() != l.length || !IsPlainText(answer)) return false;
  const QString u = Piece(answer, l.voltage, FieldLength);
  const QString i = Piece(answer, l.current, FieldLength);
  const QString p = Piece(answer, l.power, FieldLength);
  const QString f = Piece(answer, l.frequency, FieldLength);
  for (int column : {l.voltage, l.current, l.power, l.frequency}) {
    if (!IsReadableField(answer, column, FieldLength)) return false;
  }
  Y2535Reading r;
  r.voltage = ReadNumber(u);
  r.current = ReadNumber(i);
  r.power = ReadNumber(p);
  r.frequency = ReadNumber(f);
  // Exact comparison works here because the mark is a whole number, which a double holds without
  // rounding.
  if (r.frequency == NoFrequencyMark) r.frequency = 0;
  *reading = r;
  return true;
}
