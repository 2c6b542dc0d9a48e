#pragma once
// The program as a user starts it, its main window at the suite's smallest
// size (800 x 600), with the demo project of several thousand sets opened
// through the file command: for the tests of the fixed rows and columns of
// the grids of pages 6, 8 and 9 and of the simulation's dialogs.
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSize>

#include "app/ui/Form1.h"
#include "app/ui/ProjectCommands.h"
#include "core/PageModel.h"
#include "core/ProgramState.h"
#include "core/ui/PageForm.h"
#include "evaluation/ui/FormF6.h"
#include "platform/DialogService.h"
#include "platform/ui/TabStrip.h"
#include "simulation/ui/FormH12.h"
#include "support/DemoProject.h"
#include "support/FixedCellShots.h"
#include "support/MachineSearch.h"
#include "support/NamedControl.h"
#include "support/RunEvents.h"
#include "support/StartRig.h"

class FixedCellsFixture : public StartWithPagesFixture {
 protected:
  static constexpr int kSets = 4000;
  static constexpr QSize kWindow{800, 600};

  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != Form1::Existing() && w->isVisible()) w->close();
    StartWithPagesFixture::TearDown();
  }

  // The program started, its main window at the smallest size.
  void startSmall() {
    ASSERT_NO_FATAL_FAILURE(startProgram(false));
    Form1* main = Form1::Existing();
    main->showNormal();
    main->resize(kWindow);
    fixed_cell_shots::Settle();
    ASSERT_EQ(main->size(), kWindow);
  }

  // A project file opened through the file command.
  void openFile(const QString& file) {
    dialogs.answerFile(file);
    Open_File(0, 0);
    ASSERT_TRUE(St().ProjectFlags.ProjectOpen) << boxes.lastText().toStdString();
    boxes.setDefault(MsgResult::Ok);
  }

  void startOnDemo() {
    ASSERT_NO_FATAL_FAILURE(startSmall());
    const QString file = path(QStringLiteral("Demo.MDB"));
    const QString motorDb = St().MotorDbPath;
    NewProjectData();
    ASSERT_EQ(MakeDemoProject(file, kSets, QStringLiteral(KORVELTA_BINARY_DIR "/MOTORDATABASE/MOTOR_DB.MDB")),
              QString());
    St().MotorDbPath = motorDb;
    ASSERT_NO_FATAL_FAILURE(openFile(file));
  }

  template <class Page>
  Page* open(int page) {
    UnloadAndOpen(page);
    fixed_cell_shots::Settle();
    activate(Form1::Existing());
    return LoadedPage<Page>(page);
  }

  // The window the user works in made the active one again (a window that
  // was shown for a while and hidden leaves none active here).
  static void activate(QWidget* window) {
    window->activateWindow();
    fixed_cell_shots::Settle();
    EXPECT_EQ(QApplication::activeWindow(), window);
  }

  // Page 6 with its tab key chosen.
  FormF6* openPage6Tab(const QString& key) {
    FormF6* f6 = LoadedPage<FormF6>(6);
    if (!f6) f6 = open<FormF6>(6);
    if (!f6) return nullptr;
    Control<KTabStrip>(*f6, QStringLiteral("TabEvaluation"))->SelectTab(key);
    fixed_cell_shots::Settle();
    return f6;
  }

  // The comparison machine chosen on page 6, tab "E", as the user chooses
  // it: the simulation runs and the page shows both machines.
  FormF6* simulate() {
    FormF6* f6 = openPage6Tab(QStringLiteral("E"));
    if (!f6) return nullptr;
    Control<QAbstractButton>(*f6, QStringLiteral("cmdChoice"))->click();
    FormH12* h12 = FormH12::Current();
    EXPECT_TRUE(h12);
    if (!h12) return nullptr;
    SearchTheSevenAndAHalfKilowattMachine(*h12, false);
    EXPECT_TRUE(h12->cmdOK->isEnabled()) << boxes.lastText().toStdString();
    h12->cmdOK->click();
    EXPECT_TRUE(RunEventsUntil([] { return FormH12::Current() == nullptr || !FormH12::Current()->isVisible(); }));
    f6 = LoadedPage<FormF6>(6);
    fixed_cell_shots::Settle();
    activate(Form1::Existing());
    EXPECT_TRUE(St().bASMSim);
    return f6;
  }

  DialogRecorder dialogs;
};
