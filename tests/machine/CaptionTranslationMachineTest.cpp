// The captions of the machine page, the machine search, the machine
// information and the database switch under the German standard and under a
// language file: which entry lands on which control, and what a short file
// leaves German.
#include <QAbstractButton>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTableView>
#include <QTreeView>
#include <algorithm>
#include <map>

#include "computation/MachineModel.h"
#include "core/LangText.h"
#include "core/LanguageFiles.h"
#include "core/PageModel.h"
#include "core/Start.h"
#include "machine/MachineInfo.h"
#include "machine/MachineTestUtil.h"
#include "machine/MotorBrowser.h"
#include "machine/MotorDbRig.h"
#include "machine/ui/FormF10.h"
#include "machine/ui/FormH11.h"
#include "machine/ui/FormH6.h"
#include "machine/ui/FormH8.h"
#include "platform/ui/TabStrip.h"
#include "support/LanguageRig.h"
#include "support/MainWindowRig.h"
#include "support/TestEnv.h"
#include "support/WidgetCaptions.h"

// This file's names, kept apart from those of the other test files.
namespace caption_translation_machine_test_file {

namespace {

using namespace motorrig;

// The caption a control shows: a button's or label's text, a frame's title.
QString Caption(const QWidget* form, const QString& name) { return captions::Text(form, name); }

// Compares only the start of each line, because the number after a label such as "Schlupf = "
// depends on the computed values. An empty list gives false. The start is read as Latin-1, so an
// umlaut written in UTF-8 would not match here.
bool HasLineStarting(const QStringList& lines, const char* start) {
  return std::any_of(lines.begin(), lines.end(), [start](const QString& l) { return l.startsWith(QLatin1String(start)); });
}

using Expected = std::map<QString, QString>;

// Uses EXPECT, so one wrong caption does not hide the others, and each failure carries the name of
// its control. The map holds a name once: a control listed twice in the braces would be checked
// against one text only.
void ExpectCaptions(const QWidget* form, const Expected& want) {
  for (const auto& [name, text] : want) EXPECT_EQ(Caption(form, name), text) << name.toStdString();
}

// A section whose entry n is "<prefix>n" unless given otherwise.
QByteArray Section(const char* name, int size, const char* prefix, const std::map<int, const char*>& given = {}) {
  // Section("FORMH6", 2, "S", {{2, "Find"}}) gives the header [FORMH6], then size=2, then "  1 S1"
  // and "  2 Find". The generated texts carry their entry number, so a caption such as T17 shows
  // which entry landed on the control.
  QByteArray out = QByteArray("[") + name + "]\r\nsize=" + QByteArray::number(size) + "\r\n";
  // The size bounds the section: words given for higher numbers are left out. kDefaultWords with
  // size 3 therefore writes OK, Cancel and Search and drops the rest.
  for (int n = 1; n <= size; ++n) {
    const auto it = given.find(n);
    const QByteArray text = it != given.end() ? QByteArray(it->second) : prefix + QByteArray::number(n);
    // The number is padded to three columns and followed by one blank, so entry 1 is written as "
    // 1 " and entry 22 as " 22 ".
    out += QByteArray::number(n).rightJustified(3, ' ') + ' ' + text + "\r\n";
  }
  return out;
}

// The numbers missing here, such as 7 to 9, are filled with the section's prefix when the size
// reaches them. With size 22 and prefix "D", entry 7 becomes "D7".
const std::map<int, const char*> kDefaultWords = {
    {1, "OK"},    {2, "Cancel"}, {3, "Search"},   {4, "New"},        {5, "Edit"},    {6, "Delete"},
    {10, "Back"}, {11, "Next"},  {12, "Self-test"}, {16, "Interval"}, {22, "Database"},
};

// Runs the page inside the main window, with a filled motor database and an open project. A test
// that wants a language file calls UseLanguage before Open, because the page takes its texts while
// it loads.
class MachineCaptions : public MainWindowFixture<KorvTest> {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    // The database is filled before a test opens the page, as the header checks read the columns
    // of the page's grid. A fatal failure inside a helper returns from that helper alone; the
    // macro makes it end SetUp too.
    ASSERT_NO_FATAL_FAILURE(FillMotorDb(St().MotorDbPath, 3));
    newProject(QStringLiteral("p"));
    ASSERT_TRUE(St().ProjectFlags.ProjectOpen);
    St().iNetConfIndex = 2;
  }
  // The lang line has to stand ahead of the sections. The ASSERT leaves only this method when it
  // fails, so callers wrap the call in ASSERT_NO_FATAL_FAILURE; otherwise a test would go on with
  // German texts and report misleading caption errors.
  void UseLanguage(const QByteArray& sections) {
    langrig::UseLanguageFile(tmp.path(), QStringLiteral("Test.lng"), QByteArray("lang=Test\r\n") + sections);
    ASSERT_TRUE(LanguageFileInUse());
  }
  // A method that returns a value cannot use ASSERT, so a wrong page number is only recorded here.
  // The caller checks the pointer for null before it touches a control.
  FormF10* Open() {
    UnloadAndOpen(10);
    EXPECT_EQ(St().ProjectFlags.WizardPage, 10);
    return LoadedPage<FormF10>(10);
  }
  // Asks the model and not the view, so the names come in the model's column order, whatever the
  // header on screen shows.
  static QStringList Headers(const FormF10* f) {
    QStringList out;
    const auto* model = f->GridBemess->model();
    for (int c = 0; c < model->columnCount(); ++c) out << model->headerData(c, Qt::Horizontal).toString();
    return out;
  }
  static QStringList Tabs(const FormF10* f) {
    QStringList out;
    for (int i = 0; i < f->tabAsync->Count(); ++i) out << f->tabAsync->Bar()->tabText(i);
    return out;
  }
};

TEST_F(MachineCaptions, MachinePageIsGermanUnderTheStandard) {
  FormF10* f = Open();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->windowTitle(), QStringLiteral("Motor/Generator - Datenbank"));
  // With no language file the buttons show their full German captions, including the arrows and
  // the & of the shortcut. cmdInsert_0 reads "Übernehmen" here, but "OK" as soon as a language
  // file is in use.
  ExpectCaptions(f, {
                        {"cmdBack", "<<    &Zurück"},
                        {"cmdForw", "&Weiter     >>"},
                        {"cmdSearchWin", "Suchen..."},
                        {"cmdDatabase", "Datenbank..."},
                        {"cmdEdit_0", "Neu"},
                        {"cmdEdit_1", "Bearbeiten"},
                        {"cmdEdit_2", "Löschen"},
                        {"cmdInsert_0", "Übernehmen"},
                        {"cmdInsert_1", "Abbrechen"},
                        {"cmdSetup", "Selbstdiagnose"},
                        {"cmdNoLoad", "Leerlaufdaten ermitteln"},
                        {"fraData_0", "Bemessungsdaten (S1-Betrieb)"},
                        {"lblComment", "Bemerkungen:"},
                        {"chkstatus_8", "bekannt"},
                    });
  EXPECT_EQ(f->cmdInfo[1]->toolTip(), QStringLiteral("Berechnete Modellwerte der Maschine"));
  EXPECT_EQ(Tabs(f), (QStringList{"Auswahl", "Leerlaufdaten", "Kenngrößen"}));
  // The browser's columns carry the table's own names.
  const QStringList headers = Headers(f);
  ASSERT_GE(headers.size(), 3);
  EXPECT_EQ(headers.mid(0, 3), (QStringList{"set_ID", "Hersteller", "Polpaarzahl"}));
}

