#include "store/SimulatedValues.h"

#include <QStringList>

#include "core/LangText.h"
#include "core/ProgramState.h"
#include "platform/Database.h"
#include "platform/PlatformTexts.h"
#include "store/ProjectDb.h"
#include "store/SetAccess.h"
#include "store/StoreShared.h"

using db::ColType;

using namespace store;

namespace {

// The columns after the key, in the order of the table and of the append.
const QStringList& ValueColumns() {
  static const QStringList cols = {"U sum", "f sum", "P sum", "n",  "M",   "Pmech",
                                   "eta",   "Method", "Wp",   "Wp+", "Wp-"};
  return cols;
}

QString SelectAllSql() {
  return QStringLiteral("SELECT * FROM %1").arg(db::QuoteName(kSimulated));
}

// The simulated row of one set joined with its measured row, which gives it
// its time.
const QString& ReadOneSimulatedSql() {
  static const QString sql = QStringLiteral(
      "SELECT * FROM \"SampledValues\" INNER JOIN \"SimulatedValues\" ON SampledValues.\"Set\" = "
      "SimulatedValues.\"Set\" WHERE SampledValues.\"Set\" = ?");
  return sql;
}

bool Failed(QString* error, const QString& text) {
  St().DbErrorText = text;
  if (error) *error = text;
  return false;
}

SimulatedRead SimulatedReadFailure(const QString& text) {
  St().DbErrorText = text;
  ReportStoreFailure(kMsgRead, text);
  return SimulatedRead::Failed;
}

}  // namespace

bool CreateSimulatedTable(QString* error) {
  ProgramState& st = St();
  QStringList defs;
  defs << db::ColumnSql(QStringLiteral("Set"), ColType::Long) +
              QStringLiteral(" CONSTRAINT %1 PRIMARY KEY").arg(db::QuoteName(QStringLiteral("Set")));
  for (const QString& c : ValueColumns())
    defs << db::ColumnSql(c, c == u"Method" ? ColType::Text : ColType::Double);
  st.SqlText = QStringLiteral("CREATE TABLE %1 (%2)")
                   .arg(db::QuoteName(kSimulated), defs.join(QStringLiteral(", ")));
  if (!st.ProjectDb) return Failed(error, NotOpenText());
  if (!st.ProjectDb->execute(st.SqlText)) return Failed(error, st.ProjectDb->errorText());
  if (error) error->clear();
  return true;
}

bool OpenSimulatedRecordset(QString* error) {
  ProgramState& st = St();
  st.SqlText = SelectAllSql();
  if (!st.ProjectDb) return Failed(error, NotOpenText());
  if (!TableExists(kSimulated))
    return Failed(error, PlatformText(PlatformTextId::DbNoTable).arg(kSimulated));
  st.AllSetsRecordset.release();
  st.AllSetsRecordset.open = true;
  st.AllSetsRecordset.source = st.SqlText;
  st.AllSetsRecordset.statement = nullptr;  // rows are added to the table itself
  if (error) error->clear();
  return true;
}

bool AppendSimulatedSet(int32_t setNumber) {
  ProgramState& st = St();
  if (!st.ProjectDb) return WriteFailure(NotOpenText());
  if (!st.AllSetsRecordset.open || st.AllSetsRecordset.source != SelectAllSql())
    return WriteFailure(LT(u"StoreMessages", u"NotOpenForAppend"));
  const SetRecord& rec = st.SimulatedSet;
  // NaN or an infinity would leave a column no reader can take back.
  const QString bad = FirstNonFiniteField(rec, ValueColumns());
  if (!bad.isEmpty()) return WriteFailure(NonFiniteFieldText(bad));
  db::NamedValues row;
  row.append({QStringLiteral("Set"), QVariant(qlonglong(setNumber))});
  for (const QString& c : ValueColumns()) row.append({c, SetFieldValue(rec, c)});
  if (!st.ProjectDb->insertRow(kSimulated, row)) return WriteFailure(st.ProjectDb->errorText());
  return true;
}

SimulatedRead ReadSimulatedSet(int32_t setNumber) {
  ProgramState& st = St();
  st.SqlText = ReadOneSimulatedSql();
  st.OneSetRecordset.release();
  if (!st.ProjectDb) return SimulatedReadFailure(NotOpenText());
  db::Statement* q = st.ProjectDb->prepare(st.SqlText);
  if (!q) return SimulatedReadFailure(st.ProjectDb->errorText());
  st.OneSetRecordset.open = true;
  st.OneSetRecordset.source = st.SqlText;
  st.OneSetRecordset.statement = q;
  q->bind(1, QVariant(qlonglong(setNumber)));
  if (!q->next()) {
    if (!q->ok()) {
      const QString text = q->errorText();
      q->reset();
      return SimulatedReadFailure(text);
    }
    q->reset();
    return SimulatedRead::NoRow;
  }
  // The row is copied out at once; the statement is rewound on every way out
  // so that it holds no read lock on the file afterwards.
  struct Rewind {
    db::Statement* s;
    ~Rewind() { s->reset(); }
  } rewind{q};
  SetRecord& rec = st.SimulatedSet;
  rec = SetRecord{};  // nothing of the set read before stays
  // The names both tables carry are taken from the simulated table; the time
  // comes from the measured set.
  QStringList sources;
  for (const QString& c : ValueColumns())
    sources << (c.endsWith(u" sum") ? QStringLiteral("SimulatedValues.") + c : c);
  QStringList fields = ValueColumns();
  sources << QStringLiteral("SampledValues.t");
  fields << QStringLiteral("t");
  for (int i = 0; i < fields.size(); ++i) {
    const int c = q->columnIndex(sources[i]);
    if (c < 0) return SimulatedReadFailure(LT(u"StoreMessages", u"ColumnMissing").arg(fields[i]));
    QString err;
    if (!SetFieldFromValue(rec, fields[i], q->value(c), &err)) return SimulatedReadFailure(err);
  }
  return SimulatedRead::Read;
}
