// Every page and dialog in a main window of 800 x 600 on a screen of
// 800 x 600: the program starts as a user starts it, opens projects with sets
// through its file command and shows each page through its menus and each
// dialog through the button or menu that opens it. No two shown controls lie
// over each other, every control is shown whole inside its parent, no text is
// cut, no label's text runs up to the next control in its row, each dialog
// fits on the screen and no page makes the main window grow. Page 4 is also
// looked at during a run from the simulated instrument, its chart as wide as
// before the start. The suite runs once as it is and once under each scale factor (1.25,
// 1.5, 2; tests/CMakeLists.txt), with a screen of 800 x 600 in the units the
// windows are placed in.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QRegularExpression>
#include <QScreen>
#include <QToolButton>
#include <functional>

#include "app/ui/Form1.h"
#include "app/ui/FormH2.h"
#include "app/ui/MainMenus.h"
#include "app/ui/MenuState.h"
#include "app/ui/PageHostUi.h"
#include "app/ui/ProjectCommands.h"
#include "computation/MachineModel.h"
#include "core/DeviceNames.h"
#include "core/ProgramState.h"
#include "core/ui/PageForm.h"
#include "evaluation/ValueAtCursor.h"
#include "evaluation/GraphProjectRig.h"
#include "evaluation/ui/FormF6.h"
#include "evaluation/ui/FormF8.h"
#include "evaluation/ui/FormH10.h"
#include "evaluation/ui/FormH15.h"
#include "evaluation/ui/FormH17.h"
#include "evaluation/ui/FormH3.h"
#include "evaluation/ui/FormH9.h"
#include "instruments/ui/FormH5.h"
#include "instruments/ui/FormH7.h"
#include "machine/MachineTestUtil.h"
#include "machine/ui/FormF10.h"
#include "machine/ui/FormH11.h"
#include "machine/ui/FormH6.h"
#include "machine/ui/FormH8.h"
#include "measurement/ui/FormF3.h"
#include "measurement/ui/FormF4.h"
#include "measurement/ui/FormF5.h"
#include "platform/DialogService.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Grid.h"
#include "platform/ui/TabStrip.h"
#include "printing/ui/FormH16.h"
#include "simulation/ui/FormH12.h"
#include "simulation/ui/FormH13.h"
#include "simulation/ui/FormH14.h"
#include "store/ProjectDb.h"
#include "store/ProjectKeys.h"
#include "support/ControlOverlap.h"
#include "support/DemoProject.h"
#include "support/InstrumentSetUp.h"
#include "support/MachineSearch.h"
#include "support/ModalDialog.h"
#include "support/NamedControl.h"
#include "support/RunEvents.h"
#include "support/SimInstrument.h"
#include "support/StartRig.h"
#include "support/TextFit.h"

// This file's names, kept apart from those of the other test files.
namespace small_window_layout_test_file {

namespace {

const QSize kScreen(800, 600);

void Settle() {
  for (int i = 0; i < 4; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
}

// The pages and the menu items that open them.
struct PageItem {
  int page;
  const char* menu;
};
constexpr PageItem kPages[] = {{1, "mnuGeneralData"}, {2, "mnuConfiguration"}, {3, "mnuDeviceConf"},
                               {4, "mnuOnlineDevice"}, {5, "mnuOfflineDevice"}, {6, "mnuResTable"},
                               {8, "mnuResGraph"},     {9, "mnuResPrint"},      {10, "mnuDatabase"}};

class SmallWindowLayout : public StartFixture {
 protected:
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != Form1::Existing() && w->isVisible()) w->close();
    DestroyAllPageForms();
    StartFixture::TearDown();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetPageHost(nullptr);
  }

  void SetUp() override {
    StartFixture::SetUp();
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_TRUE(screen);
    if (screen->geometry().size() == kScreen) return;
    // The ctest entries small_window_layout_scale_* give the screen its size.
    if (!qEnvironmentVariableIsSet("KORVELTA_SMALL_SCREEN"))
      GTEST_SKIP() << "needs a screen of 800 x 600 (ctest -R small_window_layout)";
    FAIL() << "the screen is " << screen->geometry().width() << " x " << screen->geometry().height()
           << ", not 800 x 600";
  }

