// Motor databases that the program cannot use as they are: a table Motor
// without one of the columns the program reads, rows whose key does not fit
// set_ID, a row that is gone since the list was read, a text longer than the
// program keeps. Each is reported with the motor database's path, never
// against the project, and no machine is taken from it without its data.
#include <QLineEdit>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QTableView>
#include <QTemporaryDir>
#include <cmath>
#include <random>

#include "computation/MachineModel.h"
#include "machine/MotorBrowser.h"
#include "machine/MotorDbRig.h"
#include "machine/MotorDbSwitch.h"
#include "machine/ui/FormF10.h"
#include "platform/Database.h"
#include "simulation/MachineChoice.h"
#include "simulation/ui/FormH12.h"
#include "store/MotorDb.h"
#include "store/ProjectDb.h"
#include "support/MainWindowRig.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace motor_db_checks_test_file {

namespace {

using namespace motorrig;

// Rebuilds table Motor of the file with the columns given, in the program's
// order. The table made keeps the values, but no longer declares set_ID its
// primary key: any value can stand there, as in a table of another tool.
// Untyped, its columns declare no type either, so that a key "5" stays a
// text beside the number 5 and 7.0 stays a real number beside 7.
void RebuildMotorTable(const QString& path, const QStringList& columns, bool typed = true) {
  auto d = db::Database::open(path);
  ASSERT_TRUE(d);
  QStringList quoted;
  for (const QString& c : columns) quoted << db::QuoteName(c);
  const QString list = quoted.join(QStringLiteral(", "));
  ASSERT_TRUE(d->execute(QStringLiteral("ALTER TABLE \"Motor\" RENAME TO \"Old\"")));
  if (typed) {
    ASSERT_TRUE(d->execute(QStringLiteral("CREATE TABLE \"Motor\" AS SELECT %1 FROM \"Old\"").arg(list)))
        << d->errorText().toStdString();
  } else {
    ASSERT_TRUE(d->execute(QStringLiteral("CREATE TABLE \"Motor\" (%1)").arg(list)));
    ASSERT_TRUE(d->execute(QStringLiteral("INSERT INTO \"Motor\" SELECT %1 FROM \"Old\"").arg(list)))
        << d->errorText().toStdString();
  }
  ASSERT_TRUE(d->execute(QStringLiteral("DROP TABLE \"Old\"")));
}

// The columns of a machine that hold numbers, in the table's order, with the
// factor from the table's unit to the record's.
const struct {
  const char* name;
  double factor;
} kNumberColumns[] = {{"Polpaarzahl", 1}, {"Pmech", 1000}, {"U", 1},      {"M", 1},   {"n", 1},
                      {"I", 1},           {"f", 1},        {"cosphi", 1}, {"eta", 1}, {"Po", 1000},
                      {"Uo", 1},          {"Io", 1},       {"fo", 1},     {"Rs", 1},  {"Mkipp_Mn", 1},
                      {"Tth", 60},        {"Masse", 1},    {"Mreib", 1}};

// The first number column of row key whose value a machine cannot take, as
// the engine types the value: a text or a blob, a number that is not finite
// in the record's unit, pole pairs that are no whole number, a Yes/No other
// than 0, 1 and -1. Empty when every value fits.
QString FirstBadNumberColumn(db::Database& d, int32_t key) {
  for (const auto& c : kNumberColumns) {
    auto st = d.prepareUncached(QStringLiteral("SELECT typeof(%1), %1 FROM \"Motor\" WHERE \"set_ID\" = ?")
                                    .arg(db::QuoteName(QString::fromLatin1(c.name))));
    if (!st) return QStringLiteral("?");
    st->bind(1, QVariant(key));
    if (!st->next()) return QStringLiteral("?");
    const QString type = st->value(0).toString();
    if (type == u"null") continue;
    const bool number = type == u"integer" || type == u"real";
    const double v = st->value(1).toDouble();
    const QString name = QString::fromLatin1(c.name);
    if (!number || !std::isfinite(v * c.factor)) return name;
    if (name == u"Polpaarzahl" && std::floor(v) != v) return name;
    if (name == u"Mreib" && v != 0 && v != 1 && v != -1) return name;
  }
  return {};
}

void DropColumn(const QString& path, const QString& column) {
  QStringList keep = MotorColumns();
  keep.removeAll(column);
  RebuildMotorTable(path, keep);
}

// Replaces the key of a row by any value (an SQL literal).
void SetKey(const QString& path, int32_t key, const QString& literal) {
  auto d = db::Database::open(path);
  ASSERT_TRUE(
      d->execute(QStringLiteral("UPDATE \"Motor\" SET \"set_ID\" = %1 WHERE \"set_ID\" = ?").arg(literal),
                 {QVariant(key)}))
      << d->errorText().toStdString();
}

class MotorDbChecks : public MainWindowFixture<KorvTest> {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    ASSERT_NO_FATAL_FAILURE(FillMotorDb(St().MotorDbPath, rows));
  }
  // The head of every message about the motor database.
  QString CannotRead() const {
    return QStringLiteral("Kann Datei nicht lesen!\r") + St().MotorDbPath + QStringLiteral("\r");
  }
  // Every box shown names the motor database as the file that cannot be
  // read; none blames the project.
  void ExpectOnlyMotorDbBlamed(const std::string& what) {
    for (const auto& b : boxes.shown) {
      EXPECT_TRUE(b.text.startsWith(CannotRead())) << what << ": " << b.text.toStdString();
      EXPECT_FALSE(b.text.contains(QStringLiteral("schreiben"))) << what << ": " << b.text.toStdString();
    }
  }
  FormF10* Open() {
    UnloadAndOpen(10);
    EXPECT_EQ(St().ProjectFlags.WizardPage, 10);
    return LoadedPage<FormF10>(10);
  }

