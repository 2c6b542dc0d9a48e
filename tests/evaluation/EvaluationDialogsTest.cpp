// The time window, evaluation options and go-to-set dialogs: the rules of
// their fields, what OK stores, and that Cancel stores nothing.
#include "evaluation/EvaluationDialogs.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QFile>

#include "core/Common.h"
#include "core/ProgSettings.h"
#include "core/Start.h"
#include "evaluation/ui/FormH10.h"
#include "evaluation/ui/FormH15.h"
#include "evaluation/ui/FormH9.h"
#include "platform/SettingsStore.h"
#include "store/AppendSets.h"
#include "store/ProjectDb.h"
#include "store/SetAccess.h"
#include "support/ModalDialog.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace evaluation_dialogs_test_file {

namespace {

// Tests on two levels. The rule functions behind the fields are fed tables of typed texts and
// expected results, then the dialogs run modally through ShowDlg(), worked by a WhenShown callback
// that is set up beforehand. Results are read from the program settings, the settings store and
// the program state. EvaluationValid starts at 1 and storing a time window or options sets it to
// 0, so it also tells whether a dialog stored anything.
class EvaluationDialogsTest : public KorvTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    // Several tests rely on the values set up here without naming them: a window of 900 seconds, a
    // factor of 3, 10 cycles, a first energy price of 0.15 and the euro sign as currency.
    InitDefaults();
    St().EvaluationValid = 1;
  }
  static clsProgSettings& settings() { return *St().ProgramSettings; }
  // Reads the settings store directly, past the settings object, to show that a value was really
  // written. A key that was not written compares equal to an empty string.
  static QString stored(const char* key) { return GetSetting(QStringLiteral("Settings"), QString::fromLatin1(key)); }

  // Types the text into the widget key by key, as the keyboard does.
  static void Type(QWidget* w, const QString& text) {
    for (const QChar c : text) {
      // Qt's key codes for letters and digits equal their upper-case character codes, so "a" is
      // sent as key 0x41. The text of the event keeps the character as typed, and that is what an
      // edit field inserts.
      const int key = c == u'\r' ? int(Qt::Key_Return) : int(c.toUpper().unicode());
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
      QApplication::sendEvent(w, &press);
      QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
      QApplication::sendEvent(w, &release);
    }
  }
};

// ---- time window -----------------------------------------------------------

