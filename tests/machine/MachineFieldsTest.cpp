// The entry fields of the machine page without widgets: transfer between the
// fields and a machine record, the checks when a field is left, the
// motor/generator switch, the look of a group, and "Übernehmen", "Löschen"
// and the browser on real motor database files.
#include "machine/MachineFields.h"
#include "machine/MachinePage.h"
#include "machine/MachineTestUtil.h"
#include "machine/MotorBrowser.h"
#include "machine/MotorDbRig.h"

// This file's names, kept apart from those of the other test files.
namespace machine_fields_test_file {

namespace {

using namespace motorrig;

class MachineFieldsTest : public MachineTest {};

TEST_F(MachineFieldsTest, RecordAndFieldsConvertUnitsBothWays) {
  MachineData m = ExampleMotor();
  m.Pmech = 7500;
  m.Po = 350;
  m.Uo = 400;
  m.Io = 6;
  m.fo = 50;
  m.Tth = 1800;
  m.Rs = 1.25;
  m.Masse = 52;
  m.I_CL = QStringLiteral("F");
  m.Polpaarzahl = 2;
  m.Mreib = true;
  m.Schaltungsart.reset();  // unknown connection
  MachineFields f;
  ShowMachineRecord(m, f);
  EXPECT_EQ(f.txtBemess, (std::array<QString, 6>{"7,5", "400", "50", "1440", "8,5", "0,82"}));
  EXPECT_EQ(f.txtLeerlauf, (std::array<QString, 4>{"0,35", "400", "6", "50"}));
  EXPECT_EQ(f.txtErwaerm, QStringLiteral("30"));
  EXPECT_EQ(f.txtStaender, QStringLiteral("1,25"));
  EXPECT_TRUE(f.txtMoment.isEmpty());
  EXPECT_EQ(f.cboPPZ, QStringLiteral("2"));
  EXPECT_EQ(f.cboWaermKlasse, QStringLiteral("F"));
  EXPECT_FALSE(f.generator);
  EXPECT_TRUE(f.chkReibM);
  // The connection box is cleared and the list shows "Stern".
  EXPECT_FALSE(f.chkstatus[GroupConnection]);
  EXPECT_EQ(f.cboSchaltung, 0);
  EXPECT_EQ(f.chkstatus, (std::array<bool, 9>{true, true, true, false, true, false, true, true, true}));

  // Accepted unchanged, the record comes back as it was: 30 min are 1800 s
  // again and the connection stays missing.
  MachineData back;
  back.M = 49.74;  // the model's values stay
  FormToMachineRecord(f, back);
  EXPECT_EQ(back.Hersteller, m.Hersteller);
  EXPECT_DOUBLE_EQ(*back.Pmech, 7500);
  EXPECT_DOUBLE_EQ(*back.cosphi, 0.82);
  EXPECT_DOUBLE_EQ(*back.Po, 350);
  EXPECT_DOUBLE_EQ(*back.Tth, 1800);
  EXPECT_DOUBLE_EQ(*back.Rs, 1.25);
  EXPECT_FALSE(back.Mkipp_Mn.has_value());
  EXPECT_FALSE(back.Schaltungsart.has_value());
  EXPECT_EQ(back.I_CL, QStringLiteral("F"));
  EXPECT_EQ(back.Polpaarzahl, 2);
  EXPECT_EQ(back.M, 49.74);
  EXPECT_TRUE(back.Mreib);

  // A generator's record selects the option; its signs stay negative.
  m.Pmech = -7500;
  m.cosphi = -0.85;
  ShowMachineRecord(m, f);
  EXPECT_TRUE(f.generator);
  EXPECT_EQ(f.txtBemess[0], QStringLiteral("-7,5"));
  EXPECT_EQ(f.txtBemess[5], QStringLiteral("-0,85"));
}

TEST_F(MachineFieldsTest, IncompleteOrUnknownGroupsStoreNothing) {
  MachineData rec = ExampleMotor();
  rec.M = 26.53;
  rec.eta = 0.83;
  rec.Rs = 2;
  rec.Polpaarzahl = 3;
  MachineFields f;
  ShowMachineRecord(rec, f);
  // One empty rated field: all eight rated values are missing.
  f.txtBemess[3].clear();
  f.chkstatus[GroupRs] = false;  // unknown: missing though the field holds a value
  f.chkstatus[GroupPoles] = false;  // unknown: the pole pairs stay
  f.cboPPZ = QStringLiteral("5");
  FormToMachineRecord(f, rec);
  for (const auto* v : {&rec.Pmech, &rec.U, &rec.M, &rec.n, &rec.I, &rec.f, &rec.cosphi, &rec.eta})
    EXPECT_FALSE(v->has_value());
  EXPECT_FALSE(rec.Rs.has_value());
  EXPECT_EQ(rec.Polpaarzahl, 3);
  f.chkstatus[GroupPoles] = true;
  FormToMachineRecord(f, rec);
  EXPECT_EQ(rec.Polpaarzahl, 5);
}

TEST_F(MachineFieldsTest, NewMachineClearsEveryField) {
  MachineFields f;
  ShowMachineRecord(ExampleMotor(), f);
  f.generator = true;
  f.txtMasse = QStringLiteral("12");
  f.chkReibM = true;
  f.cboPPZ = QStringLiteral("4");
  f.cboSchaltung = 1;
  ClearMachineFields(f);
  MachineFields empty;
  empty.chkstatus[GroupRated] = true;
  EXPECT_EQ(f.txtBemess, empty.txtBemess);
  EXPECT_EQ(f.txtComment, QString());
  EXPECT_EQ(f.txtMasse, QString());
  EXPECT_EQ(f.chkstatus, empty.chkstatus);
  EXPECT_EQ(f.cboPPZ, QStringLiteral("1"));
  EXPECT_EQ(f.cboSchaltung, 0);
  EXPECT_EQ(f.cboWaermKlasse, QStringLiteral("A"));
  EXPECT_FALSE(f.generator);
  EXPECT_FALSE(f.chkReibM);
}

TEST_F(MachineFieldsTest, RatedEntriesAreNormalisedOrRefused) {
  struct Case {
    int index;
    bool generator;
    const char* typed;
    const char* shown;
    bool ok;
  } cases[] = {
      {5, false, "1", "0,9999999", true},        // an exact power factor of 1
      {5, true, "1", "-0,9999999", true},
      {5, false, "-0,85", "0,85", true},         // the motor's sign
      {5, true, "0.85", "-0,85", true},          // either separator
      {5, false, "0,00000001", "0,0000001", true},
      {5, false, "1,5", "1,5", false},           // range 0..1
      {0, true, "7,5", "-7,5", true},
      {0, false, "-7,5", "7,5", true},
      {0, false, "0", "", true},                 // 0 and words empty the field
      {3, false, "schnell", "", true},
      {3, false, " 1440 ", "1440", true},
      {3, false, "6001", "6001", false},
      {1, false, "400.5", "400,5", true},
      {0, false, "1000001", "1000001", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.index << " " << c.typed << (c.generator ? " generator" : ""));
    boxes.clear();
    QString text = QString::fromUtf8(c.typed);
    EXPECT_EQ(CheckRatedEntry(c.index, text, c.generator), c.ok);
    EXPECT_EQ(text, QString::fromUtf8(c.shown));
    EXPECT_EQ(boxes.shown.size(), c.ok ? 0u : 1u);
  }
  QString cosphi = QStringLiteral("1,5");
  CheckRatedEntry(5, cosphi, false);
  EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("zwischen 0 und 1 ")));
}

