// Numbers typed into the program's fields under a "," and under a "."
// decimal separator of the system: every field reads "1,5" and "1.5" alike,
// a text with two decimal marks is read up to the second one or refused
// where the field checks its whole entry, and the stored texts keep their
// "." whatever was typed.
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "core/ColumnOrder.h"
#include "core/Common.h"
#include "core/DeviceNames.h"
#include "core/LangText.h"
#include "core/PageModel.h"
#include "core/ProgSettings.h"
#include "core/Start.h"
#include "evaluation/EvaluationDialogs.h"
#include "evaluation/PrintRange.h"
#include "instruments/ModbusAddress.h"
#include "instruments/PortChoice.h"
#include "machine/MachineFields.h"
#include "machine/MotorBrowser.h"
#include "machine/MotorSearch.h"
#include "measurement/InstrumentPage.h"
#include "measurement/ScheduleEditor.h"
#include "measurement/ValueEditor.h"
#include "measurement/ui/FormF3.h"
#include "measurement/ui/FormF5.h"
#include "platform/SettingsStore.h"
#include "platform/SystemInfo.h"
#include "platform/ui/Grid.h"
#include "simulation/MachineChoice.h"
#include "store/AppendSets.h"
#include "store/ProjectDb.h"
#include "store/SetAccess.h"
#include "support/MainWindowRig.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace typed_numbers_test_file {

