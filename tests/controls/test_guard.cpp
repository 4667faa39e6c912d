/*
 * Checks that an exception thrown inside a guarded handler ends in an error box and goes no
 * further, so the calls after it still run.
 */
#include "controls/guard.h"
#include "support/test_support.h"

#include <QTest>

#include <stdexcept>

class tstGuard : public QObject
{
    Q_OBJECT

private slots:
    void Errors_Stop_At_The_Handler()
    {
        clsTest_Messages messages;
        bool after = false;
        Guarded("frmMenu", "cmdAdd_Click", [&] {
            throw clsError(3021, QStringLiteral("Нет текущей записи"));
            after = true;
        });
        Guarded("frmMenu", "Save_Menu", [] { throw std::runtime_error("disk full"); });
        // A body that does not throw runs once and shows nothing: three calls leave two boxes.
        int runs = 0;
        Guarded("frmMenu", "Form_Load", [&] { ++runs; });
        QVERIFY(!after);
        QCOMPARE(runs, 1);
        // A standard exception carries no error number, so its code is shown as 0.
        QCOMPARE(messages.Texts(), QStringList({
            QStringLiteral("Нет текущей записи\nfrmMenu\ncmdAdd_Click\nКод: 3021"),
            QStringLiteral("disk full\nfrmMenu\nSave_Menu\nКод: 0"),
        }));
        QCOMPARE(messages.Boxes[0].Title, QStringLiteral("Колмирт"));
        QCOMPARE(messages.Boxes[0].Icon, Msg_Icon::Critical);
    }
};

QTEST_GUILESS_MAIN(tstGuard)
#include "test_guard.moc"
