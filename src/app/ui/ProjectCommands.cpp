/*
 * Carries out the main window's project commands and keeps menus, caption and status panel in step
 * with the project that is open. Most commands that touch the project first leave or unload the
 * current page, then go through CloseProject, which may ask about saving and can stop the command.
 * They share the program state from St(): ProjectPath, the ProjectOpen and ProjectModified flags,
 * OperationFailed as the result of called steps, and RestartState for a restart after closing. The
 * display procedures read ProjectOpen, so the flag has to be set before they are called. Closing
 * the window runs MainWindowUnload, which closes the project before it destroys the forms.
 */
#include "app/ui/ProjectCommands.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/ProjectFiles.h"
#include "app/ui/FormH2.h"
#include "app/ui/MenuState.h"
#include "app/ui/PageHostUi.h"
#include "core/ColumnOrder.h"
#include "core/Common.h"
#include "core/FileCopy.h"
#include "core/LangText.h"
#include "core/MessageText.h"
#include "core/PageModel.h"
#include "core/ProgSettings.h"
#include "core/ProgramState.h"
#include "core/RecentFiles.h"
#include "core/Start.h"
#include "core/UiBridge.h"
#include "core/WaitCursor.h"
#include "core/ui/DialogPlacementUi.h"
#include "instruments/ui/FormH5.h"
#include "machine/ui/FormH11.h"
#include "platform/Database.h"
#include "platform/DatabaseFiles.h"
#include "platform/Desktop.h"
#include "platform/DialogService.h"
#include "platform/MessageBoxService.h"
#include "platform/SystemInfo.h"
#include "store/MotorDb.h"
#include "store/ProjectDb.h"
#include "store/ProjectKeys.h"

namespace {
const QString kCR = QStringLiteral("\r");

// Holds the installed import function in a local static and returns it by reference, so that
// SetOldProjectImporter can assign through it. It is null until one is installed, and
// mnuConvert_Click tests for that.
OldProjectImporter& oldProjectImporter() {
  static OldProjectImporter f = nullptr;
  return f;
}

// Compares without regard to case: "pump.mdb" ends with ".MDB".
bool endsWithUpper(const QString& name, const QString& ext) { return name.toUpper().endsWith(ext.toUpper()); }

// The dialog starts in the process's current directory, and the pattern, such as "*.MDB", is
// passed as the proposed file name. Callers check both accepted and an empty file name.
FileDialogResult openDialog(const QString& title, const QString& filter, const QString& pattern, int filterIndex) {
  FileDialogRequest r;
  r.kind = FileDialogRequest::Kind::Open;
  r.title = title;
  r.initialDir = QDir::currentPath();
  r.fileName = pattern;
  r.filter = filter;
  r.filterIndex = filterIndex;
  return Dialogs().fileDialog(r);
}

// Drops the project without the save question and without tidying its file, unlike CloseProject.
// It serves the cases where there is no file left to save to: creation failed, or the user is
// deleting the open project's file.
void noProjectState() {
  auto& s = St();
  s.ProjectFileInfo.ProjectTitle.clear();
  s.ProjectFlags.ProjectOpen = false;
  s.ProjectFlags.ProjectModified = false;
  ShowProjectFileName();
  SetProjectMenus(false);
}

constexpr int kCannotWrite = 4;  // FileMessages
constexpr int kNotFound = 9;     // FileMessages
}  // namespace

void SetOldProjectImporter(OldProjectImporter f) { oldProjectImporter() = f; }

void ShowProjectFileName() {
  if (!MainWindowWidget()) return;
  if (!St().ProjectFlags.ProjectOpen) {
    Ui().SetStatusPanelText(2, QString());
    SetMainCaption();
    return;
  }
  const QString path = St().ProjectPath;
  // Both separators are looked for because a path may contain either; the later one counts. For
  // "C:\Data\M1.MDB" the last backslash is at 7, so the text from 8 on, "M1.MDB", is shown.
  // Without a separator cut is -1 and the whole path is shown.
  const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
  Ui().SetStatusPanelText(2, cut < 0 ? path : path.mid(cut + 1));
  SetMainCaption();
}

