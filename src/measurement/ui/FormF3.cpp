/*
 * Builds the instrument page with its three tabs (instrument and wiring; transformers, scale ends
 * and triggers; schedule) and carries the entries into the program state. Boxes that can be typed
 * in are registered with a FieldCheckGroup; their handlers read the text, take the value and write
 * back what was taken, and a false result rejects the entry. Leaving the page by its buttons and
 * starting an exchange with the instrument both call Commit first, so a value typed last is
 * settled beforehand. The exchanges run inside an ExchangeScope, between locking and unlocking the
 * controls.
 */
#include "measurement/ui/FormF3.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QSignalBlocker>

#include "core/Common.h"
#include "core/LangText.h"
#include "core/LanguageFiles.h"
#include "core/ProgramState.h"
#include "core/PageSignals.h"
#include "core/UiBridge.h"
#include "core/WaitCursor.h"
#include "core/ui/ControlUtilsUi.h"
#include "core/ui/PageWidgetsUi.h"
#include "instruments/DeviceOperations.h"
#include "instruments/IntervalLimits.h"
#include "instruments/SettingLists.h"
#include "instruments/ui/DevicePageUi.h"
#include "instruments/ui/PortBoxUi.h"
#include "instruments/ui/SettingListsUi.h"
#include "measurement/InstrumentPage.h"
#include "measurement/ui/ScheduleEditorF3.h"
#include "platform/ExchangeScope.h"
#include "platform/ui/ExchangeInputFilter.h"
#include "platform/ui/FieldChecks.h"
#include "platform/ui/TabStrip.h"

namespace {

// The position of a key is also the index of its frame in fraInvisible; the size fitting and the
// revealer rely on that.
const char* const kF3Tabs[3] = {"A", "B", "C"};

QString F3Text(QStringView key) { return LT(u"InstrumentPageLabels", key); }

// The transformer boxes must be created editable, because ConnectEvents uses their lineEdit(),
// which is null for a combo box that is not editable.
QComboBox* NamedCombo(QWidget* parent, const QString& name, bool editable) {
  auto* c = new QComboBox(parent);
  c->setObjectName(name);
  if (editable) MakeEditableList(c);
  return c;
}

// Window background for a usable box, button face for a locked one.
void EnableF3Box(QWidget* box, bool enable) {
  // The colour is read from the application's palette on each call, so enabling a box brings back
  // the normal background without having stored it.
  box->setEnabled(enable);
  QPalette p = box->palette();
  p.setColor(QPalette::Base, QApplication::palette().color(enable ? QPalette::Base : QPalette::Button));
  box->setPalette(p);
}

}  // namespace

FormF3::FormF3(QWidget* parent)
    : PageForm(3, QStringLiteral("FormF3"), F3Text(u"1"), true, parent) {
  fieldChecks = new FieldCheckGroup(this);
  tabPage = new KTabStrip(this);
  tabPage->setObjectName(QStringLiteral("tabPage"));
  tabPage->AddTab(QStringLiteral("A"), LT(u"WiringTexts", 2));
  tabPage->AddTab(QStringLiteral("B"), F3Text(u"58"));
  tabPage->AddTab(QStringLiteral("C"), F3Text(u"59"));
  Body()->addWidget(tabPage, 1);
  for (int t = 0; t < 3; ++t) {
    auto* frame = new QWidget(tabPage->ClientArea());
    frame->setObjectName(QStringLiteral("fraInvisible_%1").arg(t));
    fraInvisible[size_t(t)] = frame;
  }

  BuildInstrumentTab();
  BuildSettingsTab();
  BuildScheduleTab();
  for (int i = 0; i < 3; ++i) FitPageToMainWindow(tabPage, QString::fromLatin1(kF3Tabs[i]), fraInvisible[size_t(i)]);
  connect(tabPage, &KTabStrip::tabClicked, this, [this](const QString&) { ShowTabFrame(tabPage, QString()); });
  ShowTabFrame(tabPage, QStringLiteral("A"));
  // Must follow the three build steps: it connects to widgets whose pointers are set there.
  ConnectEvents();
  // The page talks to the instrument: its window stays alive during the
  // exchanges, and input made meanwhile is dropped.
  AttachExchangeWindow(this);
}