  // Start-up as the program runs it, the main window at 800 x 600.
  void start(bool inEnglish) {
    english = inEnglish;
    if (english) SetLocaleDecimalSeparatorForTests(QChar(u'.'));
    ASSERT_NO_FATAL_FAILURE(startProgram(english));
    const QScreen* screen = QGuiApplication::primaryScreen();
    main = Form1::Existing();
    main->showNormal();
    main->resize(kScreen);
    Settle();
    boxes.setDefault(MsgResult::Ok);
    where = QStringLiteral("%1, scale %2: ").arg(english ? QStringLiteral("English") : QStringLiteral("Deutsch"))
                .arg(screen->devicePixelRatio());
  }

  // A project file opened through the file command.
  void open(const QString& file) {
    St().ProjectFlags.ProjectOpen = false;
    dialogs.answerFile(file);
    Open_File(0, 0);
    ASSERT_TRUE(St().ProjectFlags.ProjectOpen) << boxes.lastText().toStdString();
  }
  void openDemo() {
    const QString file = path(QStringLiteral("Demo.MDB"));
    const QString motorDb = St().MotorDbPath;
    NewProjectData();
    ASSERT_EQ(MakeDemoProject(file, 60, QStringLiteral(KORVELTA_BINARY_DIR "/MOTORDATABASE/MOTOR_DB.MDB")),
              QString());
    St().MotorDbPath = motorDb;
    open(file);
  }
  // A project of configuration conf with sets of every value.
  void openOfConfiguration(int conf) {
    const QString file = path(QStringLiteral("Conf%1.MDB").arg(conf));
    NewProjectData();
    graphrig::MakeProject(file, 40, int16_t(conf), [](SetRecord& r, int k) {
      r.U_1 = r.U_2 = r.U_3 = 231.5, r.I_1 = r.I_2 = r.I_3 = 1.25 * k, r.P_1 = r.P_2 = r.P_3 = 333.3 * k;
    });
    if (HasFatalFailure()) return;
    // The configuration and the column order stored with the sets.
    SaveProjectSettings();
    open(file);
    if (HasFatalFailure()) return;
    ASSERT_EQ(St().iNetConfIndex, conf);
    if (conf != 2 && conf != 5) return;
    // A machine configuration's pages need an identified machine.
    St().MachineI = ExampleMotor();
    ComputeAsmModel();
    ASSERT_TRUE(St().MachineUsable);
  }

  // What is wrong with a window as it is shown, and with each tab of each
  // of its tab strips.
  void look(QWidget* w, const QString& name) {
    Settle();
    const auto once = [&](const QString& at) {
      found << overlap::Overlaps(w, at) << textfit::CutTexts(w, at);
      shoot(w, at);
    };
    once(where + name);
    for (KTabStrip* strip : w->findChildren<KTabStrip*>()) {
      if (!strip->isVisible()) continue;
      const QString before = strip->SelectedKey();
      for (int i = 0; i < strip->Count(); ++i) {
        if (strip->KeyAt(i) == before) continue;
        strip->SelectTab(strip->KeyAt(i));
        Settle();
        once(where + name + QStringLiteral(", tab ") + strip->Bar()->tabText(i));
      }
      if (!before.isEmpty()) strip->SelectTab(before);
      Settle();
    }
  }
  // With KORVELTA_SCREENSHOTS set to a folder, each window looked at is
  // saved there as a picture.
  static void shoot(QWidget* w, const QString& name) {
    const QString folder = qEnvironmentVariable("KORVELTA_SCREENSHOTS");
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    QString file = name;
    file.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
    w->grab().save(QDir(folder).filePath(file + QStringLiteral(".png")));
  }
  void lookAtDialog(QWidget* d, const QString& name) {
    ASSERT_TRUE(d) << name.toStdString();
    Settle();
    const QRect screen = d->screen()->availableGeometry();
    if (!screen.contains(d->frameGeometry()))
      found << QStringLiteral("%1%2: the window (%3) does not fit on the screen (%4)")
                   .arg(where, name, overlap::Rect(d->frameGeometry()), overlap::Rect(screen));
    look(d, name);
  }
  // The modal dialog D that open() shows, looked at and then closed.
  template <class D>
  void modal(const QString& name, const std::function<void()>& open) {
    WhenShown<D> shown([&](D& d) {
      lookAtDialog(&d, name);
      d.reject();
    });
    open();
    // A dialog that did not come leaves no action behind for the next one.
    Settle();
    EXPECT_TRUE(shown.seen()) << name.toStdString() << " was not shown";
  }

