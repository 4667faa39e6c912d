// The product picker on a real product file: what it lists, type-ahead, the arrow keys, Esc
// twice, taking a product and leaving it, and the call that returns the product picked.

#include "widgets/product_picker.h"
#include "products/product_test_bases.h"
#include "support/typing.h"

#include "data/product_cursor.h"

#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace {

// Codes and full names in table order; an empty name is listed as "[без имени]".
const QList<std::pair<qlonglong, QString>> Products = {
    {7, "Молоко пастеризованное 3,2%"},
    {3, "Масло сливочное"},
    {12, "Сметана"},
    {5, ""},
    {9, "Морковь столовая"},
    {4, "Ёжевика садовая"},
    {8, "Творог 'Домашний' молочный"},
};

// The text of the selected item; empty when none is selected.
QString Selected_Text(const clsProduct_Picker& picker)
{
    // Positions count from 1, with 0 for no selection, while Item_Text counts from 0, hence the
    // step down by one.
    const int position = picker.Selected_Position();
    return position > 0 ? picker.Item_Text(position - 1) : QString();
}

}

// The tests share one product base and one parent window, set up once, and each test or data row
// opens a picker of its own. Expected positions follow the order of Products, counted from 1, so
// adding or moving a product there shifts the numbers in almost every test.
class tstProduct_Picker : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<clsProduct_Test_Bases> m_Bases;
    std::unique_ptr<clsTest_Messages> m_Messages;
    QWidget m_Window;

    // An open picker with the focus in its list.
    QPointer<clsProduct_Picker> Open()
    {
        // The picker deletes itself after a choice or on leaving, so it is held by a QPointer,
        // which turns null at that moment; a plain pointer would dangle.
        QPointer<clsProduct_Picker> picker = new clsProduct_Picker(&m_Window);
        picker->Show_At(m_Window.mapToGlobal(QPoint(20, 20)));
        picker->cboProd()->setFocus();
        return picker;
    }

