/*
 * Checks how a product's price is worked out from deliveries, markups and unit coefficients, one
 * product at a time and in bulk, and how dish costs and the units of dish lines are found. The
 * pricing rule picks the newest delivery first, then multiplies its price by the markups and the
 * unit coefficient. initTestCase() fills one set of bases for all tests, and the data tables refer
 * to its products by code, so a changed row there shifts expected values further down. The stored
 * global markup outlives a single test, so tests that rely on it save it before asking.
 */
#include "pricing/price_lookup.h"
#include "pricing/card_figures.h"

#include "../menu/menu_test_bases.h"

#include "model/workspace.h"
#include "settings/settings_store.h"

#include <QtTest>

// Qt Test runs the test slots in the order of declaration, between one initTestCase() and one
// cleanupTestCase(). A _data slot feeds the slot whose name it extends, so the two have to be
// renamed together.
class tstPrice_Lookup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void prod_price_data();
    void prod_price();
    void newest_delivery_data();
    void newest_delivery();
    void purchase_price_data();
    void purchase_price();
    void unit_koef_data();
    void unit_koef();
    void found_or_no_price_data();
    void found_or_no_price();
    void global_nac_data();
    void global_nac();
    void global_nac_read_on_every_call();
    void bludo_cost_data();
    void bludo_cost();
    void line_units();

private:
    // Created in the order settings, messages, bases. cleanupTestCase() frees the last two in
    // reverse order, and the settings go with the test object, so they outlive both.
    std::unique_ptr<clsTemp_Settings> m_Settings;
    std::unique_ptr<clsMenu_Test_Bases> m_Bases;
    std::unique_ptr<clsTest_Messages> m_Messages;
};

void tstPrice_Lookup::initTestCase()
{
    Use_Russian_Locale();
    m_Settings = std::make_unique<clsTemp_Settings>();
    m_Messages = std::make_unique<clsTest_Messages>();
    m_Bases = std::make_unique<clsMenu_Test_Bases>();
    auto& b = *m_Bases;
    // A price per kilogram (unit 3) times 0.001 becomes a price per gram, so 50 turns into 0.05.
    // Units 4 and 6 keep an empty coefficient apart from a stored 0: the first counts as 1, the
    // second brings the price to 0.
    b.Unit(1, 1.0);
    b.Unit(3, 0.001);
    b.Unit(4, QVariant());   // empty coefficient
    b.Unit(6, 0.0);
    b.Sale_Point(2, QStringLiteral("Буфет"));
    b.Sale_Point(3, QStringLiteral("Школа"));

    // The arguments are product, supplier, price, markup in percent, unit and date; Markup_Row
    // takes product, sale point and percent. The order of the calls matters where dates are equal
    // or absent, as for products 11, 22 and 24: the row added later counts as the newer.
    b.Price_Row(1, 1, 7.0);                                     // product 1: what code 0 prices
    b.Price_Row(10, 1, 50.0, 10.0, 3);                          // every markup and the unit
    b.Markup_Row(10, 2, 20.0);
    b.Price_Row(11, 1, 40.0);                                   // two suppliers
    b.Price_Row(11, 2, 45.0, 10.0);
    b.Price_Row(12, 1, 30.0, QVariant(), 99);                   // a unit that does not exist
    b.Price_Row(13, 1, QVariant(), 10.0, 3);                    // empty price
    b.Price_Row(14, 1, 20.0);                                   // no markup, no unit
    b.Price_Row(15, 1, 100.0);                                  // two rules for one sale point
    b.Markup_Row(15, 2, 20.0);
    b.Markup_Row(15, 2, 30.0);
    b.Price_Row(16, 1, 100.0);                                  // a rule with empty markup
    b.Markup_Row(16, 2, QVariant());
    b.Price_Row(17, 1, 100.0, -20.0);                           // negative markups
    b.Markup_Row(17, 2, -10.0);
    // Product 18 is left without rows of either kind, and the tests count on that too: both 18 and
    // 19 must end without a price.
    b.Markup_Row(19, 2, 15.0);                                  // a rule but no price row
    b.Price_Row(20, 1, 8.0, QVariant(), 4);                     // unit with empty coefficient
    b.Price_Row(21, 1, 8.0, QVariant(), 6);                     // unit coefficient 0
    b.Price_Row(22, 3, 12.0);                                   // two deliveries of one supplier
    b.Price_Row(22, 3, 13.0);
    // Deliveries with dates: the latest date prices the product, whatever the order of the rows.
    b.Price_Row(23, 1, 60.0, QVariant(), QVariant(), "05.03.2024");
    // Compared as text, 20.02.2024 would beat 05.03.2024, so product 23 comes out at 60 only if
    // the dates are compared as dates.
    b.Price_Row(23, 2, 50.0, QVariant(), QVariant(), "20.02.2024");
    b.Price_Row(23, 3, 55.0, QVariant(), QVariant(), "1.3.2024");
    b.Price_Row(24, 1, 30.0, QVariant(), QVariant(), "10.01.2024");  // one day: the later row
    b.Price_Row(24, 2, 31.0, QVariant(), QVariant(), "10.01.2024");
    b.Price_Row(25, 1, 40.0, 10.0, 3, "2024-06-01");               // a dated row over an undated one
    b.Price_Row(25, 2, 45.0, QVariant(), QVariant(), QVariant());
    b.Price_Row(26, 1, 70.0, QVariant(), QVariant(), "31.12.2023"); // a date that is no date
    b.Price_Row(26, 1, 75.0, QVariant(), QVariant(), "вчера");
    b.Markup_Row(23, 2, 20.0);
    b.Price_Row(30, 1, 14.6, QVariant(), 1);                    // eggs, priced per piece
    // A failure here returns before Connect(), and Qt Test runs no test after a failed
    // initTestCase().
    QVERIFY2(b.Is_Valid(), qPrintable(b.Error()));
    b.Connect();
}

