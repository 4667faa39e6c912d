#include "data/transaction.h"

#include "data/connection_handle.h"
#include "data/sqlite_engine.h"
#include "model/error.h"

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
    // Texts are bound from buffers kept until the statement runs again, so that the engine
    // need not copy them; a wrong number of values is refused as Bind refuses it.
    if (params.size() != m_Last->Parameter_Count())
        m_Last->Bind(params);
    m_Texts.resize(std::size_t(params.size()));
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& value = params[i];
        if (value.typeId() != QMetaType::QString) {
            m_Last->Bind_Value(i + 1, value);
            continue;
        }
        QByteArray& text = m_Texts[std::size_t(i)];
        text = static_cast<const QString*>(value.constData())->toUtf8();
        const int rc = sqlite3_bind_text(m_Last->Handle(), i + 1, text.constData(), int(text.size()), SQLITE_STATIC);
        if (rc != SQLITE_OK)
            Engine::Raise_Sqlite(m_Db, rc);
    }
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
        for (int c = 0; c < columns; ++c)
            row.append(Column_Value(stmt.Handle(), c));
        rows.append(row);
    }
    return rows;
}

void clsTransaction::Select_Each(const QString& query, const QVariantList& params,
                                 const std::function<void(const clsSelect_Row&)>& take)
{
    Engine::clsStatement stmt(m_Db, query);
    stmt.Bind(params);
    const clsSelect_Row row(stmt.Handle());
    while (stmt.Step())
        take(row);
}

bool clsSelect_Row::Is_Null(int column) const { return sqlite3_column_type(m_Stmt, column) == SQLITE_NULL; }

QString clsSelect_Row::Text(int column) const
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_Stmt, column)),
                             sqlite3_column_bytes(m_Stmt, column));
}

double clsSelect_Row::Number(int column) const { return sqlite3_column_double(m_Stmt, column); }

QVariant clsSelect_Row::Value(int column) const { return Column_Value(m_Stmt, column); }

void clsTransaction::Commit()
{
    m_Last.reset();
    Engine::clsStatement(m_Db, QStringLiteral("COMMIT")).Run();
    m_Open = false;
}
