/*
 * Defines the print selection functions with empty bodies or fixed results.
 */
#include "evaluation/PrintSelection.h"

void NormalisePrintRange() {}
int32_t TypedSetNumber(const QString&, int32_t) { return 1; }
void ApplyTypedSet(int, const QString&) {}
void SelectAllPrintSets() {}
QString PrintButtonToolTip() { return {}; }
