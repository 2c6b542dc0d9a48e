#include "store/MotorDb.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>
#include <cstdint>

#include "computation/MachineModel.h"
#include "core/Common.h"
#include "core/LangText.h"
#include "core/MessageText.h"
#include "core/ProgramState.h"
#include "core/UiBridge.h"
#include "platform/Database.h"
#include "platform/MessageBoxService.h"
#include "platform/PlatformTexts.h"
#include "platform/VbRuntime.h"
#include "store/ProjectDb.h"

namespace {

const QString kMotorTable = QStringLiteral("Motor");
const QString kMotorCR = QStringLiteral("\r");
constexpr int kCannotRead = 5;  // FileMessages "Kann Datei nicht lesen!"

QString MotorDbNotOpenText() { return PlatformText(PlatformTextId::DbNotOpen); }

QVariant Opt(const std::optional<double>& v, double divisor = 1.0) {
  return v ? QVariant(*v / divisor) : QVariant();
}
QVariant Rounded2(const std::optional<double>& v) {
  return v ? QVariant(vb::RoundHalfEven(*v, 2)) : QVariant();
}
QVariant OptText(const std::optional<QString>& v) { return v ? QVariant(*v) : QVariant(); }

std::optional<double> ToOpt(const QVariant& v, double factor = 1.0) {
  if (v.isNull() || !v.isValid()) return std::nullopt;
  return v.toDouble() * factor;
}
std::optional<QString> ToOptText(const QVariant& v) {
  if (v.isNull() || !v.isValid()) return std::nullopt;
  return v.toString();
}

// The record's values as the table holds them, in the order they are written.
db::NamedValues TableValues(const MachineData& rec) {
  return {
      {QStringLiteral("Polpaarzahl"), QVariant(static_cast<int>(rec.Polpaarzahl))},
      {QStringLiteral("Pmech"), Opt(rec.Pmech, 1000.0)},
      {QStringLiteral("U"), Opt(rec.U)},
      {QStringLiteral("M"), Rounded2(rec.M)},
      {QStringLiteral("n"), Opt(rec.n)},
      {QStringLiteral("I"), Opt(rec.I)},
      {QStringLiteral("f"), Opt(rec.f)},
      {QStringLiteral("cosphi"), Opt(rec.cosphi)},
      {QStringLiteral("eta"), Rounded2(rec.eta)},
      {QStringLiteral("Hersteller"), QVariant(rec.Hersteller)},
      {QStringLiteral("Po"), Opt(rec.Po, 1000.0)},
      {QStringLiteral("Uo"), Opt(rec.Uo)},
      {QStringLiteral("Io"), Opt(rec.Io)},
      {QStringLiteral("fo"), Opt(rec.fo)},
      {QStringLiteral("Schaltungsart"), OptText(rec.Schaltungsart)},
      {QStringLiteral("Rs"), Opt(rec.Rs)},
      {QStringLiteral("Mkipp_Mn"), Opt(rec.Mkipp_Mn)},
      {QStringLiteral("Tth"), Opt(rec.Tth, 60.0)},
      {QStringLiteral("I_CL"), OptText(rec.I_CL)},
      {QStringLiteral("Masse"), Opt(rec.Masse)},
      {QStringLiteral("Mreib"), QVariant(static_cast<int>(vb::Flag(rec.Mreib)))},
  };
}

enum class FindResult { Found, NotFound, Failed };

FindResult FindRow(db::Database* db, MachineData& rec, bool excludeSelf,
                   std::optional<int32_t> id, QString* error) {
  if (!db || !db->isOpen()) {
    *error = MotorDbNotOpenText();
    return FindResult::Failed;
  }
  const db::NamedValues all = TableValues(rec);
  auto valueOf = [&all](const char* name) {
    for (const auto& [col, v] : all)
      if (col == QLatin1String(name)) return v;
    return QVariant();
  };
  // Search order of the columns; Mreib compares as a Yes/No value.
  const char* order[] = {"Polpaarzahl", "Hersteller", "Pmech", "U", "n", "I", "f", "M", "eta", "cosphi",
                         "Po", "Uo", "Io", "fo", "Rs", "Mkipp_Mn", "Tth", "Masse", "Schaltungsart",
                         "I_CL"};
  QStringList conds;
  QVariantList params;
  for (const char* name : order) {
    const QVariant v = valueOf(name);
    const QString col = db::QuoteName(QString::fromLatin1(name));
    if (v.isNull()) {
      conds << col + QStringLiteral(" IS NULL");
    } else {
      conds << col + QStringLiteral(" = ?");
      params << v;
    }
  }
  conds << QStringLiteral("(\"Mreib\" <> 0) = ?");
  params << QVariant(rec.Mreib ? 1 : 0);
  if (excludeSelf) {
    if (rec.set_ID) {
      conds << QStringLiteral("\"set_ID\" <> ?");
      params << QVariant(*rec.set_ID);
    }
  } else if (id) {
    conds << QStringLiteral("\"set_ID\" = ?");
    params << QVariant(*id);
  }
  // Without a key condition the key found names the row from now on: only a
  // key that names that row alone will do.
  const bool keyed = excludeSelf || id;
  MotorKeyRule rule;
  if (!keyed && !rule.Read(*db)) {
    *error = db->errorText();
    return FindResult::Failed;
  }
  const QString sql = QStringLiteral("SELECT \"set_ID\" FROM %1 WHERE %2 ORDER BY \"set_ID\"")
                          .arg(db::QuoteName(kMotorTable), conds.join(QStringLiteral(" AND ")));
  auto st = db->prepareUncached(sql);
  if (!st) {
    *error = db->errorText();
    return FindResult::Failed;
  }
  for (int i = 0; i < params.size(); ++i) st->bind(i + 1, params[i]);
  bool found = false;
  std::optional<int32_t> key;
  while (!found && st->next()) {
    key = keyed ? std::nullopt : rule.Key(st->value(0));
    found = keyed || key;
  }
  if (!st->ok()) {
    *error = st->errorText();
    return FindResult::Failed;
  }
  if (!keyed) rec.set_ID = key;
  return found ? FindResult::Found : FindResult::NotFound;
}

// The column definitions of the motor database's table Motor, for creating
// the same table in a project.
bool MotorTableDefinition(db::Database& db, QStringList* defs) {
  auto st = db.prepareUncached(QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?)"));
  if (!st) return false;
  st->bind(1, kMotorTable);
  static const QRegularExpression plainType(QStringLiteral("^[A-Za-z0-9_ (),]*$"));
  while (st->next()) {
    const QString name = st->value(0).toString();
    const QString declared = st->value(1).toString();
    const db::ColType kind = db::TypeFromDeclared(declared);
    QString def;
    if (kind != db::ColType::Unknown)
      def = db::ColumnSql(name, kind);
    else
      def = db::QuoteName(name) +
            (plainType.match(declared).hasMatch() && !declared.isEmpty() ? u' ' + declared : QString());
    if (st->value(2).toInt() == 1) def += QStringLiteral(" PRIMARY KEY");
    defs->append(def);
  }
  if (!st->ok()) return false;
  if (defs->isEmpty()) {
    db.setError(LT(u"MotorDbMessages", u"NoTable"));
    return false;
  }
  return true;
}

void ClearUseOfSlot(int slot) {
  if (slot == 1) St().MachineUsable = false;
  if (slot == 2) St().bASMSim = false;
}

// The motor database's own fault, shown with its path: the open project is
// not concerned.
void ReportMotorDbFault(const QString& reason) {
  ShowWarning(FileFailureText(kCannotRead, St().MotorDbPath, reason));
}

}  // namespace

