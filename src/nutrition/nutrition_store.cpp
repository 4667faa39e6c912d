/*
 * Reads and writes nutrition data in three databases, through clsRead for queries and
 * clsTransaction for changes. Each reader first checks that its table exists and otherwise gives
 * empty values or the built-in defaults. Each writer creates the tables, deletes the old rows,
 * inserts the new ones and commits, all in one transaction. Stores of products, dish fields, norms
 * and schools then raise a counter that tells holders of earlier reads to read again; loss presets
 * have no counter. A product, dish or school with nothing set gets no row, so an absent row and an
 * empty value read alike.
 */
#include "nutrition/nutrition_store.h"

#include "data/product_cursor.h"
#include "data/read_rows.h"
#include "data/tables.h"
#include "data/transaction.h"
#include "model/value_reader.h"
#include "product_base/import_products.h"

#include <QVariantList>

#include <atomic>

namespace {

// The database numbers that clsRead and clsTransaction take. A writer must pair each with the
// matching Base_File for Create_Tables: Costing with Calc, Products with Prod, Recipes with Bl.
constexpr int Costing = 1;
constexpr int Products = 2;
constexpr int Recipes = 3;

QString Q(const QString& name) { return Quote_Ident(name); }

// Keeps "not given" apart from zero: nothing becomes a null parameter, while 0 is written as 0.
QVariant Or_Null(const std::optional<double>& value) { return value ? QVariant(*value) : QVariant(); }

// Raised only after a commit, so a store that throws leaves them as they were. Callers compare for
// a change against the number they saw last; the value itself says nothing more.
std::atomic<int> Generation{0};
std::atomic<int> Fields_Generation{0};
std::atomic<int> Norms_Generation_Count{0};

// Runs inside the caller's transaction and before its DELETE, which needs the table to be there.
// It is executed on every store, so the statements of Nutrition_Create_Sql must tolerate tables
// that already exist.
void Create_Tables(clsTransaction& t, Base_File file)
{
    for (const QString& sql : Nutrition_Create_Sql(file))
        t.Execute(sql);
}

}

std::optional<clsNutrients> clsProduct_Nutrients::Nutrients() const
{
    // Tests presence, not value: a product with F = 0 has nutrients, one with F not given has
    // none. Kcal may be missing, as clsNutrients::Energy then works it out from the three.
    if (!P || !F || !C)
        return std::nullopt;
    return clsNutrients{*P, *F, *C, Kcal};
}

std::map<long long, clsProduct_Nutrients> Read_Product_Nutrients(const std::vector<long long>& codes)
{
    std::map<long long, clsProduct_Nutrients> result;
    // With no codes there is nothing to put in the query's list of places, so the read is not even
    // opened.
    if (codes.empty())
        return result;
    clsRead read(Products);
    if (!Base_Table_Exists(read, Prod_Nutrients_Table_Name()))
        return result;
    QVariantList params;
    for (long long code : codes)
        params << code;
    // In_Places gets the number of parameters, so the places in the condition and the bound codes
    // must stay equal in number.
    read.Each(QStringLiteral("SELECT %1, %2, %3, %4, %5 FROM %6 WHERE %1")
                      .arg(Q("KodProd"), Q("Protein"), Q("Fat"), Q("Carb"), Q("Kcal"), Q(Prod_Nutrients_Table_Name()))
                  + In_Places(params.size()),
              params, [&](const clsSelect_Row& row) {
                  const std::optional<long long> code = Read_Code(row.Value(0));
                  if (!code)
                      return;
                  // Absent figures stay nothing instead of turning into 0, which lets Nutrients()
                  // tell an incomplete product from one with a true zero. Should a code have
                  // several rows, the last one read stands.
                  result[*code] = {Number_Or_None(row.Value(1)), Number_Or_None(row.Value(2)),
                                   Number_Or_None(row.Value(3)), Number_Or_None(row.Value(4))};
              });
    return result;
}

clsProduct_Nutrients Read_Product_Nutrients(long long code)
{
    // The vector type must be spelled out: a bare {code} would pick this same overload again and
    // recurse without end.
    const auto all = Read_Product_Nutrients(std::vector<long long>{code});
    const auto found = all.find(code);
    return found == all.end() ? clsProduct_Nutrients{} : found->second;
}

