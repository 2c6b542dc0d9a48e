/*
 * Converts between twips and pixels through one function that divides 1440 by the screen's logical
 * dots per inch, so a test override reaches all conversions in both directions.
 */
#include "platform/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace {
double& overrideTpp() {
  static double v = 0;
  return v;
}

double screenTpp(bool x) {
  if (overrideTpp() > 0) return overrideTpp();
  // Without a QGuiApplication there is no screen to ask: 96 dots per inch are assumed, giving 1440
  // / 96 = 15 twips per pixel.
  const QScreen* s = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                         ? QGuiApplication::primaryScreen()
                         : nullptr;
  const double dpi = s ? (x ? s->logicalDotsPerInchX() : s->logicalDotsPerInchY()) : 96.0;
  return dpi > 0 ? 1440.0 / dpi : 15.0;
}
}  // namespace

double TwipsPerPixelX() { return screenTpp(true); }
double TwipsPerPixelY() { return screenTpp(false); }
int TwipsToPixelsX(double twips) { return static_cast<int>(std::lround(twips / TwipsPerPixelX())); }
int TwipsToPixelsY(double twips) { return static_cast<int>(std::lround(twips / TwipsPerPixelY())); }
double PixelsToTwipsX(double pixels) { return pixels * TwipsPerPixelX(); }
double PixelsToTwipsY(double pixels) { return pixels * TwipsPerPixelY(); }
void SetTwipsPerPixelForTests(double tpp) { overrideTpp() = tpp; }
