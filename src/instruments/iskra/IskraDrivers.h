#pragma once
// The drivers of the nine ISKRA MI71XX instrument+wiring names.
// DevIskra_1b is the family's core: the other names use its commands 2, 7,
// 8, 9 and 10.
#include <QByteArray>
#include <cstdint>

#include "instruments/DeviceCommands.h"

void DevIskra_1b(DeviceCommand code);
void DevIskra_3u(DeviceCommand code);
void DevIskra_4u(DeviceCommand code);
void DevIskra_3b(DeviceCommand code);
void DevIskra_4b(DeviceCommand code);
void DevIskra_1bRec(DeviceCommand code);
void DevIskra_4uRecLN(DeviceCommand code);
void DevIskra_4uRecLL(DeviceCommand code);
void DevIskra_VoltageOnly(DeviceCommand code);

// One "M" request for value register reg, the answer read by value kind. A
// wrong answer (another address, the request echoed, no number) gives 0 and
// marks the sample "EEEE"; an overflowing value ends the command with the
// overflow text.
double IskraReadValue(int16_t reg, int16_t kind);

// Request (check bytes appended here), 0.15 s wait, everything received.
QByteArray IskraModbusExchange(const QByteArray& requestBody);
