// Old project files (".QOR") written by the test writer, converted through the
// conversion command into new project files: the keys, the machine row and
// the sets that come out; broken files refused without a trace; and mutated
// files that must never crash, hang or read past their end.
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMap>
#include <QTemporaryDir>
#include <cmath>
#include <random>
#include <utility>

#include "app/ui/MainMenus.h"
#include "computation/MachineModel.h"
#include "computation/SetValues.h"
#include "core/Common.h"
#include "core/FileCopy.h"
#include "core/LangText.h"
#include "core/RecentFiles.h"
#include "machine/MotorDbRig.h"
#include "platform/Database.h"
#include "platform/VbRuntime.h"
#include "store/AppendSets.h"
#include "store/MotorDb.h"
#include "store/OldProjectImport.h"
#include "store/ProjectDb.h"
#include "store/ProjectKeys.h"
#include "store/Recompute.h"
#include "store/SetAccess.h"
#include "support/MainWindowRig.h"
#include "support/NamedControl.h"
#include "support/OldProjectWriter.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace old_project_round_trip_test_file {

using oldqor::FieldId;
using oldqor::MarkEntry;
using oldqor::OldProjectWriter;
using oldqor::OldSet;

namespace {

const QString kAborted = QStringLiteral("Konvertierung abgebrochen.");
const QString kConverted = QStringLiteral("Konvertierung erfolgreich abgeschlossen.");

std::string Str(const QString& s) { return s.toStdString(); }
std::string Str(const QStringList& l) { return l.join(QStringLiteral(" / ")).toStdString(); }

// The rated data of a 4 kW delta motor that the machine model identifies.
MachineData RatedMotor() {
  MachineData m;
  m.Pmech = 4000;
  m.U = 400;
  m.n = 1440;
  m.I = 8.5;
  m.f = 50;
  m.cosphi = 0.82;
  m.Schaltungsart = QStringLiteral("D");
  return m;
}

// Every key of a project file, by name: the stored value as text (the column
// that holds it; none for a key without a value).
QMap<QString, QString> StoredKeys(const QString& file) {
  QMap<QString, QString> keys;
  auto d = db::Database::open(file, db::Database::Mode::ReadOnly);
  EXPECT_TRUE(d) << file.toStdString();
  if (!d) return keys;
  for (const char* table : {"Overview", "Settings"}) {
    auto q = d->prepareUncached(QStringLiteral("SELECT * FROM \"%1\"").arg(QLatin1String(table)));
    EXPECT_TRUE(q);
    while (q && q->next()) {
      QStringList values;
      for (int i = 0; i < q->columnCount(); ++i)
        if (q->columnName(i) != u"Name" && !q->isNull(i)) values << q->value(i).toString();
      const QString name = q->value(QStringLiteral("Name")).toString();
      EXPECT_FALSE(keys.contains(name)) << name.toStdString();
      keys.insert(name, values.join(u'|'));
    }
  }
  return keys;
}

// The rows of a value table, ordered by set, column name to value.
QList<QVariantMap> StoredRows(const QString& file, const QString& table) {
  QList<QVariantMap> rows;
  auto d = db::Database::open(file, db::Database::Mode::ReadOnly);
  EXPECT_TRUE(d) << file.toStdString();
  if (!d) return rows;
  auto q = d->prepareUncached(QStringLiteral("SELECT * FROM %1 ORDER BY \"Set\"").arg(db::QuoteName(table)));
  EXPECT_TRUE(q) << table.toStdString();
  while (q && q->next()) {
    QVariantMap row;
    for (int i = 0; i < q->columnCount(); ++i) row.insert(q->columnName(i), q->value(i));
    rows << row;
  }
  return rows;
}

MachineData StoredMachine(const QString& file, int slot) {
  MachineData m;
  auto d = db::Database::open(file, db::Database::Mode::ReadOnly);
  EXPECT_TRUE(d && ReadMotorRecord(*d, m, slot));
  return m;
}

bool Near(double a, double b) { return std::fabs(a - b) <= 1E-12 * std::max(1.0, std::fabs(b)); }

void ExpectSameMachine(const MachineData& got, const MachineData& want) {
  auto same = [](const std::optional<double>& a, const std::optional<double>& b) {
    return a.has_value() == b.has_value() && (!a || Near(*a, *b));
  };
  auto text = [](const std::optional<double>& v) { return v ? std::to_string(*v) : std::string("-"); };
#define KORV_SAME(f) EXPECT_TRUE(same(got.f, want.f)) << #f << ": " << text(got.f) << " != " << text(want.f)
  KORV_SAME(Pmech);
  KORV_SAME(U);
  KORV_SAME(M);
  KORV_SAME(n);
  KORV_SAME(I);
  KORV_SAME(f);
  KORV_SAME(cosphi);
  KORV_SAME(eta);
  KORV_SAME(Po);
  KORV_SAME(Uo);
  KORV_SAME(Io);
  KORV_SAME(fo);
  KORV_SAME(Rs);
  KORV_SAME(Mkipp_Mn);
  KORV_SAME(Tth);
  KORV_SAME(Masse);
#undef KORV_SAME
  EXPECT_EQ(got.set_ID, want.set_ID);
  EXPECT_EQ(got.Hersteller, want.Hersteller);
  EXPECT_EQ(got.Polpaarzahl, want.Polpaarzahl);
  EXPECT_EQ(got.Schaltungsart, want.Schaltungsart);
  EXPECT_EQ(got.I_CL, want.I_CL);
  EXPECT_EQ(got.Mreib, want.Mreib);
}

// What a file's sets must become: the configuration and method they are
// computed in, the project machine as the file gives it (before the model is
// identified), the records, and the marks of "BODX" (none: every set stays
// an edited set).
struct ExpectedSets {
  int conf = 0;
  int16_t method = 1;
  std::optional<MachineData> machine;
  std::vector<OldSet> sets;
  bool angles = false;
  std::optional<std::vector<int>> marks;
};

// The angle of a record without one: arccos of P / (U I sqrt 3), 0 when U or
// I is 0 or the ratio is not inside -1..1.
double AngleOf(const OldSet& s) {
  double c = 1;
  if (s.U != 0 && s.I != 0) c = double(s.P) / (double(s.U) * double(s.I) * std::sqrt(3.0));
  return (c > -1 && c < 1) ? std::acos(c) * 180 / M_PI : 0.0;
}

class OldProjectRoundTripTest : public MainWindowFixture<KorvTest> {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    ASSERT_NO_FATAL_FAILURE(motorrig::CopyShippedMotorDb(St().MotorDbPath));
    SetOldProjectImporter(ImportOldProject);
    ASSERT_TRUE(QDir().mkpath(folder()));
  }
  void TearDown() override {
    SetOldProjectImporter(nullptr);
    MainWindowFixture::TearDown();
  }
  QString folder() const { return path(QStringLiteral("conv")); }
  QString inFolder(const QString& name) const { return QDir(folder()).filePath(name); }

