/*
 * Gives the rows of one statement through the same calls, whether they come from SQLite or
 * PostgreSQL. m_Stmt exists only when the session has a file handle, and the binding, stepping and
 * column methods test it to choose their side. On a server the bound values wait in m_Params, the
 * first Step sends the statement, and m_Row then walks over m_Result, so column facts and values
 * need a Step first.
 */
#include "data/record_cursor.h"

#include "data/postgres_engine.h"
#include "data/sqlite_engine.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdlib>

namespace Engine {

namespace {

constexpr Oid Bool_Oid = 16, Bytea_Oid = 17, Int8_Oid = 20, Int2_Oid = 21, Int4_Oid = 23, Oid_Oid = 26;
constexpr Oid Float4_Oid = 700, Float8_Oid = 701, Numeric_Oid = 1700;

}

clsRecord_Cursor::clsRecord_Cursor(const Record_Session& session, const QString& sql) : m_Session(session), m_Sql(sql)
{
    if (session.Db)
        m_Stmt = std::make_unique<clsStatement>(session.Db, sql);
}

clsRecord_Cursor::~clsRecord_Cursor()
{
    if (m_Result)
        PQclear(m_Result);
}

void clsRecord_Cursor::Bind(const QVariantList& values)
{
    if (m_Stmt)
        m_Stmt->Bind(values);
    else
        m_Params = values;
}

void clsRecord_Cursor::Bind_Value(int index, const QVariant& value)
{
    if (m_Stmt) {
        m_Stmt->Bind_Value(index, value);
        return;
    }
    // Placeholders count from 1 and the list from 0, so nulls fill it up to the index first: index
    // 3 on an empty list makes three nulls, then sets m_Params[2].
    while (m_Params.size() < index)
        m_Params.append(QVariant());
    m_Params[index - 1] = value;
}

// The server runs the statement whole at the first step; the rows are then read from its result.
void clsRecord_Cursor::Run_On_Server()
{
    // The result is kept once fetched, so values bound after the first step no longer reach the
    // server.
    if (!m_Result)
        m_Result = m_Session.Server->Query(m_Sql, m_Params);
}

bool clsRecord_Cursor::Step()
{
    if (m_Stmt)
        return m_Stmt->Step();
    Run_On_Server();
    // m_Row starts at -1, so the first step lands on row 0; a result of two rows gives true, true,
    // false.
    return ++m_Row < PQntuples(m_Result);
}

void clsRecord_Cursor::Run()
{
    while (Step()) {
    }
}

int clsRecord_Cursor::Column_Count() const
{
    if (m_Stmt)
        return sqlite3_column_count(m_Stmt->Handle());
    return m_Result ? PQnfields(m_Result) : 0;
}

QString clsRecord_Cursor::Name(int column) const
{
    if (m_Stmt)
        return QString::fromUtf8(sqlite3_column_name(m_Stmt->Handle(), column));
    return QString::fromUtf8(PQfname(m_Result, column));
}

QString clsRecord_Cursor::Table(int column) const
{
    if (m_Stmt) {
        const char* table = sqlite3_column_table_name(m_Stmt->Handle(), column);
        return table ? QString::fromUtf8(table) : QString();
    }
    return m_Session.Server->Table_Name(PQftable(m_Result, column));
}

QString clsRecord_Cursor::Origin(int column) const
{
    if (m_Stmt) {
        const char* origin = sqlite3_column_origin_name(m_Stmt->Handle(), column);
        return origin ? QString::fromUtf8(origin) : QString();
    }
    return m_Session.Server->Column_Of(PQftable(m_Result, column), PQftablecol(m_Result, column)).first;
}

QByteArray clsRecord_Cursor::Declared_Type(int column) const
{
    // For an expression SQLite gives a null pointer, which becomes a null array that the caller
    // can tell by isNull.
    if (m_Stmt)
        return QByteArray(sqlite3_column_decltype(m_Stmt->Handle(), column));
    return m_Session.Server->Column_Of(PQftable(m_Result, column), PQftablecol(m_Result, column)).second;
}

clsRecord_Cursor::Type clsRecord_Cursor::Type_Of(int column) const
{
    if (m_Stmt)
        return Type(sqlite3_column_type(m_Stmt->Handle(), column));
    // PQftype tells the column's type and not the value's, so null has to be asked for first.
    if (PQgetisnull(m_Result, m_Row, column))
        return Null;
    switch (PQftype(m_Result, column)) {
    case Bool_Oid:
    case Int2_Oid:
    case Int4_Oid:
    case Int8_Oid:
    case Oid_Oid: return Integer;
    case Float4_Oid:
    case Float8_Oid:
    case Numeric_Oid: return Real;
    case Bytea_Oid: return Blob;
    default: return Text;
    }
}

std::int64_t clsRecord_Cursor::Whole(int column) const
{
    if (m_Stmt)
        return sqlite3_column_int64(m_Stmt->Handle(), column);
    const char* text = PQgetvalue(m_Result, m_Row, column);
    // The server writes a boolean as t or f, which strtoll would read as 0 either way.
    if (PQftype(m_Result, column) == Bool_Oid)
        return *text == 't' ? 1 : 0;
    return std::strtoll(text, nullptr, 10);
}

double clsRecord_Cursor::Number(int column) const
{
    if (m_Stmt)
        return sqlite3_column_double(m_Stmt->Handle(), column);
    return std::strtod(PQgetvalue(m_Result, m_Row, column), nullptr);
}

const char* clsRecord_Cursor::Bytes(int column) const
{
    if (m_Stmt) {
        sqlite3_stmt* h = m_Stmt->Handle();
        // The type is asked before the text, since sqlite3_column_text may convert the value; a
        // blob is taken raw.
        return sqlite3_column_type(h, column) == SQLITE_BLOB ? static_cast<const char*>(sqlite3_column_blob(h, column))
                                                             : reinterpret_cast<const char*>(sqlite3_column_text(h, column));
    }
    return PQgetvalue(m_Result, m_Row, column);
}

int clsRecord_Cursor::Length(int column) const
{
    if (m_Stmt)
        return sqlite3_column_bytes(m_Stmt->Handle(), column);
    return PQgetlength(m_Result, m_Row, column);
}

std::int64_t clsRecord_Cursor::Changes(const Record_Session& session)
{
    return session.Db ? sqlite3_changes(session.Db) : session.Server->Changes();
}

std::int64_t clsRecord_Cursor::Last_Rowid(const Record_Session& session)
{
    if (session.Db)
        return sqlite3_last_insert_rowid(session.Db);
    // lastval() gives the number a sequence last handed out in this session, so it must be read
    // before another insert draws one.
    clsRecord_Cursor last(session, QStringLiteral("SELECT lastval()"));
    return last.Step() ? last.Whole(0) : 0;
}

}
