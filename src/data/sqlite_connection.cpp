#include "data/sqlite_connection.h"

#include "data/read_rows.h"

#include <sqlite3.h>

namespace Engine {

clsSqlite_Engine::~clsSqlite_Engine() { m_Last.reset(); }

bool clsSqlite_Engine::In_Transaction() const { return !sqlite3_get_autocommit(m_Db); }

void clsSqlite_Engine::Begin_Write() { clsStatement(m_Db, QStringLiteral("BEGIN IMMEDIATE")).Run(); }

// A deferred transaction takes no lock until its first query, and then only the shared one,
// which a writer's reserved lock leaves free.
void clsSqlite_Engine::Begin_Read() { clsStatement(m_Db, QStringLiteral("BEGIN DEFERRED")).Run(); }

void clsSqlite_Engine::Commit()
{
    m_Last.reset();
    clsStatement(m_Db, QStringLiteral("COMMIT")).Run();
}

void clsSqlite_Engine::Rollback() noexcept
{
    m_Last.reset();
    if (!sqlite3_get_autocommit(m_Db))
        sqlite3_exec(m_Db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void clsSqlite_Engine::Execute(const QString& sql, const QVariantList& params)
{
    // Bind sets every placeholder anew, so a reset is all the reused statement needs.
    if (m_Last && m_Last_Text == sql) {
        sqlite3_reset(m_Last->Handle());
    } else {
        m_Last.reset();
        m_Last = std::make_unique<clsStatement>(m_Db, sql);
        m_Last_Text = sql;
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
            Raise_Sqlite(m_Db, rc);
    }
    m_Last->Run();
}

void clsSqlite_Engine::Each(const QString& sql, const QVariantList& params,
                            const std::function<void(const clsSelect_Row&)>& take)
{
    clsStatement stmt(m_Db, sql);
    stmt.Bind(params);
    const clsSelect_Row row(stmt.Handle());
    while (stmt.Step())
        take(row);
}

}
