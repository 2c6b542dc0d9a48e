// The captions of the Modbus address dialog and the wiring dialog: German
// under "standard", the language file's texts when the dialog loads, and the
// German caption kept wherever the file lacks the entry.
#include "core/LangText.h"
#include "core/LanguageFiles.h"
#include "instruments/ui/FormH5.h"
#include "instruments/ui/FormH7.h"
#include "support/LanguageRig.h"
#include "support/TestEnv.h"
#include "support/WidgetCaptions.h"

// This file's names, kept apart from those of the other test files.
namespace caption_translation_instruments_test_file {

namespace {

using captions::ExpectCaptions;
using captions::First;

// Entry order is what ties a text to a control. In this section the first entry ends up on cmdOK
// and the second on cmdCancel.
const QStringList kDefault = {"Okay", "Abort"};
// The wiring dialog takes entries 2 to 6 of this section for lblText_0 to lblText_4, so the two
// empty entries in front must stay to hold the positions. The texts have no colon; the dialog's
// labels show one, as in "Network" to "Network:".
const QStringList kF3 = {"", "", "Designation", "Network", "U measurement", "I measurement", "P measurement"};
// Positions matter here too: 0 is the window caption, 1 and 2 the tabs, 3 and 4 the search
// buttons. Entries 5 and 6 are crossed, 5 going to lblInfo_1 and 6 to lblInfo_0. From entry 9 on
// come the texts shown during and after a search, checked below through LT.
const QStringList kH5 = {"MODBUS device address",
                         "Manual entry",
                         "Automatic search",
                         "Check",
                         "Start search",
                         "Choose an instrument, an interval and press 'Start search'",
                         "Choose an instrument, its address and press 'Check'",
                         "MODBUS address",
                         "Search interval",
                         "Checking address # ...",
                         "Instrument found",
                         "1st address found: ",
                         "Instrument not found!",
                         "Please try another address.",
                         "Please try another interval.",
                         "Press 'OK' to finish",
                         "The address must lie between 1 and 247.",
                         "The interval must lie between 1 and 247."};

// A test calls Use before it builds a dialog, because the dialogs pick up their captions while
// they load. A test that skips Use sees the German texts.
class CaptionTranslationInstrumentsTest : public KorvTest {
 protected:
  // Returns nothing because a gtest ASSERT needs a void function. A failure here ends this helper
  // and not the calling test, and prints the last message box text as the likely reason.
  void Use(const QByteArray& file) {
    langrig::UseLanguageFile(tmp.path(), QStringLiteral("Test.lng"), file);
    ASSERT_TRUE(LanguageFileInUse()) << boxes.lastText().toStdString();
  }
};

}  // namespace

// No language file is put in use, so this fixes the German texts that the other tests expect
// wherever an entry is absent.
TEST_F(CaptionTranslationInstrumentsTest, StandardShowsTheGermanCaptions) {
  FormH5 h5;
  ExpectCaptions(&h5, {{"FormH5", "MODBUS Geräteadresse"},
                       {"tab:tabMODBUS:A", "Manuelle Eingabe"},
                       {"tab:tabMODBUS:B", "Automatische Suche"},
                       {"cmdSearch_0", "Überprüfung"},
                       {"cmdSearch_1", "Suche starten"},
                       {"lblAddressInfo_0", "MODBUS Adresse:"},
                       {"lblAddressInfo_1", "Suchintervall:"},
                       {"lblInfo_0", "Bitte wählen Sie ein Messgerät, geben dessen Adresse ein und drücken 'Überprüfung'"},
                       {"lblCOM", "COM:"},
                       {"lblComDevice", "Gerät:"},
                       {"cmdOK", "OK"},
                       {"cmdCancel", "Abbrechen"}});

  FormH7 h7;
  ExpectCaptions(&h7, {{"FormH7", "Schaltung"},
                       {"lblText_0", "Bezeichnung:"},
                       {"lblText_1", "Netz:"},
                       {"lblText_2", "U-Messung:"},
                       {"lblText_3", "I-Messung:"},
                       {"lblText_4", "P-Messung:"},
                       {"cmdOK", "OK"}});
}

// Loading the dialog has two effects, both checked: its controls get the English captions, and the
// ModbusSearchTexts group that LT reads is replaced.
TEST_F(CaptionTranslationInstrumentsTest, ModbusDialogTakesItsSectionWhenItLoads) {
  Use(captions::LanguageFile({{"DEFAULT", kDefault}, {"FORMH5", kH5}}));
  // Until the dialog loads, its texts are German.
  EXPECT_EQ(LT(u"ModbusSearchTexts", 11), QStringLiteral("Messgerät gefunden"));
  // Constructing the form is the load step; the same LT key that gave German just above gives
  // "Instrument found" afterwards.
  FormH5 h5;
  ExpectCaptions(&h5, {{"FormH5", "MODBUS device address"},
                       {"tab:tabMODBUS:A", "Manual entry"},
                       {"tab:tabMODBUS:B", "Automatic search"},
                       {"cmdSearch_0", "Check"},
                       {"cmdSearch_1", "Start search"},
                       {"lblAddressInfo_0", "MODBUS address:"},
                       {"lblAddressInfo_1", "Search interval:"},
                       {"lblInfo_0", "Choose an instrument, its address and press 'Check'"},
                       {"lblInfo_1", "Choose an instrument, an interval and press 'Start search'"},
                       {"cmdOK", "Okay"},
                       {"cmdCancel", "Abort"}});
  // The texts the dialog shows later, during and after a search.
  struct Entry {
    const char16_t* group;
    const char16_t* key;
    // Read as Latin-1 below, so an expected text must not hold characters outside that set.
    const char* text;
  };
  // Keys 14 and 15 are each put together from two entries with a CR LF between them: entry 12,
  // "Instrument not found!", is shared, followed by entry 13 for the address or entry 14 for the
  // interval. Key 13 is not among those checked.
  for (const Entry& e : std::initializer_list<Entry>{
           {u"ModbusSearchTexts", u"10", "Checking address # ..."},
           {u"ModbusSearchTexts", u"11", "Instrument found"},
           {u"ModbusSearchTexts", u"12", "1st address found: "},
           {u"ModbusSearchTexts", u"14", "Instrument not found!\r\nPlease try another address."},
           {u"ModbusSearchTexts", u"15", "Instrument not found!\r\nPlease try another interval."},
           {u"ModbusSearchTexts", u"16", "Press 'OK' to finish"},
           {u"ModbusSearchTexts", u"17", "The address must lie between 1 and 247."},
           {u"ModbusSearchTexts", u"18", "The interval must lie between 1 and 247."}})
    EXPECT_EQ(LT(QStringView(e.group), QStringView(e.key)), QString::fromLatin1(e.text))
        << QString::fromUtf16(e.key).toStdString();
}

// The cut falls between entries 4 and 5 of kH5: cmdSearch_1 uses entry 4 and is English, while
// lblInfo_1 would need entry 5 and stays German. The fallback thus works per entry and not per
// section.
TEST_F(CaptionTranslationInstrumentsTest, ModbusDialogKeepsGermanWhereItsSectionIsShort) {
  Use(captions::LanguageFile({{"FORMH5", First(kH5, 5)}}));
  FormH5 h5;
  ExpectCaptions(&h5, {{"FormH5", "MODBUS device address"},
                       {"cmdSearch_1", "Start search"},
                       {"lblAddressInfo_0", "MODBUS Adresse:"},
                       {"lblInfo_1", "Bitte wählen Sie ein Messgerät, setzen ein Suchintervall fest und drücken 'Suche starten'"},
                       {"cmdOK", "OK"},
                       {"cmdCancel", "Abbrechen"}});
  // Key 11 would come from entry 10, which is beyond the cut, so the load leaves its German text
  // in place.
  EXPECT_EQ(LT(u"ModbusSearchTexts", 11), QStringLiteral("Messgerät gefunden"));
}

// One dialog draws on three sections: FORMH7 for its caption, FORMF3 for the labels and DEFAULT
// for the button.
TEST_F(CaptionTranslationInstrumentsTest, WiringDialogTakesItsSectionWhenItLoads) {
  Use(captions::LanguageFile({{"DEFAULT", kDefault}, {"FORMF3", kF3}, {"FORMH7", {"Wiring"}}}));
  FormH7 h7;
  ExpectCaptions(&h7, {{"FormH7", "Wiring"},
                       {"lblText_0", "Designation:"},
                       {"lblText_1", "Network:"},
                       {"lblText_2", "U measurement:"},
                       {"lblText_3", "I measurement:"},
                       {"lblText_4", "P measurement:"},
                       {"cmdOK", "Okay"}});

  // Without a FORMH7 section the caption stays German.
  Use(captions::LanguageFile({{"DEFAULT", kDefault}}));
  // A new form is needed, since the captions are taken on loading. With FORMF3 gone as well, the
  // label falls back to German, while the button still finds its DEFAULT entry.
  FormH7 again;
  ExpectCaptions(&again, {{"FormH7", "Schaltung"}, {"lblText_0", "Bezeichnung:"}, {"cmdOK", "Okay"}});
}

}  // namespace caption_translation_instruments_test_file