void SetMainCaption() {
  QWidget* f = MainWindowWidget();
  if (!f) return;
  // Without a project the caption is the program's title, as at start-up.
  if (!St().ProjectFlags.ProjectOpen) {
    f->setWindowTitle(St().ProgramInfo.AppTitle);
    return;
  }
  f->setWindowTitle(QStringLiteral("KORVELTA") + QStringLiteral(" [ ") + St().ProjectInfo.ProjectName +
                    QStringLiteral(" ]"));
}

// Conversion is offered just while no project is open, the reverse of the other items. mnuEngine
// is switched off here without a project, but opening one does not switch it on.
void SetProjectMenus(bool open) {
  for (const char* name : {"mnuSave", "mnuSaveAs", "mnuClose", "mnuProjectData", "mnuPrint", "mnuDevice"})
    SetMenuItemEnabled(QString::fromUtf8(name), open);
  SetMenuItemEnabled(QStringLiteral("mnuConvert"), !open);
  if (!open) SetMenuItemEnabled(QStringLiteral("mnuEngine"), false);
}

// Returns true at once when no project is open, so callers may call it twice in a row without a
// second question. False means that the user cancelled, and the project is then still open.
bool CloseProject() {
  auto& s = St();
  if (!s.ProjectFlags.ProjectOpen) return true;
  if (s.ProjectFlags.ProjectModified) {
    const MsgResult r = ShowMessageBox(LT(u"QueryMessages", 12), MsgButtons::YesNoCancel, MsgIcon::Exclamation,
                                       LT(u"MessageTitles", 15));
    if (r == MsgResult::Cancel) {
      // Replaces a pending 15 from mnuLaname_Click. Otherwise a later, unrelated close of the
      // window would restart the program in MainWindowUnload.
      s.RestartState = 2;
      return false;
    }
    if (r == MsgResult::Yes) mnuSaveAs_Click();
  }
  // Free pages the project's commands left in its file go back now.
  TidyProjectFile();
  s.ProjectFileInfo.ProjectTitle.clear();
  // Cleared before the two display calls below, because ShowProjectFileName and SetMainCaption
  // read this flag to blank the panel and show the plain program title.
  s.ProjectFlags.ProjectOpen = false;
  ClearProjectResults();
  ShowProjectFileName();
  SetProjectMenus(false);
  return true;
}

bool CloseProjectVar() { return CloseProject(); }


QString SaveAsDialog(const QString& title, const QString& defaultName, const QString& filter,
                     const QString& extension, bool deleteExisting, bool proposalIsChoice) {
  auto& s = St();
  for (;;) {
    // Every round starts again from defaultName, so a name typed before a declined overwrite is
    // not proposed again.
    s.OperationFailed = false;
    FileDialogRequest r;
    r.kind = FileDialogRequest::Kind::Save;
    r.title = title;
    r.fileName = defaultName;
    r.filter = filter;
    r.filterIndex = 2;
    const FileDialogResult res = Dialogs().fileDialog(r);
    // The comparison with the proposal is exact and comes before the extension is added. A
    // proposal that differs in case alone therefore counts as a new name.
    if (!res.accepted || (!proposalIsChoice && res.fileName == defaultName)) return {};
    QString name = res.fileName;
    if (name.isEmpty()) continue;
    // "Pump" becomes "Pump.MDB", "pump.mdb" stays as it is, and "pump.old" becomes "pump.old.MDB".
    // This comes before the existence test, so that the question is about the file that will
    // really be written.
    if (!endsWithUpper(name, extension)) name += extension;
    if (QFileInfo::exists(name)) {
      if (!AskOverwrite(name)) continue;
      if (deleteExisting) KillFileQuiet(name);
    }
    return name;
  }
}

bool SaveProjectCopyAs(const QString& title, bool addToRecentFiles) {
  auto& s = St();
  const QString name = SaveAsDialog(title, s.ProjectPath, LT(u"FileFilters", 1), QStringLiteral(".MDB"), false);
  // The second test catches a name that equals the open project's path once the extension is
  // added: with "C:\Data\M1.MDB" open, typing "C:\Data\M1" passes the dialog's own comparison but
  // means the same file.
  if (name.isEmpty() || name == s.ProjectPath) return false;
  QString reason;
  if (!SaveProjectAs(name, &reason)) {
    // SaveProjectAs fills in the reason, which is shown together with the path that could not be
    // written.
    ShowWarning(FileFailureText(kCannotWrite, name, reason));
    return false;
  }
  ShowProjectFileName();
  if (addToRecentFiles) AddFileMRU(name);
  return true;
}

