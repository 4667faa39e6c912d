/*
 * Checks the life of the global menu workspace: setting it up anew, removing a dish and refusing a
 * removal. Variants hold dish headers, and a shared array of slots holds the lines, with the
 * header's ID naming its slot. A removal must therefore close the gap in the slots and renumber
 * the headers of all variants together. The tests print both sides as text through Layout, so a
 * header that no longer points at its own lines shows at once.
 */
#include "menu/menu_workspace.h"

#include "menu_test_bases.h"

#include "model/workspace.h"

#include <QtTest>

namespace {

// A dish header in `variant` naming `slot`, with one line that names the dish.
void Put_Dish(int variant, int slot, const QString& name)
{
    // An existing larger array is left as it is, so earlier slots keep their lines.
    if (Menu_Dishes.Upper() < slot)
        Menu_Dishes.Resize(slot);
    auto h = Variant_Dishes(variant)->colBludo()->Add()->clsProds();
    h->FullName = name;
    h->ID = QString::number(slot);
    auto line = Menu_Dishes(slot)->Add()->clsProds();
    // The line repeats the dish name, which lets Layout show whether the lines moved together with
    // their header.
    line->NameND = name;
    line->En = slot;
}

// Each variant's dishes as "name:slot", and each slot's line as "slot=name".
QStringList Layout()
{
    // Variants come first, then slots. After init this gives "v1[А:1 В:3]", "v2[Б:2 Г:4]", "1=А"
    // and so on.
    QStringList out;
    for (int j = 1; j <= Variant_Dishes.Upper(); ++j) {
        QStringList dishes;
        // Has is asked before the element is read, so an empty one prints as an empty list.
        if (Variant_Dishes.Has(j))
            for (const auto& e : *Variant_Dishes(j)->colBludo())
                dishes << e->clsProds()->FullName + u':' + e->clsProds()->ID;
        out << QStringLiteral("v%1[%2]").arg(j).arg(dishes.join(u' '));
    }
    for (int s = 1; s <= Menu_Dishes.Upper(); ++s) {
        QStringList lines;
        // An empty slot prints as "1=", which remove_only_dish relies on.
        if (Menu_Dishes.Has(s))
            for (const auto& e : *Menu_Dishes(s))
                lines << e->clsProds()->NameND;
        out << QStringLiteral("%1=%2").arg(s).arg(lines.join(u' '));
    }
    return out;
}

}

class tstMenu_Workspace : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        Reset_Menu_Workspace({QStringLiteral("Основное меню"), QStringLiteral("Диетическое меню")});
        // The slots alternate between the two variants, so removing a low slot has to renumber
        // headers in both.
        Put_Dish(1, 1, QStringLiteral("А"));
        Put_Dish(2, 2, QStringLiteral("Б"));
        Put_Dish(1, 3, QStringLiteral("В"));
        Put_Dish(2, 4, QStringLiteral("Г"));
        // One recorder serves the whole test object, so messages of the previous test are dropped
        // here.
        m_Messages.Clear();
    }

    void reset();
    void removal_data();
    void removal();
    void removal_refused_data();
    void removal_refused();
    void remove_only_dish();

private:
    clsTest_Messages m_Messages;
};

void tstMenu_Workspace::reset()
{
    // Changes a line first, so that the reset has altered data to replace.
    Menu_Dishes(2)->Item(1)->clsProds()->En = 5;
    Reset_Menu_Workspace({QStringLiteral("Первое"), QStringLiteral("Второе"), QStringLiteral("Третье")});
    QCOMPARE(Menu_Variants.size(), std::size_t(3));
    // Menu_Variants counts from 0 while Variant_Dishes counts from 1: index 2 here is the variant
    // numbered "3".
    QCOMPARE(Menu_Variants[2].Name, QStringLiteral("Третье"));
    QCOMPARE(Menu_Variants[2].Number, QStringLiteral("3"));
    QCOMPARE(Menu_Variants[0].Number, QStringLiteral("1"));
    QCOMPARE(Variant_Dishes.Upper(), 3);
    for (int j = 1; j <= 3; ++j)
        QCOMPARE(Variant_Dishes(j)->colBludo()->Count(), 0);
    // Without dishes the slot array keeps an upper bound of 1, with nothing in that slot.
    QCOMPARE(Menu_Dishes.Upper(), 1);
    QVERIFY(!Menu_Dishes.Has(1));

    // An empty list of names is valid: no variants remain, but the slot array still has its bound
    // of 1.
    Reset_Menu_Workspace({});
    QVERIFY(Menu_Variants.empty());
    QCOMPARE(Variant_Dishes.Upper(), 0);
    QCOMPARE(Menu_Dishes.Upper(), 1);
}

