#include "recipes/dish.h"

#include "settings/program_locale.h"

#include <QLocale>
#include <QRegularExpression>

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

std::optional<double> Read_Mass(const QString& text)
{
    static const QRegularExpression plain(QStringLiteral("^(\\d+([.,]\\d*)?|[.,]\\d+)$"));
    const QString t = text.trimmed();
    if (!plain.match(t).hasMatch())
        return std::nullopt;
    return Text_To_Number(t);
}

QString Shown_Stored_Mass(const QString& stored)
{
    const std::optional<double> mass = Read_Mass(stored);
    return mass ? Shown_Mass(*mass) : stored;
}

std::optional<double> Read_Output(const QString& text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    double sum = 0;
    for (const QString& part : text.split(QRegularExpression(QStringLiteral("[/\\\\]")))) {
        const std::optional<double> value = Read_Mass(part);
        if (!value)
            return std::nullopt;
        sum += *value;
    }
    if (sum <= 0 || !std::isfinite(sum))
        return std::nullopt;
    return sum;
}
