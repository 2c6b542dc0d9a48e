/*
 * Words failure messages and shows them. The database layer's error text is sorted by
 * db::ErrorKindOf, DescribeDbError picks the matching table text, EndWithPeriod closes it and
 * FileFailureText joins it to the message and the path. ReportSaveFailure uses this chain for a
 * failed save and then resets the project title and the displayed names.
 */
#include "core/MessageText.h"

#include <QDir>
#include <QFileInfo>

#include "core/Common.h"
#include "core/LangText.h"
#include "core/ProgramState.h"
#include "core/UiBridge.h"
#include "platform/Database.h"

namespace {
constexpr int kCannotWrite = 4;
}  // namespace

// The period goes right behind the last character that is no blank, and the trailing blanks stay:
// "Disk full  " becomes "Disk full.  ". A text of blanks alone comes back unchanged.
QString EndWithPeriod(const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && text[end - 1].isSpace()) --end;
  if (end == 0) return text;
  const QChar last = text[end - 1];
  if (last == u'.' || last == u'!' || last == u'?') return text;
  return text.left(end) + u'.' + text.mid(end);
}

QString DescribeDbError(const QString& errorText) {
  int key = 0;
  // Kinds with a fixed sentence only choose its key, 0 to 5; kinds with a subject return at once,
  // because their sentence takes it in through arg().
  switch (db::ErrorKindOf(errorText)) {
    case db::ErrorKind::CannotOpen: key = 0; break;
    case db::ErrorKind::ReadOnly: key = 1; break;
    case db::ErrorKind::Busy: key = 2; break;
    case db::ErrorKind::DiskFull: key = 3; break;
    case db::ErrorKind::NotADatabase: key = 4; break;
    case db::ErrorKind::IoError: key = 5; break;
    case db::ErrorKind::NoTable: return LT(u"PlatformTexts", u"DbNoTable").arg(db::ErrorSubjectOf(errorText));
    case db::ErrorKind::NoColumn: return LT(u"StoreMessages", u"ColumnMissing").arg(db::ErrorSubjectOf(errorText));
    case db::ErrorKind::Duplicate: return LT(u"DbErrorTexts", 6).arg(db::ErrorSubjectOf(errorText));
    case db::ErrorKind::None:
    case db::ErrorKind::HeldByProgram:
    case db::ErrorKind::Other: return errorText;
  }
  return LT(u"DbErrorTexts", key);
}


QString FileFailureText(int fileMessage, const QString& path, const QString& reason) {
  QString text = LT(u"FileMessages", fileMessage);
  if (!path.isEmpty()) text += u'\r' + path;
  // Trimmed before the test, so that a reason of blanks alone adds no empty line.
  const QString described = DescribeDbError(reason).trimmed();
  if (!described.isEmpty()) text += u'\r' + EndWithPeriod(described);
  return text;
}

bool FailureToBeShown(const QString& reason) {
  // The program's own commit held the file for a moment: nothing to tell.
  const db::ErrorKind kind = db::ErrorKindOf(reason);
  if (kind == db::ErrorKind::HeldByProgram) return false;
  return kind != db::ErrorKind::Busy || db::FirstHoldOfAction();
}

void ReportSaveFailure(const QString& path, const QString& reason) {
  // A missing file ends here: ReportOpenError does its own resets.
  if (!QFileInfo(path).isFile()) {
    ReportOpenError(path);
    return;
  }
  auto& s = St();
  // Only the warning hangs on this condition; the resets below run even when it is held back.
  if (FailureToBeShown(reason)) ShowWarning(FileFailureText(kCannotWrite, path, reason));
  // The rest as after a path that was not found.
  s.ProjectFileInfo.ProjectTitle = JoinPath(QDir::currentPath(), s.ProjectFileInfo.DefaultProjectName);
  Ui().RefreshCurrentPage();
  Ui().ShowProjectFileName();
  Ui().SetFileDialogName(QStringLiteral("*") + QStringLiteral(".QOR"));
  s.OperationFailed = false;
}

void ShowAsmError(int16_t code) {
  if (code < 1 || code > 8) return;
  ShowInfo(LT(u"AsmErrorMessages", code));
}
