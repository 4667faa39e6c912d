// A dish save killed at random moments: the dish must hold exactly its old rows or exactly its
// new ones afterwards, under the old name or the new one, never a mixture, a part or nothing;
// the dish beside it is never touched.

#include "dish_kill.h"

#include "data/connection_layer.h"
#include "data/tables.h"
#include "model/shared_values.h"
#include "recipes/recipe_edit_store.h"
#include "support/test_bases.h"
#include "support/test_support.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QtTest>

#include <sqlite3.h>

namespace {

constexpr int Kill_Runs = 100;

// The rows of the table in stored order as Kill_Rows writes them, the neighbour's apart.
// Opening the file rolls back what a killed writer left.
bool Read_Rows(const QString& file, QStringList& dish, QStringList& neighbour, QString& error)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        error = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        return false;
    }
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v2(
        db, "SELECT l1, l2, l3, l13, l14, l15, l17, l18, l20, l21 FROM bl01 ORDER BY rowid", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        error = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        return false;
    }
    dish.clear();
    neighbour.clear();
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(stmt)) == SQLITE_ROW) {
        QStringList cells;
        for (int c = 0; c < 10; ++c)
            cells << (sqlite3_column_type(stmt, c) == SQLITE_NULL
                          ? QStringLiteral("~")
                          : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c))));
        (cells[0] == Kill_Neighbour ? neighbour : dish) << cells.join(u'|');
    }
    if (step != SQLITE_DONE)
        error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return step == SQLITE_DONE;
}

// The generation whose rows the dish holds whole; -1 for anything else.
int Generation_Of(const QStringList& rows)
{
    if (rows.isEmpty())
        return -1;
    bool ok = false;
    const int generation = rows.first().section(u'|', 2, 2).mid(2).toInt(&ok);
    return ok && rows == Kill_Rows(generation) ? generation : -1;
}

}

class tstDish_Save_Kill : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Set_Default_Base_Names(); }

    void Killed_Save_Leaves_Old_Or_New_Dish()
    {
        clsTest_Bases bases;
        QVERIFY2(bases.Is_Valid(), qPrintable(bases.Error()));
        const QString file = bases.File_Path(Bl_List_File_Name());
        const QString journal = file + QStringLiteral("-journal");
        {
            clsTest_Messages messages;
            Bases_Dir = bases.Root();
            Data_Subdir = QStringLiteral("DB");
            Init_Base_List();
            Connect_Base(Calc_Base_File_Name(), Nakl_Table_Name());
            Connect_Base(Prod_Base_File_Name(), Prod_Table_Name());
            Connect_Base(Bl_List_File_Name(), Bl_Bases_Table_Name());
            QCOMPARE(Add_Base(QStringLiteral("Супы")).Table, Kill_Table);
            Dish neighbour = Kill_Dish(7);
            neighbour.Name = Kill_Neighbour;
            Save_Dish(Kill_Table, QString(), neighbour);
            Save_Dish(Kill_Table, QString(), Kill_Dish(0));
            Init_Base_List();
            QCOMPARE(messages.Boxes.size(), 0);
        }
        QStringList dish, neighbour_rows;
        QString error;
        QVERIFY2(Read_Rows(file, dish, neighbour_rows, error), qPrintable(error));
        QCOMPARE(Generation_Of(dish), 0);
        const QStringList neighbour = neighbour_rows;

        quint32 seed = QRandomGenerator::global()->generate();
        if (qEnvironmentVariableIsSet("KOLMIRT_KILL_SEED"))
            seed = quint32(qEnvironmentVariableIntValue("KOLMIRT_KILL_SEED"));
        qInfo("seed %u (KOLMIRT_KILL_SEED repeats a run)", seed);
        QRandomGenerator random(seed);

        int held = 0;
        int killed_mid_write = 0;
        int saves_seen = 0;
        QElapsedTimer save_time;
        qint64 save_us = 2000;
        for (int run = 1; run <= Kill_Runs; ++run) {
            QProcess child;
            child.setProcessChannelMode(QProcess::SeparateChannels);
            child.start(QStringLiteral(KOLMIRT_DISH_SAVE_CHILD), {bases.Root(), QString::number(held + 1)});
            QVERIFY2(child.waitForStarted(10000), qPrintable(child.errorString()));
            QByteArray said;
            while (!said.contains("ready\n")) {
                QVERIFY2(child.waitForReadyRead(10000), child.readAllStandardError().constData());
                said += child.readAllStandardOutput();
            }
            save_time.start();
            // Anywhere within about three saves, often inside a transaction.
            QThread::usleep(random.bounded(quint32(save_us * 3)));
            child.kill();
            QVERIFY(child.waitForFinished(10000));
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);
            const qint64 elapsed_us = save_time.nsecsElapsed() / 1000;
            said += child.readAllStandardOutput();
            if (QFile::exists(journal) && QFile(journal).size() > 0)
                ++killed_mid_write;

            // The last generation the child reported as committed; the one after it may have
            // committed too.
            int reported = held;
            int reports = 0;
            for (const QByteArray& line : said.split('\n')) {
                bool ok = false;
                const int generation = line.toInt(&ok);
                if (ok) {
                    reported = generation;
                    ++reports;
                }
            }
            saves_seen += reports;
            if (reports > 0)
                save_us = std::max<qint64>(200, elapsed_us / reports);
            else
                save_us = std::min<qint64>(save_us * 3 / 2, 2000000);

            QVERIFY2(Read_Rows(file, dish, neighbour_rows, error), qPrintable(error));
            QCOMPARE(neighbour_rows, neighbour);
            const int stored = Generation_Of(dish);
            QVERIFY2(stored == reported || stored == reported + 1,
                     qPrintable(QStringLiteral("run %1: %2 rows of generation %3, expected %4 or %5")
                                    .arg(run)
                                    .arg(dish.size())
                                    .arg(stored)
                                    .arg(reported)
                                    .arg(reported + 1)));
            held = stored;
        }
        qInfo("%d runs, %d killed while writing, %d saves reported", Kill_Runs, killed_mid_write, saves_seen);
        // The test proves nothing unless many kills fell into writes and many saves got through.
        QVERIFY(killed_mid_write >= Kill_Runs / 4);
        QVERIFY(saves_seen >= Kill_Runs);
    }
};

QTEST_GUILESS_MAIN(tstDish_Save_Kill)
#include "test_dish_save_kill.moc"
