/*
 * Gathers the lines a requirement is worked out from, either by one query over the stored menus or
 * by walking the menu workspace, and looks up the units of issue for their product codes. Both
 * sources fill the same line type, so the figures need not know where a line came from. Values
 * that cannot be read become 0 and thereby drop the line or leave the product known by name alone.
 */
#include "requirement/requirement_store.h"

#include "data/read_rows.h"
#include "data/tables.h"
#include "model/value_reader.h"
#include "model/workspace.h"
#include "pricing/price_lookup.h"

#include <QSet>

namespace {

// A stored number; one that is not (a hand-edited row) reads as 0, as the menu reads it.
double Stored_Number(const clsSelect_Row& r, int column) { return Number_Or_None(r.Value(column)).value_or(0); }

}

std::vector<clsRequirement_Line> Stored_Requirement_Lines(const clsRequirement_Request& request)
{
    std::vector<clsRequirement_Line> lines;
    if (!request.From.isValid() || !request.To.isValid() || request.From > request.To
        || request.From.daysTo(request.To) >= Longest_Requirement_Period)
        return lines;
    clsRead read(1);
    // Asked before the query is built, since its JOIN names the portions table.
    if (!Menu_Portions_Present())
        return lines;
    // The dates as the menu table keeps them, one bound value each.
    QVariantList params;
    QStringList marks;
    // Each day is listed because text of the form dd.MM.yyyy does not sort by date: "05.04.2024"
    // comes before "10.03.2024". Three days give "?,?,?" and three values.
    for (QDate day = request.From; day <= request.To; day = day.addDays(1)) {
        params << day.toString(QStringLiteral("dd.MM.yyyy"));
        marks << QStringLiteral("?");
    }
    // The inner join leaves out menu rows that have no portions stored.
    QString query = QStringLiteral("SELECT m.NameMenu, m.KodProd, m.FN, m.Brutto, m.Price, p.Portions FROM %1 m "
                                   "JOIN %2 p ON p.Menu_ID = m.ID WHERE m.Date IN (%3)")
                        .arg(Quote_Ident(Menu_Table_Name()), Quote_Ident(Menu_Portions_Table_Name()), marks.join(u','));
    if (request.Sale_Point != 0) {
        query += QStringLiteral(" AND m.ID_Real = ?");
        // Values are bound by position, so the sale point must follow the dates, as its mark does
        // in the query.
        params << request.Sale_Point;
    }
    // The order by ID also settles the order of the variants, which the figures group by first
    // appearance.
    read.Each(query + QStringLiteral(" ORDER BY m.ID"), params, [&](const clsSelect_Row& r) {
        clsRequirement_Line line;
        line.Variant = r.Text(0);
        // An unreadable code becomes 0, and the product is then told apart by its name.
        line.Kod = Code_Or_None(r.Value(1)).value_or(0);
        line.Product = r.Text(2);
        line.Brutto = Stored_Number(r, 3);
        line.Cost = Stored_Number(r, 4);
        // The stored row has no mark of its own for a missing price, so a zero cost for a real
        // mass stands for it.
        line.No_Price = line.Cost == 0 && line.Brutto != 0;
        line.Portions = Code_Or_None(r.Value(5)).value_or(0);
        lines.push_back(line);
    });
    return lines;
}

std::vector<clsRequirement_Line> Workspace_Requirement_Lines()
{
    std::vector<clsRequirement_Line> lines;
    // Variant_Dishes is counted from 1 and Menu_Variants from 0, hence j - 1 below.
    for (int j = 1; j <= int(Menu_Variants.size()); ++j) {
        if (!Variant_Dishes.Has(j))
            continue;
        for (const auto& dish : *Variant_Dishes(j)->colBludo()) {
            const auto header = dish->clsProds();
            bool ok = false;
            // The dish's ID is text holding the number of its slot in Menu_Dishes; a dish whose ID
            // is no number or whose slot is absent is passed over, as is one without portions.
            const int slot = header->ID.trimmed().toInt(&ok);
            if (header->Portions <= 0 || !ok || !Menu_Dishes.Has(slot))
                continue;
            for (const auto& entry : *Menu_Dishes(slot)) {
                const auto l = entry->clsProds();
                // Here the missing price is taken from the line's own mark instead of being
                // inferred from a zero cost.
                lines.push_back({Menu_Variants[std::size_t(j - 1)].Name, Read_Code(l->Kod).value_or(0), l->FullName,
                                 l->Brutto, l->En, l->No_Price, header->Portions});
            }
        }
    }
    return lines;
}

std::map<long long, clsIssue_Unit> Issue_Units(const std::vector<clsRequirement_Line>& lines)
{
    QSet<long long> seen;
    std::vector<long long> codes;
    for (const clsRequirement_Line& line : lines)
        if (line.Kod != 0 && !seen.contains(line.Kod)) {
            seen.insert(line.Kod);
            codes.push_back(line.Kod);
        }
    std::map<long long, clsIssue_Unit> units;
    if (codes.empty())
        return units;
    for (const auto& [code, unit] : Find_Price_Units(codes))
        if (unit && !unit->Name.trimmed().isEmpty())
            units[code] = {unit->Name, unit->Koef};
    return units;
}
