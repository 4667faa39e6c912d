// The stored nutrition on real base files: a fresh set, and a set made before the nutrition
// tables, which reads as having no values and gets each table with its first row.

#include "nutrition/nutrition_store.h"

#include "support/connected_test_bases.h"
#include "support/test_support.h"

#include "data/read_rows.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

namespace {

// A set as bases made elsewhere have it: the nutrition tables dropped.
void Drop_Nutrition_Tables(clsConnected_Test_Bases& b)
{
    // The tables are grouped by the base file that holds them, five tables in three files, because
    // each file has to be opened on its own.
    const std::pair<QString, QStringList> files[] = {
        {Calc_Base_File, {Nutrition_Norms_Table_Name(), Sale_Point_School_Table_Name()}},
        {Prod_Base_File, {Prod_Nutrients_Table_Name()}},
        {Bl_List_File, {Dish_Nutrition_Table_Name(), Loss_Presets_Table_Name()}}};
    for (const auto& [file, tables] : files) {
        // One connection name serves each file in turn, so it has to be free again before the next
        // pass of the loop.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("drop"));
        db.setDatabaseName(b.File_Path(file));
        QVERIFY(db.open());
        for (const QString& table : tables)
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("DROP TABLE ") + Quote_Ident(table)));
        db.close();
        // The handle is emptied before the name is removed: Qt warns that a connection is still in
        // use as long as a QSqlDatabase copy of it lives. The queries above are temporaries and
        // are gone by then.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("drop"));
    }
}

}

