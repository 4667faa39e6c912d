/*
 * Checks that adding a dish to a menu variant reads its recipe, scales it, prices it and stores it
 * in the workspace, or refuses it and leaves the workspace as it was. One set of temporary bases
 * is filled once for the run, while the menu workspace and the collected message boxes are emptied
 * before each test. Some tests call Add_Bludo_To_Menu directly, others go through
 * Add_Dish_Command, which first resolves tree keys, base name and requested output. Results are
 * compared as joined strings of slot lines and boxes, so a differing mass, cost or message shows
 * up in one comparison.
 */
#include "menu/menu_add.h"

#include "menu_test_bases.h"

#include "data/product_cursor.h"
#include "data/transaction.h"

#include "menu/menu_workspace.h"
#include "model/workspace.h"
#include "settings/settings_store.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

namespace {

const QString Soups = QStringLiteral("dt_soups");
// A table name with a space and both kinds of quotes: it works in SQL only when quoted as an
// identifier with the inner double quotes doubled.
const QString Salads = QStringLiteral("dt \"salads\" 'x'");
// The base name and the dish name below hold the wildcards of LIKE (% _) and of GLOB (* ? [) plus
// a single quote, which would end an SQL string literal. A lookup that pastes or pattern-matches
// them fails.
const QString Salads_Name = QStringLiteral("Салаты 'Весна' * ? % _ [");
const QString Odd_Dish = QStringLiteral("Салат \"Оливье\" 'Весна' *?%_[");

QString N(double v) { return QString::number(v, 'g', 12); }

// One box as "icon|title|text", the icon by its letter.
QString Box_Text(const clsTest_Messages::Box& b)
{
    // The expected strings in the tables follow this order, so a change here has to be made in all
    // of them.
    return Icon_Letter(b.Icon) + u'|' + b.Title + u'|' + b.Text;
}

QString Error_Box(const QString& text, const QString& module = {}, const QString& proc = {})
{
    // Empty module and proc still leave their line breaks: Error_Box("X") ends as "X", two empty
    // lines, then "Код: 0". The gross mass warnings are expected in that form.
    return QStringLiteral("C|Колмирт|") + text + u'\n' + module + u'\n' + proc + QStringLiteral("\nКод: 0");
}

// Source names expected in the boxes about a missing retention and an undeterminable output; the
// gross mass boxes carry none.
const QString Add_Proc_Module = QStringLiteral("frmMenu");
const QString Add_Proc = QStringLiteral("Add_Bludo_To_Menu");

// The lines of a slot as "kod|brutto|netto|en|short|full|nameND|out|ID".
QStringList Slot_Lines(int slot)
{
    // An absent slot gives an empty list, so a comparison fails with a readable difference instead
    // of reaching into a slot that is not there.
    QStringList out;
    if (!Menu_Dishes.Has(slot))
        return out;
    for (const auto& entry : *Menu_Dishes(slot)) {
        const auto p = entry->clsProds();
        // Four fields are joined: code, gross mass, net mass and cost. Names, out and ID are
        // compared on the line objects by the tests that need them. A null code and an empty one
        // both print as nothing.
        out << QStringList{p->Kod.toString(), N(p->Brutto), N(p->Netto), N(p->En)}.join(u'|');
    }
    return out;
}

}

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the slot of the same name. The base files are shared by the tests, so a
// row one test leaves behind is visible to the later ones.
class tstMenu_Add : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void added_dish_data();
    void added_dish();
    void line_fields();
    void lookup_moves_the_product_cursor();
    void failed_addition_data();
    void failed_addition();
    void slot_rules();
    void slot_limit();
    void names_match_literally();
    void requested_out_data();
    void requested_out();
    void command_target_data();
    void command_target();
    void command_refusals_data();
    void command_refusals();
    void reads_leave_the_files_free();
    void reads_inside_a_transaction();
    void global_markup_changed_between_additions();

private:
    // Keeps the order in which the boxes were shown, which the gross mass case relies on: it
    // expects three boxes in sequence.
    QStringList Boxes() const
    {
        QStringList out;
        for (const auto& b : m_Messages->Boxes)
            out << Box_Text(b);
        return out;
    }

    // Created before the first Reg_Save and, being declared first, destroyed after the other two
    // members.
    std::unique_ptr<clsTemp_Settings> m_Settings;
    std::unique_ptr<clsMenu_Test_Bases> m_Bases;
    std::unique_ptr<clsTest_Messages> m_Messages;
};

