// The menu window on small fixtures: missing sale points, its geometry and its layout rules.

#include "menu_test_bases.h"
#include "support/menu_window_parts.h"

#include "controls/date_picker.h"
#include "data/tables.h"
#include "data/transaction.h"
#include "controls/image_lists.h"
#include "controls/popup_menu.h"
#include "controls/popup_menu.h"
#include "controls/tree_adapter.h"
#include "controls/twips.h"
#include "controls/window_geometry.h"
#include "menu/frm_menu.h"
#include "menu/menu_tree_nodes.h"
#include "menu/recipe_browser.h"
#include "settings/helpers.h"
#include "model/shared_values.h"
#include "model/workspace.h"
#include "settings/settings_store.h"
#include "shell/mdi_main.h"
#include "shell/start_up.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <sqlite3.h>

#include <memory>
#include <vector>

using namespace Menu_Window;

namespace {

const QString Section = QStringLiteral("Меню");

// Twips of a control's geometry.
int L(const QWidget* w) { return Pixels_To_Twips(w->x()); }
int T(const QWidget* w) { return Pixels_To_Twips(w->y()); }
int W(const QWidget* w) { return Pixels_To_Twips(w->width()); }
int H(const QWidget* w) { return Pixels_To_Twips(w->height()); }

int Next_Month() { return QDate::currentDate().month() % 12 + 1; }

// Twips compared with the rounding of one pixel on each of the values the rule adds.
constexpr int Slack = 45;

// The first control of the window cut by the edge of its client area or empty, or the first
// two that overlap; an empty text when every control is whole and apart.
QString Layout_Fault(const frmMenu* menu)
{
    QList<QWidget*> controls;
    for (QWidget* w : menu->Client()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!w->isHidden())
            controls << w;
    const QRect client = menu->Client()->rect();
    for (qsizetype i = 0; i < controls.size(); ++i) {
        const QRect r = controls[i]->geometry();
        if (r.isEmpty() || !client.contains(r))
            return controls[i]->objectName() + QStringLiteral(" cut: ") + QString::number(r.x()) + u',' + QString::number(r.y())
                   + u' ' + QString::number(r.width()) + u'x' + QString::number(r.height()) + QStringLiteral(" in ")
                   + QString::number(client.width()) + u'x' + QString::number(client.height());
        for (qsizetype k = 0; k < i; ++k)
            if (r.intersects(controls[k]->geometry()))
                return controls[k]->objectName() + QStringLiteral(" and ") + controls[i]->objectName() + QStringLiteral(" overlap");
    }
    return {};
}

}

class tstFrm_Menu_Fixtures : public QObject
{
    Q_OBJECT

    std::unique_ptr<clsTemp_Settings> m_Settings;
    std::unique_ptr<clsMenu_Test_Bases> m_Bases;
    std::unique_ptr<mdiMain> m_Main;
    clsTest_Messages m_Messages;

