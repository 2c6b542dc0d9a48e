#pragma once
// The program's own clock: the instrument waits measure their length on it,
// and a long operation spaces the window's turns by it. It is monotonic (the
// wall clock only gives stored time stamps) and never goes back, also when
// another clock is put in place.
//
// Tests put a clock of their own in place, which moves only as the test
// drives it, so that what the program did is checked on time the test
// knows rather than on how fast the machine happened to be. Every loop that
// waits for a time reads the clock on each round: a clock that moves on with
// each read lets every wait end.
#include <chrono>

class ProgramClock {
 public:
  virtual ~ProgramClock() = default;
  // The time since an arbitrary start.
  virtual std::chrono::nanoseconds Now() = 0;
};

// The time on the program's clock.
std::chrono::nanoseconds ProgramClockNow();

// Puts another clock in place (tests); nullptr restores the system's
// monotonic clock. The program's time goes on from where it was: the first
// read of the new clock gives the time read last, later reads add what the
// new clock moved on since.
void SetProgramClockForTests(ProgramClock* clock);
