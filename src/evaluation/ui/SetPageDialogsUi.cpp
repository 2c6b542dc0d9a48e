/*
 * Forwards the two dialog calls of the SetPageDialogs interface to FormH3 and FormH15.
 */
#include "evaluation/ui/SetPageDialogsUi.h"

#include "evaluation/ui/FormH15.h"
#include "evaluation/ui/FormH3.h"
#include "measurement/ui/SetPageDialogs.h"

namespace {
class EvaluationSetPageDialogs : public SetPageDialogs {
 public:
  bool ColumnOrder(QWidget* parent) override { return FormH3::ShowDlg(parent); }
  bool GoToSetButton(int index, QWidget* parent) override { return FormH15::GoToSetButton(index, parent); }
};
}  // namespace

void InstallSetPageDialogs() {
  // Static, so the address handed over stays valid after this call returns.
  static EvaluationSetPageDialogs dialogs;
  SetSetPageDialogs(&dialogs);
}