// Tab "A": the instrument, its wiring, the port, the interval and the lamps.
void FormF3::BuildInstrumentTab() {
  auto* a = new QGridLayout(fraInvisible[0]);
  // The row counter moves on with the last widget of each grid line (row++), so a new line has to
  // keep that pattern or it overlaps the next.
  int row = 0;
  cboSelect = NamedCombo(fraInvisible[0], QStringLiteral("cboSelect"), false);
  a->addWidget(NamedLabel(fraInvisible[0], QStringLiteral("lblSelect"), F3Text(u"29")), row, 0);
  a->addWidget(cboSelect, row++, 1, 1, 4);
  Picture1 = new QFrame(fraInvisible[0]);
  Picture1->setObjectName(QStringLiteral("Picture1"));
  Picture1->setFrameShape(QFrame::StyledPanel);
  auto* wiring = new QGridLayout(Picture1);
  // Six text rows but only five captions: the last row has its text in column 1 and nothing beside
  // it.
  for (int i = 0; i < 6; ++i) {
    if (i < 5) {
      lblText[size_t(i)] = NamedLabel(Picture1, QStringLiteral("lblText_%1").arg(i), LT(u"WiringLabels", i));
      wiring->addWidget(lblText[size_t(i)], i, 0, Qt::AlignTop);
    }
    lblWiringtext[size_t(i)] = NamedLabel(Picture1, QStringLiteral("lblWiringtext_%1").arg(i));
    lblWiringtext[size_t(i)]->setWordWrap(true);
    wiring->addWidget(lblWiringtext[size_t(i)], i, 1);
  }
  wiring->setColumnStretch(1, 1);
  a->addWidget(Picture1, row++, 0, 1, 5);

  a->addWidget(NamedLabel(fraInvisible[0], QStringLiteral("lblInterface"), F3Text(u"31")), row, 0);
  lblCom = NamedLabel(fraInvisible[0], QStringLiteral("lblCom"), LT(u"TransformerTexts", 32) + u':');
  a->addWidget(lblCom, row, 1);
  portBox = new ComPortBox(fraInvisible[0]);
  // A second pointer to the combo box inside portBox, kept so that EnableF3Settings can give it
  // the background of a locked box.
  cboCOM = portBox->cboCOM;
  a->addWidget(portBox, row++, 2, 1, 3);
  a->addWidget(NamedLabel(fraInvisible[0], QStringLiteral("lblPulse"), F3Text(u"33")), row, 0);
  lblInterval = NamedLabel(fraInvisible[0], QStringLiteral("lblInterval"), LT(u"CommonWords", 16) + QStringLiteral(" [s]:"));
  a->addWidget(lblInterval, row, 1);
  cboInterval = NamedCombo(fraInvisible[0], QStringLiteral("cboInterval"), true);
  a->addWidget(cboInterval, row, 2);
  chkTakt = new QCheckBox(F3Text(u"34"), fraInvisible[0]);
  chkTakt->setObjectName(QStringLiteral("chkTakt"));
  // Puts the check mark to the right of its text.
  chkTakt->setLayoutDirection(Qt::RightToLeft);
  a->addWidget(chkTakt, row++, 3, 1, 2);
  lblStatus = NamedLabel(fraInvisible[0], QStringLiteral("lblStatus"), F3Text(u"35"));
  a->addWidget(lblStatus, row, 0);
  auto* lamps = new QHBoxLayout();
  for (int i = 0; i < 3; ++i) {
    auto* led = NamedLabel(fraInvisible[0], QStringLiteral("shpLED_%1").arg(i));
    led->setFixedSize(14, 14);
    // Lets a background colour from the palette fill the label, which serves as a lamp and has no
    // text.
    led->setAutoFillBackground(true);
    shpLED[size_t(i)] = led;
    lamps->addWidget(led);
  }
  lamps->addStretch(1);
  a->addLayout(lamps, row, 1, 1, 2);
  cmdDiag = new QPushButton(CommonWordOr(12, F3Text(u"Diag")), fraInvisible[0]);
  cmdDiag->setObjectName(QStringLiteral("cmdDiag"));
  a->addWidget(cmdDiag, row++, 3, 1, 2);
  // row now stands on the first unused line, which takes all spare height and keeps the controls
  // at the top.
  a->setRowStretch(row, 1);
  a->setColumnStretch(4, 1);
}

