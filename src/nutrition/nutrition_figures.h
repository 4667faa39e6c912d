#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// Proteins, fats, carbohydrates and energy: of a product per 100 g of its edible part, of a dish
// per portion, of a meal and a day. Pure figures: no base, no workspace.

// A product's nutrients per 100 g of the edible part (net): grams of proteins, fats and
// carbohydrates, and the energy in kcal when it is given.
struct clsNutrients
{
    double P = 0;
    double F = 0;
    double C = 0;
    std::optional<double> Kcal;

    // 4·P + 9·F + 4·C, the energy when none is given.
    double Worked_Out_Kcal() const { return 4 * P + 9 * F + 4 * C; }
    double Energy() const { return Kcal ? *Kcal : Worked_Out_Kcal(); }
    bool operator==(const clsNutrients&) const = default;
};

// A dish's heat-treatment losses of each nutrient, percent (0 … 100).
struct clsLosses
{
    double P = 0;
    double F = 0;
    double C = 0;
    bool operator==(const clsLosses&) const = default;
};

// One product line of a dish: its product's name, the net mass in grams for one portion at
// the dish's output, and the product's nutrients (nothing: the product has none stored).
struct clsNutrition_Line
{
    QString Name;
    double Netto = 0;
    std::optional<clsNutrients> Per_100;
};

// The nutrition of a portion, a meal or a day. Missing names the products without nutrients
// that it leaves out: figures with such products are incomplete, never counted as 0 in silence.
struct clsNutrition
{
    double P = 0;
    double F = 0;
    double C = 0;
    double Kcal = 0;
    QStringList Missing;

    bool Complete() const { return Missing.isEmpty(); }
    // Adds another's figures, and the names it misses that this one does not yet.
    clsNutrition& operator+=(const clsNutrition& other);
};

// A portion of the dish: each line's nutrients from its net mass (Netto / 100 × per 100 g),
// less the dish's losses. A line's energy is reduced as its nutrients are: by the share of the
// worked-out energy the losses take (a product without an energy of its own thus gives
// 4·P + 9·F + 4·C of what is left). Lines of a product without nutrients are named in Missing
// (each product once) and add nothing.
clsNutrition Dish_Nutrition(const std::vector<clsNutrition_Line>& lines, const clsLosses& losses);

// "Нет данных о пищевой ценности: " and the names, ", " between them; empty for none.
QString No_Nutrition_Text(const QStringList& names);

// Energy as the menu shows it, a whole number of kcal: "245 ккал".
QString Kcal_Text(double kcal);
// Grams of a nutrient with one decimal in the Russian format: "12,5".
QString Grams_Text(double grams);
// "245 ккал, Б 12,5, Ж 8,0, У 30,1" and, when products have no nutrients, "; " and the
// No_Nutrition_Text.
QString Nutrition_Text(const clsNutrition& n);

// A norm of energy and nutrients for one meal (or the day) of an age group.
struct clsNorm
{
    double Kcal = 0;
    double P = 0;
    double F = 0;
    double C = 0;
};

// How far from its norm a meal may be and still count as within it, percent of the norm.
inline constexpr double Norm_Tolerance = 10;

// The share of the norm, percent; nothing when the norm is 0.
std::optional<double> Share_Of_Norm(double value, double norm);
// Whether the energy and every nutrient lie within Norm_Tolerance of the norm.
bool Within_Norm(const clsNutrition& n, const clsNorm& norm);
// "82 % нормы по энергии" and, outside it, " — вне нормы: " with what lies outside
// ("энергия 82 %, белки 75 %"); empty for a norm of no energy.
QString Norm_Text(const clsNutrition& n, const clsNorm& norm);
