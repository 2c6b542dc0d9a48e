/*
 * Builds and runs the page on which a machine is browsed, searched, edited, deleted and given its
 * no-load data. A move in the browser reads the row into St().MachineI, shows it through
 * MachineFields and identifies the model again. An edit works on the widgets until
 * ConfirmMachineRecord takes them over, with machineBeforeEdit_ kept for the cancel. NoLoadF10,
 * near the end, ties the online no-load run to the page's timer, button and fields. InitPage fills
 * the page after construction; OnUnload ends an open edit before LeaveMachinePage stores the
 * machine.
 */
#include "machine/ui/FormF10.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QTableView>
#include <QTimer>

#include "computation/MachineModel.h"
#include "core/Common.h"
#include "core/LangText.h"
#include "core/LanguageFiles.h"
#include "core/MessageText.h"
#include "core/ProgramState.h"
#include "core/PageSignals.h"
#include "core/UiBridge.h"
#include "core/WaitCursor.h"
#include "core/ui/ControlUtilsUi.h"
#include "core/ui/PageWidgetsUi.h"
#include "instruments/DeviceOperations.h"
#include "instruments/ui/DevicePageUi.h"
#include "instruments/ui/FormH7.h"
#include "instruments/ui/PortBoxUi.h"
#include "machine/MachinePage.h"
#include "machine/MotorBrowser.h"
#include "machine/ui/FormH11.h"
#include "machine/ui/FormH6.h"
#include "machine/ui/FormH8.h"
#include "platform/Database.h"
#include "platform/ExchangeScope.h"
#include "platform/ui/ExchangeInputFilter.h"
#include "platform/ui/FieldChecks.h"
#include "platform/ui/TabStrip.h"
#include "store/MotorDb.h"
#include <QPushButton>
#include <QTabBar>
#include <initializer_list>
#include <vector>
#include "measurement/InstrumentPage.h"
#include "core/PageModel.h"

namespace {

// Tab keys in the order of fraInvisible: index t of one belongs to index t of the other, both when
// the frames are fitted and when a refused field is revealed.
const char* const kF10Tabs[3] = {"A", "B", "C"};

QString F10Text(QStringView key) { return LT(u"MachinePageLabels", key); }

// "Suchen...": under a language file the common word for search with "...",
// unless the file leaves that word out.
QString SearchCaption() {
  const QString word = LT(u"CommonWords", 3);
  return word.isEmpty() ? F10Text(u"Search") : word + QStringLiteral("...");
}

// "Übernehmen" accepts an edit; under a language file the button is the
// common word for OK.
QString AcceptCaption() { return LanguageFileInUse() ? LT(u"CommonWords", 1) : F10Text(u"Accept"); }

// A number field as wide as its largest entry needs.
QLineEdit* NumberField(QWidget* parent, const QString& name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  const int text = e->fontMetrics().horizontalAdvance(QStringLiteral("-1000000,0000"));
  e->setFixedWidth(text + 16);
  e->setAlignment(Qt::AlignRight);
  return e;
}

// A pick list (not editable: the box shows its list's choices only).
QComboBox* ListBox(QWidget* parent, const QString& name, const QStringList& items) {
  auto* c = new QComboBox(parent);
  c->setObjectName(name);
  c->addItems(items);
  c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  return c;
}

// The number in the object name is the group index, the same index that chkstatus, GroupFields and
// chkStatus_click use.
QCheckBox* KnownBox(QWidget* parent, int group) {
  auto* c = new QCheckBox(F10Text(u"19"), parent);
  c->setObjectName(QStringLiteral("chkstatus_%1").arg(group));
  return c;
}

// Window background for an editable field, button face for every other one.
void SetFieldColour(QWidget* w, bool window) {
  QPalette p = w->palette();
  p.setColor(QPalette::Base, QApplication::palette().color(window ? QPalette::Base : QPalette::Button));
  w->setPalette(p);
}

// While code refills the browser, its row moves load nothing.
class SuppressedEvents {
 public:
  SuppressedEvents() : before_(St().SuppressEvents) { St().SuppressEvents = true; }
  // Puts back the earlier value instead of false, so a scope opened inside another leaves the
  // events suppressed until the outer one ends.
  ~SuppressedEvents() { St().SuppressEvents = before_; }

 private:
  bool before_;
};

}  // namespace

FormF10::FormF10(QWidget* parent)
    : PageForm(10, QStringLiteral("FormF10"), F10Text(u"1"), true, parent) {
  // Timer1 and fieldChecks come first because later steps use them: ConnectHandlers registers the
  // field checks, and NoLoadF10 sets the timer's interval and connects its timeout.
  Timer1 = new TickTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setTimerType(Qt::PreciseTimer);
  fieldChecks = new FieldCheckGroup(this);

  tabAsync = new KTabStrip(this);
  tabAsync->setObjectName(QStringLiteral("tabAsync"));
  tabAsync->AddTab(QStringLiteral("A"), F10Text(u"2"));
  tabAsync->AddTab(QStringLiteral("B"), LT(u"MachineTexts", 4));
  tabAsync->AddTab(QStringLiteral("C"), LT(u"MachineParamLabels", 0));
  Body()->addWidget(tabAsync, 1);
  for (int t = 0; t < 3; ++t) {
    auto* frame = new QWidget(tabAsync->ClientArea());
    frame->setObjectName(QStringLiteral("fraInvisible_%1").arg(t));
    fraInvisible[size_t(t)] = frame;
  }
  BuildSelectionTab();
  BuildNoLoadTab();
  BuildParameterTab();
  for (int t = 0; t < 3; ++t)
    FitPageToMainWindow(tabAsync, QString::fromLatin1(kF10Tabs[t]), fraInvisible[size_t(t)]);

  // Below the tabs: the model values, accept and cancel of an edit.
  auto* bottom = new QHBoxLayout();
  cmdInfo[1] = new QPushButton(this);
  cmdInfo[1]->setObjectName(QStringLiteral("cmdInfo_1"));
  cmdInfo[1]->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
  cmdInfo[1]->setToolTip(F10Text(u"InfoTip"));
  bottom->addWidget(cmdInfo[1]);
  bottom->addStretch(1);
  const QString insertCaptions[2] = {AcceptCaption(), LT(u"CommonWords", 2)};
  for (int i = 0; i < 2; ++i) {
    auto* b = new QPushButton(insertCaptions[i], this);
    b->setObjectName(QStringLiteral("cmdInsert_%1").arg(i));
    cmdInsert[size_t(i)] = b;
    bottom->addWidget(b);
  }
  Body()->addLayout(bottom);
  ConnectHandlers();
  // Needs the finished page: the constructor of NoLoadF10 connects cmdNoLoad and cboInterval,
  // which BuildNoLoadTab creates, and adds its own check to fieldChecks.
  NoLoad = std::make_unique<NoLoadF10>(*this);
  ShowTabFrame(tabAsync, QStringLiteral("A"));
  // The page talks to the instrument: its window stays alive during the
  // exchanges. The no-load button is the cancel while the no-load run lasts
  // (during the diagnosis it is disabled): a click on it is taken after the
  // exchange.
  AttachExchangeWindow(this);
  AddEndOperationControl(cmdNoLoad);
}

