// The recipe editor's store on real recipe-base files: bases, dishes and their rows as the
// menu window's own readers find them afterwards.

#include "recipe_test_bases.h"

#include "recipes/browser_store.h"
#include "recipes/recipe_store.h"
#include "recipes/recipe_edit_store.h"

#include <QtTest>

#include <memory>

namespace {

// The table that init() lists as base «Супы». Tests that expect new table names count on it: with
// bl01 taken, the next base gets bl02.
const QString Soups = QStringLiteral("bl01");
const QStringList Header_Columns = {"l1", "l2", "l3", "l13", "l15"};
// The columns compared when a test checks rows as stored: l1 holds the dish name, l14 the product
// code, l15 the row kind, l17 and l18 gross and net mass, l20 and l21 the short and full product
// name. The header's own l2, l3 and l13 are not among them, so a test that needs them adds them to
// the list.
const QStringList Line_Columns = {"l1", "l14", "l15", "l17", "l18", "l20", "l21"};

// Runs the call and returns the text of the error it raised. The text stays empty when the call
// goes through, so comparing with "" checks that a change was accepted.
QString Refusal_Of(const std::function<void()>& call)
{
    QString text;
    Error_Number(call, &text);
    return text;
}

// A dish built anew on each call, so a test may alter its copy. The product codes run 20, 22, 21,
// which lets a test tell the user's line order from an order by code. The masses mix "60,5" with
// "12.5" to cover both decimal signs.
Dish Borsch()
{
    Dish dish;
    dish.Name = QStringLiteral("Борщ «Домашний»");
    dish.Out = QStringLiteral("250/10");
    dish.Code = QStringLiteral("110");
    dish.Lines = {Line_Of("20", "100", "75", "Картофель", "Картофель свежий"),
                  Line_Of("22", "60,5", "50,25", "Мясо", "Говядина 1 кат."),
                  Line_Of("21", "12.5", "10", "Морковь", "Морковь столовая")};
    return dish;
}

}

// QtTest calls init() and cleanup() around each test function, and around each data row of the
// data-driven ones, so every case starts from the same freshly made bases and nothing one case
// stores reaches the next.
class tstRecipe_Edit_Store : public QObject
{
    Q_OBJECT

    std::unique_ptr<clsTemp_Settings> m_Settings;
    std::unique_ptr<clsRecipe_Test_Bases> m_Bases;
    std::unique_ptr<clsTest_Messages> m_Messages;

    // Valid between init() and cleanup() alone, as the pointer is null outside them.
    clsRecipe_Test_Bases& B() { return *m_Bases; }

private slots:
    // Rows are written first, checked, and connected last. A failed check returns before
    // Connect(), and QtTest then skips the test function instead of running it on half-filled
    // bases.
    void init()
    {
        m_Settings = std::make_unique<clsTemp_Settings>();
        m_Messages = std::make_unique<clsTest_Messages>();
        m_Bases = std::make_unique<clsRecipe_Test_Bases>();
        B().Product(20, QStringLiteral("Картофель"));
        // The seasonal product: it has values for the first two of its twelve slots and none for
        // the rest, which Products_And_Retention reads back.
        B().Product(21, QStringLiteral("Морковь"), true, {{1, 70.0}, {2, 72.5}});
        B().Product(22, QStringLiteral("Мясо"));
        B().Base(QStringLiteral("Супы"), Soups);
        // The table starts with exactly two rows, this header and the product row after it. Tests
        // that compare whole tables skip them with mid(2), so a further row here would shift their
        // expected lists.
        B().Dish(Soups, QStringLiteral("Щи"), QStringLiteral("250"), QStringLiteral("124"));
        B().Line(Soups, QStringLiteral("Щи"), QStringLiteral("20"), QStringLiteral("100"), QStringLiteral("75"),
                 QStringLiteral("Картофель"));
        QVERIFY2(B().Rows_Valid(), qPrintable(B().Rows_Error()));
        B().Connect();
    }

    // Releases in the reverse of the order in init(), so the bases go while the settings and the
    // message catcher still exist.
    void cleanup()
    {
        m_Bases.reset();
        m_Messages.reset();
        m_Settings.reset();
    }

