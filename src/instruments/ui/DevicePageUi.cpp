/*
 * Keeps the instrument list, the interval list and the shared program state in step. A stored name
 * is put into a list filled beforehand, while a user's change replaces the stored name and drops
 * the old identification. Applying an entry looks up its data first and rebuilds the intervals
 * last, because that lookup sets the MinInterval they start from.
 */
#include "instruments/ui/DevicePageUi.h"

#include <QComboBox>
#include <QLabel>

#include "core/Common.h"
#include "core/ProgramState.h"
#include "instruments/DeviceOperations.h"
#include "instruments/InstrumentTable.h"
#include "instruments/SettingLists.h"

void FillDeviceCombo(QComboBox* combo) {
  if (!combo) return;
  combo->addItems(DevicesForConfiguration(St().iNetConfIndex));
}

void FillIntervalCombo(QComboBox* combo, bool keepInterval) {
  if (!combo) return;
  auto& s = St();
  // Worked out before clear(), which would wipe the box text and the first entry that the choice
  // depends on.
  const IntervalChoice c =
      ChooseIntervalList(combo->currentText(), combo->count() > 0 ? combo->itemText(0) : QString(), s.MinInterval);
  combo->clear();
  combo->addItems(c.entries);
  if (keepInterval) {
    // The sets lie at Interval; neither raised nor rounded here.
    combo->setCurrentText(NumberToLocalText(s.Interval));
    return;
  }
  combo->setCurrentText(c.boxText);
  QString text = c.boxText;
  s.Interval = RoundToStepVar(text, 100, true);
}

void ApplySelectedDevice(const DeviceBlock& block) {
  auto& s = St();
  QComboBox* select = block.select;
  GetDeviceWiringInfo(select && select->currentIndex() >= 0 ? select->itemText(select->currentIndex()) : QString());
  if (s.ProjectFlags.WizardPage == 3) {
    for (int i = 0; i < 6; ++i)
      if (QLabel* l = block.wiring[size_t(i)]) l->setText(s.DeviceWiringInfo[i]);
  }
  FillIntervalCombo(block.interval, block.keepInterval);
}

void SelectMeasurementDevice(QComboBox* combo) {
  if (!combo) return;
  auto& s = St();
  // An empty or unlisted name gives -1. If the list is empty too, it stays -1 and
  // MeasurementDevice is kept.
  int at = s.MeasurementDevice.isEmpty() ? -1 : combo->findText(s.MeasurementDevice, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (at < 0 && combo->count() > 0) {
    at = 0;
    s.MeasurementDevice = combo->itemText(0);
    s.OnlineSampleState.DeviceIdentified = false;
  }
  combo->setCurrentIndex(at);
}

void ChangeMeasurementDevice(const DeviceBlock& block) {
  QComboBox* combo = block.select;
  if (!combo) return;
  auto& s = St();
  const QString name = combo->currentText();
  // Leaving early keeps the identification, the ID and the modified flag untouched.
  if (name == s.MeasurementDevice) return;
  s.OnlineSampleState.DeviceIdentified = false;
  s.MeasurementDevice = name;
  s.MeasurementDeviceID.clear();
  ShowDeviceState();
  s.ProjectFlags.ProjectModified = true;
  ApplySelectedDevice(block);
}