void FormF10::BuildSelectionTab() {
  QWidget* a = fraInvisible[0];
  auto* g = new QGridLayout(a);
  // The browser: its position caption with the row moves, then the grid.
  auto* nav = new QHBoxLayout();
  const QStyle::StandardPixmap icons[4] = {QStyle::SP_MediaSkipBackward, QStyle::SP_MediaSeekBackward,
                                           QStyle::SP_MediaSeekForward, QStyle::SP_MediaSkipForward};
  for (int i = 0; i < 4; ++i) {
    auto* b = new QPushButton(a);
    b->setObjectName(QStringLiteral("cmdBrowse_%1").arg(i));
    b->setIcon(style()->standardIcon(icons[i]));
    cmdBrowse[size_t(i)] = b;
    // The caption goes in ahead of the third button, so it stands between the two backward and the
    // two forward buttons. Its minimum width keeps the buttons from shifting as the numbers grow.
    if (i == 2) {
      BrowseBemess = NamedLabel(a, QStringLiteral("BrowseBemess"));
      BrowseBemess->setAlignment(Qt::AlignCenter);
      BrowseBemess->setMinimumWidth(BrowseBemess->fontMetrics().horizontalAdvance(QStringLiteral("00000/00000")));
      nav->addWidget(BrowseBemess);
    }
    nav->addWidget(b);
  }
  nav->addStretch(1);
  g->addLayout(nav, 0, 0, 1, 2);
  browser = new MotorBrowser(this);
  GridBemess = new QTableView(a);
  GridBemess->setObjectName(QStringLiteral("GridBemess"));
  GridBemess->setModel(browser);
  GridBemess->setSelectionBehavior(QAbstractItemView::SelectRows);
  GridBemess->setSelectionMode(QAbstractItemView::SingleSelection);
  GridBemess->setEditTriggers(QAbstractItemView::NoEditTriggers);
  GridBemess->verticalHeader()->setVisible(false);
  GridBemess->verticalHeader()->setDefaultSectionSize(GridBemess->fontMetrics().height() + 6);
  // Every column as wide as its heading and its widest cell, each time the
  // rows are read anew.
  connect(browser, &QAbstractItemModel::modelReset, GridBemess, &QTableView::resizeColumnsToContents);
  g->addWidget(GridBemess, 1, 0, 1, 2);
  g->setRowStretch(1, 1);

  auto* buttons = new QHBoxLayout();
  cmdSearchWin = new QPushButton(SearchCaption(), a);
  cmdSearchWin->setObjectName(QStringLiteral("cmdSearchWin"));
  buttons->addWidget(cmdSearchWin);
  cmdDatabase = new QPushButton(LT(u"CommonWords", 22) + QStringLiteral("..."), a);
  cmdDatabase->setObjectName(QStringLiteral("cmdDatabase"));
  buttons->addWidget(cmdDatabase);
  buttons->addStretch(1);
  // The order fixes the meaning of the index in cmdEdit_Click: 0 starts a new record, 1 edits the
  // one shown, 2 deletes it.
  const QString editCaptions[3] = {LT(u"CommonWords", 4), CommonWordOr(5, F10Text(u"Edit")),
                                  CommonWordOr(6, F10Text(u"Delete"))};
  for (int i = 0; i < 3; ++i) {
    auto* b = new QPushButton(editCaptions[i], a);
    b->setObjectName(QStringLiteral("cmdEdit_%1").arg(i));
    cmdEdit[size_t(i)] = b;
    buttons->addWidget(b);
  }
  g->addLayout(buttons, 2, 0, 1, 2);

  auto* comment = new QHBoxLayout();
  comment->addWidget(NamedLabel(a, QStringLiteral("lblComment"), F10Text(u"17")));
  txtComment = new QLineEdit(a);
  txtComment->setObjectName(QStringLiteral("txtComment"));
  txtComment->setMaxLength(db::MaxTextLength);
  comment->addWidget(txtComment, 1);
  g->addLayout(comment, 3, 0, 1, 2);

  // The rated data.
  auto* rated = new QGroupBox(LT(u"MachineTexts", 3) + QStringLiteral(" (") + F10Text(u"18") + u')', a);
  rated->setObjectName(QStringLiteral("fraData_0"));
  auto* r = new QGridLayout(rated);
  chkstatus[GroupRated] = KnownBox(rated, GroupRated);
  r->addWidget(chkstatus[GroupRated], 0, 0, 1, 2);
  for (int i = 0; i < 6; ++i) {
    lblBemess[size_t(i)] = NamedLabel(rated, QStringLiteral("lblBemess_%1").arg(i),
                                      F10Text(QStringLiteral("Rated%1").arg(i)));
    txtBemess[size_t(i)] = NumberField(rated, QStringLiteral("txtBemess_%1").arg(i));
    // Three fields to a column pair: i = 4 gives row 1 + 1 = 2 and col 2, so its label stands in
    // column 2 and its field in column 3. Column 4 is left for the two options.
    const int row = 1 + i % 3, col = 2 * (i / 3);
    r->addWidget(lblBemess[size_t(i)], row, col);
    r->addWidget(txtBemess[size_t(i)], row, col + 1);
  }
  // The button group makes the two options exclude each other. Index 1 stands for the generator in
  // ReadFields, WriteFields and optGenerator_Click.
  auto* options = new QButtonGroup(this);
  for (int i = 0; i < 2; ++i) {
    auto* o = new QRadioButton(F10Text(i == 0 ? u"20" : u"21"), rated);
    o->setObjectName(QStringLiteral("optGenerator_%1").arg(i));
    optGenerator[size_t(i)] = o;
    options->addButton(o, i);
    r->addWidget(o, 1 + i, 4);
  }
  optGenerator[0]->setChecked(true);
  r->setColumnStretch(5, 1);
  g->addWidget(rated, 4, 0, 1, 2);
}

