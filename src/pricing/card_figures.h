#pragma once

#include "model/records.h"

#include <QString>

#include <optional>
#include <vector>

// The figures of the costing card of one dish, computed from the product lines of its
// slot. The figures are not rounded; the template's cell formats decide how they look.

// The settings of section "Calc" that the figures depend on, as read for one card.
struct clsCard_Figure_Settings
{
    double dSumm = 0;          // start of the running total (a whole number)
    double dKoefPrice = 1;     // scale of the norm and price columns
    bool bReCalcPrice = false;
    QString lCodeReCalc = QStringLiteral("0");   // unit "ID" of the recalculation; "0" none

    // Whether the prices are recalculated to the unit of lCodeReCalc (when that unit is found).
    bool ReCalc_Wanted() const;
    // lCodeReCalc as a unit identifier; nothing when it is not a whole number.
    std::optional<long long> ReCalc_Unit() const;
};

// The texts as stored turned into the values of the figures: "dSumm" a whole number
// (0 when unreadable), "dKoefPrice" empty or unreadable counts as 1, "bReCalcPrice" any
// text other than "0" is on.
clsCard_Figure_Settings Card_Figure_Settings(const QString& dSumm, const QString& dKoefPrice,
                                             const QString& bReCalcPrice, const QString& lCodeReCalc);
// The same from the settings store.
clsCard_Figure_Settings Read_Card_Figure_Settings();

// "Koef" of the one unit of the costing database's units table with this "ID"; nothing when
// there is none, more than one, or its coefficient is empty or 0 (it could not divide a price).
std::optional<double> Find_Unit_Koef(long long unit_id);

struct clsCard_Line
{
    int Number = 0;
    QString Name;
    // Norm and price are nothing where their divisor (the mass scale, the gross mass) is 0:
    // such a cell is left empty rather than showing an infinite or undefined number.
    std::optional<double> Norm;
    std::optional<double> Price;           // per mass unit, as first written
    std::optional<double> ReCalc_Price;    // after the unit recalculation, when it applies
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

// A price recalculated to the unit whose coefficient is koef.
double ReCalc_Price(double price, double koef, double dKoefPrice);

// Which of the lines are priced per unit of the recipe mass itself, pieces and the like: the
// price row that prices the line's product has a unit of coefficient 1 (or none). The masses of
// such a line are counted in that unit, not in the unit the mass scale "dKoefPrice" turns into
// kilograms. A line whose product no row prices, or whose code is no whole number, is not.
std::vector<bool> Lines_Priced_Per_Unit(const colBludo& lines);

// The card's figures for the product lines, the dish's markup d (percent) and the unit
// coefficient of the recalculation (nothing: no recalculation). A line marked in per_unit
// (by position; missing entries are false) prints its norm and price without the mass scale
// and without the recalculation to another unit; its sum, and so the card's totals, are the same
// either way.
clsCard_Figures Card_Figures(const colBludo& lines, double d, const clsCard_Figure_Settings& settings,
                             std::optional<double> unit_koef, const std::vector<bool>& per_unit = {});

// A number in the format "#.##" with the locale's decimal separator: at most two decimals,
// no trailing zeros, no leading zero, the separator always written (10 gives "10,").
QString Format_Markup_Percent(double value);
