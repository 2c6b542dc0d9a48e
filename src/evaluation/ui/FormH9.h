#pragma once
// The time window dialog: the length of the evaluation's sliding window, as a
// fixed duration or as a multiple of the project machine's thermal time
// constant. Only OK stores the choice.
#include <QDialog>
#include <array>

class QButtonGroup;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class FormH9 : public QDialog {
  Q_OBJECT
 public:
  explicit FormH9(QWidget* parent = nullptr);
  ~FormH9() override;

  // Shows the dialog modally. True after OK: the settings hold the new
  // window and EvaluationValid is 0, so the caller evaluates again. False
  // after "Abbrechen" or closing the window: nothing changed.
  static bool ShowDlg(QWidget* parent = nullptr);

  void optTWindow_Click(int index);
  void cmdGetAll_Click();
  void cmdOK_Click();
  void cmdAbort_Click();

  QFrame* Frame1 = nullptr;
  QFrame* Frame2 = nullptr;
  std::array<QRadioButton*, 2> optTWindow{};
  std::array<QLineEdit*, 3> txtTime{};
  std::array<QLabel*, 2> lblSpacer{};
  QPushButton* cmdGetAll = nullptr;
  QLineEdit* txtThermic = nullptr;
  QLabel* lblWhat = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdAbort = nullptr;

 private:
  void showTimeWindow(double seconds);
  void txtTime_Change(int index);
  void txtTime_Leave(int index);
  void txtThermic_Leave();
  QButtonGroup* options_ = nullptr;
};