// The transformer group of the stand (side 0) or of the instrument (1): the
// four value boxes, the two ratio labels and, for the instrument, its two
// buttons.
QGroupBox* FormF3::BuildTransformerBox(int side) {
  const bool instrument = side == 1;
  auto* box = new QGroupBox(LT(u"TransformerTexts", side == 0 ? 36 : 37), fraInvisible[1]);
  box->setObjectName(QStringLiteral("lblTransformer_%1").arg(side));
  auto* g = new QGridLayout(box);
  // The four values lie in two rows of caption and box: k = 1 goes to row 0, columns 2 and 3, and
  // k = 2 to row 1, columns 0 and 1. k / 2 is the transformer, and an odd k is its secondary
  // value.
  for (int k = 0; k < 4; ++k) {
    auto* caption = NamedLabel(box, QStringLiteral("lblValTrans_%1").arg(k), F3Text(QStringLiteral("Trans%1").arg(k)));
    auto* combo = NamedCombo(box, QStringLiteral("%1_%2").arg(instrument ? QStringLiteral("cboDevTrans") : QStringLiteral("cboTrans")).arg(k), true);
    g->addWidget(caption, k / 2, (k % 2) * 2);
    g->addWidget(combo, k / 2, (k % 2) * 2 + 1);
    if (instrument) {
      // The caption was created with the name used on the stand's side, so the instrument's gets a
      // name of its own here.
      caption->setObjectName(QStringLiteral("lblValDevTrans_%1").arg(k));
      lblValDevTrans[size_t(k)] = caption;
      cboDevTrans[size_t(k)] = combo;
    } else {
      cboTrans[size_t(k)] = combo;
    }
  }
  for (int j = 0; j < 2; ++j) {
    auto* ratio = NamedLabel(box, QStringLiteral("lblRatio_%1").arg(2 * side + j), LT(u"TransformerTexts", 40) + u':');
    // Both sides share this array: the stand uses 0 and 1, the instrument 2 and 3. The value
    // labels have one array for each side instead.
    lblRatio[size_t(2 * side + j)] = ratio;
    auto* label = NamedLabel(box, QStringLiteral("%1_%2").arg(instrument ? QStringLiteral("lblDevTrans") : QStringLiteral("lblTrans")).arg(j));
    (instrument ? lblDevTrans : lblTrans)[size_t(j)] = label;
    g->addWidget(ratio, j, 4);
    g->addWidget(label, j, 5);
  }
  if (instrument) {
    for (int i = 0; i < 2; ++i) {
      const QString text = F3Text(i == 0 ? QStringView(u"41") : QStringView(u"42"));
      auto* button = new QPushButton(text, box);
      button->setObjectName(QStringLiteral("cmdDevTrans_%1").arg(i));
      button->setToolTip(text);
      cmdDevTrans[size_t(i)] = button;
      g->addWidget(button, 2, i * 2, 1, 2);
    }
  }
  g->setColumnStretch(5, 1);
  return box;
}

