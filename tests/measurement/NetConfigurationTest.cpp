// The measurement configuration: the quantity lists of every configuration,
// and the change of configuration on page 2 of a real project file (the
// question, declining, the rebuilt value tables and what the change switches,
// and a change whose table swap fails).
#include <QPlainTextEdit>
#include <QRadioButton>

#include "core/PageModel.h"
#include "core/Symbols.h"
#include "app/ui/MainMenus.h"
#include "app/ui/ProjectCommands.h"
#include "measurement/NetConfiguration.h"
#include "measurement/ui/FormF2.h"
#include "platform/Database.h"
#include "platform/DialogService.h"
#include "store/ProjectDb.h"
#include "store/ProjectKeys.h"
#include "support/MainWindowRig.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace net_configuration_test_file {

namespace {

const QString kMeasured0 = QStringLiteral(
    "U [V] - Spannung\r\nI [A] - Strom\r\nf [Hz] - Frequenz\r\nPel [W] - Wirkleistung\r\n"
    "Phi [°] - Phasenwinkel*");
const QString kDerived = QStringLiteral(
    "S [VA] - Scheinleistung\r\nQ [var] - Blindleistung\r\ncosphi - Leistungsfaktor\r\n"
    "Wp [Wh] - Wirkarbeit\r\nWp+ [Wh] - positive Wirkarbeit\r\nWp- [Wh] - negative Wirkarbeit\r\n"
    "Wq [varh] - Blindarbeit");
const QString kMachine = QStringLiteral(
    "n [rpm] - Umdrehungen\r\nM [Nm] - Drehmoment\r\nPmech [W] - Maschinenleistung\r\neta - Wirkungsgrad");
const QString kRelative = QStringLiteral(
    "Wp+ rel [Wh] - relative positive Wirkarbeit\r\nWp- rel [Wh] - relative negative Wirkarbeit\r\n"
    "Wq+ rel [varh] - relative positive Blindarbeit\r\nWq- rel [varh] - relative negative Blindarbeit");
const QString kPerPhase = QStringLiteral(
    "U [V] - Spannung (1,2,3,avg)\r\nI [A] - Strom (1,2,3,total)\r\nIn [A] - Neutralleisterstrom\r\n"
    "f [Hz] - Frequenz\r\nPel [W] - Wirkleistung (1,2,3,total)\r\nPhi [°] - Phasenwinkel* (1,2,3,avg)\r\n"
    "S [VA] - Scheinleistung (1,2,3,total)\r\nQ [var] - Blindleistung (1,2,3,total)\r\n"
    "cosphi - Leistungsfaktor (1,2,3,avg)\r\nWp+ abs [Wh] - absolute positive Wirkarbeit\r\n"
    "Wp- abs [Wh] - absolute negative Wirkarbeit\r\nWq+ abs [varh] - absolute positive Blindarbeit\r\n"
    "Wq- abs [varh] - absolute negative Blindarbeit");

class NetConfigurationTest : public MainWindowFixture<KorvTest> {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    file = newProject(QStringLiteral("conf"));
    ASSERT_EQ(St().ProjectPath, file);
    UnloadAndOpen(2);
    page = LoadedPage<FormF2>(2);
    ASSERT_NE(page, nullptr);
    boxes.clear();
  }
  // Stores sets 1..n and a simulation table into the project file.
  void AddSets(int n) {
    auto d = db::Database::open(file);
    ASSERT_TRUE(d);
    for (int i = 1; i <= n; ++i) {
      ASSERT_TRUE(d->insertRow(QStringLiteral("SampledValues"), {{QStringLiteral("Set"), i}, {QStringLiteral("t"), i}}));
      ASSERT_TRUE(d->insertRow(QStringLiteral("ComputedValues"), {{QStringLiteral("Set"), i}}));
    }
    ASSERT_TRUE(d->execute(QStringLiteral("CREATE TABLE \"SimulatedValues\" (\"Set\" INTEGER)")));
  }
  QStringList Columns(const QString& table) {
    QStringList out;
    auto d = db::Database::open(file, db::Database::Mode::ReadOnly);
    for (const db::ColumnInfo& c : d->columns(table)) out << c.name;
    return out;
  }
  static QStringList Names(const ColumnList& cols) {
    QStringList out;
    for (const auto& c : cols) out << c.first;
    return out;
  }
  bool HasTable(const QString& table) {
    auto d = db::Database::open(file, db::Database::Mode::ReadOnly);
    return d->tableExists(table);
  }
  // The number of a project key as the file holds it; -99 without a row.
  int StoredKey(const QString& name) {
    auto d = db::Database::open(file, db::Database::Mode::ReadOnly);
    auto q = d->prepareUncached(QStringLiteral("SELECT \"Number\" FROM \"Settings\" WHERE \"Name\" = ?"));
    q->bind(1, name);
    return q->next() ? q->value(0).toInt() : -99;
  }
  int Checked() {
    int n = -1, count = 0;
    for (int i = 0; i < 7; ++i)
      if (page->optNetConf[size_t(i)]->isChecked()) n = i, ++count;
    return count == 1 ? n : -2;
  }
  // The state that a declined or failed change must leave as it was.
  struct Snapshot {
    int16_t conf;
    std::vector<int16_t> columnOrder;
    bool engine, machineUsable, asmSim, modified;
    int32_t evaluationValid;
    bool operator==(const Snapshot&) const = default;
  };
  Snapshot Take() {
    const auto& s = St();
    return {s.iNetConfIndex, s.ColumnOrder, MenuItemEnabled(QStringLiteral("mnuEngine")), s.MachineUsable,
            s.bASMSim, s.ProjectFlags.ProjectModified, s.EvaluationValid};
  }
  void Mark() {
    St().MachineUsable = true;
    St().bASMSim = true;
    St().EvaluationValid = 1;
    St().ProjectFlags.ProjectModified = false;
  }