namespace {

void Write_Nutrients(clsTransaction& t, long long code, const clsProduct_Nutrients& values)
{
    // Deleting first makes this both insert and replace, and leaves no row when all four values
    // are absent. It does not commit; the caller does, so many products can share one transaction.
    t.Execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(Q(Prod_Nutrients_Table_Name()), Q("KodProd")), {code});
    if (values.P || values.F || values.C || values.Kcal)
        t.Execute(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6) VALUES (?, ?, ?, ?, ?)")
                      .arg(Q(Prod_Nutrients_Table_Name()), Q("KodProd"), Q("Protein"), Q("Fat"), Q("Carb"), Q("Kcal")),
                  {code, Or_Null(values.P), Or_Null(values.F), Or_Null(values.C), Or_Null(values.Kcal)});
}

}

void Store_Product_Nutrients(long long code, const clsProduct_Nutrients& values)
{
    clsTransaction t(Products);
    Create_Tables(t, Base_File::Prod);
    Write_Nutrients(t, code, values);
    t.Commit();
    ++Generation;
}

QList<qlonglong> Store_Imported_Nutrients(const clsNutrient_Writes& writes)
{
    QList<qlonglong> codes;
    {
        clsTransaction t(Products);
        Create_Tables(t, Base_File::Prod);
        // Also called when there are only chosen names, so that these are remembered even if the
        // import makes no new product. It comes before the values because the codes of new
        // products are known only from its result.
        if (!writes.New_Names.isEmpty() || !writes.Chosen.isEmpty())
            codes = Insert_Import_Products(t, writes.New_Names, writes.Chosen);
        // Codes and values are paired by position: New_Values[i] belongs to New_Names[i]. The
        // second bound keeps the index inside New_Values when that list is the shorter one.
        for (qsizetype i = 0; i < codes.size() && i < writes.New_Values.size(); ++i)
            Write_Nutrients(t, codes[i], writes.New_Values[i]);
        // If a code occurs twice in Values, its later entry wins, since Write_Nutrients deletes
        // the earlier row.
        for (const auto& [code, values] : writes.Values)
            Write_Nutrients(t, code, values);
        t.Commit();
    }
    ++Generation;
    // Reached only after the transaction's block has closed. The product cursor is reloaded at its
    // current code when products were added; changed values alone leave it untouched.
    if (!codes.isEmpty()) {
        clsProduct_Cursor& cursor = Product_Cursor();
        cursor.Reload(cursor.Code());
    }
    return codes;
}

int Product_Nutrients_Generation() { return Generation.load(); }

// ---- Dishes

QStringList Menu_Sections()
{
    return {QStringLiteral("гор.блюдо"), QStringLiteral("гор.напиток"), QStringLiteral("хлеб"),
            QStringLiteral("закуска"),   QStringLiteral("1 блюдо"),     QStringLiteral("2 блюдо"),
            QStringLiteral("гарнир"),    QStringLiteral("напиток"),     QStringLiteral("фрукты")};
}

std::map<clsDish_Key, clsDish_Fields> Read_Dish_Fields(const std::vector<clsDish_Key>& dishes)
{
    std::map<clsDish_Key, clsDish_Fields> result;
    // Every requested key is seeded with defaults, so dishes without a row, or a base without the
    // table, still get an entry. The single-dish overload relies on this for its at().
    for (const clsDish_Key& key : dishes)
        result[key] = {};
    if (dishes.empty())
        return result;
    clsRead read(Recipes);
    if (!Base_Table_Exists(read, Dish_Nutrition_Table_Name()))
        return result;
    // The names are matched here, the tables being few: one query for all dishes of a menu.
    QVariantList names;
    // Dishes of the same name in different tables share one parameter.
    for (const clsDish_Key& key : dishes)
        if (!names.contains(key.second))
            names << key.second;
    read.Each(QStringLiteral("SELECT %1, %2, %3, %4, %5, %6 FROM %7 WHERE %2")
                      .arg(Q("BD_Table"), Q("NameBl"), Q("Section"), Q("Loss_P"), Q("Loss_F"), Q("Loss_C"),
                           Q(Dish_Nutrition_Table_Name()))
                  + In_Places(names.size()),
              names, [&](const clsSelect_Row& row) {
                  const auto found = result.find({row.Text(0), row.Text(1)});
                  // The query filters by name alone, so rows of other tables come back too: asked
                  // for "Суп" of one table, it also returns "Суп" of another, which is dropped
                  // here. The lookup compares both texts exactly, letter case included.
                  if (found == result.end())
                      return;
                  found->second = {row.Text(2),
                                   {Number_Or_None(row.Value(3)).value_or(0), Number_Or_None(row.Value(4)).value_or(0),
                                    Number_Or_None(row.Value(5)).value_or(0)}};
              });
    return result;
}

clsDish_Fields Read_Dish_Fields(const QString& table, const QString& dish)
{
    return Read_Dish_Fields(std::vector<clsDish_Key>{{table, dish}}).at({table, dish});
}

