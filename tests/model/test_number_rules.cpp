/*
 * Checks how a number typed into a field is read, limited by its kind and written back, and what
 * the user is told when it is refused. Each row of the table goes through one helper that turns
 * the result into a single text, so accepted and refused inputs share a column. Two further tests
 * look at how the field's name appears in the refusal.
 */
#include "model/number_rules.h"

#include <QTest>

// Lets the kind be held in a QVariant, and so be a column of the table. The macro specialises a Qt
// template and must stand outside any namespace.
Q_DECLARE_METATYPE(Number_Kind)

namespace {

// What the check made of a text: the number in the program's writing, or the refusal.
QString Outcome(const QString& text, Number_Kind kind)
{
    // The refusal is used only when there is no value, so "45.5" comes out as "45,5" and "abc" as
    // the message.
    const Number_Check check = Check_Number(text, kind, QStringLiteral("Поле"));
    return check.Value ? Number_Text(*check.Value) : check.Refusal;
}

}

class Test_Number_Rules : public QObject {
    Q_OBJECT

private slots:
    void typed_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Number_Kind>("kind");
        QTest::addColumn<QString>("outcome");
        // The refusal quotes the typed text, so each row fills in its own.
        const QString not_number = QStringLiteral("«Поле»: «%1» не является числом (допускаются цифры, запятая или "
                                                  "точка, пробелы между разрядами).");
        const QString negative = QStringLiteral("«Поле»: отрицательное значение недопустимо.");
        QTest::newRow("whole") << "30" << Number_Kind::Price << "30";
        // Point and comma are both read as the decimal separator, and the program writes a comma:
        // both rows give 45,5.
        QTest::newRow("point") << "45.5" << Number_Kind::Price << "45,5";
        QTest::newRow("comma") << "45,5" << Number_Kind::Price << "45,5";
        QTest::newRow("leading separator") << ",25" << Number_Kind::Price << "0,25";
        QTest::newRow("trailing separator") << "12," << Number_Kind::Price << "12";
        QTest::newRow("blanks around") << "  7,5 " << Number_Kind::Mass << "7,5";
        // Blanks may part the thousands, and are gone from the number written back.
        QTest::newRow("space groups") << "1 000,5" << Number_Kind::Price << "1000,5";
        QTest::newRow("no-break space groups") << QString::fromUtf8("1\u00a0234\u00a0567") << Number_Kind::Price
                                               << "1234567";
        QTest::newRow("narrow no-break space") << QString::fromUtf8("2\u202f500") << Number_Kind::Mass << "2500";
        // A group after a blank needs three digits, so "1 00" is refused and not read as 100.
        QTest::newRow("group of two") << "1 00" << Number_Kind::Price << not_number.arg("1 00");
        // Grouping holds for the whole part only; a blank after the separator is refused.
        QTest::newRow("space in fraction") << "1,000 5" << Number_Kind::Price << not_number.arg("1,000 5");
        QTest::newRow("exponent") << "1e3" << Number_Kind::Price << not_number.arg("1e3");
        QTest::newRow("letters") << "abc" << Number_Kind::Price << not_number.arg("abc");
        QTest::newRow("two separators") << "1,5.5" << Number_Kind::Price << not_number.arg("1,5.5");
        QTest::newRow("separator alone") << "," << Number_Kind::Price << not_number.arg(",");
        // These are digits in Unicode, but only 0 to 9 are taken.
        QTest::newRow("non-ascii digits") << QString::fromUtf8("١٢") << Number_Kind::Price
                                          << not_number.arg(QString::fromUtf8("١٢"));
        QTest::newRow("empty") << "" << Number_Kind::Price << "«Поле»: значение не указано.";
        QTest::newRow("spaces only") << "   " << Number_Kind::Price << "«Поле»: значение не указано.";
        // A kind that allows no negative values says so in a message of its own and not by its
        // range: -20 for retention is also below 1, yet the sign is what is reported.
        QTest::newRow("negative price") << "-5" << Number_Kind::Price << negative;
        QTest::newRow("negative retention") << "-20" << Number_Kind::Retention << negative;
        // A hyphen is typed but the typographic minus is written back. The next row shows that
        // this minus is read too, so a number the program wrote can be entered again.
        QTest::newRow("negative markup") << "-5" << Number_Kind::Markup << QString::fromUtf8("−5");
        QTest::newRow("typographic minus") << QString::fromUtf8("−12,5") << Number_Kind::Markup
                                           << QString::fromUtf8("−12,5");
        QTest::newRow("plus") << "+3" << Number_Kind::Markup << "3";
        QTest::newRow("negative difference") << "-150,25" << Number_Kind::Sum_Difference
                                             << QString::fromUtf8("−150,25");
        // The upper limit is part of the range: 99999999 is refused, while 10 000 000 two rows on
        // is accepted.
        QTest::newRow("price too large") << "99999999" << Number_Kind::Price
                                         << "«Поле»: значение должно быть от 0 до 10000000.";
        QTest::newRow("price at its limit") << "10 000 000" << Number_Kind::Price << "10000000";
        QTest::newRow("mass too large") << "100000,01" << Number_Kind::Mass
                                        << "«Поле»: значение должно быть от 0 до 100000.";
        // Retention starts at 1, so zero is refused by the range although zero is a valid price.
        QTest::newRow("retention zero") << "0" << Number_Kind::Retention
                                        << "«Поле»: значение должно быть от 1 до 100.";
        QTest::newRow("retention whole") << "100" << Number_Kind::Retention << "100";
        // Markup may be negative, so here the range answers: -100 is just under the lowest value,
        // -99,99, which the next row accepts.
        QTest::newRow("markup below") << "-100" << Number_Kind::Markup
                                      << QString::fromUtf8("«Поле»: значение должно быть от −99,99 до 1000.");
        QTest::newRow("markup lowest") << "-99,99" << Number_Kind::Markup << QString::fromUtf8("−99,99");
        // A count refuses a fraction by name, though 2,5 reads well as a number.
        QTest::newRow("count fraction") << "2,5" << Number_Kind::Count << "«Поле»: нужно целое число.";
        QTest::newRow("count") << "120" << Number_Kind::Count << "120";
        // The lowest scale is 0,000001, which keeps zero out.
        QTest::newRow("scale zero") << "0" << Number_Kind::Scale
                                    << "«Поле»: значение должно быть от 0,000001 до 1000000.";
        QTest::newRow("scale") << "1000" << Number_Kind::Scale << "1000";
        QTest::newRow("quantity") << "12,5" << Number_Kind::Quantity << "12,5";
        QTest::newRow("quantity negative") << "-1" << Number_Kind::Quantity << negative;
        // Grouping and fraction are read before the range is checked: 1000000,5 is over the limit
        // by a half.
        QTest::newRow("quantity too large") << "1 000 000,5" << Number_Kind::Quantity
                                            << "«Поле»: значение должно быть от 0 до 1000000.";
        QTest::newRow("gross for 100 g") << "125" << Number_Kind::Gross_For_100 << "125";
        // The lower limit is 100, so 99,9 misses it by a tenth.
        QTest::newRow("gross below the net") << "99,9" << Number_Kind::Gross_For_100
                                             << "«Поле»: значение должно быть от 100 до 10000.";
        QTest::newRow("gross zero") << "0" << Number_Kind::Gross_For_100
                                    << "«Поле»: значение должно быть от 100 до 10000.";
    }
    void typed()
    {
        QFETCH(QString, text);
        QFETCH(Number_Kind, kind);
        QFETCH(QString, outcome);
        QCOMPARE(Outcome(text, kind), outcome);
    }

    void field_named()
    {
        const Number_Check check = Check_Number(QStringLiteral("x"), Number_Kind::Markup, QStringLiteral("Общая наценка"));
        QVERIFY(!check.Value);
        QVERIFY2(check.Refusal.startsWith(QStringLiteral("«Общая наценка»")), qPrintable(check.Refusal));
    }

    // A name with a placeholder in it is shown as it is.
    void field_with_placeholder()
    {
        // The name must go into the message without being scanned again: in a chain of arg() calls
        // a later value would land in the %1 that came with the name.
        const Number_Check check = Check_Number(QStringLiteral("-1"), Number_Kind::Price, QStringLiteral("%1 цена %2"));
        QCOMPARE(check.Refusal, QStringLiteral("«%1 цена %2»: отрицательное значение недопустимо."));
    }
};

QTEST_APPLESS_MAIN(Test_Number_Rules)
#include "test_number_rules.moc"