TEST_F(MachineCaptions, LanguageFileNamesEveryControlOfTheMachinePage) {
  // Three sections feed this one page: FORMF10 for its own texts, DEFAULT for the common button
  // words, and FORMF3 for the words "Port" and "Ratio". The different prefixes show at once when a
  // control reads from the wrong section.
  ASSERT_NO_FATAL_FAILURE(UseLanguage(Section("FORMF10", 48, "T") + Section("DEFAULT", 22, "D", kDefaultWords) +
                                      Section("FORMF3", 40, "F3-", {{32, "Port"}, {40, "Ratio"}})));
  // The no-load button's word is replaced when the page loads, not before.
  EXPECT_EQ(LT(u"MachineTexts", 24), QStringLiteral("Leerlaufdaten ermitteln"));
  FormF10* f = Open();
  ASSERT_NE(f, nullptr);
  // Opening the page has overwritten the shared text table itself, not just the button, so later
  // readers of this entry get the translated word as well.
  EXPECT_EQ(LT(u"MachineTexts", 24), QStringLiteral("T24"));
  EXPECT_EQ(f->windowTitle(), QStringLiteral("T1"));
  // Several captions are put together from an entry and fixed parts: "Search..." is DEFAULT 3 plus
  // dots, "Interval [s]:" is DEFAULT 16 plus the unit, and fraData_0 joins entries 3 and 18 as "T3
  // (T18)". The file's words must therefore not bring these additions themselves.
  ExpectCaptions(f, {
                        {"cmdBack", "Back"},
                        {"cmdForw", "Next"},
                        {"cmdSearchWin", "Search..."},
                        {"cmdEdit_0", "New"},
                        {"cmdEdit_1", "Edit"},
                        {"cmdEdit_2", "Delete"},
                        {"cmdInsert_0", "OK"},
                        {"cmdInsert_1", "Cancel"},
                        {"lblComment", "T17:"},
                        {"fraData_0", "T3 (T18)"},
                        {"fraData_5", "T6"},
                        {"fraData_6", "T7"},
                        {"fraData_7", "T8"},
                        {"fraData_8", "T9"},
                        {"fraData_9", "T10"},
                        {"fraData_10", "T11"},
                        {"fraData_11", "T12"},
                        {"fraData_12", "T13"},
                        {"chkReibM", "T14"},
                        {"optGenerator_0", "T20"},
                        {"optGenerator_1", "T21"},
                        {"chkOnline", "T22"},
                        {"cmdInfo_0", "T23"},
                        {"cmdNoLoad", "T24"},
                        {"cmdSetup", "Self-test"},
                        {"lblCom", "Port:"},
                        {"lblInterval", "Interval [s]:"},
                        {"lblU_0", "Ratio U:"},
                        {"lblU_1", "Ratio U:"},
                        {"lblI_0", "Ratio I:"},
                        {"lblI_1", "Ratio I:"},
                        {"cmdDatabase", "Database..."},
                        {"lblDevice", "T27"},
                        {"fraData_2", "T28"},
                        {"lblTransLabel", "T29"},
                        {"lblStatus", "T30:"},
                    });
  // All nine "known" boxes read the same entry.
  for (int i = 0; i <= 8; ++i) EXPECT_EQ(f->chkstatus[size_t(i)]->text(), QStringLiteral("T19")) << i;
  // The tabs take entries 2, 4 and 5; entry 3 lies between them but belongs to the frame
  // fraData_0.
  EXPECT_EQ(Tabs(f), (QStringList{"T2", "T4", "T5"}));
  // This tool tip reads entry 48, which is why the section above is written with that size.
  EXPECT_EQ(f->cmdInfo[1]->toolTip(), QStringLiteral("T48"));
  // The pole pairs and the manufacturer/comment columns are named by the
  // file; the other columns keep the table's names.
  const QStringList headers = Headers(f);
  ASSERT_GE(headers.size(), 3);
  // Compared with the German headers, "Hersteller" has become T16 and "Polpaarzahl" T6, the same
  // entry that titles fraData_5. The key column set_ID keeps its name.
  EXPECT_EQ(headers.mid(0, 3), (QStringList{"set_ID", "T16", "T6"}));
  EXPECT_TRUE(headers.contains(QStringLiteral("Pmech")));
}

