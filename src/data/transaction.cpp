#include "data/transaction.h"

#include "data/connection_handle.h"
#include "data/sqlite_engine.h"
#include "model/error.h"

#include <sqlite3.h>

clsTransaction::clsTransaction(int connection) : m_Db(Connection_Handle(connection))
{
    Engine::clsStatement(m_Db, QStringLiteral("BEGIN IMMEDIATE")).Run();
    m_Open = true;
}

clsTransaction::~clsTransaction()
{
    m_Last.reset();
    if (m_Open && !sqlite3_get_autocommit(m_Db))
        sqlite3_exec(m_Db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void clsTransaction::Execute(const QString& statement, const QVariantList& params)
{
    // Bind sets every placeholder anew, so a reset is all the reused statement needs.
    if (m_Last && m_Last_Text == statement) {
        sqlite3_reset(m_Last->Handle());
    } else {
        m_Last.reset();
        m_Last = std::make_unique<Engine::clsStatement>(m_Db, statement);
        m_Last_Text = statement;
    }
    m_Last->Bind(params);
    m_Last->Run();
}

QList<QVariantList> clsTransaction::Select(const QString& query, const QVariantList& params)
{
    Engine::clsStatement stmt(m_Db, query);
    stmt.Bind(params);
    QList<QVariantList> rows;
    const int columns = sqlite3_column_count(stmt.Handle());
    while (stmt.Step()) {
        QVariantList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c) {
            sqlite3_stmt* s = stmt.Handle();
            switch (sqlite3_column_type(s, c)) {
            case SQLITE_INTEGER: row.append(QVariant(qlonglong(sqlite3_column_int64(s, c)))); break;
            case SQLITE_FLOAT: row.append(QVariant(sqlite3_column_double(s, c))); break;
            case SQLITE_NULL: row.append(QVariant()); break;
            default:
                row.append(QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c)),
                                                      sqlite3_column_bytes(s, c))));
            }
        }
        rows.append(row);
    }
    return rows;
}

void clsTransaction::Commit()
{
    m_Last.reset();
    Engine::clsStatement(m_Db, QStringLiteral("COMMIT")).Run();
    m_Open = false;
}
