/*
 * Checks the table of program texts that is filled with German defaults and then partly
 * overwritten from a language file. Each test starts from freshly set defaults, and the language
 * file is imitated by a small map behind a lookup function, so no file is read. The first tests
 * pin the German texts, the number of entries per group and the agreement with the menu list. The
 * later ones follow a replacement in its order: defaults first, then ApplyLanguageTexts, then
 * ApplyLateLanguageTexts for single windows. The table is part of the shared program state, so a
 * change made by one step stays visible to the next.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/LangText.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace lang_text_test_file {

namespace {

// Supplies the German table and an imitation language file that is empty until a test calls
// file(). A test fills it first and then hands lookup() to the functions that replace texts.
class LangTextTest : public KorvTest {
 protected:
  // The defaults are set after the base class has prepared its part, so no test depends on texts
  // that an earlier one replaced.
  void SetUp() override {
    KorvTest::SetUp();
    SetDefaultTexts();
  }
  // A loaded language file: (section, entry) -> text.
  void file(const QString& section, int entry, const QString& text) { entries[{section, entry}] = text; }
  // The returned function holds a pointer to the fixture and searches the map at the time of the
  // call, so it must not outlive the test. It answers nullopt for an entry that was not given,
  // which is different from an entry with an empty text: nullopt is what makes a row keep its
  // German text.
  LangEntryLookup lookup() const {
    return [this](QStringView section, int entry) -> std::optional<QString> {
      const auto it = entries.find({section.toString(), entry});
      if (it == entries.end()) return std::nullopt;
      return it->second;
    };
  }
  // Keyed by section and entry number together; giving the same pair again replaces the earlier
  // text.
  std::map<std::pair<QString, int>, QString> entries;
};

// One expected text. The key is a string and not a number because some keys, such as 19b, are not
// plain numbers.
struct DefaultCase {
  const char16_t* group;
  const char16_t* key;
  const char16_t* text;
};

// Compares character by character, including trailing spaces and the kind of line break: some
// texts use a bare CR, others CR LF, and ScheduleLabels or ProjectInfoLabels entries differ in
// whether a blank follows the colon.
TEST_F(LangTextTest, GermanDefaultsAreExact) {
  // A selection of rows, not the whole table. The # signs are part of the stored text and must
  // survive as they are.
  const DefaultCase cases[] = {
      {u"HelpDocumentPath", u"0", u"/LANGUAGES/Documentation_deu.pdf"},
      {u"FileDialogTitles", u"2", u"Speichern unter"},
      {u"FileDialogTitles", u"5", u"Zu konvertierende QOR-Datei öffnen"},
      {u"FileFilters", u"1", u"Alle Dateien (*.*)|*.*|KORVELTA Projekte (*.MDB)|*.MDB|"},
      {u"FileFilters", u"3", u"KORVELTA Projekte (*.MDB)|*.MDB|QOR Projekte (*.QOR)|*.QOR|"},
      {u"FileFilters", u"4", u"Exceldatei (*.xls)|*.xls|Textdokument (*.txt)|*.txt|"},
      {u"CommonWords", u"1", u"OK"},
      {u"CommonWords", u"3", u""},
      {u"CommonWords", u"5", u""},
      {u"CommonWords", u"6", u""},
      {u"CommonWords", u"7", u""},
      {u"CommonWords", u"10", u""},
      {u"CommonWords", u"11", u""},
      {u"CommonWords", u"12", u""},
      {u"CommonWords", u"20", u"Sätze"},
      {u"CommonWords", u"26", u"t Sample"},
      {u"QuantityNames", u"17", u"Neutralleisterstrom"},
      {u"QuantityNames", u"29", u"relative negative Blindarbeit"},
      {u"ProjectInfoLabels", u"6", u"Hersteller:\r\nStandort:\r\nEinbaulage:\r\nweitere Angaben:"},
      {u"ProjectInfoLabels", u"8", u"Erstellt am: "},
      {u"ProjectInfoLabels", u"9", u"Gespeichert am:"},
      {u"NetworkTexts", u"2", u"3-Phasen-Netz /Drehstrombetriebsmittel"},
      {u"WiringTexts", u"8", u"1 Phase, 2 Leiter\r(single phase: 1b)"},
      {u"WiringTexts", u"60", u"L1-L2, L3-L2, L1-L3"},
      {u"WiringLabels", u"4", u"P-Messung:"},
      {u"TransformerTexts", u"37", u"Messwandler (Hardware)"},
      {u"ScheduleLabels", u"57", u"Datum/Zeit"},
      {u"ExtremeHeadings", u"1", u"Größe"},
      {u"ExtremeHeadings", u"2", u"Satz"},
      {u"CostHeadings", u"2", u"Gesamt"},
      {u"UtilisationHeadings", u"2", u"Maximum"},
      {u"UtilisationHeadings", u"3", u"Relativ"},
      {u"UtilisationHeadings", u"6", u"Eignung"},
      {u"CycleEnergyHeadings", u"3", u"Energiekosten für # Messzyklen"},
      {u"QualityLabels", u"0", u"-"},
      {u"TypePlateLabels", u"0", u"Typ: "},
      {u"TypePlateLabels", u"1", u"IP:"},
      {u"MethodNames", u"1", u"Leistungsbilanz (P)"},
      {u"PrintTexts", u"12", u"(keine Maschine gewählt)"},
      {u"PrintTexts", u"14", u"Messtabelle (ASM-Werte)"},
      {u"PhaseHeadings", u"0", u"Gesamtwerte"},
      {u"MessageTitles", u"11", u"Fehlermeldung"},
      {u"FileMessages", u"6", u"Kann Datei nicht schließen!"},
      {u"FileMessages", u"9", u"Konnte Pfad/Datei nicht finden: "},
      {u"QueryMessages", u"13", u"Datei wirklich löschen?\r"},
      {u"QueryMessages", u"58",
       u"Die Änderung der Sprache tritt erst beim nächsten Programmstart in Kraft.\r"
       u"Möchten Sie jetzt einen Neustart von KORVELTA durchführen?"},
      {u"RangeMessage", u"18", u"Der eingegebene Wert muss sich\rzwischen # und # befinden."},
      {u"DeviceMessages", u"19", u"Unbekanntes Messgerät: \r\n"},
      {u"DeviceMessages", u"19b", u"Unbekanntes Messgerät"},
      {u"DeviceMessages", u"20",
       u"Zeitüberschreitung!\rBitte Messgerät anschalten und die RS232-Verbindung überprüfen!"},
      {u"DeviceMessages", u"23",
       u"Zeitüberschreitung!\rBitte Messgerät anschalten und die RS232-Verbindung überprüfen!\r\n"
       u"Keine unötigen oder zeitkritischen Programme starten!\r# von # Zeichen empfangen."},
      {u"DeviceMessages", u"33",
       u"Konnte 3Ø3W nicht konfigurieren.\r\nBitte Passwortfreigabe am Messgerät prüfen!"},
      {u"DeviceMessages", u"36", u"Abbruch der Messung durch # ungültige\rin Folge gesendete Messwerte"},
      {u"AsmErrorMessages", u"0", u"Ein Bearbeitungsproblem ist aufgetreten."},
      {u"AsmErrorMessages", u"4",
       u"Ein Bearbeitungsproblem ist aufgetreten.\r"
       u"Leerlaufdaten überschreiten interne Toleranzen in Bezug auf die Bemessungsdaten."},
      {u"AsmErrorMessages", u"7",
       u"Die gemessenen Werte schwankten zu stark.\rWiederholen Sie Messung wenn möglich."},
      {u"MotorDbMessages", u"4",
       u"Die Bemessungsdaten sind unvollständig.\r\nMaschine ohne Bemessungsdaten übernehmen?"},
      {u"SearchPrompts", u"3", u"Bitte f eingeben"},
      {u"ConversionMessages", u"3", u"Konvertierung abgebrochen."},
      {u"GraphHelpTexts", u"9",
       u"Halten Sie die linke Maustaste gedrückt und\r"
       u"ziehen Sie ein Rechteck für den gewünschten Zoombereich.\r\r"
       u"Wenn Sie Informationen zu einem bestimmten Graphen wünschen,\r"
       u"klicken Sie mit der rechten Maustaste auf diesen."},
      {u"PrintMessages", u"68", u"Drucken auf #"},
      {u"ScheduleMessages", u"76", u"Startzeitpunkt liegt in Vergangenheit"},
      {u"ModbusSearchTexts", u"10", u"Prüfe Adresse # ..."},
      {u"ModbusSearchTexts", u"15", u"Messgerät nicht gefunden!\r\nBitte versuchen Sie ein anderes Intervall."},
      {u"MenuCaptions", u"4", u"Ö&ffnen"},
      {u"MenuCaptions", u"24", u"&MODBUS Adresse..."},
  };
  for (const DefaultCase& c : cases) {
    // Names the row in a failure message, for example CommonWords(3), since the loop would
    // otherwise report the same source position for each case.
    SCOPED_TRACE((QString::fromUtf16(c.group) + u'(' + QString::fromUtf16(c.key) + u')').toStdString());
    // Presence is checked apart from the text because several entries, such as CommonWords(3), are
    // present but empty; comparing the text alone might not tell them from missing ones.
    ASSERT_TRUE(St().LangText.has(QStringView(c.group), QStringView(c.key)));
    EXPECT_EQ(LT(QStringView(c.group), QStringView(c.key)), QString::fromUtf16(c.text));
  }
  // The integer key form reaches the same entries.
  EXPECT_EQ(LT(u"QualityLabels", 2), QStringLiteral("mittel"));
  EXPECT_EQ(LT(u"TransformerTexts", 36 + 0), QStringLiteral("Messwandler (Software)"));
}

// Misspellings once shipped in the German texts, on screen and in the report:
// none may come back in any entry, built ones included.
TEST_F(LangTextTest, GermanDefaultsAreFreeOfFormerSlips) {
  // The search is case-sensitive, so the wrong lower-case "sie" is listed with both spellings of
  // the verb, while the correct "Möchten Sie" in QueryMessages(58) passes.
  const QString slips[] = {QStringLiteral("Realtiv"), QStringLiteral("korregiert"), QStringLiteral("Möchten sie"),
                           QStringLiteral("möchten sie")};
  // Walks the filled table and not the rows it is made from, so texts put together from pieces are
  // searched in their finished form.
  for (const auto& [group, entries] : St().LangText.groups())
    for (const auto& [key, text] : entries)
      for (const QString& slip : slips)
        EXPECT_FALSE(text.contains(slip)) << group.toStdString() << " " << key.toStdString() << ": "
                                          << text.toStdString();
  // The corrected wording is pinned as well, since the search above would also be satisfied if the
  // entry were gone.
  EXPECT_EQ(LT(u"EvaluationPageLabels", 14), QStringLiteral("* korrigierte Datensätze, Anzahl:"));
}

// Adding or removing a default text means changing the count of its group here; a new group needs
// a line of its own.
TEST_F(LangTextTest, EveryGroupHasAllItsEntries) {
  // The numbers count entries and do not give the highest key: QuantityNames has 25 entries
  // although its keys reach 29, and in DeviceMessages the key 19b counts as an entry beside 19.
  const std::map<QString, int> expected = {
      {"HelpDocumentPath", 1},    {"MenuCaptions", 29},        {"FileDialogTitles", 6},
      {"FileFilters", 5},         {"CommonWords", 26},         {"QuantityNames", 25},
      {"ProjectInfoLabels", 10},  {"NetworkTexts", 2},         {"WiringTexts", 22},
      {"WiringLabels", 5},        {"TransformerTexts", 4},     {"ScheduleLabels", 14},
      {"EvaluationTexts", 6},     {"ExtremeHeadings", 5},      {"MeanHeadings", 3},
      {"EnergyHeadings", 5},      {"CycleEnergyHeadings", 4},  {"CostHeadings", 3},
      {"TariffLabels", 2},        {"UtilisationHeadings", 7},  {"TorqueHeadings", 3},
      {"MachineTexts", 6},        {"MachineParamLabels", 8},   {"ConnectionNames", 2},
      {"QualityLabels", 4},       {"TypePlateLabels", 5},      {"MethodNames", 2},
      {"PrintTexts", 21},         {"ReportKinds", 2},          {"PhaseHeadings", 4},
      {"MessageTitles", 4},       {"FileMessages", 10},         {"QueryMessages", 6},
      {"RangeMessage", 1},        {"DeviceMessages", 22},      {"AsmErrorMessages", 9},
      {"MotorDbMessages", 13},     {"MachineMessages", 4},      {"SearchPrompts", 4},
      {"ConversionMessages", 4},  {"GraphHelpTexts", 4},       {"PrintMessages", 3},
      {"ScheduleMessages", 5},    {"ModbusSearchTexts", 10},
      {"DbErrorTexts", 7},        {"FileCopyTexts", 5},        {"RecentFileMessages", 1},
      {"OnlineTexts", 6},         {"SetValueMessages", 2},     {"NetConfLabels", 16},
      {"GeneralDataLabels", 8},   {"DialogTexts", 25},
      {"InstrumentPageLabels", 26}, {"PortBoxLabels", 2}, {"InstrumentPageMessages", 2},
      {"OnlinePageLabels", 15},
      {"GraphPageLabels", 8},     {"PrintPageLabels", 8},
      {"CursorValueLabels", 1},
      {"EditorPageLabels", 10},   {"EditorMessages", 2},
      {"EvaluationDialogTexts", 15},
      {"MachinePageLabels", 37},
      {"MachineInfoLabels", 7},   {"AboutTexts", 9},
      {"EvaluationPageLabels", 20},
      {"ResultLabels", 16},       {"ExportTexts", 4},
      {"StoreMessages", 14},      {"PlatformTexts", 43},      {"SettingsMessages", 2},
      {"MachineChoiceLabels", 3}, {"MachineChoiceColumns", 22}, {"SimulationTabLabels", 7},
      {"MachineCompareLabels", 10}, {"SimEvaluationLabels", 3},
      {"SimPrintLabels", 10},
  };
  std::map<QString, int> actual;
  for (const auto& [group, keys] : St().LangText.groups()) actual[group] = int(keys.size());
  // Comparing whole maps catches a missing group, an unexpected one and a wrong count in a single
  // step.
  EXPECT_EQ(actual, expected);

  // List groups run from 0 without gaps.
  for (const char16_t* list : {u"ExtremeHeadings", u"UtilisationHeadings", u"AsmErrorMessages",
                               u"MachineParamLabels", u"TypePlateLabels", u"WiringLabels"}) {
    // Taken from the table above, so the two cannot drift apart. AsmErrorMessages with 9 entries
    // must have the keys 0 to 8; as the count is already checked, no further key can hide in the
    // group.
    const int n = expected.at(QString::fromUtf16(list));
    for (int i = 0; i < n; ++i) EXPECT_TRUE(St().LangText.has(QStringView(list), i)) << i;
  }

  // Every row has exactly one entry: no group/key is given twice.
  std::set<std::pair<QString, QString>> seen;
  // insert() reports false in second when the pair is already in the set, which makes the repeated
  // row fail by name.
  for (const DefaultTextRow& row : DefaultTextRows())
    EXPECT_TRUE(seen.insert({QString::fromUtf16(row.group), QString::fromUtf16(row.key)}).second)
        << QString::fromUtf16(row.group).toStdString() << " " << QString::fromUtf16(row.key).toStdString();

  // The menu list matches the menu-caption entries.
  ASSERT_EQ(MenuCaptionRows().size(), 29u);
  // Each caption is held in two places, in the menu row and in the text table, and mainEntry links
  // them. A changed German caption must be changed in both. The comparison holds for the defaults
  // only, before a language file has replaced the table's side.
  for (const MenuCaptionRow& m : MenuCaptionRows())
    EXPECT_EQ(LT(u"MenuCaptions", m.mainEntry), QString::fromUtf16(m.german)) << m.menuName;
  // With the size checked before, the first and last names pin both ends of the list; front() and
  // back() need a list that is not empty.
  EXPECT_STREQ(MenuCaptionRows().front().menuName, "mnuFile");
  EXPECT_STREQ(MenuCaptionRows().back().menuName, "mnuInfo");
}

// ExtremeHeadings(1) gets its text from CommonWords(18) while the table is filled. It is a value
// of its own from then on, so changing the source must leave it alone.
TEST_F(LangTextTest, CopiesAreTakenWhenFilledAndDoNotFollowLaterChanges) {
  St().LangText.set("CommonWords", "18", "changed");
  EXPECT_EQ(LT(u"ExtremeHeadings", 1), QStringLiteral("Größe"));
  SetDefaultTexts();  // refilling restores everything
  EXPECT_EQ(LT(u"CommonWords", 18), QStringLiteral("Größe"));
}

// Gives one sample for each way a text is taken over, applies the file and compares the results,
// then loads three windows one after the other. What the file does not give must stay German.
TEST_F(LangTextTest, LanguageFileReplacesEntriesByTheirRules) {
  file("MAIN", 1, "Documentation_eng.pdf");
  // The same kind of caption is treated in two ways: as a dialog title this one loses its & but
  // keeps its dots, giving "Open...".
  file("MAIN", 4, "&Open...");
  file("MAIN", 6, "Save &as...");
  // Becomes "Save as" as a dialog title: here both the & and the dots go.
  file("MAIN", 9, "&Del.ete");
  // The dot inside the word shows that dots are removed wherever they stand and not just at the
  // end; the result is "Delete".
  file("MAIN", 10, "E&xit");
  // One entry serves several groups: "Quantity" must arrive in ExtremeHeadings(1),
  // EnergyHeadings(1) and UtilisationHeadings(1), although these are separate values in the table.
  file("DEFAULT", 18, "Quantity");
  file("DEFAULT", 19, "Set");
  // Fills CommonWords(3), which is empty by default; CommonWords(5) is not given and stays empty.
  file("DEFAULT", 3, "Search");
  // The row adds the punctuation, not the file: this becomes "Created on:", while "Company" below
  // becomes "Company: " with a blank after the colon.
  file("FORMF1", 8, "Created on");
  file("FORMF1", 3, "Company");
  file("FORMF6", 16, "Max");
  file("FORMF6", 23, "Total");
  // The blank at the end matters, because the suffix is joined on directly: this gives "Space
  // vector (V)", whereas "Power balance" without a blank gives "Power balance(P)".
  file("FORMF10", 42, "Space vector ");
  file("FORMF10", 43, "Power balance");
  // Comes from the same section as the two entries above, but those are replaced at once and this
  // one only when FormF10 loads. The row decides the time, not the section.
  file("FORMF10", 24, "Determine no-load data");
  file("PRINT/EXPORT", 12, "no machine");
  // Joined with the next entry into "Table (IM values)"; the blank and the brackets come from the
  // row.
  file("PRINT/EXPORT", 13, "Table");
  file("PRINT/EXPORT", 14, "IM values");
  file("DIALOGUES", 1, "All files");
  file("DIALOGUES", 2, "Projects");
  // Used in FileFilters(3) after the project filter. The patterns such as *.QOR belong to the row,
  // so a translation cannot change which files a dialog lists.
  file("DIALOGUES", 152, "Old projects");
  file("DIALOGUES", 8, "Invalid file format");
  file("DIALOGUES", 9, "Path not found");
  file("DIALOGUES", 13, "Delete file?");
  // Feeds two rows: 19 with a colon, blank and line break added, and 19b with the bare text.
  file("DIALOGUES", 19, "Unknown instrument");
  // Opens the built text DeviceMessages(23), where it is followed by a line break and entry 23 of
  // the section.
  file("DIALOGUES", 20, "Time-out!");
  file("DIALOGUES", 23, "# of # received.");
  file("DIALOGUES", 32, "Cannot configure 1P2W.");  // DIALOGUES(35) is missing
  // Stands alone in AsmErrorMessages(0) and as first line of the others: with entry 38 it
  // completes number 1, while number 2 lacks its second piece and stays German as a whole.
  file("DIALOGUES", 37, "A problem occurred.");
  file("DIALOGUES", 38, "Check rated data.");
  file("FORMH5", 13, "Not found!");
  file("FORMH5", 14, "Try another address.");
  file("FORMF8", 9, "Drag a rectangle.");
  ApplyLanguageTexts(lookup());

  // Read after the general replacement and before any window has loaded, so the late rows are
  // still expected in German here.
  const DefaultCase cases[] = {
      {u"HelpDocumentPath", u"0", u"/LANGUAGES/Documentation_eng.pdf"},
      {u"MenuCaptions", u"10", u"E&xit"},
      {u"MenuCaptions", u"11", u"&Projekt"},  // not in the file: stays German
      {u"FileDialogTitles", u"1", u"Open..."},
      {u"FileDialogTitles", u"2", u"Save as"},
      {u"FileDialogTitles", u"3", u"Delete"},
      {u"FileFilters", u"1", u"All files (*.*)|*.*|Projects (*.MDB)|*.MDB|"},
      {u"FileFilters", u"3", u"Projects (*.MDB)|*.MDB|Old projects (*.QOR)|*.QOR|"},
      {u"FileFilters", u"4", u"Exceldatei (*.xls)|*.xls|Textdokument (*.txt)|*.txt|"},
      {u"CommonWords", u"3", u"Search"},
      {u"CommonWords", u"5", u""},
      {u"CommonWords", u"26", u"t Sample"},
      {u"ExtremeHeadings", u"1", u"Quantity"},
      {u"EnergyHeadings", u"1", u"Quantity"},
      {u"UtilisationHeadings", u"1", u"Quantity"},
      {u"ExtremeHeadings", u"2", u"Set"},
      {u"UtilisationHeadings", u"4", u"Set"},
      {u"UtilisationHeadings", u"2", u"Max"},
      {u"CostHeadings", u"2", u"Total"},
      {u"UtilisationHeadings", u"6", u"Eignung"},
      {u"ProjectInfoLabels", u"8", u"Created on:"},
      {u"ProjectInfoLabels", u"3", u"Company: "},
      {u"MethodNames", u"0", u"Space vector (V)"},
      {u"MethodNames", u"1", u"Power balance(P)"},
      {u"PrintTexts", u"12", u"(no machine)"},
      {u"PrintTexts", u"14", u"Table (IM values)"},
      {u"FileMessages", u"8", u"Invalid file format:"},
      {u"FileMessages", u"9", u"Path not found: "},
      {u"QueryMessages", u"13", u"Delete file?\r"},
      {u"DeviceMessages", u"19", u"Unknown instrument: \r\n"},
      {u"DeviceMessages", u"19b", u"Unknown instrument"},
      {u"DeviceMessages", u"23", u"Time-out!\r\n# of # received."},
      // A built text with a piece missing keeps its German text as a whole.
      {u"DeviceMessages", u"32",
       u"Konnte 1Ø2W nicht konfigurieren.\r\nBitte Passwortfreigabe am Messgerät prüfen!"},
      {u"AsmErrorMessages", u"0", u"A problem occurred."},
      {u"AsmErrorMessages", u"1", u"A problem occurred.\rCheck rated data."},
      {u"AsmErrorMessages", u"2",
       u"Ein Bearbeitungsproblem ist aufgetreten.\rDie Angabe der Nenndrehzahl ist ungültig."},
      // Replaced only when their windows load.
      {u"MachineTexts", u"24", u"Leerlaufdaten ermitteln"},
      {u"GraphHelpTexts", u"9",
       u"Halten Sie die linke Maustaste gedrückt und\r"
       u"ziehen Sie ein Rechteck für den gewünschten Zoombereich.\r\r"
       u"Wenn Sie Informationen zu einem bestimmten Graphen wünschen,\r"
       u"klicken Sie mit der rechten Maustaste auf diesen."},
      {u"ModbusSearchTexts", u"14", u"Messgerät nicht gefunden!\r\nBitte versuchen Sie eine andere Adresse."},
  };
  for (const DefaultCase& c : cases) {
    SCOPED_TRACE((QString::fromUtf16(c.group) + u'(' + QString::fromUtf16(c.key) + u')').toStdString());
    EXPECT_EQ(LT(QStringView(c.group), QStringView(c.key)), QString::fromUtf16(c.text));
  }

  // Loading one window replaces the rows of that window alone: the machine text changes, while the
  // graph help, which waits for FormF8, still begins with its German word.
  ApplyLateLanguageTexts(u"FormF10", lookup());
  EXPECT_EQ(LT(u"MachineTexts", 24), QStringLiteral("Determine no-load data"));
  EXPECT_EQ(LT(u"GraphHelpTexts", 9).left(7), QStringLiteral("Halten "));
  ApplyLateLanguageTexts(u"FormF8", lookup());
  EXPECT_EQ(LT(u"GraphHelpTexts", 9), QStringLiteral("Drag a rectangle."));
  ApplyLateLanguageTexts(u"FormH5", lookup());
  EXPECT_EQ(LT(u"ModbusSearchTexts", 14), QStringLiteral("Not found!\r\nTry another address."));
  // Its German text begins with the same sentence as entry 14, and that sentence is given in the
  // file; the entry still stays German, because a half-translated message must not appear.
  EXPECT_EQ(LT(u"ModbusSearchTexts", 15),
            QStringLiteral("Messgerät nicht gefunden!\r\nBitte versuchen Sie ein anderes Intervall."));

  // After a failed load the defaults are set again.
  SetDefaultTexts();
  // One entry replaced at once and one replaced late are checked, as both kinds must return to
  // German.
  EXPECT_EQ(LT(u"ExtremeHeadings", 1), QStringLiteral("Größe"));
  EXPECT_EQ(LT(u"MachineTexts", 24), QStringLiteral("Leerlaufdaten ermitteln"));
}

// Nothing was given with file(), so each lookup answers nullopt, as with a language file whose
// sections are empty.
TEST_F(LangTextTest, EmptySectionsChangeNothing) {
  // A copy, not a reference: auto drops the reference, and a reference would compare the table
  // with itself at the end.
  const auto before = St().LangText.groups();
  ApplyLanguageTexts(lookup());
  for (const char16_t* form : {u"FormF8", u"FormF10", u"FormH5"}) ApplyLateLanguageTexts(form, lookup());
  // Comparing the whole table also reveals an entry that was blanked, added or removed, not just
  // one with another wording.
  EXPECT_EQ(St().LangText.groups(), before);
}

}  // namespace

}  // namespace lang_text_test_file
