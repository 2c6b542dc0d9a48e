/*
 * Drives the Modbus address finder from a modal window with two tabs, one for a single address and
 * one for a range. Both buttons lead to the same handler: the finder calls back before a probe,
 * the callback locks the controls and shows the address, and the result then unlocks them. The
 * flags searching_ and stopRequested_ tie that handler to cancel, Escape and the window's close,
 * which only ask for a stop while a search runs. The address found stays in finder_ until OK
 * confirms it.
 */
#include "instruments/ui/FormH5.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "core/LangText.h"
#include "core/LanguageFiles.h"
#include "core/ProgramState.h"
#include "core/ui/ControlUtilsUi.h"
#include "core/ui/PageWidgetsUi.h"
#include "instruments/ui/PortBoxUi.h"
#include "platform/Twips.h"
#include "platform/ui/ExchangeInputFilter.h"
#include "platform/ui/TabStrip.h"

namespace {
// These keys tie a tab to its frame: AddTab, AttachTabFrame and ShowTabFrame must be given the
// same one.
const QString kTabCheck = QStringLiteral("A");
const QString kTabSearch = QStringLiteral("B");

// A label draws a lone carriage return as a blank: the program's line
// breaks (CR or CR LF) become the label's own.
void ShowInfoText(QLabel* label, QString text) {
  // The pair is replaced first. In the other order "a\r\nb" would become "a\n\nb" and show an
  // empty line between the two.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
  label->setText(text);
}
}  // namespace

