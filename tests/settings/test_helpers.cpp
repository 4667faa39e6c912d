/*
 * Checks small shared helpers: the error box, four-digit codes, numbers cut from keys, month
 * names, nouns after counts and the keys a number field accepts. A slot ending in _data fills a
 * table of named rows, and Qt Test then runs the slot of the same name once for each row, which
 * takes its cells by QFETCH under the column names. Where a helper may show a box, a
 * clsTest_Messages object made before the call records it, so the test can compare its text,
 * title, icon and buttons.
 */
#include "settings/helpers.h"
#include "model/error.h"
#include "support/test_support.h"

#include <QTest>

class tstHelpers : public QObject
{
    Q_OBJECT

private slots:
    void Error_Box()
    {
        clsTest_Messages messages;
        Show_Error(QStringLiteral("Нет полного комплекта баз"), QStringLiteral("Start_UP"), QStringLiteral("Main"), 0);
        // Empty names keep their line breaks: the text is "Ошибка", two empty lines and the code,
        // so the code stays on the fourth line as in the first box.
        Show_Error(QStringLiteral("Ошибка"), QString(), QString(), 3021);
        // QCOMPARE leaves the test on a mismatch, so checking the count first keeps the indexing
        // below in range.
        QCOMPARE(messages.Boxes.size(), 2);
        QCOMPARE(messages.Boxes[0].Text, QStringLiteral("Нет полного комплекта баз\nStart_UP\nMain\nКод: 0"));
        QCOMPARE(messages.Boxes[0].Title, QStringLiteral("Колмирт"));
        QCOMPARE(messages.Boxes[0].Icon, Msg_Icon::Critical);
        QCOMPARE(messages.Boxes[0].Buttons, Msg_Buttons::OK);
        QCOMPARE(messages.Boxes[1].Text, QStringLiteral("Ошибка\n\n\nКод: 3021"));
    }

