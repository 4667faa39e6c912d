#include "pricing/price_lookup.h"

#include "data/connection_layer.h"
#include "data/read_rows.h"
#include "data/tables.h"
#include "model/shared_values.h"
#include "model/value_reader.h"
#include "model/workspace.h"
#include "settings/settings_store.h"

#include <QDate>
#include <QHash>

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

double Raised(double price, double markup) { return Raised_Price(price, markup); }

// The unit of a price row; nothing when it has none that is a whole number.
std::optional<long long> Unit_Of(const QVariant& edi)
{
    try {
        return Read_Code(edi);
    } catch (const clsError&) {
        return std::nullopt;
    }
}

// The unit price from the delivery that prices the product: nothing when its "Price" is empty
// or not a number. sale_nac is the sale point's rule, when exactly one applies; k the
// coefficient of the delivery's unit.
std::optional<double> Unit_Price(const clsDelivery_Row& row, bool apply_row_markup, std::optional<double> sale_nac,
                                 double k, bool apply_unit_koef, double global_nac)
{
    if (!Number_Of(row.Price))
        return std::nullopt;
    double p = Delivery_Price(row, apply_row_markup);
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

std::optional<QDate> Date_Of(const QVariant& value)
{
    // Most dates are stored as "dd.mm.yyyy", the form deliveries are written in: read at once,
    // since the newest delivery is looked for on every price row of each product shown or
    // costed.
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        const auto digits = [&text](int from, int n) {
            int v = 0;
            for (int i = from; i < from + n; ++i) {
                if (text.at(i) < u'0' || text.at(i) > u'9')
                    return -1;
                v = v * 10 + (text.at(i).unicode() - u'0');
            }
            return v;
        };
        if (text.size() == 10 && text.at(2) == u'.' && text.at(5) == u'.') {
            const int day = digits(0, 2), month = digits(3, 2), year = digits(6, 4);
            if (day >= 0 && month >= 0 && year >= 0) {
                const QDate date(year, month, day);
                return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
            }
        }
    }
    try {
        return Read_Date(value);
    } catch (const clsError&) {
        return std::nullopt;
    }
}

// The delivery date of a price row; nothing when it is empty or not a date. The deliveries of
// many products come on the same few days, so each stored text is read once.
std::optional<QDate> Delivery_Date(const QVariant& value)
{
    if (value.typeId() != QMetaType::QString)
        return Date_Of(value);
    constexpr qsizetype Texts_Kept = 4096;
    static QHash<QString, std::optional<QDate>> dates;
    const QString& text = *static_cast<const QString*>(value.constData());
    const auto found = dates.constFind(text);
    if (found != dates.constEnd())
        return found.value();
    if (dates.size() >= Texts_Kept)
        dates.clear();
    return dates.insert(text, Date_Of(value)).value();
}

}

double Raised_Price(double price, double markup) { return (100 + markup) * price / 100; }

