// The choice of machine II (FormH12, offscreen): the search over the motor
// database with its four boxes, the strict reading of the boxes, the checks
// of OK, and the way from tab "E" of page 6 through the dialog back to the
// page with machine II stored in the project.
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "core/ColumnOrder.h"
#include "core/ProgramState.h"
#include "core/Start.h"
#include "evaluation/ui/FormF6.h"
#include "simulation/ui/SimulationTabF6.h"
#include "machine/MachineTestUtil.h"
#include "machine/MotorBrowser.h"
#include "machine/MotorDbRig.h"
#include "platform/Database.h"
#include "platform/ui/Grid.h"
#include "simulation/MachineChoice.h"
#include "simulation/Simulation.h"
#include "simulation/ui/FormH12.h"
#include "store/AppendSets.h"
#include "store/MotorDb.h"
#include "store/ProjectDb.h"
#include "store/SetAccess.h"

// This file's names, kept apart from those of the other test files.
namespace machine_choice_test_file {

namespace {

class MachineChoiceTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    St().MotorDbPath = path(QStringLiteral("MOTOR_DB.MDB"));
    ASSERT_NO_FATAL_FAILURE(motorrig::EmptyMotorDb(St().MotorDbPath));
  }
  void TearDown() override {
    delete FormH12::Current();
    MachineTest::TearDown();
  }
  // A row as stored: Pmech in kW. Rated data complete unless changed by edit.
  int32_t add(int16_t poles, double pmechKw, double U, double f, const QString& name,
              const std::function<void(MachineData&)>& edit = {}) {
    MachineData m;
    m.Hersteller = name;
    m.Polpaarzahl = poles;
    m.Pmech = pmechKw * 1000;
    m.U = U;
    m.f = f;
    m.M = pmechKw * 1000 / (1440 * M_PI / 30);
    m.n = 1440;
    m.I = pmechKw * 2;
    m.cosphi = pmechKw < 0 ? -0.82 : 0.82;
    if (edit) edit(m);
    auto d = db::Database::open(St().MotorDbPath);
    EXPECT_TRUE(d && WriteMotorRecord(*d, m, true));
    return m.set_ID.value_or(0);
  }
  static QList<int32_t> keys(FormH12& f) {
    QList<int32_t> out;
    for (int r = 0; r < f.browser->RowCount(); ++r) out << f.browser->KeyAt(r).value_or(-1);
    return out;
  }
  static void type(FormH12& f, const QStringList& boxes) {
    for (int i = 0; i < 4; ++i) f.txtSearch[size_t(i)]->setText(boxes.value(i));
  }
};

TEST_F(MachineChoiceTest, SearchBoxesTakeOnlyPlainNumbers) {
  const struct {
    const char* text;
    std::optional<double> value;
    const char* afterLeaving;
  } cases[] = {
      {"5,5", 5.5, "5,5"},     {" -7.25 ", -7.25, " -7.25 "}, {",5", 0.5, ",5"},  {"400", 400.0, "400"},
      {"5e3", std::nullopt, "5e3"},  // a number form the search refuses, kept for its prompt
      {"1;DROP", std::nullopt, ""},  {"abc", std::nullopt, ""},  {"1.000,5", std::nullopt, ""},
      {"7 kW", std::nullopt, ""},    {"", std::nullopt, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseSearchNumber(QString::fromUtf8(c.text)), c.value) << c.text;
    EXPECT_EQ(SearchBoxAfterLeaving(QString::fromUtf8(c.text)), QString::fromUtf8(c.afterLeaving)) << c.text;
  }
}

