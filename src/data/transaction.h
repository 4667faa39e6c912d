#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
namespace Engine {
class clsStatement;
}

// A row of a query being read by clsTransaction::Select_Each, its columns numbered from 0 in
// the order of the query; valid only during the call it is handed to.
class clsSelect_Row
{
public:
    explicit clsSelect_Row(sqlite3_stmt* stmt) : m_Stmt(stmt) {}
    bool Is_Null(int column) const;
    // A null reads as an empty text and as 0.
    QString Text(int column) const;
    double Number(int column) const;
    // The value as Select gives it: a whole number, a real number, a text or null.
    QVariant Value(int column) const;

private:
    sqlite3_stmt* m_Stmt;
};

// Writes that belong together. The guard is bound to the handle of one connection (numbered
// as for Set_Active_Base), not to whichever connection is current, so a call made inside it
// that switches bases cannot misdirect its statements or its commit. It begins with the
// write lock taken (BEGIN IMMEDIATE); statements run in the program's SQL dialect with bound
// values; the destructor rolls back unless Commit succeeded. Engine errors are thrown as
// clsError, so the caller's handler guard reports them and the old rows stay whole.
class clsTransaction
{
public:
    explicit clsTransaction(int connection);
    ~clsTransaction();
    clsTransaction(const clsTransaction&) = delete;
    clsTransaction& operator=(const clsTransaction&) = delete;

    // A statement run again with the same text reuses its prepared form, so that many rows
    // written by one statement are compiled once.
    void Execute(const QString& statement, const QVariantList& params = {});
    // The rows of a query run inside the transaction, each row's values in column order.
    QList<QVariantList> Select(const QString& query, const QVariantList& params = {});
    // The same rows handed to `take` one at a time as they are read, each value taken in the
    // form the caller needs: for many rows that are turned into objects of their own at once.
    void Select_Each(const QString& query, const QVariantList& params,
                     const std::function<void(const clsSelect_Row&)>& take);
    void Commit();

private:
    sqlite3* m_Db = nullptr;
    bool m_Open = false;
    std::unique_ptr<Engine::clsStatement> m_Last;
    QString m_Last_Text;
    std::vector<QByteArray> m_Texts;
};
