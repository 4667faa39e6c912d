#include "menu/sale_point_store.h"

#include "data/connection_layer.h"
#include "data/tables.h"
#include "model/shared_values.h"

QList<Sale_Point> Load_Sale_Points()
{
    Set_Active_Base(QStringLiteral("1"));
    Open_Query(QStringLiteral("SELECT ID, l1 FROM ") + Quote_Ident(Real_Table) + QStringLiteral(" ORDER BY ID"));
    QList<Sale_Point> points;
    const int count = Rec_Count();
    if (count == 0)
        return points;
    points.reserve(count);
    Move_First();
    for (int i = 0; i < count; ++i) {
        Sale_Point point;
        point.ID = Get_Field(QStringLiteral("ID")).Value().toLongLong();
        point.l1 = Get_Field(QStringLiteral("l1")).Value().toString();
        points.append(point);
        if (i + 1 < count)
            Move_Next();
    }
    return points;
}
