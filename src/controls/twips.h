#pragma once

// Sizes and positions of windows and columns are kept in twips (1/1440 inch). These convert
// them to and from the pixels of the screen, at the logical resolution of the primary screen
// (96 dots per inch when there is none). Results are rounded to the nearest whole unit.

inline constexpr int Twips_Per_Inch = 1440;

// The logical dots per inch used by the conversions below.
double Screen_Dpi();

int Twips_To_Pixels(int twips);
int Pixels_To_Twips(int pixels);

// The same at a given resolution (dots per inch, above 0).
int Twips_To_Pixels(int twips, double dpi);
int Pixels_To_Twips(int pixels, double dpi);