  // The conversion command with the old file and the new project chosen.
  void convert(const QString& source, const QString& target) {
    dialogs.answerFile(source);
    dialogs.answerFile(target);
    mnuConvert_Click();
  }
  // Writes the file and converts it into a new project beside it; the
  // project's path, or empty (with a failure) when the conversion failed.
  QString roundTrip(const OldProjectWriter& w, const QString& stem) {
    const QString source = inFolder(stem + QStringLiteral(".QOR"));
    const QString target = inFolder(stem + QStringLiteral(".MDB"));
    EXPECT_TRUE(w.save(source));
    boxes.clear();
    convert(source, target);
    EXPECT_EQ(Str(boxes.lastText()), Str(kConverted)) << Str(messages());
    EXPECT_TRUE(QFile::exists(target)) << Str(QDir(folder()).entryList(QDir::Files));
    if (boxes.lastText() != kConverted || !QFile::exists(target)) return QString();
    EXPECT_EQ(Str(RecentFiles().Item(1)), Str(target));
    return target;
  }
  QString messages() const {
    QStringList t;
    for (const auto& b : boxes.shown) t << b.text;
    return t.join(QStringLiteral(" / "));
  }

  // The keys of a new project with the defaults of a new project, by name.
  QMap<QString, QString> defaultKeys() {
    const QString keep = St().ProjectPath;
    NewProjectData();
    St().ProjectPath = inFolder(QStringLiteral("defaults.MDB"));
    EXPECT_TRUE(CreateProjectDb(St().ProjectPath));
    SaveProjectSettings();
    QMap<QString, QString> keys = StoredKeys(St().ProjectPath);
    QFile::remove(St().ProjectPath);
    St().ProjectPath = keep;
    return keys;
  }

  // Every key of file is its default or the expected value given; "Project
  // Created" and "Project Saved" are checked by the caller.
  void expectKeys(const QString& file, const QMap<QString, QString>& defaults,
                  const QMap<QString, QVariant>& changed) {
    QMap<QString, QString> want = defaults;
    for (auto it = changed.begin(); it != changed.end(); ++it) {
      EXPECT_TRUE(want.contains(it.key())) << "no such key: " << it.key().toStdString();
      want[it.key()] = it.value().toString();
    }
    const QMap<QString, QString> got = StoredKeys(file);
    EXPECT_EQ(Str(got.keys()), Str(want.keys()));
    for (auto it = want.begin(); it != want.end(); ++it) {
      if (it.key() == u"Project Saved" || (it.key() == u"Project Created" && !changed.contains(it.key())))
        continue;
      EXPECT_EQ(Str(got.value(it.key())), Str(it.value())) << "key \"" << Str(it.key()) << "\"";
    }
  }

  // The machine as the project's table Motor holds it in row 1.
  MachineData storedForm(const MachineData& m) {
    const QString keep = St().ProjectPath;
    St().ProjectPath = inFolder(QStringLiteral("machine.MDB"));
    QFile::remove(St().ProjectPath);
    EXPECT_TRUE(CreateProjectDb(St().ProjectPath) && SaveMotorToProject(m, 1));
    MachineData stored = StoredMachine(St().ProjectPath, 1);
    QFile::remove(St().ProjectPath);
    St().ProjectPath = keep;
    return stored;
  }

  // The machine model identified from m, as the conversion's "BODY" does it:
  // the machine with its derived values, and the scale ends the model sets
  // over the file's own.
  struct Identified {
    MachineData machine;
    double scaleEnds[6];
    bool usable;
  };
  Identified identify(const MachineData& m, const double (&fileScaleEnds)[6]) {
    auto& s = St();
    s.MachineI = m;
    for (int i = 0; i < 6; ++i) s.ScaleEndValues[i] = fileScaleEnds[i];
    ComputeAsmModel();
    Identified r{s.MachineI, {}, s.MachineUsable};
    for (int i = 0; i < 6; ++i) r.scaleEnds[i] = s.ScaleEndValues[i];
    return r;
  }

  // A project file with the sets as the conversion must store them, written
  // by the store's own writers: each record an edited set with its values
  // computed anew (operating point included when the model is usable), the
  // energies integrated over all sets, then the marks.
  QString referenceProject(const ExpectedSets& e) {
    auto& s = St();
    const QString file = inFolder(QStringLiteral("reference.MDB"));
    QFile::remove(file);
    s.iNetConfIndex = static_cast<int16_t>(e.conf);
    s.iCalcMethod = e.method;
    s.MachineUsable = false;
    if (e.machine) {
      double ends[6] = {};
      identify(*e.machine, ends);
    }
    s.ProjectPath = file;
    EXPECT_TRUE(CreateProjectDb(file));
    EXPECT_TRUE(OpenProjectDbChecked() && OpenValuesRecordset());
    SetRecord& b = s.SetViewState.SetBuffer;
    b = SetRecord{};
    for (size_t i = 0; i < e.sets.size(); ++i) {
      const OldSet& r = e.sets[i];
      b.U_sum = r.U;
      b.I_sum = r.I;
      b.f_sum = r.f;
      b.P_sum = r.P;
      b.phi_sum = e.angles ? double(r.phi) : AngleOf(r);
      b.t = r.t;
      b.Edit = 0;
      ComputeSetValues(true);
      EXPECT_TRUE(AppendEditedSet(static_cast<int32_t>(i + 1)));
    }
    CloseProjectDbChecked();
    RecalcEnergiesAllSets();
    if (e.marks) {
      EXPECT_TRUE(OpenProjectDbChecked());
      for (size_t i = 0; i < e.sets.size(); ++i) {
        EXPECT_TRUE(ReadSet(static_cast<int32_t>(i + 1)));
        s.SetViewState.SetBuffer.Edit = static_cast<uint8_t>(i < e.marks->size() ? (*e.marks)[i] : 0);
        EXPECT_TRUE(UpdateSet(static_cast<int32_t>(i + 1)));
      }
      CloseProjectDbChecked();
    }
    return file;
  }

