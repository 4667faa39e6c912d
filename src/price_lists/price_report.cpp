/*
 * Compares two price lookups to find the imported products that rose in price and the effect on
 * the cost of the dishes using them. The products are sorted and cut to the limit first, and the
 * dishes are picked by what is left, so a dish whose only risen product was cut off is not listed.
 */
#include "price_lists/price_report.h"

#include <QSet>

#include <algorithm>

namespace {

double Price_Of(const Price_Lookup& prices, qint64 code)
{
    const auto found = prices.find(code);
    return found != prices.end() && found->second ? *found->second : 0;
}

}

Price_Report Make_Price_Report(const QList<qint64>& imported, const QHash<qint64, QString>& names,
                               const QList<Weighed_Dish>& dishes, const Price_Lookup& before, const Price_Lookup& after)
{
    Price_Report report;
    for (const qint64 code : imported) {
        const double old_price = Price_Of(before, code), new_price = Price_Of(after, code);
        // Without an earlier price there is no rise to measure, and the division would be by zero.
        // From 80 to 100 the change is (1.25 - 1) * 100 = 25 percent.
        if (old_price > 0 && new_price > old_price)
            report.Products.append({code, names.value(code), old_price, new_price, (new_price / old_price - 1) * 100});
    }
    std::stable_sort(report.Products.begin(), report.Products.end(),
                     [](const Report_Product& a, const Report_Product& b) { return a.Change > b.Change; });
    if (report.Products.size() > Report_Products)
        report.Products.resize(Report_Products);
    QSet<qint64> risen;
    for (const Report_Product& product : report.Products)
        risen.insert(product.Code);
    for (const Weighed_Dish& dish : dishes) {
        bool uses = false;
        Report_Dish row{dish.Base, dish.Name};
        // All lines count towards the cost, so a dish may be listed although other, cheaper lines
        // lowered its total.
        for (const auto& [code, gross] : dish.Lines) {
            uses = uses || risen.contains(code);
            row.Before += gross * Price_Of(before, code);
            row.After += gross * Price_Of(after, code);
        }
        if (uses)
            report.Dishes.append(row);
    }
    std::stable_sort(report.Dishes.begin(), report.Dishes.end(),
                     [](const Report_Dish& a, const Report_Dish& b) { return a.After - a.Before > b.After - b.Before; });
    return report;
}
