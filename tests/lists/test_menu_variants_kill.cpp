// The list of menu variants stored while the program is killed at random moments: the store
// must hold exactly the list before or the list after, numbered without gaps, never a part of
// one or a mixture of two.

#include "menu_variants_kill.h"

#include "support/kill_harness.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int Kill_Runs = 80;

// The "MenuN" keys of the settings file: the names of Menu1, Menu2, ... up to the first gap,
// and whether any key follows that gap.
QStringList Stored_List(const QString& folder, bool& gap)
{
    QSettings store(folder + QStringLiteral("/Колмирт.ini"), QSettings::IniFormat);
    QStringList names;
    gap = false;
    for (int n = 1; n <= 100; ++n) {
        const QString value = store.value(QStringLiteral("Calc/Menu%1").arg(n)).toString();
        if (value.isEmpty())
            gap = true;
        else if (gap)
            return {QStringLiteral("key Menu%1 after a gap").arg(n)};
        else
            names << value;
    }
    gap = false;
    return names;
}

}

class tstMenu_Variants_Kill : public QObject
{
    Q_OBJECT

private slots:
    void Killed_Save_Leaves_Old_Or_New_List()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // A kill falls anywhere within about three saves, most often inside one.
        clsKill_Harness harness(QStringLiteral(KOLMIRT_VARIANTS_CHILD), {.First_Step_us = 5000,
                                                                         .Least_Step_us = 200,
                                                                         .Most_Step_us = 200000,
                                                                         .Span_Steps = 3,
                                                                         .Least_Reports = 1});

        // The generation the store holds; 0 before the first.
        int held = 0;
        int next = 1;
        int killed_in_save = 0;
        int saves_seen = 0;
        for (int run = 1; run <= Kill_Runs; ++run) {
            // A child killed while it made the settings' lock file may leave it empty, which the
            // next writer takes for a live lock for half a minute; no child runs now.
            QFile::remove(folder.path() + QStringLiteral("/Колмирт.ini.lock"));
            QByteArray said;
            QString error;
            QVERIFY2(harness.Kill_Child({folder.path(), QString::number(next)}, "begin", said, error), qPrintable(error));

            // The last list the child said was stored, and the one it was storing after it.
            int ended = held;
            int begun = 0;
            int ends = 0;
            for (const QByteArray& line : said.split('\n')) {
                const QList<QByteArray> parts = line.split(' ');
                if (parts.size() != 2)
                    continue;
                if (parts[0] == "end") {
                    ended = parts[1].toInt();
                    ++ends;
                } else {
                    begun = parts[1].toInt();
                }
            }
            saves_seen += ends;
            harness.Learn(ends);
            if (begun > ended)
                ++killed_in_save;

            bool gap = false;
            const QStringList stored = Stored_List(folder.path(), gap);
            const bool old_one = ended == 0 ? stored.isEmpty() : stored == Kill_Variant_List(ended);
            const bool new_one = begun > ended && stored == Kill_Variant_List(begun);
            QVERIFY2(old_one || new_one,
                     qPrintable(QStringLiteral("run %1: %2 names stored (%3...), expected generation %4 or %5")
                                    .arg(run)
                                    .arg(stored.size())
                                    .arg(stored.value(0))
                                    .arg(ended)
                                    .arg(begun)));
            held = new_one ? begun : ended;
            next = std::max(begun, ended) + 1;
        }
        qInfo("%d runs, %d killed while storing a list, %d lists stored", Kill_Runs, killed_in_save, saves_seen);
        // The test proves nothing unless most kills fell into a save and many saves got through.
        QVERIFY(killed_in_save >= Kill_Runs / 2);
        QVERIFY(saves_seen >= Kill_Runs);
    }
};

QTEST_GUILESS_MAIN(tstMenu_Variants_Kill)
#include "test_menu_variants_kill.moc"
