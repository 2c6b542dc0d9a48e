#pragma once
// Program-wide variables of the report printing.
#include <cstdint>

struct PrintingVars {
  // Number of the page last begun in the running print job; 0 before its
  // first page.
  int16_t PageCounter = 0;
};