TEST_F(MachineCaptions, AShortSectionAndMissingWordsKeepTheGermanCaptions) {
  // FORMF10 ends at entry 20; the file gives no DEFAULT words at all.
  ASSERT_NO_FATAL_FAILURE(UseLanguage(Section("FORMF10", 20, "T")));
  FormF10* f = Open();
  ASSERT_NE(f, nullptr);
  // The limit falls between the two options: optGenerator_0 reads entry 20 and is translated,
  // while optGenerator_1 would need entry 21 and stays German. The mix on one page is intended, as
  // each entry falls back by itself.
  ExpectCaptions(f, {
                        {"optGenerator_0", "T20"},
                        {"optGenerator_1", "Generator"},
                        {"chkOnline", "Über Schnittstelle ermitteln"},
                        {"cmdNoLoad", "Leerlaufdaten ermitteln"},
                        {"lblStatus", "Status:"},
                        // Buttons of the common words without German text keep
                        // their design captions.
                        {"cmdBack", "<<    &Zurück"},
                        {"cmdForw", "&Weiter     >>"},
                        {"cmdSearchWin", "Suchen..."},
                        {"cmdEdit_1", "Bearbeiten"},
                        {"cmdEdit_2", "Löschen"},
                        {"cmdSetup", "Selbstdiagnose"},
                        // OK keeps its German default, which is the same word.
                        {"cmdInsert_0", "OK"},
                    });
  EXPECT_EQ(f->cmdInfo[1]->toolTip(), QStringLiteral("Berechnete Modellwerte der Maschine"));
}

