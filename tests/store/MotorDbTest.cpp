// Machine rows in the motor database and in the project database, on real
// database files.
#include <QFile>
#include <QFileInfo>
#include <cmath>

#include "computation/MachineModel.h"
#include "machine/MachineTestUtil.h"
#include "machine/MotorDbRig.h"
#include "platform/Database.h"
#include "platform/VbRuntime.h"
#include "store/MotorDb.h"
#include "store/ProjectDb.h"

// This file's names, kept apart from those of the other test files.
namespace motor_db_test_file {

namespace {

using motorrig::kShipped;

class MotorDb : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    // An empty motor database with the shipped table.
    St().MotorDbPath = path(QStringLiteral("MOTOR_DB.MDB"));
    ASSERT_NO_FATAL_FAILURE(motorrig::CopyShippedMotorDb(St().MotorDbPath));
    auto d = Motor();
    ASSERT_TRUE(d->execute(QStringLiteral("DELETE FROM \"Motor\"")));
  }
  void TearDown() override {
    CloseMotorDb();
    St().ProjectDb.reset();
    MachineTest::TearDown();
  }
  std::unique_ptr<db::Database> Motor() { return db::Database::open(St().MotorDbPath); }
  // Column values of one row as the table holds them.
  QVariant Raw(db::Database& d, int32_t key, const char* column) {
    auto st = d.prepareUncached(QStringLiteral("SELECT \"%1\" FROM \"Motor\" WHERE \"set_ID\" = ?")
                                    .arg(QString::fromLatin1(column)));
    st->bind(1, key);
    return st->next() ? st->value(0) : QVariant(QStringLiteral("no row"));
  }
  int RowCount(db::Database& d) {
    auto st = d.prepareUncached(QStringLiteral("SELECT COUNT(*) FROM \"Motor\""));
    return st->next() ? st->value(0).toInt() : -1;
  }
  // A new project database in configuration conf.
  void NewProject(int16_t conf) {
    St().iNetConfIndex = conf;
    St().ProjectPath = path(QStringLiteral("P%1.QOR").arg(++projects_));
    ASSERT_TRUE(CreateProjectDb(St().ProjectPath));
  }
  int projects_ = 0;
};

TEST_F(MotorDb, WriteAndReadConvertUnitsAndRound) {
  auto d = Motor();
  MachineData m = ExampleMotor();
  m.Pmech = 7500;
  m.Po = 350;
  m.Uo = 400;
  m.Io = 6;
  m.fo = 50;
  m.Tth = 1800;
  m.M = 35.816;
  m.eta = 0.125;  // a half: to the even neighbour
  m.Mkipp_Mn = 2.7;
  m.I_CL = QStringLiteral("F");
  m.Masse = 52;
  m.Mreib = true;
  ASSERT_TRUE(WriteMotorRecord(*d, m, true));
  ASSERT_EQ(m.set_ID, 1);
  EXPECT_EQ(Raw(*d, 1, "Pmech").toDouble(), 7.5);
  EXPECT_EQ(Raw(*d, 1, "Po").toDouble(), 0.35);
  EXPECT_EQ(Raw(*d, 1, "Tth").toDouble(), 30);
  EXPECT_EQ(Raw(*d, 1, "M").toDouble(), 35.82);
  EXPECT_EQ(Raw(*d, 1, "eta").toDouble(), 0.12);
  EXPECT_TRUE(Raw(*d, 1, "Rs").isNull());
  EXPECT_EQ(Raw(*d, 1, "Mreib").toInt(), -1);

  MachineData back;
  ASSERT_TRUE(ReadMotorRecord(*d, back, 1));
  EXPECT_EQ(back.set_ID, 1);
  EXPECT_EQ(back.Hersteller, m.Hersteller);
  EXPECT_EQ(back.Polpaarzahl, 0);
  EXPECT_DOUBLE_EQ(*back.Pmech, 7500);
  EXPECT_DOUBLE_EQ(*back.Po, 350);
  EXPECT_DOUBLE_EQ(*back.Tth, 1800);
  EXPECT_EQ(*back.M, 35.82);
  EXPECT_EQ(back.Schaltungsart, QStringLiteral("D"));
  EXPECT_EQ(back.I_CL, QStringLiteral("F"));
  EXPECT_FALSE(back.Rs.has_value());
  EXPECT_TRUE(back.Mreib);

  // No such row: the record stays as it was.
  MachineData keep = back;
  ASSERT_TRUE(ReadMotorRecord(*d, keep, 99));
  EXPECT_EQ(keep.set_ID, 1);

  // Over the existing row.
  back.Hersteller = QStringLiteral("geändert");
  back.Po.reset();
  ASSERT_TRUE(WriteMotorRecord(*d, back, false));
  EXPECT_EQ(Raw(*d, 1, "Hersteller").toString(), QStringLiteral("geändert"));
  EXPECT_TRUE(Raw(*d, 1, "Po").isNull());
  EXPECT_EQ(RowCount(*d), 1);
}

