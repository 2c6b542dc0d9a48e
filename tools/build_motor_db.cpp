// Build tool: turns the readable SQL script of the shipped motor database
// into the database file laid beside the program.
//
//   build_motor_db <script.sql> <output file>
//
// The statements of the script run in one transaction on a fresh file; the
// file replaces the output only when every statement ran.
#include <QFile>
#include <QString>
#include <QStringList>
#include <cstdio>

#include "platform/Database.h"

namespace {

// Splits a script into statements at the semicolons outside quotes and
// comments ("--" to the line end).
QStringList SplitStatements(const QString& script) {
  QStringList out;
  QString cur;
  QChar quote;
  for (qsizetype i = 0; i < script.size(); ++i) {
    const QChar c = script[i];
    if (!quote.isNull()) {
      cur += c;
      if (c == quote) quote = QChar();
      continue;
    }
    if (c == u'-' && i + 1 < script.size() && script[i + 1] == u'-') {
      while (i < script.size() && script[i] != u'\n') ++i;
      cur += u'\n';
      continue;
    }
    if (c == u'\'' || c == u'"') quote = c;
    if (c == u';') {
      if (!cur.trimmed().isEmpty()) out << cur.trimmed();
      cur.clear();
      continue;
    }
    cur += c;
  }
  if (!cur.trimmed().isEmpty()) out << cur.trimmed();
  return out;
}

int Fail(const QString& text) {
  std::fprintf(stderr, "build_motor_db: %s\n", text.toLocal8Bit().constData());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Fail(QStringLiteral("usage: build_motor_db <script.sql> <output file>"));
  const QString scriptPath = QString::fromLocal8Bit(argv[1]);
  const QString outPath = QString::fromLocal8Bit(argv[2]);
  QFile file(scriptPath);
  if (!file.open(QIODevice::ReadOnly)) return Fail(QStringLiteral("cannot read ") + scriptPath);
  const QString script = QString::fromUtf8(file.readAll());

  const QString tmpPath = outPath + QStringLiteral(".tmp");
  QFile::remove(tmpPath);
  QString err;
  bool built = false;
  {
    auto db = db::Database::create(tmpPath, &err);
    if (!db) return Fail(err);
    db::Transaction tr(*db);
    if (!tr.active()) {
      err = db->errorText();
    } else {
      built = true;
      for (const QString& statement : SplitStatements(script)) {
        if (!db->execute(statement)) {
          err = db->errorText() + QStringLiteral("\n  in: ") + statement.left(200);
          built = false;
          break;
        }
      }
      if (built && !tr.commit()) {
        err = db->errorText();
        built = false;
      }
    }
  }  // the transaction ends (rolled back unless committed) before the file closes
  if (!built) {
    QFile::remove(tmpPath);
    return Fail(err);
  }
  QFile::remove(outPath);
  if (!QFile::rename(tmpPath, outPath)) return Fail(QStringLiteral("cannot write ") + outPath);
  return 0;
}