void tstMenu_Workspace::removal_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("variant");
    QTest::addColumn<QStringList>("layout");
    // The key ends in the variant and the slot, four digits each. Nothing lies above slot 4, so no
    // other header changes.
    QTest::newRow("the last slot") << "blu00020004" << 2
                                   << QStringList{"v1[А:1 В:3]", "v2[Б:2]", "1=А", "2=Б", "3=В"};
    // Without slot 2, В goes from 3 to 2 in variant 1 and Г from 4 to 3 in variant 2; their lines
    // move along.
    QTest::newRow("a middle slot: those above move down in every variant")
        << "blu00020002" << 2 << QStringList{"v1[А:1 В:2]", "v2[Г:3]", "1=А", "2=В", "3=Г"};
    QTest::newRow("slot 1") << "blu00010001" << 1 << QStringList{"v1[В:2]", "v2[Б:1 Г:3]", "1=Б", "2=В", "3=Г"};
}

void tstMenu_Workspace::removal()
{
    QFETCH(QString, key);
    QFETCH(int, variant);
    QFETCH(QStringList, layout);
    QVERIFY(Remove_Dish_Command(key, variant));
    QCOMPARE(Layout(), layout);
    // A successful removal shows no message.
    QCOMPARE(m_Messages.Texts(), QStringList());
}

void tstMenu_Workspace::removal_refused_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("variant");
    QTest::addColumn<QString>("text");
    const QString not_dish = QStringLiteral("Удалить можно только блюдо");
    const QString not_found = QStringLiteral("Не удалось идентифицировать рецептуру");
    QTest::newRow("nothing selected") << "" << 1 << not_dish;
    QTest::newRow("a variant node") << "mmn0001" << 1 << not_dish;
    QTest::newRow("a group node") << "smn00010001" << 1 << not_dish;
    // Slot 2 exists but is named by a header of variant 2, so a search in variant 1 must fail.
    QTest::newRow("slot of another variant") << "blu00010002" << 1 << not_found;
    // The variant comes as a separate argument; 0 is refused even though the key itself names
    // variant 1.
    QTest::newRow("variant not found by name") << "blu00010001" << 0 << not_found;
    QTest::newRow("variant out of range") << "blu00030001" << 3 << not_found;
    QTest::newRow("slot nobody names") << "blu00010009" << 1 << not_found;
}

void tstMenu_Workspace::removal_refused()
{
    QFETCH(QString, key);
    QFETCH(int, variant);
    QFETCH(QString, text);
    // Taken before the call to prove that a refusal changes nothing, not even in part.
    const QStringList before = Workspace_Snapshot();
    QVERIFY(!Remove_Dish_Command(key, variant));
    QCOMPARE(m_Messages.Boxes.size(), 1);
    QCOMPARE(m_Messages.Boxes[0].Text, text);
    QCOMPARE(m_Messages.Boxes[0].Icon, Msg_Icon::Critical);
    QCOMPARE(m_Messages.Boxes[0].Title, QStringLiteral("Меню"));
    QCOMPARE(m_Messages.Boxes[0].Buttons, Msg_Buttons::OK);
    QCOMPARE(Workspace_Snapshot(), before);
}

void tstMenu_Workspace::remove_only_dish()
{
    // Drops the four dishes of init, leaving room for a single one.
    Reset_Menu_Workspace({QStringLiteral("Основное меню")});
    Put_Dish(1, 1, QStringLiteral("А"));
    QVERIFY(Remove_Dish_From_Menu(1, 1));
    // Removing the last dish leads back to the state after a reset: one slot, and it is empty.
    QCOMPARE(Layout(), (QStringList{"v1[]", "1="}));
    QCOMPARE(Menu_Dishes.Upper(), 1);
    QVERIFY(!Menu_Dishes.Has(1));
}

QTEST_GUILESS_MAIN(tstMenu_Workspace)
#include "test_menu_workspace.moc"
