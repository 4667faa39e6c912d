// The suppliers window on small real bases: its grid with the stored column layout, the
// pop-up menu and its enabled rules, adding and deleting with the question, and the name and
// comment edited in place, with what the table holds afterwards.

#include "lists_test_bases.h"
#include "support/layout_fault.h"
#include "support/typing.h"

#include "controls/grid_adapter.h"
#include "controls/popup_menu.h"
#include "lists/frm_postavshiki.h"
#include "lists/suppliers_store.h"
#include "model/list_changes.h"
#include "settings/settings_store.h"
#include "shell/mdi_main.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Stored_Layout writes its "key=value" pairs into this settings section before the window opens.
const QString Section = QStringLiteral("Поставщики");

// The supplier table as "ID:name|comment" texts in stored order; null shows as "null".
QStringList Stored(const clsLists_Test_Bases& bases)
{
    // A column holding null is kept apart from one holding an empty text, so a test can tell a
    // comment never stored from a blank one. The grid makes no such difference: there the null
    // comment shows as nothing.
    const auto text = [](const QVariant& v) { return v.isNull() ? QStringLiteral("null") : v.toString(); };
    QStringList rows;
    // Each row is put together from the columns ID, l1 and l2, so a row with ID 3, a name and a
    // null l2 ends in "|null".
    for (const QVariantMap& row : bases.Calc_Table(Client_Table))
        rows << QString::number(row.value("ID").toLongLong()) + u':' + text(row.value("l1")) + u'|' + text(row.value("l2"));
    return rows;
}

// The grid's rows as "ID:name|comment" texts.
QStringList Shown(const frmPostavshiki& window)
{
    const clsGrid_Adapter& grid = *window.Grid();
    QStringList rows;
    // The adapter counts rows and columns from 1, the QTableWidget beneath it from 0. The ID
    // stands in the third column, so it is read first to give the same text order as Stored.
    for (int r = 1; r <= grid.Row_Count(); ++r)
        rows << grid.Cell_Text(r, 3) + u':' + grid.Cell_Text(r, 1) + u'|' + grid.Cell_Text(r, 2);
    return rows;
}

// Runs check on the pop-up menu once it is open, then closes it; check gets nullptr when
// none opened.
void When_Popup_Opens(const std::function<void(QMenu*)>& check, bool* opened)
{
    *opened = false;
    // Call this before the action that opens the menu. The zero timer fires when events are next
    // processed, whether in a loop the menu runs itself or in a later processEvents. The pointer
    // opened, and whatever check refers to, must still be alive then.
    QTimer::singleShot(0, [check, opened] {
        // The cast gives nullptr both when no pop-up is active and when the active one is not a
        // QMenu.
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        *opened = popup != nullptr;
        // The check comes before closing, so that it sees the items in the state they have while
        // the menu is open.
        check(popup);
        if (popup)
            popup->close();
    });
}

}

// A test calls Make to fill a base with zero to three suppliers and then Open to get the window on
// it. It acts through the grid, the menu or the editor and compares Shown with Stored. Settings,
// messages, base and main window are created afresh for each test function and each of its data
// rows, so no test relies on what another left behind.
class tstFrm_Postavshiki : public QObject
{
    Q_OBJECT

    std::unique_ptr<clsTemp_Settings> m_Settings;
    std::unique_ptr<clsLists_Test_Bases> m_Bases;
    std::unique_ptr<clsTest_Messages> m_Messages;
    // Holds the main window in which Open shows the suppliers window; a pointer returned by Open
    // must not be used after this is reset.
    std::unique_ptr<mdiMain> m_Main;