// ---- dialogs ------------------------------------------------------------------

class MachineDialogCaptions : public KorvTest {
 protected:
  // Does the same as the method of the page fixture, but without a main window or project, since
  // the dialogs are constructed directly.
  void UseLanguage(const QByteArray& sections) {
    langrig::UseLanguageFile(tmp.path(), QStringLiteral("Test.lng"), QByteArray("lang=Test\r\n") + sections);
    ASSERT_TRUE(LanguageFileInUse());
  }
};

TEST_F(MachineDialogCaptions, SearchDialog) {
  {
    // Each dialog lives in its own block, so it is destroyed before the next language file is put
    // in use. The captions are set by the time the constructor returns; the dialog is not shown.
    FormH6 d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Datenbankeinträge suchen"));
    ExpectCaptions(&d, {{"lblSearch_0", "Polpaare"}, {"cmdSearch", "Suchen"}, {"cmdCancel", "Abbrechen"}});
  }
  // FORMH6 entry 2 says "Find" while DEFAULT 3 says "Search", so the button's text proves which of
  // them wins. The label takes entry 6 of the machine page's section, so FORMF10 is needed here
  // too.
  ASSERT_NO_FATAL_FAILURE(UseLanguage(Section("FORMH6", 2, "S", {{1, "Search the database"}, {2, "Find"}}) +
                                      Section("FORMF10", 6, "T") + Section("DEFAULT", 3, "D", kDefaultWords)));
  {
    FormH6 d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Search the database"));
    ExpectCaptions(&d, {{"lblSearch_0", "T6"}, {"cmdSearch", "Search"}, {"cmdCancel", "Cancel"}});
  }
  // Without the common word the button takes the dialog's own entry, and
  // without that its German caption.
  ASSERT_NO_FATAL_FAILURE(UseLanguage(Section("FORMH6", 2, "S", {{2, "Find"}})));
  {
    FormH6 d;
    EXPECT_EQ(Caption(&d, QStringLiteral("cmdSearch")), QStringLiteral("Find"));
  }
  // With size 1 the section has a title but no entry 2, and there is no DEFAULT section, so both
  // sources of the button's word are gone.
  ASSERT_NO_FATAL_FAILURE(UseLanguage(Section("FORMH6", 1, "S")));
  {
    FormH6 d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("S1"));
    EXPECT_EQ(Caption(&d, QStringLiteral("cmdSearch")), QStringLiteral("Suchen"));
  }
}

