// The window system's input kept during a tick runs after it as Qt would
// have handed it on then, whatever the window system's queue held: a click
// behind the input that closes a modal dialog reaches the window the dialog
// no longer blocks, a tap reaches a control that takes no touch as a click,
// an input method's text follows the click that opened a dialog into that
// dialog, and a key made while the kept input still runs waits behind it.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <optional>
#include <vector>
#include <gtest/gtest.h>

#include "platform/ExchangeScope.h"
#include "platform/ui/ExchangeInputFilter.h"
#include "support/WindowSystemInput.h"

// This file's names, kept apart from those of the other test files.
namespace kept_platform_input_test_file {

namespace {

using namespace window_system_input;

void Settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// Runs the event loop until the input a tick kept has run (a stuck test
// gives up after a minute), then what it left pending.
void RunKeptInput() {
  QElapsedTimer limit;
  limit.start();
  do {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  } while (KeptInputWaiting() && limit.elapsed() < 60000);
  Settle();
}

// Text an input method commits, handed to the focus object in the event
// loop's next turn (in a wait: during the wait), as an input method does.
void CommitLater(QObject* context, const QString& text) {
  QMetaObject::invokeMethod(
      context,
      [text] {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        if (QObject* to = QGuiApplication::focusObject()) QCoreApplication::sendEvent(to, &commit);
      },
      Qt::QueuedConnection);
}

using touch_input::TouchPad;

// A window with a text field, a button that opens a modal dialog with a
// text field of its own (with open(), which returns at once), a button that
// counts its clicks and a control that takes touch.
class KeptPlatformInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* box = new QVBoxLayout(&window);
    field = new QLineEdit(&window);
    opens = new QPushButton(QStringLiteral("Öffnen"), &window);
    counts = new QPushButton(QStringLiteral("Zählen"), &window);
    pad = new TouchPad(&window);
    pad->setMinimumSize(120, 60);
    box->addWidget(field);
    box->addWidget(opens);
    box->addWidget(counts);
    box->addWidget(pad);
    dialog = new QDialog(&window);
    dialogField = new QLineEdit(dialog);
    (new QVBoxLayout(dialog))->addWidget(dialogField);
    QObject::connect(opens, &QPushButton::clicked, dialog, &QDialog::open);
    QObject::connect(counts, &QPushButton::clicked, [this] { ++clicks; });
    window.show();
    window.activateWindow();
    Settle();
    AttachExchangeWindow(&window);
  }
  void TearDown() override {
    dialog->reject();
    Settle();
  }

  // The main window's field has the focus, both fields are empty.
  void Begin() {
    dialog->reject();
    field->clear();
    dialogField->clear();
    window.activateWindow();
    field->setFocus();
    Settle();
    ASSERT_TRUE(field->hasFocus());
  }

  static QPoint Middle(const QWidget* w) { return w->rect().center(); }

  QWidget window;
  QLineEdit* field = nullptr;
  QPushButton* opens = nullptr;
  QPushButton* counts = nullptr;
  TouchPad* pad = nullptr;
  QDialog* dialog = nullptr;
  QLineEdit* dialogField = nullptr;
  int clicks = 0;
};

}  // namespace

// A modal dialog is open as the tick begins; during its exchange the user
// closes the dialog (Escape, or the window system closes its window) and
// then clicks a button of the main window. After the tick the dialog is
// closed and the click has run once: it reaches the main window after the
// dialog went, as the same input does outside a tick.
TEST_F(KeptPlatformInputTest, ClickBehindTheCloseOfADialogRunsOnceAfterTheTick) {
  struct Row {
    const char* what;
    std::function<void(QWindow*)> close;
  };
  const Row rows[] = {
      {"Escape", [](QWindow* w) { Key(w, Qt::Key_Escape); }},
      {"the window system closes it", [](QWindow* w) { QWindowSystemInterface::handleCloseEvent<Async>(w); }},
  };
  for (const bool inTick : {false, true}) {
    for (const Row& row : rows) {
      SCOPED_TRACE(testing::Message() << row.what << (inTick ? ", in a tick" : ", outside a tick"));
      Begin();
      clicks = 0;
      dialog->open();
      Settle();
      ASSERT_TRUE(dialog->isVisible());
      {
        std::optional<KeptClicksTick> tick;
        std::optional<ExchangeScope> exchange;
        if (inTick) {
          tick.emplace();
          exchange.emplace();
        }
        row.close(dialog->windowHandle());
        Click(counts, Middle(counts));
        if (inTick) ExchangeWaiting();
      }
      if (inTick) {
        EXPECT_TRUE(dialog->isVisible()) << "the dialog closed during the tick";
        EXPECT_EQ(clicks, 0) << "the click ran during the tick";
      }
      RunKeptInput();
      EXPECT_FALSE(dialog->isVisible());
      EXPECT_EQ(clicks, 1);
    }
  }
}

