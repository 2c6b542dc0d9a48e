#pragma once
// Symbol and unit of every quantity (QuantityIndex 0..49). They are program
// constants, the same under every language file.
#include <QString>
#include <cstdint>

#include "core/ProgramState.h"

class clsSymbols {
 public:
  clsSymbols();
  ~clsSymbols();

  // All three throw std::out_of_range for an index outside 0..49.
  QString Symbol(int16_t index) const;
  QString Unit(int16_t index) const;  // possibly empty
  // "U [V]"; the symbol alone when the unit is empty ("cosphi").
  QString SymbolWithUnit(int16_t index) const;

 private:
  QString symbol_[QuantityCount];
  QString unit_[QuantityCount];
};
