/*
 * Drives clsRecipe_Browser in a shown window against base files that init writes anew for each
 * test. The tree fills in steps: Prepare_Tree_Bl adds the root and the bases, selecting a base
 * loads its dishes, and selecting a dish loads its products, so a test must select its way down
 * before it can use a deeper key. Keys are a prefix and four-digit positions counted from 1.
 * Further tests type into the tree to check the search text, the arrow keys and the focus moving
 * between the tree and the output box.
 */
#include "menu/recipe_browser.h"

#include "controls/image_lists.h"
#include "data/connection_layer.h"
#include "data/tables.h"
#include "model/shared_values.h"
#include "support/test_bases.h"
#include "support/test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

struct Recipe_Row
{
    // l1 is the dish name and links product rows to their dish; l15 is the kind of row. A dish row
    // holds its output in l2, a product row its mass as text in l18 and its own name in l21.
    QString l1, l2, l15, l18, l21;
};

// Base 1: dishes in an unsorted order, two of one name, names that mean something to a pattern.
const QList<Recipe_Row> Base_1_Rows = {
    {"Каша манная", "200", "bld", "", ""},
    {"Каша манная", "", "pro", "25.5", "Крупа манная"},
    {"Каша манная", "", "pro", "150,25", "Молоко"},
    {"Борщ", "250", "xbldx", "", ""},
    {"Борщ", "", "pro", "50", "Свёкла"},
    {"Борщ", "", "apro", "10", "Не продукт"},
    {"Борщ", "", "pro1", "40.125", "Картофель"},
    {"Компот", "200", "bld", "", ""},
    {"Компот", "180", "bld", "", ""},
    {"Компот", "", "pro", "20", "Сухофрукты"},
    {"Каша гречневая", "150/50", "bld", "", ""},
    {"Сок 50%_*?[", "200", "bld", "", ""},
    {"Сок 50%_*?[", "", "pro", "200", "Сок 'яблочный' \"свежий\""},
    {"Сок 50xx*?[", "200", "bld", "", ""},
    {"Сок 50xx*?[", "", "pro", "1", "Чужой продукт"},
    {"Сок 50", "", "pro", "2", "Ещё чужой продукт"},
};

// The mass stored as 25.5, with a point, is shown in the Russian locale with a comma and three
// decimals.
const QString Russian_Mass_1 = QStringLiteral("25,500");

