#pragma once

#include <QList>
#include <QString>

// The suppliers of the costing database (Client_Table, connection 1) as the suppliers window
// edits them: "ID" (given by the database), "l1" the name and "l2" a comment. Rows are found
// by "ID". Every text is a bound value, stored as given. Engine errors are thrown as
// clsError; a write that fails leaves the table as it was.

struct Supplier_Row
{
    qlonglong ID = 0;
    // Empty when null.
    QString l1;
    QString l2;
};

// The columns of a supplier that the window edits.
enum class Supplier_Field { Name, Comment };

// Every supplier in stored order (table order).
QList<Supplier_Row> Read_Supplier_Rows();

// Stores a supplier by its name, without comment; returns its "ID". A name that another
// supplier has by the time of writing (Same_Name) is refused: "Поставщик '<name>' уже есть в
// списке.".
qlonglong Add_Supplier(const QString& name);

// Stores one field of a supplier, a name refused as Add_Supplier refuses one; false when the
// supplier is no longer in the table.
bool Set_Supplier_Field(qlonglong id, Supplier_Field field, const QString& text);

// The supplier price rows of the product base (Price_Table) that name the supplier.
int Read_Supplier_Price_Rows(qlonglong id);

// Deletes the supplier only: its price rows stay. False when it is no longer in the table.
bool Delete_Supplier(qlonglong id);
