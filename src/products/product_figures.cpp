#include "products/product_figures.h"

#include "model/error.h"
#include "pricing/price_correction_figures.h"
#include "model/value_reader.h"
#include "settings/settings_store.h"

#include <QDate>
#include <QLocale>

#include <cmath>

namespace {

constexpr int Section_Calc = 15;

std::optional<double> Stored_Number(const QVariant& stored)
{
    try {
        return Read_Number(stored);
    } catch (const clsError&) {
        return std::nullopt;
    }
}

}

QString Figure_Text(const QVariant& stored)
{
    if (stored.isNull())
        return {};
    const std::optional<double> number = Stored_Number(stored);
    return number ? Price_Text(*number) : stored.toString();
}

QString Stored_Text(const QVariant& stored)
{
    if (stored.isNull())
        return {};
    if (stored.typeId() == QMetaType::QString) {
        try {
            if (const std::optional<QDate> date = Read_Date(stored))
                return date->toString(QStringLiteral("dd.MM.yyyy"));
        } catch (const clsError&) {
        }
        return stored.toString();
    }
    const std::optional<double> number = Stored_Number(stored);
    return number ? Price_Locale().toString(*number, 'f', QLocale::FloatingPointShortest) : stored.toString();
}

std::optional<double> Typed_Number(const QString& text) { return Read_Number(text); }

Loss_Mode Loss_Display_Mode()
{
    return Reg_Get(Section_Calc, QStringLiteral("boolProcUseInBase"), QStringLiteral("True")) == QLatin1String("True")
               ? Loss_Mode::Retention
               : Loss_Mode::Gross_Mass;
}

QString Loss_Header(Loss_Mode mode)
{
    return mode == Loss_Mode::Retention ? QStringLiteral("Сохранность") : QStringLiteral("Выход, г");
}

QString Loss_Text(const QVariant& stored, Loss_Mode mode)
{
    if (mode == Loss_Mode::Retention)
        return Figure_Text(stored);
    const std::optional<double> number = Stored_Number(stored);
    if (!number)
        return stored.isNull() ? QString() : stored.toString();
    if (*number == 0)
        return {};
    return Price_Text(100 / *number * 100);
}

double Stored_Loss(double typed, Loss_Mode mode) { return mode == Loss_Mode::Retention ? typed : 100 / typed * 100; }

double Rule_Sale_Price(double purchase_price, const QVariant& markup)
{
    const std::optional<double> nac = Stored_Number(markup);
    return nac ? purchase_price * (*nac + 100) / 100 : purchase_price;
}

double Markup_For_Sale_Price(double typed, double purchase_price)
{
    const double markup = (typed - purchase_price) / purchase_price * 100;
    return QString::number(markup, 'g', 15).toDouble();
}