// Runs before every data row, so a check that no message appeared speaks for that row alone.
void tstPrice_Lookup::init() { m_Messages->Clear(); }

void tstPrice_Lookup::cleanupTestCase()
{
    m_Bases.reset();
    m_Messages.reset();
}

void tstPrice_Lookup::prod_price_data()
{
    // Supplier 0 asks for any supplier, sale point 0 for none. row_markup and unit switch the
    // delivery's own markup and the unit coefficient on or off. global is a text because reading
    // the setting as a number is part of what the rows check.
    QTest::addColumn<qlonglong>("supplier");
    QTest::addColumn<qlonglong>("code");
    QTest::addColumn<bool>("row_markup");
    QTest::addColumn<qlonglong>("sale_point");
    QTest::addColumn<bool>("unit");
    QTest::addColumn<QString>("global");
    QTest::addColumn<double>("expected");

    const QString five = QStringLiteral("5");
    const QString zero = QStringLiteral("0");
    // The markups multiply: 50 * 1.1 * 1.2 * 1.05 = 69.3, and the unit makes it 0.0693. Adding 10,
    // 20 and 5 percent up would give 0.0675.
    QTest::newRow("every markup and the unit") << 0LL << 10LL << true << 2LL << true << five << 0.0693;
    QTest::newRow("the same without the global markup") << 0LL << 10LL << true << 2LL << true << zero << 0.066;
    QTest::newRow("no row markup") << 0LL << 10LL << false << 2LL << true << zero << 0.06;
    QTest::newRow("no sale point") << 0LL << 10LL << true << 0LL << true << zero << 0.055;
    QTest::newRow("a sale point without a rule") << 0LL << 10LL << true << 3LL << true << zero << 0.055;
    QTest::newRow("no unit coefficient") << 0LL << 10LL << true << 2LL << false << zero << 66.0;
    QTest::newRow("everything off: the row's price") << 0LL << 10LL << false << 0LL << false << zero << 50.0;
    QTest::newRow("the supplier asked for") << 1LL << 10LL << true << 0LL << false << zero << 55.0;
    // Product 10 is delivered by supplier 1 alone, and that price is not lent to supplier 2.
    QTest::newRow("another supplier has no row") << 2LL << 10LL << true << 0LL << false << zero << 0.0;
    // Neither row has a date, so the one added later wins: 45 * 1.1 = 49.5.
    QTest::newRow("two suppliers, any asked: the newer row") << 0LL << 11LL << true << 0LL << false << zero << 49.5;
    QTest::newRow("two suppliers, the second asked") << 2LL << 11LL << true << 0LL << false << zero << 49.5;
    QTest::newRow("two suppliers, the first asked") << 1LL << 11LL << true << 0LL << false << zero << 40.0;
    QTest::newRow("two deliveries of one supplier: the newer") << 3LL << 22LL << true << 0LL << false << zero << 13.0;
    QTest::newRow("the latest date, first of three rows") << 0LL << 23LL << true << 0LL << false << zero << 60.0;
    // 60 * 1.2 * 1.05 = 75.6. The delivery has no markup and no unit of its own, and each counts
    // as a factor of 1.
    QTest::newRow("the latest date, with every markup") << 0LL << 23LL << true << 2LL << true << five << 75.6;
    // The supplier narrows the rows before the newest is chosen. The other way round, supplier 1
    // would win by date and supplier 2 would be left without a price.
    QTest::newRow("a supplier asked: its own row, not the newest") << 2LL << 23LL << true << 0LL << false << zero << 50.0;
    QTest::newRow("one day: the higher row") << 0LL << 24LL << true << 0LL << false << zero << 31.0;
    // Price, markup and unit are taken from the same row: 40 * 1.1 * 0.001 = 0.044. The undated
    // row loses although it was added later.
    QTest::newRow("a dated row over an undated one") << 0LL << 25LL << true << 0LL << true << zero << 0.044;
    QTest::newRow("an unreadable date is the older") << 1LL << 26LL << true << 0LL << false << zero << 70.0;
    QTest::newRow("code 0 is product 1") << 0LL << 0LL << true << 0LL << true << zero << 7.0;
    QTest::newRow("unit not found: coefficient 1") << 0LL << 12LL << true << 0LL << true << zero << 30.0;
    QTest::newRow("empty coefficient: 1") << 0LL << 20LL << true << 0LL << true << zero << 8.0;
    QTest::newRow("coefficient 0") << 0LL << 21LL << true << 0LL << true << zero << 0.0;
    QTest::newRow("coefficient 0 not applied") << 0LL << 21LL << true << 0LL << false << zero << 8.0;
    // Get_Prod_Price answers 0 here just as it does for coefficient 0 above; the optional from
    // Find_Prod_Price tells the two cases apart.
    QTest::newRow("empty price") << 0LL << 13LL << true << 0LL << true << five << 0.0;
    QTest::newRow("no markup, no unit, global 5") << 0LL << 14LL << true << 0LL << true << five << 21.0;
    // With two rules, 20 and 30 percent, neither is applied, nor their sum, and the price stays at
    // 100.
    QTest::newRow("two rules for the sale point: none") << 0LL << 15LL << true << 2LL << true << zero << 100.0;
    QTest::newRow("rule with empty markup") << 0LL << 16LL << true << 2LL << true << zero << 100.0;
    // 100 * 0.8 * 0.9 = 72.
    QTest::newRow("negative markups lower the price") << 0LL << 17LL << true << 2LL << true << zero << 72.0;
    QTest::newRow("negative global markup") << 0LL << 14LL << true << 0LL << true << QStringLiteral("-10") << 18.0;
    // Comma and point both work as the decimal sign: 20 * 1.025 = 20.5. A text that is no number
    // counts as a markup of 0 and raises no message.
    QTest::newRow("decimal global markup") << 0LL << 14LL << true << 0LL << true << QStringLiteral("2,5") << 20.5;
    QTest::newRow("global markup with a point") << 0LL << 14LL << true << 0LL << true << QStringLiteral("2.5") << 20.5;
    QTest::newRow("global markup not a number") << 0LL << 14LL << true << 0LL << true << QStringLiteral("abc") << 20.0;
    QTest::newRow("empty global markup") << 0LL << 14LL << true << 0LL << true << QString() << 20.0;
    QTest::newRow("a rule but no price row") << 0LL << 19LL << true << 2LL << true << zero << 0.0;
    QTest::newRow("no rows at all") << 0LL << 18LL << true << 2LL << true << five << 0.0;
}