void mnuNew_Click() {
  auto& s = St();
  LeavePage();
  if (!CloseProject() && s.ProjectFlags.ProjectOpen) return;
  s.ProjectFileInfo.ProjectTitle = s.ProjectFileInfo.DefaultProjectName;
  // The old page is unloaded before NewProjectData, so that no page of the closed project is on
  // display while the data is replaced.
  UnloadCurrentPage();
  NewProjectData();
  ShowProjectFileName();
  s.ProjectPath = JoinPath(ProjectsFolder(), QStringLiteral("PROJECT1.MDB"));
  // The proposed name, confirmed unchanged, is the user's choice here.
  const QString name = SaveAsDialog(LT(u"FileDialogTitles", 4), s.ProjectPath, LT(u"FileFilters", 1),
                                    QStringLiteral(".MDB"), false, true);
  // Cancelled: the previous project stays closed; the window shows none.
  if (name.isEmpty()) return;
  // A project whose file could not be created is not opened.
  if (!CreateNewProject(name)) {
    noProjectState();
    return;
  }
  for (const char* m : {"mnuSave", "mnuSaveAs", "mnuClose", "mnuProjectData", "mnuPrint", "mnuDevice"})
    SetMenuItemEnabled(QString::fromUtf8(m), true);
  SetMenuItemEnabled(QStringLiteral("mnuConvert"), false);
  s.ProjectFlags.WizardPage = 1;
  s.ProjectFlags.ProjectOpen = true;
  // A new project counts as modified from the start, so closing it asks about saving as long as
  // the flag stays set.
  s.ProjectFlags.ProjectModified = true;
  ShowProjectFileName();
  ShowCurrentPage();
}

// Mode 0 asks for the file in a dialog; any other mode takes entry index of the recent-files list.
// The results of the steps are passed through OperationFailed.
void Open_File(int16_t mode, int16_t index) {
  auto& s = St();
  LeavePage();
  // The current project is closed before the new path is known. A cancelled dialog, a missing file
  // or a failed load therefore leaves the window with no project.
  if (s.ProjectFlags.ProjectOpen && !CloseProject()) return;
  UnloadCurrentPage();
  s.OperationFailed = false;
  QString path;
  if (mode == 0) {
    const FileDialogResult r = openDialog(LT(u"FileDialogTitles", 1), LT(u"FileFilters", 1), QStringLiteral("*.MDB"), 2);
    if (!r.accepted || r.fileName.isEmpty()) {
      s.OperationFailed = true;
      ShowWarning(LT(u"FileMessages", 10));
      return;
    }
    path = r.fileName;
  } else {
    path = RecentFiles().Item(index);
    // An index without an entry gives an empty path, and the command ends without a message.
    if (path.isEmpty()) return;
    RecentFiles().SelectItem(path);
  }
  // Older project files are not loaded here; the user gets a message and the command ends.
  if (endsWithUpper(path, QStringLiteral(".QOR"))) {
    ShowMessageBox(LT(u"ConversionMessages", 0), MsgButtons::Ok, MsgIcon::None);
    s.OperationFailed = true;
    return;
  }
  // A file that is gone is reported as such; a recent file leaves the list.
  if (!QFileInfo::exists(path)) {
    QString text = LT(u"FileMessages", kNotFound) + kCR + path;
    if (mode != 0) {
      RecentFiles().Remove(path);
      text += kCR + LT(u"RecentFileMessages", 0);
    }
    ShowWarning(text);
    s.OperationFailed = false;
    return;
  }
  LoadProject(path);
  // LoadProject reports failure through OperationFailed, which was cleared above. The flag is
  // reset before returning, and the menus stay as CloseProject left them.
  if (s.OperationFailed) {
    s.OperationFailed = false;
    return;
  }
  // CloseProject or an earlier state may have disabled these items, so they are switched on again
  // once the load has succeeded.
  for (const char* m : {"mnuSave", "mnuSaveAs", "mnuClose", "mnuProjectData", "mnuPrint", "mnuDevice"})
    SetMenuItemEnabled(QString::fromUtf8(m), true);
  SetMenuItemEnabled(QStringLiteral("mnuConvert"), false);
  s.ProjectFileInfo.ProjectTitle = path;
  s.ProjectFlags.ProjectOpen = true;
  s.ProjectFlags.ProjectModified = false;
  ShowProjectFileName();
  s.ProjectFlags.WizardPage = 1;
  ShowCurrentPage();
  s.OperationFailed = false;
  // The path enters the recent-files list last, so a file that failed to load is not added.
  AddFileMRU(path);
}

