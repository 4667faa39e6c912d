// A supplier's list as each writer of kitchens' files writes it (openpyxl, XlsxWriter, the
// office's .xls, a Windows-1251 .csv), planned against a real base, settled three ways,
// imported, read back from the base, and imported again; the dish cost at the new prices.

#include "price_lists/price_list_bases.h"
#include "recipes/sheets/book_writers.h"

#include "pricing/price_lookup.h"
#include "price_lists/price_list_store.h"
#include "product_base/import_products.h"
#include "recipes/sheets/office_read.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

class tstPrice_List_Files : public QObject
{
    Q_OBJECT

    QTemporaryDir m_Files;

    QString Write_List(const QString& writer)
    {
        QJsonArray rows;
        for (const QJsonArray& row : List_Rows)
            rows.append(row);
        const QString xlsx = m_Files.filePath(writer + QStringLiteral(".xlsx"));
        QString error;
        if (writer == u"csv") {
            const QString path = m_Files.filePath(QStringLiteral("list.csv"));
            return Write_Windows_1251_Csv(path, List_Rows) ? path : QString();
        }
        const QString python = writer == u"xls" ? QStringLiteral("openpyxl") : writer;
        if (!Write_Book(xlsx, python, {{QStringLiteral("Прайс"), rows, {}}}, &error)) {
            qWarning("%s", qPrintable(error));
            return {};
        }
        if (writer != u"xls")
            return xlsx;
        const QString folder = m_Files.filePath(QStringLiteral("xls"));
        if (!Office_Convert_All({xlsx}, QStringLiteral("xls"), folder, m_Files.filePath(QStringLiteral("profile"))))
            return {};
        return folder + QStringLiteral("/xls.xls");
    }

private slots:
    void Import_From_Each_Writer_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::newRow("openpyxl") << "openpyxl";
        QTest::newRow("xlsxwriter") << "xlsxwriter";
        QTest::newRow("office xls") << "xls";
        QTest::newRow("windows-1251 csv") << "csv";
    }

    void Import_From_Each_Writer()
    {
        QFETCH(QString, writer);
        clsTemp_Settings settings;
        clsPrice_List_Bases bases;
        QVERIFY2(bases.Rows_Valid(), qPrintable(bases.Rows_Error()));
        bases.Connect();
        const QString path = Write_List(writer);
        QVERIFY(!path.isEmpty());

        const QList<Sheet_Table> book = Read_Sheet_Book(path);
        const Sheet_Table& table = book[Guess_Price_Sheet(book)];
        const Price_Layout layout = Guess_Price_Layout(table);
        QVERIFY(layout.Includes_Vat);
        QCOMPARE(Price_Layout_Error(layout, table), std::nullopt);
        Price_Base base;
        Price_Plan plan = Plan_With_Prices(table, layout, Supplier, List_Date, base);
        QCOMPARE(plan.Lines.size(), 7);
        const Price_Plan::Counts before = plan.Count();
        QCOMPARE(before.Import, 3);
        QCOMPARE(before.Open, 3);
        QCOMPARE(before.Refused, 1);
        QCOMPARE(plan.Lines[6].Problem, QStringLiteral("Строка 8: «Цена»: цена 0 не записывается."));

        // The three ways out: a new product, the picker's product, no price.
        Settle_Line(plan, base, 3, Line_Choice::Create);
        Settle_Line(plan, base, 4, Line_Choice::Product, {106, QStringLiteral("Персики"), QStringLiteral("Персики консервированные")});
        Settle_Line(plan, base, 5, Line_Choice::Skip);
        const Price_Plan::Counts settled = plan.Count();
        QCOMPARE(settled.Import, 5);
        QCOMPARE(settled.Rose, 1);
        QCOMPARE(settled.New, 4);
        QCOMPARE(settled.Skipped, 1);

        const QList<int> create = Lines_To_Create(plan);
        QCOMPARE(create, QList<int>{3});
        const QList<qlonglong> codes = Store_Import_Products({plan.Lines[3].Name}, {});
        QCOMPARE(codes.size(), 1);
        Settle_Line(plan, base, 3, Line_Choice::Product, {codes[0], plan.Lines[3].Name, plan.Lines[3].Name});
        const Price_Stored stored = Store_Price_List(Supplier, List_Date, Writes_Of(plan));
        QCOMPARE(stored.Written, 5);
        QCOMPARE(stored.Recorded, 0);

        // Worked out by hand: VAT off, г to кг, the supplier's markup of milk kept, the others
        // taking the one of the supplier's last delivery (milk's 5 %).
        const QString code = QString::number(codes[0]);
        QCOMPARE(bases.Deliveries(QStringLiteral("04.01.2027")),
                 (QStringList{"101 1 ~ 88 5 4", "102 1 ~ 90 5 1", "105 1 ~ 45 5 1", code + " 1 ~ 100 5 3",
                              "106 1 ~ 50 5 3"}));

        // The dish costs at today's prices: 200 мл of milk at 88 per л with 5 % and 150 г of flour
        // at 45 per кг with 5 %: 200 × 0,0924 + 150 × 0,04725 = 18,48 + 7,0875 = 25,5675.
        const auto prices = Find_Prod_Prices({101, 105}, 0, 0);
        QVERIFY(prices.at(101) && prices.at(105));
        QVERIFY(qFuzzyCompare(200 * *prices.at(101) + 150 * *prices.at(105), 25.5675));

        // The same list again: nothing new, nothing asked.
        const Price_Plan again = Plan_With_Prices(table, layout, Supplier, List_Date, base);
        const Price_Plan::Counts second = again.Count();
        QCOMPARE(second.Import, 0);
        QCOMPARE(second.Open, 0);
        QCOMPARE(second.Recorded, 5);
        QCOMPARE(second.Skipped, 1);
        QCOMPARE(Match_Caption(again.Lines[4]), QStringLiteral("по артикулу"));
        QCOMPARE(again.Lines[4].Product, 106);
        QCOMPARE(again.Lines[3].Product, codes[0]);
        QCOMPARE(Match_Caption(again.Lines[5]), QStringLiteral("пропуск по прошлому выбору"));
        QCOMPARE(Store_Price_List(Supplier, List_Date, Writes_Of(again)).Written, 0);
        QCOMPARE(bases.Deliveries(QStringLiteral("04.01.2027")).size(), 5);
        // The other supplier's list is its own: it remembers nothing of these rows.
        QVERIFY(Load_Price_Base(Other_Supplier).Articles.isEmpty());
    }

    // A price given by a formula: openpyxl stores no result of it and FreeXL passes an .xls's
    // formula cells over, so the list is read again through the office, which works it out.
    void Formula_Prices_Read_By_The_Office_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::newRow("openpyxl") << "openpyxl";
        QTest::newRow("office xls") << "xls";
    }
    void Formula_Prices_Read_By_The_Office()
    {
        QFETCH(QString, writer);
        clsTemp_Settings settings;
        clsPrice_List_Bases bases;
        QVERIFY2(bases.Rows_Valid(), qPrintable(bases.Rows_Error()));
        bases.Connect();
        const QJsonArray rows = {List_Rows[0],
                                 QJsonArray{"101", "Молоко 3,2% 1 л", "л", QJsonObject{{"f", "=88*1.2"}}, "20%"}};
        const QString xlsx = m_Files.filePath(QStringLiteral("формула.xlsx"));
        QString error;
        QVERIFY2(Write_Book(xlsx, QStringLiteral("openpyxl"), {{QStringLiteral("Прайс"), rows, {}}}, &error),
                 qPrintable(error));
        QString path = xlsx;
        if (writer == u"xls") {
            const QString folder = m_Files.filePath(QStringLiteral("формула"));
            QVERIFY(Office_Convert_All({xlsx}, QStringLiteral("xls"), folder, m_Files.filePath(QStringLiteral("profile"))));
            path = folder + QStringLiteral("/формула.xls");
        }
        QList<Sheet_Table> book = Read_Sheet_Book(path);
        const Price_Layout layout = Guess_Price_Layout(book[0]);
        QVERIFY(Price_List_Needs_Office(path, book[0], layout));
        book = Read_Sheet_Book_By_Office(path);
        QVERIFY(!Price_List_Needs_Office(path, book[0], layout));
        Price_Base base;
        const Price_Plan plan = Plan_With_Prices(book[0], layout, Supplier, List_Date, base);
        QCOMPARE(plan.Lines.size(), 1);
        QCOMPARE(plan.Lines[0].Problem, QString());
        // 105,6 with 20 % VAT is 88 per л.
        QVERIFY(plan.Lines[0].New_Price && qFuzzyCompare(*plan.Lines[0].New_Price, 88.0));
    }

    // A delivery recorded by another workstation between the preview and the import is not
    // recorded twice: the check is made inside the write.
    void Recorded_Meanwhile_Not_Written_Twice()
    {
        clsTemp_Settings settings;
        clsPrice_List_Bases bases;
        bases.Connect();
        Price_Writes writes;
        writes.Deliveries = {{101, 88, 5, Unit_L}, {102, 90, 5, Unit_Kg}};
        bases.Price_Row(101, Supplier, 88.0, 0.0, Unit_L, QStringLiteral("04.01.2027"));
        const Price_Stored stored = Store_Price_List(Supplier, List_Date, writes);
        QCOMPARE(stored.Written, 1);
        QCOMPARE(stored.Recorded, 1);
        QCOMPARE(bases.Deliveries(QStringLiteral("04.01.2027")), (QStringList{"101 1 ~ 88 0 4", "102 1 ~ 90 5 1"}));
        // A supplier deleted meanwhile: nothing is written.
        try {
            Store_Price_List(77, List_Date, writes);
            QFAIL("no refusal");
        } catch (const clsError& e) {
            QCOMPARE(e.Description(), QStringLiteral("Поставщик не найден: его удалили, пока шёл импорт."));
        }
        QCOMPARE(bases.Deliveries(QStringLiteral("04.01.2027")).size(), 2);
    }
};

QTEST_GUILESS_MAIN(tstPrice_List_Files)
#include "test_price_list_files.moc"
