#pragma once
// Page 3 as a user sets the instrument up: the wiring chosen from the page's
// list, then "Selbstdiagnose".
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QString>
#include <memory>

#include "app/ui/ProjectCommands.h"
#include "core/DeviceNames.h"
#include "core/PageModel.h"
#include "core/ProgramState.h"
#include "measurement/ui/FormF3.h"
#include "measurement/ui/FormF4.h"
#include "platform/DialogService.h"
#include "platform/MessageBoxService.h"
#include "support/SimInstrument.h"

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

// A new project made through "Neu" (the file dialog answers with file),
// measured from the simulated one-phase ISKRA ("1Ø2W (1b)") on a
// pseudo-terminal that the project's port is mapped to: page 3's
// self-diagnosis has identified it and page 4 is shown (*f4).
inline void NewProjectOnPage4(DialogRecorder& dialogs, const QString& file, std::unique_ptr<SimInstrument>& sim,
                              FormF4*& f4, const MessageBoxRecorder& boxes) {
  dialogs.answerFile(file);
  mnuNew_Click();
  ASSERT_TRUE(St().ProjectFlags.ProjectOpen) << boxes.lastText().toStdString();
  sim = std::make_unique<SimInstrument>(std::make_unique<StandIskra>());
  ASSERT_TRUE(sim->IsValid());
  sim->MapComPort(St().ComPort);
  UnloadAndOpenPage(3);
  ASSERT_NO_FATAL_FAILURE(ChooseAndDiagnose(LoadedPage<FormF3>(3), DevNameIskra_1b, boxes));
  UnloadAndOpenPage(4);
  f4 = LoadedPage<FormF4>(4);
  ASSERT_NE(f4, nullptr);
}

}  // namespace instrument_set_up
