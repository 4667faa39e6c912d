/*
 * Converts between cost, markup and price, and between a price and its text. The two formulas undo
 * each other: cost 80 with markup 25 gives 100, and price 100 on cost 80 gives back 25. Typed text
 * passes through the sign test before the number rules see it.
 */
#include "pricing/price_correction_figures.h"

#include "model/number_rules.h"

#include <QLocale>

#include <cmath>

double Current_Price(double cost, double markup) { return (markup + 100) * cost / 100; }

double Markup_For_Price(double price, double cost) { return price / cost * 100 - 100; }

std::optional<double> Read_Price_Answer(const QString& text)
{
    const QString t = text.trimmed();
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QChar(0x2212)) || t.startsWith(QLatin1Char('+')))
        return std::nullopt;
    return Written_Number(t);
}

clsPrice_Answer Check_Price_Answer(const QString& text)
{
    const QString t = text.trimmed();
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QChar(0x2212))) {
        // Only one minus is cut off, and Read_Price_Answer refuses a further sign, so "--5" ends
        // as Not_A_Number while "-5" is Negative.
        const std::optional<double> magnitude = Read_Price_Answer(t.mid(1));
        // "-0" is no price either, but not a negative one.
        if (magnitude)
            return {std::nullopt, *magnitude == 0 ? Price_Refusal::Zero : Price_Refusal::Negative};
        return {};
    }
    const std::optional<double> price = Read_Price_Answer(t);
    if (!price)
        return {};
    if (*price == 0)
        return {std::nullopt, Price_Refusal::Zero};
    // The limit itself is accepted: 1000000 passes.
    if (*price > Max_Dish_Price)
        return {std::nullopt, Price_Refusal::Too_High};
    return {price, Price_Refusal::None};
}

QLocale Price_Locale()
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

QString Price_Text(double price) { return Price_Text(price, Price_Locale()); }

QString Price_Text(double price, const QLocale& price_locale)
{
    // A price that rounds to zero is shown without a sign.
    return price_locale.toString(std::fabs(price) < 0.005 ? 0.0 : price, 'f', 2);
}
