#pragma once

#include <QList>
#include <QString>

// The sale points of the costing database (Real_Table, connection 1): the one store that the
// sale-points window edits them through and the menu window lists them from. Rows are told apart by their "ID", never by their place in a list, so a
// row added or removed by another program meanwhile cannot make a rename or a deletion hit
// the wrong sale point. Every name is a bound value: any text, quotes included, is stored as
// given. Engine errors are thrown as clsError; a write that fails leaves the table as it was.

struct Sale_Point_Row
{
    qlonglong ID = 0;
    // Empty when the row has no name (null).
    QString Name;
};

// What refers to a sale point: its markup rules (rows of Price_Table with its "ID_Real") and
// its stored menus (the dates stored for it in Menu_Table, each date one menu).
struct Sale_Point_Uses
{
    int Markup_Rules = 0;
    int Stored_Menus = 0;
    bool Any() const { return Markup_Rules > 0 || Stored_Menus > 0; }
};

// Every sale point in stored order (the order of "ID", the one the menu window lists).
QList<Sale_Point_Row> Read_Sale_Point_Rows();

// Stores a new sale point named `name`; returns its "ID". The table's key is never reused, so
// a new sale point does not take over the markup rules or menus of a deleted one. A name that
// another sale point has by the time of writing (Same_Name) is refused: "Точка реализации
// '<name>' уже есть в списке.".
qlonglong Add_Sale_Point(const QString& name);

// Gives the sale point a new name, refused as Add_Sale_Point refuses one; false when it is no
// longer in the table.
bool Rename_Sale_Point(qlonglong id, const QString& name);

Sale_Point_Uses Read_Sale_Point_Uses(qlonglong id);

// Deletes the sale point only: its markup rules and stored menus stay. False when it is no
// longer in the table.
bool Delete_Sale_Point(qlonglong id);
