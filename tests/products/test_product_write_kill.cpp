// The product window's writes killed at random moments: afterwards every value holds exactly
// the generation last reported as stored or the one being written, never a mixture of two, and
// both files are whole.

#include "product_test_bases.h"
#include "product_write_kill.h"

#include "support/kill_harness.h"

#include <QRegularExpression>
#include <QtTest>

#include <set>

namespace {

constexpr int Kill_Runs = 120;

// The rows of a query, each a list of texts (null as "null").
QList<QStringList> Texts(clsKilled_File& file, const QString& query)
{
    QList<QStringList> rows;
    for (const QVariantList& row : file.Rows(query)) {
        QStringList texts;
        for (const QVariant& value : row)
            texts << (value.isNull() ? QStringLiteral("null") : value.toString());
        rows << texts;
    }
    return rows;
}

int Number_In(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("(\\d+)"));
    const auto match = number.match(text);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The generation the values show, when all of them show one; -1 otherwise.
int One_Generation(const QList<int>& generations)
{
    for (int g : generations)
        if (g != generations.value(0))
            return -1;
    return generations.value(0, -1);
}

}

class tstProduct_Write_Kill : public QObject
{
    Q_OBJECT

private:
    // Generation 0 of every value the child writes.
    void Fill(clsProduct_Test_Bases& b)
    {
        QStringList columns{"l72", "Out"};
        QVariantList values{0, 0.0};
        for (int n = 1; n <= 12; ++n) {
            columns << QStringLiteral("Список%1").arg(n) << QStringLiteral("Потери%1").arg(n);
            values << Kill_Variant(0, n) << Kill_Loss(0, n);
        }
        b.Product(Kill_Product, Kill_Name(0), Kill_Full_Name(0), columns, values);
        b.Product(Kill_Delivered, "Доставляемый", "Доставляемый продукт");
        const qint64 supplier = b.Supplier("Поставщик");
        b.Unit("кг", 0.001);
        const qint64 pieces = b.Unit("шт", 1.0);
        const qint64 point = b.Sale_Point("Столовая");
        QCOMPARE(b.Price_Row(Kill_Product, supplier, 1.0, 0.0, 0.0, "01.09.2024", pieces), Kill_Price_Row);
        QCOMPARE(point, Kill_Sale_Point);
        b.Markup_Rule(Kill_Product, point, 0.0, "01.09.2024");
    }

