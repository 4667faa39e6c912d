// The menu's nutrition worked out by hand from dishes added to the menu as the ">" command adds
// them: a dish of three products with losses at its own output and rescaled, a seasonal
// product whose gross mass follows the month while its nutrients follow the net, a product
// without nutrients named and never counted as 0, a meal and the day against their norms, the
// tree's marks and the day's line, and the daily menu file's content.

#include "menu/menu_add.h"
#include "menu/menu_nutrition_view.h"
#include "menu/menu_tree_view.h"
#include "menu/menu_workspace.h"

#include "menu_test_bases.h"

#include "controls/tree_adapter.h"
#include "model/workspace.h"
#include "settings/settings_store.h"

#include <QComboBox>
#include <QLabel>
#include <QTreeWidget>
#include <QtTest>

#include <cmath>

namespace {

const QString Table = QStringLiteral("bl_school");
const QString Base = QStringLiteral("Школьное питание");

bool Near(double a, double b) { return std::fabs(a - b) < 1e-9; }

QString Figures(const clsNutrition& n)
{
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(QString::number(n.P, 'f', 6), QString::number(n.F, 'f', 6), QString::number(n.C, 'f', 6),
             QString::number(n.Kcal, 'f', 6), n.Missing.join(u','));
}

}

class tstMenu_Nutrition : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Use_Russian_Locale();
        m_Settings = std::make_unique<clsTemp_Settings>();
        Reg_Save(15, QStringLiteral("GlobalNac"), QStringLiteral("0"));
        m_Messages = std::make_unique<clsTest_Messages>();
        m_Bases = std::make_unique<clsMenu_Test_Bases>();
        auto& b = *m_Bases;
        b.Sale_Point(1, QStringLiteral("Школа №5"));
        b.Product(1, QStringLiteral("Говядина"));
        // Seasonal: in March half the gross mass is kept.
        b.Product(2, QStringLiteral("Картофель"), true, {{3, 50.0}});
        b.Product(3, QStringLiteral("Масло"));
        b.Product(4, QStringLiteral("Соль"));
        b.Base(Base, Table);
        b.Dish(Table, QStringLiteral("Рагу"), QStringLiteral("200"), QStringLiteral("437"));
        b.Line(Table, QStringLiteral("Рагу"), QStringLiteral("1"), QStringLiteral("60"), QStringLiteral("50"), QStringLiteral("Говядина"));
        b.Line(Table, QStringLiteral("Рагу"), QStringLiteral("2"), QStringLiteral("130"), QStringLiteral("100"), QStringLiteral("Картофель"));
        b.Line(Table, QStringLiteral("Рагу"), QStringLiteral("3"), QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("Масло"));
        b.Dish(Table, QStringLiteral("Пюре"), QStringLiteral("150/5"), QStringLiteral("520"));
        b.Line(Table, QStringLiteral("Пюре"), QStringLiteral("2"), QStringLiteral("130"), QStringLiteral("100"), QStringLiteral("Картофель"));
        b.Line(Table, QStringLiteral("Пюре"), QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("Соль"));
        b.Dish(Table, QStringLiteral("Соленье"), QStringLiteral("10"));
        b.Line(Table, QStringLiteral("Соленье"), QStringLiteral("4"), QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("Соль"));
        b.Connect();
        QVERIFY2(b.Is_Valid(), qPrintable(b.Error()));
        // Beef P 20 F 10 C 0 and potatoes P 2 F 0 C 20 without an energy of their own; butter F 80
        // with 720 kcal; salt none.
        Store_Product_Nutrients(1, {20, 10, 0, std::nullopt});
        Store_Product_Nutrients(2, {2, 0, 20, std::nullopt});
        Store_Product_Nutrients(3, {0, 80, 0, 720});
        Store_Dish_Fields(Table, QString(), QStringLiteral("Рагу"), {QStringLiteral("2 блюдо"), {10, 20, 0}});
        Store_Dish_Fields(Table, QString(), QStringLiteral("Пюре"), {QStringLiteral("гарнир"), {}});
        Store_School(1, {QStringLiteral("МБОУ «СОШ №5»"), QStringLiteral("Корпус 2"), QStringLiteral("7-11 лет")});
        // Lunch 542 kcal, P 27, F 26, C 50; breakfast 440 kcal; the day 1260 kcal.
        Store_Norms({{QStringLiteral("7-11 лет"), QStringLiteral("Обед"), {542, 27, 26, 50}},
                     {QStringLiteral("7-11 лет"), QStringLiteral("Завтрак"), {440, 15, 15, 60}},
                     {QStringLiteral("7-11 лет"), Day_Meal, {1260, 42, 41, 110}}});
    }
    void init()
    {
        Reset_Menu_Workspace({QStringLiteral("Завтрак"), QStringLiteral("Обед")});
        m_Messages->Clear();
    }
    void cleanupTestCase()
    {
        m_Bases.reset();
        m_Messages.reset();
    }

    // Per portion at the output added with, in March (the potatoes' gross mass 100 / 50 % = 200).
    void Dishes_data()
    {
        QTest::addColumn<QString>("dish");
        QTest::addColumn<double>("out");
        QTest::addColumn<QString>("figures");
        // Beef 50 g: P 9, F 4, 72 kcal; potatoes 100 g: P 1,8, C 20, 87,2 kcal; butter 10 g: F 6,4,
        // 57,6 kcal (720 × 0,1 × 0,8).
        QTest::newRow("at its own output") << "Рагу" << 0.0 << "10.800000|10.400000|20.000000|216.800000|";
        QTest::newRow("rescaled to 300") << "Рагу" << 300.0 << "16.200000|15.600000|30.000000|325.200000|";
        // Potatoes 100 g without losses: P 2, C 20, 88 kcal; the salt has none and is named.
        QTest::newRow("a product without nutrients") << "Пюре" << 0.0 << "2.000000|0.000000|20.000000|88.000000|Соль (полн.)";
        QTest::newRow("nothing known") << "Соленье" << 0.0 << "0.000000|0.000000|0.000000|0.000000|Соль (полн.)";
    }
    void Dishes()
    {
        QFETCH(QString, dish);
        QFETCH(double, out);
        QFETCH(QString, figures);
        clsAdd_Options options;
        options.Month = 3;
        options.Quiet = true;
        QVERIFY(Add_Bludo_To_Menu(dish, Table, out, 2, 1, options));
        const clsMenu_Nutrition n = Menu_Nutrition();
        QVERIFY(n.Slot(1));
        QCOMPARE(Figures(n.Slot(1)->Nutrition), figures);
        QCOMPARE(Figures(n.Variants[1]), figures);
        QCOMPARE(Figures(n.Day), figures);
        QCOMPARE(Figures(n.Variants[0]), QStringLiteral("0.000000|0.000000|0.000000|0.000000|"));
        // The seasonal product's gross mass follows the month, its nutrients the net.
        for (const auto& entry : *Menu_Dishes(1)) {
            const auto line = entry->clsProds();
            if (line->FullName.startsWith(QStringLiteral("Картофель")))
                QVERIFY2(Near(line->Brutto, line->Netto / 0.5), qPrintable(QString::number(line->Brutto)));
        }
    }

    // A meal and the day against the norms of the sale point's age group, in the tree and the
    // line under it, and in the daily menu file's content.
    void Meals_And_Day()
    {
        clsAdd_Options options;
        options.Month = 3;
        options.Quiet = true;
        QVERIFY(Add_Bludo_To_Menu(QStringLiteral("Пюре"), Table, 0, 1, 1, options));
        QVERIFY(Add_Bludo_To_Menu(QStringLiteral("Рагу"), Table, 0, 2, 1, options));
        QVERIFY(Add_Bludo_To_Menu(QStringLiteral("Рагу"), Table, 300, 2, 1, options));

        QTreeWidget tree;
        QLabel day;
        day.resize(2000, 20);
        QComboBox sale_points;
        sale_points.addItem(QStringLiteral("Школа №5"));
        clsMenu_Tree_View view(&tree);
        clsMenu_Nutrition_View nutrition(&tree, &day, &sale_points);
        view.Set_Nutrition(&nutrition);
        view.Generate_Tree_Menu();
        QCOMPARE(m_Messages->Texts(), QStringList());

        const auto shown = [&](const char* key) {
            return nutrition.Shown_Text(view.Tree()->Node_By_Key(QString::fromLatin1(key)));
        };
        // The lunch: 216,8 + 325,2 = 542 kcal, P 27, F 26, C 50, its norm whole.
        QCOMPARE(shown("mmn0002"), QStringLiteral("Обед — 542 ккал, Б 27,0, Ж 26,0, У 50,0 (100 % нормы по энергии)"));
        QVERIFY(!nutrition.Mark_Of("mmn0002")->Outside_Norm);
        // The breakfast: 88 kcal of a norm of 440, and the salt left out.
        QCOMPARE(shown("mmn0001"), QStringLiteral("Завтрак — ≥88 ккал, Б 2,0, Ж 0,0, У 20,0 (20 % нормы по энергии)"));
        const clsNutrition_Mark breakfast = *nutrition.Mark_Of("mmn0001");
        QVERIFY(breakfast.Outside_Norm);
        QVERIFY(breakfast.Tip.contains(QStringLiteral("Нет данных о пищевой ценности: Соль (полн.)")));
        QVERIFY(breakfast.Tip.contains(QStringLiteral("вне нормы: энергия 20 %, белки 13 %, жиры 0 %, углеводы 33 %")));
        // The dishes: the energy beside the price; the dish with salt marked.
        const QTreeWidgetItem* puree = view.Tree()->Node_By_Key("blu00010001");
        QCOMPARE(clsTree_Adapter::Node_Text(puree), QStringLiteral("Пюре [0,00] [155]"));
        QCOMPARE(nutrition.Shown_Text(puree), QStringLiteral("Пюре [0,00] [≥88 ккал] [155]"));
        QVERIFY(nutrition.Mark_Of("blu00010001")->Incomplete);
        QCOMPARE(nutrition.Mark_Of("blu00010001")->Tip, QStringLiteral("Нет данных о пищевой ценности: Соль (полн.)"));
        QCOMPARE(shown("blu00020003"), QStringLiteral("Рагу [0,00] [325 ккал] [300]"));
        // The day: 630 kcal of 1260.
        QCOMPARE(day.toolTip(), QStringLiteral("День: 630 ккал, Б 29,0, Ж 26,0, У 70,0; Нет данных о пищевой ценности: "
                                               "Соль (полн.) (50 % нормы по энергии — вне нормы: энергия 50 %, белки 69 %, "
                                               "жиры 63 %, углеводы 64 %)"));

        // Another sale point, without an age group: no norms, the same figures.
        sale_points.addItem(QStringLiteral("Буфет"));
        m_Bases->Sale_Point(2, QStringLiteral("Буфет"));
        sale_points.setCurrentIndex(1);
        QCOMPARE(shown("mmn0002"), QStringLiteral("Обед — 542 ккал, Б 27,0, Ж 26,0, У 50,0"));
        QCOMPARE(day.toolTip(), QStringLiteral("День: 630 ккал, Б 29,0, Ж 26,0, У 70,0; Нет данных о пищевой ценности: "
                                               "Соль (полн.)"));
        sale_points.setCurrentIndex(0);
        QCOMPARE(shown("mmn0002"), QStringLiteral("Обед — 542 ккал, Б 27,0, Ж 26,0, У 50,0 (100 % нормы по энергии)"));

        const clsDaily_Menu menu =
            Daily_Menu(Menu_Nutrition(), QDate(2027, 3, 2), Read_School(1), QStringLiteral("Школа №5"));
        QCOMPARE(menu.School, QStringLiteral("МБОУ «СОШ №5»"));
        QCOMPARE(menu.Department, QStringLiteral("Корпус 2"));
        QCOMPARE(menu.Rows.size(), std::size_t(3));
        QStringList rows;
        for (const clsDaily_Row& row : menu.Rows)
            rows << QStringList{row.Meal, row.Section, row.Number, row.Dish, QString::number(row.Out),
                                QString::number(row.Nutrition.Kcal)}
                        .join(u'|');
        QCOMPARE(rows, (QStringList{"Завтрак|гарнир|520|Пюре|155|88", "Обед|2 блюдо|437|Рагу|200|216.8",
                                    "Обед|2 блюдо|437|Рагу|300|325.2"}));
        // No school set: the sale point's name.
        QCOMPARE(Daily_Menu(Menu_Nutrition(), QDate(2027, 3, 2), {}, QStringLiteral("Буфет")).School, QStringLiteral("Буфет"));
    }

private:
    std::unique_ptr<clsTemp_Settings> m_Settings;
    std::unique_ptr<clsMenu_Test_Bases> m_Bases;
    std::unique_ptr<clsTest_Messages> m_Messages;
};

QTEST_MAIN(tstMenu_Nutrition)
#include "test_menu_nutrition.moc"