TEST_F(MachineFieldsTest, OtherNumberFieldsAreCheckedAgainstTheirRanges) {
  struct Case {
    FieldRange range;
    const char* typed;
    bool ok;
  } cases[] = {{kMassRange, "1500", true}, {kMassRange, "100001", false}, {kMassRange, "", true},
               {kBreakdownRange, "0,5", false}, {kBreakdownRange, "2,7", true},
               {NoLoadRange(3), "1000", true}, {kRsRange, "viel", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    boxes.clear();
    QString text = QString::fromUtf8(c.typed);
    EXPECT_EQ(CheckFieldEntry(text, c.range.min, c.range.max), c.ok);
    EXPECT_EQ(boxes.shown.size(), c.ok ? 0u : 1u);
  }
  QString mass = QStringLiteral("100001");
  CheckFieldEntry(mass, kMassRange.min, kMassRange.max);
  EXPECT_TRUE(boxes.lastText().startsWith(QStringLiteral("Der eingegebene Wert muss sich\rzwischen 0 und 100000 ")))
      << boxes.lastText().toStdString();
}

TEST_F(MachineFieldsTest, GeneratorSwitchTurnsPowerAndPowerFactor) {
  MachineFields f;
  f.txtBemess = {"7,5", "400", "50", "1440", "8,5", "0,85"};
  ApplyGeneratorSign(f, true);
  EXPECT_EQ(f.txtBemess[0], QStringLiteral("-7,5"));
  EXPECT_EQ(f.txtBemess[5], QStringLiteral("-0,85"));
  EXPECT_EQ(f.txtBemess[1], QStringLiteral("400"));
  ApplyGeneratorSign(f, false);
  EXPECT_EQ(f.txtBemess[0], QStringLiteral("7,5"));
  EXPECT_EQ(f.txtBemess[5], QStringLiteral("0,85"));
  f.txtBemess[0] = QStringLiteral("0");
  f.txtBemess[5].clear();
  ApplyGeneratorSign(f, true);
  EXPECT_EQ(f.txtBemess[0], QString());
  EXPECT_EQ(f.txtBemess[5], QString());
}

TEST_F(MachineFieldsTest, GroupLookFollowsModeAndKnownBox) {
  struct Case {
    bool edit, known;
    bool enabled, editable, window;
  } cases[] = {{false, true, true, false, false},  // browse: shown, read-only, grey
               {false, false, false, false, false},
               {true, true, true, true, true},     // edit: white and editable
               {true, false, false, false, false}};
  for (const Case& c : cases) {
    const GroupLook l = MachineGroupLook(c.edit, c.known);
    EXPECT_EQ(l.fieldsEnabled, c.enabled);
    EXPECT_EQ(l.editable, c.editable);
    EXPECT_EQ(l.windowColour, c.window);
    EXPECT_EQ(l.optionsEnabled, c.editable);
  }
}

class MachineFieldsDb : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    St().MotorDbPath = path(QStringLiteral("MOTOR_DB.MDB"));
    ASSERT_NO_FATAL_FAILURE(FillMotorDb(St().MotorDbPath, 3));
  }
  void TearDown() override {
    CloseMotorDb();
    MachineTest::TearDown();
  }
  MachineFields FieldsOf(int32_t key) {
    auto d = db::Database::open(St().MotorDbPath);
    EXPECT_TRUE(ReadMotorRecord(*d, St().MachineI, key));
    MachineFields f;
    ShowMachineRecord(St().MachineI, f);
    return f;
  }
};

