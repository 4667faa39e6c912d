/*
 * Drives the main window from outside: its frame, menus, commands, status line and about box. A
 * command opens whatever factory Register_Window holds for it. Those registrations do not belong
 * to one mdiMain, so they are cleared before each test, which then registers the windows it needs.
 * The factories count what they build or the windows count their own destruction, which tells a
 * reused child window from a new one. Input comes as key presses and triggered actions, and the
 * tests wait wherever a closed window is deleted later from the event loop.
 */
#include "controls/image_lists.h"
#include "shell/frm_about2.h"
#include "shell/mdi_main.h"
#include "model/shared_values.h"
#include "model/status_line.h"
#include "support/test_support.h"

#include <QAction>
#include <QCloseEvent>
#include <QDockWidget>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// A child window with unsaved edits that refuses to close while its user keeps them.
class clsStubborn_Window : public QWidget
{
public:
    // Pointers are kept, not values: the test changes its mind about refusing while the window is
    // open, and the count must survive the window. Both variables have to outlive it.
    clsStubborn_Window(int* destroyed, const bool* refuse) : m_Destroyed(destroyed), m_Refuse(refuse) {}
    ~clsStubborn_Window() override { ++*m_Destroyed; }

protected:
    // An event left unaccepted makes close() return false and keeps the window open.
    void closeEvent(QCloseEvent* event) override { event->setAccepted(!*m_Refuse); }

private:
    int* m_Destroyed;
    const bool* m_Refuse;
};

// The list that init uses to empty the registrations. A command missing here would carry its
// factory from one test into the next.
const QList<Main_Command> All_Commands = {Main_Command::Products,      Main_Command::Suppliers,
                                          Main_Command::Menu,          Main_Command::Settings,
                                          Main_Command::Menu_Variants, Main_Command::Sale_Points,
                                          Main_Command::Recipes,       Main_Command::Price_List,
                                          Main_Command::Requirement,   Main_Command::Norms};

}

// Lets the enum travel through the test data columns. It has to stand at global scope, before the
// first addColumn that uses it.
Q_DECLARE_METATYPE(Main_Command)

class tstMain_Window : public QObject
{
    Q_OBJECT

    int m_Built = 0;

    // The factory runs at each opening and not at registration, so m_Built counts windows really
    // built. The title is captured by value because the caller's string may be gone by then. The
    // widget is returned without a parent, for the main window to take over.
    void Register_Counting(Main_Command command, const QString& title)
    {
        Register_Window(command, [this, title] {
            ++m_Built;
            auto* widget = new QWidget;
            widget->setWindowTitle(title);
            return widget;
        });
    }

private slots:
    // QtTest runs all the tests on one object, so the count has to be zeroed here; a null factory
    // takes a command's window away.
    void init()
    {
        m_Built = 0;
        for (Main_Command command : All_Commands)
            Register_Window(command, nullptr);
    }

    void Frame()
    {
        mdiMain main;
        QCOMPARE(Main_Window(), &main);
        QCOMPARE(main.windowTitle(), QStringLiteral("Vorovededor"));
        QVERIFY(!main.windowIcon().isNull());
        // The icon is drawn, not an empty square: the pot and the plate cover a good part of it.
        const QImage icon = main.windowIcon().pixmap(32, 32).toImage();
        // A pixel counts when it is not fully transparent. For a 32 by 32 image the limit is 1024
        // / 3 = 341, so at least 342 pixels must be drawn.
        int drawn = 0;
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x)
                drawn += qAlpha(icon.pixel(x, y)) > 0;
        QVERIFY2(drawn > icon.width() * icon.height() / 3, qPrintable(QString::number(drawn)));
        QCOMPARE(main.centralWidget(), main.Mdi_Area());
        QCOMPARE(main.Mdi_Area()->background(), main.palette().brush(QPalette::Dark));
        QCOMPARE(main.imlMainV().size(), 29);
        QVERIFY(!main.imlMain().isEmpty());
        // The windows borrow the program's image lists through the main window.
        QCOMPARE(&main.imlMainV(), &imlMainV());
        // Addresses are compared, so a copy holding the same icons would fail.
        QCOMPARE(&main.imlMain(), &imlMain());
        for (const QIcon& icon : main.imlMainV())
            QVERIFY(!icon.isNull());

