#pragma once
// Helpers of the machine tests: a fixture with the start-up defaults and the
// German texts, the worked example machine, and a check of a computed value
// against a printed reference value.
#include <QString>
#include <cmath>
#include <gtest/gtest.h>

#include "core/LangText.h"
#include "core/ProgramState.h"
#include "core/Start.h"
#include "core/state/MachineData.h"
#include "support/TestEnv.h"

class MachineTest : public KorvTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    InitDefaults();
    SetDefaultTexts();
  }
};

// Delta motor with rated data only: 4 kW, 400 V, 8.5 A, cosphi 0.82, 50 Hz,
// 1440/min.
inline MachineData ExampleMotor() {
  MachineData m;
  m.Hersteller = QStringLiteral("Beispiel 4 kW");
  m.Pmech = 4000;
  m.U = 400;
  m.I = 8.5;
  m.cosphi = 0.82;
  m.f = 50;
  m.n = 1440;
  m.Schaltungsart = QStringLiteral("D");
  return m;
}

// The reference value as printed: the computed value must lie within the
// printed value's rounding (half a unit of its last digit), and never
// tighter than the relative tolerance rel.
inline ::testing::AssertionResult MatchesPrinted(double actual, const char* printed,
                                                 double rel = 1E-6) {
  const QString text = QString::fromLatin1(printed);
  const double expected = text.toDouble();
  const int dot = text.indexOf(u'.');
  const int decimals = dot < 0 ? 0 : static_cast<int>(text.size()) - dot - 1;
  const double rounding = 0.5 * std::pow(10.0, -decimals) * 1.000001;
  const double tol = std::max(rel * std::fabs(expected), rounding);
  if (std::fabs(actual - expected) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "computed " << QString::number(actual, 'g', 12).toStdString() << ", expected "
         << printed << " (tolerance " << tol << ")";
}