TEST_F(MachineFieldsDb, AcceptRefusesDuplicatesAndModelErrors) {
  const QString db = St().MotorDbPath;
  // An exact copy of a stored machine, entered as new: message 3.
  MachineFields copy = FieldsOf(KeyOf(2, 3));
  EXPECT_EQ(ConfirmMachineRecord(copy, true), ConfirmOutcome::Duplicate);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.lastText(), LT(u"MotorDbMessages", 3));
  EXPECT_EQ(RowCount(db), 3);

  // Edited and accepted unchanged, it is not a duplicate of itself.
  boxes.clear();
  MachineFields same = FieldsOf(KeyOf(2, 3));
  EXPECT_EQ(ConfirmMachineRecord(same, false), ConfirmOutcome::Written);
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
  EXPECT_EQ(St().MachineI.set_ID, KeyOf(2, 3));
  EXPECT_EQ(RowCount(db), 3);

  // Another remark makes the copy a new machine, under the lowest free key.
  copy.txtComment = QStringLiteral("Motor 2 kW, zweites Exemplar");
  EXPECT_EQ(ConfirmMachineRecord(copy, true), ConfirmOutcome::Written);
  EXPECT_EQ(St().MachineI.set_ID, 4);
  EXPECT_EQ(Raw(db, 4, "Hersteller").toString(), copy.txtComment);
  EXPECT_EQ(Raw(db, 4, "Pmech").toDouble(), 2.0);

  // Rated data the model refuses (speed 0 gives no torque): nothing written.
  boxes.clear();
  MachineFields bad = copy;
  bad.txtComment = QStringLiteral("anders");
  bad.txtBemess[2] = QStringLiteral("5");  // 5 Hz at 1440/min: pole pairs 0
  EXPECT_EQ(ConfirmMachineRecord(bad, true), ConfirmOutcome::ModelError);
  ASSERT_EQ(boxes.shown.size(), 1u);  // the model's message, once
  EXPECT_EQ(boxes.lastText(), LT(u"AsmErrorMessages", 2));
  EXPECT_EQ(RowCount(db), 4);

  // A rated group with an empty field stores no rated data at all.
  MachineFields partial = copy;
  partial.txtComment = QStringLiteral("ohne Bemessungsdaten");
  partial.txtBemess[4].clear();
  EXPECT_EQ(ConfirmMachineRecord(partial, true), ConfirmOutcome::Written);
  const int32_t key = *St().MachineI.set_ID;
  for (const char* col : {"Pmech", "U", "M", "n", "I", "f", "cosphi", "eta"})
    EXPECT_TRUE(Raw(db, key, col).isNull()) << col;
}

