/*
 * Lists the motor database in a table with four search boxes below it and takes the current row as
 * machine II. MachineChoiceModel stands between the table and MotorBrowser, which holds the rows
 * and the filter; CurrentRow turns the table's current index into a browser row, and KeyAt turns
 * that into a key. A search narrows the browser's rows and fills the boxes from the first hit. OK
 * hands the key to TakeChosenMachine, closes the dialog, runs the simulation and then shows the
 * page, while cancelling goes back through ReturnToPage.
 */
#include "simulation/ui/FormH12.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/Common.h"
#include "core/LangText.h"
#include "core/LanguageFiles.h"
#include "core/ProgramState.h"
#include "core/WaitCursor.h"
#include "machine/MotorBrowser.h"
#include "platform/MessageBoxService.h"
#include "simulation/MachineChoice.h"
#include "simulation/ui/SimulationTabF6.h"

FormH12* FormH12::Open(FormF6* page) { return OpenOnce<FormH12>(page, true); }

FormH12* FormH12::Current() { return Shown<FormH12>(); }

FormH12::FormH12(FormF6* page, QWidget* parent) : SimulationDialog(page, parent, QStringLiteral("FormH12")) {
  // The captions below read the texts a language file gives this window.
  TranslateFormH12();
  setWindowTitle(LT(u"MachineChoiceLabels", u"Caption"));

  auto* box = new QVBoxLayout(this);
  browser = new MotorBrowser(this);
  model = new MachineChoiceModel(browser, this);
  GridBemess = new QTableView(this);
  GridBemess->setObjectName(QStringLiteral("GridBemess"));
  GridBemess->setModel(model);
  GridBemess->setSelectionBehavior(QAbstractItemView::SelectRows);
  GridBemess->setSelectionMode(QAbstractItemView::SingleSelection);
  GridBemess->setEditTriggers(QAbstractItemView::NoEditTriggers);
  GridBemess->verticalHeader()->setVisible(false);
  GridBemess->verticalHeader()->setDefaultSectionSize(GridBemess->fontMetrics().height() + 6);
  // Every column as wide as its heading and its widest cell, each time the
  // rows are read anew.
  connect(model, &QAbstractItemModel::modelReset, GridBemess, &QTableView::resizeColumnsToContents);
  box->addWidget(GridBemess, 1);
  adoBrowse = new QLabel(this);
  adoBrowse->setObjectName(QStringLiteral("adoBrowse"));
  adoBrowse->setFrameShape(QFrame::Panel);
  adoBrowse->setFrameShadow(QFrame::Sunken);
  box->addWidget(adoBrowse);

  auto* lower = new QHBoxLayout();
  fraSearch = new QGroupBox(LT(u"MachineChoiceLabels", u"Search"), this);
  fraSearch->setObjectName(QStringLiteral("fraSearch"));
  auto* g = new QGridLayout(fraSearch);
  const QString labelNames[4] = {QStringLiteral("Label1"), QStringLiteral("Label2"), QStringLiteral("Label3"),
                                 QStringLiteral("Label5")};
  const QString columns[4] = {QStringLiteral("Polpaarzahl"), QStringLiteral("Pmech"), QStringLiteral("U"),
                              QStringLiteral("f")};
  // The index i ties caption, box and search value together, so the order pole pairs, Pmech, U, f
  // must be the one MachineSearchBoxes uses.
  for (int i = 0; i < 4; ++i) {
    auto* l = new QLabel(LT(u"MachineChoiceColumns", columns[i]), fraSearch);
    l->setObjectName(labelNames[i]);
    lblSearch[size_t(i)] = l;
    auto* e = new QLineEdit(fraSearch);
    e->setObjectName(QStringLiteral("txtSearch_%1").arg(i));
    e->setMaxLength(20);
    e->installEventFilter(this);
    txtSearch[size_t(i)] = e;
    g->addWidget(l, 0, i);
    g->addWidget(e, 1, i);
    // Enter tidies a box the same way as leaving it does and starts no search.
    connect(e, &QLineEdit::returnPressed, this, [this, i] { txtSearch_LostFocus(i); });
  }
  cmdSearch = new QPushButton(LT(u"MachineChoiceLabels", u"Search"), fraSearch);
  cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
  // A dialog's push buttons are auto-default in Qt, so Enter in a search box would press one; this
  // is turned off here and for the two buttons below.
  cmdSearch->setAutoDefault(false);
  g->addWidget(cmdSearch, 1, 4);
  Label4 = new QLabel(LT(u"MachineChoiceLabels", u"Comment"), fraSearch);
  Label4->setObjectName(QStringLiteral("Label4"));
  txtComment = new QLineEdit(fraSearch);
  txtComment->setObjectName(QStringLiteral("txtComment"));
  txtComment->setReadOnly(true);
  g->addWidget(Label4, 2, 0);
  g->addWidget(txtComment, 3, 0, 1, 5);
  lower->addWidget(fraSearch, 1);

  auto* buttons = new QVBoxLayout();
  cmdOK = new QPushButton(LT(u"CommonWords", 1), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setAutoDefault(false);
  cmdAbort = new QPushButton(LT(u"CommonWords", 2), this);
  cmdAbort->setObjectName(QStringLiteral("cmdAbort"));
  cmdAbort->setAutoDefault(false);
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdAbort);
  buttons->addStretch(1);
  lower->addLayout(buttons);
  box->addLayout(lower);

  connect(cmdSearch, &QPushButton::clicked, this, [this] { cmdSearch_Click(); });
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(cmdAbort, &QPushButton::clicked, this, [this] { cmdAbort_Click(); });
  // Connected after setModel, since that call gives the view a new selection model.
  connect(GridBemess->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this] { adoBrowse_MoveComplete(); });

  // Rows left out for their keys are named once, when the list opens.
  if (!browser->Refresh())
    ShowWarning(browser->ErrorText());
  else if (browser->UnusableKeyRows() > 0)
    ShowWarning(browser->UnusableKeysText());
  ShowMachineInSearch();
}

