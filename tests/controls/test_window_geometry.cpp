/*
 * Checks the conversion between twips and pixels, and how a window's place, size and state are
 * stored and brought back. The stored values lie under five keys of one section, the measures
 * among them in twips. With a Fixture the content widget is passed on, but what is placed and
 * measured is the child window around it. Window_Loading is shared with the code under test: it is
 * on while a window is being restored, and storing has to do nothing during that time.
 */
#include "controls/twips.h"
#include "controls/window_geometry.h"

#include "settings/settings_store.h"
#include "support/test_support.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

namespace {
const QString Section = QStringLiteral("Меню");
}

class tstWindow_Geometry : public QObject
{
    Q_OBJECT

private:
    // A main area with a child window holding `content`, both shown.
    struct Fixture
    {
        // `area` has to come before `child`, whose initialiser uses both it and `content`. The
        // area takes over the child window and the child window its content, so both go when the
        // area does.
        QMdiArea area;
        QWidget* content = new QWidget;
        QMdiSubWindow* child = area.addSubWindow(content);
        Fixture() { area.resize(1200, 900); }
        // Kept apart from the constructor so that a test can restore the geometry before the
        // window is first shown.
        void Show()
        {
            area.show();
            QVERIFY(QTest::qWaitForWindowExposed(&area));
            child->show();
        }
    };

    // The fallback text tells a value that was never stored from one that was.
    static QString Stored(const QString& key) { return Reg_Get_Section(Section, key, QStringLiteral("absent")); }

private slots:
    void Twips_At_A_Resolution_data()
    {
        QTest::addColumn<int>("twips");
        QTest::addColumn<double>("dpi");
        QTest::addColumn<int>("pixels");
        // An inch is 1440 twips, so pixels are twips * dpi / 1440. At 96 dpi a pixel is 15 twips:
        // 5655 / 15 = 377, while 7 / 15 = 0.47 rounds to 0 and 8 / 15 = 0.53 to 1.
        QTest::newRow("an inch at 96") << 1440 << 96.0 << 96;
        QTest::newRow("one pixel at 96") << 15 << 96.0 << 1;
        QTest::newRow("design width") << 5655 << 96.0 << 377;
        QTest::newRow("rounds down") << 7 << 96.0 << 0;
        QTest::newRow("rounds up") << 8 << 96.0 << 1;
        QTest::newRow("an inch at 120") << 1440 << 120.0 << 120;
        QTest::newRow("negative") << -300 << 96.0 << -20;
    }
    void Twips_At_A_Resolution()
    {
        QFETCH(int, twips);
        QFETCH(double, dpi);
        QFETCH(int, pixels);
        QCOMPARE(Twips_To_Pixels(twips, dpi), pixels);
        // Rounding loses the odd twips, so at 96 dpi the way back is exact just for multiples of
        // 15: 7 twips become 0 pixels and could not come back as 7.
        if (twips % 15 == 0 && dpi == 96.0)
            QCOMPARE(Pixels_To_Twips(pixels, dpi), twips);
    }

    void Twips_On_The_Screen()
    {
        const double dpi = Screen_Dpi();
        QVERIFY(dpi > 0);
        QCOMPARE(Twips_To_Pixels(4755), Twips_To_Pixels(4755, dpi));
        QCOMPARE(Pixels_To_Twips(317), Pixels_To_Twips(317, dpi));
    }

    void Outer_Window_Is_The_Child_Window()
    {
        Fixture f;
        QCOMPARE(Outer_Window(f.content), f.child);
        QCOMPARE(Outer_Window(f.child), f.child);
        QWidget alone;
        QCOMPARE(Outer_Window(&alone), &alone);
        QCOMPARE(Outer_Window(nullptr), nullptr);
    }

