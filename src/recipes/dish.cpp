#include "recipes/dish.h"

#include "model/error.h"
#include "model/value_reader.h"

#include <QLocale>
#include <QRegularExpression>
#include <QVariant>

#include <cmath>

namespace {

constexpr int Mass_Decimals = 6;

QString Fixed_Without_Trailing_Zeros(double mass)
{
    QString text = QString::number(mass, 'f', Mass_Decimals);
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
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
    if (text.trimmed().isEmpty())
        return std::nullopt;
    try {
        return Read_Mass(QVariant(text));
    } catch (const clsError&) {
        return std::nullopt;
    }
}

std::optional<long long> Code_Of_Text(const QString& text)
{
    try {
        return Read_Code(QVariant(text));
    } catch (const clsError&) {
        return std::nullopt;
    }
}

QString Shown_Stored_Mass(const QString& stored)
{
    const std::optional<double> mass = Mass_Of_Text(stored);
    return mass ? Shown_Mass(*mass) : stored;
}

std::optional<double> Read_Output(const QString& text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    double sum = 0;
    for (const QString& part : text.split(QRegularExpression(QStringLiteral("[/\\\\]")))) {
        const std::optional<double> value = Mass_Of_Text(part);
        if (!value || *value < 0)
            return std::nullopt;
        sum += *value;
    }
    if (sum <= 0 || !std::isfinite(sum))
        return std::nullopt;
    return sum;
}
