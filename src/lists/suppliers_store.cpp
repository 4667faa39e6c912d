#include "lists/suppliers_store.h"

#include "data/connection_layer.h"
#include "data/tables.h"
#include "data/transaction.h"

namespace {

constexpr int Calc_Connection = 1;

QString Table() { return Quote_Ident(Client_Table_Name()); }

}

QList<Supplier_Row> Read_Suppliers()
{
    Set_Active_Base(QStringLiteral("1"));
    Open_Query(QStringLiteral("SELECT ID, l1, l2 FROM ") + Table() + QStringLiteral(" ORDER BY ID"));
    QList<Supplier_Row> rows;
    const int count = Rec_Count();
    if (count == 0)
        return rows;
    rows.reserve(count);
    Move_First();
    for (int i = 0; i < count; ++i) {
        rows.append({Get_Field(QStringLiteral("ID")).Value().toLongLong(), Get_Field(QStringLiteral("l1")).Value().toString(),
                     Get_Field(QStringLiteral("l2")).Value().toString()});
        if (i + 1 < count)
            Move_Next();
    }
    return rows;
}

qlonglong Add_Supplier()
{
    clsTransaction transaction(Calc_Connection);
    const QList<QVariantList> added =
        transaction.Select(QStringLiteral("INSERT INTO ") + Table() + QStringLiteral(" (l1, l2) VALUES (NULL, NULL) RETURNING ID"));
    transaction.Commit();
    return added.first().first().toLongLong();
}

bool Set_Supplier_Field(qlonglong id, Supplier_Field field, const QString& text)
{
    const QString column = field == Supplier_Field::Name ? QStringLiteral("l1") : QStringLiteral("l2");
    clsTransaction transaction(Calc_Connection);
    const QList<QVariantList> changed = transaction.Select(
        QStringLiteral("UPDATE ") + Table() + QStringLiteral(" SET ") + column + QStringLiteral(" = ? WHERE ID = ? RETURNING ID"),
        {text, id});
    transaction.Commit();
    return !changed.isEmpty();
}

int Read_Supplier_Price_Rows(qlonglong id)
{
    Set_Active_Base(QStringLiteral("1"));
    Open_Query(QStringLiteral("SELECT Count(*) AS n FROM ") + Quote_Ident(Price_Table_Name()) + QStringLiteral(" WHERE ID_Sel = ?"),
               {id});
    Move_First();
    return Get_Field(QStringLiteral("n")).Value().toInt();
}

bool Delete_Supplier(qlonglong id)
{
    clsTransaction transaction(Calc_Connection);
    const QList<QVariantList> deleted =
        transaction.Select(QStringLiteral("DELETE FROM ") + Table() + QStringLiteral(" WHERE ID = ? RETURNING ID"), {id});
    transaction.Commit();
    return !deleted.isEmpty();
}