void Store_Dish_Fields(const QString& table, const QString& original_name, const QString& name,
                       const clsDish_Fields& fields)
{
    clsTransaction t(Recipes);
    Create_Tables(t, Base_File::Bl);
    const QString remove =
        QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ?").arg(Q(Dish_Nutrition_Table_Name()), Q("BD_Table"), Q("NameBl"));
    // On a rename the row under the old name goes, and then whatever is stored under the new one,
    // so a table and name never end up with two rows from here. If both names are equal, the
    // second delete simply finds nothing.
    if (!original_name.isEmpty())
        t.Execute(remove, {table, original_name});
    t.Execute(remove, {table, name});
    // Resetting a dish to the defaults only deletes; Read_Dish_Fields then gives the same defaults
    // for the absent row.
    if (!(fields == clsDish_Fields{}))
        t.Execute(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6, %7) VALUES (?, ?, ?, ?, ?, ?)")
                      .arg(Q(Dish_Nutrition_Table_Name()), Q("BD_Table"), Q("NameBl"), Q("Section"), Q("Loss_P"),
                           Q("Loss_F"), Q("Loss_C")),
                  {table, name, fields.Section, fields.Losses.P, fields.Losses.F, fields.Losses.C});
    t.Commit();
    ++Fields_Generation;
}

int Dish_Fields_Generation() { return Fields_Generation.load(); }

QList<clsLoss_Preset> Default_Loss_Presets()
{
    // Losses of heat treatment as the usual tables of dish composition give them, percent of
    // proteins, fats and carbohydrates.
    return {{QStringLiteral("Без потерь"), {0, 0, 0}},
            {QStringLiteral("Варка"), {6, 12, 9}},
            {QStringLiteral("Тушение"), {6, 12, 12}},
            {QStringLiteral("Жарка"), {6, 12, 12}},
            {QStringLiteral("Запекание"), {6, 12, 9}}};
}

QList<clsLoss_Preset> Load_Loss_Presets()
{
    clsRead read(Recipes);
    if (!Base_Table_Exists(read, Loss_Presets_Table_Name()))
        return Default_Loss_Presets();
    QList<clsLoss_Preset> presets;
    read.Each(QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 ORDER BY %6")
                  .arg(Q("Name"), Q("Loss_P"), Q("Loss_F"), Q("Loss_C"), Q(Loss_Presets_Table_Name()), Q("Num")),
              {}, [&](const clsSelect_Row& row) {
                  presets.append({row.Text(0),
                                  {Number_Or_None(row.Value(1)).value_or(0), Number_Or_None(row.Value(2)).value_or(0),
                                   Number_Or_None(row.Value(3)).value_or(0)}});
              });
    // An existing but empty table counts as nothing stored, so storing an empty list brings the
    // defaults back.
    return presets.isEmpty() ? Default_Loss_Presets() : presets;
}

void Store_Loss_Presets(const QList<clsLoss_Preset>& presets)
{
    clsTransaction t(Recipes);
    Create_Tables(t, Base_File::Bl);
    t.Execute(QStringLiteral("DELETE FROM %1").arg(Q(Loss_Presets_Table_Name())));
    // Num becomes 1, 2, 3 … in list order, and Load_Loss_Presets sorts by it; without it the
    // user's order would be lost.
    int num = 0;
    for (const clsLoss_Preset& preset : presets)
        t.Execute(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6) VALUES (?, ?, ?, ?, ?)")
                      .arg(Q(Loss_Presets_Table_Name()), Q("Num"), Q("Name"), Q("Loss_P"), Q("Loss_F"), Q("Loss_C")),
                  {++num, preset.Name, preset.Losses.P, preset.Losses.F, preset.Losses.C});
    t.Commit();
}

// ---- Norms and schools

QList<clsNorm_Row> Default_Norms()
{
    // The day's energy and nutrients of the sanitary rules for the catering of children, and
    // the meals' shares of it (breakfast 20–25 %, lunch 30–35 %, afternoon snack 10–15 %):
    // the middle of each range, for the user to check against the rules in force.
    struct Group
    {
        const char* Name;
        clsNorm Day;
    };
    const Group groups[] = {{"7-11 лет", {2350, 77, 79, 335}}, {"12 лет и старше", {2720, 90, 92, 383}}};
    const std::pair<const char*, double> meals[] = {{"Завтрак", 0.225}, {"Обед", 0.325}, {"Полдник", 0.125}};
    QList<clsNorm_Row> rows;
    for (const Group& group : groups) {
        const QString name = QString::fromUtf8(group.Name);
        rows.append({name, Day_Meal, group.Day});
        // Each meal is a fixed share of the day: lunch for the first group is 2350 × 0.325 =
        // 763.75 kcal and 77 × 0.325 ≈ 25.0 g of proteins. The three shares add up to 0.675, so
        // the meal rows do not sum to the day row.
        for (const auto& [meal, share] : meals)
            rows.append({name, QString::fromUtf8(meal),
                         {group.Day.Kcal * share, group.Day.P * share, group.Day.F * share, group.Day.C * share}});
    }
    return rows;
}

