#include "settings/settings_store.h"
#include "export/calc_card.h"

#include "support/test_support.h"

#include "model/busy_pointer.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <csignal>
#include <chrono>
#include <thread>

// Runs in a process of its own: the office is started once per run, so its failure to
// start can only be seen before any other test has started one.
class tstStart_Excel : public QObject
{
    Q_OBJECT

private slots:
    void office_that_does_not_start_data();
    void office_that_does_not_start();
};

// An office that cannot start, and one that starts and never answers: the user is told once, in
// the box of the office's start, with the normal pointer over it; the command then stops.
void tstStart_Excel::office_that_does_not_start_data()
{
    QTest::addColumn<QByteArray>("program");   // the office program's script; empty: none
    QTest::addColumn<QString>("cause");        // %1: the office's folder
    QTest::addColumn<bool>("waits");           // for the whole time given to a start
    QTest::addColumn<bool>("reaped_elsewhere");  // ended children are reaped by the system at once
    QTest::newRow("no office program") << QByteArray() << "%1" << false << false;
    QTest::newRow("an office that never answers") << QByteArray("#!/bin/sh\nexec sleep 600\n") << "не ответил" << true << false;
    QTest::newRow("an office that ends at once")
        << QByteArray("#!/bin/sh\nexit 3\n") << "программа офиса завершилась при запуске (код 3)." << false << false;
    QTest::newRow("an office killed at its start")
        << QByteArray("#!/bin/sh\nkill -9 $$\n") << "программа офиса завершилась при запуске (сигнал 9)." << false << false;
    // How it ended is then unknown, and no exit code is made up for it.
    QTest::newRow("an office reaped before the program looks")
        << QByteArray("#!/bin/sh\nexit 3\n") << "программа офиса завершилась при запуске. " << false << true;
}

void tstStart_Excel::office_that_does_not_start()
{
    QFETCH(QByteArray, program);
    QFETCH(QString, cause);
    QFETCH(bool, waits);
    QFETCH(bool, reaped_elsewhere);
    clsTemp_Settings settings;
    QTemporaryDir office;
    QTemporaryDir out;
    Reg_Save(1, QStringLiteral("Office_Folder"), office.path());
    Reg_Save(1, QStringLiteral("Export_Folder"), out.path());
    if (!program.isEmpty()) {
        QFile file(office.path() + QStringLiteral("/soffice.bin"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(program);
        file.close();
        QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    }

    // Ended children of the program reaped before it looks at them, as by another part of it.
    struct sigaction reaping = {};
    reaping.sa_handler = SIG_IGN;
    struct sigaction before = {};
    if (reaped_elsewhere)
        QCOMPARE(sigaction(SIGCHLD, &reaping, &before), 0);

    // The pointer as the user sees it, looked at while the start blocks the program.
    std::atomic<bool> running{true};
    std::atomic<int> busy_seen{0};
    std::thread watcher([&] {
        while (running) {
            if (Busy_Pointer_Shown())
                ++busy_seen;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    struct clsPointer_Messages : clsTest_Messages
    {
        bool Busy_At_Box = false;
        Msg_Answer Msg_Box(const QString& text, Msg_Buttons buttons, Msg_Icon icon, const QString& title) override
        {
            Busy_At_Box = Busy_At_Box || Busy_Pointer_Shown();
            return clsTest_Messages::Msg_Box(text, buttons, icon, title);
        }
    } messages;

    QElapsedTimer clock;
    clock.start();
    const bool started = Start_Excel();
    const qint64 waited = clock.elapsed();
    if (reaped_elsewhere)
        sigaction(SIGCHLD, &before, nullptr);
    running = false;
    watcher.join();

    QVERIFY(!started);
    QVERIFY(!Excel_App);
    QCOMPARE(messages.Boxes.size(), 1);
    const auto& box = messages.Boxes.first();
    QCOMPARE(box.Title, QStringLiteral("Автоматизация"));
    QCOMPARE(box.Icon, Msg_Icon::Critical);
    QCOMPARE(box.Buttons, Msg_Buttons::OK);
    const QStringList lines = box.Text.split(QLatin1Char('\n'));
    QCOMPARE(lines.first(), QStringLiteral("Ошибка запуска LibreOffice Calc"));
    QVERIFY2(box.Text.contains(cause.arg(office.path())), qPrintable(box.Text));
    QVERIFY2(box.Text.contains(QStringLiteral("libreoffice-calc")), qPrintable(box.Text));
    QCOMPARE(lines.last(), QStringLiteral("Код ошибки 0068-00001"));
    QVERIFY(!messages.Busy_At_Box);
    QVERIFY(!Busy_Pointer_Shown());
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    if (waits) {
        // Both tries together get the start's time, about 20 s, with the busy pointer all along.
        QVERIFY2(waited < 22000, qPrintable(QString::number(waited)));
        QVERIFY2(waited > 15000, qPrintable(QString::number(waited)));
        QVERIFY(busy_seen > 50);
    }
}

QTEST_MAIN(tstStart_Excel)
#include "test_start_excel.moc"
