// Every German text the user can see lies in the text table, where a
// language file reaches it: a scan of the program's sources for string
// literals with German words outside the table.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include "core/LangText.h"
#include "core/LanguageFiles.h"
#include "support/GermanWords.h"

// This file's names, kept apart from those of the other test files.
namespace visible_text_scan_test_file {

namespace {

using germanwords::GermanOnlyWords;
using germanwords::Words;

const QRegularExpression kUmlaut(QStringLiteral("[ÄÖÜäöüß]"));
const QRegularExpression kIdentifier(QStringLiteral("^[A-Za-z0-9_]*$"));
const QRegularExpression kSql(QStringLiteral("\\b(SELECT|DELETE FROM|INSERT INTO|UPDATE|CREATE TABLE|DROP TABLE|WHERE|"
                                             "ORDER BY|PRAGMA)\\b"));
// A C++ string literal (no raw strings in the program's sources).
const QRegularExpression kLiteral(QStringLiteral("\"((?:[^\"\\\\]|\\\\.)*)\""));

QSet<QString> GermanTexts() {
  QSet<QString> out;
  for (const DefaultTextRow& row : DefaultTextRows())
    if (row.german) out.insert(QString::fromUtf16(row.german));
  return out;
}

// Literals that look German but are no text for the user: names in stored
// files and databases, kept as they are for the files' sake.
struct Allowed {
  const char* file;  // path below src/
  const char* literal;
};
constexpr Allowed kAllowed[] = {
    {"app/ui/MainMenus.cpp", "Deutsch"},       // the built-in language's own name
    {"core/LanguageFiles.cpp", "türkçe"},       // a language's own name, for Qt's translation
};

bool IsAllowed(const QString& file, const QString& literal) {
  for (const Allowed& a : kAllowed)
    if (file == QString::fromUtf8(a.file) && literal == QString::fromUtf8(a.literal)) return true;
  return false;
}

TEST(VisibleTextScan, NoGermanTextOutsideTheTextTable) {
  const QSet<QString> germanWords = GermanOnlyWords();
  const QSet<QString> germanTexts = GermanTexts();
  ASSERT_GT(germanWords.size(), 300);
  const QDir src(QStringLiteral(KORVELTA_TEST_SOURCE_DIR "/src"));
  QStringList hits;
  int files = 0;
  for (QDirIterator it(src.path(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
       it.hasNext();) {
    const QString path = it.next();
    const QString rel = src.relativeFilePath(path);
    if (rel == u"core/DefaultTexts.cpp") continue;  // the table itself
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    ++files;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    for (int n = 0; n < lines.size(); ++n) {
      const QString line = lines[n].trimmed();
      if (line.startsWith(u"//") || line.startsWith(u"#include") || line.startsWith(u'*')) continue;
      for (auto m = kLiteral.globalMatch(lines[n]); m.hasNext();) {
        const auto match = m.next();
        // A literal after "//" on the line is part of a comment.
        const qsizetype comment = lines[n].indexOf(QStringLiteral("//"));
        if (comment >= 0 && comment < match.capturedStart(0)) continue;
        const QString lit = match.captured(1);
        if (kSql.match(lit).hasMatch() || IsAllowed(rel, lit)) continue;
        // Names in the code (a single word) count only when they are one of
        // the table's German texts.
        const bool name = kIdentifier.match(lit).hasMatch();
        bool german = kUmlaut.match(lit).hasMatch();
        if (!german && (!name || germanTexts.contains(lit)))
          for (const QString& w : Words(lit))
            if (germanWords.contains(w)) german = true;
        if (german) hits << QStringLiteral("%1:%2: \"%3\"").arg(rel).arg(n + 1).arg(lit);
      }
    }
  }
  EXPECT_GT(files, 200);
  EXPECT_TRUE(hits.isEmpty()) << hits.size() << " German literal(s) outside the text table:\n"
                              << hits.join(u'\n').toStdString();
}

}  // namespace

}  // namespace visible_text_scan_test_file