  int rows = 8;
};

// Each column the program reads, missing in turn: page 10 finds no rows and
// says why, the switch refuses the file, the operations on the motor
// database refuse it, a new project's machine table is not made from it,
// and the simulation's choice reads no machine from it.
TEST_F(MotorDbChecks, EveryColumnTheProgramReadsIsChecked) {
  const QString good = path(QStringLiteral("GOOD.MDB"));
  ASSERT_NO_FATAL_FAILURE(FillMotorDb(good, 3));
  const QString broken = path(QStringLiteral("BROKEN.MDB"));
  auto& s = St();
  for (const QString& column : MotorColumns()) {
    const std::string what = column.toStdString();
    SCOPED_TRACE(what);
    ASSERT_NO_FATAL_FAILURE(FillMotorDb(broken, 3));
    ASSERT_NO_FATAL_FAILURE(DropColumn(broken, column));

    // The switch reads the file in the browse order over every column.
    s.MotorDbPath = good;
    boxes.clear();
    EXPECT_EQ(ChooseMotorDb(broken), MotorDbChoice::Refused);
    EXPECT_EQ(s.MotorDbPath, good);
    EXPECT_EQ(boxes.lastText(), LT(u"MachineMessages", 51));
    EXPECT_FALSE(IsMotorDbFile(broken));

    // In use: the browser refuses the table and names the column.
    s.MotorDbPath = broken;
    MotorBrowser browser;
    EXPECT_FALSE(browser.Refresh());
    EXPECT_EQ(browser.RowCount(), 0);
    EXPECT_TRUE(browser.ErrorText().startsWith(CannotRead())) << browser.ErrorText().toStdString();
    EXPECT_TRUE(browser.ErrorText().contains(u'"' + column + u'"')) << browser.ErrorText().toStdString();

    // Every operation that opens the motor database refuses it.
    boxes.clear();
    EXPECT_FALSE(OpenMotorDb());
    EXPECT_FALSE(s.MotorDb);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.lastText(), browser.ErrorText());

    // A row read straight from the file is refused, with the reason.
    boxes.clear();
    EXPECT_FALSE(ReadMotorDbMachine(1));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.lastText().contains(u'"' + column + u'"'));

    // A project without a machine table takes none from it: the motor
    // database is named, not the project.
    s.ProjectPath = path(QStringLiteral("NEW.MDB"));
    QFile::remove(s.ProjectPath);
    ASSERT_TRUE(CreateProjectDb(s.ProjectPath));
    boxes.clear();
    EXPECT_FALSE(SaveMotorToProject(Motor(4, QStringLiteral("M")), 1));
    EXPECT_EQ(boxes.shown.size(), 1u);
    ExpectOnlyMotorDbBlamed(what);
    {
      auto p = db::Database::open(s.ProjectPath);
      EXPECT_FALSE(p->tableExists(QStringLiteral("Motor")));
    }
  }
}

// Page 10 on a motor database without "f" or "cosphi": no machine is loaded
// without its rated data, and leaving the page stores no empty machine.
TEST_F(MotorDbChecks, PageTenRefusesADatabaseWithoutARatedColumn) {
  const QString project = newProject(QStringLiteral("p"));
  St().iNetConfIndex = 2;
  ASSERT_NE(Open(), nullptr);
  UnloadAndOpen(1);  // the first machine is now the project's
  const MachineData stored = St().MachineI;
  ASSERT_TRUE(stored.f);
  for (const char* column : {"f", "cosphi"}) {
    SCOPED_TRACE(column);
    ASSERT_NO_FATAL_FAILURE(FillMotorDb(St().MotorDbPath, rows));
    ASSERT_NO_FATAL_FAILURE(DropColumn(St().MotorDbPath, QString::fromLatin1(column)));
    const QByteArray before = bytes(project);
    boxes.clear();
    FormF10* f = Open();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(boxes.shown.size(), 1u) << boxes.lastText().toStdString();
    EXPECT_TRUE(boxes.lastText().startsWith(CannotRead())) << boxes.lastText().toStdString();
    EXPECT_EQ(f->browser->RowCount(), 0);
    EXPECT_EQ(St().MachineI.f, stored.f);
    EXPECT_EQ(St().MachineI.cosphi, stored.cosphi);
    UnloadAndOpen(1);
    EXPECT_EQ(bytes(project), before);
    ExpectOnlyMotorDbBlamed(column);
  }
}

