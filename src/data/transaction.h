#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <vector>

struct sqlite3;
namespace Engine {
class clsStatement;
}

// Writes that belong together. The guard is bound to the handle of one connection (numbered
// as for Set_Active_Base), not to whichever connection is current, so a call made inside it
// that switches bases cannot misdirect its statements or its commit. It begins with the
// write lock taken (BEGIN IMMEDIATE); statements run in the program's SQL dialect with bound
// values; the destructor rolls back unless Commit succeeded. Engine errors are thrown as
// clsError, so the caller's handler guard reports them and the old rows stay whole. Rows are
// read inside it with a clsRead of the same connection (data/read_rows.h), which joins it.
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
    void Commit();

private:
    sqlite3* m_Db = nullptr;
    bool m_Open = false;
    std::unique_ptr<Engine::clsStatement> m_Last;
    QString m_Last_Text;
    std::vector<QByteArray> m_Texts;
};