// Tab "B": the transformers of the stand and of the instrument, the scale
// ends and the start trigger.
void FormF3::BuildSettingsTab() {
  auto* b = new QGridLayout(fraInvisible[1]);
  for (int side = 0; side < 2; ++side) b->addWidget(BuildTransformerBox(side), side, 0, 1, 2);
  auto* ends = new QGroupBox(F3Text(u"38"), fraInvisible[1]);
  ends->setObjectName(QStringLiteral("lblScaleEnd"));
  auto* e = new QGridLayout(ends);
  // Three rows in two column pairs: k = 4 lands in row 1, columns 2 and 3. InitPage can hide 4 and
  // 5, the lower two on the right.
  for (int k = 0; k < 6; ++k) {
    lblEnd[size_t(k)] = NamedLabel(ends, QStringLiteral("lblEnd_%1").arg(k), F3Text(QStringLiteral("End%1").arg(k)));
    cboEnd[size_t(k)] = NamedCombo(ends, QStringLiteral("cboEnd_%1").arg(k), false);
    e->addWidget(lblEnd[size_t(k)], k % 3, (k / 3) * 2);
    e->addWidget(cboEnd[size_t(k)], k % 3, (k / 3) * 2 + 1);
  }
  b->addWidget(ends, 2, 0);
  auto* trigger = new QGroupBox(F3Text(u"39"), fraInvisible[1]);
  trigger->setObjectName(QStringLiteral("lblStartTrigger"));
  auto* t = new QGridLayout(trigger);
  for (int i = 0; i < 2; ++i) {
    cboTrigger[size_t(i)] = NamedCombo(trigger, QStringLiteral("cboTrigger_%1").arg(i), true);
    t->addWidget(NamedLabel(trigger, QString(), F3Text(QStringLiteral("Trigger%1").arg(i))), i, 0);
    t->addWidget(cboTrigger[size_t(i)], i, 1);
  }
  b->addWidget(trigger, 2, 1);
  cmdReset = new QPushButton(F3Text(u"43"), fraInvisible[1]);
  cmdReset->setObjectName(QStringLiteral("cmdReset"));
  b->addWidget(cmdReset, 3, 1, Qt::AlignRight);
  b->setRowStretch(4, 1);
}

// Tab "C": the place of the schedule editor.
void FormF3::BuildScheduleTab() {
  auto* c = new QVBoxLayout(fraInvisible[2]);
  fraTimeControl = new QWidget(fraInvisible[2]);
  fraTimeControl->setObjectName(QStringLiteral("fraTimeControl"));
  // The layout attaches itself to fraTimeControl and is owned by it, so no pointer is kept.
  new QVBoxLayout(fraTimeControl);
  c->addWidget(fraTimeControl, 1);
  scheduleEditor = new ScheduleEditorF3(fraTimeControl);
}

