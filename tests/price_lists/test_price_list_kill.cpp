// A price-list import killed at random moments: every list is in the base whole, with all its
// prices, or not at all, and the supplier's remembered article names the newest whole list.

#include "price_lists/price_list_kill.h"

#include "data/connection_layer.h"
#include "data/tables.h"
#include "model/shared_values.h"
#include "support/kill_harness.h"
#include "support/test_bases.h"
#include "support/test_support.h"

#include <QtTest>

namespace {

// The closing thresholds grow with this number: at 100 runs at least 25 kills must leave a journal
// and at least 100 imports must be reported, one a run on average.
constexpr int Kill_Runs = 100;

// The newest generation the base holds whole; -1 with `error` for a list held in part, or
// prices of another generation, or an article that names another.
int Newest_Whole(const QString& file, QString& error)
{
    clsKilled_File stored(file);
    const QList<QVariantList> rows =
        stored.Rows(QStringLiteral("SELECT Date, KodProd, Price FROM dt102 WHERE ID_Sel = 1 ORDER BY ID"));
    // Every match is kept rather than the first, so an article remembered twice is caught by the
    // size check below.
    QList<QVariantList> articles;
    for (const QVariantList& row : stored.Rows(QStringLiteral("SELECT Article, KodProd FROM Supplier_Articles")))
        if (row[0].toString() == Kill_Article)
            articles.append({row[1]});
    if (!stored.Error().isEmpty()) {
        error = stored.Error();
        return -1;
    }
    QMap<int, int> counts;
    for (const QVariantList& row : rows) {
        // The date encodes the generation as days since Kill_First_Date: that date itself is 0,
        // three days later is 3.
        const int g = int(Kill_First_Date.daysTo(QDate::fromString(row[0].toString(), QStringLiteral("dd.MM.yyyy"))));
        // The product's place in its generation's list has to be 1 to Kill_Products. The range is
        // tested first, so the price is looked up only for a valid place.
        const qint64 p = row[1].toLongLong() - Kill_Product(g, 0);
        if (p < 1 || p > Kill_Products || std::abs(row[2].toDouble() - Kill_Price(g, int(p))) > 1e-9) {
            error = QStringLiteral("a price of generation %1 is not its own").arg(g);
            return -1;
        }
        ++counts[g];
    }
    // A generation without rows has no entry here, so a list that is missing altogether passes and
    // a partly written one fails.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() != Kill_Products) {
            error = QStringLiteral("generation %1 holds %2 prices of %3").arg(it.key()).arg(it.value()).arg(Kill_Products);
            return -1;
        }
    // QMap keeps its keys sorted, so the last key is the highest generation.
    const int newest = counts.isEmpty() ? -1 : counts.lastKey();
    // The article's product code is the generation number itself, which is why it can be compared
    // with newest directly.
    if (articles.size() != 1 || articles[0][0].toInt() != newest) {
        error = QStringLiteral("the article is remembered %1 times, for %2; newest list %3")
                    .arg(articles.size())
                    .arg(articles.isEmpty() ? QString() : articles[0][0].toString())
                    .arg(newest);
        return -1;
    }
    return newest;
}

}

class tstPrice_List_Kill : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Set_Default_Base_Names(); }

    // All runs share one base file, and each child continues from what the previous kill left in
    // it.
    void Killed_Import_Leaves_Old_Or_New_List()
    {
        clsTest_Bases bases;
        QVERIFY2(bases.Is_Valid(), qPrintable(bases.Error()));
        const QString file = bases.File_Path(Calc_Base_File_Name());
        {
            // This block closes before the first child starts, so the writer and the message
            // catcher are gone when another process works on the file.
            clsTest_Messages messages;
            Bases_Dir = bases.Root();
            Data_Subdir = QStringLiteral("DB");
            Init_Base_List();
            Connect_Base(Calc_Base_File_Name(), Nakl_Table_Name());
            clsBase_Writer writer;
            QVERIFY(writer.Open(file));
            // Supplier 1 must exist and be committed before Store_Price_List is called for it,
            // because an import for an unknown supplier is refused.
            QVERIFY(writer.Insert(Client_Table_Name(), {"ID", "l1"}, {1, QStringLiteral("ООО «Молочный двор»")}) > 0);
            QVERIFY(writer.Insert(EDI_Table_Name(), {"ID", "Pref", "Koef"}, {1, QStringLiteral("кг"), 0.001}) > 0);
            QVERIFY(writer.Commit());
            // Generation 0 is the starting point: with it Newest_Whole has a whole list to find
            // even if the first child dies before writing anything.
            Store_Price_List(1, Kill_Date(0), Kill_Writes(0));
            Init_Base_List();
            QCOMPARE(messages.Boxes.size(), 0);
        }
        QString error;
        QCOMPARE(Newest_Whole(file, error), 0);

        // The steps are in microseconds: 5 ms at first, then between 0.2 ms and 2 s.
        clsKill_Harness harness(QStringLiteral(KOLMIRT_PRICE_LIST_CHILD), {.First_Step_us = 5000,
                                                                           .Least_Step_us = 200,
                                                                           .Most_Step_us = 2000000,
                                                                           .Span_Steps = 3,
                                                                           .Least_Reports = 1});
        int held = 0;
        int killed_mid_write = 0;
        int imports_seen = 0;
        for (int run = 1; run <= Kill_Runs; ++run) {
            QByteArray said;
            QVERIFY2(harness.Kill_Child({bases.Root(), QString::number(held + 1)}, "ready\n", said, error),
                     qPrintable(error));
            // Looked at before Newest_Whole opens the file, since opening it may recover the base
            // and remove the journal.
            if (Journal_Left(file))
                ++killed_mid_write;
            // A child killed before its first report leaves this at the generation the run began
            // with.
            int reported = held;
            int reports = 0;
            // Lines that are not numbers, such as "ready" and the empty piece after the last line
            // break, are passed over; the last number wins.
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
            // One list more than reported is allowed, because the kill can fall between the commit
            // and the report. A child that reported 8 and 9 may leave 9 or 10, but 8 would be a
            // lost import and 11 an impossible one.
            QVERIFY2(stored == reported || stored == reported + 1,
                     qPrintable(QStringLiteral("run %1: newest list %2, expected %3 or %4")
                                    .arg(run)
                                    .arg(stored)
                                    .arg(reported)
                                    .arg(reported + 1)));
            // Taken from the base and not from the reports, so the next child does not import a
            // stored but unreported generation again.
            held = stored;
        }
        qInfo("%d runs, %d killed while writing, %d imports reported", Kill_Runs, killed_mid_write, imports_seen);
        // The test proves nothing unless many kills fell into writes and many imports got
        // through.
        QVERIFY(killed_mid_write >= Kill_Runs / 4);
        QVERIFY(imports_seen >= Kill_Runs);
    }
};

QTEST_GUILESS_MAIN(tstPrice_List_Kill)
#include "test_price_list_kill.moc"
