#pragma once
// How the print devices measure text: the font of a PrintFont at a fixed
// high resolution, converted to mm. The recording device and the real
// devices measure through this, so a report lays out the same on both.
#include <QFont>
#include <QString>

#include "platform/PrintDevice.h"

// Millimetres per inch.
inline constexpr double MmPerInch = 25.4;

// The Qt font for a print font, sized in points.
QFont MakePrintQFont(const PrintFont& font);

// Width of the text in the font, in mm.
double PrintTextWidthMm(const PrintFont& font, const QString& text);

// Height of one line of the font (ascent, descent and leading), in mm.
double PrintLineHeightMm(const PrintFont& font);

// Distance from the top of a line of the font to its baseline, in mm.
double PrintAscentMm(const PrintFont& font);
