#pragma once
// Small motor databases for the machine page tests: the shipped table,
// emptied, filled with motors whose rated power alone sets their place in
// the browse order.
#include <QFile>
#include <gtest/gtest.h>
#include <memory>

#include "computation/MachineModel.h"
#include "core/ProgramState.h"
#include "platform/Database.h"
#include "store/MotorDb.h"

namespace motorrig {

inline const QString kShipped = QStringLiteral(KORVELTA_BINARY_DIR "/MOTORDATABASE/MOTOR_DB.MDB");

// A 4-pole 400 V motor of kw kilowatts (efficiency 0.8, slip 4 %).
inline MachineData Motor(int kw, const QString& name) {
  MachineData m;
  m.Hersteller = name;
  m.Pmech = kw * 1000.0;
  m.U = 400;
  m.I = kw * 2.2;
  m.cosphi = 0.82;
  m.f = 50;
  m.n = 1440;
  m.Schaltungsart = QStringLiteral("D");
  return m;
}

// Replaces the file at path by a writable copy of the shipped database.
inline void CopyShippedMotorDb(const QString& path) {
  QFile::remove(path);
  ASSERT_TRUE(QFile::copy(kShipped, path));
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

// Replaces the file at path by the shipped table without rows.
inline void EmptyMotorDb(const QString& path) {
  ASSERT_NO_FATAL_FAILURE(CopyShippedMotorDb(path));
  auto d = db::Database::open(path);
  ASSERT_TRUE(d && d->execute(QStringLiteral("DELETE FROM \"Motor\"")));
}

// Stores a machine as the page would after "Übernehmen": identified first,
// so that its rated torque, pole pairs and efficiency are the derived ones.
inline void AddMotor(const QString& path, MachineData m, int32_t key) {
  auto d = db::Database::open(path);
  ASSERT_TRUE(d);
  const MachineData keep = St().MachineI;
  St().MachineI = m;
  ComputeAsmModel();
  ASSERT_EQ(St().AsmErrorCount, 0) << m.Hersteller.toStdString();
  MachineData identified = St().MachineI;
  St().MachineI = keep;
  ASSERT_TRUE(WriteMotorRecord(*d, identified, true, key));
}

// count motors of 1..count kW; the motor of k kW has the key KeyOf(k, count)
// (keys and browse order differ).
inline int32_t KeyOf(int kw, int count) { return (kw * 7) % count + 1; }
inline void FillMotorDb(const QString& path, int count) {
  EmptyMotorDb(path);
  for (int kw = 1; kw <= count; ++kw)
    AddMotor(path, Motor(kw, QStringLiteral("Motor %1 kW").arg(kw)), KeyOf(kw, count));
}

inline int RowCount(const QString& path) {
  auto d = db::Database::open(path);
  auto st = d->prepareUncached(QStringLiteral("SELECT COUNT(*) FROM \"Motor\""));
  return st->next() ? st->value(0).toInt() : -1;
}

inline QVariant Raw(const QString& path, int32_t key, const char* column) {
  auto d = db::Database::open(path);
  auto st = d->prepareUncached(QStringLiteral("SELECT \"%1\" FROM \"Motor\" WHERE \"set_ID\" = ?")
                                   .arg(QString::fromLatin1(column)));
  st->bind(1, key);
  return st->next() ? st->value(0) : QVariant(QStringLiteral("no row"));
}

}  // namespace motorrig
