// Page 10 in the main window, on a small motor database: the browser and its
// caption, the entry selection, the fields and their groups, the edit modes
// with the menus, "Übernehmen", "Abbrechen", "Löschen", and what leaving the
// page stores.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <cmath>

#include "core/MessageText.h"
#include "core/PageModel.h"
#include "core/UiBridge.h"
#include "machine/MotorBrowser.h"
#include "machine/MotorDbRig.h"
#include "machine/ui/FormF10.h"
#include "machine/ui/FormH6.h"
#include "platform/ui/FieldChecks.h"
#include "support/MainWindowRig.h"
#include "support/ModalDialog.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace machine_page_test_file {

namespace {

using namespace motorrig;

// Window background and button face of the running application.
QColor Window() { return QApplication::palette().color(QPalette::Base); }
QColor Face() { return QApplication::palette().color(QPalette::Button); }

QColor Background(const QWidget* w) { return w->palette().color(QPalette::Base); }

class MachinePageTest : public MainWindowFixture<KorvTest> {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    ASSERT_NO_FATAL_FAILURE(FillMotorDb(St().MotorDbPath, rows));
    project = newProject(QStringLiteral("p"));
    ASSERT_TRUE(St().ProjectFlags.ProjectOpen);
    St().iNetConfIndex = 2;
  }
  FormF10* Open() {
    UnloadAndOpen(10);
    EXPECT_EQ(St().ProjectFlags.WizardPage, 10);
    return LoadedPage<FormF10>(10);
  }
  void Leave() { UnloadAndOpen(1); }
  // The stored machine of k kW as read from the motor database.
  MachineData Stored(int kw) {
    MachineData m;
    auto d = db::Database::open(St().MotorDbPath);
    EXPECT_TRUE(ReadMotorRecord(*d, m, KeyOf(kw, rows)));
    return m;
  }
  QVariant ProjectMachineColumn(const char* column) {
    auto d = db::Database::open(project, db::Database::Mode::ReadOnly);
    auto st = d->prepareUncached(QStringLiteral("SELECT \"%1\" FROM \"Motor\" WHERE \"set_ID\" = 1")
                                     .arg(QString::fromLatin1(column)));
    return st && st->next() ? st->value(0) : QVariant();
  }
  static double RatedPower(int kw) { return std::sqrt(3.0) * 400 * kw * 2.2 * 0.82; }

  int rows = 17;
  QString project;
};

TEST_F(MachinePageTest, EntrySelectsTheProjectMachineOrTheFirstRow) {
  // A new project has no machine: the first row becomes the project machine.
  FormF10* f = Open();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
  EXPECT_EQ(f->BrowseBemess->text(), QStringLiteral("1/17"));
  EXPECT_EQ(f->CurrentRow(), 0);
  EXPECT_EQ(St().MachineI.set_ID, KeyOf(1, rows));
  EXPECT_EQ(f->txtComment->text(), QStringLiteral("Motor 1 kW"));
  EXPECT_TRUE(St().MachineUsable);
  EXPECT_FALSE(f->InEditMode());
  Leave();

  // A project whose machine is in the database: that row, at its place in
  // the browse order.
  St().MachineI = Stored(5);
  St().MachineI.set_ID.reset();
  St().ProjectMachinePresent = true;
  St().AsmResults.Pelec_n = 0;
  f = Open();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
  EXPECT_EQ(f->BrowseBemess->text(), QStringLiteral("5/17"));
  EXPECT_EQ(f->CurrentRow(), 4);
  EXPECT_EQ(St().MachineI.set_ID, KeyOf(5, rows));
  EXPECT_NEAR(St().AsmResults.Pelec_n, RatedPower(5), 1E-6);
}

TEST_F(MachinePageTest, RowMoveLoadsShowsAndIdentifiesTheMachine) {
  FormF10* f = Open();
  ASSERT_NE(f, nullptr);
  St().AsmResults.Pelec_n = 0;
  f->GridBemess->setCurrentIndex(f->browser->index(2, 0));
  EXPECT_EQ(f->BrowseBemess->text(), QStringLiteral("3/17"));
  EXPECT_EQ(St().MachineI.set_ID, KeyOf(3, rows));
  EXPECT_DOUBLE_EQ(*St().MachineI.Pmech, 3000);
  EXPECT_EQ(f->txtBemess[0]->text(), QStringLiteral("3"));
  EXPECT_EQ(f->txtBemess[4]->text(), QStringLiteral("6,6"));
  EXPECT_EQ(f->cboSchaltung->currentText(), QStringLiteral("Dreieck"));
  EXPECT_TRUE(f->chkstatus[GroupRated]->isChecked());
  EXPECT_FALSE(f->chkstatus[GroupNoLoad]->isChecked());
  EXPECT_NEAR(St().AsmResults.Pelec_n, RatedPower(3), 1E-6);
  f->cmdBrowse[3]->click();
  EXPECT_EQ(f->BrowseBemess->text(), QStringLiteral("17/17"));
  EXPECT_EQ(St().MachineI.set_ID, KeyOf(17, rows));
}