// Builds the fixture once. The numbers are chosen so that a wrong price, month, header row or name
// match changes an expected string; changing one means recomputing the rows that use its product
// or dish.
void tstMenu_Add::initTestCase()
{
    Use_Russian_Locale();
    m_Settings = std::make_unique<clsTemp_Settings>();
    // With no global markup the expected costs come from the price, unit and per-product markup
    // alone.
    Reg_Save(15, QStringLiteral("GlobalNac"), QStringLiteral("0"));
    m_Messages = std::make_unique<clsTest_Messages>();
    m_Bases = std::make_unique<clsMenu_Test_Bases>();
    auto& b = *m_Bases;
    // Factor of unit 3: 30.0 becomes 0.03 a gram, so 100 g of product 20 cost 3.
    b.Unit(3, 0.001);
    b.Sale_Point(1, QStringLiteral("Столовая"));
    b.Sale_Point(2, QStringLiteral("Буфет"));
    // Prices per kilogram, unit "kg" turns them into prices per gram.
    b.Price_Row(1, 1, 1000.0, QVariant(), 3);     // what a code read as 0 would cost
    b.Price_Row(20, 1, 30.0, QVariant(), 3);
    // Raises product 20 by 10 % at sale point 2 only: 100 g cost 3.3 there and 3 elsewhere.
    b.Markup_Row(20, 2, 10.0);
    b.Price_Row(21, 1, 40.0, QVariant(), 3);
    // The 10.0 is a markup in percent kept with the price itself: 60 g cost 60 × 0.5 × 1.1 = 33 at
    // either sale point.
    b.Price_Row(22, 1, 500.0, 10.0, 3);
    b.Price_Row(23, 1, 20.0, QVariant(), 3);
    // The 10 % retention in March makes a wrong match visible in the mass too: 8 g net would turn
    // into 80 g gross.
    b.Product(1, QStringLiteral("Первый"), true, {{3, 10.0}});
    b.Product(20, QStringLiteral("Картофель"));
    // Three cases in one product: a usable retention in March, an empty value in April and a zero
    // in May. The last two must both end in the warning and not in a division.
    b.Product(21, QStringLiteral("Морковь"), true, {{3, 80.0}, {4, QVariant()}, {5, 0.0}});
    b.Product(22, QStringLiteral("Мясо"));
    b.Product(23, QStringLiteral("Лук"), true, {{3, 50.0}});
    b.Price_Row(24, 1, 51.45, QVariant(), 3);
    // Retention exists for December alone, and the recipe's own gross mass of 173,3 g differs from
    // the computed one, so the result tells which of the two was used.
    b.Product(24, QStringLiteral("Картофель сезонный"), true, {{12, 70.0}});
    // A retention stored as text with a decimal comma, as a hand-edited or older base holds it.
    b.Price_Row(25, 1, 40.0, QVariant(), 3);
    b.Product(25, QStringLiteral("Свёкла"), true, {{3, QStringLiteral("85,5")}});

    b.Base(QStringLiteral("Супы"), Soups);
    // The output is the sum of its parts, 150 + 50 = 200, and this sum is the divisor when another
    // output is requested.
    b.Dish(Soups, QStringLiteral("Борщ"), QStringLiteral("150/50"), QStringLiteral("К-12"));
    b.Line(Soups, QStringLiteral("Борщ"), QStringLiteral("20"), QStringLiteral("100"), QStringLiteral("80"), QStringLiteral("Картофель"));
    // The gross mass of 50.5 is kept different from the seasonal 40 / 0.8 = 50, so the March and
    // April rows can be told apart. This line has a decimal point and the next a comma; both must
    // be read.
    b.Line(Soups, QStringLiteral("Борщ"), QStringLiteral("21"), QStringLiteral("50.5"), QStringLiteral("40"), QStringLiteral("Морковь"));
    b.Line(Soups, QStringLiteral("Борщ"), QStringLiteral("22"), QStringLiteral("60"), QStringLiteral("50,0"), QStringLiteral("Мясо"));
    b.Dish(Soups, QStringLiteral("Щи"), QStringLiteral("250"));
    b.Line(Soups, QStringLiteral("Щи"), QStringLiteral("20"), QStringLiteral("100"), QStringLiteral("75"), QStringLiteral("Картофель"));
    // Rows that must not serve as the header come first.
    b.Dish(Soups, QStringLiteral("Рагу"), QStringLiteral(""));
    // Its parts also come to 300, as in the row after it, so the masses would not reveal a wrong
    // choice. The code does: Р-1 here, Р-2 in the right row.
    b.Dish(Soups, QStringLiteral("Рагу"), QStringLiteral("300"), QStringLiteral("Р-1"), QStringLiteral("1"));
    b.Dish(Soups, QStringLiteral("Рагу"), QStringLiteral("200\\100"), QStringLiteral("Р-2"));
    b.Line(Soups, QStringLiteral("Рагу"), QStringLiteral("22"), QStringLiteral("150"), QStringLiteral("120"), QStringLiteral("Мясо"));
    // The only row of this dish has l13 set to 1, so although it has an output and a product line,
    // no header is found.
    b.Dish(Soups, QStringLiteral("Компот"), QStringLiteral("200"), QVariant(), QStringLiteral("1"));
    b.Line(Soups, QStringLiteral("Компот"), QStringLiteral("20"), QStringLiteral("10"), QStringLiteral("8"), QStringLiteral("Картофель"));
    b.Dish(Soups, QStringLiteral("Суп без выхода"), QVariant());
    b.Line(Soups, QStringLiteral("Суп без выхода"), QStringLiteral("20"), QStringLiteral("10"), QStringLiteral("8"), QStringLiteral("Картофель"));
    // An output of 0 still makes a valid header; the real output then has to come from the
    // brackets in the tree node's text.
    b.Dish(Soups, QStringLiteral("Суп с нулём"), QStringLiteral("0"));
    b.Line(Soups, QStringLiteral("Суп с нулём"), QStringLiteral("20"), QStringLiteral("100"), QStringLiteral("80"), QStringLiteral("Картофель"));
    b.Dish(Soups, QStringLiteral("Суп без продуктов"), QStringLiteral("200"));
    b.Dish(Soups, QStringLiteral("Суп с брутто 0"), QStringLiteral("100"));
    // Two variants of a zero gross mass: here the net mass of 30 can stand in for it, while the
    // next line has an empty net mass and stays at 0.
    b.Line(Soups, QStringLiteral("Суп с брутто 0"), QStringLiteral("22"), QStringLiteral("0"), QStringLiteral("30"), QStringLiteral("Мясо"));
    b.Line(Soups, QStringLiteral("Суп с брутто 0"), QStringLiteral("20"), QStringLiteral("0,0"), QStringLiteral(""), QStringLiteral("Картофель"));
    b.Dish(Soups, QStringLiteral("Суп кривой"), QStringLiteral("150/абв"));
    b.Line(Soups, QStringLiteral("Суп кривой"), QStringLiteral("20"), QStringLiteral("10"), QStringLiteral("8"), QStringLiteral("Картофель"));
    b.Dish(Soups, QStringLiteral("Свекольник"), QStringLiteral("200"));
    b.Line(Soups, QStringLiteral("Свекольник"), QStringLiteral("25"), QStringLiteral("15"), QStringLiteral("17,1"), QStringLiteral("Свёкла"));
    b.Dish(Soups, QStringLiteral("Суп с минусом"), QStringLiteral("250/-50"));
    b.Line(Soups, QStringLiteral("Суп с минусом"), QStringLiteral("20"), QStringLiteral("10"), QStringLiteral("8"), QStringLiteral("Картофель"));
    b.Dish(Soups, QStringLiteral("Суп с хвостом"), QStringLiteral("150/"));
    b.Line(Soups, QStringLiteral("Суп с хвостом"), QStringLiteral("20"), QStringLiteral("10"), QStringLiteral("8"), QStringLiteral("Картофель"));
    b.Dish(Soups, QStringLiteral("Суп с массой"), QStringLiteral("100"));
    b.Line(Soups, QStringLiteral("Суп с массой"), QStringLiteral("20"), QStringLiteral("10"), QStringLiteral("8"), QStringLiteral("Картофель"));
    // The faulty line comes second, after one that reads well, so the refusal happens with part of
    // the dish already read. The same order is used for the bad product code below.
    b.Line(Soups, QStringLiteral("Суп с массой"), QStringLiteral("22"), QStringLiteral("12,x"), QStringLiteral("10"), QStringLiteral("Мясо"));
    b.Dish(Soups, QStringLiteral("Суп с кодом"), QStringLiteral("100"));
    b.Line(Soups, QStringLiteral("Суп с кодом"), QStringLiteral("20"), QStringLiteral("10"), QStringLiteral("8"), QStringLiteral("Картофель"));
    b.Line(Soups, QStringLiteral("Суп с кодом"), QStringLiteral("3а"), QStringLiteral("10"), QStringLiteral("8"), QStringLiteral("Мясо"));
    b.Dish(Soups, QStringLiteral("Суп с нетто"), QStringLiteral("100"));
    // Read as a double this would overflow to infinity; the expected outcome is a refusal of the
    // text.
    b.Line(Soups, QStringLiteral("Суп с нетто"), QStringLiteral("20"), QStringLiteral("10"), QStringLiteral("1e999"), QStringLiteral("Картофель"));
    b.Dish(Soups, QStringLiteral("Суп без кода"), QStringLiteral("100"));
    // Three lines without a price: an empty code, a null code and a code no product has. They must
    // keep their masses and cost 0.
    b.Line(Soups, QStringLiteral("Суп без кода"), QStringLiteral(""), QStringLiteral("10"), QStringLiteral("8"), QStringLiteral("Вода"));
    b.Line(Soups, QStringLiteral("Суп без кода"), QVariant(), QStringLiteral("10"), QStringLiteral("8"), QStringLiteral("Соль"));
    b.Line(Soups, QStringLiteral("Суп без кода"), QStringLiteral("999"), QStringLiteral("10"), QStringLiteral("8"), QStringLiteral("Неизвестный"));
    b.Dish(Soups, QStringLiteral("Картофель отварной"), QStringLiteral("100"));
    b.Line(Soups, QStringLiteral("Картофель отварной"), QStringLiteral("24"), QStringLiteral("173,3"), QStringLiteral("130"),
           QStringLiteral("Картофель"));
    b.Dish(Soups, QStringLiteral("Суп сезонный"), QStringLiteral("100"));
    b.Line(Soups, QStringLiteral("Суп сезонный"), QStringLiteral("23"), QStringLiteral("20"), QStringLiteral("10"), QStringLiteral("Лук"));

    b.Base(Salads_Name, Salads);
    b.Dish(Salads, Odd_Dish, QStringLiteral("150"));
    // The three salads use products 20, 22 and 21, so the code in a slot line shows which dish a
    // name really matched.
    b.Line(Salads, Odd_Dish, QStringLiteral("20"), QStringLiteral("100"), QStringLiteral("90"), QStringLiteral("Картофель"));
    // A dish whose name would match the others as a pattern.
    b.Dish(Salads, QStringLiteral("Салат%"), QStringLiteral("100"));
    b.Line(Salads, QStringLiteral("Салат%"), QStringLiteral("22"), QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("Мясо"));
    b.Dish(Salads, QStringLiteral("Салат_"), QStringLiteral("100"));
    b.Line(Salads, QStringLiteral("Салат_"), QStringLiteral("21"), QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("Морковь"));

    // Registers a base whose recipe table is not created, which is how the missing table message
    // is reached through a base name.
    b.Base(QStringLiteral("Пустая"), QStringLiteral("no_such"), false);
    QVERIFY2(b.Is_Valid(), qPrintable(b.Error()));
    {
        // A recipe table of an older layout, without the product columns.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("short_table"));
        db.setDatabaseName(b.File_Path(Bl_List_File));
        QVERIFY(db.open());
        QSqlQuery query(db);
        // The header columns are present and the row is a valid header, so the refusal comes from
        // the first missing product column, l14.
        QVERIFY(query.exec(QStringLiteral("CREATE TABLE dt_short (l1 TEXT, l2 TEXT, l3 TEXT, l13 TEXT)")));
        QVERIFY(query.exec(QStringLiteral("INSERT INTO dt_short VALUES ('Борщ', '200', NULL, '0')")));
    }
    // Qt requires that no QSqlDatabase or QSqlQuery of a connection is alive when it is removed;
    // the inner block ends both first.
    QSqlDatabase::removeDatabase(QStringLiteral("short_table"));
    // Comes last, when the bases are complete and the extra connection that wrote dt_short is
    // gone.
    b.Connect();
}