// Keys beyond 32 bits (one that cut to 32 bits equals the key of another
// row), a real number, texts and no key at all: those rows are left out of
// the lists of page 10 and of the simulation's choice, the database is named
// once with their number, and the rows listed are the machines they show.
TEST_F(MotorDbChecks, RowsWhoseKeyIsNoSetIdAreLeftOutAndCounted) {
  const QString p = St().MotorDbPath;
  ASSERT_NO_FATAL_FAILURE(RebuildMotorTable(p, MotorColumns()));
  // The motor of k kW has the key KeyOf(k, 8): 1 kW key 8, 2 kW key 7, ...
  const struct {
    int kw;
    const char* key;
  } bad[] = {
      {1, "2147483648"},  // 2^31
      {2, "4294967297"},  // 2^32 + 1, cut to 32 bits the key of the 8 kW motor
      {3, "'abc'"},      {4, "2.5"}, {5, "NULL"}, {6, "''"},
  };
  for (const auto& b : bad) ASSERT_NO_FATAL_FAILURE(SetKey(p, KeyOf(b.kw, rows), QString::fromLatin1(b.key)));
  const QString counted = CannotRead() + LT(u"MotorDbMessages", u"UnusableKeys").arg(6);

  MotorBrowser browser;
  ASSERT_TRUE(browser.Refresh());
  ASSERT_EQ(browser.RowCount(), 2);
  EXPECT_EQ(browser.KeyAt(0), KeyOf(7, rows));
  EXPECT_EQ(browser.KeyAt(1), KeyOf(8, rows));
  EXPECT_EQ(browser.UnusableKeyRows(), 6);
  EXPECT_EQ(browser.UnusableKeysText(), counted);
  {
    auto d = db::Database::open(p);
    EXPECT_EQ(MotorKeysInBrowseOrder(*d), (QList<int32_t>{KeyOf(7, rows), KeyOf(8, rows)}));
    // Key 1 is the 8 kW motor's; the machine of the row keyed 2^32 + 1 is
    // not found under that key cut to 32 bits, the 7 kW motor under its own.
    MachineData eight;
    ASSERT_TRUE(ReadMotorRecord(*d, eight, 1));
    EXPECT_EQ(eight.Hersteller, QStringLiteral("Motor 8 kW"));
    for (int kw : {2, 7}) {
      // The machine as it was stored: identified before the write.
      St().MachineI = Motor(kw, QStringLiteral("Motor %1 kW").arg(kw));
      ComputeAsmModel();
      MachineData search = St().MachineI;
      EXPECT_EQ(FindMotorRecord(d.get(), search, false), kw == 7) << kw;
      EXPECT_EQ(search.set_ID, kw == 7 ? std::optional<int32_t>(KeyOf(7, rows)) : std::nullopt) << kw;
    }
    St().MachineI = MachineData();
  }
  EXPECT_TRUE(IsMotorDbFile(p));

  // Page 10: one message, the two rows, each loading its own machine.
  newProject(QStringLiteral("p"));
  St().iNetConfIndex = 2;
  boxes.clear();
  FormF10* f = Open();
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.lastText(), counted);
  EXPECT_EQ(f->BrowseBemess->text(), QStringLiteral("1/2"));
  EXPECT_EQ(St().MachineI.Hersteller, QStringLiteral("Motor 7 kW"));
  f->GridBemess->setCurrentIndex(f->browser->index(1, 0));
  EXPECT_EQ(St().MachineI.Hersteller, QStringLiteral("Motor 8 kW"));
  EXPECT_EQ(St().MachineI.set_ID, KeyOf(8, rows));
  EXPECT_EQ(boxes.shown.size(), 1u);

  // The simulation's choice takes a listed row.
  for (int row = 0; row < 2; ++row) {
    const std::optional<MachineData> m = ReadMotorDbMachine(*browser.KeyAt(row));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->Hersteller, QStringLiteral("Motor %1 kW").arg(7 + row));
  }

  // Nothing but unusable keys: the switch refuses such a file.
  const QString only = path(QStringLiteral("ONLY.MDB"));
  ASSERT_NO_FATAL_FAILURE(FillMotorDb(only, 2));
  ASSERT_NO_FATAL_FAILURE(RebuildMotorTable(only, MotorColumns()));
  ASSERT_NO_FATAL_FAILURE(SetKey(only, 1, QStringLiteral("'1'||'x'")));
  ASSERT_NO_FATAL_FAILURE(SetKey(only, 2, QStringLiteral("99999999999")));
  EXPECT_FALSE(IsMotorDbFile(only));
}

