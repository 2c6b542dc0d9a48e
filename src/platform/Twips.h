#pragma once
// Twips: 1440 per logical inch, 15 per pixel at 96 dots per inch. Control
// sizes of the program's forms are reckoned in twips; widgets work in pixels.

// Twips per pixel in x and in y, as the display reports them.
double TwipsPerPixelX();
double TwipsPerPixelY();

// Pixels from twips (rounded to the nearest pixel) and back.
int TwipsToPixelsX(double twips);
int TwipsToPixelsY(double twips);
double PixelsToTwipsX(double pixels);
double PixelsToTwipsY(double pixels);

// Fixes the twips per pixel (tests); 0 restores the display's value.
void SetTwipsPerPixelForTests(double tpp);