    void Restore_data()
    {
        QTest::addColumn<QStringList>("stored");  // WindowState, Height, Width, Top, Left; empty: not stored
        QTest::addColumn<bool>("maximised");
        QTest::addColumn<QRect>("twips");  // left, top, width, height when not maximised

        QTest::newRow("nothing stored") << QStringList{"", "", "", "", ""} << false << QRect(0, 0, 5655, 4755);
        QTest::newRow("stored geometry") << QStringList{"0", "6000", "9000", "300", "1500"} << false
                                         << QRect(1500, 300, 9000, 6000);
        QTest::newRow("minimised opens maximised") << QStringList{"1", "6000", "9000", "300", "1500"} << true << QRect();
        QTest::newRow("maximised") << QStringList{"2", "", "", "", ""} << true << QRect();
        // A bad value is replaced by its own default and does not spoil the rest: "abc" gives the
        // height 4755 and "1,5" the left 0, while the width 9000 stays.
        QTest::newRow("garbage falls back per value") << QStringList{"0", "abc", "9000", "", "1,5"} << false
                                                      << QRect(0, 0, 9000, 4755);
    }
    void Restore()
    {
        QFETCH(QStringList, stored);
        QFETCH(bool, maximised);
        QFETCH(QRect, twips);
        clsTemp_Settings settings;
        const QStringList keys{"WindowState", "Height", "Width", "Top", "Left"};
        for (int n = 0; n < keys.size(); ++n)
            if (!stored[n].isEmpty())
                Reg_Save_Section(Section, keys[n], stored[n]);

        Fixture f;
        Window_Loading = false;
        Restore_Window_Geometry(f.content, Section);
        QVERIFY(!Window_Loading);
        f.Show();
        QCOMPARE(f.child->isMaximized(), maximised);
        if (maximised)
            QCOMPARE(f.child->geometry(), f.area.viewport()->rect());
        else
            QCOMPARE(f.child->geometry(), QRect(Twips_To_Pixels(twips.left()), Twips_To_Pixels(twips.top()),
                                                Twips_To_Pixels(twips.width()), Twips_To_Pixels(twips.height())));
        QCOMPARE(Stored_Maximised(Section), maximised);
        // Restoring stores nothing.
        for (int n = 0; n < keys.size(); ++n)
            QCOMPARE(Stored(keys[n]), stored[n].isEmpty() ? QStringLiteral("absent") : stored[n]);
    }

    void Loading_Flag_Is_Set_While_Restoring()
    {
        clsTemp_Settings settings;
        Fixture f;
        bool seen_loading = false;
        // Notes whether the flag was on at some Resize or Move of the watched window; once true,
        // `seen` stays true. Returning false lets the events go on to the window.
        struct Watcher : QObject
        {
            bool* seen;
            bool eventFilter(QObject*, QEvent* event) override
            {
                if (event->type() == QEvent::Resize || event->type() == QEvent::Move)
                    *seen = *seen || Window_Loading;
                return false;
            }
        } watcher;
        watcher.seen = &seen_loading;
        // Shown before the restoring: Qt puts off these events for a hidden window until it is
        // shown, and by then the flag would be off again.
        f.Show();
        f.child->installEventFilter(&watcher);
        Restore_Window_Geometry(f.content, Section);
        QVERIFY(seen_loading);
        QVERIFY(!Window_Loading);
    }

    void Store()
    {
        clsTemp_Settings settings;
        Fixture f;
        // Hidden: its geometry is not its own yet.
        Store_Window_Geometry(f.content, Section);
        QCOMPARE(Stored("Width"), QStringLiteral("absent"));
        f.Show();
        f.child->setGeometry(20, 30, 400, 300);
        {
            // Storing is blocked while `loading` lives; the end of the block lifts that, and the
            // same call then stores.
            clsWindow_Loading loading;
            Store_Window_Geometry(f.content, Section);
            QCOMPARE(Stored("Width"), QStringLiteral("absent"));
        }
        Store_Window_Geometry(f.content, Section);
        QCOMPARE(Stored("Left"), QString::number(Pixels_To_Twips(20)));
        QCOMPARE(Stored("Top"), QString::number(Pixels_To_Twips(30)));
        QCOMPARE(Stored("Width"), QString::number(Pixels_To_Twips(400)));
        QCOMPARE(Stored("Height"), QString::number(Pixels_To_Twips(300)));
        QCOMPARE(Stored("WindowState"), QStringLiteral("0"));

        f.child->showMaximized();
        Store_Window_Geometry(f.content, Section);
        QCOMPARE(Stored("WindowState"), QStringLiteral("2"));
        f.child->showMinimized();
        Store_Window_Geometry(f.content, Section);
        QCOMPARE(Stored("WindowState"), QStringLiteral("1"));

        // What was stored comes back.
        f.child->showNormal();
        f.child->setGeometry(40, 50, 500, 350);
        Store_Window_Geometry(f.content, Section);
        // A second window, not yet shown, takes the values, so a match cannot come from what the
        // first one already had.
        Fixture again;
        Restore_Window_Geometry(again.content, Section);
        again.Show();
        QCOMPARE(again.child->geometry(), QRect(40, 50, 500, 350));
    }

    void Top_Level_Window()
    {
        clsTemp_Settings settings;
        // No WindowState is stored, so the window must open unmaximised, with its size taken from
        // these two values.
        Reg_Save_Section(Section, "Width", "6000");
        Reg_Save_Section(Section, "Height", "4500");
        QWidget window;
        Restore_Window_Geometry(&window, Section);
        QCOMPARE(window.size(), QSize(Twips_To_Pixels(6000), Twips_To_Pixels(4500)));
        QVERIFY(!window.isMaximized());
    }
};

QTEST_MAIN(tstWindow_Geometry)
#include "test_window_geometry.moc"
