#pragma once

// The engine of a connection to an SQLite file (data/engine.h); the file is opened and closed
// by the connection layer, which lends its handle.

#include "data/engine.h"
#include "data/sqlite_engine.h"

#include <QByteArray>

#include <memory>
#include <vector>

namespace Engine {

class clsSqlite_Engine : public clsEngine
{
public:
    explicit clsSqlite_Engine(sqlite3* db) : m_Db(db) {}
    ~clsSqlite_Engine() override;

    Kind Engine_Kind() const override { return Kind::Sqlite; }
    bool In_Transaction() const override;
    void Begin_Write() override;
    void Begin_Read() override;
    void Commit() override;
    void Rollback() noexcept override;
    void Execute(const QString& sql, const QVariantList& params) override;
    void Each(const QString& sql, const QVariantList& params,
              const std::function<void(const clsSelect_Row&)>& take) override;

private:
    sqlite3* m_Db;
    // The statements Execute ran lately, the latest first, kept prepared within a transaction: a
    // write mostly repeats a few statements in turn (a dish's header, then its lines). The
    // texts bound to the one that ran last are kept until it runs again.
    static constexpr std::size_t Kept_Statements = 8;
    struct Kept
    {
        QString Text;
        std::unique_ptr<clsStatement> Statement;
    };
    std::vector<Kept> m_Kept;
    std::vector<QByteArray> m_Texts;
    clsStatement& Prepared_For(const QString& sql);
};

}
