#pragma once

#include "product_base/product_store.h"

#include <QList>
#include <QString>
#include <QVariant>

// The processing grid of a product, apart from the window: which rows it shows and what each
// command changes in the product record. A product has the standard processing alone ("Out"),
// or up to twelve named variants ("Список" + N with "Потери" + N); a seasonal product has a
// retention per month ("Потери" + month) and keeps its variants' names for when the flag is
// cleared. The commands here keep the variants from N = 1 without gaps, but a base filled by
// other means may have gaps: each row keeps the slot N it shows, and every change is written to
// the slots of the rows it concerns.

inline constexpr int Max_Processing_Variants = 12;

enum class Processing_Kind { Months, Variants, Standard };

struct clsProcessing_Row
{
    QString Name;    // the variant, the month ("январь" ...) or "(стандартн.)"
    QVariant Value;  // the stored retention
    int Slot = 0;    // N of "Список" + N and "Потери" + N, the month; 0 for the standard row
};

struct clsProcessing_Rows
{
    Processing_Kind Kind = Processing_Kind::Standard;
    QList<clsProcessing_Row> Rows;
};

clsProcessing_Rows Processing_Rows(const clsProduct_Card& card);

// Adding a variant to a grid of fewer than twelve rows: the standard value becomes the variant
// "потери", and the new variant "очистка" has 100, in the first free slot after the last one
// used (the first free one when the last slot is used).
clsField_Values Processing_Add(const clsProduct_Card& card);
// Deleting row `row` (1-based) of a grid of named variants: with two variants the product falls
// back to the standard processing with the other one's value; otherwise the later variants
// move up by one row (into the slot of the row above) and the last row's name is emptied.
clsField_Values Processing_Delete(const clsProduct_Card& card, int row);
// Row `row` becomes the standard processing: "Out" takes its value.
clsField_Values Processing_Default(const clsProduct_Card& card, int row);
// A name typed into column 1 of row `row` (1-based) of a grid of named variants.
clsField_Values Processing_Name(const clsProcessing_Rows& rows, int row, const QString& name);
// A retention (null for none) for column 2 of row `row`: "Out" on the standard row, else
// "Потери" + the row's slot (the month of a seasonal product).
clsField_Values Processing_Value(const clsProcessing_Rows& rows, int row, const QVariant& retention);