const QStringList& MotorColumns() {
  static const QStringList columns = {QStringLiteral("set_ID"),      QStringLiteral("Hersteller"),
                                      QStringLiteral("Polpaarzahl"), QStringLiteral("Pmech"),
                                      QStringLiteral("U"),           QStringLiteral("M"),
                                      QStringLiteral("n"),           QStringLiteral("I"),
                                      QStringLiteral("f"),           QStringLiteral("cosphi"),
                                      QStringLiteral("eta"),         QStringLiteral("Po"),
                                      QStringLiteral("Uo"),          QStringLiteral("Io"),
                                      QStringLiteral("fo"),          QStringLiteral("Schaltungsart"),
                                      QStringLiteral("Rs"),          QStringLiteral("Mkipp_Mn"),
                                      QStringLiteral("Tth"),         QStringLiteral("I_CL"),
                                      QStringLiteral("Masse"),       QStringLiteral("Mreib")};
  return columns;
}

QString MotorTableFault(db::Database& db) {
  auto st = db.prepareUncached(QStringLiteral("SELECT name FROM pragma_table_info(?)"));
  if (!st) return db.errorText();
  st->bind(1, kMotorTable);
  QStringList present;
  while (st->next()) present << st->value(0).toString();
  if (!st->ok()) return st->errorText();
  if (present.isEmpty()) return LT(u"MotorDbMessages", u"NoTable");
  for (const QString& column : MotorColumns())
    if (!present.contains(column, Qt::CaseInsensitive))
      return LT(u"MotorDbMessages", u"ColumnMissing").arg(column);
  return {};
}

