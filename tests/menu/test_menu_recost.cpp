// Re-costing a menu at today's prices on small recipe and product bases whose prices change
// after the dishes were added.

#include "menu/menu_portions.h"
#include "menu/menu_recost.h"

#include "menu_test_bases.h"

#include "data/tables.h"
#include "data/transaction.h"
#include "menu/menu_add.h"
#include "menu/menu_tree_nodes.h"
#include "menu/menu_workspace.h"
#include "model/workspace.h"
#include "pricing/price_lookup.h"
#include "settings/settings_store.h"

#include <QtTest>

#include <cmath>

namespace {

const QString Soups = QStringLiteral("dt_soups");
const QString Soups_Name = QStringLiteral("Супы");
const QString Drinks = QStringLiteral("dt_drinks");
const QString Drinks_Name = QStringLiteral("Напитки");
constexpr long long Cafe = 7;

// The costs of a slot's lines.
QList<double> Costs(int slot)
{
    QList<double> costs;
    for (const auto& entry : *Menu_Dishes(slot))
        costs << entry->clsProds()->En;
    return costs;
}

bool Near(double a, double b) { return std::fabs(a - b) < 1e-9; }

void Run(const QString& statement, const QVariantList& params)
{
    clsTransaction trans(1);
    trans.Execute(statement, params);
    trans.Commit();
}

void Set_Price(long long code, const QVariant& price)
{
    Run(QStringLiteral("UPDATE ") + Quote_Ident(Price_Table_Name()) + QStringLiteral(" SET Price = ? WHERE KodProd = ? AND ID_Sel > 0"),
        {price, code});
}

}

class tstMenu_Recost : public QObject
{
    Q_OBJECT

    std::unique_ptr<clsTemp_Settings> m_Settings;
    std::unique_ptr<clsMenu_Test_Bases> m_Bases;
    std::unique_ptr<clsTest_Messages> m_Messages;

