/*
 * Lets the user type a set number and make it the current set, and serves three go-to buttons, two
 * of which jump without opening the dialog. The event filter drops unsuitable keys before they
 * reach the field, and each change of the text then passes through GoToSetFieldText. The current
 * set is read once, when the dialog is built; the typed number is handed to StoreGoToSet only when
 * OK, Return or Enter confirms it.
 */
#include "evaluation/ui/FormH15.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include "core/CurrentSet.h"
#include "core/LangText.h"
#include "core/LanguageFiles.h"
#include "core/ProgramState.h"
#include "evaluation/EvaluationDialogs.h"

FormH15::FormH15(QWidget* parent) : QDialog(parent) {
  // The language file replaces this dialog's texts before the captions read them.
  TranslateFormH15();
  setObjectName(QStringLiteral("FormH15"));
  setWindowTitle(LT(u"EvaluationDialogTexts", u"GoToSetCaption"));
  auto* row = new QHBoxLayout(this);
  txtSet = new QLineEdit(this);
  txtSet->setObjectName(QStringLiteral("txtSet"));
  txtSet->setAlignment(Qt::AlignRight);
  txtSet->installEventFilter(this);
  row->addWidget(txtSet, 1);
  cmdOK = new QPushButton(LT(u"CommonWords", 1), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setToolTip(LT(u"CommonWords", 1));
  cmdCancel = new QPushButton(LT(u"CommonWords", 2), this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  cmdCancel->setToolTip(LT(u"CommonWords", 2));
  cmdOK->setAutoDefault(false);
  cmdCancel->setAutoDefault(false);
  row->addWidget(cmdOK);
  row->addWidget(cmdCancel);
  // Connected before the field is first filled, so the number loaded from CurrentSet goes through
  // the same rule as a typed one.
  connect(txtSet, &QLineEdit::textChanged, this, [this] { txtSet_Change(); });
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

  // Load: the current set, selected whole so that typing replaces it.
  txtSet->setText(QString::number(St().SetViewState.CurrentSet));
  txtSet->selectAll();
  txtSet->setFocus();
  adjustSize();
}

FormH15::~FormH15() = default;

bool FormH15::ShowDlg(QWidget* parent) {
  FormH15 dlg(parent);
  return dlg.exec() == QDialog::Accepted;
}

void FormH15::txtSet_Change() {
  const QString kept = GoToSetFieldText(txtSet->text(), St().SetViewState.SetCount);
  // setText emits textChanged and so calls this method again. The comparison ends that, provided
  // GoToSetFieldText leaves its own result unchanged.
  if (kept != txtSet->text()) txtSet->setText(kept);
}

bool FormH15::eventFilter(QObject* watched, QEvent* event) {
  if (watched == txtSet) {
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        // Both buttons have autoDefault off, so Return in the field confirms here; returning true
        // ends the handling of the key.
        cmdOK_Click();
        return true;
      }
      // Keys that type a character: digits and Backspace only. Moving the
      // cursor, Delete and the shortcuts (Ctrl+V: the change rule reads a
      // pasted text) pass.
      const QString typed = key->text();
      const bool shortcut = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
      // Only a single printable character is tested. An arrow key has no text and Backspace gives
      // a control character, so both pass on to the field.
      if (!shortcut && typed.size() == 1 && typed[0].isPrint() && !GoToSetKeyAccepted(typed[0])) return true;
    } else if (event->type() == QEvent::MouseButtonRelease) {
      // A click into the field selects the whole number.
      QTimer::singleShot(0, txtSet, [e = txtSet] { e->selectAll(); });
    }
  }
  return QDialog::eventFilter(watched, event);
}

void FormH15::cmdOK_Click() {
  // Stored before accept ends exec, so the caller of ShowDlg already finds the new set.
  StoreGoToSet(txtSet->text());
  accept();
}

void FormH15::cmdCancel_Click() { reject(); }

bool FormH15::GoToSetButton(int index, QWidget* parent) {
  auto& v = St().SetViewState;
  switch (index) {
    case 0:
      SelectCurrentSet(1);
      return true;
    case 1:
      // Sets are numbered from 1, so the count is also the number of the last one.
      SelectCurrentSet(v.SetCount);
      return true;
    case 2:
      // The dialog's own result is dropped: true here means that the index was known, also after
      // the user cancelled.
      ShowDlg(parent);
      return true;
    default:
      return false;
  }
}
