// Keys typed into a field while a commit's call to the disk runs beside the
// window: a call that returns within 20 ms of the program's clock changes
// nothing, and the keys arrive once the commit is done; one that runs
// longer is an operation of its own, and the keys typed meanwhile go as
// during any other operation.
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <thread>
#include <gtest/gtest.h>

#include "platform/Database.h"
#include "platform/DiskWaits.h"
#include "platform/ExchangeScope.h"
#include "platform/ui/ExchangeInputFilter.h"
#include "support/SteppingClock.h"

// This file's names, kept apart from those of the other test files.
namespace disk_call_input_test_file {

namespace {

void Settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// The window's looks at the call while it runs (on the window's thread).
std::atomic<int> looks{0};
std::atomic<int> callsHeld{0}, callsThatHeldTheWindow{0};

// The first call beside the window returns only once the window has looked
// at it four times (10 s at most, then the test fails): the keys are typed
// at the first look.
void HoldForLooks(DiskCallKind, int) {
  if (callsHeld++ > 0) return;
  const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (looks < 4) {
    if (std::chrono::steady_clock::now() > guard) {
      ++callsThatHeldTheWindow;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

struct Look {
  SteppingClock* clock = nullptr;
  std::chrono::nanoseconds perLook{0};
  QLineEdit* field = nullptr;
  bool typed = false, operation = false, waitCursor = false;
};
Look* theLook = nullptr;

// At each look of the window while the call runs: the program's clock
// moves on by the case's time, and at the first one the user types "ab".
void LookAtTheCall() {
  Look& l = *theLook;
  if (!DiskCallPending()) return;
  ++looks;
  l.clock->Advance(l.perLook);
  l.operation = l.operation || ExchangeRunning() || LongOperationRunning();
  l.waitCursor = l.waitCursor || QGuiApplication::overrideCursor() != nullptr;
  if (l.typed) return;
  l.typed = true;
  for (const char* key : {"a", "b"}) {
    const int code = Qt::Key_A + (key[0] - 'a');
    QCoreApplication::postEvent(l.field, new QKeyEvent(QEvent::KeyPress, code, Qt::NoModifier, QString::fromLatin1(key)));
    QCoreApplication::postEvent(l.field, new QKeyEvent(QEvent::KeyRelease, code, Qt::NoModifier, QString::fromLatin1(key)));
  }
}

}  // namespace

// The program's window with a field in it; a one-row commit whose first
// flush runs while the user types two keys. On a clock that hardly moves
// the call is a short one: no operation, no wait cursor, and both keys
// reach the field after the commit. When each look of the window finds
// 10 ms more gone, the wait becomes an operation of its own after 20 ms,
// with the wait cursor, and the keys typed into it are dropped as during
// any operation.
TEST(DiskCallInputTest, KeysTypedDuringAShortCallArriveAndDuringALongOneAreDropped) {
  struct Case {
    const char* name;
    std::chrono::nanoseconds perLook;
    bool operation;
    QString text;
  };
  const Case cases[] = {
      {"a call under 20 ms", std::chrono::nanoseconds(0), false, QStringLiteral("ab")},
      {"a call that runs long", std::chrono::milliseconds(10), true, QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir tmp;
    const QString file = tmp.filePath(QStringLiteral("t.MDB"));
    auto d = db::Database::create(file);
    ASSERT_TRUE(d && d->execute(QStringLiteral("CREATE TABLE V (\"Set\" INTEGER PRIMARY KEY)")));

    QWidget window;
    auto* box = new QVBoxLayout(&window);
    auto* field = new QLineEdit(&window);
    box->addWidget(field);
    window.show();
    window.activateWindow();
    field->setFocus();
    Settle();
    AttachExchangeWindow(&window);

    SteppingClock clock(std::chrono::microseconds(1));
    Look look;
    look.clock = &clock;
    look.perLook = c.perLook;
    look.field = field;
    theLook = &look;
    looks = callsHeld = callsThatHeldTheWindow = 0;
    SetEngineWorkObserverForTests(&LookAtTheCall);
    SetDiskCallObserverForTests(&HoldForLooks);
    const bool stored = d->execute(QStringLiteral("INSERT INTO V VALUES (1)"));
    SetDiskCallObserverForTests(nullptr);
    SetEngineWorkObserverForTests(nullptr);
    theLook = nullptr;
    ASSERT_TRUE(stored) << d->errorText().toStdString();
    EXPECT_EQ(callsThatHeldTheWindow, 0);
    ASSERT_TRUE(look.typed) << "the window never looked at the call";
    EXPECT_EQ(look.operation, c.operation);
    EXPECT_EQ(look.waitCursor, c.operation);
    EXPECT_FALSE(ExchangeRunning());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    Settle();
    EXPECT_EQ(field->text(), c.text);
  }
}

}  // namespace disk_call_input_test_file