std::optional<int32_t> UsableMotorKey(const QVariant& value) {
  const int type = value.typeId();
  if (value.isNull() ||
      (type != QMetaType::LongLong && type != QMetaType::Int && type != QMetaType::ULongLong))
    return std::nullopt;
  bool ok = false;
  const qlonglong k = value.toLongLong(&ok);
  if (!ok || k < INT32_MIN || k > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(k);
}

bool MotorKeyRule::Read(db::Database& db) {
  read_ = false;
  repeated_.clear();
  // The engine's own equality groups the keys, as it finds a row by its key.
  auto st = db.prepareUncached(QStringLiteral("SELECT \"set_ID\" FROM %1 WHERE \"set_ID\" IS NOT NULL "
                                              "GROUP BY \"set_ID\" HAVING COUNT(*) > 1")
                                   .arg(db::QuoteName(kMotorTable)));
  if (!st) return false;
  while (st->next()) {
    const QVariant v = st->value(0);
    if (v.typeId() == QMetaType::LongLong) {
      repeated_.append(v.toLongLong());
    } else if (v.typeId() == QMetaType::Double) {
      // 7.0 beside 7: the whole number is taken twice as well.
      const double d = v.toDouble();
      if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) <= 2147483648.0) repeated_.append(qint64(d));
    }
  }
  if (!st->ok()) {
    db.setError(st->errorText());
    return false;
  }
  read_ = true;
  return true;
}

std::optional<int32_t> MotorKeyRule::Key(const QVariant& value) const {
  if (!read_) return std::nullopt;
  const std::optional<int32_t> key = UsableMotorKey(value);
  if (key && repeated_.contains(qint64(*key))) return std::nullopt;
  return key;
}

// ---- the motor database file ------------------------------------------------

bool CheckMotorDbPath() {
  auto& st = St();
  st.OperationFailed = false;
  const QFileInfo info(st.MotorDbPath);
  if (st.MotorDbPath.isEmpty() || !info.exists() || !info.isFile()) {
    // A plain warning: the open project's title stays as it is.
    ShowWarning(LT(u"FileMessages", 9) + kMotorCR + st.MotorDbPath);
    // Only a switch to a compatible database lets the caller go on.
    st.OperationFailed = !Ui().OfferMotorDbSwitch();
  }
  return !st.OperationFailed;
}

bool OpenMotorDb() {
  auto& st = St();
  // Not from a turn of the window while a commit's call to the disk runs
  // beside it: the connection it would replace may be the committing one.
  if (db::StoreHeldByDiskCall(nullptr)) return false;
  CloseMotorDb();
  if (!CheckMotorDbPath()) return false;
  QString err;
  auto opened = db::Database::open(st.MotorDbPath, db::Database::Mode::ReadWrite, &err);
  if (!opened) {
    ShowWarning(FileFailureText(3, st.MotorDbPath, err));
    return false;
  }
  // Every column the program reads must be there: a machine read without
  // some of them would lose its data without a word.
  const QString fault = MotorTableFault(*opened);
  if (!fault.isEmpty()) {
    opened->close();
    ReportMotorDbFault(fault);
    return false;
  }
  st.MotorDb = std::move(opened);
  return true;
}

