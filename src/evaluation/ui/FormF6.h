#pragma once
// Page 6: the tabular evaluation; page 8: the graphical evaluation; page 9:
// the print selection. Their contents come with the evaluation.
#include "core/ui/PageForm.h"

class KGrid;
class KTabStrip;
class QComboBox;

class FormF6 : public PageForm {
  Q_OBJECT
 public:
  explicit FormF6(QWidget* parent = nullptr);
  void InitPage(int arg) override;
  KTabStrip* TabEvaluation = nullptr;
  QPushButton* cmdExcel = nullptr;
};

class FormF8 : public PageForm {
  Q_OBJECT
 public:
  explicit FormF8(QWidget* parent = nullptr);
  void InitPage(int arg) override;
  KGrid* flxInfo = nullptr;  // legend of the graph
};

class FormF9 : public PageForm {
  Q_OBJECT
 public:
  explicit FormF9(QWidget* parent = nullptr);
  void InitPage(int arg) override;
  QComboBox* cboPrinter = nullptr;
  QPushButton* cmdPrint = nullptr;
};

void InitPageF6(int arg);
void InitPageF8(int arg);
void InitPageF9(int arg);