TEST_F(MachinePageTest, FieldsAreEditableOnlyInKnownGroupsWhileEditing) {
  FormF10* f = Open();
  ASSERT_NE(f, nullptr);
  // Browse mode: a known group shows its values read-only on grey; an
  // unknown one is greyed out; lists cannot be changed.
  EXPECT_TRUE(f->txtBemess[0]->isEnabled());
  EXPECT_TRUE(f->txtBemess[0]->isReadOnly());
  EXPECT_EQ(Background(f->txtBemess[0]), Face());
  EXPECT_FALSE(f->txtStaender->isEnabled());
  EXPECT_FALSE(f->cboSchaltung->isEnabled());
  EXPECT_FALSE(f->chkstatus[GroupRated]->isEnabled());
  EXPECT_FALSE(f->optGenerator[1]->isEnabled());
  EXPECT_TRUE(f->txtComment->isReadOnly());
  EXPECT_TRUE(f->cmdInsert[0]->isHidden());
  EXPECT_FALSE(Ui().MainMenusLocked());

  f->cmdEdit[1]->click();
  EXPECT_TRUE(f->InEditMode());
  EXPECT_TRUE(Ui().MainMenusLocked());
  EXPECT_FALSE(f->GridBemess->isEnabled());
  EXPECT_FALSE(f->cmdBack->isEnabled());
  EXPECT_FALSE(f->cmdEdit[2]->isEnabled());
  EXPECT_FALSE(f->cmdInsert[0]->isHidden());
  EXPECT_FALSE(f->txtBemess[0]->isReadOnly());
  EXPECT_EQ(Background(f->txtBemess[0]), Window());
  EXPECT_TRUE(f->optGenerator[1]->isEnabled());
  EXPECT_TRUE(f->cboSchaltung->isEnabled());
  EXPECT_EQ(Background(f->cboSchaltung), Window());
  EXPECT_FALSE(f->txtComment->isReadOnly());
  // The stator resistance is unknown until its box is checked.
  EXPECT_FALSE(f->txtStaender->isEnabled());
  EXPECT_EQ(Background(f->txtStaender), Face());
  f->chkstatus[GroupRs]->click();
  EXPECT_TRUE(f->txtStaender->isEnabled());
  EXPECT_FALSE(f->txtStaender->isReadOnly());
  EXPECT_EQ(Background(f->txtStaender), Window());
  // Unchecking "bekannt" greys the group out again.
  f->chkstatus[GroupRated]->click();
  EXPECT_FALSE(f->txtBemess[3]->isEnabled());
  EXPECT_EQ(Background(f->txtBemess[3]), Face());
  EXPECT_FALSE(f->optGenerator[0]->isEnabled());
}

TEST_F(MachinePageTest, NewClearsTheFieldsAndTheGeneratorSwitchTurnsTheSigns) {
  FormF10* f = Open();
  ASSERT_NE(f, nullptr);
  f->cmdEdit[0]->click();
  EXPECT_TRUE(Ui().MainMenusLocked());
  EXPECT_EQ(f->BrowseBemess->text(), QStringLiteral("Neu"));
  for (QLineEdit* e : f->txtBemess) EXPECT_TRUE(e->text().isEmpty());
  EXPECT_TRUE(f->txtComment->text().isEmpty());
  EXPECT_TRUE(f->chkstatus[GroupRated]->isChecked());
  for (int k = 1; k < MachineGroupCount; ++k) EXPECT_FALSE(f->chkstatus[size_t(k)]->isChecked()) << k;
  EXPECT_TRUE(f->optGenerator[0]->isChecked());
  EXPECT_EQ(f->cboPPZ->currentText(), QStringLiteral("1"));
  // The shown machine is not touched by clearing the fields.
  EXPECT_EQ(St().MachineI.set_ID, KeyOf(1, rows));

  f->txtBemess[0]->setText(QStringLiteral("7,5"));
  f->txtBemess[5]->setText(QStringLiteral("0,85"));
  f->optGenerator[1]->click();
  EXPECT_EQ(f->txtBemess[0]->text(), QStringLiteral("-7,5"));
  EXPECT_EQ(f->txtBemess[5]->text(), QStringLiteral("-0,85"));
  f->optGenerator[0]->click();
  EXPECT_EQ(f->txtBemess[0]->text(), QStringLiteral("7,5"));
  EXPECT_EQ(f->txtBemess[5]->text(), QStringLiteral("0,85"));
}

