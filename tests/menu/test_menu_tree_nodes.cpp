/*
 * Checks how the menu held in the global workspace becomes a flat list of tree nodes, each with a
 * key, a parent key, a caption and an image number. Each test starts from three empty variants,
 * adds dish headers and cost lines through Put_Dish, builds the list and compares it as plain
 * strings. The order of nodes matters as much as their content: a variant is followed by its
 * groups, and a group by its dishes. The key of the last added dish is checked as well, since it
 * depends on slot numbers and not on the place in the list.
 */
#include "menu/menu_tree_nodes.h"

#include "menu/menu_workspace.h"
#include "model/workspace.h"
#include "support/test_support.h"

#include <QtTest>

namespace {

// A dish header in `variant` naming `slot`, whose lines come from `base` and cost `costs`.
void Put_Dish(int variant, int slot, const QString& name, const QString& base, const QList<double>& costs,
              double sv = 0, const QString& out = QStringLiteral("200"))
{
    // Grows the array but does not shrink it, so dishes may be put in any slot order: last_added
    // fills slot 2 before slot 1.
    if (Menu_Dishes.Upper() < slot)
        Menu_Dishes.Resize(slot);
    // The header goes to its variant while its lines go to the shared slot array.
    auto h = Variant_Dishes(variant)->colBludo()->Add()->clsProds();
    h->FullName = name;
    h->ShortName = name;
    // The slot number, kept as text, is the link from the header to its lines.
    h->ID = QString::number(slot);
    h->SV = sv;
    h->out = out;
    for (double en : costs) {
        auto line = Menu_Dishes(slot)->Add()->clsProds();
        // The group a dish falls into is taken from its lines, not from the header.
        line->ID = base;
        line->En = en;
    }
}

// The nodes as "key<parent|text|image".
QStringList Rows(const clsMenu_Tree& tree)
{
    QStringList out;
    // The list order is kept, so a node in the wrong place fails the comparison too.
    for (const auto& n : tree.Nodes)
        out << n.Key + u'<' + n.Parent_Key + u'|' + n.Text + u'|' + QString::number(n.Image);
    return out;
}

}

class tstMenu_Tree_Nodes : public QObject
{
    Q_OBJECT

private slots:
    // The expected captions carry prices with a decimal comma.
    void initTestCase() { Use_Russian_Locale(); }
    void init()
    {
        // The workspace is global. QtTest calls init before each test and each data row, so no
        // dish is left over from the one before.
        Reset_Menu_Workspace({QStringLiteral("Основное меню"), QStringLiteral("Диетическое меню"),
                              QStringLiteral("Банкетное меню")});
    }

    void empty_menu();
    void first_filling();
    void groups_and_dishes();
    void dish_text_data();
    void dish_text();
    void last_added();
    void after_removal();
};

void tstMenu_Tree_Nodes::empty_menu()
{
    const clsMenu_Tree tree = Menu_Tree_Nodes();
    // A variant key is "mmn" with the variant number in four digits; the parent key is empty at
    // the top level.
    QCOMPARE(Rows(tree), (QStringList{"mmn0001<|Основное меню|24", "mmn0002<|Диетическое меню|24",
                                      "mmn0003<|Банкетное меню|24"}));
    QCOMPARE(tree.Last_Added_Key, QString());
}

void tstMenu_Tree_Nodes::first_filling()
{
    Put_Dish(1, 1, QStringLiteral("Борщ"), QStringLiteral("Супы"), {1});
    // The first filling gives the variants alone, with image 0, even though variant 1 already has
    // a dish.
    QCOMPARE(Rows(Menu_Tree_First_Nodes()), (QStringList{"mmn0001<|Основное меню|0", "mmn0002<|Диетическое меню|0",
                                                         "mmn0003<|Банкетное меню|0"}));
}

void tstMenu_Tree_Nodes::groups_and_dishes()
{
    // Groups follow the first dish of each base; dishes keep the list order within a group.
    Put_Dish(1, 1, QStringLiteral("Салат"), QStringLiteral("Салаты"), {10});
    // A cost of 20 with a markup of 50 % gives 20 * 1.5 = 30,00 in the caption.
    Put_Dish(1, 2, QStringLiteral("Борщ"), QStringLiteral("Супы"), {20}, 50, QStringLiteral("250"));
    Put_Dish(3, 3, QStringLiteral("Компот"), QStringLiteral("Напитки"), {5});
    Put_Dish(1, 4, QStringLiteral("Винегрет"), QStringLiteral("Салаты"), {7.5});
    Put_Dish(1, 5, QStringLiteral("Щи"), QStringLiteral("Супы"), {1, 2});
    // A name that differs in case is another group.
    Put_Dish(1, 6, QStringLiteral("Уха"), QStringLiteral("супы"), {3});
    const clsMenu_Tree tree = Menu_Tree_Nodes();
    // A group key holds the variant and a group number that starts at 1 in each variant. A dish
    // key holds the variant and the slot, so slot 4 may stand before slot 2 when its group comes
    // first.
    QCOMPARE(Rows(tree), (QStringList{
                             "mmn0001<|Основное меню|24",
                             "smn00010001<mmn0001|Салаты|28",
                             "blu00010001<smn00010001|Салат [10,00] [200]|23",
                             "blu00010004<smn00010001|Винегрет [7,50] [200]|23",
                             "smn00010002<mmn0001|Супы|28",
                             "blu00010002<smn00010002|Борщ [30,00] [250]|23",
                             "blu00010005<smn00010002|Щи [3,00] [200]|23",
                             "smn00010003<mmn0001|супы|28",
                             "blu00010006<smn00010003|Уха [3,00] [200]|23",
                             "mmn0002<|Диетическое меню|24",
                             "mmn0003<|Банкетное меню|24",
                             "smn00030001<mmn0003|Напитки|28",
                             "blu00030003<smn00030001|Компот [5,00] [200]|23",
                         }));
    // Slot 6 is the highest one, so its dish is the last added, although the dish of variant 3
    // stands later in the list.
    QCOMPARE(tree.Last_Added_Key, QStringLiteral("blu00010006"));
}

