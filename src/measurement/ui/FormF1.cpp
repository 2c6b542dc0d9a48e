/*
 * Builds the page with the project's general data and ties its text boxes to the project state in
 * both directions. InitPage puts the state into the boxes, and the change handler of each box
 * hands its text to TakeGeneralDataText, so filling and typing run through the same code. The
 * description additionally passes a length limit and a conversion between the text of the box and
 * the stored text. An event filter on the same boxes can mark the project modified already at the
 * key press.
 */
#include "measurement/ui/FormF1.h"

#include <QEvent>
#include <QKeyEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "core/Common.h"
#include "core/LangText.h"
#include "core/ProgramState.h"
#include "core/UiBridge.h"
#include "core/ui/ControlUtilsUi.h"
#include "measurement/GeneralData.h"

namespace {
}  // namespace

FormF1::FormF1(QWidget* parent)
    : PageForm(1, QStringLiteral("FormF1"), LT(u"GeneralDataLabels", u"Caption"), true, parent) {
  fraCurProj = new QGroupBox(this);
  fraCurProj->setObjectName(QStringLiteral("fraCurProj"));
  auto* form = new QFormLayout(fraCurProj);
  auto lineBox = [this](const char* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    // Qt enforces this limit while typing; a QPlainTextEdit has no such property, so
    // txtDescr_Change cuts the description itself.
    e->setMaxLength(KeyTextLimit);
    e->installEventFilter(this);
    return e;
  };
  txtName = lineBox("txtName");
  txtFirm = lineBox("txtFirm");
  txtWho = lineBox("txtWho");
  txtDescr = new QPlainTextEdit(this);
  txtDescr->setObjectName(QStringLiteral("txtDescr"));
  // Tab leaves the box for the next control, as in the other boxes.
  txtDescr->setTabChangesFocus(true);
  txtDescr->installEventFilter(this);
  form->addRow(NamedLabel(this, "lblProject", LT(u"ProjectInfoLabels", 11).trimmed()), txtName);
  form->addRow(NamedLabel(this, "lblFirm", LT(u"GeneralDataLabels", u"Optional")));
  form->addRow(NamedLabel(this, "lblCompany", LT(u"GeneralDataLabels", u"Company")), txtFirm);
  form->addRow(NamedLabel(this, "lblEditor", LT(u"GeneralDataLabels", u"Editor")), txtWho);
  form->addRow(NamedLabel(this, "lblDescr", LT(u"GeneralDataLabels", u"Description")));
  form->addRow(txtDescr);
  form->addRow(NamedLabel(this, "lblDateTime", LT(u"GeneralDataLabels", u"DateTime")));
  for (int i = 0; i < 3; ++i) {
    lblDate[static_cast<size_t>(i)] = new QLabel(this);
    lblDate[static_cast<size_t>(i)]->setObjectName(QStringLiteral("lblDate_%1").arg(i));
  }
  // This label is in no layout row, so without hide() it would appear in the page's corner.
  lblDate[0]->hide();
  form->addRow(NamedLabel(this, "lblCreated", LT(u"ProjectInfoLabels", 8).trimmed()), lblDate[1]);
  form->addRow(NamedLabel(this, "lblSaved", LT(u"ProjectInfoLabels", 9).trimmed()), lblDate[2]);
  auto* pathRow = new QHBoxLayout();
  lblDBPath = new QLabel(this);
  lblDBPath->setObjectName(QStringLiteral("lblDBPath"));
  lblDBPath->setMinimumWidth(200);
  // With Ignored the label's text does not count for its width, so a long path cannot widen the
  // page.
  lblDBPath->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  cmdEdit = new QPushButton(QStringLiteral("..."), this);
  cmdEdit->setObjectName(QStringLiteral("cmdEdit"));
  cmdEdit->setToolTip(LT(u"GeneralDataLabels", u"SaveAs"));
  pathRow->addWidget(lblDBPath, 1);
  pathRow->addWidget(cmdEdit);
  form->addRow(NamedLabel(this, "lblProjectDB", LT(u"GeneralDataLabels", u"Database")), pathRow);
  Body()->addWidget(fraCurProj);
  Body()->addStretch(1);

  // One rule for the four boxes: a text that differs from its variable
  // marks the project modified; filling the boxes changes nothing.
  connect(txtName, &QLineEdit::textChanged, this, [this](const QString& text) {
    TakeGeneralDataText(St().ProjectInfo.ProjectName, text);
    fraCurProj->setTitle(CurrentProjectCaption(text));
    Ui().SetMainCaption();
  });
  connect(txtFirm, &QLineEdit::textChanged, this,
          [](const QString& text) { TakeGeneralDataText(St().ProjectInfo.ProjectCompany, text); });
  connect(txtWho, &QLineEdit::textChanged, this,
          [](const QString& text) { TakeGeneralDataText(St().ProjectInfo.ProjectEditor, text); });
  connect(txtDescr, &QPlainTextEdit::textChanged, this, [this] { txtDescr_Change(); });
  connect(cmdEdit, &QPushButton::clicked, this, [this] { cmdEdit_Click(); });
  ShowPath();
}

