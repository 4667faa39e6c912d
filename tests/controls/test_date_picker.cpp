/*
 * Checks that a day set from code is read back and shown as day.month.year, and that an arrow key
 * changes it.
 */
#include "controls/date_picker.h"

#include <QTest>

class tstDate_Picker : public QObject
{
    Q_OBJECT

private slots:
    void Value()
    {
        clsDate_Picker picker;
        QCOMPARE(picker.Value(), QDate::currentDate());
        QVERIFY(picker.calendarPopup());
        picker.Set_Value(QDate(2024, 2, 29));
        QCOMPARE(picker.Value(), QDate(2024, 2, 29));
        QCOMPARE(picker.text(), QStringLiteral("29.02.2024"));
        // An invalid date is ignored, so the picker keeps the last day it was given.
        picker.Set_Value(QDate());
        QCOMPARE(picker.Value(), QDate(2024, 2, 29));
    }

    void Typed_Day()
    {
        clsDate_Picker picker;
        picker.Set_Value(QDate(2024, 3, 10));
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        picker.setFocus();
        // Up steps the selected section, so the day has to be selected first: 10 March then
        // becomes 11 March.
        picker.setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClick(&picker, Qt::Key_Up);
        QCOMPARE(picker.Value(), QDate(2024, 3, 11));
    }
};

QTEST_MAIN(tstDate_Picker)
#include "test_date_picker.moc"
