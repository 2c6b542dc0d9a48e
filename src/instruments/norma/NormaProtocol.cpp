#include "instruments/norma/NormaProtocol.h"

#include "instruments/DeviceDispatcher.h"
#include "instruments/TextExchange.h"

bool ParseNormaNumber(const QString& answer, double* value) {
  if (answer.isEmpty() || !IsPlainText(answer) || !HasNumberAt(answer)) return false;
  *value = ReadNumber(answer);
  return true;
}

bool IsNormaSelfTestPassed(const QString& answer) {
  return answer.startsWith(QStringView(norma::SelfTestPassed)) && answer.size() <= norma::SelfTestMaxLength;
}
