// The little this layer reads of a statement's text: whether it changes the
// form of the tables (the cached statements and table descriptions are stale
// then), and which columns the parameters of a simple INSERT or UPDATE go to
// (their values are then converted by the columns' kinds). What must hold: a
// text it cannot read leaves the parameters unconverted and runs as it
// stands; the text itself is never changed and never carries values.
#include <QString>
#include <QStringList>
#include <QStringView>

#include "platform/DatabaseInternals.h"

namespace db {

bool IsSchemaStatement(const QString& sql) {
  // The first word of the text, without a regular expression: execute runs
  // for every savepoint of a loop over sets.
  qsizetype i = 0;
  while (i < sql.size() && sql[i].isSpace()) ++i;
  const QStringView rest = QStringView(sql).sliced(i);
  for (const QLatin1StringView word : {QLatin1StringView("CREATE"), QLatin1StringView("DROP"),
                                       QLatin1StringView("ALTER")}) {
    if (!rest.startsWith(word, Qt::CaseInsensitive)) continue;
    if (rest.size() == word.size()) return true;
    const QChar next = rest[word.size()];
    return !(next.isLetterOrNumber() || next == u'_');
  }
  return false;
}

namespace {

// A table or column name at the start of text: "quoted" (doubled quotes
// inside), [bracketed] or bare. Returns the name and advances pos.
bool ReadName(const QString& s, int& pos, QString* name) {
  while (pos < s.size() && s[pos].isSpace()) ++pos;
  if (pos >= s.size()) return false;
  QChar c = s[pos];
  if (c == u'"' || c == u'[' || c == u'`') {
    QChar close = c == u'[' ? QChar(u']') : c;
    QString out;
    ++pos;
    while (pos < s.size()) {
      if (s[pos] == close) {
        if (close != u']' && pos + 1 < s.size() && s[pos + 1] == close) {
          out += close;
          pos += 2;
          continue;
        }
        ++pos;
        *name = out;
        return true;
      }
      out += s[pos++];
    }
    return false;
  }
  int start = pos;
  while (pos < s.size() && (s[pos].isLetterOrNumber() || s[pos] == u'_')) ++pos;
  if (pos == start) return false;
  *name = s.mid(start, pos - start);
  return true;
}

bool Expect(const QString& s, int& pos, const QString& token) {
  while (pos < s.size() && s[pos].isSpace()) ++pos;
  if (s.mid(pos, token.size()).compare(token, Qt::CaseInsensitive) != 0) return false;
  pos += token.size();
  return true;
}

// "a = ?" terms joined by separator (at least one), their names appended to
// cols.
bool ReadParamTerms(const QString& sql, int& pos, const QString& separator, QStringList* cols) {
  for (;;) {
    QString c;
    if (!ReadName(sql, pos, &c) || !Expect(sql, pos, QStringLiteral("=")) || !Expect(sql, pos, QStringLiteral("?")))
      return false;
    cols->append(c);
    if (!Expect(sql, pos, separator)) return true;
  }
}

}  // namespace

// Finds the target columns of the parameters of the simple forms
//   INSERT INTO t (a, b, ...) VALUES (?, ?, ...)
//   UPDATE t SET a = ?, b = ? [WHERE c = ? [AND d = ?] ...]
// so their values can be converted by the columns' kinds.
bool ParamTargets(const QString& sql, QString* table, QStringList* cols) {
  int pos = 0;
  if (Expect(sql, pos, QStringLiteral("INSERT"))) {
    if (!Expect(sql, pos, QStringLiteral("INTO")) || !ReadName(sql, pos, table)) return false;
    if (!Expect(sql, pos, QStringLiteral("("))) return false;
    for (;;) {
      QString c;
      if (!ReadName(sql, pos, &c)) return false;
      cols->append(c);
      if (Expect(sql, pos, QStringLiteral(")"))) break;
      if (!Expect(sql, pos, QStringLiteral(","))) return false;
    }
    if (!Expect(sql, pos, QStringLiteral("VALUES")) || !Expect(sql, pos, QStringLiteral("(")))
      return false;
    for (int i = 0; i < cols->size(); ++i) {
      if (!Expect(sql, pos, QStringLiteral("?"))) return false;
      if (!Expect(sql, pos, i + 1 < cols->size() ? QStringLiteral(",") : QStringLiteral(")")))
        return false;
    }
    return true;
  }
  pos = 0;
  if (Expect(sql, pos, QStringLiteral("UPDATE"))) {
    if (!ReadName(sql, pos, table) || !Expect(sql, pos, QStringLiteral("SET"))) return false;
    if (!ReadParamTerms(sql, pos, QStringLiteral(","), cols)) return false;
    return !Expect(sql, pos, QStringLiteral("WHERE")) || ReadParamTerms(sql, pos, QStringLiteral("AND"), cols);
  }
  return false;
}

}  // namespace db