void tstPrice_Lookup::prod_price()
{
    QFETCH(qlonglong, supplier);
    QFETCH(qlonglong, code);
    QFETCH(bool, row_markup);
    QFETCH(qlonglong, sale_point);
    QFETCH(bool, unit);
    QFETCH(QString, global);
    QFETCH(double, expected);
    // Has to come before the price is asked for, since the call below passes no global markup and
    // so depends on this setting.
    Reg_Save(15, QStringLiteral("GlobalNac"), global);
    Set_Active_Base(QStringLiteral("3"));
    // Leaves a record set open for the caller, so the checks after the call can tell whether the
    // lookup disturbed it.
    Open_Query(QStringLiteral("SELECT 7 AS caller"));
    const double price = Get_Prod_Price(supplier, code, row_markup, sale_point, unit);
    // Factors such as 1.1 and 0.001 have no exact binary form, so the last digits may differ. The
    // tolerance is far below the smallest non-zero price expected, 0.044.
    QVERIFY2(std::fabs(price - expected) < 1e-12, qPrintable(QString::number(price, 'g', 17)));
    QCOMPARE(m_Messages->Texts(), QStringList());
    // The caller's connection and its record set are left as they were.
    QCOMPARE(Get_Field(QStringLiteral("caller")).Value().toInt(), 7);
    // A fresh query tests the active connection itself, where the field above tests the record set
    // already open on it.
    Open_Query(QStringLiteral("SELECT count(*) AS n FROM ") + Quote_Ident(Bl_Bases_Table_Name()));
    QCOMPARE(Get_Field(QStringLiteral("n")).Value().toInt(), 0);
}