// Pole pairs 2, 5.5 kW, 400 V, 50 Hz: the machines of equal pole pairs,
// voltage and frequency and at least 5.5 kW, in the order pole pairs, U,
// Pmech, M, ...; the boxes and the comment then show the first of them.
TEST_F(MachineChoiceTest, SearchFindsTheMatchingMachinesInBrowseOrder) {
  const int32_t k11 = add(2, 11, 400, 50, QStringLiteral("elf"));
  const int32_t k55 = add(2, 5.5, 400, 50, QStringLiteral("fünfeinhalb"));
  add(2, 4, 400, 50, QStringLiteral("zu klein"));
  add(1, 7.5, 400, 50, QStringLiteral("andere Polpaarzahl"));
  add(2, 7.5, 230, 50, QStringLiteral("andere Spannung"));
  add(2, 7.5, 400, 60, QStringLiteral("andere Frequenz"));
  const int32_t k75 = add(2, 7.5, 400, 50, QStringLiteral("siebeneinhalb"));
  FormH12 f(nullptr);
  EXPECT_EQ(f.browser->RowCount(), 7);
  type(f, {"2", "5,5", "400", "50"});
  f.cmdSearch_Click();
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(keys(f), (QList<int32_t>{k55, k75, k11}));
  EXPECT_EQ(f.CurrentRow(), 0);
  EXPECT_EQ(f.adoBrowse->text(), "1/3");
  EXPECT_EQ(f.txtSearch[1]->text(), "5,5");
  EXPECT_EQ(f.txtComment->text(), QStringLiteral("fünfeinhalb"));
  EXPECT_TRUE(f.cmdOK->isEnabled());
  // The list's columns as the dialog orders and names them.
  EXPECT_EQ(f.model->headerData(0, Qt::Horizontal).toString(), "Polpaare");
  EXPECT_EQ(f.model->headerData(9, Qt::Horizontal).toString(), "Hersteller / Bemerkungen");
  EXPECT_EQ(f.model->data(f.model->index(0, 1)).toString(), "5,5");

  // Nothing found: the message, and OK is switched off.
  type(f, {"2", "50", "400", "50"});
  f.cmdSearch_Click();
  EXPECT_EQ(boxes.lastText(), QStringLiteral("Keine Datensätze gefunden!"));
  EXPECT_EQ(f.browser->RowCount(), 0);
  EXPECT_FALSE(f.cmdOK->isEnabled());
}

TEST_F(MachineChoiceTest, GeneratorProjectSearchesAtMostThePower) {
  St().MachineI.Pmech = -5500;
  const int32_t g75 = add(2, -7.5, 400, 50, QStringLiteral("Generator 7,5"));
  const int32_t g55 = add(2, -5.5, 400, 50, QStringLiteral("Generator 5,5"));
  add(2, -4, 400, 50, QStringLiteral("Generator 4"));
  add(2, 7.5, 400, 50, QStringLiteral("Motor"));
  FormH12 f(nullptr);
  type(f, {"2", "-5,5", "400", "50"});
  f.cmdSearch_Click();
  EXPECT_EQ(keys(f), (QList<int32_t>{g75, g55}));
}

// A box that is empty or holds no plain number stops the search with its
// own prompt; the list stays as it was.
TEST_F(MachineChoiceTest, SearchRefusesABoxWithoutPlainNumber) {
  add(2, 5.5, 400, 50, QStringLiteral("a"));
  add(2, 7.5, 400, 50, QStringLiteral("b"));
  const struct {
    QStringList typed;
    const char* prompt;
  } cases[] = {
      {{"2", "5e3", "400", "50"}, "Bitte Pmech eingeben"},
      {{"1;DROP", "5,5", "400", "50"}, "Bitte Polpaarzahl eingeben"},
      {{"2", "5,5", "400 V", "50"}, "Bitte U eingeben"},
      {{"2", "5,5", "400", ""}, "Bitte f eingeben"},
  };
  FormH12 f(nullptr);
  for (const auto& c : cases) {
    boxes.shown.clear();
    type(f, c.typed);
    f.cmdSearch_Click();
    ASSERT_EQ(boxes.shown.size(), 1u) << c.prompt;
    EXPECT_EQ(boxes.lastText(), QString::fromUtf8(c.prompt));
    EXPECT_EQ(f.browser->RowCount(), 2) << c.prompt;
  }
}

TEST_F(MachineChoiceTest, OkWithoutCurrentRowDoesNothing) {
  add(2, 5.5, 400, 50, QStringLiteral("a"));
  St().MachineI.set_ID = 999;  // not in the list: the dialog opens on no row
  FormH12* f = FormH12::Open(nullptr);
  ASSERT_EQ(f->CurrentRow(), -1);
  f->cmdOK_Click();
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_FALSE(St().bASMSim);
  EXPECT_EQ(FormH12::Current(), f);
}