    // A new base's table: "bl" and the number after the highest of that form among the file's
    // tables and the listed ones.
    void New_Base_Table_data()
    {
        QTest::addColumn<QStringList>("tables");  // tables made in the file, unlisted
        QTest::addColumn<QStringList>("listed");  // further rows of the table of bases (tables not made)
        QTest::addColumn<QString>("expected");
        QTest::newRow("after the listed one") << QStringList() << QStringList() << "bl02";
        QTest::newRow("unlisted table counts") << QStringList{"bl07"} << QStringList() << "bl08";
        QTest::newRow("listed without a table counts") << QStringList() << QStringList{"bl05"} << "bl06";
        QTest::newRow("any letter case") << QStringList{"BL10"} << QStringList() << "bl11";
        // Each of these fails the form as a whole. Were a partial match enough, bl3a would lead to
        // bl04 and xbl09 to bl10.
        QTest::newRow("other names ignored") << QStringList{"bl_x", "blabla", "bl3a", "xbl09"} << QStringList() << "bl02";
        // The number is padded to two digits but may grow past them: 1 + 1 gives bl02, 99 + 1
        // gives bl100.
        QTest::newRow("three digits") << QStringList{"bl099"} << QStringList() << "bl100";
    }
    void New_Base_Table()
    {
        QFETCH(QStringList, tables);
        QFETCH(QStringList, listed);
        QFETCH(QString, expected);
        // Both loops run after init() has connected the bases, so Add_Base must take into account
        // what was added since then.
        for (const QString& table : tables)
            QVERIFY(Create_Dish_Table(B().File_Path(Bl_List_File), table));
        for (const QString& table : listed)
            B().Row(Bl_List_File, Bl_Bases_Table, {"BD_Name", "BD_Table"}, {"База " + table, table});
        QVERIFY(B().Rows_Valid());

        const Recipe_Base added = Add_Base(QStringLiteral("Вторые блюда"));
        QCOMPARE(added.Table, expected);
        const QList<Recipe_Base> bases = Load_Bases();
        QCOMPARE(bases.last().Name, QStringLiteral("Вторые блюда"));
        QCOMPARE(bases.last().Table, expected);
        // The returned row id must be the stored one, since renaming and deleting a base go by it.
        QCOMPARE(bases.last().Row_Id, added.Row_Id);
        QCOMPARE(Table_Columns(B().File_Path(Bl_List_File), expected).size(), Dish_Table_Columns);
        // The browser lists it in the same place.
        QCOMPARE(Load_Recipe_Bases().last().BD_Table, expected);
    }

    void Base_Names()
    {
        const Recipe_Base drinks = Add_Base(QStringLiteral("Напитки"));
        // The comparison ignores letter case for Cyrillic too, and the message quotes the stored
        // spelling, not the one typed.
        QCOMPARE(Refusal_Of([] { Add_Base(QStringLiteral("супы")); }), QStringLiteral("База «Супы» уже есть."));
        QCOMPARE(Refusal_Of([&] { Rename_Base(drinks.Row_Id, QStringLiteral("СУПЫ")); }),
                 QStringLiteral("База «Супы» уже есть."));
        QCOMPARE(Load_Bases().size(), 2);
        QStringList tables = Table_Names(B().File_Path(Bl_List_File));
        // «Напитки» took bl02, so a table left behind by the refused «супы» would be bl03.
        QVERIFY(!tables.contains(QStringLiteral("bl03")));

        // A base keeps its own name in another letter case; quotes are stored as typed.
        Rename_Base(drinks.Row_Id, QStringLiteral("НАПИТКИ \"холодные\" 'летние'"));
        QCOMPARE(Load_Bases().last().Name, QStringLiteral("НАПИТКИ \"холодные\" 'летние'"));
        QCOMPARE(Refusal_Of([&] { Rename_Base(drinks.Row_Id + 100, QStringLiteral("Другое")); }),
                 QStringLiteral("База не найдена."));
    }

    void Delete_Base_Drops_Its_Table()
    {
        const Recipe_Base drinks = Add_Base(QStringLiteral("Напитки"));
        Delete_Base(drinks.Row_Id);
        QCOMPARE(Load_Bases().size(), 1);
        QVERIFY(!Table_Names(B().File_Path(Bl_List_File)).contains(drinks.Table));

        // A table that a second row also names stays for that row.
        B().Row(Bl_List_File, Bl_Bases_Table, {"BD_Name", "BD_Table"}, {"Супы (копия)", Soups});
        // The first row is «Супы» itself. The copy still names bl01, so the row goes but the table
        // and its dishes must stay.
        Delete_Base(Load_Bases().first().Row_Id);
        QCOMPARE(Load_Bases().size(), 1);
        QCOMPARE(Dish_Names(Soups), QStringList{"Щи"});
        QCOMPARE(Refusal_Of([] { Delete_Base(9999); }), QStringLiteral("База не найдена."));
    }

