// The plan of a supplier's price list worked out by hand, row by row: which product each row
// is (by the remembered article, the product code, the full name, the short name; ambiguous
// and unmatched rows), the unit converted through the units table, VAT taken off, the change
// from the supplier's current price and the rows refused with their row named.

#include "price_lists/price_list.h"
#include "price_lists/price_report.h"

#include <QJsonArray>
#include <QtTest>

namespace {

// A string always becomes a text cell, even when it looks like a number, and any other valid value
// becomes a number. An invalid value leaves the cell as it is by default, which stands for an
// empty one.
Sheet_Cell Cell_Of(const QVariant& value)
{
    Sheet_Cell cell;
    if (value.typeId() == QMetaType::QString) {
        cell.Type = Sheet_Cell::Kind::Text;
        cell.Text = value.toString();
    } else if (value.isValid()) {
        cell.Type = Sheet_Cell::Kind::Number;
        cell.Number = value.toDouble();
    }
    return cell;
}

// The reader's result for rows of plain cells (an invalid QVariant is an empty cell).
Sheet_Table Table_Of(const QList<QVariantList>& rows)
{
    Sheet_Table table;
    table.Sheet_Name = QStringLiteral("Прайс");
    for (const QVariantList& row : rows) {
        std::vector<Sheet_Cell> cells;
        for (const QVariant& value : row)
            cells.push_back(Cell_Of(value));
        // The width is that of the longest row. Shorter rows are not filled up, so the code under
        // test also meets rows with fewer cells than the table has columns, such as the title with
        // its single cell.
        table.Column_Count = std::max(table.Column_Count, int(cells.size()));
        table.Rows.push_back(std::move(cells));
    }
    return table;
}

// The date the list is imported for. A supplier price of this very date counts as recorded
// already, as for product 108.
const QDate Today(2027, 1, 4);
const QDate Earlier(2026, 12, 1);

// Units: кг and л per 1000 of their recipe unit, г and шт per one.
Price_Base Base()
{
    // Products 103 and 104 share the short name «Масло» on purpose: it is what makes row 8
    // ambiguous. Their full names differ, so messages can tell them apart.
    Price_Base base;
    base.Products = {{101, QStringLiteral("Молоко"), QStringLiteral("Молоко пастеризованное 3,2%")},
                     {102, QStringLiteral("Сахар"), QStringLiteral("Сахар-песок")},
                     {103, QStringLiteral("Масло"), QStringLiteral("Масло сливочное 82%")},
                     {104, QStringLiteral("Масло"), QStringLiteral("Масло сливочное 72%")},
                     {105, QStringLiteral("Мука"), QStringLiteral("Мука пшеничная в/с")},
                     {106, QStringLiteral("Соль"), QStringLiteral("Соль поваренная")},
                     {107, QStringLiteral("Яйцо"), QStringLiteral("Яйцо куриное С1")},
                     {108, QStringLiteral("Рис"), QStringLiteral("Рис круглозёрный")}};
    // The coefficient is how many of the unit make one recipe unit, so a price is converted by the
    // ratio of two of them: 0,045 per г × 1 / 0,001 is 45 per кг, and 15 per кг × 0,001 / 1 is
    // 0,015 per г.
    base.Units = {{1, QStringLiteral("кг"), 0.001}, {2, QStringLiteral("г"), 1}, {3, QStringLiteral("шт"), 1},
                  {4, QStringLiteral("л"), 0.001}};
    // Each entry holds the price, the markup, the date and the unit's ID. These are the supplier's
    // own prices, the ones a change is measured from.
    base.Supplier_Prices = {{101, {80.0, 5, Earlier, 4}}, {102, {60.0, 0, Earlier, 1}}, {106, {0.02, 3, Earlier, 2}},
                            {108, {120.0, 2, Today, 1}}};
    base.Any_Prices = base.Supplier_Prices;
    // Products 105 and 107 are priced by other suppliers only. Such a price decides the unit the
    // new price is converted to, but it is no current price, so flour still counts as new.
    base.Any_Prices.insert(105, {40.0, 0, Earlier, 1});
    base.Any_Prices.insert(107, {9.0, 0, Earlier, 3});
    // The markup for products this supplier has no price for; the others keep the markup of their
    // own last price.
    base.Last_Nac = 7;
    // The remembered keys are in lower case, while the list has «А-77» and «Х-1». Product 0 stands
    // for a row the user chose to skip.
    base.Articles = {{QStringLiteral("а-77"), 103}, {QStringLiteral("х-1"), 0}};
    // The list has this name with two spaces between its words, so it is found only if repeated
    // spaces are evened out.
    base.Names = {{QStringLiteral("масло шоколадное"), 104}};
    return base;
}

// Both a plain price and one with VAT are offered, to see which is taken. The rows below fill no
// more than the first four columns.
const QVariantList Header = {"Артикул", "Наименование товара", "Ед. изм.", "Цена, руб.", "Цена с НДС", "Ставка НДС"};

// Row by row (the header is row 2, under the supplier's title): article, name, unit, price.
const QList<QVariantList> Rows = {
    {"Прайс-лист ООО «Молочный двор» на 04.01.2027"},
    Header,
    {"А-77", "Масло крестьянское", "кг", 700},                 // 3: remembered article
    {101, "Молоко 3,2% 1 л", "л", 88},                          // 4: product code
    {{}, "САХАР-ПЕСОК", "кг", 90},                              // 5: full name, letter case aside
    {{}, "Мука", "г", 0.045},                                   // 6: short name, г to the product's кг
    {{}, "Соль", "кг", "15,00"},                                // 7: кг to the product's г
    {{}, "Масло", "кг", 500},                                   // 8: two products
    {{}, "Ананас", "шт", 100},                                  // 9: none
    {{}, "Сахар", "кг", 70},                                    // 10: the product of row 5 again
    {{}, "Яйцо", "кг", 300},                                    // 11: кг is no piece
    {{}, "Соль поваренная", "кг", 0},                           // 12: price 0
    {{}, "Соль поваренная", "кг", -5},                          // 13: negative
    {{}, "Соль поваренная", "кг", "договорная"},                // 14: a text
    {{}, "Соль поваренная", "ящ", 10},                          // 15: a unit the table lacks
    {{}, "Молочная продукция"},                                 // 16: a group's title, not read
    {"Х-1", "Сливки 10%", "л", 150},                            // 17: skipped before
    {{}, "масло  шоколадное", "кг", 400},                       // 18: remembered by name
    {{}, "Рис", "кг", 120},                                     // 19: recorded today already
    {{}, "Рис круглозёрный", {}, 130},                          // 20: product again (repeat)
};

}

