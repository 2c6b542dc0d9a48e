#pragma once
// The evaluation options dialog: the three tariffs, the currency and the
// number of working cycles of the energy balance. The fields edit working
// copies; only OK stores them.
#include <QDialog>
#include <array>

#include "evaluation/EvaluationDialogs.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class FormH10 : public QDialog {
  Q_OBJECT
 public:
  explicit FormH10(QWidget* parent = nullptr);
  ~FormH10() override;

  // Shows the dialog modally. True after OK: the settings hold the entries
  // and EvaluationValid is 0, so the caller evaluates again. False after
  // "Abbrechen" or closing the window: nothing changed.
  static bool ShowDlg(QWidget* parent = nullptr);

  void txtZyklen_LostFocus();
  void txtKosten_LostFocus(int index);
  void txtWaehrung_LostFocus();
  void cmdOK_Click();
  void cmdAbort_Click();

  const EvaluationOptionsEntry& Working() const { return work_; }

  QGroupBox* Frame1 = nullptr;
  QGroupBox* Frame3 = nullptr;
  std::array<QLabel*, 3> lblKosten{};
  std::array<QLineEdit*, 3> txtKosten{};
  QLabel* Label4 = nullptr;
  QLineEdit* txtWaehrung = nullptr;
  QLabel* Label5 = nullptr;
  QLineEdit* txtZyklen = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdAbort = nullptr;

 private:
  EvaluationOptionsEntry work_;
  // What each number field showed after it was last filled (tariffs 0..2,
  // then the cycles): a field still showing it has not been edited.
  std::array<QString, 4> shown_;
};
