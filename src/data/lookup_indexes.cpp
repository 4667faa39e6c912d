#include "data/lookup_indexes.h"

#include "data/connection_handle.h"
#include "data/sqlite_engine.h"
#include "data/transaction.h"
#include "model/shared_values.h"

#include <QHash>
#include <QSet>

#include <sqlite3.h>

#include <functional>

namespace {

QString Column_Text(sqlite3_stmt* stmt, int column)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)),
                             sqlite3_column_bytes(stmt, column));
}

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
        const QString table = Folded(Engine::Unquote_Name(index.Table));
        if (schema.Tables.contains(table) && !Covered(index.Columns, schema.Indexes.value(table)))
            missing << index;
    }
    return missing;
}

}

QList<Required_Index> Missing_Indexes(int connection, const QList<Required_Index>& wanted)
{
    sqlite3* db = Connection_Handle(connection);
    return Missing(wanted, [db](const QString& sql, const std::function<void(const QStringList&)>& take) {
        Engine::clsStatement stmt(db, sql);
        QStringList row;
        while (stmt.Step()) {
            row.clear();
            for (int c = 0; c < sqlite3_column_count(stmt.Handle()); ++c)
                row << Column_Text(stmt.Handle(), c);
            take(row);
        }
    });
}

void Create_Indexes(int connection, const QList<Required_Index>& indexes)
{
    if (indexes.isEmpty())
        return;
    clsTransaction transaction(connection);
    // Another copy may have made them while this one waited for the lock.
    const QList<Required_Index> missing =
        Missing(indexes, [&transaction](const QString& sql, const std::function<void(const QStringList&)>& take) {
            for (const QVariantList& values : transaction.Select(sql)) {
                QStringList row;
                for (const QVariant& value : values)
                    row << value.toString();
                take(row);
            }
        });
    for (const Required_Index& index : missing)
        transaction.Execute(Create_Index_Sql(index));
    transaction.Commit();
}

QStringList Listed_Dish_Tables()
{
    Engine::clsStatement stmt(Connection_Handle(3), QStringLiteral("SELECT BD_Table FROM ")
                                                        + Engine::Quote_Name(Bl_Bases_Table)
                                                        + QStringLiteral(" WHERE BD_Table IS NOT NULL"));
    QStringList tables;
    while (stmt.Step()) {
        const QString table = Column_Text(stmt.Handle(), 0);
        if (!table.isEmpty() && !tables.contains(table))
            tables << table;
    }
    return tables;
}
