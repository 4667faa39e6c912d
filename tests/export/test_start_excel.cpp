#include "settings/settings_store.h"
#include "export/calc_card.h"

#include "support/test_support.h"

#include "model/busy_pointer.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <thread>

// Runs in a process of its own: the office is started once per run, so its failure to
// start can only be seen before any other test has started one.
class tstStart_Excel : public QObject
{
    Q_OBJECT

private slots:
    void office_that_cannot_start_is_reported_once();
    void office_that_never_answers();
};

// An office program that starts and then never answers.
void tstStart_Excel::office_that_never_answers()
{
    clsTemp_Settings settings;
    clsTest_Messages messages;
    QTemporaryDir office;
    QTemporaryDir out;
    Reg_Save(1, QStringLiteral("Office_Folder"), office.path());
    Reg_Save(1, QStringLiteral("Export_Folder"), out.path());
    QFile program(office.path() + QStringLiteral("/soffice.bin"));
    QVERIFY(program.open(QIODevice::WriteOnly));
    program.write("#!/bin/sh\nexec sleep 600\n");
    program.close();
    QVERIFY(program.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));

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
    bool busy_at_box = true;
    struct clsPointer_Messages : clsTest_Messages
    {
        bool* At_Box;
        Msg_Answer Msg_Box(const QString& text, Msg_Buttons buttons, Msg_Icon icon, const QString& title) override
        {
            *At_Box = Busy_Pointer_Shown();
            return clsTest_Messages::Msg_Box(text, buttons, icon, title);
        }
    } pointer_messages;
    pointer_messages.At_Box = &busy_at_box;

    QElapsedTimer clock;
    clock.start();
    const bool started = Start_Excel();
    const qint64 waited = clock.elapsed();
    running = false;
    watcher.join();

    QVERIFY(!started);
    QVERIFY(!Excel_App);
    QVERIFY2(waited < 22000, qPrintable(QString::number(waited)));
    QVERIFY2(waited > 15000, qPrintable(QString::number(waited)));
    QCOMPARE(pointer_messages.Boxes.size(), 1);
    QCOMPARE(pointer_messages.Boxes.first().Title, QStringLiteral("Автоматизация"));
    QVERIFY2(pointer_messages.Boxes.first().Text.contains(QStringLiteral("не ответил")),
             qPrintable(pointer_messages.Boxes.first().Text));
    QVERIFY(busy_seen > 50);
    QVERIFY(!busy_at_box);
    QVERIFY(!Busy_Pointer_Shown());
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    QVERIFY(messages.Boxes.isEmpty());
}

void tstStart_Excel::office_that_cannot_start_is_reported_once()
{
    clsTemp_Settings settings;
    clsTest_Messages messages;
    QTemporaryDir empty_office;
    QTemporaryDir out;
    Reg_Save(1, QStringLiteral("Office_Folder"), empty_office.path());
    Reg_Save(1, QStringLiteral("Export_Folder"), out.path());

    QVERIFY(!Start_Excel());
    QVERIFY(!Excel_App);
    QCOMPARE(messages.Boxes.size(), 1);
    const auto& box = messages.Boxes.first();
    QCOMPARE(box.Title, QStringLiteral("Автоматизация"));
    QCOMPARE(box.Icon, Msg_Icon::Critical);
    QCOMPARE(box.Buttons, Msg_Buttons::OK);
    const QStringList lines = box.Text.split(QLatin1Char('\n'));
    QCOMPARE(lines.first(), QStringLiteral("Ошибка запуска LibreOffice Calc"));
    QVERIFY2(box.Text.contains(empty_office.path()), qPrintable(box.Text));
    QVERIFY2(box.Text.contains(QStringLiteral("libreoffice-calc")), qPrintable(box.Text));
    QCOMPARE(lines.last(), QStringLiteral("Код ошибки 0068-00001"));
}

QTEST_MAIN(tstStart_Excel)
#include "test_start_excel.moc"
