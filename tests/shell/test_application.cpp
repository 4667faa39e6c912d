/*
 * Checks that an exception leaving a slot or a timer callback ends in an error box and not in the
 * end of the program. The tests throw from inside Qt's event delivery, so they need the program's
 * own application object, which main creates before running them.
 */
#include "shell/application.h"
#include "model/error.h"
#include "support/test_support.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <stdexcept>

class tstApplication : public QObject
{
    Q_OBJECT

private slots:
    void Error_From_Slot_Shown_And_Program_Goes_On()
    {
        clsTest_Messages messages;
        QPushButton button(QStringLiteral("Удалить"));
        int after = 0;
        QObject::connect(&button, &QPushButton::clicked, [] {
            throw clsError(Err::No_Current_Record, QStringLiteral("No current record"));
        });
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(messages.Texts(), QStringList{QStringLiteral("No current record\n\n\nКод: 3021")});
        QCOMPARE(messages.Boxes[0].Title, QStringLiteral("Колмирт"));
        QCOMPARE(messages.Boxes[0].Icon, Msg_Icon::Critical);

        // A timer that still fires shows that the event loop survived. The second click must then
        // be reported like the first.
        QTimer::singleShot(0, [&after] { ++after; });
        QTRY_COMPARE(after, 1);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(messages.Boxes.size(), 2);
    }

    void Standard_Exception_From_Timer()
    {
        clsTest_Messages messages;
        bool thrown = false;
        QTimer::singleShot(0, [&thrown] {
            thrown = true;
            throw std::runtime_error("out of range");
        });
        QTRY_VERIFY(thrown);
        // A standard exception carries no error number, so the code shown is 0.
        QTRY_COMPARE(messages.Texts(), QStringList{QStringLiteral("out of range\n\n\nКод: 0")});
    }
};

// QTEST_MAIN would create a plain QApplication instead of clsApplication.
int main(int argc, char** argv)
{
    clsApplication app(argc, argv);
    tstApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_application.moc"
