// The figures of the product window worked out by hand: numbers in the Russian format, the
// two display modes of processing losses, sale prices of markup rules.

#include "products/product_figures.h"

#include "settings/settings_store.h"
#include "support/test_support.h"

#include <QtTest>

// Checks the pure figure functions of the product window against values worked out by hand,
// without a window or a base. Tests come in pairs: a slot ending in _data fills a table, and Qt
// Test runs the slot of the same name once per row, handing the columns over through QFETCH.
// Typed_Loss alone has its values inline. Display_Mode also depends on a stored setting, so it
// keeps a settings object alive while it writes and reads. An empty expected text stands for a
// value that cannot be shown as a number.
class tstProduct_Figures : public QObject
{
    Q_OBJECT

private slots:
    void Figure_Text_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("null: empty") << QVariant() << "";
        QTest::newRow("two decimals, a comma") << QVariant(12.5) << "12,50";
        // 2.345678 has to come out as 2,35: a text cut off after two decimals would give 2,34 and
        // fail here.
        QTest::newRow("rounded") << QVariant(2.345678) << "2,35";
        QTest::newRow("no group separator") << QVariant(1234567.891) << "1234567,89";
        QTest::newRow("whole") << QVariant(qlonglong(80)) << "80,00";
        QTest::newRow("negative") << QVariant(-12.0) << "-12,00";
        // -0.001 rounds to zero at two decimals, and the minus must go with it, or the text would
        // read -0,00.
        QTest::newRow("a tiny negative shows no sign") << QVariant(-0.001) << "0,00";
        QTest::newRow("a number kept as text") << QVariant("12.5") << "12,50";
        QTest::newRow("a text that is no number") << QVariant("нет") << "нет";
    }
    void Figure_Text()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, shown);
        // The leading :: is needed: inside the class the plain name finds the test slot, not the
        // function under test.
        QCOMPARE(::Figure_Text(stored), shown);
    }

    void Stored_Text_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("null") << QVariant() << "";
        QTest::newRow("a whole quantity") << QVariant(50.0) << "50";
        QTest::newRow("a fraction, with a comma") << QVariant(2.5) << "2,5";
        QTest::newRow("large, no group separator") << QVariant(12000.0) << "12000";
        QTest::newRow("a date as stored") << QVariant("26.08.2024") << "26.08.2024";
        QTest::newRow("a date without leading zeros") << QVariant("1.2.2024") << "01.02.2024";
        // Both spellings of a date end as dd.MM.yyyy; a text that cannot be read as a date passes
        // through unchanged, as the next row shows.
        QTest::newRow("an ISO date") << QVariant("2024-08-26") << "26.08.2024";
        QTest::newRow("a text that is no date") << QVariant("вторник") << "вторник";
    }
    void Stored_Text()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, shown);
        QCOMPARE(::Stored_Text(stored), shown);
    }

    void Display_Mode_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("retention");
        // A null QString, not an empty one, marks the row that writes no setting; Display_Mode
        // tells them apart with isNull().
        QTest::newRow("nothing stored: retention") << QString() << true;
        QTest::newRow("True") << "True" << true;
        QTest::newRow("False: gross mass") << "False" << false;
        // The comparison is case-sensitive: a lower-case true counts as anything else and gives
        // gross mass.
        QTest::newRow("anything else: gross mass") << "true" << false;
    }
    void Display_Mode()
    {
        QFETCH(QString, setting);
        QFETCH(bool, retention);
        // Created before the write below and alive until the slot returns, so both the write and
        // the reads of the mode happen within its lifetime.
        clsTemp_Settings settings;
        if (!setting.isNull())
            Reg_Save(15, "boolProcUseInBase", setting);
        QCOMPARE(Loss_Display_Mode(), retention ? Loss_Mode::Retention : Loss_Mode::Gross_Mass);
        QCOMPARE(Loss_Header(Loss_Display_Mode()), retention ? QStringLiteral("Сохранность") : QStringLiteral("Выход, г"));
    }

    void Loss_Conversion_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("retention");
        QTest::addColumn<QString>("gross");
        // Gross mass is 10000 / retention: 10000 / 80 = 125 g to start with for 100 g left.
        QTest::newRow("80 % is 125 g") << QVariant(80.0) << "80,00" << "125,00";
        QTest::newRow("100 % is 100 g") << QVariant(100.0) << "100,00" << "100,00";
        QTest::newRow("75 %") << QVariant(75.0) << "75,00" << "133,33";
        // Retention still shows the zero, but 10000 / 0 has no result, so the gross text is empty.
        QTest::newRow("a stored 0 has no gross mass") << QVariant(0.0) << "0,00" << "";
        QTest::newRow("not set") << QVariant() << "" << "";
    }
    void Loss_Conversion()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, retention);
        QFETCH(QString, gross);
        QCOMPARE(Loss_Text(stored, Loss_Mode::Retention), retention);
        QCOMPARE(Loss_Text(stored, Loss_Mode::Gross_Mass), gross);
    }

    void Typed_Loss()
    {
        // The way back is the same division: 10000 / 125 = 80.
        QCOMPARE(Stored_Loss(125, Loss_Mode::Gross_Mass), 80.0);
        QCOMPARE(Stored_Loss(200, Loss_Mode::Gross_Mass), 50.0);
        // In retention mode the typed number is stored as it is, even above 100.
        QCOMPARE(Stored_Loss(125, Loss_Mode::Retention), 125.0);
        // Typed back as shown, a value comes back as stored.
        QCOMPARE(Stored_Loss(Stored_Loss(64, Loss_Mode::Gross_Mass), Loss_Mode::Gross_Mass), 64.0);
    }

    void Sale_Prices_data()
    {
        QTest::addColumn<double>("b");
        QTest::addColumn<QVariant>("markup");
        QTest::addColumn<double>("price");
        QTest::newRow("10 %") << 100.0 << QVariant(10.0) << 110.0;
        // A null markup counts as none, so the price stays B and is not blank.
        QTest::newRow("no markup yet: B") << 100.0 << QVariant() << 100.0;
        QTest::newRow("negative") << 80.0 << QVariant(-25.0) << 60.0;
        QTest::newRow("B 0") << 0.0 << QVariant(30.0) << 0.0;
    }
    void Sale_Prices()
    {
        QFETCH(double, b);
        QFETCH(QVariant, markup);
        QFETCH(double, price);
        QCOMPARE(Rule_Sale_Price(b, markup), price);
    }

    void Markup_From_Sale_Price_data()
    {
        QTest::addColumn<double>("typed");
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("markup");
        QTest::newRow("110 on 100 is 10") << 110.0 << 100.0 << 10.0;
        QTest::newRow("115 on 100 is 15, not 15.000000000000002") << 115.0 << 100.0 << 15.0;
        QTest::newRow("below B: negative") << 90.0 << 100.0 << -10.0;
        // 40 / 30 - 1 is a third, so the expected digits are cut short; QCOMPARE allows doubles a
        // tiny relative difference.
        QTest::newRow("a third") << 40.0 << 30.0 << 33.3333333333333;
        QTest::newRow("0: minus 100") << 0.0 << 55.0 << -100.0;
    }
    void Markup_From_Sale_Price()
    {
        QFETCH(double, typed);
        QFETCH(double, b);
        QFETCH(double, markup);
        QCOMPARE(Markup_For_Sale_Price(typed, b), markup);
    }
};

// Starts a QCoreApplication without a GUI, which is enough because no widget is created here.
QTEST_GUILESS_MAIN(tstProduct_Figures)
#include "test_product_figures.moc"
