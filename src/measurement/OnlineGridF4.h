#pragma once
// Page 4 without its widgets: the tabs a configuration shows and the texts of
// the settings labels and of the machine data sheet. The form writes these
// texts into its controls.
#include <QString>
#include <QStringList>
#include <array>

// The tab keys in tab order: "A" and "B" always, "C" in the machine
// configurations 2 and 5, "D" in the per-phase recorder configurations 4
// and 5.
QStringList OnlinePageTabKeys(int conf);

// The settings the run will use, as the labels of tab "A" show them.
struct OnlineSettingsTexts {
  QString beep;                    // "X" with the acoustic beat on
  QString interval;                // framed with one blank on both sides
  std::array<QString, 2> trigger;  // start-trigger levels U and I, framed
  QString device;                  // instrument name, framed
  std::array<QString, 2> trans;    // "primary / secondary" of U and I
};
OnlineSettingsTexts OnlineSettingsLabelTexts();

// The rated data of the project machine on tab "C". Nothing is shown unless
// the machine is usable; a value whose data group is unknown stays empty.
struct MachineSheetTexts {
  bool shown = false;
  QString comment;               // maker and remarks
  std::array<QString, 10> data;  // pole pairs, Pmech [kW], U, M, n, I, eta, cosphi, connection, Rs
};
MachineSheetTexts MachineSheetTextsF4();
