/*
 * Converts between twips and pixels using the primary screen's vertical logical resolution, with a
 * fixed default when there is no application object, screen or positive value.
 */
#include "controls/twips.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace {
constexpr double Default_Dpi = 96.0;
}

double Screen_Dpi()
{
    if (QGuiApplication::instance()) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const double dpi = screen->logicalDotsPerInchY();
            if (dpi > 0)
                return dpi;
        }
    }
    return Default_Dpi;
}

int Twips_To_Pixels(int twips, double dpi)
{
    // At 96 dpi, 100 twips make 6.67, so 7 pixels; converting back gives 105.
    return int(std::lround(twips * dpi / Twips_Per_Inch));
}

int Pixels_To_Twips(int pixels, double dpi)
{
    return int(std::lround(pixels * Twips_Per_Inch / dpi));
}

int Twips_To_Pixels(int twips) { return Twips_To_Pixels(twips, Screen_Dpi()); }

int Pixels_To_Twips(int pixels) { return Pixels_To_Twips(pixels, Screen_Dpi()); }
