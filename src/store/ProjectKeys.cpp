#include "store/ProjectKeys.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <filesystem>
#include <functional>
#include <vector>

#include "core/ColumnOrder.h"
#include "core/Common.h"
#include "core/FileCopy.h"
#include "core/LangText.h"
#include "core/MessageText.h"
#include "core/PageModel.h"
#include "core/ProgramState.h"
#include "core/Start.h"
#include "core/TimeSchedule.h"
#include "core/UiBridge.h"
#include "core/WaitCursor.h"
#include "platform/DatabaseFiles.h"
#include "store/MotorDb.h"
#include "store/ProjectDb.h"
#include "store/StoreInternal.h"

namespace {

constexpr int kFileCannotOpen = 3;  // FileMessages "Kann Datei nicht öffnen!"

const QString kOverview = QStringLiteral("Overview");
const QString kSettings = QStringLiteral("Settings");

bool KeyFail(const QString& text) {
  StoreOwn().DbErrorText = text;
  return false;
}

QString ColumnOf(KeyType type) {
  switch (type) {
    case KeyType::Double: return QStringLiteral("Decimal");
    case KeyType::Date: return QStringLiteral("Time");
    case KeyType::Text: return QStringLiteral("Text");
    default: return QStringLiteral("Number");
  }
}

bool KnownType(KeyType t) {
  switch (t) {
    case KeyType::Integer:
    case KeyType::Long:
    case KeyType::Double:
    case KeyType::Date:
    case KeyType::Text:
    case KeyType::Flag: return true;
  }
  return false;
}

QString NoKeyValueText(const QString& key) {
  return LT(u"StoreMessages", u"KeyNull").arg(key);
}

// With unusable given, a double key whose row holds no value, NaN or an
// infinity is no failure: *unusable is set and the variable keeps its value.
bool ReadKey(db::Database& d, const QString& table, const QString& key, KeyType type, KeyValues& v,
             bool* unusable = nullptr) {
  const QString column = ColumnOf(type);
  St().SqlText = QStringLiteral("SELECT %1 FROM %2 WHERE \"Name\" = ?")
                     .arg(db::QuoteName(column), db::QuoteName(table));
  db::Statement* q = d.prepare(St().SqlText);
  if (!q) return KeyFail(d.errorText());
  q->bind(1, key);
  if (!q->next()) {
    if (!q->ok()) return KeyFail(q->errorText());
    q->reset();
    return true;  // no row: the variable keeps its value
  }
  const QVariant value = q->value(0);
  q->reset();
  if (type == KeyType::Text) {
    v.text = value.isNull() ? QString() : value.toString();
    return true;
  }
  if (type == KeyType::Date) {
    // A date whatever the column's declared type (other tools declare it
    // TEXT); an unset date is stored empty and reads as 0.
    v.date = db::FromStorage(db::ColType::DateTime, value).toDouble();
    return true;
  }
  // NaN written by another program comes back as an empty column.
  const bool lenient = unusable && type == KeyType::Double;
  if (value.isNull()) {
    if (!lenient) return KeyFail(NoKeyValueText(key));
    *unusable = true;
    return true;
  }
  bool ok = false;
  const double x = value.toDouble(&ok);
  if (ok && !std::isfinite(x) && lenient) {
    *unusable = true;
    return true;
  }
  if (!ok || !std::isfinite(x)) return KeyFail(LT(u"StoreMessages", u"KeyType").arg(key));
  switch (type) {
    case KeyType::Integer: {
      const double whole = std::floor(x);
      if (whole < -32768 || whole > 32767) return KeyFail(LT(u"StoreMessages", u"KeyOverflow").arg(key));
      v.integer = static_cast<int16_t>(whole);
      break;
    }
    case KeyType::Long: {
      const double r = vb::RoundHalfEven(x);
      if (r < -2147483648.0 || r > 2147483647.0) return KeyFail(LT(u"StoreMessages", u"KeyOverflow").arg(key));
      v.lng = static_cast<int32_t>(r);
      break;
    }
    case KeyType::Double: v.dbl = x; break;
    case KeyType::Flag: v.flag = x != 0; break;
    default: break;
  }
  return true;
}

bool WriteKey(db::Database& d, const QString& table, const QString& key, KeyType type, const KeyValues& v) {
  if (!KnownType(type)) {
    // A key of another type is stored with its name only.
    St().SqlText = QStringLiteral("INSERT OR IGNORE INTO %1 (\"Name\") VALUES (?)").arg(db::QuoteName(table));
    db::Statement* s = d.prepare(St().SqlText);
    if (!s || !s->bindAll({key}) || !s->exec()) return KeyFail(d.errorText());
    return true;
  }
  QVariant value;
  switch (type) {
    case KeyType::Integer: value = int(v.integer); break;
    case KeyType::Long: value = v.lng; break;
    case KeyType::Double:
      // Named here: the engine's own message would not say which key.
      if (!std::isfinite(v.dbl)) return KeyFail(LT(u"StoreMessages", u"KeyNotFinite").arg(key));
      value = v.dbl;
      break;
    case KeyType::Date: {
      // Stored in its text form, so a Time column declared TEXT keeps a date.
      QString error;
      if (!db::ToStorage(db::ColType::DateTime, v.date, &value, &error)) return KeyFail(error);
      break;
    }
    case KeyType::Text: value = v.text; break;
    case KeyType::Flag: value = int(v.flag ? -1 : 0); break;
  }
  const QString column = db::QuoteName(ColumnOf(type));
  St().SqlText = QStringLiteral("UPDATE %1 SET %2 = ? WHERE \"Name\" = ?").arg(db::QuoteName(table), column);
  db::Statement* up = d.prepare(St().SqlText);
  if (!up) return KeyFail(d.errorText());
  if (!up->bindAll({value, key}) || !up->exec()) return KeyFail(up->errorText());
  if (up->changes() > 0) return true;
  St().SqlText = QStringLiteral("INSERT INTO %1 (\"Name\", %2) VALUES (?, ?)").arg(db::QuoteName(table), column);
  db::Statement* in = d.prepare(St().SqlText);
  if (!in) return KeyFail(d.errorText());
  if (!in->bindAll({key, value}) || !in->exec()) return KeyFail(in->errorText());
  return true;
}

// One key of the fixed list: where it lives and the variable behind it.
struct KeyDef {
  QString table;
  QString key;
  KeyType type;
  std::function<void(KeyValues&)> get;        // variable -> values
  std::function<void(const KeyValues&)> set;  // values -> variable
  // An interval: a stored 0, negative value, NaN or infinity (or none at
  // all in its row) is not taken; the variable keeps its default.
  bool interval = false;
};

KeyDef TextKey(const QString& table, const QString& key, QString* var) {
  return {table, key, KeyType::Text, [var](KeyValues& v) { v.text = *var; },
          [var](const KeyValues& v) { *var = v.text; }};
}
KeyDef DateKey(const QString& table, const QString& key, vb::Date* var) {
  return {table, key, KeyType::Date, [var](KeyValues& v) { v.date = *var; },
          [var](const KeyValues& v) { *var = v.date; }};
}
KeyDef DoubleKey(const QString& key, double* var, const QString& table = kSettings) {
  return {table, key, KeyType::Double, [var](KeyValues& v) { v.dbl = *var; },
          [var](const KeyValues& v) { *var = v.dbl; }};
}
KeyDef LongKey(const QString& key, int32_t* var) {
  return {kSettings, key, KeyType::Long, [var](KeyValues& v) { v.lng = *var; },
          [var](const KeyValues& v) { *var = v.lng; }};
}
KeyDef IntegerKey(const QString& key, int16_t* var) {
  return {kSettings, key, KeyType::Integer, [var](KeyValues& v) { v.integer = *var; },
          [var](const KeyValues& v) { *var = v.integer; }};
}
KeyDef FlagKey(const QString& key, bool* var) {
  return {kSettings, key, KeyType::Flag, [var](KeyValues& v) { v.flag = *var; },
          [var](const KeyValues& v) { *var = v.flag; }};
}

QString Indexed(const char* family, int i) { return QString::fromLatin1(family) + u' ' + QString::number(i); }

std::vector<KeyDef> MeasurementKeys() {
  ProgramState& s = St();
  return {DateKey(kOverview, QStringLiteral("Measurement Begin"), &s.ProjectFileInfo.MeasureStart),
          DateKey(kOverview, QStringLiteral("Measurement End"), &s.ProjectFileInfo.MeasureEnd),
          TextKey(kOverview, QStringLiteral("Measurement Term"), &s.ProjectFileInfo.MeasureDurationText),
          TextKey(kOverview, QStringLiteral("Measurement Device ID"), &s.MeasurementDeviceID)};
}

std::vector<KeyDef> AllKeys() {
  ProgramState& s = St();
  ProjectInfoRec& p = s.ProjectInfo;
  std::vector<KeyDef> k = {
      TextKey(kOverview, QStringLiteral("Project Name"), &p.ProjectName),
      DateKey(kOverview, QStringLiteral("Project Created"), &p.ProjectCreated),
      DateKey(kOverview, QStringLiteral("Project Saved"), &p.ProjectSaved),
      TextKey(kOverview, QStringLiteral("Company"), &p.ProjectCompany),
      TextKey(kOverview, QStringLiteral("Editor"), &p.ProjectEditor),
      TextKey(kOverview, QStringLiteral("Description"), &p.ProjectDescription)};
  for (KeyDef& m : MeasurementKeys()) k.push_back(std::move(m));
  k.push_back(TextKey(kOverview, QStringLiteral("Measurement Device"), &s.MeasurementDevice));
  k.push_back(DoubleKey(QStringLiteral("Measurement Interval"), &s.Interval, kOverview));
  k.back().interval = true;
  k.push_back(IntegerKey(QStringLiteral("iNetConfIndex"), &s.iNetConfIndex));
  k.push_back(LongKey(QStringLiteral("COM"), &s.ComPort));
  k.push_back(LongKey(QStringLiteral("MODBUS"), &s.ModbusAddress));
  k.push_back(LongKey(QStringLiteral("Sound"), &s.AcousticBeat));
  k.push_back(IntegerKey(QStringLiteral("iCalcMethod"), &s.iCalcMethod));
  k.push_back(LongKey(QStringLiteral("PrintSetsOpt"), &s.PrintSetsOpt));
  k.push_back(LongKey(QStringLiteral("StartAtSet"), &s.StartAtSet));
  k.push_back(LongKey(QStringLiteral("StopAtSet"), &s.StopAtSet));
  k.push_back(FlagKey(QStringLiteral("bASMSim"), &s.bASMSim));
  for (int i = 0; i < QuantityCount; ++i) {
    k.push_back(LongKey(Indexed("Checks", i), &s.QuantityVisible[i]));
    k.push_back(LongKey(Indexed("PrChecks", i), &s.QuantityPrinted[i]));
  }
  for (int i = 0; i < 2; ++i) {
    k.push_back(DoubleKey(Indexed("dTransPrimary", i), &s.TransPrim[i]));
    k.push_back(DoubleKey(Indexed("dTransSecondary", i), &s.TransSec[i]));
  }
  for (int i = 0; i < 6; ++i) k.push_back(DoubleKey(Indexed("ScaleEnds", i), &s.ScaleEndValues[i]));
  for (int i = 0; i < 2; ++i) k.push_back(DoubleKey(Indexed("dTrigger", i), &s.StartTrigger[i]));
  for (int i = 0; i < 16; ++i) k.push_back(LongKey(Indexed("PrintIt", i), &s.PrintIt[i]));
  for (int i = 0; i < 2; ++i) k.push_back(LongKey(Indexed("Export", i), &s.ExportParts[i]));
  return k;
}

// Runs the keys; a read collects the interval keys whose stored value was
// not taken in replaced (when given).
bool RunKeys(const std::vector<KeyDef>& keys, int mode, QStringList* replaced = nullptr) {
  for (const KeyDef& k : keys) {
    KeyValues v;
    k.get(v);
    if (mode == 0 && k.interval && St().ProjectDb) {
      bool unusable = false;
      if (!ReadKey(*St().ProjectDb, k.table, k.key, k.type, v, &unusable)) return false;
      if (unusable || !(v.dbl > 0)) {
        if (replaced) replaced->append(u'"' + k.key + u'"');
        continue;
      }
      k.set(v);
      continue;
    }
    if (!SettingIO(k.table, mode, k.key, k.type, v)) return false;
    if (mode == 0) k.set(v);
    if (mode == 1) db::PassStep("key-written");
  }
  return true;
}

}  // namespace

