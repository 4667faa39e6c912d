#pragma once

#include <QList>
#include <QString>

#include <optional>

// The reads of the recipe-base browser, on the recipe-base database (connection 3). Every
// value is a bound parameter; table names come from the settings and the table of bases and
// are quoted as identifiers. The reads take no write lock (data/read_rows.h); an engine error is
// thrown as clsError, for the handler guard of the step that reads.

// A row of the table of bases (Bl_Bases_Table).
struct Recipe_Base_Row
{
    QString BD_Name;   // display name
    QString BD_Table;  // the table of the base's recipes
};

// A dish header row of a recipe table.
struct Recipe_Dish_Row
{
    QString l1;  // dish name
    QString l2;  // output as text, "200" or "150/50"
};

// A product row of a dish.
struct Recipe_Product_Row
{
    QString l1;   // dish name
    QString l18;  // net mass as text
    QString l21;  // full product name
};

// Every row of the table of bases, in its stored order (the same at every reading).
QList<Recipe_Base_Row> Load_Recipe_Bases();

// Whether the recipe-base database has a table of that name (Latin letters in any case, as the
// engine finds tables).
bool Recipe_Table_Exists(const QString& table_name);

// The dish header rows of a recipe table (`l15` contains "bld"), ordered by `l1` without
// regard to letter case (rows of one name in stored order); nothing
// (no list) when the recipe-base database has no table of that name.
std::optional<QList<Recipe_Dish_Row>> Load_Base_Dishes(const QString& recipe_table);

// The product rows (`l15` begins with "pro") of the dish whose `l1` equals `dish_name`
// exactly, in the table's stored order; no list when the table does not exist.
std::optional<QList<Recipe_Product_Row>> Load_Dish_Products(const QString& recipe_table, const QString& dish_name);

// The `BD_Table` of the first row of the table of bases whose `BD_Name` equals `base_name`
// exactly; nothing when there is none.
std::optional<QString> Recipe_Table_Of(const QString& base_name);