TEST_F(MotorDb, NewRowsTakeTheLowestFreeKey) {
  auto d = Motor();
  EXPECT_EQ(LowestFreeMotorKey(*d), 1);
  MachineData m = ExampleMotor();
  for (int32_t k : {1, 2, 4}) ASSERT_TRUE(WriteMotorRecord(*d, m, true, k));
  EXPECT_FALSE(m.set_ID.has_value());  // a given key leaves the record's key alone
  EXPECT_EQ(LowestFreeMotorKey(*d), 3);
  ASSERT_TRUE(WriteMotorRecord(*d, m, true));
  EXPECT_EQ(m.set_ID, 3);
  EXPECT_EQ(LowestFreeMotorKey(*d), 5);
  // A taken key is refused.
  EXPECT_FALSE(WriteMotorRecord(*d, m, true, 2));
}

TEST_F(MotorDb, EqualitySearchWithMissingValues) {
  auto d = Motor();
  MachineData a = ExampleMotor();
  a.Hersteller = QStringLiteral("O'Brien & Söhne; \"DROP\"");
  a.M = 26.52582;
  a.eta = 0.828336;
  ASSERT_TRUE(WriteMotorRecord(*d, a, true));  // key 1, no no-load data
  MachineData b = a;
  b.Po = 300;
  b.Uo = 400;
  b.Io = 4;
  b.fo = 50;
  ASSERT_TRUE(WriteMotorRecord(*d, b, true));  // key 2
  ASSERT_EQ(b.set_ID, 2);

  // Missing matches missing; M and eta compare rounded; the quote is text.
  MachineData probe = a;
  probe.set_ID.reset();
  EXPECT_TRUE(FindMotorRecord(d.get(), probe, false));
  EXPECT_EQ(probe.set_ID, 1);
  // A stored value where the record has none does not match.
  MachineData partial = b;
  partial.Io.reset();
  EXPECT_FALSE(FindMotorRecord(d.get(), partial, false));
  EXPECT_FALSE(partial.set_ID.has_value());
  // Key conditions: only the given row; or every row but the record's own.
  MachineData self = b;
  EXPECT_TRUE(FindMotorRecord(d.get(), self, false, 2));
  EXPECT_FALSE(FindMotorRecord(d.get(), self, false, 1));
  EXPECT_FALSE(FindMotorRecord(d.get(), self, true));
  EXPECT_EQ(self.set_ID, 2);
  ASSERT_TRUE(WriteMotorRecord(*d, b, true));  // a duplicate under key 3
  self.set_ID = 2;
  EXPECT_TRUE(FindMotorRecord(d.get(), self, true));
  EXPECT_EQ(self.set_ID, 2);
  // Mreib compares as Yes/No.
  MachineData other = a;
  other.Mreib = true;
  EXPECT_FALSE(FindMotorRecord(d.get(), other, false));
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(RowCount(*d), 3);  // the text changed no statement

  // No open database: the failure is reported as a plain warning naming the
  // motor database, and nothing is found.
  EXPECT_FALSE(FindMotorRecord(nullptr, probe, false));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Exclamation);
  EXPECT_TRUE(boxes.lastText().startsWith(QStringLiteral("Kann Datei nicht lesen!\r") + St().MotorDbPath +
                                          QStringLiteral("\r")));
}

