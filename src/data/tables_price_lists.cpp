/*
 * Gives the name of the table of supplier articles and the statement that makes it, which does
 * nothing where the table already exists.
 */
#include "data/tables.h"

QString Supplier_Articles_Table_Name() { return QStringLiteral("Supplier_Articles"); }

QString Supplier_Articles_Create_Sql()
{
    // With AUTOINCREMENT the "ID" of a deleted row is not given out again.
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2 INTEGER PRIMARY KEY AUTOINCREMENT, %3 INTEGER, %4 TEXT, "
                          "%5 TEXT, %6 INTEGER)")
        .arg(Quote_Ident(Supplier_Articles_Table_Name()), Quote_Ident(QStringLiteral("ID")),
             Quote_Ident(QStringLiteral("ID_Sel")), Quote_Ident(QStringLiteral("Article")),
             Quote_Ident(QStringLiteral("Name")), Quote_Ident(QStringLiteral("KodProd")));
}
