#include "pricing/price_lookup.h"

#include "data/connection_layer.h"
#include "data/read_rows.h"
#include "data/tables.h"
#include "model/shared_values.h"
#include "model/value_reader.h"
#include "model/workspace.h"
#include "settings/settings_store.h"

#include <algorithm>
#include <cmath>

namespace {

// A stored value as a number: null, or a value that is no finite number, gives nothing.
std::optional<double> Number_Of(const QVariant& value)
{
    try {
        return Read_Number(value);
    } catch (const clsError&) {
        return std::nullopt;
    }
}

double Raised(double price, double markup) { return (100 + markup) * price / 100; }

// A supplier price row of a product, as the lookup reads it.
struct clsPrice_Row
{
    QVariant Price, Nac, EdI;
};

// Of `count` supplier price rows of a product (in stored order), the position (from 1) of the
// row that prices it: the one row there is; 0 when there are none or several (two deliveries
// are two rows: the lookup never picks one of them).
int Pricing_Position(std::size_t count) { return count == 1 ? 1 : 0; }

// The unit of a price row; nothing when it has none that is a whole number.
std::optional<long long> Unit_Of(const clsPrice_Row& row)
{
    try {
        return Read_Code(row.EdI);
    } catch (const clsError&) {
        return std::nullopt;
    }
}

// The price from its row: nothing when the row's "Price" is empty or not a number. sale_nac
// is the sale point's rule, when exactly one applies; k the coefficient of the row's unit.
std::optional<double> Row_Price(const clsPrice_Row& row, bool apply_row_markup, std::optional<double> sale_nac, double k,
                                bool apply_unit_koef, double global_nac)
{
    const std::optional<double> price = Number_Of(row.Price);
    if (!price)
        return std::nullopt;
    double p = *price;
    if (apply_row_markup) {
        if (const auto nac = Number_Of(row.Nac))
            p = Raised(p, *nac);
    }
    if (sale_nac)
        p = Raised(p, *sale_nac);
    if (apply_unit_koef)
        p = k * p;
    return Raised(p, global_nac);
}

// The markup of the one rule of a sale point for a product; nothing with no rule, several, or
// an empty one.
std::optional<double> Rule_Nac(const std::vector<QVariant>& rules)
{
    return rules.size() == 1 ? Number_Of(rules.front()) : std::nullopt;
}

}

std::optional<double> Read_EdI_Koef(long long unit_id)
{
    Set_Active_Base(QStringLiteral("1"));
    Open_Query(QStringLiteral("SELECT Koef FROM ") + Quote_Ident(EDI_Table_Name()) + QStringLiteral(" WHERE ID = ?"),
               {unit_id});
    if (Rec_Count() != 1)
        return std::nullopt;
    return Number_Of(Get_Field(QStringLiteral("Koef")).Value());
}

double Get_EdI_Koef(long long unit_id) { return Read_EdI_Koef(unit_id).value_or(1); }

double Get_Global_Nac()
{
    const QString text = Reg_Get(Sections::Calc, QStringLiteral("GlobalNac"), QStringLiteral("0"));
    if (text.trimmed().isEmpty())
        return 0;
    return Number_Of(text).value_or(0);
}

double Get_Prod_Price(long long supplier, long long product_code, bool apply_row_markup, long long sale_point,
                      bool apply_unit_koef)
{
    return Get_Prod_Price(supplier, product_code, apply_row_markup, sale_point, apply_unit_koef, Get_Global_Nac());
}

double Get_Prod_Price(long long supplier, long long product_code, bool apply_row_markup, long long sale_point,
                      bool apply_unit_koef, double global_nac, std::optional<double>* unit_koef)
{
    return Find_Prod_Price(supplier, product_code, apply_row_markup, sale_point, apply_unit_koef, global_nac, unit_koef)
        .value_or(0);
}

