// Dishes written in the recipe editor and imported from a file are added to a menu by the
// menu window's own code and costed as the figures worked out by hand say.

#include "recipe_test_bases.h"
#include "sheet_fixtures.h"
#include "support/recipe_window_parts.h"
#include "support/typing.h"

#include "controls/grid_adapter.h"
#include "controls/popup_menu.h"
#include "controls/tree_adapter.h"
#include "menu/menu_add.h"
#include "menu/menu_workspace.h"
#include "menu/recipe_browser.h"
#include "model/workspace.h"
#include "recipes/frm_recipes.h"
#include "recipes/recipe_edit_store.h"
#include "recipes/recipe_import.h"
#include "recipes/sheets/sheet_file.h"
#include "settings/settings_store.h"
#include "shell/mdi_main.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Recipe_Window;

namespace {

// Runs two dishes through the whole path from recipe to menu cost: a goulash keyed into the recipe
// window, and a mash read from a file. Both end in Add_Bludo_To_Menu, and the resulting slots are
// compared as text lines and as a summed cost. One set of bases, prices and menu serves the whole
// class, so the dishes added by the first test are still there in the second. Qt Test runs the
// slots in declaration order, and the second test counts on that.
const QString Table = QStringLiteral("bl01");

// Fixed two decimals turn the doubles into text, so 0.033 × 100 compares as "3.30" whatever its
// last binary digits.
QString Money(double v) { return QString::number(v, 'f', 2); }

// The lines of a slot as "code gross net cost", figures to the hundredth.
QStringList Slot(int slot)
{
    QStringList out;
    for (const auto& entry : *Menu_Dishes(slot)) {
        const auto p = entry->clsProds();
        out << QStringLiteral("%1 %2 %3 %4").arg(p->Kod.toString(), Money(p->Brutto), Money(p->Netto), Money(p->En));
    }
    return out;
}

double Cost(int slot)
{
    double sum = 0;
    for (const auto& entry : *Menu_Dishes(slot))
        sum += entry->clsProds()->En;
    return sum;
}

}

class tstRecipe_Menu : public QObject
{
    Q_OBJECT

    std::unique_ptr<clsTemp_Settings> m_Settings;
    std::unique_ptr<clsRecipe_Test_Bases> m_Bases;
    // Collects the messages the code would show; an empty Texts() is how the tests prove that a
    // step raised no complaint.
    std::unique_ptr<clsTest_Messages> m_Messages;
    QTemporaryDir m_Files;

private slots:
    void initTestCase()
    {
        QVERIFY(m_Files.isValid());
        m_Settings = std::make_unique<clsTemp_Settings>();
        // Must follow the temporary settings, which receive the value. The expected costs hold no
        // surcharge beyond the 10 % rows below: butter stays at 0.80 a gram.
        Reg_Save(15, QStringLiteral("GlobalNac"), QStringLiteral("0"));
        m_Messages = std::make_unique<clsTest_Messages>();
        m_Bases = std::make_unique<clsRecipe_Test_Bases>();
        auto& b = *m_Bases;
        b.Unit(3, 0.001);
        b.Sale_Point(1, QStringLiteral("Столовая"));
        // Prices per kilogram; the unit makes them prices per gram.
        b.Price_Row(20, 1, 30.0, QVariant(), 3);
        // Potatoes get their 10 % from this row of the sale point, since their price row has a
        // null markup: 30 × 0.001 × 1.10 = 0.033 a gram.
        b.Markup_Row(20, 1, 10.0);
        // Meat carries its 10 % in the price row itself: 500 × 0.001 × 1.10 = 0.55. Butter below
        // has neither kind of markup, so 800 gives 0.80.
        b.Price_Row(22, 1, 500.0, 10.0, 3);
        b.Price_Row(23, 1, 800.0, QVariant(), 3);
        b.Row(Prod_Base_File, Prod_Table, {"Код", "Имя", "Имя2", "l72", "Out"}, {20, "Картофель", "Картофель свежий", 0, 100.0});
        b.Row(Prod_Base_File, Prod_Table, {"Код", "Имя", "Имя2", "l72", "Out", "Список1", "Потери1"},
              {22, "Мясо", "Говядина", 0, 100.0, "зачистка", 75.0});
        b.Row(Prod_Base_File, Prod_Table, {"Код", "Имя", "Имя2", "l72", "Out"}, {23, "Масло", "Масло сливочное", 0, 100.0});
        b.Base(QStringLiteral("Вторые блюда"), Table);
        // Checked before connecting, so a row that failed to insert is reported here and not as a
        // wrong cost later.
        QVERIFY2(b.Rows_Valid(), qPrintable(b.Rows_Error()));
        b.Connect();
        Menu_Names = {QStringLiteral("Основное меню")};
        Create_Menu_Dishes();
        Reset_Menu_Workspace(Menu_Names);
    }

