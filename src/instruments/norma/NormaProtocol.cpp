#include "instruments/norma/NormaProtocol.h"

#include "instruments/DeviceDispatcher.h"
#include "instruments/TextExchange.h"

bool ParseNormaNumber(const QString& answer, double* value) {
  // The instrument ends every answer with CR LF (its terminator is set by the
  // identification); an answer without it was cut short.
  if (!answer.endsWith(QStringLiteral("\r\n")) || !IsPlainText(answer) || !HasNumberAt(answer)) return false;
  // The number has no fixed place: the field is the answer up to its CR LF.
  if (IsGarbledValueText(QStringView(answer).chopped(2), 0)) return false;
  *value = ReadNumber(answer);
  return true;
}

bool IsNormaSelfTestPassed(const QString& answer) {
  return answer.startsWith(QStringView(norma::SelfTestPassed)) && answer.size() <= norma::SelfTestMaxLength;
}
