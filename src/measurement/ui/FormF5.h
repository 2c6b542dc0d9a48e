#pragma once
// Page 5: the value editor.
#include "core/ui/PageForm.h"

class QFrame;

class FormF5 : public PageForm {
  Q_OBJECT
 public:
  explicit FormF5(QWidget* parent = nullptr);
  void InitPage(int arg) override;

  QPushButton* cmdNew = nullptr;
  QPushButton* cmdSimulation = nullptr;
  QFrame* Line1 = nullptr;  // marker of the selected set in the mini chart
};

void InitPageF5(int arg);
