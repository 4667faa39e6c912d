#include "data/read_rows.h"

#include "data/connection_handle.h"
#include "data/sqlite_engine.h"

#include <QStringList>

#include <sqlite3.h>

namespace {

QVariant Column_Value(sqlite3_stmt* s, int c)
{
    switch (sqlite3_column_type(s, c)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(s, c)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(s, c));
    case SQLITE_NULL: return QVariant();
    default:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c)),
                                          sqlite3_column_bytes(s, c)));
    }
}

}

int clsSelect_Row::Column_Count() const { return sqlite3_column_count(m_Stmt); }

bool clsSelect_Row::Is_Null(int column) const { return sqlite3_column_type(m_Stmt, column) == SQLITE_NULL; }

QString clsSelect_Row::Text(int column) const
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_Stmt, column)),
                             sqlite3_column_bytes(m_Stmt, column));
}

double clsSelect_Row::Number(int column) const { return sqlite3_column_double(m_Stmt, column); }

QVariant clsSelect_Row::Value(int column) const { return Column_Value(m_Stmt, column); }

clsRead::clsRead(int connection) : m_Db(Connection_Handle(connection))
{
    // A deferred transaction takes no lock until its first query, and then only the shared
    // one, which a writer's reserved lock leaves free.
    if (sqlite3_get_autocommit(m_Db)) {
        Engine::clsStatement(m_Db, QStringLiteral("BEGIN DEFERRED")).Run();
        m_Begun = true;
    }
}

clsRead::~clsRead()
{
    // Nothing was written: ending the read cannot lose anything.
    if (m_Begun && !sqlite3_get_autocommit(m_Db) && sqlite3_exec(m_Db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        sqlite3_exec(m_Db, "ROLLBACK", nullptr, nullptr, nullptr);
}

QList<QVariantList> clsRead::Rows(const QString& query, const QVariantList& params)
{
    QList<QVariantList> rows;
    Each(query, params, [&rows](const clsSelect_Row& row) {
        const int columns = row.Column_Count();
        QVariantList values;
        values.reserve(columns);
        for (int c = 0; c < columns; ++c)
            values.append(row.Value(c));
        rows.append(std::move(values));
    });
    return rows;
}

void clsRead::Each(const QString& query, const QVariantList& params, const std::function<void(const clsSelect_Row&)>& take)
{
    Engine::clsStatement stmt(m_Db, query);
    stmt.Bind(params);
    const clsSelect_Row row(stmt.Handle());
    while (stmt.Step())
        take(row);
}

QList<QVariantList> Read_Rows(int connection, const QString& query, const QVariantList& params)
{
    clsRead read(connection);
    return read.Rows(query, params);
}

QString In_Places(qsizetype n)
{
    return QStringLiteral(" IN (") + QStringList(n, QStringLiteral("?")).join(u',') + u')';
}
