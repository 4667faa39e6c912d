/*
 * Turns masses, codes and outputs into text and back: both the stored and the shown form of a mass
 * come from one formatter and differ only in the decimal separator, while reading is left to the
 * value reader.
 */
#include "recipes/dish.h"

#include "model/value_reader.h"

#include <QLocale>

#include <charconv>
#include <cmath>

namespace {

// The mass to six decimals, in its shortest fixed form: binary noise of a computed mass
// (0.30000000000000004) is not written, the digits typed are.
QString Fixed_Without_Trailing_Zeros(double mass)
{
    double rounded = std::round(mass * 1e6) / 1e6;
    // The multiplication above can overflow for a huge mass; it is then written unrounded.
    if (!std::isfinite(rounded))
        rounded = mass;
    // Also catches negative zero, which would print as "-0": a mass of -0.0000001 rounds to it.
    if (rounded == 0)
        return QStringLiteral("0");
    char buffer[400];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed);
    if (error != std::errc())
        return QString::number(mass, 'g', 15);
    return QString::fromLatin1(buffer, end - buffer);
}

}

QString Stored_Mass(double mass) { return Fixed_Without_Trailing_Zeros(mass); }

QString Shown_Mass(double mass)
{
    QString text = Fixed_Without_Trailing_Zeros(mass);
    return text.replace(u'.', QLocale().decimalPoint());
}

std::optional<double> Mass_Of_Text(const QString& text)
{
    return Is_No_Value(text) ? std::nullopt : Mass_Or_None(text);
}

std::optional<long long> Code_Of_Text(const QString& text) { return Code_Or_None(text); }

QString Shown_Stored_Mass(const QString& stored)
{
    const std::optional<double> mass = Mass_Of_Text(stored);
    return mass ? Shown_Mass(*mass) : stored;
}

std::optional<double> Read_Output(const QString& text) { return Output_Or_None(text); }