// A product without a price is told from one that costs 0, one at a time and many at once
// (re-costing a menu), with the markups adding a dish applies.
void tstPrice_Lookup::found_or_no_price_data()
{
    // Every row is asked with the delivery's markup, the unit and a global markup of 5 percent,
    // hence the factor 1.05: 7 * 1.05 = 7.35 for code 0.
    QTest::addColumn<qlonglong>("code");
    QTest::addColumn<qlonglong>("sale_point");
    QTest::addColumn<double>("expected");   // -1: no price
    QTest::newRow("every markup and the unit") << 10LL << 2LL << 0.0693;
    QTest::newRow("no rule at that sale point") << 10LL << 3LL << 0.05775;
    QTest::newRow("code 0 is product 1") << 0LL << 2LL << 7.35;
    // Here 0 is a found price and must come back as a value, which is why the mark for no price is
    // negative.
    QTest::newRow("priced at 0 by its unit") << 21LL << 0LL << 0.0;
    QTest::newRow("negative markups") << 17LL << 2LL << 75.6;
    QTest::newRow("two rules: none applies") << 15LL << 2LL << 105.0;
    QTest::newRow("empty price") << 13LL << 0LL << -1.0;
    // Of several deliveries the newest prices the product.
    QTest::newRow("two suppliers, no dates: the later row") << 11LL << 0LL << 45 * 1.1 * 1.05;
    QTest::newRow("two deliveries") << 22LL << 2LL << 13 * 1.05;
    QTest::newRow("the latest date") << 23LL << 0LL << 60 * 1.05;
    QTest::newRow("a rule but no price row") << 19LL << 2LL << -1.0;
    QTest::newRow("nothing at all") << 18LL << 0LL << -1.0;
}

