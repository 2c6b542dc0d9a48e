// The captions of the online measurement page and the value editor: German
// under the standard language, the language file's texts on the controls the
// translation names, German where the file leaves an entry out.
#include <memory>

#include "core/LangText.h"
#include "core/LanguageFiles.h"
#include "core/ui/PageForm.h"
#include "support/LanguageRig.h"
#include "support/MainWindowRig.h"
#include "support/TestEnv.h"
#include "support/WidgetCaptions.h"

// This file's names, kept apart from those of the other test files.
namespace caption_translation_online_test_file {

namespace {

using captions::ExpectCaptions;
using captions::Marked;


// Loads pages 4 and 5 through the page fixture and compares their window captions, control
// captions, tab titles and tooltips with literal texts. A test that calls useFile does so before
// load, because a page takes its texts while it loads. The language files are generated with
// numbered marker texts, so an expected string such as "F4-6" tells both the section and the entry
// it must come from. The tests cover no language file, a complete file, and a file with one short
// section.
class CaptionTranslationOnlineTest : public captions::PageFixture {
 protected:
  // The sections the two pages read, complete.
  static QByteArray fullFile() {
    // The second argument of Marked is the number of entries in the section, and the text of an
    // entry is the prefix with its number, so entry 16 of FORMF4 reads "F4-16". FORMF4 and FORMF5
    // end exactly at the highest entry the tests expect, 16 and 10. A new caption beyond these
    // needs a larger count here, or the page falls back to its German text.
    return captions::LanguageFile({{"DEFAULT", Marked("D", 25)},
                                   {"FORMF3", Marked("F3-", 60)},
                                   {"FORMF4", Marked("F4-", 16)},
                                   {"FORMF5", Marked("F5-", 10)},
                                   {"FORMF10", Marked("F10-", 43)}});
  }
};

// No language file is set here, so both pages must show their German texts.
TEST_F(CaptionTranslationOnlineTest, StandardShowsTheGermanCaptions) {
  auto f4 = load(4, 5);
  EXPECT_EQ(f4->Caption(), QStringLiteral("Messgerät - Messung Online"));
  // A plain name checks the control's caption, "tab:" a tab of the named strip by its key, and
  // "tip:" a control's tooltip. The ampersands and the runs of blanks are part of the compared
  // text. The umlauts are too, so this source file has to stay in UTF-8.
  ExpectCaptions(f4.get(), {{"cmdBack", "<<    &Zurück"},
                            {"cmdForw", "&Weiter     >>"},
                            {"cmdSTART", "Messung START"},
                            {"tab:tabPage:A", "Einstellungen"},
                            {"tab:tabPage:B", "Messwerte"},
                            {"tab:tabPage:C", "ASM Datenblatt"},
                            {"tab:tabPage:D", "Übersicht"},
                            {"lblDevice", "Messgerät:"},
                            {"lblTransformer", "Messwandler"},
                            {"lblU_0", "Übersetzung U"},
                            {"lblI_0", "Übersetzung I"},
                            {"lblStartTrigger", "Starttrigger"},
                            {"lblBeep", "Signalton:"},
                            {"lblt", "Intervall [s]:"},
                            {"lblScheduledMeasurements", "Geplante Messreihen"},
                            {"lblCurrentMeasurement", "Aktuelle Messung"},
                            {"lblTitles_0", "Sample:"},
                            {"lblTitles_1", "Beginn der Messung:"},
                            {"lblTitles_2", "Messdauer:"},
                            {"cmdDrop", "Messwerte löschen"},
                            {"lblEngineExtra", "nur Anzeige:"},
                            {"lblEngine_0", "Bemerkungen/Hersteller"},
                            {"lblEngine_1", "Polpaare:"},
                            {"lblEngine_9", "Schaltungsart:"},
                            {"lblEngine_11", "Bemessungsdaten"},
                            {"lblMethodLabel", "Berechnungsmethode:"}});

  // The same controls cmdBack, cmdForw and lblt occur on both pages and are checked on each, since
  // each page captions its own.
  auto f5 = load(5, 0);
  EXPECT_EQ(f5->Caption(), QStringLiteral("Messgerät - Messwerteditor (Offline)"));
  ExpectCaptions(f5.get(), {{"cmdBack", "<<    &Zurück"},
                            {"cmdForw", "&Weiter     >>"},
                            {"cmdNew", "Neu"},
                            {"lblt", "Intervall [s]:"},
                            {"tab:tabPage:A", "Editor"},
                            {"cmdSimulation", "Si&mulation"},
                            {"tip:cmdSet_0", "Erster Satz"},
                            {"tip:cmdSet_1", "Letzter Satz"},
                            {"tip:cmdSet_2", "Satz suchen"},
                            {"tip:cmdInsDel_0", "Satz Duplizieren"},
                            {"tip:cmdInsDel_1", "Satz Löschen"},
                            {"tip:cmdInsDel_2", "Interpolieren"},
                            {"tip:cmdEnter", "Eingaben übernehmen"}});
}

// The check before the load is what ties the reading of the section to the page: with the file
// already in use, the label table still returns the German text for index 2, and the same tab
// reads "F4-2" once the page is loaded.
TEST_F(CaptionTranslationOnlineTest, LanguageFileCaptionsTheOnlinePageOnLoad) {
  useFile(fullFile());
  // The section of the online page is read when the page loads, not before.
  EXPECT_EQ(LT(u"OnlinePageLabels", 2), QStringLiteral("Einstellungen"));
  auto f4 = load(4, 5);
  EXPECT_EQ(f4->Caption(), QStringLiteral("F4-1"));
  // Several captions are put together from entries and fixed parts. "D13 D8" joins two common
  // words, entry 40 of FORMF3 serves both "F3-40 U" and "F3-40 I", and "D16 [s]:" gets its unit
  // from the page. The colon is added for some labels, as in "F3-2:", but not for lblBeep, where
  // "F4-15" replaces the whole German text "Signalton:". The lblTitles entries run against the
  // index: 10 belongs to lblTitles_2, 12 to lblTitles_0.
  ExpectCaptions(f4.get(), {{"cmdBack", "D10"},
                            {"cmdForw", "D11"},
                            {"cmdSTART", "D13 D8"},
                            {"tab:tabPage:A", "F4-2"},
                            {"tab:tabPage:B", "F4-3"},
                            {"tab:tabPage:C", "F4-4"},
                            {"tab:tabPage:D", "F4-5"},
                            {"lblDevice", "F3-2:"},
                            {"lblTransformer", "F4-6"},
                            {"lblU_0", "F3-40 U"},
                            {"lblI_0", "F3-40 I"},
                            {"lblStartTrigger", "F4-7"},
                            {"lblCurrentMeasurement", "F4-8"},
                            {"lblTitles_2", "F4-10:"},
                            {"lblTitles_1", "F4-11:"},
                            {"lblTitles_0", "F4-12:"},
                            {"lblt", "D16 [s]:"},
                            {"lblScheduledMeasurements", "F4-13"},
                            {"lblEngineExtra", "F4-14"},
                            {"lblBeep", "F4-15"},
                            {"cmdDrop", "F4-16"},
                            {"lblEngine_0", "F10-16"},
                            {"lblEngine_1", "F10-6:"},
                            {"lblEngine_9", "F10-7:"},
                            {"lblEngine_11", "F10-3"},
                            {"lblMethodLabel", "F10-41:"}});
}

// The editor draws on two sections: the buttons and the interval label come from DEFAULT,
// everything else from FORMF5.
TEST_F(CaptionTranslationOnlineTest, LanguageFileCaptionsTheValueEditor) {
  useFile(fullFile());
  auto f5 = load(5, 0);
  EXPECT_EQ(f5->Caption(), QStringLiteral("F5-1"));
  // Entries 1 to 10 of FORMF5 are each expected once: 1 is the window caption above, 2 the tab, 3
  // the simulation button, and 4 to 10 the tooltips in the order of the buttons. An entry shifted
  // by one would therefore show up as a wrong number.
  ExpectCaptions(f5.get(), {{"cmdBack", "D10"},
                            {"cmdForw", "D11"},
                            {"cmdNew", "D4"},
                            {"lblt", "D16 [s]:"},
                            {"tab:tabPage:A", "F5-2"},
                            {"cmdSimulation", "F5-3"},
                            {"tip:cmdSet_0", "F5-4"},
                            {"tip:cmdSet_1", "F5-5"},
                            {"tip:cmdSet_2", "F5-6"},
                            {"tip:cmdInsDel_0", "F5-7"},
                            {"tip:cmdInsDel_1", "F5-8"},
                            {"tip:cmdInsDel_2", "F5-9"},
                            {"tip:cmdEnter", "F5-10"}});
}

// A short FORMF4 section translates the tabs only; without a FORMF5 section
// the value editor stays German while the online page is translated.
TEST_F(CaptionTranslationOnlineTest, MissingEntriesAndSectionsKeepTheGermanCaptions) {
  // Five entries reach just as far as the last tab: 1 is the window caption and 2 to 5 are the
  // tabs A to D. lblTransformer would need entry 6 and is the first control to keep its German
  // text.
  useFile(captions::LanguageFile({{"FORMF4", Marked("F4-", 5)}}));
  auto f4 = load(4, 5);
  EXPECT_EQ(f4->Caption(), QStringLiteral("F4-1"));
  // Tab D stands for the last entry present; the labels below it would need entries 6, 13, 15 and
  // 16. The fallback works entry by entry, so translated and German captions stand side by side on
  // one page.
  ExpectCaptions(f4.get(), {{"tab:tabPage:D", "F4-5"},
                            {"lblTransformer", "Messwandler"},
                            {"lblScheduledMeasurements", "Geplante Messreihen"},
                            {"lblBeep", "Signalton:"},
                            {"cmdDrop", "Messwerte löschen"},
                            // The common words without German text keep the design caption.
                            {"cmdBack", "<<    &Zurück"},
                            {"cmdSTART", "Messung START"}});
  // Loaded while the same file is still in use, so the German texts here come from the absent
  // section and not from a change of language.
  auto f5 = load(5, 0);
  EXPECT_EQ(f5->Caption(), QStringLiteral("Messgerät - Messwerteditor (Offline)"));
  ExpectCaptions(f5.get(), {{"tab:tabPage:A", "Editor"}, {"cmdSimulation", "Si&mulation"}, {"tip:cmdEnter", "Eingaben übernehmen"}});
}

}  // namespace

}  // namespace caption_translation_online_test_file
