/*
 * Finds a machine in the motor database and takes it over as machine II of the simulation. The
 * four search boxes are checked and turned into a filter, and MachineChoiceModel shows the
 * browser's rows with a fixed choice and order of columns. TakeChosenMachine reads the chosen
 * record, refuses one with incomplete data, and stores the rest in the shared state and the
 * project. RunChosenSimulation works on that state, so it belongs after a successful
 * TakeChosenMachine.
 */
#include "simulation/MachineChoice.h"

#include <QLocale>
#include <QRegularExpression>

#include "core/Common.h"
#include "core/LangText.h"
#include "core/MessageText.h"
#include "core/ProgramState.h"
#include "machine/MotorBrowser.h"
#include "platform/Database.h"
#include "platform/MessageBoxService.h"
#include "platform/VbRuntime.h"
#include "simulation/Simulation.h"
#include "store/MotorDb.h"

// Accepts a sign and digits with one comma or point as decimal mark, whatever the system's locale:
// " -1,5 " gives -1.5. There are no thousands marks, so "1.000" is 1 and "1.000,5" is refused, as
// are an empty text and "1e3".
std::optional<double> ParseSearchNumber(const QString& text) {
  static const QRegularExpression plain(QStringLiteral("^\\s*([+-]?)(\\d+(?:[.,]\\d*)?|[.,]\\d+)\\s*$"));
  const QRegularExpressionMatch m = plain.match(text);
  if (!m.hasMatch()) return std::nullopt;
  QString number = m.captured(2);
  number.replace(u',', u'.');
  bool ok = false;
  const double v = QLocale::c().toDouble(number, &ok);
  if (!ok) return std::nullopt;
  return m.captured(1) == u"-" ? -v : v;
}

// Gives the text a box keeps when the user leaves it. "1e3" fails the plain form but converts, so
// it stays and MachineSearchFromBoxes prompts for it later; "abc" becomes an empty box.
QString SearchBoxAfterLeaving(const QString& text) {
  if (text.trimmed().isEmpty() || ParseSearchNumber(text)) return text;
  // Other number forms (an exponent, say) stay for the search to refuse;
  // anything else is no number and goes.
  QString c = text.trimmed();
  c.replace(u',', u'.');
  bool ok = false;
  QLocale::c().toDouble(c, &ok);
  return ok ? text : QString();
}

// Needs a number in every box, in the order pole pairs, power in kW, U, f. The first box that is
// empty or no plain number brings up the prompt with its own index and ends the search, so the
// user sees one message at a time.
std::optional<MotorSearchFilter> MachineSearchFromBoxes(const MachineSearchBoxes& boxes) {
  std::array<double, 4> values{};
  for (size_t i = 0; i < boxes.size(); ++i) {
    const std::optional<double> v = ParseSearchNumber(boxes[i]);
    if (!v) {
      ShowMessageBox(LT(u"SearchPrompts", int(i)), MsgButtons::Ok);
      return std::nullopt;
    }
    values[i] = *v;
  }
  MotorSearchFilter f;
  f.poles = values[0];
  f.pmechKw = values[1];
  f.u = values[2];
  f.f = values[3];
  f.generator = SearchForGenerators();
  return f;
}

MachineSearchBoxes SearchBoxesFromMachine(const MachineData& m) {
  // The record holds watts and the box kilowatts: 1500 becomes 1.5. A missing power stays missing
  // instead of turning into 0.
  const std::optional<double> kw = m.Pmech ? std::optional<double>(*m.Pmech / 1000.0) : std::nullopt;
  return {QString::number(m.Polpaarzahl), RoundByFactorText(kw, 1000), RoundByFactorText(m.U, 1000),
          RoundByFactorText(m.f, 100)};
}

// Starts from the current boxes, so a value the record lacks, or a Polpaarzahl of 0, leaves the
// user's entry in place. The power box is always replaced.
MachineSearchBoxes SearchBoxesForMachine(const MachineData& rec, const MachineSearchBoxes& current) {
  MachineSearchBoxes b = current;
  if (rec.Polpaarzahl != 0) b[0] = QString::number(rec.Polpaarzahl);
  // The power the measured sets asked of machine I over the whole run.
  double kw = St().CharacteristicValues[8].Value / 1000.0;
  // The record lends only its sign: a characteristic value of 5500 with a Pmech of -4000 gives
  // -5.5 kW.
  if (rec.Pmech && *rec.Pmech < 0) kw = -kw;
  b[1] = NumberToLocalText(vb::RoundHalfEven(kw, 2));
  if (rec.U) b[2] = NumberToLocalText(*rec.U);
  if (rec.f) b[3] = NumberToLocalText(*rec.f);
  return b;
}

// The order here is the order of the shown columns. The names also serve as keys for the captions
// and for ColumnOf.
const std::vector<QString>& MachineChoiceColumnNames() {
  static const std::vector<QString> names = {
      QStringLiteral("Polpaarzahl"), QStringLiteral("Pmech"),    QStringLiteral("U"),
      QStringLiteral("M"),           QStringLiteral("n"),        QStringLiteral("I"),
      QStringLiteral("f"),           QStringLiteral("cosphi"),   QStringLiteral("eta"),
      QStringLiteral("Hersteller"),  QStringLiteral("Po"),       QStringLiteral("Uo"),
      QStringLiteral("Io"),          QStringLiteral("fo"),       QStringLiteral("Schaltungsart"),
      QStringLiteral("Rs"),          QStringLiteral("Mkipp_Mn"), QStringLiteral("Tth"),
      QStringLiteral("I_CL"),        QStringLiteral("Masse"),    QStringLiteral("Mreib"),
      QStringLiteral("set_ID")};
  return names;
}

