// The captions of the evaluation pages and their dialogs (column order, time
// window, options, go to set): German under the standard language, the
// language file's texts on the controls the translation names, German where
// the file leaves an entry out.
#include <memory>

#include "core/LangText.h"
#include "core/LanguageFiles.h"
#include "core/Symbols.h"
#include "core/ui/PageForm.h"
#include "evaluation/ui/FormH10.h"
#include "evaluation/ui/FormH15.h"
#include "evaluation/ui/FormH17.h"
#include "evaluation/ui/FormH3.h"
#include "evaluation/ui/FormH9.h"
#include "support/LanguageRig.h"
#include "support/MainWindowRig.h"
#include "support/TestEnv.h"
#include "support/WidgetCaptions.h"

// This file's names, kept apart from those of the other test files.
namespace caption_translation_evaluation_test_file {

namespace {

using captions::ExpectCaptions;
using captions::Marked;


// Compares the texts on real pages and dialogs with tables that pair a control name with its
// expected caption. Pages come from load(), dialogs are constructed directly and never run.
// Without useFile() the built-in German texts apply. With it, a made-up language file is put in
// place first, and its entries are a prefix plus their number. An expected text such as "F6-24: "
// therefore tells which section and entry reached the control, and what the page itself added
// around it.
class CaptionTranslationEvaluationTest : public captions::PageFixture {
 protected:
  // The base fixture goes first, since the two lines after it write into the program state that it
  // prepares. The column order dialog takes its entries from that state.
  void SetUp() override {
    captions::PageFixture::SetUp();
    St().SymbolSet = std::make_unique<clsSymbols>();
    // Four plain columns are enough here, because the tests look at the texts around the list and
    // not at its entries.
    St().ColumnOrder = {0, 1, 2, 3};
  }
  // The number beside a prefix is how many entries the section gets, so it has to reach the
  // highest entry expected below: 44 for FORMF6, whose last one lands on cmdInfo. DEFAULT holds
  // the captions that several forms share, such as D1 and D2 for OK and Cancel or D10 and D11 for
  // back and forward.
  static QByteArray fullFile() {
    return captions::LanguageFile({{"DEFAULT", Marked("D", 25)},
                                   {"FORMF6", Marked("F6-", 44)},
                                   {"FORMF8", Marked("F8-", 9)},
                                   {"FORMF9", Marked("F9-", 8)},
                                   {"FORMH3", Marked("H3-", 6)},
                                   {"FORMH9", Marked("H9-", 4)},
                                   {"FORMH10", Marked("H10-", 7)},
                                   {"FORMH15", Marked("H15-", 1)},
                                   {"FORMH17", Marked("H17-", 1)}});
  }
};

// No language file is put in place here. In the tables a bare name stands for the text on a
// control, "tip:" for its tooltip, "tab:" for the tab with that letter in the named tab widget,
// and a dialog's own class name for its window title.
TEST_F(CaptionTranslationEvaluationTest, StandardShowsTheGermanCaptions) {
  auto f6 = load(6, 5);
  EXPECT_EQ(f6->Caption(), QStringLiteral("Messgerät - Auswertung tabellarisch"));
  // Ampersands and outer blanks belong to the compared text. The leading blank of lblAll_0 comes
  // from the page, as " F6-11:" keeps it under a language file. The one of chkValue_0 is part of
  // the German caption itself and goes away when "F6-42" replaces it.
  ExpectCaptions(f6.get(), {{"cmdBack", "<<    &Zurück"},
                            {"cmdForw", "&Weiter     >>"},
                            {"cmdOptions_0", "Optionen"},
                            {"cmdOptions_1", "Optionen"},
                            {"tab:TabEvaluation:A", "Messtabelle"},
                            {"tab:TabEvaluation:B", "Extremwerte"},
                            {"tab:TabEvaluation:C", "Energie (Sample)"},
                            {"tab:TabEvaluation:D", "ASM Auslastung"},
                            {"tab:TabEvaluation:E", "ASM Simulation"},
                            {"tip:cmdSet_0", "Erster Satz"},
                            {"tip:cmdSet_2", "Satz suchen"},
                            {"cmdExcel", "Excel/ASCII E&xport"},
                            {"lblAll_0", " Beginn der Messung:"},
                            {"lblAll_2", " Messdauer:"},
                            {"lblCorrected", "* korrigierte Datensätze, Anzahl:"},
                            {"lblZyklenCount", "Anzahl der Zyklen: "},
                            {"Label1_0", "Motor/Generator I"},
                            {"Label1_1", "Motor/Generator II"},
                            {"cmdChoice", "Auswahl"},
                            {"cmdPrint", "Drucken"},
                            {"chkValue_0", " &Messwertetabelle"},
                            {"chkValue_1", "&Auswertung"},
                            {"cmdInfo", "Info"}});
  // The pages loaded before are still held at this point, so pages 6, 8 and 9 exist side by side
  // until the test ends.
  auto f8 = load(8, 0);
  EXPECT_EQ(f8->Caption(), QStringLiteral("Messgerät - Auswertung grafisch"));
  ExpectCaptions(f8.get(), {{"lblSet", "Sätze:"},
                            {"tab:tabPage:A", "Diagramm"},
                            {"tip:cmdUndo", "Zoom rückgängig"},
                            {"tip:cmdRedo", "Zoom wiederherstellen"},
                            {"tip:cmdRedraw", "Neu zeichnen"},
                            {"tip:cmdFullScreen", "Zoom an Diagramm anpassen"},
                            {"tip:cmdHide", "Tabelle ein-/ausblenden"},
                            {"tip:cmdInfo", "Informationen zum Diagramm"}});
  auto f9 = load(9, 0);
  EXPECT_EQ(f9->Caption(), QStringLiteral("Messgerät - Auswertung drucken"));
  ExpectCaptions(f9.get(), {{"cmdPrint", "&Drucken"}});

  // The dialog is a temporary that lives until the end of this statement, so the raw pointer is
  // good for the whole comparison and for nothing after it. A pointer kept from here for a later
  // check would dangle.
  ExpectCaptions(std::make_unique<FormH3>().get(), {{"FormH3", "Reihenfolge ändern"},
                                                    {"tip:lstOrder", "Einige Werte werden in bestimmten Tabellen nicht angezeigt."},
                                                    {"tip:cmdMove_0", "An den Anfang"},
                                                    {"tip:cmdMove_1", "Ans Ende"},
                                                    {"tip:cmdMove_2", "Eine Stelle nach oben"},
                                                    {"tip:cmdMove_3", "Eine Stelle nach unten"},
                                                    {"cmdOK", "OK"},
                                                    {"cmdCancel", "Abbrechen"}});
  ExpectCaptions(std::make_unique<FormH9>().get(), {{"FormH9", "Dimension des Zeitfensters"},
                                                    {"cmdGetAll", "Gesamte Messdauer"},
                                                    {"optTWindow_0", "Manuelle Angabe:"},
                                                    {"optTWindow_1", "Thermische Zeitkonstante:"},
                                                    {"cmdOK", "OK"},
                                                    {"cmdAbort", "Abbrechen"}});
  // The tariff labels have no blank before the colon here, "Verbrauch / kWh:", whereas the same
  // labels read "H10-3 / kWh :" once a language file is in use. The two spellings are both
  // expected and must not be made alike in only one of the tests.
  ExpectCaptions(std::make_unique<FormH10>().get(), {{"FormH10", "Optionen"},
                                                     {"Frame1", "Energiekosten"},
                                                     {"Label1", "Verbrauch / kWh:"},
                                                     {"Label2", "Lieferung / kWh:"},
                                                     {"Label3", "Verbrauch / kvarh:"},
                                                     {"Frame3", "Sonstiges"},
                                                     {"Label4", "Währung:"},
                                                     {"Label5", "Anzahl der Zyklen:"}});
  // This dialog's two buttons are checked through their tooltips, unlike those of the other
  // dialogs, which are checked by their text.
  ExpectCaptions(std::make_unique<FormH15>().get(),
                 {{"FormH15", "Satz suchen"}, {"tip:cmdOK", "OK"}, {"tip:cmdCancel", "Abbrechen"}});
  ExpectCaptions(std::make_unique<FormH17>().get(), {{"cmdShowTable", "Tabelle"}, {"cmdOK", "OK"}});
}

// The file is put in place before the first page is loaded, so the pages are built with its texts
// already available.
TEST_F(CaptionTranslationEvaluationTest, LanguageFileCaptionsTheEvaluationPages) {
  useFile(fullFile());
  // Tabs 2 to 4 show the headings of their result tables.
  auto f6 = load(6, 5);
  EXPECT_EQ(f6->Caption(), QStringLiteral("F6-1"));
  // The three option buttons share entry 7 of DEFAULT. Some texts are composed: lblCorrected puts
  // "* " before entry 14 and ": " after it, and lblZyklenCount adds ": " to entry 24. FORMF6
  // entries 15 to 23 and 25 to 35 appear in no expectation here, so a shift among them would go
  // unnoticed by this table.
  ExpectCaptions(f6.get(), {{"cmdBack", "D10"},
                            {"cmdForw", "D11"},
                            {"cmdOptions_0", "D7"},
                            {"cmdOptions_1", "D7"},
                            {"cmdOptions_2", "D7"},
                            {"tab:TabEvaluation:A", "F6-2"},
                            {"tab:TabEvaluation:B", "F6-3"},
                            {"tab:TabEvaluation:C", "F6-4"},
                            {"tab:TabEvaluation:D", "F6-5"},
                            {"tab:TabEvaluation:E", "F6-6"},
                            {"tip:cmdSet_0", "F6-7"},
                            {"tip:cmdSet_1", "F6-8"},
                            {"tip:cmdSet_2", "F6-9"},
                            {"cmdExcel", "F6-10"},
                            {"lblAll_0", " F6-11:"},
                            {"lblAll_1", " F6-12:"},
                            {"lblAll_2", " F6-13:"},
                            {"lblCorrected", "* F6-14: "},
                            {"lblZyklenCount", "F6-24: "},
                            {"Label1_0", "F6-36"},
                            {"Label1_1", "F6-37"},
                            {"cmdChoice", "F6-38"},
                            {"cmdCompare", "F6-39"},
                            {"cmdEvaluation", "F6-40"},
                            {"cmdPrint", "F6-41"},
                            {"chkValue_0", "F6-42"},
                            {"chkValue_1", "F6-43"},
                            {"cmdInfo", "F6-44"}});
  auto f8 = load(8, 0);
  EXPECT_EQ(f8->Caption(), QStringLiteral("F8-1"));
  // The set label takes entry 20 of DEFAULT and gets its colon from the page, not from the file.
  ExpectCaptions(f8.get(), {{"cmdBack", "D10"},
                            {"cmdForw", "D11"},
                            {"lblSet", "D20:"},
                            {"tab:tabPage:A", "F8-2"},
                            {"tip:cmdUndo", "F8-3"},
                            {"tip:cmdRedo", "F8-4"},
                            {"tip:cmdRedraw", "F8-5"},
                            {"tip:cmdFullScreen", "F8-6"},
                            {"tip:cmdHide", "F8-7"},
                            {"tip:cmdInfo", "F8-8"}});
  // Entry 9 of FORMF8 belongs to none of the controls checked above, so it is read straight from
  // its text table, after page 8 has been loaded.
  EXPECT_EQ(LT(u"GraphHelpTexts", 9), QStringLiteral("F8-9"));
  auto f9 = load(9, 0);
  EXPECT_EQ(f9->Caption(), QStringLiteral("F9-1"));
  ExpectCaptions(f9.get(), {{"cmdBack", "D10"}, {"cmdPrint", "F9-2"}});
}

// The LT() lines show that the text tables still hold German although the file is already in use.
// Each of them has to stay above the construction of its own dialog, because it describes the
// state before that dialog opens.
TEST_F(CaptionTranslationEvaluationTest, LanguageFileCaptionsTheDialogsWhenTheyOpen) {
  useFile(fullFile());
  // Read when the dialog opens, not before.
  EXPECT_EQ(LT(u"DialogTexts", u"ColumnOrderCaption"), QStringLiteral("Reihenfolge ändern"));
  // Entry 1 is the title, entry 2 the tooltip of the list, and entries 3 to 6 follow the index of
  // the move buttons: top, end, up, down. OK and Cancel come from DEFAULT, not from the dialog's
  // own section.
  ExpectCaptions(std::make_unique<FormH3>().get(), {{"FormH3", "H3-1"},
                                                    {"tip:lstOrder", "H3-2"},
                                                    {"tip:cmdMove_0", "H3-3"},
                                                    {"tip:cmdMove_1", "H3-4"},
                                                    {"tip:cmdMove_2", "H3-5"},
                                                    {"tip:cmdMove_3", "H3-6"},
                                                    {"cmdOK", "D1"},
                                                    {"cmdCancel", "D2"}});
  EXPECT_EQ(LT(u"EvaluationDialogTexts", u"TimeWindowCaption"), QStringLiteral("Dimension des Zeitfensters"));
  // The colons after entries 3 and 4 are added by the dialog, so a language file that brought its
  // own would show two.
  ExpectCaptions(std::make_unique<FormH9>().get(), {{"FormH9", "H9-1"},
                                                    {"cmdGetAll", "H9-2"},
                                                    {"optTWindow_0", "H9-3:"},
                                                    {"optTWindow_1", "H9-4:"},
                                                    {"cmdOK", "D1"},
                                                    {"cmdAbort", "D2"}});
  // Seven entries serve eight controls, since entry 3 names the consumption tariff twice, once
  // with kWh and once with kvarh. Inserting an entry before it would shift both labels together.
  ExpectCaptions(std::make_unique<FormH10>().get(), {{"FormH10", "H10-1"},
                                                     {"Frame1", "H10-2"},
                                                     {"Label1", "H10-3 / kWh :"},
                                                     {"Label2", "H10-4 / kWh :"},
                                                     {"Label3", "H10-3 / kvarh :"},
                                                     {"Frame3", "H10-5"},
                                                     {"Label4", "H10-6:"},
                                                     {"Label5", "H10-7:"},
                                                     {"cmdOK", "D1"},
                                                     {"cmdAbort", "D2"}});
  EXPECT_EQ(LT(u"EvaluationDialogTexts", u"GoToSetCaption"), QStringLiteral("Satz suchen"));
  ExpectCaptions(std::make_unique<FormH15>().get(),
                 {{"FormH15", "H15-1"}, {"tip:cmdOK", "D1"}, {"tip:cmdCancel", "D2"}});
  // FORMH17 has a single entry, which replaces this table text on the button once the dialog is
  // built.
  EXPECT_EQ(LT(u"CursorValueLabels", 1), QStringLiteral("Tabelle"));
  ExpectCaptions(std::make_unique<FormH17>().get(), {{"cmdShowTable", "H17-1"}, {"cmdOK", "D1"}});
}

// Sections cut short: what the file leaves out keeps its German caption; the
// tariff labels read the tariff names as they are, followed by the unit.
TEST_F(CaptionTranslationEvaluationTest, MissingEntriesKeepTheGermanCaptions) {
  // The counts are chosen to end just before a caption that is checked. DEFAULT stops at 6, so the
  // option buttons, which need entry 7, fall back. FORMF6 stops at 5, so tab D still gets the
  // file's text while tab E, which needs entry 6, stays German. FORMF9 and FORMH15 are left out
  // altogether.
  useFile(captions::LanguageFile({{"DEFAULT", Marked("D", 6)},
                                  {"FORMF6", Marked("F6-", 5)},
                                  {"FORMH3", Marked("H3-", 2)},
                                  {"FORMH9", Marked("H9-", 1)},
                                  {"FORMH10", Marked("H10-", 3)}}));
  auto f6 = load(6, 5);
  // A fallback brings the German caption back whole, with its leading blank and ampersand, as in
  // chkValue_0 and cmdExcel.
  ExpectCaptions(f6.get(), {{"tab:TabEvaluation:D", "F6-5"},
                            {"tab:TabEvaluation:E", "ASM Simulation"},
                            {"cmdOptions_0", "Optionen"},
                            {"cmdExcel", "Excel/ASCII E&xport"},
                            {"chkValue_0", " &Messwertetabelle"},
                            {"cmdInfo", "Info"}});
  // A file without the page's section keeps its German caption.
  EXPECT_EQ(load(9, 0)->Caption(), QStringLiteral("Messgerät - Auswertung drucken"));
  // Section and shared captions fall back separately. FORMH3 has two entries, so the tooltip that
  // needs entry 3 is German, while OK still finds entry 1 of DEFAULT.
  ExpectCaptions(std::make_unique<FormH3>().get(),
                 {{"FormH3", "H3-1"}, {"tip:cmdMove_0", "An den Anfang"}, {"cmdOK", "D1"}});
  ExpectCaptions(std::make_unique<FormH9>().get(), {{"FormH9", "H9-1"}, {"cmdGetAll", "Gesamte Messdauer"}});
  // With three entries, Label1 and Label3 both find entry 3, and Label2 misses entry 4. Its name
  // turns German, yet it keeps the " / kWh :" ending of the composed form instead of the standard
  // "Lieferung / kWh:". So the name falls back here and not the finished label.
  ExpectCaptions(std::make_unique<FormH10>().get(), {{"Label1", "H10-3 / kWh :"},
                                                     {"Label2", "Lieferung / kWh :"},
                                                     {"Label3", "H10-3 / kvarh :"},
                                                     {"Frame3", "Sonstiges"}});
  // The whole section is absent here, which gives the same result as a single missing entry.
  ExpectCaptions(std::make_unique<FormH15>().get(), {{"FormH15", "Satz suchen"}});
}

}  // namespace

}  // namespace caption_translation_evaluation_test_file
