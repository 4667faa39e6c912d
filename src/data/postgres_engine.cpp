/*
 * Runs the connection layer's statements on one schema of a PostgreSQL server through libpq. The
 * constructor connects, finds or makes the schema and points search_path at it; statements with
 * bound values then pass through Statement, which puts them into the server's dialect. Between
 * Begin_Write and Commit or Rollback, Execute only queues statements in libpq's pipeline and Drain
 * collects their answers, so an error can surface in a later call than the one that caused it.
 * Run_Plain, Each, Query and Commit drain first. m_Changes carries the last row count, for
 * SQLite's changes(). Server failures become clsError numbered from Engine_Error_Offset.
 */
#include "data/postgres_engine.h"

#include "data/connection_layer.h"
#include "data/postgres_dialect.h"
#include "data/read_rows.h"
#include "data/sqlite_engine.h"
#include "data/tables.h"
#include "model/error.h"
#include "model/value_reader.h"

#include <QDate>
#include <QDateTime>

#include <libpq-fe.h>

#include <memory>
#include <vector>

namespace Engine {

namespace {

const QString Server_Source = QStringLiteral("PostgreSQL");

using Result = std::unique_ptr<PGresult, void (*)(PGresult*)>;

// The SQLite result code whose Russian description fits the server's error class.
int Code_Of_State(const QByteArray& state)
{
    // A lock not had in time, a serialization failure, a deadlock and a cancelled statement:
    // repeating the action may succeed, so all four count as busy.
    if (state == "55P03" || state == "40001" || state == "40P01" || state == "57014")
        return 5;  // busy
    if (state.startsWith("23"))
        return 19;  // constraint
    if (state == "25006")
        return 8;  // read-only
    if (state.startsWith("08") || state.startsWith("57P"))
        return 14;  // cannot open
    return 1;
}

// Takes the text and SQLSTATE from the result, or the connection's own message when there is none.
// Without a SQLSTATE the code is 1 and the error 20001; a duplicate key, SQLSTATE 23505, gives 19
// and so 20019. The texts are copied before the throw, because unwinding frees the result in the
// callers.
[[noreturn]] void Raise_Server(PGconn* conn, const PGresult* result)
{
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    const QString text = QString::fromUtf8(primary ? primary : PQerrorMessage(conn)).trimmed();
    const int code = Code_Of_State(QByteArray(state ? state : ""));
    // On a server the one holding the base is another workstation as often as another program.
    const QString description =
        code == 5 ? QStringLiteral("База данных занята другим рабочим местом или программой, повторите действие позже (%1)").arg(text)
                  : Sqlite_Description(code, text);
    throw clsError(Engine_Error_Offset + code, description, Server_Source);
}

// Accepts a finished command or a set of rows, even one without rows; any other status, or a null
// result, is raised.
void Check(PGconn* conn, const PGresult* result)
{
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        Raise_Server(conn, result);
}

// A value as the server takes it in text form; the server gives it the type its place wants.
QByteArray Value_Text(const QVariant& value)
{
    if (Is_Whole_Or_Flag(value))
        return QByteArray::number(value.toLongLong());
    switch (value.typeId()) {
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    // Seventeen significant digits bring a double back exactly: 0.1 goes as 0.10000000000000001.
    case QMetaType::Double: return QByteArray::number(value.toDouble(), 'g', 17);
    case QMetaType::QDate: return value.toDate().toString(Qt::ISODate).toUtf8();
    case QMetaType::QDateTime: return value.toDateTime().toString(Qt::ISODate).toUtf8();
    default: return value.toString().toUtf8();
    }
}

}

// Fills gaps for display: with only User set to "kitchen" the text is "сервер localhost:5432, база
// kitchen".
QString Server_Name(const Server_Settings& server)
{
    const QString host = server.Host.isEmpty() ? QStringLiteral("localhost") : server.Host;
    const QString port = server.Port.isEmpty() ? QStringLiteral("5432") : server.Port;
    // libpq names the database after the user when none is given.
    const QString database = server.Database.isEmpty() ? server.User : server.Database;
    if (database.isEmpty())
        return QStringLiteral("сервер %1:%2").arg(host, port);
    return QStringLiteral("сервер %1:%2, база %3").arg(host, port, database);
}

Server_Settings Parse_Connection_String(const QString& text)
{
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(text.toUtf8().constData(), &error);
    if (!options) {
        // Copied before PQfreemem releases libpq's message; the pointer may be null when memory
        // ran out.
        const QString reason = QString::fromUtf8(error ? error : "").trimmed();
        PQfreemem(error);
        Raise(Invalid_Argument, QStringLiteral("Строка подключения к серверу \"%1\" не читается: %2").arg(text, reason));
    }
    Server_Settings server;
    // The array ends at a null keyword and also lists options the text did not give, with a null
    // value. Those leave their field empty, and the constructor then omits them. Keywords other
    // than the five below, the password among them, are dropped.
    for (PQconninfoOption* o = options; o->keyword; ++o) {
        if (!o->val)
            continue;
        const QString value = QString::fromUtf8(o->val);
        const QByteArray key(o->keyword);
        if (key == "host")
            server.Host = value;
        else if (key == "port")
            server.Port = value;
        else if (key == "dbname")
            server.Database = value;
        else if (key == "user")
            server.User = value;
        else if (key == "sslmode")
            server.Ssl_Mode = value;
    }
    PQconninfoFree(options);
    return server;
}

// Either leaves an open connection with its search path set, or throws with the connection closed.
// A schema that does not exist is made when create_schema is set and is an Item_Not_Found error
// otherwise.
clsPostgres_Engine::clsPostgres_Engine(const Server_Settings& server, const QString& schema, bool create_schema)
    : m_Schema(schema)
{
    std::vector<QByteArray> values;
    std::vector<const char*> keys;
    const auto add = [&](const char* key, const QString& value) {
        // A setting left out lets libpq apply its own default or environment variable, which an
        // empty text is not meant to replace.
        if (value.isEmpty())
            return;
        keys.push_back(key);
        values.push_back(value.toUtf8());
    };
    add("host", server.Host);
    add("port", server.Port);
    add("dbname", server.Database);
    add("user", server.User);
    add("sslmode", server.Ssl_Mode);
    add("application_name", QStringLiteral("kolmirt"));
    add("client_encoding", QStringLiteral("UTF8"));
    // Collected once values is complete: the pointers lead into its byte arrays, which must live
    // until the connect call returns.
    std::vector<const char*> value_texts;
    for (const QByteArray& v : values)
        value_texts.push_back(v.constData());
    // libpq finds the end of both lists by the null keyword.
    keys.push_back(nullptr);
    value_texts.push_back(nullptr);
    // The final 0 makes libpq take dbname as a plain name, never as a whole connection string to
    // expand.
    m_Conn = PQconnectdbParams(keys.data(), value_texts.data(), 0);
    if (PQstatus(m_Conn) != CONNECTION_OK) {
        // The message belongs to the connection, so it is copied before PQfinish.
        const QString reason = QString::fromUtf8(PQerrorMessage(m_Conn)).trimmed();
        PQfinish(m_Conn);
        m_Conn = nullptr;
        throw clsError(Engine_Error_Offset + 14,
                       QStringLiteral("Не удалось подключиться к серверу баз данных (%1): %2. Проверьте настройки "
                                      "подключения и пароль в файле ~/.pgpass.")
                           .arg(Server_Name(server), reason),
                       Server_Source);
    }
    // The server's notices ("already exists, skipping") are no concern of the user's.
    PQsetNoticeProcessor(m_Conn, [](void*, const char*) {}, nullptr);
    try {
        // The busy timeout of the files: a lock another workstation holds is waited for so long.
        Run_Plain(QStringLiteral("SET lock_timeout = %1").arg(Busy_Timeout_Ms).toUtf8().constData());
        // Quoted as an identifier where the name becomes part of a statement; the look-up in
        // pg_namespace compares it as a value and binds it bare.
        const QByteArray quoted = Quote_Ident(schema).toUtf8();
        if (create_schema)
            Run_Plain("CREATE SCHEMA IF NOT EXISTS " + quoted);
        const QByteArray schema_text = schema.toUtf8();
        const char* check_values[] = {schema_text.constData()};
        Result found(PQexecParams(m_Conn, "SELECT 1 FROM pg_namespace WHERE nspname = $1", 1, nullptr, check_values,
                                  nullptr, nullptr, 0),
                     PQclear);
        Check(m_Conn, found.get());
        // SET search_path accepts a schema that does not exist, so its absence has to be caught
        // here.
        if (PQntuples(found.get()) == 0)
            Raise(Item_Not_Found, QStringLiteral("На сервере нет базы \"%1\" (%2).").arg(schema, Server_Name(server)));
        Result helpers(PQexec(m_Conn, "SELECT 1 FROM pg_namespace WHERE nspname = 'kolmirt_engine'"), PQclear);
        Check(m_Conn, helpers.get());
        if (PQntuples(helpers.get()) == 0) {
            // Made once per database, by whichever workstation comes first.
            Run_Plain("BEGIN");
            // Two workstations may both have found the helper schema absent. The lock lasts until
            // COMMIT, so the second waits here while the first makes the helpers. The look-up is
            // not repeated after the wait, so the statements must bear being run again.
            Run_Plain("SELECT pg_advisory_xact_lock(20240)");
            for (const QString& statement : Helper_Statements())
                Run_Plain(statement.toUtf8().constData());
            Run_Plain("COMMIT");
        }
        // The base's schema comes first, so its tables are found and created there before the
        // helpers' schema is searched. Begin_Write relies on this order too: current_schema()
        // names the base.
        Run_Plain("SET search_path TO " + quoted + ", kolmirt_engine");
    } catch (...) {
        // The destructor does not run for an object whose constructor threw, so the connection is
        // closed here.
        PQfinish(m_Conn);
        m_Conn = nullptr;
        throw;
    }
}

clsPostgres_Engine::~clsPostgres_Engine()
{
    if (m_Conn)
        PQfinish(m_Conn);
}

// For statements without bound values, sent as they stand and not translated from the program's
// dialect. PQexec is refused in pipeline mode, hence the Drain, which may first raise the error of
// an earlier queued statement.
void clsPostgres_Engine::Run_Plain(const char* sql)
{
    Drain();
    Result result(PQexec(m_Conn, sql), PQclear);
    Check(m_Conn, result.get());
}

// A transaction spoilt by a failed statement still counts, since it has to be rolled back before
// the connection is usable again.
bool clsPostgres_Engine::In_Transaction() const { return PQtransactionStatus(m_Conn) != PQTRANS_IDLE; }

void clsPostgres_Engine::Begin_Write()
{
    // One writer per base at a time, as on a file: the lock is the schema's, held to the end
    // of the transaction, and each statement sees what others committed before it.
    Run_Plain("BEGIN ISOLATION LEVEL READ COMMITTED");
    try {
        // The key is a hash of the schema's name, so writers of different bases normally do not
        // wait for each other. The wait is bounded by lock_timeout and then ends in the busy
        // error.
        Run_Plain("SELECT pg_advisory_xact_lock(hashtext(current_schema()))");
    } catch (...) {
        // BEGIN has already succeeded, so without this the connection would stay inside a
        // transaction.
        Rollback();
        throw;
    }
    // Set only once the lock is held; from here Execute queues statements instead of waiting for
    // each answer.
    m_Writing = true;
}

// Repeatable read gives every statement the snapshot of the first one. A write attempted inside is
// refused by the server and reported as the read-only error, 20008.
void clsPostgres_Engine::Begin_Read() { Run_Plain("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"); }

void clsPostgres_Engine::Commit()
{
    // An error of a queued statement is thrown here, before COMMIT is sent; the transaction then
    // stays open for Rollback to end.
    Drain();
    m_Writing = false;
    Result result(PQexec(m_Conn, "COMMIT"), PQclear);
    Check(m_Conn, result.get());
    // A transaction a failed statement spoilt ends in a rollback, which the server reports as
    // done: nothing of it was kept.
    if (qstrcmp(PQcmdStatus(result.get()), "COMMIT") != 0)
        Raise(Engine_Error_Offset + 1, QStringLiteral("Изменения не сохранены: сервер отменил транзакцию."));
}

// Can be called with no transaction open, when it sends nothing. The pipeline has to be left
// before ROLLBACK can go through PQexec, so Drain runs even though its error is dropped.
void clsPostgres_Engine::Rollback() noexcept
{
    m_Writing = false;
    if (!m_Conn)
        return;
    try {
        Drain();
    } catch (const clsError&) {
        // What the write sent is undone with it.
    }
    if (PQtransactionStatus(m_Conn) != PQTRANS_IDLE)
        PQclear(PQexec(m_Conn, "ROLLBACK"));
}

namespace {

// A statement of the program's dialect with its values as the server takes them.
struct Server_Statement
{
    QByteArray Text;
    std::vector<QByteArray> Texts;
    // Pointers into Texts, null for an SQL NULL; Texts must stay alive and unchanged until libpq
    // has taken the values.
    std::vector<const char*> Values;
};

// Checks the count of params against the placeholders before adding the changes() value, so
// callers never pass that one. With two placeholders and changes() in the text, params must hold
// two values and the count is bound as the third. The list is taken by value because it may grow
// here.
Server_Statement Statement(const QString& sql, QVariantList params, qlonglong changes)
{
    int expected = 0;
    bool wants_changes = false;
    Server_Statement statement;
    statement.Text = Server_Sql(sql, expected, wants_changes);
    if (params.size() < expected)
        Raise(Too_Few_Parameters, QStringLiteral("Слишком мало параметров запроса: ожидается %1.").arg(expected));
    if (params.size() > expected)
        Raise(Too_Few_Parameters, QStringLiteral("Слишком много параметров запроса: ожидается %1.").arg(expected));
    if (wants_changes)
        params.append(changes);
    // Sized in full before any pointer is taken, so that filling Texts does not move its elements.
    statement.Texts.resize(std::size_t(params.size()));
    statement.Values.assign(std::size_t(params.size()), nullptr);
    for (qsizetype i = 0; i < params.size(); ++i) {
        if (params[i].isNull())
            continue;
        statement.Texts[std::size_t(i)] = Value_Text(params[i]);
        statement.Values[std::size_t(i)] = statement.Texts[std::size_t(i)].constData();
    }
    return statement;
}

// Runs one statement and waits for its answer; the caller owns the returned result and must
// PQclear it. PQexecParams is refused in pipeline mode, so the connection must be out of it.
PGresult* Run(PGconn* conn, const QString& sql, const QVariantList& params, qlonglong& changes)
{
    const Server_Statement statement = Statement(sql, params, changes);
    Result result(PQexecParams(conn, statement.Text.constData(), int(statement.Values.size()), nullptr,
                               statement.Values.data(), nullptr, nullptr, 0),
                  PQclear);
    Check(conn, result.get());
    // A query that returns rows leaves the count alone, as SQLite's changes() does; a command
    // without a row count, such as CREATE TABLE, sets it to 0.
    if (PQresultStatus(result.get()) == PGRES_COMMAND_OK)
        changes = QByteArray(PQcmdTuples(result.get())).toLongLong();
    return result.release();
}

// Statements a write sends before it reads their results, at most.
constexpr int Most_Pending = 256;

}

// Sends a sync, reads the answers of all queued statements up to it and leaves pipeline mode, then
// raises the first error. Returns at once when nothing is queued.
void clsPostgres_Engine::Drain()
{
    if (PQpipelineStatus(m_Conn) == PQ_PIPELINE_OFF)
        return;
    Result first_error(nullptr, PQclear);
    if (PQpipelineSync(m_Conn) == 1) {
        int empty = 0;
        for (;;) {
            PGresult* result = PQgetResult(m_Conn);
            if (!result) {
                // Each statement's results end with an empty one; two in a row: the connection is gone.
                if (++empty > 1)
                    break;
                continue;
            }
            empty = 0;
            const ExecStatusType status = PQresultStatus(result);
            if (status == PGRES_PIPELINE_SYNC) {
                PQclear(result);
                break;
            }
            // Overwritten by each finished command, so the last one's count remains: answers of 1,
            // 1 and 4 rows leave 4.
            if (status == PGRES_COMMAND_OK)
                m_Changes = QByteArray(PQcmdTuples(result)).toLongLong();
            // After a failure the server skips the rest up to the sync, and those statements come
            // back as aborted, not failed. The first error is kept because it names the cause.
            if (status == PGRES_FATAL_ERROR && !first_error)
                first_error.reset(result);
            else
                PQclear(result);
        }
    }
    m_Pending = 0;
    // Left before anything is raised, so that the ROLLBACK that follows can be sent. If the mode
    // cannot be left, the connection itself is in trouble, and the test below raises its message.
    PQexitPipelineMode(m_Conn);
    if (first_error || PQpipelineStatus(m_Conn) != PQ_PIPELINE_OFF)
        Raise_Server(m_Conn, first_error.get());
}

void clsPostgres_Engine::Execute(const QString& sql, const QVariantList& params)
{
    // Outside a write the statement is answered, and its error thrown, within this call.
    if (!m_Writing) {
        PQclear(Run(m_Conn, sql, params, m_Changes));
        return;
    }
    // The statements of a write go to the server one after the other without waiting for each
    // one's answer (a dish's lines in one round trip); the answers are read, and an error
    // raised, before the next read and at the commit.
    const Server_Statement statement = Statement(sql, params, m_Changes);
    // The first statement of a batch switches the pipeline on. A failure here is one of sending,
    // with no result to look at, so the connection's message is used.
    if ((PQpipelineStatus(m_Conn) == PQ_PIPELINE_OFF && PQenterPipelineMode(m_Conn) != 1)
        || PQsendQueryParams(m_Conn, statement.Text.constData(), int(statement.Values.size()), nullptr,
                             statement.Values.data(), nullptr, nullptr, 0)
               != 1)
        Raise_Server(m_Conn, nullptr);
    // Keeps unread answers from piling up: 600 statements are drained after the 256th and the
    // 512th, and the last 88 at the commit.
    if (++m_Pending >= Most_Pending)
        Drain();
}

void clsPostgres_Engine::Each(const QString& sql, const QVariantList& params,
                              const std::function<void(const clsSelect_Row&)>& take)
{
    // Draining first lets the query see what the write has queued and raises any error of it
    // before a row is handed out.
    Drain();
    const Result result(Run(m_Conn, sql, params, m_Changes), PQclear);
    // One row object is moved along the result, so take must copy what it wants to keep. The whole
    // result is already in memory, and it is freed even when take throws.
    clsSelect_Row row(result.get(), 0);
    const int rows = PQntuples(result.get());
    for (int r = 0; r < rows; ++r) {
        row.At(r);
        take(row);
    }
}

}