MachineChoiceModel::MachineChoiceModel(MotorBrowser* browser, QObject* parent)
    : QAbstractTableModel(parent), browser_(browser) {
  connect(browser, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
  // The columns are mapped between the browser's reset and the end of this model's own, so views
  // that read again find the new mapping.
  connect(browser, &QAbstractItemModel::modelReset, this, [this] {
    MapColumns();
    endResetModel();
  });
  MapColumns();
}

// Keeps source_ and names_ in step: entry c of both belongs to shown column c. If the browser has
// set_ID, Pmech, Polpaarzahl as columns 0 to 2, source_ becomes 2, 1, 0. Names the browser lacks
// are left out, so there can be fewer columns than names.
void MachineChoiceModel::MapColumns() {
  source_.clear();
  names_.clear();
  if (!browser_) return;
  for (const QString& name : MachineChoiceColumnNames())
    for (int c = 0; c < browser_->columnCount(); ++c)
      if (browser_->ColumnName(c).compare(name, Qt::CaseInsensitive) == 0) {
        source_.push_back(c);
        // Stores the spelling of the fixed list, not the browser's, because ColumnOf compares
        // exactly.
        names_.push_back(name);
        break;
      }
}

int MachineChoiceModel::SourceColumn(int column) const {
  return column >= 0 && size_t(column) < source_.size() ? source_[size_t(column)] : -1;
}

int MachineChoiceModel::ColumnOf(const QString& name) const {
  for (size_t c = 0; c < names_.size(); ++c)
    if (names_[c] == name) return int(c);
  return -1;
}

int MachineChoiceModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() || !browser_ ? 0 : browser_->rowCount();
}

int MachineChoiceModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(source_.size());
}

QVariant MachineChoiceModel::data(const QModelIndex& index, int role) const {
  const int c = index.isValid() ? SourceColumn(index.column()) : -1;
  if (c < 0 || !browser_) return {};
  // Only the column is translated; row numbers are the same in both models.
  return browser_->data(browser_->index(index.row(), c), role);
}

QVariant MachineChoiceModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return section + 1;
  if (section < 0 || size_t(section) >= names_.size()) return {};
  const QString caption = LT(u"MachineChoiceColumns", names_[size_t(section)]);
  // A column without a caption in the language texts shows its database name.
  return caption.isEmpty() ? names_[size_t(section)] : caption;
}

// Returns nothing after a warning if the database can't be opened, the read fails or the row is
// missing. partialNoLoad may be null and is written only once the record has been read.
std::optional<MachineData> ReadMotorDbMachine(int32_t id, bool* partialNoLoad) {
  auto d = OpenMotorDbForBrowsing(false);
  if (!d) {
    ShowWarning(LT(u"FileMessages", 3) + QStringLiteral("\r") + St().MotorDbPath);
    return std::nullopt;
  }
  MachineData m;
  bool found = false;
  if (!ReadMotorDbRecord(*d, m, id, &found)) {
    ShowWarning(FileFailureText(5, St().MotorDbPath, d->errorText()));
    return std::nullopt;
  }
  if (!found) {
    // The row is gone since the list was read.
    ShowWarning(FileFailureText(5, St().MotorDbPath, LT(u"MotorDbMessages", u"RowMissing").arg(id)));
    return std::nullopt;
  }
  if (partialNoLoad) {
    // The record drops no-load data without their voltage or frequency; the
    // row itself tells whether it had some.
    auto st = d->prepareUncached(
        QStringLiteral("SELECT 1 FROM \"Motor\" WHERE \"set_ID\" = ? AND \"Po\" IS NOT NULL AND "
                       "(\"Uo\" IS NULL OR \"fo\" IS NULL)"));
    // A row comes back if Po is present while Uo or fo is NULL. If the statement can't be
    // prepared, the flag becomes false.
    if (st) st->bind(1, QVariant(id));
    *partialNoLoad = st && st->next();
  }
  return m;
}

// Returns true only if machine II was replaced. All checks come before the first change, so a
// refusal leaves the previous machine and its evaluation untouched.
bool TakeChosenMachine(std::optional<int32_t> id) {
  if (!id) return false;
  bool partialNoLoad = false;
  const std::optional<MachineData> m = ReadMotorDbMachine(*id, &partialNoLoad);
  if (!m) return false;
  if (partialNoLoad || !HasRatedDataForSimulation(*m)) {
    ShowMessageBox(LT(u"MachineMessages", 57), MsgButtons::Ok);
    return false;
  }
  auto& s = St();
  s.MachineII = *m;
  s.bASMSim = true;
  // The evaluation so far belongs to the previous machine II.
  s.SimEvaluationValid = 0;
  // Row 2 of the project's machines, so that the comparison comes back with
  // the project.
  SaveMotorToProject(s.MachineII, 2);
  s.ProjectFlags.ProjectModified = true;
  return true;
}

void RunChosenSimulation() {
  // The sets must be simulated first, as the evaluation works on the simulated values.
  SimulateAllSets();
  EvaluateSimulatedValues();
}
