#include "support/test_support.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <cstring>

// The tests' virtual display: the office tests start programs on it that open the display
// more than once while they start, and a test program may end without its cleanup.
class tstVirtual_Display : public QObject
{
    Q_OBJECT

    // Runs an X client on the display: its exit code, and its output in output.
    static int Run_Client(const QByteArray& display, const QString& program, const QStringList& arguments,
                          QByteArray* output = nullptr)
    {
        QProcess client;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
        client.setProcessEnvironment(env);
        client.start(program, arguments);
        if (!client.waitForFinished(30000)) {
            client.kill();
            client.waitForFinished();
            return -1;
        }
        if (output)
            *output = client.readAllStandardOutput();
        return client.exitStatus() == QProcess::NormalExit ? client.exitCode() : -1;
    }

private slots:
    void initTestCase()
    {
        if (!clsVirtual_Display::Available())
            QSKIP("no virtual X server (package xvfb) on this machine");
    }

    // A server that resets once its last client has gone forgets what that client left on the
    // root window, and refuses clients while it resets.
    void display_stays_as_its_last_client_left_it()
    {
        const QString xprop = QStandardPaths::findExecutable(QStringLiteral("xprop"));
        QVERIFY2(!xprop.isEmpty(), "no xprop (package x11-utils) on this machine");
        clsVirtual_Display display;
        QVERIFY(display.Start(191, 220));
        QCOMPARE(Run_Client(display.Name(), xprop,
                            {QStringLiteral("-root"), QStringLiteral("-f"), QStringLiteral("KOLMIRT_LEFT"),
                             QStringLiteral("8s"), QStringLiteral("-set"), QStringLiteral("KOLMIRT_LEFT"),
                             QStringLiteral("kept")}),
                 0);
        QByteArray output;
        QCOMPARE(Run_Client(display.Name(), xprop, {QStringLiteral("-root"), QStringLiteral("KOLMIRT_LEFT")}, &output), 0);
        QCOMPARE(output.trimmed(), QByteArray("KOLMIRT_LEFT(STRING) = \"kept\""));
    }

    // A test program killed in the middle (as by the time limit of the test run) takes its
    // display with it.
    void display_ends_with_its_program()
    {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--killed-with-display")});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        const qint64 server = child.readAllStandardOutput().trimmed().toLongLong();
        QVERIFY(server > 0);
        QDeadlineTimer deadline(10000);
        while (Process_Alive(server) && !deadline.hasExpired())
            QThread::msleep(20);
        const bool left = Process_Alive(server);
        if (left)
            ::kill(pid_t(server), SIGTERM);
        QVERIFY(!left);
    }
};

int main(int argc, char** argv)
{
    // The child of display_ends_with_its_program: starts a display, tells its server and is killed.
    if (argc == 2 && std::strcmp(argv[1], "--killed-with-display") == 0) {
        QCoreApplication app(argc, argv);
        clsVirtual_Display display;
        if (!display.Start(191, 220))
            return 1;
        std::printf("%lld\n", display.Process_Id());
        std::fflush(stdout);
        std::raise(SIGKILL);
    }
    QCoreApplication app(argc, argv);
    tstVirtual_Display test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_virtual_display.moc"
