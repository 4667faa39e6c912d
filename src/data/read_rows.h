#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <QVariant>
#include <QVariantList>

#include <functional>

struct sqlite3_stmt;
struct pg_result;
namespace Engine {
class clsEngine;
}

// The one way a store reads rows: straight from the engine handle of one connection (numbered
// as for Set_Active_Base), without the connection layer's record set, which stays as it is, as
// does the current connection. Reads take no write lock: another program or copy that is
// writing the file does not make them wait; they see the file as its last commit left it.
// Queries are in the program's SQL dialect with every value bound. Engine errors are thrown as
// clsError (the busy error 20005 among them), for the handler guard of the command or the
// opening step to show.

// A row of a query being read by clsRead::Each, its columns numbered from 0 in the order of
// the query; valid only during the call it is handed to.
class clsSelect_Row
{
public:
    explicit clsSelect_Row(sqlite3_stmt* stmt) : m_Stmt(stmt) {}
    // Row row of a server's result; the engine moves it on with At.
    clsSelect_Row(const pg_result* result, int row) : m_Result(result), m_Row(row) {}
    void At(int row) { m_Row = row; }
    int Column_Count() const;
    bool Is_Null(int column) const;
    // A null reads as an empty text and as 0.
    QString Text(int column) const;
    double Number(int column) const;
    // The value as Rows gives it: a whole number, a real number, a text or null.
    QVariant Value(int column) const;

private:
    sqlite3_stmt* m_Stmt = nullptr;
    const pg_result* m_Result = nullptr;
    int m_Row = 0;
};

// A read of one connection: every query run through it while it lives sees one and the same
// state of the base (a deferred read transaction, begun with the object and ended with it).
// Made while the connection is already inside a transaction (a clsTransaction, or an outer
// clsRead), it joins it: a read inside a write sees what the write has done so far, and reads
// inside an outer read share its state. Reads made through the connection layer in the
// meantime (Open_Query on the same connection) share it too.
class clsRead
{
public:
    explicit clsRead(int connection);
    ~clsRead();
    clsRead(const clsRead&) = delete;
    clsRead& operator=(const clsRead&) = delete;

    // The rows of a query, each row's values in column order.
    QList<QVariantList> Rows(const QString& query, const QVariantList& params = {});
    // The same rows handed to `take` one at a time as they are read, each value taken in the
    // form the caller needs: for many rows that are turned into objects of their own at once.
    void Each(const QString& query, const QVariantList& params, const std::function<void(const clsSelect_Row&)>& take);

private:
    std::weak_ptr<Engine::clsEngine> m_Engine;
    bool m_Begun = false;
};

// The rows of one query on the connection (a read of its own).
QList<QVariantList> Read_Rows(int connection, const QString& query, const QVariantList& params = {});

// " IN (?, ...)" with a place for each of n bound values; with none it matches no row.
QString In_Places(qsizetype n);
