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
#include <functional>
#include <string>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

#include "support/RunEvents.h"

extern char** environ;

namespace x_input {

inline bool UnderX() { return QGuiApplication::platformName() == QStringLiteral("xcb"); }

// A window manager runs on the X server (TestsUnderX.sh with KORVELTA_WM
// set): it frames the windows, maps them in its own time and hands the
// keyboard's focus on by its rules.
inline bool UnderWindowManager() { return UnderX() && !qEnvironmentVariableIsEmpty("KORVELTA_WM"); }

// The xdotool words that give the window the keyboard and wait until it has
// it. Under a window manager they ask the manager (as a task bar does), which
// also waits until it has mapped a window that has only just been shown;
// without one they set the X server's focus.
inline std::vector<std::string> FocusWords(qulonglong window) {
  return {UnderWindowManager() ? "windowactivate" : "windowfocus", "--sync", std::to_string(window)};
}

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

// What the window system holds for the program is taken and handled: a round
// trip to the X server, then a few passes of the event loop. It is no promise
// that input xdotool sent has been handled: on a busy machine the X server,
// the thread that reads the program's connection and the window's thread
// each wait for their turn. A test that sent input waits for its effect with
// TakeInputUntil; this alone serves where nothing more is to come.
inline void TakeAllInput() {
  QGuiApplication::sync();
  for (int i = 0; i < 3; ++i) {
    if (QAbstractEventDispatcher* d = QCoreApplication::eventDispatcher()) d->wakeUp();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
}

// Takes the window system's input and runs the event loop until done()
// holds: what was sent has arrived and been handled (the text in the field,
// the click's effect, the window at its size). False when a minute passed
// first (RunEventsUntil's cap).
inline bool TakeInputUntil(const std::function<bool()>& done) {
  return RunEventsUntil([&] {
    TakeAllInput();
    return done();
  });
}

}  // namespace x_input
