#pragma once

#include "data/read_rows.h"

#include <QString>
#include <QVariantList>

// The kinds of a recipe table's rows ("l15"): a kind containing "bld" in any letter case marks a
// dish's header row, one beginning with "pro" a product line of a dish. A table holds a handful
// of kinds however many rows it has, so they are found one after the other through the index
// on the kind, and the rows are then read by equality with them, which the same index serves:
// matching the kind as a pattern would read every row of the table.

bool Is_Dish_Row(const QString& kind);
bool Is_Product_Row(const QString& kind);

struct clsRow_Kinds
{
    // The distinct kinds of each sort, as stored, to be bound as the values of In_Places.
    QVariantList Dish;
    QVariantList Product;
};

// The kinds of the rows of a recipe table, read through read; throws clsError as its queries do.
clsRow_Kinds Read_Row_Kinds(clsRead& read, const QString& table);
