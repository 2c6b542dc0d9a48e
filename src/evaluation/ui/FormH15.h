#pragma once
// The go-to-set dialog: the user types the number of the set the page is to
// show. The field takes digits only and always holds a set of the project.
#include <QDialog>

class QLineEdit;
class QPushButton;

class FormH15 : public QDialog {
  Q_OBJECT
 public:
  explicit FormH15(QWidget* parent = nullptr);
  ~FormH15() override;

  // Shows the dialog modally. True after OK, which set CurrentSet to the
  // typed number; false after "Abbrechen" or closing the window, which leave
  // CurrentSet as it was. The caller shows CurrentSet either way.
  static bool ShowDlg(QWidget* parent = nullptr);
  // The three go-to buttons of the set pages: 0 the first set, 1 the last,
  // 2 this dialog. False for any other index (nothing chosen).
  static bool GoToSetButton(int index, QWidget* parent = nullptr);

  void cmdOK_Click();
  void cmdCancel_Click();

  QLineEdit* txtSet = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void txtSet_Change();
};