void tstPrice_Lookup::found_or_no_price()
{
    QFETCH(qlonglong, code);
    QFETCH(qlonglong, sale_point);
    QFETCH(double, expected);
    const double global = 5;
    const std::optional<double> one = Find_Prod_Price(0, code, true, sale_point, true, global);
    QCOMPARE(one.has_value(), expected >= 0);
    if (one)
        QVERIFY2(std::fabs(*one - expected) < 1e-12, qPrintable(QString::number(*one, 'g', 17)));
    // The global markup is passed as an argument here, so the stored setting plays no part. A
    // missing price turns into 0.
    QCOMPARE(Get_Prod_Price(0, code, true, sale_point, true, global), one.value_or(0));
    // Among others, asked twice, the same answer.
    const std::map<long long, std::optional<double>> many =
        Find_Prod_Prices({14, code, 10, code, 18}, sale_point, global);
    // The map has one entry per distinct code: 14, 10 and 18 plus the row's own make 4, or 3 if
    // the row asks for one of them. Code 0 keeps its own key although it is priced as product 1.
    QCOMPARE(many.size(), std::size_t(code == 14 || code == 10 || code == 18 ? 3 : 4));
    QCOMPARE(many.at(code).has_value(), one.has_value());
    if (one)
        QVERIFY(std::fabs(*many.at(code) - *one) < 1e-12);
    QCOMPARE(*many.at(14), 21.0);
    // A code without a price stays in the map with an empty optional; it is not left out.
    QVERIFY(!many.at(18));
    QCOMPARE(m_Messages->Texts(), QStringList());
}

void tstPrice_Lookup::newest_delivery_data()
{
    // "date/ID" of each delivery, and the position of the one that prices the product.
    QTest::addColumn<QStringList>("rows");
    // The answer is an index into the list, not an ID, and -1 for an empty list.
    QTest::addColumn<int>("newest");
    QTest::newRow("none") << QStringList() << -1;
    QTest::newRow("one") << QStringList{"01.09.2024/7"} << 0;
    QTest::newRow("the latest date, wherever it is") << QStringList{"05.03.2024/1", "20.04.2024/2", "1.3.2024/3"} << 1;
    // IDs are compared as numbers; as text, 9 would beat 12.
    QTest::newRow("one day: the higher ID") << QStringList{"10.01.2024/9", "10.01.2024/4", "10.01.2024/12"} << 2;
    QTest::newRow("ISO dates") << QStringList{"2024-06-01/1", "31.05.2024/2"} << 0;
    // An unreadable or empty date ranks below any readable one, so the row of 2020 wins against
    // IDs 50 and 60. The ID decides only when the dates do not.
    QTest::newRow("no readable date is the oldest") << QStringList{"вчера/50", "01.01.2020/1", "/60"} << 1;
    QTest::newRow("no dates at all: the higher ID") << QStringList{"/5", "/8", "/6"} << 1;
    // 31 February is rejected, not carried over into March, where it would win.
    QTest::newRow("an impossible day is no date") << QStringList{"31.02.2024/2", "01.01.2024/1"} << 1;
    QTest::newRow("a dotted text with a letter is no date") << QStringList{"0x.09.2024/9", "01.01.2024/1"} << 1;
    QTest::newRow("a later year wins over a later day") << QStringList{"31.12.2023/5", "01.01.2024/1"} << 1;
}

void tstPrice_Lookup::newest_delivery()
{
    QFETCH(QStringList, rows);
    QFETCH(int, newest);
    QList<clsDelivery_Row> deliveries;
    for (const QString& row : rows) {
        // "/60" has nothing before the slash, and that becomes a null QVariant, standing for an
        // empty date field.
        const QString date = row.section(u'/', 0, 0);
        deliveries.append({10.0, QVariant(), date.isEmpty() ? QVariant() : QVariant(date), row.section(u'/', 1).toLongLong()});
    }
    QCOMPARE(Newest_Delivery(deliveries), newest);
}

void tstPrice_Lookup::purchase_price_data()
{
    // "price/markup/date/ID" of each delivery ("-" for an empty value), the global markup, and
    // the price worked out by hand (-1: no price).
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<double>("global");
    QTest::addColumn<double>("price");
    QTest::newRow("no delivery") << QStringList() << 0.0 << -1.0;
    // 200 * 1.1 = 220, with the markup of the chosen delivery.
    QTest::newRow("the newer of two suppliers' deliveries, its own markup")
        << QStringList{"100/-/01.09.2024/1", "200/10/10.09.2024/2"} << 0.0 << 220.0;
    QTest::newRow("the older delivery listed last is not taken")
        << QStringList{"200/-/10.09.2024/1", "100/-/01.09.2024/2"} << 5.0 << 210.0;
    // The newest delivery is picked before its price is looked at, so the 100 of the older one
    // does not step in.
    QTest::newRow("the newest without a price: no price, whatever the older one")
        << QStringList{"100/-/01.09.2024/1", "-/10/10.09.2024/2"} << 0.0 << -1.0;
    // 80 * 0.75 * 1.1 = 66.
    QTest::newRow("a negative markup") << QStringList{"80/-25/01.09.2024/1"} << 10.0 << 66.0;
}

