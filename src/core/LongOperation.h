#pragma once
// A long operation and the window: while a pass over the sets, an export or a
// printout runs, the window keeps repainting and following its size, the
// timers of other windows keep running, and the user's input is dropped (the
// control that ends the running operation excepted). The main menus are
// locked meanwhile; a lock that was already there (a modal page, a run) is
// left as it was. The instrument pages start no tick meanwhile.
//
// The window side is the one of the instrument exchanges
// (platform/ExchangeScope.h): without an attached window nothing but the menu
// lock happens.
#include "platform/ExchangeScope.h"

class QuietWindow {
 public:
  QuietWindow();
  ~QuietWindow();
  QuietWindow(const QuietWindow&) = delete;
  QuietWindow& operator=(const QuietWindow&) = delete;
  // Lets the pending window events run, at most every 20 ms (the check is a
  // read of the clock), so that the operation spends its time on its work.
  // Call it as often as convenient, at least every few milliseconds.
  static void Breathe();
  // A turn at once (see LongOperationTurnNow).
  static void BreatheNow();

 private:
  bool lock_;
  LongOperationMark operation_;
  ExchangeScope input_;
};
