// The values of the store as the engine keeps them: the column kinds and
// their declared types, the conversion of a value into and out of a column
// of a kind, and the program's reading of the engine's failure texts. Pure
// conversions, no file access. What must hold: a value reads back as it was
// written (a date keeps its text form, a whole number is rounded half to
// even, NaN and the infinities are never stored), and files written before
// are read by the same rules.
#include "platform/Database.h"

#include <sqlite3.h>

#include <QDateTime>
#include <cmath>
#include <limits>

#include "platform/DatabaseInternals.h"
#include "platform/PlatformTexts.h"
#include "platform/VbRuntime.h"

namespace db {

QString Utf16(const char* s) { return s ? QString::fromUtf8(s) : QString(); }

QString EngineError(sqlite3* h) { return h ? Utf16(sqlite3_errmsg(h)) : QString(); }

QString NonFiniteText() { return PlatformText(PlatformTextId::DbNotFinite); }

namespace {

bool ToWhole(const QVariant& in, double* out, QString* error) {
  bool ok = false;
  double d = 0;
  if (in.typeId() == QMetaType::QString) {
    d = in.toString().trimmed().toDouble(&ok);
  } else if (in.typeId() == QMetaType::Bool) {
    d = in.toBool() ? -1 : 0;
    ok = true;
  } else {
    d = in.toDouble(&ok);
  }
  if (!ok || !std::isfinite(d)) {
    if (error) *error = PlatformText(PlatformTextId::DbNotANumber).arg(in.toString());
    return false;
  }
  *out = vb::RoundHalfEven(d);
  return true;
}

// NaN and the infinities: the engine would store NaN as NULL and an infinity
// as a value no reader takes back, so neither is stored.
bool IsNonFinite(const QVariant& v) {
  return (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) &&
         !std::isfinite(v.toDouble());
}

// A date as the store keeps it, "YYYY-MM-DD HH:MM:SS" in local time; the
// forms other tools write ("T" between date and time, the date alone) are
// taken as well. Invalid when the text is none of them.
QDateTime DateFromText(const QString& text) {
  const QString t = text.trimmed();
  for (const QString& form : {QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"),
                              QStringLiteral("yyyy-MM-dd HH:mm"), QStringLiteral("yyyy-MM-dd")}) {
    const QDateTime dt = QDateTime::fromString(t, form);
    if (dt.isValid()) return dt;
  }
  return QDateTime();
}

}  // namespace

QString DeclaredType(ColType type) {
  switch (type) {
    case ColType::Text: return QStringLiteral("TEXT");
    case ColType::Double: return QStringLiteral("REAL");
    case ColType::Long: return QStringLiteral("INTEGER");
    case ColType::Byte: return QStringLiteral("TINYINT");
    case ColType::DateTime: return QStringLiteral("DATETIME");
    case ColType::Unknown: break;
  }
  return QString();
}

ColType TypeFromDeclared(const QString& declared) {
  QString d = declared.trimmed().toUpper();
  int paren = d.indexOf(u'(');
  if (paren >= 0) d = d.left(paren).trimmed();
  if (d == u"TEXT" || d == u"STRING" || d == u"VARCHAR" || d == u"CHAR") return ColType::Text;
  if (d == u"REAL" || d == u"DOUBLE" || d == u"FLOAT") return ColType::Double;
  if (d == u"INTEGER" || d == u"LONG" || d == u"INT") return ColType::Long;
  if (d == u"TINYINT" || d == u"BYTE") return ColType::Byte;
  if (d == u"DATETIME" || d == u"DATE") return ColType::DateTime;
  return ColType::Unknown;
}

QString QuoteName(const QString& name) {
  QString q = name;
  q.replace(u'"', QStringLiteral("\"\""));
  return u'"' + q + u'"';
}

QString ColumnSql(const QString& name, ColType type) {
  const QString q = QuoteName(name);
  QString s = q + u' ' + DeclaredType(type);
  if (type == ColType::Text)
    s += QStringLiteral(" COLLATE NOCASE CHECK (length(%1) <= %2)").arg(q).arg(MaxTextLength);
  else if (type == ColType::Byte)
    s += QStringLiteral(" CHECK (%1 BETWEEN 0 AND 255)").arg(q);
  return s;
}

bool ToStorage(ColType type, const QVariant& in, QVariant* out, QString* error) {
  if (in.isNull() || !in.isValid()) {
    *out = QVariant();
    return true;
  }
  if (IsNonFinite(in) && type != ColType::Text && type != ColType::DateTime) {
    if (error) *error = NonFiniteText();
    return false;
  }
  switch (type) {
    case ColType::Unknown:
      *out = in;
      return true;
    case ColType::Text: {
      QString t;
      if (in.typeId() == QMetaType::Double || in.typeId() == QMetaType::Float)
        t = vb::NumText(in.toDouble());
      else
        t = in.toString();
      if (t.size() > MaxTextLength) {
        if (error)
          *error = PlatformText(PlatformTextId::DbTextTooLong)
                       .arg(t.size())
                       .arg(MaxTextLength);
        return false;
      }
      *out = t;
      return true;
    }
    case ColType::Double: {
      bool ok = false;
      double d = in.typeId() == QMetaType::QString ? in.toString().trimmed().toDouble(&ok)
                                                  : in.toDouble(&ok);
      if (in.typeId() == QMetaType::Bool) {
        d = in.toBool() ? -1 : 0;
        ok = true;
      }
      if (!ok) {
        if (error) *error = PlatformText(PlatformTextId::DbNotANumber).arg(in.toString());
        return false;
      }
      if (!std::isfinite(d)) {  // also a text such as "nan" or "inf"
        if (error) *error = NonFiniteText();
        return false;
      }
      *out = d;
      return true;
    }
    case ColType::Long: {
      double d = 0;
      if (!ToWhole(in, &d, error)) return false;
      if (d < std::numeric_limits<int32_t>::min() || d > std::numeric_limits<int32_t>::max()) {
        if (error)
          *error = PlatformText(PlatformTextId::DbNotWholeNumber)
                       .arg(vb::NumText(d));
        return false;
      }
      *out = static_cast<qlonglong>(d);
      return true;
    }
    case ColType::Byte: {
      double d = 0;
      if (!ToWhole(in, &d, error)) return false;
      if (d < 0 || d > 255) {
        if (error)
          *error = PlatformText(PlatformTextId::DbNotByte)
                       .arg(vb::NumText(d));
        return false;
      }
      *out = static_cast<qlonglong>(d);
      return true;
    }
    case ColType::DateTime: {
      if (in.typeId() == QMetaType::QDateTime) {
        QDateTime dt = in.toDateTime();
        *out = dt.isValid() ? QVariant(dt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                            : QVariant();
        return true;
      }
      if (in.typeId() == QMetaType::QString) {  // a date already in the stored form
        const QDateTime dt = DateFromText(in.toString());
        if (dt.isValid()) {
          *out = dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
          return true;
        }
      }
      bool ok = false;
      double d = in.toDouble(&ok);
      if (!ok || !std::isfinite(d)) {
        if (error) *error = PlatformText(PlatformTextId::DbNotADate).arg(in.toString());
        return false;
      }
      if (d == 0) {
        *out = QVariant();
        return true;
      }
      QDateTime dt = vb::ToDateTime(d);
      if (!dt.isValid()) {
        if (error) *error = PlatformText(PlatformTextId::DbNotADate).arg(in.toString());
        return false;
      }
      *out = dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
      return true;
    }
  }
  *out = in;
  return true;
}

QVariant FromStorage(ColType type, const QVariant& stored) {
  if (type != ColType::DateTime) return stored;
  if (stored.isNull() || !stored.isValid()) return 0.0;
  if (stored.typeId() == QMetaType::QString) {
    const QDateTime dt = DateFromText(stored.toString());
    return dt.isValid() ? vb::FromDateTime(dt) : 0.0;
  }
  return stored.toDouble();
}

ErrorKind ErrorKindOf(const QString& errorText) {
  const QString text = errorText.trimmed();
  if (text.isEmpty()) return ErrorKind::None;
  if (text == HeldByProgramText()) return ErrorKind::HeldByProgram;
  // The engine describes these failures by the fixed texts of their codes.
  static const struct {
    int code;
    ErrorKind kind;
  } kKinds[] = {{SQLITE_CANTOPEN, ErrorKind::CannotOpen}, {SQLITE_READONLY, ErrorKind::ReadOnly},
                {SQLITE_BUSY, ErrorKind::Busy},           {SQLITE_LOCKED, ErrorKind::Busy},
                {SQLITE_FULL, ErrorKind::DiskFull},       {SQLITE_NOTADB, ErrorKind::NotADatabase},
                {SQLITE_PERM, ErrorKind::ReadOnly}};
  for (const auto& k : kKinds)
    if (text.compare(Utf16(sqlite3_errstr(k.code)), Qt::CaseInsensitive) == 0) return k.kind;
  if (text.compare(Utf16(sqlite3_errstr(SQLITE_IOERR)), Qt::CaseInsensitive) == 0) return ErrorKind::IoError;
  // The engine names the table, column or key in these texts of its own.
  if (text.startsWith(u"no such table: ")) return ErrorKind::NoTable;
  if (text.startsWith(u"no such column: ")) return ErrorKind::NoColumn;
  if (text.startsWith(u"UNIQUE constraint failed: ")) return ErrorKind::Duplicate;
  return ErrorKind::Other;
}

QString ErrorSubjectOf(const QString& errorText) {
  switch (ErrorKindOf(errorText)) {
    case ErrorKind::NoTable:
    case ErrorKind::NoColumn:
    case ErrorKind::Duplicate: {
      QString name = errorText.trimmed().section(QStringLiteral(": "), 1);
      // "main.Motor" names the table Motor of the main database.
      if (name.startsWith(u"main.") && ErrorKindOf(errorText) == ErrorKind::NoTable) name = name.mid(5);
      return name;
    }
    default: return QString();
  }
}

}  // namespace db