TEST_F(MachineChoiceTest, OkRefusesAMachineWithoutTheRatedData) {
  // Rows as another program may have left them (the store itself keeps the
  // no-load data together): changed in the table directly.
  const struct {
    const char* what;
    const char* update;
  } cases[] = {
      {"no rated torque", "\"M\" = NULL"},
      {"no rated current", "\"I\" = NULL"},
      {"Po without Uo", "\"Po\" = 0.3, \"Uo\" = NULL, \"fo\" = 50"},
      {"Po without fo", "\"Po\" = 0.3, \"Uo\" = 400, \"fo\" = NULL"},
  };
  for (const auto& c : cases) {
    ASSERT_NO_FATAL_FAILURE(motorrig::EmptyMotorDb(St().MotorDbPath));
    add(2, 5.5, 400, 50, QString::fromUtf8(c.what));
    {
      auto d = db::Database::open(St().MotorDbPath);
      ASSERT_TRUE(d && d->execute(QStringLiteral("UPDATE \"Motor\" SET ") + QString::fromUtf8(c.update)));
    }
    boxes.shown.clear();
    FormH12* f = FormH12::Open(nullptr);
    ASSERT_EQ(f->CurrentRow(), 0);
    f->cmdOK_Click();
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Bitte wählen Sie eine Maschine von der die Nenndaten bekannt sind!"))
        << c.what;
    EXPECT_FALSE(St().bASMSim) << c.what;
    EXPECT_TRUE(St().MachineII.Hersteller.isEmpty()) << c.what;
    EXPECT_EQ(FormH12::Current(), f) << c.what;
    delete f;
  }
  // With the no-load data complete the machine is taken.
  MachineData full;
  full.Po = 300, full.Uo = 400, full.fo = 50;
  EXPECT_TRUE(HasRatedDataForSimulation([&] {
    MachineData m = full;
    m.Pmech = 5500, m.n = 1440, m.U = 400, m.I = 11, m.f = 50, m.cosphi = 0.82, m.M = 36.5;
    return m;
  }()));
}

// Tab "E" of a machine project, "Auswahl", a machine from the motor
// database, OK: the page comes back with machine II on its right half and
// the machine stored as row 2 of the project's machines.
TEST_F(MachineChoiceTest, ChoosingMachineTwoFromTabEStoresItAndShowsItsGrid) {
  ASSERT_NO_FATAL_FAILURE(motorrig::AddMotor(St().MotorDbPath, motorrig::Motor(4, QStringLiteral("Vier")), 1));
  ASSERT_NO_FATAL_FAILURE(motorrig::AddMotor(St().MotorDbPath, motorrig::Motor(7, QStringLiteral("Sieben")), 2));
  auto& s = St();
  s.iNetConfIndex = 2;
  BuildColumnList();
  s.Interval = 1;
  s.ProjectPath = path(QStringLiteral("WAHL.MDB"));
  ASSERT_TRUE(CreateProjectDb(s.ProjectPath));
  s.ProjectFlags.ProjectOpen = true;
  ASSERT_TRUE(OpenProjectDbChecked() && OpenValuesRecordset());
  for (int k = 1; k <= 3; ++k) {
    SetRecord r;
    r.U_sum = 400, r.I_sum = 6, r.f_sum = 50, r.P_sum = 3000, r.M = 15, r.phi_sum = 30, r.t = k - 1;
    s.SetViewState.SetBuffer = r;
    ASSERT_TRUE(AppendEditedSet(k) && UpdateSet(k));
  }
  CloseProjectDbChecked();
  s.ProjectFlags.ProjectModified = false;

  FormF6 page;

  SimulationTabF6& tab = *SimulationTabF6::Of(&page);
  page.InitPage(1);
  page.show();
  tab.cmdChoice->click();
  FormH12* f = FormH12::Current();
  ASSERT_TRUE(f);
  EXPECT_TRUE(page.isHidden());
  const int row = f->browser->FindKey(2);
  ASSERT_GE(row, 0);
  f->GridBemess->setCurrentIndex(f->model->index(row, 0));
  f->cmdOK->click();

  EXPECT_EQ(FormH12::Current(), nullptr);
  EXPECT_FALSE(page.isHidden());
  EXPECT_TRUE(s.bASMSim);
  EXPECT_TRUE(s.ProjectFlags.ProjectModified);
  EXPECT_EQ(s.MachineII.Hersteller, "Sieben");
  EXPECT_FALSE(tab.flxSimul[1]->isHidden());
  EXPECT_EQ(tab.flxSimul[1]->Rows(), 4);
  EXPECT_EQ(tab.lblInfo[1]->text(), "Sieben");
  EXPECT_TRUE(tab.cmdInfo->isEnabled());
  // Row 2 of the project's machines holds machine II.
  auto d = db::Database::open(s.ProjectPath);
  ASSERT_TRUE(d);
  auto q = d->prepareUncached(QStringLiteral("SELECT \"Hersteller\" FROM \"Motor\" WHERE \"set_ID\" = 2"));
  ASSERT_TRUE(q && q->next());
  EXPECT_EQ(q->value(0).toString(), "Sieben");
}

}  // namespace

}  // namespace machine_choice_test_file
