// The grids' scroll bar draws what the plain scroll bar draws, whatever changed since it drew.

#include "controls/cached_scroll_bar.h"

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QProxyStyle>
#include <QTest>

class tstCached_Scroll_Bar : public QObject
{
    Q_OBJECT

    // The two bars set alike, drawn.
    static void Compare(QScrollBar& plain, clsCached_Scroll_Bar& cached)
    {
        // The plain bar is the reference, and QImage equality compares the pixels. A failed
        // QCOMPARE leaves only this function, so the caller goes on with its next step.
        const QImage expected = plain.grab().toImage();
        QCOMPARE(cached.grab().toImage(), expected);
        // Drawn again from its picture.
        QCOMPARE(cached.grab().toImage(), expected);
    }

private slots:
    void Same_Picture_data()
    {
        // With the page step fixed at 14, the maximum sets the thumb's share of the groove: 14 /
        // (6 + 14), or 70 %, for a maximum of 6, but 14 / 514, under 3 %, for 500.
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("short") << 80 << 10 << 0 << true;
        QTest::newRow("tall, at the top") << 374 << 6 << 0 << true;
        QTest::newRow("tall, further down") << 374 << 6 << 4 << true;
        QTest::newRow("tall, a long range") << 744 << 500 << 250 << true;
        QTest::newRow("disabled") << 374 << 6 << 2 << false;
    }
    void Same_Picture()
    {
        QFETCH(int, height);
        QFETCH(int, maximum);
        QFETCH(int, value);
        QFETCH(bool, enabled);
        QScrollBar plain(Qt::Vertical);
        clsCached_Scroll_Bar cached(Qt::Vertical);
        // The cast gives both list elements one type; without it the type of the braced list
        // cannot be deduced.
        for (QScrollBar* bar : {&plain, static_cast<QScrollBar*>(&cached)}) {
            bar->resize(14, height);
            bar->setRange(0, maximum);
            bar->setPageStep(14);
            bar->setValue(value);
            bar->setEnabled(enabled);
        }
        Compare(plain, cached);
    }

    // Each change after a picture was kept is drawn: the picture of another state is not used.
    void Changes_Drawn()
    {
        QScrollBar plain(Qt::Vertical);
        clsCached_Scroll_Bar cached(Qt::Vertical);
        // The changes add up from call to call, and Compare draws after each, so at every later
        // change the cached bar has already drawn the state before it.
        const auto both = [&](auto change) {
            change(plain);
            change(cached);
            Compare(plain, cached);
        };
        both([](QScrollBar& bar) {
            bar.resize(14, 374);
            bar.setRange(0, 6);
            bar.setPageStep(14);
        });
        both([](QScrollBar& bar) { bar.setValue(3); });
        // The value stays 3 while its place changes: half way in 0..6, near the top in 0..40, with
        // a shorter thumb as well.
        both([](QScrollBar& bar) { bar.setRange(0, 40); });
        both([](QScrollBar& bar) { bar.resize(14, 300); });
        both([](QScrollBar& bar) { bar.setEnabled(false); });
        // No colour group is named, so the colours hold for the disabled state drawn here and for
        // the enabled one drawn next.
        both([](QScrollBar& bar) {
            QPalette palette = bar.palette();
            palette.setColor(QPalette::Button, QColor(0x40, 0x90, 0x40));
            palette.setColor(QPalette::Window, QColor(0x30, 0x30, 0x70));
            bar.setPalette(palette);
        });
        // Size, range and value equal those of the enabled bar drawn at height 300; only the
        // palette differs, so that earlier picture must not come back.
        both([](QScrollBar& bar) { bar.setEnabled(true); });
    }

    // At rest the style draws a bar once; the same bar again, in another window too, is copied.
    void Drawn_Once()
    {
        struct clsCounting_Style : QProxyStyle
        {
            int Drawn = 0;
            void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                    const QWidget* widget) const override
            {
                // The draw function is const, so the count is raised through a cast; the object
                // itself is made non-const below.
                if (control == CC_ScrollBar)
                    ++const_cast<clsCounting_Style*>(this)->Drawn;
                QProxyStyle::drawComplexControl(control, option, painter, widget);
            }
        };
        // One style serves both bars, so its count is their sum. QWidget::setStyle takes no
        // ownership, hence the delete at the end.
        auto* look = new clsCounting_Style;
        clsCached_Scroll_Bar first(Qt::Vertical);
        clsCached_Scroll_Bar second(Qt::Vertical);
        for (clsCached_Scroll_Bar* bar : {&first, &second}) {
            bar->setStyle(look);
            bar->resize(14, 374);
            bar->setRange(0, 6);
        }
        first.grab();
        QCOMPARE(look->Drawn, 1);
        second.grab();
        first.grab();
        QCOMPARE(look->Drawn, 1);
        // Only the value differs now, which is enough for one more drawing: 1 becomes 2.
        second.setValue(5);
        second.grab();
        QCOMPARE(look->Drawn, 2);
        // The bars outlive the style, so both must let go of it before it is deleted.
        first.setStyle(QApplication::style());
        second.setStyle(QApplication::style());
        delete look;
    }

    // A style sheet gives the bar a look of its own: drawn as the style sheet says.
    void Style_Sheet()
    {
        QScrollBar plain(Qt::Vertical);
        clsCached_Scroll_Bar cached(Qt::Vertical);
        for (QScrollBar* bar : {&plain, static_cast<QScrollBar*>(&cached)}) {
            bar->resize(14, 200);
            bar->setRange(0, 6);
            bar->setStyleSheet(QStringLiteral("QScrollBar { background: #20a020; }"));
        }
        Compare(plain, cached);
        const QImage shown = cached.grab().toImage();
        // The middle of the 14 by 200 bar. Two bars that both ignored the style sheet would also
        // compare equal, so the colour itself is checked.
        QCOMPARE(shown.pixelColor(7, 100), QColor(0x20, 0xa0, 0x20));
    }
};

QTEST_MAIN(tstCached_Scroll_Bar)
#include "test_cached_scroll_bar.moc"
