/*
 * Checks the popup menu's numbering, the choosing of items from code and by keyboard, and the look
 * read from settings. Items get numbers from 1 in the order they are added, sub-items and
 * separators included, and those numbers are what the other calls, the chosen signal and the
 * result of showing the menu use. Most tests fill the same six-item menu, so the numbers they use
 * depend on the order in which it is filled.
 */
#include "controls/popup_menu.h"

#include "model/error.h"
#include "settings/settings_store.h"
#include "support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidget>

class tstPopup_Menu : public QObject
{
    Q_OBJECT

private:
    // A top item, a parent with two sub-items (the second disabled), a separator and a keyed item.
    static void Fill(clsPopup_Menu& menu)
    {
        menu.Add_Item("&Сохранить", "Сохранить меню в базу");
        menu.Add_Item("&Экспорт меню", "Экспорт меню");
        // The 2 is the number of the parent, so the parent has to be added before its sub-items.
        menu.Add_Item("&Excel", "в Excel", {}, 2);
        menu.Add_Item("&Word", "в Word", 7, 2, false);
        // A caption of "-" makes a separator, which takes a number too: the next item is 6.
        menu.Add_Item("-");
        // Parent 0 means the top level, so this item is not placed under item 2.
        menu.Add_Item("Корректировка цены", {}, {}, 0, false, "CorPrice");
    }

private slots:
    void Items_Numbered_In_Order()
    {
        // Declared before the menu, which is given a pointer to it, so that the menu is destroyed
        // first.
        QWidget owner;
        clsPopup_Menu menu(&owner);
        Fill(menu);
        QCOMPARE(menu.Item_Count(), 6);
        QCOMPARE(menu.Item_Caption(3), QStringLiteral("&Excel"));
        QCOMPARE(menu.Item_Help_Text(4), QStringLiteral("в Word"));
        QCOMPARE(menu.Item_Data(4).toInt(), 7);
        QCOMPARE(menu.Item_Parent(4), 2);
        QCOMPARE(menu.Item_Parent(1), 0);
        QCOMPARE(menu.Item_Key(6), QStringLiteral("CorPrice"));
        QCOMPARE(menu.Item_Key(1), QString());
        QVERIFY(menu.Is_Separator(5));
        QVERIFY(menu.Item_Action(5)->isSeparator());
        QVERIFY(!menu.Item_Enabled(4));
        QVERIFY(!menu.Item_Enabled(6));
        QVERIFY(menu.Item_Enabled(3));
        // One help text serves as both the tooltip and the status bar text.
        QCOMPARE(menu.Item_Action(1)->toolTip(), QStringLiteral("Сохранить меню в базу"));
        QCOMPARE(menu.Item_Action(1)->statusTip(), QStringLiteral("Сохранить меню в базу"));

        // The top level holds items 1, 2, 5 and 6; the sub-items sit in the menu of item 2.
        QCOMPARE(menu.Menu()->actions(),
                 QList<QAction*>({menu.Item_Action(1), menu.Item_Action(2), menu.Item_Action(5), menu.Item_Action(6)}));
        QMenu* sub = menu.Item_Action(2)->menu();
        QVERIFY(sub);
        QCOMPARE(sub->actions(), QList<QAction*>({menu.Item_Action(3), menu.Item_Action(4)}));

        menu.Enable_Item(6, true);
        QVERIFY(menu.Item_Enabled(6));
        // Valid numbers run from 1 to 6 here, so 7 and 0 are both out of range.
        QCOMPARE(Error_Number([&] { menu.Item_Key(7); }), Err::Subscript_Out_Of_Range);
        QCOMPARE(Error_Number([&] { menu.Item_Key(0); }), Err::Subscript_Out_Of_Range);
        // A parent has to exist and be able to hold sub-items: 9 is no item and 5 is the
        // separator. The refused calls add nothing, as the count below shows.
        QCOMPARE(Error_Number([&] { menu.Add_Item("x", {}, {}, 9); }), Err::Subscript_Out_Of_Range);
        QCOMPARE(Error_Number([&] { menu.Add_Item("x", {}, {}, 5); }), Err::Subscript_Out_Of_Range);
        QCOMPARE(menu.Item_Count(), 6);

        menu.Clear_Items();
        QCOMPARE(menu.Item_Count(), 0);
        QVERIFY(menu.Menu()->actions().isEmpty());
        // Clearing starts the numbering again from 1, so numbers remembered from before no longer
        // mean the same items.
        QCOMPARE(menu.Add_Item("Снова"), 1);
    }

