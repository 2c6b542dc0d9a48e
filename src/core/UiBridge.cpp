#include "core/UiBridge.h"

namespace {
UiBridge& noOp() {
  static UiBridge b;
  return b;
}
UiBridge*& current() {
  static UiBridge* b = nullptr;
  return b;
}
}  // namespace

UiBridge& Ui() { return current() ? *current() : noOp(); }
void SetUiBridge(UiBridge* bridge) { current() = bridge; }
