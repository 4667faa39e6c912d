/*
 * Turns a person's text into a number in two stages: the writing is read first, without regard to
 * the field, and the kind's limits are applied afterwards. Check_Number joins the two and returns
 * the first refusal that fits. Number_Text goes the other way and writes the limits into the range
 * refusal.
 */
#include "model/number_rules.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

Number_Range Range_Of(Number_Kind kind)
{
    switch (kind) {
    case Number_Kind::Price: return {0, 10'000'000, false};
    case Number_Kind::Markup: return {-99.99, 1'000, false};
    case Number_Kind::Mass: return {0, 100'000, false};
    case Number_Kind::Retention: return {1, 100, false};
    case Number_Kind::Percent: return {0, 100, false};
    case Number_Kind::Count: return {0, 100'000, true};
    case Number_Kind::Scale: return {0.000001, 1'000'000, false};
    case Number_Kind::Sum_Difference: return {-10'000'000, 10'000'000, false};
    case Number_Kind::Quantity: return {0, 1'000'000, false};
    case Number_Kind::Gross_For_100: return {100, 10'000, false};
    case Number_Kind::Nutrient: return {0, 100, false};
    case Number_Kind::Energy: return {0, 900, false};
    case Number_Kind::Norm: return {0, 10'000, false};
    }
    // Reached only by a value outside the enumeration; the default range then admits nothing but
    // 0.
    return {};
}

std::optional<double> Written_Number(const QString& text)
{
    // Digits are the ASCII ones only; a group separator stands between digits, before a group of
    // exactly three; the minus may also be the typographic one.
    static const QRegularExpression pattern(QStringLiteral(
        "^([-+\\x{2212}]?)([0-9]{1,3}(?:[ \\x{00A0}\\x{202F}][0-9]{3})+|[0-9]+)?(?:[.,]([0-9]*))?$"));
    const QString trimmed = text.trimmed();
    // "1 000,5" gives the whole part "1 000" and the fraction "5", while "1 00" fails because its
    // last group has two digits.
    const QRegularExpressionMatch m = pattern.match(trimmed);
    if (!m.hasMatch())
        return std::nullopt;
    QString whole = m.captured(2);
    const QString fraction = m.captured(3);
    // Sign, whole part and fraction are each optional in the pattern, so "-" or "," alone matches
    // and has to be refused here.
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    whole.remove(QRegularExpression(QStringLiteral("[ \\x{00A0}\\x{202F}]")));
    // Filling in the missing side makes ",5" into "0.5" and "5," into "5.0".
    const QString plain = (whole.isEmpty() ? QStringLiteral("0") : whole) + QLatin1Char('.')
                          + (fraction.isEmpty() ? QStringLiteral("0") : fraction);
    bool ok = false;
    double value = QLocale::c().toDouble(plain, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    // The sign was kept out of the converted text, so the typographic minus works just like the
    // ASCII one.
    if (!m.captured(1).isEmpty() && m.captured(1) != QLatin1String("+"))
        value = -value;
    return value;
}

QString Number_Text(double value)
{
    // Six decimals are enough for the smallest limit, 0.000001. The zeros are cut only as far as
    // the point: 1000 goes from "1000.000000" to "1000." and then to "1000".
    QString text = QString::number(value, 'f', 6);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    // A tiny negative such as -0.0000001 rounds to zero but can keep its sign.
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    text.replace(QLatin1Char('-'), QChar(0x2212));
    return text;
}

Number_Check Check_Number(const QString& text, Number_Kind kind, const QString& field)
{
    const Number_Range range = Range_Of(kind);
    if (text.trimmed().isEmpty())
        return {std::nullopt, QStringLiteral("«%1»: значение не указано.").arg(field)};
    const std::optional<double> value = Written_Number(text);
    if (!value)
        return {std::nullopt,
                QStringLiteral("«%1»: «%2» не является числом (допускаются цифры, запятая или точка, пробелы между "
                               "разрядами).")
                    .arg(field, text.trimmed())};
    // Comes before the range check to give a plainer refusal. A Markup of -100 is not caught here,
    // since that kind allows negatives, and is refused by its range instead.
    if (*value < 0 && range.Min >= 0)
        return {std::nullopt, QStringLiteral("«%1»: отрицательное значение недопустимо.").arg(field)};
    if (range.Whole && *value != std::floor(*value))
        return {std::nullopt, QStringLiteral("«%1»: нужно целое число.").arg(field)};
    if (*value < range.Min || *value > range.Max)
        return {std::nullopt, QStringLiteral("«%1»: значение должно быть от %2 до %3.")
                                  .arg(field, Number_Text(range.Min), Number_Text(range.Max))};
    return {value, QString()};
}