void FormF10::BuildNoLoadTab() {
  QWidget* b = fraInvisible[1];
  auto* g = new QGridLayout(b);
  auto* noLoad = new QGroupBox(LT(u"MachineTexts", 4), b);
  noLoad->setObjectName(QStringLiteral("fraData_1"));
  auto* n = new QGridLayout(noLoad);
  chkstatus[GroupNoLoad] = KnownBox(noLoad, GroupNoLoad);
  n->addWidget(chkstatus[GroupNoLoad], 0, 0, 1, 2);
  for (int i = 0; i < 4; ++i) {
    lblLeerlauf[size_t(i)] = NamedLabel(noLoad, QStringLiteral("lblLeerlauf_%1").arg(i),
                                        F10Text(QStringLiteral("NoLoad%1").arg(i)));
    txtLeerlauf[size_t(i)] = NumberField(noLoad, QStringLiteral("txtLeerlauf_%1").arg(i));
    n->addWidget(lblLeerlauf[size_t(i)], 1 + i, 0);
    n->addWidget(txtLeerlauf[size_t(i)], 1 + i, 1);
  }
  chkOnline = new QCheckBox(F10Text(u"22"), noLoad);
  chkOnline->setObjectName(QStringLiteral("chkOnline"));
  n->addWidget(chkOnline, 5, 0, 1, 2);
  cmdNoLoad = new QPushButton(LT(u"MachineTexts", 24), noLoad);
  cmdNoLoad->setObjectName(QStringLiteral("cmdNoLoad"));
  n->addWidget(cmdNoLoad, 6, 0, 1, 2);
  n->setRowStretch(7, 1);
  g->addWidget(noLoad, 0, 0);

  // The instrument block.
  auto* setup = new QGroupBox(F10Text(u"28"), b);
  setup->setObjectName(QStringLiteral("fraData_2"));
  auto* s = new QGridLayout(setup);
  // row advances with the widget placed last on each line. A widget added to a line must therefore
  // come before the one that carries row++, or it lands one line lower.
  int row = 0;
  s->addWidget(NamedLabel(setup, QStringLiteral("lblDevice"), F10Text(u"27")), row, 0);
  cboSelect = new QComboBox(setup);
  cboSelect->setObjectName(QStringLiteral("cboSelect"));
  s->addWidget(cboSelect, row, 1, 1, 3);
  cmdInfo[0] = new QPushButton(F10Text(u"23"), setup);
  cmdInfo[0]->setObjectName(QStringLiteral("cmdInfo_0"));
  s->addWidget(cmdInfo[0], row++, 4);
  s->addWidget(NamedLabel(setup, QStringLiteral("lblCom"), LT(u"TransformerTexts", 32) + u':'), row, 0);
  portBox = new ComPortBox(setup);
  cboCOM = portBox->cboCOM;
  s->addWidget(portBox, row++, 1, 1, 4);
  s->addWidget(NamedLabel(setup, QStringLiteral("lblInterval"), LT(u"CommonWords", 16) + QStringLiteral(" [s]:")),
               row, 0);
  cboInterval = new QComboBox(setup);
  cboInterval->setObjectName(QStringLiteral("cboInterval"));
  MakeEditableList(cboInterval);
  s->addWidget(cboInterval, row++, 1, 1, 4);
  s->addWidget(NamedLabel(setup, QStringLiteral("lblTransLabel"), F10Text(u"29")), row, 0);
  s->addWidget(NamedLabel(setup, QStringLiteral("lblSoftware"), F10Text(u"Software")), row, 2);
  s->addWidget(NamedLabel(setup, QStringLiteral("lblHardware"), F10Text(u"Hardware")), row++, 4);
  const QString ratio = LT(u"TransformerTexts", 40);
  // i chooses the quantity and thus the line, the number in the name the column: lblU_0 and lblU_1
  // stand before the software and the hardware ratio of U. ApplyNoLoadOnlineState finds these
  // labels again by their names.
  for (int i = 0; i < 2; ++i) {
    const QString quantity = i == 0 ? QStringLiteral(" U:") : QStringLiteral(" I:");
    const QString name = i == 0 ? QStringLiteral("lblU_%1") : QStringLiteral("lblI_%1");
    s->addWidget(NamedLabel(setup, name.arg(0), ratio + quantity), row, 1);
    lblTrans[size_t(i)] = NamedLabel(setup, QStringLiteral("lblTrans_%1").arg(i));
    s->addWidget(lblTrans[size_t(i)], row, 2);
    s->addWidget(NamedLabel(setup, name.arg(1), ratio + quantity), row, 3);
    lblDevTrans[size_t(i)] = NamedLabel(setup, QStringLiteral("lblDevTrans_%1").arg(i));
    s->addWidget(lblDevTrans[size_t(i)], row++, 4);
  }
  s->addWidget(NamedLabel(setup, QStringLiteral("lblStatus"), F10Text(u"30")), row, 0);
  auto* lamps = new QHBoxLayout();
  for (int i = 0; i < 3; ++i) {
    auto* led = NamedLabel(setup, QStringLiteral("shpLED_%1").arg(i));
    led->setFixedSize(14, 14);
    led->setAutoFillBackground(true);
    shpLED[size_t(i)] = led;
    lamps->addWidget(led);
  }
  lamps->addStretch(1);
  s->addLayout(lamps, row, 1, 1, 2);
  cmdSetup = new QPushButton(CommonWordOr(12, F10Text(u"Setup")), setup);
  cmdSetup->setObjectName(QStringLiteral("cmdSetup"));
  s->addWidget(cmdSetup, row++, 3, 1, 2);
  s->setColumnStretch(1, 1);
  s->setColumnStretch(3, 1);
  s->setRowStretch(row, 1);
  g->addWidget(setup, 0, 1);
  g->setColumnStretch(1, 1);
}

void FormF10::BuildParameterTab() {
  QWidget* c = fraInvisible[2];
  auto* g = new QGridLayout(c);
  struct Box {
    int group;
    int frame;  // number of the frame
    QString caption;
  };
  // The position in this list gives the place in the grid: k = 3 goes to row 1, column 1. The
  // seventh box, k = 6, takes row 3, column 0, which leaves column 1 of that row for the friction
  // box below.
  const Box boxes[7] = {{GroupPoles, 5, LT(u"MachineTexts", 6)},
                        {GroupConnection, 6, LT(u"MachineParamLabels", 1)},
                        {GroupRs, 7, LT(u"MachineParamLabels", 2)},
                        {GroupBreakdown, 8, LT(u"MachineParamLabels", 3)},
                        {GroupThermal, 9, LT(u"MachineParamLabels", 4)},
                        {GroupClass, 10, LT(u"MachineParamLabels", 5)},
                        {GroupMass, 11, LT(u"MachineParamLabels", 6)}};
  QStringList poles;
  for (int p = 1; p <= 10; ++p) poles << QString::number(p);
  QStringList classes;
  for (const char* k : kThermalClasses) classes << QString::fromLatin1(k);
  for (int k = 0; k < 7; ++k) {
    const Box& b = boxes[k];
    auto* box = new QGroupBox(b.caption, c);
    box->setObjectName(QStringLiteral("fraData_%1").arg(b.frame));
    auto* l = new QGridLayout(box);
    chkstatus[size_t(b.group)] = KnownBox(box, b.group);
    l->addWidget(chkstatus[size_t(b.group)], 0, 0, 1, 2);
    // Takes the member pointers by reference, so one call creates a label and its field and also
    // stores both in the form.
    auto text = [&](QLineEdit*& edit, QLabel*& label, const QString& name, QStringView labelKey) {
      label = NamedLabel(box, QStringLiteral("lbl") + name, F10Text(labelKey));
      edit = NumberField(box, QStringLiteral("txt") + name);
      l->addWidget(label, 1, 0);
      l->addWidget(edit, 1, 1);
    };
    switch (b.group) {
      case GroupPoles:
        cboPPZ = ListBox(box, QStringLiteral("cboPPZ"), poles);
        l->addWidget(cboPPZ, 1, 0, 1, 2, Qt::AlignLeft);
        break;
      case GroupConnection:
        cboSchaltung = ListBox(box, QStringLiteral("cboSchaltung"),
                               {LT(u"ConnectionNames", 0), LT(u"ConnectionNames", 1)});
        l->addWidget(cboSchaltung, 1, 0, 1, 2, Qt::AlignLeft);
        break;
      case GroupRs: text(txtStaender, lblStaender, QStringLiteral("Staender"), u"Rs"); break;
      case GroupBreakdown: text(txtMoment, lblMoment, QStringLiteral("Moment"), u"Breakdown"); break;
      case GroupThermal: text(txtErwaerm, lblErwaerm, QStringLiteral("Erwaerm"), u"Thermal"); break;
      case GroupClass:
        cboWaermKlasse = ListBox(box, QStringLiteral("cboWaermKlasse"), classes);
        l->addWidget(cboWaermKlasse, 1, 0, 1, 2, Qt::AlignLeft);
        break;
      case GroupMass: text(txtMasse, lblMasse, QStringLiteral("Masse"), u"Mass"); break;
      default: break;
    }
    l->setColumnStretch(2, 1);
    g->addWidget(box, k / 2, k % 2);
  }
  auto* friction = new QGroupBox(F10Text(u"13"), c);
  friction->setObjectName(QStringLiteral("fraData_12"));
  auto* f = new QVBoxLayout(friction);
  chkReibM = new QCheckBox(F10Text(u"14"), friction);
  chkReibM->setObjectName(QStringLiteral("chkReibM"));
  f->addWidget(chkReibM);
  g->addWidget(friction, 3, 1);
  g->setRowStretch(4, 1);
}