    void Dish_Count_Of_A_Base()
    {
        QCOMPARE(Dish_Count(Soups), 1);
        // A base whose table does not exist counts as empty and raises no error.
        QCOMPARE(Dish_Count(QStringLiteral("no_such_table")), 0);
        QCOMPARE(Dish_Names(QStringLiteral("no_such_table")), QStringList());
    }

    // A new dish is stored in the form the menu window reads, masses with the point.
    void New_Dish_Read_By_The_Menu()
    {
        // An empty original name means a new dish; otherwise it is the name under which the dish
        // is stored now.
        Save_Dish(Soups, QString(), Borsch());
        const QString name = Borsch().Name;
        const QStringList rows = B().Stored(Soups, Line_Columns + QStringList{"l2", "l3", "l13"});
        // A "~" marks a null column, while an empty text would show nothing after the equals sign.
        // The header row carries l15=bld and l13=0, each product row l15=prod, and "60,5" has
        // become 60.5.
        QCOMPARE(rows.mid(2), (QStringList{
            "l1=" + name + " l14=~ l15=bld l17=~ l18=~ l20=~ l21=~ l2=250/10 l3=110 l13=0",
            "l1=" + name + " l14=20 l15=prod l17=100 l18=75 l20=Картофель l21=Картофель свежий l2=~ l3=~ l13=~",
            "l1=" + name + " l14=22 l15=prod l17=60.5 l18=50.25 l20=Мясо l21=Говядина 1 кат. l2=~ l3=~ l13=~",
            "l1=" + name + " l14=21 l15=prod l17=12.5 l18=10 l20=Морковь l21=Морковь столовая l2=~ l3=~ l13=~"}));

        // The browser lists it with its output and its products with their net masses.
        const auto dishes = Load_Base_Dishes(Soups);
        QVERIFY(dishes);
        QCOMPARE(dishes->size(), 2);
        // «Борщ» comes first though it was stored after «Щи», so the browser's list does not
        // follow stored order.
        QCOMPARE(dishes->at(0).l1, name);
        QCOMPARE(dishes->at(0).l2, QStringLiteral("250/10"));
        const auto products = Load_Dish_Products(Soups, name);
        QVERIFY(products);
        QCOMPARE(products->size(), 3);
        QCOMPARE(products->at(1).l18, QStringLiteral("50.25"));
        // Adding it to a menu finds its header and product rows.
        const auto header = Read_Recipe_Header(Soups, name);
        QVERIFY(header);
        QCOMPARE(header->l2, QStringLiteral("250/10"));
        QCOMPARE(header->l3.toString(), QStringLiteral("110"));
        const auto lines = Read_Recipe_Products(Soups, name);
        QCOMPARE(int(lines.size()), 3);
        // Code 21 comes last, as in Borsch(): the lines keep the order they were saved in and are
        // not sorted by code.
        QCOMPARE(lines[2].l14.toString(), QStringLiteral("21"));
        QCOMPARE(lines[2].l17.toString(), QStringLiteral("12.5"));

        // And the editor reads back what it wrote, masses as the user sees them.
        const auto back = Load_Dish(Soups, name);
        QVERIFY(back);
        Dish expected = Borsch();
        expected.Lines[1].Gross = QStringLiteral("60,5");
        expected.Lines[1].Net = QStringLiteral("50,25");
        // Typed as "12.5", stored with the point and shown with the comma, so this mass does not
        // come back as it was typed.
        expected.Lines[2].Gross = QStringLiteral("12,5");
        // Loaded lines carry the kind of their stored row, so the expected ones need it before
        // whole lines are compared.
        for (Dish_Line& line : expected.Lines)
            line.Kind = Product_Kind;
        // Checked first because a failed comparison leaves the test, which keeps the index in the
        // loop below within both lists.
        QCOMPARE(back->Lines.size(), expected.Lines.size());
        for (int i = 0; i < expected.Lines.size(); ++i)
            QCOMPARE(back->Lines[i], expected.Lines[i]);
        QCOMPARE(back->Out, expected.Out);
        QCOMPARE(back->Code, expected.Code);
    }