QList<clsNorm_Row> Load_Norms()
{
    clsRead read(Costing);
    if (!Base_Table_Exists(read, Nutrition_Norms_Table_Name()))
        return Default_Norms();
    QList<clsNorm_Row> rows;
    read.Each(QStringLiteral("SELECT %1, %2, %3, %4, %5, %6 FROM %7")
                  .arg(Q("Age_Group"), Q("Meal"), Q("Kcal"), Q("Protein"), Q("Fat"), Q("Carb"), Q(Nutrition_Norms_Table_Name())),
              {}, [&](const clsSelect_Row& row) {
                  // A figure that is absent reads as 0, which Share_Of_Norm treats as no norm, not
                  // as a norm that is always exceeded.
                  rows.append({row.Text(0),
                               row.Text(1),
                               {Number_Or_None(row.Value(2)).value_or(0), Number_Or_None(row.Value(3)).value_or(0),
                                Number_Or_None(row.Value(4)).value_or(0), Number_Or_None(row.Value(5)).value_or(0)}});
              });
    return rows.isEmpty() ? Default_Norms() : rows;
}

void Store_Norms(const QList<clsNorm_Row>& norms)
{
    clsTransaction t(Costing);
    Create_Tables(t, Base_File::Calc);
    // The whole table is replaced, so the caller must pass the full list; a norm left out is gone.
    // The delete and the inserts share a transaction, so a failure midway keeps the old norms.
    t.Execute(QStringLiteral("DELETE FROM %1").arg(Q(Nutrition_Norms_Table_Name())));
    for (const clsNorm_Row& row : norms)
        t.Execute(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6, %7) VALUES (?, ?, ?, ?, ?, ?)")
                      .arg(Q(Nutrition_Norms_Table_Name()), Q("Age_Group"), Q("Meal"), Q("Kcal"), Q("Protein"), Q("Fat"),
                           Q("Carb")),
                  {row.Age_Group, row.Meal, row.Norm.Kcal, row.Norm.P, row.Norm.F, row.Norm.C});
    t.Commit();
    ++Norms_Generation_Count;
}

int Norms_Generation() { return Norms_Generation_Count.load(); }

std::optional<clsNorm> Find_Norm(const QList<clsNorm_Row>& norms, const QString& age_group, const QString& meal)
{
    // The first match wins. Blanks are trimmed from the arguments only, so " обед " finds a stored
    // "Обед", but a stored text with blanks around it is not matched by the plain word.
    for (const clsNorm_Row& row : norms)
        if (row.Age_Group.compare(age_group.trimmed(), Qt::CaseInsensitive) == 0
            && row.Meal.compare(meal.trimmed(), Qt::CaseInsensitive) == 0)
            return row.Norm;
    return std::nullopt;
}

clsSchool Read_School(long long sale_point)
{
    clsRead read(Costing);
    if (!Base_Table_Exists(read, Sale_Point_School_Table_Name()))
        return {};
    const QList<QVariantList> rows =
        read.Rows(QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = ?")
                      .arg(Q("School"), Q("Department"), Q("Age_Group"), Q(Sale_Point_School_Table_Name()), Q("ID_Real")),
                  {sale_point});
    // A sale point without a row reads like one whose texts are all empty, which is why
    // Store_School can drop the row for an empty school.
    if (rows.isEmpty())
        return {};
    return {rows[0][0].toString(), rows[0][1].toString(), rows[0][2].toString()};
}

void Store_School(long long sale_point, const clsSchool& school)
{
    clsTransaction t(Costing);
    Create_Tables(t, Base_File::Calc);
    t.Execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(Q(Sale_Point_School_Table_Name()), Q("ID_Real")),
              {sale_point});
    if (!(school == clsSchool{}))
        t.Execute(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5) VALUES (?, ?, ?, ?)")
                      .arg(Q(Sale_Point_School_Table_Name()), Q("ID_Real"), Q("School"), Q("Department"), Q("Age_Group")),
                  {sale_point, school.School, school.Department, school.Age_Group});
    t.Commit();
    // The school carries the age group by which norms are chosen, so its store raises the same
    // counter as Store_Norms.
    ++Norms_Generation_Count;
}