    // Takes 0 to 3, since there are three names. The IDs are 1, 3 and 5, so a grid row number and
    // an ID differ from the second row on: row 2 is supplier 3.
    void Make(int suppliers)
    {
        m_Bases = std::make_unique<clsLists_Test_Bases>();
        // The names carry double and single quotes on purpose, so that storing, showing and asking
        // about them is tried with characters that have a meaning in SQL.
        const QStringList names{"ООО \"Овощебаза\"", "АО 'Мясокомбинат'", "ИП Петров"};
        // For i = 2 this stores ID 5 with "комментарий 3"; for i = 1 it stores ID 3 with a null
        // comment.
        for (int i = 0; i < suppliers; ++i)
            m_Bases->Supplier(i * 2 + 1, names[i], i == 1 ? QVariant() : QVariant(QStringLiteral("комментарий %1").arg(i + 1)));
        QVERIFY2(m_Bases->Is_Valid(), qPrintable(m_Bases->Error()));
        m_Bases->Connect();
    }

    // Returns nullptr when the main window does not become active or the command yields no
    // suppliers window, so callers verify the result before using it.
    frmPostavshiki* Open()
    {
        m_Main = std::make_unique<mdiMain>();
        m_Main->resize(1200, 900);
        m_Main->show();
        m_Main->activateWindow();
        // Focus and typed keys are checked later, and a widget has the keyboard focus only in an
        // active window.
        if (!QTest::qWaitForWindowActive(m_Main.get()))
            return nullptr;
        // The window is made through the main window's command, which works because initTestCase
        // has registered a factory for it.
        auto* window = qobject_cast<frmPostavshiki*>(m_Main->Open_Window(Main_Command::Suppliers));
        if (window)
            window->resize(800, 400);
        return window;
    }

    // What Shown and Stored give after Make(3), in parallel order. They differ only in the second
    // supplier, whose null comment is empty in the grid and "null" in the table; tests index both
    // lists from 0.
    const QStringList Three{"1:ООО \"Овощебаза\"|комментарий 1", "3:АО 'Мясокомбинат'|", "5:ИП Петров|комментарий 3"};
    const QStringList Three_Stored{"1:ООО \"Овощебаза\"|комментарий 1", "3:АО 'Мясокомбинат'|null", "5:ИП Петров|комментарий 3"};

private slots:
    // Runs once before all tests, so the factory is in place by the first call of Open.
    void initTestCase() { Register_Window(Main_Command::Suppliers, [] { return new frmPostavshiki; }); }

    // Runs before every test function and every data row. The settings come first because a test
    // may write to them before it opens the window.
    void init()
    {
        m_Settings = std::make_unique<clsTemp_Settings>();
        m_Messages = std::make_unique<clsTest_Messages>();
    }
    void cleanup()
    {
        // Objects go in the reverse order of their creation: the window is destroyed while the
        // messages, the base and the settings it may use still exist.
        m_Main.reset();
        m_Messages.reset();
        m_Bases.reset();
        m_Settings.reset();
    }

    void Opening()
    {
        // No layout is stored here, so the checks below describe the defaults: columns in their
        // own order and sorting by the name.
        Make(3);
        frmPostavshiki* window = Open();
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Поставщики"));
        clsGrid_Adapter* grid = window->Grid();
        QCOMPARE(grid->Column_Count(), 3);
        const QStringList keys{"colName", "colComm", "colID"};
        const QStringList headers{"Название", "Комментарий", "ID"};
        for (int c = 1; c <= 3; ++c) {
            QCOMPARE(grid->Column_Key(c), keys[c - 1]);
            QCOMPARE(window->sgrPostav()->horizontalHeaderItem(c - 1)->text(), headers[c - 1]);
            // The ID column is filled but hidden; Shown can still read it, and that is how grid
            // rows are matched with table rows.
            QCOMPARE(grid->Column_Visible(c), c < 3);
            QCOMPARE(grid->Column_Position(c), c);
        }
        QCOMPARE(Shown(*window), Three);
        QCOMPARE(window->Sort_Col(), 1);
        QVERIFY(m_Messages->Boxes.isEmpty());
        // An empty text means that no fault was found in the layout; otherwise the comparison
        // prints the fault.
        QCOMPARE(Layout_Fault(window), QString());
        // Opening stores nothing, and neither does a column the user widens.
        grid->Set_Column_Width(1, 4000);
        QCOMPARE(m_Settings->Contents(), QStringList{});
    }

