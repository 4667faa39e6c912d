#include "model/error.h"
#include "model/value_reader.h"

#include <QDate>
#include <QTest>

#include <optional>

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
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, double>) {
            return QString::number(value, 'g', 17);
        } else {
            if (!value)
                return QStringLiteral("нет значения");
            if constexpr (std::is_same_v<std::decay_t<decltype(*value)>, QDate>)
                return value->toString(Qt::ISODate);
            else
                return QString::number(*value, 'g', 17);
        }
    } catch (const clsError& e) {
        return QStringLiteral("%1: %2").arg(e.Number()).arg(e.Description());
    }
}

// The non-throwing form gives nothing where the reader refuses, and the same value elsewhere.
QString Without_Refusal(const QString& outcome)
{
    return outcome.startsWith(QString::number(Err::Type_Mismatch) + u':') ? QStringLiteral("нет значения") : outcome;
}

QString Refused(const QString& shown, const char* what)
{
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
        QTest::newRow("exponent") << "1,5e3" << std::optional<double>(1500);
        QTest::newRow("empty") << "" << std::optional<double>();
        QTest::newRow("blank") << "  " << std::optional<double>();
        QTest::newRow("letters") << "пять" << std::optional<double>();
        QTest::newRow("trailing letters") << "5 кг" << std::optional<double>();
        QTest::newRow("two separators") << "1,5.0" << std::optional<double>();
        QTest::newRow("comma never groups") << "1,500,5" << std::optional<double>();
        QTest::newRow("grouped by blank") << "1 500" << std::optional<double>();
        QTest::newRow("infinite") << "inf" << std::optional<double>();
        QTest::newRow("not a number") << "nan" << std::optional<double>();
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
        QTest::newRow("null") << QVariant() << "нет значения";
        QTest::newRow("blank text") << QVariant(QStringLiteral(" ")) << "нет значения";
        QTest::newRow("letters") << QVariant(QStringLiteral("5 кг")) << Refused("5 кг", "числом");
        QTest::newRow("NUL after the number") << QVariant(QStringLiteral("4") + QChar(0)) << Refused(QStringLiteral("4") + QChar(0), "числом");
        QTest::newRow("other script's digit") << QVariant(QStringLiteral("٣")) << Refused("٣", "числом");
        QTest::newRow("infinite real") << QVariant(qInf()) << Refused("inf", "числом");
    }
    void Numbers()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, outcome);
        QCOMPARE(Outcome([&] { return Read_Number(value); }), outcome);
        QCOMPARE(Outcome([&] { return Number_Or_None(value); }), Without_Refusal(outcome));
    }

    void Masses_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("point") << QVariant(QStringLiteral("0.130")) << "0.13";
        QTest::newRow("comma") << QVariant(QStringLiteral("130,5")) << "130.5";
        QTest::newRow("null is 0") << QVariant() << "0";
        QTest::newRow("empty is 0") << QVariant(QString()) << "0";
        QTest::newRow("real value") << QVariant(12.0) << "12";
        QTest::newRow("no exponent in a mass") << QVariant(QStringLiteral("1e3")) << Refused("1e3", "числом");
        QTest::newRow("two separators") << QVariant(QStringLiteral("1,2,3")) << Refused("1,2,3", "числом");
    }
    void Masses()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, outcome);
        QCOMPARE(Outcome([&] { return Read_Mass(value); }), outcome);
    }

    void Codes_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("text") << QVariant(QStringLiteral(" 3 ")) << "3";
        QTest::newRow("leading zeros") << QVariant(QStringLiteral("0012")) << "12";
        QTest::newRow("negative") << QVariant(QStringLiteral("-1")) << "-1";
        QTest::newRow("whole value") << QVariant(qlonglong(42)) << "42";
        QTest::newRow("real without a fraction") << QVariant(3.0) << "3";
        QTest::newRow("null") << QVariant() << "нет значения";
        QTest::newRow("empty") << QVariant(QString()) << "нет значения";
        QTest::newRow("letter after the digit") << QVariant(QStringLiteral("3а")) << Refused("3а", "целым числом");
        QTest::newRow("fraction in a text") << QVariant(QStringLiteral("3,5")) << Refused("3,5", "целым числом");
        QTest::newRow("zero fraction in a text") << QVariant(QStringLiteral("3,0")) << Refused("3,0", "целым числом");
        QTest::newRow("real with a fraction") << QVariant(3.5) << Refused("3.5", "целым числом");
        QTest::newRow("NUL after the digit") << QVariant(QStringLiteral("4") + QChar(0)) << Refused(QStringLiteral("4") + QChar(0), "целым числом");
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
        QTest::newRow("stored text") << QVariant(QStringLiteral("05.03.2024")) << "2024-03-05";
        QTest::newRow("no leading zeros") << QVariant(QStringLiteral("5.3.2024")) << "2024-03-05";
        QTest::newRow("ISO") << QVariant(QStringLiteral("2024-03-05")) << "2024-03-05";
        QTest::newRow("date value") << QVariant(QDate(2024, 12, 31)) << "2024-12-31";
        QTest::newRow("null") << QVariant() << "нет значения";
        QTest::newRow("no such day") << QVariant(QStringLiteral("31.02.2024")) << Refused("31.02.2024", "датой");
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

    void Settings_Texts_Fall_Back_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<long long>>("whole");
        QTest::newRow("number") << "10" << std::optional<long long>(10);
        QTest::newRow("blanks") << " 10 " << std::optional<long long>(10);
        QTest::newRow("empty") << "" << std::optional<long long>();
        QTest::newRow("decimal") << "10,5" << std::optional<long long>();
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
