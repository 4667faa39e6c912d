#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <map>
#include <optional>
#include <utility>

// "Отчёт об изменении цен": the products whose price rose most with a price list, with the dishes
// of the recipe bases that use them and the change of their cost at today's prices. The prices
// are the ones the menu's costing takes (any supplier's newest delivery, its markup, the unit
// coefficient, the global markup; no sale point), looked up before the import and after it.

inline constexpr int Report_Products = 20;

struct Report_Product
{
    qint64 Code = 0;
    QString Name;
    double Before = 0, After = 0;  // per unit of recipe mass
    double Change = 0;             // percent
};

struct Report_Dish
{
    QString Base, Name;
    double Before = 0, After = 0;  // the sum of the lines' gross mass × price
};

// A dish of a recipe base as the report weighs it: each line's product and gross mass.
struct Weighed_Dish
{
    QString Base, Name;
    QList<std::pair<qint64, double>> Lines;
};

struct Price_Report
{
    QList<Report_Product> Products;  // the largest rise first
    QList<Report_Dish> Dishes;       // the largest rise of cost first
};

using Price_Lookup = std::map<long long, std::optional<double>>;

// The products of `imported` whose price rose (at most Report_Products of them), and the dishes
// with a line of any of them; a line whose product has no price costs nothing before or after.
Price_Report Make_Price_Report(const QList<qint64>& imported, const QHash<qint64, QString>& names,
                               const QList<Weighed_Dish>& dishes, const Price_Lookup& before, const Price_Lookup& after);
