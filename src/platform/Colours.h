#pragma once
// Colour numbers (red in the lowest byte, then green, then blue) as QColor,
// for the widgets. The numbers themselves stay integers everywhere else.
#include <QColor>
#include <cstdint>

inline QColor ColourFromNumber(int32_t colour) {
  const auto c = static_cast<uint32_t>(colour);
  return QColor(static_cast<int>(c & 0xFFu), static_cast<int>((c >> 8) & 0xFFu),
                static_cast<int>((c >> 16) & 0xFFu));
}

inline int32_t NumberFromColour(const QColor& colour) {
  return static_cast<int32_t>(colour.red() + 256 * colour.green() + 65536 * colour.blue());
}