// The store's functions take no base argument and work on what Connect() set up, so each data row
// makes bases of its own and connects them before the first read.
class tstNutrition_Store : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_Settings = std::make_unique<clsTemp_Settings>(); }

    void Stored_And_Read_Back_data()
    {
        QTest::addColumn<bool>("old_set");
        QTest::newRow("a fresh set") << false;
        QTest::newRow("a set made before the tables") << true;
    }
    void Stored_And_Read_Back()
    {
        QFETCH(bool, old_set);
        clsConnected_Test_Bases b;
        QVERIFY2(b.Is_Valid(), qPrintable(b.Error()));
        // The tables go before Connect(), so the program meets the files already without them.
        // From here on both data rows must behave alike.
        if (old_set)
            Drop_Nutrition_Tables(b);
        b.Connect();

        // Nothing stored yet: no values, the defaults.
        QCOMPARE(Read_Product_Nutrients(5), clsProduct_Nutrients{});
        QVERIFY(!Read_Product_Nutrients(5).Nutrients());
        QCOMPARE(Read_Dish_Fields("bl01", "Борщ"), clsDish_Fields{});
        QCOMPARE(Load_Loss_Presets(), Default_Loss_Presets());
        QCOMPARE(Load_Norms().size(), Default_Norms().size());
        QCOMPARE(Read_School(1), clsSchool{});

        // The counter is compared with its value before the stores, since an earlier data row in
        // the same process may have moved it. Three stores add 3.
        const int generation = Product_Nutrients_Generation();
        Store_Product_Nutrients(5, {2.5, 0.1, 16.3, std::nullopt});
        Store_Product_Nutrients(6, {18.6, 16, 0, 218});
        Store_Product_Nutrients(7, {std::nullopt, 3, std::nullopt, std::nullopt});
        QCOMPARE(Product_Nutrients_Generation(), generation + 3);
        // Product 8 was never stored and is left out of the result: four codes asked for, three
        // entries back.
        const auto read = Read_Product_Nutrients(std::vector<long long>{5, 6, 7, 8});
        QCOMPARE(read.size(), std::size_t(3));
        QCOMPARE(read.at(5), (clsProduct_Nutrients{2.5, 0.1, 16.3, std::nullopt}));
        // Only the fourth value is missing here, and that alone does not prevent the nutrients
        // from being given.
        QCOMPARE(*read.at(5).Nutrients(), (clsNutrients{2.5, 0.1, 16.3, std::nullopt}));
        QCOMPARE(read.at(6).Nutrients()->Energy(), 218.0);
        // Two of the three missing: no nutrients.
        QVERIFY(!read.at(7).Nutrients());
        // Stored again it replaces; all blank removes the row.
        Store_Product_Nutrients(5, {3, 0.1, 16.3, 80});
        QCOMPARE(Read_Product_Nutrients(5).Kcal, std::optional<double>(80));
        Store_Product_Nutrients(6, {});
        // Products 5 and 7 remain: 5 was replaced in place and 6 was removed.
        QCOMPARE(Read_Rows(2, QStringLiteral("SELECT count(*) FROM \"Prod_Nutrients\"")).value(0).value(0).toInt(), 2);

        // A dish's fields follow its renaming; the defaults store nothing.
        Store_Dish_Fields("bl01", QString(), "Борщ", {"1 блюдо", {6, 12, 9}});
        // The same dish name in another base: the key is the base and the name together, so
        // renaming the dish in bl01 must leave this one as it is.
        Store_Dish_Fields("bl02", QString(), "Борщ", {"суп", {1, 2, 3}});
        QCOMPARE(Read_Dish_Fields("bl01", "Борщ"), (clsDish_Fields{"1 блюдо", {6, 12, 9}}));
        // The second argument is the name the fields were stored under, the third the name they go
        // to. It was empty at the first store, when there was no earlier name.
        Store_Dish_Fields("bl01", "Борщ", "Борщ «Весна»", {"1 блюдо", {5, 10, 0}});
        const auto dishes = Read_Dish_Fields(std::vector<clsDish_Key>{{"bl01", "Борщ"}, {"bl01", "Борщ «Весна»"}, {"bl02", "Борщ"}});
        // Unlike the products, a dish without a stored row still has an entry in the result,
        // holding the defaults.
        QCOMPARE(dishes.at({"bl01", "Борщ"}), clsDish_Fields{});
        QCOMPARE(dishes.at({"bl01", "Борщ «Весна»"}), (clsDish_Fields{"1 блюдо", {5, 10, 0}}));
        QCOMPARE(dishes.at({"bl02", "Борщ"}), (clsDish_Fields{"суп", {1, 2, 3}}));
        // Old and new name are the same, so this is a plain store. The defaults remove the row,
        // which leaves only the renamed dish of bl01.
        Store_Dish_Fields("bl02", "Борщ", "Борщ", {});
        QCOMPARE(Read_Rows(3, QStringLiteral("SELECT count(*) FROM \"Dish_Nutrition\"")).value(0).value(0).toInt(), 1);

        const QList<clsLoss_Preset> presets{{"Варка на пару", {3, 5, 4}}, {"Жарка", {6, 12, 12}}};
        Store_Loss_Presets(presets);
        // Equality with just these two shows that storing replaces the whole list of presets.
        QCOMPARE(Load_Loss_Presets(), presets);

        QList<clsNorm_Row> norms = Default_Norms();
        norms.append({"1-3 года", "Завтрак", {350, 12, 12, 50}});
        Store_Norms(norms);
        const QList<clsNorm_Row> norms_read = Load_Norms();
        QCOMPARE(norms_read.size(), norms.size());
        // The group and the meal are found whatever their letter case and the spaces around them.
        const auto breakfast = Find_Norm(norms_read, " 1-3 ГОДА ", "завтрак");
        QVERIFY(breakfast);
        QCOMPARE(breakfast->Kcal, 350.0);
        QVERIFY(!Find_Norm(norms_read, "1-3 года", "Ужин"));

        Store_School(3, {"МБОУ «Школа №5»", "Корпус 1", "7-11 лет"});
        QCOMPARE(Read_School(3), (clsSchool{"МБОУ «Школа №5»", "Корпус 1", "7-11 лет"}));
        QCOMPARE(Read_School(1), clsSchool{});
    }

    // The defaults a user checks against the rules: the day's energy of each group and the
    // meals' shares of it.
    void Default_Norms_Shares()
    {
        const QList<clsNorm_Row> norms = Default_Norms();
        const auto day = Find_Norm(norms, "7-11 лет", Day_Meal);
        const auto lunch = Find_Norm(norms, "7-11 лет", "Обед");
        QVERIFY(day && lunch);
        QCOMPARE(day->Kcal, 2350.0);
        // 2350 × 0,325 is 763,75. QCOMPARE allows doubles a tiny relative difference, so the
        // product need not be exact.
        QCOMPARE(lunch->Kcal, 2350 * 0.325);
        QCOMPARE(Find_Norm(norms, "12 лет и старше", "Завтрак")->P, 90 * 0.225);
    }

private:
    std::unique_ptr<clsTemp_Settings> m_Settings;
};

QTEST_GUILESS_MAIN(tstNutrition_Store)
#include "test_nutrition_store.moc"
