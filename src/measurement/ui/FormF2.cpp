/*
 * Builds the page on which one of seven measurement configurations is chosen, spread over four
 * tabs, each configuration with an option and two read-only quantity lists. InitPage hides what is
 * not offered, selects the option of the configuration in the state, opens its tab and fills the
 * lists. A click goes to ChangeNetConfiguration, and any result but a change sets the options back
 * from the state. Group boxes and options are indexed by configuration, the list boxes by their
 * position on the page.
 */
#include "measurement/ui/FormF2.h"

#include <QEvent>

#include <QGridLayout>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/LangText.h"
#include "core/ProgramState.h"
#include "core/ui/ControlUtilsUi.h"
#include "core/ui/PageWidgetsUi.h"
#include "measurement/NetConfiguration.h"
#include "platform/ui/TabStrip.h"

namespace {
const char* const kF2Tabs[4] = {"A", "B", "C", "D"};
// The configurations in page order and the tab (0..3 = A..D) of each.
const int kPageOrder[7] = {0, 3, 1, 4, 2, 5, 6};
// The remainder pairs 0 with 3, 1 with 4 and 2 with 5; 6 would fall on tab 0 as well and is
// therefore set to 3 by itself.
int TabOf(int c) { return c == 6 ? 3 : (c % 3); }
}  // namespace

QString ConfigurationTabKey(int c) {
  // Without this check a value such as -1 would read before the start of kF2Tabs.
  if (c < 0 || c > 6) return {};
  return QString::fromLatin1(kF2Tabs[TabOf(c)]);
}

FormF2::FormF2(QWidget* parent)
    : PageForm(2, QStringLiteral("FormF2"), LT(u"NetConfLabels", u"Caption"), true, parent) {
  tabPage = new KTabStrip(this);
  tabPage->setObjectName(QStringLiteral("tabPage"));
  // The strip shows the tabs in the order A, B, D, C.
  for (const char* key : {"A", "B", "D", "C"})
    tabPage->AddTab(QString::fromLatin1(key), LT(u"NetConfLabels", QStringLiteral("Tab") + QString::fromLatin1(key)));
  Body()->addWidget(tabPage, 1);
  std::array<QVBoxLayout*, 4> tabLayouts{};
  for (int t = 0; t < 4; ++t) {
    auto* frame = new QWidget(tabPage->ClientArea());
    frame->setObjectName(QStringLiteral("fraInvisible_%1").arg(t));
    tabLayouts[static_cast<size_t>(t)] = new QVBoxLayout(frame);
    fraInvisible[static_cast<size_t>(t)] = frame;
  }
  // p is the position on the page, c the configuration there: p = 1 gives c = 3, whose option goes
  // to optNetConf[3] and whose lists go to txtDescr[2] and txtDescr[3].
  for (int p = 0; p < 7; ++p) {
    const int c = kPageOrder[p];
    auto* box = new QGroupBox(LT(u"NetConfLabels", c), this);
    box->setObjectName(QStringLiteral("fraNet_%1").arg(c));
    auto* g = new QGridLayout(box);
    auto* opt = new QRadioButton(LT(u"NetConfLabels", u"Choice"), box);
    opt->setObjectName(QStringLiteral("optNetConf_%1").arg(c));
    opt->setAutoExclusive(false);  // the page keeps exactly one option set itself
    g->addWidget(opt, 0, 0, 1, 2);
    auto* measured = new QLabel(LT(u"NetConfLabels", u"Measured"), box);
    measured->setObjectName(QStringLiteral("lblMeasured_%1").arg(c));
    g->addWidget(measured, 1, 0);
    auto* calculated = new QLabel(LT(u"NetConfLabels", u"Calculated"), box);
    calculated->setObjectName(QStringLiteral("lblCalculated_%1").arg(c));
    g->addWidget(calculated, 1, 1);
    for (int j = 0; j < 2; ++j) {
      auto* t = new QPlainTextEdit(box);
      t->setObjectName(QStringLiteral("txtDescr_%1").arg(2 * p + j));
      t->setReadOnly(true);
      t->setLineWrapMode(QPlainTextEdit::NoWrap);
      txtDescr[static_cast<size_t>(2 * p + j)] = t;
      t->installEventFilter(this);
      g->addWidget(t, 2, j);
    }
    fraNet[static_cast<size_t>(c)] = box;
    optNetConf[static_cast<size_t>(c)] = opt;
    tabLayouts[static_cast<size_t>(TabOf(c))]->addWidget(box);
    // clicked comes only from the user; the setChecked calls in SelectOption do not emit it, so
    // the handler is not entered again.
    connect(opt, &QRadioButton::clicked, this, [this, c] { optNetConf_Click(c); });
  }
  for (int t = 0; t < 4; ++t) FitPageToMainWindow(tabPage, QString::fromLatin1(kF2Tabs[t]), fraInvisible[static_cast<size_t>(t)]);
  lblNotAvailable = new QLabel(LT(u"NetConfLabels", u"Footnote"), this);
  lblNotAvailable->setObjectName(QStringLiteral("lblNotAvailable"));
  Body()->addWidget(lblNotAvailable);
  connect(tabPage, &KTabStrip::tabClicked, this, [this](const QString&) { ShowTabFrame(tabPage, QString()); });
  ShowTabFrame(tabPage, QStringLiteral("A"));
}