void tstPrice_Lookup::purchase_price()
{
    QFETCH(QStringList, rows);
    QFETCH(double, global);
    QFETCH(double, price);
    QList<clsDelivery_Row> deliveries;
    // The whole text is compared, so a lone "-" is empty while "-25" goes on as a negative number.
    const auto value = [](const QString& text) { return text == u"-" ? QVariant() : QVariant(text.toDouble()); };
    for (const QString& row : rows) {
        const QStringList parts = row.split(u'/');
        deliveries.append({value(parts[0]), value(parts[1]), parts[2], parts[3].toLongLong()});
    }
    const std::optional<double> found = Purchase_Price(deliveries, global);
    QCOMPARE(found.has_value(), price >= 0);
    if (found)
        QVERIFY2(std::fabs(*found - price) < 1e-9, qPrintable(QString::number(*found)));
}

void tstPrice_Lookup::unit_koef_data()
{
    QTest::addColumn<qlonglong>("unit");
    QTest::addColumn<double>("koef");
    QTest::addColumn<bool>("found");
    QTest::newRow("kilogram") << 3LL << 0.001 << true;
    QTest::newRow("gram") << 1LL << 1.0 << true;
    QTest::newRow("coefficient 0") << 6LL << 0.0 << true;
    // An empty coefficient and an unknown unit both give 1, the same figure as the gram, so only
    // the found column tells a fallback from a stored 1.
    QTest::newRow("empty coefficient") << 4LL << 1.0 << false;
    QTest::newRow("no such unit") << 99LL << 1.0 << false;
}

void tstPrice_Lookup::unit_koef()
{
    QFETCH(qlonglong, unit);
    QFETCH(double, koef);
    QFETCH(bool, found);
    QCOMPARE(Get_EdI_Koef(unit), koef);
    QCOMPARE(Read_EdI_Koef(unit).has_value(), found);
    QCOMPARE(m_Messages->Texts(), QStringList());
}

void tstPrice_Lookup::global_nac_data()
{
    QTest::addColumn<QVariant>("stored");   // invalid: not stored
    QTest::addColumn<double>("expected");
    QTest::newRow("not stored") << QVariant() << 0.0;
    QTest::newRow("whole") << QVariant(QStringLiteral("5")) << 5.0;
    QTest::newRow("comma") << QVariant(QStringLiteral("12,5")) << 12.5;
    QTest::newRow("negative") << QVariant(QStringLiteral("-3")) << -3.0;
    // QVariant(QString()) is valid and holds an empty text, so this row saves a value, while the
    // invalid variant of the first row deletes the setting.
    QTest::newRow("empty") << QVariant(QString()) << 0.0;
    QTest::newRow("blank") << QVariant(QStringLiteral("  ")) << 0.0;
    // The number in front of other text is not picked out: the result is 0, not 5.
    QTest::newRow("garbage") << QVariant(QStringLiteral("5%")) << 0.0;
}

void tstPrice_Lookup::global_nac()
{
    QFETCH(QVariant, stored);
    QFETCH(double, expected);
    if (stored.isValid())
        Reg_Save(15, QStringLiteral("GlobalNac"), stored);
    else
        Reg_Delete(15, QStringLiteral("GlobalNac"));
    QCOMPARE(Get_Global_Nac(), expected);
}

// A markup remembered from the first call would give 20 twice; read anew, the second price is 20 *
// 1.1 = 22.
void tstPrice_Lookup::global_nac_read_on_every_call()
{
    Reg_Save(15, QStringLiteral("GlobalNac"), QStringLiteral("0"));
    QCOMPARE(Get_Prod_Price(0, 14, true, 0, true), 20.0);
    Reg_Save(15, QStringLiteral("GlobalNac"), QStringLiteral("10"));
    QCOMPARE(Get_Prod_Price(0, 14, true, 0, true), 22.0);
}