void FormF3::ConnectEvents() {
  // activated: only a choice of the user, not the filling of the lists;
  // textEdited: only typing.
  connect(cboSelect, &QComboBox::activated, this, [this] { cboSelect_Click(); });
  // The same handler serves both ways in: on leaving the box its result decides whether the entry
  // is accepted, while for a choice from the list the result is not used.
  fieldChecks->Add(cboInterval, [this] { return cboInterval_LostFocus(); });
  connect(cboInterval, &QComboBox::activated, this, [this] { cboInterval_LostFocus(); });
  connect(chkTakt, &QCheckBox::clicked, this, [this] { chkTakt_Click(); });
  connect(cmdDiag, &QPushButton::clicked, this, [this] { cmdDiag_Click(); });
  for (int k = 0; k < 4; ++k) {
    QComboBox* trans = cboTrans[size_t(k)];
    connect(trans->lineEdit(), &QLineEdit::textEdited, this, [this, k] { cboTrans_Change(k); });
    // A choice from the list does not emit textEdited, so the ratio label is updated here before
    // the value is taken.
    connect(trans, &QComboBox::activated, this, [this, k] {
      cboTrans_Change(k);
      cboTrans_LostFocus(k);
    });
    fieldChecks->Add(trans, [this, k] { return cboTrans_LostFocus(k); });
    QComboBox* dev = cboDevTrans[size_t(k)];
    connect(dev->lineEdit(), &QLineEdit::textEdited, this, [this, k] { cboDevTrans_Change(k); });
    fieldChecks->Add(dev, [this, k] { return cboDevTrans_LostFocus(k); });
    // No separate label update is needed here: once the value is accepted, the handler refreshes
    // all boxes and labels of the instrument's side.
    connect(dev, &QComboBox::activated, this, [this, k] { cboDevTrans_LostFocus(k); });
  }
  for (int i = 0; i < 2; ++i) {
    connect(cmdDevTrans[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdDevTrans_Click(i); });
    // A trigger entry is never rejected: the handler turns any text into a number and shows that
    // number.
    fieldChecks->Add(cboTrigger[size_t(i)], [this, i] {
      cboTrigger_LostFocus(i);
      return true;
    });
    connect(cboTrigger[size_t(i)], &QComboBox::activated, this, [this, i] { cboTrigger_LostFocus(i); });
  }
  // The scale ends are lists without typing, so a choice is their only input and they are not
  // registered with fieldChecks.
  for (int k = 0; k < 6; ++k) connect(cboEnd[size_t(k)], &QComboBox::activated, this, [this, k] { cboEnd_Click(k); });
  connect(cmdReset, &QPushButton::clicked, this, [this] { cmdReset_Click(); });
  // A rejected field on a tab not shown: its tab comes to the front.
  fieldChecks->SetRevealer([this](QWidget* field) {
    for (int i = 0; i < 3; ++i)
      if (fraInvisible[size_t(i)]->isAncestorOf(field)) ShowTabFrame(tabPage, QString::fromLatin1(kF3Tabs[i]));
  });
}

// The order matters: the lists are filled first, then an instrument is selected, and only then are
// the stored values written into the boxes. Qt makes the first item added to an empty combo box
// its current one, which would replace a value written earlier.
void FormF3::InitPage(int) {
  auto& s = St();
  // Setting the page up never marks the project modified.
  const bool modified = s.ProjectFlags.ProjectModified;
  // setChecked does not emit clicked, so chkTakt_Click does not run and nothing is written back.
  chkTakt->setChecked(s.AcousticBeat != 0);

  cboSelect->clear();
  FillDeviceCombo(cboSelect);
  for (int k = 0; k < 6; ++k) {
    cboEnd[size_t(k)]->clear();
    const StepRange r = ScaleEndRange(k);
    FillComboSteps(cboEnd[size_t(k)], r.start, r.largest);
  }
  for (QComboBox* box : cboTrigger) {
    box->clear();
    FillComboSteps(box, TriggerRange().start, TriggerRange().largest);
  }
  for (int k = 0; k < 4; ++k) {
    cboTrans[size_t(k)]->clear();
    FillComboFromList(cboTrans[size_t(k)], TransformerRatioListText(k));
    cboDevTrans[size_t(k)]->clear();
    FillComboFromList(cboDevTrans[size_t(k)], TransformerRatioListText(k));
  }

  // An instrument not offered in this configuration gives way to the first
  // offered one.
  SelectMeasurementDevice(cboSelect);
  s.OnlineSampleState.SampleStatus = QStringLiteral("NNNN");
  ShowDeviceState();

  cboInterval->clear();
  cboInterval->setEditText(NumberToLocalText(s.Interval));
  // Primary and secondary alternate, as in the boxes: k = 3 is TransSec[1].
  const double trans[4] = {s.TransPrim[0], s.TransSec[0], s.TransPrim[1], s.TransSec[1]};
  for (int k = 0; k < 4; ++k) cboTrans[size_t(k)]->setEditText(NumberToLocalText(trans[k]));
  ShowDeviceTransformer();
  ShowTransformerLabels();
  for (int k = 0; k < 6; ++k) ShowScaleEnd(k);
  for (int i = 0; i < 2; ++i) cboTrigger[size_t(i)]->setEditText(NumberToLocalText(s.StartTrigger[i]));
  portBox->ShowPort();

  ApplySelectedDevice(InstrumentBlock());
  // The last two scale ends are shown or hidden together with their labels on each setup, so a
  // page set up again follows the current configuration.
  const bool machineRows = MachineScaleEndsShown();
  for (int k = 4; k < 6; ++k) {
    cboEnd[size_t(k)]->setVisible(machineRows);
    lblEnd[size_t(k)]->setVisible(machineRows);
  }
  scheduleEditor->InitTimeControls();
  fieldChecks->Reset();
  // Put back only after the last step that fills a box or calls out of the page.
  s.ProjectFlags.ProjectModified = modified;
  cmdDiag->setFocus();
}