  // Both value tables of file hold, column by column, what the reference
  // holds.
  void expectSets(const QString& file, const ExpectedSets& e) {
    const QString reference = referenceProject(e);
    for (const QString& table : {QStringLiteral("SampledValues"), QStringLiteral("ComputedValues")}) {
      const QList<QVariantMap> got = StoredRows(file, table);
      const QList<QVariantMap> want = StoredRows(reference, table);
      ASSERT_EQ(got.size(), static_cast<qsizetype>(e.sets.size())) << table.toStdString();
      ASSERT_EQ(want.size(), got.size());
      for (qsizetype i = 0; i < got.size(); ++i) {
        EXPECT_EQ(Str(got[i].keys()), Str(want[i].keys())) << Str(table);
        for (auto it = want[i].begin(); it != want[i].end(); ++it) {
          const QVariant g = got[i].value(it.key());
          const bool same = it.value().typeId() == QMetaType::Double && g.typeId() == QMetaType::Double
                                ? Near(g.toDouble(), it.value().toDouble())
                                : g == it.value();
          EXPECT_TRUE(same) << table.toStdString() << " set " << i + 1 << " \"" << it.key().toStdString()
                            << "\": " << g.toString().toStdString() << ", expected "
                            << it.value().toString().toStdString();
        }
      }
    }
  }

  static QVariant stored(const QString& file, int set, const QString& column) {
    for (const QString& table : {QStringLiteral("SampledValues"), QStringLiteral("ComputedValues")})
      for (const QVariantMap& row : StoredRows(file, table))
        if (row.value(QStringLiteral("Set")).toInt() == set && row.contains(column)) return row.value(column);
    return QVariant();
  }
};

// The stamp 12.03.2001, 14:22:05 and the start 12.03.2001 14:30:00.
double Created() { return vb::FromDateTime(QDateTime(QDate(2001, 3, 12), QTime(14, 22, 5))); }
double Begin() { return vb::FromDateTime(QDateTime(QDate(2001, 3, 12), QTime(14, 30, 0))); }
// A time of 12.03.2001.
double At(int h, int m, int sec) { return vb::FromDateTime(QDateTime(QDate(2001, 3, 12), QTime(h, m, sec))); }

