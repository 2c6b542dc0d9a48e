/*
 * Edits the length of the evaluation's time window, either as a fixed time in three two-character
 * fields or as a factor. The constructor calls ComputeTimeWindow and then fills both halves from
 * the program settings; the chosen radio button decides which half is enabled. Helper functions
 * correct the texts: the time fields on each change and on leaving, the factor only on leaving. OK
 * applies the leaving rules once more and passes the texts to StoreTimeWindow, while cancelling
 * just closes the dialog.
 */
#include "evaluation/ui/FormH9.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/Common.h"
#include "core/LangText.h"
#include "core/LanguageFiles.h"
#include "core/PageWidgets.h"
#include "core/ProgSettings.h"
#include "core/ProgramState.h"
#include "core/ui/ControlUtilsUi.h"
#include "evaluation/EvaluationDialogs.h"

FormH9::FormH9(QWidget* parent) : QDialog(parent) {
  // The language file replaces this dialog's texts before the captions read them.
  TranslateFormH9();
  setObjectName(QStringLiteral("FormH9"));
  setWindowTitle(LT(u"EvaluationDialogTexts", u"TimeWindowCaption"));
  auto* outer = new QVBoxLayout(this);
  // The two radio buttons sit in different frames, and Qt's automatic exclusion works only among
  // buttons of one parent. This group makes them exclude each other.
  options_ = new QButtonGroup(this);
  options_->setExclusive(true);

  auto frame = [this](const QString& name) {
    auto* f = new QFrame(this);
    f->setObjectName(name);
    f->setFrameShape(QFrame::StyledPanel);
    return f;
  };
  auto option = [this](int i, const QString& text, QWidget* owner) {
    auto* o = new QRadioButton(text, owner);
    o->setObjectName(QStringLiteral("optTWindow_%1").arg(i));
    optTWindow[size_t(i)] = o;
    // The id equals the option's index, so idClicked can hand it straight to optTWindow_Click.
    options_->addButton(o, i);
    return o;
  };

  Frame1 = frame(QStringLiteral("Frame1"));
  {
    auto* g = new QGridLayout(Frame1);
    g->addWidget(option(0, LT(u"EvaluationDialogTexts", u"TimeWindowFixed"), Frame1), 0, 0, 1, 2);
    auto* row = new QHBoxLayout();
    for (int i = 0; i < 3; ++i) {
      auto* t = new QLineEdit(QStringLiteral("00"), Frame1);
      t->setObjectName(QStringLiteral("txtTime_%1").arg(i));
      t->setMaxLength(2);
      t->setAlignment(Qt::AlignCenter);
      t->setFixedWidth(t->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 12);
      txtTime[size_t(i)] = t;
      row->addWidget(t);
      if (i < 2) {
        auto* l = new QLabel(QStringLiteral(":"), Frame1);
        l->setObjectName(QStringLiteral("lblSpacer_%1").arg(i));
        lblSpacer[size_t(i)] = l;
        row->addWidget(l);
      }
      // textChanged also fires for texts set by code, so what showTimeWindow writes passes through
      // txtTime_Change too. editingFinished comes only from the user's side, on Return or when the
      // field loses the focus.
      connect(t, &QLineEdit::textChanged, this, [this, i] { txtTime_Change(i); });
      connect(t, &QLineEdit::editingFinished, this, [this, i] { txtTime_Leave(i); });
    }
    row->addStretch(1);
    g->addLayout(row, 1, 0);
    cmdGetAll = new QPushButton(LT(u"EvaluationDialogTexts", u"TimeWindowWhole"), Frame1);
    cmdGetAll->setObjectName(QStringLiteral("cmdGetAll"));
    cmdGetAll->setAutoDefault(false);
    g->addWidget(cmdGetAll, 1, 1);
    connect(cmdGetAll, &QPushButton::clicked, this, [this] { cmdGetAll_Click(); });
  }
  outer->addWidget(Frame1);

  Frame2 = frame(QStringLiteral("Frame2"));
  {
    auto* g = new QGridLayout(Frame2);
    g->addWidget(option(1, LT(u"EvaluationDialogTexts", u"TimeWindowThermal"), Frame2), 0, 0, 1, 3);
    txtThermic = new QLineEdit(Frame2);
    txtThermic->setObjectName(QStringLiteral("txtThermic"));
    txtThermic->setMaxLength(10);
    txtThermic->setAlignment(Qt::AlignRight);
    g->addWidget(txtThermic, 1, 0);
    lblWhat = new QLabel(LT(u"EvaluationDialogTexts", u"TimeWindowFactorUnit"), Frame2);
    lblWhat->setObjectName(QStringLiteral("lblWhat"));
    g->addWidget(lblWhat, 1, 1);
    g->setColumnStretch(2, 1);
    connect(txtThermic, &QLineEdit::editingFinished, this, [this] { txtThermic_Leave(); });
  }
  outer->addWidget(Frame2);

  // Fills cmdOK and cmdAbort, which are null until then, so it must come before their connections.
  outer->addLayout(OkAbortButtonRow(this, cmdOK, cmdAbort));
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(cmdAbort, &QPushButton::clicked, this, [this] { cmdAbort_Click(); });
  connect(options_, &QButtonGroup::idClicked, this, [this](int id) { optTWindow_Click(id); });

  // Load: a stored factor choice falls back to the fixed length when the
  // machine has no usable thermal time constant.
  ComputeTimeWindow();
  // The settings are read after ComputeTimeWindow, so the dialog shows the selection and size as
  // that call left them.
  const clsProgSettings& ps = *St().ProgramSettings;
  // There are two degrees: a factor that is not offered hides its whole frame, while one that is
  // offered but not usable keeps the frame and only has its radio button disabled below.
  if (!TimeFactorOffered()) Frame2->setVisible(false);
  // A stored value other than 1 counts as the fixed length, which also keeps the index within the
  // two buttons.
  const int selected = ps.TWindowSelection() == 1 ? 1 : 0;
  optTWindow[size_t(selected)]->setChecked(true);
  // setChecked does not emit idClicked, so the fields of the two halves must be enabled and
  // disabled by a direct call.
  optTWindow_Click(selected);
  if (!TimeFactorUsable()) optTWindow[1]->setEnabled(false);
  // setText does not emit editingFinished, so the stored factor appears without going through
  // txtThermic_Leave.
  txtThermic->setText(NumberToLocalText(ps.TWindowFactor()));
  showTimeWindow(ps.TWindowSize());
  adjustSize();
}