void mnuSave_Click() {
  // Leaving the page stores a modified project, and the command stores it
  // once more: one command, so a file another program holds is waited for
  // and told once.
  const db::ActionWaitScope action;
  LeavePage();
  SaveProjectSettings();
}

void mnuSaveAs_Click() {
  LeavePage();
  SaveProjectCopyAs(LT(u"FileDialogTitles", 2), true);
}

void mnuClose_Click() {
  LeavePage();
  // When the user cancels the save question the page stays loaded, because it is unloaded after
  // this test.
  if (!CloseProject()) return;
  UnloadCurrentPage();
  auto& s = St();
  s.ProjectFileInfo.ProjectTitle.clear();
  s.ProjectFlags.ProjectOpen = false;
  s.ProjectFlags.ProjectModified = false;
  ShowProjectFileName();
}

void mnuDelete_Click() {
  auto& s = St();
  LeavePage();
  s.OperationFailed = false;
  const FileDialogResult r = openDialog(LT(u"FileDialogTitles", 3), LT(u"FileFilters", 3), QStringLiteral("*.MDB"), 1);
  if (!r.accepted || r.fileName.isEmpty()) {
    s.OperationFailed = true;
    ShowWarning(LT(u"FileMessages", 10));
    return;
  }
  const QString name = r.fileName;
  // Files with other extensions are refused, since the dialog lets the user type a name of any
  // kind.
  if (!endsWithUpper(name, QStringLiteral(".QOR")) && !endsWithUpper(name, QStringLiteral(".MDB"))) {
    s.OperationFailed = true;
    ShowWarning(LT(u"FileMessages", 8) + kCR + name);
    return;
  }
  ConfirmDeleteFile(name);
  // ConfirmDeleteFile gives its answer through OperationFailed; when it is set, nothing is
  // deleted.
  if (s.OperationFailed) return;
  // Recognises the open project even when its path is written differently, for example
  // "c:\data\m1.mdb" for "C:\Data\M1.MDB". Its page and state go before the file does, and no save
  // question is asked for a file about to be deleted.
  if (name.compare(s.ProjectPath, Qt::CaseInsensitive) == 0 || SameFile(name, s.ProjectPath)) {
    UnloadCurrentPage();
    noProjectState();
  }
  if (QFile::exists(name) && !db::RemoveFile(name)) ShowWarning(LT(u"FileMessages", 7) + kCR + name);
}

void mnuConvert_Click() {
  auto& s = St();
  const FileDialogResult r = openDialog(LT(u"FileDialogTitles", 5), LT(u"FileFilters", 2), QStringLiteral("*.QOR"), 2);
  if (!r.accepted || r.fileName.isEmpty() || !QFileInfo::exists(r.fileName)) {
    ShowWarning(LT(u"FileMessages", 10));
    return;
  }
  const QString source = r.fileName;
  qsizetype p = source.lastIndexOf(u'.');
  // Without a dot the whole name is kept and ".MDB" is appended. For "C:\Data\Old.QOR" the dot is
  // at 11, so the proposal is "C:\Data\Old.MDB".
  if (p < 1) p = source.size();
  const QString proposal = source.left(p) + QStringLiteral(".MDB");
  // Without an import nothing can be converted: no target is asked for and no
  // file is touched.
  if (!oldProjectImporter()) {
    ShowMessageBox(LT(u"ConversionMessages", 3), MsgButtons::Ok, MsgIcon::None);
    return;
  }
  // The proposed name, confirmed unchanged, is the user's choice here; an
  // existing target is replaced only when the new file could be made.
  s.ProjectPath = SaveAsDialog(LT(u"FileDialogTitles", 6), proposal, LT(u"FileFilters", 1),
                               QStringLiteral(".MDB"), false, true);
  if (s.ProjectPath.isEmpty()) {
    ShowMessageBox(LT(u"ConversionMessages", 3), MsgButtons::Ok, MsgIcon::None);
    return;
  }
  ConversionResult result;
  {
    // The block destroys the wait cursor object before any of the result messages below opens.
    clsWaitCursor wait;
    wait.Show();
    result = ConvertOldProject(source, s.ProjectPath, oldProjectImporter());
  }
  if (result != ConversionResult::Converted) {
    ShowMessageBox(LT(u"ConversionMessages", 3), MsgButtons::Ok, MsgIcon::None);
    return;
  }
  ShowMessageBox(LT(u"ConversionMessages", 2), MsgButtons::Ok, MsgIcon::None);
  AddFileMRU(s.ProjectPath);
}

