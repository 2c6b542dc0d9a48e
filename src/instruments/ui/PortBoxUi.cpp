#include "instruments/ui/PortBoxUi.h"

#include <QComboBox>
#include <algorithm>
#include <functional>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include "core/LangText.h"
#include "core/ProgramState.h"
#include "core/ui/ControlUtilsUi.h"
#include "instruments/PortChoice.h"

namespace {

// The device list is asked for again each time it opens: a port plugged in
// meanwhile shows up.
class DeviceCombo : public QComboBox {
 public:
  using QComboBox::QComboBox;
  std::function<void()> beforePopup;
  void showPopup() override {
    if (beforePopup) beforePopup();
    QComboBox::showPopup();
  }
};

}  // namespace

ComPortBox::ComPortBox(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("fraCOM"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  cboCOM = new QComboBox(this);
  cboCOM->setObjectName(QStringLiteral("cboCOM"));
  MakeEditableList(cboCOM);
  row->addWidget(cboCOM, 1);
  lblComDevice = new QLabel(LT(u"PortBoxLabels", u"Device"), this);
  lblComDevice->setObjectName(QStringLiteral("lblComDevice"));
  row->addWidget(lblComDevice);
  auto* device = new DeviceCombo(this);
  device->setObjectName(QStringLiteral("cboComDevice"));
  device->setToolTip(LT(u"PortBoxLabels", u"DeviceTip"));
  // A device the list does not hold (a link of its own, a port that comes
  // up later) may be typed.
  MakeEditableList(device);
  device->beforePopup = [this] { FillDeviceChoices(PortNumberFromText(cboCOM->currentText())); };
  cboComDevice = device;
  row->addWidget(cboComDevice, 2);
  // Both boxes are at least as wide as their longest entry (a device path
  // such as /dev/serial/by-id/...).
  for (QComboBox* box : {cboCOM, cboComDevice}) box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  FillNumberEntries();

  // A typed number is taken when the box is left, a picked entry at once.
  connect(cboCOM->lineEdit(), &QLineEdit::editingFinished, this, [this] { cboCOM_LostFocus(); });
  connect(cboCOM, &QComboBox::activated, this, [this] { cboCOM_LostFocus(); });
  connect(cboComDevice, &QComboBox::activated, this, [this] { cboComDevice_Click(); });
  connect(cboComDevice->lineEdit(), &QLineEdit::editingFinished, this, [this] { cboComDevice_Click(); });
}

void ComPortBox::FillNumberEntries() {
  const QSignalBlocker block(cboCOM);
  const QString text = cboCOM->currentText();
  cboCOM->clear();
  cboCOM->addItems(PortEntries());
  cboCOM->setEditText(text);
}

void ComPortBox::FillDeviceChoices(int n) {
  const QSignalBlocker block(cboComDevice);
  cboComDevice->clear();
  cboComDevice->addItems(PortDeviceChoices(n));
  cboComDevice->setCurrentIndex(cboComDevice->findText(PortDevice(n)));
  // A long name shows its beginning; the number box likewise its number.
  cboComDevice->lineEdit()->setCursorPosition(0);
}

void ComPortBox::ShowPort() {
  const int n = std::max(1, int(St().ComPort));
  FillNumberEntries();
  {
    const QSignalBlocker block(cboCOM);
    const int at = cboCOM->findText(PortEntryText(n));
    if (at >= 0) cboCOM->setCurrentIndex(at);
    cboCOM->setEditText(PortEntryText(n));
    cboCOM->lineEdit()->setCursorPosition(0);
  }
  FillDeviceChoices(n);
}

void ComPortBox::cboCOM_LostFocus() {
  const QString text = cboCOM->currentText();
  if (IsDevicePathText(text)) {
    // A device typed in place of a number: the port number in use now
    // stands for it from here on.
    const int n = std::max(1, int(St().ComPort));
    ChoosePortDevice(n, text);
    FillNumberEntries();
    {
      const QSignalBlocker block(cboCOM);
      cboCOM->setEditText(PortEntryText(n));
      cboCOM->lineEdit()->setCursorPosition(0);
    }
    FillDeviceChoices(n);
    return;
  }
  const int n = PortNumberFromText(text);
  const bool changed = TakePortNumber(n);
  {
    const QSignalBlocker block(cboCOM);
    cboCOM->setEditText(PortEntryText(n));
    cboCOM->lineEdit()->setCursorPosition(0);
  }
  FillDeviceChoices(n);
  if (changed) emit portChanged();
}

void ComPortBox::cboComDevice_Click() {
  const int n = PortNumberFromText(cboCOM->currentText());
  const QString path = cboComDevice->currentText();
  if (path.trimmed().isEmpty()) {
    // An emptied box shows the device in force again.
    FillDeviceChoices(n);
    return;
  }
  // Leaving the box unchanged stores nothing.
  if (DevicePathFromText(path) != PortDevice(n)) ChoosePortDevice(n, path);
  FillNumberEntries();
  {
    const QSignalBlocker block(cboCOM);
    cboCOM->setEditText(PortEntryText(n));
    cboCOM->lineEdit()->setCursorPosition(0);
  }
  FillDeviceChoices(n);
}
