/*
 * Declares the page for choosing a printer and starting the print, and the function that
 * initialises it.
 */
#pragma once
// Page 9: the print selection.
#include "core/ui/PageForm.h"

class QComboBox;
class QPushButton;

class FormF9 : public PageForm {
  Q_OBJECT
 public:
  explicit FormF9(QWidget* parent = nullptr);
  void InitPage(int arg) override;
  QComboBox* cboPrinter = nullptr;
  QPushButton* cmdPrint = nullptr;

 private:
  void cmdPrint_Click();
};

void InitPageF9(int arg);
