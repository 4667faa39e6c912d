/*
 * Passes the guard's calls to the engine of one connection, held weakly so that the guard does not
 * keep it alive.
 */
#include "data/transaction.h"

#include "data/engine.h"

clsTransaction::clsTransaction(int connection)
{
    const std::shared_ptr<Engine::clsEngine> engine = Engine::Connection_Engine(connection);
    m_Engine = engine;
    engine->Begin_Write();
    m_Open = true;
}

clsTransaction::~clsTransaction()
{
    if (const std::shared_ptr<Engine::clsEngine> engine = m_Engine.lock(); m_Open && engine)
        engine->Rollback();
}

void clsTransaction::Execute(const QString& statement, const QVariantList& params)
{
    Engine::Live(m_Engine).Execute(statement, params);
}

void clsTransaction::Commit()
{
    Engine::Live(m_Engine).Commit();
    // Not reached when the commit throws, so the destructor then rolls back.
    m_Open = false;
}