TEST_F(MotorDb, BrowseOrderAndDelete) {
  auto d = Motor();
  auto add = [&d](int16_t p, double U, double P, const char* text) {
    MachineData m;
    m.Polpaarzahl = p;
    m.U = U;
    m.Pmech = P;
    m.Hersteller = QString::fromUtf8(text);
    EXPECT_TRUE(WriteMotorRecord(*d, m, true));
    return *m.set_ID;
  };
  const int k1 = add(2, 400, 7500, "b");
  const int k2 = add(1, 400, 7500, "a");
  const int k3 = add(2, 230, 9000, "c");
  const int k4 = add(2, 400, 5500, "d");
  const int k5 = add(2, 400, 7500, "a");
  EXPECT_EQ(MotorKeysInBrowseOrder(*d), (QList<int32_t>{k2, k3, k4, k5, k1}));
  d.reset();

  St().MachineI.set_ID = k3;
  EXPECT_TRUE(DeleteMotorRecord());
  d = Motor();
  EXPECT_EQ(MotorKeysInBrowseOrder(*d), (QList<int32_t>{k2, k4, k5, k1}));
}

TEST_F(MotorDb, MissingMotorDatabaseIsReported) {
  St().MotorDbPath = path(QStringLiteral("gone/MOTOR_DB.MDB"));
  EXPECT_FALSE(CheckMotorDbPath());
  EXPECT_TRUE(St().OperationFailed);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.lastText(), QStringLiteral("Konnte Pfad/Datei nicht finden: \r") + St().MotorDbPath);
  EXPECT_FALSE(OpenMotorDb());
  EXPECT_FALSE(St().MotorDb);

  St().MotorDbPath = kShipped;
  boxes.clear();
  EXPECT_TRUE(CheckMotorDbPath());
  EXPECT_FALSE(St().OperationFailed);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(MotorDb, EnsureMotorInDbAsksOnceAndAddsOnYes) {
  auto& s = St();
  MachineData m = ExampleMotor();
  // Nothing happens while the project has no machine.
  EnsureMotorInDb(m, 1);
  EXPECT_TRUE(boxes.shown.empty());

  s.ProjectMachinePresent = true;
  s.MachineUsable = true;
  {
    auto d = Motor();
    MachineData other = ExampleMotor();
    other.Hersteller = QStringLiteral("x");
    ASSERT_TRUE(WriteMotorRecord(*d, other, true, 1));
    ASSERT_TRUE(WriteMotorRecord(*d, other, true, 3));
  }
  m.set_ID = 1;  // the project slot
  boxes.answer(MsgResult::Yes);
  EnsureMotorInDb(m, 1);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::YesNo);
  EXPECT_EQ(boxes.shown[0].text,
            QStringLiteral("'Beispiel 4 kW'\r\r") + LT(u"MotorDbMessages", 0));
  EXPECT_EQ(m.set_ID, 2);  // lowest free key
  EXPECT_TRUE(s.MachineUsable);
  EXPECT_FALSE(s.MotorDb);  // closed again

  boxes.clear();
  m.set_ID = 1;
  EnsureMotorInDb(m, 1);
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(m.set_ID, 2);

  // No: slot 1 makes the machine unusable, slot 2 drops the simulation.
  MachineData n = ExampleMotor();
  n.Hersteller = QStringLiteral("neu");
  boxes.answer(MsgResult::No);
  boxes.answer(MsgResult::No);
  EnsureMotorInDb(n, 1);
  EXPECT_FALSE(s.MachineUsable);
  EXPECT_FALSE(n.set_ID.has_value());
  s.bASMSim = true;
  EnsureMotorInDb(n, 2);
  EXPECT_FALSE(s.bASMSim);
  auto d = Motor();
  EXPECT_EQ(RowCount(*d), 3);
}

