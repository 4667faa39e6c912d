// A menu save killed at random moments: every variant must hold exactly its old rows or
// exactly its new ones afterwards, never a mixture, a part or nothing; the portions of its dishes
// with them. In the server run the killed program's transaction is cut short on the server
// (support/test_server.h).

#include "save_kill_menu.h"

#include "data/engine.h"
#include "data/postgres_engine.h"
#include "data/read_rows.h"
#include "data/server_bases.h"
#include "data/tables.h"
#include "model/error.h"
#include "model/shared_values.h"
#include "support/kill_harness.h"
#include "support/test_bases.h"
#include "support/test_server.h"

#include <QtTest>

namespace {

constexpr int Kill_Runs = 120;

const QString Stored_Rows = QStringLiteral("SELECT m.NameMenu, m.NameBl, m.Kol, m.KodProd, m.Price, m.FN, p.Portions FROM Menu m "
                                           "LEFT JOIN Menu_Portions p ON p.Menu_ID = m.ID ORDER BY m.ID");

// The rows a killed program left on the server, read over a connection of the test's own.
QList<QVariantList> Server_Rows(const clsTest_Server& server, QString& error)
{
    QList<QVariantList> rows;
    try {
        Engine::clsPostgres_Engine engine(server.Settings(), Engine::Schema_Of_File(Calc_Base_File_Name()));
        engine.Each(Stored_Rows, {}, [&rows](const clsSelect_Row& row) {
            QVariantList values;
            for (int c = 0; c < row.Column_Count(); ++c)
                values << row.Value(c);
            rows << values;
        });
    } catch (const clsError& e) {
        error = e.Description();
    }
    return rows;
}

// The stored rows of each variant in stored order, as Kill_Rows writes them; also the number
// of rows of any other name. With a server, its rows rather than the file's.
bool Read_Variants(const QString& file, const clsTest_Server* server, QList<QStringList>& variants, int& strangers,
                   QString& error)
{
    QList<QVariantList> rows;
    if (server) {
        rows = Server_Rows(*server, error);
    } else {
        clsKilled_File stored(file);
        rows = stored.Rows(Stored_Rows);
        error = stored.Error();
    }
    const QStringList names = Kill_Variant_Names();
    variants = QList<QStringList>(names.size());
    strangers = 0;
    for (const QVariantList& row : rows) {
        const qsizetype j = names.indexOf(row[0].toString());
        if (j < 0) {
            ++strangers;
            continue;
        }
        variants[j] << QStringLiteral("%1|%2|%3|%4|%5|%6")
                           .arg(row[1].toString())
                           .arg(row[2].toDouble())
                           .arg(row[3].toLongLong())
                           .arg(row[4].toDouble(), 0, 'g', 17)
                           .arg(row[5].toString())
                           .arg(row[6].isNull() ? QStringLiteral("none") : row[6].toString());
    }
    return error.isEmpty();
}

// The generation whose rows the variant holds whole: 0 for none, -1 for anything else.
int Generation_Of(int variant, const QStringList& rows)
{
    if (rows.isEmpty())
        return 0;
    bool ok = false;
    const int generation = rows.first().section(u'|', 1, 1).toInt(&ok);
    return ok && rows == Kill_Rows(variant, generation) ? generation : -1;
}

}

class tstMenu_Save_Kill : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Set_Default_Base_Names(); }

    void Killed_Save_Leaves_Old_Or_New_Rows()
    {
        clsTest_Bases bases;
        QVERIFY2(bases.Is_Valid(), qPrintable(bases.Error()));
        const QString file = bases.File_Path(Calc_Base_File_Name());
        std::unique_ptr<clsTest_Server> server;
        if (Testing_On_Server()) {
            server = std::make_unique<clsTest_Server>();
            QVERIFY2(server->Is_Valid(), qPrintable(server->Error()));
            Engine::Copy_Bases_To_Server(bases.Data_Folder(), server->Settings());
            qputenv("KOLMIRT_KILL_SERVER", server->Connection_String().toUtf8());
        }

        // A generation stores three variants, about 150 ms at first: a kill falls anywhere
        // within about two generations of saving, often inside a transaction.
        clsKill_Harness harness(QStringLiteral(KOLMIRT_SAVE_CHILD), {.First_Step_us = 50000,
                                                                     .Least_Step_us = 6667,
                                                                     .Most_Step_us = 3333333,
                                                                     .Span_Steps = 2 * Kill_Variants,
                                                                     .Least_Reports = Kill_Variants});

        // The generation each variant holds; 0 while it holds none.
        QList<int> held(Kill_Variants, 0);
        int next = 1;
        int killed_mid_write = 0;
        int saves_seen = 0;

        for (int run = 1; run <= Kill_Runs; ++run) {
            QByteArray said;
            QString error;
            QVERIFY2(harness.Kill_Child({bases.Root(), QString::number(next)}, "ready\n", said, error), qPrintable(error));
            if (!server && Journal_Left(file))
                ++killed_mid_write;

            // What the child reported as committed; the one after it may have committed too.
            QList<int> reported = held;
            int reports = 0;
            int last_generation = next - 1;
            for (const QByteArray& line : said.split('\n')) {
                const QList<QByteArray> parts = line.split(' ');
                if (parts.size() != 2)
                    continue;
                reported[parts[0].toInt() - 1] = parts[1].toInt();
                last_generation = std::max(last_generation, parts[1].toInt());
                ++reports;
            }
            harness.Learn(reports);
            saves_seen += reports;

            QList<QStringList> variants;
            int strangers = 0;
            QVERIFY2(Read_Variants(file, server.get(), variants, strangers, error), qPrintable(error));
            QCOMPARE(strangers, 0);
            for (int j = 1; j <= Kill_Variants; ++j) {
                const int stored = Generation_Of(j, variants[j - 1]);
                const int old_one = reported[j - 1];
                const int new_one = old_one == held[j - 1] ? next : old_one + 1;
                QVERIFY2(stored == old_one || stored == new_one,
                         qPrintable(QStringLiteral("run %1, variant %2: %3 rows of generation %4, expected %5 or %6")
                                        .arg(run)
                                        .arg(j)
                                        .arg(variants[j - 1].size())
                                        .arg(stored)
                                        .arg(old_one)
                                        .arg(new_one)));
                held[j - 1] = stored;
                last_generation = std::max(last_generation, stored);
            }
            next = last_generation + 1;
        }
        if (server) {
            // The server logs a cut transaction once it notices its client gone.
            QTest::qWait(500);
            killed_mid_write = server->Transactions_Cut_Short();
        }
        qInfo("%d runs, %d killed while writing, %d variants reported stored", Kill_Runs, killed_mid_write, saves_seen);
        // The test proves nothing unless many kills fell into writes and many saves got through.
        // A save's writes reach the server in a few round trips, so fewer kills fall inside one
        // there than on a file.
        QVERIFY(killed_mid_write >= (server ? Kill_Runs / 6 : Kill_Runs / 4));
        QVERIFY(saves_seen >= Kill_Runs);
    }
};

QTEST_GUILESS_MAIN(tstMenu_Save_Kill)
#include "test_menu_save_kill.moc"
