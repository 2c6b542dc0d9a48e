#pragma once
// The dialogs pages 4 and 5 share with the evaluation's pages: the column
// order and the go-to-set dialog. They live with the evaluation, above this
// folder; the main window installs them when it is built. Until then nothing
// opens and nothing is chosen.
class QWidget;

class SetPageDialogs {
 public:
  virtual ~SetPageDialogs() = default;
  // The column order dialog, modal. True when the order may have changed
  // (OK, or the window closed otherwise than with "Abbrechen").
  virtual bool ColumnOrder(QWidget* /*parent*/) { return false; }
  // The go-to buttons of the set pages: 0 the first set, 1 the last, 2 the
  // go-to-set dialog. False when nothing was chosen.
  virtual bool GoToSetButton(int /*index*/, QWidget* /*parent*/) { return false; }
};

// Installs the evaluation's dialogs; nullptr restores the empty ones.
void SetSetPageDialogs(SetPageDialogs* dialogs);
SetPageDialogs& SetPageDialogsInUse();
