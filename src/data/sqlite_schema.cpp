// Reading the schema of a database file over a connection of its own.

#include "data/sqlite_engine.h"

#include <QFile>

#include <sqlite3.h>

#include <memory>

namespace Engine {

namespace {

// The rows of a one-column query on a schema; the connection's extended result code of the
// first engine error, SQLITE_OK when there is none.
int Read_Names(sqlite3* db, const char* sql, const QString& argument, QStringList& names)
{
    names.clear();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        return sqlite3_extended_errcode(db);
    // A return value below is worked out before this guard finalizes the statement, so the error
    // code is still that of the failed call.
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> finalizer(stmt, sqlite3_finalize);
    // SQLITE_STATIC makes SQLite read these bytes in place, so they must live until the last step.
    const QByteArray text = argument.toUtf8();
    if (sqlite3_bind_parameter_count(stmt) > 0
        && sqlite3_bind_text(stmt, 1, text.constData(), int(text.size()), SQLITE_STATIC) != SQLITE_OK)
        return sqlite3_extended_errcode(db);
    int step;
    while ((step = sqlite3_step(stmt)) == SQLITE_ROW)
        names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    return step == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(db);
}

// Compares by Unicode case, so Cyrillic letters match too. The pointer is into names and holds as
// long as that list is left unchanged.
const QString* Find_Name(const QStringList& names, const QString& name)
{
    for (const QString& n : names)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return &n;
    return nullptr;
}

}

namespace {

Schema_Read Schema_Result(int result_code)
{
    if (result_code == SQLITE_OK)
        return Schema_Read::Read;
    // An extended code, compared whole: its low byte is plain SQLITE_READONLY, which would end as
    // Unreadable. Busy and locked have several extended forms, hence the mask in the next test.
    if (result_code == SQLITE_READONLY_ROLLBACK)
        return Schema_Read::Not_Recovered;
    if ((result_code & 0xff) == SQLITE_BUSY || (result_code & 0xff) == SQLITE_LOCKED)
        return Schema_Read::Busy;
    return Schema_Read::Unreadable;
}

int Read_Schema(const QString& path, bool read_only, const QList<Table_Columns>& layout, QString& missing_table,
                QString& missing_column)
{
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE a missing file is an error here instead of a new, empty base.
    const int opened = sqlite3_open_v2(path.toUtf8().constData(), &db,
                                       read_only ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE, nullptr);
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> closer(db, sqlite3_close);
    // SQLite can leave a handle even after a failed open, which closer releases; with no handle,
    // the result of the open is the one code there is.
    if (opened != SQLITE_OK)
        return db ? sqlite3_extended_errcode(db) : opened;
    sqlite3_busy_timeout(db, Busy_Timeout_Ms);
    // Reading the schema once up front; the engine's own look-ups then cost nothing. Its names
    // ignore the case of ASCII letters only, so a miss is confirmed over the whole lists.
    QStringList tables;
    if (const int rc = Read_Names(db, "SELECT name FROM sqlite_master WHERE type = 'table'", QString(), tables))
        return rc;
    // Stops at the first thing missing and still returns SQLITE_OK: a gap in the layout is a
    // finding, told by the names filled in, and not an engine error.
    for (const Table_Columns& table : layout) {
        const QByteArray name = table.Name.toUtf8();
        const bool known = sqlite3_table_column_metadata(db, "main", name.constData(), nullptr, nullptr, nullptr,
                                                         nullptr, nullptr, nullptr)
                           == SQLITE_OK;
        // When the engine's look-up missed but the list has the table in other letter case, the
        // columns must be asked for under the stored spelling, as the engine would miss the
        // requested one again.
        const QString* stored = known ? &table.Name : Find_Name(tables, table.Name);
        if (!stored) {
            missing_table = table.Name;
            return SQLITE_OK;
        }
        QStringList columns;
        bool columns_read = false;
        for (const QString& column : table.Columns) {
            if (known && sqlite3_table_column_metadata(db, "main", name.constData(), column.toUtf8().constData(),
                                                       nullptr, nullptr, nullptr, nullptr, nullptr)
                             == SQLITE_OK)
                continue;
            // The column list is read at the first miss and reused for the table's other columns.
            if (!columns_read) {
                if (const int rc = Read_Names(db, "SELECT name FROM pragma_table_info(?)", *stored, columns))
                    return rc;
                columns_read = true;
            }
            if (!Find_Name(columns, column)) {
                missing_table = table.Name;
                missing_column = column;
                return SQLITE_OK;
            }
        }
    }
    return SQLITE_OK;
}

}

Schema_Read Find_Missing(const QString& path, bool read_only, const QList<Table_Columns>& layout,
                         QString& missing_table, QString& missing_column)
{
    // Cleared first so that Read with both names empty means a complete layout; a missing table
    // leaves missing_column empty.
    missing_table.clear();
    missing_column.clear();
    const Schema_Read result = Schema_Result(Read_Schema(path, read_only, layout, missing_table, missing_column));
    if (result != Schema_Read::Read) {
        missing_table.clear();
        missing_column.clear();
    }
    return result;
}

}