bool SettingIO(const QString& table, int mode, const QString& key, KeyType type, KeyValues& values) {
  if (!St().ProjectDb) return KeyFail(LT(u"StoreMessages", u"NotOpen"));
  db::Database& d = *St().ProjectDb;
  if (mode == 0) {
    if (!KnownType(type)) return true;
    return ReadKey(d, table, key, type, values);
  }
  if (mode == 1) return WriteKey(d, table, key, type, values);
  return true;  // any other mode does nothing
}

bool MeasurementInfoIO(int mode) { return RunKeys(MeasurementKeys(), mode); }

bool ProjectSettingsIO(int mode) { return RunKeys(AllKeys(), mode); }

bool WriteProjectKeys(const QStringList& names) {
  std::vector<KeyDef> chosen;
  for (KeyDef& k : AllKeys())
    if (names.contains(k.key)) chosen.push_back(std::move(k));
  return RunKeys(chosen, 1);
}

void LoadProject(const QString& path) {
  clsWaitCursor wait;
  wait.Show();
  ProgramState& s = St();
  s.OperationFailed = false;
  s.ProjectPath = path;
  NewProjectData();
  StoreOwn().DbErrorText.clear();
  ForgetRefusedUpkeep();

  // Interval keys that cannot be used keep their defaults and are named
  // once the file is accepted.
  QStringList replaced;
  bool accepted = OpenProjectDb() && RunKeys(AllKeys(), 0, &replaced) &&
                  TableExists(QStringLiteral("SampledValues")) &&
                  s.iNetConfIndex >= 0 && s.iNetConfIndex <= 6 && s.NetConfAvailable[s.iNetConfIndex] &&
                  LoadProjectMotor();
  if (accepted) {
    CloseProjectDb();
    // Free pages a command or a crash left in the file go back now.
    TidyProjectFile();
    if (s.iNetConfIndex == 2 || s.iNetConfIndex == 5) Ui().SetMenuEnabled(QStringLiteral("mnuEngine"), true);
    if (s.ProjectFileInfo.MeasureDurationText.isEmpty()) UpdateMeasureDuration();
    BuildColumnList();
    if (!replaced.isEmpty())
      ShowWarning(LT(u"StoreMessages", u"KeyDefault")
                      .arg(QDir::toNativeSeparators(path), replaced.join(QStringLiteral(", "))));
    return;
  }
  if (s.ProjectDb) CloseProjectDb();
  switch (db::ErrorKindOf(StoreOwn().DbErrorText)) {
    case db::ErrorKind::Busy:
    case db::ErrorKind::CannotOpen:
    case db::ErrorKind::ReadOnly:
    case db::ErrorKind::DiskFull:
    case db::ErrorKind::IoError:
      // Nothing wrong with the file's content: it cannot be reached now.
      ShowWarning(FileFailureText(kFileCannotOpen, path, StoreOwn().DbErrorText));
      break;
    default: ShowErrorDetail(path); break;
  }
  s.OperationFailed = true;
}

