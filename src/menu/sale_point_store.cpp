/*
 * Reads the sale-point rows in ID order into plain Sale_Point structs, turning a null l1 into an
 * empty text on the way.
 */
#include "menu/sale_point_store.h"

#include "data/read_rows.h"
#include "data/tables.h"
#include "model/shared_values.h"

QList<Sale_Point> Load_Sale_Points()
{
    QList<Sale_Point> points;
    for (const QVariantList& r :
         Read_Rows(1, QStringLiteral("SELECT ID, l1 FROM ") + Quote_Ident(Real_Table_Name()) + QStringLiteral(" ORDER BY ID")))
        points.append({r[0].toLongLong(), r[1].isNull() ? QString() : r[1].toString()});
    return points;
}