    void Empty_Table_Then_Add()
    {
        Make(0);
        frmPostavshiki* window = Open();
        QVERIFY(window);
        QCOMPARE(window->Grid()->Row_Count(), 0);
        // The notifier is a single object for the whole program, so the spy is set up just before
        // the action and counts only what follows.
        QSignalSpy changed(&clsList_Changes::Instance(), &clsList_Changes::Suppliers_Changed);
        // The menu item is chosen directly, without opening the pop-up, so no menu has to be
        // closed here.
        QVERIFY(window->cPPostav()->Choose(frmPostavshiki::Item_Add));
        // A row for the name, selected, with the name's editor open; nothing stored yet.
        QCOMPARE(Shown(*window), QStringList{":|"});
        QCOMPARE(window->Grid()->Selected_Row(), 1);
        QCOMPARE(Stored(*m_Bases), QStringList{});
        QCOMPARE(changed.size(), 0);
        QVERIFY(window->txtEdit()->isVisible());
        QCOMPARE(window->Grid()->Edit_Column(), 1);
        // Enter is what stores the supplier. In the empty table it gets ID 1, its comment stays
        // null, and listeners are told once.
        Type_Text(window->txtEdit(), QStringLiteral("ООО \"Нива\""));
        QTest::keyClick(window->txtEdit(), Qt::Key_Return);
        QVERIFY(!window->txtEdit()->isVisible());
        QCOMPARE(Stored(*m_Bases), QStringList{"1:ООО \"Нива\"|null"});
        QCOMPARE(Shown(*window), QStringList{"1:ООО \"Нива\"|"});
        QCOMPARE(changed.size(), 1);
    }

    // A new supplier is stored only with a name: one refused, or none given, leaves no row.
    void Added_Without_A_Name_data()
    {
        // The signs ⏎ and ⎋ inside the text stand for the keys; Type_Keys turns them into key
        // presses.
        QTest::addColumn<QString>("keys");  // typed into the new row's name, then Enter or Esc
        QTest::addColumn<QString>("refusal");
        // Nothing typed is as an emptied prompt: nothing to store, nothing to tell.
        QTest::newRow("Enter on nothing") << QStringLiteral("⏎") << QString();
        // Unlike an untouched editor, one with only spaces counts as a name given and refused, so
        // a message is expected.
        QTest::newRow("spaces only") << QStringLiteral("   ⏎") << QStringLiteral("«Название поставщика»: наименование не указано.");
        QTest::newRow("Esc") << QStringLiteral("ООО⎋") << QString();
        // The typed name differs from "ИП Петров" in letter case and outer spaces only and still
        // counts as the same name. The message quotes the stored spelling, not the typed one.
        QTest::newRow("another's name")
            << QStringLiteral(" ип петров ⏎")
            << QStringLiteral("Поставщик 'ИП Петров' уже есть в списке.\nЦены продуктов показывают поставщика по названию, "
                              "поэтому названия не должны повторяться.");
    }
    void Added_Without_A_Name()
    {
        QFETCH(QString, keys);
        QFETCH(QString, refusal);
        Make(3);
        frmPostavshiki* window = Open();
        QVERIFY(window);
        QSignalSpy changed(&clsList_Changes::Instance(), &clsList_Changes::Suppliers_Changed);
        QVERIFY(window->cPPostav()->Choose(frmPostavshiki::Item_Add));
        // Type_Keys is given no widget, so the new row's editor must already have the focus for
        // the keys to reach it.
        QVERIFY(window->txtEdit()->hasFocus());
        QVERIFY(Type_Keys(keys));
        QCOMPARE(m_Messages->Texts(), refusal.isEmpty() ? QStringList{} : QStringList{refusal});
        // All data rows end alike: the table is untouched, the provisional row is gone from the
        // grid and no change is announced. They differ only in the message.
        QCOMPARE(Stored(*m_Bases), Three_Stored);
        QCOMPARE(Shown(*window), Three);
        QCOMPARE(changed.size(), 0);
    }

