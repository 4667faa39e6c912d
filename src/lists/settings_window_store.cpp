#include "lists/settings_window_store.h"

#include "data/connection_layer.h"
#include "data/tables.h"

QList<Unit_Row> Read_Units()
{
    Set_Active_Base(QStringLiteral("1"));
    Open_Query(QStringLiteral("SELECT ID, Pref FROM ") + Quote_Ident(EDI_Table_Name()) + QStringLiteral(" ORDER BY ID"));
    QList<Unit_Row> rows;
    const int count = Rec_Count();
    if (count == 0)
        return rows;
    rows.reserve(count);
    Move_First();
    for (int i = 0; i < count; ++i) {
        rows.append({Get_Field(QStringLiteral("ID")).Value().toLongLong(), Get_Field(QStringLiteral("Pref")).Value().toString()});
        if (i + 1 < count)
            Move_Next();
    }
    return rows;
}
