#pragma once
// The choice of the comparison machine (machine II) from the motor database,
// without its widgets: the search boxes (pole pairs, Pmech [kW], U [V],
// f [Hz]) and what they search for, the motor list's columns, and the check
// and the steps of taking the chosen machine.
#include <QAbstractTableModel>
#include <QPointer>
#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "core/state/MachineData.h"
#include "machine/MotorBrowser.h"
#include "machine/MotorSearch.h"

// The four search boxes, in the order pole pairs, Pmech [kW], U [V], f [Hz].
using MachineSearchBoxes = std::array<QString, 4>;

// A plain decimal number: an optional sign, digits with at most one decimal
// separator ("," or "."), blanks around it allowed; nothing else (no
// exponent, no thousands separator, no unit). nullopt for any other text.
std::optional<double> ParseSearchNumber(const QString& text);

// A box as it stands once the user has left it: a text that is no number at
// all is emptied; a text with a number in a form the search does not take
// (say "5e3") stays, so the search can name the box.
QString SearchBoxAfterLeaving(const QString& text);

// The search of the boxes: the filter (Pmech at most the value for a
// generator project, at least it otherwise), or nullopt after the prompt of
// the first box that is empty or holds no plain number ("Bitte Polpaarzahl
// eingeben", "Bitte Pmech eingeben", "Bitte U eingeben", "Bitte f eingeben").
std::optional<MotorSearchFilter> MachineSearchFromBoxes(const MachineSearchBoxes& boxes);

// The boxes filled from the first machine a search found: pole pairs,
// Pmech in kW rounded to three decimals, U to three, f to two; a missing
// value gives an empty box.
MachineSearchBoxes SearchBoxesFromMachine(const MachineData& m);

// The boxes when the dialog opens, from rec (MachineII while a simulation
// exists, else MachineI): pole pairs when not 0; the measured rms mechanical
// power over the whole run in kW, negative for a generator, rounded to two
// decimals (halves to even); U and f when known. A box without a value keeps
// its text from current.
MachineSearchBoxes SearchBoxesForMachine(const MachineData& rec, const MachineSearchBoxes& current);

// The columns of the motor list, in the dialog's order, by their name in
// table Motor.
const std::vector<QString>& MachineChoiceColumnNames();

// The motor list of the dialog: the rows of a MotorBrowser with the columns
// in the dialog's order and captions (columns the table lacks are left
// out). It follows the browser's refreshes.
class MachineChoiceModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit MachineChoiceModel(MotorBrowser* browser, QObject* parent = nullptr);

  MotorBrowser* Browser() const { return browser_; }
  // The browser's column of a column of this list (-1 outside).
  int SourceColumn(int column) const;
  // The column of this list that shows a table column, -1 when none.
  int ColumnOf(const QString& name) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  void MapColumns();

  QPointer<MotorBrowser> browser_;
  std::vector<int> source_;     // browser column per column
  std::vector<QString> names_;  // table column per column
};

// The row of the motor database with key id, converted as the program holds
// a machine (W, s), read as the machine page reads it (ReadMotorDbRecord);
// nullopt after the warning that the file could not be opened or read, holds
// no such row, or holds a value in a number column that the machine cannot
// take ("Kann Datei nicht lesen!", the path and the reason, which names the
// column and the machine). With partialNoLoad: whether
// the row holds a no-load power without its voltage or frequency (data the
// record leaves out).
std::optional<MachineData> ReadMotorDbMachine(int32_t id, bool* partialNoLoad = nullptr);

// OK of the dialog on the machine with key id (nullopt: no current row, then
// nothing happens and the result is false). A machine without the rated data
// the simulation needs, or whose row has a no-load power without its voltage
// or frequency, is refused with "Bitte wählen Sie eine Maschine von
// der die Nenndaten bekannt sind!" and changes nothing (false). Otherwise:
// MachineII := the machine, bASMSim := True, the machine is stored as row 2
// of the project's table Motor and the project is marked modified (true).
// The caller then runs the simulation (RunChosenSimulation).
bool TakeChosenMachine(std::optional<int32_t> id);

// The simulation of the chosen machine II and its evaluation.
void RunChosenSimulation();
