#include "shell/frm_about2.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

// The about box's credits, watched on the screen for a second of wall time.
class tstAbout_Box : public QObject
{
    Q_OBJECT

private slots:
    void Credits_Scroll_At_Reading_Speed()
    {
        frmAbout2 about;
        int wakes = 0;
        QObject::connect(about.tmrScroll(), &QTimer::timeout, [&wakes] { ++wakes; });
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));

        constexpr double Twips_Per_Second = 1000.0 * frmAbout2::Scroll_Step / frmAbout2::Scroll_Interval;

        // The distance travelled between the box's own wakes, timed at each wake: the box has
        // just made up every step due, so a busy machine that wakes it late changes neither the
        // distance nor the time between two wakes. A wrap is one start again at the top: the
        // panel went down to where its bottom met the heading and on from the top.
        double moved = 0;
        int last_top = 0;
        qint64 first_wake_ms = -1;
        qint64 last_wake_ms = -1;
        QElapsedTimer clock;
        clock.start();
        QObject::connect(about.tmrScroll(), &QTimer::timeout, [&] {
            const int top = about.Credits_Top();
            const qint64 now = clock.elapsed();
            if (first_wake_ms < 0) {
                first_wake_ms = now;
            } else if (top <= last_top) {
                moved += last_top - top;
            } else {
                moved += (last_top - (about.Heading_Bottom() - about.Credits_Height())) + (about.Heading_Bottom() - top);
            }
            last_top = top;
            last_wake_ms = now;
        });

        // A program busy for a quarter of a second in the middle: the steps it held up are made
        // up for at the next wake.
        QTimer::singleShot(400, [] {
            QElapsedTimer busy;
            busy.start();
            while (busy.elapsed() < 250) {
            }
        });

        const int start_wakes = wakes;
        QTRY_VERIFY_WITH_TIMEOUT(first_wake_ms >= 0 && last_wake_ms - first_wake_ms >= 1000, 20000);
        const double seconds = (last_wake_ms - first_wake_ms) / 1000.0;
        const double speed = moved / seconds;
        const double wake_rate = (wakes - start_wakes) / (clock.elapsed() / 1000.0);

        QVERIFY2(speed > 0.85 * Twips_Per_Second && speed < 1.1 * Twips_Per_Second,
                 qPrintable(QStringLiteral("%1 twips a second, wanted about %2").arg(speed).arg(Twips_Per_Second)));
        QVERIFY2(wake_rate < 1.2 * 1000 / frmAbout2::Scroll_Interval,
                 qPrintable(QStringLiteral("%1 wakes a second").arg(wake_rate)));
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