TEST_F(MotorDb, FailedWriteAfterYesIsShown) {
  auto& s = St();
  s.ProjectMachinePresent = true;
  s.MachineUsable = true;
  {
    // A motor database holds at least one machine.
    auto d = Motor();
    MachineData other = ExampleMotor();
    other.Hersteller = QStringLiteral("x");
    ASSERT_TRUE(WriteMotorRecord(*d, other, true));
  }
  MachineData m = ExampleMotor();
  m.Hersteller = QString(300, u'x');  // longer than a text column holds
  boxes.answer(MsgResult::Yes);
  EnsureMotorInDb(m, 1);
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[1].icon, MsgIcon::Exclamation);
  EXPECT_TRUE(boxes.shown[1].text.startsWith(QStringLiteral("Kann Datei nicht schreiben!\r")));
  EXPECT_FALSE(s.MachineUsable);
  EXPECT_FALSE(m.set_ID.has_value());
  auto d = Motor();
  EXPECT_EQ(RowCount(*d), 1);
}

TEST_F(MotorDb, BrokenMotorDatabaseIsAPlainWarningAndKeepsTheProjectTitle) {
  auto& s = St();
  {
    // A damaged motor database file: its first page (the list of tables) is
    // intact, so it opens, but the pages of table Motor are garbage and the
    // search cannot run.
    auto d = Motor();
    MachineData other = ExampleMotor();
    other.Hersteller = QStringLiteral("x");
    ASSERT_TRUE(WriteMotorRecord(*d, other, true));
    auto q = d->prepareUncached(QStringLiteral(
        "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_master WHERE name = 'Motor'"));
    ASSERT_TRUE(q && q->next());
    const qint64 root = q->value(0).toLongLong(), pageSize = q->value(1).toLongLong();
    ASSERT_GT(root, 1);
    q.reset();
    d->close();
    QFile f(St().MotorDbPath);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek((root - 1) * pageSize));
    ASSERT_EQ(f.write(QByteArray(int(pageSize), char(0x5A))), pageSize);
  }
  s.ProjectMachinePresent = true;
  s.MachineUsable = true;
  s.ProjectFileInfo.ProjectTitle = QStringLiteral("/daten/Pruefstand.QOR");
  MachineData m = ExampleMotor();
  EnsureMotorInDb(m, 1);
  // A plain warning with the file and the engine's description; no question
  // about adding the machine follows, and the open project keeps its title
  // (the failure concerns the motor database, not the project file).
  ASSERT_EQ(boxes.shown.size(), 1u) << boxes.lastText().toStdString();
  EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Exclamation);
  const QString head = QStringLiteral("Kann Datei nicht lesen!\r") + s.MotorDbPath + QStringLiteral("\r");
  EXPECT_TRUE(boxes.shown[0].text.startsWith(head)) << boxes.shown[0].text.toStdString();
  EXPECT_GT(boxes.shown[0].text.size(), head.size());
  EXPECT_EQ(s.ProjectFileInfo.ProjectTitle, QStringLiteral("/daten/Pruefstand.QOR"));
  EXPECT_FALSE(s.MachineUsable);
  EXPECT_FALSE(s.MotorDb);

  // Slot 2 alike: the comparison machine is dropped, with the message.
  boxes.clear();
  s.bASMSim = true;
  EnsureMotorInDb(m, 2);
  EXPECT_EQ(boxes.shown.size(), 1u);
  EXPECT_FALSE(s.bASMSim);
}

