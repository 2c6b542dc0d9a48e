// The built-in German texts of the text table, and where a language file
// takes each of them from.
#include "core/LangText.h"

namespace {

// The section constants below are handed to R and E in place of literals, so a mistyped constant
// name stops the compile, while a mistyped literal would compile and name a section that does not
// match. The rows for FORMH8 and FORMH2 spell their section out as a literal and lack that check.
// Entry 1 of MAIN is the file name of the manual, used by kHelpPath, and 2 to 30 are the menu
// captions. Entries 4, 6 and 9 also serve as file dialog titles under the strip rules, since
// "Ö&ffnen" in the menu has to read "Öffnen" in a title.
constexpr const char16_t* kMain = u"MAIN";
// Feeds the group CommonWords, whose numeric keys equal the entry numbers; 17 and 21 have no row.
// Several rows have an empty German text (3, 5, 6, 7, 10, 11 and 12), so those words exist just
// under a language file. Entries 18 and 19 reach further than their own rows, because the headings
// of the extreme value, energy and utilisation tables copy them through C.
constexpr const char16_t* kDefault = u"DEFAULT";
// Feeds QuantityNames, where key and entry number are the same. The numbering has holes at 18, 21,
// 24 and 27, so code that runs over the keys from 1 to 29 has to expect a key without a row.
constexpr const char16_t* kValueNames = u"VALUE NAMES";
// The largest section, with numbers up to 183 in use. The numbers follow no group order: the keys
// of MotorDbMessages, for example, take 46 to 50, 98, 102, 103, 171 to 174 and 176. Before giving
// a new text a number, search the rows and the piece arrays above them, because some entries, such
// as 35 and 38 to 42, appear in pieces alone. Two users of one number share one translation.
constexpr const char16_t* kDialogues = u"DIALOGUES";
// Feeds PrintTexts, ReportKinds and PhaseHeadings. In PrintTexts the key equals the entry number,
// but the other two count from 0: ReportKinds 0 and 1 take entries 4 and 5, and PhaseHeadings 0 to
// 3 take 22 to 25. Entries 12 and 14 are used as pieces, since their rows add brackets around
// them.
constexpr const char16_t* kPrintExport = u"PRINT/EXPORT";
// Serves two groups with different timing: ProjectInfoLabels is replaced without waiting for a
// window, GeneralDataLabels when FormF1 loads. Entries 3 and 4 occur in both. The first group
// takes them with AppendColonSpace (German "Firma: "), the second as they stand (German "Firma:"),
// so a change to one of these entries shows in both places.
constexpr const char16_t* kF1 = u"FORMF1";
// Some entries serve more than one row. Entry 9 titles configurations 0 and 1, entry 14 is both
// the caption of TabD and the title of configuration 6, and 6 and 7 name two tabs as well as the
// rows of NetworkTexts. The German texts of such rows may differ ("1-Phasen-Netz" beside the
// longer network text), but under a language file they start from the same words.
constexpr const char16_t* kF2 = u"FORMF2";
// Its numbers are spread over the wiring, transformer, instrument page, port box and schedule
// groups. WiringLabels counts from 0 and is offset by 3, so key 0 takes entry 3 and key 4 takes
// entry 7; Trans0 to Trans3 take 61 to 64. Most of these rows are replaced without Late; the Trans
// rows and the Cycle row wait for FormF3.
constexpr const char16_t* kF3 = u"FORMF3";
// Feeds OnlinePageLabels, and each of those rows waits for FormF4. The key is the entry number
// except for Beep and Drop, which take 15 and 16; entry 9 has no row. The texts that a running
// measurement needs (OnlineTexts) come from DIALOGUES instead and do not depend on that window
// being loaded.
constexpr const char16_t* kF4 = u"FORMF4";
// Feeds EditorPageLabels, entries 1 to 10 under the same key, each replaced when FormF5 loads. The
// longer questions of the value editor are in EditorMessages and take DIALOGUES entries without
// Late.
constexpr const char16_t* kF5 = u"FORMF5";
// Besides the captions of the tabular page this section holds the headings of the result tables
// (extremes, means, energy, costs, utilisation, torque). Those headings are not Late, so they do
// not wait for FormF6. Entries 3, 4 and 5 do double duty: they are the headings under key 0 of
// three groups and, through Ref pieces, the captions of three tabs. The entries for
// CycleEnergyHeadings 2 and 3 stand for texts with a "#" in them, which a translation has to keep.
constexpr const char16_t* kF6 = u"FORMF6";
// Entries 1 to 8 are the captions of GraphPageLabels and entry 9 is the long zoom help, filed
// under GraphHelpTexts 9. These rows wait for FormF8. The other rows of GraphHelpTexts (65, 66 and
// 67) take DIALOGUES entries and do not wait.
constexpr const char16_t* kF8 = u"FORMF8";
// Feeds PrintPageLabels, entries 1 to 8 under the same key and replaced when FormF9 loads. Two of
// them, 4 and 7, carry AppendColon, so their German texts show the colon that the rule is there to
// supply for a translated entry.
constexpr const char16_t* kF9 = u"FORMF9";
// Shared by the groups around the machine data. Several of them count from 0 and not in step with
// the entries: QualityLabels 0 takes entry 34 while 1, 2 and 3 take 31, 32 and 33, ConnectionNames
// 0 and 1 take 25 and 26, and TypePlateLabels 0 to 4 take 36 to 40. Derive a number from the row,
// not from the key.
constexpr const char16_t* kF10 = u"FORMF10";
// Feeds ModbusSearchTexts and the Modbus captions within DialogTexts, and those rows wait for
// FormH5. Entry 13 has no row of its own; it is the first line of the two "not found" messages
// built by kModbus14 and kModbus15. The text for a search that was broken off is a DIALOGUES entry
// and is not tied to this window.
constexpr const char16_t* kH5 = u"FORMH5";
// One row uses it, the caption WiringCaption from entry 1, replaced when FormH7 loads. The texts
// that describe the wirings themselves come from FORMF3.
constexpr const char16_t* kH7 = u"FORMH7";
// Supplies the caption (1) and the button (2) of the search dialog, both replaced when FormH6
// loads. The two field labels between them in the table, "Pmech [kW]" and "U [V]", are N rows:
// symbols with units that stay the same in every language. The prompts in SearchPrompts come from
// DIALOGUES.
constexpr const char16_t* kH6 = u"FORMH6";
// Entries 1 to 5 belong to the dialog that switches the motor database and wait for FormH11.
// Entries 1 to 4 are taken as they stand; entry 5 is the bare word for files, to which
// kSwitchDbFiles adds the pattern.
constexpr const char16_t* kH11 = u"FORMH11";
// Entries 3 and 4 are the two tariff names. They replace TariffLabels directly, and the option
// dialog builds its labels from that group by Ref, not from this section again. The other option
// captions (1, 2, 5, 6 and 7) are replaced without Late, unlike the tariff labels with their
// units, which wait for FormH10.
constexpr const char16_t* kH10 = u"FORMH10";
// Entries 1 to 4 caption the time window dialog and are replaced when FormH9 loads. The unit "*
// Tth" beside them is an N row, because it is notation and not a word.
constexpr const char16_t* kH9 = u"FORMH9";
// One row uses it: entry 1 is the caption GoToSetCaption, replaced when FormH15 loads. Its German
// text "Satz suchen" also occurs on pages 5 and 6, but those rows take their own entries, so a
// language file can word the three differently.
constexpr const char16_t* kH15 = u"FORMH15";
// Split between MachineChoiceLabels (1, 2 and 4) and MachineChoiceColumns (3 and 5 to 9), and
// replaced when FormH12 loads. In the second group the key is the name of a database column, such
// as "Polpaarzahl", so a key may be changed just together with the column name it is looked up by.
// Entries 7 and 9 fill columns whose German text is empty.
constexpr const char16_t* kH12 = u"FORMH12";
// Entries 1 to 4 give the caption, the frame title and the two machine titles of the comparison,
// replaced when FormH13 loads. The German frame title has a blank at both ends, which an entry
// taken in its place under the Plain rule has to bring itself if it is wanted. The symbols and the
// placeholders "---" and "0 %" are N rows.
constexpr const char16_t* kH13 = u"FORMH13";
// Entries 1 to 3 are the caption and the two tab titles of SimEvaluationLabels, replaced when
// FormH14 loads. The headings inside the energy and utilisation tables are separate rows that take
// FORMF6 entries.
constexpr const char16_t* kH14 = u"FORMH14";
// Entries 1 to 8 feed SimPrintLabels when FormH16 loads. Entry 2 fills the two rows "2" and "2b",
// whose German texts differ in the blanks around the word; under a language file both receive the
// same entry. The row Evaluation takes nothing from this section and refers to a utilisation
// heading instead.
constexpr const char16_t* kH16 = u"FORMH16";
// Entries 1 to 6 are the caption, the tool tip and the four move commands of the column order
// dialog, filed in DialogTexts under names instead of numbers. They are replaced when FormH3
// loads.
constexpr const char16_t* kH3 = u"FORMH3";
// One row uses it: entry 1, the heading of the values at the cursor, replaced when FormH17 loads.
// It is a section of its own although its group stands among the texts of the graphical page.
constexpr const char16_t* kH17 = u"FORMH17";

using enum LangRule;

// An entry replaced by one language-file entry.
constexpr DefaultTextRow R(const char16_t* group, const char16_t* key, const char16_t* german,
                           const char16_t* section, int entry, LangRule rule = Plain) {
  // The row is an aggregate filled by position, so the order here has to match the members of
  // DefaultTextRow: group, key, German text, rule, section, entry, pieces, source group, source
  // key, late form. The rule is the last parameter, so that most rows can leave it out, but the
  // fourth member. Thus R(u"FileDialogTitles", u"1", u"Öffnen", kMain, 4, StripAmp) stores
  // StripAmp ahead of the section and the 4 behind it.
  return {group, key, german, rule, section, entry, {}, nullptr, nullptr, nullptr};
}
// An entry that keeps its German text in every language.
constexpr DefaultTextRow N(const char16_t* group, const char16_t* key, const char16_t* german) {
  // The section is null and the entry 0 here, which marks no place in a language file; code that
  // goes through the rows has to look at the rule before it uses either. The rows built this way
  // are mainly symbols with units ("U [V]:"), which read alike in every language, and a few
  // captions such as "Software".
  return {group, key, german, Never, nullptr, 0, {}, nullptr, nullptr, nullptr};
}
// An entry that a language file builds from several pieces.
constexpr DefaultTextRow B(const char16_t* group, const char16_t* key, const char16_t* german,
                           std::span<const LangPiece> pieces) {
  // The row keeps a span, a pointer with a length, and not a copy of the pieces. The arrays passed
  // in therefore have to outlive the table, which is why they are constants at namespace scope
  // above it and not lists written inside the row. The German text is given separately and is not
  // put together from the pieces, so the two have to be kept in step by hand.
  return {group, key, german, Built, nullptr, 0, pieces, nullptr, nullptr, nullptr};
}
// An entry that is a copy of another one.
constexpr DefaultTextRow C(const char16_t* group, const char16_t* key, const char16_t* srcGroup,
                           const char16_t* srcKey) {
  // This is the one helper that leaves the German text null, so code that shows or copies the
  // german member has to handle Copy rows first and follow srcGroup and srcKey. In the table each
  // source stands before its copies: CommonWords 18 comes before ExtremeHeadings 1, and
  // ExtremeHeadings 4 before UtilisationHeadings 2. Keep that order when rows are moved.
  return {group, key, nullptr, Copy, nullptr, 0, {}, srcGroup, srcKey, nullptr};
}
// The same entry, replaced only when the given window loads.
constexpr DefaultTextRow Late(DefaultTextRow row, const char16_t* form) {
  // The row arrives by value, so this changes a copy and leaves the rule, section, entry and
  // pieces as R or B set them. In the table it wraps rows from those two helpers. The form is a
  // plain text such as u"FormF6"; a misspelt name still compiles, so compare it with the
  // neighbouring rows when adding one.
  row.lateForm = form;
  return row;
}

// A literal piece, the same in every language: separators, brackets, line breaks, file patterns.
// The second member is shared between the kinds and holds the text here, the section in E and the
// group in Ref, so it can be read just after looking at the kind. Entry and key stay 0 and null.
constexpr LangPiece T(const char16_t* text) { return {LangPieceKind::Text, text, 0, nullptr}; }
// A piece taken from the language file by section and entry number. It carries no rule, unlike an
// R row, so colons, blanks and brackets around it have to come from T pieces beside it, as in
// kF6Corrected.
constexpr LangPiece E(const char16_t* section, int entry) {
  // The entry number goes into the third member, which T and Ref leave at 0. The key is null
  // because an entry is found by its number.
  return {LangPieceKind::Entry, section, entry, nullptr};
}
// A piece taken from another row of this text table, named by group and key, and not from the
// language file directly. A built text can so follow whatever the other row holds: the tariff
// labels name the tariffs without repeating their FORMH10 entries.
constexpr LangPiece Ref(const char16_t* group, const char16_t* key) {
  // The group sits in the member that E uses for the section, and the key in the last one. Both
  // are plain texts that the compiler does not check against the table, so renaming a group or key
  // in kRows means searching the Ref pieces and the C rows as well.
  return {LangPieceKind::Ref, group, 0, key};
}

// Pieces of the built texts.
constexpr LangPiece kHelpPath[] = {T(u"/LANGUAGES"), T(u"/"), E(kMain, 1)};
// A filter text is a chain of pairs, caption then pattern, with a "|" after every part. The words
// come from the language file while patterns and bars stay literal, so a translation cannot upset
// the structure. With "Alle Dateien" as entry 1 the first pair becomes "Alle Dateien (*.*)|*.*|",
// the same as the built-in German text. Two pairs make four bars.
constexpr LangPiece kFilter1[] = {E(kDialogues, 1), T(u" (*.*)|*.*|"), E(kDialogues, 2),
                                  T(u" (*.MDB)|*.MDB|")};
// Built like kFilter1, with the all-files pair first and the project pair second. The position of
// a pair matters to code that picks a filter by its number, so keep the order the same as in the
// German text of FileFilters 2.
constexpr LangPiece kFilter2[] = {E(kDialogues, 1), T(u" (*.*)|*.*|"), E(kDialogues, 2),
                                  T(u" (*.QOR)|*.QOR|")};
// This one has no all-files pair: it offers the two project formats, the (*.MDB) pair first, as
// its German text does. The second caption has an entry of its own, 152, beside entry 2 for the
// first. Each literal piece begins with the blank that parts the caption from its bracket.
constexpr LangPiece kFilter3[] = {E(kDialogues, 2), T(u" (*.MDB)|*.MDB|"), E(kDialogues, 152), T(u" (*.QOR)|*.QOR|")};
// The letter in brackets is literal, so the mark of the method stays the same in every language
// while the name in front of it is translated. The piece has no blank before the bracket; the one
// seen in the German "Raumvektor (V)" has to be part of entry 42 if a language file wants it.
constexpr LangPiece kMethodV[] = {E(kF10, 42), T(u"(V)")};
// The counterpart of kMethodV with entry 43 and the mark (P). Here too the literal begins at the
// bracket, so a blank before it belongs to the entry. The two arrays belong to MethodNames 1 and
// 0, in that order.
constexpr LangPiece kMethodP[] = {E(kF10, 43), T(u"(P)")};
// The leading "* " is the mark by which the line explains itself, so it is kept out of the
// translation. The end is ": " with a blank, whereas the German text in the row stops at the
// colon; code that adds the number behind this text meets both endings.
constexpr LangPiece kF6Corrected[] = {T(u"* "), E(kF6, 14), T(u": ")};
// The entry holds the bare words and the brackets are added here: "keine Maschine gewählt" becomes
// "(keine Maschine gewählt)". An entry that brought its own brackets would show them twice.
constexpr LangPiece kPrint12[] = {T(u"("), E(kPrintExport, 12), T(u")")};
// The first part is the heading of the plain table, taken from PrintTexts 13, so both table
// headings use the same word in every language. With "Messtabelle" there and "ASM-Werte" as entry
// 14 the result is "Messtabelle (ASM-Werte)". The row it refers to stands directly before the one
// that is built.
constexpr LangPiece kPrint14[] = {Ref(u"PrintTexts", u"13"), T(u" ("), E(kPrintExport, 14), T(u")")};
// Joins the tariff name with its unit: "Verbrauch" gives "Verbrauch / kWh :". The unit is literal
// because it is the same in every language. The built form has a blank before the colon and the
// German text of the row has none, so code must not compare the label with a fixed text.
constexpr LangPiece kTariffKwh0[] = {Ref(u"TariffLabels", u"0"), T(u" / kWh :")};
// The same for the second tariff name, TariffLabels 1, which a language file fills from FORMH10
// entry 4: "Lieferung" gives "Lieferung / kWh :".
constexpr LangPiece kTariffKwh1[] = {Ref(u"TariffLabels", u"1"), T(u" / kWh :")};
// Refers to the name in TariffLabels 0 a second time, now with the unit for reactive energy, so
// OptionsTariff0 and OptionsTariff2 differ in the unit alone. Renaming that tariff changes both
// labels.
constexpr LangPiece kTariffKvarh0[] = {Ref(u"TariffLabels", u"0"), T(u" / kvarh :")};
// Tabs 2 to 4 of the tabular evaluation under a language file.
constexpr LangPiece kF6TabB[] = {Ref(u"ExtremeHeadings", u"0")};
// A single Ref looks like a job for C, but a Copy row has no German text of its own. Here the
// German tab reads "Energie (Sample)" while the heading it refers to reads "Energieangaben"; a
// Built row keeps the two apart in German and lets the tab follow the heading under a language
// file.
constexpr LangPiece kF6TabC[] = {Ref(u"EnergyHeadings", u"0")};
// As with the energy tab, the German caption differs from the heading, here "ASM Auslastung"
// against "ASM - Auslastung", so the row is Built and not Copy. Under a language file both show
// FORMF6 entry 5, which reaches the tab through UtilisationHeadings 0.
constexpr LangPiece kF6TabD[] = {Ref(u"UtilisationHeadings", u"0")};
// The evaluation part of the simulation print dialog under a language file.
constexpr LangPiece kH16Evaluation[] = {Ref(u"UtilisationHeadings", u"0")};
// The carriage return is added here so that a language file need not hold a line break at the end
// of an entry. The German text ends in the same "\r", so whatever the caller puts behind the
// question begins on a new line in either case.
constexpr LangPiece kQuery13[] = {E(kDialogues, 13), T(u"\r")};
// Ends in the literal "\r" for the same reason as kQuery13. Both texts are unfinished on purpose:
// used without something behind them they would leave an empty last line.
constexpr LangPiece kQuery14[] = {E(kDialogues, 14), T(u"\r")};
// Entry 19 has two readers. This one adds a colon, a blank and a line break, for a message that
// goes on in the next line, while DeviceMessages 19b takes the same entry bare. The entry itself
// should therefore carry no colon.
constexpr LangPiece kDevice19[] = {E(kDialogues, 19), T(u": \r\n")};
// Puts the timeout text, entry 20, in front of the further advice in entry 23. Entry 20 is also
// the whole of DeviceMessages 20, so both messages open alike. Going by the German text, entry 23
// has to bring the inner line break and the two "#" of "# von # Zeichen empfangen.", in the order
// received, then expected.
constexpr LangPiece kDevice23[] = {E(kDialogues, 20), T(u"\r\n"), E(kDialogues, 23)};
// The three wiring failures share entry 35, the hint about the password, as their second line, and
// differ in the first: entry 32 here, 33 and 34 in the next two. In German the same split is made
// by PASSWORD_HINT, which contains the line break; in the pieces the break stands by itself, so
// entry 35 should not start with one.
constexpr LangPiece kDevice32[] = {E(kDialogues, 32), T(u"\r\n"), E(kDialogues, 35)};
// First line from entry 33, for the 3Ø3W message of DeviceMessages 33; the second line is the
// shared password hint. A language file that changes entry 35 changes the end of this message
// together with its two neighbours.
constexpr LangPiece kDevice33[] = {E(kDialogues, 33), T(u"\r\n"), E(kDialogues, 35)};
// First line from entry 34, for the 3Ø4W message of DeviceMessages 34. Entry 35 has no row of its
// own, so these three arrays are the places to look at before its number is reused.
constexpr LangPiece kDevice34[] = {E(kDialogues, 34), T(u"\r\n"), E(kDialogues, 35)};
// The head of the message is the row AsmErrorMessages 0, followed by a line break and the
// particular cause. The causes are numbered with a fixed offset: message n takes DIALOGUES entry
// 37 + n, so message 1 takes 38. Key 0 itself is entry 37. Referring to the row and not to the
// entry keeps the head equal to the message that stands alone.
constexpr LangPiece kAsm1[] = {Ref(u"AsmErrorMessages", u"0"), T(u"\r"), E(kDialogues, 38)};
// Message 2, the cause about the rated speed: 37 + 2 gives entry 39. The "\r" here matches the one
// that follows ASM_HEAD in the German text, so the message has two lines in both forms.
constexpr LangPiece kAsm2[] = {Ref(u"AsmErrorMessages", u"0"), T(u"\r"), E(kDialogues, 39)};
// Message 3, the cause about the no-load data: 37 + 3 gives entry 40. The entry holds just the
// second line; an entry with the complete message would show the head twice.
constexpr LangPiece kAsm3[] = {Ref(u"AsmErrorMessages", u"0"), T(u"\r"), E(kDialogues, 40)};
// Message 4, no-load data that do not fit the rated data: 37 + 4 gives entry 41. Messages 3 and 4
// both concern the no-load data, so keep their causes distinct when the wording is changed.
constexpr LangPiece kAsm4[] = {Ref(u"AsmErrorMessages", u"0"), T(u"\r"), E(kDialogues, 41)};
// Message 5, rated data together with the number of pole pairs: 37 + 5 gives entry 42. The next
// two messages, 6 and 7, follow the same count with entries 43 and 44 but are complete texts
// without the head, so they are R rows and have no array here.
constexpr LangPiece kAsm5[] = {Ref(u"AsmErrorMessages", u"0"), T(u"\r"), E(kDialogues, 42)};
// Message 8, the no-load frequency: 37 + 8 gives entry 45. It has the head again, after the two
// messages that do without it, which is why the array names jump from 5 to 8.
constexpr LangPiece kAsm8[] = {Ref(u"AsmErrorMessages", u"0"), T(u"\r"), E(kDialogues, 45)};
// Entry 13 is the common first line ("Messgerät nicht gefunden!") and entry 14 the advice for the
// check of a single address. The array and its row are named after the second entry. A language
// file supplies the first line once for both messages.
constexpr LangPiece kModbus14[] = {E(kH5, 13), T(u"\r\n"), E(kH5, 14)};
// The same first line as kModbus14, followed by entry 15, the advice for a search over a range.
// Which of the two applies depends on whether one address or an interval was tried, so the second
// lines must not be exchanged.
constexpr LangPiece kModbus15[] = {E(kH5, 13), T(u"\r\n"), E(kH5, 15)};
// The star is literal because it is the mark that the footnote explains, and it must survive
// translation. It comes without a blank: where the German text reads "* nicht ...", a language
// file gets the gap just when its entry 5 starts with one.
constexpr LangPiece kF2Footnote[] = {T(u"*"), E(kF2, 5)};
// Adds the closing "\r" that the German text of ExportTexts IsProject has as well. The colon in
// front of it is not added here, so it has to be part of entry 90.
constexpr LangPiece kExport90[] = {E(kDialogues, 90), T(u"\r")};
// Same form as kExport90, for the message that refuses the motor database as the export file.
// Entry 91 brings its own colon; the line break is added here.
constexpr LangPiece kExport91[] = {E(kDialogues, 91), T(u"\r")};
// Same form again, for an export file that could not be written. The remaining message of the
// group, Replaced, is a complete sentence and therefore an R row on entry 89 without a line break
// at its end.
constexpr LangPiece kExport92[] = {E(kDialogues, 92), T(u"\r")};
// The pattern is literal and the word in front of it is translated: "Dateien" gives "Dateien
// (*.mdb)". This is a label and not a filter text, so it has no "|" parts.
constexpr LangPiece kSwitchDbFiles[] = {E(kH11, 5), T(u" (*.mdb)")};

// The German texts that share this head are macros and not constants because adjacent string
// literals are joined by the compiler, while a pointer constant cannot be joined to a literal.
// ASM_HEAD u"\rBitte ..." so becomes one text at compile time. It is used alone for
// AsmErrorMessages 0 and as the start of messages 1 to 5 and 8. A change here reaches all of them
// in German, as entry 37 does for a language file.
#define ASM_HEAD u"Ein Bearbeitungsproblem ist aufgetreten."
// Used alone for DeviceMessages 20 and as the beginning of DeviceMessages 23, in step with
// kDevice23, which starts with entry 20. It contains one "\r" between its two sentences and no
// break at the end, so the longer message supplies its own "\r\n".
#define DEVICE_TIMEOUT \
  u"Zeitüberschreitung!\rBitte Messgerät anschalten und die RS232-Verbindung überprüfen!"
// The line break is the first thing in the macro, so it can be put directly behind a sentence:
// u"Konnte 1Ø2W nicht konfigurieren." PASSWORD_HINT gives two lines. It is used for DeviceMessages
// 32, 33 and 34, the German side of kDevice32 to kDevice34.
#define PASSWORD_HINT u"\r\nBitte Passwortfreigabe am Messgerät prüfen!"

// Each row names a text by group and key, gives its German form and says how a language file
// replaces it. The key is a text and need not equal the entry number: RecentFileMessages 0 takes
// DIALOGUES 87. Several rows may use one entry, as DeviceMessages 19 and 19b do. Placeholders
// ("#", "%1", "%2") and line breaks belong to the text, so a translation has to keep the
// placeholders. The table is constexpr: the helpers run at compile time, and the piece arrays must
// be declared above it.
constexpr DefaultTextRow kRows[] = {
    // The manual, relative to the program folder.
    B(u"HelpDocumentPath", u"0", u"/LANGUAGES/Documentation_deu.pdf", kHelpPath),

    // The main window's menu captions (MAIN entry numbers).
    R(u"MenuCaptions", u"2", u"&Datei", kMain, 2),
    R(u"MenuCaptions", u"3", u"&Neu", kMain, 3),
    R(u"MenuCaptions", u"4", u"Ö&ffnen", kMain, 4),
    R(u"MenuCaptions", u"5", u"&Speichern", kMain, 5),
    R(u"MenuCaptions", u"6", u"Speichern &unter", kMain, 6),
    R(u"MenuCaptions", u"7", u"S&chließen", kMain, 7),
    R(u"MenuCaptions", u"8", u"&Drucken", kMain, 8),
    R(u"MenuCaptions", u"9", u"&Löschen", kMain, 9),
    R(u"MenuCaptions", u"10", u"&Beenden", kMain, 10),
    R(u"MenuCaptions", u"11", u"&Projekt", kMain, 11),
    R(u"MenuCaptions", u"12", u"Allgemeine &Daten", kMain, 12),
    R(u"MenuCaptions", u"13", u"Netz - &Konfiguration", kMain, 13),
    R(u"MenuCaptions", u"14", u"Motor/&Generator", kMain, 14),
    R(u"MenuCaptions", u"15", u"Daten&bank", kMain, 15),
    R(u"MenuCaptions", u"16", u"&Messen/Auswerten", kMain, 16),
    R(u"MenuCaptions", u"17", u"&Konfiguration", kMain, 17),
    R(u"MenuCaptions", u"18", u"Messen über &Schnittstelle", kMain, 18),
    R(u"MenuCaptions", u"19", u"Messwert&editor", kMain, 19),
    R(u"MenuCaptions", u"20", u"Auswertung &tabellarisch", kMain, 20),
    R(u"MenuCaptions", u"21", u"Auswertung &grafisch", kMain, 21),
    R(u"MenuCaptions", u"22", u"Auswertung &drucken", kMain, 22),
    R(u"MenuCaptions", u"23", u"&Optionen", kMain, 23),
    R(u"MenuCaptions", u"24", u"&MODBUS Adresse...", kMain, 24),
    R(u"MenuCaptions", u"25", u"&Datenbank...", kMain, 25),
    R(u"MenuCaptions", u"26", u"&Dateikonvertierung...", kMain, 26),
    R(u"MenuCaptions", u"27", u"&Sprache", kMain, 27),
    R(u"MenuCaptions", u"28", u"&?", kMain, 28),
    R(u"MenuCaptions", u"29", u"N&achschlagen", kMain, 29),
    R(u"MenuCaptions", u"30", u"I&nfo", kMain, 30),

    R(u"FileDialogTitles", u"1", u"Öffnen", kMain, 4, StripAmp),
    R(u"FileDialogTitles", u"2", u"Speichern unter", kMain, 6, StripAmpDot),
    R(u"FileDialogTitles", u"3", u"Löschen", kMain, 9, StripAmpDot),
    R(u"FileDialogTitles", u"4", u"Neues Projekt erstellen unter", kDialogues, 75),
    R(u"FileDialogTitles", u"5", u"Zu konvertierende QOR-Datei öffnen", kDialogues, 59),
    R(u"FileDialogTitles", u"6", u"Konvertierte Datei speichern unter", kDialogues, 60),

    B(u"FileFilters", u"1", u"Alle Dateien (*.*)|*.*|KORVELTA Projekte (*.MDB)|*.MDB|", kFilter1),
    B(u"FileFilters", u"2", u"Alle Dateien (*.*)|*.*|QOR Projekte (*.QOR)|*.QOR|", kFilter2),
    B(u"FileFilters", u"3", u"KORVELTA Projekte (*.MDB)|*.MDB|QOR Projekte (*.QOR)|*.QOR|", kFilter3),
    N(u"FileFilters", u"4", u"Exceldatei (*.xls)|*.xls|Textdokument (*.txt)|*.txt|"),
    N(u"FileFilters", u"5", u"PDF-Dokument (*.pdf)|*.pdf|"),

    R(u"CommonWords", u"1", u"OK", kDefault, 1),
    R(u"CommonWords", u"2", u"Abbrechen", kDefault, 2),
    R(u"CommonWords", u"3", u"", kDefault, 3),
    R(u"CommonWords", u"4", u"Neu", kDefault, 4),
    R(u"CommonWords", u"5", u"", kDefault, 5),
    R(u"CommonWords", u"6", u"", kDefault, 6),
    R(u"CommonWords", u"7", u"", kDefault, 7),
    R(u"CommonWords", u"8", u"START", kDefault, 8),
    R(u"CommonWords", u"9", u"STOP", kDefault, 9),
    R(u"CommonWords", u"10", u"", kDefault, 10),
    R(u"CommonWords", u"11", u"", kDefault, 11),
    R(u"CommonWords", u"12", u"", kDefault, 12),
    R(u"CommonWords", u"13", u"Messung", kDefault, 13),
    R(u"CommonWords", u"14", u"Ja", kDefault, 14),
    R(u"CommonWords", u"15", u"Nein", kDefault, 15),
    R(u"CommonWords", u"16", u"Intervall", kDefault, 16),
    R(u"CommonWords", u"18", u"Größe", kDefault, 18),
    R(u"CommonWords", u"19", u"Satz", kDefault, 19),
    R(u"CommonWords", u"20", u"Sätze", kDefault, 20),
    R(u"CommonWords", u"22", u"Datenbank", kDefault, 22),
    R(u"CommonWords", u"23", u"Modell", kDefault, 23),
    R(u"CommonWords", u"24", u"Zeitstempel", kDefault, 24),
    R(u"CommonWords", u"25", u"Methode", kDefault, 25),
    N(u"CommonWords", u"26", u"t Sample"),
    // The captions of the back and forward buttons of the pages; a language
    // file replaces them through the words 10 and 11.
    N(u"CommonWords", u"Back", u"<<    &Zurück"),
    N(u"CommonWords", u"Forward", u"&Weiter     >>"),

    R(u"QuantityNames", u"1", u"Spannung", kValueNames, 1),
    R(u"QuantityNames", u"2", u"Strom", kValueNames, 2),
    R(u"QuantityNames", u"3", u"Frequenz", kValueNames, 3),
    R(u"QuantityNames", u"4", u"Wirkleistung", kValueNames, 4),
    R(u"QuantityNames", u"5", u"Blindleistung", kValueNames, 5),
    R(u"QuantityNames", u"6", u"Scheinleistung", kValueNames, 6),
    R(u"QuantityNames", u"7", u"Leistungsfaktor", kValueNames, 7),
    R(u"QuantityNames", u"8", u"Umdrehungen", kValueNames, 8),
    R(u"QuantityNames", u"9", u"Drehmoment", kValueNames, 9),
    R(u"QuantityNames", u"10", u"Maschinenleistung", kValueNames, 10),
    R(u"QuantityNames", u"11", u"Wirkungsgrad", kValueNames, 11),
    R(u"QuantityNames", u"12", u"Phasenwinkel", kValueNames, 12),
    R(u"QuantityNames", u"13", u"Wirkarbeit", kValueNames, 13),
    R(u"QuantityNames", u"14", u"Blindarbeit", kValueNames, 14),
    R(u"QuantityNames", u"15", u"positive Wirkarbeit", kValueNames, 15),
    R(u"QuantityNames", u"16", u"negative Wirkarbeit", kValueNames, 16),
    R(u"QuantityNames", u"17", u"Neutralleisterstrom", kValueNames, 17),
    R(u"QuantityNames", u"19", u"absolute positive Wirkarbeit", kValueNames, 19),
    R(u"QuantityNames", u"20", u"absolute negative Wirkarbeit", kValueNames, 20),
    R(u"QuantityNames", u"22", u"absolute positive Blindarbeit", kValueNames, 22),
    R(u"QuantityNames", u"23", u"absolute negative Blindarbeit", kValueNames, 23),
    R(u"QuantityNames", u"25", u"relative positive Wirkarbeit", kValueNames, 25),
    R(u"QuantityNames", u"26", u"relative negative Wirkarbeit", kValueNames, 26),
    R(u"QuantityNames", u"28", u"relative positive Blindarbeit", kValueNames, 28),
    R(u"QuantityNames", u"29", u"relative negative Blindarbeit", kValueNames, 29),

    R(u"ProjectInfoLabels", u"3", u"Firma: ", kF1, 3, AppendColonSpace),
    R(u"ProjectInfoLabels", u"4", u"Bearbeiter: ", kF1, 4, AppendColonSpace),
    R(u"ProjectInfoLabels", u"6",
      u"Hersteller:\r\nStandort:\r\nEinbaulage:\r\nweitere Angaben:", kF1, 6),
    R(u"ProjectInfoLabels", u"8", u"Erstellt am: ", kF1, 8, AppendColon),
    R(u"ProjectInfoLabels", u"9", u"Gespeichert am:", kF1, 9, AppendColon),
    R(u"ProjectInfoLabels", u"10", u"Aktuelles Projekt:", kF1, 10, AppendColon),
    R(u"ProjectInfoLabels", u"11", u"Projektbezeichnung: ", kF1, 11, AppendColonSpace),
    R(u"ProjectInfoLabels", u"13", u"Ihre Firma", kF1, 13),
    R(u"ProjectInfoLabels", u"14", u"Ihr Name", kF1, 14),
    R(u"ProjectInfoLabels", u"15", u"Neues Projekt", kF1, 15),
    // Page 1: the captions without a language-file entry of their own.
    Late(R(u"GeneralDataLabels", u"Caption", u"Allgemeine Daten", kF1, 1), u"FormF1"),
    Late(R(u"GeneralDataLabels", u"Optional", u"Firma/Bearbeiter (optional)", kF1, 2), u"FormF1"),
    Late(R(u"GeneralDataLabels", u"Company", u"Firma:", kF1, 3), u"FormF1"),
    Late(R(u"GeneralDataLabels", u"Editor", u"Bearbeiter:", kF1, 4), u"FormF1"),
    Late(R(u"GeneralDataLabels", u"Description", u"Projektbeschreibung (optional)", kF1, 5), u"FormF1"),
    Late(R(u"GeneralDataLabels", u"DateTime", u"Datum/Zeit", kF1, 7), u"FormF1"),
    Late(R(u"GeneralDataLabels", u"Database", u"Projektdatenbank:", kF1, 12), u"FormF1"),
    Late(R(u"GeneralDataLabels", u"SaveAs", u"Unter anderem Namen speichern", kF1, 16), u"FormF1"),

    // The network kind comes from the entries that also name the two tabs
    // of the network-configuration page ("1-Phasen-Netz", "3-Phasen-Netz").
    R(u"NetworkTexts", u"1", u"1-Phasen-Netz /Wechselstrombetriebsmittel", kF2, 6),
    R(u"NetworkTexts", u"2", u"3-Phasen-Netz /Drehstrombetriebsmittel", kF2, 7),

    // Page 2: tabs, frame captions and labels of the configurations.
    Late(R(u"NetConfLabels", u"Caption", u"Netz - Konfiguration", kF2, 1), u"FormF2"),
    // Tabs 1 to 4 of the page are A, B, D, C.
    Late(R(u"NetConfLabels", u"TabA", u"1-Phasen-Netz", kF2, 6), u"FormF2"),
    Late(R(u"NetConfLabels", u"TabB", u"3-Phasen-Netz", kF2, 7), u"FormF2"),
    Late(R(u"NetConfLabels", u"TabC", u"Asynchronmaschine", kF2, 8), u"FormF2"),
    Late(R(u"NetConfLabels", u"TabD", u"3-Phasen-Spannungsmessung", kF2, 14), u"FormF2"),
    // The box title of each configuration.
    Late(R(u"NetConfLabels", u"0", u"Semi-sequentielle Messung mit optimierter Abtastrate", kF2, 9), u"FormF2"),
    Late(R(u"NetConfLabels", u"1", u"Semi-sequentielle Messung mit optimierter Abtastrate", kF2, 9), u"FormF2"),
    Late(R(u"NetConfLabels", u"2", u"Drehstromasynchronmaschine - (symmetrische Last)", kF2, 12), u"FormF2"),
    Late(R(u"NetConfLabels", u"3", u"Sequentielle Messung (Rekorder-Funktion)", kF2, 10), u"FormF2"),
    Late(R(u"NetConfLabels", u"4", u"Sequentielle Einzelphasenmessung (Rekorder-Funktion)", kF2, 11), u"FormF2"),
    Late(R(u"NetConfLabels", u"5", u"Drehstromasynchronmaschine - Einzelphasenmessung (symmetrische Last)", kF2, 13),
         u"FormF2"),
    Late(R(u"NetConfLabels", u"6", u"3-Phasen Spannungsmessung", kF2, 14), u"FormF2"),
    Late(R(u"NetConfLabels", u"Choice", u"Auswahl", kF2, 2), u"FormF2"),
    Late(R(u"NetConfLabels", u"Measured", u"Gemessene Größen:", kF2, 4, AppendColon), u"FormF2"),
    Late(R(u"NetConfLabels", u"Calculated", u"Berechnete Größen:", kF2, 3, AppendColon), u"FormF2"),
    Late(B(u"NetConfLabels", u"Footnote", u"* nicht bei allen Messgeräten verfügbar", kF2Footnote), u"FormF2"),

    R(u"WiringTexts", u"2", u"Messgerät", kF3, 2),
    R(u"WiringTexts", u"8", u"1 Phase, 2 Leiter\r(single phase: 1b)", kF3, 8),
    R(u"WiringTexts", u"9", u"3 Phasen, 4 Leiter oder künstlicher Sternpunkt", kF3, 9),
    R(u"WiringTexts", u"10", u"3 Phasen, 3 Leiter, ARON-Schaltung", kF3, 10),
    R(u"WiringTexts", u"11", u"3 Phasen, 4 Leiter", kF3, 11),
    R(u"WiringTexts", u"12", u"3 Phasen, 3 Leiter", kF3, 12),
    R(u"WiringTexts", u"13", u"L1-N oder L1-L2", kF3, 13),
    R(u"WiringTexts", u"14", u"L1-L2-L3-N oder L1-L2-L3-künstlicher Sternpunkt", kF3, 14),
    R(u"WiringTexts", u"15", u"L1-L2-L3", kF3, 15),
    R(u"WiringTexts", u"16", u"L1-L2-L3-N oder L1-L2-L3-künstlicher Sternpunkt(KS)", kF3, 16),
    R(u"WiringTexts", u"17", u"L1-N oder L1-künstlicher Sternpunkt", kF3, 17),
    R(u"WiringTexts", u"18", u"L1-L2, L3-L2", kF3, 18),
    R(u"WiringTexts", u"19", u"L1-N, L2-N, L3-N oder L1-KS, L2-KS, L3-KS", kF3, 19),
    R(u"WiringTexts", u"60", u"L1-L2, L3-L2, L1-L3", kF3, 60),
    R(u"WiringTexts", u"21", u"L1", kF3, 21),
    R(u"WiringTexts", u"22", u"L1, L3", kF3, 22),
    R(u"WiringTexts", u"23", u"L1, L2, L3", kF3, 23),
    R(u"WiringTexts", u"24", u"1-Wattmeter", kF3, 24),
    R(u"WiringTexts", u"25", u"2-Wattmeter", kF3, 25),
    R(u"WiringTexts", u"26", u"3-Wattmeter", kF3, 26),
    R(u"WiringTexts", u"27", u"Einschränkung des Datentransfers lässt nur R/L - Messung zu!", kF3, 27),
    R(u"WiringTexts", u"28", u"Unterstützte Geräte: MI 7130, MI 7131, MI 7140, MI 7150", kF3, 28),

    R(u"WiringLabels", u"0", u"Bezeichnung:", kF3, 3, AppendColon),
    R(u"WiringLabels", u"1", u"Netz:", kF3, 4, AppendColon),
    R(u"WiringLabels", u"2", u"U-Messung:", kF3, 5, AppendColon),
    R(u"WiringLabels", u"3", u"I-Messung:", kF3, 6, AppendColon),
    R(u"WiringLabels", u"4", u"P-Messung:", kF3, 7, AppendColon),

    R(u"TransformerTexts", u"32", u"COM", kF3, 32),
    R(u"TransformerTexts", u"36", u"Messwandler (Software)", kF3, 36),
    R(u"TransformerTexts", u"37", u"Messwandler (Hardware)", kF3, 37),
    R(u"TransformerTexts", u"40", u"Übersetzung", kF3, 40),

    R(u"InstrumentPageLabels", u"1", u"Messgerät - Konfiguration", kF3, 1),
    R(u"InstrumentPageLabels", u"29", u"Auswahl:", kF3, 29, AppendColon),
    R(u"InstrumentPageLabels", u"31", u"Schnittstelle:", kF3, 31, AppendColon),
    R(u"InstrumentPageLabels", u"33", u"Messtakt:", kF3, 33, AppendColon),
    R(u"InstrumentPageLabels", u"34", u"Akustischer Takt:", kF3, 34, AppendColon),
    R(u"InstrumentPageLabels", u"35", u"Status:", kF3, 35, AppendColon),
    R(u"InstrumentPageLabels", u"38", u"Messbereichsendwert (Angaben für Diagrammdarstellung)", kF3, 38),
    R(u"InstrumentPageLabels", u"39", u"Start-Trigger", kF3, 39),
    R(u"InstrumentPageLabels", u"41", u"Von Messgerät lesen", kF3, 41),
    R(u"InstrumentPageLabels", u"42", u"In Messgerät speichern", kF3, 42),
    R(u"InstrumentPageLabels", u"43", u"Zähler zurücksetzen", kF3, 43),
    R(u"InstrumentPageLabels", u"58", u"Einstellungen", kF3, 58),
    R(u"InstrumentPageLabels", u"59", u"Zeitsteuerung", kF3, 59),
    N(u"InstrumentPageLabels", u"Diag", u"Selbst&diagnose"),
    N(u"InstrumentPageLabels", u"End0", u"U [V] x"),
    N(u"InstrumentPageLabels", u"End1", u"I  [A] x"),
    N(u"InstrumentPageLabels", u"End2", u"P [kW] x"),
    N(u"InstrumentPageLabels", u"End3", u"f  [Hz] x"),
    N(u"InstrumentPageLabels", u"End4", u"M [Nm] x"),
    N(u"InstrumentPageLabels", u"End5", u"n [rpm] x"),
    Late(R(u"InstrumentPageLabels", u"Trans0", u"U prim. [V]:", kF3, 61), u"FormF3"),
    Late(R(u"InstrumentPageLabels", u"Trans1", u"U sek. [V]:", kF3, 62), u"FormF3"),
    Late(R(u"InstrumentPageLabels", u"Trans2", u"I prim. [A]:", kF3, 63), u"FormF3"),
    Late(R(u"InstrumentPageLabels", u"Trans3", u"I sek. [A]:", kF3, 64), u"FormF3"),
    N(u"InstrumentPageLabels", u"Trigger0", u"U [V]:"),
    N(u"InstrumentPageLabels", u"Trigger1", u"I [A]:"),
    // A transformer value or scale end beyond what the page takes (%1 the
    // field, %2 the largest value).
    R(u"InstrumentPageMessages", u"TooLarge",
      u"%1: Der eingegebene Wert muss eine endliche Zahl von höchstens %2 sein.", kDialogues, 158),
    // Another interval typed on page 3 or 10 while the project holds sets (#
    // the sets' interval).
    R(u"InstrumentPageMessages", u"IntervalOfSets",
      u"Die Messwerte dieses Projekts liegen im Abstand von # s. Ein anderes Intervall legt der "
      u"Messwerteditor (Seite 5, „Intervall [s]“) fest.",
      kDialogues, 175),
    // The port box of pages 3 and 10 and of the Modbus address dialog.
    R(u"PortBoxLabels", u"Device", u"Gerät:", kF3, 66, AppendColon),
    R(u"PortBoxLabels", u"DeviceTip", u"Serielle Schnittstelle dieses Rechners, für die die gewählte Nummer steht",
      kF3, 67),

    R(u"ScheduleLabels", u"53", u"Startzeit", kF3, 53),
    R(u"ScheduleLabels", u"54", u"Endzeit", kF3, 54),
    R(u"ScheduleLabels", u"55", u"Dauer", kF3, 55),
    R(u"ScheduleLabels", u"56", u"Manuell", kF3, 56),
    R(u"ScheduleLabels", u"57", u"Datum/Zeit", kF3, 57),
    R(u"ScheduleLabels", u"44", u"Start der Messung", kF3, 44),
    R(u"ScheduleLabels", u"45", u"Ende der Messung", kF3, 45),
    R(u"ScheduleLabels", u"47", u"Zyklusdauer (Messdauer + Pause):", kF3, 47, AppendColon),
    R(u"ScheduleLabels", u"48", u"Anzahl der Zyklen", kF3, 48),
    R(u"ScheduleLabels", u"49", u"Wiederholen bis Endzeitpunkt", kF3, 49),
    R(u"ScheduleLabels", u"50", u"Änderungen speichern", kF3, 50),
    R(u"ScheduleLabels", u"51", u"Änderungen als neuen Satz speichern", kF3, 51),
    R(u"ScheduleLabels", u"52", u"Aktuellen Satz löschen", kF3, 52),
    Late(R(u"ScheduleLabels", u"Cycle", u"Messreihe zyklisch wiederholen", kF3, 65), u"FormF3"),

    R(u"EvaluationTexts", u"11", u"Beginn der Messung:", kF6, 11, AppendColon),
    R(u"EvaluationTexts", u"12", u"Ende der Messung:", kF6, 12, AppendColon),
    R(u"EvaluationTexts", u"13", u"Messdauer:", kF6, 13, AppendColon),
    R(u"EvaluationTexts", u"17", u"Zeitfenster", kF6, 17),
    R(u"EvaluationTexts", u"36", u"Motor/Generator I", kF6, 36),
    R(u"EvaluationTexts", u"37", u"Motor/Generator II", kF6, 37),

    // The tabular evaluation page.
    R(u"EvaluationPageLabels", u"1", u"Messgerät - Auswertung tabellarisch", kF6, 1),
    R(u"EvaluationPageLabels", u"2", u"Messtabelle", kF6, 2),
    Late(B(u"EvaluationPageLabels", u"TabB", u"Extremwerte", kF6TabB), u"FormF6"),
    Late(B(u"EvaluationPageLabels", u"TabC", u"Energie (Sample)", kF6TabC), u"FormF6"),
    Late(B(u"EvaluationPageLabels", u"TabD", u"ASM Auslastung", kF6TabD), u"FormF6"),
    R(u"EvaluationPageLabels", u"6", u"ASM Simulation", kF6, 6),
    R(u"EvaluationPageLabels", u"7", u"Erster Satz", kF6, 7),
    R(u"EvaluationPageLabels", u"8", u"Letzter Satz", kF6, 8),
    R(u"EvaluationPageLabels", u"9", u"Satz suchen", kF6, 9),
    R(u"EvaluationPageLabels", u"10", u"Excel/ASCII E&xport", kF6, 10),
    B(u"EvaluationPageLabels", u"14", u"* korrigierte Datensätze, Anzahl:", kF6Corrected),
    R(u"EvaluationPageLabels", u"24", u"Anzahl der Zyklen: ", kF6, 24, AppendColonSpace),
    R(u"EvaluationPageLabels", u"38", u"Auswahl", kF6, 38),
    R(u"EvaluationPageLabels", u"39", u"Vergleich", kF6, 39),
    R(u"EvaluationPageLabels", u"40", u"Auswertung", kF6, 40),
    R(u"EvaluationPageLabels", u"41", u"Drucken", kF6, 41),
    N(u"EvaluationPageLabels", u"Options", u"Optionen"),
    Late(R(u"EvaluationPageLabels", u"ExportValues", u" &Messwertetabelle", kF6, 42), u"FormF6"),
    Late(R(u"EvaluationPageLabels", u"ExportEvaluation", u"&Auswertung", kF6, 43), u"FormF6"),
    Late(R(u"EvaluationPageLabels", u"Info", u"Info", kF6, 44), u"FormF6"),
    // The graphical evaluation and the print selection (pages 8 and 9).
    Late(R(u"GraphPageLabels", u"1", u"Messgerät - Auswertung grafisch", kF8, 1), u"FormF8"),
    Late(R(u"GraphPageLabels", u"2", u"Diagramm", kF8, 2), u"FormF8"),
    Late(R(u"GraphPageLabels", u"3", u"Zoom rückgängig", kF8, 3), u"FormF8"),
    Late(R(u"GraphPageLabels", u"4", u"Zoom wiederherstellen", kF8, 4), u"FormF8"),
    Late(R(u"GraphPageLabels", u"5", u"Neu zeichnen", kF8, 5), u"FormF8"),
    Late(R(u"GraphPageLabels", u"6", u"Zoom an Diagramm anpassen", kF8, 6), u"FormF8"),
    Late(R(u"GraphPageLabels", u"7", u"Tabelle ein-/ausblenden", kF8, 7), u"FormF8"),
    Late(R(u"GraphPageLabels", u"8", u"Informationen zum Diagramm", kF8, 8), u"FormF8"),
    // The values at the cursor.
    Late(R(u"CursorValueLabels", u"1", u"Tabelle", kH17, 1), u"FormH17"),
    Late(R(u"PrintPageLabels", u"1", u"Messgerät - Auswertung drucken", kF9, 1), u"FormF9"),
    Late(R(u"PrintPageLabels", u"2", u"&Drucken", kF9, 2), u"FormF9"),
    Late(R(u"PrintPageLabels", u"3", u"Drucker &einrichten", kF9, 3), u"FormF9"),
    Late(R(u"PrintPageLabels", u"4", u"Drucker:", kF9, 4, AppendColon), u"FormF9"),
    Late(R(u"PrintPageLabels", u"5", u"Übersicht/Auswertung", kF9, 5), u"FormF9"),
    Late(R(u"PrintPageLabels", u"6", u"Diagramme", kF9, 6), u"FormF9"),
    Late(R(u"PrintPageLabels", u"7", u"Datensätze in den Tabellen:", kF9, 7, AppendColon), u"FormF9"),
    Late(R(u"PrintPageLabels", u"8", u"Alle Datensätze", kF9, 8), u"FormF9"),

    R(u"ExtremeHeadings", u"0", u"Extremwerte", kF6, 3),
    C(u"ExtremeHeadings", u"1", u"CommonWords", u"18"),
    C(u"ExtremeHeadings", u"2", u"CommonWords", u"19"),
    R(u"ExtremeHeadings", u"3", u"Minimum", kF6, 15),
    R(u"ExtremeHeadings", u"4", u"Maximum", kF6, 16),

    R(u"MeanHeadings", u"0", u"Satz mit dem global kleinsten/größten Zahlenwert", kF6, 18),
    R(u"MeanHeadings", u"1", u"Quadratischer Mittelwert (rms) im Zeitfenster", kF6, 19),
    R(u"MeanHeadings", u"2", u"Arithmetischer Mittelwert (avg) im Zeitfenster", kF6, 20),

    R(u"EnergyHeadings", u"0", u"Energieangaben", kF6, 4),
    C(u"EnergyHeadings", u"1", u"CommonWords", u"18"),
    R(u"EnergyHeadings", u"2", u"(+)", kF6, 21),
    R(u"EnergyHeadings", u"3", u"(-)", kF6, 22),
    R(u"EnergyHeadings", u"4", u"Gesamt", kF6, 23),

    R(u"CycleEnergyHeadings", u"0", u"Energie für 1 Messzyklus", kF6, 25),
    R(u"CycleEnergyHeadings", u"1", u"Energiekosten für 1 Messzyklus", kF6, 26),
    R(u"CycleEnergyHeadings", u"2", u"Energie für # Messzyklen", kF6, 27),
    R(u"CycleEnergyHeadings", u"3", u"Energiekosten für # Messzyklen", kF6, 28),

    R(u"CostHeadings", u"0", u"Kosten", kF6, 29),
    R(u"CostHeadings", u"1", u"Vergütung", kF6, 30),
    C(u"CostHeadings", u"2", u"EnergyHeadings", u"4"),

    R(u"TariffLabels", u"0", u"Verbrauch", kH10, 3),
    R(u"TariffLabels", u"1", u"Lieferung", kH10, 4),

    R(u"UtilisationHeadings", u"0", u"ASM - Auslastung", kF6, 5),
    C(u"UtilisationHeadings", u"1", u"CommonWords", u"18"),
    C(u"UtilisationHeadings", u"2", u"ExtremeHeadings", u"4"),
    R(u"UtilisationHeadings", u"3", u"Relativ", kF6, 31),
    C(u"UtilisationHeadings", u"4", u"CommonWords", u"19"),
    R(u"UtilisationHeadings", u"5", u"Eignung (S1-Betrieb)", kF6, 32),
    N(u"UtilisationHeadings", u"6", u"Eignung"),

    R(u"TorqueHeadings", u"0", u"Maximal auftretendes Drehmoment", kF6, 33),
    R(u"TorqueHeadings", u"1", u"Auslastungswerte im Zeitfenster", kF6, 34),
    R(u"TorqueHeadings", u"2", u"Auslastungswerte über die gesamte Messdauer", kF6, 35),

    // Short labels of the result tables: notation, the same in every language.
    N(u"ResultLabels", u"rms", u"rms"),
    N(u"ResultLabels", u"avg", u"avg"),
    N(u"ResultLabels", u"MG", u"M/G"),
    N(u"ResultLabels", u"LC", u"L/C"),
    N(u"ResultLabels", u"Wel", u"Wel"),
    N(u"ResultLabels", u"Wq", u"Wq"),
    N(u"ResultLabels", u"Charge", u"I"),
    N(u"ResultLabels", u"Ws", u"Ws"),
    N(u"ResultLabels", u"Wmech", u"Wmech"),
    N(u"ResultLabels", u"eta", u"eta"),
    N(u"ResultLabels", u"Pth", u"Pth"),
    N(u"ResultLabels", u"Mkipp", u"M kipp"),
    N(u"ResultLabels", u"In", u"I n"),
    N(u"ResultLabels", u"Mn", u"M n"),
    N(u"ResultLabels", u"Pmechn", u"Pmech n"),
    N(u"ResultLabels", u"Pthn", u"Pth n"),

    // Messages of the export file.
    R(u"ExportTexts", u"Replaced",
      u"Einige Zeichen lassen sich in der Exportdatei nicht darstellen und wurden durch \"?\" ersetzt.",
      kDialogues, 89),
    B(u"ExportTexts", u"IsProject",
      u"Die geöffnete Projektdatei kann nicht als Exportdatei gewählt werden:\r", kExport90),
    B(u"ExportTexts", u"IsMotorDb", u"Die Motordatenbank kann nicht als Exportdatei gewählt werden:\r",
      kExport91),
    B(u"ExportTexts", u"WriteFailed", u"Die Exportdatei konnte nicht geschrieben werden:\r", kExport92),

    R(u"MachineTexts", u"3", u"Bemessungsdaten", kF10, 3),
    R(u"MachineTexts", u"4", u"Leerlaufdaten", kF10, 4),
    R(u"MachineTexts", u"6", u"Polpaare", kF10, 6),
    R(u"MachineTexts", u"16", u"Bemerkungen/Hersteller", kF10, 16),
    Late(R(u"MachineTexts", u"24", u"Leerlaufdaten ermitteln", kF10, 24), u"FormF10"),
    R(u"MachineTexts", u"41", u"Berechnungsmethode", kF10, 41),

    R(u"MachineParamLabels", u"0", u"Kenngrößen", kF10, 5),
    R(u"MachineParamLabels", u"1", u"Schaltungsart", kF10, 7),
    R(u"MachineParamLabels", u"2", u"Ständerwiderstand", kF10, 8),
    R(u"MachineParamLabels", u"3", u"Kipp-/Nennmoment", kF10, 9),
    R(u"MachineParamLabels", u"4", u"Erwärmungszeitkonstante", kF10, 10),
    R(u"MachineParamLabels", u"5", u"Wärmebeständigkeitsklasse", kF10, 11),
    R(u"MachineParamLabels", u"6", u"Gewicht", kF10, 12),
    R(u"MachineParamLabels", u"7", u"Reibmoment gegen Null setzen", kF10, 15),

    // Captions of the machine data page (FORMF10 entry numbers; the others
    // keep their German text).
    R(u"MachinePageLabels", u"1", u"Motor/Generator - Datenbank", kF10, 1),
    R(u"MachinePageLabels", u"2", u"Auswahl", kF10, 2),
    R(u"MachinePageLabels", u"13", u"Inneres Reibmoment", kF10, 13),
    R(u"MachinePageLabels", u"14", u"gegen Null setzen", kF10, 14),
    R(u"MachinePageLabels", u"17", u"Bemerkungen:", kF10, 17, AppendColon),
    R(u"MachinePageLabels", u"18", u"S1-Betrieb", kF10, 18),
    R(u"MachinePageLabels", u"19", u"bekannt", kF10, 19),
    R(u"MachinePageLabels", u"20", u"Motor", kF10, 20),
    R(u"MachinePageLabels", u"21", u"Generator", kF10, 21),
    R(u"MachinePageLabels", u"22", u"Über Schnittstelle ermitteln", kF10, 22),
    R(u"MachinePageLabels", u"23", u"Info...", kF10, 23),
    R(u"MachinePageLabels", u"27", u"Messgerät", kF10, 27),
    R(u"MachinePageLabels", u"28", u"Einstellungen", kF10, 28),
    R(u"MachinePageLabels", u"29", u"Messwandler", kF10, 29),
    R(u"MachinePageLabels", u"30", u"Status:", kF10, 30, AppendColon),
    // Design captions of buttons whose common word a language file may leave out.
    Late(R(u"MachinePageLabels", u"Search", u"Suchen...", kF10, 44), u"FormF10"),
    Late(R(u"MachinePageLabels", u"Edit", u"Bearbeiten", kF10, 45), u"FormF10"),
    Late(R(u"MachinePageLabels", u"Delete", u"Löschen", kF10, 46), u"FormF10"),
    N(u"MachinePageLabels", u"Accept", u"Übernehmen"),
    Late(R(u"MachinePageLabels", u"Setup", u"Selbstdiagnose", kF10, 47), u"FormF10"),
    N(u"MachinePageLabels", u"Software", u"Software"),
    N(u"MachinePageLabels", u"Hardware", u"Hardware"),
    Late(R(u"MachinePageLabels", u"InfoTip", u"Berechnete Modellwerte der Maschine", kF10, 48), u"FormF10"),
    N(u"MachinePageLabels", u"Rated0", u"Pmech [kW]:"),
    N(u"MachinePageLabels", u"Rated1", u"U [V]:"),
    N(u"MachinePageLabels", u"Rated2", u"f [Hz]:"),
    N(u"MachinePageLabels", u"Rated3", u"n [rpm]:"),
    N(u"MachinePageLabels", u"Rated4", u"I [A]:"),
    N(u"MachinePageLabels", u"Rated5", u"cosphi:"),
    N(u"MachinePageLabels", u"NoLoad0", u"Po [kW]:"),
    N(u"MachinePageLabels", u"NoLoad1", u"Uo [V]:"),
    N(u"MachinePageLabels", u"NoLoad2", u"Io [A]:"),
    N(u"MachinePageLabels", u"NoLoad3", u"fo [Hz]:"),
    N(u"MachinePageLabels", u"Rs", u"R [Ohm]:"),
    N(u"MachinePageLabels", u"Breakdown", u"Mmax/Mn:"),
    N(u"MachinePageLabels", u"Thermal", u"Tth [min]:"),
    N(u"MachinePageLabels", u"Mass", u"m [kg]:"),

    R(u"ConnectionNames", u"0", u"Stern", kF10, 25),
    R(u"ConnectionNames", u"1", u"Dreieck", kF10, 26),

    R(u"QualityLabels", u"0", u"-", kF10, 34),
    R(u"QualityLabels", u"1", u"gut", kF10, 31),
    R(u"QualityLabels", u"2", u"mittel", kF10, 32),
    R(u"QualityLabels", u"3", u"schlecht", kF10, 33),

    R(u"TypePlateLabels", u"0", u"Typ: ", kF10, 36, AppendColonSpace),
    R(u"TypePlateLabels", u"1", u"IP:", kF10, 37, AppendColonSpace),
    R(u"TypePlateLabels", u"2", u"Länge:", kF10, 38, AppendColonSpace),
    R(u"TypePlateLabels", u"3", u"Achshöhe:", kF10, 39, AppendColonSpace),
    R(u"TypePlateLabels", u"4", u"Gesamthöhe:", kF10, 40, AppendColonSpace),

    B(u"MethodNames", u"0", u"Raumvektor (V)", kMethodV),
    B(u"MethodNames", u"1", u"Leistungsbilanz (P)", kMethodP),

    R(u"PrintTexts", u"1", u"Drucken", kPrintExport, 1),
    R(u"PrintTexts", u"2", u"Gedruckt am:", kPrintExport, 2, AppendColonSpace),
    R(u"PrintTexts", u"3", u"Projektauswertung", kPrintExport, 3),
    R(u"PrintTexts", u"6", u"Projektübersicht", kPrintExport, 6),
    R(u"PrintTexts", u"8", u"Messung", kPrintExport, 8),
    R(u"PrintTexts", u"9", u"Netzkonfiguration: ", kPrintExport, 9, AppendColonSpace),
    R(u"PrintTexts", u"10", u"Anzahl der Datensätze:", kPrintExport, 10, AppendColon),
    R(u"PrintTexts", u"11", u"Asynchronmaschine", kPrintExport, 11),
    B(u"PrintTexts", u"12", u"(keine Maschine gewählt)", kPrint12),
    R(u"PrintTexts", u"13", u"Messtabelle", kPrintExport, 13),
    B(u"PrintTexts", u"14", u"Messtabelle (ASM-Werte)", kPrint14),
    R(u"PrintTexts", u"15", u"Legende", kPrintExport, 15),
    R(u"PrintTexts", u"16", u"Graph", kPrintExport, 16),
    R(u"PrintTexts", u"17", u"Skalenendwert", kPrintExport, 17),
    R(u"PrintTexts", u"18", u"Information", kPrintExport, 18),
    R(u"PrintTexts", u"19", u"Seiten", kPrintExport, 19),
    R(u"PrintTexts", u"20", u"Übersicht", kPrintExport, 20),
    R(u"PrintTexts", u"21", u"Simulation", kPrintExport, 21),
    R(u"PrintTexts", u"26", u"Diagramme drucken", kPrintExport, 26),
    R(u"PrintTexts", u"27", u"Gesamtdiagramm", kPrintExport, 27),
    R(u"PrintTexts", u"28", u"Einzeldiagramm", kPrintExport, 28),

    R(u"ReportKinds", u"0", u"Messung elektrischer Größen", kPrintExport, 4),
    R(u"ReportKinds", u"1", u"ASM-Messung", kPrintExport, 5),

    R(u"PhaseHeadings", u"0", u"Gesamtwerte", kPrintExport, 22),
    R(u"PhaseHeadings", u"1", u"Phase 1", kPrintExport, 23),
    R(u"PhaseHeadings", u"2", u"Phase 2", kPrintExport, 24),
    R(u"PhaseHeadings", u"3", u"Phase 3", kPrintExport, 25),

    R(u"MessageTitles", u"11", u"Fehlermeldung", kDialogues, 11),
    R(u"MessageTitles", u"15", u"Aktuelles Projekt sichern", kDialogues, 15),
    R(u"MessageTitles", u"16", u"Achtung", kDialogues, 16),
    R(u"MessageTitles", u"17", u"Information", kDialogues, 17),

    R(u"FileMessages", u"3", u"Kann Datei nicht öffnen!", kDialogues, 3),
    R(u"FileMessages", u"4", u"Kann Datei nicht schreiben!", kDialogues, 4),
    R(u"FileMessages", u"5", u"Kann Datei nicht lesen!", kDialogues, 5),
    R(u"FileMessages", u"6", u"Kann Datei nicht schließen!", kDialogues, 6),
    R(u"FileMessages", u"7", u"Kann Datei nicht bearbeiten!", kDialogues, 7),
    R(u"FileMessages", u"8", u"Ungültiges Dateiformat:", kDialogues, 8, AppendColon),
    R(u"FileMessages", u"9", u"Konnte Pfad/Datei nicht finden: ", kDialogues, 9, AppendColonSpace),
    R(u"FileMessages", u"10", u"Keine Datei ausgewählt!", kDialogues, 10),
    // F1 and "? / Nachschlagen" when the manual cannot be shown (%1 its path).
    R(u"FileMessages", u"ManualMissing", u"Das Handbuch konnte nicht angezeigt werden: Die Datei fehlt.\r\n%1",
      kDialogues, 178),
    R(u"FileMessages", u"ManualNotShown",
      u"Das Handbuch konnte nicht angezeigt werden: Es ist kein Programm für PDF-Dateien eingerichtet. Die "
      u"Datei lässt sich von Hand öffnen:\r\n%1",
      kDialogues, 179),

    // The database engine's common failures, as the reason of a file message.
    R(u"DbErrorTexts", u"0",
      u"Die Datei kann nicht geöffnet oder angelegt werden; der Ordner fehlt oder ist nicht beschreibbar.",
      kDialogues, 77),
    R(u"DbErrorTexts", u"1", u"Die Datei ist schreibgeschützt.", kDialogues, 78),
    R(u"DbErrorTexts", u"2", u"Die Datei ist durch ein anderes Programm gesperrt.", kDialogues, 79),
    R(u"DbErrorTexts", u"3", u"Der Datenträger ist voll.", kDialogues, 80),
    R(u"DbErrorTexts", u"4", u"Die Datei ist keine Datenbank.", kDialogues, 81),
    R(u"DbErrorTexts", u"5", u"Beim Lesen oder Schreiben des Datenträgers ist ein Fehler aufgetreten.",
      kDialogues, 163),
    R(u"DbErrorTexts", u"6", u"Ein Datensatz mit diesem Schlüssel (%1) ist bereits gespeichert.", kDialogues, 164),
    // Why a copy of a project file failed.
    R(u"FileCopyTexts", u"0", u"Die Quelldatei kann nicht gelesen werden.", kDialogues, 82),
    R(u"FileCopyTexts", u"1", u"Im Zielordner kann keine Datei angelegt werden.", kDialogues, 83),
    R(u"FileCopyTexts", u"2", u"Die Kopie kann nicht vollständig geschrieben werden; ist der Datenträger voll?",
      kDialogues, 84),
    R(u"FileCopyTexts", u"3", u"Quelle und Ziel sind dieselbe Datei.", kDialogues, 85),
    R(u"FileCopyTexts", u"4", u"Die fertige Kopie kann nicht an die Stelle der Zieldatei treten.", kDialogues, 86),
    R(u"RecentFileMessages", u"0", u"Der Eintrag wird aus der Liste der zuletzt verwendeten Dateien entfernt.",
      kDialogues, 87),
    R(u"SetValueMessages", u"0", u"Der Wert der Spalte \"%1\" ist keine endliche Zahl", kDialogues, 88),
    // The evaluation names the first set and column whose value it cannot
    // take (%1 the set, %2 the column).
    R(u"SetValueMessages", u"Evaluation",
      u"Satz %1, Spalte \"%2\": Der Wert ist keine endliche Zahl oder zu groß für die Auswertung. Werte "
      u"und Ergebnisse, die keine Zahl sind, werden als \"-\" gezeigt.",
      kDialogues, 169),

    // The store's reasons inside its file messages (%1 a key or column name).
    R(u"StoreMessages", u"NotOpen", u"Die Projektdatenbank ist nicht geöffnet.", kDialogues, 107),
    R(u"StoreMessages", u"KeyNull", u"Unzulässige Verwendung von Null (Schlüssel \"%1\")", kDialogues, 108),
    R(u"StoreMessages", u"KeyType", u"Typen unverträglich (Schlüssel \"%1\")", kDialogues, 109),
    R(u"StoreMessages", u"KeyOverflow", u"Überlauf (Schlüssel \"%1\")", kDialogues, 110),
    R(u"StoreMessages", u"NotOpenForAppend", u"Die Wertetabellen sind nicht zum Anfügen geöffnet", kDialogues, 111),
    R(u"StoreMessages", u"IndexRange", u"Index außerhalb des gültigen Bereichs", kDialogues, 112),
    R(u"StoreMessages", u"ColumnEmpty", u"Die Spalte \"%1\" enthält keinen Wert", kDialogues, 113),
    R(u"StoreMessages", u"ColumnMissing", u"Die Spalte \"%1\" ist nicht vorhanden", kDialogues, 114),
    R(u"StoreMessages", u"NoCurrentRow", u"Kein aktueller Datensatz", kDialogues, 115),
    R(u"StoreMessages", u"ColumnType", u"Typen unverträglich (Spalte \"%1\")", kDialogues, 116),
    R(u"StoreMessages", u"ColumnOverflow", u"Überlauf (Spalte \"%1\")", kDialogues, 117),
    R(u"StoreMessages", u"KeyNotFinite", u"Der Wert ist keine endliche Zahl (Schlüssel \"%1\")", kDialogues, 157),
    // Opening a project whose interval keys cannot be used (%1 the file, %2
    // the keys in quotes).
    R(u"StoreMessages", u"KeyDefault",
      u"Die Projektdatei \"%1\" enthält für %2 einen Wert, der 0, negativ oder keine endliche Zahl ist; an "
      u"seine Stelle tritt der Vorgabewert.",
      kDialogues, 170),
    R(u"StoreMessages", u"FurtherFailures", u"Weitere Fehler bei anderen Datensätzen: %1 (nicht einzeln gemeldet).",
      kDialogues, 162),

    // A change of the per-user settings that cannot be written (%1 the
    // settings file, %2 why, one of the File... reasons below).
    R(u"SettingsMessages", u"CannotWrite",
      u"Die Einstellungsdatei \"%1\" kann nicht geschrieben werden: %2 Geänderte Einstellungen gelten nur bis "
      u"zum Ende des Programms.",
      kDialogues, 177),
    // The settings file (%1) is no plain file and is not read.
    R(u"SettingsMessages", u"CannotRead",
      u"Die Einstellungsdatei \"%1\" ist keine gewöhnliche Datei und wird weder gelesen noch ersetzt. Es gelten "
      u"die voreingestellten Werte; geänderte Einstellungen gelten nur bis zum Ende des Programms.",
      kDialogues, 181),

    // The platform's reasons (database engine, serial port), keyed by the
    // name of their id in platform/PlatformTexts.h.
    R(u"PlatformTexts", u"DbNotANumber", u"Der Wert \"%1\" ist keine Zahl.", kDialogues, 118),
    R(u"PlatformTexts", u"DbNotFinite", u"Der Wert ist keine endliche Zahl", kDialogues, 119),
    R(u"PlatformTexts", u"DbTextTooLong", u"Der Text ist zu lang (%1 Zeichen, höchstens %2 erlaubt).", kDialogues,
      120),
    R(u"PlatformTexts", u"DbNotWholeNumber", u"Der Wert %1 liegt außerhalb des Bereichs einer ganzen Zahl.",
      kDialogues, 121),
    R(u"PlatformTexts", u"DbNotByte", u"Der Wert %1 liegt außerhalb des Bereichs 0 bis 255.", kDialogues, 122),
    R(u"PlatformTexts", u"DbNotADate", u"Der Wert \"%1\" ist kein Datum.", kDialogues, 123),
    R(u"PlatformTexts", u"DbParameterCount", u"Die Anweisung erwartet %1 Werte, erhalten %2.", kDialogues, 124),
    R(u"PlatformTexts", u"DbFileExists", u"Die Datei \"%1\" ist bereits vorhanden.", kDialogues, 125),
    R(u"PlatformTexts", u"DbFileMissing", u"Die Datei \"%1\" ist nicht vorhanden.", kDialogues, 126),
    R(u"PlatformTexts", u"DbNotOpen", u"Die Datenbank ist nicht geöffnet.", kDialogues, 127),
    R(u"PlatformTexts", u"DbEmptyStatement", u"Leere Anweisung.", kDialogues, 128),
    R(u"PlatformTexts", u"DbOneStatementOnly", u"Nur eine Anweisung ist erlaubt.", kDialogues, 129),
    R(u"PlatformTexts", u"DbNoValues", u"Keine Werte für Tabelle \"%1\".", kDialogues, 130),
    R(u"PlatformTexts", u"DbNoTable", u"Die Tabelle \"%1\" ist nicht vorhanden.", kDialogues, 131),
    R(u"PlatformTexts", u"DbNoColumn", u"Die Spalte \"%1\" ist in Tabelle \"%2\" nicht vorhanden.", kDialogues,
      132),
    R(u"PlatformTexts", u"DbNoRow", u"Kein Datensatz mit %1 = %2 in Tabelle \"%3\".", kDialogues, 133),
    R(u"PlatformTexts", u"DbNoColumns", u"Die Abfrage liefert keine Spalten.", kDialogues, 134),
    R(u"PlatformTexts", u"DbTransactionRunning", u"Eine Transaktion läuft bereits.", kDialogues, 135),
    R(u"PlatformTexts", u"PortNotFound",
      u"Serielle Schnittstelle %1 nicht gefunden (Gerät nicht vorhanden). Bitte im Feld \"Gerät\" neben der Schnittstellennummer die "
      u"Schnittstelle wählen, an der das Messgerät angeschlossen ist.",
      kDialogues, 136),
    R(u"PlatformTexts", u"PortNoPermission",
      u"Keine Berechtigung für die serielle Schnittstelle %1: der Benutzer braucht Lese- und "
      u"Schreibzugriff auf das serielle Gerät, dazu muss er der Gruppe \"%2\" angehören, der das Gerät "
      u"gehört (danach neu anmelden). Oder im Feld \"Gerät\" neben der Schnittstellennummer eine andere Schnittstelle wählen.",
      kDialogues, 137),
    R(u"PlatformTexts", u"PortInUse",
      u"Serielle Schnittstelle %1 ist belegt (von einem anderen Programm geöffnet). Bitte das andere "
      u"Programm beenden oder im Feld \"Gerät\" neben der Schnittstellennummer eine andere Schnittstelle wählen.",
      kDialogues, 138),
    R(u"PlatformTexts", u"PortCannotOpen",
      u"Kann serielle Schnittstelle %1 nicht öffnen (%2). Bitte im Feld \"Gerät\" neben der Schnittstellennummer eine andere Schnittstelle wählen.",
      kDialogues, 139),
    R(u"PlatformTexts", u"PortBadSettings", u"Ungültige Einstellung der seriellen Schnittstelle: \"%1\"",
      kDialogues, 140),
    R(u"PlatformTexts", u"PortSettingRefused",
      u"Die serielle Schnittstelle %1 lässt die Einstellung \"%2\" nicht zu (%3): %4", kDialogues, 141),
    R(u"PlatformTexts", u"PortBaudRate", u"Baudrate", kDialogues, 142),
    R(u"PlatformTexts", u"PortDataBits", u"Datenbits", kDialogues, 143),
    R(u"PlatformTexts", u"PortParity", u"Parität", kDialogues, 144),
    R(u"PlatformTexts", u"PortStopBits", u"Stoppbits", kDialogues, 145),
    R(u"PlatformTexts", u"PortHandshake", u"Handshake", kDialogues, 146),
    R(u"PlatformTexts", u"PortAlreadyOpen", u"Serielle Schnittstelle %1 ist bereits geöffnet.", kDialogues, 147),
    R(u"PlatformTexts", u"PortBadNumber", u"Ungültige Schnittstellennummer COM%1.", kDialogues, 148),
    R(u"PlatformTexts", u"PortModemLines",
      u"Die serielle Schnittstelle %1 lässt die Steuerleitungen DTR/RTS nicht setzen: %2", kDialogues, 149),
    R(u"PlatformTexts", u"PortClosed", u"Die serielle Schnittstelle ist nicht geöffnet.", kDialogues, 150),
    R(u"PlatformTexts", u"PortCannotWrite", u"Kann nicht auf %1 schreiben: %2", kDialogues, 151),
    R(u"PlatformTexts", u"PrinterPdf", u"PDF-Datei", kDialogues, 154),
    R(u"PlatformTexts", u"PrintFileCannotWrite", u"Die Datei \"%1\" kann nicht geschrieben werden: %2",
      kDialogues, 155),
    R(u"PlatformTexts", u"PrinterCannotPrint", u"Auf dem Drucker \"%1\" kann nicht gedruckt werden.",
      kDialogues, 156),
    R(u"PlatformTexts", u"FileDiskFull", u"Der Datenträger ist voll.", kDialogues, 165),
    R(u"PlatformTexts", u"FileReadOnly", u"Die Datei ist schreibgeschützt.", kDialogues, 166),
    R(u"PlatformTexts", u"FileNoFolder", u"Der Ordner fehlt oder ist nicht beschreibbar.", kDialogues, 167),
    R(u"PlatformTexts", u"FileWriteFailed", u"Beim Schreiben der Datei ist ein Fehler aufgetreten.", kDialogues,
      168),
    R(u"PlatformTexts", u"FileNotUsersOwn",
      u"Das Programm ersetzt nur eine gewöhnliche Datei des Benutzers, der es ausführt, und legt eine neue Datei "
      u"nur in einem Ordner dieses Benutzers an.",
      kDialogues, 182),
    R(u"PlatformTexts", u"DbHeldByOwnWrite",
      u"Das Programm schreibt die Datei gerade selbst auf den Datenträger.", kDialogues, 183),

    R(u"QueryMessages", u"12", u"Möchten Sie Änderungen am aktuellen Projekt speichern?", kDialogues, 12),
    B(u"QueryMessages", u"13", u"Datei wirklich löschen?\r", kQuery13),
    B(u"QueryMessages", u"14", u"Überschreiben der Datei\r", kQuery14),
    R(u"QueryMessages", u"58",
      u"Die Änderung der Sprache tritt erst beim nächsten Programmstart in Kraft.\r"
      u"Möchten Sie jetzt einen Neustart von KORVELTA durchführen?",
      kDialogues, 58),
    R(u"QueryMessages", u"71", u"Sollen die bereits aufgezeichneten Messwerte wirklich gelöscht werden?",
      kDialogues, 71),
    R(u"QueryMessages", u"72",
      u"Durch diese Änderung werden die bereits aufgezeichneten Messwerte gelöscht.\rFortfahren?",
      kDialogues, 72),

    R(u"RangeMessage", u"18", u"Der eingegebene Wert muss sich\rzwischen # und # befinden.", kDialogues, 18),

    B(u"DeviceMessages", u"19", u"Unbekanntes Messgerät: \r\n", kDevice19),
    R(u"DeviceMessages", u"19b", u"Unbekanntes Messgerät", kDialogues, 19),
    R(u"DeviceMessages", u"20", DEVICE_TIMEOUT, kDialogues, 20),
    R(u"DeviceMessages", u"21", u"Kann eingestelltes Messgerät nicht finden!", kDialogues, 21),
    R(u"DeviceMessages", u"22", u"Unbekanntes Gerätekommando: ", kDialogues, 22, AppendColonSpace),
    B(u"DeviceMessages", u"23",
      DEVICE_TIMEOUT u"\r\nKeine unötigen oder zeitkritischen Programme starten!\r"
                    u"# von # Zeichen empfangen.",
      kDevice23),
    R(u"DeviceMessages", u"24",
      u"Bitte überprüfen Sie ob das Gerät richtig angeschlossen, eingeschalten und die richtige "
      u"MODBUS Adresse gewählt ist.",
      kDialogues, 24),
    R(u"DeviceMessages", u"25", u"Konnte Reset nicht durchführen!", kDialogues, 25),
    R(u"DeviceMessages", u"26", u"Konnte Messwandler vom Messgerät nicht lesen!", kDialogues, 26),
    R(u"DeviceMessages", u"27", u"Konnte Messwandler nicht in Messgerät speichern!", kDialogues, 27),
    R(u"DeviceMessages", u"28", u"Netzartschalter steht auf 1-phasig", kDialogues, 28),
    R(u"DeviceMessages", u"29", u"Netzartschalter steht auf 3-phasig", kDialogues, 29),
    R(u"DeviceMessages", u"30", u"Batterie ist leer!", kDialogues, 30),
    R(u"DeviceMessages", u"31",
      u"Gerät nicht gefunden oder Selbsttest erfolglos.\r"
      u"Bitte prüfen sie Anschluss und Zustand des Gerätes.",
      kDialogues, 31),
    B(u"DeviceMessages", u"32", u"Konnte 1Ø2W nicht konfigurieren." PASSWORD_HINT, kDevice32),
    B(u"DeviceMessages", u"33", u"Konnte 3Ø3W nicht konfigurieren." PASSWORD_HINT, kDevice33),
    B(u"DeviceMessages", u"34", u"Konnte 3Ø4W nicht konfigurieren." PASSWORD_HINT, kDevice34),
    R(u"DeviceMessages", u"36", u"Abbruch der Messung durch # ungültige\rin Folge gesendete Messwerte",
      kDialogues, 36),
    R(u"DeviceMessages", u"ModbusAddress",
      u"Ungültige MODBUS-Adresse %1 (erlaubt sind 1 bis 247).\r\n"
      u"Bitte wählen Sie eine gültige MODBUS-Adresse.",
      kDialogues, 99),
    R(u"DeviceMessages", u"DriverMissing",
      u"Der Treiber für das Messgerät \"%1\" ist in dieser Programmversion nicht verfügbar.", kDialogues, 104),
    R(u"DeviceMessages", u"Overflow", u"Überlauf", kDialogues, 105),
    R(u"DeviceMessages", u"InvalidReply",
      u"Die Antwort des Messgeräts ist fehlerhaft (Prüfsumme oder Inhalt ungültig).", kDialogues, 106),

    R(u"AsmErrorMessages", u"0", ASM_HEAD, kDialogues, 37),
    B(u"AsmErrorMessages", u"1", ASM_HEAD u"\rBitte prüfen Sie ihre Bemessungsdaten.", kAsm1),
    B(u"AsmErrorMessages", u"2", ASM_HEAD u"\rDie Angabe der Nenndrehzahl ist ungültig.", kAsm2),
    B(u"AsmErrorMessages", u"3", ASM_HEAD u"\rBitte prüfen Sie ihre Leerlaufdaten.", kAsm3),
    B(u"AsmErrorMessages", u"4",
      ASM_HEAD u"\rLeerlaufdaten überschreiten interne Toleranzen in Bezug auf die Bemessungsdaten.",
      kAsm4),
    B(u"AsmErrorMessages", u"5",
      ASM_HEAD u"\rBitte prüfen Sie die Bemessungsdaten und die Angabe der Polpaarzahl.", kAsm5),
    R(u"AsmErrorMessages", u"6",
      u"Es sind Fehler bei der Leerlaufmessung aufgetreten.\rWiederholen Sie Messung wenn möglich.",
      kDialogues, 43),
    R(u"AsmErrorMessages", u"7",
      u"Die gemessenen Werte schwankten zu stark.\rWiederholen Sie Messung wenn möglich.",
      kDialogues, 44),
    B(u"AsmErrorMessages", u"8",
      ASM_HEAD u"\rLeerlauffrequenz weicht zu stark von den Nennfrequenz ab.", kAsm8),

    R(u"MotorDbMessages", u"0",
      u"Diese ASM-Maschine ist nicht in der aktiven Datenbank verzeichnet.\r"
      u"Dadurch ist die Nutzung des aktuellen Projektes nur eingeschränkt möglich.\r"
      u"Möchten Sie die Maschine jetzt in die Datenbank aufnehmen?",
      kDialogues, 46),
    R(u"MotorDbMessages", u"1", u"Wollen Sie diesen Motor/Generator wirklich löschen?", kDialogues, 47),
    R(u"MotorDbMessages", u"2", u"Es muss mindestens eine Maschine vorhanden sein.", kDialogues, 48),
    R(u"MotorDbMessages", u"3",
      u"Es existiert bereits ein Satz mit gleichen Angaben.\r"
      u"Ändern Sie die Angabe unter Bemerkungen, um sie dennoch aufzunehmen.",
      kDialogues, 49),
    R(u"MotorDbMessages", u"NoKey",
      u"Die angezeigte Maschine ist nicht in der Motordatenbank gespeichert.\r"
      u"Nur gespeicherte Maschinen können gelöscht werden.",
      kDialogues, 98),
    R(u"MotorDbMessages", u"NoTable", u"Die Tabelle Motor fehlt in der Motordatenbank.", kDialogues, 102),
    R(u"MotorDbMessages", u"NoRowKey", u"Die Maschine hat keinen Schlüssel.", kDialogues, 103),
    R(u"MotorDbMessages", u"UnusableKeys",
      u"%1 Zeilen der Tabelle Motor haben einen Schlüssel (set_ID), den das Programm nicht verwenden kann; "
      u"sie werden nicht angezeigt.",
      kDialogues, 171),
    R(u"MotorDbMessages", u"RowMissing", u"Die Tabelle Motor enthält keine Zeile mit dem Schlüssel %1.", kDialogues,
      172),
    R(u"MotorDbMessages", u"TextTooLong",
      u"Der Text der Spalte \"%1\" ist zu lang (%2 Zeichen, höchstens %3 erlaubt).", kDialogues, 173),
    R(u"MotorDbMessages", u"ColumnMissing", u"Der Tabelle Motor fehlt die Spalte \"%1\".", kDialogues, 174),
    R(u"MotorDbMessages", u"BadValue",
      u"Die Spalte \"%1\" der Maschine \"%2\" (Schlüssel %3) enthält keinen gültigen Wert; "
      u"die Maschine wird nicht übernommen.",
      kDialogues, 176),
    R(u"MotorDbMessages", u"4",
      u"Die Bemessungsdaten sind unvollständig.\r\nMaschine ohne Bemessungsdaten übernehmen?",
      kDialogues, 50),

    R(u"MachineMessages", u"51",
      u"Die ausgewählte Datenbank ist nicht kompatibel.\rBitte wählen Sie eine andere Datei.",
      kDialogues, 51),
    R(u"MachineMessages", u"56", u"Keine Datensätze gefunden!", kDialogues, 56),
    R(u"MachineMessages", u"57", u"Bitte wählen Sie eine Maschine von der die Nenndaten bekannt sind!",
      kDialogues, 57),
    R(u"MachineMessages", u"70",
      u"Sie haben keine bzw. eine für die Messreihe ungültige Asynchron-Maschine aus der Datenbank "
      u"gewählt.",
      kDialogues, 70),

    R(u"SearchPrompts", u"0", u"Bitte Polpaarzahl eingeben", kDialogues, 52),
    R(u"SearchPrompts", u"1", u"Bitte Pmech eingeben", kDialogues, 53),
    R(u"SearchPrompts", u"2", u"Bitte U eingeben", kDialogues, 54),
    R(u"SearchPrompts", u"3", u"Bitte f eingeben", kDialogues, 55),

    R(u"ConversionMessages", u"0",
      u"Ungültige Dateiversion! Möglicherweise wurde die Datei mit dem Vorgängerprogramm erstellt.\r"
      u"Benutzen Sie hierzu die Konvertierungsfunktion im Menüpunkt 'Optionen'.",
      kDialogues, 61),
    R(u"ConversionMessages", u"1",
      u"Es handelt sich um eine gültige Datei die nicht konvertiert werden muss.", kDialogues, 62),
    R(u"ConversionMessages", u"2", u"Konvertierung erfolgreich abgeschlossen.", kDialogues, 63),
    R(u"ConversionMessages", u"3", u"Konvertierung abgebrochen.", kDialogues, 64),

    R(u"GraphHelpTexts", u"65",
      u"Linke Maustaste zum ein-/ausschalten des jeweiligen Graphen. Rechte Taste zum auswählen der "
      u"Farbe.",
      kDialogues, 65),
    R(u"GraphHelpTexts", u"66", u"Rechte Maustaste zur Veränderung der Spaltenanordnung.", kDialogues,
      66),
    R(u"GraphHelpTexts", u"67", u"Doppelklick zum Editieren", kDialogues, 67),
    Late(R(u"GraphHelpTexts", u"9",
           u"Halten Sie die linke Maustaste gedrückt und\r"
           u"ziehen Sie ein Rechteck für den gewünschten Zoombereich.\r\r"
           u"Wenn Sie Informationen zu einem bestimmten Graphen wünschen,\r"
           u"klicken Sie mit der rechten Maustaste auf diesen.",
           kF8, 9),
         u"FormF8"),

    R(u"PrintMessages", u"68", u"Drucken auf #", kDialogues, 68),
    R(u"PrintMessages", u"69", u"Kein Standarddrucker vorhanden", kDialogues, 69),
    // A print job that failed without a reason from the printer.
    R(u"PrintMessages", u"Failed", u"Der Druckauftrag ist fehlgeschlagen.", kDialogues, 153),

    R(u"ScheduleMessages", u"73",
      u"Die eingegebene Messung konnte nicht gespeichert werden.\r"
      u"Es trat ein Konflikt mit den markierten Messreihen auf (z.B. Überschneidung).",
      kDialogues, 73),
    R(u"ScheduleMessages", u"74",
      u"Beachten Sie auch, dass nur vor bzw. nach zeitlich bestimmten Messreihen Eintragung möglich "
      u"sind.",
      kDialogues, 74),
    R(u"ScheduleMessages", u"76", u"Startzeitpunkt liegt in Vergangenheit", kDialogues, 76),
    // The bound of the schedule (%1), and a repetition that would pass it
    // (%1 copies, %2 series already in the schedule).
    R(u"ScheduleMessages", u"Full", u"Die Zeitsteuerung kann höchstens %1 Messreihen aufnehmen.", kDialogues, 160),
    R(u"ScheduleMessages", u"RepeatTooLong",
      u"Die Wiederholung ergäbe %1 weitere Messreihen zu den vorhandenen %2. Es wurde keine Wiederholung "
      u"gespeichert; wählen Sie einen früheren Endzeitpunkt oder eine längere Zyklusdauer.",
      kDialogues, 161),

    R(u"OnlineTexts", u"AutoStart", u"Auto-START in: ", kDialogues, 93),
    R(u"OnlineTexts", u"ScheduledSeries", u"Geplante Messreihen", kDialogues, 94),
    R(u"OnlineTexts", u"TimedSeries", u"Zeitgesteuerte Messreihe", kDialogues, 95),
    // Page 4: caption, tabs and labels.
    Late(R(u"OnlinePageLabels", u"1", u"Messgerät - Messung Online", kF4, 1), u"FormF4"),
    Late(R(u"OnlinePageLabels", u"2", u"Einstellungen", kF4, 2), u"FormF4"),
    Late(R(u"OnlinePageLabels", u"3", u"Messwerte", kF4, 3), u"FormF4"),
    Late(R(u"OnlinePageLabels", u"4", u"ASM Datenblatt", kF4, 4), u"FormF4"),
    Late(R(u"OnlinePageLabels", u"5", u"Übersicht", kF4, 5), u"FormF4"),
    Late(R(u"OnlinePageLabels", u"6", u"Messwandler", kF4, 6), u"FormF4"),
    Late(R(u"OnlinePageLabels", u"7", u"Starttrigger", kF4, 7), u"FormF4"),
    Late(R(u"OnlinePageLabels", u"8", u"Aktuelle Messung", kF4, 8), u"FormF4"),
    Late(R(u"OnlinePageLabels", u"10", u"Messdauer:", kF4, 10, AppendColon), u"FormF4"),
    Late(R(u"OnlinePageLabels", u"11", u"Beginn der Messung:", kF4, 11, AppendColon), u"FormF4"),
    Late(R(u"OnlinePageLabels", u"12", u"Sample:", kF4, 12, AppendColon), u"FormF4"),
    Late(R(u"OnlinePageLabels", u"13", u"Geplante Messreihen", kF4, 13), u"FormF4"),
    Late(R(u"OnlinePageLabels", u"14", u"nur Anzeige:", kF4, 14), u"FormF4"),
    Late(R(u"OnlinePageLabels", u"Beep", u"Signalton:", kF4, 15), u"FormF4"),
    Late(R(u"OnlinePageLabels", u"Drop", u"Messwerte löschen", kF4, 16), u"FormF4"),

    // The value editor (page 5).
    Late(R(u"EditorPageLabels", u"1", u"Messgerät - Messwerteditor (Offline)", kF5, 1), u"FormF5"),
    Late(R(u"EditorPageLabels", u"2", u"Editor", kF5, 2), u"FormF5"),
    Late(R(u"EditorPageLabels", u"3", u"Si&mulation", kF5, 3), u"FormF5"),
    Late(R(u"EditorPageLabels", u"4", u"Erster Satz", kF5, 4), u"FormF5"),
    Late(R(u"EditorPageLabels", u"5", u"Letzter Satz", kF5, 5), u"FormF5"),
    Late(R(u"EditorPageLabels", u"6", u"Satz suchen", kF5, 6), u"FormF5"),
    Late(R(u"EditorPageLabels", u"7", u"Satz Duplizieren", kF5, 7), u"FormF5"),
    Late(R(u"EditorPageLabels", u"8", u"Satz Löschen", kF5, 8), u"FormF5"),
    Late(R(u"EditorPageLabels", u"9", u"Interpolieren", kF5, 9), u"FormF5"),
    Late(R(u"EditorPageLabels", u"10", u"Eingaben übernehmen", kF5, 10), u"FormF5"),
    // The question before the sets are laid on a new time grid (%1 seconds).
    R(u"EditorMessages", u"Resample",
      u"Die gemessenen Datensätze werden durch neu berechnete Sätze im Intervall von %1 s ersetzt "
      u"(aus den gemessenen interpoliert). Die gemessenen Sätze und ihre Zeitpunkte gehen dabei "
      u"verloren.\rSollen die Datensätze ersetzt werden?",
      kDialogues, 159),
    // Resampling found the system's temporary folder (%1) full; %2 the room
    // its copy of the sets takes there, in MB.
    R(u"EditorMessages", u"TempFolderFull",
      u"Der temporäre Ordner %1 ist voll. Das Neuberechnen der Datensätze legt dort vorübergehend eine "
      u"Kopie der Messwerte ab und braucht etwa so viel Platz wie die Wertetabellen des Projekts, rund "
      u"%2 MB. Die Datensätze sind unverändert.",
      kDialogues, 180),
    N(u"OnlineTexts", u"LiveTableHeading", u" |Sum|L1|L2|L3"),
    R(u"OnlineTexts", u"CopyFailed",
      u"Die Messreihe konnte nicht in eine eigene Projektdatei kopiert werden.\r"
      u"Die Messung wurde beendet; die Messwerte bleiben im Projekt.",
      kDialogues, 96),
    R(u"OnlineTexts", u"ClearFailed",
      u"Die Messwerte der beendeten Messreihe konnten nicht gelöscht werden.\r"
      u"Die Messung wurde beendet.",
      kDialogues, 97),

    Late(R(u"ModbusSearchTexts", u"6",
           u"Bitte wählen Sie ein Messgerät, setzen ein Suchintervall fest und drücken 'Suche starten'",
           kH5, 6),
         u"FormH5"),
    Late(R(u"ModbusSearchTexts", u"7",
           u"Bitte wählen Sie ein Messgerät, geben dessen Adresse ein und drücken 'Überprüfung'", kH5,
           7),
         u"FormH5"),
    Late(R(u"ModbusSearchTexts", u"10", u"Prüfe Adresse # ...", kH5, 10), u"FormH5"),
    Late(R(u"ModbusSearchTexts", u"11", u"Messgerät gefunden", kH5, 11), u"FormH5"),
    Late(R(u"ModbusSearchTexts", u"12", u"1. gefundene Geräteadresse ist: ", kH5, 12), u"FormH5"),
    Late(B(u"ModbusSearchTexts", u"14",
           u"Messgerät nicht gefunden!\r\nBitte versuchen Sie eine andere Adresse.", kModbus14),
         u"FormH5"),
    Late(B(u"ModbusSearchTexts", u"15",
           u"Messgerät nicht gefunden!\r\nBitte versuchen Sie ein anderes Intervall.", kModbus15),
         u"FormH5"),
    Late(R(u"ModbusSearchTexts", u"16", u"Um den Vorgang abzuschließen drücken Sie 'OK'", kH5, 16),
         u"FormH5"),
    Late(R(u"ModbusSearchTexts", u"17", u"Die Adresse darf nur zwischen 1 und 247 liegen.", kH5, 17),
         u"FormH5"),
    Late(R(u"ModbusSearchTexts", u"18", u"Das Interval darf nur zwischen 1 und 247 liegen.", kH5, 18),
         u"FormH5"),

    // Captions and tool tips of the column order, Modbus address and wiring
    // dialogs.
    Late(R(u"DialogTexts", u"ColumnOrderCaption", u"Reihenfolge ändern", kH3, 1), u"FormH3"),
    Late(R(u"DialogTexts", u"ColumnOrderTip", u"Einige Werte werden in bestimmten Tabellen nicht angezeigt.", kH3,
           2),
         u"FormH3"),
    Late(R(u"DialogTexts", u"MoveToTop", u"An den Anfang", kH3, 3), u"FormH3"),
    Late(R(u"DialogTexts", u"MoveToEnd", u"Ans Ende", kH3, 4), u"FormH3"),
    Late(R(u"DialogTexts", u"MoveUp", u"Eine Stelle nach oben", kH3, 5), u"FormH3"),
    Late(R(u"DialogTexts", u"MoveDown", u"Eine Stelle nach unten", kH3, 6), u"FormH3"),
    Late(R(u"DialogTexts", u"ModbusCaption", u"MODBUS Geräteadresse", kH5, 1), u"FormH5"),
    Late(R(u"DialogTexts", u"ModbusTabCheck", u"Manuelle Eingabe", kH5, 2), u"FormH5"),
    Late(R(u"DialogTexts", u"ModbusTabSearch", u"Automatische Suche", kH5, 3), u"FormH5"),
    Late(R(u"DialogTexts", u"ModbusCheck", u"Überprüfung", kH5, 4), u"FormH5"),
    Late(R(u"DialogTexts", u"ModbusSearch", u"Suche starten", kH5, 5), u"FormH5"),
    Late(R(u"DialogTexts", u"ModbusAddress", u"MODBUS Adresse:", kH5, 8, AppendColon), u"FormH5"),
    Late(R(u"DialogTexts", u"ModbusRange", u"Suchintervall:", kH5, 9, AppendColon), u"FormH5"),
    R(u"DialogTexts", u"ModbusSearchEnded", u"Suche bei Adresse # abgebrochen.", kDialogues, 100),
    Late(R(u"DialogTexts", u"WiringCaption", u"Schaltung", kH7, 1), u"FormH7"),

    Late(R(u"EvaluationDialogTexts", u"TimeWindowCaption", u"Dimension des Zeitfensters", kH9, 1), u"FormH9"),
    Late(R(u"EvaluationDialogTexts", u"TimeWindowWhole", u"Gesamte Messdauer", kH9, 2), u"FormH9"),
    Late(R(u"EvaluationDialogTexts", u"TimeWindowFixed", u"Manuelle Angabe:", kH9, 3, AppendColon), u"FormH9"),
    Late(R(u"EvaluationDialogTexts", u"TimeWindowThermal", u"Thermische Zeitkonstante:", kH9, 4, AppendColon),
         u"FormH9"),
    N(u"EvaluationDialogTexts", u"TimeWindowFactorUnit", u"* Tth"),
    R(u"EvaluationDialogTexts", u"OptionsCaption", u"Optionen", kH10, 1),
    R(u"EvaluationDialogTexts", u"OptionsCosts", u"Energiekosten", kH10, 2),
    // The tariff labels: the tariff names as the language file gives them, then the unit.
    Late(B(u"EvaluationDialogTexts", u"OptionsTariff0", u"Verbrauch / kWh:", kTariffKwh0), u"FormH10"),
    Late(B(u"EvaluationDialogTexts", u"OptionsTariff1", u"Lieferung / kWh:", kTariffKwh1), u"FormH10"),
    Late(B(u"EvaluationDialogTexts", u"OptionsTariff2", u"Verbrauch / kvarh:", kTariffKvarh0), u"FormH10"),
    R(u"EvaluationDialogTexts", u"OptionsOther", u"Sonstiges", kH10, 5),
    R(u"EvaluationDialogTexts", u"OptionsCurrency", u"Währung:", kH10, 6, AppendColon),
    R(u"EvaluationDialogTexts", u"OptionsCycles", u"Anzahl der Zyklen:", kH10, 7, AppendColon),
    R(u"EvaluationDialogTexts", u"OptionsCyclesRange",
      u"Ungültige Eingabe im Feld \"#\" (Optionen): die Anzahl muss eine ganze Zahl von # bis # sein. "
      u"Es wurde nichts gespeichert.",
      kDialogues, 101),
    Late(R(u"EvaluationDialogTexts", u"GoToSetCaption", u"Satz suchen", kH15, 1), u"FormH15"),
    Late(R(u"DialogTexts", u"SearchCaption", u"Datenbankeinträge suchen", kH6, 1), u"FormH6"),
    N(u"DialogTexts", u"SearchPmech", u"Pmech [kW]"),
    N(u"DialogTexts", u"SearchU", u"U [V]"),
    Late(R(u"DialogTexts", u"SearchButton", u"Suchen", kH6, 2), u"FormH6"),
    // The choice of the comparison machine (FormH12): its captions and the
    // column captions of its motor list, keyed by the table's column name.
    Late(R(u"MachineChoiceLabels", u"Caption", u"Simulation - ASM Auswahl", kH12, 1), u"FormH12"),
    Late(R(u"MachineChoiceLabels", u"Search", u"Suchen", kH12, 2), u"FormH12"),
    Late(R(u"MachineChoiceLabels", u"Comment", u"Bemerkungen", kH12, 4), u"FormH12"),
    Late(R(u"MachineChoiceColumns", u"Polpaarzahl", u"Polpaare", kH12, 3), u"FormH12"),
    N(u"MachineChoiceColumns", u"Pmech", u"Pmech [kW]"),
    N(u"MachineChoiceColumns", u"U", u"U [V]"),
    N(u"MachineChoiceColumns", u"M", u"M [Nm]"),
    N(u"MachineChoiceColumns", u"n", u"n [rpm]"),
    N(u"MachineChoiceColumns", u"I", u"I [A]"),
    N(u"MachineChoiceColumns", u"f", u"f [Hz]"),
    N(u"MachineChoiceColumns", u"cosphi", u"cos phi"),
    N(u"MachineChoiceColumns", u"eta", u"eta"),
    Late(R(u"MachineChoiceColumns", u"Hersteller", u"Hersteller / Bemerkungen", kH12, 5), u"FormH12"),
    N(u"MachineChoiceColumns", u"Po", u"Po"),
    N(u"MachineChoiceColumns", u"Uo", u"Uo"),
    N(u"MachineChoiceColumns", u"Io", u"Io"),
    N(u"MachineChoiceColumns", u"fo", u"fo"),
    Late(R(u"MachineChoiceColumns", u"Schaltungsart", u"Schaltungsart", kH12, 6), u"FormH12"),
    N(u"MachineChoiceColumns", u"Rs", u"Rs"),
    Late(R(u"MachineChoiceColumns", u"Mkipp_Mn", u"Mkipp/Mnenn", kH12, 8), u"FormH12"),
    N(u"MachineChoiceColumns", u"Tth", u"Tth"),
    N(u"MachineChoiceColumns", u"I_CL", u"I_CL"),
    // Empty in German: the list shows the column's own name.
    Late(R(u"MachineChoiceColumns", u"Masse", u"", kH12, 7), u"FormH12"),
    Late(R(u"MachineChoiceColumns", u"Mreib", u"", kH12, 9), u"FormH12"),
    N(u"MachineChoiceColumns", u"set_ID", u"set ID"),
    // The rated data above the two set grids of the simulation tab.
    N(u"SimulationTabLabels", u"Pmech", u"Pmech [kW]:"),
    N(u"SimulationTabLabels", u"n", u"n [rpm]:"),
    N(u"SimulationTabLabels", u"U", u"U [V]:"),
    N(u"SimulationTabLabels", u"I", u"I [A]:"),
    N(u"SimulationTabLabels", u"f", u"f [Hz]:"),
    N(u"SimulationTabLabels", u"cosphi", u"cos Phi:"),
    N(u"SimulationTabLabels", u"Time", u"t[s]"),
    // The machine comparison (FormH13).
    Late(R(u"MachineCompareLabels", u"Caption", u"Simulation - Maschinenvergleich", kH13, 1), u"FormH13"),
    Late(R(u"MachineCompareLabels", u"Frame", u" Mess-/Simulationsdaten ", kH13, 2), u"FormH13"),
    Late(R(u"MachineCompareLabels", u"TitleI", u"Daten von Motor/Generator I", kH13, 3), u"FormH13"),
    Late(R(u"MachineCompareLabels", u"TitleII", u"Ergebnisse für Motor/Generator II", kH13, 4), u"FormH13"),
    N(u"MachineCompareLabels", u"Pmech", u"Pmech:"),
    N(u"MachineCompareLabels", u"n", u"n:"),
    N(u"MachineCompareLabels", u"U", u"U:"),
    N(u"MachineCompareLabels", u"NoValue", u"---"),
    N(u"MachineCompareLabels", u"NoShare", u"0 %"),
    N(u"MachineCompareLabels", u"Time", u"t [s]"),
    // The simulation evaluation (FormH14).
    Late(R(u"SimEvaluationLabels", u"Caption", u"Simulation - Auswertung", kH14, 1), u"FormH14"),
    Late(R(u"SimEvaluationLabels", u"TabA", u"Energie", kH14, 2), u"FormH14"),
    Late(R(u"SimEvaluationLabels", u"TabB", u"Auslastung", kH14, 3), u"FormH14"),
    // The simulation print dialog (FormH16): the frame and the print button
    // share entry 2.
    Late(R(u"SimPrintLabels", u"1", u"Simulation - Drucken", kH16, 1), u"FormH16"),
    Late(R(u"SimPrintLabels", u"2", u" Drucken ", kH16, 2), u"FormH16"),
    Late(R(u"SimPrintLabels", u"2b", u"Drucken", kH16, 2), u"FormH16"),
    Late(R(u"SimPrintLabels", u"3", u"Datensätze Motor/Generator I drucken", kH16, 3), u"FormH16"),
    Late(R(u"SimPrintLabels", u"4", u"Datensätze Motor/Generator II drucken", kH16, 4), u"FormH16"),
    Late(R(u"SimPrintLabels", u"5", u"Datensätze:", kH16, 5, AppendColon), u"FormH16"),
    Late(R(u"SimPrintLabels", u"6", u"Alle Datensätze", kH16, 6), u"FormH16"),
    Late(R(u"SimPrintLabels", u"7", u"Drucker einrichten", kH16, 7), u"FormH16"),
    Late(R(u"SimPrintLabels", u"8", u"Drucker:", kH16, 8, AppendColon), u"FormH16"),
    Late(B(u"SimPrintLabels", u"Evaluation", u"Auswertung", kH16Evaluation), u"FormH16"),
    Late(R(u"DialogTexts", u"SwitchDbCaption", u"Motor/Generator Datenbank wechseln", kH11, 1), u"FormH11"),
    Late(R(u"DialogTexts", u"SwitchDbInUse", u"Bisher angeschlossene Datenbank", kH11, 2), u"FormH11"),
    Late(R(u"DialogTexts", u"SwitchDbNew", u"Neue Datenbank:", kH11, 3), u"FormH11"),
    Late(R(u"DialogTexts", u"SwitchDbFolders", u"Ordner", kH11, 4), u"FormH11"),
    Late(B(u"DialogTexts", u"SwitchDbFiles", u"Dateien (*.mdb)", kSwitchDbFiles), u"FormH11"),
    Late(R(u"DialogTexts", u"MachineInfoCaption", u"Motor/Generator Info", u"FORMH8", 1), u"FormH8"),
    // The machine information list: headings and the names of its values.
    Late(R(u"MachineInfoLabels", u"2", u"Nenndaten:", u"FORMH8", 2, AppendColon), u"FormH8"),
    Late(R(u"MachineInfoLabels", u"3", u"Leerlaufdaten:", u"FORMH8", 3, AppendColon), u"FormH8"),
    Late(R(u"MachineInfoLabels", u"4", u"sonstiges:", u"FORMH8", 4, AppendColon), u"FormH8"),
    Late(R(u"MachineInfoLabels", u"5", u"Nennschlupf", u"FORMH8", 5), u"FormH8"),
    Late(R(u"MachineInfoLabels", u"6", u"Kippschlupf", u"FORMH8", 6), u"FormH8"),
    Late(R(u"MachineInfoLabels", u"7", u"Kippmoment", u"FORMH8", 7), u"FormH8"),
    Late(R(u"MachineInfoLabels", u"8", u"Schlupf", u"FORMH8", 8), u"FormH8"),
    // The about box.
    Late(R(u"AboutTexts", u"1", u"Information", u"FORMH2", 1), u"FormH2"),
    Late(R(u"AboutTexts", u"2", u"KORVELTA – Messung und Auswertung elektrischer Maschinen.", u"FORMH2", 2),
         u"FormH2"),
    Late(R(u"AboutTexts", u"3", u"Dieses Programm wird ohne Gewähr bereitgestellt.", u"FORMH2", 3), u"FormH2"),
    Late(R(u"AboutTexts", u"4", u"Entwicklung", u"FORMH2", 4), u"FormH2"),
    Late(R(u"AboutTexts", u"5", u"Mitwirkende", u"FORMH2", 5), u"FormH2"),
    Late(R(u"AboutTexts", u"6", u"E-mail:", u"FORMH2", 6, AppendColon), u"FormH2"),
    Late(R(u"AboutTexts", u"7", u"Verwendete Bibliotheken: Qt # unter der GNU LGPL v3, SQLite (gemeinfrei).",
           u"FORMH2", 7),
         u"FormH2"),
    // The English notice of the box beside the German one.
    N(u"AboutTexts", u"NoticeEn", u"This program is provided without warranty."),
    N(u"AboutTexts", u"LibrariesEn", u"Libraries used: Qt # under the GNU LGPL v3, SQLite (public domain)."),
};

// Ties each menu object, by name, to a number and its German caption. The numbers run without a
// gap from 2 to 30 and agree with the MAIN entries and the keys of the group MenuCaptions in
// kRows. The captions stand in both tables, so a change to one, including the place of its "&",
// has to be made in the other too. The names are plain char texts and have to match the menu
// objects letter for letter, as in "mnuoptions", which has a small o.
constexpr MenuCaptionRow kMenus[] = {
    {2, "mnuFile", u"&Datei"},
    {3, "mnuNew", u"&Neu"},
    {4, "mnuOpen", u"Ö&ffnen"},
    {5, "mnuSave", u"&Speichern"},
    {6, "mnuSaveAs", u"Speichern &unter"},
    {7, "mnuClose", u"S&chließen"},
    {8, "mnuPrint", u"&Drucken"},
    {9, "mnuDelete", u"&Löschen"},
    {10, "mnuEnd", u"&Beenden"},
    {11, "mnuProjectData", u"&Projekt"},
    {12, "mnuGeneralData", u"Allgemeine &Daten"},
    {13, "mnuConfiguration", u"Netz - &Konfiguration"},
    {14, "mnuEngine", u"Motor/&Generator"},
    {15, "mnuDatabase", u"Daten&bank"},
    {16, "mnuDevice", u"&Messen/Auswerten"},
    {17, "mnuDeviceConf", u"&Konfiguration"},
    {18, "mnuOnlineDevice", u"Messen über &Schnittstelle"},
    {19, "mnuOfflineDevice", u"Messwert&editor"},
    {20, "mnuResTable", u"Auswertung &tabellarisch"},
    {21, "mnuResGraph", u"Auswertung &grafisch"},
    {22, "mnuResPrint", u"Auswertung &drucken"},
    {23, "mnuoptions", u"&Optionen"},
    {24, "mnuModbus", u"&MODBUS Adresse..."},
    {25, "mnuDatabaseOpt", u"&Datenbank..."},
    {26, "mnuConvert", u"&Dateikonvertierung..."},
    {27, "mnuLang", u"&Sprache"},
    {28, "mnuHelp", u"&?"},
    {29, "mnuBook", u"N&achschlagen"},
    {30, "mnuInfo", u"I&nfo"},
};

}  // namespace

// Hands out a view and not a copy. The array has static storage, so the span and the pointers
// inside the rows stay valid for the whole run and may be kept. Its length comes from the array
// type, so a new row needs no count to be adjusted. The table itself is local to this source
// through the unnamed namespace, and the rows arrive in the order written, with Late and Copy rows
// among the others for the caller to tell apart.
std::span<const DefaultTextRow> DefaultTextRows() { return kRows; }

// A view of the static menu table under the same terms as DefaultTextRows: nothing is copied and
// the rows are read-only. The position in the span is not the menu number, since the first row has
// number 2; use the number stored in the row and not the index.
std::span<const MenuCaptionRow> MenuCaptionRows() { return kMenus; }
