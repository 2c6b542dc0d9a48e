// Rows of a motor database that hold what the data fields never accept: the
// row is read as the fields would store it, and the identification ends
// either usable or with one model message, never with a value that is not a
// finite number.
#include <QFile>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "computation/MachineModel.h"
#include "core/MessageText.h"
#include "machine/MachineTestUtil.h"
#include "machine/MotorDbRig.h"
#include "platform/Database.h"
#include "store/MotorDb.h"

// This file's names, kept apart from those of the other test files.
namespace machine_row_hardening_test_file {

namespace {


// Every member of the model as a number.
std::array<double, sizeof(AsmResultsRec) / sizeof(double)> ModelValues(const AsmResultsRec& r) {
  // The byte copy below gives meaningful numbers only while the record is plain data made up of
  // doubles. This check covers just the total size, so a member of another type has to be
  // considered by hand when the record changes.
  static_assert(sizeof(AsmResultsRec) % sizeof(double) == 0);
  std::array<double, sizeof(AsmResultsRec) / sizeof(double)> a{};
  std::memcpy(a.data(), &r, sizeof r);
  return a;
}

::testing::AssertionResult AllFinite(const MachineData& m, const AsmResultsRec& r) {
  // The position in this list is the index a failure prints: 0 is Pmech, 8 is Po, 15 is Masse. A
  // new numeric field of the machine is checked only once it is added here.
  const std::optional<double>* fields[] = {&m.Pmech, &m.U, &m.M, &m.n, &m.I, &m.f, &m.cosphi, &m.eta,
                                           &m.Po, &m.Uo, &m.Io, &m.fo, &m.Rs, &m.Mkipp_Mn, &m.Tth, &m.Masse};
  // An empty field passes; only a stored value has to be finite. One star reaches the optional,
  // two stars its value.
  for (size_t i = 0; i < std::size(fields); ++i)
    if (*fields[i] && !std::isfinite(**fields[i]))
      return ::testing::AssertionFailure() << "machine field " << i << " = " << **fields[i];
  // Here the printed index is the position among the record's doubles, so 3 means the fourth one.
  const auto values = ModelValues(r);
  for (size_t i = 0; i < values.size(); ++i)
    if (!std::isfinite(values[i]))
      return ::testing::AssertionFailure() << "model member " << i << " = " << values[i];
  return ::testing::AssertionSuccess();
}

// Rated data counts as all or nothing: a single refused value must empty all eight fields, so one
// leftover value makes this false.
bool RatedMissing(const MachineData& m) {
  return !m.Pmech && !m.U && !m.M && !m.n && !m.I && !m.f && !m.cosphi && !m.eta;
}

// The cases fill this by position, so the order of the members must match the braces in the table.
// An empty read function skips the check of the record.
struct BadRow {
  const char* name;
  // Columns of the example machine's row replaced, in the table's units.
  std::vector<std::pair<const char*, QVariant>> columns;
  // The model message expected: 0 none, -1 either (only finite values count).
  int message;
  // MachineUsable after an identification without a message.
  bool usable;
  // What the record holds after the read.
  std::function<bool(const MachineData&)> read;
};

// Each case writes a good row, spoils it by direct SQL and reads it back through ReadMotorRecord.
// Rows of earlier cases stay in the table, which is why every read goes by the key of its own row.
class MachineRows : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    St().MotorDbPath = path(QStringLiteral("MOTOR_DB.MDB"));
    ASSERT_NO_FATAL_FAILURE(motorrig::CopyShippedMotorDb(St().MotorDbPath));
    db_ = db::Database::open(St().MotorDbPath);
    ASSERT_TRUE(db_);
    // Only rows written by the cases are left after this.
    ASSERT_TRUE(db_->execute(QStringLiteral("DELETE FROM \"Motor\"")));
  }
  void TearDown() override {
    // Closes the database before the base class takes down the environment its file was created
    // in; the member alone would keep it open until the fixture is destroyed.
    db_.reset();
    MachineTest::TearDown();
  }
  // The example machine as a row, with the given columns replaced; read back.
  MachineData ReadBadRow(const BadRow& row) {
    // Writing the record also gives it the set_ID that the update and the read below depend on.
    // The record holds watts but the table kilowatts, so a case replaces Pmech with -4.0, not
    // -4000.
    MachineData m = ExampleMotor();
    EXPECT_TRUE(WriteMotorRecord(*db_, m, true));
    for (const auto& [column, value] : row.columns) {
      // A text "=..." is an SQL literal: what the program itself never
      // stores, such as an infinite number, can be in a file all the same.
      const bool literal = value.typeId() == QMetaType::QString && value.toString().startsWith(u'=');
      // A literal such as "=9e999" goes into the statement text as 9e999, which overflows to
      // infinity; other values are bound to the placeholder.
      const QString set = literal ? value.toString().mid(1) : QStringLiteral("?");
      // Parameters are bound in the order of the question marks: the value first, if there is one,
      // then the key.
      QVariantList params;
      if (!literal) params << value;
      params << *m.set_ID;
      EXPECT_TRUE(db_->execute(QStringLiteral("UPDATE \"Motor\" SET \"%1\" = %2 WHERE \"set_ID\" = ?")
                                   .arg(QString::fromLatin1(column), set),
                               params))
          << column << db_->errorText().toStdString();
    }
    // A fresh record, so that a column the read drops cannot be hidden by the value still held in
    // m.
    MachineData back;
    EXPECT_TRUE(ReadMotorRecord(*db_, back, *m.set_ID));
    return back;
  }
  std::unique_ptr<db::Database> db_;
};