std::optional<double> Find_Prod_Price(long long supplier, long long product_code, bool apply_row_markup,
                                      long long sale_point, bool apply_unit_koef, double global_nac,
                                      std::optional<double>* unit_koef)
{
    if (unit_koef)
        unit_koef->reset();
    if (product_code == 0)
        product_code = 1;
    Set_Active_Base(QStringLiteral("1"));
    const QString table = Quote_Ident(Price_Table_Name());
    if (supplier != 0)
        Open_Query(QStringLiteral("SELECT Price, Nac, EdI FROM ") + table + QStringLiteral(" WHERE ID_Sel = ? AND KodProd = ?"),
                   {supplier, product_code});
    else
        Open_Query(QStringLiteral("SELECT Price, Nac, EdI FROM ") + table + QStringLiteral(" WHERE KodProd = ? AND ID_Sel > 0"),
                   {product_code});
    const int position = Pricing_Position(std::size_t(std::max(0, Rec_Count())));
    if (position == 0)
        return std::nullopt;
    Move_First();
    for (int n = 1; n < position; ++n)
        Move_Next();
    const clsPrice_Row found{Get_Field(QStringLiteral("Price")).Value(), Get_Field(QStringLiteral("Nac")).Value(),
                             Get_Field(QStringLiteral("EdI")).Value()};
    const clsPrice_Row* row = &found;
    // The unit is taken before the sale-point query replaces the record set.
    const std::optional<long long> unit = Unit_Of(*row);
    const double k = unit ? Get_EdI_Koef(*unit) : 1;
    if (unit_koef)
        *unit_koef = k;
    std::optional<double> sale_nac;
    if (sale_point != 0) {
        Set_Active_Base(QStringLiteral("1"));
        Open_Query(QStringLiteral("SELECT Nac FROM ") + table + QStringLiteral(" WHERE ID_Real = ? AND KodProd = ?"),
                   {sale_point, product_code});
        if (Rec_Count() == 1)
            sale_nac = Number_Of(Get_Field(QStringLiteral("Nac")).Value());
    }
    return Row_Price(*row, apply_row_markup, sale_nac, k, apply_unit_koef, global_nac);
}

std::map<long long, std::optional<double>> Find_Prod_Prices(const std::vector<long long>& codes, long long sale_point,
                                                            double global_nac)
{
    // A code of 0 is priced as product 1, as one product at a time is.
    std::map<long long, long long> looked_up;
    for (long long code : codes)
        looked_up.emplace(code, code == 0 ? 1 : code);
    std::vector<long long> keys;
    for (const auto& [code, key] : looked_up)
        keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());

    std::map<long long, std::vector<clsPrice_Row>> rows;
    std::map<long long, std::vector<QVariant>> rules;
    std::map<long long, std::vector<QVariant>> units;
    clsRead read(1);
    const QString table = Quote_Ident(Price_Table_Name());
    // Codes go in as bound values, a few hundred a query.
    constexpr std::size_t Chunk = 500;
    for (std::size_t from = 0; from < keys.size(); from += Chunk) {
        const std::size_t n = std::min(Chunk, keys.size() - from);
        QVariantList params;
        for (std::size_t i = 0; i < n; ++i)
            params << keys[from + i];
        const QString in = QStringLiteral(" IN (") + QStringList(qsizetype(n), QStringLiteral("?")).join(u',') + u')';
        read.Each(QStringLiteral("SELECT KodProd, Price, Nac, EdI FROM ") + table + QStringLiteral(" WHERE ID_Sel > 0 AND KodProd")
                      + in + QStringLiteral(" ORDER BY rowid"),
                  params, [&](const clsSelect_Row& r) {
                      rows[qlonglong(r.Number(0))].push_back({r.Value(1), r.Value(2), r.Value(3)});
                  });
        if (sale_point != 0) {
            QVariantList rule_params{sale_point};
            rule_params << params;
            read.Each(QStringLiteral("SELECT KodProd, Nac FROM ") + table + QStringLiteral(" WHERE ID_Real = ? AND KodProd") + in,
                      rule_params, [&](const clsSelect_Row& r) { rules[qlonglong(r.Number(0))].push_back(r.Value(1)); });
        }
    }
    read.Each(QStringLiteral("SELECT ID, Koef FROM ") + Quote_Ident(EDI_Table_Name()), {},
              [&](const clsSelect_Row& r) { units[qlonglong(r.Number(0))].push_back(r.Value(1)); });

    std::map<long long, std::optional<double>> prices;
    for (const auto& [code, key] : looked_up) {
        const auto found = rows.find(key);
        const int position = found == rows.end() ? 0 : Pricing_Position(found->second.size());
        const clsPrice_Row* row = position == 0 ? nullptr : &found->second[std::size_t(position - 1)];
        if (!row) {
            prices[code] = std::nullopt;
            continue;
        }
        double k = 1;
        if (const std::optional<long long> unit = Unit_Of(*row)) {
            const auto unit_rows = units.find(*unit);
            if (unit_rows != units.end() && unit_rows->second.size() == 1)
                k = Number_Of(unit_rows->second.front()).value_or(1);
        }
        const auto rule = rules.find(key);
        const std::optional<double> sale_nac = rule == rules.end() ? std::nullopt : Rule_Nac(rule->second);
        prices[code] = Row_Price(*row, true, sale_nac, k, true, global_nac);
    }
    return prices;
}

QStringList No_Price_Names(const colBludo& lines)
{
    QStringList names;
    for (const auto& entry : lines) {
        const auto& line = entry->clsProds();
        if (line->No_Price && !names.contains(line->FullName))
            names << line->FullName;
    }
    return names;
}

double Bludo_Cost(int slot)
{
    if (!Menu_Dishes.Has(slot))
        return 0;
    double cost = 0;
    for (const auto& line : *Menu_Dishes(slot))
        cost += line->clsProds()->En;
    return cost;
}
