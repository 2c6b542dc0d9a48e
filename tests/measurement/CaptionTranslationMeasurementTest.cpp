// The captions of pages 1, 2 and 3 (general data, network configuration,
// instrument configuration): German under "standard", the language file's
// texts on the right controls when the page loads, and the German caption
// kept wherever the file lacks the entry.
#include "core/LangText.h"
#include "core/PageModel.h"
#include "app/ui/PageHostUi.h"
#include "measurement/ui/FormF1.h"
#include "measurement/ui/FormF2.h"
#include "measurement/ui/FormF3.h"
#include "support/LanguageRig.h"
#include "support/MainWindowRig.h"
#include "support/TestEnv.h"
#include "support/WidgetCaptions.h"

// This file's names, kept apart from those of the other test files.
namespace caption_translation_measurement_test_file {

namespace {

using captions::ExpectCaptions;
using captions::First;

// Entries are numbered from 1 in the language file: 10 is the back button, 11 the forward button,
// 12 the self-test. The tests cut this list after 9 or 11 entries to take away just those words,
// so inserting an entry would shift what the cuts remove.
const QStringList kDefault = {
    "Okay", "Abort", "Search", "New", "Edit", "Delete", "Options", "START", "STOP", "<< Back", "Next >>",
    "Self-test"};

// Entry 4 is the editor and entry 5 the project description, the border at which the shortened
// section is cut. Most entries come without a colon, but "Project database:" brings its own; the
// expected captions below depend on that difference.
const QStringList kF1 = {
    "General data", "Company/Editor (optional)", "Company", "Editor", "Project description (optional)",
    "Manufacturer:~~Location:", "Date/Time", "Created on", "Saved on", "Current project", "Project name",
    "Project database:", "Your company", "Your name", "New project", "Save under another name"};

// The calculated quantities stand before the measured ones here, the other way round from the
// arguments of ExpectPage2Boxes. Indexes in the tests count from 0, so kF2[8] is entry 9. The
// blank at the start of entry 5 separates it from the asterisk that the page shows in front.
const QStringList kF2 = {
    "Network - Configuration", "Select", "Calculated quantities", "Measured quantities",
    " not available with every instrument", "Single-phase network", "Three-phase network",
    "Induction machine", "Semi-sequential measurement", "Sequential measurement (recorder)",
    "Sequential single-phase measurement (recorder)", "Induction machine (symmetric load)",
    "Induction machine, single-phase measurement (symmetric load)", "Three-phase voltage measurement"};

// FORMF3 1..67; the texts of the entries this page does not show are short.
QStringList F3() {
  QStringList t;
  // Every entry first gets a text of its own, such as "e8" for entry 8. A control that reads the
  // wrong entry then shows that number in the failure message instead of an empty caption.
  for (int k = 1; k <= 67; ++k) t << QStringLiteral("e%1").arg(k);
  // k is the entry number as the language file counts it, from 1 to 67, while the list counts from
  // 0: entry 29 goes to t[28]. The list must already have its full length when this is called.
  auto set = [&t](int k, const char* text) { t[k - 1] = QString::fromLatin1(text); };
  set(1, "Instrument - Configuration");
  set(2, "Instrument");
  set(3, "Designation");
  set(4, "Network");
  set(5, "U measurement");
  set(6, "I measurement");
  set(7, "P measurement");
  set(29, "Selection");
  set(31, "Interface");
  set(32, "PORT");
  set(33, "Sampling");
  set(34, "Acoustic beat");
  set(35, "State");
  set(36, "Transformer (software)");
  set(37, "Transformer (hardware)");
  set(38, "Full scale (for the diagrams)");
  set(39, "Start trigger");
  set(40, "Ratio");
  set(41, "Read from instrument");
  set(42, "Store in instrument");
  set(43, "Reset counters");
  set(44, "Start of measurement");
  set(45, "End of measurement");
  set(47, "Cycle period (duration + pause)");
  set(48, "Number of cycles");
  set(49, "Repeat until end time");
  set(50, "Save changes");
  set(51, "Save changes as a new set");
  set(52, "Delete current set");
  set(58, "Settings");
  set(59, "Schedule");
  set(61, "U prim. [V]:");
  set(62, "U sec. [V]:");
  set(63, "I prim. [A]:");
  set(64, "I sec. [A]:");
  set(65, "Repeat the series cyclically");
  set(66, "Device");
  set(67, "Serial port of this computer");
  return t;
}

// Each test first chooses the language file, if it wants one, and then opens the page, because the
// captions are taken when the page loads. Changing the file afterwards calls for another Open.
class CaptionTranslationMeasurementTest : public MainWindowFixture<KorvTest> {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    newProject(QStringLiteral("p"));
    // A fatal failure in SetUp skips the test body, so no captions are compared without an open
    // project.
    ASSERT_TRUE(St().ProjectFlags.ProjectOpen);
    auto& s = St();
    // Network configuration, instrument and interval are fixed here so that page 3 loads from the
    // same state in each test, whatever the defaults of a new project are.
    s.iNetConfIndex = 0;
    s.MeasurementDevice = QStringLiteral("ISKRA MI71XX 1Ø2W (1b)");
    s.Interval = 3;
    s.ProjectFlags.ProjectModified = false;
  }
  // The ASSERT leaves only this helper, not the test that called it. If the file is not accepted,
  // the test goes on and its caption checks fail as well; the message printed here is the one to
  // read first.
  void Use(const QByteArray& file) {
    langrig::UseLanguageFile(tmp.path(), QStringLiteral("Test.lng"), file);
    ASSERT_TRUE(LanguageFileInUse()) << boxes.lastText().toStdString();
  }
  // Unloading first makes the page load again even if it is already the current one, as in the
  // tests that open the same page under two files. Callers take the returned pointer anew each
  // time. EXPECT is used because gtest's ASSERT macros cannot stand in a function that returns a
  // value.
  PageForm* Open(int page) {
    UnloadAndOpen(page);
    PageForm* f = LoadedPageForm(page);
    EXPECT_NE(f, nullptr) << page;
    return f;
  }
};

// Page 2, keyed by configuration: the option, the two list captions and the
// box title of each configuration.
void ExpectPage2Boxes(const QWidget* page, const QString& choice, const QString& measured,
                      const QString& calculated, const QStringList& titles) {
  // titles is indexed by configuration and must hold seven entries, 0 to 6. The configuration
  // number is added to each check, since the same text is expected in several boxes and would not
  // tell which one failed.
  for (int c = 0; c <= 6; ++c) {
    // Builds the object name of a control from its base name and the configuration: "fraNet" with
    // c = 3 gives "fraNet_3".
    const auto n = [c](const char* name) { return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(c); };
    EXPECT_EQ(captions::Text(page, n("optNetConf")), choice) << c;
    EXPECT_EQ(captions::Text(page, n("lblMeasured")), measured) << c;
    EXPECT_EQ(captions::Text(page, n("lblCalculated")), calculated) << c;
    EXPECT_EQ(captions::Text(page, n("fraNet")), titles[c]) << c;
  }
}

// Indexed by configuration. 0 and 1 share one title, and the last one serves again as the expected
// fallback when the language file lacks entry 14.
const QStringList kGermanBoxTitles = {
    "Semi-sequentielle Messung mit optimierter Abtastrate",
    "Semi-sequentielle Messung mit optimierter Abtastrate",
    "Drehstromasynchronmaschine - (symmetrische Last)",
    "Sequentielle Messung (Rekorder-Funktion)",
    "Sequentielle Einzelphasenmessung (Rekorder-Funktion)",
    "Drehstromasynchronmaschine - Einzelphasenmessung (symmetrische Last)",
    "3-Phasen Spannungsmessung"};

}  // namespace

