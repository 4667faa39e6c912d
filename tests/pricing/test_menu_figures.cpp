/*
 * Checks how a menu becomes printed text: numbered lines under group headings, notes on products
 * without a price, the date line, prices, the column bands of the dish table and the approver's
 * title. Apart from notes(), the tests are data-driven: Qt Test calls the slot with the _data
 * suffix first, then runs the slot it belongs to once per row, where QFETCH reads the columns by
 * name. Dish() builds the input and Texts() flattens the resulting lines, so a row can state a
 * whole sheet as a short list of strings.
 */
#include "pricing/menu_figures.h"
#include "pricing/price_correction_figures.h"

#include "support/test_support.h"

#include <QtTest>

namespace {

// Out is the same for each dish because groups() checks that it reaches the dish lines unchanged.
// The default cost and markup serve the tests that look only at order and texts.
clsMenu_Dish Dish(const char* name, const char* group, double cost = 10, double sv = 0)
{
    clsMenu_Dish d;
    d.Name = QString::fromUtf8(name);
    d.Out = QStringLiteral("200/10");
    d.Group = QString::fromUtf8(group);
    d.Cost = cost;
    d.SV = sv;
    return d;
}

// Lines as "G:<name>" and "<number> <name>" texts.
QStringList Texts(const std::vector<clsMenu_Sheet_Line>& lines)
{
    QStringList texts;
    // The flag decides, not the text: the heading of an unnamed group comes out as a bare "G:",
    // which a test on an empty name would miss.
    for (const auto& line : lines)
        texts << (line.Group ? QStringLiteral("G:") + line.Name : line.Number + QLatin1Char(' ') + line.Name);
    return texts;
}

}

