#pragma once

// The rows of one statement as the record set reads them, from an SQLite file or from a base on
// a server, with the column facts the record set edits by: each column's name, the table and
// column it comes from and that column's declared type (in SQLite's names).

#include <QByteArray>
#include <QString>
#include <QVariantList>

#include <cstdint>
#include <memory>

struct sqlite3;
struct pg_result;

namespace Engine {

class clsStatement;
class clsPostgres_Engine;

// The connection a record set reads and writes through: a file's handle or a server's engine.
struct Record_Session
{
    sqlite3* Db = nullptr;
    clsPostgres_Engine* Server = nullptr;
};

class clsRecord_Cursor
{
public:
    // The column kinds, numbered as SQLite numbers them.
    enum Type { Integer = 1, Real = 2, Text = 3, Blob = 4, Null = 5 };

    clsRecord_Cursor(const Record_Session& session, const QString& sql);
    ~clsRecord_Cursor();
    clsRecord_Cursor(const clsRecord_Cursor&) = delete;
    clsRecord_Cursor& operator=(const clsRecord_Cursor&) = delete;

    // Binds the values to the placeholders; their number must match.
    void Bind(const QVariantList& values);
    // Binds one value to the placeholder of that number (from 1).
    void Bind_Value(int index, const QVariant& value);
    // Steps once; true while a row is available.
    bool Step();
    // Steps to the end of a statement that returns no rows.
    void Run();

    int Column_Count() const;
    QString Name(int column) const;
    // The table and its column the result column comes from; empty for an expression.
    QString Table(int column) const;
    QString Origin(int column) const;
    // The origin column's declared type ("INTEGER", "REAL", "TEXT" on a server); empty for none.
    QByteArray Declared_Type(int column) const;

    Type Type_Of(int column) const;
    std::int64_t Whole(int column) const;
    double Number(int column) const;
    // The bytes of a text or a blob.
    const char* Bytes(int column) const;
    int Length(int column) const;

    // Rows the last UPDATE, INSERT or DELETE of the session changed, and the row number the
    // last INSERT gave.
    static std::int64_t Changes(const Record_Session& session);
    static std::int64_t Last_Rowid(const Record_Session& session);

private:
    Record_Session m_Session;
    std::unique_ptr<clsStatement> m_Stmt;
    QString m_Sql;
    QVariantList m_Params;
    pg_result* m_Result = nullptr;
    int m_Row = -1;
    void Run_On_Server();
};

}
