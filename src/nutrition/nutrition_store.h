#pragma once

#include "nutrition/nutrition_figures.h"

#include <QList>
#include <QString>

#include <map>
#include <optional>
#include <utility>
#include <vector>

// The stored nutrition: a product's nutrients (product database), a dish's menu section and
// heat-treatment losses and the named loss presets (recipe-base file), the norms and each sale
// point's school (costing database). The only SQL of nutrition; plain values in and out, no
// questions. A set made before these tables reads as having no values and gets a table when its
// first row is stored. Engine errors are thrown as clsError; every change is one transaction.

// ---- Products

// A product's stored values, each nothing when not given.
struct clsProduct_Nutrients
{
    std::optional<double> P, F, C, Kcal;
    bool operator==(const clsProduct_Nutrients&) const = default;
    // The nutrients when the three are given; nothing otherwise (a product without nutrients).
    std::optional<clsNutrients> Nutrients() const;
};

// The stored values of the products, in one read; a code without a row has none.
std::map<long long, clsProduct_Nutrients> Read_Product_Nutrients(const std::vector<long long>& codes);
clsProduct_Nutrients Read_Product_Nutrients(long long code);
// Replaces the product's values; nothing given at all removes its row.
void Store_Product_Nutrients(long long code, const clsProduct_Nutrients& values);
// Counts the stores of product nutrients in this run: a reader that keeps nutrients read
// before reads them again when it has changed.
int Product_Nutrients_Generation();

// What an import of a nutrients file records: the values of products of the base, the products
// it makes for names the base lacks (each with its values), and the products the user chose for
// the file's names, remembered as the other imports of tables remember them.
struct clsNutrient_Writes
{
    std::vector<std::pair<long long, clsProduct_Nutrients>> Values;
    QStringList New_Names;
    QList<clsProduct_Nutrients> New_Values;  // in the order of New_Names
    QList<std::pair<QString, qlonglong>> Chosen;
};
// Records all of it in one transaction on the product database: all or, on any error, nothing.
// Each product's values replace what it had. Returns the new products' codes in the order of
// the names.
QList<qlonglong> Store_Imported_Nutrients(const clsNutrient_Writes& writes);

// ---- Dishes

// What a dish of a recipe base adds to its recipe: its section of the daily menu ("гор.блюдо",
// "1 блюдо", ...; empty when not set) and its heat-treatment losses.
struct clsDish_Fields
{
    QString Section;
    clsLosses Losses;
    bool operator==(const clsDish_Fields&) const = default;
};

// The menu sections a dish may be given (the user may write another).
QStringList Menu_Sections();

// Keyed by the dish table and the dish name.
using clsDish_Key = std::pair<QString, QString>;
// The fields of the dishes, in one read; a dish without a row has the defaults.
std::map<clsDish_Key, clsDish_Fields> Read_Dish_Fields(const std::vector<clsDish_Key>& dishes);
clsDish_Fields Read_Dish_Fields(const QString& table, const QString& dish);
// Stores the dish's fields under its new name, dropping those of its original name (empty for
// a new dish); the defaults store no row.
void Store_Dish_Fields(const QString& table, const QString& original_name, const QString& name,
                       const clsDish_Fields& fields);
// Counts the stores of dish fields in this run, as Product_Nutrients_Generation does.
int Dish_Fields_Generation();

// A named set of losses the recipe editor offers.
struct clsLoss_Preset
{
    QString Name;
    clsLosses Losses;
    bool operator==(const clsLoss_Preset&) const = default;
};
// The stored presets in their order; the defaults while none is stored.
QList<clsLoss_Preset> Load_Loss_Presets();
QList<clsLoss_Preset> Default_Loss_Presets();
// Replaces the presets by these.
void Store_Loss_Presets(const QList<clsLoss_Preset>& presets);

// ---- Norms and schools

// A norm of an age group for a meal; the meal "День" is the whole day's.
struct clsNorm_Row
{
    QString Age_Group;
    QString Meal;
    clsNorm Norm;
};
inline const QString Day_Meal = QStringLiteral("День");
// The stored norms; the defaults while none is stored.
QList<clsNorm_Row> Load_Norms();
QList<clsNorm_Row> Default_Norms();
void Store_Norms(const QList<clsNorm_Row>& norms);
// Counts the stores of norms and schools in this run, as Product_Nutrients_Generation does.
int Norms_Generation();
// The norm of the group and meal among these (letter case ignored); nothing when none.
std::optional<clsNorm> Find_Norm(const QList<clsNorm_Row>& norms, const QString& age_group, const QString& meal);

// A sale point as the daily menu file names it: the school and department, the age group of
// its norms; empty texts when not set.
struct clsSchool
{
    QString School;
    QString Department;
    QString Age_Group;
    bool operator==(const clsSchool&) const = default;
};
clsSchool Read_School(long long sale_point);
void Store_School(long long sale_point, const clsSchool& school);
