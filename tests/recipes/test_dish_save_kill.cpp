// A dish save killed at random moments: the dish must hold exactly its old rows or exactly its
// new ones afterwards, under the old name or the new one, never a mixture, a part or nothing;
// the dish beside it is never touched.

#include "dish_kill.h"

#include "data/connection_layer.h"
#include "data/tables.h"
#include "model/shared_values.h"
#include "recipes/recipe_edit_store.h"
#include "support/kill_harness.h"
#include "support/test_bases.h"
#include "support/test_support.h"

#include <QtTest>

namespace {

constexpr int Kill_Runs = 100;

// The rows of the table in stored order as Kill_Rows writes them, the neighbour's apart.
bool Read_Rows(const QString& file, QStringList& dish, QStringList& neighbour, QString& error)
{
    clsKilled_File stored(file);
    const QList<QVariantList> rows =
        stored.Rows(QStringLiteral("SELECT l1, l2, l3, l13, l14, l15, l17, l18, l20, l21 FROM bl01 ORDER BY rowid"));
    error = stored.Error();
    dish.clear();
    neighbour.clear();
    for (const QVariantList& row : rows) {
        QStringList cells;
        for (const QVariant& value : row)
            cells << (value.isNull() ? QStringLiteral("~") : value.toString());
        (cells[0] == Kill_Neighbour ? neighbour : dish) << cells.join(u'|');
    }
    return error.isEmpty();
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

        // A kill falls anywhere within about three saves, often inside a transaction.
        clsKill_Harness harness(QStringLiteral(KOLMIRT_DISH_SAVE_CHILD), {.First_Step_us = 2000,
                                                                          .Least_Step_us = 200,
                                                                          .Most_Step_us = 2000000,
                                                                          .Span_Steps = 3,
                                                                          .Least_Reports = 1});
        int held = 0;
        int killed_mid_write = 0;
        int saves_seen = 0;
        for (int run = 1; run <= Kill_Runs; ++run) {
            QByteArray said;
            QVERIFY2(harness.Kill_Child({bases.Root(), QString::number(held + 1)}, "ready\n", said, error),
                     qPrintable(error));
            if (Journal_Left(file))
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
            harness.Learn(reports);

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
