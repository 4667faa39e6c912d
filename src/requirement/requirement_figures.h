#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

// The products a day's menu (or several days' menus) needs: how much of each product is
// issued from the store in its unit of issue, and what it costs. Pure figures: no base, no
// workspace, no office.

// One product line of a dish made `Portions` times: its gross mass per portion in the recipe's
// unit (grams, or pieces for a product counted so), its cost per portion as it was costed and
// whether its product had no price then.
struct clsRequirement_Line
{
    QString Variant;
    long long Kod = 0;   // 0: a line without a product code, told apart by its name
    QString Product;
    double Brutto = 0;
    double Cost = 0;
    bool No_Price = false;
    long long Portions = 0;
};

// The unit a product is issued in: that of the price row that prices it. Koef turns the
// recipe's mass into it as the price lookup does the other way: a price per unit × Koef is the
// price per gram (or per piece), so grams × Koef are units (0,001 for кг and л, 1 for шт).
struct clsIssue_Unit
{
    QString Name;
    double Koef = 1;
};

struct clsRequirement_Row
{
    // A group line of a variant carries its name alone.
    bool Group = false;
    QString Name;
    QString Unit;
    double Quantity = 0;
    // Nothing for a product without a price: never summed as 0.
    std::optional<double> Price;
    std::optional<double> Sum;
    // A total line: the sum of the known sums above it (of its variant, or of all).
    bool Total = false;
};

struct clsRequirement
{
    std::vector<clsRequirement_Row> Rows;
    // The sum of the products with a price, to the kopeck.
    double Total = 0;
    // Products without a price, each once, in the order of the rows.
    QStringList No_Price;
};

// One row per product (by code; lines without one by name) over the lines with portions:
// quantity Σ portions × gross mass × Koef of its unit (a product without a unit keeps the
// recipe's mass, its unit empty), sum Σ portions × cost rounded to the kopeck, price the sum
// per unit of issue. A product any line of which had no price gets neither price nor sum and is
// listed in No_Price. Rows by product name; grouped, each variant (in the order of its first
// line) gets a group line, its products and a total line "Итого по варианту", and a product
// used in two variants has a row in each. The last row is the total "Итого" of every known sum.
clsRequirement Requirement_Figures(const std::vector<clsRequirement_Line>& lines,
                                   const std::map<long long, clsIssue_Unit>& units, bool by_variant);

// The note under a requirement with products without a price: "Нет цены, в сумму не вошли: "
// and the names; empty for none.
QString Requirement_No_Price_Note(const clsRequirement& requirement);

// The period line of its heading: "на 05.03.2024", or "с 04.03.2024 по 10.03.2024".
QString Requirement_Period(const QDate& from, const QDate& to);
