#pragma once
// A clock for the program (platform/ProgramClock.h) that a test drives: it
// moves on by a fixed step each time the program reads it, and by what the
// test adds for work it simulates (a printer writing out a page). Time on it
// passes only through the program's own reads: a wait of the program ends
// after its length in steps, and what happened meanwhile is checked on this
// time, exactly, whatever the build and whatever else the machine does. It is
// the program's clock for its life.
#include <chrono>
#include <stdexcept>

#include "platform/ProgramClock.h"

class SteppingClock final : public ProgramClock {
 public:
  explicit SteppingClock(std::chrono::nanoseconds step) : step_(step) {
    // A step of zero would never let a wait end.
    if (step_ <= std::chrono::nanoseconds::zero()) throw std::invalid_argument("step must be positive");
    SetProgramClockForTests(this);
  }
  ~SteppingClock() override { SetProgramClockForTests(nullptr); }
  SteppingClock(const SteppingClock&) = delete;
  SteppingClock& operator=(const SteppingClock&) = delete;

  // A read of the program: one step on.
  std::chrono::nanoseconds Now() override {
    ++reads_;
    time_ += step_;
    return time_;
  }
  // The time the program read last (moved on by Advance); looking moves
  // nothing.
  std::chrono::nanoseconds Time() const { return time_; }
  std::chrono::nanoseconds Step() const { return step_; }
  long long Reads() const { return reads_; }
  // Work the test simulates takes this long.
  void Advance(std::chrono::nanoseconds d) { time_ += d; }

 private:
  std::chrono::nanoseconds step_;
  std::chrono::nanoseconds time_{0};
  long long reads_ = 0;
};
