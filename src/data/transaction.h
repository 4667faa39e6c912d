#pragma once

#include <QString>
#include <memory>
#include <QVariantList>

namespace Engine {
class clsEngine;
}

// Writes that belong together. The guard is bound to the handle of one connection (numbered
// as for Set_Active_Base), not to whichever connection is current, so a call made inside it
// that switches bases cannot misdirect its statements or its commit. It begins with the
// base's write lock taken (BEGIN IMMEDIATE on a file, the base's lock on a server), so that
// what it reads before it writes stays as it was until it commits; statements run in the program's SQL dialect with bound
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
    std::weak_ptr<Engine::clsEngine> m_Engine;
    bool m_Open = false;
};
