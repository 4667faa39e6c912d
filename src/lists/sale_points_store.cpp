/*
 * Reads, adds, renames and deletes sale points on connection 1 and counts where one is used.
 * Reading goes through the shared current query: choose the base, open the query, move to a row,
 * then fetch fields. Writing goes through a transaction whose statements end in RETURNING, so the
 * rows that come back show what was written.
 */
#include "lists/sale_points_store.h"

#include "data/connection_layer.h"
#include "data/tables.h"
#include "data/transaction.h"

namespace {

constexpr int Calc_Connection = 1;

QString Table() { return Quote_Ident(Real_Table_Name()); }

}

QList<Sale_Point_Row> Read_Sale_Points()
{
    // Open_Query is given no connection, so the base has to be chosen before it.
    Set_Active_Base(QStringLiteral("1"));
    Open_Query(QStringLiteral("SELECT ID, l1 FROM ") + Table() + QStringLiteral(" ORDER BY ID"));
    QList<Sale_Point_Row> rows;
    const int count = Rec_Count();
    if (count == 0)
        return rows;
    rows.reserve(count);
    Move_First();
    for (int i = 0; i < count; ++i) {
        rows.append({Get_Field(QStringLiteral("ID")).Value().toLongLong(), Get_Field(QStringLiteral("l1")).Value().toString()});
        // Steps between rows but not past the last one: with 3 rows it moves after the first and
        // the second.
        if (i + 1 < count)
            Move_Next();
    }
    return rows;
}

qlonglong Add_Sale_Point(const QString& name)
{
    clsTransaction transaction(Calc_Connection);
    // One row is inserted, so one row with its new ID comes back, and the first value of the first
    // row is that ID.
    const QList<QVariantList> added =
        transaction.Select(QStringLiteral("INSERT INTO ") + Table() + QStringLiteral(" (l1) VALUES (?) RETURNING ID"), {name});
    transaction.Commit();
    return added.first().first().toLongLong();
}

bool Rename_Sale_Point(qlonglong id, const QString& name)
{
    clsTransaction transaction(Calc_Connection);
    const QList<QVariantList> renamed = transaction.Select(
        QStringLiteral("UPDATE ") + Table() + QStringLiteral(" SET l1 = ? WHERE ID = ? RETURNING ID"), {name, id});
    transaction.Commit();
    // An empty result means that no sale point has this ID and nothing was renamed.
    return !renamed.isEmpty();
}

Sale_Point_Uses Read_Sale_Point_Uses(qlonglong id)
{
    Sale_Point_Uses uses;
    Set_Active_Base(QStringLiteral("1"));
    Open_Query(QStringLiteral("SELECT Count(*) AS n FROM ") + Quote_Ident(Price_Table_Name()) + QStringLiteral(" WHERE ID_Real = ?"),
               {id});
    Move_First();
    // Taken before the next Open_Query replaces the current result.
    uses.Markup_Rules = Get_Field(QStringLiteral("n")).Value().toInt();
    // Counts dates, not rows: 12 rows of this sale point spread over two dates make 2 stored
    // menus.
    Open_Query(QStringLiteral("SELECT Count(*) AS n FROM (SELECT DISTINCT Date FROM ") + Quote_Ident(Menu_Table_Name())
                   + QStringLiteral(" WHERE ID_Real = ?)"),
               {id});
    Move_First();
    uses.Stored_Menus = Get_Field(QStringLiteral("n")).Value().toInt();
    return uses;
}

bool Delete_Sale_Point(qlonglong id)
{
    clsTransaction transaction(Calc_Connection);
    const QList<QVariantList> deleted =
        transaction.Select(QStringLiteral("DELETE FROM ") + Table() + QStringLiteral(" WHERE ID = ? RETURNING ID"), {id});
    transaction.Commit();
    return !deleted.isEmpty();
}
