#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <optional>
#include <utility>

// The product base as the product window and the product picker read and change it: the
// products through the one product cursor (connection 2), their supplier prices and markup
// rules in the costing database (connection 1). The only place of the window's folder with
// SQL; it hands plain values over and asks no questions. Every change is stored in one
// transaction on its connection: whole, or (on any error) not at all. Engine errors, and the
// refusals named below, are thrown as clsError.
//
// The operations on a product take its code: the cursor is put on that product first, so that
// a cursor moved meanwhile by another window (the menu window's seasonal lookup) never makes
// a change land on another product. A code no product has is refused with "Продукт не
// обнаружен".

// ---- Products

// A product as a picker hands it over.
struct clsPicked_Product
{
    qlonglong Code = 0;
    QString Name;       // "Имя", the short name
    QString Full_Name;  // "Имя2"
};

// The product record the card shows.
struct clsProduct_Card
{
    qlonglong Code = 0;
    QString Name;       // "Имя"
    QString Full_Name;  // "Имя2"
    bool Seasonal = false;  // "l72" is 1
    QVariant Out;           // retention of the standard processing; null when not set
    // "Список1" ... "Список12" (empty texts for no variant) and "Потери1" ... "Потери12" (null
    // when not set), twelve each.
    QStringList Variants;
    QVariantList Losses;
};

// "Имя2" of every product in table order (an empty text for none); the cursor ends on the
// first product.
QStringList Product_Full_Names();

// Moves the cursor to the product at the 1-based position and hands it over; nothing (the
// cursor not moved) when there is no such position. A product whose "Код" is no whole number
// is refused as the value reader refuses it (clsError Err::Type_Mismatch).
std::optional<clsPicked_Product> Product_At(int position);

// The cursor's current product; nothing when it has none. Its "Код" must be a whole number.
std::optional<clsProduct_Card> Current_Product();

// Puts the cursor on the product with the code; false when none has it.
bool Go_To_Product(qlonglong code);

// A new product with these names, "Out" 100 and no seasonal flag, at the end of the table. Its
// code is one more than the largest code of the product table and of the price table (1 for
// the first), so that it never inherits the price rows of a deleted product. The cursor is left
// on it; returns its code.
qlonglong Store_New_Product(const QString& name, const QString& full_name);
// The code of a product other than `except` whose full name ("Имя2") is the same as a set
// of names sees it (Same_Name); nothing when none is. The cursor is not moved.
std::optional<qlonglong> Product_With_Full_Name(const QString& full_name, qlonglong except);
void Store_Product_Names(qlonglong code, const QString& name, const QString& full_name);
// "l72" = 1 or 0.
void Store_Seasonal(qlonglong code, bool seasonal);
// Fields of the product record, by name ("Out", "Список3", "Потери3"), null for no value.
using clsField_Values = QList<std::pair<QString, QVariant>>;
void Store_Product_Fields(qlonglong code, const clsField_Values& fields);
// Deletes the product; its price and markup rows stay. The cursor then has no current product.
void Delete_Product(qlonglong code);

// ---- Supplier prices

struct clsPrice_Row
{
    qlonglong ID = 0;           // the row's "ID"
    qlonglong Supplier_ID = 0;  // "ID_Sel"
    QString Supplier;           // the supplier's name
    QVariant Kol, Price, Nac, Date;  // as stored
    QString Unit;               // the unit's "Pref"
    qlonglong Unit_ID = 0;      // "EdI" of a unit that exists; 0 for none
    // Its supplier and its unit exist: the price grid lists it. The price lookup weighs every
    // price row all the same.
    bool Listed = true;
};

// The product's price rows ("ID_Sel" above 0), in the engine's order.
QList<clsPrice_Row> Read_Price_Rows(qlonglong code);

struct clsNamed_Row
{
    qlonglong ID = 0;
    QString Name;
};

// Units ("ID", "Pref"), suppliers ("ID", "l1") and sale points ("ID", "l1") in table order.
QList<clsNamed_Row> Read_Units();
QList<clsNamed_Row> Read_Suppliers();
QList<clsNamed_Row> Read_Sale_Points();

// What an edit of a price row changes; what is not given stays as stored (the quantity and
// the date always do).
struct clsPrice_Change
{
    std::optional<double> Price;
    std::optional<double> Nac;
    std::optional<qlonglong> Unit;  // the unit's "ID"
};
// Stores the change of price row `id`. Refused with "Ошибка поиска ключа системы
// коэффициентов" when a unit is given that no unit has, or the row is not there; with "Не
// удалось найти запись" when the row is not there (error number 0 both).
void Store_Price_Row(qlonglong id, const clsPrice_Change& change);

// A delivery recorded by the user: a new price row.
struct clsDelivery
{
    qlonglong Code = 0;
    qlonglong Supplier = 0;
    double Kol = 0;
    double Price = 0;
    double Nac = 0;
    QDate Date;
    qlonglong Unit = 0;
};
// Stores it; returns the new row's "ID". The date is stored as "dd.mm.yyyy".
qlonglong Add_Delivery(const clsDelivery& delivery);
// Deletes price row `id`; refused with "Не удалось найти запись" when it is not there or is
// not a price row.
void Delete_Delivery(qlonglong id);

// ---- Markup rules

struct clsMarkup_Rule
{
    qlonglong ID = 0;
    qlonglong Sale_Point = 0;  // "ID_Real"
    QString Sale_Point_Name;
    QVariant Nac;  // as stored; null until first set
};

// The product's rules whose sale point exists, in the order of their "ID".
QList<clsMarkup_Rule> Read_Markup_Rules(qlonglong code);
// The sale points, in table order, that have no rule for the product.
QList<clsNamed_Row> Free_Sale_Points(qlonglong code);
// The name of the sale point with that "ID" (an empty text for none); nothing when it is no
// longer in the table.
std::optional<QString> Sale_Point_Name(qlonglong id);

// The product's rule at sale point `current` (-1 for none yet; a new rule is then made) moved
// to sale point `to` when given, its markup set when given; "Date" becomes `today` as
// "dd.mm.yyyy". A rule that was not there is made with the product, the sale point (`to`, or
// else `current`) and what is given.
void Store_Markup_Rule(qlonglong code, qlonglong current, std::optional<qlonglong> to, std::optional<double> nac,
                       const QDate& today);
// Deletes the product's first rule (by "ID") at the sale point; nothing when there is none.
void Delete_Markup_Rule(qlonglong code, qlonglong sale_point);

// ---- Everything the card shows of a product, read at once

struct clsProduct_Rows
{
    QList<clsPrice_Row> Prices;
    QList<clsMarkup_Rule> Rules;
};
// Read_Price_Rows and Read_Markup_Rules in one read of the costing database.
clsProduct_Rows Read_Product_Rows(qlonglong code);
