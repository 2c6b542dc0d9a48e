#pragma once
// The tabular evaluation page without its widgets: the tabs a configuration
// shows, the page size of the value table, the cells of one value-table row,
// the export-part boxes and the texts of the page's labels. The form writes
// these into its controls.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "measurement/GridRowCells.h"
#include "core/state/SetRecord.h"

// The tab keys in tab order: "A" value table and "B" extremes always; "C"
// energy except in configuration 6; "D" machine utilisation and "E"
// simulation in the machine configurations 2 and 5.
QStringList EvaluationPageTabKeys(int conf);

// Sets on one page of the value table: the third VisibleRows entry (16 when
// it is not set) at the least, as many as the table's height holds.
int32_t ValueTablePageRows();

// The cells of the value-table columns with the given codes for one stored
// set: the set's own values (no operating point is computed again), the
// project's method letter, the "Modell" class of the cells to its left.
std::vector<ValueGridCell> ValueTableRowCells(const SetRecord& set, const std::vector<int>& codes,
                                              const QString& timeText);

// The export-part box index (0 value table, 1 evaluation) was clicked to
// checked: ExportParts(index) takes it, but the last chosen part stays
// chosen. Marks the project modified. Returns the state the box shows.
bool ExportPartClicked(int index, bool checked);
// At least one export part is chosen: with none, the value table is.
void EnsureAnExportPart();

// "Zeitfenster: " and the chosen time window.
QString TimeWindowLabelText();
// The caption up to and including its first ":", then the cycle count
// (no blank between them).
QString CyclesLabelText(const QString& caption);
// The three measurement labels: begin and end as date and time, duration.
QStringList MeasureTimeTexts();
