#pragma once
// Symbol and unit per quantity index.
class clsSymbols {
 public:
  clsSymbols();
};
