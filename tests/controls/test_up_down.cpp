/*
 * Drives the up/down control through a line edit set as its buddy, the way a user would by typing
 * and stepping. The number is read from the box's text at the moment of the step, and the
 * control's last value serves only when that text is no whole number. The result is held between 0
 * and 10000, written back to the box and announced by a signal.
 */
#include "controls/up_down.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

class tstUp_Down : public QObject
{
    Q_OBJECT

private slots:
    void Steps_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("direction");
        QTest::addColumn<QString>("written");
        QTest::newRow("up") << "15" << 1 << 1 << "16";
        QTest::newRow("down") << "15" << 1 << -1 << "14";
        QTest::newRow("not below 0") << "0" << 1 << -1 << "0";
        QTest::newRow("not above 10000") << "10000" << 1 << 1 << "10000";
        QTest::newRow("typed above the range") << "20000" << 1 << -1 << "10000";
        QTest::newRow("a whole number as the program writes it") << "5,00" << 1 << 1 << "6";
        QTest::newRow("digit groups") << "1 000" << 1 << -1 << "999";
        QTest::newRow("no whole number: the last value") << "12,5" << 7 << 1 << "8";
        QTest::newRow("empty box") << "" << 3 << -1 << "2";
        // The step is taken before the limits apply: -5 + 1 = -4, raised to 0. Limiting first
        // would give 1, and falling back on the last value would give 4.
        QTest::newRow("negative text") << "-5" << 3 << 1 << "0";
    }
    void Steps()
    {
        QFETCH(QString, text);
        QFETCH(int, last);
        QFETCH(int, direction);
        QFETCH(QString, written);
        QLineEdit box;
        clsUp_Down up_down;
        up_down.Set_Buddy(&box);
        // One step from the value below makes `last` the control's value.
        box.setText(QString::number(last - 1));
        up_down.Step(1);
        QCOMPARE(up_down.Value(), last);
        box.setText(text);
        // The spy starts after the preparing step, so only the tested step is counted. In each row
        // the result differs from `last`, at the limits too ("0" goes from 1 to 0), so one signal
        // is due.
        QSignalSpy changed(&up_down, &clsUp_Down::Value_Changed);
        up_down.Step(direction);
        QCOMPARE(box.text(), written);
        QCOMPARE(up_down.Value(), written.toInt());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed[0][0].toInt(), written.toInt());
    }

    void Buttons_Step()
    {
        QLineEdit box(QStringLiteral("5"));
        clsUp_Down up_down;
        up_down.Set_Buddy(&box);
        up_down.show();
        QVERIFY(QTest::qWaitForWindowExposed(&up_down));
        QTest::mouseClick(up_down.Up_Button(), Qt::LeftButton);
        QCOMPARE(box.text(), QStringLiteral("6"));
        QTest::mouseClick(up_down.Down_Button(), Qt::LeftButton);
        QTest::mouseClick(up_down.Down_Button(), Qt::LeftButton);
        QCOMPARE(box.text(), QStringLiteral("4"));
    }
};

QTEST_MAIN(tstUp_Down)
#include "test_up_down.moc"
