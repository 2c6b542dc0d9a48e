#pragma once
// Page 8: the graphical evaluation.
#include "core/ui/PageForm.h"

class KGrid;

class FormF8 : public PageForm {
  Q_OBJECT
 public:
  explicit FormF8(QWidget* parent = nullptr);
  void InitPage(int arg) override;
  KGrid* flxInfo = nullptr;  // legend of the graph
};

void InitPageF8(int arg);
