/*
 * Builds the "OD" answer by overwriting a blank line of fixed length, at columns that depend on
 * the wiring; "OS" returns the identity.
 */
#include "support/SimWt130.h"

#include "support/SimDriverRig.h"

namespace {

// A number in an 11-character field: "+2.3000E+02".
QByteArray Field11(double v) {
  QByteArray f = QByteArray::number(v, 'E', 4);
  // A negative number brings its own sign, so either sign fills 11 characters; cutting a longer
  // one keeps later columns in place.
  if (v >= 0) f.prepend('+');
  return f.rightJustified(11, ' ', true);
}

void PutWt130(QByteArray& answer, int col, const QByteArray& field) { answer.replace(col - 1, field.size(), field); }

}  // namespace

int Wt130Responder::RequestLength(const QByteArray& pending) const { return LineRequestLength(pending); }

QByteArray Wt130Responder::DataAnswer() const {
  QByteArray a(259, ' ');
  a += "\r\n";
  PutWt130(a, threePhase ? 61 : 7, Field11(voltage));
  PutWt130(a, threePhase ? 134 : 80, Field11(current));
  PutWt130(a, threePhase ? 207 : 153, Field11(power));
  if (threePhase) PutWt130(a, 188, Field11(signField));
  PutWt130(a, 226, Field11(frequency));
  // Index 241 is column 242, as PutWt130 counts from 1.
  a[241] = angleFlag;
  if (!threePhase) a[242] = angleSense;
  PutWt130(a, 244, Field11(angle));
  return a;
}

QByteArray Wt130Responder::Answer(const QByteArray& request) {
  if (request == "OS\r\n") return identity + "\r\n";
  if (request == "OD\r\n") return DataAnswer();
  return {};
}
