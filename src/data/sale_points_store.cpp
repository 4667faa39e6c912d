/*
 * Reads and changes the sale-point table over one fixed connection. Adding and renaming open a
 * transaction first, compare the new name with the stored ones, then write and commit; a taken
 * name throws before anything is written. Renaming and deleting learn from the engine's count of
 * changed rows whether the ID was still there.
 */
#include "data/sale_points_store.h"

#include "data/read_rows.h"
#include "data/tables.h"
#include "data/transaction.h"
#include "model/error.h"
#include "model/name_rules.h"
#include "model/value_reader.h"

namespace {

constexpr int Calc_Connection = 1;

QString Table() { return Quote_Ident(Real_Table_Name()); }

int Count(const QString& query, const QVariantList& params)
{
    // The query must give a row, as first() needs one; a count does so even over an empty table.
    return int(Read_Code(Read_Rows(Calc_Connection, query, params).first().first()).value_or(0));
}

// Inside the write's transaction, which holds the write lock: another program may have stored
// the name since the window checked it.
void Refuse_Taken(const QString& name, qlonglong except)
{
    for (const QVariantList& row : Read_Rows(Calc_Connection, QStringLiteral("SELECT ID, l1 FROM ") + Table())) {
        const QString other = row.value(1).toString();
        // Names are compared here and not in SQL, so that Same_Name decides. The row being renamed
        // is passed over, so a point may keep its own name.
        if (Read_Code(row.value(0)).value_or(0) != except && Same_Name(other, name))
            throw clsError(0, QStringLiteral("Точка реализации '") + other.trimmed() + QStringLiteral("' уже есть в списке."));
    }
}

}

QList<Sale_Point_Row> Read_Sale_Point_Rows()
{
    QList<Sale_Point_Row> rows;
    clsRead read(Calc_Connection);
    read.Each(QStringLiteral("SELECT ID, l1 FROM ") + Table() + QStringLiteral(" ORDER BY ID"), {},
              [&rows](const clsSelect_Row& row) { rows.append({Read_Code(row.Value(0)).value_or(0), row.Text(1)}); });
    return rows;
}

qlonglong Add_Sale_Point(const QString& name)
{
    clsTransaction transaction(Calc_Connection);
    // A new point has no ID yet; -1 stands for no row to pass over.
    Refuse_Taken(name, -1);
    transaction.Execute(QStringLiteral("INSERT INTO ") + Table() + QStringLiteral(" (l1) VALUES (?)"), {name});
    // Read before any further insert on this connection, which would replace the value.
    const qlonglong id = Read_Rows(Calc_Connection, QStringLiteral("SELECT last_insert_rowid()")).first().first().toLongLong();
    transaction.Commit();
    return id;
}

bool Rename_Sale_Point(qlonglong id, const QString& name)
{
    clsTransaction transaction(Calc_Connection);
    Refuse_Taken(name, id);
    transaction.Execute(QStringLiteral("UPDATE ") + Table() + QStringLiteral(" SET l1 = ? WHERE ID = ?"), {name, id});
    // changes() speaks of the last write on the connection, so it is asked straight after the
    // UPDATE.
    const bool found = Count(QStringLiteral("SELECT changes()"), {}) > 0;
    transaction.Commit();
    return found;
}

Sale_Point_Uses Read_Sale_Point_Uses(qlonglong id)
{
    // Both counts from one state of the file.
    const clsRead read(Calc_Connection);
    Sale_Point_Uses uses;
    uses.Markup_Rules =
        Count(QStringLiteral("SELECT Count(*) FROM ") + Quote_Ident(Price_Table_Name()) + QStringLiteral(" WHERE ID_Real = ?"), {id});
    // Three rows over two dates count as two menus.
    uses.Stored_Menus = Count(QStringLiteral("SELECT Count(*) FROM (SELECT DISTINCT Date FROM ") + Quote_Ident(Menu_Table_Name())
                                  + QStringLiteral(" WHERE ID_Real = ?)"),
                              {id});
    return uses;
}

bool Delete_Sale_Point(qlonglong id)
{
    clsTransaction transaction(Calc_Connection);
    transaction.Execute(QStringLiteral("DELETE FROM ") + Table() + QStringLiteral(" WHERE ID = ?"), {id});
    const bool found = Count(QStringLiteral("SELECT changes()"), {}) > 0;
    transaction.Commit();
    return found;
}