void FormF10::ConnectHandlers() {
  // activated: only a choice of the user, not the filling of the list.
  connect(cboSelect, &QComboBox::activated, this, [this] { cboSelect_Click(); });
  connect(cmdSetup, &QPushButton::clicked, this, [this] { cmdSetup_Click(); });
  // The wiring of the instrument chosen in the list.
  connect(cmdInfo[0], &QPushButton::clicked, this, [this] { FormH7::ShowWiring(cboSelect->currentText()); });
  connect(cmdInfo[1], &QPushButton::clicked, this, [this] { FormH8::ShowInfo(10, this); });
  connect(tabAsync, &KTabStrip::tabClicked, this, [this](const QString&) { ShowTabFrame(tabAsync, QString()); });

  // The selection model was created by setModel in BuildSelectionTab. Another setModel later would
  // bring a new selection model, and row moves would no longer arrive here.
  connect(GridBemess->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            if (current.isValid()) BrowseBemess_MoveComplete(current.row());
          });
  connect(cmdBrowse[0], &QPushButton::clicked, this, [this] { MoveToRow(0); });
  // Without a current row CurrentRow is -1: back gives max(0, -2) = 0, forward gives 0 as well. In
  // an empty browser forward and last give -1, which MoveToRow ignores.
  connect(cmdBrowse[1], &QPushButton::clicked, this, [this] { MoveToRow(std::max(0, CurrentRow() - 1)); });
  connect(cmdBrowse[2], &QPushButton::clicked, this,
          [this] { MoveToRow(std::min(browser->RowCount() - 1, CurrentRow() + 1)); });
  connect(cmdBrowse[3], &QPushButton::clicked, this, [this] { MoveToRow(browser->RowCount() - 1); });
  connect(cmdSearchWin, &QPushButton::clicked, this, [this] { cmdSearchWin_Click(); });
  connect(cmdDatabase, &QPushButton::clicked, this, [this] { cmdDatabase_Click(); });
  for (int i = 0; i < 3; ++i)
    connect(cmdEdit[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdEdit_Click(i); });
  for (int i = 0; i < 2; ++i) {
    connect(cmdInsert[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdInsert_Click(i); });
    connect(optGenerator[size_t(i)], &QRadioButton::clicked, this, [this, i] { optGenerator_Click(i); });
  }
  for (int k = 0; k < MachineGroupCount; ++k) {
    // toggled also fires when code changes the box, so the look of the group follows in each case.
    // clicked below comes from the user alone, which keeps WriteFields from moving the focus.
    connect(chkstatus[size_t(k)], &QCheckBox::toggled, this, [this, k] { chkStatus_click(k); });
    // A group the user has just marked known takes the focus.
    connect(chkstatus[size_t(k)], &QCheckBox::clicked, this, [this, k](bool checked) {
      if (checked) FocusGroup(k);
    });
  }
  connect(chkOnline, &QCheckBox::toggled, this, [this] { chkOnline_click(); });

  // The checks when a field is left. "Abbrechen" takes the focus without a
  // check of the field left.
  for (int i = 0; i < 6; ++i)
    fieldChecks->Add(txtBemess[size_t(i)], [this, i] {
      // The check works on a copy of the text, and whatever it leaves there goes back into the
      // field, also when the entry is refused. The limits depend on the generator option at the
      // moment of the check.
      QString t = txtBemess[size_t(i)]->text();
      const bool ok = CheckRatedEntry(i, t, optGenerator[1]->isChecked());
      txtBemess[size_t(i)]->setText(t);
      return ok;
    });
  auto add = [this](QLineEdit* e, FieldRange range) {
    // Field and range are captured by value, because the check runs long after this function has
    // returned and its parameters are gone.
    fieldChecks->Add(e, [e, range] {
      QString t = e->text();
      const bool ok = CheckFieldEntry(t, range.min, range.max);
      e->setText(t);
      return ok;
    });
  };
  for (int i = 0; i < 4; ++i) add(txtLeerlauf[size_t(i)], NoLoadRange(i));
  add(txtStaender, kRsRange);
  add(txtMoment, kBreakdownRange);
  add(txtErwaerm, kThermalRange);
  add(txtMasse, kMassRange);
  fieldChecks->AddCheckFree(cmdInsert[1]);
  // A refused field may lie on a tab that is not in front. The revealer brings forward the tab
  // whose frame contains it, so that the user sees the field in question.
  fieldChecks->SetRevealer([this](QWidget* w) {
    for (int t = 0; t < 3; ++t)
      if (fraInvisible[size_t(t)]->isAncestorOf(w)) ShowTabFrame(tabAsync, QString::fromLatin1(kF10Tabs[t]));
  });
}

void FormF10::InitPage(int) {
  auto& s = St();
  {
    // The block ends the wait cursor before the instrument part begins.
    clsWaitCursor wait;
    wait.Show();
    // The page starts on the first tab in browse mode whatever state it was left in. The notice
    // about unusable keys is armed again here, so it can appear once per InitPage.
    ShowTabFrame(tabAsync, QStringLiteral("A"));
    SetMotorDataEditMode(false);
    unusableKeysShown_ = false;
    // A project machine that the motor database lacks may be added now;
    // afterwards its key names its row, or it has none. A database the
    // browser refused (reported) is not asked again.
    if (RefreshBrowser()) EnsureMotorInDb(s.MachineI, 1);
    // Tested only after EnsureMotorInDb, which may have changed the key. Without a key the first
    // row is moved to, and that move reads the row into MachineI.
    if (!s.MachineI.set_ID) {
      if (browser->RowCount() > 0) MoveToRow(0);
    } else {
      // Not found: no row is shown and MachineI keeps the project's values.
      const int row = browser->FindKey(*s.MachineI.set_ID);
      if (row >= 0) MoveToRow(row);
    }
    // While the page is shown, panel 3 names the motor database.
    Ui().SetStatusPanelText(3, LT(u"CommonWords", 22) + QStringLiteral(": ") + QFileInfo(s.MotorDbPath).fileName());
  }
  // The instrument block; setting it up never marks the project modified.
  const bool modified = s.ProjectFlags.ProjectModified;
  cboSelect->clear();
  FillDeviceCombo(cboSelect);
  SelectMeasurementDevice(cboSelect);
  cboInterval->clear();
  cboInterval->setEditText(NumberToLocalText(s.Interval));
  for (int i = 0; i < 2; ++i) {
    lblTrans[size_t(i)]->setText(NumberToLocalText(s.TransPrim[i]) + QStringLiteral(" / ") +
                                 NumberToLocalText(s.TransSec[i]));
    lblDevTrans[size_t(i)]->setText(QStringLiteral("-"));
  }
  // The same argument list serves cboSelect_Click. IntervalHeldBySets is asked anew at each call,
  // so the answer fits the sets present at that moment.
  ApplySelectedDevice({cboSelect, cboInterval, {}, IntervalHeldBySets()});
  portBox->ShowPort();
  SetLed(10, LedNoState);
  ShowDeviceState();
  cmdNoLoad->setText(LT(u"MachineTexts", 24));
  // Lamps and the no-load button follow chkOnline.
  chkOnline_click();
  // Put back as the last step, after chkOnline_click, so that whatever the calls above did to the
  // flag is undone.
  s.ProjectFlags.ProjectModified = modified;
}