TEST_F(MotorDb, SaveMotorToProjectCopiesTheTableAndWritesOnChange) {
  auto& s = St();
  NewProject(2);
  MachineData m = ExampleMotor();
  m.set_ID = 17;  // key in the motor database
  m.Po = 300;
  m.Uo = 400;
  m.Io = 4;
  m.fo = 50;
  EXPECT_TRUE(SaveMotorToProject(m, 1));
  EXPECT_TRUE(s.ProjectMachinePresent);
  EXPECT_FALSE(s.ProjectDb);
  EXPECT_TRUE(boxes.shown.empty());

  auto p = db::Database::open(s.ProjectPath);
  auto motor = Motor();
  const auto want = motor->columns(QStringLiteral("Motor"));
  const auto got = p->columns(QStringLiteral("Motor"));
  ASSERT_EQ(got.size(), want.size());
  for (int i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].name, want[i].name);
    EXPECT_EQ(got[i].declaredType, want[i].declaredType);
  }
  EXPECT_EQ(RowCount(*p), 1);
  EXPECT_EQ(Raw(*p, 1, "Po").toDouble(), 0.3);
  p.reset();

  s.ProjectMachinePresent = false;
  EXPECT_FALSE(SaveMotorToProject(m, 1));  // unchanged: nothing written
  EXPECT_TRUE(s.ProjectMachinePresent);
  m.n = 1445;
  EXPECT_TRUE(SaveMotorToProject(m, 1));
  EXPECT_TRUE(SaveMotorToProject(m, 2));
  EXPECT_EQ(m.set_ID, 17);
  p = db::Database::open(s.ProjectPath);
  EXPECT_EQ(RowCount(*p), 2);
  EXPECT_EQ(Raw(*p, 1, "n").toDouble(), 1445);
  MachineData back;
  ASSERT_TRUE(ReadMotorRecord(*p, back, 2));
  EXPECT_EQ(back.set_ID, 2);
  EXPECT_DOUBLE_EQ(*back.Po, 300);
}

TEST_F(MotorDb, LoadProjectMotorByConfiguration) {
  auto& s = St();
  MachineData m = ExampleMotor();
  {
    auto d = Motor();
    ASSERT_TRUE(WriteMotorRecord(*d, m, true));  // the machine is known: no question
  }
  for (int16_t conf : {2, 5}) {
    SCOPED_TRACE(conf);
    NewProject(conf);
    ASSERT_TRUE(SaveMotorToProject(m, 1));
    s.MachineI = MachineData();
    s.MachineII = MachineData();
    s.ProjectMachinePresent = false;
    s.MachineUsable = false;
    s.bASMSim = true;
    ASSERT_TRUE(OpenProjectDb());
    EXPECT_TRUE(LoadProjectMotor());
    CloseProjectDb();
    EXPECT_TRUE(s.ProjectMachinePresent);
    EXPECT_EQ(s.MachineI.set_ID, 1);  // the motor database's key
    EXPECT_EQ(s.AsmErrorCount, 0);
    EXPECT_TRUE(s.MachineUsable);
    EXPECT_FALSE(s.bASMSim);  // no row 2
    EXPECT_TRUE(boxes.shown.empty());
  }

  // Other configurations, or no table Motor: nothing is read or asked.
  for (int16_t conf : {0, 1, 3, 4, 6}) {
    SCOPED_TRACE(conf);
    NewProject(2);
    ASSERT_TRUE(SaveMotorToProject(m, 1));
    s.iNetConfIndex = conf;
    s.MachineI = MachineData();
    s.MachineUsable = true;
    s.bASMSim = true;
    ASSERT_TRUE(OpenProjectDb());
    EXPECT_TRUE(LoadProjectMotor());
    CloseProjectDb();
    EXPECT_FALSE(s.MachineI.set_ID.has_value());
    EXPECT_FALSE(s.MachineUsable);
    EXPECT_FALSE(s.bASMSim);
  }
  NewProject(2);
  s.MachineUsable = true;
  s.bASMSim = true;
  ASSERT_TRUE(OpenProjectDb());
  EXPECT_TRUE(LoadProjectMotor());
  CloseProjectDb();
  EXPECT_FALSE(s.MachineUsable);
  EXPECT_FALSE(s.bASMSim);
  EXPECT_TRUE(boxes.shown.empty());
}

