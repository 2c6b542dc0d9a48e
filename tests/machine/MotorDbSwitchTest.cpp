// The switch to another motor database: which files are taken, what a switch
// changes, the offer when the file in use is missing, and the check of the
// file in use before its first write.
#include <QFile>
#include <QLabel>
#include <QPushButton>

#include "core/PageModel.h"
#include "core/ProgSettings.h"
#include "core/NoWindowUi.h"
#include "machine/MachineTestUtil.h"
#include "machine/MotorDbSwitch.h"
#include "machine/ui/FormH11.h"
#include "platform/Database.h"
#include "store/MotorDb.h"
#include "store/ProjectDb.h"
#include "support/ModalDialog.h"

// This file's names, kept apart from those of the other test files.
namespace motor_db_switch_test_file {

namespace {

const QString kShipped = QStringLiteral(KORVELTA_BINARY_DIR "/MOTORDATABASE/MOTOR_DB.MDB");
const QString kIncompatible =
    QStringLiteral("Die ausgewählte Datenbank ist nicht kompatibel.\rBitte wählen Sie eine andere Datei.");

// The page side as far as the switch reaches it.
class PageLog : public PageHost {
 public:
  void SetUpPage(int p) override { log << QStringLiteral("setup%1").arg(p); }
  void AddDeviceIdLabel(int) override {}
  void ShowPage(int p) override { log << QStringLiteral("show%1").arg(p); }
  void UnloadPage(int p) override { log << QStringLiteral("unload%1").arg(p); }
  void StopTimer(int) override {}
  void RefreshPage(int) override {}
  bool EngineMenuEnabled() const override { return true; }
  QStringList log;
};

// The window side's answer to the offer of a switch.
class SwitchOffer : public NoWindowUi {
 public:
  bool OfferMotorDbSwitch() override {
    ++offers;
    if (!take.isEmpty()) ChooseMotorDb(take);
    return !take.isEmpty();
  }
  QString take;  // the file the user picks; empty: cancelled
  int offers = 0;
};

class MotorDbSwitch : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    inUse_ = Copy(QStringLiteral("MOTOR_DB.MDB"), 1);
    other_ = Copy(QStringLiteral("other/ANDERE.mdb"), 1);
    St().MotorDbPath = inUse_;
  }
  void TearDown() override {
    SetPageHost(nullptr);
    SetUiBridge(nullptr);
    CloseMotorDb();
    St().ProjectDb.reset();
    MachineTest::TearDown();
  }
  // A copy of the shipped database holding rows machines (Hersteller "M<k>").
  QString Copy(const QString& name, int rows) {
    const QString file = path(name);
    QDir().mkpath(QFileInfo(file).absolutePath());
    EXPECT_TRUE(QFile::copy(kShipped, file));
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    auto d = db::Database::open(file);
    EXPECT_TRUE(d->execute(QStringLiteral("DELETE FROM \"Motor\"")));
    for (int k = 1; k <= rows; ++k) {
      MachineData m = ExampleMotor();
      m.Hersteller = QStringLiteral("M%1").arg(k);
      EXPECT_TRUE(WriteMotorRecord(*d, m, true));
    }
    return file;
  }
  static int Rows(const QString& file) {
    auto d = db::Database::open(file);
    auto st = d->prepareUncached(QStringLiteral("SELECT COUNT(*) FROM \"Motor\""));
    return st && st->next() ? st->value(0).toInt() : -1;
  }
  // "Mdb" as the settings store holds it.
  static QString StoredMdb() {
    clsProgSettings fresh;
    return fresh.MotorDatabaseStored() ? fresh.MotorDatabase() : QString();
  }
  QString inUse_, other_;
};