// Bound to activated, so the filling of the list in InitPage does not count as a change of the
// instrument.
void FormF10::cboSelect_Click() { ChangeMeasurementDevice({cboSelect, cboInterval, {}, IntervalHeldBySets()}); }

void FormF10::cmdSetup_Click() {
  clsWaitCursor wait;
  wait.Show();
  // The lamp and the locked controls are set before the diagnosis, and repaint draws them at once.
  // ConnectDevice runs inside this handler, so a draw left to the event loop could come too late
  // to be seen.
  SetLed(10, LedDiagnosing);
  emit Pages().SetMotorDataOnlineMode(false, QStringLiteral("Setup"));
  repaint();
  {
    // Input made during the diagnosis is dropped, not run after it.
    ExchangeScope exchange;
    ConnectDevice();
  }
  // Unlocks after the exchange scope has ended. SetMotorDataOnlineModeF10 asks for the
  // identification result at this point, so the no-load button opens only when the instrument was
  // recognised.
  emit Pages().SetMotorDataOnlineMode(true, QStringLiteral("Setup"));
}

// ---- browsing ---------------------------------------------------------------

bool FormF10::RefreshBrowser() {
  // The reset takes away the current row, and nothing is loaded in its place. Callers choose a row
  // afterwards with MoveToRow or deal with the position caption themselves.
  SuppressedEvents quiet;
  const bool ok = browser->Refresh();
  if (!ok) ShowWarning(browser->ErrorText());
  ShowUnusableKeys();
  return ok;
}

void FormF10::ShowUnusableKeys() {
  // The flag is set before the message is shown and lasts until the next InitPage, so repeated
  // searches and refreshes do not bring the same notice again.
  if (unusableKeysShown_ || browser->UnusableKeyRows() == 0) return;
  unusableKeysShown_ = true;
  ShowWarning(browser->UnusableKeysText());
}

int FormF10::CurrentRow() const {
  const QModelIndex i = GridBemess->currentIndex();
  return i.isValid() ? i.row() : -1;
}

void FormF10::MoveToRow(int row) {
  if (row < 0 || row >= browser->RowCount()) return;
  // The selection model reports changes only, so a request for the row that is already current
  // would load nothing. After a delete or a cancelled edit the fields may still need that row.
  if (row == CurrentRow()) {
    // Already there: the move loads the row again.
    BrowseBemess_MoveComplete(row);
    return;
  }
  // Loads indirectly: the new index raises currentRowChanged, and its handler calls
  // BrowseBemess_MoveComplete.
  GridBemess->setCurrentIndex(browser->index(row, 0));
}

void FormF10::ShowPositionCaption() { BrowseBemess->setText(browser->PositionText(CurrentRow())); }

// Makes a row the current machine. The browser supplies only the key; the record is read afresh
// from the file, so changes made since the last Refresh are taken in, and a deleted row is
// noticed.
void FormF10::BrowseBemess_MoveComplete(int row) {
  auto& s = St();
  if (s.SuppressEvents) return;
  const std::optional<int32_t> key = browser->KeyAt(row);
  if (!key) return;
  BrowseBemess->setText(browser->PositionText(row));
  if (!OpenMotorDb()) return;  // reported by the opening
  bool found = false;
  // read tells whether the query worked, found whether the key still has a row. Both are needed: a
  // query that succeeds without a row gets the RowMissing text, a failed one the database's own
  // error.
  const bool read = ReadMotorDbRecord(*s.MotorDb, s.MachineI, *key, &found);
  // Fetched before the close, since the text comes from the database object that is being given
  // up.
  const QString err = s.MotorDb->errorText();
  CloseMotorDb();
  if (!read || !found) {
    // The row is gone from the file (or cannot be read): the user learns it,
    // and the list goes back to the machine the fields still show.
    ShowWarning(
        FileFailureText(5, s.MotorDbPath, read ? LT(u"MotorDbMessages", u"RowMissing").arg(*key) : err));
    // Going back to the former row is itself a row move. Without the suppression it would enter
    // this handler again and read that machine a second time.
    SuppressedEvents quiet;
    // -1 when MachineI has no key or its row lies outside the present search; then no row stays
    // current and the caption becomes empty.
    const int back = s.MachineI.set_ID ? browser->FindKey(*s.MachineI.set_ID) : -1;
    if (back >= 0)
      GridBemess->setCurrentIndex(browser->index(back, 0));
    else
      GridBemess->selectionModel()->clearCurrentIndex();
    ShowPositionCaption();
    // A click on the row selects it once this handler is done: the row the
    // list went back to is selected again after that.
    QTimer::singleShot(0, GridBemess, [grid = GridBemess] {
      const QModelIndex current = grid->currentIndex();
      if (current.isValid())
        grid->selectionModel()->select(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
      else
        grid->clearSelection();
    });
    return;
  }
  // Starts from the page's present state, so anything that ShowMachineRecord leaves alone in f is
  // written back unchanged.
  MachineFields f = ReadFields();
  ShowMachineRecord(s.MachineI, f);
  WriteFields(f);
  fieldChecks->Reset();
  // The model belongs to one machine, so each loaded row identifies it again; otherwise the model
  // values would still describe the machine before.
  ShowAsmError(ComputeAsmModel());
}

// ---- the fields -------------------------------------------------------------

MachineFields FormF10::ReadFields() const {
  MachineFields f;
  for (int k = 0; k < MachineGroupCount; ++k) f.chkstatus[size_t(k)] = chkstatus[size_t(k)]->isChecked();
  for (size_t i = 0; i < txtBemess.size(); ++i) f.txtBemess[i] = txtBemess[i]->text();
  for (size_t i = 0; i < txtLeerlauf.size(); ++i) f.txtLeerlauf[i] = txtLeerlauf[i]->text();
  f.txtStaender = txtStaender->text();
  f.txtMoment = txtMoment->text();
  f.txtErwaerm = txtErwaerm->text();
  f.txtMasse = txtMasse->text();
  f.txtComment = txtComment->text();
  f.cboPPZ = cboPPZ->currentText();
  // An empty selection (-1) counts as the first connection: -1 and 0 give 0, 1 gives 1.
  f.cboSchaltung = cboSchaltung->currentIndex() <= 0 ? 0 : 1;
  f.cboWaermKlasse = cboWaermKlasse->currentText();
  f.chkReibM = chkReibM->isChecked();
  f.generator = optGenerator[1]->isChecked();
  return f;
}

void FormF10::WriteFields(const MachineFields& f) {
  for (size_t i = 0; i < txtBemess.size(); ++i) txtBemess[i]->setText(f.txtBemess[i]);
  for (size_t i = 0; i < txtLeerlauf.size(); ++i) txtLeerlauf[i]->setText(f.txtLeerlauf[i]);
  txtStaender->setText(f.txtStaender);
  txtMoment->setText(f.txtMoment);
  txtErwaerm->setText(f.txtErwaerm);
  txtMasse->setText(f.txtMasse);
  txtComment->setText(f.txtComment);
  // A text that the list does not hold gives -1, and the box keeps its former choice. The list
  // runs from 1 to 10, so 12 pole pairs would not change it.
  const int ppz = cboPPZ->findText(f.cboPPZ);
  if (ppz >= 0) cboPPZ->setCurrentIndex(ppz);
  cboSchaltung->setCurrentIndex(f.cboSchaltung);
  const int cls = cboWaermKlasse->findText(f.cboWaermKlasse);
  if (cls >= 0) cboWaermKlasse->setCurrentIndex(cls);
  chkReibM->setChecked(f.chkReibM);
  // setChecked raises no clicked, so optGenerator_Click does not run and the signs of the texts
  // just written stay as they came.
  optGenerator[f.generator ? 1 : 0]->setChecked(true);
  // The groups come last. chkStatus_click is called outright because toggled stays silent when a
  // box already has the wanted state, and the look must be right in that case too.
  for (int k = 0; k < MachineGroupCount; ++k) {
    chkstatus[size_t(k)]->setChecked(f.chkstatus[size_t(k)]);
    chkStatus_click(k);
  }
}

// The input widgets that follow one known box. A new field belongs in this list, or it keeps its
// look when the box or the edit mode changes; an unknown group gives an empty list, and the
// caller's loop does nothing.
std::vector<QWidget*> FormF10::GroupFields(int group) const {
  switch (group) {
    case GroupRated: return {txtBemess.begin(), txtBemess.end()};
    case GroupNoLoad: return {txtLeerlauf.begin(), txtLeerlauf.end()};
    case GroupPoles: return {cboPPZ};
    case GroupConnection: return {cboSchaltung};
    case GroupRs: return {txtStaender};
    case GroupBreakdown: return {txtMoment};
    case GroupThermal: return {txtErwaerm};
    case GroupClass: return {cboWaermKlasse};
    case GroupMass: return {txtMasse};
    default: return {};
  }
}

// Pole pairs, connection and thermal class have no label beside their list, so they fall to the
// empty default.
std::vector<QWidget*> FormF10::GroupLabels(int group) const {
  switch (group) {
    case GroupRated: return {lblBemess.begin(), lblBemess.end()};
    case GroupNoLoad: return {lblLeerlauf.begin(), lblLeerlauf.end()};
    case GroupRs: return {lblStaender};
    case GroupBreakdown: return {lblMoment};
    case GroupThermal: return {lblErwaerm};
    case GroupMass: return {lblMasse};
    default: return {};
  }
}

void FormF10::chkStatus_click(int index) {
  QCheckBox* box = chkstatus[size_t(index)];
  // isEnabledTo(this) asks for the state below the page itself. A page disabled as a whole
  // therefore does not change the look, while a box locked by browse mode does.
  const GroupLook look = MachineGroupLook(box->isEnabledTo(this), box->isChecked());
  for (QWidget* w : GroupFields(index)) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
      e->setEnabled(look.fieldsEnabled);
      e->setReadOnly(!look.editable);
    } else {
      // A list cannot be locked: it takes choices only while editable.
      w->setEnabled(look.editable);
    }
    SetFieldColour(w, look.windowColour);
  }
  for (QWidget* l : GroupLabels(index)) l->setEnabled(look.fieldsEnabled);
  // Only the rated group carries the two options, so their state is set with that group and left
  // alone for the others.
  if (index == GroupRated)
    for (QRadioButton* o : optGenerator) o->setEnabled(look.optionsEnabled);
}