// Runs before each data row as well as each plain test, so slot numbers start from 1 again. Two
// variants are needed for the tests that check the untouched one.
void tstMenu_Add::init()
{
    Reset_Menu_Workspace({QStringLiteral("Основное меню"), QStringLiteral("Диетическое меню")});
    m_Messages->Clear();
}

void tstMenu_Add::cleanupTestCase()
{
    m_Bases.reset();
    m_Messages.reset();
}

// Each row adds one dish of the soups base to an empty workspace. Boxes listed here are warnings:
// the dish is still added.
void tstMenu_Add::added_dish_data()
{
    QTest::addColumn<QString>("dish");
    QTest::addColumn<double>("requested");
    QTest::addColumn<qlonglong>("sale_point");
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("node_text");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("lines");   // kod|brutto|netto|en
    QTest::addColumn<QStringList>("boxes");

    const QString borsch = QStringLiteral("Борщ");
    // Carrot is seasonal: in March 80 % retention gives the gross mass netto / 0.8, and its
    // cost is that of the gross mass it shows (0.04 a gram × 50 g).
    QTest::newRow("recipe output, March")
        << borsch << 0.0 << 1LL << 3 << QString() << "200" << "К-12"
        << QStringList{"20|100|80|3", "21|50|40|2", "22|60|50|33"} << QStringList();
    // Masses and costs are scaled by 100 / 200 = 0.5. The seasonal gross mass follows the scaled
    // net mass: 20 / 0.8 = 25.
    QTest::newRow("half the output")
        << borsch << 100.0 << 1LL << 3 << QString() << "100" << "К-12"
        << QStringList{"20|50|40|1.5", "21|25|20|1", "22|30|25|16.5"} << QStringList();
    // The factor is 50.5 / 200 = 0.2525, applied without rounding: 100 g become 25.25 g, and 0.03
    // a gram gives 0.7575. The header's out is text with a decimal comma.
    QTest::newRow("fractional output")
        << borsch << 50.5 << 1LL << 3 << QString() << "50,5" << "К-12"
        << QStringList{"20|25.25|20.2|0.7575", "21|12.625|10.1|0.505", "22|15.15|12.625|8.3325"} << QStringList();
    // Only product 20 has a rule for this sale point, so its cost alone moves from 3 to 3.3.
    QTest::newRow("sale point with a rule")
        << borsch << 0.0 << 2LL << 3 << QString() << "200" << "К-12"
        << QStringList{"20|100|80|3.3", "21|50|40|2", "22|60|50|33"} << QStringList();
    // An unknown sale point is no reason to refuse: no rule applies and the costs equal those of
    // sale point 1.
    QTest::newRow("sale point not found: -1")
        << borsch << 0.0 << -1LL << 3 << QString() << "200" << "К-12"
        << QStringList{"20|100|80|3", "21|50|40|2", "22|60|50|33"} << QStringList();
    // Potatoes at 51,45 a kilogram, 130 g net, 70 % retention in December: 185,71 g gross
    // (the recipe says 173,3 g), costing 51,45 × 0,18571 = 9,555.
    QTest::newRow("seasonal potatoes in December")
        << QStringLiteral("Картофель отварной") << 0.0 << 1LL << 12 << QString() << "100" << ""
        << QStringList{"24|185.714285714|130|9.555"} << QStringList();
    // Without a retention the recipe's gross mass of 50.5 is kept and priced, 50.5 × 0.04 = 2.02,
    // and the user is told. The other two lines are unaffected.
    QTest::newRow("April: no retention")
        << borsch << 0.0 << 1LL << 4 << QString() << "200" << "К-12"
        << QStringList{"20|100|80|3", "21|50.5|40|2.02", "22|60|50|33"}
        << QStringList{Error_Box(QStringLiteral("Для продукта: Морковь (полн.)\nИмеется нулевое значение выхода"),
                                 Add_Proc_Module, Add_Proc)};
    QTest::newRow("May: retention 0")
        << borsch << 0.0 << 1LL << 5 << QString() << "200" << "К-12"
        << QStringList{"20|100|80|3", "21|50.5|40|2.02", "22|60|50|33"}
        << QStringList{Error_Box(QStringLiteral("Для продукта: Морковь (полн.)\nИмеется нулевое значение выхода"),
                                 Add_Proc_Module, Add_Proc)};
    QTest::newRow("no code") << QStringLiteral("Щи") << 0.0 << 1LL << 3 << QString() << "250" << ""
                             << QStringList{"20|100|75|3"} << QStringList();
    // The third row of the dish gives 200 + 100 = 300, so 150 requested halves the line: 75 g
    // gross cost 75 × 0.5 × 1.1 = 41.25.
    QTest::newRow("header: first row with output and l13 0, parts by backslash")
        << QStringLiteral("Рагу") << 150.0 << 1LL << 3 << QString() << "150" << "Р-2"
        << QStringList{"22|75|60|41.25"} << QStringList();
    // The brackets are summed like a recipe output, 150 + 100 = 250. Nothing else was requested,
    // so the masses stay unscaled.
    QTest::newRow("output 0 taken from the node's brackets")
        << QStringLiteral("Суп с нулём") << 0.0 << 1LL << 3 << QStringLiteral("Суп с нулём     [150/100]") << "250" << ""
        << QStringList{"20|100|80|3"} << QStringList();
    // The bracket value is the base of the scaling: 125 / 250 = 0.5.
    QTest::newRow("output 0, brackets, requested output")
        << QStringLiteral("Суп с нулём") << 125.0 << 1LL << 3 << QStringLiteral("Суп с нулём     [250]") << "125" << ""
        << QStringList{"20|50|40|1.5"} << QStringList();
    // For product 22 the net mass replaces the gross mass, 30 × 0.55 = 16.5, and a second box says
    // so. Product 20 has no net mass to take, so it gets only the first box.
    QTest::newRow("gross mass 0")
        << QStringLiteral("Суп с брутто 0") << 0.0 << 1LL << 3 << QString() << "100" << ""
        << QStringList{"22|30|30|16.5", "20|0|0|0"}
        << QStringList{Error_Box(QStringLiteral("Для компонента:Мясо (полн.)\nзакладка по брутто равна нулю, калькуляция невозможна!")),
                       QStringLiteral("I|Vorovededor|Масса брутто приравнена к массе нетто!"),
                       Error_Box(QStringLiteral("Для компонента:Картофель (полн.)\nзакладка по брутто равна нулю, калькуляция невозможна!"))};
    // An empty code is not priced as product 1 and gets no seasonal correction; an unknown
    // code neither.
    QTest::newRow("empty and unknown codes")
        << QStringLiteral("Суп без кода") << 0.0 << 1LL << 3 << QString() << "100" << ""
        << QStringList{"|10|8|0", "|10|8|0", "999|10|8|0"} << QStringList();
    QTest::newRow("seasonal product in March")
        << QStringLiteral("Суп сезонный") << 0.0 << 1LL << 3 << QString() << "100" << ""
        << QStringList{"23|20|10|0.4"} << QStringList();
    // 17,1 g net at 85,5 % retention: 20 g gross, at 40 a kilogram 0,8.
    QTest::newRow("seasonal retention stored with a comma")
        << QStringLiteral("Свекольник") << 0.0 << 1LL << 3 << QString() << "200" << ""
        << QStringList{"25|20|17.1|0.8"} << QStringList();
    // Same expected line as in March, where 10 / 0.5 happens to equal the recipe's 20 g; the
    // warning is what sets the two cases apart.
    QTest::newRow("seasonal product in another month")
        << QStringLiteral("Суп сезонный") << 0.0 << 1LL << 7 << QString() << "100" << ""
        << QStringList{"23|20|10|0.4"}
        << QStringList{Error_Box(QStringLiteral("Для продукта: Лук (полн.)\nИмеется нулевое значение выхода"),
                                 Add_Proc_Module, Add_Proc)};
}