    void Make_Bases(bool sale_points)
    {
        m_Bases = std::make_unique<clsMenu_Test_Bases>();
        if (sale_points) {
            m_Bases->Sale_Point(7, QStringLiteral("Кафе \"Ромашка\""));
            m_Bases->Sale_Point(9, QStringLiteral("Буфет"));
        }
        m_Bases->Product(1, QStringLiteral("Картофель"));
        m_Bases->Price_Row(1, 1, 20.0);
        m_Bases->Markup_Row(1, 7, 50.0);
        m_Bases->Base(QStringLiteral("База"), QStringLiteral("b1"));
        m_Bases->Dish(QStringLiteral("b1"), QStringLiteral("Пюре"), QStringLiteral("100"));
        m_Bases->Line(QStringLiteral("b1"), QStringLiteral("Пюре"), QStringLiteral("1"), QStringLiteral("100"),
                      QStringLiteral("80"), QStringLiteral("Картофель"));
        // Salt has no price row.
        m_Bases->Product(3, QStringLiteral("Соль"));
        m_Bases->Dish(QStringLiteral("b1"), QStringLiteral("Суп с солью"), QStringLiteral("100"));
        m_Bases->Line(QStringLiteral("b1"), QStringLiteral("Суп с солью"), QStringLiteral("1"), QStringLiteral("100"),
                      QStringLiteral("80"), QStringLiteral("Картофель"));
        m_Bases->Line(QStringLiteral("b1"), QStringLiteral("Суп с солью"), QStringLiteral("3"), QStringLiteral("2"),
                      QStringLiteral("2"), QStringLiteral("Соль"));
        // A seasonal onion that keeps half its mass in the month after this one, all of it otherwise.
        QMap<int, QVariant> retention;
        for (int month = 1; month <= 12; ++month)
            retention[month] = month == Next_Month() ? 50.0 : 100.0;
        m_Bases->Product(2, QStringLiteral("Лук"), true, retention);
        m_Bases->Price_Row(2, 1, 10.0);
        m_Bases->Dish(QStringLiteral("b1"), QStringLiteral("Суп"), QStringLiteral("100"));
        m_Bases->Line(QStringLiteral("b1"), QStringLiteral("Суп"), QStringLiteral("2"), QStringLiteral("20"),
                      QStringLiteral("20"), QStringLiteral("Лук"));
        QVERIFY2(m_Bases->Is_Valid(), qPrintable(m_Bases->Error()));
        m_Bases->Connect();
    }

    frmMenu* Open()
    {
        m_Main->show();
        return qobject_cast<frmMenu*>(m_Main->Open_Window(Main_Command::Menu));
    }

    void Add_First_Dish(frmMenu* menu, int dish = 1)
    {
        clsTree_Adapter* browser = Browser(menu)->Tree();
        browser->Select_Node(browser->Node_By_Key(QStringLiteral("bbl00010001")));
        browser->Select_Node(browser->Node_By_Key(QStringLiteral("blu0001") + Code4(dish)));
        Button(menu, "cmdAdd")->click();
    }

private slots:
    void initTestCase() { Register_Window(Main_Command::Menu, [] { return new frmMenu; }); }

    void init()
    {
        m_Settings = std::make_unique<clsTemp_Settings>();
        Menu_Names = {QStringLiteral("Основное меню"), QStringLiteral("Диетическое меню")};
        Create_Menu_Dishes();
        Make_Bases(true);
        m_Main = std::make_unique<mdiMain>();
        m_Main->resize(1200, 900);
        m_Messages.Clear();
    }

    void cleanup()
    {
        m_Main.reset();
        m_Bases.reset();
        m_Settings.reset();
    }

    void No_Sale_Points()
    {
        Make_Bases(false);
        frmMenu* menu = Open();
        QVERIFY(menu);
        QCOMPARE(m_Messages.Boxes.size(), 1);
        QCOMPARE(m_Messages.Boxes[0].Text, QStringLiteral("Нет точек реализации\nПеред работой необходимо их добавить"));
        QCOMPARE(m_Messages.Boxes[0].Icon, Msg_Icon::Critical);
        QCOMPARE(m_Messages.Boxes[0].Title, QStringLiteral("Точки реализации"));
        QCOMPARE(List(menu, "cboReal")->count(), 0);
        // The window goes on opening after the message.
        QCOMPARE(Browser(menu)->Tree()->Node_Count(), 2);
        QCOMPARE(Menu_Tree(menu)->Node_Count(), 2);

        // A dish is still added, priced with the code -1 after the message.
        m_Messages.Clear();
        Add_First_Dish(menu);
        QCOMPARE(m_Messages.Texts(), QStringList{QStringLiteral("Ошибка, точка реализации отсутствует в списке")});
        QCOMPARE(Variant_Dishes(1)->colBludo()->Count(), 1);
        QCOMPARE(Menu_Dishes(1)->Item(1)->clsProds()->En, 20.0 * 100);

        // Saving it would store the menu under sale point -1: it is refused with the same
        // message, and nothing is stored.
        m_Messages.Clear();
        QVERIFY(Popup(menu)->Choose(clsMenu_Commands::Item_Save));
        QCOMPARE(m_Messages.Texts(), QStringList{QStringLiteral("Ошибка, точка реализации отсутствует в списке")});
        QCOMPARE(Read_Table(m_Bases->File_Path(Calc_Base_File), QStringLiteral("Menu")).size(), 0);
    }