namespace {

// The program started under a system whose decimal separator is the
// parameter, read the way start-up reads it.
class SeparatorTest : public KorvTest, public ::testing::WithParamInterface<char16_t> {
 protected:
  // The separator has to be overridden before ReadDecimalSeparator runs, because that call takes
  // the mark into the program state. The assertion comes last so that neither the read nor
  // InitDefaults can leave a different mark, on which each later expectation depends.
  void SetUp() override {
    KorvTest::SetUp();
    SetLocaleDecimalSeparatorForTests(QChar(GetParam()));
    ReadDecimalSeparator();
    InitDefaults();
    ASSERT_EQ(St().DecimalSep, QChar(GetParam()));
  }
  // A number as the current locale writes it.
  static QString Local(double v) { return NumberToLocalText(v); }
};

// GoogleTest allows only letters, digits and underscores in a case name, so the mark itself cannot
// be used. Every mark except the comma gets the second name, so a third separator would need a
// name of its own to avoid a duplicate.
std::string SeparatorName(const ::testing::TestParamInfo<char16_t>& info) {
  return info.param == u',' ? "CommaSystem" : "PointSystem";
}

using TypedNumbersTest = SeparatorTest;
INSTANTIATE_TEST_SUITE_P(Separators, TypedNumbersTest, ::testing::Values(u',', u'.'), SeparatorName);

// One entry as typed and the number its reader must give. The value is in the reader's own unit:
// the scale end in kW typed "0,5" is expected as 500.
struct Typed {
  const char* text;
  double value;
};

// Brings readers of different signatures to one form, text in and double out. Readers that return
// an optional use -1 for "no number", so -1 must not be an expected value there.
struct Field {
  const char* name;
  std::function<double(const QString&)> read;
  std::vector<Typed> cases;
};

// Each table row runs its texts through one reader, under both system separators. The expected
// values also fix what a field does with the fraction: the intervals cut 2,7 to 2, the print range
// cuts 2,9 to 2, but "go to set" turns 2,9 into 3.
TEST_P(TypedNumbersTest, EveryTypedFieldReadsCommaAndPointAlike) {
  auto& s = St();
  const Field fields[] = {
      {"page 3 transformer ratio", TransformerFromText,
       {{"1,5", 1.5}, {"1.5", 1.5}, {"0,5", 0.5}, {"400,25 ", 400.25}, {"-3", 1}, {"abc", 1}, {"1.234,5", 1.234}}},
      {"page 3 start trigger", TriggerFromText, {{"0,5", 0.5}, {"0.5", 0.5}, {"-1,5", -1.5}, {"x", 0}}},
      {"page 3 scale end P [kW]", [](const QString& t) { return ScaleEndFromEntry(2, t); }, {{"0,5", 500}, {"2.5", 2500}}},
      {"page 3 and 10 interval", IntervalFromText, {{"2,7", 2}, {"2.7", 2}, {"0,5", 0}, {"-3", 1}}},
      {"port box", [](const QString& t) { return double(PortNumberFromText(t)); }, {{"2,0", 2}, {"2.0", 2}, {"3,9", 3}}},
      {"Modbus address", [](const QString& t) { return double(ModbusAddressFinder::ReadBoxNumber(t).value_or(-1)); },
       {{"35,0", 35}, {"35.7", 35}}},
      {"page 5 value cell (U)",
       [&s](const QString& t) {
         // The -1 replaces what the case before left in the buffer, so an entry that is accepted
         // but not stored cannot pass with an old value.
         s.SetViewState.SetBuffer.U_sum = -1;
         // EXPECT and not ASSERT, since a fatal assertion returns without a value and does not
         // compile in a lambda that returns double.
         EXPECT_TRUE(TakeEditEntry(0, t)) << t.toStdString();
         return s.SetViewState.SetBuffer.U_sum;
       },
       {{"0,5", 0.5}, {"0.5", 0.5}, {"230,25", 230.25}, {"1,5e3", 1500}}},
      {"page 5 sign button", [](const QString& t) { return LocalTextToNumber(NegatedEditText(t)); },
       {{"1,5", -1.5}, {"1.5", -1.5}}},
      {"page 5 interval", IntervalFromEntry, {{"2,7", 2}, {"2.7", 2}, {"0,5", 0}}},
      {"page 10 machine field", MachineFieldNumber, {{"0,85", 0.85}, {"0.85", 0.85}, {"7,5 kW", 7.5}}},
      {"page 10 power factor check",
       [](const QString& t) {
         // The check takes its text by reference and rewrites it, hence the copy. "-0,85" comes
         // back without its sign and reads as 0.85.
         QString text = t;
         EXPECT_TRUE(CheckRatedEntry(5, text, false)) << t.toStdString();
         return LocalTextToNumber(text);
       },
       {{"-0,85", 0.85}, {"-0.85", 0.85}}},
      {"page 10 resistance check",
       [](const QString& t) {
         // Again a copy, because the check may change the text. The number is then read from what
         // the check left, with 0 and 1000 as the limits.
         QString text = t;
         EXPECT_TRUE(CheckFieldEntry(text, 0, 1000)) << t.toStdString();
         return LocalTextToNumber(text);
       },
       {{"0,35", 0.35}, {"0.35", 0.35}}},
      {"motor database search", [](const QString& t) { return LocalTextToNumber(NormaliseSearchEntry(t)); },
       {{"7,5", 7.5}, {"7.5", 7.5}}},
      {"machine II search", [](const QString& t) { return ParseSearchNumber(t).value_or(-1); },
       {{"0,75", 0.75}, {"0.75", 0.75}}},
      {"tariff and cycle fields", TypedNumber, {{"0,15", 0.15}, {"0.15", 0.15}, {"-0,07", -0.07}}},
      {"time window factor",
       [](const QString& t) {
         // The factor goes through the settings and back, so a text stored in a form that the
         // getter cannot read would fail here.
         StoreTimeWindow({1, {}, t});
         return St().ProgramSettings->TWindowFactor();
       },
       {{"2,5", 2.5}, {"2.5", 2.5}}},
      {"time window minutes",
       [](const QString& t) { return TimeFieldsToSeconds({QStringLiteral("0"), t, QStringLiteral("0")}); },
       {{"1,5", 90}, {"1.5", 90}}},
      {"schedule period box",
       [](const QString& t) { return PeriodBoxLeft(PeriodBoxTyped(2, t)).toDouble(); }, {{"1,5", 1}, {"1.5", 1}}},
      {"print range set", [](const QString& t) { return double(TypedSetNumber(t, 10)); }, {{"2,9", 2}, {"2.9", 2}}},
      {"go to set", [](const QString& t) { return GoToSetFieldText(t, 10).toDouble(); }, {{"2,9", 3}, {"2.9", 3}}},
  };
  for (const Field& f : fields) {
    for (const Typed& c : f.cases) {
      // All cases share one EXPECT line, so only this trace tells which field and which text
      // failed.
      SCOPED_TRACE(std::string(f.name) + ": " + c.text);
      EXPECT_DOUBLE_EQ(f.read(QString::fromLatin1(c.text)), c.value);
    }
  }
  // The recorder is not cleared between the cases, so one message box from any reader above fails
  // the test.
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
}

// Refused entries must fail the same way with either mark: one box, the right text and nothing
// stored. Fields that accept a bad entry silently are checked for their replacement value.
TEST_P(TypedNumbersTest, EntriesThatAreNoNumberKeepTheirMessages) {
  // The limit is formatted by Local because the message writes it with the mark of the system
  // under test.
  const QString tooLarge =
      LT(u"InstrumentPageMessages", u"TooLarge").arg(QStringLiteral("Uprim"), Local(MaxTypedSetting));
  // "2,5e9" is beyond the bound of a transformer value, whichever mark.
  for (const char* typed : {"2,5e9", "2.5e9", "1,5e400"}) {
    // Cleared for each entry so that the count below means exactly one box per refusal. "1,5e400"
    // is beyond the range of a double and must still give the ordinary "too large" message.
    boxes.clear();
    EXPECT_FALSE(CheckTypedSetting(QString::fromLatin1(typed), QStringLiteral("Uprim"))) << typed;
    ASSERT_EQ(boxes.shown.size(), 1u) << typed;
    EXPECT_EQ(boxes.lastText(), tooLarge);
  }
  // A value cell refuses a number it cannot hold and one beyond its range,
  // and stores nothing.
  auto& buffer = St().SetViewState.SetBuffer;
  // A valid value that none of the typed texts would produce; finding it unchanged after each
  // refusal shows that nothing was written.
  buffer.U_sum = 231;
  for (const char* typed : {"1,5e400", "100000,5", "100000.5"}) {
    boxes.clear();
    EXPECT_FALSE(TakeEditEntry(0, QString::fromLatin1(typed))) << typed;
    ASSERT_EQ(boxes.shown.size(), 1u) << typed;
    // The blank after 100000 belongs to the check: without it a limit of 1000000 would match too.
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("zwischen 0 und 100000 "))) << typed;
    EXPECT_EQ(buffer.U_sum, 231);
  }
  // Fields that check their whole entry take a text with two marks for no
  // number: the rated field empties itself, the range check refuses it.
  boxes.clear();
  // The transformer ratio reads this same text as 1.234. Here the call succeeds without a box but
  // hands back an empty text, so a caller cannot tell from the return value that the entry was
  // dropped.
  QString rated = QStringLiteral("1.234,5");
  EXPECT_TRUE(CheckRatedEntry(1, rated, false));
  EXPECT_EQ(rated, QString());
  EXPECT_TRUE(boxes.shown.empty());
  QString entry = QStringLiteral("1,2.5");
  EXPECT_FALSE(CheckRange(entry, 0, 10));
  EXPECT_EQ(boxes.shown.size(), 1u);
  // The time window factor falls back to 1.
  EXPECT_EQ(TimeFactorAfterLeave(QStringLiteral("1,2.5")), QStringLiteral("1"));
  // A valid factor is returned as typed, so the comma stays even under the point system; the
  // change to a point happens only on storing.
  EXPECT_EQ(TimeFactorAfterLeave(QStringLiteral("0,5")), QStringLiteral("0,5"));
}

