/*
 * Turns a product card into the rows of its processing grid, and a grid command into a list of
 * field names with their new values. Nothing is stored here: the caller gets the changes and
 * writes them. Add, Delete and Default build the rows again from the card, while Name and Value
 * take rows already built; in both cases a row number leads to a field only through the row's
 * slot.
 */
#include "products/processing_variants.h"

#include "settings/helpers.h"

namespace {

QString Name_Field(int n) { return QStringLiteral("Список%1").arg(n); }
QString Loss_Field(int n) { return QStringLiteral("Потери%1").arg(n); }
const QString Out_Field = QStringLiteral("Out");

}

clsProcessing_Rows Processing_Rows(const clsProduct_Card& card)
{
    clsProcessing_Rows grid;
    if (card.Seasonal) {
        grid.Kind = Processing_Kind::Months;
        for (int month = 1; month <= 12; ++month)
            grid.Rows.append({Month_Name(month, false, false), card.Losses.value(month - 1), month});
        return grid;
    }
    // Slots with an empty name make no row, so row and slot numbers can differ: names in slots 1
    // and 3 give rows 1 and 2 with slots 1 and 3.
    for (int n = 1; n <= Max_Processing_Variants; ++n)
        if (!card.Variants.value(n - 1).isEmpty())
            grid.Rows.append({card.Variants[n - 1], card.Losses.value(n - 1), n});
    if (grid.Rows.isEmpty()) {
        grid.Kind = Processing_Kind::Standard;
        grid.Rows.append({QStringLiteral("(стандартн.)"), card.Out, 0});
    } else {
        grid.Kind = Processing_Kind::Variants;
    }
    return grid;
}

clsField_Values Processing_Add(const clsProduct_Card& card)
{
    const clsProcessing_Rows grid = Processing_Rows(card);
    clsField_Values changes;
    int added = 0;
    if (grid.Kind == Processing_Kind::Standard) {
        changes.append({Name_Field(1), QStringLiteral("потери")});
        changes.append({Loss_Field(1), card.Out});
        added = 2;
    } else {
        // After the last variant, so that it shows last; past slot 12, in the first gap.
        added = grid.Rows.last().Slot + 1;
        // With slots 1, 2 and 12 used, `added` starts at 13; n = 3 is the first empty slot, and
        // setting `added` to 3 ends the loop.
        for (int n = 1; added > Max_Processing_Variants && n <= Max_Processing_Variants; ++n)
            if (card.Variants.value(n - 1).isEmpty())
                added = n;
    }
    changes.append({Name_Field(added), QStringLiteral("очистка")});
    changes.append({Loss_Field(added), 100});
    return changes;
}

clsField_Values Processing_Delete(const clsProduct_Card& card, int row)
{
    const QList<clsProcessing_Row> rows = Processing_Rows(card).Rows;
    const int n = int(rows.size());
    if (n == 2) {
        // The row that stays: row 2 when row 1 is deleted, else row 1. Emptying both names is
        // enough to bring back the standard row, since Processing_Rows goes by names and ignores
        // the retentions left behind.
        const clsProcessing_Row& other = rows[row == 1 ? 1 : 0];
        return {{Out_Field, other.Value}, {Name_Field(rows[0].Slot), QString()}, {Name_Field(rows[1].Slot), QString()}};
    }
    clsField_Values changes;
    // As `row` counts from 1, rows[row] is the row below the deleted one. Deleting row 2 of 4
    // writes row 3 into the slot of row 2 and row 4 into the slot of row 3, then empties the name
    // in the slot of row 4.
    for (int i = row; i < n; ++i) {
        changes.append({Name_Field(rows[i - 1].Slot), rows[i].Name});
        changes.append({Loss_Field(rows[i - 1].Slot), rows[i].Value});
    }
    changes.append({Name_Field(rows[n - 1].Slot), QString()});
    return changes;
}

clsField_Values Processing_Default(const clsProduct_Card& card, int row)
{
    return {{Out_Field, Processing_Rows(card).Rows.value(row - 1).Value}};
}

clsField_Values Processing_Name(const clsProcessing_Rows& rows, int row, const QString& name)
{
    return {{Name_Field(rows.Rows.value(row - 1).Slot), name}};
}

clsField_Values Processing_Value(const clsProcessing_Rows& rows, int row, const QVariant& retention)
{
    if (rows.Kind == Processing_Kind::Standard)
        return {{Out_Field, retention}};
    return {{Loss_Field(rows.Rows.value(row - 1).Slot), retention}};
}
