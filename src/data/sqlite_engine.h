#pragma once

// The adapter to the SQLite engine used by the connection layer: error numbers and texts,
// prepared statements, value binding, the program's SQL dialect and the set-up every
// connection gets.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

struct sqlite3;
struct sqlite3_stmt;

namespace Engine {

// Numbers of the errors the engine raises itself; their descriptions are in Russian.
constexpr long Invalid_Argument = 3001;
constexpr long Update_Without_Edit = 3020;
constexpr long No_Current_Record = 3021;
constexpr long Read_Only = 3027;
constexpr long Too_Few_Parameters = 3061;
constexpr long Text_After_Statement = 3142;
constexpr long Field_Not_Updatable = 3164;
constexpr long Record_Deleted = 3167;
constexpr long Invalid_Field_Type = 3259;
constexpr long Item_Not_Found = 3265;
// A value that the field's type cannot take (a text that is no number in a number field).
constexpr long Data_Type_Conversion = 3421;

// How long every connection waits for a lock held by another program or copy before it
// reports the base as busy, in milliseconds.
constexpr int Busy_Timeout_Ms = 3000;

[[noreturn]] void Raise(long number);
[[noreturn]] void Raise(long number, const QString& description);
// The last error of the connection, numbered from its SQLite result code, described in
// Russian with the engine's own text after it.
[[noreturn]] void Raise_Sqlite(sqlite3* db, int result_code);
// A flag (bool) is bound and stored as the whole number 0 or 1.
bool Is_Whole_Or_Flag(const QVariant& value);

// The Russian description of an SQLite result code (primary or extended) with the engine's
// text in brackets after it.
QString Sqlite_Description(int result_code, const QString& engine_text);

// Whether the program must not write to a database file: the operating system refuses to write
// the file or its folder (a read-only share), or the owner's write permission is cleared on
// either, so that a file marked read-only is left alone even by a user whom the operating
// system lets write anyway.
bool Write_Refused(const QString& file_path);

// A name as it is written in SQL text without its double quotes, backquotes or brackets;
// a name given as a record set's source is taken so (quoting is Quote_Ident of data/tables.h).
QString Unquote_Name(const QString& name);

// A table and the columns it must have.
struct Table_Columns
{
    QString Name;
    QStringList Columns;
};

// How far a file's schema could be read.
enum class Schema_Read {
    Read,
    // Another connection kept the file locked past the busy timeout.
    Busy,
    // A hot journal left by an interrupted write cannot be rolled back: the file is read-only.
    Not_Recovered,
    // No database, or a damaged one.
    Unreadable,
};

// Finds the first table of the layout the database file lacks, or the first column its table
// lacks (names compared without regard to case), over a connection of its own that reads only
// the schema. Unless read_only, the connection may write, so that a file left with a hot
// journal by an interrupted write is rolled back to its last stored state, as any later
// connection would; read_only opens it as it is.
Schema_Read Find_Missing(const QString& path, bool read_only, const QList<Table_Columns>& layout,
                         QString& missing_table, QString& missing_column);

// Installs the program's LIKE ("*" and "?" as wildcards, case-insensitive) on the connection;
// the engine's result code.
int Install_Like(sqlite3* db);

// Switches the double-quoted-string fallback off, installs the program's LIKE and sets the
// busy timeout.
void Prepare_Connection(sqlite3* db);

// The connections whose statements are kept once prepared, so that a query run again and again
// (a product looked up line after line, the same stretch of a table read) is compiled once.
// Each text keeps one statement, the most recently used few of them per connection; it is lent
// to one clsStatement at a time (another of the same text meanwhile is prepared for itself) and
// is reset and unbound when that one ends, so that a kept statement holds no lock and points at
// no value. Forget_Statements finalizes them all; it must come before the connection is closed.
void Keep_Statements(sqlite3* db);
void Forget_Statements(sqlite3* db);

// One prepared statement; finalized on destruction, or given back when its connection keeps
// its statements.
class clsStatement
{
public:
    clsStatement(sqlite3* db, const QString& sql);
    ~clsStatement();
    clsStatement(const clsStatement&) = delete;
    clsStatement& operator=(const clsStatement&) = delete;

    sqlite3_stmt* Handle() const { return m_Stmt; }
    // Binds the values to the placeholders from the first; their number must match.
    void Bind(const QVariantList& values, int first = 1);
    void Bind_Value(int index, const QVariant& value);
    // Steps once; true while a row is available.
    bool Step();
    // Steps to the end of a statement that returns no rows.
    void Run();
    int Parameter_Count() const;

private:
    sqlite3* m_Db;
    sqlite3_stmt* m_Stmt = nullptr;
    // Lent by the connection's kept statements.
    bool m_Kept = false;
};

// What a record-set source turns into.
struct Source_Plan
{
    // The text to run; when Editable, its last result column is the source table's rowid, so
    // that the columns asked for keep their positions (ORDER BY 2).
    QString Sql;
    // The text as given (a table name is made a SELECT), without the rowid.
    QString Plain_Sql;
    bool Editable = false;
    // The source is a whole table: a table name, or "SELECT * FROM" a table and nothing more.
    bool Whole_Table = false;
    // The unquoted name of the table the rows belong to.
    QString Table;
};

// A table name or a SELECT; rows of a table or of a single-table SELECT without DISTINCT,
// grouping, aggregates or compound parts can be edited through the rowid.
Source_Plan Plan_Source(const QString& source);

}