    // Prices at adding: potatoes 20, carrots 30 (both per gram), a 50 % rule for the cafe on
    // the potatoes, tea 100 per piece; onions seasonal (retention 50 % in March, 80 % else).
    void Make_Bases()
    {
        m_Bases = std::make_unique<clsMenu_Test_Bases>();
        auto& b = *m_Bases;
        b.Sale_Point(Cafe, QStringLiteral("Кафе"));
        b.Product(1, QStringLiteral("Картофель"));
        b.Product(2, QStringLiteral("Морковь"));
        QMap<int, QVariant> retention;
        for (int month = 1; month <= 12; ++month)
            retention[month] = month == 3 ? 50.0 : 80.0;
        b.Product(3, QStringLiteral("Лук"), true, retention);
        b.Product(4, QStringLiteral("Чай"));
        b.Price_Row(1, 1, 20.0);
        b.Markup_Row(1, Cafe, 50.0);
        b.Price_Row(2, 1, 30.0);
        b.Price_Row(3, 1, 10.0);
        b.Price_Row(4, 1, 100.0);
        b.Base(Soups_Name, Soups);
        b.Dish(Soups, QStringLiteral("Суп овощной"), QStringLiteral("200"), QStringLiteral("СВ-1"));
        b.Line(Soups, QStringLiteral("Суп овощной"), QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("80"),
               QStringLiteral("Картофель"));
        b.Line(Soups, QStringLiteral("Суп овощной"), QStringLiteral("2"), QStringLiteral("50"), QStringLiteral("40"),
               QStringLiteral("Морковь"));
        b.Dish(Soups, QStringLiteral("Суп луковый"), QStringLiteral("250"));
        b.Line(Soups, QStringLiteral("Суп луковый"), QStringLiteral("3"), QStringLiteral("60"), QStringLiteral("40"),
               QStringLiteral("Лук"));
        b.Base(Drinks_Name, Drinks);
        b.Dish(Drinks, QStringLiteral("Чай"), QStringLiteral("200"));
        b.Line(Drinks, QStringLiteral("Чай"), QStringLiteral("4"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("Чай"));
        QVERIFY2(b.Is_Valid(), qPrintable(b.Error()));
        b.Connect();
    }

    // Two variants: the vegetable soup at 100 with a markup of 10 and the tea in the first, the
    // onion soup in the second; added in February.
    void Compose()
    {
        Reset_Menu_Workspace({QStringLiteral("Основное меню"), QStringLiteral("Диетическое меню")});
        QVERIFY(Add_Bludo_To_Menu(QStringLiteral("Суп овощной"), Soups, 100, 1, Cafe, {{}, 2}));
        QVERIFY(Add_Bludo_To_Menu(QStringLiteral("Чай"), Drinks, 0, 1, Cafe, {{}, 2}));
        QVERIFY(Add_Bludo_To_Menu(QStringLiteral("Суп луковый"), Soups, 0, 2, Cafe, {{}, 2}));
        Variant_Dishes(1)->colBludo()->Item(1)->clsProds()->SV = 10;
        QCOMPARE(m_Messages->Texts(), QStringList());
    }

    std::shared_ptr<clsProds> Header(int variant, int n) { return Variant_Dishes(variant)->colBludo()->Item(n)->clsProds(); }

private slots:
    void init()
    {
        m_Settings = std::make_unique<clsTemp_Settings>();
        m_Messages = std::make_unique<clsTest_Messages>();
        Make_Bases();
        Compose();
    }
    void cleanup()
    {
        m_Bases.reset();
        m_Messages.reset();
        m_Settings.reset();
    }

    // New prices and markups reach every line; outputs, markups, slots and order stay.
    void Todays_Prices()
    {
        // Soup at 100 of 200: potatoes 50 g at 20 × 1.5 = 30 a gram, carrots 25 g at 30.
        QCOMPARE(Costs(1), (QList<double>{1500, 750}));
        Set_Price(1, 24.0);
        Set_Price(2, 28.0);
        Set_Price(4, 120.0);
        Reg_Save(Sections::Calc, QStringLiteral("GlobalNac"), QStringLiteral("10"));
        const clsRecost_Result result = Recost_Menu(Cafe, 2);
        // Potatoes 50 × 24 × 1.5 × 1.1, carrots 25 × 28 × 1.1; tea 1 × 120 × 1.1.
        QCOMPARE(Costs(1).size(), 2);
        QVERIFY(Near(Costs(1)[0], 1980) && Near(Costs(1)[1], 770));
        QVERIFY(Near(Costs(2)[0], 132));
        QCOMPARE(Header(1, 1)->out, QStringLiteral("100"));
        QCOMPARE(Header(1, 1)->SV, 10.0);
        QCOMPARE(Header(1, 1)->ID, QStringLiteral("1"));
        QCOMPARE(Header(1, 1)->ID_Price, QStringLiteral("СВ-1"));
        QCOMPARE(Header(1, 2)->FullName, QStringLiteral("Чай"));
        QCOMPARE(Header(2, 1)->ID, QStringLiteral("3"));
        QCOMPARE(Menu_Dishes(1)->Item(1)->clsProds()->Brutto, 50.0);
        QCOMPARE(Menu_Dishes(1)->Item(1)->clsProds()->ID, Soups_Name);

        // The onion soup changes too: the global markup it had none of at adding.
        QCOMPARE(result.Dishes, 3);
        QCOMPARE(result.Changed, 3);
        // Before: soup 2250 × 1.1, tea 100, onion soup net 40 g at February's 80 %: 50 g at 10.
        QVERIFY(Near(result.Old_Total, 2250 * 1.1 + 100 + 500));
        QVERIFY(Near(result.New_Total, 2750 * 1.1 + 132 + 550));
        QVERIFY(result.Not_Recosted.isEmpty());
        QVERIFY(result.No_Price.isEmpty());
        QCOMPARE(m_Messages->Texts(), QStringList());
    }

    // The portions stay with their dishes, and the totals follow the new costs: the soup 2750
    // with 10 % sells at 3025, the tea 132 at 132.
    void Portions_Kept_And_Totalled()
    {
        Header(1, 1)->Portions = 120;
        Header(1, 2)->Portions = 80;
        Set_Price(1, 24.0);
        Set_Price(2, 28.0);
        Set_Price(4, 120.0);
        Reg_Save(Sections::Calc, QStringLiteral("GlobalNac"), QStringLiteral("10"));
        Recost_Menu(Cafe, 2);
        QCOMPARE(Header(1, 1)->Portions, 120);
        QCOMPARE(Header(1, 2)->Portions, 80);
        QCOMPARE(Header(2, 1)->Portions, 0);
        const auto kopeck = [](double a, double b) { return std::fabs(a - b) < 0.005; };
        const clsPortion_Totals variant = Variant_Portion_Totals(1);
        QCOMPARE(variant.Portions, 200LL);
        QVERIFY(kopeck(variant.Cost, 120 * 2750.0 + 80 * 132.0));
        QVERIFY(kopeck(variant.Sales, 120 * 3025.0 + 80 * 132.0));
        QCOMPARE(Portion_Totals_Text(QStringLiteral("Основное меню"), variant),
                 QStringLiteral("Основное меню: порций 200, себестоимость 340560,00, продажа 373560,00"));
        // The onion soup without portions adds nothing to the day.
        const clsPortion_Totals day = Day_Portion_Totals();
        QCOMPARE(day.Portions, 200LL);
        QVERIFY(kopeck(day.Sales, variant.Sales));
    }

    // What re-costing gives is what adding the same dish gives now.
    void As_Adding_Now()
    {
        Set_Price(2, 31.5);
        Recost_Menu(Cafe, 2);
        const QList<double> recosted = Costs(1);
        QVERIFY(Add_Bludo_To_Menu(QStringLiteral("Суп овощной"), Soups, 100, 2, Cafe, {{}, 2}));
        QCOMPARE(Costs(Menu_Dishes.Upper()), recosted);
    }

    // Seasonal products take the month of the menu's date.
    void Month_Of_The_Menu()
    {
        // Added in February: net 40 g at 80 %, gross 50 g.
        QCOMPARE(Menu_Dishes(3)->Item(1)->clsProds()->Brutto, 50.0);
        Recost_Menu(Cafe, 3);
        // In March retention 50 %: gross 80 g at 10.
        const auto onion = Menu_Dishes(3)->Item(1)->clsProds();
        QCOMPARE(onion->Brutto, 80.0);
        QCOMPARE(onion->En, 800.0);
        Recost_Menu(Cafe, 4);
        QCOMPARE(onion->Brutto, 80.0);   // the March line, replaced
        QCOMPARE(Menu_Dishes(3)->Item(1)->clsProds()->Brutto, 50.0);
    }

    // A dish whose recipe is gone keeps its lines and is named; one whose product lost its price
    // is re-costed with that line at no cost, marked, and named.
    void Gone_And_Without_Price()
    {
        const QList<double> tea = Costs(2);
        {
            clsTransaction trans(3);
            trans.Execute(QStringLiteral("DELETE FROM ") + Quote_Ident(Drinks) + QStringLiteral(" WHERE l1 = ?"),
                          {QStringLiteral("Чай")});
            trans.Commit();
        }
        Run(QStringLiteral("DELETE FROM ") + Quote_Ident(Price_Table_Name()) + QStringLiteral(" WHERE KodProd = 2"), {});
        const clsRecost_Result result = Recost_Menu(Cafe, 2);
        QCOMPARE(result.Not_Recosted, QStringList{QStringLiteral("Чай (Напитки)")});
        QCOMPARE(result.No_Price, QStringList{QStringLiteral("Суп овощной: Морковь (полн.)")});
        QCOMPARE(result.Dishes, 2);
        QCOMPARE(Costs(2), tea);
        QCOMPARE(Costs(1), (QList<double>{1500, 0}));
        QVERIFY(Menu_Dishes(1)->Item(2)->clsProds()->No_Price);
        QVERIFY(!Header(1, 2)->Old_Price);
        QCOMPARE(m_Messages->Texts(), QStringList());
    }

    // The tree shows the old price beside the new one until the save forgets it; a second
    // re-costing keeps the first old price.
    void Old_And_New_In_The_Tree()
    {
        Set_Price(4, 123.0);
        Recost_Menu(Cafe, 2);
        Set_Price(4, 130.0);
        Recost_Menu(Cafe, 2);
        QStringList texts;
        for (const clsMenu_Tree_Node& node : Menu_Tree_Nodes().Nodes)
            if (node.Key.startsWith(u"blu"))
                texts << node.Text;
        // The soup keeps its price: no arrow.
        QCOMPARE(texts, (QStringList{QStringLiteral("Суп овощной [2475,00] [100]"), QStringLiteral("Чай [100,00 → 130,00] [200]"),
                                     QStringLiteral("Суп луковый [500,00] [250]")}));
        QVERIFY(Forget_Old_Prices());
        QCOMPARE(Menu_Tree_Nodes().Nodes[4].Text, QStringLiteral("Чай [130,00] [200]"));
        QVERIFY(!Forget_Old_Prices());
    }

    // A recipe table gone from the recipe bases, or a base gone from the table of bases.
    void Base_Gone()
    {
        clsTransaction trans(3);
        trans.Execute(QStringLiteral("DELETE FROM ") + Quote_Ident(Bl_Bases_Table_Name()) + QStringLiteral(" WHERE BD_Table = ?"),
                      {Drinks});
        trans.Execute(QStringLiteral("DROP TABLE ") + Quote_Ident(Soups));
        trans.Commit();
        const QStringList before = Workspace_Snapshot();
        const clsRecost_Result result = Recost_Menu(Cafe, 2);
        QCOMPARE(result.Dishes, 0);
        QCOMPARE(result.Not_Recosted, (QStringList{QStringLiteral("Суп овощной (Супы)"), QStringLiteral("Чай (Напитки)"),
                                                   QStringLiteral("Суп луковый (Супы)")}));
        QCOMPARE(Workspace_Snapshot(), before);
        QCOMPARE(m_Messages->Texts(), QStringList());
    }
};

QTEST_GUILESS_MAIN(tstMenu_Recost)
#include "test_menu_recost.moc"
