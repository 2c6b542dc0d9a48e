#pragma once
// Page 1: the project's general data.
#include <array>

#include "core/ui/PageForm.h"

class QGroupBox;
class QLineEdit;
class QPlainTextEdit;

class FormF1 : public PageForm {
  Q_OBJECT
 public:
  explicit FormF1(QWidget* parent = nullptr);
  void InitPage(int arg) override;
  // After a save while the page is shown: the time of the last save.
  void RefreshPage() override;

  // Copies the project file to another name and continues with the copy.
  void cmdEdit_Click();

  QGroupBox* fraCurProj = nullptr;
  QLineEdit* txtName = nullptr;
  QLineEdit* txtFirm = nullptr;
  QLineEdit* txtWho = nullptr;
  QPlainTextEdit* txtDescr = nullptr;
  std::array<QLabel*, 3> lblDate{};  // 1 created, 2 last save (0 unused)
  QLabel* lblDBPath = nullptr;
  QPushButton* cmdEdit = nullptr;

 protected:
  // Every key press in one of the four boxes marks the project modified.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowPath();
  void txtDescr_Change();
};

// Sets up page 1 from the project's general data.
void InitPageF1(int arg);