TEST_P(TypedNumbersTest, TypedCommaIsStoredWithAPoint) {
  // A tariff typed "0,2" is stored as the text 0.2 under both systems.
  EvaluationOptionsEntry e = CurrentEvaluationOptions();
  // The entry starts from the current options, so only this tariff changes. Index 1 is the one
  // stored under ECosts1.
  e.tariffs[1] = TypedNumber(QStringLiteral("0,2"));
  StoreEvaluationOptions(e);
  EXPECT_EQ(GetSetting(QStringLiteral("Settings"), QStringLiteral("ECosts1")), QStringLiteral("0.2"));
  StoreTimeWindow({1, {}, QStringLiteral("2,5")});
  EXPECT_EQ(GetSetting(QStringLiteral("Settings"), QStringLiteral("TWin1")), QStringLiteral("2.5"));
}

// ---- the pages themselves --------------------------------------------------

class TypedNumbersPageTest : public MainWindowFixture<SeparatorTest> {
 protected:
  // sendEvent delivers at once and does not take ownership, so the event may live on the stack.
  // With postEvent it would have to be allocated on the heap.
  static void PressReturn(QWidget* w) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
  }
};
INSTANTIATE_TEST_SUITE_P(Separators, TypedNumbersPageTest, ::testing::Values(u',', u'.'), SeparatorName);