    void Stored_Layout_data()
    {
        QTest::addColumn<QStringList>("stored");   // "key=value" of section "Поставщики"
        QTest::addColumn<int>("name_position");
        QTest::addColumn<int>("comment_position");
        QTest::addColumn<int>("name_width");       // twips; 0: not checked
        QTest::addColumn<int>("sort_col");
        // The two columns change places: the name goes to position 2 and the comment to position
        // 1. The name is 3000 twips wide and sorting is by column 2.
        QTest::newRow("comment first, widths stored")
            << QStringList{"Col1Order=2", "Col2Order=1", "col1=3000", "col2=1500", "sgrSortCol=2"} << 2 << 1 << 3000 << 2;
        // Position 7 is beyond the three columns, and the other two values are not numbers. Each
        // falls back to its default: name at 1, comment at 2, sorting by column 1.
        QTest::newRow("positions that are no position")
            << QStringList{"Col1Order=7", "Col2Order=абв", "sgrSortCol=x"} << 1 << 2 << 0 << 1;
    }
    void Stored_Layout()
    {
        QFETCH(QStringList, stored);
        QFETCH(int, name_position);
        QFETCH(int, comment_position);
        QFETCH(int, name_width);
        QFETCH(int, sort_col);
        // Saved before Open, because the window takes its layout from the settings as it opens.
        // The text before the first "=" is the key, and all after it is the value.
        for (const QString& pair : stored)
            Reg_Save_Section(Section, pair.section(u'=', 0, 0), pair.section(u'=', 1));
        Make(3);
        frmPostavshiki* window = Open();
        QVERIFY(window);
        QCOMPARE(window->Grid()->Column_Position(1), name_position);
        QCOMPARE(window->Grid()->Column_Position(2), comment_position);
        // The width may be off by 15 twips either way, so a stored 3000 passes from 2985 to 3015.
        if (name_width > 0)
            QVERIFY(std::abs(window->Grid()->Column_Width(1) - name_width) <= 15);
        QCOMPARE(window->Sort_Col(), sort_col);
    }

    void Names_Not_Cut_Short_Without_Stored_Widths()
    {
        Make(3);
        frmPostavshiki* window = Open();
        QVERIFY(window);
        QTableWidget* grid = window->sgrPostav();
        // Measured with the grid's own font, in pixels as columnWidth is. The column must be
        // strictly wider than the text, and on failure both numbers are printed.
        const int needed = grid->fontMetrics().horizontalAdvance(QStringLiteral("ООО \"Овощебаза\""));
        QVERIFY2(grid->columnWidth(0) > needed, qPrintable(QStringLiteral("%1 %2").arg(grid->columnWidth(0)).arg(needed)));
    }

