#pragma once
// The status lamps of the instrument pages: a lamp is a small filled label
// whose fill colour is a colour number (system colours such as 0x8000000F,
// the button face, included). The number itself is kept on the widget as the
// property "FillColor".
#include <cstdint>

class QLabel;
class QObject;

void SetLampColour(QLabel* lamp, int32_t colour);
// The colour number last set, or -1 when none was.
int32_t LampColour(const QLabel* lamp);

// Connects the page signals (core/PageSignals.h) to the pages of the main
// window for as long as context lives.
void ConnectPageSignals(QObject* context);