void mnuLaname_Click(int index) {
  QAction* a = MenuItem(QStringLiteral("mnuLaname_%1").arg(index));
  if (!a) return;
  const QString file = a->data().toString();
  clsProgSettings* ps = St().ProgramSettings.get();
  const QString current = ps ? ps->LanguageFile() : QStringLiteral("standard");
  // A checkable item flips its mark when chosen; the mark follows the setting.
  MarkCurrentLanguage();
  // The ticked item is the language in use: nothing to change.
  if (file == current) return;
  if (ShowMessageBox(LT(u"QueryMessages", 58), MsgButtons::YesNo, MsgIcon::None) != MsgResult::Yes) return;
  if (ps) ps->setLanguageFile(file);
  MarkCurrentLanguage();
  // MainWindowUnload looks for this value after the project is closed and then schedules the
  // restart. It has to be set before close(), which runs that unload.
  St().RestartState = 15;
  if (QWidget* f = MainWindowWidget()) f->close();
}

void mnuEnd_Click() {
  UnloadCurrentPage();
  // The save question comes here, before the window is closed. MainWindowUnload calls CloseProject
  // again, which then returns true at once, so the user is asked a single time.
  if (!CloseProjectVar()) return;
  StopPageTimer();
  if (QWidget* f = MainWindowWidget()) f->close();
}

void mnuBook_Click() {
  const ManualResult r = OpenManual(ProgramFolder(), LT(u"HelpDocumentPath", 0));
  // A manual that cannot be shown is named with its path, so that it can be
  // found and opened by hand.
  if (r.outcome == ManualOutcome::Missing)
    ShowWarning(LT(u"FileMessages", u"ManualMissing").arg(r.file));
  else if (r.outcome == ManualOutcome::NotShown)
    ShowWarning(LT(u"FileMessages", u"ManualNotShown").arg(r.file));
}


void mnuInfo_Click() { FormH2::ShowModal(); }

void mnuModbus_Click() { FormH5::ShowDlg(MainWindowWidget()); }

void mnuDatabaseOpt_Click() { FormH11::ShowDlg(MainWindowWidget()); }

void UnloadAndOpenPage(int page) { UnloadAndOpen(page); }

bool MainWindowUnload() {
  auto& s = St();
  // The page inside the window goes first; its unload leaves the page.
  UnloadCurrentPage();
  if (!CloseProject()) return false;
  // CloseProject has closed the project: a "No" to its save question stands,
  // so nothing is stored here.
  if (s.ProjectFlags.ProjectOpen) LeavePage();
  UnloadCurrentPage();
  // Stored after CloseProject, because answering its question with Yes can add the newly saved
  // path to the list.
  RecentFiles().StoreSettings(QStringLiteral("KORVELTA"), QStringLiteral("MRU"));
  DestroyAllPageForms();
  FormH2::Unload();
  if (s.RestartState == 15) {
    // Changing 15 to 13 keeps a second pass through this unload from scheduling another restart.
    s.RestartState = 13;
    ScheduleOwnRestart();
  }
  return true;
}

void HandleMainWindowClose(QCloseEvent* event) {
  if (MainWindowUnload()) event->accept();
  else event->ignore();
}