// The project's own table may keep a pole pair count as a real number (a
// file written by another program): it is read to the nearest whole number,
// a half to the even neighbour as every 16-bit conversion rounds, where a
// plain cut would lose a pole pair.
TEST_F(MotorDb, PolePairCountKeptAsARealNumberIsReadRounded) {
  auto& s = St();
  MachineData m = ExampleMotor();
  {
    auto d = Motor();
    ASSERT_TRUE(WriteMotorRecord(*d, m, true));
  }
  struct Case {
    const char* stored;  // the value's text in the statement
    const char* kind;    // as the file keeps it
    int16_t read;
  };
  // Halves go to the even neighbour; counts past 10 are no pole pair count a
  // machine record keeps, counts outside a 16-bit field are not given.
  const Case cases[] = {{"2.6", "real", 3},      {"2.5", "real", 2},      {"2.4", "real", 2},
                        {"3.5", "real", 4},      {"0.5", "real", 0},      {"1.5", "real", 2},
                        {"4", "integer", 4},     {"10.4", "real", 10},    {"10.5", "real", 10},
                        {"-0.4", "real", 0},     {"-0.5", "real", 0},     {"10.6", "real", 0},
                        {"32767.4", "real", 0},  {"40000.5", "real", 0},  {"-2.5", "real", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    NewProject(2);
    ASSERT_TRUE(SaveMotorToProject(m, 1));
    ASSERT_TRUE(SaveMotorToProject(m, 2));
    {
      auto p = db::Database::open(s.ProjectPath);
      ASSERT_TRUE(p->execute(QStringLiteral("UPDATE \"Motor\" SET \"Polpaarzahl\" = %1 WHERE \"set_ID\" = 2")
                                 .arg(QString::fromLatin1(c.stored))));
      auto kind = p->prepareUncached(QStringLiteral("SELECT typeof(\"Polpaarzahl\") FROM \"Motor\" WHERE \"set_ID\" = 2"));
      ASSERT_TRUE(kind && kind->next());
      ASSERT_EQ(kind->value(0).toString(), QString::fromLatin1(c.kind));
    }
    s.MachineII = MachineData();
    ASSERT_TRUE(OpenProjectDb());
    EXPECT_TRUE(LoadProjectMotor());
    CloseProjectDb();
    EXPECT_TRUE(s.MachineII.set_ID.has_value());
    EXPECT_EQ(s.MachineII.Polpaarzahl, c.read);
  }
}

TEST_F(MotorDb, ProjectMachineNotInTheMotorDatabaseIsOfferedOnce) {
  auto& s = St();
  NewProject(2);
  {
    // A motor database holds at least one machine.
    auto d = Motor();
    MachineData other = ExampleMotor();
    other.Hersteller = QStringLiteral("x");
    ASSERT_TRUE(WriteMotorRecord(*d, other, true));
  }
  MachineData m = ExampleMotor();
  ASSERT_TRUE(SaveMotorToProject(m, 1));
  for (int load = 0; load < 2; ++load) {
    s.MachineI = MachineData();
    s.ProjectMachinePresent = false;
    boxes.answer(MsgResult::Yes);
    ASSERT_TRUE(OpenProjectDb());
    EXPECT_TRUE(LoadProjectMotor());
    CloseProjectDb();
    EXPECT_EQ(s.MachineI.set_ID, 2);
  }
  EXPECT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(s.MachineUsable);
}

TEST(ShippedMotorDb, OpensAndEveryMachineIdentifies) {
  ResetProgramState();
  InitDefaults();
  SetDefaultTexts();
  MessageBoxRecorder boxes;
  ASSERT_TRUE(QFileInfo::exists(kShipped));
  EXPECT_TRUE(IsMotorDbFile(kShipped));
  St().MotorDbPath = kShipped;
  auto d = OpenMotorDbForBrowsing(false);
  ASSERT_TRUE(d);
  EXPECT_TRUE(d->readOnly());
  const QList<int32_t> keys = MotorKeysInBrowseOrder(*d);
  ASSERT_GE(keys.size(), 30);
  int withNoLoad = 0;
  for (int32_t key : keys) {
    SCOPED_TRACE(key);
    MachineData m;
    ASSERT_TRUE(ReadMotorRecord(*d, m, key));
    ASSERT_EQ(m.set_ID, key);
    ASSERT_TRUE(m.Pmech && m.U && m.n && m.I && m.f && m.cosphi);
    EXPECT_GE(*m.Pmech, 370);
    EXPECT_LE(*m.Pmech, 90000);
    if (m.Po) ++withNoLoad;
    const int16_t p = m.Polpaarzahl;
    St().MachineI = m;
    ComputeAsmModel();
    EXPECT_EQ(St().AsmErrorCount, 0) << m.Hersteller.toStdString();
    EXPECT_TRUE(St().MachineUsable);
    EXPECT_EQ(St().MachineI.Polpaarzahl, p);
    EXPECT_NEAR(*St().MachineI.M, *m.M, 0.006);
    EXPECT_NEAR(*St().MachineI.eta, *m.eta, 0.006);
  }
  EXPECT_GT(withNoLoad, 5);
  EXPECT_TRUE(boxes.shown.empty());
  d.reset();
  ResetProgramState();
}

// The shipped machines are named for efficiency class IE3: each keeps at
// least the IE3 minimum of IEC 60034-30-1 (50 Hz) for its pole count and
// rated power, rounded to two decimals as the table stores efficiencies, and
// its rated current and power factor give that efficiency,
// eta = P / (sqrt(3) U I cos phi), to the same two decimals.
TEST(ShippedMotorDb, EveryIE3MachineReachesTheIE3Minimum) {
  ResetProgramState();
  InitDefaults();
  SetDefaultTexts();
  MessageBoxRecorder boxes;
  // Rated power in W, then the minimum efficiency in per mille for 2, 4 and
  // 6 poles.
  struct Minimum {
    double watts;
    int perMille[3];
  };
  constexpr Minimum kIE3[] = {
      {370, {738, 773, 735}},    {550, {778, 808, 772}},    {750, {807, 825, 789}},
      {1100, {827, 841, 810}},   {1500, {842, 853, 825}},   {2200, {859, 867, 843}},
      {3000, {871, 877, 856}},   {4000, {881, 886, 868}},   {5500, {892, 896, 880}},
      {7500, {901, 904, 891}},   {11000, {912, 914, 903}},  {15000, {919, 921, 912}},
      {18500, {924, 926, 917}},  {22000, {927, 930, 922}},  {30000, {933, 936, 929}},
      {37000, {937, 939, 933}},  {45000, {940, 942, 937}},  {55000, {943, 946, 941}},
      {75000, {947, 950, 946}},  {90000, {950, 952, 949}},
  };
  St().MotorDbPath = kShipped;
  auto d = OpenMotorDbForBrowsing(false);
  ASSERT_TRUE(d);
  int checked = 0;
  for (int32_t key : MotorKeysInBrowseOrder(*d)) {
    MachineData m;
    ASSERT_TRUE(ReadMotorRecord(*d, m, key));
    if (!m.Hersteller.endsWith(QStringLiteral(" IE3"))) continue;
    SCOPED_TRACE(m.Hersteller.toStdString());
    ASSERT_TRUE(m.Pmech && m.U && m.I && m.cosphi && m.eta);
    const int poles = 2 * m.Polpaarzahl;
    ASSERT_TRUE(poles == 2 || poles == 4 || poles == 6) << poles;
    const Minimum* row = nullptr;
    for (const Minimum& r : kIE3)
      if (std::fabs(r.watts - *m.Pmech) < 0.5) row = &r;
    ASSERT_NE(row, nullptr) << "no IE3 minimum for " << *m.Pmech << " W";
    const double minimum = vb::RoundHalfEven(row->perMille[poles / 2 - 1] / 1000.0, 2);
    EXPECT_GE(*m.eta, minimum - 1E-9) << poles << " poles, " << *m.Pmech << " W";
    const double electric = *m.Pmech / (std::sqrt(3.0) * *m.U * *m.I * *m.cosphi);
    EXPECT_NEAR(vb::RoundHalfEven(electric, 2), *m.eta, 1E-9) << "P / (sqrt(3) U I cos phi) = " << electric;
    ++checked;
  }
  EXPECT_GE(checked, 50);
  EXPECT_TRUE(boxes.shown.empty());
  d.reset();
  ResetProgramState();
}

}  // namespace

}  // namespace motor_db_test_file