// A row deleted by another program after the list was read: moving to it
// names the database and the key, and the list goes back to the machine the
// fields show; the simulation's choice takes nothing.
TEST_F(MotorDbChecks, MovingToARowThatIsGoneSaysSo) {
  newProject(QStringLiteral("p"));
  St().iNetConfIndex = 2;
  FormF10* f = Open();
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(St().MachineI.set_ID, KeyOf(1, rows));
  const int32_t gone = KeyOf(3, rows);
  {
    auto d = db::Database::open(St().MotorDbPath);
    ASSERT_TRUE(d->execute(QStringLiteral("DELETE FROM \"Motor\" WHERE \"set_ID\" = ?"), {QVariant(gone)}));
  }
  boxes.clear();
  f->GridBemess->setCurrentIndex(f->browser->index(2, 0));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.lastText(), CannotRead() + LT(u"MotorDbMessages", u"RowMissing").arg(gone));
  EXPECT_EQ(St().MachineI.set_ID, KeyOf(1, rows));
  EXPECT_EQ(f->CurrentRow(), 0);
  EXPECT_EQ(f->BrowseBemess->text(), QStringLiteral("1/8"));
  EXPECT_EQ(f->txtComment->text(), QStringLiteral("Motor 1 kW"));

  // Clicked with the mouse: once the click is done, the row the list went
  // back to is the one selected.
  boxes.clear();
  const QRect cell = f->GridBemess->visualRect(f->browser->index(2, 1));
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    const QPointF at(cell.center());
    QMouseEvent click(type, at, f->GridBemess->viewport()->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f->GridBemess->viewport(), &click);
  }
  QCoreApplication::processEvents();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(f->CurrentRow(), 0);
  const QModelIndexList selected = f->GridBemess->selectionModel()->selectedRows();
  ASSERT_EQ(selected.size(), 1);
  EXPECT_EQ(selected.front().row(), 0);

  boxes.clear();
  EXPECT_FALSE(TakeChosenMachine(gone));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.lastText(), CannotRead() + LT(u"MotorDbMessages", u"RowMissing").arg(gone));
  EXPECT_FALSE(St().bASMSim);

  // The record itself is left as it was by a read that finds no row.
  auto d = db::Database::open(St().MotorDbPath);
  MachineData m = Motor(4, QStringLiteral("kept"));
  bool found = true;
  EXPECT_TRUE(ReadMotorRecord(*d, m, gone, &found));
  EXPECT_FALSE(found);
  EXPECT_EQ(m.Hersteller, QStringLiteral("kept"));
}

// A remark of 10 MB in a row: the row is refused with the motor database's
// path when the page moves to it, and leaving the page stores the machine
// shown before, without a word about the project.
TEST_F(MotorDbChecks, ATextTooLongIsTheMotorDatabasesFault) {
  const QString project = newProject(QStringLiteral("p"));
  St().iNetConfIndex = 2;
  // Without the length check of the program's own table.
  ASSERT_NO_FATAL_FAILURE(RebuildMotorTable(St().MotorDbPath, MotorColumns()));
  {
    auto d = db::Database::open(St().MotorDbPath);
    // Ten million characters "x", made by the engine.
    ASSERT_TRUE(d->execute(QStringLiteral("UPDATE \"Motor\" SET \"Hersteller\" = "
                                          "replace(hex(zeroblob(5242880)), '0', 'x') WHERE \"set_ID\" = ?"),
                           {QVariant(KeyOf(2, rows))}))
        << d->errorText().toStdString();
  }
  FormF10* f = Open();
  ASSERT_NE(f, nullptr);
  boxes.clear();
  f->GridBemess->setCurrentIndex(f->browser->index(1, 0));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(
      boxes.lastText(),
      CannotRead() +
          LT(u"MotorDbMessages", u"TextTooLong").arg(QStringLiteral("Hersteller")).arg(10485760).arg(255));
  EXPECT_EQ(St().MachineI.Hersteller, QStringLiteral("Motor 1 kW"));
  boxes.clear();
  UnloadAndOpen(1);
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
  auto d = db::Database::open(project, db::Database::Mode::ReadOnly);
  auto st = d->prepareUncached(QStringLiteral("SELECT \"Hersteller\" FROM \"Motor\" WHERE \"set_ID\" = 1"));
  ASSERT_TRUE(st && st->next());
  EXPECT_EQ(st->value(0).toString(), QStringLiteral("Motor 1 kW"));
}