void FormF2::InitPage(int) {
  const auto& s = St();
  // Stops before 6: that configuration is alone on tab D, which the next loop removes as a whole
  // when it is not offered.
  for (int c = 0; c < 6; ++c) fraNet[static_cast<size_t>(c)]->setVisible(s.NetConfAvailable[c]);
  // Tabs of which no configuration is offered are removed.
  const int pairs[4][2] = {{0, 3}, {1, 4}, {2, 5}, {6, 6}};
  for (int t = 0; t < 4; ++t)
    if (!s.NetConfAvailable[pairs[t][0]] && !s.NetConfAvailable[pairs[t][1]])
      RemoveTab(tabPage, QString::fromLatin1(kF2Tabs[t]));
  SelectOption(s.iNetConfIndex);
  if (s.iNetConfIndex >= 0 && s.iNetConfIndex <= 6) ShowTabFrame(tabPage, ConfigurationTabKey(s.iNetConfIndex));
  BuildWiringTexts();
  // Done after the texts are in; eventFilter repeats it whenever a box changes its size.
  for (QPlainTextEdit* t : txtDescr) AdjustTextScrollBars(t);
}

bool FormF2::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize)
    if (auto* box = qobject_cast<QPlainTextEdit*>(watched)) AdjustTextScrollBars(box);
  return PageForm::eventFilter(watched, event);
}

void FormF2::BuildWiringTexts() {
  for (int p = 0; p < 7; ++p) {
    const int c = kPageOrder[p];
    txtDescr[static_cast<size_t>(2 * p)]->setPlainText(MeasuredQuantitiesText(c));
    // The calculated box of configuration 6 is not written.
    if (c != 6) txtDescr[static_cast<size_t>(2 * p + 1)]->setPlainText(CalculatedQuantitiesText(c));
  }
}

// An index outside 0..6 matches no option and leaves all of them off.
void FormF2::SelectOption(int index) {
  for (int i = 0; i < 7; ++i) optNetConf[static_cast<size_t>(i)]->setChecked(i == index);
}

void FormF2::optNetConf_Click(int index) {
  // Without auto-exclusion a click only toggles the clicked option, so clicking the selected one
  // would switch it off. This sets it again and clears the others.
  SelectOption(index);
  if (ChangeNetConfiguration(index) != NetConfChange::Changed) SelectOption(St().iNetConfIndex);
}

void InitPageF2(int arg) {
  if (auto* f = LoadedPage<FormF2>(2)) f->InitPage(arg);
}
