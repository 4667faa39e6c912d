#pragma once

// The engine of a connection to one base kept on a PostgreSQL server: one schema of the
// database the settings name, reached through libpq (data/engine.h).

#include "data/engine.h"

#include <QByteArray>
#include <QHash>
#include <QPair>
#include <QString>

#include <utility>

struct pg_conn;
struct pg_result;

namespace Engine {

class clsPostgres_Engine : public clsEngine
{
public:
    // Connects and makes schema the one searched first; unless it is there, it is made when
    // create_schema, else refused. A failure to connect names the server and the reason libpq gives.
    clsPostgres_Engine(const Server_Settings& server, const QString& schema, bool create_schema = false);
    ~clsPostgres_Engine() override;
    clsPostgres_Engine(const clsPostgres_Engine&) = delete;
    clsPostgres_Engine& operator=(const clsPostgres_Engine&) = delete;

    Kind Engine_Kind() const override { return Kind::Postgresql; }
    bool In_Transaction() const override;
    void Begin_Write() override;
    void Begin_Read() override;
    void Commit() override;
    void Rollback() noexcept override;
    void Execute(const QString& sql, const QVariantList& params) override;
    void Each(const QString& sql, const QVariantList& params,
              const std::function<void(const clsSelect_Row&)>& take) override;

    const QString& Schema() const { return m_Schema; }
    pg_conn* Handle() const { return m_Conn; }

    // The result of a statement in the program's dialect, for the record set; the caller
    // frees it (PQclear). Engine errors are thrown.
    pg_result* Query(const QString& sql, const QVariantList& params);
    qlonglong Changes() const { return m_Changes; }
    // The table (by its number) and column (by its place) a result column comes from, with the
    // column's type in SQLite's names; looked up once.
    QString Table_Name(unsigned table);
    std::pair<QString, QByteArray> Column_Of(unsigned table, int column);

private:
    // Runs a statement of the server's own SQL without values.
    void Run_Plain(const char* sql);
    // Reads the answers to the statements a write has sent and not yet heard back about,
    // raising the first error among them.
    void Drain();

    pg_conn* m_Conn = nullptr;
    QString m_Schema;
    // Rows the last statement that returned none changed, as SQLite's changes() gives them.
    qlonglong m_Changes = 0;
    // Inside a write: its statements are sent without waiting (Drain).
    bool m_Writing = false;
    int m_Pending = 0;
    QHash<unsigned, QString> m_Tables;
    QHash<QPair<unsigned, int>, std::pair<QString, QByteArray>> m_Columns;
};

// "сервер host:port, база database" for messages.
QString Server_Name(const Server_Settings& server);

// The settings a libpq connection string gives (host, port, dbname, user, sslmode); a string
// libpq cannot read is refused with its reason.
Server_Settings Parse_Connection_String(const QString& text);

}
