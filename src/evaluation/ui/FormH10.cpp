/*
 * Shows the evaluation options (three tariffs, a currency and a cycle count) in a modal dialog and
 * stores them on OK. The fields are loaded from the current settings into the working copy work_,
 * and each field writes back to that copy when it is left. Stored settings change only in
 * cmdOK_Click, after the whole copy has passed its check, so cancelling needs no undoing. shown_
 * remembers the text last written to each number field, which tells an edited field from an
 * untouched one.
 */
#include "evaluation/ui/FormH10.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Common.h"
#include "core/LangText.h"
#include "core/LanguageFiles.h"
#include "core/ui/ControlUtilsUi.h"

namespace {
// In shown_ the slots 0 to 2 belong to the tariffs, so the cycle count comes after them.
constexpr size_t kCyclesField = 3;
}  // namespace

FormH10::FormH10(QWidget* parent) : QDialog(parent) {
  // The language file replaces this dialog's texts before the captions read them.
  TranslateFormH10();
  setObjectName(QStringLiteral("FormH10"));
  setWindowTitle(LT(u"EvaluationDialogTexts", u"OptionsCaption"));
  auto* outer = new QVBoxLayout(this);

  // Hands the new grid back through the reference, so g points to the second group's grid after
  // the second call.
  auto frame = [this](const QString& name, const QString& caption, QGridLayout*& grid) {
    auto* f = new QGroupBox(caption, this);
    f->setObjectName(name);
    grid = new QGridLayout(f);
    return f;
  };
  auto field = [this](const QString& name, QWidget* owner) {
    auto* t = new QLineEdit(owner);
    t->setObjectName(name);
    t->setAlignment(Qt::AlignRight);
    return t;
  };

  QGridLayout* g = nullptr;
  Frame1 = frame(QStringLiteral("Frame1"), LT(u"EvaluationDialogTexts", u"OptionsCosts"), g);
  const char16_t* tariffKeys[3] = {u"OptionsTariff0", u"OptionsTariff1", u"OptionsTariff2"};
  for (int i = 0; i < 3; ++i) {
    auto* l = new QLabel(LT(u"EvaluationDialogTexts", tariffKeys[i]), Frame1);
    l->setObjectName(QStringLiteral("Label%1").arg(i + 1));
    lblKosten[size_t(i)] = l;
    txtKosten[size_t(i)] = field(QStringLiteral("txtKosten_%1").arg(i), Frame1);
    g->addWidget(l, i, 0);
    g->addWidget(txtKosten[size_t(i)], i, 1);
    connect(txtKosten[size_t(i)], &QLineEdit::editingFinished, this, [this, i] { txtKosten_LostFocus(i); });
  }
  outer->addWidget(Frame1);

  Frame3 = frame(QStringLiteral("Frame3"), LT(u"EvaluationDialogTexts", u"OptionsOther"), g);
  Label4 = new QLabel(LT(u"EvaluationDialogTexts", u"OptionsCurrency"), Frame3);
  Label4->setObjectName(QStringLiteral("Label4"));
  txtWaehrung = field(QStringLiteral("txtWaehrung"), Frame3);
  Label5 = new QLabel(LT(u"EvaluationDialogTexts", u"OptionsCycles"), Frame3);
  Label5->setObjectName(QStringLiteral("Label5"));
  txtZyklen = field(QStringLiteral("txtZyklen"), Frame3);
  g->addWidget(Label4, 0, 0);
  g->addWidget(txtWaehrung, 0, 1);
  g->addWidget(Label5, 1, 0);
  g->addWidget(txtZyklen, 1, 1);
  connect(txtWaehrung, &QLineEdit::editingFinished, this, [this] { txtWaehrung_LostFocus(); });
  connect(txtZyklen, &QLineEdit::editingFinished, this, [this] { txtZyklen_LostFocus(); });
  outer->addWidget(Frame3);

  outer->addLayout(OkAbortButtonRow(this, cmdOK, cmdAbort));
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(cmdAbort, &QPushButton::clicked, this, [this] { cmdAbort_Click(); });

  // Load: the fields and the working copies from the stored settings.
  work_ = CurrentEvaluationOptions();
  txtZyklen->setText(QString::number(static_cast<qint64>(work_.cycles)));
  shown_[kCyclesField] = txtZyklen->text();
  txtWaehrung->setText(work_.currency);
  for (size_t i = 0; i < 3; ++i) {
    txtKosten[i]->setText(OptionNumberText(work_.tariffs[i]));
    // An unchanged text is not parsed again on OK, so digits that the display may leave out
    // survive in work_.
    shown_[i] = txtKosten[i]->text();
  }
  adjustSize();
}

FormH10::~FormH10() = default;

bool FormH10::ShowDlg(QWidget* parent) {
  FormH10 dlg(parent);
  return dlg.exec() == QDialog::Accepted;
}

// Reads the number and writes it back in the standard form, so the user sees how the input was
// understood.
void FormH10::txtZyklen_LostFocus() {
  work_.cycles = TypedNumber(txtZyklen->text());
  txtZyklen->setText(OptionNumberText(work_.cycles));
  shown_[kCyclesField] = txtZyklen->text();
}

void FormH10::txtKosten_LostFocus(int index) {
  const size_t i = size_t(index);
  work_.tariffs[i] = TypedNumber(txtKosten[i]->text());
  txtKosten[i]->setText(OptionNumberText(work_.tariffs[i]));
  shown_[i] = txtKosten[i]->text();
}

// Text is taken as typed, without conversion, so this field needs no entry in shown_ and OK can
// copy it unconditionally.
void FormH10::txtWaehrung_LostFocus() { work_.currency = txtWaehrung->text(); }

void FormH10::cmdOK_Click() {
  // A field edited and not yet left counts as left now; a field never
  // edited keeps its working value exactly.
  for (int i = 0; i < 3; ++i)
    if (txtKosten[size_t(i)]->text() != shown_[size_t(i)]) txtKosten_LostFocus(i);
  if (txtZyklen->text() != shown_[kCyclesField]) txtZyklen_LostFocus();
  txtWaehrung_LostFocus();

  // The label doubles as the field's name in the message, without its closing colon: "Cycles :"
  // becomes "Cycles".
  QString fieldName = Label5->text().trimmed();
  while (fieldName.endsWith(u':')) fieldName = fieldName.chopped(1).trimmed();
  const QString problem = EvaluationOptionsProblem(work_, fieldName);
  if (!problem.isEmpty()) {
    // Nothing has been stored at this point; the dialog stays open with the cycle field selected
    // for a new entry.
    ShowWarning(problem);
    txtZyklen->setFocus();
    txtZyklen->selectAll();
    return;
  }
  StoreEvaluationOptions(work_);
  accept();
}

void FormH10::cmdAbort_Click() { reject(); }
