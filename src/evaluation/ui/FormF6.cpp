#include "evaluation/ui/FormF6.h"

#include <QComboBox>

#include "core/PageModel.h"
#include "core/ui/ControlUtilsUi.h"
#include "core/ui/PageHostUi.h"
#include "platform/ui/Grid.h"
#include "platform/ui/PrinterCombo.h"
#include "platform/ui/TabStrip.h"

FormF6::FormF6(QWidget* parent)
    : PageForm(6, QStringLiteral("FormF6"), QStringLiteral("Auswertung tabellarisch"), true, parent) {
  TabEvaluation = new KTabStrip(this);
  TabEvaluation->setObjectName(QStringLiteral("TabEvaluation"));
  Body()->addWidget(TabEvaluation, 1);
  cmdExcel = new QPushButton(QStringLiteral("Export"), this);
  cmdExcel->setObjectName(QStringLiteral("cmdExcel"));
  Body()->addWidget(cmdExcel, 0, Qt::AlignLeft);
}
void FormF6::InitPage(int) {}

FormF8::FormF8(QWidget* parent)
    : PageForm(8, QStringLiteral("FormF8"), QStringLiteral("Auswertung grafisch"), true, parent) {
  flxInfo = new KGrid(this);
  flxInfo->setObjectName(QStringLiteral("flxInfo"));
  Body()->addWidget(flxInfo, 1);
}
void FormF8::InitPage(int) {}

FormF9::FormF9(QWidget* parent)
    : PageForm(9, QStringLiteral("FormF9"), QStringLiteral("Auswertung drucken"), false, parent) {
  cboPrinter = new QComboBox(this);
  cboPrinter->setObjectName(QStringLiteral("cboPrinter"));
  cmdPrint = new QPushButton(QStringLiteral("Drucken"), this);
  cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
  Body()->addWidget(cboPrinter);
  Body()->addWidget(cmdPrint, 0, Qt::AlignLeft);
  Body()->addStretch(1);
  FillPrinterCombo(*cboPrinter);
  SetComboDropWidth(cboPrinter);
}
void FormF9::InitPage(int) {}

void InitPageF6(int arg) {
  if (auto* f = LoadedPage<FormF6>(6)) f->InitPage(arg);
}
void InitPageF8(int arg) {
  if (auto* f = LoadedPage<FormF8>(8)) f->InitPage(arg);
}
void InitPageF9(int arg) {
  if (auto* f = LoadedPage<FormF9>(9)) f->InitPage(arg);
}