  static void press(QAbstractButton* b) {
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->isEnabled()) << textfit::Name(b).toStdString() << " is disabled";
    b->click();
  }

  PageForm* page(int number) {
    for (const PageItem& p : kPages)
      if (p.page == number) {
        QAction* item = MenuItem(QString::fromLatin1(p.menu));
        EXPECT_TRUE(item && item->isEnabled()) << p.menu;
        if (item) item->trigger();
      }
    Settle();
    // The window as the user sizes it, with the page shown.
    main->resize(kScreen);
    Settle();
    PageForm* f = LoadedPageForm(number);
    EXPECT_TRUE(f && f->isVisible()) << "page " << number << " did not open: " << boxes.lastText().toStdString();
    if (main->size() != kScreen)
      found << QStringLiteral("%1%2, page %3 makes the main window %4x%5")
                   .arg(where, project)
                   .arg(number)
                   .arg(main->width())
                   .arg(main->height());
    return f && f->isVisible() ? f : nullptr;
  }
  // Every page of the open project's configuration, in the main window.
  void everyPage() {
    for (const PageItem& p : kPages)
      if (PageForm* f = page(p.page)) {
        look(main, QStringLiteral("%1, page %2").arg(project).arg(p.page));
        placesKept(f);
      }
  }

  // What stays where it was at any size: page 6's count of corrected sets
  // right below the value table; page 9's two lists whole, without scrolling
  // sideways, each column as wide as its heading and entries need and the
  // rest of the list's width shared two, one and one, the lists sharing the
  // row by what they need.
  void placesKept(PageForm* f) {
    const std::string at = (where + project).toStdString();
    if (f->Page() == 6) {
      Control<KTabStrip>(*f, "TabEvaluation")->SelectTab(QStringLiteral("A"));
      Settle();
      const QWidget* grid = Control<QWidget>(*f, "flxvalues");
      const QWidget* label = Control<QWidget>(*f, "lblCorrected");
      if (!grid || !label) return;
      const int below = label->y() - grid->geometry().bottom();
      EXPECT_TRUE(below > 0 && below <= 8) << at << ": " << below;
    }
    if (f->Page() == 9) {
      double share[2] = {0, 0};  // width per pixel needed, of each list shown
      int i = 0;
      for (const char* name : {"flxPrint", "flxPrintDiagrams"}) {
        const auto* list = Control<KGrid>(*f, name);
        ++i;
        if (!list || !list->isVisible() || list->Cols() != 3) continue;
        const std::string at9 = at + ", " + name;
        EXPECT_FALSE(list->horizontalScrollBar()->isVisible()) << at9 << " scrolls sideways";
        for (const QString& out : textfit::ColumnsOutOfView(list, where + project)) ADD_FAILURE() << out.toStdString();
        int need[3], more[3], needed = 2 * list->frameWidth();
        for (int c = 0; c < 3; ++c) {
          need[c] = list->OwnCellsWidth(c);
          more[c] = list->columnWidth(c) - need[c];
          needed += need[c];
          EXPECT_GE(more[c], 0) << at9 << " column " << c;
        }
        EXPECT_NEAR(more[0], 2 * more[1], 2) << at9;
        EXPECT_NEAR(more[2], more[1], 2) << at9;
        if (list->verticalScrollBar()->isVisible()) needed += list->verticalScrollBar()->width();
        share[i - 1] = double(list->width()) / needed;
      }
      if (share[0] > 0 && share[1] > 0) {
        EXPECT_NEAR(share[0], share[1], 0.03) << at;
      }
    }
  }

