#pragma once
// The measurement configuration (iNetConfIndex 0..6): the quantity lists
// that page 2 shows for each configuration and the change of configuration.
#include <QString>

// Position of a configuration on page 2 (order 0, 3, 1, 4, 2, 5, 6): its
// measured quantities go to box 2p, its calculated ones to box 2p + 1.
int NetConfPosition(int configuration);

// The quantity lists of a configuration, one line per quantity: symbol with
// unit, " - ", the quantity's name, optionally "*" and a suffix; lines joined
// by CR LF. Configuration 6 has only measured quantities (its list ends with
// a line break) and an empty calculated list. Empty for other values.
QString MeasuredQuantitiesText(int configuration);
QString CalculatedQuantitiesText(int configuration);

// True for the two configurations with a machine (2 and 5).
bool IsMachineConfiguration(int configuration);

enum class NetConfChange {
  Unchanged,  // the current configuration was chosen again
  Declined,   // the user kept the recorded sets
  Failed,     // the value tables could not be replaced (reported)
  Changed,
};

// The user chose configuration index on page 2. With sets recorded the user
// is asked first. The value tables of the project file are replaced in one
// unit of work; only after that the configuration switches: iNetConfIndex,
// ColumnOrder, the machine menu (enabled for 2 and 5; MachineUsable cleared
// for the others), bASMSim false, EvaluationValid 0, SetCount 0,
// ProjectModified. A failure keeps all of it, the old tables and their sets,
// and shows the store's message.
NetConfChange ChangeNetConfiguration(int index);
