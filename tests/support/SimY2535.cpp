/*
 * Builds the "OD" answer by writing four ten-character fields over blanks, at columns chosen by
 * the wiring; "OS" returns the status text.
 */
#include "support/SimY2535.h"

#include "support/SimDriverRig.h"

namespace {

QByteArray Field10(double v) { return QByteArray::number(v, 'f', 3).rightJustified(10, ' ', true); }

void Put(QByteArray& answer, int col, const QByteArray& field) { answer.replace(col - 1, field.size(), field); }

}  // namespace

int Y2535Responder::RequestLength(const QByteArray& pending) const { return LineRequestLength(pending); }

QByteArray Y2535Responder::DataAnswer() const {
  struct L {
    int length, u, i, p, f;
  };
  // Lengths include CR LF: wiring 1 has 87 blanks, and its frequency fills columns 78 to 87.
  // Values other than 1 and 3 take the last layout.
  const L l = wiring == 1 ? L{89, 7, 25, 43, 78} : wiring == 3 ? L{191, 41, 93, 145, 180} : L{242, 58, 127, 196, 231};
  QByteArray a(l.length - 2, ' ');
  a += "\r\n";
  Put(a, l.u, Field10(voltage));
  Put(a, l.i, Field10(current));
  Put(a, l.p, Field10(power));
  Put(a, l.f, frequencyField.isEmpty() ? Field10(frequency) : frequencyField.leftJustified(10, ' ', true));
  return a;
}

QByteArray Y2535Responder::Answer(const QByteArray& request) {
  if (request == "OS\r\n") return status + "\r\n";
  if (request == "OD\r\n") return DataAnswer();
  return {};
}
