#include "shell/frm_about2.h"

#include <QTest>
#include <QTimer>

// The about box's scrolling credits.
class tstAbout_Box : public QObject
{
    Q_OBJECT

private slots:
    // Each step moves the credits up by the step, until their bottom has passed the heading: then
    // they start again just below it. Their speed on the screen is measured by bench_about_box.
    void Credits_Step_Up_And_Start_Again()
    {
        frmAbout2 about;
        const int start = about.Credits_Top();
        QCOMPARE(start, about.Heading_Bottom());
        QVERIFY(about.Credits_Height() > frmAbout2::Scroll_Step);
        about.Scroll_Tick();
        QCOMPARE(about.Credits_Top(), start - frmAbout2::Scroll_Step);
        // The last step before the bottom meets the heading, then the start again.
        const int steps = (about.Credits_Height() + frmAbout2::Scroll_Step - 1) / frmAbout2::Scroll_Step;
        for (int n = 2; n < steps; ++n)
            about.Scroll_Tick();
        QCOMPARE(about.Credits_Top(), start - (steps - 1) * frmAbout2::Scroll_Step);
        QVERIFY(about.Credits_Top() + about.Credits_Height() > about.Heading_Bottom());
        about.Scroll_Tick();
        QCOMPARE(about.Credits_Top(), about.Heading_Bottom());
    }

    void Stops_When_Hidden()
    {
        frmAbout2 about;
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        QTRY_VERIFY(about.Credits_Top() < about.Heading_Bottom());
        about.hide();
        const int top = about.Credits_Top();
        QTest::qWait(100);
        QCOMPARE(about.Credits_Top(), top);
        QVERIFY(!about.tmrScroll()->isActive());
    }
};

QTEST_MAIN(tstAbout_Box)
#include "test_about_box.moc"
