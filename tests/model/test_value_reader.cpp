/*
 * Checks the readers that turn stored or typed values into numbers, masses, whole codes, dates and
 * moments. Most tests are tables whose expected column is a text, and a helper brings a result, a
 * missing value or a thrown error to that form. Where a reader has a throwing and a non-throwing
 * form, both are run on the same row: they must agree except where the first refuses and the
 * second gives nothing. Dish outputs, whole types and settings texts are compared directly.
 */
#include "model/error.h"
#include "model/value_reader.h"

#include <QDate>
#include <QDateTime>
#include <QTest>

#include <optional>

// These let an optional value be a column of a table or be kept in a QVariant. They specialise a
// Qt template, so they stand outside the namespace.
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<long long>)
Q_DECLARE_METATYPE(std::optional<QDate>)

namespace {

const QString Not_A_Number = QStringLiteral("не является числом");

// What a reader made of a value: its result, or the text of the refusal.
template <class F>
QString Outcome(F&& read)
{
    try {
        const auto value = read();
        // A reader that returns a plain double has no "no value" state, so it is told apart when
        // compiling; the code for optional values would not compile for it.
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, double>) {
            // Seventeen significant digits tell any two doubles apart, so equal texts mean equal
            // numbers. That is why 0.1 is expected as 0.10000000000000001 further down.
            return QString::number(value, 'g', 17);
        } else {
            if (!value)
                return QStringLiteral("нет значения");
            // A date has its own writing. Other values, whole codes among them, go through the
            // double form of number(), which is exact for codes up to 2^53, such as
            // 123456789012345.
            if constexpr (std::is_same_v<std::decay_t<decltype(*value)>, QDate>)
                return value->toString(Qt::ISODate);
            else
                return QString::number(*value, 'g', 17);
        }
    } catch (const clsError& e) {
        // The error's number comes first, so that a refusal can be recognised by its start.
        return QStringLiteral("%1: %2").arg(e.Number()).arg(e.Description());
    }
}

// The non-throwing form gives nothing where the reader refuses, and the same value elsewhere.
QString Without_Refusal(const QString& outcome)
{
    // The colon is part of the test, so a plain value that merely begins with the same digits is
    // not taken for a refusal. Other errors pass through unchanged and would fail the comparison.
    return outcome.startsWith(QString::number(Err::Type_Mismatch) + u':') ? QStringLiteral("нет значения") : outcome;
}

QString Refused(const QString& shown, const char* what)
{
    // The shown text and the ending are put in by one arg() call, so a placeholder inside the
    // shown text would stay as it is.
    return QStringLiteral("%1: Значение \"%2\" не является %3").arg(Err::Type_Mismatch).arg(shown, QString::fromUtf8(what));
}

}