// The edit handlers are called directly after the text is set, so the test does not depend on real
// keyboard focus.
TEST_P(TypedNumbersPageTest, Page3TakesTransformerAndTriggerWithEitherMark) {
  newProject(QStringLiteral("p3"));
  auto& s = St();
  s.iNetConfIndex = 0;
  s.MeasurementDevice = QString::fromUtf16(DevNameIskra_1b);
  s.TransPrim[0] = 400;
  s.TransSec[0] = 100;
  // Cleared before the edits so that the check at the end proves that they marked the project as
  // changed.
  s.ProjectFlags.ProjectModified = false;
  UnloadAndOpen(3);
  FormF3* f = LoadedPage<FormF3>(3);
  ASSERT_NE(f, nullptr);
  // Messages from opening the page do not count; from here on none may appear.
  boxes.clear();

  f->cboTrans[0]->setEditText(QStringLiteral("1,5"));
  f->cboTrans_LostFocus(0);
  EXPECT_DOUBLE_EQ(s.TransPrim[0], 1.5);
  // The field is rewritten in the system's form: "1,5" typed under a point system is shown as
  // "1.5". The label pairs it with the secondary value 100, which is still unchanged.
  EXPECT_EQ(f->cboTrans[0]->currentText(), Local(1.5));
  EXPECT_EQ(f->lblTrans[0]->text(), Local(1.5) + QStringLiteral(" / 100"));
  f->cboTrans[1]->setEditText(QStringLiteral("0.5"));
  f->cboTrans_LostFocus(1);
  EXPECT_DOUBLE_EQ(s.TransSec[0], 0.5);

  f->cboTrigger[0]->setEditText(QStringLiteral("0,5"));
  f->cboTrigger_LostFocus(0);
  EXPECT_DOUBLE_EQ(s.StartTrigger[0], 0.5);
  f->cboTrigger[1]->setEditText(QStringLiteral("1.25"));
  f->cboTrigger_LostFocus(1);
  EXPECT_DOUBLE_EQ(s.StartTrigger[1], 1.25);
  EXPECT_TRUE(s.ProjectFlags.ProjectModified);
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
}

// The typed fractions are checked in the project database and not in the grid, so the whole way
// from the cell editor to the stored set is covered.
TEST_P(TypedNumbersPageTest, Page5CellStoresTheTypedFraction) {
  auto& s = St();
  s.iNetConfIndex = 0;
  BuildColumnList();
  s.Interval = 1;
  s.ProjectPath = path(QStringLiteral("P5.MDB"));
  ASSERT_TRUE(CreateProjectDb(s.ProjectPath));
  s.ProjectFlags.ProjectOpen = true;
  ASSERT_TRUE(OpenProjectDbChecked() && OpenValuesRecordset());
  SetRecord r;
  r.U_sum = 230;
  r.I_sum = 5;
  r.f_sum = 50;
  s.SetViewState.SetBuffer = r;
  ASSERT_TRUE(AppendEditedSet(1));
  // Closed before the page opens, so that the page and the reads below open the database
  // themselves.
  CloseProjectDbChecked();
  s.ProjectFlags.ProjectModified = false;
  UnloadAndOpen(5);
  FormF5* page = LoadedPage<FormF5>(5);
  ASSERT_NE(page, nullptr);
  // Columns are found by their data code, 0 for U_sum and 2 for f_sum, because their position
  // depends on the column list. A column not found stays -1 and fails the assertions.
  int cU = -1, cF = -1;
  for (int c = 1; c < page->flxvalues->Cols(); ++c) {
    if (page->flxvalues->ColData(c) == 0) cU = c;
    if (page->flxvalues->ColData(c) == 2) cF = c;
  }
  ASSERT_GT(cU, 0);
  ASSERT_GT(cF, 0);
  // Reads set 1 back from the database, overwriting SetBuffer. If opening or reading fails it
  // returns a default record, which cannot match the expected 0.5 or 49.5.
  auto stored = [] {
    SetRecord out;
    if (OpenProjectDbChecked()) {
      if (ReadSet(1)) out = St().SetViewState.SetBuffer;
      CloseProjectDbChecked();
    }
    return out;
  };

  page->flxvalues_DblClick(0, cU);
  // isHidden looks at the editor's own state; isVisible would also require each parent window to
  // be shown.
  ASSERT_FALSE(page->txtEdit->isHidden());
  page->txtEdit->setText(QStringLiteral("0,5"));
  PressReturn(page->txtEdit);
  EXPECT_DOUBLE_EQ(stored().U_sum, 0.5);

  page->flxvalues_DblClick(0, cF);
  ASSERT_FALSE(page->txtEdit->isHidden());
  page->txtEdit->setText(QStringLiteral("49.5"));
  PressReturn(page->txtEdit);
  EXPECT_DOUBLE_EQ(stored().f_sum, 49.5);
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
}

}  // namespace

}  // namespace typed_numbers_test_file