// Adds to variant 2, so that a dish landing in the first variant by default would be noticed.
void tstMenu_Add::added_dish()
{
    QFETCH(QString, dish);
    QFETCH(double, requested);
    QFETCH(qlonglong, sale_point);
    QFETCH(int, month);
    QFETCH(QString, node_text);
    QFETCH(QString, out);
    QFETCH(QString, code);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, boxes);

    clsAdd_Options options;
    options.Month = month;
    options.Node_Text = node_text;
    QVERIFY(Add_Bludo_To_Menu(dish, Soups, requested, 2, sale_point, options));
    QCOMPARE(Boxes(), boxes);
    QCOMPARE(Variant_Dishes(1)->colBludo()->Count(), 0);
    QCOMPARE(Variant_Dishes(2)->colBludo()->Count(), 1);
    const auto header = Variant_Dishes(2)->colBludo()->Item(1)->clsProds();
    QCOMPARE(header->FullName, dish);
    QCOMPARE(header->ShortName, dish);
    QCOMPARE(header->out, out);
    // The header's ID is the slot number as text and is the link from a dish in a variant to its
    // lines in Menu_Dishes.
    QCOMPARE(header->ID, QStringLiteral("1"));
    QCOMPARE(header->ID_Price, code);
    QCOMPARE(header->SV, 0.0);
    QCOMPARE(Menu_Dishes.Upper(), 1);
    QCOMPARE(Slot_Lines(1), lines);
    for (const auto& entry : *Menu_Dishes(1)) {
        const auto line = entry->clsProds();
        QCOMPARE(line->NameND, dish);
        QCOMPARE(line->out, out);
        // The call receives only the table name, yet the lines carry the base's display name, so
        // it has to be found from the table.
        QCOMPARE(line->ID, QStringLiteral("Супы"));
    }
}