void FormF1::InitPage(int) {
  const auto& p = St().ProjectInfo;
  // A date of 0 means there is none yet and shows as empty text.
  lblDate[1]->setText(p.ProjectCreated != 0 ? DateTimeToText(p.ProjectCreated) : QString());
  lblDate[2]->setText(p.ProjectSaved != 0 ? DateTimeToText(p.ProjectSaved) : QString());
  // Copies: each setText runs the change handler, which writes back.
  const QString name = p.ProjectName, firm = p.ProjectCompany, who = p.ProjectEditor, descr = p.ProjectDescription;
  txtName->setText(name);
  txtFirm->setText(firm);
  txtWho->setText(who);
  txtDescr->setPlainText(DescriptionForBox(descr));
  // Set once more because textChanged is not emitted when the new text equals the old one: an
  // empty name put into an empty box would otherwise leave the title unset.
  fraCurProj->setTitle(CurrentProjectCaption(txtName->text()));
  ShowPath();
}

// Refreshes the time of the last save alone, so the text boxes and what is typed in them stay
// untouched.
void FormF1::RefreshPage() {
  const vb::Date saved = St().ProjectInfo.ProjectSaved;
  lblDate[2]->setText(saved != 0 ? DateTimeToText(saved) : QString());
}

void FormF1::txtDescr_Change() {
  const QString box = txtDescr->toPlainText();
  const QString limited = LimitDescriptionBoxText(box);
  if (limited != box) {
    // More than a key holds: the excess is not taken (this runs the handler
    // again with the shortened text).
    txtDescr->setPlainText(limited);
    // setPlainText puts the text cursor at the start; moving it to the end lets the user go on
    // typing there.
    txtDescr->moveCursor(QTextCursor::End);
    return;
  }
  // The box's own line ends are taken as the program's: a description that
  // only differs in them is not a change.
  if (DescriptionForBox(St().ProjectInfo.ProjectDescription) == box) return;
  // Reached only when the box differs from the stored description in its box form; the text is
  // converted back before it is taken.
  TakeGeneralDataText(St().ProjectInfo.ProjectDescription, DescriptionFromBox(box));
}

// Sets the flag for the keys KeyPressMarksModified accepts and never consumes the event, so the
// box still handles the key.
bool FormF1::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress &&
      (watched == txtName || watched == txtFirm || watched == txtWho || watched == txtDescr) &&
      KeyPressMarksModified(static_cast<QKeyEvent*>(event)->key()))
    St().ProjectFlags.ProjectModified = true;
  return PageForm::eventFilter(watched, event);
}

void FormF1::cmdEdit_Click() {
  // On a false result the label keeps the path it shows.
  if (Ui().SaveProjectCopyAs(LT(u"FileDialogTitles", 2))) ShowPath();
}

void FormF1::ShowPath() {
  lblDBPath->setText(CompactPathText(this, St().ProjectPath, lblDBPath));
  // The label may hold a shortened path, so the tooltip carries the full one.
  lblDBPath->setToolTip(St().ProjectPath);
}

void InitPageF1(int arg) {
  if (auto* f = LoadedPage<FormF1>(1)) f->InitPage(arg);
}
