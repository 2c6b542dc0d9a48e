#pragma once
// The instrument block shared by page 3 (FormF3) and page 10 (FormF10): the
// instrument list, the interval list and the choice of an instrument. Each
// page passes the widgets of its own block.
#include <array>

class QComboBox;
class QLabel;

struct DeviceBlock {
  QComboBox* select = nullptr;    // the instrument list (cboSelect)
  QComboBox* interval = nullptr;  // the interval box (cboInterval)
  // Page 3's wiring description labels (lblWiringtext); none on page 10.
  std::array<QLabel*, 6> wiring{};
  // The project holds sets: their interval stays (FillIntervalCombo).
  bool keepInterval = false;
};

// Adds the instrument+wiring names offered in the current configuration.
void FillDeviceCombo(QComboBox* combo);
// Rebuilds the interval list from MinInterval up to 10 s and sets Interval
// from the box (a whole number of seconds, at least MinInterval). With
// keepInterval (the project holds sets) Interval stays as it is and the box
// shows it.
void FillIntervalCombo(QComboBox* combo, bool keepInterval = false);
// Applies the entry selected in the block's instrument list: wiring texts,
// MinInterval and DeviceCaps; while page 3 is the current page the block's
// wiring labels; the interval list (keeping Interval with keepInterval).
void ApplySelectedDevice(const DeviceBlock& block);
// Puts MeasurementDevice into the list when it is offered; otherwise the first
// offered name becomes MeasurementDevice and the instrument counts as not
// identified.
void SelectMeasurementDevice(QComboBox* combo);
// The user chose another instrument in the block's list: MeasurementDevice
// takes the name, the instrument counts as not identified, its ID is cleared,
// the state is shown, the project is marked modified and the choice applied.
// Nothing happens when the name is the current one.
void ChangeMeasurementDevice(const DeviceBlock& block);