  // Page 4 during a run from the simulated instrument in the project's
  // machine configuration: its chart keeps the width it had before the
  // start, and the page is whole with the run's method beside the chart.
  void duringARun(const char16_t* device) {
    std::vector<MachinePoint> cycle(8, MachinePoint{400.0, 50.0, 5000.0, 3500.0});
    SimInstrument sim(std::make_unique<MachineIskra>(std::move(cycle)));
    ASSERT_TRUE(sim.IsValid());
    sim.MapComPort(St().ComPort);
    ASSERT_NO_FATAL_FAILURE(instrument_set_up::ChooseAndDiagnose(qobject_cast<FormF3*>(page(3)), device, boxes));
    auto* f4 = qobject_cast<FormF4*>(page(4));
    ASSERT_TRUE(f4);
    // A project measured starts again once its sets are deleted.
    boxes.answer(MsgResult::Yes);
    f4->cmdDrop->click();
    ASSERT_EQ(CountSets(), 0);
    f4->tabPage->SelectTab(QStringLiteral("B"));
    Settle();
    const QWidget* chart = Control<QWidget>(*f4, "Picture1");
    ASSERT_TRUE(chart);
    const int before = chart->width();
    ASSERT_TRUE(f4->cmdSTART->isEnabled());
    f4->cmdSTART->click();
    const bool sampled = RunEventsUntil([f4] { return f4->Online->Run().SamplesRead() >= 1; });
    if (sampled) {
      Settle();
      EXPECT_TRUE(f4->lblEngineExtra->isVisible()) << (where + project).toStdString();
      if (chart->width() != before)
        found << QStringLiteral("%1%2, page 4: the chart is %3 px wide during the run, %4 px before its start")
                     .arg(where, project)
                     .arg(chart->width())
                     .arg(before);
      look(main, project + QStringLiteral(", page 4 during a run"));
    }
    f4->cmdSTART->click();
    EXPECT_TRUE(RunEventsUntil([f4] { return !f4->Timer1->isActive(); }));
    ASSERT_TRUE(sampled) << "no sample read: " << boxes.lastText().toStdString();
  }

  // The dialogs of the menus and of each page that opens one.
  void everyDialog() {
    modal<FormH2>(QStringLiteral("FormH2"), [] { MenuItem(QStringLiteral("mnuInfo"))->trigger(); });
    modal<FormH5>(QStringLiteral("FormH5"), [] { MenuItem(QStringLiteral("mnuModbus"))->trigger(); });
    modal<FormH11>(QStringLiteral("FormH11"), [] { MenuItem(QStringLiteral("mnuDatabaseOpt"))->trigger(); });

    if (auto* f4 = qobject_cast<FormF4*>(page(4)))
      modal<FormH7>(QStringLiteral("FormH7 (page 4)"), [f4] { f4->cmdInfo->click(); });
    if (auto* f5 = qobject_cast<FormF5*>(page(5))) {
      modal<FormH3>(QStringLiteral("FormH3 (page 5)"), [f5] { f5->flxHeader_MouseUp(Qt::RightButton, 0, 1); });
      modal<FormH15>(QStringLiteral("FormH15 (page 5)"), [f5] { f5->cmdSet[2]->click(); });
    }
    if (auto* f6 = qobject_cast<FormF6*>(page(6))) {
      modal<FormH3>(QStringLiteral("FormH3 (page 6)"), [f6] { f6->flxvalues_MouseUp(Qt::RightButton, 0); });
      modal<FormH15>(QStringLiteral("FormH15 (page 6)"), [f6] { Control<QAbstractButton>(*f6, "cmdSet_2")->click(); });
      modal<FormH9>(QStringLiteral("FormH9"), [f6] { Control<QAbstractButton>(*f6, "cmdOptions_0")->click(); });
      modal<FormH10>(QStringLiteral("FormH10"), [f6] { Control<QAbstractButton>(*f6, "cmdOptions_1")->click(); });
      simulationDialogs(f6);
    }
    if (auto* f8 = qobject_cast<FormF8*>(page(8))) {
      modal<FormH3>(QStringLiteral("FormH3 (page 8)"), [f8] { f8->flxInfo_MouseUp(Qt::RightButton, 0, 1); });
      valuesAtCursor(f8);
    }
    if (auto* f10 = qobject_cast<FormF10*>(page(10))) {
      modal<FormH8>(QStringLiteral("FormH8 (page 10)"), [f10] { press(f10->cmdInfo[1]); });
      modal<FormH6>(QStringLiteral("FormH6"), [f10] { f10->cmdSearchWin->click(); });
    }
  }

