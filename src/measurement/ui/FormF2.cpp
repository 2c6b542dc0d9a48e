#include "measurement/ui/FormF2.h"

#include <QPlainTextEdit>
#include <QRadioButton>

#include "core/ColumnOrder.h"
#include "core/LangText.h"
#include "core/ProgramState.h"
#include "core/UiBridge.h"
#include "core/ui/ControlUtilsUi.h"
#include "core/ui/PageHostUi.h"
#include "core/ui/PageWidgetsUi.h"
#include "platform/MessageBoxService.h"
#include "platform/ui/TabStrip.h"
#include "store/ProjectDb.h"

namespace {
const char* const kConfNames[7] = {"Einphasennetz", "Dreiphasennetz (Summenwerte)",
                                   "Asynchronmaschine (symmetrische Last)",
                                   "Einphasennetz (Rekorder)", "Dreiphasennetz je Phase (Rekorder)",
                                   "Asynchronmaschine je Phase (Rekorder)",
                                   "Dreiphasige Spannungsmessung"};
}  // namespace

QString ConfigurationTabKey(int c) {
  switch (c) {
    case 0: case 3: return QStringLiteral("Single");
    case 1: case 4: return QStringLiteral("Three");
    case 6: return QStringLiteral("Voltage");
    case 2: case 5: return QStringLiteral("Machine");
    default: return {};
  }
}

FormF2::FormF2(QWidget* parent)
    : PageForm(2, QStringLiteral("FormF2"), QStringLiteral("Netz - Konfiguration"), true, parent) {
  tabPage = new KTabStrip(this);
  tabPage->setObjectName(QStringLiteral("tabPage"));
  tabPage->AddTab(QStringLiteral("Single"), QStringLiteral("Einphasig"));
  tabPage->AddTab(QStringLiteral("Three"), QStringLiteral("Dreiphasig"));
  tabPage->AddTab(QStringLiteral("Voltage"), QStringLiteral("Spannung"));
  tabPage->AddTab(QStringLiteral("Machine"), QStringLiteral("Asynchronmaschine"));
  Body()->addWidget(tabPage, 1);
  for (int i = 0; i < 7; ++i) {
    auto* o = new QRadioButton(QString::fromUtf8(kConfNames[i]), this);
    o->setObjectName(QStringLiteral("optNetConf_%1").arg(i));
    optNetConf[static_cast<size_t>(i)] = o;
    Body()->addWidget(o);
    connect(o, &QRadioButton::clicked, this, [this, i] { optNetConf_Click(i); });
  }
  txtWiring = new QPlainTextEdit(this);
  txtWiring->setObjectName(QStringLiteral("txtWiring"));
  txtWiring->setReadOnly(true);
  txtWiring->setMaximumHeight(90);
  Body()->addWidget(txtWiring);
  connect(tabPage, &KTabStrip::tabClicked, this, [this](const QString&) { ShowTabFrame(tabPage, QString()); });
}

void FormF2::InitPage(int) {
  auto& s = St();
  s.SuppressEvents = true;
  for (int i = 0; i < 7; ++i) optNetConf[static_cast<size_t>(i)]->setEnabled(s.NetConfAvailable[i]);
  // Tabs of configuration pairs of which neither is offered are removed.
  for (const QString& key : {QStringLiteral("Single"), QStringLiteral("Three"), QStringLiteral("Voltage"),
                             QStringLiteral("Machine")}) {
    bool any = false;
    for (int i = 0; i < 7; ++i)
      if (s.NetConfAvailable[i] && ConfigurationTabKey(i) == key) any = true;
    if (!any) RemoveTab(tabPage, key);
  }
  if (s.iNetConfIndex >= 0 && s.iNetConfIndex < 7) {
    optNetConf[static_cast<size_t>(s.iNetConfIndex)]->setChecked(true);
    ShowTabFrame(tabPage, ConfigurationTabKey(s.iNetConfIndex));
    txtWiring->setPlainText(QString::fromUtf8(kConfNames[s.iNetConfIndex]));
  }
  AdjustTextScrollBars(txtWiring);
  s.SuppressEvents = false;
}

void FormF2::optNetConf_Click(int index) {
  auto& s = St();
  if (s.SuppressEvents || index == s.iNetConfIndex) return;
  if (s.SetViewState.SetCount > 0 &&
      ShowMessageBox(LT(u"QueryMessages", 72), MsgButtons::YesNo, MsgIcon::Question) != MsgResult::Yes) {
    optNetConf[static_cast<size_t>(s.iNetConfIndex)]->setChecked(true);
    return;
  }
  s.iNetConfIndex = static_cast<int16_t>(index);
  s.ErrorCounters.DbErrorCount = 0;
  if (OpenProjectDbChecked()) {
    DropValueTables();
    CreateValueTables();
    CloseProjectDbChecked();
  }
  s.SetViewState.SetCount = 0;
  BuildColumnList();
  const bool machine = s.iNetConfIndex == 2 || s.iNetConfIndex == 5;
  Ui().SetMenuEnabled(QStringLiteral("mnuEngine"), machine);
  if (!machine) s.MachineUsable = false;
  s.ProjectFlags.ProjectModified = true;
  InitPage(1);
}

void InitPageF2(int arg) {
  if (auto* f = LoadedPage<FormF2>(2)) f->InitPage(arg);
}