    void cleanupTestCase()
    {
        // The chooser is static and outlives the test that set it, so it is cleared before the
        // fixtures go, which are then released in reverse order of creation.
        clsRecipe_Lines::Set_Product_Chooser(nullptr);
        m_Bases.reset();
        m_Messages.reset();
        m_Settings.reset();
    }

    // Goulash 100/50 written in the window: meat 120 g gross, its net from the trimming
    // variant (75 %: 90 g); potatoes 100 g gross, 75 g net.
    void Written_In_The_Window()
    {
        mdiMain main;
        Register_Window(Main_Command::Recipes, [] { return new frmRecipes; });
        main.show();
        auto* w = qobject_cast<frmRecipes*>(main.Open_Window(Main_Command::Recipes));
        QVERIFY(w);
        // The order matters: the first line added takes the meat and the second the potatoes, and
        // the grid rows typed into below rely on it.
        QList<clsPicked_Product> picks{{22, "Мясо", "Говядина"}, {20, "Картофель", "Картофель свежий"}};
        clsRecipe_Lines::Set_Product_Chooser([&picks](QWidget*, const QPoint&) -> std::optional<clsPicked_Product> {
            return picks.isEmpty() ? std::nullopt : std::optional<clsPicked_Product>(picks.takeFirst());
        });
        clsTree_Adapter* tree = Browser(w)->Tree();
        tree->Select_Node(tree->Node_By_Key(QStringLiteral("bbl00010001")));
        Button(w, "cmdAddDish")->click();
        Box(w, "txtName")->setText(QStringLiteral("Гуляш"));
        Box(w, "txtOut")->setText(QStringLiteral("100/50"));
        Button(w, "cmdAddLine")->click();
        Button(w, "cmdAddLine")->click();
        // Typed into the cell, each key to the widget that has the focus.
        const auto type = [w](int row, int column, const QString& text) {
            // The keys go to whatever has the focus, so the cell has to be reached first. A failed
            // QVERIFY leaves only this lambda; the test is still marked as failed.
            QVERIFY(Go_To_Cell(Grid_Widget(w), row, column));
            QVERIFY(Type_Keys(text + QStringLiteral("⏎")));
        };
        type(1, clsRecipe_Lines::Col_Gross, QStringLiteral("120"));
        // The net mass of the meat is chosen from the menu, not typed: 75 % of 120 g is 90 g. The
        // gross mass must already be in the row.
        Lines_Grid(w)->Select_Cell(1, clsRecipe_Lines::Col_Net);
        QVERIFY(Lines_Part(w)->Prepare_Net_Menu());
        QVERIFY(Net_Menu(w)->Choose(1));
        type(2, clsRecipe_Lines::Col_Gross, QStringLiteral("100"));
        type(2, clsRecipe_Lines::Col_Net, QStringLiteral("75"));
        QVERIFY(Dish_Part(w)->Save());
        QCOMPARE(m_Messages->Texts(), QStringList());

        // As written: 0,55 руб/г of meat (500 + 10 %), 0,033 руб/г of potatoes (30 + 10 % of the
        // sale point); for 300 g every mass doubles.
        QVERIFY(Add_Bludo_To_Menu(QStringLiteral("Гуляш"), Table, 0, 1, 1));
        // With 0 as the yield the masses stay as written: 120 × 0.55 = 66.00 and 100 × 0.033 =
        // 3.30.
        QCOMPARE(Slot(1), (QStringList{"22 120.00 90.00 66.00", "20 100.00 75.00 3.30"}));
        QCOMPARE(Money(Cost(1)), QStringLiteral("69.30"));
        // The written yield "100/50" counts as 150 g, so 300 g gives a factor of 2.
        QVERIFY(Add_Bludo_To_Menu(QStringLiteral("Гуляш"), Table, 300, 1, 1));
        QCOMPARE(Slot(2), (QStringList{"22 240.00 180.00 132.00", "20 200.00 150.00 6.60"}));
        QCOMPARE(Money(Cost(2)), QStringLiteral("138.60"));
        // The second addition is the second dish of the variant; its header shows the requested
        // 300, not the recipe's "100/50".
        const auto header = Variant_Dishes(1)->colBludo()->Item(2)->clsProds();
        QCOMPARE(header->FullName, QStringLiteral("Гуляш"));
        QCOMPARE(header->out, QStringLiteral("300"));
        QCOMPARE(m_Messages->Texts(), QStringList());
    }

