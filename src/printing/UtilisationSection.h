#pragma once
// The machine utilisation section of the evaluation report (configurations 2
// and 5): the largest torque against the breakdown torque, then current,
// torque, mechanical power and losses over the time window and over the
// whole run, each with its ratio to the rated value, its sets and its
// suitability for continuous duty in the class colour. The numbers come ready
// from the evaluation (CharacteristicValues); the section only lays them out.
#include "printing/ReportPrinter.h"

// The section with its bar at y: header band, the three blocks (one row; four
// or five rows each, the power at rated speed only when MachineI has a rated
// speed), the closing rule with the column rule at x 54 and the time-window
// line below.
void PrintCharacteristicValues(ReportPrinter& p, double y);

// One row of CharacteristicValues at CurrentY: symbol and qualifier, value,
// ratio, sets (a window row spans windowSets sets) and suitability, each
// centred in its 34 mm column. Leaves CurrentY one 8 pt line lower.
void PrintCharacteristicRow(ReportPrinter& p, int row, double windowSets);