void tstMenu_Add::line_fields()
{
    // The braces fill clsAdd_Options in order: an empty Node_Text, then March as Month.
    QVERIFY(Add_Bludo_To_Menu(QStringLiteral("Борщ"), Soups, 0, 1, 1, {{}, 3}));
    const auto line = Menu_Dishes(1)->Item(2)->clsProds();
    // The code stays the recipe's text and is not turned into a number.
    QCOMPARE(line->Kod, QVariant(QStringLiteral("21")));
    QCOMPARE(line->ShortName, QStringLiteral("Морковь"));
    // The full name is the one the warnings and refusals about a product quote.
    QCOMPARE(line->FullName, QStringLiteral("Морковь (полн.)"));
    QCOMPARE(line->SV, 0.0);
}

// The seasonal lookup goes through the one product cursor, which the product window shares:
// it rests on the last product looked up.
void tstMenu_Add::lookup_moves_the_product_cursor()
{
    // Placed on another product first so the move can be seen. The lines of the dish are 20, 21
    // and 22, and the cursor ends on 22 although that product is not seasonal.
    QVERIFY(Product_Cursor().Move_To(1));
    QVERIFY(Add_Bludo_To_Menu(QStringLiteral("Борщ"), Soups, 0, 1, 1, {{}, 3}));
    QCOMPARE(Product_Cursor().Code(), 22);
}

// In each row the addition must return false, show exactly the listed box and change nothing in
// the workspace.
void tstMenu_Add::failed_addition_data()
{
    QTest::addColumn<QString>("dish");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("node_text");
    QTest::addColumn<QStringList>("boxes");

    // Shared by three causes: no such dish, no output, and no row with l13 equal to 0.
    const QString no_header = QStringLiteral("-|Vorovededor|Ошибка в блюде.\nВозможно для данной рецептуры не указан выход");
    QTest::newRow("no such dish") << QStringLiteral("Нет такого") << Soups << QString() << QStringList{no_header};
    QTest::newRow("empty output") << QStringLiteral("Суп без выхода") << Soups << QString() << QStringList{no_header};
    QTest::newRow("header only with l13 not 0") << QStringLiteral("Компот") << Soups << QString() << QStringList{no_header};
    QTest::newRow("output 0, no brackets")
        << QStringLiteral("Суп с нулём") << Soups << QStringLiteral("Суп с нулём")
        << QStringList{Error_Box(QStringLiteral("Невозможно определить выход данной рецептуры"), Add_Proc_Module, Add_Proc)};
    // A bracket value of 0 cannot serve as a divisor and is treated like missing brackets, whereas
    // unreadable text there gets a message of its own.
    QTest::newRow("output 0, brackets 0")
        << QStringLiteral("Суп с нулём") << Soups << QStringLiteral("Суп с нулём     [0]")
        << QStringList{Error_Box(QStringLiteral("Невозможно определить выход данной рецептуры"), Add_Proc_Module, Add_Proc)};
    QTest::newRow("output 0, brackets not a number")
        << QStringLiteral("Суп с нулём") << Soups << QStringLiteral("Суп с нулём     [сто]")
        << QStringList{QStringLiteral("E|Меню|Блюдо Суп с нулём: текст сто не является числом\nДобавление невозможно")};
    QTest::newRow("no products")
        << QStringLiteral("Суп без продуктов") << Soups << QString()
        << QStringList{QStringLiteral("-|Vorovededor|В блюде нет продуктов!\nДобавление невозможно")};
    // The message quotes the whole output text, not just the bad part, unlike the check of a
    // requested output.
    QTest::newRow("output with a part that is not a number")
        << QStringLiteral("Суп кривой") << Soups << QString()
        << QStringList{QStringLiteral("E|Меню|Блюдо Суп кривой: текст 150/абв не является числом\nДобавление невозможно")};
    // A negative part is refused as the recipe editor refuses it, not taken off the sum.
    QTest::newRow("output with a negative part")
        << QStringLiteral("Суп с минусом") << Soups << QString()
        << QStringList{QStringLiteral("E|Меню|Блюдо Суп с минусом: текст 250/-50 не является числом\nДобавление невозможно")};
    QTest::newRow("output with an empty last part")
        << QStringLiteral("Суп с хвостом") << Soups << QString()
        << QStringList{QStringLiteral("E|Меню|Блюдо Суп с хвостом: текст 150/ не является числом\nДобавление невозможно")};
    QTest::newRow("gross mass not a number")
        << QStringLiteral("Суп с массой") << Soups << QString()
        << QStringList{QStringLiteral("E|Меню|Блюдо Суп с массой: текст 12,x не является числом\nДобавление невозможно")};
    QTest::newRow("product code not a whole number")
        << QStringLiteral("Суп с кодом") << Soups << QString()
        << QStringList{QStringLiteral("E|Меню|Блюдо Суп с кодом, продукт Мясо (полн.): код 3а не является целым числом\nДобавление невозможно")};
    QTest::newRow("net mass with an exponent")
        << QStringLiteral("Суп с нетто") << Soups << QString()
        << QStringList{QStringLiteral("E|Меню|Блюдо Суп с нетто: текст 1e999 не является числом\nДобавление невозможно")};
    QTest::newRow("recipe table missing")
        << QStringLiteral("Борщ") << QStringLiteral("no_such") << QString()
        << QStringList{QStringLiteral("E|Меню|Таблица рецептур no_such не найдена в базе рецептур\nДобавление невозможно")};
    QTest::newRow("recipe table without the product columns")
        << QStringLiteral("Борщ") << QStringLiteral("dt_short") << QString()
        << QStringList{QStringLiteral("E|Меню|В таблице рецептур dt_short нет столбца l14\nДобавление невозможно")};
}