  QString file;
  FormF2* page = nullptr;
};

}  // namespace

TEST_F(KorvTest, QuantityListsOfEveryConfiguration) {
  St().SymbolSet = std::make_unique<clsSymbols>();
  const QString measured[7] = {kMeasured0, kMeasured0, kMeasured0,
                               kMeasured0 + QStringLiteral("\r\nS [VA] - Scheinleistung\r\nQ [var] - Blindleistung\r\n"
                                                           "cosphi - Leistungsfaktor\r\nWp [Wh] - Wirkarbeit\r\n"
                                                           "Wq [varh] - Blindarbeit"),
                               kPerPhase, kPerPhase,
                               QStringLiteral("U [V] - Spannung (1,2,3,avg)\r\nf [Hz] - Frequenz\r\n")};
  const QString calculated[7] = {kDerived, kDerived, kMachine + QStringLiteral("\r\n") + kDerived,
                                 kRelative, kRelative, kMachine + QStringLiteral("\r\n") + kRelative, QString()};
  for (int c = 0; c < 7; ++c) {
    EXPECT_EQ(MeasuredQuantitiesText(c), measured[c]) << c;
    EXPECT_EQ(CalculatedQuantitiesText(c), calculated[c]) << c;
  }
  EXPECT_EQ(MeasuredQuantitiesText(7), QString());
}

TEST_F(NetConfigurationTest, PageShowsTheListsAndTheCurrentOption) {
  EXPECT_EQ(Checked(), 0);
  // Boxes by page position (0, 3, 1, 4, 2, 5, 6): configuration 4 sits at 3.
  EXPECT_TRUE(page->txtDescr[6]->toPlainText().contains(QStringLiteral("Neutralleisterstrom")));
  EXPECT_TRUE(page->txtDescr[11]->toPlainText().startsWith(QStringLiteral("n [rpm] - Umdrehungen")));
  EXPECT_TRUE(page->txtDescr[13]->toPlainText().isEmpty());
  EXPECT_EQ(page->lblNotAvailable->text(), QStringLiteral("* nicht bei allen Messgeräten verfügbar"));
}

