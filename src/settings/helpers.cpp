/*
 * Independent helpers for messages, numbered keys, month names, key filtering and counted nouns.
 * The key functions belong together: Code4 pads a number to four characters, and Key_First_Num and
 * Key_Last_Num cut such four-character parts out of a key and read them back.
 */
#include "settings/helpers.h"

#include "model/error.h"
#include "model/messages.h"
#include "model/value_reader.h"

#include <QStringList>

#include <cmath>

namespace {

// A part of a key is a whole number of at most four characters, Code4 having written it.
int Key_Number(const QString& part)
{
    const std::optional<long long> value = Read_Code(part);
    // A damaged key throws here rather than passing as number 0, which the callers return for an
    // empty key.
    if (!value)
        throw Value_Refused(part, Value_Kind::Whole);
    return int(*value);
}

}

void Show_Error(const QString& text, const QString& module, const QString& procedure, long code)
{
    const QString message = text + QLatin1Char('\n') + module + QLatin1Char('\n') + procedure + QLatin1Char('\n')
                            + QStringLiteral("Код: ") + QString::number(code);
    Msg_Box(message, Msg_Buttons::OK, Msg_Icon::Critical, QStringLiteral("Колмирт"));
}

// Pads with zeros, 12 giving "0012". A longer number such as 12345 is told in a box and gives an
// empty string, since cutting it would shift the parts of a key.
QString Code4(int n)
{
    const QString digits = QString::number(n);
    if (digits.size() > 4) {
        Msg_Box(QStringLiteral("Невозможно обработать данное число: ") + digits + QLatin1Char('\n')
                    + QStringLiteral("Длина больше 4"),
                Msg_Buttons::OK, Msg_Icon::Critical, App_Title);
        return {};
    }
    return digits.rightJustified(4, QLatin1Char('0'));
}

int Key_First_Num(const QString& key)
{
    if (key.isEmpty() || key == QLatin1String("0"))
        return 0;
    // Skips three characters and takes the next four: "abc00120034" gives 12 here and 34 in
    // Key_Last_Num.
    return Key_Number(key.mid(3, 4));
}

int Key_Last_Num(const QString& key)
{
    if (key.isEmpty())
        return 0;
    return Key_Number(key.right(4));
}

QString Month_Name(const QVariant& month, bool capitalise, bool genitive)
{
    static const QStringList Nominative = {
        QStringLiteral("январь"), QStringLiteral("февраль"), QStringLiteral("март"),
        QStringLiteral("апрель"), QStringLiteral("май"), QStringLiteral("июнь"),
        QStringLiteral("июль"), QStringLiteral("август"), QStringLiteral("сентябрь"),
        QStringLiteral("октябрь"), QStringLiteral("ноябрь"), QStringLiteral("декабрь")};
    static const QStringList Genitive = {
        QStringLiteral("января"), QStringLiteral("февраля"), QStringLiteral("марта"),
        QStringLiteral("апреля"), QStringLiteral("мая"), QStringLiteral("июня"),
        QStringLiteral("июля"), QStringLiteral("августа"), QStringLiteral("сентября"),
        QStringLiteral("октября"), QStringLiteral("ноября"), QStringLiteral("декабря")};

    bool ok = false;
    double number = 0;
    // Text goes through the program's own number reader, other types through Qt's conversion; both
    // must report success.
    if (month.typeId() == QMetaType::QString) {
        const std::optional<double> read = Text_To_Number(month.toString());
        ok = read.has_value();
        number = read.value_or(0);
    } else {
        number = month.toDouble(&ok);
    }
    // Refuses 3.5, 0 and 13 with an empty name, and keeps the index below within the lists.
    if (!ok || number != std::floor(number) || number < 1 || number > 12)
        return {};

    QString name = (genitive ? Genitive : Nominative).at(int(number) - 1);
    // name is a copy, so the shared static list keeps its lower case.
    if (capitalise)
        name[0] = name[0].toUpper();
    return name;
}

bool Is_Number_Key(int key_code)
{
    // Lets control codes through, such as Backspace (8) and Enter (13), so that editing still
    // works in a number field.
    if (key_code < 27)
        return true;
    // The bound comes first because a larger code does not fit into a QChar.
    return key_code <= 0xFFFF && QStringLiteral("0123456789,").contains(QChar(key_code));
}

QString Count_Text(long long n, const QString& one, const QString& few, const QString& many)
{
    const long long last_two = (n < 0 ? -n : n) % 100;
    const long long last = last_two % 10;
    // 11 to 14 are tested before the last digit, as they take the many form: 21 takes one, 22 few,
    // 25 many, but 111 many. The sign plays no part in the choice.
    const QString& noun = last_two >= 11 && last_two <= 14 ? many : last == 1 ? one : last >= 2 && last <= 4 ? few : many;
    return QString::number(n) + QLatin1Char(' ') + noun;
}
