#pragma once

#include <QString>

#include <optional>

// The rules of a number a person wrote: typed into a field or a grid cell, or found as text in
// a file being imported. The same rules hold in every window and every import:
//   - the decimal separator is a comma or a point, whatever the locale;
//   - spaces and no-break spaces may separate groups of three digits ("1 000,5");
//   - a minus only where the kind allows it; an exponent ("1e3") never;
//   - each kind has its range.

enum class Number_Kind {
    Price,          // a price per unit: 0 … 10 000 000
    Markup,         // a markup in percent, a discount when negative: −99,99 … 1 000
    Mass,           // a mass of a recipe line in grams: 0 … 100 000
    Retention,      // a month's retention of a seasonal product, percent: 1 … 100
    Percent,        // a share in percent (a processing loss): 0 … 100
    Count,          // a whole count: 0 … 100 000
    Scale,          // a scale factor: 0,000001 … 1 000 000
    Sum_Difference, // a difference of sums in roubles, of either sign: −10 000 000 … 10 000 000
    Quantity,       // a quantity delivered, in its unit (kilograms, pieces): 0 … 1 000 000
    Gross_For_100,  // the gross mass in grams that gives 100 g after processing: 100 … 10 000
                    // (a retention of 100 … 1 %)
    Nutrient,       // grams of a nutrient in 100 g of a product's edible part: 0 … 100
    Energy,         // kilocalories in 100 g of a product's edible part: 0 … 900
    Norm,           // a norm of a meal or a day, kilocalories or grams of a nutrient: 0 … 10 000
};

struct Number_Range {
    double Min = 0;
    double Max = 0;
    bool Whole = false;
};

Number_Range Range_Of(Number_Kind kind);

// The text as a number by the separator and grouping rules alone (no sign or range rule):
// nothing for a blank text or one that breaks them.
std::optional<double> Written_Number(const QString& text);

// A number for a field of the given kind, or the refusal naming the field ("Наценка") and
// what is wrong, in the words a user is shown.
struct Number_Check {
    std::optional<double> Value;
    QString Refusal;
};
Number_Check Check_Number(const QString& text, Number_Kind kind, const QString& field);

// A number in Russian writing for messages: comma separator, no trailing zeros ("99,99").
QString Number_Text(double value);