void tstMenu_Add::failed_addition()
{
    QFETCH(QString, dish);
    QFETCH(QString, table);
    QFETCH(QString, node_text);
    QFETCH(QStringList, boxes);

    // A dish already there, so that an undone change would show.
    QVERIFY(Add_Bludo_To_Menu(QStringLiteral("Щи"), Soups, 0, 1, 1, {{}, 3}));
    // Taken after the successful addition, so the comparison covers the existing dish as well as
    // the refused one.
    const QStringList before = Workspace_Snapshot();
    m_Messages->Clear();
    QVERIFY(!Add_Bludo_To_Menu(dish, table, 0, 2, 1, {node_text, 3}));
    QCOMPARE(Boxes(), boxes);
    QCOMPARE(Workspace_Snapshot(), before);
    // The next dish takes the next slot as if nothing had been tried.
    QVERIFY(Add_Bludo_To_Menu(QStringLiteral("Щи"), Soups, 0, 2, 1, {{}, 3}));
    // The refused attempt must not use up a number: slot 1 belongs to the first dish and this one
    // gets 2.
    QCOMPARE(Variant_Dishes(2)->colBludo()->Item(1)->clsProds()->ID, QStringLiteral("2"));
}

// Slots are numbered across the variants: additions to variants 1, 2 and 1 get 1, 2 and 3, so the
// IDs within variant 1 are 1 and 3.
void tstMenu_Add::slot_rules()
{
    QVERIFY(Add_Bludo_To_Menu(QStringLiteral("Щи"), Soups, 0, 1, 1, {{}, 3}));
    QCOMPARE(Menu_Dishes.Upper(), 1);
    // A dish refused for lack of products must not leave an empty slot behind.
    QVERIFY(!Add_Bludo_To_Menu(QStringLiteral("Суп без продуктов"), Soups, 0, 1, 1, {{}, 3}));
    QCOMPARE(Menu_Dishes.Upper(), 1);
    QVERIFY(Add_Bludo_To_Menu(QStringLiteral("Борщ"), Soups, 0, 2, 1, {{}, 3}));
    QVERIFY(Add_Bludo_To_Menu(QStringLiteral("Щи"), Soups, 0, 1, 1, {{}, 3}));
    QCOMPARE(Menu_Dishes.Upper(), 3);
    const auto first = Variant_Dishes(1)->colBludo();
    QCOMPARE(first->Count(), 2);
    QCOMPARE(first->Item(1)->clsProds()->ID, QStringLiteral("1"));
    QCOMPARE(first->Item(2)->clsProds()->ID, QStringLiteral("3"));
    QCOMPARE(Variant_Dishes(2)->colBludo()->Item(1)->clsProds()->ID, QStringLiteral("2"));
    QCOMPARE(Slot_Lines(1), Slot_Lines(3));
    // The same dish added twice has equal lines but separate collections, so changing one leaves
    // the other alone.
    QVERIFY(Menu_Dishes(1) != Menu_Dishes(3));
    QCOMPARE(Menu_Dishes(2)->Count(), 3);

    // Removing every dish leaves the free slot 1 that the next dish takes.
    QVERIFY(Remove_Dish_From_Menu(1, 1));
    QVERIFY(Remove_Dish_From_Menu(1, 2));
    QVERIFY(Remove_Dish_From_Menu(2, 1));
    // Upper does not fall to 0 when the last dish goes, so an Upper of 1 alone does not prove that
    // a dish exists.
    QCOMPARE(Menu_Dishes.Upper(), 1);
    QVERIFY(Add_Bludo_To_Menu(QStringLiteral("Щи"), Soups, 0, 2, 1, {{}, 3}));
    QCOMPARE(Variant_Dishes(2)->colBludo()->Item(1)->clsProds()->ID, QStringLiteral("1"));
    QCOMPARE(Menu_Dishes.Upper(), 1);
}

// The highest slot number is 9999, since a number may have at most four digits. The refusal must
// come before anything is added.
void tstMenu_Add::slot_limit()
{
    Menu_Dishes.Resize(9999);
    // Each slot gets one line and a header in variant 1 whose ID names it, the state that 9999
    // additions would leave in outline.
    for (int s = 1; s <= 9999; ++s) {
        Menu_Dishes(s)->Add()->clsProds()->En = 1;
        auto h = Variant_Dishes(1)->colBludo()->Add()->clsProds();
        h->ID = QString::number(s);
    }
    const QStringList before = Workspace_Snapshot();
    QVERIFY(!Add_Bludo_To_Menu(QStringLiteral("Щи"), Soups, 0, 1, 1, {{}, 3}));
    QCOMPARE(Boxes(), QStringList{QStringLiteral("C|Vorovededor|Невозможно обработать данное число: 10000\nДлина больше 4")});
    QCOMPARE(Workspace_Snapshot(), before);
}

// Follows the odd names through the whole command: browser text to dish name, base name to table,
// then both into the queries.
void tstMenu_Add::names_match_literally()
{
    clsAdd_Command command;
    command.Menu_Key = QStringLiteral("mmn0001");
    command.Browser_Key = QStringLiteral("blu00020001");
    // The dish name itself ends in "[", so cutting the text at the first bracket would damage it;
    // only the trailing output in brackets may be removed.
    command.Browser_Text = Odd_Dish + QStringLiteral("     [150]");
    command.Browser_Parent_Text = Salads_Name;
    command.Sale_Point = [] { return 1LL; };
    command.Month = 3;
    bool added = false;
    QCOMPARE(Add_Dish_Command(command, &added), Add_Result::Tried);
    QVERIFY(added);
    QCOMPARE(Boxes(), QStringList());
    QCOMPARE(Variant_Dishes(1)->colBludo()->Item(1)->clsProds()->FullName, Odd_Dish);
    QCOMPARE(Slot_Lines(1), QStringList{"20|100|90|3"});
    QCOMPARE(Menu_Dishes(1)->Item(1)->clsProds()->ID, Salads_Name);

    // Pattern characters in a name find only that name.
    QVERIFY(Add_Bludo_To_Menu(QStringLiteral("Салат%"), Salads, 0, 1, 1, {{}, 3}));
    // Product 22 proves that the dish named with % itself was read: 10 × 0.55 = 5.5.
    QCOMPARE(Slot_Lines(2), QStringList{"22|10|10|5.5"});
    QVERIFY(Add_Bludo_To_Menu(QStringLiteral("Салат_"), Salads, 0, 1, 1, {{}, 3}));
    // Product 21 in March: 10 / 0.8 = 12.5 g gross, costing 12.5 × 0.04 = 0.5.
    QCOMPARE(Slot_Lines(3), QStringList{"21|12.5|10|0.5"});
    // No dish has this literal name, though as a GLOB pattern it would match two of them.
    QVERIFY(!Add_Bludo_To_Menu(QStringLiteral("Салат*"), Salads, 0, 1, 1, {{}, 3}));
}