TEST_F(MachineRows, BadRowsAreReadAsTheFieldsWouldStoreThemAndNeverBreakTheModel) {
  const QVariant null;
  // The numbers are chosen around the limits. With I = 5 the electrical power is sqrt(3) * 400 * 5
  // * 0.82, about 2841 W, less than the 4000 W delivered, hence message 1. One pole pair at 50 Hz
  // turns at 3000 rpm, so 3100 gives message 2 and exactly 3000, with no slip left, message 1. The
  // pole pair count 65538 is 65536 + 2: cut to 16 bits it would pass as a plausible 2, but 0 is
  // expected.
  const std::vector<BadRow> rows = {
      {"cosphi 1", {{"cosphi", 1.0}}, 0, true,
       [](const MachineData& m) { return m.cosphi == 0.9999999; }},
      {"generator with cosphi -1", {{"Pmech", -4.0}, {"I", 5.5}, {"n", 1560.0}, {"cosphi", -1.0}}, 0, true,
       [](const MachineData& m) { return m.cosphi == -0.9999999; }},
      {"motor with cosphi -1", {{"cosphi", -1.0}}, 1, false,
       [](const MachineData& m) { return m.cosphi == -0.9999999; }},
      {"cosphi 1.5", {{"cosphi", 1.5}}, 0, false, RatedMissing},
      {"cosphi 0", {{"cosphi", 0.0}}, 0, false, RatedMissing},
      {"rated U 0", {{"U", 0.0}}, 0, false, RatedMissing},
      {"rated I 0", {{"I", 0.0}}, 0, false, RatedMissing},
      {"rated value missing", {{"f", null}}, 0, false, RatedMissing},
      {"Mkipp_Mn 0.5", {{"Mkipp_Mn", 0.5}}, 0, true,
       [](const MachineData& m) { return !m.Mkipp_Mn && m.Pmech; }},
      {"Mkipp_Mn 1", {{"Mkipp_Mn", 1.0}}, 0, true, [](const MachineData& m) { return m.Mkipp_Mn == 1.0; }},
      {"efficiency above 1", {{"I", 5.0}}, 1, false, nullptr},
      {"electrical power of the other sign", {{"Pmech", -4.0}, {"n", 1560.0}}, 1, false, nullptr},
      {"rated f 0", {{"f", 0.0}}, 1, false, nullptr},
      {"rated n 0", {{"n", 0.0}}, 1, false, nullptr},
      {"rated Pmech 0", {{"Pmech", 0.0}}, 1, false, nullptr},
      {"n above the synchronous speed of one pole pair", {{"n", 3100.0}}, 2, false, nullptr},
      {"n at synchronous speed", {{"n", 3000.0}}, 1, false, nullptr},
      {"negative f", {{"f", -50.0}}, 0, false, RatedMissing},
      {"n infinite", {{"n", QStringLiteral("=9e999")}}, 0, false, RatedMissing},
      {"no-load Po infinite", {{"Po", QStringLiteral("=-9e999")}, {"Uo", 400.0}, {"Io", 4.0}, {"fo", 50.0}},
       0, true, [](const MachineData& m) { return !m.Po && !m.Uo; }},
      {"n barely above 0", {{"n", 1E-320}}, 1, false, nullptr},
      {"n huge", {{"n", 1E300}}, 2, false, nullptr},
      {"Pmech barely above 0", {{"Pmech", 1E-303}}, -1, false, nullptr},
      {"Pmech huge", {{"Pmech", 1E300}}, -1, false, nullptr},
      {"no-load Io 0", {{"Po", 0.3}, {"Uo", 400.0}, {"Io", 0.0}, {"fo", 50.0}}, 3, false, nullptr},
      {"no-load Uo negative", {{"Po", 0.3}, {"Uo", -400.0}, {"Io", 4.0}, {"fo", 50.0}}, 0, true,
       [](const MachineData& m) { return !m.Po && !m.Uo && !m.Io && !m.fo; }},
      {"no-load fo negative", {{"Po", 0.3}, {"Uo", 400.0}, {"Io", 4.0}, {"fo", -50.0}}, 0, true,
       [](const MachineData& m) { return !m.Po && !m.fo; }},
      {"no-load fo 0", {{"Po", 0.3}, {"Uo", 400.0}, {"Io", 4.0}, {"fo", 0.0}}, 8, false, nullptr},
      {"no-load value missing", {{"Po", 0.3}, {"Uo", 400.0}, {"Io", 4.0}}, 0, true,
       [](const MachineData& m) { return !m.Po && !m.Uo && !m.Io; }},
      {"pole pairs beyond 16 bits without rated data", {{"Pmech", null}, {"Polpaarzahl", 65538}}, 0, false,
       [](const MachineData& m) { return m.Polpaarzahl == 0 && RatedMissing(m); }},
      {"pole pairs negative without rated data", {{"Pmech", null}, {"Polpaarzahl", -2}}, 0, false,
       [](const MachineData& m) { return m.Polpaarzahl == 0; }},
      {"Rs negative", {{"Rs", -1.0}}, 0, true, [](const MachineData& m) { return !m.Rs; }},
      {"Rs 0", {{"Rs", 0.0}}, 0, true, nullptr},
      {"Tth and mass negative", {{"Tth", -5.0}, {"Masse", -3.0}}, 0, true,
       [](const MachineData& m) { return !m.Tth && !m.Masse; }},
      {"thermal class without a mass", {{"I_CL", QStringLiteral("F")}, {"Masse", 0.0}}, 0, true, nullptr},
      {"nothing but the remark",
       {{"Pmech", null}, {"U", null}, {"n", null}, {"I", null}, {"f", null}, {"cosphi", null},
        {"Schaltungsart", null}},
       0, false, RatedMissing},
  };
  auto& s = St();
  for (const BadRow& row : rows) {
    SCOPED_TRACE(row.name);
    boxes.clear();
    const MachineData read = ReadBadRow(row);
    if (row.read) {
      EXPECT_TRUE(row.read(read));
    }
    s.MachineI = read;
    // Starting from true and from an empty model means that a false flag or a computed value comes
    // from this case, not from the one before.
    s.MachineUsable = true;
    s.AsmResults = AsmResultsRec();
    // The result is handed on to ShowAsmError so that a model error appears as a message box,
    // which the checks below count.
    ShowAsmError(ComputeAsmModel());
    // This and the limit of one box also hold for the cases marked -1, which have no further
    // checks.
    EXPECT_TRUE(AllFinite(s.MachineI, s.AsmResults));
    EXPECT_LE(boxes.shown.size(), 1u);
    if (row.message > 0) {
      // A failed ASSERT leaves the whole test, so the remaining cases are then not run.
      ASSERT_EQ(boxes.shown.size(), 1u);
      EXPECT_EQ(boxes.lastText(), LT(u"AsmErrorMessages", row.message));
      EXPECT_GE(s.AsmErrorCount, 1);
      EXPECT_FALSE(s.MachineUsable);
    } else if (row.message == 0) {
      EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
      EXPECT_EQ(s.AsmErrorCount, 0);
      // No message does not imply a usable machine: with cosphi 1.5 the rated data is dropped
      // silently and the flag must still become false.
      EXPECT_EQ(s.MachineUsable, row.usable);
    }
  }
}

