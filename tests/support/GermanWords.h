#pragma once
// The words of the program's German texts that no English text uses: what a
// text must not contain once the English language file is in use, and what
// a literal in the sources must not contain outside the text table.
#include <QRegularExpression>
#include <QSet>
#include <QString>

#include "core/LangText.h"
#include "core/LanguageFiles.h"
#include "support/LanguageRig.h"

namespace germanwords {

inline const QRegularExpression kWord(QStringLiteral("[A-Za-zÄÖÜäöüß]{4,}"));

inline QSet<QString> Words(const QString& text) {
  QSet<QString> out;
  for (auto it = kWord.globalMatch(text); it.hasNext();) out.insert(it.next().captured(0).toLower());
  return out;
}

// Words of German texts that are no German for the user: quantity and model
// symbols, names in stored files (columns of the motor database, the folder
// LANGUAGES, the "lang=" line) and English words.
inline constexpr const char* kNeutralWords[] = {
    "cosphi", "wmech", "pmech", "mkipp", "mmax",      // symbols; "k maschine" is a model constant
    "mnenn",                                            // the rated torque's symbol
    "maschine", "kvarh",
    "schaltungsart", "hersteller", "polpaarzahl",      // columns of the motor database
    "languages", "lang",                                // the language folder and file format
    "index", "range",                                   // English (internal fault texts)
};

// The words of the German texts that the English file does not use too.
inline QSet<QString> GermanOnlyWords() {
  QSet<QString> german, english;
  for (const DefaultTextRow& row : DefaultTextRows())
    if (row.german) german.unite(Words(QString::fromUtf16(row.german)));
  const LangParseResult english_file = ParseLanguageBytes(langrig::EnglishFileBytes());
  for (const auto& [name, entries] : english_file.sections)
    for (const QString& e : entries) english.unite(Words(e));
  for (const char* w : kNeutralWords) english.insert(QString::fromLatin1(w));
  return german.subtract(english);
}

}  // namespace germanwords