bool FormF3::CanGoForward() {
  // A rejected entry keeps the user on the page before the interval is looked at.
  if (!fieldChecks->Commit()) return false;
  const IntervalLimits limits = IntervalLimitsOf(St().MeasurementDevice);
  // The interval of stored sets is no setting of this page.
  if (limits.forwardSmallest > 0 && !IntervalHeldBySets()) {
    QString text = cboInterval->currentText();
    // Works on a copy, so the box keeps what the user sees. A forwardSmallest of 0 or less
    // switches this check off for the instrument.
    if (!CheckRange(text, limits.forwardSmallest, limits.largest)) {
      // The tab comes first, because a box on a hidden tab cannot show the keyboard focus.
      ShowTabFrame(tabPage, QStringLiteral("A"));
      cboInterval->setFocus();
      return false;
    }
  }
  return true;
}

// Going back settles the last typed value but, unlike going forward, does not check the interval
// against the instrument's limits.
bool FormF3::CanGoBack() { return fieldChecks->Commit(); }

void FormF3::OnUnload() {
  // A value typed last and not yet taken is taken now (left by a menu).
  fieldChecks->CommitTyped();
}

DeviceBlock FormF3::InstrumentBlock() const {
  // Built anew for each call, so the flag tells whether sets hold the interval at that moment.
  return {cboSelect, cboInterval, lblWiringtext, IntervalHeldBySets()};
}

void FormF3::cboSelect_Click() { ChangeMeasurementDevice(InstrumentBlock()); }

bool FormF3::cboInterval_LostFocus() {
  QString text = cboInterval->currentText();
  // The text is passed by reference and may come back changed; it is written into the box whether
  // or not the entry was taken.
  const bool taken = TakeIntervalBoxEntry(text);
  cboInterval->setEditText(text);
  return taken;
}

void FormF3::chkTakt_Click() { TakeAcousticBeat(chkTakt->isChecked() ? 1 : 0); }

void FormF3::cboTrans_Change(int k) {
  const auto& s = St();
  // While the user types only the ratio label follows, worked out from the typed value and the
  // stored ones. Nothing is stored before cboTrans_LostFocus.
  const double v = TransformerFromText(cboTrans[size_t(k)]->currentText());
  lblTrans[size_t(TransformerQuantity(k))]->setText(LiveRatioLabel(k, v, s.TransPrim, s.TransSec));
}

bool FormF3::cboTrans_LostFocus(int k) {
  // On a rejected text the box and the state both stay as they are, so the user can correct the
  // entry.
  if (!CheckTypedSetting(cboTrans[size_t(k)]->currentText(), TransformerFieldName(k, false))) return false;
  const double v = TransformerFromText(cboTrans[size_t(k)]->currentText());
  // Shows the number as it was read, so the box and the stored value agree even if the text held
  // more than a number.
  cboTrans[size_t(k)]->setEditText(NumberToLocalText(v));
  TakeTransformer(k, v, false);
  // A secondary value of 0 became 1: its box shows it too.
  const auto& s = St();
  cboTrans[1]->setEditText(NumberToLocalText(s.TransSec[0]));
  cboTrans[3]->setEditText(NumberToLocalText(s.TransSec[1]));
  ShowTransformerLabels();
  return true;
}