void CloseMotorDb() {
  auto& st = St();
  if (db::StoreHeldByDiskCall(nullptr)) return;
  if (st.MotorDb) st.MotorDb->close();
  st.MotorDb.reset();
}

std::unique_ptr<db::Database> OpenMotorDbForBrowsing(bool writable) {
  return db::Database::open(St().MotorDbPath,
                            writable ? db::Database::Mode::ReadWrite : db::Database::Mode::ReadOnly);
}

bool IsMotorDbFile(const QString& path) {
  auto d = db::Database::open(path, db::Database::Mode::ReadOnly);
  if (!d || !d->tableExists(kMotorTable)) return false;
  for (const char* t : {"Overview", "SampledValues", "Settings"})
    if (d->tableExists(QString::fromLatin1(t))) return false;
  if (!MotorTableFault(*d).isEmpty()) return false;
  // Read as the machine page reads it: every column, in the browse order.
  QStringList columns;
  for (const QString& c : MotorColumns()) columns << db::QuoteName(c);
  auto st = d->prepareUncached(QStringLiteral("SELECT %1 FROM %2 ORDER BY \"Polpaarzahl\", \"U\", \"Pmech\", "
                                              "\"M\", \"n\", \"I\", \"eta\", \"Hersteller\"")
                                   .arg(columns.join(QStringLiteral(", ")), db::QuoteName(kMotorTable)));
  MotorKeyRule rule;
  if (!st || !rule.Read(*d)) return false;
  bool usableRow = false;
  while (st->next()) {
    const QVariantList row = st->row();
    if (!row.isEmpty() && rule.Key(row.first())) usableRow = true;
  }
  return st->ok() && usableRow;
}

namespace {
// The check of the file in use before its first write, run once per path.
bool MotorDbCompatibleOnce() {
  auto& st = St();
  if (!st.MotorDbPath.isEmpty() && st.MotorDbWriteChecked == st.MotorDbPath) return true;
  if (!IsMotorDbFile(st.MotorDbPath)) return false;
  st.MotorDbWriteChecked = st.MotorDbPath;
  return true;
}
}  // namespace

bool MotorDbWriteAllowed() {
  if (MotorDbCompatibleOnce()) return true;
  ShowWarning(LT(u"MachineMessages", 51));
  return false;
}

// ---- rows ----------------------------------------------------------------------

