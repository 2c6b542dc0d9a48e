#pragma once
// The serial-port box of the instrument blocks (pages 3 and 10, the MODBUS
// address dialog): the port number box "cboCOM" (entries 1 to 4, each shown
// with its device; a number may be typed, or a device path, which the port
// number in use then stands for) and beside it the device box
// "cboComDevice", from which the user maps the shown number to one of the
// system's serial ports or to a typed device path. A choice is stored at
// once and used by the next opening of the port.
#include <QWidget>

class QComboBox;
class QLabel;

class ComPortBox : public QWidget {
  Q_OBJECT
 public:
  explicit ComPortBox(QWidget* parent = nullptr);

  // The number box shows ComPort with its device, the device box its device.
  void ShowPort();
  // The number box lost the focus (or an entry was picked): its number, at
  // least 1, becomes ComPort; the project counts as modified when it changed.
  // A device path typed there maps the port number in use to it.
  void cboCOM_LostFocus();
  // The user picked or typed (and left the box) a device for the shown
  // number; an emptied box shows the device in force again.
  void cboComDevice_Click();

  QComboBox* cboCOM = nullptr;
  QComboBox* cboComDevice = nullptr;
  QLabel* lblComDevice = nullptr;

 signals:
  // ComPort changed through the box.
  void portChanged();

 private:
  // The entries 1 to 4 with their devices, and the device choices of number n.
  void FillNumberEntries();
  void FillDeviceChoices(int n);
};
