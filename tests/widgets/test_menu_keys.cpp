/*
 * Checks the functions that read tree keys such as "blu00020017": the three letters in front give
 * the kind and the groups of four digits after them the numbers. Also checks the cutting of a dish
 * name out of a node's text. Two data tables feed their tests row by row, while the numbers are
 * checked in place. Strings go in and plain values come out, so no application object is created.
 */
#include "widgets/menu_keys.h"

#include <QTest>

class tstMenu_Keys : public QObject
{
    Q_OBJECT

private slots:
    void Predicates_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("kind");
        QTest::newRow("root") << "mbl0001" << "mbl";
        QTest::newRow("base") << "bbl00010002" << "bbl";
        QTest::newRow("dish") << "blu00020017" << "blu";
        QTest::newRow("product") << "pro000200170003" << "pro";
        QTest::newRow("variant") << "mmn0003" << "mmn";
        QTest::newRow("group") << "smn00030002" << "smn";
        QTest::newRow("upper case is another kind") << "BLU00020017" << "";
        QTest::newRow("empty") << "" << "";
    }
    void Predicates()
    {
        QFETCH(QString, key);
        QFETCH(QString, kind);
        // Every row goes through all six predicates, so a key must be accepted by its own kind and
        // refused by the other five. An empty kind expects all six to refuse.
        QCOMPARE(isMBase(key), kind == "mbl");
        QCOMPARE(isBB(key), kind == "bbl");
        QCOMPARE(isBl(key), kind == "blu");
        QCOMPARE(isPro(key), kind == "pro");
        QCOMPARE(isMMenu(key), kind == "mmn");
        QCOMPARE(isSMenu(key), kind == "smn");
    }

    void Dish_Name_Of_Node_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::newRow("name and output") << "Борщ     [250]" << "Борщ";
        QTest::newRow("no separator") << "Борщ" << "Борщ";
        QTest::newRow("four spaces are not the separator") << "Борщ    [250]" << "Борщ    [250]";
        QTest::newRow("bracket inside the name") << "Салат [фирм.]     [150]" << "Салат [фирм.]";
        QTest::newRow("first separator") << "А     [1]     [2]" << "А";
    }
    void Dish_Name_Of_Node()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        // The leading :: reaches the free function; without it the name would mean this slot,
        // which takes no arguments.
        QCOMPARE(::Dish_Name_Of_Node(text), name);
    }

    // The same dish key names variant 2, slot 17 in the menu tree and base 2, dish 17 in
    // the browser: both read the numbers the same way.
    void Numbers()
    {
        QCOMPARE(FIndex(QStringLiteral("blu00020017")), 2);
        QCOMPARE(SIndex(QStringLiteral("blu00020017")), 17);
        QCOMPARE(FIndex(QStringLiteral("pro000200170003")), 2);
        // The second number is the last group of digits: here 3, not the 17 in the middle. A key
        // with one group, as "mmn0003", gives 3 for both.
        QCOMPARE(SIndex(QStringLiteral("pro000200170003")), 3);
        QCOMPARE(FIndex(QStringLiteral("mmn0003")), 3);
        QCOMPARE(SIndex(QStringLiteral("mmn0003")), 3);
    }
};

QTEST_APPLESS_MAIN(tstMenu_Keys)
#include "test_menu_keys.moc"
