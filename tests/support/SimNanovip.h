#pragma once
// The NANOVIP PLUS as a simulated instrument: Modbus ASCII frames ending in
// CR LF; the one block read (station 1, function 3, registers 0202..024A) is
// answered with the 303-character frame and its LRC.
#include <QByteArray>
#include <map>

#include "support/SimInstrument.h"

class NanovipResponder : public SimResponder {
 public:
  // The six characters of each value, by 1-based answer column (8 voltage,
  // 14 current, 20 active power, 26 power factor, 32 reactive power,
  // 38 apparent power, 44 frequency).
  std::map<int, QByteArray> fields{{8, "300200"},  {14, "0001FF"}, {20, "000201"}, {26, "0008FD"},
                                   {32, "500101"}, {38, "500201"}, {44, "0005FF"}};
  int status = 0;  // the status byte

  int RequestLength(const QByteArray& pending) const override;
  QByteArray Answer(const QByteArray& request) override;
  QByteArray BlockAnswer() const;
  // The value characters of sign * mantissa (0..999) * 10^exponent.
  static QByteArray Encode(int mantissa, bool negative, int exponent);
};