TEST_F(CaptionTranslationMeasurementTest, StandardShowsTheGermanCaptions) {
  PageForm* p1 = Open(1);
  // A plain key names a control and checks its caption, "tip:" checks its tooltip, and
  // "tab:tabPage:A" the tab with key A. The & in the German captions marks the keyboard shortcut
  // and is part of the compared text.
  ExpectCaptions(p1, {{"lblPageCaption", "Allgemeine Daten"},
                      {"cmdBack", "<<    &Zurück"},
                      {"cmdForw", "&Weiter     >>"},
                      {"lblProject", "Projektbezeichnung:"},
                      {"lblFirm", "Firma/Bearbeiter (optional)"},
                      {"lblCompany", "Firma:"},
                      {"lblEditor", "Bearbeiter:"},
                      {"lblDescr", "Projektbeschreibung (optional)"},
                      {"lblDateTime", "Datum/Zeit"},
                      {"lblCreated", "Erstellt am:"},
                      {"lblSaved", "Gespeichert am:"},
                      {"lblProjectDB", "Projektdatenbank:"},
                      {"tip:cmdEdit", "Unter anderem Namen speichern"},
                      {"fraCurProj", "Aktuelles Projekt: Neues Projekt"}});

  PageForm* p2 = Open(2);
  // The tabs are looked up by key, not by position, so these checks say nothing about their order;
  // D is listed before C only to follow the strip.
  ExpectCaptions(p2, {{"lblPageCaption", "Netz - Konfiguration"},
                      {"cmdBack", "<<    &Zurück"},
                      {"cmdForw", "&Weiter     >>"},
                      {"lblNotAvailable", "* nicht bei allen Messgeräten verfügbar"},
                      {"tab:tabPage:A", "1-Phasen-Netz"},
                      {"tab:tabPage:B", "3-Phasen-Netz"},
                      {"tab:tabPage:D", "3-Phasen-Spannungsmessung"},
                      {"tab:tabPage:C", "Asynchronmaschine"}});
  ExpectPage2Boxes(p2, "Auswahl", "Gemessene Größen:", "Berechnete Größen:", kGermanBoxTitles);

  PageForm* p3 = Open(3);
  // The software and the hardware transformer have label groups of their own with the same
  // wording. Samples from both are checked, as well as the first and last ratio label, so that a
  // group left out would show.
  ExpectCaptions(p3, {{"lblPageCaption", "Messgerät - Konfiguration"},
                      {"cmdBack", "<<    &Zurück"},
                      {"cmdForw", "&Weiter     >>"},
                      {"cmdDiag", "Selbst&diagnose"},
                      {"lblText_0", "Bezeichnung:"},
                      {"lblText_4", "P-Messung:"},
                      {"lblSelect", "Auswahl:"},
                      {"lblInterface", "Schnittstelle:"},
                      {"lblCom", "COM:"},
                      {"lblComDevice", "Gerät:"},
                      {"tip:cboComDevice", "Serielle Schnittstelle dieses Rechners, für die die gewählte Nummer steht"},
                      {"lblPulse", "Messtakt:"},
                      {"lblInterval", "Intervall [s]:"},
                      {"chkTakt", "Akustischer Takt:"},
                      {"lblStatus", "Status:"},
                      {"lblTransformer_0", "Messwandler (Software)"},
                      {"lblTransformer_1", "Messwandler (Hardware)"},
                      {"lblValTrans_0", "U prim. [V]:"},
                      {"lblValTrans_3", "I sek. [A]:"},
                      {"lblValDevTrans_1", "U sek. [V]:"},
                      {"lblValDevTrans_2", "I prim. [A]:"},
                      {"lblScaleEnd", "Messbereichsendwert (Angaben für Diagrammdarstellung)"},
                      {"lblStartTrigger", "Start-Trigger"},
                      {"lblRatio_0", "Übersetzung:"},
                      {"lblRatio_3", "Übersetzung:"},
                      {"cmdDevTrans_0", "Von Messgerät lesen"},
                      {"tip:cmdDevTrans_0", "Von Messgerät lesen"},
                      {"tip:cmdDevTrans_1", "In Messgerät speichern"},
                      {"cmdReset", "Zähler zurücksetzen"},
                      {"lblTime_0", "Start der Messung"},
                      {"lblTime_1", "Ende der Messung"},
                      {"lblTerm", "Messdauer:"},
                      {"chkCycle", "Messreihe zyklisch wiederholen"},
                      {"lblCycleTerm", "Zyklusdauer (Messdauer + Pause):"},
                      {"optCylce_0", "Anzahl der Zyklen"},
                      {"optCylce_1", "Wiederholen bis Endzeitpunkt"},
                      {"tip:cmdSaveDates", "Änderungen speichern"},
                      {"tip:cmdNewDates", "Änderungen als neuen Satz speichern"},
                      {"tip:cmdDeleteDates", "Aktuellen Satz löschen"},
                      {"tab:tabPage:A", "Messgerät"},
                      {"tab:tabPage:B", "Einstellungen"},
                      {"tab:tabPage:C", "Zeitsteuerung"}});
}

