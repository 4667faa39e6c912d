#pragma once

#include <QString>

#include <vector>

// The lines of a menu sheet: the dishes of one menu variant grouped by the recipe base they
// come from. Pure figures: no workspace, no office.

// One dish of the variant, as the sheet needs it.
struct clsMenu_Dish
{
    QString Name;     // FullName of the dish header
    QString Out;      // output text of the dish header
    QString Group;    // display name of the recipe base (ID of the slot's first line)
    double Cost = 0;  // cost of one portion: the sum of the slot's line costs
    double SV = 0;    // the dish's own markup, percent
};

// One written line: a group line carries the group name alone.
struct clsMenu_Sheet_Line
{
    bool Group = false;
    QString Name;
    QString Number;   // dish: the group's dish count, "/", the dish's position in the variant
    QString Out;
    QString Price;    // dish: the sale price as text, two decimals, the user's decimal separator
};

// The groups in the order each first occurs; under each group line its dishes in the
// variant's order. Nothing at all when the variant has a single group with an empty name.
std::vector<clsMenu_Sheet_Line> Menu_Sheet_Lines(const std::vector<clsMenu_Dish>& dishes);

// The sale price of a dish: cost × (SV + 100) / 100.
double Menu_Sale_Price(double cost, double sv);

// A price in the format "0.00" of the default locale: two decimals, no group separators.
QString Menu_Price_Text(double price);