// Rows pair a typed text with the number read and the refusal shown. A result of 0 without a
// refusal means the recipe's own output is kept.
void tstMenu_Add::requested_out_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("out");
    QTest::addColumn<QString>("refusal");  // empty: taken
    // The placeholder takes only the part that could not be read, as in "150/соус", where just
    // "соус" is quoted.
    const QString not_number = QStringLiteral("«Пересчет на выход»: «%1» не является числом (допускаются цифры, запятая "
                                              "или точка, пробелы между разрядами).");
    const QString negative = QStringLiteral("«Пересчет на выход»: отрицательное значение недопустимо.");
    const QString range = QStringLiteral("«Пересчет на выход»: значение должно быть от 0 до 100000.");
    const QString missing = QStringLiteral("«Пересчет на выход»: значение не указано.");
    QTest::newRow("empty keeps the recipe's") << "" << 0.0 << "";
    QTest::newRow("blank") << "  " << 0.0 << "";
    QTest::newRow("zero keeps the recipe's") << "0" << 0.0 << "";
    QTest::newRow("zero with decimals") << "0,00" << 0.0 << "";
    QTest::newRow("whole") << "150" << 150.0 << "";
    QTest::newRow("comma") << "1,5" << 1.5 << "";
    QTest::newRow("point") << "2.25" << 2.25 << "";
    QTest::newRow("digit groups") << "1 000,5" << 1000.5 << "";
    // Groups of three digits may be separated by a space within a part: 1000 + 250 = 1250. A group
    // of two, as in "10 00", is refused.
    QTest::newRow("digit groups in parts") << "1 000/250" << 1250.0 << "";
    // The upper limit itself is accepted.
    QTest::newRow("at the limit") << "100 000" << 100000.0 << "";
    QTest::newRow("above the limit") << "99999999" << 0.0 << range;
    QTest::newRow("group of two") << "10 00" << 0.0 << not_number.arg("10 00");
    QTest::newRow("letters") << "сто" << 0.0 << not_number.arg("сто");
    QTest::newRow("two separators") << "1,5,5" << 0.0 << not_number.arg("1,5,5");
    QTest::newRow("negative") << "-100" << 0.0 << negative;
    QTest::newRow("exponent") << "0,0001e999" << 0.0 << not_number.arg("0,0001e999");
    // Qt's own conversion to double accepts this word, so it has to be refused explicitly.
    QTest::newRow("infinite") << "inf" << 0.0 << not_number.arg("inf");
    QTest::newRow("parts") << "150/50" << 200.0 << "";
    QTest::newRow("parts with decimals") << "100,5/50.25" << 150.75 << "";
    QTest::newRow("backslash") << "200\\10" << 210.0 << "";
    QTest::newRow("three parts, spaced") << "100 / 50 / 25" << 175.0 << "";
    QTest::newRow("parts of zero keep the recipe's") << "0/0" << 0.0 << "";
    // Blank text as a whole is fine, but once there is a separator each part needs a value.
    QTest::newRow("empty part") << "150/" << 0.0 << missing;
    QTest::newRow("part not a number") << "150/соус" << 0.0 << not_number.arg("соус");
    QTest::newRow("negative part") << "150/-50" << 0.0 << negative;
}

void tstMenu_Add::requested_out()
{
    QFETCH(QString, text);
    QFETCH(double, out);
    QFETCH(QString, refusal);
    // Starts at -1, which no row expects, so the comparison also proves that a refusal sets the
    // value to 0.
    double value = -1;
    QCOMPARE(Read_Requested_Out(text, value), refusal.isEmpty());
    QCOMPARE(value, out);
    if (refusal.isEmpty())
        QCOMPARE(Boxes(), QStringList());
    else
        QCOMPARE(Boxes(), QStringList{QStringLiteral("E|Меню|") + refusal});
}

// The selected node can be a variant, a group or a dish. In each row the mmn key, its own or an
// ancestor's, ends in the number of the expected variant.
void tstMenu_Add::command_target_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("grandparent");
    QTest::addColumn<int>("variant");
    QTest::newRow("variant node") << "mmn0002" << "" << "" << 2;
    QTest::newRow("group node") << "smn00020001" << "mmn0002" << "" << 2;
    QTest::newRow("dish node") << "blu00020007" << "smn00020001" << "mmn0002" << 2;
    QTest::newRow("first variant") << "mmn0001" << "" << "" << 1;
}

void tstMenu_Add::command_target()
{
    QFETCH(QString, key);
    QFETCH(QString, parent);
    QFETCH(QString, grandparent);
    QFETCH(int, variant);
    clsAdd_Command command;
    command.Menu_Key = key;
    command.Menu_Parent_Key = parent;
    command.Menu_Grandparent_Key = grandparent;
    command.Browser_Key = QStringLiteral("blu00010002");
    command.Browser_Text = QStringLiteral("Щи     [250]");
    command.Browser_Parent_Text = QStringLiteral("Супы");
    command.Out_Text = QStringLiteral("125");
    int asked = 0;
    // Counts the calls: the sale point must be asked for once, not once for each product line.
    command.Sale_Point = [&asked] { ++asked; return 2LL; };
    command.Month = 3;
    bool added = false;
    QCOMPARE(Add_Dish_Command(command, &added), Add_Result::Tried);
    QVERIFY(added);
    QCOMPARE(asked, 1);
    QCOMPARE(Variant_Dishes(variant)->colBludo()->Count(), 1);
    // With two variants, 3 - variant is the other one.
    QCOMPARE(Variant_Dishes(3 - variant)->colBludo()->Count(), 0);
    QCOMPARE(Variant_Dishes(variant)->colBludo()->Item(1)->clsProds()->out, QStringLiteral("125"));
    // 125 / 250 halves the recipe to 50 g gross and 37.5 g net, and sale point 2 adds its 10 %: 50
    // × 0.03 × 1.1 = 1.65.
    QCOMPARE(Slot_Lines(1), QStringList{"20|50|37.5|1.65"});
}

