// The menu window on small fixtures: missing sale points, its geometry and its layout rules.

#include "menu_test_bases.h"

#include "controls/date_picker.h"
#include "controls/popup_menu.h"
#include "controls/tree_adapter.h"
#include "controls/twips.h"
#include "controls/window_geometry.h"
#include "menu/frm_menu.h"
#include "menu/recipe_browser.h"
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

    void Add_First_Dish(frmMenu* menu)
    {
        clsTree_Adapter* browser = menu->Browser()->Tree();
        browser->Select_Node(browser->Node_By_Key(QStringLiteral("bbl00010001")));
        browser->Select_Node(browser->Node_By_Key(QStringLiteral("blu00010001")));
        menu->cmdAdd()->click();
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
        QCOMPARE(menu->cboReal()->count(), 0);
        // The window goes on opening after the message.
        QCOMPARE(menu->Browser()->Tree()->Node_Count(), 2);
        QCOMPARE(menu->Menu_Tree()->Node_Count(), 2);

        // A dish is still added, priced with the code -1 after the message.
        m_Messages.Clear();
        Add_First_Dish(menu);
        QCOMPARE(m_Messages.Texts(), QStringList{QStringLiteral("Ошибка, точка реализации отсутствует в списке")});
        QCOMPARE(Variant_Dishes(1)->colBludo()->Count(), 1);
        QCOMPARE(Menu_Dishes(1)->Item(1)->clsProds()->En, 20.0 * 100);

        // Saving it would store the menu under sale point -1: it is refused with the same
        // message, and nothing is stored.
        m_Messages.Clear();
        QVERIFY(menu->Popup()->Choose(frmMenu::Item_Save));
        QCOMPARE(m_Messages.Texts(), QStringList{QStringLiteral("Ошибка, точка реализации отсутствует в списке")});
        QCOMPARE(Read_Table(m_Bases->File_Path(Calc_Base_File), QStringLiteral("Menu")).size(), 0);
    }

    void Sale_Point_Of_The_List()
    {
        frmMenu* menu = Open();
        QCOMPARE(menu->cboReal()->itemText(0), QStringLiteral("Кафе \"Ромашка\""));
        QCOMPARE(frmMenu::ShowKodReal(1), 7);
        QCOMPARE(frmMenu::ShowKodReal(2), 9);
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
        QCOMPARE(menu->cboReal()->count(), 2);
        Add_First_Dish(menu);
        menu->dtpDate()->Set_Value(QDate(2031, 5, 6));
        QVERIFY(menu->Popup()->Choose(frmMenu::Item_Save));
        QCOMPARE(m_Messages.Texts(), (QStringList{QStringLiteral("В меню: Диетическое меню\nнет рецептур"),
                                                  QStringLiteral("В меню: Банкетное меню\nнет рецептур")}));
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
        QCOMPARE(menu->cboReal()->count(), 2);
        QCOMPARE(menu->Browser()->Tree()->Node_Count(), 2);
        QCOMPARE(menu->Menu_Tree()->Node_Count(), 2);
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
        QCOMPARE(menu->cboMenu()->count(), 0);
        QCOMPARE(menu->cboReal()->count(), 2);
        QCOMPARE(menu->Browser()->Tree()->Node_Count(), 2);
        QCOMPARE(menu->Menu_Tree()->Node_Count(), 2);
        QVERIFY(menu->isVisible());
    }

    // A seasonal product takes the retention of the menu's month, whatever the clock says.
    void Season_Of_The_Menu_Date()
    {
        frmMenu* menu = Open();
        menu->dtpDate()->Set_Value(QDate(QDate::currentDate().year() + 1, Next_Month(), 1));
        clsTree_Adapter* browser = menu->Browser()->Tree();
        browser->Select_Node(browser->Node_By_Key(QStringLiteral("bbl00010001")));
        browser->Select_Node(browser->Node_By_Key(QStringLiteral("blu00010002")));
        menu->cmdAdd()->click();
        QCOMPARE(m_Messages.Texts(), QStringList());
        const auto line = Menu_Dishes(1)->Item(1)->clsProds();
        QCOMPARE(line->FullName, QStringLiteral("Лук (полн.)"));
        QCOMPARE(line->Brutto, 40.0);
        QCOMPARE(line->En, 10.0 * 40);
    }

    void Stored_Geometry_data()
    {
        QTest::addColumn<QStringList>("stored");   // WindowState, Height, Width, Top, Left; empty: none
        QTest::addColumn<bool>("maximised");
        QTest::addColumn<QRect>("twips");          // left, top, width, height when not maximised
        QTest::newRow("nothing stored") << QStringList() << false << QRect(0, 0, 5655, 4755);
        QTest::newRow("normal") << QStringList{"0", "6000", "9000", "300", "450"} << false << QRect(450, 300, 9000, 6000);
        // Values between two pixels: a store while opening would write the rounded ones back.
        QTest::newRow("between pixels") << QStringList{"0", "6007", "9008", "301", "452"} << false
                                        << QRect(450, 300, 9015, 6000);
        QTest::newRow("minimised") << QStringList{"1", "6000", "9000", "300", "450"} << true << QRect();
        QTest::newRow("maximised") << QStringList{"2", "6000", "9000", "300", "450"} << true << QRect();
        QTest::newRow("unreadable width") << QStringList{"0", "6000", "много", "300", "450"} << false
                                          << QRect(450, 300, 5655, 6000);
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
        if (!maximised) {
            QCOMPARE(menu->pos(), QPoint(Twips_To_Pixels(twips.left()), Twips_To_Pixels(twips.top())));
            QCOMPARE(menu->size(), QSize(Twips_To_Pixels(twips.width()), Twips_To_Pixels(twips.height())));
            // Opening applies the stored geometry without storing it.
            QTest::qWait(50);
            for (qsizetype i = 0; i < stored.size(); ++i)
                QCOMPARE(Reg_Get_Section(Section, keys[i]), stored[i]);
        }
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
        const QList<QWidget*> controls = {menu->lblDate(), menu->dtpDate(), menu->lblReal(), menu->cboReal(),
                                          menu->cmdReadMenu(), menu->cboMenu(), menu->lblBl(), menu->trvBl(),
                                          menu->cmdAdd(), menu->cmdDel(), menu->lblMenu(), menu->trvMenu(),
                                          menu->LblBuff(), menu->lblOut(), menu->txtOut()};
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
        QCOMPARE(menu->trvBl()->size(), menu->trvMenu()->size());
        QVERIFY(menu->trvBl()->width() > client.width() / 3);
    }

    void Tiny_Window_Skips_Sizes()
    {
        frmMenu* menu = Open();
        menu->resize(Twips_To_Pixels(11100), Twips_To_Pixels(7695));
        const QSize tree = menu->trvBl()->size();
        // Too small for any tree: the sizes stay, the places are still set.
        menu->resize(Twips_To_Pixels(600), Twips_To_Pixels(900));
        QCOMPARE(menu->size(), QSize(Twips_To_Pixels(600), Twips_To_Pixels(900)));
        QCOMPARE(menu->trvBl()->size(), tree);
        QCOMPARE(menu->trvMenu()->size(), tree);
        QVERIFY(std::abs(T(menu->lblOut()) - (900 - H(menu->lblOut()) - 700)) <= Slack);
        QVERIFY(std::abs(T(menu->txtOut()) - (T(menu->lblOut()) - 20)) <= Slack);
        QVERIFY(std::abs(L(menu->cmdAdd()) - (L(menu->trvBl()) + W(menu->trvBl()) + 50)) <= Slack);

        // Wide enough again, the width rules come back on their own.
        menu->resize(Twips_To_Pixels(11100), Twips_To_Pixels(900));
        QCOMPARE(menu->trvBl()->height(), tree.height());
        QVERIFY(std::abs(W(menu->trvBl()) - (11100 - 2 * L(menu->trvBl()) - W(menu->cmdAdd()) - 180) / 2) <= Slack);
    }
};

QTEST_MAIN(tstFrm_Menu_Fixtures)
#include "test_frm_menu_fixtures.moc"
