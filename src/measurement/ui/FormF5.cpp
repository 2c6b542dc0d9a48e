#include "measurement/ui/FormF5.h"

#include <QFrame>
#include <QHBoxLayout>

#include "core/LangText.h"
#include "core/PageWidgets.h"
#include "core/ProgramState.h"
#include "core/ui/PageHostUi.h"
#include "core/ui/PageWidgetsUi.h"
#include "measurement/ui/FormF4.h"

FormF5::FormF5(QWidget* parent)
    : PageForm(5, QStringLiteral("FormF5"), QStringLiteral("Messwerteditor"), true, parent) {
  auto* row = new QHBoxLayout();
  cmdNew = new QPushButton(LT(u"CommonWords", 4), this);
  cmdNew->setObjectName(QStringLiteral("cmdNew"));
  cmdSimulation = new QPushButton(QStringLiteral("Simulation"), this);
  cmdSimulation->setObjectName(QStringLiteral("cmdSimulation"));
  row->addWidget(cmdNew);
  row->addWidget(cmdSimulation);
  row->addStretch(1);
  Body()->addLayout(row);
  AddValueGridControls();
  if (QWidget* pic = findChild<QWidget*>(QStringLiteral("Picture1"))) {
    Line1 = new QFrame(pic);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::VLine);
    Line1->setGeometry(0, 0, 2, pic->height());
  }
}

void FormF5::InitPage(int) {
  InitQuantityScales();
  SetupValueGrids(this, ColumnListFromOrder());
  DrawScaleBar(this, true);
}

void InitPageF5(int arg) {
  if (auto* f = LoadedPage<FormF5>(5)) f->InitPage(arg);
}