void FormF10::chkOnline_click() { ApplyNoLoadOnlineState(*this); }

void FormF10::FocusGroup(int group) {
  QWidget* target = nullptr;
  switch (group) {
    case GroupRated:
      // Leaves a chosen generator as it is and otherwise makes sure that the first option is set,
      // so the signs of the rated entries have a direction to follow.
      if (!optGenerator[1]->isChecked()) optGenerator[0]->setChecked(true);
      target = txtBemess[0];
      break;
    case GroupNoLoad: target = txtLeerlauf[0]; break;
    case GroupPoles: target = cboPPZ; break;
    case GroupConnection: target = cboSchaltung; break;
    case GroupRs: target = txtStaender; break;
    case GroupBreakdown: target = txtMoment; break;
    case GroupThermal: target = txtErwaerm; break;
    case GroupClass: target = cboWaermKlasse; break;
    case GroupMass: target = txtMasse; break;
    default: return;
  }
  // Selecting the text lets the first key typed replace the old entry. The lists have no text to
  // select and just take the focus.
  if (auto* e = qobject_cast<QLineEdit*>(target)) e->selectAll();
  target->setFocus();
}

void FormF10::optGenerator_Click(int index) {
  // The sign rule works on the field texts, and only fields 0 and 5 are written back. A rule that
  // changed further fields would need its results copied here as well.
  MachineFields f = ReadFields();
  ApplyGeneratorSign(f, index == 1);
  txtBemess[0]->setText(f.txtBemess[0]);
  txtBemess[5]->setText(f.txtBemess[5]);
}

// ---- modes --------------------------------------------------------------------

void FormF10::SetMotorDataEditMode(bool edit) {
  // Switches the page between browsing and editing. Browser, search, database and edit buttons are
  // open only outside an edit, the accept and cancel buttons are visible only during one.
  // cmdEdit_Click and OnUnload read editMode_ to tell the two apart.
  editMode_ = edit;
  for (QWidget* w : {static_cast<QWidget*>(cmdBack), static_cast<QWidget*>(cmdForw),
                     static_cast<QWidget*>(cmdSearchWin), static_cast<QWidget*>(cmdDatabase),
                     static_cast<QWidget*>(GridBemess)})
    if (w) w->setEnabled(!edit);
  for (QPushButton* b : cmdBrowse) b->setEnabled(!edit);
  for (QPushButton* b : cmdEdit) b->setEnabled(!edit);
  for (QPushButton* b : cmdInsert) b->setVisible(edit);
  for (int k = MachineGroupCount - 1; k >= 0; --k) {
    // The box is enabled before chkStatus_click, because that method derives the look of the
    // fields from the enabled state of the box.
    chkstatus[size_t(k)]->setEnabled(edit);
    chkStatus_click(k);
  }
  chkOnline->setEnabled(edit);
  // Comes after the group loop and after chkOnline has its new state: the online rule reads that
  // state and may mark the no-load group as known.
  chkOnline_click();
  chkReibM->setEnabled(edit);
  SetFieldColour(txtComment, edit);
  txtComment->setReadOnly(!edit);
}

void FormF10::BeginEdit(bool newRecord) {
  // The menus stay locked until the edit ends.
  Ui().LockMainMenus(false);
  // The whole record is copied before anything can change it. A cancel, or leaving the page during
  // the edit, puts this copy back into MachineI.
  machineBeforeEdit_ = St().MachineI;
  modelRanInEdit_ = false;
  SetMotorDataEditMode(true);
  NewRecordMode = newRecord;
  // A new record clears the page's fields only; MachineI still holds the machine shown before,
  // which is what a cancel returns to.
  if (newRecord) {
    MachineFields f = ReadFields();
    ClearMachineFields(f);
    WriteFields(f);
    BrowseBemess->setText(LT(u"CommonWords", 4));
  }
  fieldChecks->Reset();
}