// A value of the wrong kind or one that is not finite, in each number
// column: page 10 and "Auswahl" refuse the row with the same message, which
// names the motor database, the column and the machine; the machine shown
// before stays, machine II is not taken, and nothing of the row is stored.
TEST_F(MotorDbChecks, BadNumbersAreRefusedByPageTenAndTheChoice) {
  const QString p = St().MotorDbPath;
  ASSERT_NO_FATAL_FAILURE(FillMotorDb(p, 1));  // "Motor 1 kW", key 1
  struct Case {
    std::string what;
    QString column;
    QString literal;
    int32_t key = 0;
  };
  std::vector<Case> cases;
  const struct {
    const char* what;
    const char* literal;
  } kinds[] = {{"a text", "'abc'"},   {"a number as text", "'1,5'"},
               {"a blob", "x'00ff'"}, {"a text too long", "printf('%.300c', 'y')"},
               {"+Inf", "9e999"},     {"-Inf", "-9e999"},
               {"\"NaN\"", "'NaN'"}};
  for (const auto& c : kNumberColumns)
    for (const auto& k : kinds)
      cases.push_back(
          {std::string(c.name) + ": " + k.what, QString::fromLatin1(c.name), QString::fromLatin1(k.literal)});
  // What only some columns refuse: a Yes/No that is none, pole pairs that are
  // no whole number, a number finite in the table but not once in W or s.
  const std::pair<const char*, const char*> special[] = {{"Mreib", "1.5"}, {"Mreib", "2"},
                                                         {"Polpaarzahl", "2.5"}, {"Pmech", "1e308"},
                                                         {"Po", "-1e308"}, {"Tth", "1e308"}};
  for (const auto& [column, literal] : special)
    cases.push_back(
        {std::string(column) + " = " + literal, QString::fromLatin1(column), QString::fromLatin1(literal)});
  {
    // Each case a copy of the good machine under a key and a remark of its
    // own, with the one value changed.
    auto d = db::Database::open(p);
    QStringList copied;
    for (const QString& c : MotorColumns())
      if (c != u"set_ID" && c != u"Hersteller") copied << db::QuoteName(c);
    const QString columns = copied.join(QStringLiteral(", "));
    int32_t key = 100;
    for (Case& c : cases) {
      c.key = key++;
      ASSERT_TRUE(d->execute(QStringLiteral("INSERT INTO \"Motor\" (\"set_ID\", \"Hersteller\", %1) "
                                            "SELECT ?, ?, %1 FROM \"Motor\" WHERE \"set_ID\" = 1")
                                 .arg(columns),
                             {QVariant(c.key), QVariant(QString::fromStdString(c.what))}))
          << c.what << d->errorText().toStdString();
      ASSERT_TRUE(d->execute(QStringLiteral("UPDATE \"Motor\" SET %1 = %2 WHERE \"set_ID\" = ?")
                                 .arg(db::QuoteName(c.column), c.literal),
                             {QVariant(c.key)}))
          << c.what << d->errorText().toStdString();
      ASSERT_EQ(FirstBadNumberColumn(*d, c.key), c.column) << c.what;
    }
    // Yes/No as the engine or the old file stores it.
    for (const char* yes : {"1", "-1"}) {
      ASSERT_TRUE(d->execute(QStringLiteral("INSERT INTO \"Motor\" (\"set_ID\", \"Hersteller\", %1) "
                                            "SELECT ?, ?, %1 FROM \"Motor\" WHERE \"set_ID\" = 1")
                                 .arg(columns),
                             {QVariant(key), QVariant(QStringLiteral("Mreib %1").arg(QLatin1String(yes)))}));
      ASSERT_TRUE(d->execute(
          QStringLiteral("UPDATE \"Motor\" SET \"Mreib\" = %1 WHERE \"set_ID\" = ?").arg(QLatin1String(yes)),
          {QVariant(key++)}));
    }
  }
  auto expected = [this](const Case& c) {
    return CannotRead() + LT(u"MotorDbMessages", u"BadValue")
                              .arg(c.column, QString::fromStdString(c.what), QString::number(c.key));
  };
  auto& s = St();
  const QString project = newProject(QStringLiteral("p"));
  s.iNetConfIndex = 2;

  // Page 10, from the good machine to each bad row.
  FormF10* f = Open();
  ASSERT_NE(f, nullptr);
  const int good = f->browser->FindKey(1);
  ASSERT_GE(good, 0);
  ASSERT_EQ(f->browser->RowCount(), int(cases.size()) + 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    f->MoveToRow(good);
    ASSERT_EQ(s.MachineI.Hersteller, QStringLiteral("Motor 1 kW"));
    const MachineData before = s.MachineI;
    boxes.clear();
    const int row = f->browser->FindKey(c.key);
    ASSERT_GE(row, 0);
    f->GridBemess->setCurrentIndex(f->browser->index(row, 0));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.lastText(), expected(c));
    EXPECT_EQ(s.MachineI.set_ID, 1);
    EXPECT_EQ(s.MachineI.Pmech, before.Pmech);
    EXPECT_EQ(s.MachineI.Polpaarzahl, before.Polpaarzahl);
    EXPECT_EQ(s.MachineI.Mreib, before.Mreib);
    EXPECT_EQ(f->CurrentRow(), good);
    EXPECT_EQ(f->txtComment->text(), QStringLiteral("Motor 1 kW"));
  }
  // A Yes/No stored as 1 or -1 is taken.
  for (const char* yes : {"1", "-1"}) {
    boxes.clear();
    const int row = f->browser->FindKey(int32_t(100 + cases.size() + (yes[0] == '-' ? 1 : 0)));
    ASSERT_GE(row, 0);
    f->GridBemess->setCurrentIndex(f->browser->index(row, 0));
    EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
    EXPECT_EQ(s.MachineI.Hersteller, QStringLiteral("Mreib %1").arg(QLatin1String(yes)));
    EXPECT_TRUE(s.MachineI.Mreib);
  }
  f->MoveToRow(good);
  UnloadAndOpen(1);  // the good machine is the project's

  // "Auswahl": OK on each bad row takes nothing.
  FormH12* h = FormH12::Open(nullptr);
  ASSERT_NE(h, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int row = h->browser->FindKey(c.key);
    ASSERT_GE(row, 0);
    h->GridBemess->setCurrentIndex(h->model->index(row, 0));
    boxes.clear();
    h->cmdOK_Click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.lastText(), expected(c));
    EXPECT_FALSE(s.bASMSim);
    EXPECT_FALSE(s.MachineII.set_ID);
    EXPECT_EQ(FormH12::Current(), h);
  }
  delete h;
  // The project holds the good machine as row 1 and no machine II.
  auto d = db::Database::open(project, db::Database::Mode::ReadOnly);
  auto st = d->prepareUncached(QStringLiteral("SELECT \"set_ID\", \"Hersteller\" FROM \"Motor\" ORDER BY 1"));
  ASSERT_TRUE(st && st->next());
  EXPECT_EQ(st->value(0).toInt(), 1);
  EXPECT_EQ(st->value(1).toString(), QStringLiteral("Motor 1 kW"));
  EXPECT_FALSE(st->next());
}

