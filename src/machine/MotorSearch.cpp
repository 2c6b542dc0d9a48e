/*
 * Turns the three texts of the search dialog into a filter and a filter into the browser's SELECT.
 * MotorSearchFromEntries normalises each entry and stops at the first empty one; MotorBrowseSql
 * appends a condition and its bound value together, so the values stay in the order of the ?
 * marks.
 */
#include "machine/MotorSearch.h"

#include "core/Common.h"
#include "core/LangText.h"
#include "core/ProgramState.h"
#include "platform/MessageBoxService.h"

namespace {

// The number of an entry, read with either decimal separator.
double SearchEntryNumber(const QString& text) { return TypedNumber(text); }

}  // namespace

MotorBrowseQuery MotorBrowseSql(const std::optional<MotorSearchFilter>& filter) {
  MotorBrowseQuery q;
  q.sql = QStringLiteral("SELECT * FROM \"Motor\"");
  if (filter) {
    // The comparison turns with the sign of Pmech: for a generator -7.5 also finds the larger -11
    // by <=, for a motor 7.5 finds 11 by >=.
    q.sql += QStringLiteral(" WHERE \"Polpaarzahl\" = ? AND \"Pmech\" %1 ? AND \"U\" = ?")
                 .arg(filter->generator ? QStringLiteral("<=") : QStringLiteral(">="));
    q.binds = {filter->poles, filter->pmechKw, filter->u};
    if (filter->f) {
      q.sql += QStringLiteral(" AND \"f\" = ?");
      q.binds.append(*filter->f);
    }
  }
  q.sql += QStringLiteral(
      " ORDER BY \"Polpaarzahl\", \"U\", \"Pmech\", \"M\", \"n\", \"I\", \"eta\", \"Hersteller\"");
  return q;
}

QString NormaliseSearchEntry(const QString& text) {
  // A plain "0" is kept and so passes the search as the value 0, while "0,0" is emptied below and
  // brings the prompt.
  if (text == QStringLiteral("0")) return text;
  const QString plain = NumberToLocalText(SearchEntryNumber(text));
  return plain == QStringLiteral("0") ? QString() : plain;
}

bool SearchForGenerators() {
  const auto& p = St().MachineI.Pmech;
  return p && *p < 0;
}

std::optional<MotorSearchFilter> MotorSearchFromEntries(const MotorSearchEntries& entries) {
  double values[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    // The entry as the dialog shows it after it was left; a word counts as
    // empty, and only its number goes on.
    const QString entry = NormaliseSearchEntry(entries[size_t(i)]);
    if (entry.isEmpty()) {
      ShowMessageBox(LT(u"SearchPrompts", i), MsgButtons::Ok);
      return std::nullopt;
    }
    values[i] = SearchEntryNumber(entry);
  }
  MotorSearchFilter f;
  f.poles = values[0];
  f.pmechKw = values[1];
  f.u = values[2];
  f.generator = SearchForGenerators();
  return f;
}
