#pragma once

#include "data/read_rows.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <map>
#include <optional>
#include <vector>

// The reads of adding a dish: the table of bases, the recipe table of one base and the
// product base. Names are always bound values; table names from the table of bases are
// quoted as identifiers.

// Holds the reads of one addition on the three files together: each file is read in one
// read (data/read_rows.h: one state of the file for all its queries, no write lock), ended
// when the object goes. A file already in a transaction is read inside it.
class clsRead_Snapshot
{
public:
    clsRead_Snapshot() = default;
    clsRead_Snapshot(const clsRead_Snapshot&) = delete;
    clsRead_Snapshot& operator=(const clsRead_Snapshot&) = delete;

private:
    clsRead m_Calc{1};
    clsRead m_Recipes{3};
    clsRead m_Products{2};
};

// The columns of a recipe table that adding a dish reads.
QStringList Recipe_Columns();

// The first of Recipe_Columns that the recipe table lacks, or "" when it has them all;
// nothing when the recipe-base file holds no table of that name.
std::optional<QString> Missing_Recipe_Column(const QString& table_name);

struct clsRecipe_Header
{
    QString l1;
    QString l2;          // the output as written
    QVariant l3;         // the dish code; null when not given
};

// The first row (in stored order) of the recipe table whose l1 is the dish name, whose l2 is
// not empty and whose l13 is "0".
std::optional<clsRecipe_Header> Read_Recipe_Header(const QString& table_name, const QString& dish_name);

struct clsRecipe_Product
{
    QVariant l14;        // product code as stored
    QVariant l17;        // gross mass for the recipe's output
    QVariant l18;        // net mass
    QString l20;         // short name
    QString l21;         // full name
};

// The product rows of the dish (l15 begins with "pro"), in stored order.
std::vector<clsRecipe_Product> Read_Recipe_Products(const QString& table_name, const QString& dish_name);

struct clsProduct_Season
{
    bool Seasonal = false;   // the product exists and its "l72" is 1
    QVariant Retention;      // "Потери" + month; null when not set
};

// The seasonal flag of the product whose "Код" is code and its retention in `month` (1..12).
// A code that names no product gives a product that is not seasonal. The lookup moves the one
// product cursor onto the product (off every product when none has the code).
clsProduct_Season Read_Product_Season(long long code, int month);

// The recipe rows of many dishes of one recipe table at once, as Read_Recipe_Header and
// Read_Recipe_Products give them one dish at a time: for re-costing a menu.
struct clsRecipe_Dish
{
    std::optional<clsRecipe_Header> Header;
    std::vector<clsRecipe_Product> Products;
};
// Each name of `dish_names` is a key of the result (a dish without rows has none of either).
std::map<QString, clsRecipe_Dish> Read_Recipe_Dishes(const QString& table_name, const QStringList& dish_names);

// Read_Product_Season of many products at once, read straight from the product table: the
// product cursor stays where it is. Each code is a key of the result.
std::map<long long, clsProduct_Season> Read_Product_Seasons(const std::vector<long long>& codes, int month);