TEST_F(MachineFieldsDb, DeleteNeedsTwoRowsAKeyAndAYes) {
  const QString db = St().MotorDbPath;
  St().MachineI.set_ID = KeyOf(1, 3);
  EXPECT_EQ(DeleteShownMachine(1), DeleteOutcome::Refused);
  EXPECT_EQ(boxes.lastText(), LT(u"MotorDbMessages", 2));
  St().MachineI.set_ID.reset();
  EXPECT_EQ(DeleteShownMachine(3), DeleteOutcome::Refused);
  EXPECT_EQ(boxes.lastText(), LT(u"MotorDbMessages", u"NoKey"));
  EXPECT_EQ(boxes.shown.size(), 2u);
  St().MachineI.set_ID = KeyOf(1, 3);
  boxes.answer(MsgResult::No);
  EXPECT_EQ(DeleteShownMachine(3), DeleteOutcome::Declined);
  EXPECT_EQ(boxes.lastText(), LT(u"MotorDbMessages", 1));
  EXPECT_EQ(RowCount(db), 3);
  boxes.answer(MsgResult::Yes);
  EXPECT_EQ(DeleteShownMachine(3), DeleteOutcome::Deleted);
  EXPECT_EQ(RowCount(db), 2);
  EXPECT_EQ(Raw(db, KeyOf(1, 3), "Hersteller"), QVariant(QStringLiteral("no row")));
}

TEST_F(MachineFieldsDb, BrowserShowsTheRowsInBrowseOrderWithTheirPositions) {
  ASSERT_NO_FATAL_FAILURE(FillMotorDb(St().MotorDbPath, 17));
  MotorBrowser b;
  ASSERT_TRUE(b.Refresh()) << b.ErrorText().toStdString();
  ASSERT_EQ(b.RowCount(), 17);
  EXPECT_EQ(b.columnCount(), 22);
  EXPECT_EQ(b.headerData(0, Qt::Horizontal).toString(), QStringLiteral("set_ID"));
  EXPECT_EQ(b.headerData(3, Qt::Horizontal).toString(), QStringLiteral("Pmech"));
  for (int kw = 1; kw <= 17; ++kw) EXPECT_EQ(b.KeyAt(kw - 1), KeyOf(kw, 17)) << kw;
  EXPECT_EQ(b.FindKey(KeyOf(5, 17)), 4);
  EXPECT_EQ(b.PositionText(4), QStringLiteral("5/17"));
  EXPECT_EQ(b.PositionText(17), QString());
  EXPECT_EQ(b.FindKey(99), -1);
  EXPECT_EQ(b.data(b.index(4, 3)).toString(), QStringLiteral("5"));
  EXPECT_EQ(b.data(b.index(4, 1)).toString(), QStringLiteral("Motor 5 kW"));

  // A search narrows the rows; a refresh keeps it and sees new rows.
  MotorSearchFilter filter;
  filter.poles = 2;
  filter.pmechKw = 15;
  filter.u = 400;
  ASSERT_TRUE(b.SetFilter(filter));
  EXPECT_EQ(b.RowCount(), 3);
  EXPECT_EQ(b.KeyAt(0), KeyOf(15, 17));
  AddMotor(St().MotorDbPath, Motor(20, QStringLiteral("Motor 20 kW")), 30);
  ASSERT_TRUE(b.Refresh());
  EXPECT_EQ(b.RowCount(), 4);
  EXPECT_EQ(b.PositionText(3), QStringLiteral("4/4"));

  // A file without the table: an empty browser and the reason.
  QFile::remove(St().MotorDbPath);
  db::Database::create(St().MotorDbPath);
  EXPECT_FALSE(b.Refresh());
  EXPECT_EQ(b.RowCount(), 0);
  EXPECT_TRUE(b.ErrorText().startsWith(LT(u"FileMessages", 5))) << b.ErrorText().toStdString();
}

}  // namespace

}  // namespace machine_fields_test_file
