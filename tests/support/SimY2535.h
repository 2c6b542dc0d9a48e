#pragma once
// The YOKOGAWA 2535 as a simulated instrument: text requests ending in CR LF,
// the status query "OS" and the data query "OD" answered, set-up commands
// taken silently.
#include <QByteArray>

#include "support/SimInstrument.h"

class Y2535Responder : public SimResponder {
 public:
  QByteArray status = "MDL2535,SC0,KV01.00,KA01.00";
  int wiring = 1;  // 1, 3 or 4 (1Ø2W, 3Ø3W, 3Ø4W): the answer layout
  double voltage = 230, current = 10, power = 2000, frequency = 50;
  QByteArray frequencyField;  // when set, the frequency field as it stands

  int RequestLength(const QByteArray& pending) const override;
  QByteArray Answer(const QByteArray& request) override;
  QByteArray DataAnswer() const;
};