class tstMenu_Figures : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Use_Russian_Locale(); }

    void groups_data()
    {
        QTest::addColumn<std::vector<clsMenu_Dish>>("dishes");
        QTest::addColumn<QStringList>("lines");

        // A dish number is the size of its group, a slash and the place within the group. S holds
        // A and B, hence 2/1 and 2/2 although C stands between them in the input; T holds C alone,
        // hence 1/1. Groups follow the order of their first dish.
        QTest::newRow("two bases, mixed order")
            << std::vector{Dish("A", "S"), Dish("C", "T"), Dish("B", "S")}
            << QStringList{"G:S", "2/1 A", "2/2 B", "G:T", "1/1 C"};
        // Dishes of a group numbered without gaps, however the variant mixes the groups.
        QTest::newRow("interleaved groups")
            << std::vector{Dish("A", "S"), Dish("B", "T"), Dish("C", "S"), Dish("D", "T"), Dish("E", "T"), Dish("F", "S")}
            << QStringList{"G:S", "3/1 A", "3/2 C", "3/3 F", "G:T", "3/1 B", "3/2 D", "3/3 E"};
        QTest::newRow("one base") << std::vector{Dish("A", "S"), Dish("B", "S"), Dish("C", "S")}
                                  << QStringList{"G:S", "3/1 A", "3/2 B", "3/3 C"};
        // With no named group at all the sheet is empty, dishes included.
        QTest::newRow("only an unnamed group") << std::vector{Dish("A", ""), Dish("B", "")} << QStringList{};
        // One named group is enough to keep the unnamed dishes, under an empty heading and with
        // their own count.
        QTest::newRow("an unnamed group beside a named one")
            << std::vector{Dish("A", ""), Dish("B", "S")} << QStringList{"G:", "1/1 A", "G:S", "1/1 B"};
        QTest::newRow("no dishes") << std::vector<clsMenu_Dish>{} << QStringList{};
        // Merging the two spellings would number the dishes 2/1 and 2/2 under one heading.
        QTest::newRow("groups told apart by case") << std::vector{Dish("A", "Супы"), Dish("B", "супы")}
                                                   << QStringList{"G:Супы", "1/1 A", "G:супы", "1/1 B"};
    }
    void groups()
    {
        QFETCH(std::vector<clsMenu_Dish>, dishes);
        QFETCH(QStringList, lines);
        const auto sheet = Menu_Sheet_Lines(dishes);
        QCOMPARE(Texts(sheet), lines);
        // Texts() drops output and price, so they are checked here line by line.
        for (const auto& line : sheet) {
            if (line.Group) {
                QVERIFY(line.Number.isEmpty());
                QVERIFY(line.Price.isEmpty());
            } else {
                QCOMPARE(line.Out, QStringLiteral("200/10"));
            }
        }
    }

    void notes()
    {
        // The first dish has an empty No_Price and yields no note, so three dishes give two texts,
        // in the order of the dishes.
        clsMenu_Dish salad = Dish("Салат фруктовый", "S");
        salad.No_Price = QStringList{"Бананы", "Киви"};
        clsMenu_Dish tea = Dish("Чай", "T");
        tea.No_Price = QStringList{"Лимон"};
        QCOMPARE(Menu_Sheet_Notes({Dish("Щи", "S"), salad, tea}),
                 (QStringList{"Нет цены: Бананы, Киви — блюдо «Салат фруктовый»", "Нет цены: Лимон — блюдо «Чай»"}));
        QCOMPARE(Menu_Sheet_Notes({Dish("Щи", "S")}), QStringList());
    }

    void date_line_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("line");
        QTest::newRow("January") << QDate(2027, 1, 20) << "на «20» января 2027 г.";
        // The day is padded to two digits, and the month stands in the genitive, as Russian dates
        // need.
        QTest::newRow("a day of one digit") << QDate(2026, 3, 5) << "на «05» марта 2026 г.";
        QTest::newRow("December") << QDate(2030, 12, 31) << "на «31» декабря 2030 г.";
        QTest::newRow("May") << QDate(2028, 5, 1) << "на «01» мая 2028 г.";
    }
    void date_line()
    {
        QFETCH(QDate, date);
        QFETCH(QString, line);
        QCOMPARE(Menu_Sheet_Date(date), line);
    }

    void prices_data()
    {
        QTest::addColumn<double>("cost");
        QTest::addColumn<double>("sv");
        QTest::addColumn<QString>("text");
        // The price is cost * (1 + sv / 100) with two decimals: 20 * 1.1 = 22.
        QTest::newRow("markup 10 on 20") << 20.0 << 10.0 << QStringLiteral("22,00");
        QTest::newRow("no markup") << 7.5 << 0.0 << QStringLiteral("7,50");
        QTest::newRow("thousands, no separator") << 1234.5 << 0.0 << QStringLiteral("1234,50");
        QTest::newRow("rounded to kopecks") << 8.0 << 12.5 << QStringLiteral("9,00");
        // 1 * 1.006 = 1.006 goes up to 1,01; cutting off the third decimal would give 1,00.
        QTest::newRow("third decimal rounds up") << 1.0 << 0.6 << QStringLiteral("1,01");
        QTest::newRow("free dish") << 0.0 << 10.0 << QStringLiteral("0,00");
        QTest::newRow("negative markup") << 10.0 << -15.0 << QStringLiteral("8,50");
    }
    void prices()
    {
        QFETCH(double, cost);
        QFETCH(double, sv);
        QFETCH(QString, text);
        const auto sheet = Menu_Sheet_Lines({Dish("A", "S", cost, sv)});
        // One dish gives its heading and itself, so the dish is at index 1. A failed QCOMPARE
        // leaves the function, which keeps the index below within range.
        QCOMPARE(sheet.size(), std::size_t(2));
        QCOMPARE(sheet[1].Price, text);
        QCOMPARE(Price_Text(Current_Price(cost, sv)), text);
    }

    // The bands of the dish table as "first-last".
    void table_bands_data()
    {
        QTest::addColumn<QList<int>>("columns");   // number, name, output, price
        QTest::addColumn<QStringList>("bands");
        // A band runs from its own column to the one before the next band, so the name starting at
        // 2 reaches 8 because the output starts at 9. The last band is one column wide.
        QTest::newRow("the form's columns") << QList<int>{1, 2, 9, 10} << QStringList{"1-1", "2-8", "9-9", "10-10"};
        // Bands go by position on the sheet, not by argument order: price at 10 comes before
        // output at 12.
        QTest::newRow("price before output") << QList<int>{1, 3, 12, 10} << QStringList{"1-2", "3-9", "10-11", "12-12"};
        // Column 0 means the column is absent, and it yields no band.
        QTest::newRow("no number column") << QList<int>{0, 2, 9, 10} << QStringList{"2-8", "9-9", "10-10"};
        QTest::newRow("output and price in one column") << QList<int>{1, 2, 9, 9} << QStringList{"1-1", "2-8", "9-9"};
    }
    void table_bands()
    {
        QFETCH(QList<int>, columns);
        QFETCH(QStringList, bands);
        QStringList got;
        for (const auto& [first, last] : Menu_Table_Bands(columns[0], columns[1], columns[2], columns[3]))
            got << QString::number(first) + u'-' + QString::number(last);
        QCOMPARE(got, bands);
    }

    void approver_title_data()
    {
        QTest::addColumn<QString>("dir_tit");
        QTest::addColumn<QString>("title");
        // The leading word is dropped in either case, with or without a colon, along with the
        // spaces after it. A text without that word is kept whole.
        QTest::newRow("the card's default") << "УТВЕРЖДАЮ: Директор" << "Директор";
        QTest::newRow("no colon") << "Утверждаю  Заведующий столовой" << "Заведующий столовой";
        QTest::newRow("a title alone") << "Директор комбината питания" << "Директор комбината питания";
        QTest::newRow("the word alone") << "УТВЕРЖДАЮ:" << "";
    }
    void approver_title()
    {
        QFETCH(QString, dir_tit);
        QFETCH(QString, title);
        QCOMPARE(Approver_Title(dir_tit), title);
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its moc file has to be included here, after
// the class.
QTEST_GUILESS_MAIN(tstMenu_Figures)
#include "test_menu_figures.moc"
