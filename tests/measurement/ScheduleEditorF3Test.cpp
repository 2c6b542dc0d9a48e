// The "Zeitsteuerung" tab's controls: laid into the tab's frame, typing
// corrected in the boxes, the duration moving the stop pickers, and the
// conflict marks painted into the grid and cleared by a click.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>

#include "core/Common.h"
#include "core/LangText.h"
#include "core/ProgramState.h"
#include "core/TimeSchedule.h"
#include "measurement/ui/ScheduleEditorF3.h"
#include "platform/ui/Grid.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace schedule_editor_f3_test_file {

namespace {

const QDate kDay(2030, 6, 3);
vb::Date At(int h, int m) { return vb::FromDateTime(QDateTime(kDay, QTime(h, m))); }

void Type(QLineEdit* box, const QString& keys) {
  box->selectAll();
  for (QChar ch : keys) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(box, &press);
  }
}
void Enter(QLineEdit* box) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(box, &press);
}
void Choose(QComboBox* box, int k) {
  box->setCurrentIndex(k);
  emit box->activated(k);
}

class ScheduleEditorF3Test : public KorvTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    St().TimeSchedule = std::make_unique<clsTimeSchedule>();
  }
  template <class T>
  T* Find(const char* name) {
    T* w = frame.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  QStringList Row(int r) {
    QStringList out;
    for (int c = 0; c < grid->Cols(); ++c) out << grid->TextMatrix(r, c);
    return out;
  }
  bool RowRed(int r) {
    for (int c = 0; c < grid->Cols(); ++c)
      if (grid->CellForeColour(r, c) != 255) return false;
    return true;
  }
  void Open() {
    editor = new ScheduleEditorF3(&frame);
    editor->InitTimeControls();
    grid = Find<KGrid>("flxTimeControl");
  }

  QWidget frame;
  ScheduleEditorF3* editor = nullptr;
  KGrid* grid = nullptr;
};

TEST_F(ScheduleEditorF3Test, FreshTabShowsTheManualSeriesWithTheTimedControlsLocked) {
  Open();
  ASSERT_EQ(grid->Rows(), 2);
  EXPECT_EQ(Row(0), QStringList({"", "Startzeit", "Endzeit", "Dauer"}));
  EXPECT_EQ(Row(1), QStringList({"1", "Manuell", "Manuell", ""}));
  EXPECT_EQ(Find<QComboBox>("cboMode_0")->count(), 2);
  EXPECT_EQ(Find<QComboBox>("cboMode_1")->itemText(2), QStringLiteral("Dauer"));
  EXPECT_FALSE(Find<QCheckBox>("chkCycle")->isEnabled());
  EXPECT_FALSE(Find<QDateEdit>("dtpDate_0")->isEnabled());
  EXPECT_FALSE(Find<QTimeEdit>("dtpTime_1")->isEnabled());
  EXPECT_FALSE(Find<QLineEdit>("txtPeriod_1")->isEnabled());
  EXPECT_EQ(Find<QLineEdit>("txtPeriod_2")->text(), QStringLiteral("01"));
  EXPECT_EQ(Find<QLineEdit>("txtPeriod_5")->text(), QStringLiteral("02"));
  EXPECT_EQ(Find<QLineEdit>("txtCycle")->text(), QStringLiteral("1"));
  EXPECT_EQ(Find<QPushButton>("cmdNewDates")->toolTip(), QStringLiteral("Änderungen als neuen Satz speichern"));
}

TEST_F(ScheduleEditorF3Test, TypedDurationMovesTheStopAndIsStored) {
  Open();
  Choose(Find<QComboBox>("cboMode_0"), StartTimed);
  Find<QDateEdit>("dtpDate_0")->setDate(kDay);
  Find<QTimeEdit>("dtpTime_0")->setTime(QTime(10, 0));
  Choose(Find<QComboBox>("cboMode_1"), StopDuration);
  QLineEdit* hours = Find<QLineEdit>("txtPeriod_0");
  QLineEdit* minutes = Find<QLineEdit>("txtPeriod_1");
  QLineEdit* seconds = Find<QLineEdit>("txtPeriod_2");
  ASSERT_TRUE(minutes->isEnabled());
  Type(hours, "0x");  // only digits pass
  EXPECT_EQ(hours->text(), QStringLiteral("0"));
  Enter(hours);
  EXPECT_EQ(hours->text(), QStringLiteral("00"));
  Type(seconds, "0");
  Enter(seconds);
  Type(minutes, "75");
  EXPECT_EQ(minutes->text(), QStringLiteral("00"));
  Type(minutes, "30");
  Enter(minutes);
  EXPECT_EQ(Find<QDateEdit>("dtpDate_1")->date(), kDay);
  EXPECT_EQ(Find<QTimeEdit>("dtpTime_1")->time(), QTime(10, 30));

  QCheckBox* cycle = Find<QCheckBox>("chkCycle");
  ASSERT_TRUE(cycle->isEnabled());
  cycle->click();
  QLineEdit* count = Find<QLineEdit>("txtCycle");
  ASSERT_TRUE(count->isEnabled());
  Type(count, "401");
  EXPECT_EQ(count->text(), QStringLiteral("400"));
  Type(count, "2");
  Find<QPushButton>("cmdSaveDates")->click();
  ASSERT_EQ(grid->Rows(), 3);
  EXPECT_EQ(Row(1), QStringList({"1", DateTimeToText(At(10, 0)), DateTimeToText(At(10, 30)), "00:30:00"}));
  EXPECT_FALSE(cycle->isChecked());
  EXPECT_FALSE(count->isEnabled());
}

