// The list of menu variants stored while the program is killed at random moments: the store
// must hold exactly the list before or the list after, numbered without gaps, never a part of
// one or a mixture of two.

#include "menu_variants_kill.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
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
        quint32 seed = QRandomGenerator::global()->generate();
        if (qEnvironmentVariableIsSet("KOLMIRT_KILL_SEED"))
            seed = quint32(qEnvironmentVariableIntValue("KOLMIRT_KILL_SEED"));
        qInfo("seed %u (KOLMIRT_KILL_SEED repeats a run)", seed);
        QRandomGenerator random(seed);

        // The generation the store holds; 0 before the first.
        int held = 0;
        int next = 1;
        int killed_in_save = 0;
        int saves_seen = 0;
        // About how long one save takes, learnt from the runs: the kills fall within a few saves.
        double save_ms = 5;
        QElapsedTimer since_begin;
        for (int run = 1; run <= Kill_Runs; ++run) {
            // A child killed while it made the settings' lock file may leave it empty, which the
            // next writer takes for a live lock for half a minute; no child runs now.
            QFile::remove(folder.path() + QStringLiteral("/Колмирт.ini.lock"));
            QProcess child;
            child.start(QStringLiteral(KOLMIRT_VARIANTS_CHILD), {folder.path(), QString::number(next)});
            QVERIFY2(child.waitForStarted(10000), qPrintable(child.errorString()));
            QByteArray said;
            while (!said.contains("begin")) {
                QVERIFY2(child.waitForReadyRead(10000), child.readAllStandardError().constData());
                said += child.readAllStandardOutput();
            }
            since_begin.start();
            QThread::usleep(random.bounded(quint32(save_ms * 3000)));
            child.kill();
            QVERIFY(child.waitForFinished(10000));
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);
            said += child.readAllStandardOutput();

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
            if (ends > 0)
                save_ms = std::max(0.2, double(since_begin.elapsed()) / ends);
            else
                save_ms = std::min(save_ms * 1.5, 200.0);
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