    void Four_Digit_Codes_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("code");
        QTest::newRow("0") << 0 << "0000";
        QTest::newRow("7") << 7 << "0007";
        QTest::newRow("42") << 42 << "0042";
        QTest::newRow("305") << 305 << "0305";
        QTest::newRow("1234") << 1234 << "1234";
        QTest::newRow("9999") << 9999 << "9999";
        // The minus sign takes one of the four places and the zeros go before it: -5 is two
        // characters long, so two zeros give "00-5", while -999 already fills all four.
        QTest::newRow("-5") << -5 << "00-5";
        QTest::newRow("-999") << -999 << "-999";
    }
    void Four_Digit_Codes()
    {
        QFETCH(int, n);
        QFETCH(QString, code);
        clsTest_Messages messages;
        QCOMPARE(Code4(n), code);
        QVERIFY(messages.Boxes.isEmpty());
    }

    // The limit is on the length of the text, not on the digits: -1000 has four digits but five
    // characters with its sign, and 10000 is the first positive number too long.
    void Four_Digit_Codes_Refused_data()
    {
        QTest::addColumn<int>("n");
        QTest::newRow("12345") << 12345;
        QTest::newRow("10000") << 10000;
        QTest::newRow("-1000") << -1000;
        QTest::newRow("32767") << 32767;
    }
    void Four_Digit_Codes_Refused()
    {
        QFETCH(int, n);
        clsTest_Messages messages;
        // A refusal gives an empty string and one box, not an exception. QString compares null and
        // empty as equal, so either passes.
        QCOMPARE(Code4(n), QString());
        QCOMPARE(messages.Boxes.size(), 1);
        QCOMPARE(messages.Boxes[0].Text,
                 QStringLiteral("Невозможно обработать данное число: %1\nДлина больше 4").arg(n));
        QCOMPARE(messages.Boxes[0].Icon, Msg_Icon::Critical);
        QCOMPARE(messages.Boxes[0].Buttons, Msg_Buttons::OK);
        QCOMPARE(messages.Boxes[0].Title, App_Title);
    }

    void Key_Numbers_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        // After the three-letter prefix come groups of four digits: "blu00030012" has 0003 first
        // and 0012 last, giving 3 and 12. With a single group both functions read the same one.
        QTest::newRow("dish") << "blu00030012" << 3 << 12;
        QTest::newRow("one code") << "mmn0007" << 7 << 7;
        QTest::newRow("three codes") << "pro000100020003" << 1 << 3;
        // An empty key gives 0 without an error, unlike a key holding only its prefix, which
        // Key_Not_A_Number expects to fail.
        QTest::newRow("empty") << "" << 0 << 0;
        QTest::newRow("large") << "smn99990001" << 9999 << 1;
    }
    void Key_Numbers()
    {
        QFETCH(QString, key);
        QFETCH(int, first);
        QFETCH(int, last);
        QCOMPARE(Key_First_Num(key), first);
        QCOMPARE(Key_Last_Num(key), last);
    }

    void Key_Zero() { QCOMPARE(Key_First_Num(QStringLiteral("0")), 0); }

    void Key_Not_A_Number_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("first_fails");
        QTest::addColumn<bool>("last_fails");
        // The two ends are judged apart: "abcd" fails as the first number while 0012 at the end
        // still reads.
        QTest::newRow("letters in first") << "bluabcd0012" << true << false;
        QTest::newRow("letters in last") << "blu0003xy12" << false << true;
        QTest::newRow("prefix only") << "blu" << true << true;
        // A NUL makes the text no number at all, instead of ending it after the 4.
        QTest::newRow("NUL after the number") << QStringLiteral("mbl 4") + QChar(0) << true << true;
        // Four characters from either end of the number part include a NUL here: 0, 0, NUL, 1 at
        // the front and 0, NUL, 1, 2 at the back.
        QTest::newRow("NUL inside") << QStringLiteral("blu00") + QChar(0) + QStringLiteral("100") + QChar(0) + QStringLiteral("12")
                                    << true << true;
    }
    void Key_Not_A_Number()
    {
        QFETCH(QString, key);
        QFETCH(bool, first_fails);
        QFETCH(bool, last_fails);
        // True only for a clsError with the number Type_Mismatch. A clsError with another number
        // counts as no failure, and an exception of another type is not caught here, so it fails
        // the test.
        const auto fails = [](auto operation) {
            try {
                operation();
            } catch (const clsError& error) {
                return error.Number() == Err::Type_Mismatch;
            }
            return false;
        };
        QCOMPARE(fails([&] { Key_First_Num(key); }), first_fails);
        QCOMPARE(fails([&] { Key_Last_Num(key); }), last_fails);
    }

    void Month_Names_data()
    {
        // The month is a QVariant because whole numbers, doubles and numeric text are all
        // accepted: 3, 9.0 and "8" give names. What is no month from 1 to 12, such as 2.5, "май"
        // or null, gives an empty name and no error.
        QTest::addColumn<QVariant>("month");
        QTest::addColumn<bool>("capitalise");
        QTest::addColumn<bool>("genitive");
        QTest::addColumn<QString>("name");
        QTest::newRow("3 genitive") << QVariant(3) << false << true << "марта";
        QTest::newRow("3 capital") << QVariant(3) << true << false << "Март";
        QTest::newRow("1") << QVariant(1) << false << false << "январь";
        QTest::newRow("5 genitive") << QVariant(5) << false << true << "мая";
        QTest::newRow("12 both") << QVariant(12) << true << true << "Декабря";
        QTest::newRow("text 8") << QVariant(QStringLiteral("8")) << false << false << "август";
        QTest::newRow("double 9") << QVariant(9.0) << false << true << "сентября";
        QTest::newRow("0") << QVariant(0) << true << false << "";
        QTest::newRow("13") << QVariant(13) << true << true << "";
        QTest::newRow("fraction") << QVariant(2.5) << false << false << "";
        QTest::newRow("text") << QVariant(QStringLiteral("май")) << true << false << "";
        QTest::newRow("null") << QVariant() << true << false << "";
    }
    void Month_Names()
    {
        QFETCH(QVariant, month);
        QFETCH(bool, capitalise);
        QFETCH(bool, genitive);
        QFETCH(QString, name);
        QCOMPARE(Month_Name(month, capitalise, genitive), name);
    }

    // The noun follows the last digit: 1 takes the first form, 2 to 4 the second, the rest the
    // third. The last two digits 11 to 14 override that, so 21 gives "блюдо" but 11 and 111 give
    // "блюд".
    void Counts_With_Nouns_data()
    {
        QTest::addColumn<long long>("n");
        QTest::addColumn<QString>("dishes");
        QTest::newRow("0") << 0LL << "0 блюд";
        QTest::newRow("1") << 1LL << "1 блюдо";
        QTest::newRow("2") << 2LL << "2 блюда";
        QTest::newRow("4") << 4LL << "4 блюда";
        QTest::newRow("5") << 5LL << "5 блюд";
        QTest::newRow("11") << 11LL << "11 блюд";
        QTest::newRow("12") << 12LL << "12 блюд";
        QTest::newRow("14") << 14LL << "14 блюд";
        QTest::newRow("21") << 21LL << "21 блюдо";
        QTest::newRow("26") << 26LL << "26 блюд";
        QTest::newRow("104") << 104LL << "104 блюда";
        QTest::newRow("111") << 111LL << "111 блюд";
        QTest::newRow("1001") << 1001LL << "1001 блюдо";
    }
    void Counts_With_Nouns()
    {
        QFETCH(long long, n);
        QFETCH(QString, dishes);
        QCOMPARE(Count_Text(n, QStringLiteral("блюдо"), QStringLiteral("блюда"), QStringLiteral("блюд")), dishes);
    }

    void Number_Keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("backspace") << 8 << true;
        QTest::newRow("enter") << 13 << true;
        QTest::newRow("26") << 26 << true;
        QTest::newRow("escape") << 27 << false;
        QTest::newRow("0") << int('0') << true;
        QTest::newRow("9") << int('9') << true;
        QTest::newRow("comma") << int(',') << true;
        // Only the comma is taken as the decimal sign; the point and the minus are refused.
        QTest::newRow("point") << int('.') << false;
        QTest::newRow("minus") << int('-') << false;
        QTest::newRow("space") << int(' ') << false;
        QTest::newRow("letter") << int('a') << false;
        QTest::newRow("cyrillic") << 0x0431 << false;
        // The low 16 bits of 0x10030 are 0x30, the code of '0', so a key cut to 16 bits would pass
        // as a digit.
        QTest::newRow("beyond 16 bits") << 0x10030 << false;
    }
    void Number_Keys()
    {
        QFETCH(int, key);
        QFETCH(bool, allowed);
        QCOMPARE(Is_Number_Key(key), allowed);
    }
};

QTEST_GUILESS_MAIN(tstHelpers)
#include "test_helpers.moc"