// Runs under LANG=C and LC_ALL=C: the reader must not depend on the locale.
class tstValue_Reader : public QObject
{
    Q_OBJECT

private slots:
    void Texts_To_Numbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<double>>("number");
        QTest::newRow("comma") << "1,5" << std::optional<double>(1.5);
        QTest::newRow("point") << "1.5" << std::optional<double>(1.5);
        QTest::newRow("whole") << "42" << std::optional<double>(42);
        QTest::newRow("negative") << "-0,25" << std::optional<double>(-0.25);
        QTest::newRow("blanks") << "  7,75 " << std::optional<double>(7.75);
        QTest::newRow("no leading digit") << ",5" << std::optional<double>(0.5);
        // An exponent is accepted here, 1,5e3 being 1500, but refused for a mass further down.
        QTest::newRow("exponent") << "1,5e3" << std::optional<double>(1500);
        // An empty optional is expected both for a blank text and for one that is no number: this
        // function does not tell the two apart.
        QTest::newRow("empty") << "" << std::optional<double>();
        QTest::newRow("blank") << "  " << std::optional<double>();
        QTest::newRow("letters") << "пять" << std::optional<double>();
        QTest::newRow("trailing letters") << "5 кг" << std::optional<double>();
        QTest::newRow("two separators") << "1,5.0" << std::optional<double>();
        // If the comma could group thousands, this would read as 1500.5.
        QTest::newRow("comma never groups") << "1,500,5" << std::optional<double>();
        // Blanks are dropped at the ends only. The check of typed fields accepts thousands parted
        // by blanks; this reader does not.
        QTest::newRow("grouped by blank") << "1 500" << std::optional<double>();
        // Qt's own conversion accepts "inf" and "nan", so a reader built on it has to refuse them
        // itself.
        QTest::newRow("infinite") << "inf" << std::optional<double>();
        QTest::newRow("not a number") << "nan" << std::optional<double>();
        // The form is right, but the value is beyond the largest double, about 1.8e308.
        QTest::newRow("overflow") << "1e999" << std::optional<double>();
    }
    void Texts_To_Numbers()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<double>, number);
        QCOMPARE(Text_To_Number(text), number);
    }

    void Numbers_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("text, comma") << QVariant(QStringLiteral("12,5")) << "12.5";
        QTest::newRow("text, point") << QVariant(QStringLiteral("12.5")) << "12.5";
        QTest::newRow("real value") << QVariant(0.25) << "0.25";
        QTest::newRow("whole value") << QVariant(qlonglong(7)) << "7";
        // A null or blank value is missing, not wrong: the throwing reader gives no value here and
        // raises no error.
        QTest::newRow("null") << QVariant() << "нет значения";
        QTest::newRow("blank text") << QVariant(QStringLiteral(" ")) << "нет значения";
        QTest::newRow("letters") << QVariant(QStringLiteral("5 кг")) << Refused("5 кг", "числом");
        // The NUL is added as a QChar and so is a real second character. The reader must see it
        // and not stop at the 4, and the refusal shows it as well.
        QTest::newRow("NUL after the number") << QVariant(QStringLiteral("4") + QChar(0)) << Refused(QStringLiteral("4") + QChar(0), "числом");
        QTest::newRow("other script's digit") << QVariant(QStringLiteral("٣")) << Refused("٣", "числом");
        // A value that is already a real is checked too: infinity is refused although no text was
        // parsed.
        QTest::newRow("infinite real") << QVariant(qInf()) << Refused("inf", "числом");
    }
    void Numbers()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, outcome);
        QCOMPARE(Outcome([&] { return Read_Number(value); }), outcome);
        // The expected text is derived from the same row: a refusal becomes "no value", and
        // anything else must match exactly.
        QCOMPARE(Outcome([&] { return Number_Or_None(value); }), Without_Refusal(outcome));
    }

    void Masses_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("point") << QVariant(QStringLiteral("0.130")) << "0.13";
        QTest::newRow("comma") << QVariant(QStringLiteral("130,5")) << "130.5";
        // A missing mass counts as 0, unlike a missing number in the table above, and the
        // non-throwing form gives 0 as well.
        QTest::newRow("null is 0") << QVariant() << "0";
        QTest::newRow("empty is 0") << QVariant(QString()) << "0";
        QTest::newRow("real value") << QVariant(12.0) << "12";
        // A number in general may have an exponent, a mass may not.
        QTest::newRow("no exponent in a mass") << QVariant(QStringLiteral("1e3")) << Refused("1e3", "числом");
        QTest::newRow("two separators") << QVariant(QStringLiteral("1,2,3")) << Refused("1,2,3", "числом");
    }
    void Masses()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, outcome);
        QCOMPARE(Outcome([&] { return Read_Mass(value); }), outcome);
        QCOMPARE(Outcome([&] { return Mass_Or_None(value); }), Without_Refusal(outcome));
    }

    // The plain form ("130", "130,5") is read apart from the patterns: it must give what they give.
    void Plain_Texts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("code");
        QTest::newRow("digits") << "130" << "130" << "130";
        // A separator makes the text a number but never a code, hence "no value" in the last
        // column.
        QTest::newRow("comma") << "130,5" << "130.5" << "нет значения";
        QTest::newRow("point") << "0.1" << "0.10000000000000001" << "нет значения";
        QTest::newRow("leading separator") << ",5" << "0.5" << "нет значения";
        // The separator needs digits on one side only: "5," is 5 and ",5" is 0.5, while a
        // separator alone is nothing. As a code "5," is still refused.
        QTest::newRow("trailing separator") << "5," << "5" << "нет значения";
        QTest::newRow("a separator alone") << "," << "нет значения" << "нет значения";
        // More digits than a double can hold are accepted and rounded, so the nearest double is
        // expected and not the digits typed.
        QTest::newRow("24 digits") << "123456789012345678901234" << "1.2345678901234569e+23" << "нет значения";
        QTest::newRow("25 digits") << "1234567890123456789012345" << "1.2345678901234568e+24" << "нет значения";
        QTest::newRow("a long code") << "123456789012345" << "123456789012345" << "123456789012345";
        // This is 2^63, one more than the largest signed 64-bit number: it fits a double with an
        // exponent but cannot be a code.
        QTest::newRow("beyond the codes") << "9223372036854775808" << "9.2233720368547758e+18" << "нет значения";
        QTest::newRow("two separators") << "1,2.3" << "нет значения" << "нет значения";
    }
    void Plain_Texts()
    {
        QFETCH(QString, text);
        QFETCH(QString, number);
        QFETCH(QString, code);
        // Mass and number share one expected column, so the two readers must agree on each of
        // these texts.
        QCOMPARE(Outcome([&] { return Mass_Or_None(text); }), number);
        QCOMPARE(Outcome([&] { return Number_Or_None(text); }), number);
        QCOMPARE(Outcome([&] { return Code_Or_None(text); }), code);
    }

    // One rule for a dish output in parts wherever it is read: no part negative, the sum more
    // than 0; a sum of 0 is told apart, for the menu to look for the output elsewhere.
    void Dish_Outputs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("sum");
        QTest::addColumn<int>("fault");
        // The faults are carried as plain int, a type the table can hold without a declaration for
        // the enum.
        const int none = int(Output_Fault::None), blank = int(Output_Fault::Blank);
        const int not_mass = int(Output_Fault::Not_Mass), zero = int(Output_Fault::Zero);
        // Both slashes part the output, and the doubled backslash is one character in the text:
        // 150 + 50 + 30 = 230.
        QTest::newRow("three parts") << "150/50\\30" << 230.0 << none;
        QTest::newRow("one") << "200" << 200.0 << none;
        QTest::newRow("decimal comma") << "1,5/2" << 3.5 << none;
        QTest::newRow("spaces") << " 100 / 50 " << 150.0 << none;
        QTest::newRow("decimal point") << "1.5/2,25" << 3.75 << none;
        // A single part may be 0 as long as the sum is above it.
        QTest::newRow("a zero part") << "200/0" << 200.0 << none;
        QTest::newRow("empty") << "" << 0.0 << blank;
        QTest::newRow("blank") << "  " << 0.0 << blank;
        // The empty part after the separator spoils the whole output: the sum is 0, not the 150
        // already read.
        QTest::newRow("trailing separator") << "150/" << 0.0 << not_mass;
        QTest::newRow("letters") << "150/гарнир" << 0.0 << not_mass;
        QTest::newRow("two separators") << "1,5.0" << 0.0 << not_mass;
        QTest::newRow("grouped") << "1,500,5" << 0.0 << not_mass;
        QTest::newRow("exponent") << "1e3" << 0.0 << not_mass;
        QTest::newRow("negative") << "-200" << 0.0 << not_mass;
        // The sum would be 200 and look valid, so the sign has to be checked part by part.
        QTest::newRow("a negative part") << "250/-50" << 0.0 << not_mass;
        // Well-formed but with nothing in it: this has its own fault, apart from a blank text and
        // from one that is no mass.
        QTest::newRow("zero") << "0" << 0.0 << zero;
        QTest::newRow("zero parts") << "0/0,0" << 0.0 << zero;
    }
    void Dish_Outputs()
    {
        QFETCH(QString, text);
        QFETCH(double, sum);
        QFETCH(int, fault);
        const Dish_Output out = Read_Dish_Output(text);
        QCOMPARE(int(out.Fault), fault);
        QCOMPARE(out.Sum, sum);
        // The short form gives a value only when there is no fault, so a sum of 0 also comes out
        // as none.
        QCOMPARE(Output_Or_None(text), fault == int(Output_Fault::None) ? std::optional<double>(sum) : std::nullopt);
    }

    void Codes_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("text") << QVariant(QStringLiteral(" 3 ")) << "3";
        // Leading zeros do not survive: "0012" and "12" are the same code.
        QTest::newRow("leading zeros") << QVariant(QStringLiteral("0012")) << "12";
        QTest::newRow("negative") << QVariant(QStringLiteral("-1")) << "-1";
        QTest::newRow("whole value") << QVariant(qlonglong(42)) << "42";
        // A real is taken when it has no fraction, so 3.0 gives 3 and 3.5 is refused. A text is
        // judged by its writing, and "3,0" is refused below.
        QTest::newRow("real without a fraction") << QVariant(3.0) << "3";
        QTest::newRow("null") << QVariant() << "нет значения";
        QTest::newRow("empty") << QVariant(QString()) << "нет значения";
        // The letter is Cyrillic. The reader must take the whole text or nothing, and not the 3 it
        // begins with.
        QTest::newRow("letter after the digit") << QVariant(QStringLiteral("3а")) << Refused("3а", "целым числом");
        QTest::newRow("fraction in a text") << QVariant(QStringLiteral("3,5")) << Refused("3,5", "целым числом");
        QTest::newRow("zero fraction in a text") << QVariant(QStringLiteral("3,0")) << Refused("3,0", "целым числом");
        QTest::newRow("real with a fraction") << QVariant(3.5) << Refused("3.5", "целым числом");
        QTest::newRow("NUL after the digit") << QVariant(QStringLiteral("4") + QChar(0)) << Refused(QStringLiteral("4") + QChar(0), "целым числом");
        // Twenty digits go past the signed 64-bit range; this must be a refusal, not a number that
        // wrapped around.
        QTest::newRow("beyond whole numbers") << QVariant(QStringLiteral("99999999999999999999")) << Refused("99999999999999999999", "целым числом");
    }
    void Codes()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, outcome);
        QCOMPARE(Outcome([&] { return Read_Code(value); }), outcome);
        QCOMPARE(Outcome([&] { return Code_Or_None(value); }), Without_Refusal(outcome));
    }

    void Dates_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("outcome");
        // The day comes first: 05.03.2024 is the 5th of March.
        QTest::newRow("stored text") << QVariant(QStringLiteral("05.03.2024")) << "2024-03-05";
        QTest::newRow("no leading zeros") << QVariant(QStringLiteral("5.3.2024")) << "2024-03-05";
        QTest::newRow("ISO") << QVariant(QStringLiteral("2024-03-05")) << "2024-03-05";
        QTest::newRow("date value") << QVariant(QDate(2024, 12, 31)) << "2024-12-31";
        QTest::newRow("null") << QVariant() << "нет значения";
        // The form is right but the calendar has no such day; it must not roll over into March.
        QTest::newRow("no such day") << QVariant(QStringLiteral("31.02.2024")) << Refused("31.02.2024", "датой");
        // The century is not guessed: a year needs four digits.
        QTest::newRow("two-digit year") << QVariant(QStringLiteral("05.03.24")) << Refused("05.03.24", "датой");
        QTest::newRow("text after the date") << QVariant(QStringLiteral("05.03.2024 г.")) << Refused("05.03.2024 г.", "датой");
    }
    void Dates()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, outcome);
        QCOMPARE(Outcome([&] { return Read_Date(value); }), outcome);
        QCOMPARE(Outcome([&] { return Date_Or_None(value); }), Without_Refusal(outcome));
    }

    void Moments_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("moment");  // empty: none
        QTest::newRow("short date and time") << QVariant(QStringLiteral("05.01.2024 13:45:00")) << "2024-01-05T13:45:00";
        // Seconds left out are read as 00.
        QTest::newRow("no seconds, no leading zeros") << QVariant(QStringLiteral("5.1.2024 9:05")) << "2024-01-05T09:05:00";
        QTest::newRow("ISO") << QVariant(QStringLiteral("2024-01-05T13:45:00")) << "2024-01-05T13:45:00";
        QTest::newRow("a value") << QVariant(QDateTime(QDate(2024, 1, 5), QTime(8, 0))) << "2024-01-05T08:00:00";
        // A date without a time is no moment, and must not turn into midnight of that day.
        QTest::newRow("a date alone") << QVariant(QStringLiteral("2024-01-05")) << "";
        QTest::newRow("a short date alone") << QVariant(QStringLiteral("05.01.2024")) << "";
        // An hour out of range gives none, just like a word or a null: this reader has no separate
        // answer for a bad value.
        QTest::newRow("no such hour") << QVariant(QStringLiteral("05.01.2024 25:00")) << "";
        QTest::newRow("a word") << QVariant(QStringLiteral("утром")) << "";
        QTest::newRow("null") << QVariant() << "";
    }
    void Moments()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, moment);
        const std::optional<QDateTime> read = Moment_Or_None(value);
        // No moment is written as an empty text, which is what the table holds for it.
        QCOMPARE(read ? read->toString(Qt::ISODate) : QString(), moment);
    }

    // The types held as whole numbers, as the engine binds them and the readers take them.
    void Whole_Types()
    {
        // The unsigned 64-bit type is the one exception in this list, as its upper half does not
        // fit a signed 64-bit number. The condition expects false for it and true for the rest.
        for (const QVariant& v : {QVariant(int(3)), QVariant(uint(3)), QVariant(qlonglong(3)), QVariant(qulonglong(3)),
                                  QVariant::fromValue(short(3)), QVariant::fromValue(char(3))})
            QCOMPARE(Is_Whole_Type(v), v.typeId() != QMetaType::ULongLong);
        // A bool does not count as whole, nor does a real or a text that happens to hold 3: the
        // type decides, not the value.
        for (const QVariant& v : {QVariant(true), QVariant(3.0), QVariant(QStringLiteral("3")), QVariant()})
            QVERIFY(!Is_Whole_Type(v));
    }

    void Settings_Texts_Fall_Back_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<long long>>("whole");
        // An empty optional means the text gives no whole number, which leaves the choice of a
        // default to the caller.
        QTest::newRow("number") << "10" << std::optional<long long>(10);
        QTest::newRow("blanks") << " 10 " << std::optional<long long>(10);
        QTest::newRow("empty") << "" << std::optional<long long>();
        QTest::newRow("decimal") << "10,5" << std::optional<long long>();
        // The plus binds tighter than the stream operator, so the row gets one text of three
        // characters, the last a NUL, and not a 10.
        QTest::newRow("NUL") << QStringLiteral("10") + QChar(0) << std::optional<long long>();
    }
    void Settings_Texts_Fall_Back()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<long long>, whole);
        QCOMPARE(Text_To_Whole(text), whole);
    }
};

QTEST_GUILESS_MAIN(tstValue_Reader)
#include "test_value_reader.moc"
