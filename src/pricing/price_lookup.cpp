#include "pricing/price_lookup.h"

#include "data/read_rows.h"
#include "data/tables.h"
#include "model/shared_values.h"
#include "model/value_reader.h"
#include "model/workspace.h"
#include "settings/settings_store.h"

#include <QDate>

#include <algorithm>
#include <functional>

namespace {

// The markup of the one rule of a sale point for a product; nothing with no rule, several, or
// an empty one.
std::optional<double> Rule_Nac(const std::vector<QVariant>& rules)
{
    return rules.size() == 1 ? Number_Or_None(rules.front()) : std::nullopt;
}

// A row of the unit table as stored.
struct clsUnit_Row
{
    QVariant Koef;
    QString Pref;
};

// The unit of the rows of one "ID": exactly one row, of a finite "Koef"; nothing otherwise.
std::optional<clsPrice_Unit> Unit_Of_Rows(const std::vector<clsUnit_Row>& rows)
{
    if (rows.size() != 1)
        return std::nullopt;
    const std::optional<double> koef = Number_Or_None(rows.front().Koef);
    if (!koef)
        return std::nullopt;
    return clsPrice_Unit{*koef, rows.front().Pref.trimmed()};
}

using clsUnits = std::map<long long, std::vector<clsUnit_Row>>;

clsUnits Read_Units(clsRead& read)
{
    clsUnits units;
    read.Each(QStringLiteral("SELECT ID, Koef, Pref FROM ") + Quote_Ident(EDI_Table_Name()), {},
              [&](const clsSelect_Row& r) {
                  if (const std::optional<long long> id = Code_Or_None(r.Value(0)))
                      units[*id].push_back({r.Value(1), r.Text(2)});
              });
    return units;
}

// The unit of a delivery by its "EdI": nothing when it has none that is a whole number, or
// when that unit is not found once or has no coefficient.
std::optional<clsPrice_Unit> Delivery_Unit(const QVariant& edi, const clsUnits& units)
{
    const std::optional<long long> id = Code_Or_None(edi);
    if (!id)
        return std::nullopt;
    const auto rows = units.find(*id);
    return rows == units.end() ? std::nullopt : Unit_Of_Rows(rows->second);
}

// The unit price from the delivery that prices the product: nothing when its "Price" is empty
// or not a number. sale_nac is the sale point's rule, when exactly one applies; k the
// coefficient of the delivery's unit.
std::optional<double> Unit_Price(const clsDelivery_Row& row, bool apply_row_markup, std::optional<double> sale_nac,
                                 double k, bool apply_unit_koef, double global_nac)
{
    if (!Number_Or_None(row.Price))
        return std::nullopt;
    double p = Delivery_Price(row, apply_row_markup);
    if (sale_nac)
        p = Raised_Price(p, *sale_nac);
    if (apply_unit_koef)
        p = k * p;
    return Raised_Price(p, global_nac);
}

// The product codes as the lookup keys them: a code of 0 is priced as product 1.
long long Key_Of(long long code) { return code == 0 ? 1 : code; }

std::vector<long long> Keys_Of(const std::vector<long long>& codes)
{
    std::vector<long long> keys;
    keys.reserve(codes.size());
    for (long long code : codes)
        keys.push_back(Key_Of(code));
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

// Runs `read` on the keys a few hundred at a time, as bound values of " IN (?, ...)".
void Each_Chunk(const std::vector<long long>& keys, const std::function<void(const QVariantList&, const QString&)>& read)
{
    constexpr std::size_t Chunk = 500;
    for (std::size_t from = 0; from < keys.size(); from += Chunk) {
        const std::size_t n = std::min(Chunk, keys.size() - from);
        QVariantList params;
        for (std::size_t i = 0; i < n; ++i)
            params << keys[from + i];
        read(params, In_Places(qsizetype(n)));
    }
}

// The deliveries of each product with the unit ("EdI") of each.
struct clsDeliveries
{
    QList<clsDelivery_Row> Rows;
    std::vector<QVariant> Units;
};

// The price rows of the products: of the supplier asked for, or of any (supplier 0).
std::map<long long, clsDeliveries> Read_Deliveries(clsRead& read, const std::vector<long long>& keys, long long supplier)
{
    std::map<long long, clsDeliveries> deliveries;
    const QString table = Quote_Ident(Price_Table_Name());
    Each_Chunk(keys, [&](const QVariantList& params, const QString& in) {
        QVariantList all;
        if (supplier != 0)
            all << supplier;
        all << params;
        read.Each(QStringLiteral("SELECT KodProd, Price, Nac, EdI, Date, ID FROM ") + table
                      + (supplier != 0 ? QStringLiteral(" WHERE ID_Sel = ? AND KodProd") : QStringLiteral(" WHERE ID_Sel > 0 AND KodProd"))
                      + in + QStringLiteral(" ORDER BY rowid"),
                  all, [&](const clsSelect_Row& r) {
                      clsDeliveries& d = deliveries[Code_Or_None(r.Value(0)).value_or(0)];
                      d.Rows.append({r.Value(1), r.Value(2), r.Value(4), Code_Or_None(r.Value(5)).value_or(0)});
                      d.Units.push_back(r.Value(3));
                  });
    });
    return deliveries;
}

// What a lookup asks: the supplier (0: any), the markups and the unit coefficient to apply.
struct clsPrice_Ask
{
    long long Supplier = 0;
    bool Row_Markup = true;
    long long Sale_Point = 0;
    bool Apply_Koef = true;
    double Global_Nac = 0;
};

// The one lookup, of one product or of many: for each code of `codes` (each a key of the
// result), in a few reads of the costing database.
std::map<long long, std::optional<double>> Look_Up(const std::vector<long long>& codes, const clsPrice_Ask& ask)
{
    const std::vector<long long> keys = Keys_Of(codes);
    clsRead read(1);
    const std::map<long long, clsDeliveries> deliveries = Read_Deliveries(read, keys, ask.Supplier);
    std::map<long long, std::vector<QVariant>> rules;
    if (ask.Sale_Point != 0) {
        const QString table = Quote_Ident(Price_Table_Name());
        Each_Chunk(keys, [&](const QVariantList& params, const QString& in) {
            QVariantList all{ask.Sale_Point};
            all << params;
            read.Each(QStringLiteral("SELECT KodProd, Nac FROM ") + table + QStringLiteral(" WHERE ID_Real = ? AND KodProd") + in,
                      all, [&](const clsSelect_Row& r) { rules[Code_Or_None(r.Value(0)).value_or(0)].push_back(r.Value(1)); });
        });
    }
    // A coefficient that is not applied need not be read.
    const clsUnits units = ask.Apply_Koef ? Read_Units(read) : clsUnits();

    std::map<long long, std::optional<double>> prices;
    for (long long code : codes) {
        const long long key = Key_Of(code);
        const auto found = deliveries.find(key);
        const int newest = found == deliveries.end() ? -1 : Newest_Delivery(found->second.Rows);
        if (newest < 0) {
            prices[code] = std::nullopt;
            continue;
        }
        // A delivery without a unit, or with one not found once, prices per unit of the recipe mass.
        const double k = Delivery_Unit(found->second.Units[std::size_t(newest)], units).value_or(clsPrice_Unit{}).Koef;
        const auto rule = rules.find(key);
        const std::optional<double> sale_nac = rule == rules.end() ? std::nullopt : Rule_Nac(rule->second);
        prices[code] = Unit_Price(found->second.Rows[newest], ask.Row_Markup, sale_nac, k, ask.Apply_Koef, ask.Global_Nac);
    }
    return prices;
}

}

double Raised_Price(double price, double markup) { return (100 + markup) * price / 100; }

int Newest_Delivery(const QList<clsDelivery_Row>& rows)
{
    int newest = -1;
    std::optional<QDate> newest_date;
    for (int i = 0; i < rows.size(); ++i) {
        const std::optional<QDate> date = Date_Or_None(rows[i].Date);
        if (newest < 0 || date > newest_date || (date == newest_date && rows[i].ID > rows[newest].ID)) {
            newest = i;
            newest_date = date;
        }
    }
    return newest;
}

std::optional<double> Purchase_Price(const QList<clsDelivery_Row>& deliveries, double global_nac)
{
    const int newest = Newest_Delivery(deliveries);
    if (newest < 0)
        return std::nullopt;
    // The row's own markup and the global one apply here, but no sale-point rule and no unit
    // coefficient.
    return Unit_Price(deliveries[newest], true, std::nullopt, 1, false, global_nac);
}

double Delivery_Price(const clsDelivery_Row& row, bool apply_row_markup)
{
    double p = Number_Or_None(row.Price).value_or(0);
    if (apply_row_markup) {
        if (const auto nac = Number_Or_None(row.Nac))
            p = Raised_Price(p, *nac);
    }
    return p;
}

std::optional<clsPrice_Unit> Read_EdI_Unit(long long unit_id)
{
    std::vector<clsUnit_Row> rows;
    for (const QVariantList& r : Read_Rows(1, QStringLiteral("SELECT Koef, Pref FROM ") + Quote_Ident(EDI_Table_Name())
                                                  + QStringLiteral(" WHERE ID = ?"),
                                           {unit_id}))
        rows.push_back({r.at(0), r.at(1).toString()});
    return Unit_Of_Rows(rows);
}

std::optional<double> Read_EdI_Koef(long long unit_id)
{
    const std::optional<clsPrice_Unit> unit = Read_EdI_Unit(unit_id);
    return unit ? std::optional<double>(unit->Koef) : std::nullopt;
}

// The fallback of 1 leaves a price unchanged when multiplied. It covers a missing coefficient, not
// a stored 0, which is returned as it is.
double Get_EdI_Koef(long long unit_id) { return Read_EdI_Koef(unit_id).value_or(1); }

double Get_Global_Nac()
{
    return Text_To_Number(Reg_Get(Sections::Calc, QStringLiteral("GlobalNac"), QStringLiteral("0"))).value_or(0);
}

double Get_Prod_Price(long long supplier, long long product_code, bool apply_row_markup, long long sale_point,
                      bool apply_unit_koef)
{
    return Get_Prod_Price(supplier, product_code, apply_row_markup, sale_point, apply_unit_koef, Get_Global_Nac());
}

double Get_Prod_Price(long long supplier, long long product_code, bool apply_row_markup, long long sale_point,
                      bool apply_unit_koef, double global_nac)
{
    return Find_Prod_Price(supplier, product_code, apply_row_markup, sale_point, apply_unit_koef, global_nac).value_or(0);
}

std::optional<double> Find_Prod_Price(long long supplier, long long product_code, bool apply_row_markup,
                                      long long sale_point, bool apply_unit_koef, double global_nac)
{
    return Look_Up({product_code}, {supplier, apply_row_markup, sale_point, apply_unit_koef, global_nac}).at(product_code);
}

std::map<long long, std::optional<double>> Find_Prod_Prices(const std::vector<long long>& codes, long long sale_point,
                                                            double global_nac)
{
    return Look_Up(codes, {0, true, sale_point, true, global_nac});
}

std::map<long long, std::optional<clsPrice_Unit>> Find_Price_Units(const std::vector<long long>& codes)
{
    std::map<long long, std::optional<clsPrice_Unit>> result;
    if (codes.empty())
        return result;
    clsRead read(1);
    const std::map<long long, clsDeliveries> deliveries = Read_Deliveries(read, Keys_Of(codes), 0);
    const clsUnits units = Read_Units(read);
    for (long long code : codes) {
        const auto found = deliveries.find(Key_Of(code));
        const int newest = found == deliveries.end() ? -1 : Newest_Delivery(found->second.Rows);
        if (newest < 0) {
            result[code] = std::nullopt;
            continue;
        }
        // A unit of no coefficient prices per unit of the recipe mass: its name would not say so.
        result[code] = Delivery_Unit(found->second.Units[std::size_t(newest)], units).value_or(clsPrice_Unit{});
    }
    return result;
}

QStringList No_Price_Names(const colBludo& lines)
{
    QStringList names;
    for (const auto& entry : lines) {
        const auto& line = entry->clsProds();
        // A product used on several lines is named once, at its first place.
        if (line->No_Price && !names.contains(line->FullName))
            names << line->FullName;
    }
    return names;
}

double Bludo_Cost(int slot)
{
    // Has is asked first because calling the slot would create an empty list in it, or throw for a
    // number out of range.
    if (!Menu_Dishes.Has(slot))
        return 0;
    double cost = 0;
    // The pointer returned here is temporary; the slot's own copy keeps the list alive, so the
    // loop must not replace or clear the slot.
    for (const auto& line : *Menu_Dishes(slot))
        cost += line->clsProds()->En;
    return cost;
}