// The newer numbering: configuration 2 with a project machine, every family,
// sets with angles and their marks.
TEST_F(OldProjectRoundTripTest, NewerNumberingKeepsEveryKeyTheMachineAndTheMarkedSets) {
  const QMap<QString, QString> defaults = defaultKeys();
  const MachineData rated = RatedMotor();
  const std::vector<OldSet> sets = {
      {400, 8.5f, 50, 4800, 34.9f, 0},     {401.5f, 7.25f, 50.1f, 4100, 35.5f, 2},
      {399, 4.5f, 49.9f, 1500, -62.25f, 4}, {402, 9.75f, 50, 5600, 33, 6},
      {398, 3.5f, 50, -900, 108.5f, 8},     {400, 8.5f, 50, 4800, 34.9f, 10.5f},
  };
  OldProjectWriter w;
  w.version()
      .text(FieldId("F1", 0), QStringLiteral("Prüfstand Süd 7 €"))  // odd length: a pad byte follows
      .text(FieldId("F1", 1), QStringLiteral("Montag, 12.03.2001, 14:22:05"))
      .text(FieldId("F1", 2), QStringLiteral("Dienstag, 13.03.2001, 08:05:00"))
      .text(FieldId("F1", 3), QStringLiteral("Elektro Müller GmbH"))
      .text(FieldId("F1", 4), QStringLiteral("J. Weiß"))
      .text(FieldId("F1", 5), QStringLiteral("Lastlauf\r\nmit Bremse"))
      .skipped(FieldId("F1", 7), QByteArray("skip!"))  // a field of the older numbering only
      .int32(FieldId("F2", 0), 1 << 14)
      .flag(FieldId("F2", 1), true)
      .optional(FieldId("F3", 0), rated.Pmech)
      .optional(FieldId("F3", 1), rated.U)
      .optional(FieldId("F3", 2), std::nullopt)
      .optional(FieldId("F3", 3), rated.n)
      .optional(FieldId("F3", 4), rated.I)
      .optional(FieldId("F3", 5), rated.f)
      .optional(FieldId("F3", 6), rated.cosphi)
      .optional(FieldId("F3", 7), std::nullopt)
      .optional(FieldId("F3", 10), std::nullopt)
      .optional(FieldId("F3", 11), std::nullopt)
      .optional(FieldId("F3", 12), std::nullopt)
      .optional(FieldId("F3", 13), std::nullopt)
      .text(FieldId("F3", 20), QStringLiteral("Beispiel 4 kW"))
      .int16(FieldId("F3", 21), 2)
      .text(FieldId("F3", 22), QStringLiteral("D"))
      .optional(FieldId("F3", 23), std::nullopt)
      .optional(FieldId("F3", 24), 2.5)
      .optional(FieldId("F3", 25), std::nullopt)
      .text(FieldId("F3", 26), QStringLiteral("F"))
      .optional(FieldId("F3", 27), 38.5)
      .flag(FieldId("F3", 28), false)
      .text(FieldId("F3", 30), QStringLiteral("YOKOGAWA WT130 3Ø3W"))
      .int32(FieldId("F3", 31), 3)
      .int16(FieldId("F3", 32), 17)
      .dbl(FieldId("F3", 33), 2)
      .int32(FieldId("F3", 34), 1)
      .dbl(FieldId("F3", 40), 2.5)
      .dbl(FieldId("F3", 41), 12.5)
      .dbl(FieldId("F3", 43), 450)
      .dbl(FieldId("F3", 44), 12)
      .dbl(FieldId("F3", 45), 6000)
      .dbl(FieldId("F3", 46), 60)
      .dbl(FieldId("F3", 47), 30)
      .dbl(FieldId("F3", 48), 3000)
      .dbl(FieldId("F3", 49), 0.5)
      .dbl(FieldId("F3", 50), 1.5);
  for (int k = 0; k <= 13; ++k) w.int32(FieldId("F4", k), k % 3 == 0 ? 0 : 1);
  w.skipped(FieldId("F5", 0), oldqor::LeInt32(7))
      .int16(FieldId("F5", 1), 0)
      .int32(FieldId("F6", 0), 0)
      .int32(FieldId("F6", 1), 1)
      .skipped(FieldId("F7", 1), oldqor::LeInt32(1));  // older numbering only
  for (int k = 0; k <= 8; ++k) w.int32(FieldId("F8", k), k % 2);
  for (int k = 10; k <= 19; ++k) w.int32(FieldId("F8", k), k % 2 == 0 ? 1 : 0);
  w.int32(FieldId("F8", 20), 0)
      .int32(FieldId("F8", 47), 1)
      .int32(FieldId("F8", 21), 1)
      .int32(FieldId("F8", 22), 0)
      .int32(FieldId("F8", 23), 1)
      .int32(FieldId("F8", 30), 1)
      .int32(FieldId("F8", 31), 3)
      .int32(FieldId("F8", 32), 5)
      .text(FieldId("R1", 0), QStringLiteral("12.03.2001 14:30:00"))
      .text(FieldId("R1", 1), QStringLiteral("0:00:10,5"))
      .skipped("XY01", QByteArray("abc"))
      .skipped("QQQQ", QByteArray(9, 'q'))
      .body(sets, true)
      .marks({MarkEntry{MarkEntry::Int16, 0}, MarkEntry{MarkEntry::Int16, 255}, MarkEntry{MarkEntry::Byte, 255},
              MarkEntry{MarkEntry::Empty, 0}});
  const double before = vb::Now() - 1.0 / 86400;
  const QString file = roundTrip(w, QStringLiteral("NEW"));
  ASSERT_FALSE(file.isEmpty());
  // Saved now, not when the file says.
  EXPECT_GE(StoredKeys(file).value(QStringLiteral("Project Saved")).toDouble(), before);

  MachineData fromFile = rated;
  fromFile.Hersteller = QStringLiteral("Beispiel 4 kW");
  fromFile.Polpaarzahl = 2;
  fromFile.Mkipp_Mn = 2.5;
  fromFile.I_CL = QStringLiteral("F");
  fromFile.Masse = 38.5;
  const Identified model = identify(fromFile, {450, 12, 6, 60, 30, 3000});
  ASSERT_TRUE(model.usable);
  ExpectSameMachine(StoredMachine(file, 1), storedForm(model.machine));

  QMap<QString, QVariant> changed = {
      {"Project Name", "Prüfstand Süd 7 €"},
      {"Project Created", Created()},
      {"Company", "Elektro Müller GmbH"},
      {"Editor", "J. Weiß"},
      {"Description", "Lastlauf\r\nmit Bremse"},
      {"Measurement Begin", Begin()},
      {"Measurement End", At(14, 30, 10)},  // start and duration, stored to the whole second
      {"Measurement Term", "0:00:10,5"},
      {"Measurement Device", "YOKOGAWA WT130 3Ø3W"},
      {"Measurement Interval", 2.0},
      {"iNetConfIndex", 2},
      {"COM", 3},
      {"MODBUS", 17},
      {"Sound", 1},
      {"iCalcMethod", 0},
      {"PrintSetsOpt", 1},
      {"StartAtSet", 3},
      {"StopAtSet", 5},
      {"dTransPrimary 0", 5.0},
      {"dTransSecondary 0", 2.0},
      {"dTransPrimary 1", 25.0},
      {"dTransSecondary 1", 2.0},
      {"dTrigger 0", 0.5},
      {"dTrigger 1", 1.5},
      {"Export 0", 0},
      {"Export 1", 1},
  };
  for (int i = 0; i < 6; ++i) changed.insert(QStringLiteral("ScaleEnds %1").arg(i), model.scaleEnds[i]);
  for (int k = 0; k <= 13; ++k) changed.insert(QStringLiteral("Checks %1").arg(k), k % 3 == 0 ? 0 : 1);
  for (int k = 0; k <= 8; ++k) changed.insert(QStringLiteral("PrintIt %1").arg(k), k % 2);
  for (int k = 0; k <= 9; ++k) changed.insert(QStringLiteral("PrChecks %1").arg(k), k % 2 == 0 ? 1 : 0);
  changed.insert(QStringLiteral("PrChecks 7"), 1);
  changed.insert(QStringLiteral("PrChecks 10"), 0);
  changed.insert(QStringLiteral("PrChecks 11"), 1);
  changed.insert(QStringLiteral("PrChecks 12"), 0);
  changed.insert(QStringLiteral("PrChecks 13"), 1);
  expectKeys(file, defaults, changed);

  ExpectedSets e;
  e.conf = 2;
  e.method = 0;
  e.machine = fromFile;
  e.sets = sets;
  e.angles = true;
  e.marks = std::vector<int>{0, 255, 255, 0};
  expectSets(file, e);
  // A few values by hand: the floats as written, the triangle with sqrt 3,
  // the stored angle's sign, the operating point by the space vector, the
  // marks (sets beyond the list of marks are valid sets).
  EXPECT_EQ(stored(file, 2, QStringLiteral("U sum")).toDouble(), double(401.5f));
  EXPECT_EQ(stored(file, 6, QStringLiteral("t")).toDouble(), 10);  // whole seconds, half to even
  EXPECT_NEAR(stored(file, 2, QStringLiteral("S sum")).toDouble(), std::sqrt(3.0) * 401.5 * 7.25, 1E-6);
  EXPECT_LT(stored(file, 3, QStringLiteral("Q sum")).toDouble(), 0);
  EXPECT_LT(stored(file, 3, QStringLiteral("phi sum")).toDouble(), 0);
  EXPECT_EQ(Str(stored(file, 1, QStringLiteral("Method")).toString()), "V");
  const int marks[] = {0, 255, 255, 0, 0, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(stored(file, i + 1, QStringLiteral("Edit")).toInt(), marks[i]) << i + 1;
}

// The older numbering: no "$VER"; the machine comes from the rated data and
// makes configuration 2 at the end; the flag word drops the no-load values;
// sets without angles and without marks.
TEST_F(OldProjectRoundTripTest, OlderNumberingTakesTheMachineFromRatedDataAndStoresUnmarkedSets) {
  const QMap<QString, QString> defaults = defaultKeys();
  const std::vector<OldSet> sets = {
      {400, 8.5f, 50, 4800, 0, 0},    {402, 7.5f, 50, 4300, 0, 5},  {399, 9.25f, 49.8f, 5300, 0, 10},
      {400, 8.0f, 50, -1200, 0, 15},  {401, 6.5f, 50.2f, 3900, 0, 20},
  };
  OldProjectWriter w;
  w.text(FieldId("F1", 1), QStringLiteral("Altprojekt"))
      .text(FieldId("F1", 2), QStringLiteral("12.03.2001, 14:22:05"))
      .text(FieldId("F1", 3), QStringLiteral("13.03.2001, 08:05:00"))
      .text(FieldId("F1", 4), QStringLiteral("Alt GmbH"))
      .text(FieldId("F1", 5), QStringLiteral("Alter"))
      .text(FieldId("F1", 6), QStringLiteral("Alt"))
      .text(FieldId("F1", 7), QStringLiteral("ASM 112M"))
      .text(FieldId("F1", 8), QStringLiteral("IP55"))
      .dbl(FieldId("F1", 9), 38.5)
      .dbl(FieldId("F1", 10), 0.45)
      .dbl(FieldId("F1", 11), 0)
      .dbl(FieldId("F1", 12), 0.3)
      .skipped(FieldId("F1", 0), QByteArray("not in the older numbering"))
      .int32(FieldId("F2", 1), 0x10)
      .dbl(FieldId("F3", 1), 4000)
      .dbl(FieldId("F3", 2), 1440)
      .dbl(FieldId("F3", 3), 400)
      .dbl(FieldId("F3", 4), 8.5)
      .dbl(FieldId("F3", 5), 50)
      .dbl(FieldId("F3", 6), 0.82)
      .dbl(FieldId("F3", 7), 300)
      .skipped(FieldId("F3", 8), oldqor::LeDouble(1))
      .dbl(FieldId("F3", 9), 400)
      .dbl(FieldId("F3", 10), 4)
      .dbl(FieldId("F3", 11), 50)
      .text(FieldId("F3", 12), QStringLiteral("NORMA D4355 3Ø4W"))
      .int32(FieldId("F3", 13), 1)
      .dbl(FieldId("F3", 14), 0.2)
      .dbl(FieldId("F3", 16), 100)
      .dbl(FieldId("F3", 17), 2.5)
      .int32(FieldId("F3", 18), 2)
      .dbl(FieldId("F4", 1), 5)
      .int32(FieldId("F4", 8), 0)
      .int32(FieldId("F4", 3), 0)
      .int32(FieldId("F4", 4), 0)
      .int32(FieldId("F4", 5), 0)
      .int32(FieldId("F4", 6), 0)
      .int32(FieldId("F4", 7), 0)
      .skipped(FieldId("F5", 1), oldqor::LeInt16(0))  // the whole family is skipped here
      .int32(FieldId("F6", 1), 0)
      .int32(FieldId("F6", 2), 1)
      .int32(FieldId("F7", 1), 0)
      .int32(FieldId("F7", 2), 0)
      .int32(FieldId("F8", 1), 0)
      .int32(FieldId("F8", 24), 0)
      .int32(FieldId("F8", 2), 0)
      .int32(FieldId("F8", 3), 0)
      .int32(FieldId("F8", 5), 0)
      .int32(FieldId("F8", 6), 0)
      .int32(FieldId("F8", 9), 0)
      .int32(FieldId("F8", 10), 0)
      .int32(FieldId("F8", 7), 0)
      .int32(FieldId("F8", 8), 0)
      .int32(FieldId("F8", 23), 10)
      .text(FieldId("R1", 16), QStringLiteral("12.03.2001 14:30:00"))
      .int32(FieldId("R1", 4), 2)
      .dbl(FieldId("RZ", 14), -1)
      .dbl(FieldId("RZ", 15), 1)
      .skipped("BIG!", QByteArray(40001, 'x'))  // longer than any text may be
      .body(sets, false);
  // The type-plate texts do not add to the manufacturer of the project open before.
  St().MachineI.Hersteller = QStringLiteral("Vorheriger Hersteller ");
  const QString file = roundTrip(w, QStringLiteral("OLD"));
  ASSERT_FALSE(file.isEmpty());

  const QString tp = LT(u"TypePlateLabels", 0) + QStringLiteral("ASM 112M ") + LT(u"TypePlateLabels", 1) +
                     QStringLiteral("IP55 ");
  MachineData fromFile = RatedMotor();
  fromFile.Hersteller = tp;
  fromFile.Masse = 38.5;
  fromFile.Mkipp_Mn = 2.5;  // the breakdown flag (bit 6) is clear
  fromFile.Polpaarzahl = 2;
  fromFile.Mreib = true;
  const Identified model = identify(fromFile, {500, 10, 50, 100, 50, 5000});
  ASSERT_TRUE(model.usable);
  ExpectSameMachine(StoredMachine(file, 1), storedForm(model.machine));

  QMap<QString, QVariant> changed = {
      {"Project Name", "Altprojekt"},
      {"Project Created", Created()},
      {"Company", "Alt GmbH"},
      {"Editor", "Alter"},
      {"Description", QStringLiteral("Alt\r\n") + LT(u"TypePlateLabels", 2) + QStringLiteral("0,45\r\n") +
                          LT(u"TypePlateLabels", 4) + QStringLiteral("0,3")},
      {"Measurement Begin", Begin()},
      {"Measurement End", At(14, 30, 20)},  // start and the last set's t
      {"Measurement Term", FormatSeconds(4 * 5.0, false)},
      {"Measurement Device", "NORMA D4355 3Ø4W"},
      {"Measurement Interval", 5.0},
      {"iNetConfIndex", 2},
      {"COM", 2},
      {"Sound", 1},
      {"dTransPrimary 0", 1.0},
      {"dTransSecondary 0", 5.0},
      {"dTransPrimary 1", 100.0},
      {"dTransSecondary 1", 1.0},
      {"Checks 0", 0},
      {"Checks 1", 0},
      {"Checks 2", 0},
      {"Checks 3", 0},
      {"Checks 7", 0},
      {"Checks 8", 0},
      {"Checks 9", 0},
      {"Checks 10", 0},
      {"Export 0", 0},
      {"Export 1", 1},
      {"PrintIt 0", 0},
      {"PrintIt 4", 0},
      {"PrintSetsOpt", 1},
      {"PrChecks 0", 0},
      {"PrChecks 1", 0},
      {"PrChecks 2", 0},
      {"PrChecks 3", 0},
      {"PrChecks 7", 0},
      {"PrChecks 8", 0},
      {"PrChecks 9", 0},
      {"PrChecks 10", 0},
      {"StartAtSet", 10},
      {"StopAtSet", 65},
  };
  for (int i = 0; i < 6; ++i) changed.insert(QStringLiteral("ScaleEnds %1").arg(i), model.scaleEnds[i]);
  expectKeys(file, defaults, changed);

  ExpectedSets e;
  e.conf = 2;
  e.method = 1;
  e.machine = fromFile;
  e.sets = sets;
  expectSets(file, e);
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(stored(file, i, QStringLiteral("Edit")).toInt(), 255) << i;
  EXPECT_EQ(Str(stored(file, 1, QStringLiteral("Method")).toString()), "P");
}

// Configuration 0 of the newer numbering: the triangle without sqrt 3, a mark
// for every set; the flag word needs 256 or more for a single-phase net.
// Page 6 of a converted project shows the end of its measurement: the start
// and the duration the file gives, else the start and the last set's t; with
// no start none, as before.
TEST_F(OldProjectRoundTripTest, ConvertedProjectShowsTheEndOfItsMeasurementOnPage6) {
  const std::vector<OldSet> sets = {{400, 6, 50, 3000, 0, 0}, {400, 6, 50, 3000, 0, 5}, {400, 6, 50, 3000, 0, 10}};
  struct Case {
    const char* name;
    bool newer;
    const char* start;
    const char* duration;  // nullptr: none in the file
    double end;            // 0: none
  } cases[] = {
      {"duration", true, "12.03.2001 14:30:00", "1:02:03", At(15, 32, 3)},
      {"unreadable duration", true, "12.03.2001 14:30:00", "lang", At(14, 30, 10)},
      {"older numbering", false, "12.03.2001 14:30:00", nullptr, At(14, 30, 10)},
      {"no start", true, "", "1:02:03", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OldProjectWriter w;
    if (c.newer) w.version();
    w.text(FieldId("R1", c.newer ? 0 : 16), QString::fromLatin1(c.start));
    if (c.duration) w.text(FieldId("R1", 1), QString::fromLatin1(c.duration));
    w.body(sets, false);
    const QString file = roundTrip(w, QString::fromLatin1(c.name).replace(u' ', u'_'));
    ASSERT_FALSE(file.isEmpty());

    dialogs.answerFile(file);
    Open_File(0, 0);
    ASSERT_TRUE(St().ProjectFlags.ProjectOpen);
    UnloadAndOpen(6);
    auto* page = LoadedPage<QWidget>(6);
    ASSERT_NE(page, nullptr);
    auto* end = Control<QLabel>(*page, QStringLiteral("lblTime_1"));
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(vb::ToDateTime(St().ProjectFileInfo.MeasureEnd), vb::ToDateTime(c.end));
    EXPECT_EQ(Str(end->text()), Str(DateTimeToText(c.end)));
    if (c.end != 0) {
      EXPECT_NE(end->text(), DateTimeToText(0));
    }
    mnuClose_Click();
  }
}

TEST_F(OldProjectRoundTripTest, SinglePhaseSetsKeepTheirAnglesAndEveryMark) {
  const std::vector<OldSet> sets = {
      {230, 5, 50, 1000, 29.6f, 0}, {231, 4, 50, 800, -30, 1}, {0, 4, 50, 0, 12, 2}, {229, 2, 50, -300, 130, 3}};
  OldProjectWriter w;
  w.version().int32(FieldId("F2", 0), 256).body(sets, true).marks(std::vector<int>{255, 0, 255, 0});
  const QString file = roundTrip(w, QStringLiteral("ONE"));
  ASSERT_FALSE(file.isEmpty());
  EXPECT_EQ(Str(StoredKeys(file).value(QStringLiteral("iNetConfIndex"))), "0");
  ExpectedSets e;
  e.conf = 0;
  e.sets = sets;
  e.angles = true;
  e.marks = std::vector<int>{255, 0, 255, 0};
  expectSets(file, e);
  EXPECT_NEAR(stored(file, 1, QStringLiteral("S sum")).toDouble(), 230.0 * 5, 1E-9);
  EXPECT_LT(stored(file, 2, QStringLiteral("Q sum")).toDouble(), 0);
}

// An old file whose machine the model cannot use: "BODY" takes configuration
// 1, and the end of the import keeps it over tables without machine columns;
// the machine row is stored all the same. The angles come from P / (sqrt 3 U
// I); a set with U = 0 gets none.
TEST_F(OldProjectRoundTripTest, UnusableMachineKeepsThreePhaseConfigurationAndItsRow) {
  const std::vector<OldSet> sets = {
      {400, 10, 50, 5000, 0, 0}, {0, 10, 50, 500, 0, 1}, {400, 1, 50, 2000, 0, 2}, {400, 5, 50, -2500, 0, 3}};
  OldProjectWriter w;
  w.dbl(FieldId("F3", 1), 4000).int32(FieldId("R1", 4), 2).dbl(FieldId("R1", 3), 0.85).body(sets, false);
  const QString file = roundTrip(w, QStringLiteral("BAD"));
  ASSERT_FALSE(file.isEmpty());
  EXPECT_EQ(Str(StoredKeys(file).value(QStringLiteral("iNetConfIndex"))), "1");
  MachineData row;
  row.Pmech = 4000;
  row.Polpaarzahl = 2;
  row.eta = 0.85;
  ExpectSameMachine(StoredMachine(file, 1), storedForm(row));
  ExpectedSets e;
  e.conf = 1;
  e.sets = sets;
  expectSets(file, e);
  EXPECT_NEAR(stored(file, 1, QStringLiteral("S sum")).toDouble(), std::sqrt(3.0) * 400 * 10, 1E-9);
  EXPECT_EQ(stored(file, 2, QStringLiteral("S sum")).toDouble(), 0);
}

// Each conversion starts with the older numbering and without the validity
// flags of the older flag word: a "$VER" or a flag word of the file before
// does not carry into the next.
TEST_F(OldProjectRoundTripTest, EachConversionStartsWithTheOlderNumberingAndNoValidityFlags) {
  MachineData noLoad;
  noLoad.Polpaarzahl = 1;  // a new project's
  noLoad.Pmech = 4000;
  noLoad.Po = 300;
  OldProjectWriter first;  // no-load values valid (bit 4 of the word clear)
  first.int32(FieldId("F2", 1), 0).dbl(FieldId("F3", 1), 4000).dbl(FieldId("F3", 7), 300);
  const QString a = roundTrip(first, QStringLiteral("FIRST"));
  ASSERT_FALSE(a.isEmpty());
  ExpectSameMachine(StoredMachine(a, 1), storedForm(noLoad));

  OldProjectWriter second;
  second.version().text(FieldId("F1", 0), QStringLiteral("Neu"));
  ASSERT_FALSE(roundTrip(second, QStringLiteral("SECOND")).isEmpty());

  OldProjectWriter third;  // older numbering again, no flag word
  third.text(FieldId("F1", 1), QStringLiteral("Dritte")).dbl(FieldId("F3", 1), 4000).dbl(FieldId("F3", 7), 300);
  const QString c = roundTrip(third, QStringLiteral("THIRD"));
  ASSERT_FALSE(c.isEmpty());
  EXPECT_EQ(Str(StoredKeys(c).value(QStringLiteral("Project Name"))), "Dritte");
  MachineData withoutNoLoad = noLoad;
  withoutNoLoad.Po.reset();
  ExpectSameMachine(StoredMachine(c, 1), storedForm(withoutNoLoad));
}

// A machine row that the new file cannot take (a manufacturer past the 255
// characters of its column) fails as the machine is written, at the end of
// the conversion: the reason is shown, the conversion is cancelled, and
// nothing stays beside the target.
TEST_F(OldProjectRoundTripTest, FailedMachineWriteCancelsTheConversionWithoutATrace) {
  OldProjectWriter w;
  w.version()
      .flag(FieldId("F2", 1), true)
      .optional(FieldId("F3", 0), 4000)
      .text(FieldId("F3", 20), QString(300, u'M'));
  const QString source = inFolder(QStringLiteral("LONG.QOR"));
  const QString target = inFolder(QStringLiteral("LONG.MDB"));
  ASSERT_TRUE(w.save(source));
  const QStringList before = QDir(folder()).entryList(QDir::Files);
  boxes.clear();
  convert(source, target);
  ASSERT_EQ(boxes.shown.size(), 2u) << Str(messages());
  EXPECT_TRUE(boxes.shown[0].text.startsWith(LT(u"FileMessages", 4) + u'\r' + target + u'\r'))
      << Str(boxes.shown[0].text);
  EXPECT_EQ(Str(boxes.lastText()), Str(kAborted));
  EXPECT_FALSE(St().ProjectDb);
  EXPECT_EQ(Str(QDir(folder()).entryList(QDir::Files)), Str(before));
}

// ---- broken files ---------------------------------------------------------

// The start of a good file: a version, a project name, three sets.
OldProjectWriter GoodStart() {
  OldProjectWriter w;
  w.version().text(FieldId("F1", 0), QStringLiteral("Kaputt"));
  return w;
}
const std::vector<OldSet> kThreeSets = {{230, 5, 50, 1000, 0, 0}, {231, 4, 50, 800, 0, 1}, {229, 2, 50, 300, 0, 2}};

struct BrokenFile {
  const char* what;
  OldProjectWriter file;
};

std::vector<BrokenFile> BrokenFiles() {
  std::vector<BrokenFile> list;
  list.push_back({"wrong header", GoodStart().body(kThreeSets, false)});
  list.push_back({"negative length", GoodStart().chunk(FieldId("F1", 3), -12, {}).body(kThreeSets, false)});
  list.push_back({"length past the end", GoodStart().body(kThreeSets, false).chunk(FieldId("F1", 5), 5000, "short")});
  list.push_back({"text over 32767", GoodStart().text(FieldId("F1", 5), QString(32768, u'a')).body(kThreeSets, false)});
  // L = 70 makes N = 4 (3.5 rounded half to even): 80 bytes of records, and
  // only the 70 that L counts are left in the file.
  list.push_back({"more set records than bytes left", GoodStart().chunk("BODY", 70, [] {
    QByteArray d;
    for (const OldSet& s : kThreeSets)
      d += oldqor::LeFloat(s.U) + oldqor::LeFloat(s.I) + oldqor::LeFloat(s.f) + oldqor::LeFloat(s.P) +
           oldqor::LeFloat(s.t);
    return d + QByteArray(10, '\0');
  }())});
  list.push_back({"BODX longer than the set list", GoodStart().body(kThreeSets, false).marks(std::vector<int>{0, 0, 0, 0, 0})});
  {
    OldProjectWriter w = GoodStart().body(kThreeSets, false);
    w.budget(w.chunkBudget() + 64);
    list.push_back({"budget that never runs out", w});
  }
  {
    OldProjectWriter w = GoodStart().body(kThreeSets, false);
    w.cutAfter(w.bytes().size() - 30);
    list.push_back({"cut short", w});
  }
  // A machine efficiency that the machine table cannot hold once rounded to
  // two decimals: the old file's fault, not the new file's.
  list.push_back({"efficiency 1e308", OldProjectWriter()
                                          .text(FieldId("F1", 1), QStringLiteral("Kaputt"))
                                          .dbl(FieldId("F3", 1), 4000)
                                          .int32(FieldId("R1", 4), 2)
                                          .dbl(FieldId("R1", 3), 1e308)
                                          .body(kThreeSets, false)});
  {
    // Sets with angles whose "BODX" is cut off: without it the 24-byte
    // records would be read as 20-byte ones, and what is left of the last
    // record as chunks.
    const std::vector<OldSet> sets = {{230, 10, 50, 3000, 30, 5},
                                      {230, 10, 50, 3000, 30, 10},
                                      {230, 10, 50, 3000, 30, 15},
                                      {230, 0, 50, 0, 0, 0}};
    OldProjectWriter w = GoodStart().body(sets, true).marks(std::vector<int>{0, 0, 255, 0});
    w.cutAfter(w.lengthOffset(w.chunkCount() - 1) - 4);
    list.push_back({"cut before BODX", w});
  }
  // Budgets that do not add up with the chunks: none, ending inside the
  // first chunk, ending after "$VER" with the name and the sets unread,
  // negative.
  const std::pair<const char*, int32_t> budgets[] = {
      {"budget 0", 0}, {"budget 1", 1}, {"budget 12", 12}, {"budget -2^31", INT32_MIN}};
  for (const auto& [what, r] : budgets) {
    OldProjectWriter w = GoodStart().body(kThreeSets, false);
    w.budget(r);
    list.push_back({what, w});
  }
  return list;
}

TEST_F(OldProjectRoundTripTest, BrokenFilesAreRefusedWithoutATrace) {
  // An older project the user has at the target path, and a recent file.
  const QString existing = inFolder(QStringLiteral("HAD.MDB"));
  St().ProjectPath = existing;
  ASSERT_TRUE(CreateProjectDb(existing));
  const QByteArray had = bytes(existing);
  AddFileMRU(inFolder(QStringLiteral("SOME.MDB")));
  const QStringList recent = RecentFiles().Entries();
  boxes.setDefault(MsgResult::Yes);  // replace the existing file, when asked

  for (BrokenFile& b : BrokenFiles()) {
    SCOPED_TRACE(b.what);
    QByteArray data = b.file.bytes();
    if (QByteArrayView(b.what) == "wrong header") data.replace(4, 4, "QORX");
    const QString source = inFolder(QStringLiteral("BROKEN.QOR"));
    QFile f(source);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
    f.close();
    const QStringList before = QDir(folder()).entryList(QDir::Files);

    for (const QString& target : {inFolder(QStringLiteral("NEW.MDB")), existing}) {
      boxes.clear();
      convert(source, target);
      QStringList shown;
      for (const auto& m : boxes.shown)
        if (m.buttons == MsgButtons::Ok) shown << m.text;
      EXPECT_EQ(Str(shown), Str({LT(u"FileMessages", 8) + u'\r' + source, kAborted}));
      EXPECT_EQ(Str(QDir(folder()).entryList(QDir::Files)), Str(before)) << Str(target);
      EXPECT_TRUE(bytes(existing) == had) << "the existing project was changed";
      EXPECT_TRUE(bytes(source) == data) << "the old file was changed";
      EXPECT_EQ(Str(RecentFiles().Entries()), Str(recent));
    }
  }
}

// ---- mutated files --------------------------------------------------------

// Thousands of files made from good ones by flipping bytes, changing chunk
// lengths or the budget, cutting them short (also right before a chunk) and
// making doubles huge. Each conversion ends, either with a project or refused
// without a project left behind; a budget that does not add up and a file
// cut before a chunk are always refused. Run under the sanitizers, any read
// past the end of the data, and any use of a database after its closing,
// fails it.
TEST_F(OldProjectRoundTripTest, MutatedFilesNeverCrashHangOrLeaveAHalfBuiltProject) {
  std::vector<OldProjectWriter> seeds;
  {
    OldProjectWriter w;
    w.version()
        .text(FieldId("F1", 0), QStringLiteral("Fuzz"))
        .text(FieldId("F1", 1), QStringLiteral("Montag, 12.03.2001, 14:22:05"))
        .int32(FieldId("F2", 0), 256)
        .optional(FieldId("F3", 0), std::nullopt)
        .dbl(FieldId("F3", 40), 2.5)
        .int16(FieldId("F3", 32), 4)
        .flag(FieldId("F3", 28), true)
        .skipped("XY01", "abcde")
        .body(kThreeSets, true)
        .marks(std::vector<int>{0, 255, 0});
    seeds.push_back(w);
  }
  {
    OldProjectWriter w;
    w.text(FieldId("F1", 1), QStringLiteral("Alt"))
        .text(FieldId("F1", 2), QStringLiteral("12.03.2001, 14:22:05"))
        .int32(FieldId("F2", 1), 0x10)
        .dbl(FieldId("F1", 10), 0.45)
        .dbl(FieldId("F3", 14), 0.2)
        .dbl(FieldId("F4", 1), 2)
        .int32(FieldId("F8", 23), 10)
        .text(FieldId("R1", 16), QStringLiteral("12.03.2001 14:30:00"))
        .dbl(FieldId("RZ", 14), 0)
        .body(kThreeSets, false);
    seeds.push_back(w);
  }
  {
    // The older numbering with a project machine that is stored with the
    // project.
    OldProjectWriter w;
    w.text(FieldId("F1", 1), QStringLiteral("Maschine"))
        .dbl(FieldId("F3", 1), 4000)
        .dbl(FieldId("F3", 3), 400)
        .int32(FieldId("R1", 4), 2)
        .dbl(FieldId("R1", 3), 0.85)
        .dbl(FieldId("R1", 7), 26.5)
        .body(kThreeSets, false);
    seeds.push_back(w);
  }

  // The files go to memory where the system offers it: the database's syncs
  // to disk would take most of the time.
  const QString shm = QStringLiteral("/dev/shm");
  QTemporaryDir memory(QDir(shm).filePath(QStringLiteral("korvelta-fuzz-XXXXXX")));
  const QDir dir(QFileInfo(shm).isWritable() && memory.isValid() ? memory.path() : folder());
  const QString source = dir.filePath(QStringLiteral("FUZZ.QOR"));
  const QString target = dir.filePath(QStringLiteral("FUZZ.MDB"));

  std::mt19937 random(20010312);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const int kFiles = 2500;
  int converted = 0;
  QElapsedTimer clock;
  clock.start();
  for (int n = 0; n < kFiles; ++n) {
    const OldProjectWriter& seed = seeds[static_cast<size_t>(n % seeds.size())];
    QByteArray data = seed.bytes();
    bool refused = false;  // a file that must not convert
    switch (pick(6)) {
      case 0:  // bytes flipped
        for (int k = 1 + pick(4); k > 0; --k) data[pick(static_cast<int>(data.size()))] = static_cast<char>(pick(256));
        break;
      case 1: {  // a length (or the budget) changed
        const int chunk = pick(seed.chunkCount() + 1);
        const qsizetype at = chunk == seed.chunkCount() ? 8 : seed.lengthOffset(chunk);
        const int32_t lengths[] = {-1, -8, 0, 1, 3, 7, 20, 24, 32767, 32768, 65536, 1 << 30, INT32_MAX, INT32_MIN,
                                   static_cast<int32_t>(random())};
        data.replace(at, 4, oldqor::LeInt32(lengths[pick(15)]));
        break;
      }
      case 2: {  // a budget that does not add up with the chunks
        const int32_t whole = seed.chunkBudget();
        const int32_t budgets[] = {0, 1, 12, INT32_MIN, -2, whole - 1, whole + 1, whole - seed.chunkLength(0) - 8};
        data.replace(8, 4, oldqor::LeInt32(budgets[pick(8)]));
        refused = true;
        break;
      }
      case 3:  // cut just before a chunk ("BODX" among them)
        data.truncate(seed.lengthOffset(1 + pick(seed.chunkCount() - 1)) - 4);
        refused = true;
        break;
      case 4: {  // a double made as large as a double gets
        std::vector<int> doubles;
        for (int c = 0; c < seed.chunkCount(); ++c)
          if (seed.chunkLength(c) == 8 && seed.chunkId(c) != "$VER") doubles.push_back(c);
        const double huge[] = {1e308, -1e308, 1.7e308, 2e306};
        if (!doubles.empty())
          data.replace(seed.lengthOffset(doubles[static_cast<size_t>(pick(static_cast<int>(doubles.size())))]) + 4, 8,
                       oldqor::LeDouble(huge[pick(4)]));
        break;
      }
      default:  // cut short
        data.truncate(pick(static_cast<int>(data.size())));
    }
    QFile f(source);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
    f.close();
    QFile::remove(target);
    boxes.clear();
    convert(source, target);
    ASSERT_FALSE(St().ProjectDb) << "file " << n;
    if (boxes.lastText() == kConverted) {
      ASSERT_FALSE(refused) << "file " << n;
      ++converted;
      ASSERT_TRUE(QFile::exists(target)) << "file " << n;
    } else {
      ASSERT_EQ(Str(boxes.lastText()), Str(kAborted)) << "file " << n << ": " << Str(messages());
      ASSERT_FALSE(QFile::exists(target)) << "file " << n << ": " << messages().toStdString();
    }
    ASSERT_EQ(dir.entryList(QDir::Files).size(), QFile::exists(target) ? 2 : 1) << "file " << n;
    RecentFiles().Clear();
  }
  // Both outcomes occur; the run stays short enough for the sanitizers.
  EXPECT_GT(converted, 0);
  EXPECT_LT(converted, kFiles);
  RecordProperty("seconds", std::to_string(clock.elapsed() / 1000.0));
}

}  // namespace

}  // namespace old_project_round_trip_test_file