namespace {

// The columns of a machine that hold numbers, in the table's order, with what
// the record takes from them.
enum class NumberKind { Number, Whole, YesNo };
struct NumberColumn {
  const char* name;
  NumberKind kind;
  double factor;  // table unit -> record unit
};
constexpr NumberColumn kNumberColumns[] = {
    {"Polpaarzahl", NumberKind::Whole, 1}, {"Pmech", NumberKind::Number, 1000},
    {"U", NumberKind::Number, 1},          {"M", NumberKind::Number, 1},
    {"n", NumberKind::Number, 1},          {"I", NumberKind::Number, 1},
    {"f", NumberKind::Number, 1},          {"cosphi", NumberKind::Number, 1},
    {"eta", NumberKind::Number, 1},        {"Po", NumberKind::Number, 1000},
    {"Uo", NumberKind::Number, 1},         {"Io", NumberKind::Number, 1},
    {"fo", NumberKind::Number, 1},         {"Rs", NumberKind::Number, 1},
    {"Mkipp_Mn", NumberKind::Number, 1},   {"Tth", NumberKind::Number, 60},
    {"Masse", NumberKind::Number, 1},      {"Mreib", NumberKind::YesNo, 1},
};

// Can the record take the value of the column as what it is? A missing value
// can; a text or a blob cannot, nor a number that is not finite once in the
// record's unit, a pole pair count that is no whole number, or a Yes/No
// other than 0, 1 and -1.
bool NumberFits(const QVariant& v, const NumberColumn& c) {
  if (v.isNull() || !v.isValid()) return true;
  double d = 0;
  if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
    d = double(v.toLongLong());
  else if (v.typeId() == QMetaType::Double)
    d = v.toDouble();
  else
    return false;
  if (!std::isfinite(d * c.factor)) return false;
  switch (c.kind) {
    case NumberKind::Whole:
      return std::floor(d) == d;
    case NumberKind::YesNo:
      return d == 0 || d == 1 || d == -1;
    default:
      return true;
  }
}

bool ReadRow(db::Database& db, MachineData& rec, int32_t id, bool* found, bool checkNumbers) {
  if (found) *found = false;
  auto st = db.prepareUncached(
      QStringLiteral("SELECT * FROM %1 WHERE \"set_ID\" = ?").arg(db::QuoteName(kMotorTable)));
  if (!st) return false;
  for (const QString& column : MotorColumns())
    if (st->columnIndex(column) < 0) {
      db.setError(LT(u"MotorDbMessages", u"ColumnMissing").arg(column));
      return false;
    }
  st->bind(1, QVariant(id));
  if (!st->next()) return st->ok();
  auto v = [&st](const char* name) { return st->value(QString::fromLatin1(name)); };
  // A text longer than the program keeps could be stored nowhere else.
  for (const char* name : {"Hersteller", "Schaltungsart", "I_CL"}) {
    const QVariant t = v(name);
    if (t.typeId() == QMetaType::QString && t.toString().size() > db::MaxTextLength) {
      db.setError(LT(u"MotorDbMessages", u"TextTooLong")
                      .arg(QString::fromLatin1(name))
                      .arg(t.toString().size())
                      .arg(db::MaxTextLength));
      return false;
    }
  }
  if (checkNumbers) {
    for (const NumberColumn& c : kNumberColumns)
      if (!NumberFits(v(c.name), c)) {
        db.setError(LT(u"MotorDbMessages", u"BadValue")
                        .arg(QString::fromLatin1(c.name), v("Hersteller").toString(), QString::number(id)));
        return false;
      }
  }
  if (found) *found = true;
  // The row was found by its key, so the key is id.
  rec.set_ID = id;
  rec.Hersteller = v("Hersteller").toString();
  // A pole pair count kept as a real number is taken to the nearest whole
  // number as every 16-bit conversion rounds, a half to the even neighbour
  // (2.5 -> 2, 3.5 -> 4). Pole pairs outside what a 16-bit field holds count
  // as not given.
  const QVariant ppzValue = v("Polpaarzahl");
  const double ppz = ppzValue.typeId() == QMetaType::Double ? vb::RoundHalfEven(ppzValue.toDouble())
                                                            : double(ppzValue.toLongLong());
  rec.Polpaarzahl = ppz >= 0 && ppz <= 32767 ? static_cast<int16_t>(ppz) : int16_t{0};
  rec.Pmech = ToOpt(v("Pmech"), 1000.0);
  rec.U = ToOpt(v("U"));
  rec.M = ToOpt(v("M"));
  rec.n = ToOpt(v("n"));
  rec.I = ToOpt(v("I"));
  rec.f = ToOpt(v("f"));
  rec.cosphi = ToOpt(v("cosphi"));
  rec.eta = ToOpt(v("eta"));
  rec.Po = ToOpt(v("Po"), 1000.0);
  rec.Uo = ToOpt(v("Uo"));
  rec.Io = ToOpt(v("Io"));
  rec.fo = ToOpt(v("fo"));
  rec.Schaltungsart = ToOptText(v("Schaltungsart"));
  rec.Rs = ToOpt(v("Rs"));
  rec.Mkipp_Mn = ToOpt(v("Mkipp_Mn"));
  rec.Tth = ToOpt(v("Tth"), 60.0);
  rec.I_CL = ToOptText(v("I_CL"));
  rec.Masse = ToOpt(v("Masse"));
  rec.Mreib = v("Mreib").toInt() != 0;
  // A row may hold what the data fields never accept.
  TidyMachineRecord(rec);
  return true;
}

}  // namespace

bool ReadMotorRecord(db::Database& db, MachineData& rec, int32_t id, bool* found) {
  return ReadRow(db, rec, id, found, false);
}

bool ReadMotorDbRecord(db::Database& db, MachineData& rec, int32_t id, bool* found) {
  return ReadRow(db, rec, id, found, true);
}