    // Changing a dish changes its header row in place, renames every row of it and replaces
    // its product rows; what the editor does not show stays.
    void Changed_Dish()
    {
        B().Recipe_Row(Soups, {"l1", "l2", "l3", "l13", "l15", "l5"},
                       {"Рагу", "", "Р-0", "0", "bld", "старый заголовок"});
        // A second header row for the same dish. The editor must read this one, with output 300
        // and code Р-1, and not the one above, whose output is empty.
        B().Recipe_Row(Soups, {"l1", "l2", "l3", "l13", "l15", "l5"}, {"Рагу", "300", "Р-1", "0", "bld", "белки 12"});
        // The kinds "pro" here and "PROD" below both count as products and must keep their
        // spelling when saved. Columns l16 and l22 are ones the editor does not show.
        B().Recipe_Row(Soups, {"l1", "l14", "l15", "l16", "l17", "l18", "l20", "l21", "l22"},
                       {"Рагу", "22", "pro", "x16", "150", "120", "Мясо", "Мясо (полн.)", "x22"});
        B().Recipe_Row(Soups, {"l1", "l14", "l15", "l17", "l18", "l20", "l21"},
                       {"Рагу", "20", "PROD", "100", "80", "Картофель", "Картофель (полн.)"});
        // Neither a header nor a product row: it must not appear among the lines, yet it has to
        // follow the dish to its new name.
        B().Recipe_Row(Soups, {"l1", "l15", "l4"}, {"Рагу", "note", "заметка"});
        QVERIFY(B().Rows_Valid());

        auto dish = Load_Dish(Soups, QStringLiteral("Рагу"));
        QVERIFY(dish);
        QCOMPARE(dish->Out, QStringLiteral("300"));
        QCOMPARE(dish->Code, QStringLiteral("Р-1"));
        QCOMPARE(dish->Lines.size(), 2);
        // Product rows are replaced on saving, so the columns not shown travel with their line
        // here; otherwise x16 and x22 would be lost.
        QCOMPARE(dish->Lines[0].Other, (QList<Stored_Column>{{"l16", "x16"}, {"l22", "x22"}}));

        dish->Name = QStringLiteral("Рагу овощное");
        dish->Out = QStringLiteral("350");
        dish->Code.clear();
        // Swapping whole lines moves the hidden columns too: x16 must stay with product 22, now
        // second.
        std::swap(dish->Lines[0], dish->Lines[1]);
        dish->Lines[0].Gross = QStringLiteral("110,5");
        dish->Lines.append(Line_Of("21", "30", "24", "Морковь", "Морковь (полн.)"));
        Save_Dish(Soups, QStringLiteral("Рагу"), *dish);

        // Headers and the note stay where they were and take the new name; product rows are
        // written again after them in the editor's order 20, 22, 21. The first header keeps Р-0
        // and its empty output, the second gets 350 and a null code, and the added line gets the
        // kind prod.
        QCOMPARE(B().Stored(Soups, {"l1", "l2", "l3", "l13", "l14", "l15", "l16", "l17", "l22", "l4", "l5"}).mid(2),
                 (QStringList{
                     "l1=Рагу овощное l2= l3=Р-0 l13=0 l14=~ l15=bld l16=~ l17=~ l22=~ l4=~ l5=старый заголовок",
                     "l1=Рагу овощное l2=350 l3=~ l13=0 l14=~ l15=bld l16=~ l17=~ l22=~ l4=~ l5=белки 12",
                     "l1=Рагу овощное l2=~ l3=~ l13=~ l14=~ l15=note l16=~ l17=~ l22=~ l4=заметка l5=~",
                     "l1=Рагу овощное l2=~ l3=~ l13=~ l14=20 l15=PROD l16=~ l17=110.5 l22=~ l4=~ l5=~",
                     "l1=Рагу овощное l2=~ l3=~ l13=~ l14=22 l15=pro l16=x16 l17=150 l22=x22 l4=~ l5=~",
                     "l1=Рагу овощное l2=~ l3=~ l13=~ l14=21 l15=prod l16=~ l17=30 l22=~ l4=~ l5=~"}));
        QVERIFY(Read_Recipe_Products(Soups, QStringLiteral("Рагу")).empty());
        QCOMPARE(Read_Recipe_Header(Soups, QStringLiteral("Рагу овощное"))->l2, QStringLiteral("350"));
    }

