// The product store on real files: what it reads, what each change stores and leaves alone,
// and changes refused whole.

#include "product_base/product_store.h"
#include "products/product_test_bases.h"

#include "data/product_cursor.h"
#include "model/error.h"

#include <QFile>
#include <QtTest>


namespace {

// Quotes of both kinds, a percent sign, an asterisk, an underscore and Cyrillic letters all mean
// something to SQL text, search patterns or encodings, so a name that comes back unchanged shows
// that values are stored as plain data. No digit follows the percent sign, so QString::arg doesn't
// take it for a place marker.
const QString Odd_Name = QStringLiteral("Сыр \"Российский\" 'ёмкий' 50% * _");

}

// Each test, and each data row of a test, starts from the same small set of base files, built and
// connected in init. The tests call the store's free functions and then compare the files' rows,
// read by File_Rows over a SQLite connection of its own, with literal text. What is checked is
// therefore what reached the disk, not what the program's own connection holds. Refusals are
// checked by error number and text, and then by unchanged rows.
class tstProduct_Store : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<clsProduct_Test_Bases> m_Bases;
    std::unique_ptr<clsTest_Messages> m_Messages;
    // Row IDs returned by the inserts in Fill. They are set again before each test, but not yet
    // when a _data function runs for the first time.
    qint64 m_Supplier_1 = 0, m_Supplier_2 = 0, m_Kg = 0, m_Pcs = 0, m_Canteen = 0, m_Buffet = 0, m_School = 0;

    QString Calc() const { return m_Bases->File_Path(Calc_Base_File); }
    QString Prod() const { return m_Bases->File_Path(Prod_Base_File); }
    QStringList Products() const
    {
        // Ordered by rowid, so an index is a place in the table and not a code: [1] is product 1
        // and [2] is product 5. SQLite writes real values as text with a decimal point, hence
        // "95.0".
        return File_Rows(Prod(), "SELECT \"Код\", \"Имя\", \"Имя2\", l72, Out FROM dt010 ORDER BY rowid");
    }
    QStringList Prices() const
    {
        // Deliveries and markup rules share this table: a delivery has ID_Sel and a null ID_Real,
        // a rule the reverse. As IDs run from 1 without gaps after Fill, row ID 2 is at index 1.
        return File_Rows(Calc(), "SELECT ID, KodProd, ID_Sel, ID_Real, Kol, Price, Nac, Date, EdI FROM dt102 ORDER BY ID");
    }

    // Products 3, 1, 5 in table order; price rows of 1 and of a deleted product 9; rules of 1.
    void Fill(clsProduct_Test_Bases& b)
    {
        b.Product(3, "Мука", "Мука пшеничная", {"l72", "Out", "Список1", "Потери1"}, {1, 95.0, "просеивание", 98.0});
        b.Product(1, "Молоко", "Молоко 3,2%");
        // Null names, unlike empty ones, check that a card can be read from a row with nothing but
        // a code.
        b.Product(5, QVariant(), QVariant());
        m_Supplier_1 = b.Supplier("ООО \"Овощебаза\"");
        m_Supplier_2 = b.Supplier("Продторг");
        m_Kg = b.Unit("кг", 0.001);
        m_Pcs = b.Unit("шт 'штучно'", 1.0);
        // The order of these three matters: the expected rules in Markup_Rules_Stored_data name
        // the sale points by number, 1 for this one, 2 for the next and 3 for the last.
        m_Canteen = b.Sale_Point("Столовая");
        m_Buffet = b.Sale_Point("Буфет");
        m_School = b.Sale_Point("Школа");
        // Tests name price rows by the IDs noted here, so a new row belongs after the last one;
        // put in between, it would shift the IDs that follow.
        b.Price_Row(1, m_Supplier_1, 50.0, 80.0, 5.0, "26.08.2024", m_Kg);  // ID 1
        b.Price_Row(1, m_Supplier_2, 20.0, 85.5, QVariant(), "29.08.2024", m_Pcs);  // ID 2
        b.Price_Row(1, 99, 1.0, 1.0, 1.0, "01.01.2024", m_Kg);  // ID 3: its supplier was deleted
        b.Price_Row(1, m_Supplier_1, 1.0, 1.0, 1.0, "01.01.2024", 77);  // ID 4: no such unit
        b.Price_Row(9, m_Supplier_1, 10.0, 30.0, 0.0, "01.01.2024", m_Kg);  // ID 5: product 9 deleted
        b.Markup_Rule(1, m_Buffet, 40.0, "01.09.2024");  // ID 6
        b.Markup_Rule(1, m_Canteen, QVariant());  // ID 7
        b.Markup_Rule(1, 55, 10.0);  // ID 8: sale point deleted
    }