int32_t LowestFreeMotorKey(db::Database& db) {
  auto st = db.prepareUncached(
      QStringLiteral("SELECT 1 FROM %1 WHERE \"set_ID\" = ?").arg(db::QuoteName(kMotorTable)));
  if (!st) return 0;
  for (int32_t k = 1; k > 0; ++k) {
    st->reset();
    st->bind(1, QVariant(k));
    if (!st->next()) return st->ok() ? k : 0;
  }
  return 0;
}

bool WriteMotorRecord(db::Database& db, MachineData& rec, bool isNew, std::optional<int32_t> id) {
  if (&db == St().MotorDb.get() && !MotorDbCompatibleOnce()) {
    db.setError(LT(u"MachineMessages", 51));
    return false;
  }
  db::NamedValues values = TableValues(rec);
  // The free key and the row written under it, as one unit: no other
  // program takes the key in between, and a unit that cannot begin writes
  // nothing.
  db::Transaction unit(db);
  if (!unit.active()) return false;
  if (isNew) {
    int32_t key;
    if (id) {
      key = *id;
    } else {
      key = LowestFreeMotorKey(db);
      if (key == 0) return false;
    }
    values.prepend({QStringLiteral("set_ID"), QVariant(key)});
    if (!db.insertRow(kMotorTable, values) || !unit.commit()) return false;
    if (!id) rec.set_ID = key;
    return true;
  }
  if (!rec.set_ID) {
    db.setError(LT(u"MotorDbMessages", u"NoRowKey"));
    return false;
  }
  return db.updateRow(kMotorTable, values, QStringLiteral("set_ID"), QVariant(*rec.set_ID)) && unit.commit();
}

bool DeleteMotorRecord() {
  if (!OpenMotorDb()) return false;
  if (!MotorDbWriteAllowed()) {
    CloseMotorDb();
    return false;
  }
  const auto& key = St().MachineI.set_ID;
  const bool ok = St().MotorDb->execute(
      QStringLiteral("DELETE FROM %1 WHERE \"set_ID\" = ?").arg(db::QuoteName(kMotorTable)),
      {key ? QVariant(*key) : QVariant()});
  CloseMotorDb();
  return ok;
}

bool FindMotorRecord(db::Database* db, MachineData& rec, bool excludeSelf, std::optional<int32_t> id) {
  QString err;
  const FindResult r = FindRow(db, rec, excludeSelf, id, &err);
  if (r == FindResult::Failed) {
    // A plain warning with the file and the engine's reason; the open
    // project's title stays as it is.
    ShowWarning(FileFailureText(kCannotRead, db ? db->path() : St().MotorDbPath, err));
    return false;
  }
  return r == FindResult::Found;
}

QList<int32_t> MotorKeysInBrowseOrder(db::Database& db) {
  QList<int32_t> keys;
  auto st = db.prepareUncached(
      QStringLiteral("SELECT \"set_ID\" FROM %1 ORDER BY \"Polpaarzahl\", \"U\", \"Pmech\", \"M\", "
                     "\"n\", \"I\", \"eta\", \"Hersteller\"")
          .arg(db::QuoteName(kMotorTable)));
  MotorKeyRule rule;
  if (!st || !rule.Read(db)) return keys;
  while (st->next())
    if (const std::optional<int32_t> key = rule.Key(st->value(0))) keys.append(*key);
  return keys;
}

// ---- project machines ---------------------------------------------------------

void EnsureMotorInDb(MachineData& rec, int slot) {
  auto& st = St();
  if (!st.ProjectMachinePresent) return;
  if (!OpenMotorDb()) {
    // Already reported; the machine cannot be looked up or added.
    ClearUseOfSlot(slot);
    return;
  }
  QString err;
  const FindResult r = FindRow(st.MotorDb.get(), rec, false, std::nullopt, &err);
  if (r == FindResult::NotFound) {
    const QString text = QStringLiteral("'") + rec.Hersteller + QStringLiteral("'") + kMotorCR + kMotorCR +
                         LT(u"MotorDbMessages", 0);
    if (ShowMessageBox(text, MsgButtons::YesNo) == MsgResult::Yes) {
      if (!MotorDbWriteAllowed()) {
        // Refused with the compatibility warning: the machine stays out.
        ClearUseOfSlot(slot);
      } else if (!WriteMotorRecord(*st.MotorDb, rec, true)) {
        // The user must learn that the machine was not stored.
        ShowWarning(FileFailureText(4, st.MotorDbPath, st.MotorDb->errorText()));
        ClearUseOfSlot(slot);
      }
    } else {
      ClearUseOfSlot(slot);
    }
  } else if (r == FindResult::Failed) {
    // The search could not run: the user learns why, as from FindMotorRecord.
    ShowWarning(FileFailureText(kCannotRead, st.MotorDbPath, err));
    ClearUseOfSlot(slot);
  }
  CloseMotorDb();
}