    // The only dish row of a dish that the menu window could not use becomes usable.
    void Header_Made_Usable()
    {
        B().Dish(Soups, QStringLiteral("Компот"), QStringLiteral("200"), QVariant(), QStringLiteral("1"));
        QVERIFY(B().Rows_Valid());
        // Shows that the menu's reader finds no header at first, though Load_Dish below still
        // finds the dish. Saving it unchanged is enough to repair the row.
        QVERIFY(!Read_Recipe_Header(Soups, QStringLiteral("Компот")));
        auto dish = Load_Dish(Soups, QStringLiteral("Компот"));
        QVERIFY(dish);
        Save_Dish(Soups, dish->Name, *dish);
        QCOMPARE(Read_Recipe_Header(Soups, QStringLiteral("Компот"))->l2, QStringLiteral("200"));
    }

    void Name_Clash_data()
    {
        QTest::addColumn<QString>("original");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("new, other case") << "" << "щи" << "Блюдо «Щи» уже есть в базе.";
        QTest::newRow("new, same") << "" << "Щи" << "Блюдо «Щи» уже есть в базе.";
        QTest::newRow("renamed onto another") << "Борщ «Домашний»" << "ЩИ" << "Блюдо «Щи» уже есть в базе.";
        // The empty refusal means the save must succeed: a dish does not clash with its own stored
        // name.
        QTest::newRow("own name in another case") << "Борщ «Домашний»" << "БОРЩ «ДОМАШНИЙ»" << "";
    }
    void Name_Clash()
    {
        QFETCH(QString, original);
        QFETCH(QString, name);
        QFETCH(QString, refusal);
        // Stored for every data row, as the renaming cases need an original to start from.
        Save_Dish(Soups, QString(), Borsch());
        const QStringList before = B().Stored(Soups, Line_Columns);
        Dish dish = Borsch();
        dish.Name = name;
        QCOMPARE(Refusal_Of([&] { Save_Dish(Soups, original, dish); }), refusal);
        if (!refusal.isEmpty())
            QCOMPARE(B().Stored(Soups, Line_Columns), before);
        else
            QCOMPARE(Dish_Names(Soups), (QStringList{"Щи", name}));
    }

    void Copy_And_Delete()
    {
        // The value in l23 is outside what the editor shows, so it tells whether a copy takes
        // whole rows.
        B().Recipe_Row(Soups, {"l1", "l14", "l15", "l17", "l18", "l21", "l23"},
                       {"Щи", "22", "prod", "40", "30", "Мясо", "x23"});
        QVERIFY(B().Rows_Valid());
        // The apostrophes in the new name check that it reaches the base as a value and does not
        // break the SQL.
        Copy_Dish(Soups, QStringLiteral("Щи"), QStringLiteral("Щи 'зелёные'"));
        const QStringList rows = B().Stored(Soups, {"l1", "l2", "l3", "l14", "l17", "l23"});
        QCOMPARE(rows, (QStringList{"l1=Щи l2=250 l3=124 l14=~ l17=~ l23=~", "l1=Щи l2=~ l3=~ l14=20 l17=100 l23=~",
                                    "l1=Щи l2=~ l3=~ l14=22 l17=40 l23=x23",
                                    "l1=Щи 'зелёные' l2=250 l3=124 l14=~ l17=~ l23=~",
                                    "l1=Щи 'зелёные' l2=~ l3=~ l14=20 l17=100 l23=~",
                                    "l1=Щи 'зелёные' l2=~ l3=~ l14=22 l17=40 l23=x23"}));
        QCOMPARE(Refusal_Of([] { Copy_Dish(Soups, QStringLiteral("Щи"), QStringLiteral("ЩИ 'ЗЕЛЁНЫЕ'")); }),
                 QStringLiteral("Блюдо «Щи 'зелёные'» уже есть в базе."));
        QCOMPARE(Refusal_Of([] { Copy_Dish(Soups, QStringLiteral("Уха"), QStringLiteral("Уха 2")); }),
                 QStringLiteral("Блюдо «Уха» не найдено в базе."));

        // The name is matched whole: the copy begins with the same word, and its three rows must
        // remain.
        Delete_Dish(Soups, QStringLiteral("Щи"));
        QCOMPARE(Dish_Names(Soups), QStringList{"Щи 'зелёные'"});
        QCOMPARE(B().Stored(Soups, {"l1"}).size(), 3);
    }

