#pragma once
// The user's input through the X server of a virtual display, as a user's
// session makes it (tests run under tests/support/TestsUnderX.sh): xdotool
// sends keys and clicks to the window that has the focus, and the program
// reads them from the window system as it reads a user's.
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QString>
#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace x_input {

inline bool UnderX() { return QGuiApplication::platformName() == QStringLiteral("xcb"); }

// Runs xdotool with args and waits for it; true when it ended with code 0.
// It is spawned, not forked: a copy of this large process would take long,
// and the caller may be a thread beside the window.
inline bool RunXdotool(std::vector<const char*> args) {
  args.insert(args.begin(), "xdotool");
  args.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, const_cast<char* const*>(args.data()), environ) != 0)
    return false;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Everything the user did so far reaches the program: the window system's
// pending input included, whatever the event loop last held back.
inline void TakeAllInput() {
  QGuiApplication::sync();
  for (int i = 0; i < 3; ++i) {
    if (QAbstractEventDispatcher* d = QCoreApplication::eventDispatcher()) d->wakeUp();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
}

}  // namespace x_input
