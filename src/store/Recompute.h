#pragma once
// Passes that bring the derived values of stored sets up to date after a
// change: of one set in the value editor, of the method or the machine, of
// the sets as a whole. Each writes the sets through the store, which clears
// EvaluationValid.
#include <QStringList>

// The set just edited (SetBuffer, set CurrentSet): power triangle and machine
// values again, Edit 255, stored; the current page is redrawn.
void StoreCurrentSetValues();
// The same, and the project keys named (WriteProjectKeys) in the set's unit
// of work: the set and the keys reach the file together or not at all.
void StoreCurrentSetValues(const QStringList& keys);

// The operating point (n, M, Pmech, eta, Method) of every set again, after a
// change of the method or of the project machine; those sets get Edit 255.
// When the operating point cannot be computed (no machine configuration, no
// usable machine) no set is touched: each keeps its values and its Edit, and
// only EvaluationValid is cleared. Call it with the database closed; nothing
// happens without sets. A set that cannot be read is skipped. A pass whose
// unit of work cannot begin (another program holds the file) writes nothing
// and is reported once; so is the set of StoreCurrentSetValues.
void RecalcMechanicalAllSets();
// The same, and the project keys named (the method, "iCalcMethod") written
// in the pass's unit of work, so that the file's key names the method its
// sets were computed by. A key that cannot be written takes the pass back
// (reported). Without a pass (no sets, nothing computable) no key is
// written here.
void RecalcMechanicalAllSets(const QStringList& keys);

// Integrates the energies of every set again from the stored times (backward
// rectangle rule from t = 0) and stores Wp, Wp+, Wp-, Wq in each set. Call it
// with the database closed. Nothing happens without sets. A set that cannot
// be read is skipped: its number never receives another set's values. A
// pass that cannot begin writes nothing and is reported once.
void RecalcEnergiesAllSets();