FormH5::FormH5(QWidget* parent) : QDialog(parent) {
  // The captions below come from the text table in the language in use.
  TranslateFormH5();
  setObjectName(QStringLiteral("FormH5"));
  setWindowTitle(LT(u"DialogTexts", u"ModbusCaption"));
  auto* outer = new QVBoxLayout(this);

  tabMODBUS = new KTabStrip(this);
  tabMODBUS->setObjectName(QStringLiteral("tabMODBUS"));
  tabMODBUS->AddTab(kTabCheck, LT(u"DialogTexts", u"ModbusTabCheck"));
  tabMODBUS->AddTab(kTabSearch, LT(u"DialogTexts", u"ModbusTabSearch"));
  outer->addWidget(tabMODBUS, 1);

  auto label = [this](const QString& name, const QString& text) {
    auto* l = new QLabel(text, this);
    l->setObjectName(name);
    return l;
  };
  // Also enters the box in txtAddress, so all three calls must come before the texts are set
  // further down.
  auto addressBox = [this](int i) {
    auto* t = new QLineEdit(this);
    t->setObjectName(QStringLiteral("txtAddress_%1").arg(i));
    t->setMaximumWidth(60);
    txtAddress[size_t(i)] = t;
    return t;
  };
  for (int i = 0; i < 2; ++i) {
    auto* f = new QFrame(this);
    f->setObjectName(QStringLiteral("fraInvisible_%1").arg(i));
    fraInvisible[size_t(i)] = f;
    lblAddressInfo[size_t(i)] = label(QStringLiteral("lblAddressInfo_%1").arg(i),
                                      LT(u"DialogTexts", i == 0 ? u"ModbusAddress" : u"ModbusRange"));
    auto* b = new QPushButton(LT(u"DialogTexts", i == 0 ? u"ModbusCheck" : u"ModbusSearch"), this);
    b->setObjectName(QStringLiteral("cmdSearch_%1").arg(i));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in an address box
    // could then press one of them.
    b->setAutoDefault(false);
    cmdSearch[size_t(i)] = b;
    // The index is captured by value, since the loop variable is gone by the time of a click.
    connect(b, &QPushButton::clicked, this, [this, i] { cmdSearch_Click(i); });
    auto* info = label(QStringLiteral("lblInfo_%1").arg(i), QString());
    info->setWordWrap(true);
    info->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblInfo[size_t(i)] = info;
  }
  {
    // The controls were created as children of the dialog. Adding them to the frame's layout makes
    // them children of the frame, so they are shown and hidden with their tab.
    auto* g = new QGridLayout(fraInvisible[0]);
    g->addWidget(lblAddressInfo[0], 0, 0);
    g->addWidget(addressBox(0), 0, 1);
    g->addWidget(cmdSearch[0], 0, 3);
    g->setColumnStretch(2, 1);
    g->addWidget(lblInfo[0], 1, 0, 1, 4);
    g->setRowStretch(1, 1);
  }
  {
    auto* g = new QGridLayout(fraInvisible[1]);
    g->addWidget(lblAddressInfo[1], 0, 0);
    auto* range = new QHBoxLayout();
    range->addWidget(addressBox(1));
    Label2 = label(QStringLiteral("Label2"), QStringLiteral("-"));
    range->addWidget(Label2);
    range->addWidget(addressBox(2));
    g->addLayout(range, 0, 1);
    g->addWidget(cmdSearch[1], 0, 3);
    g->setColumnStretch(2, 1);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setVisible(false);
    g->addWidget(ProgressBar1, 1, 0, 1, 4);
    g->addWidget(lblInfo[1], 2, 0, 1, 4);
    g->setRowStretch(2, 1);
  }
  // The strip is as tall as its larger frame needs.
  const int frameHeight = std::max(fraInvisible[0]->sizeHint().height(), fraInvisible[1]->sizeHint().height());
  tabMODBUS->setMinimumHeight(tabMODBUS->Bar()->sizeHint().height() + frameHeight + TwipsToPixelsY(600));
  AttachTabFrame(tabMODBUS, kTabCheck, fraInvisible[0]);
  AttachTabFrame(tabMODBUS, kTabSearch, fraInvisible[1]);
  connect(tabMODBUS, &KTabStrip::tabClicked, this, [this] { ShowTabFrame(tabMODBUS, QString()); });

  auto* bottom = new QGridLayout();
  cboDevice = new QComboBox(this);
  cboDevice->setObjectName(QStringLiteral("cboDevice"));
  MakeEditableList(cboDevice);
  bottom->addWidget(cboDevice, 0, 0, 1, 2);
  lblCOM = label(QStringLiteral("lblCOM"), LT(u"TransformerTexts", 32) + QStringLiteral(":"));
  bottom->addWidget(lblCOM, 1, 0);
  portBox = new ComPortBox(this);
  bottom->addWidget(portBox, 1, 1);
  cmdOK = new QPushButton(LT(u"CommonWords", 1), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setAutoDefault(false);
  cmdCancel = new QPushButton(LT(u"CommonWords", 2), this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  cmdCancel->setAutoDefault(false);
  bottom->addWidget(cmdOK, 0, 3);
  bottom->addWidget(cmdCancel, 1, 3);
  bottom->setColumnStretch(2, 1);
  outer->addLayout(bottom);
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

  // The probes talk to the instrument: the window repaints meanwhile, and a
  // click on "Abbrechen" during a search is taken after the probe.
  AttachExchangeWindow(this);
  AddEndOperationControl(cmdCancel);

  // Load: the check tab first; ModbusAddress 0 became 33 with the finder.
  ShowTabFrame(tabMODBUS, kTabCheck);
  cboDevice->addItem(ModbusAddressFinder::DeviceFamily());
  cboDevice->setCurrentIndex(0);
  // The box is as wide as the instrument's name (and what is typed later).
  cboDevice->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  // The reserve follows the name: one of 12 characters gets room for at least 14.
  cboDevice->setMinimumContentsLength(int(cboDevice->currentText().size()) + 2);
  // The box's constructor fills in only the number entries; this call selects the current port and
  // lists its devices.
  portBox->ShowPort();
  lblInfo[1]->setText(LT(u"ModbusSearchTexts", 6));
  lblInfo[0]->setText(LT(u"ModbusSearchTexts", 7));
  txtAddress[0]->setText(QString::number(St().ModbusAddress));
  txtAddress[1]->setText(QStringLiteral("30"));
  txtAddress[2]->setText(QStringLiteral("40"));
  // OK stays locked until a check or a search has found an address.
  cmdOK->setEnabled(false);
  resize(std::max(sizeHint().width(), TwipsToPixelsX(4995)), std::max(sizeHint().height(), TwipsToPixelsY(3780)));
}

FormH5::~FormH5() = default;

// The dialog lives only for this call, so the next one starts with a new finder and nothing found.
void FormH5::ShowDlg(QWidget* parent) {
  FormH5 f(parent);
  f.exec();
}

// Works unevenly on purpose for OK: locking includes it, unlocking does not. The caller releases
// OK itself, and only after a find, so an earlier result cannot be confirmed after a later probe
// that found nothing.
void FormH5::EnableSearchControls(bool enable) {
  for (QWidget* w : {static_cast<QWidget*>(cboDevice), static_cast<QWidget*>(portBox),
                     static_cast<QWidget*>(tabMODBUS), static_cast<QWidget*>(cmdCancel),
                     static_cast<QWidget*>(cmdSearch[0]), static_cast<QWidget*>(cmdSearch[1]),
                     static_cast<QWidget*>(txtAddress[0]), static_cast<QWidget*>(txtAddress[1]),
                     static_cast<QWidget*>(txtAddress[2])})
    w->setEnabled(enable);
  if (!enable) cmdOK->setEnabled(false);
}

void FormH5::cmdSearch_Click(int index) {
  // Events are processed during a search, so a second call could arrive before the first has
  // returned.
  if (searching_) return;
  const QString family = cboDevice->currentText();
  using R = ModbusAddressFinder::Result;
  if (index == 0) {
    // The controls are locked here, not before Check, because the callback runs only once the
    // entry has been accepted. repaint() draws the text at once, before the probe holds up the
    // event loop.
    const auto out = finder_.Check(family, txtAddress[0]->text(), [this](int address, double) {
      EnableSearchControls(false);
      lblInfo[0]->setText(ModbusAddressFinder::ProbeText(address));
      lblInfo[0]->repaint();
      return true;
    });
    ShowInfoText(lblInfo[0], out.info);
    if (out.result == R::Found) txtAddress[0]->setText(QString::number(out.address));
    // An entry refused before the probe leaves the controls as they were.
    if (out.result == R::Found || out.result == R::NotFound) EnableSearchControls(true);
    if (out.result == R::Found) cmdOK->setEnabled(true);
    return;
  }

  // Both flags are set before Search, whose callback already reads them. A stop left over from an
  // earlier search would otherwise end this one at its first probe.
  searching_ = true;
  stopRequested_ = false;
  // Stays false when the range is refused without a probe; the controls and the progress bar then
  // need no restoring.
  bool started = false;
  const auto out = finder_.Search(family, txtAddress[1]->text(), txtAddress[2]->text(),
                                  [this, &started](int address, double percent) {
                                    if (!started) {
                                      started = true;
                                      EnableSearchControls(false);
                                      // "Abbrechen" ends the search.
                                      cmdCancel->setEnabled(true);
                                      ProgressBar1->setVisible(true);
                                    }
                                    return beforeSearchProbe(address, percent);
                                  });
  if (started) {
    // A click on "Abbrechen" during the last probe still only ends the search.
    QCoreApplication::processEvents();
  }
  // Cleared only after the waiting events were delivered. Cleared earlier, the same click would
  // find no search running and close the dialog.
  searching_ = false;
  ShowInfoText(lblInfo[1], out.info);
  // The result goes into the check tab's box, so the address can be checked there without typing
  // it.
  if (out.result == R::Found) txtAddress[0]->setText(QString::number(out.address));
  if (started) {
    ProgressBar1->setVisible(false);
    EnableSearchControls(true);
  }
  if (out.result == R::Found) cmdOK->setEnabled(true);
}

bool FormH5::beforeSearchProbe(int address, double percent) {
  // Waiting clicks are delivered first, so that a stop is seen before the next probe and not one
  // probe later.
  QCoreApplication::processEvents();
  if (stopRequested_) return false;
  // Rounded down, so 99.6 shows as 99 and the bar is not full too early.
  ProgressBar1->setValue(int(std::floor(percent)));
  lblInfo[1]->setText(ModbusAddressFinder::ProbeText(address));
  // The new text and progress would otherwise wait for the next round of events, which comes only
  // after the probe.
  repaint();
  return true;
}

void FormH5::cmdOK_Click() {
  finder_.Confirm();
  accept();
}

// During a search the dialog must stay open, because cmdSearch_Click is still running on this
// object and uses its widgets afterwards.
void FormH5::cmdCancel_Click() {
  if (searching_) {
    stopRequested_ = true;
    return;
  }
  QDialog::reject();
}

// searching_ is false during a check, so the locked cancel button serves as the sign that one is
// running.
void FormH5::reject() {
  if (searching_) {
    stopRequested_ = true;
    return;
  }
  // Controls locked for a check: the window stays.
  if (!cmdCancel->isEnabled()) return;
  QDialog::reject();
}

void FormH5::closeEvent(QCloseEvent* e) {
  if (searching_ || !cmdCancel->isEnabled()) {
    // Asks for a stop only if a search is running. During a check searching_ is false and the flag
    // keeps its value.
    stopRequested_ = stopRequested_ || searching_;
    e->ignore();
    return;
  }
  QDialog::closeEvent(e);
}
