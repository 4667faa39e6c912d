#include "recipes/dish.h"

#include "model/error.h"
#include "model/value_reader.h"

#include <QLocale>
#include <QRegularExpression>
#include <QVariant>

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// The mass to six decimals, in its shortest fixed form: binary noise of a computed mass
// (0.30000000000000004) is not written, the digits typed are.
QString Fixed_Without_Trailing_Zeros(double mass)
{
    double rounded = std::round(mass * 1e6) / 1e6;
    if (!std::isfinite(rounded))
        rounded = mass;
    if (rounded == 0)
        return QStringLiteral("0");
    char buffer[400];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed);
    if (error != std::errc())
        return QString::number(mass, 'g', 15);
    return QString::fromLatin1(buffer, end - buffer);
}

// The form masses and codes are stored and shown in, digits with at most one decimal
// separator, read without the value reader's pattern match: an import checks tens of
// thousands of them. Any other text goes to the reader, which gives the same value for these
// (both convert with correct rounding).
constexpr int Plain_Length = 24;

bool Plain_Chars(const QString& text, char (&buffer)[Plain_Length + 1], bool separator_allowed)
{
    if (text.isEmpty() || text.size() > Plain_Length)
        return false;
    bool separator = false;
    int n = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9') {
            buffer[n++] = char(u);
        } else if ((u == u',' || u == u'.') && separator_allowed && !separator) {
            separator = true;
            buffer[n++] = '.';
        } else {
            return false;
        }
    }
    buffer[n] = '\0';
    return n > (separator ? 1 : 0);
}

std::optional<double> Plain_Number(const QString& text)
{
    char buffer[Plain_Length + 1];
    if (!Plain_Chars(text, buffer, true))
        return std::nullopt;
    double value = 0;
    const char* end = buffer + std::strlen(buffer);
    const auto [stop, error] = std::from_chars(buffer, end, value);
    if (error != std::errc() || stop != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<long long> Plain_Whole(const QString& text)
{
    char buffer[Plain_Length + 1];
    if (!Plain_Chars(text, buffer, false))
        return std::nullopt;
    long long value = 0;
    const char* end = buffer + std::strlen(buffer);
    const auto [stop, error] = std::from_chars(buffer, end, value);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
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
    if (const auto plain = Plain_Number(text))
        return plain;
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
    if (const auto plain = Plain_Whole(text))
        return plain;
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
    QString marked = text;
    marked.replace(u'\\', u'/');
    for (const QString& part : marked.split(u'/')) {
        const std::optional<double> value = Mass_Of_Text(part);
        if (!value || *value < 0)
            return std::nullopt;
        sum += *value;
    }
    if (sum <= 0 || !std::isfinite(sum))
        return std::nullopt;
    return sum;
}
