#include "model/value_reader.h"

#include "model/error.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace {

using Kind = Value_Kind;

[[noreturn]] void Refuse(const QVariant& value, Kind kind) { throw Value_Refused(value, kind); }

bool Is_Text(const QVariant& value)
{
    return value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray
           || value.typeId() == QMetaType::QChar;
}

bool Is_Whole_Type(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar: return true;
    default: return false;
    }
}

bool Is_Real_Type(const QVariant& value)
{
    return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float
           || value.typeId() == QMetaType::ULong || value.typeId() == QMetaType::ULongLong;
}

// Digits are the ASCII ones only: \d would take other scripts' digits as well.
const QRegularExpression& Number_Pattern()
{
    static const QRegularExpression pattern(QStringLiteral("^[-+]?([0-9]+([.,][0-9]*)?|[.,][0-9]+)([eE][-+]?[0-9]+)?$"));
    return pattern;
}

const QRegularExpression& Mass_Pattern()
{
    static const QRegularExpression pattern(QStringLiteral("^[-+]?([0-9]+([.,][0-9]*)?|[.,][0-9]+)$"));
    return pattern;
}

const QRegularExpression& Whole_Pattern()
{
    static const QRegularExpression pattern(QStringLiteral("^[-+]?[0-9]+$"));
    return pattern;
}

std::optional<double> Parse_Number(const QString& trimmed, const QRegularExpression& pattern)
{
    if (!pattern.match(trimmed).hasMatch())
        return std::nullopt;
    QString t = trimmed;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<long long> Parse_Whole(const QString& trimmed)
{
    if (!Whole_Pattern().match(trimmed).hasMatch())
        return std::nullopt;
    bool ok = false;
    const long long value = trimmed.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<QDate> Parse_Date(const QString& trimmed)
{
    static const QRegularExpression pattern(
        QStringLiteral("^([0-9]{1,2})\\.([0-9]{1,2})\\.([0-9]{4})$|^([0-9]{4})-([0-9]{2})-([0-9]{2})$"));
    const QRegularExpressionMatch m = pattern.match(trimmed);
    if (!m.hasMatch())
        return std::nullopt;
    const bool dotted = !m.captured(1).isEmpty();
    const QDate date = dotted ? QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt())
                              : QDate(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

// A blank text and null stand for no value.
bool No_Value(const QVariant& value)
{
    return !value.isValid() || value.isNull() || (Is_Text(value) && value.toString().trimmed().isEmpty());
}

}

clsError Value_Refused(const QVariant& value, Value_Kind kind)
{
    static const char* const What[] = {"числом", "целым числом", "датой"};
    return clsError(Err::Type_Mismatch, QStringLiteral("Значение \"%1\" не является %2")
                                            .arg(value.toString(), QString::fromUtf8(What[int(kind)])));
}

std::optional<double> Text_To_Number(const QString& text) { return Parse_Number(text.trimmed(), Number_Pattern()); }

std::optional<long long> Text_To_Whole(const QString& text) { return Parse_Whole(text.trimmed()); }

std::optional<double> Number_Or_None(const QVariant& value)
{
    if (No_Value(value))
        return std::nullopt;
    if (Is_Whole_Type(value))
        return double(value.toLongLong());
    if (Is_Real_Type(value)) {
        const double number = value.toDouble();
        return std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
    }
    return Is_Text(value) ? Text_To_Number(value.toString()) : std::nullopt;
}

std::optional<long long> Code_Or_None(const QVariant& value)
{
    if (No_Value(value))
        return std::nullopt;
    if (Is_Whole_Type(value))
        return value.toLongLong();
    if (Is_Real_Type(value)) {
        const double number = value.toDouble();
        // Beyond 2^53 a real number no longer tells neighbouring whole numbers apart.
        if (std::isfinite(number) && number == std::floor(number) && std::fabs(number) <= 9007199254740992.0)
            return (long long)number;
        return std::nullopt;
    }
    return Is_Text(value) ? Text_To_Whole(value.toString()) : std::nullopt;
}

std::optional<QDate> Date_Or_None(const QVariant& value)
{
    if (No_Value(value))
        return std::nullopt;
    if (value.typeId() == QMetaType::QDate && value.toDate().isValid())
        return value.toDate();
    if (value.typeId() == QMetaType::QDateTime && value.toDateTime().isValid())
        return value.toDateTime().date();
    return Is_Text(value) ? Parse_Date(value.toString().trimmed()) : std::nullopt;
}

std::optional<double> Read_Number(const QVariant& value)
{
    const std::optional<double> number = Number_Or_None(value);
    if (!number && !No_Value(value))
        Refuse(value, Kind::Number);
    return number;
}

double Read_Mass(const QVariant& value)
{
    if (No_Value(value))
        return 0;
    if (Is_Text(value)) {
        if (const auto mass = Parse_Number(value.toString().trimmed(), Mass_Pattern()))
            return *mass;
        Refuse(value, Kind::Number);
    }
    return *Read_Number(value);
}

std::optional<long long> Read_Code(const QVariant& value)
{
    const std::optional<long long> code = Code_Or_None(value);
    if (!code && !No_Value(value))
        Refuse(value, Kind::Whole);
    return code;
}

std::optional<QDate> Read_Date(const QVariant& value)
{
    const std::optional<QDate> date = Date_Or_None(value);
    if (!date && !No_Value(value))
        Refuse(value, Kind::Date);
    return date;
}
