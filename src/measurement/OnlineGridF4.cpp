/*
 * Builds the tab keys, settings texts and machine data texts of page 4 from the program state.
 * Each function reads the state afresh and returns finished strings, so the caller has to ask
 * again after a change.
 */
#include "measurement/OnlineGridF4.h"

#include <optional>

#include "core/Common.h"
#include "core/LangText.h"
#include "core/ProgramState.h"

namespace {

bool MachineConfiguration(int conf) { return conf == 2 || conf == 5; }

// A missing value stays empty.
QString Rounded(std::optional<double> v, double factor) {
  return v ? PadWithSpaces(RoundByFactorText(v, factor)) : QString();
}

}  // namespace

QStringList OnlinePageTabKeys(int conf) {
  QStringList keys = {QStringLiteral("A"), QStringLiteral("B")};
  if (MachineConfiguration(conf)) keys << QStringLiteral("C");
  if (conf == 4 || conf == 5) keys << QStringLiteral("D");
  return keys;
}

OnlineSettingsTexts OnlineSettingsLabelTexts() {
  const auto& s = St();
  OnlineSettingsTexts t;
  t.beep = s.AcousticBeat == 1 ? QStringLiteral("X") : QString();
  t.interval = PadWithSpaces(NumberToLocalText(s.Interval));
  for (int i = 0; i < 2; ++i) {
    t.trigger[size_t(i)] = PadWithSpaces(NumberToLocalText(s.StartTrigger[i]));
    t.trans[size_t(i)] = NumberToLocalText(s.TransPrim[i]) + QStringLiteral(" / ") + NumberToLocalText(s.TransSec[i]);
  }
  t.device = PadWithSpaces(s.MeasurementDevice);
  return t;
}

MachineSheetTexts MachineSheetTextsF4() {
  const auto& s = St();
  MachineSheetTexts t;
  // The texts stay empty and shown stays false.
  if (!s.MachineUsable) return t;
  t.shown = true;
  const MachineData& m = s.MachineI;
  t.comment = PadWithSpaces(m.Hersteller);
  t.data[0] = PadWithSpaces(QString::number(m.Polpaarzahl));
  if (s.AsmKnownFlags[0]) {
    // A missing Pmech must not be dereferenced; 1500 becomes 1.5.
    t.data[1] = Rounded(m.Pmech ? std::optional<double>(*m.Pmech / 1000) : std::nullopt, 1000);
    // The order fixes the slots: U goes to data[2], cosphi to data[7].
    const std::optional<double> rated[6] = {m.U, m.M, m.n, m.I, m.eta, m.cosphi};
    for (int i = 0; i < 6; ++i) t.data[size_t(2 + i)] = Rounded(rated[i], 100);
  }
  // Any connection other than "Y", a missing one included, takes name 1.
  if (s.AsmKnownFlags[3])
    t.data[8] = PadWithSpaces(LT(u"ConnectionNames", m.Schaltungsart.value_or(QString()) == u"Y" ? 0 : 1));
  if (s.AsmKnownFlags[4]) t.data[9] = Rounded(m.Rs, 100);
  return t;
}