TEST_F(MotorDbSwitch, FilesThatAreNoMotorDatabaseAreRefused) {
  // A project file, even with a table Motor of its own.
  const QString project = path(QStringLiteral("Projekt.mdb"));
  ASSERT_TRUE(CreateProjectDb(project));
  {
    auto p = db::Database::open(project);
    ASSERT_TRUE(p->execute(QStringLiteral("CREATE TABLE \"Motor\" (\"set_ID\" INTEGER, \"Hersteller\" TEXT)")));
    ASSERT_TRUE(p->execute(QStringLiteral("INSERT INTO \"Motor\" VALUES (1, 'x')")));
  }
  const QString empty = Copy(QStringLiteral("LEER.MDB"), 0);
  const QString noTable = path(QStringLiteral("OHNE.MDB"));
  {
    auto d = db::Database::create(noTable);
    ASSERT_TRUE(d && d->execute(QStringLiteral("CREATE TABLE \"Maschinen\" (\"a\" INTEGER)")));
  }
  const QString text = path(QStringLiteral("TEXT.MDB"));
  {
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("keine Datenbank\n");
  }
  for (const QString& file : {project, empty, noTable, text, path(QStringLiteral("fehlt.mdb"))}) {
    SCOPED_TRACE(file.toStdString());
    boxes.clear();
    EXPECT_EQ(ChooseMotorDb(file), MotorDbChoice::Refused);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, kIncompatible);
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral("KORVELTA"));
    EXPECT_EQ(St().MotorDbPath, inUse_);
    EXPECT_TRUE(StoredMdb().isEmpty());
  }
}

TEST_F(MotorDbSwitch, NoFileChosenIsReportedAndCancelFails) {
  EXPECT_EQ(ChooseMotorDb(QString()), MotorDbChoice::NoFile);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Keine Datei ausgewählt!"));
  EXPECT_EQ(St().MotorDbPath, inUse_);
  CancelMotorDbSwitch();
  EXPECT_TRUE(St().OperationFailed);
  EXPECT_EQ(St().MotorDbPath, inUse_);
  EXPECT_TRUE(StoredMdb().isEmpty());
}

TEST_F(MotorDbSwitch, ASwitchIsKeptInTheSettingsAndReloadsTheProjectMachine) {
  auto& s = St();
  // A project whose machine the other database does not hold.
  s.iNetConfIndex = 2;
  s.ProjectPath = path(QStringLiteral("P.QOR"));
  ASSERT_TRUE(CreateProjectDb(s.ProjectPath));
  MachineData m = ExampleMotor();
  m.Hersteller = QStringLiteral("Projektmaschine");
  ASSERT_TRUE(SaveMotorToProject(m, 1));
  s.ProjectFlags.ProjectOpen = true;
  s.ProjectFlags.WizardPage = 10;
  PageLog pages;
  SetPageHost(&pages);

  s.OperationFailed = true;
  EXPECT_EQ(ChooseMotorDb(other_), MotorDbChoice::Switched);
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(s.MotorDbPath, other_);
  EXPECT_EQ(StoredMdb(), other_);
  EXPECT_FALSE(s.OperationFailed);

  // The reload asks whether to add the project machine to the new database.
  boxes.answer(MsgResult::No);
  ReloadAfterMotorDbSwitch();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::YesNo);
  EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral("'Projektmaschine'\r\r")));
  EXPECT_FALSE(s.MachineI.set_ID.has_value());  // not in the new database
  EXPECT_EQ(s.MachineI.Hersteller, QStringLiteral("Projektmaschine"));
  EXPECT_EQ(Rows(other_), 1);
  EXPECT_FALSE(s.ProjectDb);  // opened and closed again
  // The machine page is built again on the new database.
  EXPECT_EQ(pages.log, (QStringList{QStringLiteral("unload10"), QStringLiteral("setup10"), QStringLiteral("show10")}));

  // The database in use chosen again: nothing changes, nothing is asked.
  boxes.clear();
  EXPECT_EQ(ChooseMotorDb(other_), MotorDbChoice::Unchanged);
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(s.MotorDbPath, other_);
}

TEST_F(MotorDbSwitch, AMissingFileOffersTheSwitch) {
  auto& s = St();
  SwitchOffer ui;
  SetUiBridge(&ui);
  s.ProjectFileInfo.ProjectTitle = QStringLiteral("Projekt");
  const QString gone = path(QStringLiteral("weg/MOTOR_DB.MDB"));

  // Cancelled: the caller learns the failure.
  s.MotorDbPath = gone;
  EXPECT_FALSE(CheckMotorDbPath());
  EXPECT_TRUE(s.OperationFailed);
  EXPECT_EQ(ui.offers, 1);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Konnte Pfad/Datei nicht finden: \r") + gone);
  EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(s.ProjectFileInfo.ProjectTitle, QStringLiteral("Projekt"));  // a plain warning
  EXPECT_FALSE(OpenMotorDb());
  EXPECT_FALSE(s.MotorDb);

  // Switched: the caller goes on with the chosen database.
  ui.take = other_;
  EXPECT_TRUE(OpenMotorDb());
  EXPECT_EQ(s.MotorDbPath, other_);
  EXPECT_TRUE(s.MotorDb);
  CloseMotorDb();
}

