#include "measurement/ui/FormF3.h"

#include <QComboBox>
#include <QGridLayout>

#include "core/ProgramState.h"
#include "core/ui/PageHostUi.h"

FormF3::FormF3(QWidget* parent)
    : PageForm(3, QStringLiteral("FormF3"), QStringLiteral("Messgeräte - Konfiguration"), true, parent) {
  auto* g = new QGridLayout();
  cboSelect = new QComboBox(this);
  cboSelect->setObjectName(QStringLiteral("cboSelect"));
  g->addWidget(new QLabel(QStringLiteral("Messgerät:"), this), 0, 0);
  g->addWidget(cboSelect, 0, 1, 1, 3);
  cmdDiag = new QPushButton(QStringLiteral("Selbsttest"), this);
  cmdDiag->setObjectName(QStringLiteral("cmdDiag"));
  g->addWidget(cmdDiag, 1, 0);
  for (int i = 0; i < 3; ++i) {
    auto* led = new QLabel(this);
    led->setObjectName(QStringLiteral("shpLED_%1").arg(i));
    led->setFixedSize(14, 14);
    led->setAutoFillBackground(true);
    shpLED[static_cast<size_t>(i)] = led;
    g->addWidget(led, 1, 1 + i);
  }
  cboDevTrans = new QComboBox(this);
  cboDevTrans->setObjectName(QStringLiteral("cboDevTrans"));
  lblValDevTrans = new QLabel(this);
  lblValDevTrans->setObjectName(QStringLiteral("lblValDevTrans"));
  lblDevTrans = new QLabel(this);
  lblDevTrans->setObjectName(QStringLiteral("lblDevTrans"));
  g->addWidget(cboDevTrans, 2, 0);
  g->addWidget(lblValDevTrans, 2, 1);
  g->addWidget(lblDevTrans, 2, 2);
  for (int i = 0; i < 2; ++i) {
    auto* b = new QPushButton(i == 0 ? QStringLiteral("Lesen") : QStringLiteral("Schreiben"), this);
    b->setObjectName(QStringLiteral("cmdDevTrans_%1").arg(i));
    cmdDevTrans[static_cast<size_t>(i)] = b;
    g->addWidget(b, 3, i);
  }
  cmdReset = new QPushButton(QStringLiteral("Zähler zurücksetzen"), this);
  cmdReset->setObjectName(QStringLiteral("cmdReset"));
  g->addWidget(cmdReset, 3, 2);
  for (int i = 0; i < 6; ++i) {
    auto* l = new QLabel(this);
    l->setObjectName(QStringLiteral("lblWiringtext_%1").arg(i));
    lblWiringtext[static_cast<size_t>(i)] = l;
    g->addWidget(l, 4 + i, 0, 1, 4);
  }
  Body()->addLayout(g);
  Body()->addStretch(1);
}

void FormF3::InitPage(int) {
  St().OnlineSampleState.SampleStatus = QStringLiteral("NNNN");
}

void InitPageF3(int arg) {
  if (auto* f = LoadedPage<FormF3>(3)) f->InitPage(arg);
}
