#pragma once
// The YOKOGAWA WT130 as a simulated instrument: text requests ending in
// CR LF, "OS" and "OD" answered, set-up commands taken silently.
#include <QByteArray>
#include <QString>

#include "support/SimInstrument.h"

class Wt130Responder : public SimResponder {
 public:
  QByteArray identity = "MODEL253503,SUFFIX-D,VER1.04";
  bool threePhase = false;  // the field layout of the three-phase wirings
  double voltage = 230, current = 10, power = 2000, frequency = 50;
  char angleFlag = ' ';     // "O": no phase angle
  char angleSense = 'G';    // single phase: "G" positive
  double angle = 0;
  double signField = 0;     // three-phase: the sign of the angle

  int RequestLength(const QByteArray& pending) const override;
  QByteArray Answer(const QByteArray& request) override;
  // The 261 characters of the "OD" answer.
  QByteArray DataAnswer() const;
};
