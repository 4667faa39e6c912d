#pragma once

#include "price_lists/price_list.h"
#include "price_lists/price_report.h"

#include <QDate>
#include <QList>
#include <QString>

// The price-list import's reads and its one write, in the costing database (connection 1; the
// products from connection 2). Engine errors, and the refusals named below, are thrown as
// clsError.

// What the plan of supplier `supplier`'s list weighs: the products, the units, the markup of
// the supplier's last delivery and the choices made for this supplier's rows before; no
// deliveries yet.
Price_Base Load_Price_Base(qint64 supplier);
// Adds the newest deliveries of the products to the base (of the supplier, and of any supplier
// for those the supplier has not delivered), reading only theirs, however many the base holds.
void Load_Known_Prices(Price_Base& base, qint64 supplier, const QList<qint64>& codes);
// The plan of the list: the base read, the rows matched, the deliveries of the products they
// name read, the rows priced.
Price_Plan Plan_With_Prices(const Sheet_Table& table, const Price_Layout& layout, qint64 supplier, const QDate& date,
                            Price_Base& base);

// A new delivery of a price list: no quantity (a list says none).
struct Price_Delivery
{
    qint64 Product = 0;
    double Price = 0;
    double Nac = 0;
    qint64 Unit = 0;
};

// The product chosen for a supplier's row, by its article or, without one, its name; 0 for a
// row skipped.
struct Supplier_Choice
{
    QString Article;
    QString Name;
    qint64 Product = 0;
};

// What a plan records, once its new products are made (Settle_Line with their codes): a
// delivery of each row that will be imported, and the choice of each row whose product was
// not known by its article or its name before (the skipped ones too).
struct Price_Writes
{
    QList<Price_Delivery> Deliveries;
    QList<Supplier_Choice> Choices;
};
Price_Writes Writes_Of(const Price_Plan& plan);

struct Price_Stored
{
    int Written = 0;
    // Deliveries found recorded already (same supplier, product, date, price and unit) by the
    // time of writing, and not written again.
    int Recorded = 0;
};

// Records the deliveries of the supplier at the date ("dd.mm.yyyy") and the choices (each
// replacing what was remembered for the same article, or name, of this supplier) in one
// transaction: all of it or, on any error, nothing. The check against deliveries recorded
// already is made inside it, the write lock held. Refused with "Поставщик не найден: его
// удалили, пока шёл импорт." (error number 0) when the supplier is gone.
Price_Stored Store_Price_List(qint64 supplier, const QDate& date, const Price_Writes& writes);

// The index in Plan.Lines of each row whose product is to be made.
QList<int> Lines_To_Create(const Price_Plan& plan);

// The dishes of every recipe base with a line of any of the products, each line with its gross
// mass (a line whose mass is no number weighs nothing).
QList<Weighed_Dish> Read_Weighed_Dishes(const QList<qint64>& products);
// The prices of the products as the menu's costing takes them now (no sale point).
Price_Lookup Costing_Prices(const QList<Weighed_Dish>& dishes, const QList<qint64>& products);