int Newest_Delivery(const QList<clsDelivery_Row>& rows)
{
    int newest = -1;
    std::optional<QDate> newest_date;
    for (int i = 0; i < rows.size(); ++i) {
        const std::optional<QDate> date = Delivery_Date(rows[i].Date);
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
    return Unit_Price(deliveries[newest], true, std::nullopt, 1, false, global_nac);
}

double Delivery_Price(const clsDelivery_Row& row, bool apply_row_markup)
{
    double p = Number_Of(row.Price).value_or(0);
    if (apply_row_markup) {
        if (const auto nac = Number_Of(row.Nac))
            p = Raised(p, *nac);
    }
    return p;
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

std::optional<clsPrice_Unit> Read_EdI_Unit(long long unit_id)
{
    const QList<QVariantList> rows = clsRead(1).Rows(
        QStringLiteral("SELECT Koef, Pref FROM ") + Quote_Ident(EDI_Table_Name()) + QStringLiteral(" WHERE ID = ?"), {unit_id});
    if (rows.size() != 1)
        return std::nullopt;
    const std::optional<double> koef = Number_Of(rows.front().at(0));
    if (!koef)
        return std::nullopt;
    return clsPrice_Unit{*koef, rows.front().at(1).toString().trimmed()};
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
    const QString columns = QStringLiteral("SELECT Price, Nac, EdI, Date, ID FROM ");
    if (supplier != 0)
        Open_Query(columns + table + QStringLiteral(" WHERE ID_Sel = ? AND KodProd = ?"), {supplier, product_code});
    else
        Open_Query(columns + table + QStringLiteral(" WHERE KodProd = ? AND ID_Sel > 0"), {product_code});
    const int deliveries = Rec_Count();
    if (deliveries < 1)
        return std::nullopt;
    QList<clsDelivery_Row> rows;
    rows.reserve(deliveries);
    Move_First();
    for (int row = 1; row <= deliveries; ++row, Move_Next())
        rows.append({Get_Field(QStringLiteral("Price")).Value(), Get_Field(QStringLiteral("Nac")).Value(),
                     Get_Field(QStringLiteral("Date")).Value(), Get_Field(QStringLiteral("ID")).Value().toLongLong()});
    const int newest = Newest_Delivery(rows);
    Move_To(newest + 1, 1);

    // The unit is taken before the sale-point query replaces the record set.
    double k = 1;
    const std::optional<long long> unit = Unit_Of(Get_Field(QStringLiteral("EdI")).Value());
    // A coefficient that is neither applied nor asked for need not be read.
    if (unit && (apply_unit_koef || unit_koef))
        k = Get_EdI_Koef(*unit);
    if (unit_koef)
        *unit_koef = k;
    if (!Number_Of(rows[newest].Price))
        return std::nullopt;
    std::optional<double> sale_nac;
    if (sale_point != 0) {
        Set_Active_Base(QStringLiteral("1"));
        Open_Query(QStringLiteral("SELECT Nac FROM ") + table + QStringLiteral(" WHERE ID_Real = ? AND KodProd = ?"),
                   {sale_point, product_code});
        if (Rec_Count() == 1)
            sale_nac = Number_Of(Get_Field(QStringLiteral("Nac")).Value());
    }
    return Unit_Price(rows[newest], apply_row_markup, sale_nac, k, apply_unit_koef, global_nac);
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

    // The deliveries of each product with the unit of each.
    struct clsDeliveries
    {
        QList<clsDelivery_Row> Rows;
        std::vector<QVariant> Units;
    };
    std::map<long long, clsDeliveries> deliveries;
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
        read.Each(QStringLiteral("SELECT KodProd, Price, Nac, EdI, Date, ID FROM ") + table
                      + QStringLiteral(" WHERE ID_Sel > 0 AND KodProd") + in + QStringLiteral(" ORDER BY rowid"),
                  params, [&](const clsSelect_Row& r) {
                      clsDeliveries& d = deliveries[qlonglong(r.Number(0))];
                      d.Rows.append({r.Value(1), r.Value(2), r.Value(4), qlonglong(r.Number(5))});
                      d.Units.push_back(r.Value(3));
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
        const auto found = deliveries.find(key);
        const int newest = found == deliveries.end() ? -1 : Newest_Delivery(found->second.Rows);
        if (newest < 0) {
            prices[code] = std::nullopt;
            continue;
        }
        double k = 1;
        if (const std::optional<long long> unit = Unit_Of(found->second.Units[std::size_t(newest)])) {
            const auto unit_rows = units.find(*unit);
            if (unit_rows != units.end() && unit_rows->second.size() == 1)
                k = Number_Of(unit_rows->second.front()).value_or(1);
        }
        const auto rule = rules.find(key);
        const std::optional<double> sale_nac = rule == rules.end() ? std::nullopt : Rule_Nac(rule->second);
        prices[code] = Unit_Price(found->second.Rows[newest], true, sale_nac, k, true, global_nac);
    }
    return prices;
}

std::map<long long, std::optional<clsPrice_Unit>> Find_Price_Units(const std::vector<long long>& codes)
{
    std::map<long long, std::optional<clsPrice_Unit>> result;
    if (codes.empty())
        return result;
    std::vector<long long> keys;
    for (long long code : codes)
        keys.push_back(code == 0 ? 1 : code);
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());

    struct clsDeliveries
    {
        QList<clsDelivery_Row> Rows;
        std::vector<QVariant> Units;
    };
    std::map<long long, clsDeliveries> deliveries;
    std::map<long long, std::vector<clsPrice_Unit>> units;
    clsRead read(1);
    const QString table = Quote_Ident(Price_Table_Name());
    constexpr std::size_t Chunk = 500;
    for (std::size_t from = 0; from < keys.size(); from += Chunk) {
        const std::size_t n = std::min(Chunk, keys.size() - from);
        QVariantList params;
        for (std::size_t i = 0; i < n; ++i)
            params << keys[from + i];
        const QString in = QStringLiteral(" IN (") + QStringList(qsizetype(n), QStringLiteral("?")).join(u',') + u')';
        read.Each(QStringLiteral("SELECT KodProd, Price, Nac, EdI, Date, ID FROM ") + table
                      + QStringLiteral(" WHERE ID_Sel > 0 AND KodProd") + in + QStringLiteral(" ORDER BY rowid"),
                  params, [&](const clsSelect_Row& r) {
                      clsDeliveries& d = deliveries[qlonglong(r.Number(0))];
                      d.Rows.append({r.Value(1), r.Value(2), r.Value(4), qlonglong(r.Number(5))});
                      d.Units.push_back(r.Value(3));
                  });
    }
    read.Each(QStringLiteral("SELECT ID, Koef, Pref FROM ") + Quote_Ident(EDI_Table_Name()), {},
              [&](const clsSelect_Row& r) {
                  // A unit of no coefficient prices per unit of the recipe mass: its name would not say so.
                  const std::optional<double> koef = Number_Of(r.Value(1));
                  units[qlonglong(r.Number(0))].push_back(koef ? clsPrice_Unit{*koef, r.Text(2).trimmed()} : clsPrice_Unit{});
              });

    for (long long code : codes) {
        const auto found = deliveries.find(code == 0 ? 1 : code);
        const int newest = found == deliveries.end() ? -1 : Newest_Delivery(found->second.Rows);
        if (newest < 0) {
            result[code] = std::nullopt;
            continue;
        }
        clsPrice_Unit unit;
        if (const std::optional<long long> id = Unit_Of(found->second.Units[std::size_t(newest)])) {
            const auto rows = units.find(*id);
            if (rows != units.end() && rows->second.size() == 1)
                unit = rows->second.front();
        }
        result[code] = unit;
    }
    return result;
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
