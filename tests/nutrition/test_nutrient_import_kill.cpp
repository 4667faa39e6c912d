// A nutrients import killed at random moments: every import is in the base whole (the values
// of all its products, its new product with its values, its remembered name) or not at all.

#include "nutrition/nutrient_import_kill.h"

#include "data/connection_layer.h"
#include "data/tables.h"
#include "model/shared_values.h"
#include "support/kill_harness.h"
#include "support/test_bases.h"
#include "support/test_support.h"

#include <QSet>
#include <QtTest>

namespace {

// The thresholds at the end of the test are worked out from this number, so they follow when it is
// changed.
constexpr int Kill_Runs = 100;

// The newest generation the base holds whole; -1 with `error` for an import held in part.
int Newest_Whole(const QString& file, QString& error)
{
    // Holds the base against what Kill_Writes makes. After generation 7, all 1000 products have
    // the proteins 7, eight new products numbered 0 to 7 have their own values, and the one file
    // name leads to 7.
    clsKilled_File stored(file);
    // The lower bound leaves out the new products, whose codes are smaller.
    const QList<QVariantList> values =
        stored.Rows(QStringLiteral("SELECT KodProd, Protein, Fat FROM %1 WHERE KodProd >= %2 ORDER BY KodProd")
                        .arg(Quote_Ident(Prod_Nutrients_Table_Name()), QString::number(Kill_First_Code)));
    // The left join keeps a new product that has no nutrients row; its proteins come as null and
    // are refused below. An inner join would hide it.
    const QList<QVariantList> made = stored.Rows(
        QStringLiteral("SELECT p.%1, n.Protein FROM %2 p LEFT JOIN %3 n ON n.KodProd = p.%4 WHERE p.%1 LIKE '%5%'")
            .arg(Quote_Ident(QStringLiteral("Имя")), Quote_Ident(Prod_Table_Name()),
                 Quote_Ident(Prod_Nutrients_Table_Name()), Quote_Ident(QStringLiteral("Код")), Kill_New_Prefix));
    const QList<QVariantList> names = stored.Rows(QStringLiteral("SELECT Name, KodProd FROM %1")
                                                      .arg(Quote_Ident(Import_Names_Table_Name())));
    if (!stored.Error().isEmpty()) {
        error = stored.Error();
        return -1;
    }
    // This also makes sure there is a first row to take the generation from.
    if (values.size() != Kill_Products) {
        error = QStringLiteral("%1 products of %2 have values").arg(values.size()).arg(Kill_Products);
        return -1;
    }
    const int newest = values.first()[1].toInt();
    // The fats must equal the product's own code, which shows values written to the wrong product.
    for (const QVariantList& row : values)
        if (row[1].toInt() != newest || row[2].toLongLong() != row[0].toLongLong()) {
            error = QStringLiteral("product %1 has the proteins of generation %2, product 1 of %3")
                        .arg(row[0].toString(), row[1].toString(), QString::number(newest));
            return -1;
        }
    QSet<int> generations;
    for (const QVariantList& row : made) {
        const int g = row[0].toString().mid(Kill_New_Prefix.size()).toInt();
        // A number above the newest means that the new product was stored without the values of
        // its import.
        if (row[1].isNull() || row[1].toInt() != g || g > newest) {
            error = QStringLiteral("new product «%1» without its values (%2), newest import %3")
                        .arg(row[0].toString(), row[1].toString(), QString::number(newest));
            return -1;
        }
        generations.insert(g);
    }
    // Generations start at 0, so there is one more of them than the newest number. The set finds
    // repeats: 0, 1, 2, 2 are four products but three generations.
    if (generations.size() != newest + 1 || made.size() != newest + 1) {
        error = QStringLiteral("%1 new products for %2 imports").arg(made.size()).arg(newest + 1);
        return -1;
    }
    // Other names in the table are passed over. Each import remembers the same name, so it must
    // replace the row and not add one.
    int remembered = -1, kill_rows = 0;
    for (const QVariantList& row : names)
        if (row[0].toString() == Kill_Name) {
            ++kill_rows;
            remembered = row[1].toInt();
        }
    if (kill_rows != 1 || remembered != newest) {
        error = QStringLiteral("the name is remembered %1 times, for %2; newest import %3")
                    .arg(kill_rows)
                    .arg(remembered)
                    .arg(newest);
        return -1;
    }
    return newest;
}

}

class tstNutrient_Import_Kill : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Set_Default_Base_Names(); }

    void Killed_Import_Leaves_Old_Or_New_Values()
    {
        clsTest_Bases bases;
        QVERIFY2(bases.Is_Valid(), qPrintable(bases.Error()));
        const QString file = bases.File_Path(Prod_Base_File_Name());
        {
            clsTest_Messages messages;
            Bases_Dir = bases.Root();
            Data_Subdir = QStringLiteral("DB");
            Init_Base_List();
            Connect_Base(Calc_Base_File_Name(), Nakl_Table_Name());
            Connect_Base(Prod_Base_File_Name(), Prod_Table_Name());
            // Generation 0 is stored whole before the first kill, so a child killed before its
            // first commit still leaves a state that can be checked.
            Store_Imported_Nutrients(Kill_Writes(0));
            Init_Base_List();
            QCOMPARE(messages.Boxes.size(), 0);
        }
        QString error;
        QCOMPARE(Newest_Whole(file, error), 0);

        clsKill_Harness harness(QStringLiteral(KOLMIRT_NUTRIENT_IMPORT_CHILD), {.First_Step_us = 5000,
                                                                                .Least_Step_us = 200,
                                                                                .Most_Step_us = 2000000,
                                                                                .Span_Steps = 3,
                                                                                .Least_Reports = 1});
        // The generation the base holds; the next child starts one above it. All runs go on with
        // the same base.
        int held = 0;
        int killed_mid_write = 0;
        int imports_seen = 0;
        for (int run = 1; run <= Kill_Runs; ++run) {
            QByteArray said;
            QVERIFY2(harness.Kill_Child({bases.Root(), QString::number(held + 1)}, "ready\n", said, error),
                     qPrintable(error));
            // Looked for straight after the kill, before Newest_Whole opens the base.
            if (Journal_Left(file))
                ++killed_mid_write;
            // A child killed before any report leaves the held generation as the last one known.
            // The line "ready" is no number and is passed over.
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
            imports_seen += reports;
            harness.Learn(reports);

            const int stored = Newest_Whole(file, error);
            QVERIFY2(stored >= 0, qPrintable(QStringLiteral("run %1: %2").arg(run).arg(error)));
            // The child reports after its import has committed, so a kill between the two leaves
            // one import more than was said. After reports of 8 and 9 the base may hold 9 or 10; 8
            // would be a committed import lost.
            QVERIFY2(stored == reported || stored == reported + 1,
                     qPrintable(QStringLiteral("run %1: newest import %2, expected %3 or %4")
                                    .arg(run)
                                    .arg(stored)
                                    .arg(reported)
                                    .arg(reported + 1)));
            // Taken from the base, not from the reports: repeating a generation already stored
            // would make its new product twice and fail the count.
            held = stored;
        }
        qInfo("%d runs, %d killed while writing, %d imports reported", Kill_Runs, killed_mid_write, imports_seen);
        // The test proves nothing unless many kills fell into writes and many imports got
        // through.
        QVERIFY(killed_mid_write >= Kill_Runs / 4);
        // With 100 runs that is at least 25 kills during a write and 100 reported imports.
        QVERIFY(imports_seen >= Kill_Runs);
    }
};

QTEST_GUILESS_MAIN(tstNutrient_Import_Kill)
#include "test_nutrient_import_kill.moc"