    // Imported dishes go in together or not at all.
    void Store_Imported()
    {
        Dish first = Borsch();
        Dish second = Borsch();
        second.Name = QStringLiteral("щи");
        second.Lines.resize(1);
        // The last argument names the stored dishes to be replaced. With «Щи» in it, the incoming
        // «щи» is no clash and takes its place.
        Store_Dishes(Soups, {first, second}, {QStringLiteral("Щи")});
        QCOMPARE(Dish_Names(Soups), (QStringList{first.Name, "щи"}));
        QCOMPARE(Read_Recipe_Products(Soups, QStringLiteral("щи")).size(), std::size_t(1));
        QVERIFY(Read_Recipe_Products(Soups, QStringLiteral("Щи")).empty());

        const QStringList before = B().Stored(Soups, Line_Columns);
        Dish third = Borsch();
        third.Name = QStringLiteral("Уха");
        // «Уха» is acceptable and comes before the clashing dish, so it would be left in the table
        // if the batch were not undone as a whole.
        QCOMPARE(Refusal_Of([&] { Store_Dishes(Soups, {third, first}, {}); }),
                 QStringLiteral("Блюдо «Борщ «Домашний»» уже есть в базе."));
        Dish twice = third;
        twice.Name = QStringLiteral("УХА");
        // Neither name is stored yet; the clash is between two dishes of the same batch that
        // differ in letter case.
        QCOMPARE(Refusal_Of([&] { Store_Dishes(Soups, {third, twice}, {}); }),
                 QStringLiteral("Блюдо «УХА» уже есть в базе."));
        QCOMPARE(B().Stored(Soups, Line_Columns), before);
    }

    void Products_And_Retention()
    {
        const QList<Product_Row> products = Load_Products();
        QCOMPARE(products.size(), 3);
        QCOMPARE(products[1].Code, 21);
        QCOMPARE(products[1].Short_Name, QStringLiteral("Морковь"));
        QCOMPARE(Product_By_Code(22)->Full_Name, QStringLiteral("Мясо"));
        QVERIFY(!Product_By_Code(99));

        const auto seasonal = Load_Retention(21);
        QVERIFY(seasonal);
        QVERIFY(seasonal->Seasonal);
        QCOMPARE(seasonal->Variants.size(), 12);
        QCOMPARE(seasonal->Variants[1].second, std::optional<double>(72.5));
        // A slot without a value gives an empty optional, not zero.
        QCOMPARE(seasonal->Variants[5].second, std::optional<double>());

        const auto standard = Load_Retention(20);
        // A product with neither seasons nor named variants still offers one choice, the standard
        // one.
        QCOMPARE(standard->Variants.size(), 1);
        QCOMPARE(standard->Variants[0].first, QStringLiteral("(стандартн.)"));
        QCOMPARE(standard->Variants[0].second, std::optional<double>(100));

        // Slot 1 has a name and a value, slot 2 a name alone, slot 3 nothing, slot 4 both. Reading
        // must not stop at the empty slot, and the nameless one adds no entry, which leaves three.
        B().Row(Prod_Base_File, Prod_Table, {"Код", "Имя", "Имя2", "l72", "Out", "Список1", "Потери1", "Список2", "Список4", "Потери4"},
                {30, "Лук", "Лук репчатый", 0, 90, "очистка", 84.0, "потери", "пропуск", 50.0});
        QVERIFY(B().Rows_Valid());
        // Every named variant, past the gap at slot 3.
        const auto variants = Load_Retention(30);
        QCOMPARE(variants->Variants.size(), 3);
        QCOMPARE(variants->Variants[0], (std::pair<QString, std::optional<double>>{"очистка", 84.0}));
        QCOMPARE(variants->Variants[1], (std::pair<QString, std::optional<double>>{"потери", std::nullopt}));
        QCOMPARE(variants->Variants[2], (std::pair<QString, std::optional<double>>{"пропуск", 50.0}));
        QVERIFY(!Load_Retention(99));
    }
};

// Runs with QCoreApplication and no GUI, so code reached from these tests must not create widgets.
QTEST_GUILESS_MAIN(tstRecipe_Edit_Store)
#include "test_recipe_edit_store.moc"
