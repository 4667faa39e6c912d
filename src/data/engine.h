#pragma once

// The engine one connection of the connection layer talks to: the embedded SQLite file, or one
// schema of a PostgreSQL database on a server. The read helper (data/read_rows.h) and the
// write guard (data/transaction.h) go through it, so that a store runs the same statements on
// either. Statements are in the program's SQL dialect (that of SQLite, with the program's LIKE
// of "*" and "?"), every value bound to a "?"; the server engine turns them into its own.

#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>

class clsSelect_Row;

namespace Engine {

enum class Kind { Sqlite, Postgresql };

class clsEngine
{
public:
    virtual ~clsEngine() = default;
    virtual Kind Engine_Kind() const = 0;
    // Inside a transaction, begun here or by a statement of the connection layer.
    virtual bool In_Transaction() const = 0;
    // A write begins holding the base's write lock, so that whatever it checks first stays
    // as it found it until it commits; a read takes no lock and sees one state throughout.
    virtual void Begin_Write() = 0;
    virtual void Begin_Read() = 0;
    virtual void Commit() = 0;
    // Ends a transaction without keeping anything; never throws.
    virtual void Rollback() noexcept = 0;
    // A statement that returns no rows; one run again with the same text reuses its prepared
    // form where the engine keeps one.
    virtual void Execute(const QString& sql, const QVariantList& params) = 0;
    // The rows of a query, handed to take one at a time.
    virtual void Each(const QString& sql, const QVariantList& params,
                      const std::function<void(const clsSelect_Row&)>& take) = 0;
};

// Where the bases are kept, from the settings group "Data": "Engine" is "sqlite" (the default,
// files in the data folder) or "postgresql" (three schemas of one database on a server).
// The password is never kept by the program: libpq reads it from ~/.pgpass or a service file.
struct Server_Settings
{
    QString Host;
    QString Port;
    QString Database;
    QString User;
    QString Ssl_Mode;
};

// Whether connections made from now on go to a server, and to which.
void Use_Server(const Server_Settings& server);
void Use_Files();
bool Server_In_Use();
const Server_Settings& Server();

// The schema that holds a base on the server: the base's file name without its extension,
// in small letters ("calc.db" is kept in the schema "calc").
QString Schema_Of_File(const QString& file_name);

// The engine of connection n (1-based, as for Set_Active_Base); throws clsError
// "Нет такого подключения к базе" when there is none. A reader or writer keeps it weakly: the
// connection may be closed while one lives, which then finds it gone.
std::shared_ptr<clsEngine> Connection_Engine(int connection);
// The engine a reader or writer keeps; throws clsError "Нет такого подключения к базе" when its
// connection was closed meanwhile.
clsEngine& Live(const std::weak_ptr<clsEngine>& engine);

}
