// A user working with page 4 while it measures: the program's own start-up
// builds the window, the simulated ISKRA on a pseudo-terminal answers a
// sample a second, and the keys and clicks come through the X server of a
// virtual display, made by xdotool from a thread of their own while the
// program reads the instrument (ctest entry run_input_session_under_xvfb).
// Whatever the user does during a reading is carried out after it, once, in
// its order: clicks on the page's buttons, tabs and grids, a dialog opened
// over the page, keys typed into a dialog. A click on "Messung STOP" made
// during the reading that ends the run by itself starts no new run.
// Offscreen the suite is skipped.
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>
#include <chrono>
#include <string>

#include "support/RunInputRig.h"

// This file's names, kept apart from those of the other test files.
namespace run_input_session_test_file {

namespace {

using run_input_rig::Click;
using run_input_rig::ClickAt;
using run_input_rig::DialogWatch;
using run_input_rig::Number;
using x_input::TakeAllInput;

// The n-th of the clicks on one control: its hold (40 to 250 ms) and the
// pause before it, which moves it along the second of the run's interval
// from one click to the next, so that the clicks fall on every phase of a
// reading: before it, into each of its exchanges, across two of them, after
// it.
int HoldOf(int n) { return 40 + (n * 71) % 211; }
// The pause is longer than a double click's interval: two clicks on one
// place stay two clicks.
std::chrono::milliseconds PauseOf(int n) { return std::chrono::milliseconds(450 + (n * 337) % 1000); }

constexpr int kClicks = 30;

class RunInputSession : public run_input_rig::RunInputRig {};

}  // namespace

// Thirty clicks each on "?" (its wiring dialog then closed with Escape), on
// a tab, on a cell of the value grid, and on "Abbrechen" of the column-order
// dialog opened from the value grid's caption: each one is carried out
// exactly once, none lost, none doubled, and no button stays pressed.
TEST_F(RunInputSession, EveryClickDuringARunIsCarriedOutOnce) {
  ASSERT_NO_FATAL_FAILURE(StartTheRun());
  ASSERT_NO_FATAL_FAILURE(ShowTab(0));
  // The dialogs run their own loops: what the user does in them is made
  // from the watch, which runs there. The wiring dialog closes with Escape,
  // the column-order dialog with a click on "Abbrechen", made while the run
  // goes on.
  int cancels = 0;
  bool noCancel = false;
  DialogWatch watch([&](QWidget* dialog) {
    if (dialog->objectName() == QStringLiteral("FormH7"))
      hands->Do({"windowfocus", "--sync", Number(qlonglong(dialog->winId())), "key", "Escape"});
    if (dialog->objectName() == QStringLiteral("FormH3")) {
      auto* cancel = dialog->findChild<QPushButton*>(QStringLiteral("cmdCancel"));
      if (!cancel) {
        noCancel = true;
        QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
        return;
      }
      hands->Do(Click(cancel, HoldOf(cancels)), PauseOf(cancels));
      ++cancels;
    }
  });

  // "?": each click opens the wiring dialog once.
  for (int n = 0; n < kClicks; ++n) {
    hands->Do(Click(f4->cmdInfo, HoldOf(n)), PauseOf(n));
    ASSERT_TRUE(Until([&] { return watch.Closed() == n + 1 && !f4->cmdInfo->isDown(); }))
        << "click " << n << " on \"?\": dialogs " << watch.Shown() << ", button down " << f4->cmdInfo->isDown();
  }
  EXPECT_EQ(watch.Shown(), kClicks);

  // A tab: every click shows the other one of two.
  QTabBar* bar = f4->tabPage->Bar();
  for (int n = 0; n < kClicks; ++n) {
    const int to = n % 2 == 0 ? 1 : 0;
    hands->Do(ClickAt(bar, bar->tabRect(to).center(), HoldOf(n)), PauseOf(n));
    ASSERT_TRUE(Until([&] { return bar->currentIndex() == to; })) << "click " << n << " on a tab was lost";
  }

  // A cell of the value grid, on tab B: each click reaches a cell once (as
  // its button goes down: the grid follows the run beneath it meanwhile,
  // and its rows may move as the sets fill it).
  ASSERT_NO_FATAL_FAILURE(ShowTab(1));
  KGrid* grid = f4->flxvalues;
  int cellPresses = 0;
  QObject::connect(grid, &QTableWidget::cellPressed, [&](int, int) { ++cellPresses; });
  for (int n = 0; n < kClicks; ++n) {
    const QRect cell = grid->visualRect(grid->model()->index(1 + n % 2, 1));
    ASSERT_TRUE(cell.isValid());
    hands->Do(ClickAt(grid->viewport(), cell.center(), HoldOf(n)), PauseOf(n));
    ASSERT_TRUE(Until([&] { return cellPresses >= n + 1 && QGuiApplication::mouseButtons() == Qt::NoButton; }))
        << "click " << n << " on the grid was lost";
  }

  // "Abbrechen" of the column-order dialog, opened by a right click on the
  // caption row.
  const int shownBefore = watch.Shown();
  const QRect caption = f4->flxHeader->visualRect(f4->flxHeader->model()->index(0, 1));
  for (int n = 0; n < kClicks; ++n) {
    hands->Do(ClickAt(f4->flxHeader->viewport(), caption.center(), 60, "3"));
    ASSERT_TRUE(Until([&] { return watch.Closed() == shownBefore + n + 1; }))
        << "click " << n << " on \"Abbrechen\" was lost (dialogs " << watch.Shown() - shownBefore << ")";
    ASSERT_FALSE(noCancel);
  }

  // Nothing doubled comes after the last one.
  hands->Do(ClickAt(bar, bar->tabRect(0).center(), 60));
  ASSERT_TRUE(Until([&] { return bar->currentIndex() == 0; }));
  TakeAllInput();
  EXPECT_EQ(watch.Shown(), shownBefore + kClicks);
  EXPECT_EQ(cellPresses, kClicks);
  EXPECT_FALSE(f4->cmdInfo->isDown());
  EXPECT_TRUE(f4->Online->Run().Active());
  EXPECT_EQ(hands->Failed(), 0);
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
}

// Keys typed into a dialog that stands over the page during the run, a
// character every 40 ms across readings, arrive whole and in their order;
// Return then closes it.
TEST_F(RunInputSession, KeysTypedIntoADialogDuringARunArriveWholeAndInOrder) {
  ASSERT_NO_FATAL_FAILURE(StartTheRun());
  for (const char* text : {"Leistung 4711 kW", "Motor 2 -- Probe B", "0123456789 abcdefghij"}) {
    QDialog dialog(Form1::Existing());
    auto* field = new QLineEdit(&dialog);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    auto* box = new QVBoxLayout(&dialog);
    box->addWidget(field);
    box->addWidget(ok);
    // The typing begins once the dialog stands; the dialog's own loop runs
    // the run meanwhile. A dialog that the keys never close is closed after
    // a minute, and the test fails.
    DialogWatch watch([&](QWidget* shown) {
      // (xdotool's "type" takes every word after it for text.)
      hands->Do({"windowfocus", "--sync", Number(qlonglong(shown->winId())), "type", "--delay", "40", text});
      hands->Do({"key", "Return"});
    });
    QTimer cap;
    cap.setSingleShot(true);
    QObject::connect(&cap, &QTimer::timeout, &dialog, &QDialog::reject);
    cap.start(60000);
    const int result = dialog.exec();
    EXPECT_EQ(result, int(QDialog::Accepted)) << "the dialog did not close with Return; its field holds \""
                                              << field->text().toStdString() << "\"";
    EXPECT_EQ(field->text().toStdString(), text);
    ASSERT_TRUE(Until([] { return true; }));
  }
  EXPECT_TRUE(f4->Online->Run().Active());
  EXPECT_EQ(hands->Failed(), 0);
}

// "?" pressed just before a reading and released in its first exchange:
// the button comes up once the reading is over and its dialog opens once.
TEST_F(RunInputSession, AButtonPressedBeforeAReadingAndReleasedInItClicksOnce) {
  ASSERT_NO_FATAL_FAILURE(StartTheRun());
  ASSERT_NO_FATAL_FAILURE(ShowTab(0));
  DialogWatch watch([&](QWidget* dialog) {
    hands->Do({"windowfocus", "--sync", Number(qlonglong(dialog->winId())), "key", "Escape"});
  });
  for (int n = 0; n < 3; ++n) {
    const QPoint g = f4->cmdInfo->mapToGlobal(f4->cmdInfo->rect().center());
    hands->Do({"mousemove", Number(g.x()), Number(g.y()), "mousedown", "1"});
    ASSERT_TRUE(Until([&] { return f4->cmdInfo->isDown(); }));
    // The release as the next reading's first request reaches the
    // instrument.
    hands->Do({"mouseup", "1"}, std::chrono::milliseconds(0), sim->Requests().size());
    ASSERT_TRUE(Until([&] { return watch.Closed() == n + 1 && !f4->cmdInfo->isDown(); }))
        << "dialogs " << watch.Shown() << ", button down " << f4->cmdInfo->isDown();
  }
  TakeAllInput();
  EXPECT_EQ(watch.Shown(), 3);
  EXPECT_TRUE(f4->Online->Run().Active());
}

// The instrument falls silent: the first reading of the run ends it. A click
// on "Messung STOP" made during that reading is dropped with it: it starts
// no new run.
TEST_F(RunInputSession, AStopClickDuringTheReadingThatEndsTheRunStartsNoNewOne) {
  ASSERT_TRUE(f4->cmdSTART->isEnabled());
  ASSERT_NO_FATAL_FAILURE(ShowTab(1));
  sim->SetFault(SimFault::Silent);
  int startClicks = 0;
  QObject::connect(f4->cmdSTART, &QPushButton::clicked, [&] { ++startClicks; });
  const size_t asked = sim->Requests().size();
  f4->cmdSTART->click();
  ASSERT_EQ(startClicks, 1);
  ASSERT_TRUE(f4->Online->Run().Active());
  // "Messung STOP" pressed as the instrument is asked and does not answer.
  hands->Do(Click(f4->cmdSTART, 80), std::chrono::milliseconds(0), asked);
  ASSERT_TRUE(Until([&] { return !f4->Online->Run().Active(); })) << "the silent instrument did not end the run";
  // The tab clicked after it shows that the click before it has been dealt
  // with.
  QTabBar* bar = f4->tabPage->Bar();
  hands->Do(ClickAt(bar, bar->tabRect(0).center(), 60));
  ASSERT_TRUE(Until([&] { return bar->currentIndex() == 0; }));
  TakeAllInput();
  EXPECT_EQ(startClicks, 1) << "the click made during the reading reached \"Messung START\"";
  EXPECT_FALSE(f4->Online->Run().Active());
  // A click on it now would have started a run.
  EXPECT_TRUE(f4->cmdSTART->isEnabled());
  EXPECT_EQ(St().SetViewState.SetCount, 0);
  EXPECT_FALSE(boxes.shown.empty()) << "the silent instrument was not reported";
}

}  // namespace run_input_session_test_file