// Keys that stand on more than one row (all 7; 7 beside 7.0) or are texts
// ("5" beside the number 5): those rows are left out of the lists of page 10
// and of "Auswahl" with the message of the keys out of range, and every row
// listed loads its own machine.
TEST_F(MotorDbChecks, RepeatedAndTextKeysAreLeftOutOfBothLists) {
  const QString p = St().MotorDbPath;
  ASSERT_NO_FATAL_FAILURE(RebuildMotorTable(p, MotorColumns(), false));
  auto setKeys = [&p](const QString& sql) {
    auto d = db::Database::open(p);
    ASSERT_TRUE(d->execute(sql)) << d->errorText().toStdString();
  };
  auto& s = St();
  newProject(QStringLiteral("p"));
  s.iNetConfIndex = 2;

  // All keys 7: no row names a machine of its own.
  ASSERT_NO_FATAL_FAILURE(setKeys(QStringLiteral("UPDATE \"Motor\" SET \"set_ID\" = 7")));
  const QString all = CannotRead() + LT(u"MotorDbMessages", u"UnusableKeys").arg(rows);
  EXPECT_FALSE(IsMotorDbFile(p));
  {
    auto d = db::Database::open(p);
    EXPECT_TRUE(MotorKeysInBrowseOrder(*d).isEmpty());
    MachineData m = Motor(1, QStringLiteral("Motor 1 kW"));
    s.MachineI = m;
    ComputeAsmModel();
    m = s.MachineI;
    EXPECT_FALSE(FindMotorRecord(d.get(), m, false));
    EXPECT_FALSE(m.set_ID);
    s.MachineI = MachineData();
  }
  boxes.clear();
  FormF10* f = Open();
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.lastText(), all);
  EXPECT_EQ(f->browser->RowCount(), 0);
  EXPECT_FALSE(s.MachineI.set_ID);
  UnloadAndOpen(1);
  boxes.clear();
  {
    FormH12* h = FormH12::Open(nullptr);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.lastText(), all);
    EXPECT_EQ(h->browser->RowCount(), 0);
    h->cmdOK_Click();
    EXPECT_FALSE(s.bASMSim);
    delete h;
  }

  // The motor of k kW back under its key; then 1 kW shares the key of 2 kW,
  // 3 kW takes the text "5" (4 kW keeps the number 5), 5 kW takes 3.0 (the
  // key of 6 kW).
  ASSERT_NO_FATAL_FAILURE(
      setKeys(QStringLiteral("UPDATE \"Motor\" SET \"set_ID\" = (CAST(\"Pmech\" AS INTEGER) * 7) % 8 + 1")));
  ASSERT_NO_FATAL_FAILURE(
      setKeys(QStringLiteral("UPDATE \"Motor\" SET \"set_ID\" = CASE \"set_ID\" "
                             "WHEN 8 THEN 7 WHEN 6 THEN '5' WHEN 4 THEN 3.0 ELSE \"set_ID\" END")));
  const QList<int32_t> listed = {KeyOf(4, rows), KeyOf(7, rows), KeyOf(8, rows)};
  ASSERT_EQ(listed, (QList<int32_t>{5, 2, 1}));
  const QString some = CannotRead() + LT(u"MotorDbMessages", u"UnusableKeys").arg(5);
  EXPECT_TRUE(IsMotorDbFile(p));
  {
    auto d = db::Database::open(p);
    EXPECT_EQ(MotorKeysInBrowseOrder(*d), listed);
    // A machine whose key stands twice is not found under it; one whose key
    // stands once is.
    for (int kw : {2, 4}) {
      s.MachineI = Motor(kw, QStringLiteral("Motor %1 kW").arg(kw));
      ComputeAsmModel();
      MachineData m = s.MachineI;
      EXPECT_EQ(FindMotorRecord(d.get(), m, false), kw == 4) << kw;
      EXPECT_EQ(m.set_ID, kw == 4 ? std::optional<int32_t>(5) : std::nullopt) << kw;
    }
    s.MachineI = MachineData();
  }
  // A new project, without the empty machine the first one stored.
  newProject(QStringLiteral("q"));
  s.iNetConfIndex = 2;
  boxes.clear();
  f = Open();
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.lastText(), some);
  ASSERT_EQ(f->browser->RowCount(), 3);
  const int kws[] = {4, 7, 8};
  for (int row = 0; row < 3; ++row) {
    f->MoveToRow(row);
    EXPECT_EQ(f->browser->KeyAt(row), listed[row]);
    EXPECT_EQ(s.MachineI.set_ID, listed[row]);
    EXPECT_EQ(s.MachineI.Hersteller, QStringLiteral("Motor %1 kW").arg(kws[row]));
    EXPECT_EQ(s.MachineI.Pmech, kws[row] * 1000.0);
  }
  EXPECT_EQ(boxes.shown.size(), 1u);
  UnloadAndOpen(1);
  boxes.clear();
  FormH12* h = FormH12::Open(nullptr);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.lastText(), some);
  ASSERT_EQ(h->browser->RowCount(), 3);
  for (int row = 0; row < 3; ++row) {
    const std::optional<int32_t> key = h->browser->KeyAt(row);
    ASSERT_EQ(key, listed[row]);
    const std::optional<MachineData> m = ReadMotorDbMachine(*key);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->Hersteller, QStringLiteral("Motor %1 kW").arg(kws[row]));
  }
  delete h;
  EXPECT_TRUE(TakeChosenMachine(5));
  EXPECT_EQ(s.MachineII.Hersteller, QStringLiteral("Motor 4 kW"));
  EXPECT_EQ(s.MachineII.Pmech, 4000.0);
}