void FormF3::cboDevTrans_Change(int k) {
  const auto& s = St();
  // The counterpart of cboTrans_Change for the instrument's own transformers, with DevTransPrim
  // and DevTransSec as the stored values.
  const double v = TransformerFromText(cboDevTrans[size_t(k)]->currentText());
  lblDevTrans[size_t(TransformerQuantity(k))]->setText(LiveRatioLabel(k, v, s.DevTransPrim, s.DevTransSec));
}

bool FormF3::cboDevTrans_LostFocus(int k) {
  const QString text = cboDevTrans[size_t(k)]->currentText();
  if (!CheckTypedSetting(text, TransformerFieldName(k, true))) return false;
  // true selects the instrument's transformers. All four boxes are then filled from the state, so
  // a value adjusted while it was taken shows as well.
  TakeTransformer(k, TransformerFromText(text), true);
  ShowDeviceTransformer();
  return true;
}

QString FormF3::TransformerFieldName(int k, bool instrument) const {
  // "Messwandler (Hardware), U prim. [V]"
  QString caption = F3Text(QStringLiteral("Trans%1").arg(k)).trimmed();
  // The screen caption ends in a colon that does not belong in a field name.
  if (caption.endsWith(u':')) caption.chop(1);
  return LT(u"TransformerTexts", instrument ? 37 : 36) + QStringLiteral(", ") + caption;
}

void FormF3::ShowTransformerLabels() {
  const auto& s = St();
  for (int j = 0; j < 2; ++j) lblTrans[size_t(j)]->setText(RatioLabelText(s.TransPrim[j], s.TransSec[j]));
}

void FormF3::ShowDeviceTransformer() {
  const auto& s = St();
  const double values[4] = {s.DevTransPrim[0], s.DevTransSec[0], s.DevTransPrim[1], s.DevTransSec[1]};
  // setEditText does not emit textEdited or activated, so showing the values does not start the
  // handlers.
  for (int k = 0; k < 4; ++k) cboDevTrans[size_t(k)]->setEditText(NumberToLocalText(values[k]));
  for (int j = 0; j < 2; ++j) lblDevTrans[size_t(j)]->setText(RatioLabelText(s.DevTransPrim[j], s.DevTransSec[j]));
}

void FormF3::ShowScaleEnd(int k) {
  QComboBox* box = cboEnd[size_t(k)];
  const QString text = ScaleEndEntryText(k);
  // A stored value that is not in the list gives -1. The box then has no current entry and shows
  // the value as placeholder text, since nothing can be typed into it.
  const int at = box->findText(text);
  box->setCurrentIndex(at);
  box->setPlaceholderText(at < 0 ? text : QString());
}

void FormF3::cboEnd_Click(int k) {
  QComboBox* box = cboEnd[size_t(k)];
  // Without a current entry there is nothing to take, and the placeholder stays.
  if (box->currentIndex() < 0) return;
  QString caption = lblEnd[size_t(k)]->text();
  if (caption.endsWith(QStringLiteral(" x"))) caption.chop(2);
  if (!CheckTypedSetting(box->currentText(), caption)) {
    // The choice has already changed the display, so a rejected one is replaced by the stored
    // value.
    ShowScaleEnd(k);
    return;
  }
  TakeScaleEnd(k, ScaleEndFromEntry(k, box->currentText()));
  // The value now comes from the list, so the placeholder of an earlier value outside it is
  // dropped.
  box->setPlaceholderText(QString());
}

