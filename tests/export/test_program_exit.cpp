/*
 * Each data row runs the program once against a throwaway home folder and a newly made set of
 * bases, then judges the run from outside. The row's two values choose the child's environment,
 * settings file and expected outcome. The child reports its office's process id on standard
 * output. That id, the exit status, the error output and the files left on disk are what the
 * checks use. One virtual display serves the whole run and is needed only by the shown row.
 */
#include "data/tables.h"
#include "model/shared_values.h"

#include "support/test_bases.h"
#include "support/test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

// The real program, run as a child process: it makes a costing card and is closed, and it
// must end cleanly, whatever became of its office.
class tstProgram_Exit : public QObject
{
    Q_OBJECT

    clsVirtual_Display m_Display;

    // The office profiles left in a data folder.
    static QStringList Profiles(const QString& folder)
    {
        QStringList found;
        QDirIterator it(folder, {QStringLiteral("profile-*")}, QDir::Dirs | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
        return found;
    }

private slots:
    // The result is not checked here: ends_cleanly looks at the display's name and skips only the
    // shown row when it is empty.
    void initTestCase() { m_Display.Start(101, 140); }

    void cleanupTestCase() { m_Display.Stop(); }

    void ends_cleanly_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QByteArray>("check");
        QTest::newRow("card stored, office ended with the program") << false << QByteArray("close");
        QTest::newRow("office lost before the program is closed") << false << QByteArray("office-gone");
        QTest::newRow("card shown, left open for the user") << true << QByteArray("close");
    }

    void ends_cleanly()
    {
        QFETCH(bool, shown);
        QFETCH(QByteArray, check);
        if (shown && m_Display.Name().isEmpty())
            QSKIP("no virtual X server (package xvfb) on this machine");

        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString config = home.path() + QStringLiteral("/config");
        const QString data = home.path() + QStringLiteral("/data");
        const QString out = home.path() + QStringLiteral("/out");
        QVERIFY(QDir().mkpath(config) && QDir().mkpath(data));

        // The bases and settings of a fresh installation, with the costing template.
        std::unique_ptr<clsTest_Bases> bases;
        {
            // These settings last only for this block, while the bases are held outside it because
            // the child opens them later.
            clsTemp_Settings settings;
            Set_Default_Base_Names();
            Data_Subdir = QStringLiteral("DB");
            Templates_Subdir = QStringLiteral("Шаблоны");
            bases = std::make_unique<clsTest_Bases>();
            QVERIFY2(bases->Is_Valid(), qPrintable(bases->Error()));
        }
        QVERIFY(QDir(bases->Root()).mkpath(QStringLiteral("Шаблоны")));
        QVERIFY(QFile::copy(QStringLiteral(KOLMIRT_TEST_TEMPLATES "/calc.xlt"), bases->Root() + QStringLiteral("/Шаблоны/calc.xlt")));
        // Only the hidden rows name an export folder, and calc_001.xlsx is looked for there at the
        // end. Leaving the block closes the file, so its text is on disk before the child starts.
        if (!shown) {
            QFile ini(config + QStringLiteral("/Колмирт.ini"));
            QVERIFY(ini.open(QIODevice::WriteOnly));
            ini.write("[Documents]\nExport_Folder=" + out.toUtf8() + "\n");
        }

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        env.insert(QStringLiteral("XDG_DATA_HOME"), data);
        env.insert(QStringLiteral("KOLMIRT_EXIT_CHECK"), QString::fromLatin1(check));
        if (shown) {
            // An inherited platform choice or Wayland session could draw the child away from the
            // virtual X display.
            env.remove(QStringLiteral("QT_QPA_PLATFORM"));
            env.remove(QStringLiteral("WAYLAND_DISPLAY"));
            env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_Display.Name()));
        } else {
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        }
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(KOLMIRT_PROGRAM), {QStringLiteral("/DIR:") + bases->Root()});
        QVERIFY(program.waitForStarted());
        // The limit is two minutes. After a kill the second wait lets the process end, so its
        // error output can still be read for the failure text.
        const bool finished = program.waitForFinished(120000);
        if (!finished) {
            program.kill();
            program.waitForFinished();
        }
        const QString output = QString::fromUtf8(program.readAllStandardOutput());
        const QString errors = QString::fromUtf8(program.readAllStandardError());
        QVERIFY2(finished, qPrintable(errors));
        // Zero means no id was reported. From "office 4321" the text after the seventh character
        // gives 4321; text that is not a number gives 0, and a later line replaces an earlier one.
        qint64 office = 0;
        for (const QString& line : output.split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("office ")))
                office = line.mid(7).toLongLong();
        // Taken before the kill, because the checks below need the state the program left behind.
        const bool office_left = Process_Alive(office);
        if (office_left)
            ::kill(pid_t(office), SIGKILL);

        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QVERIFY2(program.exitCode() == 0, qPrintable(QStringLiteral("exit code %1\n%2").arg(program.exitCode()).arg(errors)));
        QVERIFY2(!errors.contains(QLatin1String("message: ")), qPrintable(errors));
        QVERIFY(office > 0);
        // True is expected only for the shown row with "close"; both hidden rows expect the office
        // to be gone.
        QCOMPARE(office_left, shown && check == "close");
        if (!shown)
            QVERIFY(QFileInfo::exists(out + QStringLiteral("/calc_001.xlsx")));
        // An ended office takes its profile with it; the user's open office keeps its own.
        QCOMPARE(Profiles(data).size(), office_left ? 1 : 0);
    }
};

QTEST_GUILESS_MAIN(tstProgram_Exit)
#include "test_program_exit.moc"
