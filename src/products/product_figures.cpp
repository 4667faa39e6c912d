/*
 * Turns stored product values into the text of the product window's cells, and typed figures back
 * into values to store. The overloads without a locale pass Price_Locale to the full ones.
 * Loss_Text and Stored_Loss apply the same conversion, and Rule_Sale_Price and
 * Markup_For_Sale_Price undo each other, so a change to one of a pair has to be made to the other.
 */
#include "products/product_figures.h"

#include "pricing/price_correction_figures.h"
#include "model/value_reader.h"
#include "settings/settings_store.h"

#include <QDate>
#include <QLocale>

#include <cmath>

namespace {

constexpr int Section_Calc = 15;

}

QString Figure_Text(const QVariant& stored) { return Figure_Text(stored, Price_Locale()); }

QString Figure_Text(const QVariant& stored, const QLocale& locale)
{
    if (stored.isNull())
        return {};
    const std::optional<double> number = Number_Or_None(stored);
    return number ? Price_Text(*number, locale) : stored.toString();
}

QString Stored_Text(const QVariant& stored) { return Stored_Text(stored, Price_Locale()); }

QString Stored_Text(const QVariant& stored, const QLocale& locale)
{
    if (stored.isNull())
        return {};
    if (stored.typeId() == QMetaType::QString) {
        const QString text = stored.toString();
        // Most dates are stored as they are shown.
        const auto digit = [&text](int i) { return text.at(i) >= u'0' && text.at(i) <= u'9'; };
        // The length is tested first, which keeps the indexes below within the text. Only the
        // shape counts: "05.03.2024" is returned without being parsed.
        if (text.size() == 10 && text.at(2) == u'.' && text.at(5) == u'.' && digit(0) && digit(1) && digit(3) && digit(4)
            && digit(6) && digit(7) && digit(8) && digit(9))
            return text;
        const std::optional<QDate> date = Date_Or_None(stored);
        return date ? date->toString(QStringLiteral("dd.MM.yyyy")) : text;
    }
    const std::optional<double> number = Number_Or_None(stored);
    return number ? locale.toString(*number, 'f', QLocale::FloatingPointShortest) : stored.toString();
}

Loss_Mode Loss_Display_Mode()
{
    // The comparison is exact and case-sensitive, so a stored "true" gives Gross_Mass.
    return Reg_Get(Section_Calc, QStringLiteral("boolProcUseInBase"), QStringLiteral("True")) == QLatin1String("True")
               ? Loss_Mode::Retention
               : Loss_Mode::Gross_Mass;
}

QString Loss_Header(Loss_Mode mode)
{
    return mode == Loss_Mode::Retention ? QStringLiteral("Сохранность") : QStringLiteral("Выход, г");
}

QString Loss_Text(const QVariant& stored, Loss_Mode mode) { return Loss_Text(stored, mode, Price_Locale()); }

QString Loss_Text(const QVariant& stored, Loss_Mode mode, const QLocale& locale)
{
    if (mode == Loss_Mode::Retention)
        return Figure_Text(stored, locale);
    const std::optional<double> number = Number_Or_None(stored);
    if (!number)
        return stored.isNull() ? QString() : stored.toString();
    // Zero is caught before the division below, where a retention of 80 gives 100 / 80 × 100 = 125
    // g.
    if (*number == 0)
        return {};
    return Price_Text(100 / *number * 100, locale);
}

double Stored_Loss(double typed, Loss_Mode mode) { return mode == Loss_Mode::Retention ? typed : 100 / typed * 100; }

double Rule_Sale_Price(double purchase_price, const QVariant& markup)
{
    const std::optional<double> nac = Number_Or_None(markup);
    // A price of 120 with a markup of 25 gives 120 × 125 / 100 = 150.
    return nac ? purchase_price * (*nac + 100) / 100 : purchase_price;
}

double Markup_For_Sale_Price(double typed, double purchase_price)
{
    const double markup = (typed - purchase_price) / purchase_price * 100;
    // The trip through text drops binary noise in the last digits: 10.000000000000002 becomes 10.
    return QString::number(markup, 'g', 15).toDouble();
}
