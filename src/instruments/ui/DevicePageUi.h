#pragma once
// The instrument block shared by page 3 (FormF3) and page 10 (FormF10): the
// instrument list, the interval list and the choice of an instrument. Both
// forms carry a combo box "cboSelect" and one named "cboInterval".
class QComboBox;
class QWidget;

// Adds the instrument+wiring names offered in the current configuration.
void FillDeviceCombo(QComboBox* combo);
// Rebuilds the interval list from MinInterval up to 10 s and sets Interval
// from the box (a whole number of seconds, at least MinInterval).
void FillIntervalCombo(QComboBox* combo);
// Applies the entry selected in the form's cboSelect: wiring texts,
// MinInterval and DeviceCaps; on page 3 the wiring labels; the interval list.
void ApplySelectedDevice(QWidget* form);
// Puts MeasurementDevice into the list when it is offered; otherwise the first
// offered name becomes MeasurementDevice and the instrument counts as not
// identified.
void SelectMeasurementDevice(QComboBox* combo);
// The user chose another instrument in the form's cboSelect: MeasurementDevice
// takes the name, the instrument counts as not identified, its ID is cleared,
// the state is shown, the project is marked modified and the choice applied.
// Nothing happens when the name is the current one.
void ChangeMeasurementDevice(QWidget* form);