TEST_F(NetConfigurationTest, QuantityBoxesDecideTheirScrollBarsAtTheirShownSize) {
  Form1::Instance().show();
  QPlainTextEdit* box = page->txtDescr[0];  // five lines
  ASSERT_TRUE(box->isVisible());
  box->resize(300, 40);
  EXPECT_EQ(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  box->resize(480, 200);
  EXPECT_EQ(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST_F(NetConfigurationTest, ChangeWithSetsAsksAndRebuildsTheValueTables) {
  AddSets(3);
  Mark();
  const Snapshot before = Take();

  // The current option: nothing is asked and nothing changes.
  page->optNetConf[0]->click();
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(Take(), before);

  // Declined: the old option, the sets and everything else stay.
  boxes.answer(MsgResult::No);
  page->optNetConf[2]->click();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Durch diese Änderung werden die bereits aufgezeichneten Messwerte "
                                                "gelöscht.\rFortfahren?"));
  EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::YesNo);
  EXPECT_EQ(boxes.shown[0].icon, MsgIcon::None);
  EXPECT_EQ(boxes.shown[0].defaultButton, 1);  // No
  EXPECT_EQ(Checked(), 0);
  EXPECT_EQ(Take(), before);
  EXPECT_EQ(CountSets(), 3);
  EXPECT_TRUE(HasTable(QStringLiteral("SimulatedValues")));

  // Yes: the tables of configuration 2, no sets, no simulation.
  boxes.answer(MsgResult::Yes);
  page->optNetConf[2]->click();
  EXPECT_EQ(Checked(), 2);
  EXPECT_EQ(St().iNetConfIndex, 2);
  EXPECT_EQ(Columns(QStringLiteral("SampledValues")), Names(SampledColumns(2)));
  EXPECT_EQ(Columns(QStringLiteral("ComputedValues")), Names(ComputedColumns(2)));
  EXPECT_FALSE(HasTable(QStringLiteral("SimulatedValues")));
  EXPECT_EQ(CountSets(), 0);
  EXPECT_EQ(St().ColumnOrder.size(), 20u);
  EXPECT_TRUE(MenuItemEnabled(QStringLiteral("mnuEngine")));
  EXPECT_TRUE(St().MachineUsable);  // stays: page 10 decides
  EXPECT_FALSE(St().bASMSim);
  EXPECT_EQ(St().EvaluationValid, 0);
  EXPECT_TRUE(St().ProjectFlags.ProjectModified);

  // Without sets no question; 2 -> 5 keeps the machine menu and the machine.
  boxes.clear();
  page->optNetConf[5]->click();
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(St().ColumnOrder.size(), 45u);
  EXPECT_TRUE(MenuItemEnabled(QStringLiteral("mnuEngine")));
  EXPECT_TRUE(St().MachineUsable);
  EXPECT_EQ(Columns(QStringLiteral("ComputedValues")), Names(ComputedColumns(5)));

  // Every configuration: its column count; the machine menu only for 2 and 5.
  const size_t columns[7] = {14, 14, 20, 19, 40, 45, 7};
  for (int c : {6, 0, 3, 4, 1, 2}) {
    page->optNetConf[size_t(c)]->click();
    EXPECT_EQ(St().iNetConfIndex, c);
    EXPECT_EQ(St().ColumnOrder.size(), columns[c]) << c;
    EXPECT_EQ(MenuItemEnabled(QStringLiteral("mnuEngine")), c == 2) << c;
    EXPECT_EQ(Columns(QStringLiteral("SampledValues")), Names(SampledColumns(c))) << c;
    if (c != 2) {
      EXPECT_FALSE(St().MachineUsable) << c;
    }
  }
  EXPECT_TRUE(boxes.shown.empty());
}

// The file names the configuration of its tables at once, not at the next
// save: a project left without saving (or a program that ends on page 2)
// opens with the configuration its tables were made for, and without the
// simulation whose table went with the old ones.
TEST_F(NetConfigurationTest, ChangeStoresTheConfigurationKeyWithItsTables) {
  AddSets(2);
  St().bASMSim = true;
  boxes.answer(MsgResult::Yes);
  page->optNetConf[2]->click();
  ASSERT_EQ(St().iNetConfIndex, 2);
  EXPECT_EQ(StoredKey(QStringLiteral("iNetConfIndex")), 2);
  EXPECT_EQ(StoredKey(QStringLiteral("bASMSim")), 0);
  EXPECT_TRUE(St().ProjectFlags.ProjectModified);  // the other keys still wait for a save

  // Opened again as it stands in the file.
  St().iNetConfIndex = 0;
  St().bASMSim = true;
  LoadProject(file);
  ASSERT_FALSE(St().OperationFailed);
  EXPECT_EQ(St().iNetConfIndex, 2);
  EXPECT_FALSE(St().bASMSim);
  EXPECT_EQ(Columns(QStringLiteral("ComputedValues")), Names(ComputedColumns(St().iNetConfIndex)));
  EXPECT_EQ(boxes.shown.size(), 1u);  // the question only
}

// Another program holds a write on the file: the tables cannot be replaced.
// The old configuration, its tables and its sets stay, and the store's
// message says why.
TEST_F(NetConfigurationTest, FailedTableSwapKeepsEverything) {
  AddSets(2);
  Mark();
  const Snapshot before = Take();
  {
    auto holder = db::Database::open(file);
    ASSERT_TRUE(holder && holder->begin());
    boxes.answer(MsgResult::Yes);
    page->optNetConf[4]->click();
  }
  ASSERT_EQ(boxes.shown.size(), 2u);  // the question, then the failure
  EXPECT_EQ(boxes.lastText(), QStringLiteral("Kann Datei nicht schreiben!\r") + file + u'\r' + LT(u"DbErrorTexts", 2));
  EXPECT_EQ(Checked(), 0);
  EXPECT_EQ(Take(), before);
  EXPECT_EQ(CountSets(), 2);
  EXPECT_EQ(Columns(QStringLiteral("SampledValues")), Names(SampledColumns(0)));
  EXPECT_TRUE(HasTable(QStringLiteral("SimulatedValues")));
  EXPECT_EQ(StoredKey(QStringLiteral("iNetConfIndex")), 0);
}

}  // namespace net_configuration_test_file
