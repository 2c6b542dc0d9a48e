#pragma once
// Page 1: the project's general data.
#include <array>

#include "core/ui/PageForm.h"

class QLineEdit;
class QPlainTextEdit;

class FormF1 : public PageForm {
  Q_OBJECT
 public:
  explicit FormF1(QWidget* parent = nullptr);
  void InitPage(int arg) override;

  QLineEdit* txtName = nullptr;
  QLineEdit* txtCompany = nullptr;
  QLineEdit* txtEditor = nullptr;
  QPlainTextEdit* txtDescription = nullptr;
  std::array<QLabel*, 3> lblDate{};  // 0 created, 1 (caption), 2 last save
  QLabel* lblDBPath = nullptr;
  QPushButton* cmdEdit = nullptr;
};

// Sets up page 1 from the project's general data.
void InitPageF1(int arg);