    void Choosing_Raises_The_Number()
    {
        QWidget owner;
        clsPopup_Menu menu(&owner);
        Fill(menu);
        QSignalSpy chosen(&menu, &clsPopup_Menu::Item_Chosen);
        QVERIFY(menu.Choose(3));
        QVERIFY(!menu.Choose(4));  // disabled
        QVERIFY(!menu.Choose(5));  // separator
        QVERIFY(!menu.Choose(2));  // opens its sub-items
        // A number past the end simply gives false here, whereas Item_Key raises an error for it.
        QVERIFY(!menu.Choose(9));
        menu.Enable_Item(6, true);
        QVERIFY(menu.Choose(6));
        // Six calls to Choose raise two signals, one for each call that returned true.
        QCOMPARE(chosen.count(), 2);
        QCOMPARE(chosen[0][0].toInt(), 3);
        QCOMPARE(chosen[1][0].toInt(), 6);
    }

    void Shown_Menu_Is_Chosen_From_With_Keys()
    {
        QWidget owner;
        owner.resize(200, 200);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        clsPopup_Menu menu(&owner);
        Fill(menu);
        QSignalSpy chosen(&menu, &clsPopup_Menu::Item_Chosen);
        // Show_At does not return until the menu closes, so the key presses are queued beforehand
        // and run inside the menu's own event loop.
        QTimer::singleShot(0, this, [] {
            QWidget* popup = QApplication::activePopupWidget();
            QVERIFY(popup);
            // Down highlights the first item and Return chooses it, hence the result 1.
            QTest::keyClick(popup, Qt::Key_Down);
            QTest::keyClick(popup, Qt::Key_Return);
        });
        QCOMPARE(menu.Show_At(QPoint(10, 10)), 1);
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen[0][0].toInt(), 1);

        // Escape closes the menu without a choice: the result is 0 and no signal is added.
        QTimer::singleShot(0, this, [] { QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape); });
        QCOMPARE(menu.Show_At(QPoint(10, 10)), 0);
        QCOMPARE(chosen.count(), 1);
    }

    void Look_From_Settings_data()
    {
        QTest::addColumn<QString>("xp");
        QTest::addColumn<QString>("gradient");
        QTest::addColumn<bool>("flat");
        QTest::addColumn<bool>("highlight");
        QTest::newRow("nothing stored") << QString() << QString() << false << false;
        QTest::newRow("flat") << "True" << "False" << true << false;
        QTest::newRow("gradient") << "False" << "True" << false << true;
        QTest::newRow("letter case") << "true" << "TRUE" << true << true;
        // Numbers count as truth values: -1 is true and 0 is false.
        QTest::newRow("numbers") << "-1" << "0" << true << false;
        // Unreadable text and an empty value both leave the setting off, as if nothing were
        // stored.
        QTest::newRow("garbage") << "да" << "" << false << false;
    }
    void Look_From_Settings()
    {
        QFETCH(QString, xp);
        QFETCH(QString, gradient);
        QFETCH(bool, flat);
        QFETCH(bool, highlight);
        clsTemp_Settings settings;
        if (!xp.isNull())
            Reg_Save_Section("Меню", "Popup_Meh_XP", xp);
        if (!gradient.isNull())
            Reg_Save_Section("Меню", "Popup_Meh_GradientHighlight", gradient);
        QWidget owner;
        clsPopup_Menu menu(&owner);
        // The menu is filled before the look is applied, so the sub-menu of item 2 already exists
        // and can be compared below.
        Fill(menu);
        menu.Apply_Look_Settings("Меню");
        QCOMPARE(menu.Flat(), flat);
        QCOMPARE(menu.Gradient_Highlight(), highlight);
        QCOMPARE(menu.Menu()->styleSheet().contains("qlineargradient"), highlight);
        // The look has to reach the sub-menu as well, or it would open in a different style from
        // its parent.
        QCOMPARE(menu.Item_Action(2)->menu()->styleSheet(), menu.Menu()->styleSheet());
        // The keys are read, never written.
        QCOMPARE(Reg_Get_Section("Меню", "Popup_Meh_XP", "absent"), xp.isNull() ? QStringLiteral("absent") : xp);
        QCOMPARE(Reg_Get_Section("Продукты", "Popup_Meh_XP", "absent"), QStringLiteral("absent"));
    }
};

QTEST_MAIN(tstPopup_Menu)
#include "test_popup_menu.moc"
