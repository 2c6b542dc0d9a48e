#include "measurement/ui/FormF1.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "core/Common.h"
#include "core/ProgramState.h"
#include "core/ui/ControlUtilsUi.h"
#include "core/ui/PageHostUi.h"
#include "core/ui/ProjectCommands.h"

FormF1::FormF1(QWidget* parent) : PageForm(1, QStringLiteral("FormF1"), QStringLiteral("Allgemeine Daten"), true, parent) {
  auto* form = new QFormLayout();
  txtName = new QLineEdit(this);
  txtName->setObjectName(QStringLiteral("txtName"));
  txtCompany = new QLineEdit(this);
  txtCompany->setObjectName(QStringLiteral("txtCompany"));
  txtEditor = new QLineEdit(this);
  txtEditor->setObjectName(QStringLiteral("txtEditor"));
  txtDescription = new QPlainTextEdit(this);
  txtDescription->setObjectName(QStringLiteral("txtDescription"));
  form->addRow(QStringLiteral("Projekt:"), txtName);
  form->addRow(QStringLiteral("Firma:"), txtCompany);
  form->addRow(QStringLiteral("Bearbeiter:"), txtEditor);
  form->addRow(QStringLiteral("Beschreibung:"), txtDescription);
  for (int i = 0; i < 3; ++i) {
    lblDate[static_cast<size_t>(i)] = new QLabel(this);
    lblDate[static_cast<size_t>(i)]->setObjectName(QStringLiteral("lblDate_%1").arg(i));
  }
  form->addRow(QStringLiteral("Erstellt:"), lblDate[0]);
  form->addRow(QStringLiteral("Gespeichert:"), lblDate[2]);
  lblDate[1]->hide();
  auto* pathRow = new QHBoxLayout();
  lblDBPath = new QLabel(this);
  lblDBPath->setObjectName(QStringLiteral("lblDBPath"));
  lblDBPath->setMinimumWidth(200);
  lblDBPath->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  cmdEdit = new QPushButton(QStringLiteral("..."), this);
  cmdEdit->setObjectName(QStringLiteral("cmdEdit"));
  pathRow->addWidget(lblDBPath, 1);
  pathRow->addWidget(cmdEdit);
  form->addRow(QStringLiteral("Datei:"), pathRow);
  Body()->addLayout(form);
  Body()->addStretch(1);

  auto modified = [] { St().ProjectFlags.ProjectModified = true; };
  connect(txtName, &QLineEdit::textEdited, this, [this, modified] {
    St().ProjectInfo.ProjectName = txtName->text();
    modified();
  });
  connect(txtCompany, &QLineEdit::textEdited, this, [this, modified] {
    St().ProjectInfo.ProjectCompany = txtCompany->text();
    modified();
  });
  connect(txtEditor, &QLineEdit::textEdited, this, [this, modified] {
    St().ProjectInfo.ProjectEditor = txtEditor->text();
    modified();
  });
  connect(txtDescription, &QPlainTextEdit::textChanged, this, [this, modified] {
    if (St().SuppressEvents) return;
    St().ProjectInfo.ProjectDescription = txtDescription->toPlainText();
    modified();
  });
  // Copy of the project file under another name (save as from the page).
  connect(cmdEdit, &QPushButton::clicked, this, [this] {
    if (SaveProjectCopyAs(LT(u"FileDialogTitles", 2)))
      lblDBPath->setText(CompactPathText(this, St().ProjectPath, lblDBPath));
  });
  lblDBPath->setText(CompactPathText(this, St().ProjectPath, lblDBPath));
}

void FormF1::InitPage(int) {
  const auto& p = St().ProjectInfo;
  St().SuppressEvents = true;
  txtName->setText(p.ProjectName);
  txtCompany->setText(p.ProjectCompany);
  txtEditor->setText(p.ProjectEditor);
  txtDescription->setPlainText(p.ProjectDescription);
  lblDate[0]->setText(p.ProjectCreated != 0 ? DateTimeToText(p.ProjectCreated) : QString());
  lblDate[2]->setText(p.ProjectSaved != 0 ? DateTimeToText(p.ProjectSaved) : QString());
  St().SuppressEvents = false;
  lblDBPath->setText(CompactPathText(this, St().ProjectPath, lblDBPath));
}

void InitPageF1(int arg) {
  if (auto* f = LoadedPage<FormF1>(1)) f->InitPage(arg);
}