// Tells the three outcomes apart: Refused for a wrong selection, Stopped for an unknown base or
// unreadable output, Tried once the addition itself was attempted.
void tstMenu_Add::command_refusals_data()
{
    QTest::addColumn<QString>("menu_key");
    QTest::addColumn<QString>("browser_key");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("out");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("sale_point_asked");
    QTest::addColumn<QStringList>("boxes");

    const QString soups = QStringLiteral("Супы");
    // Held as int so the test table needs no meta type for the enum.
    const int refused = int(Add_Result::Refused);
    const int stopped = int(Add_Result::Stopped);
    const int tried = int(Add_Result::Tried);
    const QString no_area = QStringLiteral("I|Меню|Необходимо выделить область вставки");
    const QString only_dishes = QStringLiteral("-|Vorovededor|Добавлять можно только отдельные рецептуры");
    QTest::newRow("nothing selected in the menu tree") << "" << "blu00010002" << soups << "" << refused << false
                                                        << QStringList{no_area};
    QTest::newRow("nothing selected in the browser") << "mmn0001" << "" << soups << "" << refused << false
                                                      << QStringList{only_dishes};
    QTest::newRow("a base selected") << "mmn0001" << "bbl00010001" << soups << "" << refused << false
                                     << QStringList{only_dishes};
    QTest::newRow("the root selected") << "mmn0001" << "mbl0001" << soups << "" << refused << false
                                       << QStringList{only_dishes};
    // Fixes the order of the checks: with both selections missing only the menu tree's message
    // appears.
    QTest::newRow("both missing: the menu tree first") << "" << "" << soups << "" << refused << false
                                                       << QStringList{no_area};
    // Ends without a box, unlike the other rows.
    QTest::newRow("base not in the table of bases") << "mmn0001" << "blu00010002" << "Нет такой базы" << ""
                                                    << stopped << false << QStringList();
    // The requested output is checked before the sale point is asked for, so a typing mistake
    // costs the user no further question.
    QTest::newRow("output not a number") << "mmn0001" << "blu00010002" << soups << "1,5,5" << stopped << false
                                         << QStringList{QStringLiteral("E|Меню|«Пересчет на выход»: «1,5,5» не является числом (допускаются цифры, "
                                                                        "запятая или точка, пробелы между разрядами).")};
    // Tried does not mean added: the sale point was asked for and the addition failed on the
    // missing table, leaving added false.
    QTest::newRow("recipe table missing") << "mmn0001" << "blu00030001" << "Пустая" << "" << tried << true
                                          << QStringList{QStringLiteral("E|Меню|Таблица рецептур no_such не найдена в базе рецептур\nДобавление невозможно")};
}

void tstMenu_Add::command_refusals()
{
    QFETCH(QString, menu_key);
    QFETCH(QString, browser_key);
    QFETCH(QString, base);
    QFETCH(QString, out);
    QFETCH(int, result);
    QFETCH(bool, sale_point_asked);
    QFETCH(QStringList, boxes);
    clsAdd_Command command;
    command.Menu_Key = menu_key;
    command.Browser_Key = browser_key;
    command.Browser_Text = QStringLiteral("Щи     [250]");
    command.Browser_Parent_Text = base;
    command.Out_Text = out;
    bool asked = false;
    command.Sale_Point = [&asked] { asked = true; return 1LL; };
    const QStringList before = Workspace_Snapshot();
    // Starts as true so the command has to clear it in each outcome, even when it stops at the
    // first check.
    bool added = true;
    QCOMPARE(int(Add_Dish_Command(command, &added)), result);
    QVERIFY(!added);
    QCOMPARE(asked, sale_point_asked);
    QCOMPARE(Boxes(), boxes);
    QCOMPARE(Workspace_Snapshot(), before);
}

void tstMenu_Add::reads_leave_the_files_free()
{
    // After an addition, whole or refused, another writer can store rows in each file.
    QVERIFY(Add_Bludo_To_Menu(QStringLiteral("Борщ"), Soups, 0, 1, 1, {{}, 4}));
    QVERIFY(!Add_Bludo_To_Menu(QStringLiteral("Суп без продуктов"), Soups, 0, 1, 1, {{}, 3}));
    // A read statement left unfinished would keep SQLite's shared lock on its file, and the commit
    // below would fail.
    for (const QString& file : {Calc_Base_File, Prod_Base_File, Bl_List_File}) {
        clsBase_Writer writer;
        QVERIFY(writer.Open(m_Bases->File_Path(file)));
        // Hashing the file name gives each file its own table name made of plain characters. These
        // tables remain in the shared bases.
        QVERIFY2(writer.Create_Dish_Table(QStringLiteral("probe_") + QString::number(qHash(file))), qPrintable(writer.Error()));
        QVERIFY2(writer.Commit(), qPrintable(writer.Error()));
    }
}

void tstMenu_Add::reads_inside_a_transaction()
{
    // A transaction the caller holds on a file is neither ended nor disturbed.
    {
        clsTransaction trans(1);
        // Adds a price of 1 without unit or markup for product 22, and it is never committed.
        trans.Execute(QStringLiteral("INSERT INTO ") + Quote_Ident(Price_Table)
                          + QStringLiteral(" (KodProd, ID_Sel, Price) VALUES (?, ?, ?)"),
                      {22, 5, 1.0});
        QVERIFY(Add_Bludo_To_Menu(QStringLiteral("Рагу"), Soups, 0, 1, 1, {{}, 3}));
        // The second price row of product 22, seen inside the transaction, is its newer
        // delivery: 1 for each of the 150 grams, without a unit.
        QCOMPARE(Slot_Lines(1), QStringList{"22|150|120|150"});
    }
    Reset_Menu_Workspace({QStringLiteral("Основное меню")});
    // The block has ended and the inserted row is gone: the old price applies again, 150 × 0.5 ×
    // 1.1 = 82.5. Had the addition committed the caller's transaction, the cost would still be
    // 150.
    QVERIFY(Add_Bludo_To_Menu(QStringLiteral("Рагу"), Soups, 0, 1, 1, {{}, 3}));
    QCOMPARE(Slot_Lines(1), QStringList{"22|150|120|82.5"});
}

// The global markup is read at each addition: a dish added before it changed keeps the costs it
// had, the one added after gets the new markup.
void tstMenu_Add::global_markup_changed_between_additions()
{
    QVERIFY(Add_Bludo_To_Menu(QStringLiteral("Щи"), Soups, 0, 1, 1, {{}, 3}));
    Reg_Save(15, QStringLiteral("GlobalNac"), QStringLiteral("10"));
    QVERIFY(Add_Bludo_To_Menu(QStringLiteral("Щи"), Soups, 0, 1, 1, {{}, 3}));
    // Put back before the comparisons because a failing QCOMPARE returns from the function at
    // once.
    Reg_Save(15, QStringLiteral("GlobalNac"), QStringLiteral("0"));
    QCOMPARE(Slot_Lines(1), QStringList{"20|100|75|3"});
    // 100 g at 0.03 give 3, and the global 10 % makes it 3.3.
    QCOMPARE(Slot_Lines(2), QStringList{"20|100|75|3.3"});
}

// Runs on QCoreApplication without a GUI. The class with Q_OBJECT is defined in this source file,
// so the generated .moc has to be included after it.
QTEST_GUILESS_MAIN(tstMenu_Add)
#include "test_menu_add.moc"