FormH9::~FormH9() = default;

bool FormH9::ShowDlg(QWidget* parent) {
  FormH9 dlg(parent);
  return dlg.exec() == QDialog::Accepted;
}

void FormH9::showTimeWindow(double seconds) {
  const std::array<QString, 3> fields = TimeWindowFields(seconds);
  for (size_t i = 0; i < 3; ++i) txtTime[i]->setText(fields[i]);
}

// Serves both the user's click and the constructor. It switches every field of the two halves, so
// exactly one half can be edited afterwards; the radio buttons themselves stay enabled or disabled
// as they were.
void FormH9::optTWindow_Click(int index) {
  optTWindow[size_t(index)]->setChecked(true);
  const bool fixed = index == 0;
  for (QLineEdit* t : txtTime) t->setEnabled(fixed);
  for (QLabel* l : lblSpacer) l->setEnabled(fixed);
  cmdGetAll->setEnabled(fixed);
  txtThermic->setEnabled(!fixed);
  lblWhat->setEnabled(!fixed);
}

void FormH9::txtTime_Change(int index) {
  QLineEdit* t = txtTime[size_t(index)];
  const QString kept = TimeFieldAfterChange(t->text(), index);
  // setText leads back into this method through textChanged. The comparison stops the repetition
  // as soon as TimeFieldAfterChange returns its input unchanged.
  if (kept != t->text()) t->setText(kept);
}

void FormH9::txtTime_Leave(int index) {
  QLineEdit* t = txtTime[size_t(index)];
  const QString kept = TimeFieldAfterLeave(t->text());
  // This write emits textChanged as well, so the text completed on leaving must also stand up to
  // the rule in txtTime_Change.
  if (kept != t->text()) t->setText(kept);
}

void FormH9::txtThermic_Leave() {
  const QString kept = TimeFactorAfterLeave(txtThermic->text());
  if (kept != txtThermic->text()) txtThermic->setText(kept);
}

void FormH9::cmdGetAll_Click() {
  // Without a value the fields keep their entries. With one, only the fields change; the settings
  // wait for OK.
  if (const std::optional<double> seconds = WholeMeasurementSeconds()) showTimeWindow(*seconds);
}

void FormH9::cmdOK_Click() {
  // The fields as they are once left, also when OK is reached by a key.
  for (int i = 0; i < 3; ++i) txtTime_Leave(i);
  txtThermic_Leave();
  TimeWindowEntry entry;
  entry.selection = optTWindow[1]->isChecked() ? 1 : 0;
  // The time and the factor are both handed over whatever the selection, so StoreTimeWindow also
  // receives the texts of the disabled half.
  for (size_t i = 0; i < 3; ++i) entry.time[i] = txtTime[i]->text();
  entry.factor = txtThermic->text();
  StoreTimeWindow(entry);
  accept();
}

void FormH9::cmdAbort_Click() { reject(); }