private slots:
    void init()
    {
        m_Messages = std::make_unique<clsTest_Messages>();
        m_Bases = std::make_unique<clsProduct_Test_Bases>();
        Fill(*m_Bases);
        QVERIFY2(m_Bases->Is_Valid(), qPrintable(m_Bases->Error()));
        m_Bases->Connect();
    }
    void cleanup()
    {
        // A refused change has to reach the caller as an error. A message shown to the user along
        // the way fails the test here, even if all its own checks passed.
        QCOMPARE(m_Messages->Texts(), QStringList());
        m_Bases.reset();
    }

    void Card_Of_The_Current_Product()
    {
        // Positions count from 1 in table order, so the first product is the one with code 3.
        QVERIFY(Product_Cursor().Move_To(1));
        const std::optional<clsProduct_Card> card = Current_Product();
        QVERIFY(card);
        QCOMPARE(card->Code, 3);
        QCOMPARE(card->Name, QStringLiteral("Мука"));
        QCOMPARE(card->Full_Name, QStringLiteral("Мука пшеничная"));
        QVERIFY(card->Seasonal);
        QCOMPARE(card->Out.toDouble(), 95.0);
        QCOMPARE(card->Variants.size(), 12);
        QCOMPARE(card->Variants[0], QStringLiteral("просеивание"));
        // A missing variant reads as an empty string, while a missing loss further down stays null
        // and so can be told from a loss of 0.
        QCOMPARE(card->Variants[1], QString());
        QCOMPARE(card->Losses[0].toDouble(), 98.0);
        QVERIFY(card->Losses[1].isNull());
        QVERIFY(Product_Cursor().Move_To(3));
        QCOMPARE(Current_Product()->Full_Name, QString());
        QVERIFY(!Current_Product()->Seasonal);
        // A failed search leaves the cursor on no product, not on the one it held before, so there
        // is no card afterwards.
        QVERIFY(!Product_Cursor().Find(44));
        QVERIFY(!Current_Product());
    }

    void New_Product_Code_data()
    {
        QTest::addColumn<bool>("empty");
        QTest::addColumn<qlonglong>("code");
        // The highest code is 5 in the product table but 9 in the price table, left there by a
        // deleted product, so the next one is 9 + 1 = 10.
        QTest::newRow("above the codes of the product and price tables") << false << 10LL;
        QTest::newRow("the first product of an empty base") << true << 1LL;
    }
    void New_Product_Code()
    {
        QFETCH(bool, empty);
        QFETCH(qlonglong, code);
        if (empty) {
            // The set made by init is already filled and connected, so the empty one has to be
            // connected in its place before the store is called.
            m_Bases = std::make_unique<clsProduct_Test_Bases>();
            m_Bases->Connect();
        }
        const qlonglong stored = Store_New_Product(Odd_Name, Odd_Name + " полн.");
        QCOMPARE(stored, code);
        // A new product is the last row, with no seasonal mark and an output of 100.
        QCOMPARE(Products().last(), QStringLiteral("%1|%2|%2 полн.|null|100.0").arg(code).arg(Odd_Name));
        QCOMPARE(Product_Cursor().Code(), code);
        QCOMPARE(Product_Cursor().Position(), Product_Cursor().Count());
        QCOMPARE(Current_Product()->Name, Odd_Name);
    }

    // A deleted product's code is never given again: its price rows would come back with it.
    void Deleted_Code_Not_Reused()
    {
        Delete_Product(5);
        QCOMPARE(Products(), QStringList({"3|Мука|Мука пшеничная|1|95.0", "1|Молоко|Молоко 3,2%|null|null"}));
        // Position 0 is before the first row: after a deletion no product is current until the
        // cursor is moved again.
        QCOMPARE(Product_Cursor().Position(), 0);
        QCOMPARE(Prices().size(), 8);
        // With 5 gone the highest product code is 3, yet the price row of product 9 still holds
        // the next code at 10.
        QCOMPARE(Store_New_Product("Новый", "Новый продукт"), 10);
    }

    // The cursor moved by another window meanwhile: the change lands on the product named.
    void Changes_Land_On_The_Product_Named()
    {
        // Puts the cursor on product 5, while the changes below name product 1.
        QVERIFY(Product_Cursor().Move_To(3));
        Store_Product_Names(1, Odd_Name, "");
        Store_Seasonal(1, true);
        Store_Product_Fields(1, {{"Out", 80.0}, {"Список2", "нарезка"}, {"Потери2", QVariant()}});
        // The empty full name is stored as empty text; a null would show here as "null".
        QCOMPARE(Products()[1], QStringLiteral("1|%1||1|80.0").arg(Odd_Name));
        QCOMPARE(File_Rows(Prod(), "SELECT \"Список2\", \"Потери2\" FROM dt010 WHERE \"Код\" = 1"), QStringList{"нарезка|null"});
        QCOMPARE(Products()[2], QStringLiteral("5|null|null|null|null"));
        // The cursor has followed the change from product 5 to product 1.
        QCOMPARE(Current_Product()->Name, Odd_Name);
        Store_Seasonal(1, false);
        // Field 3 of the joined row is l72. Clearing the mark stores 0 and doesn't bring back the
        // null that was there at first.
        QCOMPARE(Products()[1].section(u'|', 3, 3), QStringLiteral("0"));
    }

    void Unknown_Product_Refused()
    {
        QString text;
        QCOMPARE(Error_Number([] { Store_Product_Names(44, "x", "y"); }, &text), Err::No_Current_Record);
        QCOMPARE(text, QStringLiteral("Продукт не обнаружен"));
        QCOMPARE(Error_Number([] { Delete_Product(44); }), Err::No_Current_Record);
        QCOMPARE(Products().size(), 3);
    }

    // A base that cannot be written refuses every change whole and keeps what is stored.
    void Read_Only_Base_Refused()
    {
        Init_Base_List();
        for (const QString& file : {Calc(), Prod()})
            QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup));
        // Connected again after the permissions change, because a file handle opened earlier for
        // writing would keep its write access. Permissions don't bind a superuser, so under such
        // an account the writes would succeed and the test fail.
        m_Bases->Connect();
        const QStringList products = Products();
        const QStringList prices = Prices();
        QVERIFY(Product_Cursor().Find(1));
        const QList<std::function<void()>> changes = {
            [] { Store_Product_Names(1, "x", "y"); },
            [] { Store_New_Product("x", "y"); },
            [] { Delete_Product(1); },
            [&] { Store_Price_Row(1, {1.0, 1.0, m_Kg}); },
            [&] { Add_Delivery({1, m_Supplier_1, 1, 1, 0, QDate(2024, 9, 1), m_Kg}); },
            [] { Delete_Delivery(1); },
            [&] { Store_Markup_Rule(1, m_Buffet, std::nullopt, 5.0, QDate(2024, 9, 1)); },
            [&] { Delete_Markup_Rule(1, m_Buffet); },
        };
        // SQLite's own result code is passed on, shifted by a fixed offset that keeps it apart
        // from the program's error numbers.
        for (const auto& change : changes)
            QCOMPARE(Error_Number(change), Engine_Error_Offset + SQLITE_READONLY);
        QCOMPARE(Products(), products);
        QCOMPARE(Prices(), prices);
        // The cursor has to agree with the files too: no product counted that was not stored, and
        // product 1 still current after its refused deletion.
        QCOMPARE(Product_Cursor().Count(), 3);
        QCOMPARE(Current_Product()->Name, QStringLiteral("Молоко"));
    }

    void Price_Rows_Listed()
    {
        const QList<clsPrice_Row> rows = Read_Price_Rows(1);
        QStringList texts;
        // The values go through QVariant here, so 50.0 reads "50" and a null reads as nothing,
        // unlike the "50.0" and "null" of File_Rows. The six strings are given to one arg call,
        // which fills %3 to %8 in a single pass.
        for (const clsPrice_Row& r : rows)
            texts << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
                         .arg(r.ID)
                         .arg(r.Supplier_ID)
                         .arg(r.Supplier, r.Kol.toString(), r.Price.toString(), r.Nac.toString(), r.Date.toString(), r.Unit)
                         .arg(r.Listed ? "listed" : "not listed");
        // The rows whose supplier or unit is gone are not listed, but they are there.
        QCOMPARE(texts, QStringList({QStringLiteral("1|%1|ООО \"Овощебаза\"|50|80|5|26.08.2024|кг|listed").arg(m_Supplier_1),
                                     QStringLiteral("2|%1|Продторг|20|85.5||29.08.2024|шт 'штучно'|listed").arg(m_Supplier_2),
                                     QStringLiteral("3|99||1|1|1|01.01.2024|кг|not listed"),
                                     QStringLiteral("4|%1|ООО \"Овощебаза\"|1|1|1|01.01.2024||not listed").arg(m_Supplier_1)}));
        QCOMPARE(Read_Product_Rows(1).Prices.size(), 4);
        // Product 1 has three rules in the table; the one whose sale point was deleted is left
        // out.
        QCOMPARE(Read_Product_Rows(1).Rules.size(), 2);
        QVERIFY(Read_Price_Rows(3).isEmpty());
        QCOMPARE(Read_Units().size(), 2);
        QCOMPARE(Read_Units()[1].Name, QStringLiteral("шт 'штучно'"));
        QCOMPARE(Read_Suppliers()[0].Name, QStringLiteral("ООО \"Овощебаза\""));
        QCOMPARE(Read_Sale_Points().size(), 3);
    }

    // Only what is given is written: the other columns keep what is stored, an empty markup
    // stays empty.
    void Price_Row_Stored_data()
    {
        QTest::addColumn<QVariant>("price");
        QTest::addColumn<QVariant>("nac");
        // Only a flag, because Qt Test calls this function before init, when the unit IDs of the
        // coming set aren't known. For the same reason the expected text says "pcs" and "kg",
        // which the test replaces with IDs.
        QTest::addColumn<bool>("unit");  // the row, in pieces, goes to kilograms
        QTest::addColumn<QString>("stored");  // Kol|Price|Nac|Date|EdI of row 2
        QTest::newRow("the price") << QVariant(12.3456) << QVariant() << false << "20.0|12.3456|null|29.08.2024|pcs";
        QTest::newRow("the markup") << QVariant() << QVariant(5.0) << false << "20.0|85.5|5.0|29.08.2024|pcs";
        QTest::newRow("the unit") << QVariant() << QVariant() << true << "20.0|85.5|null|29.08.2024|kg";
        // A markup of 0 is a value and is stored as 0.0; only a markup that isn't given leaves the
        // column alone.
        QTest::newRow("all three") << QVariant(1.0) << QVariant(0.0) << true << "20.0|1.0|0.0|29.08.2024|kg";
        QTest::newRow("nothing") << QVariant() << QVariant() << false << "20.0|85.5|null|29.08.2024|pcs";
    }
    void Price_Row_Stored()
    {
        QFETCH(QVariant, price);
        QFETCH(QVariant, nac);
        QFETCH(bool, unit);
        QFETCH(QString, stored);
        clsPrice_Change change;
        // A null in the data row leaves the field unset, which tells the store not to touch that
        // column.
        if (!price.isNull())
            change.Price = price.toDouble();
        if (!nac.isNull())
            change.Nac = nac.toDouble();
        if (unit)
            change.Unit = m_Kg;
        Store_Price_Row(2, change);
        stored.replace("pcs", QString::number(m_Pcs)).replace("kg", QString::number(m_Kg));
        QCOMPARE(Prices()[1], QStringLiteral("2|1|%1|null|%2").arg(m_Supplier_2).arg(stored));
    }

    void Price_Row_Refused()
    {
        const QStringList before = Prices();
        QString text;
        // The price and markup are valid, but the unknown unit refuses them as well: the row
        // comparison at the end would show a half-stored change.
        QCOMPARE(Error_Number([] { Store_Price_Row(1, {1.0, 1.0, 404}); }, &text), 0L);
        QCOMPARE(text, QStringLiteral("Ошибка поиска ключа системы коэффициентов"));
        // Here the unit exists and the row doesn't. With a unit given, a missing row is reported
        // with the same text as a missing unit; without one, as in the next call, the text says
        // that the record wasn't found.
        QCOMPARE(Error_Number([&] { Store_Price_Row(404, {std::nullopt, std::nullopt, m_Kg}); }, &text), 0L);
        QCOMPARE(text, QStringLiteral("Ошибка поиска ключа системы коэффициентов"));
        QCOMPARE(Error_Number([] { Store_Price_Row(404, {1.0, std::nullopt, std::nullopt}); }, &text), 0L);
        QCOMPARE(text, QStringLiteral("Не удалось найти запись"));
        QCOMPARE(Prices(), before);
    }

    void Deliveries_Added_And_Deleted()
    {
        const qlonglong id = Add_Delivery({3, m_Supplier_2, 12.5, 41.25, 3, QDate(2024, 9, 3), m_Kg});
        // The whole-number markup 3 is stored as the real 3.0, and the date as day.month.year
        // text.
        QCOMPARE(Prices().last(), QStringLiteral("%1|3|%2|null|12.5|41.25|3.0|03.09.2024|%3").arg(id).arg(m_Supplier_2).arg(m_Kg));
        QCOMPARE(Read_Price_Rows(3).size(), 1);
        QVERIFY(Read_Price_Rows(3)[0].Listed);
        Delete_Delivery(id);
        QCOMPARE(Prices().size(), 8);
        QString text;
        // A markup rule is no delivery.
        QCOMPARE(Error_Number([] { Delete_Delivery(6); }, &text), 0L);
        QCOMPARE(text, QStringLiteral("Не удалось найти запись"));
        // Deleting the same delivery twice is refused the second time, and the count below shows
        // that no other row went instead.
        QCOMPARE(Error_Number([=] { Delete_Delivery(id); }), 0L);
        QCOMPARE(Prices().size(), 8);
    }

    void Markup_Rules_Read()
    {
        QStringList rules;
        for (const clsMarkup_Rule& r : Read_Markup_Rules(1))
            rules << QStringLiteral("%1|%2|%3|%4").arg(r.ID).arg(r.Sale_Point).arg(r.Sale_Point_Name, r.Nac.toString());
        QCOMPARE(rules, QStringList({QStringLiteral("6|%1|Буфет|40").arg(m_Buffet), QStringLiteral("7|%1|Столовая|").arg(m_Canteen)}));
        // Free sale points are those without a rule for the product: product 1 has rules for two
        // of the three, product 3 has none.
        QStringList free;
        for (const clsNamed_Row& p : Free_Sale_Points(1))
            free << p.Name;
        QCOMPARE(free, QStringList{"Школа"});
        QCOMPARE(Free_Sale_Points(3).size(), 3);
        QCOMPARE(Sale_Point_Name(m_School), QStringLiteral("Школа"));
        QCOMPARE(Sale_Point_Name(404), std::nullopt);
    }

    void Markup_Rules_Stored_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("rules");  // ID_Real|Nac|Date of product 1, by ID
        // The same day as in the test body, which passes it to the store, so the result doesn't
        // depend on the clock.
        const QString today = "05.09.2024";
        QTest::newRow("a sale point chosen in a new row: a rule without a markup")
            << "new" << QStringList{"2|40.0|01.09.2024", "1|null|null", "55|10.0|null", "3|null|" + today};
        // The row keeps its ID and so its first place in the list; the sale point goes from 2 to 3
        // and the date becomes the day of the change.
        QTest::newRow("another sale point for a rule: it moves, its markup stays")
            << "move" << QStringList{"3|40.0|" + today, "1|null|null", "55|10.0|null"};
        QTest::newRow("a markup set") << "markup" << QStringList{"2|-12.5|" + today, "1|null|null", "55|10.0|null"};
        // Sale point 3 has no rule at this point, so setting its markup adds a row at the end
        // instead of failing.
        QTest::newRow("a markup on a rule that went meanwhile: made anew")
            << "gone" << QStringList{"2|40.0|01.09.2024", "1|null|null", "55|10.0|null", "3|7.0|" + today};
        QTest::newRow("deleted") << "delete" << QStringList{"1|null|null", "55|10.0|null"};
    }
    void Markup_Rules_Stored()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, rules);
        const QDate today(2024, 9, 5);
        if (change == "new")
            Store_Markup_Rule(1, -1, m_School, std::nullopt, today);
        else if (change == "move")
            Store_Markup_Rule(1, m_Buffet, m_School, std::nullopt, today);
        else if (change == "markup")
            Store_Markup_Rule(1, m_Buffet, std::nullopt, -12.5, today);
        else if (change == "gone")
            Store_Markup_Rule(1, m_School, std::nullopt, 7.0, today);
        else
            Delete_Markup_Rule(1, m_Buffet);
        // Filtering on ID_Real leaves out the deliveries of product 1. The rule of the deleted
        // sale point 55 stays in, which shows that the changes don't touch it.
        QCOMPARE(File_Rows(Calc(), "SELECT ID_Real, Nac, Date FROM dt102 WHERE KodProd = 1 AND ID_Real IS NOT NULL ORDER BY ID"),
                 rules);
        // Starting from 8 rows, a deletion leaves 7, a rule made anew gives 9, and a move or a new
        // markup changes a row in place. A delivery lost by mistake would show here, though not in
        // the query above.
        QCOMPARE(Prices().size(), change == "delete" ? 7 : change == "new" || change == "gone" ? 9 : 8);
    }
};

// Runs with a QCoreApplication only, so the store has to work without any window or display.
QTEST_GUILESS_MAIN(tstProduct_Store)
#include "test_product_store.moc"
