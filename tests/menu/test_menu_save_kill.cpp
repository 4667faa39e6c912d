// A menu save killed at random moments: every variant must hold exactly its old rows or
// exactly its new ones afterwards, never a mixture, a part or nothing.

#include "save_kill_menu.h"

#include "data/tables.h"
#include "model/shared_values.h"
#include "support/test_bases.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QtTest>

#include <sqlite3.h>

namespace {

constexpr int Kill_Runs = 120;

// The stored rows of each variant in stored order, as Kill_Rows writes them; also the number
// of rows of any other name. Opening the file rolls back what a killed writer left.
bool Read_Variants(const QString& file, QList<QStringList>& variants, int& strangers, QString& error)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        error = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        return false;
    }
    const QStringList names = Kill_Variant_Names();
    variants = QList<QStringList>(names.size());
    strangers = 0;
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v2(db, "SELECT NameMenu, NameBl, Kol, KodProd, Price, FN FROM Menu ORDER BY ID", -1,
                                      &stmt, nullptr);
    if (rc != SQLITE_OK) {
        error = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        return false;
    }
    auto text = [&](int c) { return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c))); };
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(stmt)) == SQLITE_ROW) {
        const qsizetype j = names.indexOf(text(0));
        if (j < 0) {
            ++strangers;
            continue;
        }
        variants[j] << QStringLiteral("%1|%2|%3|%4|%5")
                           .arg(text(1))
                           .arg(sqlite3_column_double(stmt, 2))
                           .arg(sqlite3_column_int64(stmt, 3))
                           .arg(sqlite3_column_double(stmt, 4), 0, 'g', 17)
                           .arg(text(5));
    }
    if (step != SQLITE_DONE)
        error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return step == SQLITE_DONE;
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
        const QString journal = file + QStringLiteral("-journal");

        quint32 seed = QRandomGenerator::global()->generate();
        if (qEnvironmentVariableIsSet("KOLMIRT_KILL_SEED"))
            seed = quint32(qEnvironmentVariableIntValue("KOLMIRT_KILL_SEED"));
        qInfo("seed %u (KOLMIRT_KILL_SEED repeats a run)", seed);
        QRandomGenerator random(seed);

        // The generation each variant holds; 0 while it holds none.
        QList<int> held(Kill_Variants, 0);
        int next = 1;
        int killed_mid_write = 0;
        int saves_seen = 0;
        QElapsedTimer save_time;
        qint64 generation_ms = 150;

        for (int run = 1; run <= Kill_Runs; ++run) {
            QProcess child;
            child.setProcessChannelMode(QProcess::SeparateChannels);
            child.start(QStringLiteral(KOLMIRT_SAVE_CHILD), {bases.Root(), QString::number(next)});
            QVERIFY2(child.waitForStarted(10000), qPrintable(child.errorString()));
            QByteArray said;
            while (!said.contains("ready\n")) {
                QVERIFY2(child.waitForReadyRead(10000), child.readAllStandardError().constData());
                said += child.readAllStandardOutput();
            }
            save_time.start();
            // Anywhere within about two generations of saving, often inside a transaction.
            QThread::usleep(random.bounded(quint32(generation_ms * 2000)));
            child.kill();
            QVERIFY(child.waitForFinished(10000));
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);
            said += child.readAllStandardOutput();
            if (QFile::exists(journal) && QFile(journal).size() > 0)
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
            if (reports >= Kill_Variants)
                generation_ms = std::max<qint64>(20, save_time.elapsed() * Kill_Variants / reports);
            else if (reports == 0)
                // A slower machine or build: widen the window until saves get through.
                generation_ms = std::min<qint64>(generation_ms * 3 / 2, 10000);
            saves_seen += reports;

            QList<QStringList> variants;
            int strangers = 0;
            QString error;
            QVERIFY2(Read_Variants(file, variants, strangers, error), qPrintable(error));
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
        qInfo("%d runs, %d killed while writing, %d variants reported stored", Kill_Runs, killed_mid_write, saves_seen);
        // The test proves nothing unless many kills fell into writes and many saves got through.
        QVERIFY(killed_mid_write >= Kill_Runs / 4);
        QVERIFY(saves_seen >= Kill_Runs);
    }
};

QTEST_GUILESS_MAIN(tstMenu_Save_Kill)
#include "test_menu_save_kill.moc"