        auto* strip = main.findChild<QDockWidget*>(QStringLiteral("picBottom"));
        QVERIFY(strip);
        QCOMPARE(main.dockWidgetArea(strip), Qt::BottomDockWidgetArea);
        // The division is exact: the strip is 17 pixels high.
        QCOMPARE(strip->widget()->height(), 255 / 15);
        // Without features the user can neither close, move nor float the strip.
        QCOMPARE(strip->features(), QDockWidget::NoDockWidgetFeatures);
    }

    // The inner block ends the window's life before the check: the global pointer must go back to
    // null and not dangle.
    void No_Main_Window_After_Destruction()
    {
        { mdiMain main; }
        QCOMPARE(Main_Window(), nullptr);
    }

    void Menu_Bar()
    {
        mdiMain main;
        struct Item
        {
            QString Text;
            bool Visible;
            QKeySequence Shortcut;
        };
        // Entries stand in menu order. Hidden items are listed too, because actions() returns them
        // with the others; an empty text is a separator, and {} means no shortcut.
        const QList<std::pair<QString, QList<Item>>> expected = {
            {QStringLiteral("&Базы"),
             {{QStringLiteral("&Продукты"), true, QKeySequence(Qt::Key_F2)},
              {QStringLiteral("&Клиенты"), false, {}},
              {QStringLiteral("&Накладные"), false, {}},
              {QStringLiteral("Постав&щики"), true, QKeySequence(Qt::Key_F3)},
              {QStringLiteral("&Рецептуры"), true, QKeySequence(Qt::Key_F4)},
              {QStringLiteral("&Импорт прайс-листа…"), true, {}},
              {QString(), true, {}},
              {QStringLiteral("Сохранить &копию баз…"), true, {}},
              {QStringLiteral("Перенести базы на &сервер…"), true, {}},
              {QString(), true, {}},
              {QStringLiteral("В&ыход"), true, QKeySequence(Qt::CTRL | Qt::Key_Q)}}},
            {QStringLiteral("&Действия"),
             {{QStringLiteral("&Поставка"), false, {}},
              {QStringLiteral("&Меню"), true, QKeySequence(Qt::Key_F5)},
              {QStringLiteral("Экспорт &требования"), true, {}}}},
            {QStringLiteral("&Настройки"),
             {{QStringLiteral("&Настройки"), true, QKeySequence(Qt::Key_F6)},
              {QStringLiteral("&Варианты меню"), true, {}},
              {QStringLiteral("&Точки реализации"), true, {}},
              {QStringLiteral("Нормы &питания"), true, {}}}},
            {QStringLiteral("С&правка"),
             {{QStringLiteral("&Руководство"), true, QKeySequence(Qt::Key_F1)}, {QStringLiteral("&О программе"), true, {}}}},
        };
        const QList<QAction*> menus = main.menuBar()->actions();
        // The sizes are compared first because the loops index both lists with the same number; a
        // failed QCOMPARE leaves the test before an index can run past the end.
        QCOMPARE(menus.size(), expected.size());
        for (qsizetype m = 0; m < menus.size(); ++m) {
            QCOMPARE(menus[m]->text(), expected[m].first);
            const QList<QAction*> items = menus[m]->menu()->actions();
            QCOMPARE(items.size(), expected[m].second.size());
            for (qsizetype i = 0; i < items.size(); ++i) {
                QCOMPARE(items[i]->text(), expected[m].second[i].Text);
                QCOMPARE(items[i]->isVisible(), expected[m].second[i].Visible);
                QCOMPARE(items[i]->shortcut(), expected[m].second[i].Shortcut);
                // A hidden command must be disabled as well, so that triggering its action does
                // nothing.
                if (!items[i]->isVisible())
                    QVERIFY(!items[i]->isEnabled());
            }
        }
    }

    void Commands_Without_Window_Disabled()
    {
        mdiMain main;
        // With no factory registered, opening must give null and not an empty child window.
        for (Main_Command command : All_Commands) {
            QVERIFY(main.Command_Action(command));
            QVERIFY(!main.Command_Action(command)->isEnabled());
            QCOMPARE(main.Open_Window(command), nullptr);
        }
        QVERIFY(main.About_Action()->isEnabled());

        // Registering reaches a main window that already exists, and enables that one command
        // alone; taking the factory away disables it again.
        Register_Counting(Main_Command::Suppliers, QStringLiteral("Поставщики"));
        QVERIFY(main.Command_Action(Main_Command::Suppliers)->isEnabled());
        QVERIFY(!main.Command_Action(Main_Command::Products)->isEnabled());
        Register_Window(Main_Command::Suppliers, nullptr);
        QVERIFY(!main.Command_Action(Main_Command::Suppliers)->isEnabled());
    }

    void One_Copy_Per_Command_data()
    {
        QTest::addColumn<Main_Command>("command");
        QTest::addColumn<int>("key");
        QTest::newRow("products F2") << Main_Command::Products << int(Qt::Key_F2);
        QTest::newRow("suppliers F3") << Main_Command::Suppliers << int(Qt::Key_F3);
        QTest::newRow("recipes F4") << Main_Command::Recipes << int(Qt::Key_F4);
        QTest::newRow("menu F5") << Main_Command::Menu << int(Qt::Key_F5);
        QTest::newRow("settings F6") << Main_Command::Settings << int(Qt::Key_F6);
    }
    void One_Copy_Per_Command()
    {
        QFETCH(Main_Command, command);
        QFETCH(int, key);
        Register_Counting(command, QStringLiteral("Окно"));
        // Sale_Points is in none of the data rows, so the second window always belongs to another
        // command than the one tested.
        Register_Counting(Main_Command::Sale_Points, QStringLiteral("Точки реализации"));
        mdiMain main;
        main.show();
        main.activateWindow();
        // Shortcuts work only in the active window, so the key press has to wait for it.
        QVERIFY(QTest::qWaitForWindowActive(&main));

        QTest::keyClick(&main, Qt::Key(key));
        QCOMPARE(m_Built, 1);
        QMdiSubWindow* first = main.Child_Window(command);
        QVERIFY(first);
        QVERIFY(first->isVisible());
        QCOMPARE(main.Mdi_Area()->subWindowList().size(), 1);

        // A second window takes the activation away from the first, which the key below must then
        // bring back without building anything: the count stays at 2.
        main.Command_Action(Main_Command::Sale_Points)->trigger();
        QCOMPARE(m_Built, 2);
        QVERIFY(main.Mdi_Area()->activeSubWindow() != first);

        // The key works from inside a child window too, and brings the open one back.
        main.Child_Window(Main_Command::Sale_Points)->widget()->setFocus();
        // QTest sends the key straight to a widget, and focusWidget() is null when nothing has the
        // focus; the main window stands in then.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &main, Qt::Key(key));
        QCOMPARE(m_Built, 2);
        QCOMPARE(main.Mdi_Area()->subWindowList().size(), 2);
        QCOMPARE(main.Mdi_Area()->activeSubWindow(), first);

        // Being open but minimised still counts as open: the command restores the window.
        first->showMinimized();
        main.Command_Action(command)->trigger();
        QVERIFY(!first->isMinimized());
        QCOMPARE(m_Built, 2);

        // Once closed, the command opens a new one.
        first->close();
        // The closed window is deleted from the event loop, so its disappearance is waited for;
        // only then does the command build the third one.
        QTRY_COMPARE(main.Child_Window(command), nullptr);
        main.Command_Action(command)->trigger();
        QCOMPARE(m_Built, 3);
        QVERIFY(main.Child_Window(command));
    }

    // Closing the main window asks each child window to close, as its own close button does:
    // one that refuses keeps the program running; once all have closed, the program ends.
    void Closing_Asks_The_Child_Windows_data()
    {
        QTest::addColumn<bool>("by_exit_command");
        QTest::newRow("close button") << false;
        QTest::newRow("Ctrl+Q") << true;
    }
    void Closing_Asks_The_Child_Windows()
    {
        QFETCH(bool, by_exit_command);
        int destroyed = 0;
        bool refuse = true;
        // The lambda and the window refer to the locals above. These are declared before the main
        // window, so they are destroyed after it.
        Register_Window(Main_Command::Menu, [&] { return new clsStubborn_Window(&destroyed, &refuse); });
        Register_Counting(Main_Command::Suppliers, QStringLiteral("Поставщики"));
        auto main = std::make_unique<mdiMain>();
        main->show();
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main.get()));
        // QPointer turns null when its object is deleted, which is how the end of the test sees
        // that the windows are gone.
        QPointer<QMdiSubWindow> willing = main->Open_Window(Main_Command::Suppliers);
        QPointer<QMdiSubWindow> stubborn = main->Open_Window(Main_Command::Menu);
        QVERIFY(willing && stubborn);
        // An open about box must neither hold up the closing nor outlive it.
        main->Show_About();
        QPointer<frmAbout2> about = main->About_Box();
        QVERIFY(about);

        // Gives true when the program's window has closed, whichever way was used. The key goes to
        // the child's widget, to show that Ctrl+Q works from inside a child window.
        const auto close_program = [&] {
            if (!by_exit_command)
                return main->close();
            QTest::keyClick(stubborn->widget(), Qt::Key_Q, Qt::ControlModifier);
            return !main->isVisible();
        };
        // Only the main window and the refusing child are checked after this attempt; whether the
        // other child has closed by now is left open.
        QVERIFY(!close_program());
        QVERIFY(main->isVisible());
        QVERIFY(stubborn && stubborn->isVisible());
        QCOMPARE(destroyed, 0);

        // The open window reads this flag through its pointer, so the next attempt is accepted.
        refuse = false;
        QVERIFY(close_program());
        QVERIFY(!main->isVisible());
        QTRY_VERIFY(!willing && !stubborn && !about);
        // Exactly one: the refused attempt destroyed nothing, and the accepted one destroyed the
        // window once.
        QCOMPARE(destroyed, 1);
    }

    void Status_Line_Shown()
    {
        mdiMain main;
        // Status_Line is a free function, yet its text must arrive in the label of the main window
        // that exists now. An empty string clears the label.
        Status_Line(QStringLiteral("Меню на 20.01.2027 сохранено: 2 варианта, 26 блюд"));
        QCOMPARE(main.Status_Label()->text(), QStringLiteral("Меню на 20.01.2027 сохранено: 2 варианта, 26 блюд"));
        QVERIFY(main.findChild<QDockWidget*>(QStringLiteral("picBottom"))->isAncestorOf(main.Status_Label()));
        Status_Line(QString());
        QCOMPARE(main.Status_Label()->text(), QString());
    }

    void About_Box()
    {
        // Set before the box is made, so that the build label has a known number to show.
        Build_Number = 1033;
        mdiMain main;
        main.About_Action()->trigger();
        frmAbout2* about = main.About_Box();
        QVERIFY(about);
        QVERIFY(about->isVisible());
        QVERIFY(!about->isModal());
        QCOMPARE(about->windowTitle(), QStringLiteral("О программе"));
        QCOMPARE(about->lblVersion()->text(), QStringLiteral("Версия 2.0.18"));
        QCOMPARE(about->lblBuild()->text(), QStringLiteral("Сборка 1033"));
        QCOMPARE(about->palette().color(QPalette::Window), QColor(Qt::white));
        // Equal minimum and maximum sizes mean that the user cannot resize the box.
        QCOMPARE(about->minimumSize(), about->maximumSize());
        QVERIFY(!(about->windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(about->windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(about->cmdOK()->text(), QStringLiteral("OK"));
        QVERIFY(about->cmdOK()->isDefault());
        QCOMPARE(about->frameGeometry().center(), about->screen()->availableGeometry().center());
        QVERIFY(about->tmrScroll()->isActive());
        QCOMPARE(about->tmrScroll()->interval(), frmAbout2::Scroll_Interval);

        // A second command shows the same box.
        main.About_Action()->trigger();
        QCOMPARE(main.About_Box(), about);

        // Closing deletes the box a little later, so the raw pointer must not be used after the
        // key press; the guard shows when it is gone.
        QPointer<frmAbout2> guard = about;
        QTest::keyClick(about, Qt::Key_Escape);
        QTRY_VERIFY(!guard);

        // The first box is gone, so this makes a new one and the guard has to be set again. Return
        // closes it through the default button.
        main.Show_About();
        guard = main.About_Box();
        QTest::keyClick(guard, Qt::Key_Return);
        QTRY_VERIFY(!guard);
    }

    void About_Box_Scrolls()
    {
        frmAbout2 about;
        // With the timer stopped, only the ticks made here move the credits, and they can be
        // counted.
        about.tmrScroll()->stop();
        const int start = about.Credits_Top();
        QCOMPARE(start, about.Heading_Bottom());
        about.Scroll_Tick();
        QCOMPARE(about.Credits_Top(), start - frmAbout2::Scroll_Step);
        about.Scroll_Tick();
        QCOMPARE(about.Credits_Top(), start - 2 * frmAbout2::Scroll_Step);

        // It moves until its bottom reaches the heading's bottom, then starts again.
        int ticks = 2;
        // The loop ends when the credits are back at the start. Before each tick some of them must
        // still be below the heading, so an early restart is seen at the final count and a late
        // one here. The limit ends a scroll that never returns.
        while (about.Credits_Top() != start) {
            QVERIFY(about.Credits_Top() + about.Credits_Height() > about.Heading_Bottom());
            about.Scroll_Tick();
            QVERIFY(++ticks < 100000);
        }
        // The height divided by the step, rounded up. With a height of 101 and a step of 2 it
        // would be 102 / 2 = 51: after 50 ticks one pixel is left below the heading, and the 51st
        // starts again.
        QCOMPARE(ticks, (about.Credits_Height() + frmAbout2::Scroll_Step - 1) / frmAbout2::Scroll_Step);
    }
};

// These tests need widgets, so the main function made here has to create a QApplication.
QTEST_MAIN(tstMain_Window)
#include "test_main_window.moc"
