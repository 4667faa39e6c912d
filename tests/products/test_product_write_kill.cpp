// The product window's writes killed at random moments: afterwards every value holds exactly
// the generation last reported as stored or the one being written, never a mixture of two, and
// both files are whole.

#include "product_test_bases.h"
#include "product_write_kill.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>
#include <QtTest>

#include <sqlite3.h>

#include <set>

namespace {

constexpr int Kill_Runs = 120;

class clsFile_Reader
{
public:
    explicit clsFile_Reader(const QString& file)
    {
        // Opening for writing rolls back what a killed writer left.
        if (sqlite3_open_v2(file.toUtf8().constData(), &m_Db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            m_Error = QString::fromUtf8(sqlite3_errmsg(m_Db));
    }
    ~clsFile_Reader() { sqlite3_close(m_Db); }
    QString Error() const { return m_Error; }
    // The rows of a query, each a list of texts (null as "null").
    QList<QStringList> Rows(const char* query)
    {
        QList<QStringList> rows;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(m_Db, query, -1, &stmt, nullptr) != SQLITE_OK) {
            m_Error = QString::fromUtf8(sqlite3_errmsg(m_Db));
            return rows;
        }
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            QStringList row;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                row << (sqlite3_column_type(stmt, c) == SQLITE_NULL
                            ? QStringLiteral("null")
                            : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c))));
            rows << row;
        }
        sqlite3_finalize(stmt);
        return rows;
    }

private:
    sqlite3* m_Db = nullptr;
    QString m_Error;
};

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
        clsFile_Reader prod(b.File_Path(Prod_Base_File));
        clsFile_Reader calc(b.File_Path(Calc_Base_File));
        const auto fail = [run](const QString& what) {
            QTest::qFail(qPrintable(QStringLiteral("run %1: %2").arg(run).arg(what)), __FILE__, __LINE__);
        };
        if (!prod.Error().isEmpty() || !calc.Error().isEmpty()) {
            fail(prod.Error() + calc.Error());
            return now;
        }
        for (clsFile_Reader* file : {&prod, &calc})
            if (file->Rows("PRAGMA integrity_check") != QList<QStringList>{{"ok"}})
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
        const QList<QStringList> product = prod.Rows(query.toUtf8().constData());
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
        for (const QStringList& row : prod.Rows("SELECT \"Имя2\" FROM dt010 WHERE \"Имя2\" LIKE 'Новый %'"))
            added.insert(Number_In(row[0]));
        expect_set(New_Product, Drop_Products, added, "product");

        const QList<QStringList> price = calc.Rows("SELECT Price, Nac, e.Pref FROM dt102 p, dt105 e WHERE p.ID = 1 AND e.ID = p.EdI");
        if (price.size() != 1) {
            fail(QStringLiteral("the price row is gone"));
            return now;
        }
        const int price_g = int(price[0][0].toDouble());
        expect(Price, One_Generation({price_g, std::fabs(price[0][1].toDouble() - price_g / 10.0) < 1e-9 ? price_g : -1,
                                      price[0][2] == Kill_Unit(price_g) ? price_g : -1}),
               "price row");

        std::set<int> delivered;
        for (const QStringList& row : calc.Rows("SELECT Kol, Price FROM dt102 WHERE KodProd = 2")) {
            const int k = int(row[0].toDouble());
            if (row[1].toDouble() != 2.0 * k)
                fail(QStringLiteral("a delivery of two generations"));
            delivered.insert(k);
        }
        expect_set(Delivery, Drop_Deliveries, delivered, "delivery");

        const QList<QStringList> rule = calc.Rows("SELECT Nac FROM dt102 WHERE ID_Real = 1 AND KodProd = 1");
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
        const QStringList journals{bases.File_Path(Prod_Base_File) + "-journal", bases.File_Path(Calc_Base_File) + "-journal"};

        quint32 seed = QRandomGenerator::global()->generate();
        if (qEnvironmentVariableIsSet("KOLMIRT_KILL_SEED"))
            seed = quint32(qEnvironmentVariableIntValue("KOLMIRT_KILL_SEED"));
        qInfo("seed %u (KOLMIRT_KILL_SEED repeats a run)", seed);
        QRandomGenerator random(seed);

        // What the files hold for each write, as of the last check.
        QList<int> held(Writes, 0);
        int next = 1;
        int killed_mid_write = 0;
        int writes_seen = 0;
        QElapsedTimer write_time;
        qint64 generation_ms = 100;

        for (int run = 1; run <= Kill_Runs; ++run) {
            QProcess child;
            child.setProcessChannelMode(QProcess::SeparateChannels);
            child.start(QStringLiteral(KOLMIRT_WRITE_CHILD), {bases.Root(), QString::number(next)});
            QVERIFY2(child.waitForStarted(10000), qPrintable(child.errorString()));
            QByteArray said;
            while (!said.contains("ready\n")) {
                QVERIFY2(child.waitForReadyRead(10000), child.readAllStandardError().constData());
                said += child.readAllStandardOutput();
            }
            write_time.start();
            // Anywhere within about two generations of writing, often inside a transaction.
            QThread::usleep(random.bounded(quint32(generation_ms * 2000)));
            child.kill();
            QVERIFY(child.waitForFinished(10000));
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);
            said += child.readAllStandardOutput();
            for (const QString& journal : journals) {
                if (QFile::exists(journal) && QFile(journal).size() > 0) {
                    ++killed_mid_write;
                    break;
                }
            }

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
            if (reports >= Writes - 1)
                generation_ms = std::max<qint64>(20, write_time.elapsed() * (Writes - 1) / reports);
            else if (reports == 0)
                // A slower machine or build: widen the window until writes get through.
                generation_ms = std::min<qint64>(generation_ms * 3 / 2, 10000);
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
