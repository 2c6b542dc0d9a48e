#pragma once
// The printer of a report job: the device and the state the report's
// primitives chain their output through (current position, font, text
// colour, pen width), as the printed page model keeps them between calls.
// All positions and lengths are in mm.
#include <cstdint>

#include "platform/PrintDevice.h"

struct ReportPrinter {
  explicit ReportPrinter(PrintDevice& device) : dev(device) {}

  PrintDevice& dev;
  double CurrentX = 0;
  double CurrentY = 0;
  int32_t ForeColor = 0;
  // Pen width of lines and outlines in mm (0.25 mm from every page start).
  double DrawWidth = 0.25;
  // Box fill as the last box left it.
  bool FillSolid = false;
  int32_t FillColor = 0;
};
