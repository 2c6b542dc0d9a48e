#pragma once
// The rows the machine page browses: all machines of table Motor, or those
// matching a search (pole pairs, rated voltage, at least / at most a rated
// power, and the rated frequency when the search gives one), always in the browse order Polpaarzahl, U, Pmech, M, n, I, eta,
// Hersteller. Search values enter the statement only as bound parameters.
#include <QString>
#include <QVariantList>
#include <array>
#include <optional>

struct MotorSearchFilter {
  double poles = 0;     // Polpaarzahl equals
  double pmechKw = 0;   // Pmech (kW) at least, at most for a generator
  double u = 0;         // U equals
  bool generator = false;
  std::optional<double> f;  // f equals, when given
};

struct MotorBrowseQuery {
  QString sql;          // SELECT of every column of table Motor
  QVariantList binds;   // values of its ? parameters, in order
};

// The statement of the browser, with or without a search.
MotorBrowseQuery MotorBrowseSql(const std::optional<MotorSearchFilter>& filter);

// ---- the search dialog's entries -------------------------------------------

// The entries of the search dialog, in the order pole pairs, Pmech [kW], U [V].
using MotorSearchEntries = std::array<QString, 3>;

// An entry as it stands once the user has left it: "0" stays; otherwise the
// number read from its leading part (either decimal separator), written with
// the locale's separator ("2,50" -> "2,5"); a result of "0" (no number, or
// "0,0") empties the entry.
QString NormaliseSearchEntry(const QString& text);

// True when the machine shown on the page (MachineI) is a generator: its
// Pmech is below 0. A missing Pmech counts as a motor.
bool SearchForGenerators();

// The search of the entries: the filter, or nullopt after the prompt for the
// first empty entry ("Bitte Polpaarzahl eingeben", "Bitte Pmech eingeben",
// "Bitte U eingeben", in this order) was shown. Only the entries' numbers
// reach the filter.
std::optional<MotorSearchFilter> MotorSearchFromEntries(const MotorSearchEntries& entries);
