#pragma once
// The machine information dialog: a plain list of the values of a machine.
// Mode 10 lists the identified model of the project machine, mode 6 the
// data of the comparison machine. The lines are built by MachineInfo.
#include <QDialog>
#include <QListWidget>
#include <QPushButton>

class FormH8 : public QDialog {
  Q_OBJECT
 public:
  explicit FormH8(QWidget* parent = nullptr);

  // Fills the list for the mode (6 comparison machine, 10 project machine
  // model, anything else leaves it empty) and shows the dialog modally.
  static void ShowInfo(int mode, QWidget* parent = nullptr);

  // Fills the list for the mode without showing the dialog.
  void FillList(int mode);

  void cmdOK_Click();

  QListWidget* lstInfo = nullptr;
  QPushButton* cmdOK = nullptr;
};
