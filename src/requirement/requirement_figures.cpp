/*
 * Turns dish lines into the rows of a requirement. The lines are first split into parts (one, or
 * one per variant), each part is summed per product and sorted by name, and the sums then become
 * rows, part totals and the grand total. Quantities stay unrounded, while money is rounded row by
 * row before it is added, so that the totals agree with the rows shown.
 */
#include "requirement/requirement_figures.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

// Halves round away from zero: 0.125 becomes 0.13.
double Kopecks(double sum) { return std::round(sum * 100) / 100; }

// The running totals of one product within one part. Sum stays unrounded until the row is made,
// and means nothing once No_Price is set.
struct Product_Sum
{
    long long Kod = 0;
    QString Name;
    double Quantity = 0;
    double Sum = 0;
    bool No_Price = false;
};

// The products of some lines, by code (or name where there is none), sorted by name.
std::vector<Product_Sum> Product_Sums(const std::vector<const clsRequirement_Line*>& lines,
                                      const std::map<long long, clsIssue_Unit>& units)
{
    std::vector<Product_Sum> products;
    std::unordered_map<long long, std::size_t> by_code;
    QHash<QString, std::size_t> by_name;
    for (const clsRequirement_Line* line : lines) {
        // A line that issues nothing makes no product, so its missing price cannot mark a product
        // that other lines do price.
        if (line->Portions <= 0 || line->Brutto == 0)
            continue;
        const std::size_t next = products.size();
        // Gives the product's index in products: a known code or name keeps its old index, a new
        // one gets next, which is the slot filled just below. A line without a code is never
        // merged with a coded product, even under the same name.
        const std::size_t at = line->Kod != 0 ? by_code.try_emplace(line->Kod, next).first->second
                                              : *by_name.insert(line->Product, by_name.value(line->Product, next));
        if (at == next)
            products.push_back({line->Kod, line->Product, 0, 0, false});
        Product_Sum& product = products[at];
        const auto unit = units.find(line->Kod);
        const double koef = unit == units.end() ? 1 : unit->second.Koef;
        // 10 portions of 150 g at Koef 0.001 add 1.5 kg; at a cost of 12 per portion they add 120
        // to the sum, which later gives a price of 80 per kg. Without a unit the factor is 1 and
        // the quantity stays 1500.
        product.Quantity += double(line->Portions) * line->Brutto * koef;
        product.Sum += double(line->Portions) * line->Cost;
        // One line without a price is enough: the sum would cover only part of the quantity, so
        // the whole product loses its price.
        product.No_Price = product.No_Price || line->No_Price;
    }
    // Stable, so products of equal names but different codes stay in the order of their first
    // lines.
    std::stable_sort(products.begin(), products.end(),
                     [](const Product_Sum& a, const Product_Sum& b) { return a.Name.localeAwareCompare(b.Name) < 0; });
    return products;
}

}

clsRequirement Requirement_Figures(const std::vector<clsRequirement_Line>& lines,
                                   const std::map<long long, clsIssue_Unit>& units, bool by_variant)
{
    // The lines of each part: one part for all, or one per variant in the order of its first line.
    std::vector<std::pair<QString, std::vector<const clsRequirement_Line*>>> parts;
    QHash<QString, std::size_t> part_of;
    for (const clsRequirement_Line& line : lines) {
        // Ungrouped, every line shares the empty key and falls into the single part.
        const QString part = by_variant ? line.Variant : QString();
        auto found = part_of.constFind(part);
        if (found == part_of.constEnd()) {
            found = part_of.insert(part, parts.size());
            parts.emplace_back(part, std::vector<const clsRequirement_Line*>());
        }
        // The parts hold pointers into the caller's lines, which must stay unchanged until the
        // rows are built.
        parts[*found].second.push_back(&line);
    }

    clsRequirement requirement;
    for (const auto& [variant, part_lines] : parts) {
        const std::vector<Product_Sum> products = Product_Sums(part_lines, units);
        // A variant whose lines all lack portions or mass gets neither a group line nor a total.
        if (products.empty())
            continue;
        if (by_variant)
            requirement.Rows.push_back({true, variant, {}, 0, {}, {}, false});
        double part_total = 0;
        for (const Product_Sum& product : products) {
            clsRequirement_Row row;
            row.Name = product.Name;
            const auto unit = units.find(product.Kod);
            if (unit != units.end())
                row.Unit = unit->second.Name;
            row.Quantity = product.Quantity;
            if (product.No_Price) {
                // Grouped, the same product can come up in several variants, yet the note names it
                // once.
                if (!requirement.No_Price.contains(product.Name))
                    requirement.No_Price << product.Name;
            } else {
                // Rounded before it is added: two sums of 10.004 show as 10.00 each and total
                // 20.00, where adding first would give 20.01.
                row.Sum = Kopecks(product.Sum);
                // Taken from the unrounded sum, so price × quantity may differ from the row's sum
                // by some kopecks. At a quantity of 0 the price stays empty and the sum still
                // counts.
                if (product.Quantity != 0)
                    row.Price = Kopecks(product.Sum / product.Quantity);
                part_total += *row.Sum;
            }
            requirement.Rows.push_back(row);
        }
        // Adding rounded values in binary leaves tiny remainders; rounding again removes them.
        part_total = Kopecks(part_total);
        if (by_variant)
            requirement.Rows.push_back(
                {false, QStringLiteral("Итого по варианту «%1»").arg(variant), {}, 0, {}, part_total, true});
        requirement.Total += part_total;
    }
    requirement.Total = Kopecks(requirement.Total);
    requirement.Rows.push_back({false, QStringLiteral("Итого"), {}, 0, {}, requirement.Total, true});
    return requirement;
}

QString Requirement_No_Price_Note(const clsRequirement& requirement)
{
    return requirement.No_Price.isEmpty()
               ? QString()
               : QStringLiteral("Нет цены, в сумму не вошли: ") + requirement.No_Price.join(QStringLiteral(", "));
}

QString Requirement_Period(const QDate& from, const QDate& to)
{
    const QString format = QStringLiteral("dd.MM.yyyy");
    if (from == to)
        return QStringLiteral("на ") + from.toString(format);
    return QStringLiteral("с %1 по %2").arg(from.toString(format), to.toString(format));
}
