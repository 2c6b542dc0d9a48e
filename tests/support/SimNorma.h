#pragma once
// The NORMA D4355 as a simulated instrument: one text command per line
// (CR LF); queries are answered with one number, set commands silently.
#include <QByteArray>
#include <map>
#include <set>

#include "support/SimInstrument.h"

class NormaResponder : public SimResponder {
 public:
  QByteArray selfTest = "0\r\n";
  QByteArray terminator = "vbCrLf\r\n";
  // Answers of the value queries (without CR LF); a missing query is silent.
  std::map<QByteArray, QByteArray> values{
      {"pow:act?", "300.0"}, {"pow:rea?", "-400.0"}, {"volt:rms?", "230.0"}, {"curr:rms?", "2.17"}, {"freq?", "50.00"}};
  // Queries whose answer is cut short: sent without its CR LF.
  std::set<QByteArray> unterminated;
  QByteArray phase;  // the last "form:ph" setting

  int RequestLength(const QByteArray& pending) const override;
  QByteArray Answer(const QByteArray& request) override;
};
