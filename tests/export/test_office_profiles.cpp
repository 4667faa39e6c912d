#include "export/office.h"

#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Profiles of the program's offices are removed once their office has ended, and only then.
class tstOffice_Profiles : public QObject
{
    Q_OBJECT

    QTemporaryDir m_Data;

    static bool Make_Profile(const QString& folder, const QString& name, const QByteArray& pid_text)
    {
        const QString profile = folder + QLatin1Char('/') + name;
        if (!QDir().mkpath(profile + QStringLiteral("/user")))
            return false;
        if (pid_text.isNull())
            return true;
        QFile pid_file(profile + QStringLiteral("/office.pid"));
        return pid_file.open(QIODevice::WriteOnly) && pid_file.write(pid_text) == pid_text.size();
    }

    // A process that stays alive for the test, with an extra argument on its command line.
    static bool Start_Process(QProcess& process, const QString& extra)
    {
        process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("sleep 60; true"), extra});
        return process.waitForStarted();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_Data.isValid());
        qputenv("XDG_DATA_HOME", m_Data.path().toLocal8Bit());
    }

    void stale_profiles_removed()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString root = folder.path();

        // The profile's own office, as far as its command line tells.
        QProcess owner;
        QVERIFY(Start_Process(owner, QStringLiteral("-env:UserInstallation=") +
                                         From_OUString(Office_Url(root + QStringLiteral("/profile-owned")))));
        // Another program that happens to have the process id of an office long gone.
        QProcess stranger;
        QVERIFY(Start_Process(stranger, QStringLiteral("-env:UserInstallation=") +
                                            From_OUString(Office_Url(root + QStringLiteral("/profile-other")))));
        QProcess ended;
        QVERIFY(Start_Process(ended, QString()));
        const qint64 ended_pid = ended.processId();
        ended.kill();
        ended.waitForFinished();

        QVERIFY(Make_Profile(root, QStringLiteral("profile-owned"), QByteArray::number(owner.processId())));
        QVERIFY(Make_Profile(root, QStringLiteral("profile-reused"), QByteArray::number(stranger.processId())));
        QVERIFY(Make_Profile(root, QStringLiteral("profile-ended"), QByteArray::number(ended_pid)));
        QVERIFY(Make_Profile(root, QStringLiteral("profile-garbled"), QByteArrayLiteral("not a number")));
        QVERIFY(Make_Profile(root, QStringLiteral("profile-being-made"), QByteArray()));
        QVERIFY(Make_Profile(root, QStringLiteral("other-folder"), QByteArray::number(ended_pid)));

        Remove_Stale_Profiles(root);

        QCOMPARE(QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
                 (QStringList{QStringLiteral("other-folder"), QStringLiteral("profile-being-made"),
                              QStringLiteral("profile-owned")}));
        owner.kill();
        stranger.kill();
        owner.waitForFinished();
        stranger.waitForFinished();
    }

    // What another program starting at that moment finds in the profile of this one's office:
    // the pid file of an office that has just exited to be started again, or a pid file
    // being written. The profile stays while this program uses it.
    void profile_in_use_is_kept_data()
    {
        QTest::addColumn<bool>("ended_office");   // the pid file names an ended process; else empty
        QTest::newRow("between a restart's exit and the next start") << true;
        QTest::newRow("pid file being written") << false;
    }

    void profile_in_use_is_kept()
    {
        QFETCH(bool, ended_office);
        QByteArray pid_text;
        if (ended_office) {
            QProcess ended;
            QVERIFY(Start_Process(ended, QString()));
            pid_text = QByteArray::number(ended.processId());
            ended.kill();
            ended.waitForFinished();
        }
        const QString folder = Office_Profiles_Folder();
        Office_Link();
        const QStringList profiles = QDir(folder).entryList({QStringLiteral("profile-*")}, QDir::Dirs);
        QCOMPARE(profiles.size(), 1);
        const QString profile = folder + QLatin1Char('/') + profiles.first();
        QFile pid_file(profile + QStringLiteral("/office.pid"));
        QVERIFY(pid_file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(pid_file.write(pid_text), pid_text.size());
        pid_file.close();

        Remove_Stale_Profiles(folder);
        QVERIFY(QFileInfo::exists(profile + QStringLiteral("/user/registrymodifications.xcu")));
        End_Office();
        QVERIFY(!QFileInfo::exists(profile));
    }

    void running_office_keeps_its_profile()
    {
        const QString folder = Office_Profiles_Folder();
        QVERIFY2(folder.startsWith(m_Data.path()), qPrintable(folder));
        Office_Link();
        QCOMPARE(QDir(folder).entryList({QStringLiteral("profile-*")}, QDir::Dirs).size(), 1);
        Remove_Stale_Profiles(folder);
        QCOMPARE(QDir(folder).entryList({QStringLiteral("profile-*")}, QDir::Dirs).size(), 1);
        End_Office();
        QVERIFY(QDir(folder).entryList({QStringLiteral("profile-*")}, QDir::Dirs).isEmpty());
    }
};

QTEST_GUILESS_MAIN(tstOffice_Profiles)
#include "test_office_profiles.moc"
