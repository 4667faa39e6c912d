/*
 * Reads the units of the costing database in one query ordered by ID; an ID that Read_Code cannot
 * give becomes 0.
 */
#include "lists/settings_window_store.h"

#include "data/read_rows.h"
#include "data/tables.h"
#include "model/value_reader.h"

QList<Unit_Row> Read_Unit_Rows()
{
    QList<Unit_Row> rows;
    clsRead read(1);
    read.Each(QStringLiteral("SELECT ID, Pref FROM ") + Quote_Ident(EDI_Table_Name()) + QStringLiteral(" ORDER BY ID"), {},
              [&rows](const clsSelect_Row& row) { rows.append({Read_Code(row.Value(0)).value_or(0), row.Text(1)}); });
    return rows;
}