// A tap of a touch screen during a tick's exchange runs once after the
// tick, as the same tap outside a tick does: on a button, which takes no
// touch, Qt makes a click of it; a control that takes touch gets the touch
// itself, its begin and its end, and nothing during the tick.
TEST_F(KeptPlatformInputTest, TapDuringATickRunsOnceAfterIt) {
  for (const bool inTick : {false, true}) {
    for (QWidget* target : {static_cast<QWidget*>(counts), static_cast<QWidget*>(pad)}) {
      SCOPED_TRACE(testing::Message() << (target == pad ? "control that takes touch" : "button")
                                      << (inTick ? ", in a tick" : ", outside a tick"));
      clicks = 0;
      pad->seen.clear();
      {
        std::optional<KeptClicksTick> tick;
        std::optional<ExchangeScope> exchange;
        if (inTick) {
          tick.emplace();
          exchange.emplace();
        }
        Tap(target, Middle(target));
        if (inTick) ExchangeWaiting();
      }
      if (inTick) {
        EXPECT_EQ(clicks, 0) << "the tap ran during the tick";
        EXPECT_TRUE(pad->seen.empty()) << "the touch reached the control during the tick";
      }
      RunKeptInput();
      EXPECT_EQ(clicks, target == counts ? 1 : 0);
      const std::vector<QEvent::Type> touches = {QEvent::TouchBegin, QEvent::TouchEnd};
      EXPECT_EQ(pad->seen, target == pad ? touches : std::vector<QEvent::Type>{});
    }
  }
}

// Text an input method commits during a tick after a click on the button
// that opens the dialog goes where keys go once the click has run: into the
// dialog's field, not into the main window's field that had the focus as
// the tick began; made in the click's exchange, and in the tick's next one.
// Also where the dialog never gets the focus (a window manager may withhold
// it): the text waits for it as keys do, and then goes to the dialog.
TEST_F(KeptPlatformInputTest, TextOfAnInputMethodAfterAKeptClickGoesToTheDialogItOpens) {
  struct Row {
    const char* what;
    bool nextExchange;
    bool focusWithheld;
  };
  const Row rows[] = {
      {"in the click's exchange", false, false},
      {"in the next exchange", true, false},
      {"the dialog without the focus", false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Begin();
    // The window system hands the focus back to the main window whenever
    // the dialog gets it.
    QMetaObject::Connection withhold;
    if (row.focusWithheld)
      withhold = QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, &window, [this](QWindow* to) {
        if (to && to == dialog->windowHandle())
          QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(
              window.windowHandle(), Qt::ActiveWindowFocusReason);
      });
    {
      KeptClicksTick tick;
      std::optional<ExchangeScope> exchange(std::in_place);
      Click(opens, Middle(opens));
      if (row.nextExchange) {
        ExchangeWaiting();
        exchange.reset();
        exchange.emplace();
      }
      CommitLater(&window, QStringLiteral("\u00e9"));
      ExchangeWaiting();
    }
    EXPECT_FALSE(dialog->isVisible()) << "the click ran during the tick";
    RunKeptInput();
    EXPECT_TRUE(dialog->isVisible());
    if (row.focusWithheld) {
      ASSERT_NE(QGuiApplication::focusWindow(), dialog->windowHandle()) << "the dialog got the focus";
    }
    EXPECT_EQ(dialogField->text(), QStringLiteral("\u00e9")) << dialogField->text().toStdString();
    EXPECT_EQ(field->text(), QString()) << field->text().toStdString();
    QObject::disconnect(withhold);
  }
}

// A key made while the input a tick kept has yet to run (right after the
// tick, for the main window, which has the window system's focus then)
// waits behind it: the kept click opens the dialog, the kept keys type into
// it, and then the new key comes, where keys go then.
TEST_F(KeptPlatformInputTest, KeyMadeBeforeTheKeptInputHasRunComesAfterIt) {
  struct Row {
    const char* what;
    int key;
    QString text;
    QString typed;    // in the dialog's field
    bool dialogOpen;  // at the end
  };
  const Row rows[] = {
      {"a letter", Qt::Key_C, QStringLiteral("c"), QStringLiteral("abc"), true},
      {"Escape", Qt::Key_Escape, QString(), QStringLiteral("ab"), false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Begin();
    {
      KeptClicksTick tick;
      ExchangeScope exchange;
      Click(opens, Middle(opens));
      Type(window.windowHandle(), QStringLiteral("ab"));
      ExchangeWaiting();
    }
    Key(window.windowHandle(), row.key, row.text);
    RunKeptInput();
    EXPECT_EQ(dialogField->text(), row.typed) << dialogField->text().toStdString();
    EXPECT_EQ(dialog->isVisible(), row.dialogOpen);
    EXPECT_EQ(field->text(), QString()) << field->text().toStdString();
  }
}

}  // namespace kept_platform_input_test_file