    void Sale_Point_Of_The_List()
    {
        frmMenu* menu = Open();
        QCOMPARE(List(menu, "cboReal")->itemText(0), QStringLiteral("Кафе \"Ромашка\""));
        QCOMPARE(clsMenu_Navigation::ShowKodReal(1), 7);
        QCOMPARE(clsMenu_Navigation::ShowKodReal(2), 9);
        // The markup of the chosen point applies.
        Add_First_Dish(menu);
        QCOMPARE(m_Messages.Texts(), QStringList());
        QCOMPARE(Menu_Dishes(1)->Item(1)->clsProds()->En, 20.0 * 1.5 * 100);
    }

    // Table-name keys stored empty by hand: the start-up and the work both take the tables of
    // a fresh installation, so a dish is priced and the menu stored without a message.
    void Empty_Table_Name_Keys()
    {
        Reg_Save(Sections::Prod, QStringLiteral("tbProdCalc"), QString());
        Reg_Save(Sections::Prod, QStringLiteral("tbMenu"), QString());
        Reg_Save(Sections::Prod, QStringLiteral("tbRealCalc"), QStringLiteral(" "));
        Start_UP::Start_Result started;
        Start_UP::Start_Steps({QStringLiteral("/DIR:") + Bases_Dir}, started);
        QVERIFY2(started.Window, qPrintable(m_Messages.Texts().join(u'|')));
        QCOMPARE(m_Messages.Texts(), QStringList());
        QCOMPARE(Price_Table, QString());

        auto* menu = qobject_cast<frmMenu*>(started.Window->Open_Window(Main_Command::Menu));
        QVERIFY(menu);
        QCOMPARE(List(menu, "cboReal")->count(), 2);
        Add_First_Dish(menu);
        Date(menu)->Set_Value(QDate(2031, 5, 6));
        QVERIFY(Popup(menu)->Choose(clsMenu_Commands::Item_Save));
        QCOMPARE(m_Messages.Texts(), QStringList());
        QCOMPARE(Menu_Dishes(1)->Item(1)->clsProds()->En, 20.0 * 1.5 * 100);
        const QList<QVariantMap> rows = Read_Table(m_Bases->File_Path(Calc_Base_File), QStringLiteral("Menu"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].value("Date").toString(), QStringLiteral("06.05.2031"));
    }