// One plan is made from Rows before the tests and then only read. Tests find their lines in it by
// sheet row, and the one that changes choices works on a copy, so the order of the tests does not
// matter.
class tstPrice_List : public QObject
{
    Q_OBJECT

    Price_Plan m_Plan;

    // Looks a line up by its sheet row, not by its index: titles and group headings give no line,
    // so the two drift apart. Null means the row was not taken as a price row.
    const Price_Line* Line(int row) const
    {
        for (const Price_Line& line : m_Plan.Lines)
            if (line.Row == row)
                return &line;
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        const Sheet_Table table = Table_Of(Rows);
        const std::optional<Price_Layout> layout = Price_Header_Layout(table);
        // Without a recognised header there is no layout, and the plan below could not be made.
        QVERIFY(layout);
        m_Plan = Plan_Price_List(table, *layout, Base(), Today);
    }

    void Header_Found()
    {
        const Price_Layout layout = Guess_Price_Layout(Table_Of(Rows));
        // Sheet rows and columns count from 1, with 0 for a column that is not chosen. The title
        // is row 1 and the header row 2, so the data starts at row 3.
        QCOMPARE(layout.First_Row, 3);
        QCOMPARE(layout[Price_Field::Article], 1);
        QCOMPARE(layout[Price_Field::Name], 2);
        QCOMPARE(layout[Price_Field::Unit], 3);
        // Of a plain price and one with VAT the plain one.
        QCOMPARE(layout[Price_Field::Price], 4);
        QCOMPARE(layout[Price_Field::Vat], 6);
        QVERIFY(!layout.Includes_Vat);
        // The sheet, in contrast, is given by its index from 0: the first has no price header, so
        // the second is taken.
        QCOMPARE(Guess_Price_Sheet({Table_Of({{"Пусто"}}), Table_Of(Rows)}), 1);

        // With no plain price column the one with VAT is taken and the layout says so. «Код»
        // serves as the article.
        const Price_Layout with_vat = Guess_Price_Layout(Table_Of({{"Код", "Номенклатура", "Цена с НДС", "НДС"}}));
        QCOMPARE(with_vat[Price_Field::Price], 3);
        QVERIFY(with_vat.Includes_Vat);
        QCOMPARE(with_vat[Price_Field::Article], 1);
        // A header without a price column is no price list.
        QVERIFY(!Price_Header_Layout(Table_Of({{"Товар", "Количество"}})));
    }