    // Mashed potatoes imported: potatoes found by code, butter by its name.
    void Imported_From_A_File()
    {
        const QString path = m_Files.filePath(QStringLiteral("пюре.csv"));
        // The second row leaves the dish columns empty and so continues the dish above it. The
        // potatoes have a code and no name, the butter a name and no code.
        QVERIFY(Write_Bytes(path, To_Windows_1251(QStringLiteral("Блюдо;Выход;Код блюда;Код продукта;Продукт;Брутто;Нетто\r\n"
                                                                 "Пюре картофельное;150;312;20;;160;120\r\n"
                                                                 ";;;;Масло сливочное;5;5\r\n"))));
        const Sheet_Table table = Read_Sheet_File(path);
        const Import_Plan plan = Plan_Import(table, Guess_Layout(table), Load_Products(), Dish_Names(Table));
        QCOMPARE(plan.Dishes.size(), 1);
        // Tested before storing, so a refused dish fails with the reason given by the plan.
        QVERIFY2(plan.Dishes[0].Will_Add(), qPrintable(plan.Dishes[0].Problem));
        Store_Dishes(Table, Dishes_To_Add(plan), Names_To_Replace(plan));

        // 320 g of potatoes at 0,033 руб/г and 10 g of butter at 0,80 руб/г for 300 g.
        QVERIFY(Add_Bludo_To_Menu(QStringLiteral("Пюре картофельное"), Table, 300, 1, 1));
        // The newest slot is the highest one, whatever number the earlier additions have reached.
        const int slot = Menu_Dishes.Upper();
        // The factor is 300 / 150 = 2: 320 × 0.033 = 10.56 and 10 × 0.80 = 8.00.
        QCOMPARE(Slot(slot), (QStringList{"20 320.00 240.00 10.56", "23 10.00 10.00 8.00"}));
        QCOMPARE(Money(Cost(slot)), QStringLiteral("18.56"));
        // Third in the variant because the two goulashes came first, so this test cannot run
        // alone. The value is the dish code from the file.
        QCOMPARE(Variant_Dishes(1)->colBludo()->Item(3)->clsProds()->ID_Price, QStringLiteral("312"));
        QCOMPARE(m_Messages->Texts(), QStringList());
    }
};

// Supplies the QApplication that the widgets need; the .moc include follows because the Q_OBJECT
// class is defined in a .cpp file.
QTEST_MAIN(tstRecipe_Menu)
#include "test_recipe_menu.moc"
