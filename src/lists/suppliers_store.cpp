/*
 * Reads and writes the suppliers on connection 1 and counts the price rows that refer to one.
 * Writes run in a transaction, and a name is compared with the stored ones inside it before it is
 * written. SQLite's own functions then tell which ID an insert received and whether an update or
 * deletion found its row.
 */
#include "lists/suppliers_store.h"

#include "data/read_rows.h"
#include "data/tables.h"
#include "data/transaction.h"
#include "model/error.h"
#include "model/name_rules.h"
#include "model/value_reader.h"

namespace {

constexpr int Calc_Connection = 1;

QString Table() { return Quote_Ident(Client_Table_Name()); }

// changes() reports on the latest INSERT, UPDATE or DELETE of the connection, so this must be
// called before another such statement runs. An update that writes the same value again still
// counts its row.
bool Changed_A_Row()
{
    return Read_Rows(Calc_Connection, QStringLiteral("SELECT changes()")).first().first().toLongLong() > 0;
}

// Inside the write's transaction, which holds the write lock: another program may have stored
// the name since the window checked it.
void Refuse_Taken(const QString& name, qlonglong except)
{
    for (const QVariantList& row : Read_Rows(Calc_Connection, QStringLiteral("SELECT ID, l1 FROM ") + Table())) {
        const QString other = row.value(1).toString();
        // A supplier is not compared with itself: renaming supplier 7 skips row 7. An ID that
        // cannot be read counts as 0, so such a row is still compared when a new supplier is added
        // with -1.
        if (Read_Code(row.value(0)).value_or(0) != except && Same_Name(other, name))
            throw clsError(0, QStringLiteral("Поставщик '") + other.trimmed() + QStringLiteral("' уже есть в списке."));
    }
}

}

QList<Supplier_Row> Read_Supplier_Rows()
{
    QList<Supplier_Row> rows;
    clsRead read(Calc_Connection);
    read.Each(QStringLiteral("SELECT ID, l1, l2 FROM ") + Table() + QStringLiteral(" ORDER BY ID"), {},
              [&rows](const clsSelect_Row& row) {
                  rows.append({Read_Code(row.Value(0)).value_or(0), row.Text(1), row.Text(2)});
              });
    return rows;
}

qlonglong Add_Supplier(const QString& name)
{
    clsTransaction transaction(Calc_Connection);
    Refuse_Taken(name, -1);
    transaction.Execute(QStringLiteral("INSERT INTO ") + Table() + QStringLiteral(" (l1, l2) VALUES (?, NULL)"), {name});
    // The value belongs to the connection and changes with its next insert, so it is read right
    // after this one.
    const qlonglong id = Read_Rows(Calc_Connection, QStringLiteral("SELECT last_insert_rowid()")).first().first().toLongLong();
    transaction.Commit();
    return id;
}

bool Set_Supplier_Field(qlonglong id, Supplier_Field field, const QString& text)
{
    // A column name cannot be bound as a parameter, so it is chosen from two fixed texts, while
    // the text and the ID are bound.
    const QString column = field == Supplier_Field::Name ? QStringLiteral("l1") : QStringLiteral("l2");
    clsTransaction transaction(Calc_Connection);
    // Names must differ between suppliers; comments may repeat and are not checked.
    if (field == Supplier_Field::Name)
        Refuse_Taken(text, id);
    transaction.Execute(QStringLiteral("UPDATE ") + Table() + QStringLiteral(" SET ") + column + QStringLiteral(" = ? WHERE ID = ?"),
                        {text, id});
    const bool found = Changed_A_Row();
    transaction.Commit();
    return found;
}

int Read_Supplier_Price_Rows(qlonglong id)
{
    const QList<QVariantList> rows = Read_Rows(
        Calc_Connection, QStringLiteral("SELECT Count(*) FROM ") + Quote_Ident(Price_Table_Name()) + QStringLiteral(" WHERE ID_Sel = ?"),
        {id});
    // Count(*) returns one row even when nothing matches, so the first value exists and is 0 then.
    return int(Read_Code(rows.first().first()).value_or(0));
}

// The statement names the supplier table alone. A caller that wants to warn about price rows has
// to count them beforehand with Read_Supplier_Price_Rows. False means that no supplier had this
// ID.
bool Delete_Supplier(qlonglong id)
{
    clsTransaction transaction(Calc_Connection);
    transaction.Execute(QStringLiteral("DELETE FROM ") + Table() + QStringLiteral(" WHERE ID = ?"), {id});
    const bool found = Changed_A_Row();
    transaction.Commit();
    return found;
}
