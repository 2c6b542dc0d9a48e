#pragma once
// The value editor (page 5) without its widgets: which quantities a user may
// overwrite in a stored set and within which bounds, how a typed value is
// taken into the set buffer, the interval entry, the marked block of grid
// rows, and which controls a configuration offers. The page puts these
// results into its controls and calls the store and the recompute passes.
#include <QString>
#include <cstdint>

#include "core/state/SetRecord.h"

// One quantity whose cells the editor opens.
struct EditableQuantity {
  int quantity = 0;      // QuantityIndex
  double min = 0;        // accepted range (only with rangeChecked)
  double max = 0;
  bool rangeChecked = true;  // false for Q: only the sign counts
  bool locked = false;       // the edit box cannot be typed in
  bool withSign = false;     // the sign button is offered
};

// The editable quantity of a column code; nullptr for the other columns.
const EditableQuantity* FindEditableQuantity(int code);
// Single values, the default set, duplication, interpolation and the
// interval exist only for configurations 0, 1, 2 and 6; the recorder
// configurations 3, 4 and 5 may only delete sets.
bool EditorEditsValues(int conf);

// The value of an editable quantity in a set, as the edit box starts with it.
double EditStartValue(const SetRecord& set, int code);
// The same as text: unrounded, with the locale's decimal separator.
QString EditStartText(const SetRecord& set, int code);
// The sign button: the leading number of the text times -1, as locale text.
QString NegatedEditText(const QString& text);

// Takes the typed text of the edit box into SetBuffer for the quantity of
// the edited column. U, I, f, Pel and U 1..3 are range-checked: outside the
// bounds the range warning names them and nothing is taken (false). For Q
// only the sign counts (0 as positive): phi sum keeps its size and gets that
// sign. An entry whose number is not finite ("1e400", "inf", "NaN") is
// refused with the range warning (for Q with the store's message for a value
// that is not finite); a text without a leading number reads 0.
bool TakeEditEntry(int code, const QString& text);
// After a value was taken: the project is marked modified, the measurement
// duration is brought up to date, the set's derived values are recomputed
// and it is stored (Edit 255) together with the key "Measurement Term".
// It is one action of the user (db::ActionWaitScope): while another program
// holds the file it waits at most once and says so in one message.
void StoreEditedSet();

// The interval box: the leading number, 1 for nothing or a value <= 0, cut
// to whole seconds.
double IntervalFromEntry(const QString& text);
enum class IntervalChange { Refused, Unchanged, Declined, Changed };
// text is written back as the whole seconds taken. Outside 1..60 the range
// warning names 1 and 60 and Interval stays. A new interval marks the project
// modified, becomes Interval and lays every set on the new time grid; while
// the project holds sets the user is asked first, since the measured sets
// are replaced by resampled ones. "Nein" changes nothing and writes the old
// interval back into text (Declined).
IntervalChange TakeIntervalEntry(QString& text);

// The marked block of the value grid: from one marked row to the other, in
// either direction (rows count from 0 for firstVisible), at most maxRows.
struct MarkedBlock {
  int32_t first = 0;   // set number of the topmost marked row
  int32_t length = 0;  // number of marked rows
};
MarkedBlock MarkedBlockFromRows(int32_t firstVisible, int rowA, int rowB, int maxRows);

// The block buttons: 0 duplicate, 1 delete, 2 interpolate. Marks the block
// (CurrentSet, MarkedBlockLength), marks the project modified, runs the
// store's command, which, where values are edited, updates the measurement
// duration with the sets. False for an unknown index or a failed command.
bool RunBlockCommand(int index, const MarkedBlock& block);

// The method of the machine values (0 space vector, 1 power balance): a new
// method recomputes the machine values of every set, stores the key
// "iCalcMethod" with them and marks the project modified. False when the
// method was already in use.
bool ChangeCalcMethod(int method);

// What the page offers in a configuration, with or without sets.
struct EditorControls {
  bool enabled = false;      // the editing controls (EnableF5Controls)
  bool newShown = false;     // "Neu": an empty project that edits values
  bool duplicate = false;    // shown
  bool interpolate = false;  // shown
  bool interval = false;     // label and box shown
  bool editValues = false;   // double-click opens the edit box
};
EditorControls EditorControlsFor(int conf, bool hasSets);
