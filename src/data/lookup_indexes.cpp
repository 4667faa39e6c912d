#include "data/lookup_indexes.h"

#include "data/read_rows.h"
#include "data/transaction.h"
#include "model/shared_values.h"

#include <QHash>
#include <QSet>

#include <functional>

namespace {

// Steps a query of the schema, handing each row's values as texts to `take`.
using Schema_Query = std::function<void(const QString& sql, const std::function<void(const QStringList&)>& take)>;

// The engine compares names without regard to the case of Latin letters only.
QString Folded(const QString& name)
{
    QString folded = name;
    for (QChar& c : folded)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return folded;
}

// What the schema of a base tells of its tables and their indexes.
struct clsSchema
{
    // Folded names of the tables (views have columns too, but no index).
    QSet<QString> Tables;
    // The folded column lists of every index, by the folded name of its table.
    QHash<QString, QList<QStringList>> Indexes;
};

// Two reads of the schema, however many tables it holds.
clsSchema Read_Schema(const Schema_Query& run)
{
    clsSchema schema;
    run(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"),
        [&](const QStringList& row) { schema.Tables.insert(Folded(row[0])); });
    QString index;
    run(QStringLiteral("SELECT m.tbl_name, m.name, i.name FROM sqlite_master AS m, pragma_index_info(m.name) AS i"
                       " WHERE m.type = 'index' ORDER BY m.name, i.seqno"),
        [&](const QStringList& row) {
            QList<QStringList>& columns = schema.Indexes[Folded(row[0])];
            if (columns.isEmpty() || row[1] != index)
                columns.append(QStringList());
            index = row[1];
            columns.last() << Folded(row[2]);
        });
    return schema;
}

// Whether some index begins with the wanted columns in their order.
bool Covered(const QStringList& wanted, const QList<QStringList>& indexes)
{
    for (const QStringList& columns : indexes) {
        if (columns.size() < wanted.size())
            continue;
        bool same = true;
        for (qsizetype i = 0; i < wanted.size() && same; ++i)
            same = columns[i] == Folded(wanted[i]);
        if (same)
            return true;
    }
    return false;
}

QList<Required_Index> Missing(const QList<Required_Index>& wanted, const Schema_Query& run)
{
    const clsSchema schema = Read_Schema(run);
    QList<Required_Index> missing;
    for (const Required_Index& index : wanted) {
        const QString table = Folded(index.Table);
        if (schema.Tables.contains(table) && !Covered(index.Columns, schema.Indexes.value(table)))
            missing << index;
    }
    return missing;
}

// The schema as a read of the connection sees it.
Schema_Query Reader(clsRead& read)
{
    return [&read](const QString& sql, const std::function<void(const QStringList&)>& take) {
        QStringList row;
        read.Each(sql, {}, [&](const clsSelect_Row& values) {
            row.clear();
            for (int c = 0; c < values.Column_Count(); ++c)
                row << values.Text(c);
            take(row);
        });
    };
}

}

QList<Required_Index> Missing_Indexes(int connection, const QList<Required_Index>& wanted)
{
    clsRead read(connection);
    return Missing(wanted, Reader(read));
}

void Create_Indexes(int connection, const QList<Required_Index>& indexes)
{
    if (indexes.isEmpty())
        return;
    clsTransaction transaction(connection);
    // Another copy may have made them while this one waited for the lock.
    QList<Required_Index> missing;
    {
        clsRead read(connection);
        missing = Missing(indexes, Reader(read));
    }
    for (const Required_Index& index : missing)
        transaction.Execute(Create_Index_Sql(index));
    transaction.Commit();
}

QStringList Listed_Dish_Tables()
{
    QStringList tables;
    for (const QVariantList& row : Read_Rows(3, QStringLiteral("SELECT BD_Table FROM ") + Quote_Ident(Bl_Bases_Table)
                                                    + QStringLiteral(" WHERE BD_Table IS NOT NULL"))) {
        const QString table = row.value(0).toString();
        if (!table.isEmpty() && !tables.contains(table))
            tables << table;
    }
    return tables;
}