TEST_F(MotorDbSwitch, TheFileInUseIsCheckedBeforeItsFirstWrite) {
  auto& s = St();
  // The settings name a database whose table Motor is empty.
  s.MotorDbPath = Copy(QStringLiteral("LEER.MDB"), 0);
  s.ProjectMachinePresent = true;
  s.MachineUsable = true;
  MachineData m = ExampleMotor();
  boxes.answer(MsgResult::Yes);
  EnsureMotorInDb(m, 1);
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[1].text, kIncompatible);
  EXPECT_EQ(boxes.shown[1].icon, MsgIcon::Exclamation);
  EXPECT_FALSE(s.MachineUsable);
  EXPECT_EQ(Rows(s.MotorDbPath), 0);
  boxes.clear();
  s.MachineI.set_ID = 1;
  EXPECT_FALSE(DeleteMotorRecord());
  EXPECT_EQ(boxes.lastText(), kIncompatible);
  // Nor does a write of its own reach the file.
  ASSERT_TRUE(OpenMotorDb());
  EXPECT_FALSE(WriteMotorRecord(*s.MotorDb, m, true));
  CloseMotorDb();
  EXPECT_EQ(Rows(s.MotorDbPath), 0);

  // A compatible file is checked once: later writes go on.
  s.MotorDbPath = inUse_;
  boxes.clear();
  s.MachineI.set_ID = 1;
  EXPECT_TRUE(DeleteMotorRecord());
  EXPECT_EQ(Rows(inUse_), 0);
  ASSERT_TRUE(OpenMotorDb());
  EXPECT_TRUE(WriteMotorRecord(*s.MotorDb, m, true));
  CloseMotorDb();
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(MotorDbSwitch, DialogClosedByItsCloseBoxCountsAsCancel) {
  St().OperationFailed = false;
  WhenShown<FormH11> close([](FormH11& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Motor/Generator Datenbank wechseln"));
    EXPECT_EQ(d.ChosenPath(), St().MotorDbPath);  // the file in use is chosen
    d.close();
  });
  EXPECT_FALSE(FormH11::ShowDlg());
  EXPECT_TRUE(close.seen());
  EXPECT_TRUE(St().OperationFailed);
  EXPECT_EQ(St().MotorDbPath, inUse_);
}

TEST_F(MotorDbSwitch, DialogStaysOpenUntilACompatibleFileIsChosen) {
  // The file in use is missing: nothing is chosen, the label shows "-".
  const QString gone = path(QStringLiteral("weg/MOTOR_DB.MDB"));
  St().MotorDbPath = gone;
  const QString empty = Copy(QStringLiteral("LEER.MDB"), 0);
  WhenShown<FormH11> choose([this, empty](FormH11& d) {
    EXPECT_EQ(d.lblPath->text(), QStringLiteral("-"));
    EXPECT_TRUE(d.ChosenPath().isEmpty());
    d.cmdOK->click();
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Keine Datei ausgewählt!"));
    EXPECT_TRUE(d.isVisible());
    d.ChooseFile(empty);
    d.cmdOK->click();
    EXPECT_EQ(boxes.lastText(), kIncompatible);
    EXPECT_TRUE(d.isVisible());
    d.ChooseFile(other_);
    d.cmdOK->click();
    EXPECT_FALSE(d.isVisible());
  });
  EXPECT_TRUE(FormH11::ShowForMissingFile());
  EXPECT_TRUE(choose.seen());
  EXPECT_EQ(St().MotorDbPath, other_);
  EXPECT_FALSE(St().OperationFailed);
  EXPECT_EQ(boxes.shown.size(), 2u);
}

}  // namespace

}  // namespace motor_db_switch_test_file
