/*
 * Lets the user choose a printer and print the evaluation, with both controls locked for the
 * duration of the print command.
 */
#include "evaluation/ui/FormF9.h"

#include <QComboBox>
#include <QPushButton>

#include "core/LangText.h"
#include "core/WaitCursor.h"
#include "core/ui/PageHostUi.h"
#include "core/ui/ControlUtilsUi.h"
#include "platform/Printers.h"
#include "platform/ui/PrinterCombo.h"
#include "printing/ReportDrivers.h"

FormF9::FormF9(QWidget* parent)
    : PageForm(9, QStringLiteral("FormF9"), LT(u"PrintPageLabels", 1), false, parent) {
  cboPrinter = new QComboBox(this);
  cboPrinter->setObjectName(QStringLiteral("cboPrinter"));
  cmdPrint = new QPushButton(LT(u"PrintPageLabels", 2), this);
  cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
  Body()->addWidget(cboPrinter);
  Body()->addWidget(cmdPrint, 0, Qt::AlignLeft);
  Body()->addStretch(1);
  FillPrinterCombo(*cboPrinter);
  SetComboDropWidth(cboPrinter);
  // Qt emits activated only for a choice made by the user, so filling the list above does not
  // select a printer.
  connect(cboPrinter, &QComboBox::activated, this, [this](int i) { SelectPrinter(cboPrinter->itemText(i)); });
  connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
}

void FormF9::cmdPrint_Click() {
  clsWaitCursor wait;
  wait.Show();
  cmdPrint->setEnabled(false);
  cboPrinter->setEnabled(false);
  PrintEvaluationCommand();
  cboPrinter->setEnabled(true);
  cmdPrint->setEnabled(true);
  // A disabled widget loses the keyboard focus, so the button gets it back once it is enabled
  // again.
  cmdPrint->setFocus();
}
// Nothing to prepare: the constructor has already filled the page.
void FormF9::InitPage(int) {}

void InitPageF9(int arg) {
  if (auto* f = LoadedPage<FormF9>(9)) f->InitPage(arg);
}
