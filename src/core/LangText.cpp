/*
 * Keeps the program's texts in a map from group to key to text and fills it in passes over the
 * rows of DefaultTextRows(). SetDefaultTexts() has to run first, because the later passes only
 * overwrite single entries. In those passes a lookup function supplies the language-file entries,
 * LanguageText() works out a row's text and ApplyRow() stores it. The passes and LT() all work on
 * the one table in St().
 */
#include "core/LangText.h"

#include "core/PlatformTextSource.h"
#include "core/ProgramState.h"

// The number becomes decimal text, so 19 and "19" address the same entry, while "19b" is a
// separate one.
QString LangTextTable::get(QStringView group, int key) const {
  return get(group, QString::number(key));
}

// A missing group or key gives a null string, which isEmpty() cannot tell from an entry stored
// empty; has() can.
QString LangTextTable::get(QStringView group, QStringView key) const {
  const auto g = groups_.find(group.toString());
  if (g == groups_.end()) return {};
  const auto e = g->second.find(key.toString());
  return e == g->second.end() ? QString() : e->second;
}

void LangTextTable::set(const QString& group, const QString& key, const QString& text) {
  groups_[group][key] = text;
}

void LangTextTable::set(const QString& group, int key, const QString& text) {
  set(group, QString::number(key), text);
}

bool LangTextTable::has(QStringView group, QStringView key) const {
  const auto g = groups_.find(group.toString());
  return g != groups_.end() && g->second.count(key.toString()) > 0;
}

bool LangTextTable::has(QStringView group, int key) const {
  return has(group, QString::number(key));
}

QString LT(QStringView group, int key) { return St().LangText.get(group, key); }
QString LT(QStringView group, QStringView key) { return St().LangText.get(group, key); }

namespace {

QString Str16(const char16_t* s) { return s ? QString::fromUtf16(s) : QString(); }

// Decides the pass of a row in ApplyLanguageTexts(). Entry pieces do not count, since they come
// from the lookup and not from the table.
bool UsesTableEntries(const DefaultTextRow& row) {
  if (row.rule == LangRule::Copy) return true;
  if (row.rule != LangRule::Built) return false;
  for (const LangPiece& p : row.pieces)
    if (p.kind == LangPieceKind::Ref) return true;
  return false;
}

// The text a language file gives an entry, or nullopt when the entry keeps
// its current text (never replaced, or a piece missing from the file).
std::optional<QString> LanguageText(const DefaultTextRow& row, const LangEntryLookup& lookup,
                                    const LangTextTable& table) {
  switch (row.rule) {
    case LangRule::Never:
      return std::nullopt;
    case LangRule::Copy:
      return table.get(QStringView(row.copyGroup), QStringView(row.copyKey));
    case LangRule::Built: {
      QString out;
      for (const LangPiece& p : row.pieces) {
        switch (p.kind) {
          case LangPieceKind::Text:
            out += Str16(p.text);
            break;
          case LangPieceKind::Ref:
            // A missing reference adds nothing and does not stop the text, unlike a missing Entry
            // piece.
            out += table.get(QStringView(p.text), QStringView(p.key));
            break;
          case LangPieceKind::Entry: {
            const std::optional<QString> v = lookup(QStringView(p.text), p.entry);
            // One missing entry drops the whole text, even when earlier pieces are already in out,
            // so no half-translated text reaches the table.
            if (!v) return std::nullopt;
            out += *v;
            break;
          }
        }
      }
      return out;
    }
    default:
      break;
  }
  // The remaining rules start from a single entry; StripAmpDot, for example, turns "&Save as..."
  // into "Save as".
  std::optional<QString> v = lookup(QStringView(row.section), row.entry);
  if (!v) return std::nullopt;
  QString s = *v;
  switch (row.rule) {
    case LangRule::StripAmp:
      s.remove(QLatin1Char('&'));
      break;
    case LangRule::StripAmpDot:
      s.remove(QLatin1Char('&'));
      s.remove(QLatin1Char('.'));
      break;
    case LangRule::AppendColon:
      s += QLatin1Char(':');
      break;
    case LangRule::AppendColonSpace:
      s += QStringLiteral(": ");
      break;
    default:
      break;
  }
  return s;
}

void ApplyRow(const DefaultTextRow& row, const LangEntryLookup& lookup, LangTextTable& table) {
  if (std::optional<QString> text = LanguageText(row, lookup, table))
    table.set(Str16(row.group), Str16(row.key), *text);
}

}  // namespace

void SetDefaultTexts() {
  LangTextTable& t = St().LangText;
  t.clear();
  for (const DefaultTextRow& row : DefaultTextRows()) {
    // A copy reads the table as filled so far, so its source row must come earlier or the copy
    // would be empty.
    const QString text = row.rule == LangRule::Copy
                             ? t.get(QStringView(row.copyGroup), QStringView(row.copyKey))
                             : Str16(row.german);
    t.set(Str16(row.group), Str16(row.key), text);
  }
  InstallPlatformTextSource();  // the platform's reasons read this table too
}

void ApplyLanguageTexts(const LangEntryLookup& lookup) {
  LangTextTable& t = St().LangText;
  // First every entry taken straight from the file, then the copies and the
  // texts built from other entries, so that they show the replaced sources.
  for (const DefaultTextRow& row : DefaultTextRows())
    if (!row.lateForm && !UsesTableEntries(row)) ApplyRow(row, lookup, t);
  // Runs in row order too, so a copy of a copy needs its source row first.
  for (const DefaultTextRow& row : DefaultTextRows())
    if (!row.lateForm && UsesTableEntries(row)) ApplyRow(row, lookup, t);
}

void ApplyLateLanguageTexts(QStringView form, const LangEntryLookup& lookup) {
  LangTextTable& t = St().LangText;
  // One pass is enough only while a row using another entry of the same window follows it.
  for (const DefaultTextRow& row : DefaultTextRows())
    if (row.lateForm && QStringView(row.lateForm) == form) ApplyRow(row, lookup, t);
}
