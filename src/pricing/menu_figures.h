#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include "nutrition/nutrition_figures.h"

#include <map>
#include <optional>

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
    QStringList No_Price;   // products of its lines that had no price
    // Its nutrition per portion when the sheet has the nutrition columns.
    std::optional<clsNutrition> Nutrition = std::nullopt;
};

// What the heading lines of each sheet say besides the variant's name: the menu's date and
// its sale point. An invalid date or an empty name leaves its line as the template has it.
struct clsMenu_Heading
{
    QDate Date;
    QString Sale_Point;
    // The dishes' nutrition per portion by slot, as the menu window shows it; none: the sheets
    // have no nutrition columns.
    std::map<int, clsNutrition> Nutrition = {};
};

// One written line: a group line carries the group name alone.
struct clsMenu_Sheet_Line
{
    bool Group = false;
    QString Name;
    QString Number;   // dish: the group's dish count, "/", the dish's position in the group
    QString Out;
    QString Price;    // dish: the sale price as text, two decimals, the user's decimal separator
    std::optional<clsNutrition> Nutrition = std::nullopt;   // dish: as clsMenu_Dish has it
};

// The groups in the order each first occurs; under each group line its dishes in the
// variant's order, numbered 1, 2, 3 ... within the group. Nothing at all when the variant has
// a single group with an empty name.
std::vector<clsMenu_Sheet_Line> Menu_Sheet_Lines(const std::vector<clsMenu_Dish>& dishes);

// The note lines under the sheet's dishes, one per dish whose price leaves out lines without a
// price: "Нет цены: " + the products + " — блюдо «" + the dish + "»"; then one per dish whose
// nutrition leaves out products without nutrients: "Нет данных о пищевой ценности: " + the
// products + " — блюдо «" + the dish + "»".
QStringList Menu_Sheet_Notes(const std::vector<clsMenu_Dish>& dishes);

// The date line of the sheet's heading: "на «20» января 2027 г.".
QString Menu_Sheet_Date(const QDate& date);

// The columns of the sheet's dish table as the printed form draws them: one band for each of
// the number, name, output and price columns (as the settings give them, in any order), from
// its column up to the next one's, the last band one column wide. A column given twice, or
// not at all (below 1), makes no band of its own. (first, last), 1-based, left to right.
std::vector<std::pair<int, int>> Menu_Table_Bands(int first_col, int name_col, int out_col, int price_col);

// The approver's title for the sheet's approval line from the card's approval line ("DirTit",
// "УТВЕРЖДАЮ: Директор"): the text after the word "УТВЕРЖДАЮ" and its colon, which the form
// prints on a line of its own; the whole text when it does not begin so.
QString Approver_Title(const QString& dir_tit);
