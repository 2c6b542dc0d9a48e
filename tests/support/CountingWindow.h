#pragma once
// An exchange window that counts what a wait does with it.
#include "platform/ExchangeScope.h"

class CountingWindow : public ExchangeWindow {
 public:
  CountingWindow() { SetExchangeWindow(this); }
  ~CountingWindow() override { SetExchangeWindow(nullptr); }
  void ExchangeBegins() override { ++begins; }
  void ExchangeWaiting() override { ++waits; }
  void ExchangeEnds() override { ++ends; }
  int begins = 0, waits = 0, ends = 0;
};