bool SaveMotorToProject(const MachineData& rec, int slot) {
  auto& st = St();
  if (!OpenProjectDbChecked()) return false;
  db::Database& pdb = *st.ProjectDb;
  auto fail = [](const QString& err) {
    ReportStoreFailure(4, err);
    CloseProjectDbChecked();
    return false;
  };
  // The project's table, when it has none yet, takes the columns of the
  // motor database's table; it is made in the unit that writes the row.
  const bool haveTable = TableExists(kMotorTable);
  QStringList defs;
  MachineData copy = rec;
  bool needed = true;  // the project has no row equal to rec
  if (!haveTable) {
    if (!OpenMotorDb()) {
      CloseProjectDbChecked();
      return false;
    }
    const bool haveDefs = MotorTableDefinition(*st.MotorDb, &defs);
    const QString motorErr = st.MotorDb->errorText();
    CloseMotorDb();
    if (!haveDefs) {
      // The motor database could not be read, not the project written.
      ReportMotorDbFault(motorErr);
      CloseProjectDbChecked();
      return false;
    }
  } else {
    QString err;
    const FindResult same = FindRow(&pdb, copy, false, slot, &err);
    if (same == FindResult::Failed) return fail(err);
    needed = same == FindResult::NotFound;
  }
  bool wrote = false;
  if (needed) {
    QString writeErr;
    {
      // The table, the old row out and the new row in, as one unit: a failed
      // write keeps the file as it was.
      db::Transaction tr(pdb);
      wrote = tr.active() &&
              (haveTable || pdb.execute(QStringLiteral("CREATE TABLE %1 (%2)")
                                            .arg(db::QuoteName(kMotorTable), defs.join(QStringLiteral(", "))))) &&
              pdb.execute(QStringLiteral("DELETE FROM %1 WHERE \"set_ID\" = ?").arg(db::QuoteName(kMotorTable)),
                          {QVariant(slot)}) &&
              WriteMotorRecord(pdb, copy, true, slot) && tr.commit();
      if (!wrote) writeErr = pdb.errorText();
    }  // an unfinished unit is rolled back here, before the database is closed
    if (!wrote) return fail(writeErr);
  }
  st.ProjectMachinePresent = true;
  CloseProjectDbChecked();
  return wrote;
}

bool MachineNumbersStorable(const MachineData& rec) {
  for (const auto& [column, value] : TableValues(rec))
    if (value.typeId() == QMetaType::Double && !std::isfinite(value.toDouble())) return false;
  return true;
}

bool LoadProjectMotor() {
  auto& st = St();
  if (!st.ProjectDb) return false;
  db::Database& pdb = *st.ProjectDb;
  if (TableExists(kMotorTable) && (st.iNetConfIndex == 2 || st.iNetConfIndex == 5)) {
    if (!ReadMotorRecord(pdb, st.MachineI, 1)) return false;
    if (st.MachineI.set_ID) {
      st.ProjectMachinePresent = true;
      EnsureMotorInDb(st.MachineI, 1);
      ShowAsmError(ComputeAsmModel());
    } else {
      st.MachineUsable = false;
    }
    // Machine II is the project's own: a project without row 2 has none, and
    // must not take over the one of a project opened before.
    MachineData second;
    if (!ReadMotorRecord(pdb, second, 2)) return false;
    st.MachineII = second;
    if (st.MachineII.set_ID)
      EnsureMotorInDb(st.MachineII, 2);
    else
      st.bASMSim = false;
  } else {
    st.MachineUsable = false;
    st.bASMSim = false;
    st.MachineII = MachineData();
  }
  return true;
}