private slots:
    void initTestCase()
    {
        m_Messages = std::make_unique<clsTest_Messages>();
        m_Bases = std::make_unique<clsProduct_Test_Bases>();
        // An empty name is stored as an empty QVariant, not as an empty string. The short name is
        // built from the code, as "кратко 7" for code 7, so a picked record can be traced to its
        // product.
        for (const auto& [code, name] : Products)
            m_Bases->Product(code, QStringLiteral("кратко %1").arg(code), name.isEmpty() ? QVariant() : QVariant(name));
        // A failure here keeps the test functions from running, as Qt Test skips them when
        // initTestCase fails.
        QVERIFY2(m_Bases->Is_Valid(), qPrintable(m_Bases->Error()));
        m_Bases->Connect();
        m_Window.resize(400, 300);
        m_Window.show();
    }
    // Runs after every test and every data row, so a message put up by the picker fails the row
    // that caused it.
    void cleanup() { QCOMPARE(m_Messages->Texts(), QStringList()); }
    void cleanupTestCase() { m_Bases.reset(); }

    void Lists_Every_Product_In_Table_Order()
    {
        // Moves the cursor off the first product beforehand; otherwise the check for position 1
        // below would pass even if opening the picker left the cursor alone.
        QVERIFY(Product_Cursor().Move_To(5));
        auto picker = Open();
        QCOMPARE(picker->Item_Count(), Products.size());
        QCOMPARE(picker->cboProd()->model()->rowCount(), Products.size());
        for (int i = 0; i < Products.size(); ++i)
            QCOMPARE(picker->cboProd()->model()->index(i, 0).data().toString(),
                     Products[i].second.isEmpty() ? "[без имени]" : Products[i].second);
        QCOMPARE(picker->cboProd()->toolTip(), QStringLiteral("Список продуктов, имеющихся в системе"));
        // While the picker is open the cursor rests on the first product.
        QCOMPARE(Product_Cursor().Position(), 1);
        // Nothing is selected on opening, although the cursor already stands on the first product.
        QCOMPARE(picker->Selected_Position(), 0);
        picker->close();
    }

    void Type_Ahead_data()
    {
        // The label is the typed text with its first letter raised and the rest untouched: "ол"
        // gives "Ол", "СЛИВ" stays, and "'дом" stays because an apostrophe has no upper case.
        // Where several names match, the first in table order is expected: "ол" is also in
        // "столовая", but "Молоко" comes earlier.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("selected");
        QTest::newRow("two letters anywhere in the name") << "ол" << "Ол" << "Молоко пастеризованное 3,2%";
        QTest::newRow("in another letter case") << "СЛИВ" << "СЛИВ" << "Масло сливочное";
        QTest::newRow("a word further on") << "столов" << "Столов" << "Морковь столовая";
        QTest::newRow("ё") << "ёжев" << "Ёжев" << "Ёжевика садовая";
        QTest::newRow("an apostrophe") << "'дом" << "'дом" << "Творог 'Домашний' молочный";
        QTest::newRow("a percent sign") << ",2%" << ",2%" << "Молоко пастеризованное 3,2%";
        // The placeholder shown for an empty name is searched like a real name.
        QTest::newRow("a product without a name") << "без" << "Без" << "[без имени]";
        // "мо" selects the first product, then "#" matches nothing: the selection stays, yet the
        // sign is still added to the search text.
        QTest::newRow("no name has it: the selection stays") << "мо#" << "Мо#" << "Молоко пастеризованное 3,2%";
    }
    void Type_Ahead()
    {
        QFETCH(QString, typed);
        QFETCH(QString, label);
        QFETCH(QString, selected);
        auto picker = Open();
        Type_Text(picker->cboProd(), typed);
        QCOMPARE(picker->lblBuff()->text(), label);
        // The search text holds the raised first letter too, so the search has to ignore case for
        // "Ол" to find "Молоко".
        QCOMPARE(picker->Search_Text(), label);
        QCOMPARE(Selected_Text(*picker), selected);
        QVERIFY(picker->isVisible());
        picker->close();
    }

    void Editing_The_Search_Text()
    {
        auto picker = Open();
        // Backspace on an empty search text changes nothing.
        QTest::keyClick(picker->cboProd(), Qt::Key_Backspace);
        QCOMPARE(picker->Search_Text(), QString());
        QCOMPARE(picker->Selected_Position(), 0);
        Type_Text(picker->cboProd(), "сто");
        QCOMPARE(Selected_Text(*picker), QStringLiteral("Морковь столовая"));
        // Each change searches again from the top.
        QTest::keyClick(picker->cboProd(), Qt::Key_Backspace);
        // "ст" still fits "столовая", where the selection stands, but also "пастеризованное" in
        // the first product, so the selection jumps from 5 back to 1.
        QCOMPARE(picker->lblBuff()->text(), QStringLiteral("Ст"));
        QCOMPARE(Selected_Text(*picker), QStringLiteral("Молоко пастеризованное 3,2%"));
        // Ctrl+Backspace empties it: every name contains nothing, the first is selected.
        QTest::keyClick(picker->cboProd(), Qt::Key_Backspace, Qt::ControlModifier);
        QCOMPARE(picker->Search_Text(), QString());
        QCOMPARE(picker->Selected_Position(), 1);
        picker->close();
    }

    // The arrow keys step from match to match while a search text is set.
    void Arrows_Step_Between_Matches()
    {
        auto picker = Open();
        // "мо" is in the names at positions 1, 5 and 7, the last through "молочный"; the steps
        // below must skip the items between them.
        Type_Text(picker->cboProd(), "мо");
        QCOMPARE(picker->Selected_Position(), 1);
        QTest::keyClick(picker->cboProd(), Qt::Key_Down);
        QCOMPARE(picker->Selected_Position(), 5);
        QTest::keyClick(picker->cboProd(), Qt::Key_Down);
        QCOMPARE(picker->Selected_Position(), 7);
        // No match below the last one: the list's own step stands.
        QTest::keyClick(picker->cboProd(), Qt::Key_Down);
        QCOMPARE(picker->Selected_Position(), 7);
        QTest::keyClick(picker->cboProd(), Qt::Key_Up);
        QCOMPARE(picker->Selected_Position(), 5);
        QTest::keyClick(picker->cboProd(), Qt::Key_Up);
        QCOMPARE(picker->Selected_Position(), 1);
        // Without a search text they step as usual.
        QTest::keyClick(picker->cboProd(), Qt::Key_Escape);
        // Esc has just emptied the search text and selected item 1, so one plain step down gives
        // 2, not the match at 5.
        QTest::keyClick(picker->cboProd(), Qt::Key_Down);
        QCOMPARE(picker->Selected_Position(), 2);
        picker->close();
    }

    // Esc with a search text empties it and selects the first item; a second Esc leaves the
    // picker for the first product.
    void Esc_Twice()
    {
        auto picker = Open();
        // The spies are attached before any key is sent, and their counts can still be read after
        // the picker is gone.
        QSignalSpy left(picker.data(), &clsProduct_Picker::Left);
        QSignalSpy chosen(picker.data(), &clsProduct_Picker::Product_Chosen);
        Type_Text(picker->cboProd(), "смет");
        QCOMPARE(picker->Selected_Position(), 3);
        QTest::keyClick(picker->cboProd(), Qt::Key_Escape);
        QCOMPARE(picker->Search_Text(), QString());
        QCOMPARE(picker->lblBuff()->text(), QString());
        QCOMPARE(picker->Selected_Position(), 1);
        // Qt closes a pop-up window on Esc by default, so the picker must use up the first Esc
        // itself to stay open.
        QVERIFY(picker->isVisible());
        QCOMPARE(left.count(), 0);
        QTest::keyClick(picker->cboProd(), Qt::Key_Escape);
        QCOMPARE(left.count(), 1);
        QCOMPARE(left[0][0].toInt(), 1);
        QCOMPARE(chosen.count(), 0);
        // The deletion comes later, from the event loop, so the check keeps processing events
        // until the pointer turns null or the wait runs out.
        QTRY_VERIFY(picker.isNull());
    }

    void Taking_A_Product_data()
    {
        // The numbers are the positions the two signals must carry, not product codes: 5 is
        // "Морковь столовая", whose code is 9. A 0 means that the signal must not be sent at all.
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<int>("left");
        QTest::newRow("Enter") << "enter" << 5 << 0;
        QTest::newRow("a double click") << "double click" << 5 << 0;
        QTest::newRow("a click elsewhere: the highlighted one") << "click elsewhere" << 0 << 5;
        QTest::newRow("a click elsewhere, nothing highlighted: the first") << "click elsewhere, none" << 0 << 1;
        QTest::newRow("Enter with nothing selected: nothing") << "enter, none" << 0 << 0;
    }
    void Taking_A_Product()
    {
        QFETCH(QString, how);
        QFETCH(int, chosen);
        QFETCH(int, left);
        auto picker = Open();
        QSignalSpy chosen_spy(picker.data(), &clsProduct_Picker::Product_Chosen);
        QSignalSpy left_spy(picker.data(), &clsProduct_Picker::Left);
        // The rows ending in "none" skip the typing, so no item is selected; the others select
        // position 5.
        if (!how.endsWith("none"))
            Type_Text(picker->cboProd(), "столов");
        QListView* list = picker->cboProd();
        if (how.startsWith("enter")) {
            QTest::keyClick(list, Qt::Key_Return);
        } else if (how == "double click") {
            // Row 4 of the model is position 5, the item already selected by typing.
            const QPoint at = list->visualRect(list->model()->index(4, 0)).center();
            // A single click goes first, and the count below allows one signal for both, so that
            // click must not take the product by itself. The delay of 1000 ms keeps it apart from
            // the double click.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at, 1000);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at, 1000);
        } else {
            // A press outside a pop-up window closes it.
            QTest::mousePress(picker.data(), Qt::LeftButton, Qt::NoModifier, QPoint(-10, -10));
        }
        QCOMPARE(chosen_spy.count(), chosen ? 1 : 0);
        if (chosen)
            QCOMPARE(chosen_spy[0][0].toInt(), chosen);
        QCOMPARE(left_spy.count(), left ? 1 : 0);
        if (left)
            QCOMPARE(left_spy[0][0].toInt(), left);
        if (chosen || left) {
            QTRY_VERIFY(picker.isNull());
        } else {
            // Enter without a selection leaves the picker open, so the test closes it. Left open,
            // it would remain a child of the window, where a later findChild could meet it.
            QVERIFY(picker->isVisible());
            picker->close();
        }
    }

    // The call the recipe editor makes: the product picked, or nothing.
    void Pick_Product_Returns_The_Choice_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("escape");
        QTest::addColumn<qlonglong>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("full_name");
        QTest::newRow("picked by typing") << "твор" << false << 8LL << "кратко 8" << "Творог 'Домашний' молочный";
        // The full name comes back empty as stored, not as the "[без имени]" shown in the list.
        QTest::newRow("a product without a full name") << "без" << false << 5LL << "кратко 5" << "";
        // With nothing picked, the code and names of this row are not compared.
        QTest::newRow("Esc twice: nothing") << "твор" << true << 0LL << "" << "";
    }
    void Pick_Product_Returns_The_Choice()
    {
        QFETCH(QString, typed);
        QFETCH(bool, escape);
        QFETCH(qlonglong, code);
        QFETCH(QString, name);
        QFETCH(QString, full_name);
        // Pick_Product returns only when the picker is done, so the keys are queued beforehand and
        // sent from the event loop that runs inside the call. The lambda may hold the locals by
        // reference because this function is still waiting there.
        QTimer::singleShot(0, this, [&] {
            auto* picker = m_Window.findChild<clsProduct_Picker*>();
            QVERIFY(picker);
            Type_Text(picker->cboProd(), typed);
            if (escape) {
                // The first Esc only empties the search text just typed; the second leaves the
                // picker.
                QTest::keyClick(picker->cboProd(), Qt::Key_Escape);
                QTest::keyClick(picker->cboProd(), Qt::Key_Escape);
            } else {
                QTest::keyClick(picker->cboProd(), Qt::Key_Return);
            }
        });
        const std::optional<clsPicked_Product> picked = Pick_Product(&m_Window, m_Window.mapToGlobal(QPoint(10, 10)));
        QCOMPARE(picked.has_value(), !escape);
        if (picked) {
            QCOMPARE(picked->Code, code);
            QCOMPARE(picked->Name, name);
            QCOMPARE(picked->Full_Name, full_name);
            // A choice also leaves the shared cursor on the product picked: typing "твор" selects
            // position 7, whose code is 8. Leaving by Esc puts it on the first product.
            QCOMPARE(Product_Cursor().Code(), code);
        } else {
            QCOMPARE(Product_Cursor().Position(), 1);
        }
    }
};

// Creates the QApplication before the test object, which the window held as a member needs: a
// QWidget cannot be built without one.
QTEST_MAIN(tstProduct_Picker)
#include "test_product_picker.moc"
