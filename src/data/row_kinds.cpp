/*
 * Finds the distinct kinds in a table with a recursive query and sorts each one, through the two
 * kind tests, into the lists a caller binds.
 */
#include "data/row_kinds.h"

#include "data/tables.h"

bool Is_Dish_Row(const QString& kind) { return kind.contains(QLatin1String("bld"), Qt::CaseInsensitive); }

bool Is_Product_Row(const QString& kind) { return kind.startsWith(QLatin1String("pro"), Qt::CaseInsensitive); }

clsRow_Kinds Read_Row_Kinds(clsRead& read, const QString& table)
{
    // Each step one look-up in the index: the least kind above the last one found.
    const QString t = Quote_Ident(table);
    // With nothing above the last kind, min gives null, which ends the recursion; an empty table
    // gives null at once.
    const QString query = QStringLiteral("WITH RECURSIVE kinds(kind) AS (SELECT min(l15) FROM %1 UNION ALL "
                                         "SELECT (SELECT min(l15) FROM %1 WHERE l15 > kind) FROM kinds WHERE kind IS NOT NULL) "
                                         "SELECT kind FROM kinds WHERE kind IS NOT NULL")
                              .arg(t);
    clsRow_Kinds kinds;
    read.Each(query, {}, [&kinds](const clsSelect_Row& row) {
        const QString kind = row.Text(0);
        // Separate tests: a kind "probld" goes into both lists.
        if (Is_Dish_Row(kind))
            kinds.Dish << row.Value(0);
        if (Is_Product_Row(kind))
            kinds.Product << row.Value(0);
    });
    return kinds;
}