void FormF3::cboTrigger_LostFocus(int i) {
  const double v = TriggerFromText(cboTrigger[size_t(i)]->currentText());
  // The number goes back into the box before it is stored, so what is shown is what is taken.
  cboTrigger[size_t(i)]->setEditText(NumberToLocalText(v));
  TakeStartTrigger(i, v);
}

void FormF3::EnableF3Settings(int flag) {
  const bool on = SettingsControlsEnabled(flag);
  // The casts give the list one element type, which the loop needs. These three boxes also change
  // their background; the controls in the next loop are only enabled or disabled.
  for (QWidget* box : {static_cast<QWidget*>(cboCOM), static_cast<QWidget*>(cboInterval),
                       static_cast<QWidget*>(cboSelect)})
    EnableF3Box(box, on);
  for (QWidget* w : {static_cast<QWidget*>(portBox), static_cast<QWidget*>(chkTakt), static_cast<QWidget*>(cmdDiag),
                     static_cast<QWidget*>(lblCom), static_cast<QWidget*>(lblStatus),
                     static_cast<QWidget*>(lblInterval), static_cast<QWidget*>(Picture1)})
    w->setEnabled(on);
  // The tabs, not the frames that lie in the strip's client area.
  tabPage->Bar()->setEnabled(on);
}

void FormF3::cmdDiag_Click() {
  // A value typed last is taken (or rejected) before the instrument is asked.
  if (!fieldChecks->Commit()) return;
  clsWaitCursor wait;
  wait.Show();
  // ConnectDevice takes no argument, so the chosen name is put into the state before the call.
  St().MeasurementDevice = cboSelect->currentText();
  Ui().LockMainMenus(false);
  EnableF3Settings(0);
  SetNavButtons(this, false);
  SetLed(3, LedDiagnosing);
  // Paints at once, so the locked controls and the lamp are on screen before the exchange begins
  // instead of at the next turn of the event loop.
  repaint();
  {
    // The inner block ends the exchange before the page is filled again and its controls are
    // unlocked.
    ExchangeScope exchange;
    ConnectDevice();
  }
  ShowDeviceTransformer();
  SetNavButtons(this, true);
  Ui().LockMainMenus(true);
  EnableF3Settings(1);
}

void FormF3::cmdDevTrans_Click(int index) {
  // Without an identified instrument the button does nothing, not even the check of the typed
  // fields.
  if (!St().OnlineSampleState.DeviceIdentified) return;
  if (!fieldChecks->Commit()) return;
  clsWaitCursor wait;
  wait.Show();
  SetNavButtons(this, false);
  // Has to be matched by the call with true at the end; the one return after the checks above lies
  // before the lock, so no path leaves the controls disabled.
  emit Pages().EnableF3DeviceControls(false);
  {
    ExchangeScope exchange;
    TransferDeviceTransformers(int16_t(index));
  }
  // Both buttons come through here, and the boxes are filled from the state after either of them.
  ShowDeviceTransformer();
  SetNavButtons(this, true);
  emit Pages().EnableF3DeviceControls(true);
}

void FormF3::cmdReset_Click() {
  if (!St().OnlineSampleState.DeviceIdentified) return;
  if (!fieldChecks->Commit()) return;
  clsWaitCursor wait;
  wait.Show();
  SetNavButtons(this, false);
  // This exchange uses the signal for the reset button, not the one for the device controls that
  // the transformer transfer sends.
  emit Pages().EnableF3ResetButton(false);
  {
    ExchangeScope exchange;
    ResetDeviceCounters();
  }
  // No box is filled again here: the method changes only the enabled state of controls on the
  // page.
  SetNavButtons(this, true);
  emit Pages().EnableF3ResetButton(true);
}

void InitPageF3(int arg) {
  // Does nothing while page 3 is not loaded.
  if (auto* f = LoadedPage<FormF3>(3)) f->InitPage(arg);
}
