#pragma once

#include "data/engine.h"

#include <QString>

// The tests that run on both engines: KOLMIRT_TEST_ENGINE is "postgresql" for their server run
// (CTest label postgresql), anything else for SQLite. The server is the throwaway one
// tests/support/pg_server.sh started for the run; KOLMIRT_TEST_SERVER_FILE holds its
// connection string.
bool Testing_On_Server();

// A database of its own on the test server for as long as the object lives, dropped with
// whatever the test left in it. While it lives, the connections the data layer makes go to it.
class clsTest_Server
{
public:
    clsTest_Server();
    ~clsTest_Server();
    clsTest_Server(const clsTest_Server&) = delete;
    clsTest_Server& operator=(const clsTest_Server&) = delete;

    // Empty when the server could not be reached; Error() says why.
    bool Is_Valid() const { return m_Error.isEmpty(); }
    const QString& Error() const { return m_Error; }
    const Engine::Server_Settings& Settings() const { return m_Settings; }
    // The libpq connection string of the test's database.
    QString Connection_String() const;
    // How many connections to the test's database ended inside a transaction so far, as the
    // server's log tells them: clients killed in the middle of a write.
    int Transactions_Cut_Short() const;

private:
    Engine::Server_Settings m_Settings;
    QString m_Admin;
    QString m_Log;
    QString m_Error;
};