TEST_F(CaptionTranslationMeasurementTest, GeneralDataPageTakesItsSectionWhenItLoads) {
  Use(captions::LanguageFile({{"DEFAULT", kDefault}, {"FORMF1", kF1}}));
  PageForm* p1 = Open(1);
  // The page adds the colon to some entries: "Project name" is shown as "Project name:". "Project
  // database:" already has one and does not get a second, and "Company" stays without, unlike the
  // German caption. The project's name after "Current project:" is data and is not translated.
  ExpectCaptions(p1, {{"lblPageCaption", "General data"},
                      {"cmdBack", "<< Back"},
                      {"cmdForw", "Next >>"},
                      {"lblProject", "Project name:"},
                      {"lblFirm", "Company/Editor (optional)"},
                      {"lblCompany", "Company"},
                      {"lblEditor", "Editor"},
                      {"lblDescr", "Project description (optional)"},
                      {"lblDateTime", "Date/Time"},
                      {"lblCreated", "Created on:"},
                      {"lblSaved", "Saved on:"},
                      {"lblProjectDB", "Project database:"},
                      {"tip:cmdEdit", "Save under another name"},
                      {"fraCurProj", "Current project: Neues Projekt"}});
  // Entry 1 goes to two places, the heading on the page and the window title.
  EXPECT_EQ(p1->windowTitle(), QStringLiteral("General data"));

  // A section cut short after entry 4, and no back/forward words: those
  // controls keep their German captions.
  Use(captions::LanguageFile({{"DEFAULT", First(kDefault, 9)}, {"FORMF1", First(kF1, 4)}}));
  // The page has to be loaded again to take the shortened file; the p1 from above belongs to the
  // earlier load.
  p1 = Open(1);
  // The fallback works entry by entry, not for the section as a whole: "Company" is entry 3 and
  // still comes from the file, while the description is entry 5 and is German again. Back and
  // forward are entries 10 and 11 of DEFAULT, which ends at 9 here.
  ExpectCaptions(p1, {{"lblPageCaption", "General data"},
                      {"cmdBack", "<<    &Zurück"},
                      {"cmdForw", "&Weiter     >>"},
                      {"lblCompany", "Company"},
                      {"lblDescr", "Projektbeschreibung (optional)"},
                      {"lblDateTime", "Datum/Zeit"},
                      {"lblCreated", "Erstellt am:"},
                      {"lblProjectDB", "Projektdatenbank:"},
                      {"tip:cmdEdit", "Unter anderem Namen speichern"}});
}

