/*
 * Reads loosely typed stored values as numbers, whole codes, masses, dates and moments. The
 * functions ending in _Or_None first set aside a missing value, then choose by the stored type and
 * pass text to the parsers, which try a plain character scan before a regular expression. The
 * Read_ functions for numbers, codes and dates call these and throw when a value is present but
 * unreadable, so their empty result means only that there was no value. Dish outputs are split
 * into parts, and each part is read by the mass rules.
 */
#include "model/value_reader.h"

#include "model/error.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include <charconv>
#include <cmath>

namespace {

using Kind = Value_Kind;

// Being noreturn, it lets Read_Mass end with this call and no return after it.
[[noreturn]] void Refuse(const QVariant& value, Kind kind) { throw Value_Refused(value, kind); }

bool Is_Text(const QVariant& value)
{
    return value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray
           || value.typeId() == QMetaType::QChar;
}

// The two widest unsigned types are handled as real numbers because their largest values do not
// fit a long long. Code_Or_None therefore applies its 2^53 limit to them too.
bool Is_Real_Type(const QVariant& value)
{
    return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float
           || value.typeId() == QMetaType::ULong || value.typeId() == QMetaType::ULongLong;
}

// Digits are the ASCII ones only: \d would take other scripts' digits as well.
const QRegularExpression& Number_Pattern()
{
    // Takes "5", "5,", ",5" and "1e3". Spaces between digit groups are not accepted, unlike in
    // Written_Number.
    static const QRegularExpression pattern(QStringLiteral("^[-+]?([0-9]+([.,][0-9]*)?|[.,][0-9]+)([eE][-+]?[0-9]+)?$"));
    return pattern;
}

const QRegularExpression& Mass_Pattern()
{
    // The number pattern without its exponent: "1e3" is a number but not a mass.
    static const QRegularExpression pattern(QStringLiteral("^[-+]?([0-9]+([.,][0-9]*)?|[.,][0-9]+)$"));
    return pattern;
}

const QRegularExpression& Whole_Pattern()
{
    static const QRegularExpression pattern(QStringLiteral("^[-+]?[0-9]+$"));
    return pattern;
}

// The form most stored numbers, masses, codes and dates take, read without the patterns:
// an import checks tens of thousands of masses and codes, and the newest delivery is looked for
// on every price row of each product shown or costed. Any other text goes to the patterns,
// which give the same value for these (both convert with correct rounding).
constexpr qsizetype Plain_Length = 24;

// Digits with at most one decimal separator (when allowed) as ASCII, the separator as ".";
// false for any other text.
bool Plain_Chars(const QString& text, char (&buffer)[Plain_Length + 1], int& n, bool separator_allowed)
{
    // The length check must come before the loop, because each character takes one place in the
    // buffer. No terminating zero is written, so callers have to use n.
    if (text.isEmpty() || text.size() > Plain_Length)
        return false;
    bool separator = false;
    n = 0;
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
    // A separator takes a place too: "," gives n = 1 and is refused, while "5," gives n = 2 and
    // passes.
    return n > (separator ? 1 : 0);
}

std::optional<double> Parse_Number(const QString& trimmed, const QRegularExpression& pattern)
{
    char buffer[Plain_Length + 1];
    int n = 0;
    if (Plain_Chars(trimmed, buffer, n, true)) {
        double value = 0;
        const auto [stop, error] = std::from_chars(buffer, buffer + n, value);
        if (error == std::errc() && stop == buffer + n && std::isfinite(value))
            return value;
    }
    // Signed, exponent and longer texts arrive here, as the plain scan takes only digits and a
    // separator.
    if (!pattern.match(trimmed).hasMatch())
        return std::nullopt;
    QString t = trimmed;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = QLocale::c().toDouble(t, &ok);
    // The pattern sets no limit on size, so "1e999" matches it and is turned away here.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<long long> Parse_Whole(const QString& trimmed)
{
    char buffer[Plain_Length + 1];
    int n = 0;
    if (Plain_Chars(trimmed, buffer, n, false)) {
        long long value = 0;
        const auto [stop, error] = std::from_chars(buffer, buffer + n, value);
        // No second try through the pattern is needed: the text is known to be all digits, so the
        // only failure left is a value too large for a long long.
        if (error != std::errc() || stop != buffer + n)
            return std::nullopt;
        return value;
    }
    if (!Whole_Pattern().match(trimmed).hasMatch())
        return std::nullopt;
    bool ok = false;
    const long long value = trimmed.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

// "dd.mm.yyyy" with its leading zeros, the form deliveries and menus are written in; nothing
// for any other text (an impossible day among them, which the pattern refuses as well).
std::optional<QDate> Plain_Date(const QString& text)
{
    // The fixed length makes the later at() calls in range, and the dots fix where day, month and
    // year begin.
    if (text.size() != 10 || text.at(2) != u'.' || text.at(5) != u'.')
        return std::nullopt;
    const auto digits = [&text](int from, int n) {
        int v = 0;
        for (int i = from; i < from + n; ++i) {
            const char16_t u = text.at(i).unicode();
            // -1 can stand for a character that is no digit, since digits alone never give a
            // negative value.
            if (u < u'0' || u > u'9')
                return -1;
            v = v * 10 + (u - u'0');
        }
        return v;
    };
    const int day = digits(0, 2), month = digits(3, 2), year = digits(6, 4);
    if (day < 0 || month < 0 || year < 0)
        return std::nullopt;
    const QDate date(year, month, day);
    // QDate checks the calendar, so day 31 of month 2 gives nothing.
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

std::optional<QDate> Parse_Date(const QString& trimmed)
{
    if (const std::optional<QDate> plain = Plain_Date(trimmed))
        return plain;
    static const QRegularExpression pattern(
        QStringLiteral("^([0-9]{1,2})\\.([0-9]{1,2})\\.([0-9]{4})$|^([0-9]{4})-([0-9]{2})-([0-9]{2})$"));
    const QRegularExpressionMatch m = pattern.match(trimmed);
    if (!m.hasMatch())
        return std::nullopt;
    // Only one side of the pattern can match, so an empty first group means the year-first form,
    // held in groups 4 to 6.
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

bool Is_Whole_Type(const QVariant& value)
{
    // Bool is neither here nor among the real types, so the number and code readers give nothing
    // for it and their Read_ forms refuse it.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: return true;
    default: return false;
    }
}

clsError Value_Refused(const QVariant& value, Value_Kind kind)
{
    // The words are picked by the numeric value of the kind, so their order must follow that of
    // Value_Kind.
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
        // NaN and infinity give nothing, yet they are not a missing value, so Read_Number refuses
        // them.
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
    // A real number passes as a code only when it is whole: 5.0 gives 5, while 5.5 gives nothing
    // and is never rounded.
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
    // A stored text, read in place in its plain form: the newest delivery is looked for on
    // every price row.
    if (value.typeId() == QMetaType::QString) {
        // The cast is valid only because the type was just checked to be QString; the reference
        // points into `value` and avoids a copy.
        const QString& text = *static_cast<const QString*>(value.constData());
        if (const std::optional<QDate> plain = Plain_Date(text))
            return plain;
        // Blanks around the date make the plain form fail on length, so the trimmed text gets a
        // second try.
        const QString trimmed = text.trimmed();
        return trimmed.isEmpty() ? std::nullopt : Parse_Date(trimmed);
    }
    if (No_Value(value))
        return std::nullopt;
    if (value.typeId() == QMetaType::QDate && value.toDate().isValid())
        return value.toDate();
    if (value.typeId() == QMetaType::QDateTime && value.toDateTime().isValid())
        return value.toDateTime().date();
    return Is_Text(value) ? Parse_Date(value.toString().trimmed()) : std::nullopt;
}

bool Is_No_Value(const QVariant& value) { return No_Value(value); }

std::optional<double> Mass_Or_None(const QVariant& value)
{
    // A missing mass counts as 0, unlike a missing number or code, so an empty result here always
    // means an unreadable value.
    if (No_Value(value))
        return 0.0;
    if (Is_Text(value))
        return Parse_Number(value.toString().trimmed(), Mass_Pattern());
    return Number_Or_None(value);
}

std::optional<QDateTime> Moment_Or_None(const QVariant& value)
{
    if (No_Value(value))
        return std::nullopt;
    // A date stored without a time is not turned into midnight: a QDate falls through to the text
    // check and gives nothing.
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().isValid() ? std::optional<QDateTime>(value.toDateTime()) : std::nullopt;
    if (!Is_Text(value))
        return std::nullopt;
    const QString plain = value.toString().trimmed();
    // The form with seconds is tried first, then the one without; each must match the whole text.
    for (const char* format : {"d.M.yyyy H:mm:ss", "d.M.yyyy H:mm"}) {
        const QDateTime moment = QDateTime::fromString(plain, QLatin1String(format));
        if (moment.isValid())
            return moment;
    }
    // The ISO form also reads a date alone, which is no moment.
    if (plain.size() <= 10)
        return std::nullopt;
    const QDateTime moment = QDateTime::fromString(plain, Qt::ISODate);
    return moment.isValid() ? std::optional<QDateTime>(moment) : std::nullopt;
}

Dish_Output Read_Dish_Output(const QString& text)
{
    if (text.trimmed().isEmpty())
        return {0, Output_Fault::Blank};
    double sum = 0;
    qsizetype from = 0;
    // Split by hand: most outputs are one part, read without a list of parts.
    while (true) {
        qsizetype end = from;
        // Both slashes divide parts, so "200/50" and "200\50" each add up to 250.
        while (end < text.size() && text.at(end) != u'/' && text.at(end) != u'\\')
            ++end;
        const std::optional<double> part = Parse_Number(text.mid(from, end - from).trimmed(), Mass_Pattern());
        // An empty part does not match the mass pattern, so "200/" or "200//50" is a fault as a
        // whole and no partial sum is returned.
        if (!part || *part < 0)
            return {0, Output_Fault::Not_Mass};
        sum += *part;
        if (end == text.size())
            break;
        // After a trailing slash this equals the text's size; the next round then reads an empty
        // part and returns the fault.
        from = end + 1;
    }
    // Each part is finite by now, but adding very large ones can still overflow.
    if (!std::isfinite(sum))
        return {0, Output_Fault::Not_Mass};
    // Parts cannot be negative here, so a zero sum means that every part was zero, as in "0/0".
    if (sum == 0)
        return {0, Output_Fault::Zero};
    return {sum, Output_Fault::None};
}

std::optional<double> Output_Or_None(const QString& text)
{
    const Dish_Output out = Read_Dish_Output(text);
    return out.Fault == Output_Fault::None ? std::optional<double>(out.Sum) : std::nullopt;
}

std::optional<double> Read_Number(const QVariant& value)
{
    const std::optional<double> number = Number_Or_None(value);
    // An empty result has two causes, so the value is asked again whether it was missing; only a
    // present one is refused. Read_Code and Read_Date work the same way.
    if (!number && !No_Value(value))
        Refuse(value, Kind::Number);
    return number;
}

double Read_Mass(const QVariant& value)
{
    // Tests whether a mass was read, not its size, so a mass of 0 is returned and not refused.
    if (const std::optional<double> mass = Mass_Or_None(value))
        return *mass;
    Refuse(value, Kind::Number);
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
