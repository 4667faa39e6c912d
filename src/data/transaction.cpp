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

void clsTransaction::Commit()
{
    m_Last.reset();
    Engine::clsStatement(m_Db, QStringLiteral("COMMIT")).Run();
    m_Open = false;
}
