#pragma once
#include "platform/DialogService.h"

// The common dialogs shown with the window toolkit.
class WidgetDialogs : public DialogService {
 public:
  FileDialogResult fileDialog(const FileDialogRequest& request) override;
  bool chooseColour(int32_t& colour) override;
  bool printerSetup() override;
};

// The toolkit's name filters for a filter text "label|pattern|...": each
// pattern also in the other letter case ("*.MDB" matches "*.mdb").
QStringList QtNameFilters(const QString& filter);
