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
            grid.Rows.append({Month_Name(month, false, false), card.Losses.value(month - 1)});
        return grid;
    }
    for (int n = 1; n <= Max_Processing_Variants; ++n)
        if (!card.Variants.value(n - 1).isEmpty())
            grid.Rows.append({card.Variants[n - 1], card.Losses.value(n - 1)});
    if (grid.Rows.isEmpty()) {
        grid.Kind = Processing_Kind::Standard;
        grid.Rows.append({QStringLiteral("(стандартн.)"), card.Out});
    } else {
        grid.Kind = Processing_Kind::Variants;
    }
    return grid;
}

clsField_Values Processing_Add(const clsProduct_Card& card)
{
    const clsProcessing_Rows grid = Processing_Rows(card);
    clsField_Values changes;
    int rows = int(grid.Rows.size());
    if (grid.Kind == Processing_Kind::Standard) {
        changes.append({Name_Field(1), QStringLiteral("потери")});
        changes.append({Loss_Field(1), card.Out});
        rows = 1;
    }
    const int added = rows + 1;
    changes.append({Name_Field(added), QStringLiteral("очистка")});
    changes.append({Loss_Field(added), 100});
    return changes;
}

clsField_Values Processing_Delete(const clsProduct_Card& card, int row)
{
    const int rows = int(Processing_Rows(card).Rows.size());
    if (rows == 2) {
        const int other = row == 1 ? 2 : 1;
        return {{Out_Field, card.Losses.value(other - 1)}, {Name_Field(1), QString()}, {Name_Field(2), QString()}};
    }
    clsField_Values changes;
    for (int i = row; i < rows; ++i) {
        changes.append({Name_Field(i), card.Variants.value(i)});
        changes.append({Loss_Field(i), card.Losses.value(i)});
    }
    changes.append({Name_Field(rows), QString()});
    return changes;
}

clsField_Values Processing_Default(const clsProduct_Card& card, int row)
{
    return {{Out_Field, card.Losses.value(row - 1)}};
}

clsField_Values Processing_Name(int row, const QString& name) { return {{Name_Field(row), name}}; }

clsField_Values Processing_Value(const clsProcessing_Rows& rows, int row, const QVariant& retention)
{
    if (rows.Kind == Processing_Kind::Standard)
        return {{Out_Field, retention}};
    return {{Loss_Field(row), retention}};
}
