#include "data/tables.h"

#include "data/read_rows.h"

QString Menu_Portions_Table_Name() { return QStringLiteral("Menu_Portions"); }

QList<Portions_Column> Menu_Portions_Columns()
{
    // One row per stored menu row of a dish with portions, keyed by that row's "ID": the
    // menu table itself keeps the columns it always had.
    return {{QStringLiteral("Menu_ID"), QStringLiteral("INTEGER PRIMARY KEY")},
            {QStringLiteral("Portions"), QStringLiteral("INTEGER NOT NULL")}};
}

QString Menu_Portions_Create_Sql()
{
    QStringList definitions;
    for (const Portions_Column& column : Menu_Portions_Columns())
        definitions << Quote_Ident(column.Name) + u' ' + column.Type;
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)")
        .arg(Quote_Ident(Menu_Portions_Table_Name()), definitions.join(QStringLiteral(", ")));
}

bool Menu_Portions_Present()
{
    return !Read_Rows(1, QStringLiteral("SELECT name FROM pragma_table_info(?)"), {Menu_Portions_Table_Name()})
                .isEmpty();
}
