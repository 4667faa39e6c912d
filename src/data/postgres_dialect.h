#pragma once

// The program's SQL dialect (that of SQLite) as PostgreSQL takes it. The server's own parts of
// the dialect are kept in the schema "kolmirt_engine", which every connection searches after
// its base's schema: the program's LIKE pattern, SQLite's total(), the case-blind collation
// NOCASE, the catalogue sqlite_master and pragma_table_info(). Every table made through the
// dialect gets a column "rowid", the row's number in the order it was added (the automatic key
// where the table has one), so that "ORDER BY rowid" keeps the rows' order on both engines.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Engine {

// The statement with its "?" placeholders numbered ($1, $2 ...), LIKE made the case-blind match
// of the program's pattern, SQLite's names of functions and types made the server's, and a
// CREATE TABLE given its "rowid", a subquery in FROM given a name; texts in quotes are left as
// they are. parameters is set to the number of placeholders; changes tells that SQLite's
// changes() is asked for, which takes one more placeholder after them (the engine binds the
// count of rows its last statement changed).
QByteArray Server_Sql(const QString& sql, int& parameters, bool& changes);

// The schema of the dialect's helpers.
inline constexpr const char* Helper_Schema = "kolmirt_engine";

// The statements that make the helpers, for a database that lacks them (run in one transaction).
QStringList Helper_Statements();

}
