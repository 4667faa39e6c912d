#include "pricing/price_lookup.h"

#include "data/connection_layer.h"
#include "data/tables.h"
#include "model/shared_values.h"
#include "model/value_reader.h"
#include "model/workspace.h"
#include "settings/settings_store.h"

#include <QDate>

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

// The delivery date of a price row; nothing when it is empty or not a date.
std::optional<QDate> Delivery_Date(const QVariant& value)
{
    try {
        return Read_Date(value);
    } catch (const clsError&) {
        return std::nullopt;
    }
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
        return 0;
    QList<clsDelivery_Row> rows;
    rows.reserve(deliveries);
    Move_First();
    for (int row = 1; row <= deliveries; ++row, Move_Next())
        rows.append({Get_Field(QStringLiteral("Price")).Value(), Get_Field(QStringLiteral("Nac")).Value(),
                     Get_Field(QStringLiteral("Date")).Value(), Get_Field(QStringLiteral("ID")).Value().toLongLong()});
    const int newest = Newest_Delivery(rows);
    Move_To(newest + 1, 1);

    double p = Delivery_Price(rows[newest], apply_row_markup);
    // The unit is taken before the sale-point query replaces the record set.
    double k = 1;
    std::optional<long long> unit;
    try {
        unit = Read_Code(Get_Field(QStringLiteral("EdI")).Value());
    } catch (const clsError&) {
    }
    // A coefficient that is neither applied nor asked for need not be read.
    if (unit && (apply_unit_koef || unit_koef))
        k = Get_EdI_Koef(*unit);
    if (unit_koef)
        *unit_koef = k;
    if (sale_point != 0) {
        Set_Active_Base(QStringLiteral("1"));
        Open_Query(QStringLiteral("SELECT Nac FROM ") + table + QStringLiteral(" WHERE ID_Real = ? AND KodProd = ?"),
                   {sale_point, product_code});
        if (Rec_Count() == 1) {
            if (const auto nac = Number_Of(Get_Field(QStringLiteral("Nac")).Value()))
                p = Raised(p, *nac);
        }
    }
    if (apply_unit_koef)
        p = k * p;
    return Raised(p, global_nac);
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
