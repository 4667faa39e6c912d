/*
 * Gives a test its own PostgreSQL database and points the data layer at it. The constructor reads
 * the admin connection string from a file, creates the database over a short-lived connection and
 * only then calls Engine::Use_Server. An empty m_Error means that the database was created, and
 * the destructor relies on this to decide whether to drop it.
 */
#include "support/test_server.h"

#include "data/postgres_engine.h"
#include "model/error.h"

#include <QCoreApplication>
#include <QFile>

#include <libpq-fe.h>

namespace {

QString Run_Admin(const QString& admin, const QString& sql)
{
    PGconn* conn = PQconnectdb(admin.toUtf8().constData());
    QString error;
    if (PQstatus(conn) != CONNECTION_OK) {
        error = QString::fromUtf8(PQerrorMessage(conn));
    } else {
        PGresult* result = PQexec(conn, sql.toUtf8().constData());
        if (PQresultStatus(result) != PGRES_COMMAND_OK)
            error = QString::fromUtf8(PQerrorMessage(conn));
        PQclear(result);
    }
    // PQfinish is due even after a failed connect. The error text is copied before it, because
    // PQerrorMessage points into the connection.
    PQfinish(conn);
    return error;
}

}

bool Testing_On_Server() { return qEnvironmentVariable("KOLMIRT_TEST_ENGINE") == QLatin1String("postgresql"); }

clsTest_Server::clsTest_Server()
{
    QFile file(qEnvironmentVariable("KOLMIRT_TEST_SERVER_FILE"));
    if (!file.open(QIODevice::ReadOnly)) {
        m_Error = QStringLiteral("no test server: KOLMIRT_TEST_SERVER_FILE \"%1\" cannot be read").arg(file.fileName());
        return;
    }
    m_Admin = QString::fromUtf8(file.readAll()).trimmed();
    // Without this side file m_Log stays empty and Transactions_Cut_Short returns 0; the object is
    // still valid.
    QFile folder(file.fileName() + QStringLiteral(".dir"));
    if (folder.open(QIODevice::ReadOnly))
        m_Log = QString::fromUtf8(folder.readAll()).trimmed() + QStringLiteral("/server.log");
    // The process id separates programs running side by side, the counter the objects within one:
    // the second in process 4711 gets kolmirt_test_4711_2.
    static int serial = 0;
    const QString database = QStringLiteral("kolmirt_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(++serial);
    try {
        m_Settings = Engine::Parse_Connection_String(m_Admin);
    } catch (const clsError& e) {
        m_Error = e.Description();
        return;
    }
    m_Settings.Database = database;
    m_Error = Run_Admin(m_Admin, QStringLiteral("CREATE DATABASE %1").arg(database));
    if (m_Error.isEmpty())
        Engine::Use_Server(m_Settings);
}

clsTest_Server::~clsTest_Server()
{
    // The data layer leaves the server before its database goes; FORCE then ends sessions still
    // connected, which would otherwise block the drop.
    Engine::Use_Files();
    if (m_Error.isEmpty())
        Run_Admin(m_Admin, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_Settings.Database));
}

int clsTest_Server::Transactions_Cut_Short() const
{
    QFile log(m_Log);
    if (!log.open(QIODevice::ReadOnly))
        return 0;
    // The spaces keep kolmirt_test_4711_1 from also matching the lines of kolmirt_test_4711_12.
    const QByteArray database = ' ' + m_Settings.Database.toUtf8() + ' ';
    int count = 0;
    for (const QByteArray& line : log.readAll().split('\n'))
        if (line.contains(database) && line.contains("unexpected EOF on client connection with an open transaction"))
            ++count;
    return count;
}

QString clsTest_Server::Connection_String() const
{
    return QStringLiteral("host=%1 port=%2 user=%3 dbname=%4").arg(m_Settings.Host, m_Settings.Port, m_Settings.User, m_Settings.Database);
}