    void Rows_Priced_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("match");
        QTest::addColumn<qlonglong>("product");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("current");  // -1: none
        QTest::addColumn<double>("change");   // percent
        QTest::addColumn<double>("nac");
        QTest::addColumn<bool>("large");

        // The article decides although the row's name matches no product. The supplier has no
        // price for 103, so there is nothing to compare with and the markup is the last one used,
        // 7.
        QTest::newRow("remembered article") << 3 << "по артикулу" << 103LL << "кг" << 700.0 << -1.0 << 0.0 << 7.0 << false;
        // The code is a number cell in the article column. (88 − 80) / 80 is 10 %, and the markup
        // 5 comes from the supplier's earlier price.
        QTest::newRow("product code") << 4 << "по коду" << 101LL << "л" << 88.0 << 80.0 << 10.0 << 5.0 << false;
        // From 60 to 90 is 50 %, the only change here above the 30 % limit.
        QTest::newRow("full name") << 5 << "по наименованию" << 102LL << "кг" << 90.0 << 60.0 << 50.0 << 0.0 << true;
        // 0,045 per г is 45 per кг, the unit the product is priced in elsewhere.
        QTest::newRow("short name, г to кг") << 6 << "по краткому наименованию" << 105LL << "кг" << 45.0 << -1.0 << 0.0
                                             << 7.0 << false;
        // 15 per кг is 0,015 per г: 0,02 before, 25 % less.
        QTest::newRow("кг to г") << 7 << "по краткому наименованию" << 106LL << "г" << 0.015 << 0.02 << -25.0 << 3.0
                                 << false;
        QTest::newRow("remembered name") << 18 << "по прошлому выбору" << 104LL << "кг" << 400.0 << -1.0 << 0.0 << 7.0
                                         << false;
    }

    // Checks one matched row against its expected values. The problem text is compared first, so a
    // row refused by mistake fails with its reason and not with a missing price.
    void Rows_Priced()
    {
        QFETCH(int, row);
        const Price_Line* line = Line(row);
        QVERIFY(line);
        QFETCH(QString, match);
        QFETCH(qlonglong, product);
        QFETCH(QString, unit);
        QFETCH(double, price);
        QFETCH(double, current);
        QFETCH(double, change);
        QFETCH(double, nac);
        QFETCH(bool, large);
        QCOMPARE(line->Problem, QString());
        QCOMPARE(Match_Caption(*line), match);
        QCOMPARE(line->Product, product);
        QCOMPARE(line->Unit_Pref, unit);
        QVERIFY(line->New_Price);
        // Dividing by coefficients such as 0,001 need not give an exact double, so the price is
        // compared with a relative tolerance and printed with all its digits on failure.
        QVERIFY2(qFuzzyCompare(*line->New_Price, price), qPrintable(QString::number(*line->New_Price, 'g', 17)));
        QCOMPARE(bool(line->Current_Price), current >= 0);
        if (current >= 0) {
            QVERIFY(qFuzzyCompare(*line->Current_Price, current));
            QVERIFY(line->Change);
            // An absolute tolerance, because the percentage comes from a difference of two close
            // numbers, which magnifies rounding errors.
            QVERIFY2(std::abs(*line->Change - change) < 1e-9, qPrintable(QString::number(*line->Change, 'g', 17)));
        } else {
            // Without a price before there is no percentage at all, not one of zero, and the line
            // counts as new.
            QVERIFY(!line->Change);
            QCOMPARE(line->Change_Kind(), Price_Change::New);
        }
        QCOMPARE(line->Nac, nac);
        QCOMPARE(line->Large_Change(), large);
        QVERIFY(line->Will_Import());
    }

    void Rows_Left_Open()
    {
        QVERIFY(!Line(16));  // a group's title is no row of prices
        const Price_Line* ambiguous = Line(8);
        QVERIFY(ambiguous);
        QCOMPARE(ambiguous->Match, Price_Match::Ambiguous);
        QCOMPARE(Match_Caption(*ambiguous), QStringLiteral("несколько продуктов"));
        // Open means the row waits for the user's choice. An ambiguous row is open just like one
        // that matched nothing.
        QVERIFY(ambiguous->Open());
        const Price_Line* none = Line(9);
        QVERIFY(none);
        QCOMPARE(Match_Caption(*none), QStringLiteral("не найден"));
        QVERIFY(none->Open() && !none->Will_Import());
        const Price_Line* skipped = Line(17);
        QVERIFY(skipped);
        QVERIFY(skipped->Skipped() && !skipped->Will_Import());
        QCOMPARE(Match_Caption(*skipped), QStringLiteral("пропуск по прошлому выбору"));
        const Price_Line* recorded = Line(19);
        QVERIFY(recorded);
        // Rice has the price 120 from this supplier for today already, the same as in the list, so
        // there is nothing to write.
        QVERIFY(recorded->Recorded && !recorded->Will_Import());
        QCOMPARE(recorded->Change_Kind(), Price_Change::Stayed);

        // Import takes rows 3 to 7 and 18: 4 and 5 rose, 7 fell, and 3, 6 and 18 are new. Row 8
        // counts both as open and as ambiguous; rows 10 to 15 and 20 are refused. Import, open,
        // refused, skipped and recorded add up to 17, which is rows 3 to 20 without the heading in
        // row 16.
        const Price_Plan::Counts counts = m_Plan.Count();
        QCOMPARE(counts.Import, 6);
        QCOMPARE(counts.Rose, 2);
        QCOMPARE(counts.Fell, 1);
        QCOMPARE(counts.New, 3);
        QCOMPARE(counts.Large, 1);
        QCOMPARE(counts.Open, 2);
        QCOMPARE(counts.Ambiguous, 1);
        QCOMPARE(counts.Refused, 7);
        QCOMPARE(counts.Skipped, 1);
        QCOMPARE(counts.Recorded, 1);
    }

    // The three ways out of an unmatched row, and back; a choice that repeats a product is refused.
    void Rows_Settled()
    {
        // Settling changes the plan, so it is done on a copy; the other tests rely on m_Plan as it
        // was first made.
        Price_Plan plan = m_Plan;
        const Price_Base base = Base();
        // The plan is captured by reference, so the lookup always sees its current lines.
        const auto index = [&](int row) {
            for (int i = 0; i < plan.Lines.size(); ++i)
                if (plan.Lines[i].Row == row)
                    return i;
            return -1;
        };
        // Products[3] is product 104, one of the two called «Масло» that the row could mean.
        Settle_Line(plan, base, index(8), Line_Choice::Product, base.Products[3]);
        QCOMPARE(plan.Lines[index(8)].Product, 104);
        QCOMPARE(Match_Caption(plan.Lines[index(8)]), QStringLiteral("выбран"));
        QVERIFY(plan.Lines[index(8)].Will_Import());
        // No product is passed. With none to take a unit from, the new one is priced as the file
        // has it: 100 per шт.
        Settle_Line(plan, base, index(9), Line_Choice::Create);
        QVERIFY(plan.Lines[index(9)].Will_Import());
        QCOMPARE(plan.Lines[index(9)].Unit_Pref, QStringLiteral("шт"));
        QCOMPARE(*plan.Lines[index(9)].New_Price, 100.0);
        // Row 18 was matched to product 104 by its name: the later row is now the repeat.
        QCOMPARE(plan.Lines[index(18)].Problem,
                 QStringLiteral("Строка 18: продукт «Масло сливочное 72%» уже указан в строке 8."));
        // Skipping the row also clears its message about the repeat, since it no longer claims the
        // product.
        Settle_Line(plan, base, index(18), Line_Choice::Skip);
        QVERIFY(plan.Lines[index(18)].Skipped());
        QCOMPARE(plan.Lines[index(18)].Problem, QString());
        // Auto brings back what the matching found. Row 8 gives product 104 up first, so row 18
        // can have it again without being a repeat; row 8 itself is open once more.
        Settle_Line(plan, base, index(8), Line_Choice::Auto);
        Settle_Line(plan, base, index(18), Line_Choice::Auto);
        QCOMPARE(plan.Lines[index(18)].Product, 104);
        QVERIFY(plan.Lines[index(18)].Will_Import());
        QVERIFY(plan.Lines[index(8)].Open());
    }

    // The price is 120 in each case and only the source of the rate differs: the row's cell or the
    // rate for the whole file.
    void Vat_Taken_Off_data()
    {
        QTest::addColumn<QVariant>("rate");
        QTest::addColumn<double>("file_rate");  // -1: none
        QTest::addColumn<double>("price");      // -1: refused
        QTest::newRow("20 %") << QVariant("20%") << -1.0 << 100.0;
        QTest::newRow("number 20") << QVariant(20) << -1.0 << 100.0;
        // A cell formatted as a percentage holds the fraction 0,2, which has to be read as 20 %,
        // the same as the plain number 20 above.
        QTest::newRow("percent cell") << QVariant(0.2) << -1.0 << 100.0;
        // 120 / 1,1 is 109,0909…, and QCOMPARE's tolerance is too small to cover the cut-off
        // digits, so this expects a price rounded to six decimals.
        QTest::newRow("10 %") << QVariant("10 %") << -1.0 << 109.090909;
        // The words say there is no tax in the price, so it stays 120.
        QTest::newRow("without VAT") << QVariant("Без НДС") << -1.0 << 120.0;
        // The rate for the whole file steps in only where the row's cell is empty.
        QTest::newRow("file rate") << QVariant() << 20.0 << 100.0;
        QTest::newRow("no rate") << QVariant() << -1.0 << -1.0;
        // An unreadable rate is refused even though the file has one: falling back to 20 would
        // hide the mistake in the row.
        QTest::newRow("rate no number") << QVariant("двадцать") << 20.0 << -1.0;
    }

    void Vat_Taken_Off()
    {
        QFETCH(QVariant, rate);
        QFETCH(double, file_rate);
        QFETCH(double, price);
        // The header is row 1 here, so the single price row is row 2, the number its message must
        // begin with.
        const Sheet_Table table = Table_Of({{"Наименование", "Ед.", "Цена с НДС", "НДС"}, {"Молоко", "л", 120, rate}});
        Price_Layout layout = Guess_Price_Layout(table);
        QVERIFY(layout.Includes_Vat);
        if (file_rate >= 0)
            layout.File_Vat = file_rate;
        const Price_Plan plan = Plan_Price_List(table, layout, Base(), Today);
        QCOMPARE(plan.Lines.size(), 1);
        const Price_Line& line = plan.Lines.first();
        if (price < 0) {
            QVERIFY(!line.Problem.isEmpty());
            QVERIFY(line.Problem.startsWith(QStringLiteral("Строка 2: ")));
        } else {
            QVERIFY2(line.Problem.isEmpty(), qPrintable(line.Problem));
            QCOMPARE(*line.New_Price, price);
        }
    }

    // The report keeps the 20 largest rises, the largest first; a product without a price before,
    // or one that fell, is none of them; a dish is listed when it uses one of them.
    void Report_Of_Rises()
    {
        // 25 products with distinct rises, so that the cut at 20 and the order can be told from
        // the codes alone.
        QList<qint64> imported;
        Price_Lookup before, after;
        for (int code = 1; code <= 25; ++code) {
            imported << code;
            before[code] = 10.0;
            after[code] = 10.0 + code;  // product n rises n × 10 %
        }
        // Both are imported too, but 26 had no price before and 27 fell from 10 to 8, so neither
        // may take a place among the rises.
        imported << 26 << 27;
        before[26] = std::nullopt;
        after[26] = 5.0;
        before[27] = 10.0;
        after[27] = 8.0;
        // Each dish lists product codes with the mass used. Product 27 is in both, to show that a
        // fallen price alone does not get a dish listed.
        const QList<Weighed_Dish> dishes = {{"База", "Суп", {{25, 100}, {27, 50}}}, {"База", "Чай", {{1, 10}, {27, 5}}}};
        const Price_Report report = Make_Price_Report(imported, {{25, "Двадцать пятый"}}, dishes, before, after);
        QCOMPARE(report.Products.size(), Report_Products);
        QCOMPARE(report.Products.first().Code, 25);
        QCOMPARE(report.Products.first().Name, QStringLiteral("Двадцать пятый"));
        QVERIFY(qFuzzyCompare(report.Products.first().Change, 250.0));
        // The 20 largest of 25 rises are products 25 down to 6, so 1 to 5 drop out.
        QCOMPARE(report.Products.last().Code, 6);
        // Чай's product 1 is not among the 20: only Суп, 100 × 10 + 50 × 10 = 1500 → 100 × 35 + 50 × 8 = 3900.
        QCOMPARE(report.Dishes.size(), 1);
        QCOMPARE(report.Dishes.first().Name, QStringLiteral("Суп"));
        // Once a dish is listed, its totals cover all its products: the cheaper product 27 counts
        // too, with 500 before and 400 after.
        QCOMPARE(report.Dishes.first().Before, 1500.0);
        QCOMPARE(report.Dishes.first().After, 3900.0);
    }

    // Each case changes a copy of one good layout in a single respect, so the message can come
    // only from that change. A layout that can be used gives no message.
    void Layout_Refused()
    {
        const Sheet_Table table = Table_Of(Rows);
        Price_Layout layout = Guess_Price_Layout(table);
        QCOMPARE(Price_Layout_Error(layout, table), std::nullopt);
        Price_Layout no_price = layout;
        no_price[Price_Field::Price] = 0;
        QCOMPARE(Price_Layout_Error(no_price, table), QStringLiteral("Не выбран столбец «Цена»."));
        Price_Layout twice = layout;
        // Column 2 already holds the name, and the message gives it by its letter, B, as the user
        // sees it in the sheet.
        twice[Price_Field::Unit] = 2;
        QCOMPARE(Price_Layout_Error(twice, table), QStringLiteral("Столбец B выбран и для «Наименование», и для «Ед.»."));
        Price_Layout vat = layout;
        // Prices with VAT need a rate from somewhere: a column or one rate for the whole file.
        // Here neither is given.
        vat.Includes_Vat = true;
        vat[Price_Field::Vat] = 0;
        QCOMPARE(Price_Layout_Error(vat, table),
                 QStringLiteral("Цены с НДС: не выбран ни столбец «НДС», ни ставка НДС для всего файла."));
    }

    // Most texts are checked up to the point that matters; the comparison takes them as the start
    // of the message.
    void Rows_Refused_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("problem");
        // Row 5 has the product by its full name and row 10 by its short one, so repeats are
        // judged by the product and not by the text.
        QTest::newRow("repeat") << 10 << "Строка 10: продукт «Сахар-песок» уже указан в строке 5.";
        // Eggs are priced per шт by another supplier. The coefficients alone would allow a
        // conversion, as шт and г both have 1, so pieces and mass must be told apart in another
        // way.
        QTest::newRow("piece is no mass") << 11 << "Строка 11: цена за «кг» не переводится в цену за «шт», в которой продукт в базе.";
        // Rows 12 to 15 all name salt, which row 7 has already, yet each reports its own price or
        // unit: those faults are named ahead of the repeat.
        QTest::newRow("zero") << 12 << "Строка 12: «Цена»: цена 0 не записывается.";
        QTest::newRow("negative") << 13 << "Строка 13: «Цена»: отрицательное значение недопустимо.";
        QTest::newRow("text") << 14 << "Строка 14: «Цена»: «договорная» не является числом";
        QTest::newRow("unit") << 15 << "Строка 15: единицы «ящ» нет в таблице единиц.";
        // Row 19 will not be imported because its price is recorded already, but it still holds
        // the product, so a later row for it is a repeat.
        QTest::newRow("repeat of a recorded product") << 20 << "Строка 20: продукт «Рис круглозёрный» уже указан в строке 19.";
    }

    void Rows_Refused()
    {
        QFETCH(int, row);
        QFETCH(QString, problem);
        const Price_Line* line = Line(row);
        QVERIFY(line);
        QVERIFY2(line->Problem.startsWith(problem), qPrintable(line->Problem));
        QVERIFY(!line->Will_Import());
    }
};

// The plan and the report are worked out from plain values, so the tests run without a GUI
// application or any base files.
QTEST_GUILESS_MAIN(tstPrice_List)
#include "test_price_list.moc"