TEST_F(MachinePageTest, AcceptedEditIsWrittenAndShownWithItsRow) {
  FormF10* f = Open();
  ASSERT_NE(f, nullptr);
  f->GridBemess->setCurrentIndex(f->browser->index(1, 0));
  f->cmdEdit[1]->click();
  // A power factor of 1, typed and left.
  f->txtBemess[5]->setText(QStringLiteral("1"));
  emit f->txtBemess[5]->textEdited(QStringLiteral("1"));
  f->txtComment->setText(QStringLiteral("Motor 2 kW, cosphi 1"));
  f->cmdInsert[0]->click();
  EXPECT_EQ(f->txtBemess[5]->text(), QStringLiteral("0,9999999"));
  EXPECT_FALSE(f->InEditMode());
  EXPECT_FALSE(Ui().MainMenusLocked());
  EXPECT_EQ(RowCount(St().MotorDbPath), 17);
  EXPECT_DOUBLE_EQ(Raw(St().MotorDbPath, KeyOf(2, rows), "cosphi").toDouble(), 0.9999999);
  EXPECT_EQ(St().MachineI.set_ID, KeyOf(2, rows));
  EXPECT_EQ(f->BrowseBemess->text(), QStringLiteral("2/17"));
  EXPECT_EQ(f->txtComment->text(), QStringLiteral("Motor 2 kW, cosphi 1"));
}

TEST_F(MachinePageTest, CancelAfterARefusedAcceptKeepsTheMachineFromBeforeTheEdit) {
  FormF10* f = Open();
  ASSERT_NE(f, nullptr);
  f->GridBemess->setCurrentIndex(f->browser->index(4, 0));
  const MachineFields fiveKw = f->ReadFields();
  f->GridBemess->setCurrentIndex(f->browser->index(2, 0));
  const MachineData before = St().MachineI;
  boxes.clear();

  // A new machine equal to the 5 kW one: refused with the database's
  // message 3; the page stays in edit mode with the input, menus locked.
  f->cmdEdit[0]->click();
  f->WriteFields(fiveKw);
  f->cmdInsert[0]->click();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.lastText(), LT(u"MotorDbMessages", 3));
  EXPECT_TRUE(f->InEditMode());
  EXPECT_TRUE(Ui().MainMenusLocked());
  EXPECT_EQ(f->txtComment->text(), QStringLiteral("Motor 5 kW"));
  EXPECT_EQ(RowCount(St().MotorDbPath), 17);

  f->cmdInsert[1]->click();
  EXPECT_FALSE(f->InEditMode());
  EXPECT_FALSE(Ui().MainMenusLocked());
  EXPECT_EQ(St().MachineI.set_ID, before.set_ID);
  EXPECT_EQ(St().MachineI.Hersteller, QStringLiteral("Motor 3 kW"));
  EXPECT_EQ(St().MachineI.Pmech, before.Pmech);
  EXPECT_EQ(f->txtComment->text(), QStringLiteral("Motor 3 kW"));
  EXPECT_EQ(f->txtBemess[0]->text(), QStringLiteral("3"));
  EXPECT_EQ(f->BrowseBemess->text(), QStringLiteral("3/17"));
  EXPECT_NEAR(St().AsmResults.Pelec_n, RatedPower(3), 1E-6);

  // Leaving stores the machine shown, not the refused input.
  Leave();
  EXPECT_EQ(ProjectMachineColumn("Hersteller").toString(), QStringLiteral("Motor 3 kW"));
}