    // Checks the files against what the child reported stored in this run (`reported`), what
    // they held before it (`held`) and the run's first generation; returns what they hold now.
    QList<int> Check(clsProduct_Test_Bases& b, const QList<int>& held, const QList<int>& reported, int next, int run)
    {
        QList<int> now = held;
        clsKilled_File prod(b.File_Path(Prod_Base_File));
        clsKilled_File calc(b.File_Path(Calc_Base_File));
        const auto fail = [run](const QString& what) {
            QTest::qFail(qPrintable(QStringLiteral("run %1: %2").arg(run).arg(what)), __FILE__, __LINE__);
        };
        if (!prod.Error().isEmpty() || !calc.Error().isEmpty()) {
            fail(prod.Error() + calc.Error());
            return now;
        }
        for (clsKilled_File* file : {&prod, &calc})
            if (!file->Whole())
                fail(QStringLiteral("a damaged file"));
        // The generation a write may show: the last one reported, or the one after it being
        // written (the run's first when this run reported none).
        const auto in_flight = [&](Kill_Write write) { return reported[write] == held[write] ? next : reported[write] + 1; };
        const auto expect = [&](Kill_Write write, int stored, const char* what) {
            if (stored != reported[write] && stored != in_flight(write))
                fail(QStringLiteral("%1 of generation %2, %3 reported").arg(QLatin1String(what)).arg(stored).arg(reported[write]));
            now[write] = stored;
        };
        // Rows added by one generation and dropped by a later one: none older than the last drop
        // reported, none newer than the one in flight, and the newest reported still there.
        const auto expect_set = [&](Kill_Write add, Kill_Write drop, const std::set<int>& kept, const char* what) {
            for (int k : kept)
                if (k < reported[drop] || k > in_flight(add))
                    fail(QStringLiteral("%1 %2 kept, %3 reported added, %4 dropped")
                             .arg(QLatin1String(what)).arg(k).arg(reported[add]).arg(reported[drop]));
            if (reported[add] > 0 && !kept.count(reported[add]) && !kept.count(in_flight(add)))
                fail(QStringLiteral("%1 %2 is gone").arg(QLatin1String(what)).arg(reported[add]));
            if (!kept.empty()) {
                now[add] = *kept.rbegin();
                now[drop] = *kept.begin();
            }
        };

        QString query = QStringLiteral("SELECT \"Имя\", \"Имя2\", Out, l72");
        for (int n = 1; n <= 12; ++n)
            query += QStringLiteral(", \"Список%1\", \"Потери%1\"").arg(n);
        query += QStringLiteral(" FROM dt010 WHERE \"Код\" = 1");
        const QList<QStringList> product = Texts(prod, query);
        if (product.size() != 1) {
            fail(QStringLiteral("the product is gone"));
            return now;
        }
        const QStringList& p = product[0];
        expect(Names, One_Generation({Number_In(p[0]), Number_In(p[1])}), "names");
        QList<int> fields{int(p[2].toDouble())};
        for (int n = 1; n <= 12; ++n) {
            const int g = Number_In(p[2 + 2 * n]);
            fields << (p[2 + 2 * n] == Kill_Variant(g, n) ? g : -1)
                   << (std::fabs(p[3 + 2 * n].toDouble() - Kill_Loss(g, n)) < 1e-9 ? g : -1);
        }
        expect(Fields, One_Generation(fields), "processing fields");
        if (p[3] != QLatin1String("0") && p[3] != QLatin1String("1"))
            fail(QStringLiteral("seasonal flag %1").arg(p[3]));

        std::set<int> added;
        for (const QStringList& row : Texts(prod, "SELECT \"Имя2\" FROM dt010 WHERE \"Имя2\" LIKE 'Новый %'"))
            added.insert(Number_In(row[0]));
        expect_set(New_Product, Drop_Products, added, "product");

        const QList<QStringList> price =
            Texts(calc, "SELECT Price, Nac, e.Pref FROM dt102 p, dt105 e WHERE p.ID = 1 AND e.ID = p.EdI");
        if (price.size() != 1) {
            fail(QStringLiteral("the price row is gone"));
            return now;
        }
        const int price_g = int(price[0][0].toDouble());
        expect(Price, One_Generation({price_g, std::fabs(price[0][1].toDouble() - price_g / 10.0) < 1e-9 ? price_g : -1,
                                      price[0][2] == Kill_Unit(price_g) ? price_g : -1}),
               "price row");

        std::set<int> delivered;
        for (const QStringList& row : Texts(calc, "SELECT Kol, Price FROM dt102 WHERE KodProd = 2")) {
            const int k = int(row[0].toDouble());
            if (row[1].toDouble() != 2.0 * k)
                fail(QStringLiteral("a delivery of two generations"));
            delivered.insert(k);
        }
        expect_set(Delivery, Drop_Deliveries, delivered, "delivery");

        const QList<QStringList> rule = Texts(calc, "SELECT Nac FROM dt102 WHERE ID_Real = 1 AND KodProd = 1");
        if (rule.size() != 1)
            fail(QStringLiteral("%1 markup rules").arg(rule.size()));
        else
            expect(Rule, int(rule[0][0].toDouble()), "markup rule");
        return now;
    }

private slots:
    void Killed_Writes_Leave_Old_Or_New_Values()
    {
        clsProduct_Test_Bases bases;
        Fill(bases);
        QVERIFY2(bases.Is_Valid(), qPrintable(bases.Error()));
        const QStringList files{bases.File_Path(Prod_Base_File), bases.File_Path(Calc_Base_File)};

        // A generation makes nine writes, about 100 ms at first: a kill falls anywhere within
        // about two generations of writing, often inside a transaction.
        clsKill_Harness harness(QStringLiteral(KOLMIRT_WRITE_CHILD), {.First_Step_us = 11111,
                                                                      .Least_Step_us = 2222,
                                                                      .Most_Step_us = 1111111,
                                                                      .Span_Steps = 2 * (Writes - 1),
                                                                      .Least_Reports = Writes - 1});

        // What the files hold for each write, as of the last check.
        QList<int> held(Writes, 0);
        int next = 1;
        int killed_mid_write = 0;
        int writes_seen = 0;

        for (int run = 1; run <= Kill_Runs; ++run) {
            QByteArray said;
            QString error;
            QVERIFY2(harness.Kill_Child({bases.Root(), QString::number(next)}, "ready\n", said, error), qPrintable(error));
            if (Journal_Left(files[0]) || Journal_Left(files[1]))
                ++killed_mid_write;

            QList<int> reported = held;
            int reports = 0;
            for (const QByteArray& line : said.split('\n')) {
                const QList<QByteArray> parts = line.split(' ');
                if (parts.size() != 2)
                    continue;
                const int write = parts[0].toInt();
                QVERIFY(write >= 1 && write < Writes);
                reported[write] = parts[1].toInt();
                ++reports;
            }
            harness.Learn(reports);
            writes_seen += reports;

            held = Check(bases, held, reported, next, run);
            if (QTest::currentTestFailed())
                return;
            for (int g : held + reported)
                next = std::max(next, g + 1);
        }
        qInfo("%d runs, %d killed while writing, %d writes reported stored", Kill_Runs, killed_mid_write, writes_seen);
        QVERIFY(killed_mid_write >= Kill_Runs / 4);
        QVERIFY(writes_seen >= Kill_Runs);
    }
};

QTEST_GUILESS_MAIN(tstProduct_Write_Kill)
#include "test_product_write_kill.moc"