TEST_F(MachineDialogCaptions, InformationDialogAndItsLines) {
  InitDefaults();
  St().MachineII = ExampleMotor();
  {
    FormH8 d;
    d.FillList(6);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Motor/Generator Info"));
    const QStringList lines = MachineInfoLines(6);
    EXPECT_TRUE(lines.contains(QStringLiteral("Nenndaten:")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Leerlaufdaten:")));
    EXPECT_TRUE(lines.contains(QStringLiteral("sonstiges:")));
    EXPECT_TRUE(HasLineStarting(lines, "Schlupf = "));
  }
  // DEFAULT has one entry here, enough for the OK button. Entries 5 to 7 of FORMH8 are filled as
  // I5 to I7 and are not checked in this test.
  ASSERT_NO_FATAL_FAILURE(UseLanguage(
      Section("FORMH8", 8, "I",
              {{1, "Machine info"}, {2, "Rated data"}, {3, "No-load data"}, {4, "Other"}, {8, "Slip"}}) +
      Section("DEFAULT", 1, "D", kDefaultWords)));
  // Before the dialog loads, its lines are German.
  EXPECT_TRUE(MachineInfoLines(6).contains(QStringLiteral("Nenndaten:")));
  FormH8 d;
  d.FillList(6);
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Machine info"));
  EXPECT_EQ(d.cmdOK->text(), QStringLiteral("OK"));
  QStringList shown;
  // Reads the rows from the list widget, to check what the user sees and not just what
  // MachineInfoLines returns.
  for (int i = 0; i < d.lstInfo->count(); ++i) shown << d.lstInfo->item(i)->text();
  EXPECT_TRUE(shown.contains(QStringLiteral("Rated data:")));
  EXPECT_TRUE(shown.contains(QStringLiteral("No-load data:")));
  EXPECT_TRUE(shown.contains(QStringLiteral("Other:")));
  EXPECT_TRUE(HasLineStarting(shown, "Slip = "));
  // The translated heading must replace the German one; a list holding both would pass the checks
  // above.
  EXPECT_FALSE(shown.contains(QStringLiteral("Nenndaten:")));
}

TEST_F(MachineDialogCaptions, ModelLinesNameTheirValuesFromTheFile) {
  InitDefaults();
  St().MachineI = ExampleMotor();
  // The model must be computed from MachineI before its lines are asked for. The error count is
  // asserted next, so a failed computation is not mistaken for a missing translation.
  ComputeAsmModel();
  ASSERT_EQ(St().AsmErrorCount, 0);
  ASSERT_NO_FATAL_FAILURE(UseLanguage(Section("FORMH8", 7, "I", {{5, "Rated slip"}})));
  // Calls the translation step without constructing FormH8, which shows that the model's lines
  // depend on the text table and not on an open dialog.
  TranslateFormH8();
  const QStringList lines = MachineModelInfoLines();
  EXPECT_TRUE(HasLineStarting(lines, "Rated slip = "));
  EXPECT_FALSE(HasLineStarting(lines, "Nennschlupf"));
}

TEST_F(MachineDialogCaptions, DatabaseSwitchDialog) {
  // The test creates no file under this name; it checks captions and tool tips, not the contents
  // of a database.
  St().MotorDbPath = path(QStringLiteral("none.mdb"));
  {
    FormH11 d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Motor/Generator Datenbank wechseln"));
    ExpectCaptions(&d, {{"Label1", "Bisher angeschlossene Datenbank"},
                        {"Frame1", "Neue Datenbank:"},
                        {"cmdOK", "OK"},
                        {"cmdAbort", "Abbrechen"}});
    EXPECT_EQ(d.dirDB->toolTip(), QStringLiteral("Ordner"));
    EXPECT_EQ(d.fileDB->toolTip(), QStringLiteral("Dateien (*.mdb)"));
  }
  // The colon of "New database:" comes from the file's entry here, unlike the labels of the
  // machine page, where the code adds it. OK and Cancel come from DEFAULT 1 and 2.
  ASSERT_NO_FATAL_FAILURE(UseLanguage(Section(
      "FORMH11", 5, "B",
      {{1, "Change database"}, {2, "Database in use"}, {3, "New database:"}, {4, "Folders"}, {5, "Files"}}) +
                                      Section("DEFAULT", 2, "D", kDefaultWords)));
  {
    FormH11 d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Change database"));
    ExpectCaptions(&d, {{"Label1", "Database in use"},
                        {"Frame1", "New database:"},
                        {"cmdOK", "OK"},
                        {"cmdAbort", "Cancel"}});
    EXPECT_EQ(d.dirDB->toolTip(), QStringLiteral("Folders"));
    // The file supplies just the word; the pattern " (*.mdb)" is appended to entry 5, so a
    // translation must not contain it.
    EXPECT_EQ(d.fileDB->toolTip(), QStringLiteral("Files (*.mdb)"));
  }
  // Entries 4 and 5 missing: the tool tips stay German.
  ASSERT_NO_FATAL_FAILURE(UseLanguage(Section("FORMH11", 3, "B")));
  FormH11 d;
  // The title shows that the short section is really in use, so the German tool tips below come
  // from the missing entries and not from a file that failed to load.
  EXPECT_EQ(d.windowTitle(), QStringLiteral("B1"));
  EXPECT_EQ(d.dirDB->toolTip(), QStringLiteral("Ordner"));
  EXPECT_EQ(d.fileDB->toolTip(), QStringLiteral("Dateien (*.mdb)"));
}

}  // namespace

}  // namespace caption_translation_machine_test_file