// Hundreds of motor databases changed as a foreign tool would change them:
// columns dropped or renamed, values of another kind, huge or not finite,
// keys of every kind, rows doubled, no rows. Each is refused as a whole with
// the motor database's path, or its rows are listed or counted as left out,
// each listed key naming its row alone; every listed row is read as a machine
// with finite values and stored into a project, or refused with the motor
// database's path, a number column's value of another kind or not finite
// with the message that names the column and the machine. Nothing crashes
// or blames the project.
TEST_F(MotorDbChecks, MutatedMotorDatabasesAreUsedOrRefusedWithTheirPath) {
  // The files go to memory where the system offers it: the database's syncs
  // to disk would take most of the time.
  const QString shm = QStringLiteral("/dev/shm");
  QTemporaryDir memory(QDir(shm).filePath(QStringLiteral("korvelta-motordb-XXXXXX")));
  const QDir dir(QFileInfo(shm).isWritable() && memory.isValid() ? memory.path() : tmp.path());
  const QString base = dir.filePath(QStringLiteral("BASE.MDB"));
  ASSERT_NO_FATAL_FAILURE(FillMotorDb(base, 6));
  const QString file = dir.filePath(QStringLiteral("MUTANT.MDB"));
  const QString project = dir.filePath(QStringLiteral("PROJECT.MDB"));
  const QStringList values = {QStringLiteral("NULL"),       QStringLiteral("'abc'"),
                              QStringLiteral("''"),         QStringLiteral("' 12 '"),
                              QStringLiteral("1e308"),      QStringLiteral("-1e308"),
                              QStringLiteral("9e999"),      QStringLiteral("-9e999"),
                              QStringLiteral("2147483648"), QStringLiteral("-2147483649"),
                              QStringLiteral("4294967297"), QStringLiteral("-1"),
                              QStringLiteral("0"),          QStringLiteral("2.5"),
                              QStringLiteral("x'00ff'"),    QStringLiteral("printf('%.300c', 'y')"),
                              QStringLiteral("65538"),      QStringLiteral("3"),
                              QStringLiteral("'NaN'"),      QStringLiteral("1.5")};
  std::mt19937 random(213);
  auto pick = [&](int n) { return int(random() % unsigned(n)); };
  auto& s = St();
  int listed = 0, refused = 0, badNumbers = 0;
  for (int n = 0; n < 213; ++n) {
    const std::string what = "mutant " + std::to_string(n);
    QFile::remove(file);
    ASSERT_TRUE(QFile::copy(base, file));
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_NO_FATAL_FAILURE(RebuildMotorTable(file, MotorColumns()));
    {
      auto d = db::Database::open(file);
      for (int k = 1 + pick(3); k > 0; --k) {
        const QString column = MotorColumns()[pick(int(MotorColumns().size()))];
        const QString quoted = db::QuoteName(column);
        switch (pick(6)) {
          case 0:  // a column dropped
            d->execute(QStringLiteral("ALTER TABLE \"Motor\" DROP COLUMN %1").arg(quoted));
            break;
          case 1:  // a column renamed
            d->execute(
                QStringLiteral("ALTER TABLE \"Motor\" RENAME COLUMN %1 TO \"x%2\"").arg(quoted, column));
            break;
          case 2:  // a row doubled
            d->execute(QStringLiteral("INSERT INTO \"Motor\" SELECT * FROM \"Motor\" LIMIT 1"));
            break;
          case 3:  // every row gone
            if (pick(4) == 0) d->execute(QStringLiteral("DELETE FROM \"Motor\""));
            break;
          default:  // a value of one row, or of all
            d->execute(
                QStringLiteral("UPDATE \"Motor\" SET %1 = %2 %3")
                    .arg(quoted, values[pick(int(values.size()))],
                         pick(3) == 0 ? QString() : QStringLiteral("WHERE rowid = %1").arg(1 + pick(6))));
        }
      }
    }
    s.MotorDbPath = file;
    boxes.clear();
    const bool fit = IsMotorDbFile(file);
    MotorBrowser browser;
    const bool read = browser.Refresh();
    if (!read) {
      ++refused;
      EXPECT_FALSE(fit) << what;
      EXPECT_TRUE(browser.ErrorText().startsWith(CannotRead())) << what << browser.ErrorText().toStdString();
      continue;
    }
    EXPECT_EQ(fit, browser.RowCount() > 0) << what;
    if (browser.UnusableKeyRows() > 0) {
      EXPECT_TRUE(browser.UnusableKeysText().startsWith(CannotRead())) << what;
    }
    // Every row is listed or counted, and the key of a listed row finds that
    // row alone.
    auto raw = db::Database::open(file, db::Database::Mode::ReadOnly);
    ASSERT_TRUE(raw);
    auto count = [&raw](const QString& sql, const QVariantList& binds = {}) {
      auto st = raw->prepareUncached(sql);
      if (!st) return -1;
      for (int i = 0; i < binds.size(); ++i) st->bind(i + 1, binds[i]);
      return st->next() ? st->value(0).toInt() : -1;
    };
    EXPECT_EQ(browser.RowCount() + browser.UnusableKeyRows(),
              count(QStringLiteral("SELECT COUNT(*) FROM \"Motor\"")))
        << what;
    // One new project per file, whose machine table is made from this one;
    // every machine read is stored into it in turn.
    QFile::remove(project);
    s.ProjectPath = project;
    ASSERT_TRUE(CreateProjectDb(project));
    for (int row = 0; row < browser.RowCount(); ++row) {
      ++listed;
      const std::optional<int32_t> key = browser.KeyAt(row);
      ASSERT_TRUE(key) << what;
      EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM \"Motor\" WHERE \"set_ID\" = ?"), {*key}), 1)
          << what;
      // What the row holds that a machine cannot take: a text too long, or a
      // number column's value of another kind or not finite.
      const bool tooLong =
          count(QStringLiteral("SELECT COUNT(*) FROM \"Motor\" WHERE \"set_ID\" = ? AND ("
                               "(typeof(\"Hersteller\") = 'text' AND length(\"Hersteller\") > 255) OR "
                               "(typeof(\"Schaltungsart\") = 'text' AND length(\"Schaltungsart\") > 255) OR "
                               "(typeof(\"I_CL\") = 'text' AND length(\"I_CL\") > 255))"),
                {*key}) > 0;
      const QString bad = FirstBadNumberColumn(*raw, *key);
      boxes.clear();
      const std::optional<MachineData> m = ReadMotorDbMachine(*key);
      if (!m) {
        ASSERT_EQ(boxes.shown.size(), 1u) << what;
        ExpectOnlyMotorDbBlamed(what);
        EXPECT_TRUE(tooLong || !bad.isEmpty()) << what << ": " << boxes.lastText().toStdString();
        if (!tooLong && !bad.isEmpty()) {
          ++badNumbers;
          auto st = raw->prepareUncached(
              QStringLiteral("SELECT \"Hersteller\" FROM \"Motor\" WHERE \"set_ID\" = ?"));
          ASSERT_TRUE(st);
          st->bind(1, *key);
          ASSERT_TRUE(st->next());
          EXPECT_EQ(boxes.lastText(),
                    CannotRead() + LT(u"MotorDbMessages", u"BadValue")
                                       .arg(bad, st->value(0).toString(), QString::number(*key)))
              << what;
        }
        continue;
      }
      EXPECT_FALSE(tooLong) << what;
      EXPECT_EQ(bad, QString()) << what;
      EXPECT_EQ(m->set_ID, key) << what;
      s.MachineI = *m;
      ComputeAsmModel();
      EXPECT_TRUE(MachineNumbersStorable(s.MachineI)) << what;
      boxes.clear();
      s.ErrorCounters.DbErrorCount = 0;
      if (!SaveMotorToProject(s.MachineI, 1)) ExpectOnlyMotorDbBlamed(what);
      s.ProjectDb.reset();
    }
  }
  EXPECT_GT(listed, 100);
  EXPECT_GT(refused, 10);
  EXPECT_GT(badNumbers, 10);
}

}  // namespace

}  // namespace motor_db_checks_test_file
