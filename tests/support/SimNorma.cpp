/*
 * Matches each request line against fixed commands and the value table, and keeps the phase last
 * set; unknown lines get an empty answer.
 */
#include "support/SimNorma.h"

#include "support/SimDriverRig.h"

int NormaResponder::RequestLength(const QByteArray& pending) const { return LineRequestLength(pending); }

QByteArray NormaResponder::Answer(const QByteArray& request) {
  // Without its CR LF the line can equal a key of values.
  const QByteArray line = request.left(request.size() - 2);
  if (line == "*TST?") return selfTest;
  if (line == "rs232:TERM?") return terminator;
  if (line.startsWith("form:ph ")) {
    phase = line.mid(8);
    return {};
  }
  auto v = values.find(line);
  if (v != values.end()) return unterminated.count(line) ? v->second : v->second + "\r\n";
  return {};
}
