#pragma once
// Language files: "*.lng" files in the folder LANGUAGES of the program folder
// replace the German texts of the text table, the main window's menu captions
// and the captions of the pages and dialogs. The built-in German is called
// "standard". A change of language takes effect at the next start.
//
// File format (Windows-1252 text, lines ending with CR, CR LF or LF):
//   lang=<caption of the language menu item>
//   [SECTION]            name between "[" and the first "]"
//   size=N               N entries follow (0..32767)
//     1 text             number in the first three characters, one further
//   ; comment            character, the text from the fifth; "~~" is a line
//     2 text             break. Inside a section only the next entry or a
//                        comment may follow; outside, other lines are ignored.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <map>
#include <optional>

// The outcome of reading a language file.
struct LangParseResult {
  bool ok = false;
  int errorLine = 0;  // 1-based line of the first fault (0: none, or a read error)
  // Known section name -> entries; index 0 stays empty, index k is entry k.
  std::map<QString, QStringList> sections;
};

// The largest language file read; a real one holds tens of kilobytes, and a
// larger file is refused like an unreadable one before it fills the memory.
constexpr qint64 kLanguageFileMaxBytes = 4 * 1024 * 1024;

// Reads the text of a language file (already decoded) by the format above.
LangParseResult ParseLanguageText(const QString& text);
// The same for the bytes of a file (Windows-1252).
LangParseResult ParseLanguageBytes(const QByteArray& bytes);

// The section names the program reads; sections of other names are dropped.
bool IsKnownLanguageSection(QStringView name);

// The start-up steps: the German texts, the language menu from the files in
// LANGUAGES and, when a language file is chosen, its texts.
void InitLanguage();
void ScanLanguageFiles();
void LoadLanguageFile();
void ApplyMainTexts();
void ApplyGlobalTexts();
void ApplyDialogTexts();

// True when a language file is in use (LanguageFile is not "standard").
bool LanguageFileInUse();
// Entry n of a section of the loaded language file; nullopt when the section
// is missing or shorter than n, or when no language file is in use.
std::optional<QString> LangSectionEntry(QStringView section, int entry);

// The caption translation of a window, run when it loads, before its
// captions are set: the text-table entries of that window are replaced from
// its section. Nothing happens under the German "standard".
void TranslateForm(QStringView form);
inline void TranslateFormF1() { TranslateForm(u"FormF1"); }
inline void TranslateFormF2() { TranslateForm(u"FormF2"); }
inline void TranslateFormF3() { TranslateForm(u"FormF3"); }
inline void TranslateFormF4() { TranslateForm(u"FormF4"); }
inline void TranslateFormF5() { TranslateForm(u"FormF5"); }
inline void TranslateFormF6() { TranslateForm(u"FormF6"); }
inline void TranslateFormF8() { TranslateForm(u"FormF8"); }
inline void TranslateFormF9() { TranslateForm(u"FormF9"); }
inline void TranslateFormF10() { TranslateForm(u"FormF10"); }
inline void TranslateFormH2() { TranslateForm(u"FormH2"); }
inline void TranslateFormH3() { TranslateForm(u"FormH3"); }
inline void TranslateFormH5() { TranslateForm(u"FormH5"); }
inline void TranslateFormH6() { TranslateForm(u"FormH6"); }
inline void TranslateFormH7() { TranslateForm(u"FormH7"); }
inline void TranslateFormH8() { TranslateForm(u"FormH8"); }
inline void TranslateFormH9() { TranslateForm(u"FormH9"); }
inline void TranslateFormH10() { TranslateForm(u"FormH10"); }
inline void TranslateFormH11() { TranslateForm(u"FormH11"); }
inline void TranslateFormH12() { TranslateForm(u"FormH12"); }
inline void TranslateFormH13() { TranslateForm(u"FormH13"); }
inline void TranslateFormH14() { TranslateForm(u"FormH14"); }
inline void TranslateFormH15() { TranslateForm(u"FormH15"); }
inline void TranslateFormH16() { TranslateForm(u"FormH16"); }
inline void TranslateFormH17() { TranslateForm(u"FormH17"); }

// A button caption from one of the common words that have no German text
// (back, forward, ...): the word when the language file gave one, else the
// design-time caption.
QString CommonWordOr(int entry, const QString& designCaption);

// The language of Qt's own dialogs and buttons for a language file: a code
// such as "fr" from its menu caption or its file name; "" for Qt's own
// English (also when nothing matches). The German "standard" gives "de".
QString QtLanguageFor(const QString& caption, const QString& fileName);
