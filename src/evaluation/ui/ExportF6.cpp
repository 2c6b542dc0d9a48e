/*
 * Runs the save dialog in a loop until it is cancelled or a name passes the checks; a refused name
 * or a declined overwrite opens it again with that name proposed. The export itself is tried once,
 * whatever its result.
 */
#include "evaluation/ui/ExportF6.h"

#include <QDir>
#include <QFileInfo>

#include "core/Common.h"
#include "core/LangText.h"
#include "core/PageModel.h"
#include "core/ProgSettings.h"
#include "core/ProgramState.h"
#include "evaluation/ExportFile.h"
#include "platform/DialogService.h"

void ExportCommandF6(QWidget*) {
  auto& s = St();
  LeavePage();
  // The state starts as failed, and cancelling the dialog leaves it so.
  s.OperationFailed = true;
  QString proposal = JoinPath(DefaultExportFolder(), DefaultExportFileName());
  for (;;) {
    FileDialogRequest r;
    r.kind = FileDialogRequest::Kind::Save;
    r.title = LT(u"FileDialogTitles", 2);
    r.fileName = proposal;
    r.initialDir = QFileInfo(proposal).absolutePath();
    r.filter = LT(u"FileFilters", 4);
    r.filterIndex = 1;
    const FileDialogResult res = Dialogs().fileDialog(r);
    if (!res.accepted || res.fileName.isEmpty()) {
      s.OperationFailed = true;
      return;
    }
    QString name = res.fileName;
    // Added before the checks so that they test the final name: "report" becomes "report.xls",
    // "report.v2" stays.
    if (QFileInfo(name).suffix().isEmpty()) name += QStringLiteral(".xls");
    proposal = name;
    if (const QString refused = RefusedExportTarget(name); !refused.isEmpty()) {
      ShowWarning(refused);
      continue;
    }
    if (QFileInfo::exists(name) && !AskOverwrite(QDir::toNativeSeparators(name))) continue;
    if (ExportEvaluationText(name)) {
      const QString folder = QFileInfo(name).absolutePath();
      s.ProgramSettings->setExportPath(folder.endsWith(u'/') ? folder : folder + u'/');
    }
    return;
  }
}
