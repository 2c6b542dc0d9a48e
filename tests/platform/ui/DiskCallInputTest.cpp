// Keys typed into a field while a small commit's call to the disk runs
// beside the window: the window takes no turn during the call, however long
// the disk takes, so nothing of the keys runs meanwhile and nothing of them
// is dropped; they reach the field once the commit has returned, in their
// order, as if the program had simply waited for the disk.
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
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

// This file's names, kept apart from those of the other test files.
namespace disk_call_input_test_file {

namespace {

void Settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

std::atomic<int> callsHeld{0};
std::chrono::milliseconds holdFor{0};
QPointer<QLineEdit> theField;

// The first call beside the window: the user types "ab" into the field (the
// keys queued for the window as the window system queues them), then the
// disk takes the case's time.
void TypeDuringTheCall(DiskCallKind, int) {
  if (callsHeld++ > 0) return;
  for (const char* key : {"a", "b"}) {
    const int code = Qt::Key_A + (key[0] - 'a');
    QCoreApplication::postEvent(theField, new QKeyEvent(QEvent::KeyPress, code, Qt::NoModifier, QString::fromLatin1(key)));
    QCoreApplication::postEvent(theField, new QKeyEvent(QEvent::KeyRelease, code, Qt::NoModifier, QString::fromLatin1(key)));
  }
  std::this_thread::sleep_for(holdFor);
}

// Notes the keys that reach the field while a call is pending, and whether
// a wait of the window (its turns, its wait cursor) was under way then.
struct KeysSeen : QObject {
  int duringTheCall = 0;
  bool waitSeen = false;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::KeyPress) duringTheCall += DiskCallPending();
    waitSeen = waitSeen || ExchangeRunning() || LongOperationRunning() ||
               QGuiApplication::overrideCursor() != nullptr;
    return false;
  }
};

}  // namespace

// The program's window with a field in it; a one-row commit whose first
// flush runs while the user types two keys. Whether the disk answers at once
// or only after a long while, no wait of the window begins (no turn, no wait
// cursor), no key reaches the field during the call, and both keys reach it
// after the commit.
TEST(DiskCallInputTest, KeysTypedDuringACallArriveAfterItWhateverItsLength) {
  struct Case {
    const char* name;
    std::chrono::milliseconds hold;
  };
  const Case cases[] = {
      {"a disk that answers at once", std::chrono::milliseconds(0)},
      {"a disk that takes long", std::chrono::milliseconds(200)},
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
    KeysSeen seen;
    field->installEventFilter(&seen);

    theField = field;
    holdFor = c.hold;
    callsHeld = 0;
    SetDiskCallObserverForTests(&TypeDuringTheCall);
    const bool stored = d->execute(QStringLiteral("INSERT INTO V VALUES (1)"));
    SetDiskCallObserverForTests(nullptr);
    ASSERT_TRUE(stored) << d->errorText().toStdString();
    ASSERT_GT(callsHeld, 0) << "no call ran beside the window";
    EXPECT_EQ(field->text(), QString()) << "keys ran during the commit";
    Settle();
    EXPECT_EQ(field->text(), QStringLiteral("ab"));
    EXPECT_EQ(seen.duringTheCall, 0);
    EXPECT_FALSE(seen.waitSeen);
    EXPECT_FALSE(ExchangeRunning());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  }
}

}  // namespace disk_call_input_test_file