TEST_F(MachinePageTest, SearchNarrowsTheBrowserAndTakesItsFirstRow) {
  FormF10* f = Open();
  ASSERT_NE(f, nullptr);
  auto search = [f](const char* pmech) {
    WhenShown<FormH6> fill([pmech](FormH6& d) {
      d.txtSearch[0]->setText(QStringLiteral("2"));
      d.txtSearch[1]->setText(QString::fromLatin1(pmech));
      d.txtSearch[2]->setText(QStringLiteral("400"));
      d.cmdSearch->click();
    });
    f->cmdSearchWin->click();
    return fill.seen();
  };
  ASSERT_TRUE(search("15"));
  EXPECT_EQ(f->browser->RowCount(), 3);
  EXPECT_EQ(f->BrowseBemess->text(), QStringLiteral("1/3"));
  EXPECT_EQ(St().MachineI.set_ID, KeyOf(15, rows));
  EXPECT_EQ(f->txtBemess[0]->text(), QStringLiteral("15"));

  // No machine matches: the browser is empty, the machine stays.
  ASSERT_TRUE(search("100"));
  EXPECT_EQ(f->browser->RowCount(), 0);
  EXPECT_EQ(St().MachineI.set_ID, KeyOf(15, rows));
  EXPECT_EQ(f->txtBemess[0]->text(), QStringLiteral("15"));
  EXPECT_TRUE(f->BrowseBemess->text().isEmpty());
}

class MachinePageTwoRows : public MachinePageTest {
 protected:
  void SetUp() override {
    rows = 2;
    MachinePageTest::SetUp();
  }
};

TEST_F(MachinePageTwoRows, DeleteAsksAndNeverRemovesTheLastMachine) {
  FormF10* f = Open();
  ASSERT_NE(f, nullptr);
  boxes.clear();
  boxes.answer(MsgResult::No);
  f->cmdEdit[2]->click();
  EXPECT_EQ(boxes.lastText(), LT(u"MotorDbMessages", 1));
  EXPECT_EQ(RowCount(St().MotorDbPath), 2);

  boxes.answer(MsgResult::Yes);
  f->cmdEdit[2]->click();
  EXPECT_EQ(RowCount(St().MotorDbPath), 1);
  EXPECT_EQ(f->BrowseBemess->text(), QStringLiteral("1/1"));
  EXPECT_EQ(St().MachineI.set_ID, KeyOf(2, rows));
  EXPECT_EQ(f->txtComment->text(), QStringLiteral("Motor 2 kW"));

  boxes.clear();
  f->cmdEdit[2]->click();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.lastText(), LT(u"MotorDbMessages", 2));
  EXPECT_EQ(RowCount(St().MotorDbPath), 1);
}

TEST_F(MachinePageTest, LeavingWritesTheProjectMachineOnlyWhenItChanged) {
  ASSERT_NE(Open(), nullptr);
  Leave();
  EXPECT_EQ(ProjectMachineColumn("Hersteller").toString(), QStringLiteral("Motor 1 kW"));
  const QByteArray stored = bytes(project);

  // Browsing back to the project's machine writes nothing.
  FormF10* f = Open();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->BrowseBemess->text(), QStringLiteral("1/17"));
  f->GridBemess->setCurrentIndex(f->browser->index(3, 0));
  f->GridBemess->setCurrentIndex(f->browser->index(0, 0));
  Leave();
  EXPECT_EQ(bytes(project), stored);

  // Another machine replaces row 1.
  f = Open();
  ASSERT_NE(f, nullptr);
  f->GridBemess->setCurrentIndex(f->browser->index(3, 0));
  Leave();
  EXPECT_NE(bytes(project), stored);
  EXPECT_EQ(ProjectMachineColumn("Hersteller").toString(), QStringLiteral("Motor 4 kW"));
}

// The project file takes no new machine row, as on a full disk: leaving the
// page reports the failed write, keeps the machine stored before and leaves
// the project file closed.
TEST_F(MachinePageTest, FailedWriteOnLeavingKeepsTheStoredMachineAndReportsIt) {
  ASSERT_NE(Open(), nullptr);
  Leave();
  ASSERT_EQ(ProjectMachineColumn("Hersteller").toString(), QStringLiteral("Motor 1 kW"));
  {
    auto d = db::Database::open(project);
    ASSERT_TRUE(d->execute(QStringLiteral("CREATE TRIGGER \"full\" BEFORE INSERT ON \"Motor\" "
                                          "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END")))
        << d->errorText().toStdString();
  }
  FormF10* f = Open();
  ASSERT_NE(f, nullptr);
  f->GridBemess->setCurrentIndex(f->browser->index(3, 0));
  boxes.clear();
  St().ErrorCounters.DbErrorCount = 0;
  Leave();
  EXPECT_EQ(St().ProjectFlags.WizardPage, 1);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.lastText(), FileFailureText(4, project, QStringLiteral("database or disk is full")));
  EXPECT_EQ(St().ErrorCounters.DbErrorCount, 1);
  EXPECT_FALSE(St().ProjectDb);
  EXPECT_EQ(ProjectMachineColumn("Hersteller").toString(), QStringLiteral("Motor 1 kW"));
}

}  // namespace

}  // namespace machine_page_test_file
