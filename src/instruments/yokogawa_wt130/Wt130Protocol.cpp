/*
 * Supplies the set-up commands for a wiring and decodes the fixed-column data answer. The parser
 * first cuts out the fields, then checks those the wiring uses, and only then converts them, so a
 * rejected answer never reaches the number reader.
 */
#include "instruments/yokogawa_wt130/Wt130Protocol.h"

#include "instruments/DeviceDispatcher.h"
#include "instruments/TextExchange.h"

QStringList Wt130SetupCommands(wt130::Wiring wiring) {
  const char16_t* s = wiring == wt130::Wiring::W1P2W   ? wt130::Setup1P2W
                      : wiring == wt130::Wiring::W3P3W ? wt130::Setup3P3W
                                                       : wt130::Setup3P4W;
  // The split is at "#" alone, so the commas inside a command such as "OF13,7,1" stay part of it.
  return QString::fromUtf16(s).split(u'#');
}

bool ParseWt130Data(const QString& answer, wt130::Wiring wiring, Wt130Reading* reading) {
  using namespace wt130;
  if (answer.size() != DataLength || !IsPlainText(answer)) return false;
  const DataColumns c = wiring == Wiring::W1P2W ? Columns1P2W : Columns3Phase;
  const bool threePhase = wiring != Wiring::W1P2W;
  const QString u = Piece(answer, c.voltage, FieldLength);
  const QString i = Piece(answer, c.current, FieldLength);
  const QString p = Piece(answer, c.power, FieldLength);
  const QString f = Piece(answer, ColFrequency, FieldLength);
  const QString flag = Piece(answer, ColAngleFlag, 1);
  const QString angle = Piece(answer, ColAngle, FieldLength);
  const QString sign = Piece(answer, ColSign, FieldLength);
  // Every field that is read holds a number the line has not garbled.
  auto readable = [&answer](int column) { return IsReadableField(answer, column, FieldLength); };
  for (int column : {c.voltage, c.current, c.power, ColFrequency}) {
    if (!readable(column)) return false;
  }
  // With this flag set, the angle and sign fields are neither checked nor read, so their content
  // cannot reject the answer.
  const bool noAngle = flag == QStringLiteral("O");
  if (!noAngle && !readable(ColAngle)) return false;
  if (!noAngle && threePhase && !readable(ColSign)) return false;

  Wt130Reading r;
  r.voltage = ReadNumber(u);
  r.current = ReadNumber(i);
  r.power = ReadNumber(p);
  r.frequency = ReadNumber(f);
  if (noAngle) {
    r.phi = 0;
  } else if (!threePhase) {
    r.phi = Piece(answer, ColAngleSense, 1) == QStringLiteral("G") ? ReadNumber(angle) : -ReadNumber(angle);
  } else {
    // Here the angle gives the magnitude and the other field the direction: an angle of 30 with a
    // field of -12.5 gives -30, while a field of 0 leaves +30.
    r.phi = ReadNumber(sign) < 0 ? -ReadNumber(angle) : ReadNumber(angle);
  }
  *reading = r;
  return true;
}