void FormF10::EndEdit() {
  Ui().LockMainMenus(true);
  SetMotorDataEditMode(false);
  // The saved machine and the model flag are dropped here, so a caller that needs them must take
  // them before the call, as the cancel branch and OnUnload do.
  machineBeforeEdit_.reset();
  modelRanInEdit_ = false;
}

void FormF10::cmdEdit_Click(int index) {
  if (index == 0 || index == 1) {
    BeginEdit(index == 0);
    return;
  }
  // Only the delete button is left, and it does nothing during an edit, when MachineI need not
  // match what the fields show.
  if (index != 2 || editMode_) return;
  // Refused, declined and failed deletions leave the browser as it is. After a real one the row is
  // gone, so the list is read again and its first row becomes the machine.
  if (DeleteShownMachine(browser->RowCount()) != DeleteOutcome::Deleted) return;
  RefreshBrowser();
  if (browser->RowCount() > 0) MoveToRow(0);
  else BrowseBemess->clear();
}

void FormF10::cmdInsert_Click(int index) {
  auto& s = St();
  if (index == 0) {
    // The field still holding the focus has to pass its check before the page is read; a refusal
    // leaves the edit open.
    if (!fieldChecks->Commit()) return;
    // A refused record may already have passed through the model. The flag remembers this, so that
    // a later cancel identifies the former machine again.
    if (ConfirmMachineRecord(ReadFields(), NewRecordMode) != ConfirmOutcome::Written) {
      // Refused: the page stays in edit mode with the user's input.
      modelRanInEdit_ = true;
      return;
    }
    EndEdit();
    RefreshBrowser();
    // The row is looked up by key, because the browse order depends on the values just written and
    // may have moved it. Moving to it loads the stored record into the fields.
    const int row = s.MachineI.set_ID ? browser->FindKey(*s.MachineI.set_ID) : -1;
    if (row >= 0) MoveToRow(row);
    else BrowseBemess->clear();  // the written row lies outside the search
    return;
  }
  if (index != 1) return;
  // The cancelled entries are about to be replaced, so they are not checked.
  fieldChecks->Reset();
  if (machineBeforeEdit_) s.MachineI = *machineBeforeEdit_;
  // Copied because EndEdit clears the flag. The machine is put back one line earlier for the same
  // reason.
  const bool identifyAgain = modelRanInEdit_;
  EndEdit();
  // The model describes the refused input: back to the machine shown.
  if (identifyAgain) ShowAsmError(ComputeAsmModel());
  // Cancel refills the fields from the restored MachineI without reading the file. The browser
  // kept its current row during the edit, so only the caption, which a new record had replaced,
  // needs to be set again.
  MachineFields f = ReadFields();
  ShowMachineRecord(s.MachineI, f);
  WriteFields(f);
  ShowPositionCaption();
}

// ---- dialogs ------------------------------------------------------------------

void FormF10::cmdSearchWin_Click() {
  const std::optional<MotorSearchFilter> filter = FormH6::ShowDlg(this);
  if (!filter) return;
  {
    SuppressedEvents quiet;
    // The filter stays in the browser, so later calls of RefreshBrowser repeat the same search,
    // also after a record was written or deleted.
    if (!browser->SetFilter(filter)) ShowWarning(browser->ErrorText());
    ShowUnusableKeys();
  }
  // The first matching row becomes the machine; with none the fields keep
  // the machine shown before.
  if (browser->RowCount() > 0) MoveToRow(0);
  else ShowPositionCaption();
}

void FormF10::cmdDatabase_Click() {
  // A successful switch builds the page again on the new database.
  FormH11::ShowDlg(this);
}

void FormF10::OnUnload() {
  // The timer stops first, so no further Tick starts a reading while the page is being taken down.
  Timer1->stop();
  NoLoad->PageUnloaded();
  if (editMode_) {
    // Leaving in edit mode (the program ends): the machine from before the
    // edit is the one stored, and the menus are given back.
    if (machineBeforeEdit_) St().MachineI = *machineBeforeEdit_;
    // Same order as in the cancel: machine back, flag copied, edit ended, model identified.
    // LeaveMachinePage follows last because it stores whatever MachineI holds then.
    const bool identifyAgain = modelRanInEdit_;
    EndEdit();
    if (identifyAgain) ShowAsmError(ComputeAsmModel());
  }
  LeaveMachinePage();
}

void ShowMotorDataWindow(int arg) {
  // Does nothing when page 10 is not loaded as a FormF10.
  if (auto* f = LoadedPage<FormF10>(10)) f->InitPage(arg);
}

namespace {


template <class W = QWidget>
W* Named(QWidget* form, const QString& name) {
  // A null form gives null, as does a name that no child carries, so callers test the pointer
  // before using it.
  return form ? form->findChild<W*>(name) : nullptr;
}

template <class W = QWidget>
W* Indexed(QWidget* form, const char* name, int i) {
  // Joins name and number as the build methods do: "fraData" and 2 give "fraData_2", the frame of
  // the instrument block.
  return Named<W>(form, QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(i));
}

// The window background for a usable field, the button face otherwise.
void SetNoLoadFieldColour(QWidget* w, bool usable) {
  if (!w) return;
  QPalette p = w->palette();
  p.setColor(QPalette::Base, QApplication::palette().color(usable ? QPalette::Base : QPalette::Button));
  w->setPalette(p);
}

// While a diagnosis or the no-load run lasts a control is locked; afterwards
// it gets back the state it had (so the page stays in browse or edit mode).
// A control that was not locked is simply made usable.
const char* const kWasEnabled = "noLoadWasEnabled";
// These three names are dynamic properties kept on the widget itself. A valid property means that
// the widget is locked and holds the state to give back.
const char* const kWasReadOnly = "noLoadWasReadOnly";
const char* const kWasBase = "noLoadWasBase";

// Locks with enable false and gives back with true. A control that was already disabled stores
// false and is still disabled after the unlock, so a lock in browse mode does not open the page
// for input.
void LockEnabled(QWidget* w, bool enable) {
  if (!w) return;
  if (!enable) {
    // The control's own state, not the one it takes from a locked parent.
    if (!w->property(kWasEnabled).isValid()) w->setProperty(kWasEnabled, !w->testAttribute(Qt::WA_ForceDisabled));
    w->setEnabled(false);
    return;
  }
  // A second lock keeps the first saved state, so one unlock ends any number of locks.
  const QVariant was = w->property(kWasEnabled);
  w->setEnabled(was.isValid() ? was.toBool() : true);
  // An invalid QVariant removes the property, so the next lock saves the state afresh instead of
  // finding an old one.
  w->setProperty(kWasEnabled, QVariant());
}

void LockColour(QWidget* w, bool enable) {
  if (!w) return;
  if (!enable) {
    // The colour itself is saved, not a flag, so a field that was grey before the lock is grey
    // again afterwards.
    if (!w->property(kWasBase).isValid()) w->setProperty(kWasBase, w->palette().color(QPalette::Base));
    SetNoLoadFieldColour(w, false);
    return;
  }
  const QVariant was = w->property(kWasBase);
  if (was.isValid()) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, was.value<QColor>());
    w->setPalette(p);
  } else {
    SetNoLoadFieldColour(w, true);
  }
  w->setProperty(kWasBase, QVariant());
}

