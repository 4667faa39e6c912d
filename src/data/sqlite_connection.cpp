#include "data/sqlite_connection.h"

#include "data/read_rows.h"

#include <sqlite3.h>

#include <algorithm>

namespace Engine {

clsSqlite_Engine::~clsSqlite_Engine() { m_Kept.clear(); }

bool clsSqlite_Engine::In_Transaction() const { return !sqlite3_get_autocommit(m_Db); }

void clsSqlite_Engine::Begin_Write() { clsStatement(m_Db, QStringLiteral("BEGIN IMMEDIATE")).Run(); }

// A deferred transaction takes no lock until its first query, and then only the shared one,
// which a writer's reserved lock leaves free.
void clsSqlite_Engine::Begin_Read() { clsStatement(m_Db, QStringLiteral("BEGIN DEFERRED")).Run(); }

void clsSqlite_Engine::Commit()
{
    m_Kept.clear();
    clsStatement(m_Db, QStringLiteral("COMMIT")).Run();
}

void clsSqlite_Engine::Rollback() noexcept
{
    m_Kept.clear();
    if (!sqlite3_get_autocommit(m_Db))
        sqlite3_exec(m_Db, "ROLLBACK", nullptr, nullptr, nullptr);
}

clsStatement& clsSqlite_Engine::Prepared_For(const QString& sql)
{
    for (std::size_t i = 0; i < m_Kept.size(); ++i) {
        if (m_Kept[i].Text != sql)
            continue;
        // Bind sets every placeholder anew, so a reset is all the reused statement needs.
        sqlite3_reset(m_Kept[i].Statement->Handle());
        std::rotate(m_Kept.begin(), m_Kept.begin() + std::ptrdiff_t(i), m_Kept.begin() + std::ptrdiff_t(i) + 1);
        return *m_Kept.front().Statement;
    }
    auto statement = std::make_unique<clsStatement>(m_Db, sql);
    if (m_Kept.size() == Kept_Statements)
        m_Kept.pop_back();
    m_Kept.insert(m_Kept.begin(), Kept{sql, std::move(statement)});
    return *m_Kept.front().Statement;
}

void clsSqlite_Engine::Execute(const QString& sql, const QVariantList& params)
{
    clsStatement& statement = Prepared_For(sql);
    // Texts are bound from buffers kept until the statement runs again, so that the engine
    // need not copy them; a wrong number of values is refused as Bind refuses it.
    if (params.size() != statement.Parameter_Count())
        statement.Bind(params);
    m_Texts.resize(std::size_t(params.size()));
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& value = params[i];
        if (value.typeId() != QMetaType::QString) {
            statement.Bind_Value(i + 1, value);
            continue;
        }
        QByteArray& text = m_Texts[std::size_t(i)];
        text = static_cast<const QString*>(value.constData())->toUtf8();
        const int rc = sqlite3_bind_text(statement.Handle(), i + 1, text.constData(), int(text.size()), SQLITE_STATIC);
        if (rc != SQLITE_OK)
            Raise_Sqlite(m_Db, rc);
    }
    statement.Run();
    // Its texts are overwritten by the next statement's: this one lets go of them.
    sqlite3_clear_bindings(statement.Handle());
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
