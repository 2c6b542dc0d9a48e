#include "evaluation/GraphScales.h"

bool HasGraphValue(int) { return false; }
std::optional<double> GraphValue(const SetRecord&, int) { return std::nullopt; }
double NiceAxisMaximum(uint8_t, int32_t) { return 1; }
void ComputeGraphScales() {}