// Used in place of LockEnabled where the field should stay enabled: during the no-load run the
// readings appear in it but the user cannot type.
void LockReadOnly(QLineEdit* e, bool enable) {
  if (!e) return;
  if (!enable) {
    if (!e->property(kWasReadOnly).isValid()) e->setProperty(kWasReadOnly, e->isReadOnly());
    e->setReadOnly(true);
    return;
  }
  const QVariant was = e->property(kWasReadOnly);
  e->setReadOnly(was.isValid() ? was.toBool() : false);
  e->setProperty(kWasReadOnly, QVariant());
}

bool NoLoadIdentified() { return St().OnlineSampleState.DeviceIdentified; }

}  // namespace

// Joins the run to the page. NoLoadRun receives this object as its view and so reaches the widgets
// through SetTimerEnabled and ShowFields alone; timer and button drive it from the other side.
NoLoadF10::NoLoadF10(FormF10& form) : form_(form) {
  run_ = std::make_unique<NoLoadRun>(clock_, instrument_, *this);
  // 50 ms is how often the run looks at the clock, not how often it reads the instrument. The
  // readings follow the chosen interval, which Tick checks itself.
  form.Timer1->setInterval(50);
  form.Timer1->setTimerType(Qt::PreciseTimer);
  QObject::connect(form.Timer1, &QTimer::timeout, &form, [this] { run_->Tick(); });
  QObject::connect(form.cmdNoLoad, &QPushButton::clicked, &form, [this] { run_->StartCancelClicked(); });
  // The page's typed fields share one check group.
  FieldCheckGroup* checks = form.fieldChecks ? form.fieldChecks : new FieldCheckGroup(&form);
  // A typed interval is checked when the box is left. A choice from the list is taken at once by
  // the connection below, without waiting for the focus to move.
  checks->Add(form.cboInterval, [this] { return cboInterval_LostFocus(); });
  QObject::connect(form.cboInterval, &QComboBox::activated, &form, [this] { cboInterval_LostFocus(); });
}

NoLoadF10::~NoLoadF10() = default;

void NoLoadF10::PageUnloaded() {
  // A run cut off by leaving the page would keep the port open. Without an active run the port is
  // left as it is.
  if (run_->Active() && instrument_.PortOpen()) instrument_.Command(CmdClosePort);
}

void NoLoadF10::SetTimerEnabled(bool enabled) {
  if (enabled)
    form_.Timer1->start();
  else
    form_.Timer1->stop();
}

// Takes the texts as they come, including "-" while a value is awaited and empty texts after a
// cancel or an error.
void NoLoadF10::ShowFields(const NoLoadTexts& texts) {
  for (int i = 0; i < 4; ++i)
    if (QLineEdit* e = form_.txtLeerlauf[size_t(i)]) e->setText(texts[size_t(i)]);
}

bool NoLoadF10::cboInterval_LostFocus() {
  QComboBox* box = form_.cboInterval;
  QString text = box->currentText();
  // The entry is handed over as a variable and written back afterwards, so the box shows what was
  // made of it, whether or not it was taken.
  const bool taken = TakeIntervalBoxEntry(text);
  box->setEditText(text);
  return taken;
}

void ApplyNoLoadOnlineState(FormF10& form) {
  QCheckBox* online = form.chkOnline;
  if (!online) return;
  const bool on = online->checkState() != Qt::Unchecked;
  // The two conditions differ in browse mode: a checked but locked box gives on without usable, so
  // the block stays enabled while its lists are drawn in the button colour.
  const bool usable = online->isEnabled() && on;
  if (on) {
    // The no-load data count as known; the group's own rule follows.
    QCheckBox* known = form.chkstatus[1];
    // Online readings supply the no-load data, so the group must count as known. Unchecking
    // chkOnline does not take this back.
    if (known && !known->isChecked()) {
      known->setChecked(true);
      form.chkStatus_click(1);
    }
  }
  // The block follows the checkbox alone. Members and widgets found by name go into one list, and
  // null entries are passed over in the loop.
  std::vector<QWidget*> block{form.cboSelect, form.cmdSetup, form.cboInterval, form.cmdInfo[0], form.portBox,
                              Indexed(&form, "fraData", 2)};
  for (const char* name : {"lblDevice", "lblStatus", "lblSetup", "lblCom", "lblInterval", "lblTransLabel",
                           "lblSoftware", "lblHardware"})
    block.push_back(Named(&form, QString::fromLatin1(name)));
  for (int i = 0; i < 2; ++i) {
    block.push_back(form.lblTrans[size_t(i)]);
    block.push_back(form.lblDevTrans[size_t(i)]);
    block.push_back(Indexed(&form, "lblU", i));
    block.push_back(Indexed(&form, "lblI", i));
  }
  for (QWidget* w : block)
    if (w) w->setEnabled(on);
  for (QWidget* box : {static_cast<QWidget*>(form.cboSelect), static_cast<QWidget*>(form.cboCOM),
                       static_cast<QWidget*>(form.cboInterval)})
    SetNoLoadFieldColour(box, usable);
  if (on) {
    ShowDeviceState();
    // A checked box is not enough for the run: the button also needs an identified instrument.
    // Whoever changes DeviceIdentified has to let this rule or the "Setup" unlock run again.
    if (form.cmdNoLoad) form.cmdNoLoad->setEnabled(NoLoadIdentified());
  } else {
    if (form.cmdNoLoad) form.cmdNoLoad->setEnabled(false);
    SetLed(PageMachine, LedNoState);
  }
}

// Locks the page during a diagnosis ("Setup") or a no-load run ("Leer") and gives each control
// back as it was. Lock and unlock must use the same mode, because the two modes save different
// states of the no-load fields.
void SetMotorDataOnlineModeF10(FormF10& form, bool enable, const QString& mode) {
  // Of the tab strip only its tabs: the pages hold the no-load button. The
  // port's number box lies in its own box with the device choice.
  const std::vector<QWidget*> locked{form.tabAsync ? static_cast<QWidget*>(form.tabAsync->Bar()) : nullptr,
                                     form.cmdInsert[0],
                                     form.cmdInsert[1],
                                     form.chkstatus[1],
                                     form.chkOnline,
                                     form.cmdInfo[0],
                                     form.cmdSetup,
                                     form.portBox};
  const std::vector<QWidget*> boxes{form.cboSelect, form.cboCOM, form.cboInterval};
  // The Lock helpers accept null and remember the former state on each widget, so the same lists
  // serve for both directions.
  for (QWidget* w : locked) LockEnabled(w, enable);
  for (QWidget* w : boxes) {
    LockEnabled(w, enable);
    LockColour(w, enable);
  }
  if (mode == QStringLiteral("Setup")) {
    // Set directly instead of through LockEnabled: after a diagnosis the button follows the new
    // identification result, not the state it had before.
    if (form.cmdNoLoad) form.cmdNoLoad->setEnabled(enable && NoLoadIdentified());
    for (QLineEdit* e : form.txtLeerlauf) {
      LockEnabled(e, enable);
      LockColour(e, enable);
    }
  } else if (mode == QStringLiteral("Leer")) {
    // In this mode the no-load button is left alone, since it is the cancel of the running
    // measurement. The fields become read-only so that the readings stay legible.
    for (QLineEdit* e : form.txtLeerlauf) {
      LockReadOnly(e, enable);
      LockColour(e, enable);
    }
  }
}