TEST_F(CaptionTranslationMeasurementTest, NetworkPageTakesItsSectionAndASectionOf13KeepsTab3German) {
  Use(captions::LanguageFile({{"DEFAULT", kDefault}, {"FORMF2", kF2}}));
  PageForm* p2 = Open(2);
  // The asterisk before the note is the page's own; the entry supplies only the text after it,
  // with its leading blank.
  ExpectCaptions(p2, {{"lblPageCaption", "Network - Configuration"},
                      {"cmdBack", "<< Back"},
                      {"lblNotAvailable", "* not available with every instrument"},
                      {"tab:tabPage:A", "Single-phase network"},
                      {"tab:tabPage:B", "Three-phase network"},
                      {"tab:tabPage:D", "Three-phase voltage measurement"},
                      {"tab:tabPage:C", "Induction machine"}});
  // Tabs 1 to 4 of the strip are A, B, D, C.
  auto* strip = p2->findChild<KTabStrip*>(QStringLiteral("tabPage"));
  ASSERT_NE(strip, nullptr);
  // KeyAt counts from 0, so index 2 is the third tab. The voltage measurement therefore stands
  // before the induction machine although its key comes later in the alphabet.
  EXPECT_EQ(strip->KeyAt(2), QStringLiteral("D"));
  // The titles do not follow the order of the entries. Configurations 0 and 1 share entry 9,
  // configuration 2 takes entry 12, 3 and 4 take entries 10 and 11, 5 takes 13 and 6 takes 14. A
  // simple count upwards from entry 9 would put wrong titles on the boxes.
  ExpectPage2Boxes(p2, "Select", "Measured quantities:", "Calculated quantities:",
                   {kF2[8], kF2[8], kF2[11], kF2[9], kF2[10], kF2[12], kF2[13]});

  Use(captions::LanguageFile({{"FORMF2", First(kF2, 13)}}));
  p2 = Open(2);
  // With 13 entries only the fourteenth is missing. Tab D, which needs it, goes back to German,
  // while tab C after it in the strip still gets entry 8.
  ExpectCaptions(p2, {{"tab:tabPage:A", "Single-phase network"},
                      {"tab:tabPage:D", "3-Phasen-Spannungsmessung"},
                      {"tab:tabPage:C", "Induction machine"}});
  // The same missing entry also names the box of configuration 6, so just the last title is
  // German; the other six still come from the file.
  QStringList titles = {kF2[8], kF2[8], kF2[11], kF2[9], kF2[10], kF2[12], kGermanBoxTitles[6]};
  ExpectPage2Boxes(p2, "Select", "Measured quantities:", "Calculated quantities:", titles);
}