class tstRecipe_Browser : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<clsTest_Bases> m_Bases;
    std::unique_ptr<QWidget> m_Window;
    // The widgets are children of m_Window, which deletes them, so these pointers must not be used
    // between cleanup and the next init.
    QTreeWidget* m_trvBl = nullptr;
    QLabel* m_LblBuff = nullptr;
    QLineEdit* m_txtOut = nullptr;
    clsRecipe_Browser* m_Browser = nullptr;

    // With create false the rows are appended to an existing table, which lets a test change a
    // base while the browser is open. Insert reports failure with a negative number, and a failure
    // returns before Commit. The rows are written in the order given, on which the order of
    // products and of equally named dishes depends.
    static bool Write_Rows(const QString& path, const QString& table, const QList<Recipe_Row>& rows, bool create)
    {
        clsBase_Writer writer;
        if (!writer.Open(path) || (create && !writer.Create_Dish_Table(table)))
            return false;
        for (const Recipe_Row& r : rows)
            if (writer.Insert(table, {"l1", "l2", "l15", "l18", "l21"}, {r.l1, r.l2, r.l15, r.l18, r.l21}) < 0)
                return false;
        return writer.Commit();
    }

    QString Bl_Path() const { return m_Bases->File_Path(Bl_List_File_Name()); }

    // Adds a line to the list of bases without checking that the table exists; the missing-table
    // test depends on that. The four lines from init take positions 1 to 4, so a base added by a
    // test before Prepare_Tree_Bl is bbl00010005.
    bool Add_Base(const QString& name, const QString& table)
    {
        clsBase_Writer writer;
        return writer.Open(Bl_Path()) && writer.Insert(Bl_Bases_Table_Name(), {"BD_Name", "BD_Table"}, {name, table}) >= 0
               && writer.Commit();
    }

    clsTree_Adapter* Tree() const { return m_Browser->Tree(); }
    QTreeWidgetItem* Node(const QString& key) const { return Tree()->Node_By_Key(key); }
    QString Selected_Key() const { return clsTree_Adapter::Node_Key(Tree()->Selected_Node()); }
    // Selecting a node makes the browser load its children, so parents have to be selected first:
    // bbl00010001 before blu00010003, and that before its products.
    void Select(const QString& key) { Tree()->Select_Node(Node(key)); }

    static void Type(QWidget* widget, const QString& text)
    {
        // The text travels in the event with an unknown key code, because QTest::keyClicks narrows
        // characters to Latin-1 and would lose the Cyrillic letters.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    QStringList Child_Texts(const QString& key) const
    {
        QStringList texts;
        QTreeWidgetItem* node = Node(key);
        // The adapter counts children from 1, unlike QTreeWidgetItem::child, which counts from 0.
        for (int n = 1; n <= Tree()->Child_Count(node); ++n)
            texts << clsTree_Adapter::Node_Text(Tree()->Child(node, n));
        return texts;
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    }

    void init()
    {
        Set_Default_Base_Names();
        m_Bases = std::make_unique<clsTest_Bases>();
        QVERIFY2(m_Bases->Is_Valid(), qPrintable(m_Bases->Error()));
        Bases_Dir = m_Bases->Root();
        Data_Subdir = QStringLiteral("DB");
        QVERIFY(Write_Rows(Bl_Path(), "bl1", Base_1_Rows, true));
        // A product row with no dish row, for the base that must show no dishes.
        QVERIFY(Write_Rows(Bl_Path(), "bl2", {{"Чай", "", "pro", "1", "Чай чёрный"}}, true));
        QVERIFY(Write_Rows(Bl_Path(), "bl4", {{"Морс", "200", "bld", "", ""}, {"Кисель", "200", "bld", "", ""}}, true));
        QVERIFY(Add_Base("Сборник рецептур", "bl1"));
        QVERIFY(Add_Base("Детское питание", "bl2"));
        QVERIFY(Add_Base("Пропавшая база", "no_such_table"));
        // The list spells the table BL4 while it was created as bl4; its dishes still have to
        // load.
        QVERIFY(Add_Base("Напитки", "BL4"));
        Init_Base_List();
        Connect_Base(Calc_Base_File_Name(), Nakl_Table_Name());
        Connect_Base(Prod_Base_File_Name(), Prod_Table_Name());
        Connect_Base(Bl_List_File_Name(), Bl_Bases_Table_Name());

        m_Window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(m_Window.get());
        m_trvBl = new QTreeWidget(m_Window.get());
        m_LblBuff = new QLabel(m_Window.get());
        m_txtOut = new QLineEdit(m_Window.get());
        layout->addWidget(m_trvBl);
        layout->addWidget(m_LblBuff);
        layout->addWidget(m_txtOut);
        m_Browser = new clsRecipe_Browser(m_trvBl, m_LblBuff);
        m_Browser->Set_Output_Box(m_txtOut);
        m_Window->show();
        m_Window->activateWindow();
        // The key tests check hasFocus, which needs an active window.
        QVERIFY(QTest::qWaitForWindowActive(m_Window.get()));
    }

    void cleanup()
    {
        // The window goes before the connections and the base files, so no widget is left that
        // could still ask for data.
        m_Window.reset();
        Init_Base_List();
        m_Bases.reset();
    }

    void Opening_Shows_Root_And_Bases_Only()
    {
        clsTest_Messages boxes;
        m_Browser->Prepare_Tree_Bl();
        QCOMPARE(Tree()->Node_Count(), 5);
        QTreeWidgetItem* root = Node("mbl0001");
        QVERIFY(root);
        QCOMPARE(clsTree_Adapter::Node_Text(root), QStringLiteral("Основная база Колмирт"));
        QCOMPARE(clsTree_Adapter::Node_Image(root), Tree_Image::Recipe_Root);
        QCOMPARE(Child_Texts("mbl0001"),
                 QStringList({"Сборник рецептур", "Детское питание", "Пропавшая база", "Напитки"}));
        for (int i = 1; i <= 4; ++i) {
            QTreeWidgetItem* base = Tree()->Child(root, i);
            QCOMPARE(clsTree_Adapter::Node_Key(base), QStringLiteral("bbl0001000%1").arg(i));
            QCOMPARE(clsTree_Adapter::Node_Image(base), Tree_Image::Recipe_Base);
            QCOMPARE(base->childCount(), 0);
        }
        QCOMPARE(Tree()->Selected_Node(), root);
        QVERIFY(root->isExpanded());
        // The missing table of base 3 is not touched until that base is selected.
        QVERIFY(boxes.Boxes.isEmpty());
    }

    void No_Bases_Leaves_Root_Unselected()
    {
        // The lines must go before Prepare_Tree_Bl reads them. With nothing below it the root is
        // left unselected, while an ordinary opening selects it.
        Execute_Sql_On_Bl("DELETE FROM " + Quote_Ident(Bl_Bases_Table_Name()));
        m_Browser->Prepare_Tree_Bl();
        QCOMPARE(Tree()->Node_Count(), 1);
        QVERIFY(!Tree()->Selected_Node());
    }

    void Dishes_Load_On_First_Selection_Only()
    {
        m_Browser->Prepare_Tree_Bl();
        Select("bbl00010001");
        // Dishes are sorted by name, and the two called Компот keep their stored order, 200 before
        // 180. Борщ is listed though its kind is xbldx, as bld may stand inside a longer kind. Сок
        // 50 has a product row but no dish row, so it is not listed.
        QCOMPARE(Child_Texts("bbl00010001"),
                 QStringList({"Борщ     [250]", "Каша гречневая     [150/50]", "Каша манная     [200]", "Компот     [200]",
                              "Компот     [180]", "Сок 50%_*?[     [200]", "Сок 50xx*?[     [200]"}));
        QCOMPARE(clsTree_Adapter::Node_Key(Node("bbl00010001")->child(1)), QStringLiteral("blu00010002"));
        QCOMPARE(clsTree_Adapter::Node_Image(Node("blu00010002")), Tree_Image::Dish);
        QVERIFY(!Node("bbl00010001")->isExpanded());
        QCOMPARE(Node("blu00010001")->childCount(), 0);

        // A dish stored after the first selection does not appear on the next one.
        QVERIFY(Write_Rows(Bl_Path(), "bl1", {{"Азу", "300", "bld", "", ""}}, false));
        // The selection has to leave the base and come back, since selecting the current node
        // again would change nothing.
        Select("mbl0001");
        Select("bbl00010001");
        QCOMPARE(Node("bbl00010001")->childCount(), 7);
        // A base not selected yet reads the table as it is now.
        QVERIFY(Write_Rows(Bl_Path(), "bl4", {{"вода", "200", "bld", "", ""}}, false));
        Select("bbl00010004");
        // вода comes first although its small letter has a higher code than the capitals К and М:
        // sorting ignores case.
        QCOMPARE(Child_Texts("bbl00010004"), QStringList({"вода     [200]", "Кисель     [200]", "Морс     [200]"}));
    }

    void Products_Load_On_First_Selection()
    {
        m_Browser->Prepare_Tree_Bl();
        Select("bbl00010001");
        Select("blu00010003");
        // The position in a dish key is the sorted one, so 0003 is Каша манная. Both spellings of
        // the decimal separator, 25.5 and 150,25, are read.
        QCOMPARE(Child_Texts("blu00010003"),
                 QStringList({"Крупа манная     [" + Russian_Mass_1 + "]", "Молоко     [150,250]"}));
        QCOMPARE(clsTree_Adapter::Node_Key(Node("blu00010003")->child(1)), QStringLiteral("pro000100030002"));
        QCOMPARE(clsTree_Adapter::Node_Image(Node("pro000100030002")), Tree_Image::Product);
        QVERIFY(!Node("blu00010003")->isExpanded());

        Select("blu00010001");
        // Products stay in stored order, so Свёкла precedes Картофель. The kind must begin with
        // pro: pro1 is taken, apro is not.
        QCOMPARE(Child_Texts("blu00010001"), QStringList({"Свёкла     [50,000]", "Картофель     [40,125]"}));

        // Product rows of a product do not exist; selecting one adds nothing.
        Select("pro000100010001");
        QCOMPARE(Node("pro000100010001")->childCount(), 0);
        // A dish without product rows gets none, without a message.
        clsTest_Messages boxes;
        Select("blu00010002");
        QCOMPARE(Node("blu00010002")->childCount(), 0);
        QVERIFY(boxes.Boxes.isEmpty());
    }

    // Row kinds in any letter case, and names equal but for their case, listed as stored: the
    // dish stored first comes first whatever its letters, and a dish's products keep their
    // stored order across kinds written differently.
    void Kinds_And_Names_In_Any_Letter_Case()
    {
        QVERIFY(Write_Rows(Bl_Path(), "bl5",
                           {{"суп", "300", "BLD", "", ""},
                            {"Суп", "250", "bld", "", ""},
                            {"суп", "", "PRO", "1", "Вода"},
                            {"Суп", "", "pro", "2", "Соль"},
                            {"суп", "", "Prod", "3", "Лук"},
                            {"суп", "", "bpro", "4", "Не продукт"},
                            {"Чай", "200", "XBldX", "", ""},
                            {"Щи", "200", "bl d", "", ""},
                            {"Уха", "200", QString(), "", ""}},
                           true));
        QVERIFY(Add_Base("Супы", "bl5"));
        m_Browser->Prepare_Tree_Bl();
        Select("bbl00010005");
        // The kind XBldX counts as a dish; bl d and a missing kind do not. суп and Суп tie in the
        // sort, so the stored order decides.
        QCOMPARE(Child_Texts("bbl00010005"), QStringList({"суп     [300]", "Суп     [250]", "Чай     [200]"}));
        Select("blu00050001");
        // For products the case of the dish name does matter: Соль belongs to Суп and is left out.
        // The bpro row is left out for its kind.
        QCOMPARE(Child_Texts("blu00050001"), QStringList({"Вода     [1,000]", "Лук     [3,000]"}));
    }

    void Same_Named_Dishes_List_The_Same_Products()
    {
        // Products are found by dish name, so two dishes of one name list the same ones; the nodes
        // still get keys of their own, here under position 0005.
        m_Browser->Prepare_Tree_Bl();
        Select("bbl00010001");
        Select("blu00010004");
        Select("blu00010005");
        QCOMPARE(Child_Texts("blu00010004"), QStringList({"Сухофрукты     [20,000]"}));
        QCOMPARE(Child_Texts("blu00010005"), QStringList({"Сухофрукты     [20,000]"}));
        QVERIFY(Node("pro000100050001"));
    }

    void Names_Match_Literally()
    {
        m_Browser->Prepare_Tree_Bl();
        Select("bbl00010001");
        Select("blu00010006");
        // Read as an SQL LIKE pattern, Сок 50%_*?[ would also match Сок 50xx*?[, with % and _
        // taking one x each, and bring in Чужой продукт.
        QCOMPARE(Child_Texts("blu00010006"), QStringList({"Сок 'яблочный' \"свежий\"     [200,000]"}));
        Select("blu00010007");
        QCOMPARE(Child_Texts("blu00010007"), QStringList({"Чужой продукт     [1,000]"}));
    }

    void Base_Without_Dish_Rows_Shows_None()
    {
        clsTest_Messages boxes;
        m_Browser->Prepare_Tree_Bl();
        Select("bbl00010002");
        QCOMPARE(Node("bbl00010002")->childCount(), 0);
        QVERIFY(boxes.Boxes.isEmpty());
    }

    void Missing_Recipe_Table_Is_Named_And_Browser_Goes_On()
    {
        clsTest_Messages boxes;
        m_Browser->Prepare_Tree_Bl();
        Select("bbl00010003");
        QCOMPARE(boxes.Boxes.size(), 1);
        QCOMPARE(boxes.Boxes[0].Text, QStringLiteral("Таблица рецептур \"no_such_table\" базы \"Пропавшая база\" не найдена."));
        QCOMPARE(boxes.Boxes[0].Icon, Msg_Icon::Exclamation);
        QCOMPARE(boxes.Boxes[0].Buttons, Msg_Buttons::OK);
        QCOMPARE(boxes.Boxes[0].Title, App_Title);
        QCOMPARE(Node("bbl00010003")->childCount(), 0);
        // Selecting it again does not repeat the message; other bases still load.
        Select("bbl00010004");
        // The base counts as loaded after the first failure. The selection passes through base 4
        // because selecting base 3 twice in a row would change nothing.
        Select("bbl00010003");
        QCOMPARE(boxes.Boxes.size(), 1);
        QCOMPARE(Node("bbl00010004")->childCount(), 2);
    }

    void Type_Ahead_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("expand_start");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("shown");

        // An expanded node searches its children, a collapsed one its siblings, starting with
        // itself. Matching ignores case and finds the text inside a name too, so а keeps Детское
        // питание and апит goes on to Напитки.
        QTest::newRow("root searches the bases") << "mbl0001" << true << "детск" << "bbl00010002" << "детск";
        QTest::newRow("any letter case") << "mbl0001" << true << "НАПИТ" << "bbl00010004" << "НАПИТ";
        QTest::newRow("collapsed base walks from itself") << "bbl00010002" << false << "а" << "bbl00010002" << "а";
        QTest::newRow("collapsed base walks onward") << "bbl00010002" << false << "апит" << "bbl00010004" << "апит";
        QTest::newRow("nothing below goes on from the top") << "bbl00010004" << false << "сбор" << "bbl00010001" << "сбор";
        // The search runs after each letter and wraps past the last sibling. Here к keeps Сок at
        // position 6, ко finds nothing in 6 and 7, goes on from the top and stops at the first
        // Компот, position 4.
        QTest::newRow("from the top of the base's dishes") << "blu00010006" << false << "компот" << "blu00010004" << "компот";
        QTest::newRow("expanded base searches its dishes") << "bbl00010001" << true << "каша" << "blu00010002" << "каша";
        QTest::newRow("more letters narrow it") << "bbl00010001" << true << "каша м" << "blu00010003" << "каша м";
        QTest::newRow("pattern characters literally") << "bbl00010001" << true << "%_*?[" << "blu00010006" << "%_*?[";
        QTest::newRow("no match keeps the selection") << "bbl00010001" << true << "фх" << "bbl00010001" << "фх";
        QTest::newRow("backspace") << "mbl0001" << true << "напx\b" << "bbl00010004" << "нап";
        QTest::newRow("backspace on empty") << "bbl00010004" << false << "\b" << "bbl00010004" << "";
        // Escape empties the text, and the selection goes where an empty text would match first:
        // the first child of an expanded node, or the node itself when it is collapsed.
        QTest::newRow("escape with the root selected") << "mbl0001" << true << "\x1b" << "bbl00010001" << "";
        // \x takes in as many hex digits as follow it, so the Escape character has to end the
        // literal.
        QTest::newRow("escape with a collapsed base") << "bbl00010004" << false << "дет\x1b" << "bbl00010002" << "";
        QTest::newRow("escape with an expanded base") << "bbl00010001" << true << "\x1b" << "blu00010001" << "";
        QTest::newRow("product walks its siblings") << "pro000100030001" << false << "мол" << "pro000100030002" << "мол";
        QTest::newRow("dish walks its siblings") << "blu00010003" << false << "комп" << "blu00010004" << "комп";
    }
    void Type_Ahead()
    {
        QFETCH(QString, start);
        QFETCH(bool, expand_start);
        QFETCH(QString, typed);
        QFETCH(QString, selected);
        QFETCH(QString, shown);

        m_Browser->Prepare_Tree_Bl();
        // Loads the dishes of base 1 and the products of its third dish, so that each start key in
        // the table exists.
        Select("bbl00010001");
        Select("blu00010003");
        Select(start);
        clsTree_Adapter::Set_Expanded(Node(start), expand_start);
        // Focus is set before typing, because gaining it empties the search text.
        m_trvBl->setFocus();
        QVERIFY(m_trvBl->hasFocus());
        for (const QChar c : typed) {
            if (c == u'\b')
                QTest::keyClick(m_trvBl, Qt::Key_Backspace);
            else if (c == u'\x1b')
                QTest::keyClick(m_trvBl, Qt::Key_Escape);
            else
                Type(m_trvBl, QString(c));
        }
        QCOMPARE(Selected_Key(), selected);
        QCOMPARE(m_Browser->Search_Text(), shown);
        QCOMPARE(m_LblBuff->text(), shown);
        // A node reached by searching stays collapsed. Where the selection did not move, the test
        // itself may have expanded the node.
        if (selected != start)
            QVERIFY(!Node(selected)->isExpanded());
    }

    void Found_Base_Loads_And_Stays_Collapsed()
    {
        m_Browser->Prepare_Tree_Bl();
        m_trvBl->setFocus();
        // The first letter н already selects Сборник рецептур and loads it. That base has to stay
        // collapsed, or the next letter would search its dishes, where на is found in Каша манная,
        // and the typing would not reach Напитки.
        Type(m_trvBl, "напит");
        QCOMPARE(Selected_Key(), QStringLiteral("bbl00010004"));
        QCOMPARE(Node("bbl00010004")->childCount(), 2);
        QVERIFY(!Node("bbl00010004")->isExpanded());
    }

    void Arrow_Keys_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("shown");

        QTest::newRow("down to the next match") << "blu00010002" << "каша" << int(Qt::Key_Down) << "blu00010003" << "каша";
        // With a search text the arrows go from match to match: from Сборник рецептур, р skips
        // Детское питание and stops at Пропавшая база.
        QTest::newRow("down skips the others") << "bbl00010001" << "р" << int(Qt::Key_Down) << "bbl00010003" << "р";
        QTest::newRow("up to the nearest match") << "blu00010005" << "ко" << int(Qt::Key_Up) << "blu00010004" << "ко";
        // Where no match is left the arrow steps as usual and the search text goes.
        QTest::newRow("down without a match steps") << "blu00010003" << "каша м" << int(Qt::Key_Down) << "blu00010004" << "";
        QTest::newRow("up without a match steps") << "blu00010002" << "каша" << int(Qt::Key_Up) << "blu00010001" << "";
        QTest::newRow("down with no text steps") << "blu00010002" << "" << int(Qt::Key_Down) << "blu00010003" << "";
        QTest::newRow("up with no text steps") << "blu00010002" << "" << int(Qt::Key_Up) << "blu00010001" << "";
        // No base contains ф, so the root stays selected while typing, and the arrow then steps to
        // the node below it.
        QTest::newRow("root has no siblings") << "mbl0001" << "ф" << int(Qt::Key_Down) << "bbl00010001" << "";
        QTest::newRow("home empties the text") << "blu00010003" << "каша" << int(Qt::Key_Home) << "mbl0001" << "";
        QTest::newRow("end empties the text") << "blu00010003" << "каша" << int(Qt::Key_End) << "bbl00010004" << "";
        QTest::newRow("page down empties the text") << "blu00010002" << "каша" << int(Qt::Key_PageDown) << "" << "";
        // This dish has no products, so Right has nothing to open and the selection stays.
        QTest::newRow("right empties the text") << "blu00010002" << "каша" << int(Qt::Key_Right) << "blu00010002" << "";
        QTest::newRow("left empties the text") << "blu00010002" << "каша" << int(Qt::Key_Left) << "bbl00010001" << "";
    }
    void Arrow_Keys()
    {
        QFETCH(QString, start);
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(QString, selected);
        QFETCH(QString, shown);

        // The row that lands on base 3 raises the missing-table message, which is caught here.
        clsTest_Messages boxes;
        m_Browser->Prepare_Tree_Bl();
        Select("bbl00010001");
        clsTree_Adapter::Set_Expanded(Node("bbl00010001"), true);
        Select(start);
        // Closes the start node unless it is the root. For bbl00010001 this undoes the expansion
        // above, and typing then walks the bases instead of the dishes.
        clsTree_Adapter::Set_Expanded(Node(start), start == QLatin1String("mbl0001"));
        m_trvBl->setFocus();
        Type(m_trvBl, typed);
        QTest::keyClick(m_trvBl, Qt::Key(key));
        // Where a page ends depends on the tree's height: only the text is checked then.
        if (!selected.isEmpty())
            QCOMPARE(Selected_Key(), selected);
        QCOMPARE(m_Browser->Search_Text(), shown);
        QCOMPARE(m_LblBuff->text(), shown);
    }

    // A click selects what the user points at: the search text no longer says where that is.
    void Click_Empties_The_Search_Text()
    {
        m_Browser->Prepare_Tree_Bl();
        Select("bbl00010001");
        clsTree_Adapter::Set_Expanded(Node("bbl00010001"), true);
        m_trvBl->setFocus();
        Type(m_trvBl, "компот");
        QCOMPARE(Selected_Key(), QStringLiteral("blu00010004"));
        // The rectangle is in viewport coordinates, hence the click on the viewport. The base was
        // expanded above because a hidden item has no place to click.
        const QRect place = m_trvBl->visualItemRect(Node("blu00010002"));
        QTest::mouseClick(m_trvBl->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
        QCOMPARE(Selected_Key(), QStringLiteral("blu00010002"));
        QCOMPARE(m_Browser->Search_Text(), QString());
        QCOMPARE(m_LblBuff->text(), QString());
        // Typing starts afresh from the node clicked.
        Type(m_trvBl, "с");
        // From Каша гречневая the first с is found at position 6. Had the old text been kept,
        // компотс would match nothing and the selection would stay.
        QCOMPARE(Selected_Key(), QStringLiteral("blu00010006"));
        QCOMPARE(m_Browser->Search_Text(), QStringLiteral("с"));
    }

    void Enter_Twice_Asks_To_Add()
    {
        QSignalSpy added(m_Browser, &clsRecipe_Browser::Add_Requested);
        m_Browser->Prepare_Tree_Bl();
        Select("bbl00010001");
        Select("blu00010003");
        m_trvBl->setFocus();
        Type(m_trvBl, "ком");
        // The first Enter moves the focus from the tree to the output box without a request; the
        // second, in the box, sends Add_Requested and gives the focus back. The typed amount stays
        // in the box.
        QTest::keyClick(m_trvBl, Qt::Key_Return);
        QVERIFY(m_txtOut->hasFocus());
        QCOMPARE(added.count(), 0);
        QTest::keyClicks(m_txtOut, "150");
        QCOMPARE(m_txtOut->text(), QStringLiteral("150"));
        QTest::keyClick(m_txtOut, Qt::Key_Return);
        QCOMPARE(added.count(), 1);
        QVERIFY(m_trvBl->hasFocus());
        QCOMPARE(Selected_Key(), QStringLiteral("blu00010004"));
        // Getting the focus empties the search text.
        QCOMPARE(m_Browser->Search_Text(), QString());
        QCOMPARE(m_LblBuff->text(), QString());
        QCOMPARE(m_txtOut->text(), QStringLiteral("150"));
    }

    void Focus_Empties_Search_Text()
    {
        m_Browser->Prepare_Tree_Bl();
        m_trvBl->setFocus();
        Type(m_trvBl, "сб");
        QCOMPARE(m_LblBuff->text(), QStringLiteral("сб"));
        m_txtOut->setFocus();
        Type(m_txtOut, "x");
        // Losing the focus keeps the text; it is emptied when the tree gets the focus again.
        QCOMPARE(m_Browser->Search_Text(), QStringLiteral("сб"));
        m_trvBl->setFocus();
        QCOMPARE(m_Browser->Search_Text(), QString());
        QCOMPARE(m_LblBuff->text(), QString());
    }

    void Selected_Dish_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("dish_key");
        QTest::addColumn<QString>("dish_name");

        QTest::newRow("root") << "mbl0001" << "" << "";
        QTest::newRow("base") << "bbl00010001" << "" << "";
        QTest::newRow("dish") << "blu00010002" << "blu00010002" << "Каша гречневая";
        // The product is at position 2 of dish 3. Asking for the dish also moves the selection up
        // to that dish.
        QTest::newRow("product gives its dish") << "pro000100030002" << "blu00010003" << "Каша манная";
        // The name itself holds a bracket, so it cannot be got by cutting the node text at the
        // first one.
        QTest::newRow("bracket in the name") << "blu00010006" << "blu00010006" << "Сок 50%_*?[";
    }
    void Selected_Dish()
    {
        QFETCH(QString, selected);
        QFETCH(QString, dish_key);
        QFETCH(QString, dish_name);

        m_Browser->Prepare_Tree_Bl();
        Select("bbl00010001");
        Select("blu00010003");
        Select(selected);
        const auto dish = m_Browser->Selected_Dish();
        QCOMPARE(dish.has_value(), !dish_key.isEmpty());
        if (!dish)
            return;
        QCOMPARE(clsTree_Adapter::Node_Key(dish->Node), dish_key);
        QCOMPARE(Selected_Key(), dish_key);
        QCOMPARE(dish->Dish_Name, dish_name);
        QCOMPARE(dish->Base_Name, QStringLiteral("Сборник рецептур"));
        QCOMPARE(dish->Recipe_Table, QStringLiteral("bl1"));
        QCOMPARE(dish->Node_Text, clsTree_Adapter::Node_Text(Node(dish_key)));
    }

    void Recipe_Table_By_Base_Name_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("table");  // empty: none
        QTest::newRow("exact") << "Детское питание" << "bl2";
        QTest::newRow("pattern characters") << "База 100% _*?[" << "bl5";
        // Differs from the stored name just where that has % and *, so neither sign may stand for
        // another character.
        QTest::newRow("no wildcard match") << "База 100x _x?[" << "";
        QTest::newRow("quotes") << "База 'Мамина' \"кухня\"" << "bl6";
        QTest::newRow("missing") << "Нет такой" << "";
        QTest::newRow("empty") << "" << "";
    }
    void Recipe_Table_By_Base_Name()
    {
        QFETCH(QString, name);
        QFETCH(QString, table);
        QVERIFY(Add_Base("База 100% _*?[", "bl5"));
        QVERIFY(Add_Base("База 'Мамина' \"кухня\"", "bl6"));
        const std::optional<QString> found = Recipe_Table_Of(name);
        QCOMPARE(found.has_value(), !table.isEmpty());
        if (found)
            QCOMPARE(*found, table);
    }

    void Product_Text_data()
    {
        QTest::addColumn<QString>("mass");
        QTest::addColumn<QString>("shown");
        QTest::newRow("point") << "12.5" << "12,500";
        // Three decimals, rounded, so 0,1255 becomes 0,126. Text that is not a number is shown as
        // stored.
        QTest::newRow("comma") << "0,1255" << "0,126";
        QTest::newRow("whole") << "150" << "150,000";
        QTest::newRow("spaces") << " 7 " << "7,000";
        QTest::newRow("not a number") << "по вкусу" << "по вкусу";
        QTest::newRow("empty") << "" << "";
    }
    void Product_Text()
    {
        QFETCH(QString, mass);
        QFETCH(QString, shown);
        QCOMPARE(clsRecipe_Browser::Product_Text("Соль", mass), "Соль     [" + shown + "]");
    }

    void Positions_Above_9999_Are_Reported_Once()
    {
        QList<Recipe_Row> rows;
        // Five digits with leading zeros make the sorted order equal the numeric one, so position
        // 9999 holds Блюдо 09999.
        for (int k = 1; k <= 10001; ++k)
            rows.append({QStringLiteral("Блюдо %1").arg(k, 5, 10, QLatin1Char('0')), "100", "bld", "", ""});
        QVERIFY(Write_Rows(Bl_Path(), "big", rows, true));
        QVERIFY(Add_Base("Большая", "big"));
        clsTest_Messages boxes;
        m_Browser->Prepare_Tree_Bl();
        Select("bbl00010005");
        // A key has four digits for the position. 10000 does not fit and is reported, and loading
        // ends there, so dish 10001 brings no second box.
        QCOMPARE(Node("bbl00010005")->childCount(), 9999);
        QCOMPARE(boxes.Boxes.size(), 1);
        QCOMPARE(boxes.Boxes[0].Text, QStringLiteral("Невозможно обработать данное число: 10000\nДлина больше 4"));
        QCOMPARE(clsTree_Adapter::Node_Text(Node("blu00059999")), QStringLiteral("Блюдо 09999     [100]"));
    }

private:
    void Execute_Sql_On_Bl(const QString& sql)
    {
        // 3 is the place of the list base among the Connect_Base calls in init, so their order
        // matters here. Execute_Sql names no base and relies on the active one.
        Set_Active_Base(QStringLiteral("3"));
        Execute_Sql(sql);
    }
};

}

QTEST_MAIN(tstRecipe_Browser)
#include "test_recipe_browser.moc"
