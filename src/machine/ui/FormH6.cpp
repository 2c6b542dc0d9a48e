#include "machine/ui/FormH6.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/LangText.h"
#include "core/LanguageFiles.h"
#include "platform/ui/FieldChecks.h"

FormH6::FormH6(QWidget* parent) : QDialog(parent) {
  TranslateFormH6();
  setObjectName(QStringLiteral("FormH6"));
  setWindowTitle(LT(u"DialogTexts", u"SearchCaption"));
  checks_ = new FieldCheckGroup(this);
  auto* g = new QGridLayout(this);
  const QString labels[3] = {LT(u"MachineTexts", 6), LT(u"DialogTexts", u"SearchPmech"),
                             LT(u"DialogTexts", u"SearchU")};
  for (int i = 0; i < 3; ++i) {
    auto* l = new QLabel(labels[i], this);
    l->setObjectName(QStringLiteral("lblSearch_%1").arg(i));
    lblSearch[size_t(i)] = l;
    auto* gt = new QLabel(QStringLiteral(">"), this);
    gt->setObjectName(QStringLiteral("Label4_%1").arg(i));
    auto* e = new QLineEdit(this);
    e->setObjectName(QStringLiteral("txtSearch_%1").arg(i));
    e->setMaxLength(20);
    txtSearch[size_t(i)] = e;
    g->addWidget(l, i, 0);
    g->addWidget(gt, i, 1);
    g->addWidget(e, i, 2);
    checks_->Add(e, [this, i] {
      txtSearch_LostFocus(i);
      return true;
    });
    // Return in an entry searches (the default button): the entry is left.
  }
  // The button's text has no German default of its own in the shared words.
  cmdSearch = new QPushButton(CommonWordOr(3, LT(u"DialogTexts", u"SearchButton")), this);
  cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
  cmdSearch->setDefault(true);
  cmdCancel = new QPushButton(LT(u"CommonWords", 2), this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  cmdCancel->setAutoDefault(false);
  checks_->AddCheckFree(cmdCancel);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  buttons->addWidget(cmdSearch);
  buttons->addWidget(cmdCancel);
  g->addLayout(buttons, 3, 0, 1, 3);
  g->setColumnStretch(2, 1);
  connect(cmdSearch, &QPushButton::clicked, this, [this] { cmdSearch_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) + 120);
}

FormH6::~FormH6() = default;

std::optional<MotorSearchFilter> FormH6::ShowDlg(QWidget* parent) {
  FormH6 f(parent);
  f.exec();
  return f.result_;
}

void FormH6::txtSearch_LostFocus(int index) {
  QLineEdit* e = txtSearch[size_t(index)];
  const QString normal = NormaliseSearchEntry(e->text());
  if (normal != e->text()) e->setText(normal);
}

void FormH6::cmdSearch_Click() {
  // The entry the user is still in counts as left.
  checks_->Commit();
  for (int i = 0; i < 3; ++i) txtSearch_LostFocus(i);
  DB_Search();
  if (result_)
    accept();
  else
    reject();
}

void FormH6::cmdCancel_Click() {
  result_.reset();
  reject();
}

void FormH6::DB_Search() {
  MotorSearchEntries entries;
  for (int i = 0; i < 3; ++i) entries[size_t(i)] = txtSearch[size_t(i)]->text();
  result_ = MotorSearchFromEntries(entries);
}
