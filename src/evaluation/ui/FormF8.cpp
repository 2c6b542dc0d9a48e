#include "evaluation/ui/FormF8.h"

#include "core/LangText.h"
#include "core/ui/PageHostUi.h"
#include "platform/ui/Grid.h"

FormF8::FormF8(QWidget* parent)
    : PageForm(8, QStringLiteral("FormF8"), LT(u"GraphPageLabels", 1), true, parent) {
  flxInfo = new KGrid(this);
  flxInfo->setObjectName(QStringLiteral("flxInfo"));
  Body()->addWidget(flxInfo, 1);
}
void FormF8::InitPage(int) {}

void InitPageF8(int arg) {
  if (auto* f = LoadedPage<FormF8>(8)) f->InitPage(arg);
}