void tstMenu_Tree_Nodes::dish_text_data()
{
    QTest::addColumn<QList<double>>("costs");
    QTest::addColumn<double>("sv");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("text");
    QTest::newRow("cost 20, markup 50") << QList<double>{20} << 50.0 << "250" << "Борщ [30,00] [250]";
    QTest::newRow("cost 0") << QList<double>{0} << 0.0 << "200" << "Борщ [0,00] [200]";
    // A markup on a zero cost leaves zero: 0 * 1.25 = 0.
    QTest::newRow("lines costing 0") << QList<double>{0, 0} << 25.0 << "200" << "Борщ [0,00] [200]";
    // The costs are summed before rounding: 1.234 + 1.0 = 2.234, shown as 2,23.
    QTest::newRow("rounded to two decimals") << QList<double>{1.234, 1.0} << 0.0 << "200" << "Борщ [2,23] [200]";
    // 0.125 has an exact binary form, so this is a true half; rounding to even would give 0,12.
    QTest::newRow("half rounds up") << QList<double>{0.125} << 0.0 << "200" << "Борщ [0,13] [200]";
    QTest::newRow("no group separator") << QList<double>{12345.5} << 0.0 << "200" << "Борщ [12345,50] [200]";
    // A negative markup is a discount: 20 * 0.9 = 18.
    QTest::newRow("negative markup") << QList<double>{20} << -10.0 << "200" << "Борщ [18,00] [200]";
    QTest::newRow("output as stored") << QList<double>{1} << 0.0 << "150/50" << "Борщ [1,00] [150/50]";
    // A value that rounds to zero must not keep its minus sign.
    QTest::newRow("tiny negative is zero") << QList<double>{-0.001} << 0.0 << "200" << "Борщ [0,00] [200]";
}

void tstMenu_Tree_Nodes::dish_text()
{
    QFETCH(QList<double>, costs);
    QFETCH(double, sv);
    QFETCH(QString, out);
    QFETCH(QString, text);
    Put_Dish(2, 1, QStringLiteral("Борщ"), QStringLiteral("Супы"), costs, sv, out);
    const clsMenu_Tree tree = Menu_Tree_Nodes();
    // Three variants, one group and one dish. The dish is in variant 2, so its group has index 2,
    // after two variants, and the dish itself has index 3.
    QCOMPARE(tree.Nodes.size(), std::size_t(5));
    QCOMPARE(tree.Nodes[2].Text, QStringLiteral("Супы"));
    QCOMPARE(tree.Nodes[2].Key, QStringLiteral("smn00020001"));
    QCOMPARE(tree.Nodes[3].Text, text);
}

void tstMenu_Tree_Nodes::last_added()
{
    // Slot 2 is filled first, yet it is the one remembered: the slot number decides, not the order
    // of the calls.
    Put_Dish(2, 2, QStringLiteral("Борщ"), QStringLiteral("Супы"), {1});
    Put_Dish(1, 1, QStringLiteral("Щи"), QStringLiteral("Супы"), {1});
    QCOMPARE(Menu_Tree_Nodes().Last_Added_Key, QStringLiteral("blu00020002"));
    // No dish in the last slot: nothing to remember.
    Menu_Dishes.Resize(3);
    QCOMPARE(Menu_Tree_Nodes().Last_Added_Key, QString());
}

void tstMenu_Tree_Nodes::after_removal()
{
    Put_Dish(1, 1, QStringLiteral("Салат"), QStringLiteral("Салаты"), {1});
    Put_Dish(1, 2, QStringLiteral("Борщ"), QStringLiteral("Супы"), {2});
    Put_Dish(2, 3, QStringLiteral("Компот"), QStringLiteral("Напитки"), {3});
    // The dishes of slots 2 and 3 move down to 1 and 2, which leaves slot 3 free for the dish
    // added next.
    QVERIFY(Remove_Dish_From_Menu(1, 1));
    // The only dish of a group gone, the group is gone; the next group takes the next number.
    Put_Dish(1, 3, QStringLiteral("Чай"), QStringLiteral("Напитки"), {4});
    const clsMenu_Tree tree = Menu_Tree_Nodes();
    // Dish keys follow the moved slots: the soup went from slot 2 to 1 and the drink of variant 2
    // from slot 3 to 2.
    QCOMPARE(Rows(tree), (QStringList{
                             "mmn0001<|Основное меню|24",
                             "smn00010001<mmn0001|Супы|28",
                             "blu00010001<smn00010001|Борщ [2,00] [200]|23",
                             "smn00010002<mmn0001|Напитки|28",
                             "blu00010003<smn00010002|Чай [4,00] [200]|23",
                             "mmn0002<|Диетическое меню|24",
                             "smn00020001<mmn0002|Напитки|28",
                             "blu00020002<smn00020001|Компот [3,00] [200]|23",
                             "mmn0003<|Банкетное меню|24",
                         }));
}

// The nodes are plain data, so the tests run without a GUI application.
QTEST_GUILESS_MAIN(tstMenu_Tree_Nodes)
#include "test_menu_tree_nodes.moc"