    void Popup_Enabled_Rules_data()
    {
        QTest::addColumn<int>("suppliers");
        QTest::addColumn<bool>("by_key");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<bool>("delete_enabled");
        QTest::newRow("right click on a row") << 3 << false << true << true;
        QTest::newRow("right click, empty grid") << 0 << false << true << false;
        QTest::newRow("context-menu key on a row") << 3 << true << true << true;
        // The key opens no menu without a selected row, whereas a right click on the empty grid
        // does, with deleting disabled. As nothing opens, the last value is not compared.
        QTest::newRow("context-menu key, nothing selected") << 0 << true << false << false;
    }
    void Popup_Enabled_Rules()
    {
        QFETCH(int, suppliers);
        QFETCH(bool, by_key);
        QFETCH(bool, opens);
        QFETCH(bool, delete_enabled);
        Make(suppliers);
        frmPostavshiki* window = Open();
        QVERIFY(window);
        QTableWidget* grid = window->sgrPostav();
        bool opened = false;
        bool enabled = false;
        QString first, second;
        // Set up before the click or key press below, since the menu is looked at only from the
        // timer. The lambda writes to locals by reference, so it has to run before this function
        // ends.
        When_Popup_Opens(
            [&](QMenu* popup) {
                // With no menu the locals keep their initial values, and opened alone decides the
                // result.
                if (!popup)
                    return;
                enabled = window->cPPostav()->Item_Enabled(frmPostavshiki::Item_Delete);
                first = popup->actions().value(0)->text();
                second = popup->actions().value(1)->text();
            },
            &opened);
        // The key needs a row selected beforehand, while the mouse case selects none itself: the
        // right click alone must lead to an enabled delete item.
        if (by_key) {
            if (suppliers > 0)
                window->Grid()->Select_Cell(2, 1);
            QTest::keyClick(grid, Qt::Key_Menu);
        } else {
            // The visualRect is in viewport coordinates, so the click goes to the viewport. Model
            // row 1 is the second supplier; in the empty grid any point inside will do.
            const QPoint at = suppliers > 0 ? grid->visualRect(grid->model()->index(1, 0)).center() : QPoint(20, 20);
            QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, at);
        }
        // Lets the timer fire if no event loop ran during the click or key press, so that opened
        // is settled before it is compared.
        QCoreApplication::processEvents();
        QCOMPARE(opened, opens);
        if (opens) {
            QCOMPARE(enabled, delete_enabled);
            QCOMPARE(first, QStringLiteral("&Добавить"));
            QCOMPARE(second, QStringLiteral("&Удалить"));
        }
    }

    void Delete_data()
    {
        QTest::addColumn<int>("price_rows");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("question");
        // The supplier's name has single quotes of its own and is put into the question as it
        // stands, hence the doubled quotes.
        QTest::newRow("Yes") << 0 << true << QStringLiteral("Удалить поставщика 'АО 'Мясокомбинат''?");
        QTest::newRow("No") << 0 << false << QStringLiteral("Удалить поставщика 'АО 'Мясокомбинат''?");
        QTest::newRow("with its prices, Yes")
            << 2 << true
            << QStringLiteral("Удалить поставщика 'АО 'Мясокомбинат''?\nНа него ссылаются цены продуктов: 2. Они останутся в "
                              "базе без поставщика.");
    }
    void Delete()
    {
        QFETCH(int, price_rows);
        QFETCH(bool, yes);
        QFETCH(QString, question);
        Make(3);
        // These price rows refer to supplier 3, the one to be deleted; their number is what the
        // question must name.
        for (int k = 1; k <= price_rows; ++k)
            m_Bases->Price_Row(k, 3);
        // A price of another supplier, which must not be counted: with price_rows at 2 the table
        // holds three rows and the question still says 2.
        m_Bases->Price_Row(9, 1);
        frmPostavshiki* window = Open();
        QVERIFY(window);
        QTableWidget* grid = window->sgrPostav();
        // The item pointers are kept to compare after the deletion. Equal texts would not tell a
        // removed row from a grid filled anew.
        QTableWidgetItem* first = grid->item(0, 0);
        QTableWidgetItem* last = grid->item(2, 0);
        window->Grid()->Select_Cell(2, 1);
        // The answer is given in advance, because the question is asked and answered within
        // Choose.
        m_Messages->Answer(yes ? Msg_Answer::Yes : Msg_Answer::No);
        QVERIFY(window->cPPostav()->Choose(frmPostavshiki::Item_Delete));
        QCOMPARE(m_Messages->Boxes.size(), 1);
        QCOMPARE(m_Messages->Boxes[0].Text, question);
        QCOMPARE(m_Messages->Boxes[0].Buttons, Msg_Buttons::Yes_No);
        QCOMPARE(m_Messages->Boxes[0].Icon, Msg_Icon::Question);
        QCOMPARE(m_Messages->Boxes[0].Title, QStringLiteral("Поставщики"));
        if (yes) {
            QCOMPARE(Stored(*m_Bases), QStringList({Three_Stored[0], Three_Stored[2]}));
            QCOMPARE(Shown(*window), QStringList({Three[0], Three[2]}));
            // The other rows are the ones shown before: the grid was not filled again.
            QCOMPARE(grid->item(0, 0), first);
            // The third supplier's item moves up to index 1 once the second row is removed.
            QCOMPARE(grid->item(1, 0), last);
        } else {
            QCOMPARE(Stored(*m_Bases), Three_Stored);
            QCOMPARE(Shown(*window), Three);
        }
        // Price rows stay.
        QCOMPARE(m_Bases->Calc_Table(Price_Table).size(), price_rows + 1);
    }

    // The store checks a name again inside its write: another program may have stored it since
    // the window looked. Nothing is written then.
    void Store_Refuses_A_Name_Taken_Meanwhile()
    {
        // No window is opened: the store functions are called directly, so only the store's own
        // check can refuse the name.
        Make(3);
        QString description;
        Error_Number([] { Add_Supplier(QStringLiteral("ип петров")); }, &description);
        QCOMPARE(description, QStringLiteral("Поставщик 'ИП Петров' уже есть в списке."));
        // Cleared so that the next comparison cannot succeed on the text left by the first
        // refusal.
        description.clear();
        // Supplier 1 is given the name of supplier 5 in capitals with a leading space, which the
        // store treats as the same name.
        Error_Number([] { Set_Supplier_Field(1, Supplier_Field::Name, QStringLiteral(" ИП ПЕТРОВ")); }, &description);
        QCOMPARE(description, QStringLiteral("Поставщик 'ИП Петров' уже есть в списке."));
        // A comment may be any text; a supplier keeps its own name in other letters.
        QVERIFY(Set_Supplier_Field(1, Supplier_Field::Comment, QStringLiteral("ИП Петров")));
        // Supplier 5 gets its own name in capitals, which is no clash, and the new spelling is
        // stored.
        QVERIFY(Set_Supplier_Field(5, Supplier_Field::Name, QStringLiteral("ИП ПЕТРОВ")));
        QCOMPARE(Stored(*m_Bases), QStringList({"1:ООО \"Овощебаза\"|ИП Петров", "3:АО 'Мясокомбинат'|null",
                                                "5:ИП ПЕТРОВ|комментарий 3"}));
    }

    void Delete_Of_A_Supplier_Gone_Meanwhile()
    {
        Make(3);
        frmPostavshiki* window = Open();
        QVERIFY(window);
        Set_Active_Base(QStringLiteral("1"));
        // The row is deleted past the window, whose grid still shows supplier 3 in its second row
        // when the menu item is chosen.
        Execute_Sql(QStringLiteral("DELETE FROM ") + Quote_Ident(Client_Table) + QStringLiteral(" WHERE ID = 3"));
        window->Grid()->Select_Cell(2, 1);
        QVERIFY(window->cPPostav()->Choose(frmPostavshiki::Item_Delete));
        // Asked, then nothing more: nothing else is deleted.
        QCOMPARE(m_Messages->Boxes.size(), 1);
        QCOMPARE(Stored(*m_Bases), QStringList({Three_Stored[0], Three_Stored[2]}));
        // The grid keeps its three rows, since nothing was deleted by the window and it was not
        // filled again.
        QCOMPARE(window->Grid()->Row_Count(), 3);
    }

    void Edit_In_Place_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("start");    // 0 double-click, 1 F2, 2 a typed character
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("finish");   // 0 Enter, 1 Esc, 2 the focus leaves
        QTest::addColumn<QString>("row");  // the second row afterwards, stored
        // The outer spaces of the name are dropped when it is stored; the comment of the same
        // supplier stays null.
        QTest::newRow("name by F2, Enter") << 1 << 1 << QStringLiteral(" ЗАО «Мясо» ") << 0
                                           << QStringLiteral("3:ЗАО «Мясо»|null");
        // The first character opens the editor on the grid and the rest is typed into the editor.
        // The quotes in the text must reach the table unchanged.
        QTest::newRow("comment typed, Enter") << 2 << 2 << QStringLiteral("птица 'охл.'") << 0
                                              << QStringLiteral("3:АО 'Мясокомбинат'|птица 'охл.'");
        // Esc discards what was typed, so the expected row is the original one.
        QTest::newRow("name by double-click, Esc") << 1 << 0 << QStringLiteral("другое") << 1 << Three_Stored[1];
        QTest::newRow("comment by F2, focus leaves") << 2 << 1 << QStringLiteral("по средам") << 2
                                                     << QStringLiteral("3:АО 'Мясокомбинат'|по средам");
    }
    void Edit_In_Place()
    {
        QFETCH(int, column);
        QFETCH(int, start);
        QFETCH(QString, keys);
        QFETCH(int, finish);
        QFETCH(QString, row);
        Make(3);
        frmPostavshiki* window = Open();
        QVERIFY(window);
        QTableWidget* grid = window->sgrPostav();
        grid->setFocus();
        window->Grid()->Select_Cell(2, column);
        QSignalSpy changed(&clsList_Changes::Instance(), &clsList_Changes::Suppliers_Changed);
        switch (start) {
        case 0: {
            const QPoint at = grid->visualRect(grid->model()->index(1, column - 1)).center();
            // The last argument makes each call wait 1000 ms before its simulated mouse events,
            // which separates the single click from the double click.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at, 1000);
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at, 1000);
            break;
        }
        case 1: QTest::keyClick(grid, Qt::Key_F2); break;
        default: Type_Text(grid, keys.left(1)); break;
        }
        QLineEdit* editor = window->txtEdit();
        QVERIFY(editor->isVisible());
        QVERIFY(editor->hasFocus());
        // The editor stands over the cell.
        QCOMPARE(editor->geometry().center(), grid->visualRect(grid->model()->index(1, column - 1)).center());
        // Opening by a character starts the cell anew with that character, while F2 and a double
        // click keep the old content.
        if (start == 2) {
            QCOMPARE(editor->text(), keys.left(1));
            Type_Text(editor, keys.mid(1));
        } else {
            // The content kept, the cursor after it; the user selects it to type it over.
            QCOMPARE(editor->text(), window->Grid()->Cell_Text(2, column));
            QCOMPARE(editor->cursorPosition(), int(editor->text().size()));
            QCOMPARE(editor->selectedText(), QString());
            // Selects the kept content so that the typed text replaces it; otherwise it would be
            // added at the cursor after the old text.
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            Type_Text(editor, keys);
        }
        switch (finish) {
        case 0: QTest::keyClick(editor, Qt::Key_Return); break;
        case 1: QTest::keyClick(editor, Qt::Key_Escape); break;
        // Moving the focus to the grid must store the text just as Enter does.
        default: grid->setFocus(Qt::MouseFocusReason); break;
        }
        QVERIFY(!editor->isVisible());
        QStringList stored = Three_Stored;
        stored[1] = row;
        QCOMPARE(Stored(*m_Bases), stored);
        QStringList shown = Three;
        // A null comment is empty in the grid, so the four letters of "null" are cut off: "3:ЗАО
        // «Мясо»|null" becomes "3:ЗАО «Мясо»|".
        shown[1] = row.endsWith(QLatin1String("|null")) ? row.chopped(4) : row;
        QCOMPARE(Shown(*window), shown);
        // An edit that is stored is announced once, and one given up with Esc not at all.
        QCOMPARE(changed.size(), finish == 1 ? 0 : 1);
        QVERIFY(m_Messages->Boxes.isEmpty());
    }

    void Identifier_Column_Is_Not_Edited()
    {
        Make(1);
        frmPostavshiki* window = Open();
        QVERIFY(window);
        // Column 3 is the hidden ID. The request is refused by its return value, and the editor
        // stays closed.
        QVERIFY(!window->Grid()->Request_Edit(1, 3, 0));
        QVERIFY(!window->txtEdit()->isVisible());
    }

    void Read_Only_Base_Refuses_Every_Write()
    {
        Make(3);
        Init_Base_List();
        QFile file(m_Bases->Calc_File());
        // The original permissions are kept so that they can be put back before the end of the
        // test.
        const QFileDevice::Permissions permissions = file.permissions();
        QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        m_Bases->Connect();
        {
            frmPostavshiki* window = Open();
            QVERIFY(window);
            QVERIFY(window->Grid()->Request_Edit(1, 1, 0));
            // The text is set directly and the edit ended by a call, so the commit runs without
            // any key press.
            window->txtEdit()->setText(QStringLiteral("Новое имя"));
            window->Grid()->End_Edit();
            // A new supplier is stored when its name is given.
            QVERIFY(window->cPPostav()->Choose(frmPostavshiki::Item_Add));
            QVERIFY(Type_Keys(QStringLiteral("ООО Нива⏎")));
            window->Grid()->Select_Cell(2, 1);
            QVERIFY(window->cPPostav()->Choose(frmPostavshiki::Item_Delete));
            QStringList errors;
            // Only the error boxes are gathered, by their title; the question before deleting has
            // another title and is passed over. Of each text the second and third lines are taken,
            // which name the window and the handler that failed.
            for (const clsTest_Messages::Box& box : std::as_const(m_Messages->Boxes))
                if (box.Title == QStringLiteral("Колмирт"))
                    errors << box.Text.section(u'\n', 1, 2);
            // Adding fails only when the name is committed, not when the menu item is chosen, so
            // the same handler appears twice: for the rename and for the new supplier.
            QCOMPARE(errors, QStringList({"frmPostavshiki\nsgrPostav_EditCommitted", "frmPostavshiki\nsgrPostav_EditCommitted",
                                          "frmPostavshiki\ncPPostav_Click"}));
            // The grid shows what the table holds.
            QCOMPARE(Shown(*window), Three);
            // The window is closed before the base list is set up again and the permissions are
            // restored. The block ends here, so the pointer to the window cannot be used later.
            m_Main.reset();
        }
        Init_Base_List();
        QVERIFY(file.setPermissions(permissions));
        QCOMPARE(Stored(*m_Bases), Three_Stored);
    }

    void Layout_Follows_The_Window_data()
    {
        QTest::addColumn<QSize>("size");
        // An invalid size stands for the design size, which the test replaces with 312 by 213.
        QTest::newRow("design size") << QSize();
        QTest::newRow("large") << QSize(900, 600);
    }
    void Layout_Follows_The_Window()
    {
        QFETCH(QSize, size);
        Make(3);
        frmPostavshiki* window = Open();
        QVERIFY(window);
        window->resize(size.isValid() ? size : QSize(312, 213));
        QWidget* client = window->widget();
        // Geometry is relative to the parent widget, so it is compared with the client area's own
        // rectangle.
        const QRect grid = window->sgrPostav()->geometry();
        QVERIFY(client->rect().contains(grid));
        QCOMPARE(grid.topLeft(), QPoint(7, 7));
        // The grid must reach to within 25 pixels of the right and lower edges at both sizes,
        // which a grid of fixed size could not do.
        QVERIFY(client->width() - grid.right() < 25);
        QVERIFY(client->height() - grid.bottom() < 25);
    }
};

// Supplies main with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tstFrm_Postavshiki)
#include "test_frm_postavshiki.moc"
