/*
 * Shows the wiring description held in the program state as a fixed grid of labels. The texts are
 * copied once, while the dialog is built, so the state must be filled for the wanted instrument
 * before that; ShowWiring keeps this order.
 */
#include "instruments/ui/FormH7.h"

#include <QGridLayout>

#include "core/LangText.h"
#include "core/LanguageFiles.h"
#include "core/ProgramState.h"
#include "instruments/InstrumentTable.h"

FormH7::FormH7(QWidget* parent) : QDialog(parent) {
  // The captions below come from the text table in the language in use.
  TranslateFormH7();
  setObjectName(QStringLiteral("FormH7"));
  setWindowTitle(LT(u"DialogTexts", u"WiringCaption"));
  grid_ = new QGridLayout(this);
  const auto& s = St();
  for (int i = 0; i < 6; ++i) {
    if (i < 5) {
      auto* l = new QLabel(LT(u"WiringLabels", i), this);
      l->setObjectName(QStringLiteral("lblText_%1").arg(i));
      lblText[size_t(i)] = l;
      grid_->addWidget(l, i, 0, Qt::AlignLeft | Qt::AlignTop);
    }
    auto* t = new QLabel(s.DeviceWiringInfo[i], this);
    t->setObjectName(QStringLiteral("lblWiringtext_%1").arg(i));
    t->setWordWrap(true);
    t->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblWiringtext[size_t(i)] = t;
    // Text 5 has no label, so it starts in column 0 and spans both columns.
    if (i < 5) grid_->addWidget(t, i, 1);
    else grid_->addWidget(t, i, 0, 1, 2);
  }
  grid_->setColumnStretch(1, 1);
  grid_->setColumnMinimumWidth(1, 320);
  cmdOK = new QPushButton(LT(u"CommonWords", 1), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  // Row 6 lies below the text rows 0 to 5.
  grid_->addWidget(cmdOK, 6, 1, Qt::AlignRight);
  connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

FormH7::~FormH7() = default;

void FormH7::ShowWiring(const QString& device, QWidget* parent) {
  // Must come before the constructor, or the dialog would show the texts of the instrument looked
  // up last.
  GetDeviceWiringInfo(device);
  FormH7 f(parent);
  f.exec();
}