TEST_F(EvaluationDialogsTest, TimeFieldsKeepTheirCapsAndTwoDigits) {
  // Index 0 is hours, 1 minutes and 2 seconds. The rule while typing only limits the value, and
  // the second digit is added when the field is left.
  struct Case {
    const char* text;
    int index;
    const char* afterChange;
    const char* afterLeave;
  };
  const Case cases[] = {
      {"75", 1, "59", "59"},  // minutes above 59
      {"60", 2, "59", "59"},  // seconds above 59
      {"99", 0, "99", "99"},  // hours up to 99
      {"-3", 1, "0", "00"},   // pasted negative number
      {"-", 1, "", "00"},     // a typed minus sign
      {"x", 2, "", "00"},     // a letter
      {"7", 0, "7", "07"},
      {"", 0, "", "00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The second rule gets the result of the first, as in the dialog. "-3" in the minutes becomes
    // "0" while typing and "00" on leaving.
    const QString changed = TimeFieldAfterChange(QString::fromUtf8(c.text), c.index);
    EXPECT_EQ(changed, QString::fromUtf8(c.afterChange));
    EXPECT_EQ(TimeFieldAfterLeave(changed), QString::fromUtf8(c.afterLeave));
  }
}

TEST_F(EvaluationDialogsTest, TimeWindowFieldsShowADurationRoundedToEven) {
  struct Case {
    double seconds;
    const char* fields;
  };
  const Case cases[] = {
      {5405, "01:30:05"},
      {3725.5, "01:02:06"},  // 3726 after rounding to even
      {3724.5, "01:02:04"},
      {400000, "99:06:40"},  // 111 hours show as 99
      {0, "00:00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    // 3724.5 tells rounding to even from rounding up: it becomes 3724 and shows 04 seconds, not
    // 05. 400000 seconds are 111 hours, 6 minutes and 40 seconds. Only the hours are capped, so
    // the fields then no longer add up to the duration.
    const auto f = TimeWindowFields(c.seconds);
    EXPECT_EQ(f[0] + u':' + f[1] + u':' + f[2], QString::fromUtf8(c.fields));
  }
}

TEST_F(EvaluationDialogsTest, TimeFactorLeavesOnlyPositiveNumbers) {
  // A positive entry is kept as typed, with its comma or point. Zero, a negative number, letters
  // and an empty field become "1".
  const std::pair<const char*, const char*> cases[] = {
      {"0", "1"}, {"-2", "1"}, {"abc", "1"}, {"", "1"}, {"2,5", "2,5"}, {"2.5", "2.5"}, {"3", "3"}};
  for (const auto& [typed, kept] : cases) EXPECT_EQ(TimeFactorAfterLeave(QString::fromUtf8(typed)), QString::fromUtf8(kept)) << typed;
}

TEST_F(EvaluationDialogsTest, StoringTheTimeWindowKeepsTheOtherChoiceAndLimitsToOne) {
  struct Case {
    const char* name;
    TimeWindowEntry entry;
    double size, factor;
    int selection;
  };
  // An entry carries both the duration and the factor, but only the chosen one is taken over. In
  // the first case the typed factor "7" is ignored and the stored 3 stays. In the second the typed
  // 5405 seconds are ignored and 900 stays. A chosen value of zero is raised to 1, also when a
  // time field is empty.
  const Case cases[] = {
      {"fixed 01:30:05", {0, {"01", "30", "05"}, "7"}, 5405, 3, 0},
      {"factor 2,5", {1, {"01", "30", "05"}, "2,5"}, 900, 2.5, 1},
      {"zero duration", {0, {"00", "00", ""}, "7"}, 1, 3, 0},
      {"zero factor", {1, {"00", "00", "00"}, "0"}, 900, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings().setTWindowSize(900);
    settings().setTWindowFactor(3);
    // The selection starts as the opposite of the expected one, so a call that left it alone would
    // fail.
    settings().setTWindowSelection(c.entry.selection == 0 ? 1 : 0);
    St().EvaluationValid = 1;
    StoreTimeWindow(c.entry);
    EXPECT_DOUBLE_EQ(settings().TWindowSize(), c.size);
    EXPECT_DOUBLE_EQ(settings().TWindowFactor(), c.factor);
    EXPECT_EQ(settings().TWindowSelection(), c.selection);
    EXPECT_EQ(St().EvaluationValid, 0);
  }
  // These two values are what the last case leaves behind, so they depend on the order of the
  // table.
  EXPECT_EQ(stored("TWin0"), QStringLiteral("900"));
  EXPECT_EQ(stored("TWin1"), QStringLiteral("1"));
}

// The limit of one also reaches the choice that was not made: the factor is 0 in the settings, the
// fixed length is selected, and the factor still ends up as 1.
TEST_F(EvaluationDialogsTest, AStoredFactorOfZeroBecomesOneWithTheFixedLength) {
  settings().setTWindowFactor(0);
  StoreTimeWindow({0, {"00", "15", "00"}, QString()});
  EXPECT_DOUBLE_EQ(settings().TWindowSize(), 900);
  EXPECT_DOUBLE_EQ(settings().TWindowFactor(), 1);
}

TEST_F(EvaluationDialogsTest, WholeMeasurementIsTheLastSetsTimePlusOneInterval) {
  auto& s = St();
  s.iNetConfIndex = 0;
  s.Interval = 2;
  s.ProjectPath = path(QStringLiteral("WIN.MDB"));
  ASSERT_TRUE(CreateProjectDb(s.ProjectPath));
  // The project and its values have to be open before sets can be appended, and they are closed
  // again before the duration is asked for.
  ASSERT_TRUE(OpenProjectDbChecked() && OpenValuesRecordset());
  for (int32_t n = 1; n <= 3; ++n) {
    // A fresh record for each set keeps values of the previous one out. The times become 0, 2 and
    // 4 seconds.
    s.SetViewState.SetBuffer = SetRecord{};
    s.SetViewState.SetBuffer.t = (n - 1) * 2.0;
    ASSERT_TRUE(AppendEditedSet(n));
    ASSERT_TRUE(UpdateSet(n));
  }
  CloseProjectDbChecked();
  s.SetViewState.SetCount = 3;
  // Set 3 begins at 4 seconds and lasts one interval of 2, which gives 6.
  EXPECT_EQ(WholeMeasurementSeconds(), std::optional<double>(6));
  s.SetViewState.SetCount = 4;  // no such set: nothing to show
  EXPECT_EQ(WholeMeasurementSeconds(), std::nullopt);
}

TEST_F(EvaluationDialogsTest, TimeWindowDialogOkStoresTheTypedDuration) {
  // A machine configuration is on offer, but no thermal time constant is set, so the second choice
  // is there and stays disabled.
  St().NetConfAvailable[2] = true;
  WhenShown<FormH9> ok([this](FormH9& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Dimension des Zeitfensters"));
    EXPECT_EQ(d.txtTime[0]->text() + d.txtTime[1]->text() + d.txtTime[2]->text(), QStringLiteral("001500"));
    EXPECT_TRUE(d.optTWindow[0]->isChecked());
    EXPECT_FALSE(d.optTWindow[1]->isEnabled());  // no thermal time constant
    EXPECT_FALSE(d.txtThermic->isEnabled());
    EXPECT_EQ(d.txtThermic->text(), QStringLiteral("3"));
    // Selecting the old text first makes the typed digits replace it instead of being added to it.
    d.txtTime[0]->selectAll();
    Type(d.txtTime[0], QStringLiteral("1"));
    d.txtTime[1]->selectAll();
    // The cap acts while typing: 59 is there before the field is left.
    Type(d.txtTime[1], QStringLiteral("75"));
    EXPECT_EQ(d.txtTime[1]->text(), QStringLiteral("59"));
    d.txtTime[1]->selectAll();
    Type(d.txtTime[1], QStringLiteral("30"));
    d.txtTime[2]->selectAll();
    Type(d.txtTime[2], QStringLiteral("5\r"));  // Enter completes the field
    EXPECT_EQ(d.txtTime[2]->text(), QStringLiteral("05"));
    // Enter finishes the field, "5" becoming "05", and leaves the dialog open. OK has to be
    // clicked separately. The stored duration is then 3600 + 1800 + 5 = 5405 seconds.
    EXPECT_TRUE(d.isVisible());
    d.cmdOK->click();
  });
  EXPECT_TRUE(FormH9::ShowDlg());
  EXPECT_TRUE(ok.seen());
  EXPECT_DOUBLE_EQ(settings().TWindowSize(), 5405);
  EXPECT_EQ(stored("TWin0"), QStringLiteral("5405"));
  EXPECT_EQ(settings().TWindowSelection(), 0);
  EXPECT_DOUBLE_EQ(settings().TWindowFactor(), 3);
  EXPECT_EQ(St().EvaluationValid, 0);
}

TEST_F(EvaluationDialogsTest, TimeWindowDialogOkStoresTheFactor) {
  St().NetConfAvailable[5] = true;
  // In contrast to the test before, a time constant and a usable machine are given, and the second
  // choice can be clicked.
  St().AsmResults.ThermalTimeConstant = 1200;
  St().MachineUsable = true;
  WhenShown<FormH9> ok([](FormH9& d) {
    d.optTWindow[1]->click();
    EXPECT_TRUE(d.txtThermic->isEnabled());
    EXPECT_FALSE(d.txtTime[0]->isEnabled());
    EXPECT_FALSE(d.cmdGetAll->isEnabled());
    d.txtThermic->setText(QStringLiteral("2,5"));
    d.cmdOK->click();
  });
  EXPECT_TRUE(FormH9::ShowDlg());
  EXPECT_TRUE(ok.seen());
  EXPECT_DOUBLE_EQ(settings().TWindowFactor(), 2.5);
  // The comma typed in the dialog is read as the decimal sign, and the store holds the number with
  // a point.
  EXPECT_EQ(stored("TWin1"), QStringLiteral("2.5"));
  EXPECT_EQ(settings().TWindowSelection(), 1);
  EXPECT_DOUBLE_EQ(settings().TWindowSize(), 900);
}

TEST_F(EvaluationDialogsTest, TimeWindowDialogCancelChangesNothing) {
  St().NetConfAvailable[2] = true;
  St().AsmResults.ThermalTimeConstant = 1200;
  St().MachineUsable = true;
  settings().setTWindowSelection(1);
  WhenShown<FormH9> cancel([](FormH9& d) {
    EXPECT_TRUE(d.optTWindow[1]->isChecked());
    // Both values and the choice are changed before Cancel, so a dialog that wrote any of them at
    // once would be caught.
    d.txtThermic->setText(QStringLiteral("7"));
    d.optTWindow[0]->click();
    d.txtTime[0]->setText(QStringLiteral("02"));
    d.cmdAbort->click();
  });
  EXPECT_FALSE(FormH9::ShowDlg());
  EXPECT_TRUE(cancel.seen());
  EXPECT_DOUBLE_EQ(settings().TWindowSize(), 900);
  EXPECT_DOUBLE_EQ(settings().TWindowFactor(), 3);
  EXPECT_EQ(settings().TWindowSelection(), 1);
  EXPECT_EQ(St().EvaluationValid, 1);
}

TEST_F(EvaluationDialogsTest, TimeWindowDialogFallsBackToTheFixedLengthWithoutAMachine) {
  settings().setTWindowSelection(1);  // no machine configuration offered, no Tth
  WhenShown<FormH9> look([](FormH9& d) {
    EXPECT_TRUE(d.optTWindow[0]->isChecked());
    EXPECT_FALSE(d.optTWindow[1]->isEnabled());
    EXPECT_TRUE(d.Frame2->isHidden());
    d.cmdAbort->click();
  });
  EXPECT_FALSE(FormH9::ShowDlg());
  EXPECT_TRUE(look.seen());
  // The dialog was left with Cancel, and the store still holds 0. The fallback from a choice that
  // cannot be used is thus saved without OK, unlike the fields.
  EXPECT_EQ(stored("TWin2"), QStringLiteral("0"));
}

// ---- evaluation options ----------------------------------------------------

TEST_F(EvaluationDialogsTest, OptionFieldsReadTheirLeadingNumber) {
  // Reading stops at the first character that does not belong to the number, so " 12 Zyklen" gives
  // 12. Text without a leading number gives 0, and so does a number too large for a double.
  const std::pair<const char*, double> cases[] = {
      {"2,5", 2.5}, {"2.5", 2.5}, {" 12 Zyklen", 12}, {"abc", 0}, {"", 0}, {"-0,07", -0.07}, {"1e999", 0}};
  for (const auto& [typed, value] : cases) EXPECT_DOUBLE_EQ(TypedNumber(QString::fromUtf8(typed)), value) << typed;
  EXPECT_EQ(OptionNumberText(2.5), QStringLiteral("2,5"));
  EXPECT_EQ(OptionNumberText(0), QStringLiteral("0"));
}

TEST_F(EvaluationDialogsTest, OptionsStoreRoundedCyclesAndRefuseCountsBeyond32Bits) {
  struct Case {
    double cycles;
    bool refused;
    int32_t stored;
  };
  // Cycles are rounded half to even before the range is checked. 2147483647.4 rounds down to the
  // largest 32-bit value and is stored, while 2147483647.5 rounds up to 2147483648 and is refused.
  // The smallest value is written as -2147483647 - 1 because 2147483648 does not fit an int before
  // the minus sign is applied.
  const Case cases[] = {
      {2.5, false, 2},  {3.5, false, 4}, {0, false, 0}, {-4, false, -4},
      {2147483647.0, false, 2147483647}, {2147483647.4, false, 2147483647}, {2147483646.6, false, 2147483647},
      {1000000001.2, false, 1000000001}, {2147483647.5, true, 0}, {-2147483648.0, false, -2147483647 - 1},
      {3e9, true, 0},   {-3e9, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cycles);
    settings().setCycles(10);
    // Starting from the current options and changing one field leaves the prices and the currency
    // as they were when the entry is stored.
    EvaluationOptionsEntry e = CurrentEvaluationOptions();
    e.cycles = c.cycles;
    const QString problem = EvaluationOptionsProblem(e, QStringLiteral("Anzahl der Zyklen"));
    EXPECT_EQ(!problem.isEmpty(), c.refused);
    // The caller asks for a problem first and stores only if there is none. The message names the
    // field by the label passed in and states the limit.
    if (c.refused) {
      EXPECT_TRUE(problem.contains(QStringLiteral("\"Anzahl der Zyklen\""))) << problem.toStdString();
      EXPECT_TRUE(problem.contains(QStringLiteral("2147483647")));
      continue;
    }
    StoreEvaluationOptions(e);
    EXPECT_EQ(settings().Cycles(), c.stored);
  }
}

TEST_F(EvaluationDialogsTest, OptionsDialogOkStoresTheLeftFields) {
  // The sum is slightly more than 0.3, and the field can show it only shortened. Storing the
  // field's text would change the value, so a field that was not edited must keep its number. The
  // check after OK is therefore an exact comparison.
  settings().setEnergyCosts(2, 0.1 + 0.2);  // no short text holds it exactly
  WhenShown<FormH10> ok([](FormH10& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Optionen"));
    EXPECT_EQ(d.lblKosten[2]->text(), QStringLiteral("Verbrauch / kvarh:"));
    EXPECT_EQ(d.txtZyklen->text(), QStringLiteral("10"));
    EXPECT_EQ(d.txtKosten[0]->text(), QStringLiteral("0,15"));
    EXPECT_EQ(d.txtWaehrung->text(), QStringLiteral("€"));
    d.txtZyklen->setText(QStringLiteral("2,5"));
    // setText() moves no focus, so the handler for leaving the field is called by hand.
    d.txtZyklen_LostFocus();
    EXPECT_EQ(d.txtZyklen->text(), QStringLiteral("2,5"));
    // The working copy keeps 2.5. It becomes 2 only when OK stores it.
    EXPECT_DOUBLE_EQ(d.Working().cycles, 2.5);
    d.txtKosten[0]->setText(QStringLiteral("abc"));
    d.txtKosten_LostFocus(0);
    EXPECT_EQ(d.txtKosten[0]->text(), QStringLiteral("0"));
    d.txtKosten[1]->setText(QStringLiteral("0,2 €"));  // not left: OK takes it
    d.txtWaehrung->setText(QString());
    d.cmdOK->click();
  });
  EXPECT_TRUE(FormH10::ShowDlg());
  EXPECT_TRUE(ok.seen());
  EXPECT_EQ(settings().Cycles(), 2);
  EXPECT_DOUBLE_EQ(settings().EnergyCosts(0), 0);
  EXPECT_DOUBLE_EQ(settings().EnergyCosts(1), 0.2);
  EXPECT_EQ(settings().EnergyCosts(2), 0.1 + 0.2);
  // An empty currency is accepted as it is and not replaced by the default.
  EXPECT_EQ(settings().UsedCurrency(), QString());
  EXPECT_EQ(stored("Cycles"), QStringLiteral("2"));
  EXPECT_EQ(St().EvaluationValid, 0);
}

// The valid new price of 0,3 is typed along with the bad count. It is not stored either: one
// refused field holds back the whole entry. The dialog stays open after the message, so the
// callback has to click Cancel for ShowDlg() to return.
TEST_F(EvaluationDialogsTest, OptionsDialogRefusesATooLargeCycleCountAndCancelKeepsAll) {
  WhenShown<FormH10> tooLarge([this](FormH10& d) {
    d.txtKosten[0]->setText(QStringLiteral("0,3"));
    d.txtZyklen->setText(QStringLiteral("3000000000"));
    d.cmdOK->click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("Anzahl der Zyklen"))) << boxes.lastText().toStdString();
    EXPECT_TRUE(d.isVisible());  // the entry can be mended
    d.cmdAbort->click();
  });
  EXPECT_FALSE(FormH10::ShowDlg());
  EXPECT_TRUE(tooLarge.seen());
  EXPECT_EQ(settings().Cycles(), 10);
  EXPECT_DOUBLE_EQ(settings().EnergyCosts(0), 0.15);
  EXPECT_EQ(St().EvaluationValid, 1);
  EXPECT_EQ(stored("Cycles"), QString());  // nothing written
}

// ---- go to set -------------------------------------------------------------

TEST_F(EvaluationDialogsTest, GoToSetFieldHoldsASetOfTheProject) {
  // Results lie between 1 and the number of sets, 20 here. A number beyond 32 bits still ends at
  // 20, fractions are rounded to a whole set ("7,6" gives 8), and text without a number gives 1.
  const std::pair<const char*, const char*> cases[] = {
      {"15", "15"}, {"30", "20"}, {"", "1"}, {"0", "1"}, {"007", "7"}, {"abc", "1"},
      {"99999999999", "20"}, {"7,6", "8"}, {"7.6", "8"}, {"7,4", "7"}};
  for (const auto& [typed, kept] : cases) EXPECT_EQ(GoToSetFieldText(QString::fromUtf8(typed), 20), QString::fromUtf8(kept)) << typed;
  // A project without sets: the rule settles on "1".
  EXPECT_EQ(GoToSetFieldText(QStringLiteral("5"), 0), QStringLiteral("1"));
  // The settled text goes through the rule unchanged, so applying it again to its own result
  // alters nothing.
  EXPECT_EQ(GoToSetFieldText(QStringLiteral("1"), 0), QStringLiteral("1"));
  // The key filter lets through digits and backspace. The comma is refused as a key, although the
  // text rule above can read one.
  for (const QChar c : QStringLiteral("0123456789\b")) EXPECT_TRUE(GoToSetKeyAccepted(c)) << int(c.unicode());
  for (const QChar c : QStringLiteral("a-,. +")) EXPECT_FALSE(GoToSetKeyAccepted(c)) << int(c.unicode());
}

TEST_F(EvaluationDialogsTest, GoToSetDialogOkTakesTheTypedDigitsOnly) {
  St().SetViewState.SetCount = 20;
  St().SetViewState.CurrentSet = 7;
  WhenShown<FormH15> ok([](FormH15& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Satz suchen"));
    EXPECT_EQ(d.txtSet->text(), QStringLiteral("7"));
    // The number is selected when the dialog opens, so the first digit typed replaces it. Without
    // the selection, "1" would be added to the 7.
    EXPECT_EQ(d.txtSet->selectedText(), QStringLiteral("7"));
    Type(d.txtSet, QStringLiteral("1a-,"));  // replaces the selection; the rest is refused
    EXPECT_EQ(d.txtSet->text(), QStringLiteral("1"));
    Type(d.txtSet, QStringLiteral("2"));
    EXPECT_EQ(d.txtSet->text(), QStringLiteral("12"));
    // Here Enter closes the dialog, while in the time window dialog it only completes a field.
    Type(d.txtSet, QStringLiteral("\r"));  // Enter is OK
  });
  EXPECT_TRUE(FormH15::ShowDlg());
  EXPECT_TRUE(ok.seen());
  EXPECT_EQ(St().SetViewState.CurrentSet, 12);
}

TEST_F(EvaluationDialogsTest, GoToSetDialogCancelKeepsTheCurrentSet) {
  St().SetViewState.SetCount = 20;
  St().SetViewState.CurrentSet = 7;
  WhenShown<FormH15> cancel([](FormH15& d) {
    // "3" replaces the selected 7, then "0" makes it 30, which is cut to 20 during typing. Cancel
    // leaves the current set at 7 all the same.
    Type(d.txtSet, QStringLiteral("30"));
    EXPECT_EQ(d.txtSet->text(), QStringLiteral("20"));
    d.cmdCancel->click();
  });
  EXPECT_FALSE(FormH15::ShowDlg());
  EXPECT_TRUE(cancel.seen());
  EXPECT_EQ(St().SetViewState.CurrentSet, 7);
}

}  // namespace

}  // namespace evaluation_dialogs_test_file