FormH12::~FormH12() = default;

void FormH12::ShowMachineInSearch() {
  const auto& s = St();
  const MachineData& rec = s.bASMSim ? s.MachineII : s.MachineI;
  // A machine that the list does not hold leaves no row current.
  const int row = rec.set_ID ? browser->FindKey(*rec.set_ID) : (browser->RowCount() > 0 ? 0 : -1);
  // A machine with a database key gets its own row; one without a key gets row 0, or no row when
  // the list is empty.
  if (row >= 0)
    GridBemess->setCurrentIndex(model->index(row, 0));
  else
    GridBemess->setCurrentIndex(QModelIndex());
  MachineSearchBoxes boxes;
  for (size_t i = 0; i < 4; ++i) boxes[i] = txtSearch[i]->text();
  boxes = SearchBoxesForMachine(rec, boxes);
  for (size_t i = 0; i < 4; ++i) txtSearch[i]->setText(boxes[i]);
  // Called directly because currentRowChanged stays silent when the row was current already.
  adoBrowse_MoveComplete();
}

int FormH12::CurrentRow() const {
  const QModelIndex i = GridBemess->currentIndex();
  // The bounds check keeps an index beyond the browser's rows from being used: with 3 rows, 0 to 2
  // pass and anything else gives -1.
  return i.isValid() && i.row() < browser->RowCount() ? i.row() : -1;
}

void FormH12::adoBrowse_MoveComplete() { adoBrowse->setText(browser->PositionText(CurrentRow())); }

void FormH12::txtSearch_LostFocus(int index) {
  QLineEdit* e = txtSearch[size_t(index)];
  const QString kept = SearchBoxAfterLeaving(e->text());
  // Setting the text moves the cursor and drops the undo history, so an unchanged text is left
  // alone.
  if (kept != e->text()) e->setText(kept);
}

void FormH12::cmdSearch_Click() {
  MachineSearchBoxes boxes;
  for (size_t i = 0; i < 4; ++i) {
    // Done for each box here so that the search does not depend on focus having left the box last
    // edited.
    txtSearch_LostFocus(int(i));
    boxes[i] = txtSearch[i]->text();
  }
  const std::optional<MotorSearchFilter> filter = MachineSearchFromBoxes(boxes);
  // Boxes that give no filter leave the list and its current row as they were.
  if (!filter) return;
  if (!browser->SetFilter(filter)) ShowWarning(browser->ErrorText());
  if (browser->RowCount() > 0) {
    GridBemess->setCurrentIndex(model->index(0, 0));
    if (const std::optional<int32_t> key = browser->KeyAt(0)) {
      if (const std::optional<MachineData> m = ReadMotorDbMachine(*key)) {
        const MachineSearchBoxes found = SearchBoxesFromMachine(*m);
        for (size_t i = 0; i < 4; ++i) txtSearch[i]->setText(found[i]);
        txtComment->setText(m->Hersteller);
      }
    }
    cmdOK->setEnabled(true);
  } else {
    // With no row left nothing can become current, so the caption is renewed by hand and OK is
    // blocked until a later search finds a row.
    adoBrowse_MoveComplete();
    cmdOK->setEnabled(false);
    ShowMessageBox(LT(u"MachineMessages", 56), MsgButtons::Ok);
  }
}

void FormH12::cmdOK_Click() {
  clsWaitCursor wait;
  wait.Show();
  // A refused choice leaves the dialog open, before anything has been closed or simulated.
  if (!TakeChosenMachine(browser->KeyAt(CurrentRow()))) return;
  // The page is taken out before Unload so that it can be shown after the simulation. The QPointer
  // turns null if the page is destroyed in the meantime, hence the check below.
  const QPointer<FormF6> page = TakePage();
  Unload();
  RunChosenSimulation();
  if (page) {
    if (SimulationTabF6* tab = SimulationTabF6::Of(page)) {
      tab->ShowSimulationColumn(1);
      // The simulated grid now shows the page around the current set; the
      // measured grid beside it shows the same sets, whichever page it was
      // moved to before the choice.
      tab->FillSimGridMeasured();
      tab->EnableSimulationView();
    }
    page->show();
  }
}

void FormH12::cmdAbort_Click() { Unload(); }

void FormH12::ReturnToPage() {
  if (FormF6* page = Page()) page->show();
}

bool FormH12::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut)
    for (int i = 0; i < 4; ++i)
      if (watched == txtSearch[size_t(i)]) txtSearch_LostFocus(i);
  // Focus loss is merely observed: the event goes on to the base class and the box still handles
  // it.
  return QDialog::eventFilter(watched, event);
}
