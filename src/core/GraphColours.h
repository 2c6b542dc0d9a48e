#pragma once
// Graph colour of every quantity (QuantityIndex 0..49), changeable by the user
// and stored per user in section "GraphColours" (key = index, value = colour
// number). Colour numbers keep the layout red + 256*green + 65536*blue.
#include <QString>
#include <cstdint>

#include "core/ProgramState.h"

class clsGraphColours {
 public:
  // Default colours, then the stored ones.
  clsGraphColours();
  ~clsGraphColours();

  // Both throw std::out_of_range for an index outside 0..49 (and then change
  // nothing).
  int32_t colour(int16_t index) const;
  // Stores the colour and writes it to the settings store at once.
  void setColour(int16_t index, int32_t colour);

  // The built-in colour of a quantity (0 for those without a colour of their own).
  static int32_t DefaultColour(int16_t index);

 private:
  QString appName_;
  int32_t colours_[QuantityCount] = {};
};