TEST_F(CaptionTranslationMeasurementTest, InstrumentPageTakesItsSectionWhenItLoads) {
  // The label for the measuring time takes its word from another page's section, entry 13 of
  // FORMF6. Twelve empty entries bring "Duration" to that place; with one more or one less,
  // lblTerm would not show it.
  Use(captions::LanguageFile({{"DEFAULT", kDefault}, {"FORMF3", F3()}, {"FORMF6", {"", "", "", "", "", "", "", "",
                                                                                     "", "", "", "", "Duration"}}}));
  PageForm* p3 = Open(3);
  // lblText_0 to lblText_4 take entries 3 to 7 and get a colon added. Entries 61 to 64 bring their
  // own colon and must not get a second one. Headings such as "Start trigger" stay without. The
  // ratio labels share entry 40, and both transformer groups share entries 61 to 64.
  ExpectCaptions(p3, {{"lblPageCaption", "Instrument - Configuration"},
                      {"cmdBack", "<< Back"},
                      {"cmdForw", "Next >>"},
                      {"cmdDiag", "Self-test"},
                      {"lblText_0", "Designation:"},
                      {"lblText_1", "Network:"},
                      {"lblText_2", "U measurement:"},
                      {"lblText_3", "I measurement:"},
                      {"lblText_4", "P measurement:"},
                      {"lblSelect", "Selection:"},
                      {"lblInterface", "Interface:"},
                      {"lblCom", "PORT:"},
                      {"lblComDevice", "Device:"},
                      {"tip:cboComDevice", "Serial port of this computer"},
                      {"lblPulse", "Sampling:"},
                      {"lblInterval", "Intervall [s]:"},  // DEFAULT(16) is not in the file
                      {"chkTakt", "Acoustic beat:"},
                      {"lblStatus", "State:"},
                      {"lblTransformer_0", "Transformer (software)"},
                      {"lblTransformer_1", "Transformer (hardware)"},
                      {"lblValTrans_0", "U prim. [V]:"},
                      {"lblValTrans_1", "U sec. [V]:"},
                      {"lblValTrans_3", "I sec. [A]:"},
                      {"lblValDevTrans_1", "U sec. [V]:"},
                      {"lblScaleEnd", "Full scale (for the diagrams)"},
                      {"lblStartTrigger", "Start trigger"},
                      {"lblRatio_0", "Ratio:"},
                      {"lblRatio_3", "Ratio:"},
                      {"tip:cmdDevTrans_0", "Read from instrument"},
                      {"tip:cmdDevTrans_1", "Store in instrument"},
                      {"cmdReset", "Reset counters"},
                      {"lblTime_0", "Start of measurement"},
                      {"lblTime_1", "End of measurement"},
                      {"lblTerm", "Duration:"},
                      {"chkCycle", "Repeat the series cyclically"},
                      {"lblCycleTerm", "Cycle period (duration + pause):"},
                      {"optCylce_0", "Number of cycles"},
                      {"optCylce_1", "Repeat until end time"},
                      {"tip:cmdSaveDates", "Save changes"},
                      {"tip:cmdNewDates", "Save changes as a new set"},
                      {"tip:cmdDeleteDates", "Delete current set"},
                      {"tab:tabPage:A", "Instrument"},
                      {"tab:tabPage:B", "Settings"},
                      {"tab:tabPage:C", "Schedule"}});

  // Without the self-test word the button keeps its German caption.
  Use(captions::LanguageFile({{"DEFAULT", First(kDefault, 11)}, {"FORMF3", First(F3(), 7)}}));
  // DEFAULT now ends at 11, so back and forward are still there and only the self-test, entry 12,
  // is missing. FORMF3 ends at 7.
  p3 = Open(3);
  // Both sides of the cut are checked: "P measurement:" is entry 7, the last one present. The
  // selection (29), the U sec. label (62) and the cycle box (65) lie beyond it and show their
  // German captions, without any trace of the English ones from the load before.
  ExpectCaptions(p3, {{"cmdDiag", "Selbst&diagnose"},
                      {"cmdBack", "<< Back"},
                      {"lblText_4", "P measurement:"},
                      {"lblSelect", "Auswahl:"},
                      {"chkCycle", "Messreihe zyklisch wiederholen"},
                      {"lblValTrans_1", "U sek. [V]:"}});
}

}  // namespace caption_translation_measurement_test_file
