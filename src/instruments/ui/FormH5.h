#pragma once
// The Modbus address dialog: checks one bus address of an ISKRA MI71XX or
// searches a range of addresses, and stores the address found on OK. It also
// offers the port. While a search runs, "Abbrechen" ends it after the
// address being probed; otherwise it closes the dialog.
#include <QDialog>
#include <array>

#include "instruments/ModbusAddress.h"

class KTabStrip;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class ComPortBox;

class FormH5 : public QDialog {
  Q_OBJECT
 public:
  explicit FormH5(QWidget* parent = nullptr);
  ~FormH5() override;

  // Loads the dialog anew and shows it modally.
  static void ShowDlg(QWidget* parent = nullptr);

  // Index 0 checks the address of txtAddress(0), 1 searches from
  // txtAddress(1) to txtAddress(2).
  void cmdSearch_Click(int index);
  void cmdOK_Click();
  void cmdCancel_Click();
  void EnableSearchControls(bool enable);
  bool Searching() const { return searching_; }
  int FoundAddress() const { return finder_.FoundAddress(); }

  KTabStrip* tabMODBUS = nullptr;
  std::array<QFrame*, 2> fraInvisible{};
  std::array<QLabel*, 2> lblAddressInfo{};
  std::array<QLineEdit*, 3> txtAddress{};
  QLabel* Label2 = nullptr;
  std::array<QPushButton*, 2> cmdSearch{};
  std::array<QLabel*, 2> lblInfo{};
  QProgressBar* ProgressBar1 = nullptr;
  QComboBox* cboDevice = nullptr;
  QLabel* lblCOM = nullptr;
  ComPortBox* portBox = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;

 public slots:
  // Escape and the window's close: as "Abbrechen".
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  // Before each probe of a search: shows the address and the progress and
  // takes a click on "Abbrechen" made during the previous probe.
  bool beforeSearchProbe(int address, double percent);

  ModbusAddressFinder finder_;
  bool searching_ = false;
  bool stopRequested_ = false;
};
