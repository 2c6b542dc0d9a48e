#include "platform/ProgramClock.h"

#include <algorithm>

namespace {

// The system's monotonic clock, from its first read on.
class SystemClock final : public ProgramClock {
 public:
  std::chrono::nanoseconds Now() override { return std::chrono::steady_clock::now() - start_; }

 private:
  const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

struct ClockState {
  ProgramClock* replaced = nullptr;  // the clock of a test; nullptr: the system's
  std::chrono::nanoseconds offset{0};  // added to the clock's own time
  std::chrono::nanoseconds last{0};    // the program's time read last
  bool rebase = false;                 // the next read goes on from last
};

ClockState& ClockStateNow() {
  static ClockState s;
  return s;
}

ProgramClock& SystemClockInstance() {
  static SystemClock clock;
  return clock;
}

}  // namespace

std::chrono::nanoseconds ProgramClockNow() {
  ClockState& s = ClockStateNow();
  ProgramClock& clock = s.replaced ? *s.replaced : SystemClockInstance();
  const std::chrono::nanoseconds own = clock.Now();
  if (s.rebase) {
    s.offset = s.last - own;
    s.rebase = false;
  }
  s.last = std::max(s.last, own + s.offset);
  return s.last;
}

void SetProgramClockForTests(ProgramClock* clock) {
  ClockState& s = ClockStateNow();
  s.replaced = clock;
  s.rebase = true;
}