namespace Engine {

// Hands over the whole result; the caller must PQclear it.
pg_result* clsPostgres_Engine::Query(const QString& sql, const QVariantList& params)
{
    Drain();
    return Run(m_Conn, sql, params, m_Changes);
}

// Looks each table number up once and keeps the answer as long as the engine lives, an empty name
// for an unknown number included. libpq gives 0 for a result column that is not a plain table
// column, such as Max(), and the server is not asked about it.
QString clsPostgres_Engine::Table_Name(unsigned table)
{
    const auto found = m_Tables.constFind(table);
    if (found != m_Tables.constEnd())
        return *found;
    QString name;
    if (table != 0) {
        // A counter of its own keeps this look-up away from m_Changes.
        qlonglong unused = 0;
        const Result result(Run(m_Conn, QStringLiteral("SELECT relname FROM pg_class WHERE oid = ?"), {qlonglong(table)}, unused),
                            PQclear);
        if (PQntuples(result.get()) == 1)
            name = QString::fromUtf8(PQgetvalue(result.get(), 0, 0));
    }
    m_Tables.insert(table, name);
    return name;
}

// Gives a column's name and its type in SQLite's words, cached like the table names: bigint
// becomes INTEGER, while "character varying(50)" is only put in capitals. Both parts stay empty
// when the column is not found.
std::pair<QString, QByteArray> clsPostgres_Engine::Column_Of(unsigned table, int column)
{
    const QPair<unsigned, int> key(table, column);
    const auto found = m_Columns.constFind(key);
    if (found != m_Columns.constEnd())
        return *found;
    std::pair<QString, QByteArray> origin;
    // Columns of a table are numbered from 1; the server's system columns have negative numbers
    // and are left without an origin.
    if (table != 0 && column > 0) {
        qlonglong unused = 0;
        const Result result(Run(m_Conn,
                                QStringLiteral("SELECT attname, CASE format_type(atttypid, atttypmod) WHEN 'bigint' THEN 'INTEGER' "
                                               "WHEN 'double precision' THEN 'REAL' WHEN 'text' THEN 'TEXT' "
                                               "ELSE upper(format_type(atttypid, atttypmod)) END "
                                               "FROM pg_attribute WHERE attrelid = ? AND attnum = ?"),
                                {qlonglong(table), column}, unused),
                            PQclear);
        if (PQntuples(result.get()) == 1)
            origin = {QString::fromUtf8(PQgetvalue(result.get(), 0, 0)), QByteArray(PQgetvalue(result.get(), 0, 1))};
    }
    m_Columns.insert(key, origin);
    return origin;
}

}