TEST_F(MachineRows, IdentificationTidiesTheProjectMachineItself) {
  // A machine that reaches the model without a read from a table.
  auto& s = St();
  s.MachineI = ExampleMotor();
  s.MachineI.cosphi = 1;
  s.MachineI.Mkipp_Mn = 0.5;
  s.MachineI.Polpaarzahl = -1;
  ComputeAsmModel();
  EXPECT_EQ(s.AsmErrorCount, 0);
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(s.MachineI.cosphi, 0.9999999);
  EXPECT_FALSE(s.MachineI.Mkipp_Mn.has_value());
  // The invalid count is replaced by one derived from the rated data: 60 * 50 / 1440 is about
  // 2.08, so two pole pairs.
  EXPECT_EQ(s.MachineI.Polpaarzahl, 2);
  EXPECT_TRUE(AllFinite(s.MachineI, s.AsmResults));

  // A rated current of 0 empties the rated group in the project machine itself and withdraws the
  // usable flag, without counting as a model error.
  s.MachineI = ExampleMotor();
  s.MachineI.I = 0;
  s.MachineUsable = true;
  ComputeAsmModel();
  EXPECT_EQ(s.AsmErrorCount, 0);
  EXPECT_TRUE(RatedMissing(s.MachineI));
  EXPECT_FALSE(s.MachineUsable);
  EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace

}  // namespace machine_row_hardening_test_file
