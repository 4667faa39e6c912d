#pragma once

#include <QList>
#include <QString>

// The sale points of the costing database as the menu window lists them.

struct Sale_Point
{
    qlonglong ID = 0;
    QString l1;
};

// Every row of the sale-point table in its stored order (the order of its key); engine errors
// are thrown as clsError.
QList<Sale_Point> Load_Sale_Points();
