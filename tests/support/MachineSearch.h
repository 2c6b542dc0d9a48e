#pragma once
// The simulation's choice of a machine, searched as the user searches it.
#include <QLineEdit>
#include <QString>
#include <QStringList>

#include "simulation/ui/FormH12.h"

// Searches the shipped motor database for the machine of two pole pairs,
// 7,5 kW, 400 V, 50 Hz, typed with the decimal sign of the language in use.
inline void SearchTheSevenAndAHalfKilowattMachine(FormH12& choice, bool english) {
  const QString sep = english ? QStringLiteral(".") : QStringLiteral(",");
  const QStringList search = {QStringLiteral("2"), QStringLiteral("7") + sep + QStringLiteral("5"),
                              QStringLiteral("400"), QStringLiteral("50")};
  for (int i = 0; i < 4; ++i) choice.txtSearch[size_t(i)]->setText(search[i]);
  choice.cmdSearch->click();
}