void SaveProjectSettings() {
  ProgramState& s = St();
  s.ProjectInfo.ProjectSaved = vb::Now();
  bool ok = OpenProjectDb();
  if (ok) {
    // All keys in one unit of work or none: when another program holds the
    // file and the unit cannot begin within the engine's wait, nothing is
    // written; a key that fails takes back the keys written before it.
    db::Database& d = *s.ProjectDb;
    {
      db::Transaction unit(d);
      if (!unit.active())
        ok = KeyFail(d.errorText());
      else if (!ProjectSettingsIO(1))
        ok = false;  // the unit is rolled back as it ends
      else if (!unit.commit())
        ok = KeyFail(d.errorText());
    }
    if (!CloseProjectDb()) ok = false;
  }
  if (!ok) {
    if (s.ProjectDb) CloseProjectDb();
    ReportSaveFailure(s.ProjectPath, StoreOwn().DbErrorText);
    return;
  }
  s.ProjectFlags.ProjectModified = false;
  // The general-data page shows the saved date; redrawing the page brings it up.
  RefreshCurrentPage();
  Ui().ShowProjectFileName();
}

// ---- the dated copy at the end of a scheduled series ----------------------

bool CopyProjectAtScheduleEnd() {
  ProgramState& s = St();
  // 1. The measurement keys into the project, in one unit of work: a crash
  // on the way leaves the keys of the last series whole, never a mix.
  bool ok = OpenProjectDb();
  if (ok) {
    db::Database& d = *s.ProjectDb;
    db::Transaction unit(d);
    ok = unit.active();
    if (!ok) StoreOwn().DbErrorText = d.errorText();
    ok = ok && MeasurementInfoIO(1);  // rolled back as the unit ends when a key fails
    if (ok && !unit.commit()) {
      ok = false;
      StoreOwn().DbErrorText = d.errorText();
    }
  }
  if (s.ProjectDb) CloseProjectDb();
  if (!ok) {
    ReportStoreFailure(4, StoreOwn().DbErrorText);
    return false;
  }
  // 2. The stem: the path without its extension; a "." in a folder name is
  // no extension.
  const QString path = s.ProjectPath;
  const int dot = path.lastIndexOf(u'.');
  const int slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
  const QString stem = dot > slash ? path.left(dot) : path;
  // 3. The start time of the current series, in a fixed pattern that a file
  // name can always hold.
  vb::Date start = vb::Now();
  if (s.TimeSchedule && s.TimeSchedule->CurrentSet >= 0 &&
      s.TimeSchedule->CurrentSet < s.TimeSchedule->Count())
    start = s.TimeSchedule->Series[s.TimeSchedule->CurrentSet].StartTime;
  const QString timeText = vb::ToDateTime(start).toString(QStringLiteral("dd-MM-yyyy HH-mm-ss"));
  const QString target = stem + u' ' + timeText + QStringLiteral(".MDB");
  // 4. Copy beside the target, then put it in place in one step: a copy cut
  // off half-way never stands under the target's name, and one left by an
  // earlier cut is removed now.
  QString reason;
  if (!CopyDatabaseSafely(path, target, &reason)) {
    StoreOwn().DbErrorText = reason;
    ReportStoreFailure(4, target, reason);
    return false;
  }
  return true;
}
