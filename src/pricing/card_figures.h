#pragma once

#include "model/records.h"
#include "pricing/price_lookup.h"

#include <QString>

#include <optional>
#include <vector>

// The figures of the costing card of one dish, computed from the product lines of its
// slot. The figures are not rounded; the template's cell formats decide how they look.

// The settings of section "Calc" that the figures depend on, as read for one card.
struct clsCard_Figure_Settings
{
    double dSumm = 0;          // start of the running total (a whole number)
    // Scale of the norm and price columns. 1, the default, gives each line in its own unit;
    // any other value scales every line but those priced per piece alike.
    double dKoefPrice = 1;
    bool bReCalcPrice = false;
    QString lCodeReCalc = QStringLiteral("0");   // unit "ID" of the recalculation; "0" none
    // The stored "dKoefPrice" when it was refused (not a number, or outside Koef_Price_Least to
    // Koef_Price_Most) and 1 taken instead; empty otherwise.
    QString Refused_KoefPrice;

    // Whether the prices are recalculated to the unit of lCodeReCalc (when that unit is found).
    bool ReCalc_Wanted() const;
    // lCodeReCalc as a unit identifier; nothing when it is not a whole number.
    std::optional<long long> ReCalc_Unit() const;
};

// The range of "dKoefPrice": a scale beyond it turns the columns into figures no cell shows
// (or an infinite number a stored workbook cannot hold).
constexpr double Koef_Price_Least = 0.000001;
constexpr double Koef_Price_Most = 1000000;

// The texts as stored turned into the values of the figures: "dSumm" a whole number
// (0 when unreadable), "dKoefPrice" empty counts as 1 and one that is not a number or is out of
// its range is refused (Refused_KoefPrice) and counts as 1, "bReCalcPrice" any text other than
// "0" is on.
clsCard_Figure_Settings Card_Figure_Settings(const QString& dSumm, const QString& dKoefPrice,
                                             const QString& bReCalcPrice, const QString& lCodeReCalc);
// The message of a refused "dKoefPrice", naming the setting and the value taken.
QString KoefPrice_Refusal(const QString& stored);
// The same from the settings store. A refused "dKoefPrice" is told (KoefPrice_Refusal) once
// for each stored text in a run, not on every card of a command.
clsCard_Figure_Settings Read_Card_Figure_Settings();

// The one unit of the costing database's units table with this "ID"; nothing when there is
// none, more than one, or its coefficient is empty or 0 (it could not divide a price).
std::optional<clsPrice_Unit> Find_Unit(long long unit_id);

struct clsCard_Line
{
    int Number = 0;
    QString Name;
    // The norm for 100 portions and the price of one unit of it, so that price × norm = Summ.
    // The price is nothing where its divisor (the gross mass) is 0: such a cell is left empty
    // rather than showing an infinite or undefined number.
    std::optional<double> Norm;
    std::optional<double> Price;
    // The short name of the unit norm and price are in ("кг", "шт"); empty where it is not known.
    QString Unit;
    double Summ = 0;
};

struct clsCard_Figures
{
    QString Dish_Name;           // NameND of line 1
    std::vector<clsCard_Line> Lines;
    double Total = 0;            // dSumm + the lines' costs, for one portion
    double Set_100 = 0;          // raw-material set for 100 dishes
    bool Has_Markup = false;
    double Markup = 0;           // markup amount for 100 dishes, when Has_Markup
    double Sale_Price = 0;       // of one dish
    QString Out;                 // output text of line 1, unchanged
    // The card's note under its table when lines had no price, so that their 0 is not taken
    // for a price: "Нет цены: " + the products; empty when every line was priced.
    QString No_Price_Note;
};

// The unit each line's product is priced in (Find_Price_Units), by position: nothing for a line
// whose product no row prices or whose code is no whole number.
std::vector<std::optional<clsPrice_Unit>> Line_Units(const colBludo& lines);

// The card's figures for the product lines, the dish's markup d (percent), the unit of the
// recalculation (nothing: none) and the units the lines are priced in (by position; a missing
// entry is a line of unknown unit).
//  "dKoefPrice" 1: each line in its own unit: norm = Brutto × 100 × Koef of its unit, price =
//    the cost of one such unit, so the card reads in kilograms where prices are per kilogram and
//    in pieces where they are per piece; a line of unknown unit is counted in recipe-mass units.
//  any other "dKoefPrice": norm = Brutto × 100 / k and price = cost per mass unit × k, except for
//    lines priced per piece (a unit of coefficient 1), which are not scaled.
// The recalculation puts norm and price of every line not priced per piece into its unit. The
// sums, and so the card's totals, are the lines' costs whatever the units.
clsCard_Figures Card_Figures(const colBludo& lines, double d, const clsCard_Figure_Settings& settings,
                             const std::optional<clsPrice_Unit>& recalc_unit,
                             const std::vector<std::optional<clsPrice_Unit>>& units = {});

// A number in the format "#.##" with the locale's decimal separator: at most two decimals,
// no trailing zeros, no leading zero, the separator always written (10 gives "10,").
QString Format_Markup_Percent(double value);
