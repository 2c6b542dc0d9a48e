#include "machine/ui/FormH8.h"

#include <QFontMetrics>
#include <QVBoxLayout>

#include "core/LangText.h"
#include "core/LanguageFiles.h"
#include "machine/MachineInfo.h"

FormH8::FormH8(QWidget* parent) : QDialog(parent) {
  // The list filled later reads the translated labels too.
  TranslateFormH8();
  setObjectName(QStringLiteral("FormH8"));
  setWindowTitle(LT(u"DialogTexts", u"MachineInfoCaption"));
  auto* lay = new QVBoxLayout(this);
  lstInfo = new QListWidget(this);
  lstInfo->setObjectName(QStringLiteral("lstInfo"));
  lstInfo->setSelectionMode(QAbstractItemView::SingleSelection);
  cmdOK = new QPushButton(LT(u"CommonWords", 1), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  lay->addWidget(lstInfo, 1);
  lay->addWidget(cmdOK, 0, Qt::AlignRight);
  connect(cmdOK, &QPushButton::clicked, this, &FormH8::cmdOK_Click);
  // Room for the longest line and about twenty of them.
  const QFontMetrics fm(lstInfo->font());
  lstInfo->setMinimumSize(fm.horizontalAdvance(QStringLiteral("M RZM D n = 000,000 Nm")) + 40,
                          fm.height() * 20);
}

void FormH8::FillList(int mode) {
  // Each call starts with an empty list.
  lstInfo->clear();
  lstInfo->addItems(MachineInfoLines(mode));
}

void FormH8::ShowInfo(int mode, QWidget* parent) {
  FormH8 dlg(parent);
  dlg.FillList(mode);
  dlg.exec();
}

void FormH8::cmdOK_Click() { accept(); }
