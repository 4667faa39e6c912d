#include "settings/settings_store.h"
#include "export/calc_card.h"

#include "support/test_support.h"

#include <QTemporaryDir>
#include <QtTest>

// Runs in a process of its own: the office is started once per run, so its failure to
// start can only be seen before any other test has started one.
class tst_start_excel : public QObject
{
    Q_OBJECT

private slots:
    void office_that_cannot_start_is_reported_once();
};

void tst_start_excel::office_that_cannot_start_is_reported_once()
{
    clsTemp_Settings settings;
    clsTest_Messages messages;
    QTemporaryDir empty_office;
    Reg_Save(1, QStringLiteral("Office_Folder"), empty_office.path());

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

QTEST_MAIN(tst_start_excel)
#include "test_start_excel.moc"