TEST_F(ScheduleEditorF3Test, ConflictPaintsTheRowRedUntilARowIsClicked) {
  St().TimeSchedule->Series = {{StartTimed, StopTimed, At(8, 0), At(9, 0), 3600},
                               {StartTimed, StopTimed, At(10, 0), At(11, 0), 3600}};
  Open();
  EXPECT_EQ(grid->selectionModel()->selectedRows().size(), 1);
  Find<QTimeEdit>("dtpTime_0")->setTime(QTime(10, 30));
  Find<QTimeEdit>("dtpTime_1")->setTime(QTime(11, 30));
  Find<QPushButton>("cmdNewDates")->click();
  EXPECT_EQ(grid->Rows(), 3);
  EXPECT_FALSE(RowRed(1));
  EXPECT_TRUE(RowRed(2));
  EXPECT_TRUE(grid->selectionModel()->selectedRows().isEmpty());
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.lastText(), LT(u"ScheduleMessages", 73) + u'\r' + LT(u"ScheduleMessages", 74));
  EXPECT_EQ(Find<QTimeEdit>("dtpTime_0")->time(), QTime(10, 30));  // kept for correcting

  emit grid->cellClicked(1, 2);
  EXPECT_FALSE(RowRed(2));
  EXPECT_EQ(grid->CellForeColour(2, 0), 0);
  EXPECT_EQ(St().TimeSchedule->CurrentSet, 0);
  EXPECT_EQ(grid->selectionModel()->selectedRows().front().row(), 1);
}

// The date pickers write a date as every other date text of the program is
// written, with a four-digit year: under the German and the English
// interface on a system without a date form of its own (C, "15.12.2026" and
// "15/12/2026") and in the form of a regional system (US "12/15/2026"); and
// every system locale's form has the year in four digits. The grid's series
// show their dates in the same form.
TEST_F(ScheduleEditorF3Test, DatePickersShowTheYearWithFourDigits) {
  const QDate day(2026, 12, 15);
  const auto yearOf = [](const DateTimeTextForm& form) {
    QLocale l = form.locale;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(2026);
  };
  // The pickers as they are (apply false) or written in form.
  const auto check = [&](const DateTimeTextForm& form, const QString& where, bool apply = true) {
    if (apply) editor->ShowDatesIn(form);
    const QString expected = DateText(form, day);
    EXPECT_TRUE(expected.contains(yearOf(form))) << where.toStdString() << ": " << expected.toStdString();
    for (QDateEdit* date : editor->dtpDate) {
      date->setDate(day);
      EXPECT_EQ(date->text(), expected) << where.toStdString() << ", " << date->objectName().toStdString();
    }
  };

  // The form the tab starts with, under each interface language.
  for (const QString& language : {QStringLiteral("de"), QString()}) {
    St().InterfaceLanguage = language;
    Open();
    check(CurrentDateTimeTextForm(), QStringLiteral("interface '%1'").arg(language), false);
    delete editor;
  }
  St().InterfaceLanguage = QStringLiteral("de");
  Open();
  const QLocale c = QLocale::c();
  check(DateTimeTextFormFor(c, QStringLiteral("de")), QStringLiteral("C, German"));
  EXPECT_EQ(editor->dtpDate[0]->text(), QStringLiteral("15.12.2026"));
  check(DateTimeTextFormFor(c, QString()), QStringLiteral("C, English"));
  EXPECT_EQ(editor->dtpDate[0]->text(), QStringLiteral("15/12/2026"));
  check(DateTimeTextFormFor(QLocale(QLocale::English, QLocale::UnitedStates), QStringLiteral("de")),
        QStringLiteral("US system"));
  EXPECT_EQ(editor->dtpDate[0]->text(), QStringLiteral("12/15/2026"));
  // Every system locale's form has the year in four digits (in the
  // locale's own digits).
  for (const QLocale& system :
       QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
    const DateTimeTextForm form = DateTimeTextFormFor(system, QStringLiteral("de"));
    EXPECT_TRUE(DateText(form, day).contains(yearOf(form))) << system.name().toStdString();
  }

  // A timed series in the grid, in the tab's own form.
  delete editor;
  Open();
  Choose(Find<QComboBox>("cboMode_0"), StartTimed);
  Find<QDateEdit>("dtpDate_0")->setDate(day);
  Find<QTimeEdit>("dtpTime_0")->setTime(QTime(9, 26, 42));
  Choose(Find<QComboBox>("cboMode_1"), StopTimed);
  Find<QDateEdit>("dtpDate_1")->setDate(day.addDays(1));
  Find<QTimeEdit>("dtpTime_1")->setTime(QTime(9, 0));
  Find<QPushButton>("cmdSaveDates")->click();
  ASSERT_EQ(grid->Rows(), 2);
  const QString year = yearOf(CurrentDateTimeTextForm());
  const QString start = DateTimeToText(vb::FromDateTime(QDateTime(day, QTime(9, 26, 42))));
  EXPECT_TRUE(start.startsWith(DateText(CurrentDateTimeTextForm(), day)) && start.contains(year))
      << start.toStdString();
  EXPECT_EQ(grid->TextMatrix(1, 1), start);
  EXPECT_TRUE(grid->TextMatrix(1, 2).contains(year)) << grid->TextMatrix(1, 2).toStdString();
}

}  // namespace

}  // namespace schedule_editor_f3_test_file