  // The simulation's windows from tab "E": the choice of a machine, which
  // runs the simulation, then the second machine's data, the comparison,
  // the evaluation and the print selection.
  void simulationDialogs(FormF6* f6) {
    Control<KTabStrip>(*f6, "TabEvaluation")->SelectTab(QStringLiteral("E"));
    Settle();
    Control<QAbstractButton>(*f6, "cmdChoice")->click();
    FormH12* h12 = FormH12::Current();
    ASSERT_TRUE(h12);
    SearchTheSevenAndAHalfKilowattMachine(*h12, english);
    lookAtDialog(h12, QStringLiteral("FormH12"));
    ASSERT_TRUE(h12->cmdOK->isEnabled()) << boxes.lastText().toStdString();
    h12->cmdOK->click();
    ASSERT_TRUE(RunEventsUntil([] { return FormH12::Current() == nullptr || !FormH12::Current()->isVisible(); }));
    f6 = LoadedPage<FormF6>(6);
    ASSERT_TRUE(f6);
    Settle();
    look(main, QStringLiteral("page 6 with the simulation"));
    const auto button = [f6](const char* name) {
      auto* b = f6->findChild<QAbstractButton*>(QString::fromLatin1(name));
      EXPECT_TRUE(b && b->isEnabled()) << name << ": " << St().bASMSim;
      return b && b->isEnabled() ? b : nullptr;
    };
    if (QAbstractButton* b = button("cmdInfo")) modal<FormH8>(QStringLiteral("FormH8 (page 6)"), [b] { b->click(); });
    if (QAbstractButton* b = button("cmdCompare")) {
      b->click();
      lookAtDialog(FormH13::Current(), QStringLiteral("FormH13"));
      FormH13::Current()->cmdOK->click();
      Settle();
    }
    if (QAbstractButton* b = button("cmdEvaluation")) {
      b->click();
      lookAtDialog(FormH14::Current(), QStringLiteral("FormH14"));
      FormH14::Current()->cmdOK->click();
      Settle();
    }
    if (QAbstractButton* b = button("cmdPrint")) {
      b->click();
      lookAtDialog(FormH16::Current(), QStringLiteral("FormH16"));
      FormH16::Current()->cmdOK->click();
      Settle();
    }
  }

  // A right click onto a curve of the graph page's diagram.
  void valuesAtCursor(FormF8* f8) {
    KPictureBox* pic = f8->Picture1;
    const double x = pic->ScaleLeft() + pic->ScaleWidth() / 2;
    std::optional<QPointF> onCurve;
    for (int k = 0; k <= 200 && !onCurve; ++k) {
      const double y = pic->ScaleTop() + pic->ScaleHeight() * k / 200.0;
      if (!ValuesAtCursor(x, y, pic->ScaleTop(), pic->ScaleHeight()).rows.empty()) onCurve = QPointF(x, y);
    }
    ASSERT_TRUE(onCurve) << "no curve in the middle of the diagram";
    modal<FormH17>(QStringLiteral("FormH17"), [f8, at = *onCurve] { f8->Picture1_MouseUp(Qt::RightButton, at); });
  }

  void walk(bool inEnglish) {
    ASSERT_NO_FATAL_FAILURE(start(inEnglish));
    look(main, QStringLiteral("no project"));
    ASSERT_NO_FATAL_FAILURE(openDemo());
    project = QStringLiteral("motor project");
    everyPage();
    everyDialog();
    ASSERT_NO_FATAL_FAILURE(duringARun(DevNameIskra_4b));
    for (int conf : {4, 5, 6}) {
      ASSERT_NO_FATAL_FAILURE(openOfConfiguration(conf));
      project = QStringLiteral("configuration %1").arg(conf);
      everyPage();
      if (conf == 5) {
        ASSERT_NO_FATAL_FAILURE(duringARun(DevNameIskra_4uRecLL));
      }
    }
    found.removeDuplicates();
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
  }

  QWidget* main = nullptr;
  bool english = false;
  DialogRecorder dialogs;
  QString where;    // language and scale
  QString project;  // the project open
  QStringList found;
};

TEST_F(SmallWindowLayout, EveryPageAndDialogInGerman) { walk(false); }

TEST_F(SmallWindowLayout, EveryPageAndDialogInEnglish) { walk(true); }

}  // namespace

}  // namespace small_window_layout_test_file
