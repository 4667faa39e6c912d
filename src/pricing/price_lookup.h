#pragma once

#include <QList>
#include <QStringList>
#include <QVariant>

#include <map>
#include <optional>
#include <vector>

class colBludo;

// The price of a product per unit of the recipe masses, as bought from a supplier and raised
// by the markups that apply to it, and the cost of a dish of the menu workspace. Every lookup
// reads the costing database (connection 1) afresh through a read of its own, one product or
// many alike: the current connection and its record set stay as the caller left them. The
// global markup is read from the settings where a function says so; the functions that price
// many lines take it from their caller, who reads it once for all of them.

// The unit price of a product.
//  supplier: 0 = the price rows of any supplier; otherwise those of that supplier. Of several
//            rows (several deliveries) the newest prices the product: the latest "Date", then
//            the highest "ID"; a row without a readable date counts as older than any other.
//  product_code: 0 is looked up as product 1.
//  apply_row_markup: raise the price by the price row's "Nac".
//  sale_point: "ID" of the sale point whose markup rule applies; 0 = none.
//  apply_unit_koef: multiply by the coefficient of the price row's unit ("EdI").
// No price row gives 0; an empty "Price" gives 0; a unit that is not found once
// gives coefficient 1; no sale-point rule, or several, gives no sale-point markup. The global
// markup ("GlobalNac" of section "Calc") is always applied last. Markups compound and may be
// negative. No message is shown for any of these.
double Get_Prod_Price(long long supplier, long long product_code, bool apply_row_markup,
                      long long sale_point, bool apply_unit_koef);

// A supplier price row as the lookup weighs it.
struct clsDelivery_Row
{
    QVariant Price, Nac, Date;  // as stored
    long long ID = 0;
};

// Of several deliveries, the position (0-based) of the newest: the latest "Date", then the
// highest "ID"; a row without a readable date is older than any dated one. -1 for none.
int Newest_Delivery(const QList<clsDelivery_Row>& rows);

// The lookup's first steps on the delivery that prices a product: its "Price" (0 when empty or
// not a number) raised by its own "Nac" when asked and when that is a number.
double Delivery_Price(const clsDelivery_Row& row, bool apply_row_markup);

// The price a product is bought at, worked out on its deliveries (the price rows of every
// supplier) read already: what Find_Prod_Price gives with any supplier, the row's markup, no
// sale point and no unit coefficient, so that a sale price shown or typed beside a markup rule
// starts from the delivery the menu's costing takes. Nothing when there is no delivery or the
// newest one's "Price" is empty or not a number.
std::optional<double> Purchase_Price(const QList<clsDelivery_Row>& deliveries, double global_nac);

// A price raised by a markup in percent, as every markup of the lookup is applied:
// (100 + markup) × price / 100.
double Raised_Price(double price, double markup);

// The same with the global markup given, for callers that price many lines at once and read
// the setting once for all of them.
double Get_Prod_Price(long long supplier, long long product_code, bool apply_row_markup,
                      long long sale_point, bool apply_unit_koef, double global_nac);

// The same, telling a product without a price from one that costs 0: nothing where
// Get_Prod_Price gives 0 for want of a price (no price row to take, or the "Price" of the
// delivery that prices it empty or not a number).
std::optional<double> Find_Prod_Price(long long supplier, long long product_code, bool apply_row_markup,
                                      long long sale_point, bool apply_unit_koef, double global_nac);

// Find_Prod_Price of many products at once as adding a dish asks it (any supplier, the row's
// markup, the sale point's rule, the unit coefficient, the global markup given), in a few
// reads of the costing database: for a dish's lines and for re-costing a whole menu. Each code
// of `codes` is a key of the result. Find_Prod_Price is this lookup of one product.
std::map<long long, std::optional<double>> Find_Prod_Prices(const std::vector<long long>& codes, long long sale_point,
                                                            double global_nac);

// The unit a product is priced in: the coefficient and the short name ("Pref") of the unit of
// the delivery that prices it.
struct clsPrice_Unit
{
    double Koef = 1;
    QString Name;
};

// For each code of `codes` (each is a key of the result), the unit of the delivery that prices
// the product as Find_Prod_Prices takes it (the newest of any supplier): nothing when no delivery
// prices it; coefficient 1 and no name for a delivery without a unit or with a unit not found
// once, which the lookup prices per unit of the recipe mass. Two reads of the costing database.
std::map<long long, std::optional<clsPrice_Unit>> Find_Price_Units(const std::vector<long long>& codes);

// The full names of the lines that had no price when they were costed (No_Price), each once,
// in line order: their cost of 0 is no cost.
QStringList No_Price_Names(const colBludo& lines);

// "Koef" of the unit whose "ID" is unit_id; 1 when not exactly one unit row has that "ID" or
// its "Koef" is empty or not a finite number.
double Get_EdI_Koef(long long unit_id);

// "Koef" of the one unit row with that "ID"; nothing when there is none, several, or its
// "Koef" is empty or not a finite number. The costing card's unit lookup shares it.
std::optional<double> Read_EdI_Koef(long long unit_id);
// The same with the unit's short name ("Pref").
std::optional<clsPrice_Unit> Read_EdI_Unit(long long unit_id);

// The global markup in percent: "GlobalNac" of section "Calc", default "0". An empty text,
// or one that is not a finite number, counts as 0. Read on every call.
double Get_Global_Nac();

// The cost of one portion of the dish in slot `slot` of Menu_Dishes: the sum of En over its
// lines in order; 0 for a slot number outside 1..S or a slot without lines. The dish's own
// markup is not included.
double Bludo_Cost(int slot);
