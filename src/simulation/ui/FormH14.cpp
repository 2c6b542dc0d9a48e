#include "simulation/ui/FormH14.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/LangText.h"
#include "core/LanguageFiles.h"
#include "core/WaitCursor.h"
#include "core/ui/PageWidgetsUi.h"
#include "evaluation/ui/ResultGridsUi.h"
#include "platform/ui/Grid.h"
#include "platform/ui/TabStrip.h"
#include "simulation/SimEvaluationView.h"

namespace {

QString SimEvalText(QStringView key) { return LT(u"SimEvaluationLabels", key); }

// The value columns of machine I and machine II in each grid: energy 2..4
// and 5..7, utilisation 2..5 and 6..9.
constexpr int kMachineColumns[2] = {3, 4};

}  // namespace

FormH14* FormH14::Open(FormF6* page) { return OpenOnce<FormH14>(page); }

FormH14* FormH14::Current() { return Shown<FormH14>(); }

FormH14::FormH14(FormF6* page, QWidget* parent) : SimulationDialog(page, parent, QStringLiteral("FormH14")) {
  clsWaitCursor wait;
  wait.Show();
  TranslateFormH14();
  setWindowTitle(SimEvalText(u"Caption"));

  auto* box = new QVBoxLayout(this);
  TabEvaluation = new KTabStrip(this);
  TabEvaluation->setObjectName(QStringLiteral("TabEvaluation"));
  TabEvaluation->AddTab(QStringLiteral("A"), SimEvalText(u"TabA"));
  TabEvaluation->AddTab(QStringLiteral("B"), SimEvalText(u"TabB"));
  box->addWidget(TabEvaluation, 1);
  fraInvisible = {BuildFrame(0, flxEnergie, QStringLiteral("flxEnergie")),
                  BuildFrame(1, flxAuslastung, QStringLiteral("flxAuslastung"))};
  FitPageToMainWindow(TabEvaluation, QStringLiteral("A"), fraInvisible[0]);
  FitPageToMainWindow(TabEvaluation, QStringLiteral("B"), fraInvisible[1]);
  connect(TabEvaluation, &KTabStrip::tabClicked, this, [this](const QString&) { TabEvaluation_Click(); });
  ShowTabFrame(TabEvaluation, QStringLiteral("A"));

  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  cmdOK = new QPushButton(LT(u"CommonWords", 1), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setAutoDefault(false);
  buttons->addWidget(cmdOK);
  box->addLayout(buttons);
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });

  ShowSimEvaluation();
}

FormH14::~FormH14() = default;

QWidget* FormH14::BuildFrame(int index, KGrid*& grid, const QString& name) {
  auto* frame = new QWidget(this);
  frame->setObjectName(QStringLiteral("fraInvisible_%1").arg(index));
  auto* v = new QVBoxLayout(frame);
  // The machine captions lie over their value columns (placed once the
  // columns have their widths).
  auto* strip = new QWidget(frame);
  strip->setObjectName(QStringLiteral("fraCaptions_%1").arg(index));
  const size_t k = size_t(index);
  Label1[k] = new QLabel(strip);
  Label1[k]->setObjectName(QStringLiteral("Label1_%1").arg(index));
  Label2[k] = new QLabel(strip);
  Label2[k]->setObjectName(QStringLiteral("Label2_%1").arg(index));
  for (QLabel* l : {Label1[k], Label2[k]}) {
    l->setAlignment(Qt::AlignCenter);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
  }
  strip->setFixedHeight(Label1[k]->sizeHint().height() + 4);
  v->addWidget(strip);
  grid = new KGrid(frame);
  grid->setObjectName(name);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionMode(QAbstractItemView::NoSelection);
  v->addWidget(grid, 1);
  return frame;
}

void FormH14::ShowSimEvaluation() {
  ShowEvaluationHeader();
  ShowResultTable(*flxEnergie, SimEnergyComparisonTable());
  ShowResultTable(*flxAuslastung, SimUtilisationComparisonTable());
  PlaceMachineLabels(0);
  PlaceMachineLabels(1);
}

void FormH14::ShowEvaluationHeader() {
  for (size_t i = 0; i < 2; ++i) {
    Label1[i]->setText(SimEvaluationMachineLabel(0));
    Label2[i]->setText(SimEvaluationMachineLabel(1));
  }
}

void FormH14::PlaceMachineLabels(int index) {
  const KGrid* g = index == 0 ? flxEnergie : flxAuslastung;
  const int n = kMachineColumns[index];
  const int x0 = g->frameWidth();
  for (int machine = 0; machine < 2; ++machine) {
    const int first = 2 + machine * n;
    int left = x0, width = 0;
    for (int c = 0; c < first; ++c) left += g->columnWidth(c);
    for (int c = first; c < first + n; ++c) width += g->columnWidth(c);
    QLabel* l = machine == 0 ? Label1[size_t(index)] : Label2[size_t(index)];
    l->setGeometry(left, 0, width, l->parentWidget()->height());
  }
}

void FormH14::TabEvaluation_Click() { ShowTabFrame(TabEvaluation, QString()); }

void FormH14::cmdOK_Click() { Unload(); }
