#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The product base as the product window and the product picker read and change it: the
// products through the one product cursor (connection 2), their prices and markup rules in the
// costing database (connection 1). The only place of the window's folder with SQL; it hands
// plain values over and asks no questions. Engine errors are thrown as clsError.

// A product as a picker hands it over.
struct clsPicked_Product
{
    qlonglong Code = 0;
    QString Name;       // "Имя", the short name
    QString Full_Name;  // "Имя2"
};

// "Имя2" of every product in table order (an empty text for none); the cursor ends on the
// first product.
QStringList Product_Full_Names();

// Moves the cursor to the product at the 1-based position and hands it over; nothing (the
// cursor not moved) when there is no such position. A product whose "Код" is no whole number
// is refused with clsError Err::Type_Mismatch.
std::optional<clsPicked_Product> Product_At(int position);
