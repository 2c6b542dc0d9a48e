#pragma once
// Commands of the family core that every ISKRA name shares (internal to the
// ISKRA drivers).
#include <cstdint>

void IskraIdentify();                                      // command 2
void IskraConfigure(uint16_t wiringCode, int failureText);  // command 3
void IskraReadTransformers();                              // command 7
void IskraWriteTransformers();                             // command 8
void IskraResetCounters();                                 // command 9
void IskraReadDeviceId();                                  // command 10