    // Another copy of the program is writing the costing and recipe bases: the window opens
    // at once, whole, without a message.
    void Opens_While_Another_Copy_Writes()
    {
        std::vector<sqlite3*> writers;
        for (const QString& file : {Calc_Base_File, Bl_List_File}) {
            sqlite3* db = nullptr;
            QCOMPARE(sqlite3_open(m_Bases->File_Path(file).toUtf8().constData(), &db), SQLITE_OK);
            writers.push_back(db);
        }
        QCOMPARE(sqlite3_exec(writers[0], "BEGIN IMMEDIATE; DELETE FROM dt103;", nullptr, nullptr, nullptr), SQLITE_OK);
        QCOMPARE(sqlite3_exec(writers[1], "BEGIN IMMEDIATE; DELETE FROM Base_ID;", nullptr, nullptr, nullptr), SQLITE_OK);
        frmMenu* menu = Open();
        for (sqlite3* db : writers) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        }
        QCOMPARE(m_Messages.Texts(), QStringList());
        QCOMPARE(List(menu, "cboReal")->count(), 2);
        QCOMPARE(Browser(menu)->Tree()->Node_Count(), 2);
        QCOMPARE(Menu_Tree(menu)->Node_Count(), 2);
    }

    // One read of the opening fails: its error box, and the rest of the window fills.
    void One_Opening_Step_Fails()
    {
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(m_Bases->File_Path(Calc_Base_File).toUtf8().constData(), &db), SQLITE_OK);
        QCOMPARE(sqlite3_exec(db, "ALTER TABLE Menu RENAME TO Menu_Old", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        frmMenu* menu = Open();
        QCOMPARE(m_Messages.Boxes.size(), 1);
        QVERIFY2(m_Messages.Boxes[0].Text.startsWith(QStringLiteral("В базе данных нет таблицы \"Menu\"")),
                 qPrintable(m_Messages.Boxes[0].Text));
        QVERIFY(m_Messages.Boxes[0].Text.endsWith(QStringLiteral("\nfrmMenu\nLoad_Menu_Dates\nКод: 20001")));
        QCOMPARE(List(menu, "cboMenu")->count(), 0);
        QCOMPARE(List(menu, "cboReal")->count(), 2);
        QCOMPARE(Browser(menu)->Tree()->Node_Count(), 2);
        QCOMPARE(Menu_Tree(menu)->Node_Count(), 2);
        QVERIFY(menu->isVisible());
    }

    // A seasonal product takes the retention of the menu's month, whatever the clock says.
    void Season_Of_The_Menu_Date()
    {
        frmMenu* menu = Open();
        Date(menu)->Set_Value(QDate(QDate::currentDate().year() + 1, Next_Month(), 1));
        clsTree_Adapter* browser = Browser(menu)->Tree();
        browser->Select_Node(browser->Node_By_Key(QStringLiteral("bbl00010001")));
        browser->Select_Node(browser->Node_By_Key(QStringLiteral("blu00010002")));
        Button(menu, "cmdAdd")->click();
        QCOMPARE(m_Messages.Texts(), QStringList());
        const auto line = Menu_Dishes(1)->Item(1)->clsProds();
        QCOMPARE(line->FullName, QStringLiteral("Лук (полн.)"));
        QCOMPARE(line->Brutto, 40.0);
        QCOMPARE(line->En, 10.0 * 40);
    }

    // A line whose product has no price costs 0: the dish shows a warning with the products
    // named, the status line names them, and a menu read back keeps the mark.
    void No_Price_Marked()
    {
        frmMenu* menu = Open();
        List(menu, "cboReal")->setCurrentIndex(1);
        Add_First_Dish(menu, 3);
        QCOMPARE(m_Messages.Texts(), QStringList());
        clsTree_Adapter* tree = Menu_Tree(menu);
        QTreeWidgetItem* dish = tree->Node_By_Key(QStringLiteral("blu00010001"));
        // The potatoes alone: 20 × 100.
        QCOMPARE(clsTree_Adapter::Node_Text(dish), QStringLiteral("Суп с солью [2000,00] [100]"));
        QCOMPARE(dish->toolTip(0), QStringLiteral("Нет цены: Соль (полн.)"));
        QCOMPARE(dish->icon(0).cacheKey(), Image_Of(imlMainV(), Menu_Icon_No_Price).cacheKey());
        QCOMPARE(m_Main->Status_Label()->text(), QStringLiteral("Нет цены: Соль (полн.)"));

        // A dish priced whole has the dish's own image and no tip, and the line is emptied.
        Add_First_Dish(menu, 1);
        QTreeWidgetItem* priced = tree->Node_By_Key(QStringLiteral("blu00010002"));
        QCOMPARE(priced->toolTip(0), QString());
        QCOMPARE(priced->icon(0).cacheKey(), Image_Of(imlMainV(), Menu_Icon_Dish).cacheKey());
        QCOMPARE(m_Main->Status_Label()->text(), QString());

        Date(menu)->Set_Value(QDate(2027, 1, 20));
        QVERIFY(Popup(menu)->Choose(clsMenu_Commands::Item_Save));
        menu->close();
        QTRY_VERIFY(!m_Main->Child_Window(Main_Command::Menu));
        menu = Open();
        List(menu, "cboMenu")->setCurrentIndex(0);
        Button(menu, "cmdReadMenu")->click();
        QCOMPARE(m_Messages.Texts(), QStringList());
        dish = Menu_Tree(menu)->Node_By_Key(QStringLiteral("blu00010001"));
        QCOMPARE(clsTree_Adapter::Node_Text(dish), QStringLiteral("Суп с солью [2000,00] [100]"));
        QCOMPARE(dish->toolTip(0), QStringLiteral("Нет цены: Соль (полн.)"));
        QCOMPARE(Menu_Tree(menu)->Node_By_Key(QStringLiteral("blu00010002"))->toolTip(0), QString());
        QCOMPARE(m_Main->Status_Label()->text(), QStringLiteral("Нет цены: Соль (полн.)"));
    }

    // Re-costing at today's prices from the pop-up menu: old and new price in the tree until the
    // save, the total change in the status line, products without a price named in a box.
    void Recost_At_Todays_Prices()
    {
        frmMenu* menu = Open();
        Add_First_Dish(menu, 1);
        clsTree_Adapter* tree = Menu_Tree(menu);
        // 100 g of potatoes at 20 with the cafe's 50 %.
        QCOMPARE(clsTree_Adapter::Node_Text(tree->Node_By_Key(QStringLiteral("blu00010001"))), QStringLiteral("Пюре [3000,00] [100]"));
        Date(menu)->Set_Value(QDate(2027, 1, 20));
        QVERIFY(Popup(menu)->Choose(clsMenu_Commands::Item_Save));
        QVERIFY(!Commands(menu)->Menu_Changed());
        {
            clsTransaction trans(1);
            trans.Execute(QStringLiteral("UPDATE ") + Quote_Ident(Price_Table_Name()) + QStringLiteral(" SET Price = 22 WHERE KodProd = 1"));
            trans.Commit();
        }
        m_Messages.Clear();
        QVERIFY(Popup(menu)->Choose(clsMenu_Commands::Item_Recost));
        QCOMPARE(m_Messages.Texts(), QStringList());
        QCOMPARE(clsTree_Adapter::Node_Text(tree->Node_By_Key(QStringLiteral("blu00010001"))),
                 QStringLiteral("Пюре [3000,00 → 3300,00] [100]"));
        QCOMPARE(m_Main->Status_Label()->text(),
                 QStringLiteral("По текущим ценам пересчитано 1 блюдо, цена изменилась у 1: итого 3000,00 → 3300,00 (+300,00)"));
        QVERIFY(Commands(menu)->Menu_Changed());

        // A dish with a product without a price: named once the re-costing is done.
        Add_First_Dish(menu, 3);
        m_Messages.Clear();
        QVERIFY(Popup(menu)->Choose(clsMenu_Commands::Item_Recost));
        QCOMPARE(m_Messages.Texts(), QStringList{QStringLiteral("Нет цены у продуктов:\nСуп с солью: Соль (полн.)")});
        QCOMPARE(m_Messages.Boxes[0].Title, QStringLiteral("Пересчет по текущим ценам"));
        QCOMPARE(m_Messages.Boxes[0].Icon, Msg_Icon::Exclamation);
        QCOMPARE(m_Main->Status_Label()->text(),
                 QStringLiteral("По текущим ценам пересчитано 2 блюда, цена изменилась у 0: итого 6600,00 → 6600,00 (0,00)"));

        // Saved, the new prices are the stored ones.
        m_Messages.Answer(Msg_Answer::Yes);
        QVERIFY(Popup(menu)->Choose(clsMenu_Commands::Item_Save));
        QCOMPARE(clsTree_Adapter::Node_Text(tree->Node_By_Key(QStringLiteral("blu00010001"))), QStringLiteral("Пюре [3300,00] [100]"));
    }

    void Stored_Geometry_data()
    {
        QTest::addColumn<QStringList>("stored");   // WindowState, Height, Width, Top, Left; empty: none
        QTest::addColumn<bool>("maximised");
        QTest::addColumn<QRect>("twips");          // left, top, width, height when not maximised
        QTest::newRow("normal") << QStringList{"0", "6000", "10500", "300", "450"} << false << QRect(450, 300, 10500, 6000);
        // Values between two pixels: a store while opening would write the rounded ones back.
        QTest::newRow("between pixels") << QStringList{"0", "6007", "10508", "301", "452"} << false
                                        << QRect(450, 300, 10515, 6000);
        QTest::newRow("minimised") << QStringList{"1", "6000", "10500", "300", "450"} << true << QRect();
        QTest::newRow("maximised") << QStringList{"2", "6000", "10500", "300", "450"} << true << QRect();
        QTest::newRow("unreadable height") << QStringList{"0", "много", "10500", "300", "450"} << false
                                           << QRect(450, 300, 10500, 4755);
    }
    void Stored_Geometry()
    {
        QFETCH(QStringList, stored);
        QFETCH(bool, maximised);
        QFETCH(QRect, twips);
        const QStringList keys{"WindowState", "Height", "Width", "Top", "Left"};
        for (qsizetype i = 0; i < stored.size(); ++i)
            Reg_Save_Section(Section, keys[i], stored[i]);
        frmMenu* menu = Open();
        QCOMPARE(menu->isMaximized(), maximised);
        QCOMPARE(Layout_Fault(menu), QString());
        if (!maximised) {
            QCOMPARE(menu->pos(), QPoint(Twips_To_Pixels(twips.left()), Twips_To_Pixels(twips.top())));
            QCOMPARE(menu->size(), QSize(Twips_To_Pixels(twips.width()), Twips_To_Pixels(twips.height())));
        }
        // Opening applies the stored geometry without storing it.
        QTest::qWait(50);
        for (qsizetype i = 0; i < stored.size(); ++i)
            QCOMPARE(Reg_Get_Section(Section, keys[i]), stored[i]);
    }

    // Nothing stored, or a size too small for the controls stored: the window opens as small
    // as it can be with every control whole, the stored position kept.
    void Too_Small_Or_Nothing_Stored()
    {
        frmMenu* menu = Open();
        QCOMPARE(Layout_Fault(menu), QString());
        QCOMPARE(menu->pos(), QPoint(0, 0));
        // Wider than the size the keys default to, which cuts the top row off; as high.
        QVERIFY(W(menu) > 5655);
        QCOMPARE(menu->height(), Twips_To_Pixels(4755));
        const QSize first = menu->size();
        menu->close();
        QTRY_VERIFY(!m_Main->Child_Window(Main_Command::Menu));

        Reg_Save_Section(Section, QStringLiteral("WindowState"), QStringLiteral("0"));
        Reg_Save_Section(Section, QStringLiteral("Width"), QStringLiteral("1800"));
        Reg_Save_Section(Section, QStringLiteral("Height"), QStringLiteral("420"));
        Reg_Save_Section(Section, QStringLiteral("Left"), QStringLiteral("600"));
        Reg_Save_Section(Section, QStringLiteral("Top"), QStringLiteral("300"));
        menu = Open();
        QCOMPARE(Layout_Fault(menu), QString());
        QCOMPARE(menu->pos(), QPoint(Twips_To_Pixels(600), Twips_To_Pixels(300)));
        QCOMPARE(menu->width(), first.width());
        QVERIFY(menu->height() < first.height());
        // A pixel less across and the top row would not fit: the width is the smallest.
        const int right = List(menu, "cboMenu")->geometry().right() + 1 + Twips_To_Pixels(50);
        QVERIFY(right <= menu->Client()->width() && right > menu->Client()->width() - 2);
    }

    // Maximised when it was left so, the controls follow the maximised size; restored, it
    // comes back to a size with every control whole and stores that.
    void Maximised_At_Opening_Then_Restored()
    {
        Reg_Save_Section(Section, QStringLiteral("WindowState"), QStringLiteral("2"));
        Reg_Save_Section(Section, QStringLiteral("Width"), QStringLiteral("15990"));
        Reg_Save_Section(Section, QStringLiteral("Height"), QStringLiteral("9375"));
        frmMenu* menu = Open();
        QVERIFY(menu->isMaximized());
        QCOMPARE(menu->size(), m_Main->Mdi_Area()->viewport()->size());
        QCOMPARE(Layout_Fault(menu), QString());
        // The trees share the whole width, the output box sits near the bottom.
        const int client = menu->Client()->width();
        QVERIFY(Tree_Widget(menu, "trvMenu")->geometry().right() >= client - 3);
        QVERIFY(Box(menu, "txtOut")->geometry().bottom() >= menu->Client()->height() - Twips_To_Pixels(700));

        menu->showNormal();
        QVERIFY(!menu->isMaximized());
        QCOMPARE(Layout_Fault(menu), QString());
        QVERIFY(W(menu) > 5655);
        QCOMPARE(menu->height(), Twips_To_Pixels(4755));
        QCOMPARE(Reg_Get_Section(Section, QStringLiteral("Width")), QString::number(W(menu)));
        QCOMPARE(Reg_Get_Section(Section, QStringLiteral("Height")), QString::number(H(menu)));
        QCOMPARE(Reg_Get_Section(Section, QStringLiteral("WindowState")), QStringLiteral("0"));

        // Maximised and restored again within the session: the size it had.
        menu->setGeometry(Twips_To_Pixels(300), Twips_To_Pixels(150), Twips_To_Pixels(12000), Twips_To_Pixels(6600));
        menu->showMaximized();
        QCOMPARE(Layout_Fault(menu), QString());
        menu->showNormal();
        QCOMPARE(menu->geometry(), QRect(Twips_To_Pixels(300), Twips_To_Pixels(150), Twips_To_Pixels(12000),
                                         Twips_To_Pixels(6600)));
        QCOMPARE(Layout_Fault(menu), QString());
    }

    // Whatever size at least the smallest the window takes, every control stays whole.
    void No_Control_Cut_Or_Overlapped_data()
    {
        QTest::addColumn<int>("extra_width");   // pixels beyond the smallest size
        QTest::addColumn<int>("extra_height");
        QTest::newRow("smallest") << 0 << 0;
        QTest::newRow("a pixel wider") << 1 << 1;
        QTest::newRow("wide, low") << 517 << 0;
        QTest::newRow("narrow, high") << 0 << 400;
        QTest::newRow("large") << 640 << 333;
    }
    void No_Control_Cut_Or_Overlapped()
    {
        QFETCH(int, extra_width);
        QFETCH(int, extra_height);
        Reg_Save_Section(Section, QStringLiteral("Width"), QStringLiteral("15"));
        Reg_Save_Section(Section, QStringLiteral("Height"), QStringLiteral("15"));
        frmMenu* menu = Open();
        const QSize smallest = menu->size();
        menu->resize(smallest + QSize(extra_width, extra_height));
        QCOMPARE(Layout_Fault(menu), QString());
    }

    void Geometry_Stored_Unless_Loading()
    {
        frmMenu* menu = Open();
        menu->move(Twips_To_Pixels(600), Twips_To_Pixels(150));
        menu->resize(Twips_To_Pixels(9900), Twips_To_Pixels(7200));
        QCOMPARE(Reg_Get_Section(Section, QStringLiteral("Width")), QStringLiteral("9900"));
        QCOMPARE(Reg_Get_Section(Section, QStringLiteral("Height")), QStringLiteral("7200"));
        QCOMPARE(Reg_Get_Section(Section, QStringLiteral("Left")), QStringLiteral("600"));
        QCOMPARE(Reg_Get_Section(Section, QStringLiteral("Top")), QStringLiteral("150"));
        QCOMPARE(Reg_Get_Section(Section, QStringLiteral("WindowState")), QStringLiteral("0"));

        Window_Loading = true;
        menu->resize(Twips_To_Pixels(8100), Twips_To_Pixels(6000));
        Window_Loading = false;
        QCOMPARE(Reg_Get_Section(Section, QStringLiteral("Width")), QStringLiteral("9900"));

        menu->showMinimized();
        QCOMPARE(Reg_Get_Section(Section, QStringLiteral("WindowState")), QStringLiteral("1"));
    }

    // The layout at the design size and at twice it: every control lies inside the client area
    // and none covers another.
    void Layout_Invariants_data()
    {
        QTest::addColumn<QSize>("twips");
        QTest::newRow("design size") << QSize(11100, 7695);
        QTest::newRow("twice the design size") << QSize(22200, 15390);
    }
    void Layout_Invariants()
    {
        QFETCH(QSize, twips);
        frmMenu* menu = Open();
        menu->resize(Twips_To_Pixels(twips.width()), Twips_To_Pixels(twips.height()));
        const QList<QWidget*> controls = {Label(menu, "lblDate"), Date(menu), Label(menu, "lblReal"), List(menu, "cboReal"),
                                          Button(menu, "cmdReadMenu"), List(menu, "cboMenu"), Label(menu, "lblBl"), Tree_Widget(menu, "trvBl"),
                                          Button(menu, "cmdAdd"), Button(menu, "cmdDel"), Label(menu, "lblMenu"), Tree_Widget(menu, "trvMenu"),
                                          Label(menu, "LblBuff"), Label(menu, "lblOut"), Box(menu, "txtOut")};
        const QRect client = menu->widget()->rect();
        for (QWidget* control : controls) {
            QCOMPARE(control->parentWidget(), menu->widget());
            QVERIFY2(client.contains(control->geometry()), qPrintable(control->objectName()));
            QVERIFY2(!control->geometry().isEmpty(), qPrintable(control->objectName()));
        }
        for (qsizetype i = 0; i < controls.size(); ++i)
            for (qsizetype j = i + 1; j < controls.size(); ++j)
                QVERIFY2(!controls[i]->geometry().intersects(controls[j]->geometry()),
                         qPrintable(controls[i]->objectName() + QStringLiteral(" and ") + controls[j]->objectName()));
        // The trees take the room the window gains, side by side.
        QCOMPARE(Tree_Widget(menu, "trvBl")->size(), Tree_Widget(menu, "trvMenu")->size());
        QVERIFY(Tree_Widget(menu, "trvBl")->width() > client.width() / 3);
    }

    void Tiny_Window_Skips_Sizes()
    {
        frmMenu* menu = Open();
        menu->resize(Twips_To_Pixels(11100), Twips_To_Pixels(7695));
        const QSize tree = Tree_Widget(menu, "trvBl")->size();
        // Too small for any tree: the sizes stay, the places are still set.
        menu->resize(Twips_To_Pixels(600), Twips_To_Pixels(900));
        QCOMPARE(menu->size(), QSize(Twips_To_Pixels(600), Twips_To_Pixels(900)));
        QCOMPARE(Tree_Widget(menu, "trvBl")->size(), tree);
        QCOMPARE(Tree_Widget(menu, "trvMenu")->size(), tree);
        QVERIFY(std::abs(T(Label(menu, "lblOut")) - (900 - H(Label(menu, "lblOut")) - 700)) <= Slack);
        QVERIFY(std::abs(T(Box(menu, "txtOut")) - (T(Label(menu, "lblOut")) - 20)) <= Slack);
        QVERIFY(std::abs(L(Button(menu, "cmdAdd")) - (L(Tree_Widget(menu, "trvBl")) + W(Tree_Widget(menu, "trvBl")) + 50)) <= Slack);

        // Wide enough again, the width rules come back on their own.
        menu->resize(Twips_To_Pixels(11100), Twips_To_Pixels(900));
        QCOMPARE(Tree_Widget(menu, "trvBl")->height(), tree.height());
        QVERIFY(std::abs(W(Tree_Widget(menu, "trvBl")) - (11100 - 2 * L(Tree_Widget(menu, "trvBl")) - W(Button(menu, "cmdAdd")) - 180) / 2) <= Slack);
    }
};

QTEST_MAIN(tstFrm_Menu_Fixtures)
#include "test_frm_menu_fixtures.moc"
