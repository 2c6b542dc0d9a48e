#pragma once
// Page 3 as a user sets the instrument up: the wiring chosen from the page's
// list, then "Selbstdiagnose".
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QString>

#include "core/ProgramState.h"
#include "measurement/ui/FormF3.h"
#include "platform/MessageBoxService.h"

namespace instrument_set_up {

// Chooses `device` in page 3's list and runs the self-diagnosis; fails the
// test when the list lacks the wiring or the instrument is not identified
// (naming the last message shown).
inline void ChooseAndDiagnose(FormF3* f3, const char16_t* device, const MessageBoxRecorder& boxes) {
  ASSERT_TRUE(f3) << "page 3 did not open";
  const int index = f3->cboSelect->findText(QString::fromUtf16(device));
  ASSERT_GE(index, 0) << QString::fromUtf16(device).toStdString();
  f3->cboSelect->setCurrentIndex(index);
  f3->cboSelect_Click();
  f3->cmdDiag->click();
  ASSERT_TRUE(St().OnlineSampleState.DeviceIdentified)
      << "the self-diagnosis failed: " << boxes.lastText().toStdString();
}

}  // namespace instrument_set_up
