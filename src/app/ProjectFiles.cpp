#include "app/ProjectFiles.h"

#include <QFile>
#include <QFileInfo>

#include "core/ColumnOrder.h"
#include "core/Common.h"
#include "core/FileCopy.h"
#include "core/LangText.h"
#include "core/LongOperation.h"
#include "core/MessageText.h"
#include "core/PageModel.h"
#include "core/ProgramState.h"
#include "core/UiBridge.h"
#include "platform/DatabaseFiles.h"
#include "platform/VbRuntime.h"
#include "store/MotorDb.h"
#include "store/ProjectDb.h"
#include "store/ProjectKeys.h"

namespace {

constexpr int kProjectCannotWrite = 4;  // FileMessages
constexpr int kProjectNotPlaced = 4;    // FileCopyTexts

// Writes every project key into the project file at path, in one unit of
// work. False with *reason.
bool WriteKeysInto(const QString& path, QString* reason) {
  auto& s = St();
  const QString projectPath = s.ProjectPath;
  s.ProjectPath = path;
  bool ok = OpenProjectDb();
  QString error = LastStoreFailureText();
  if (ok) {
    db::Database& d = *s.ProjectDb;
    db::Transaction unit(d);
    ok = unit.active();
    if (!ok) error = d.errorText();
    if (ok && !ProjectSettingsIO(1)) {
      ok = false;
      error = LastStoreFailureText();
    }
    if (ok && !unit.commit()) {
      ok = false;
      error = d.errorText();
    }
  }
  if (s.ProjectDb) CloseProjectDb();
  s.ProjectPath = projectPath;
  if (!ok) {
    KeepStoreFailureText(error);
    if (reason) *reason = error;
  }
  return ok;
}

}  // namespace

bool CreateProjectFile(const QString& path) {
  const QString folder = QFileInfo(path).absolutePath();
  RemoveLeftOverCopies(folder);
  // A journal left beside a file that is gone belongs to nothing any more.
  if (!QFileInfo::exists(path) && db::SettleDatabaseFile(path)) return CreateProjectDb(path);
  const QString temp = PartFileName(path);
  db::RemoveCompanionFiles(temp);
  if (!CreateProjectDb(temp, path)) {
    db::RemoveFile(temp);
    db::RemoveCompanionFiles(temp);
    return false;
  }
  if (!ReplaceFile(temp, path)) {
    db::RemoveFile(temp);
    db::RemoveCompanionFiles(temp);
    ShowWarning(FileFailureText(kProjectCannotWrite, path, LT(u"FileCopyTexts", kProjectNotPlaced)));
    return false;
  }
  return true;
}

bool CreateNewProject(const QString& path) {
  if (!CreateProjectFile(path)) return false;
  St().ProjectPath = path;
  SaveProjectSettings();
  BuildColumnList();
  return true;
}

bool SaveProjectAs(const QString& target, QString* reason) {
  auto& s = St();
  const bool pending = s.ProjectFlags.ProjectModified;
  const vb::Date savedBefore = s.ProjectInfo.ProjectSaved;
  FinishCopy writeKeys;
  if (pending)
    writeKeys = [&](const QString& part, QString* why) {
      s.ProjectInfo.ProjectSaved = vb::Now();
      return WriteKeysInto(part, why);
    };
  if (!CopyDatabaseSafely(s.ProjectPath, target, reason, writeKeys)) {
    s.ProjectInfo.ProjectSaved = savedBefore;
    return false;
  }
  s.ProjectPath = target;
  if (pending) {
    s.ProjectFlags.ProjectModified = false;
    // The general-data page shows the saved date.
    RefreshCurrentPage();
  }
  return true;
}

ConversionResult ConvertOldProject(const QString& source, const QString& targetPath, OldProjectImporter importer) {
  auto& s = St();
  if (!importer) return ConversionResult::CannotRun;
  // The window keeps its turns from the making of the new file to the
  // placing of it, the reading of the old file and the storing of its sets
  // included.
  QuietWindow quiet;
  const QString target = targetPath;  // the caller may pass ProjectPath itself, which changes below
  // The new project is built beside the target under a temporary name and
  // takes the target's place only when it is complete: a conversion that
  // fails anywhere leaves no half-built project and every file as it was.
  RemoveLeftOverCopies(QFileInfo(target).absolutePath());
  const QString part = PartFileName(target);
  db::RemoveCompanionFiles(part);
  if (!CreateProjectDb(part, target)) return ConversionResult::Failed;  // reported; a file there is refused
  s.ProjectPath = part;
  const ShownProjectPath shown(target);  // the user knows the file by the target's name
  s.ErrorCounters.DbErrorCount = 0;
  s.OperationFailed = false;
  importer(source);
  bool ok = !s.OperationFailed && s.ErrorCounters.DbErrorCount == 0;
  if (ok) {
    s.ProjectInfo.ProjectSaved = vb::Now();
    QString reason;
    ok = WriteKeysInto(part, &reason);
    if (!ok) ShowWarning(FileFailureText(kProjectCannotWrite, target, reason));
  }
  if (ok) {
    // As after saving a project's keys.
    s.ProjectFlags.ProjectModified = false;
    RefreshCurrentPage();
    Ui().ShowProjectFileName();
  }
  if (ok && s.ProjectMachinePresent) ok = SaveMotorToProject(s.MachineI, 1) && s.ErrorCounters.DbErrorCount == 0;
  if (ok && !ReplaceFile(part, target)) {
    ShowWarning(FileFailureText(kProjectCannotWrite, target, LT(u"FileCopyTexts", kProjectNotPlaced)));
    ok = false;
  }
  s.ProjectPath = target;
  if (!ok) {
    db::RemoveFile(part);
    db::RemoveCompanionFiles(part);
    return ConversionResult::Failed;
  }
  return ConversionResult::Converted;
}