void tstPrice_Lookup::bludo_cost_data()
{
    QTest::addColumn<QList<QList<double>>>("slot_costs");   // the En of each slot's lines
    QTest::addColumn<int>("slot");
    QTest::addColumn<double>("cost");
    QTest::newRow("sum of the lines") << QList<QList<double>>{{1.5, 2.25}} << 1 << 3.75;
    QTest::newRow("second slot") << QList<QList<double>>{{1.5}, {4, 0.5, 0.25}} << 2 << 4.75;
    // A slot number outside the range, above the last or 0, costs 0 and is no error.
    QTest::newRow("slot above the last") << QList<QList<double>>{{1.5, 2.25}} << 2 << 0.0;
    QTest::newRow("slot 0") << QList<QList<double>>{{1.5}} << 0 << 0.0;
    QTest::newRow("untouched slot") << QList<QList<double>>{{}} << 1 << 0.0;
    QTest::newRow("negative line cost") << QList<QList<double>>{{3, -1}} << 1 << 2.0;
}

void tstPrice_Lookup::bludo_cost()
{
    QFETCH(QList<QList<double>>, slot_costs);
    QFETCH(int, slot);
    QFETCH(double, cost);
    // The dishes live in the global Menu_Dishes, so this comes before the resizing and filling for
    // each row.
    Create_Menu_Dishes();
    Menu_Dishes.Resize(int(slot_costs.size()));
    for (qsizetype s = 0; s < slot_costs.size(); ++s) {
        // An empty list leaves its slot unaccessed, which is what the "untouched slot" row needs.
        // The lists count from 0 and the slots from 1, hence s + 1 below.
        if (slot_costs[s].isEmpty())
            continue;
        for (double en : slot_costs[s])
            Menu_Dishes(int(s) + 1)->Add()->clsProds()->En = en;
    }
    // Both are noted before the cost is asked for, so that a slot created by the question would
    // show up afterwards.
    const int upper = Menu_Dishes.Upper();
    const bool had = Menu_Dishes.Has(slot);
    QCOMPARE(Bludo_Cost(slot), cost);
    // Asking creates nothing.
    QCOMPARE(Menu_Dishes.Upper(), upper);
    QCOMPARE(Menu_Dishes.Has(slot), had);
}

// The unit each line is priced in: that of the newest delivery of its product, with the unit's
// short name; coefficient 1 without a name where the row has no unit, a unit not found once or
// one of no coefficient; nothing for a line no row prices or whose code is no whole number.
void tstPrice_Lookup::line_units()
{
    colBludo lines;
    // Codes come as text and as numbers, and both forms must find the product. 14 has no unit and
    // 12 names the missing unit 99, so both give "1 " with an empty name. 19 has a markup rule but
    // no delivery, and like the two texts that are no numbers it gives "-".
    const QList<QVariant> codes = {QStringLiteral("30"), QStringLiteral("10"), QStringLiteral("14"), 12LL,
                                   QStringLiteral("19"), QString(), QStringLiteral("3а"), 20LL, 21LL, 25LL};
    for (const QVariant& code : codes)
        lines.Add()->clsProds()->Kod = code;
    // The result has one entry per line, in the same order, so a line without a unit holds an
    // empty optional and does not shift the others.
    const auto units = Line_Units(lines);
    QStringList seen;
    for (const auto& unit : units)
        seen << (unit ? QStringLiteral("%1 %2").arg(QString::number(unit->Koef), unit->Name) : QStringLiteral("-"));
    // 21 keeps its stored coefficient 0 together with the unit's name, while 20, whose coefficient
    // is empty, falls back to 1 and loses the name. 25 takes unit 3 from its dated delivery, not
    // the missing unit of the undated one.
    QCOMPARE(seen, QStringList({"1 ед1", "0.001 ед3", "1 ", "1 ", "-", "-", "-", "1 ", "0 ед6", "0.001 ед3"}));
    QCOMPARE(m_Messages->Boxes.size(), 0);
}

QTEST_GUILESS_MAIN(tstPrice_Lookup)
#include "test_price_lookup.moc"
