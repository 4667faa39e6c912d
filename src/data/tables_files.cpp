/*
 * The reading functions each open a private connection for the length of one call, and on failure
 * return an empty result, or false, so a caller that needs the cause must pass an error string
 * where one is taken. clsBase_Writer instead keeps one connection and one transaction from Open to
 * Commit: Insert and Create_Dish_Table work only between the two, and a writer destroyed before
 * Commit takes everything back. After Commit, successful or not, Open must be called again before
 * more is written.
 */
#include "data/tables.h"
#include "data/tables_parts.h"

#include <QFileInfo>
#include <QSqlRecord>

#include <map>
#include <memory>

// The files of a set read and written directly, without the program's connections: for the
// tool that makes bases, the copy of bases and the tests.

QStringList Table_Names(const QString& file_path, QString* error)
{
    QStringList names;
    // SQLite makes a new empty base when asked to open a path that is not there, so the file is
    // looked for first.
    if (!QFileInfo(file_path).isFile()) {
        Set_Error(error, QStringLiteral("%1: no such file").arg(file_path));
        return names;
    }
    clsFile_Connection connection(file_path);
    if (!connection.Is_Open()) {
        Set_Error(error, connection.Error());
        return names;
    }
    // Declared after the connection and so destroyed before it, as the connection requires on
    // every return path.
    QSqlQuery query(connection.Db());
    // The names left out are the engine's own tables, such as the sqlite_sequence that
    // AUTOINCREMENT brings.
    if (!Exec(query,
              QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                             "AND name NOT LIKE 'sqlite_%' ORDER BY rowid"),
              error))
        return names;
    while (query.next())
        names << query.value(0).toString();
    return names;
}

QStringList Table_Columns(const QString& file_path, const QString& table_name, QString* error)
{
    QStringList columns;
    if (!QFileInfo(file_path).isFile()) {
        Set_Error(error, QStringLiteral("%1: no such file").arg(file_path));
        return columns;
    }
    clsFile_Connection connection(file_path);
    if (!connection.Is_Open()) {
        Set_Error(error, connection.Error());
        return columns;
    }
    QSqlQuery query(connection.Db());
    if (!query.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"))) {
        Set_Error(error, query.lastError().text());
        return columns;
    }
    query.addBindValue(table_name);
    if (!query.exec()) {
        Set_Error(error, query.lastError().text());
        return columns;
    }
    while (query.next())
        columns << query.value(0).toString();
    return columns;
}

// True only for the sole primary key of the table, declared INTEGER and AUTOINCREMENT; a failure
// of any step also answers false.
bool Is_Auto_Key(const QString& file_path, const QString& table_name, const QString& column)
{
    if (!QFileInfo(file_path).isFile())
        return false;
    clsFile_Connection connection(file_path);
    if (!connection.Is_Open())
        return false;
    QSqlQuery query(connection.Db());
    query.prepare(QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?)"));
    query.addBindValue(table_name);
    if (!query.exec())
        return false;
    int keys = 0;
    bool is_key = false;
    while (query.next()) {
        if (query.value(2).toInt() == 0)
            continue;
        ++keys;
        // Each key column overwrites the answer, which therefore counts only when there is one: a
        // key of two columns leaves keys at 2 and is refused below.
        is_key = query.value(0).toString() == column
              && query.value(1).toString().compare(QStringLiteral("INTEGER"), Qt::CaseInsensitive) == 0;
    }
    if (keys != 1 || !is_key)
        return false;
    query.prepare(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"));
    query.addBindValue(table_name);
    if (!query.exec() || !query.next())
        return false;
    return query.value(0).toString().contains(QStringLiteral("AUTOINCREMENT"), Qt::CaseInsensitive);
}

QList<QVariantMap> Read_Table(const QString& file_path, const QString& table_name, QString* error)
{
    QList<QVariantMap> rows;
    if (!QFileInfo(file_path).isFile()) {
        Set_Error(error, QStringLiteral("%1: no such file").arg(file_path));
        return rows;
    }
    clsFile_Connection connection(file_path);
    if (!connection.Is_Open()) {
        Set_Error(error, connection.Error());
        return rows;
    }
    QSqlQuery query(connection.Db());
    // Rows are read once from first to last, so the query need not keep those already passed.
    query.setForwardOnly(true);
    if (!Exec(query, QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(Quote_Ident(table_name)), error))
        return rows;
    while (query.next()) {
        const QSqlRecord record = query.record();
        // The map sorts by column name; the table's own column order has to be taken from
        // Table_Columns.
        QVariantMap row;
        for (int i = 0; i < record.count(); ++i) {
            const QVariant value = record.value(i);
            // A NULL comes from the driver as a null that may carry a type; an invalid QVariant is
            // stored instead, so that NULLs of all columns look alike.
            row.insert(record.fieldName(i), value.isNull() ? QVariant() : value);
        }
        rows << row;
    }
    return rows;
}

struct clsBase_Writer::clsState
{
    explicit clsState(const QString& file_path) : Connection(file_path) {}
    clsFile_Connection Connection;
    // Prepared INSERT statements by table and column list. Declared after Connection, so they are
    // destroyed before it.
    std::map<QString, std::unique_ptr<QSqlQuery>> Inserts;
    bool In_Transaction = false;
};

clsBase_Writer::clsBase_Writer() = default;

clsBase_Writer::~clsBase_Writer()
{
    if (!m_State)
        return;
    m_State->Inserts.clear();
    if (m_State->In_Transaction)
        m_State->Connection.Db().rollback();
}

bool clsBase_Writer::Open(const QString& file_path)
{
    // Opening again drops the earlier connection, and with it whatever was not committed there.
    m_State.reset();
    if (!QFileInfo(file_path).isFile()) {
        m_Error = QStringLiteral("%1: no such file").arg(file_path);
        return false;
    }
    m_State = std::make_unique<clsState>(file_path);
    if (!m_State->Connection.Is_Open()) {
        m_Error = QStringLiteral("%1: %2").arg(file_path, m_State->Connection.Error());
        m_State.reset();
        return false;
    }
    QSqlDatabase db = m_State->Connection.Db();
    if (!db.transaction()) {
        m_Error = QStringLiteral("%1: %2").arg(file_path, db.lastError().text());
        m_State.reset();
        return false;
    }
    m_State->In_Transaction = true;
    return true;
}

// Returns the new row's id, or -1 with the reason in m_Error. A failed row leaves the transaction
// open, and the caller decides whether the other rows are committed.
qint64 clsBase_Writer::Insert(const QString& table_name, const QStringList& columns, const QVariantList& values)
{
    if (!m_State || !m_State->In_Transaction) {
        m_Error = QStringLiteral("the writer is not open");
        return -1;
    }
    if (columns.size() != values.size() || columns.isEmpty()) {
        m_Error = QStringLiteral("%1: %2 columns but %3 values")
                      .arg(table_name, QString::number(columns.size()), QString::number(values.size()));
        return -1;
    }
    // The zero character keeps the parts apart: columns "A", "B" and a single column "AB" give
    // different keys.
    const QString key = table_name + QChar(0) + columns.join(QChar(0));
    auto found = m_State->Inserts.find(key);
    if (found == m_State->Inserts.end()) {
        QStringList quoted;
        for (const QString& column : columns)
            quoted << Quote_Ident(column);
        QStringList marks(columns.size(), QStringLiteral("?"));
        auto query = std::make_unique<QSqlQuery>(m_State->Connection.Db());
        if (!query->prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(Quote_Ident(table_name), quoted.join(u", "), marks.join(u", ")))) {
            m_Error = QStringLiteral("%1: %2").arg(table_name, query->lastError().text());
            return -1;
        }
        found = m_State->Inserts.emplace(key, std::move(query)).first;
    }
    QSqlQuery& query = *found->second;
    // The sizes were found equal above, so every place of the reused statement gets this row's
    // value and none is left from the row before.
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values[i]);
    if (!query.exec()) {
        m_Error = QStringLiteral("%1: %2").arg(table_name, query.lastError().text());
        return -1;
    }
    return query.lastInsertId().toLongLong();
}

// The table is made inside the open transaction, so it appears together with its rows or not at
// all. The first failing statement ends the work.
bool clsBase_Writer::Create_Dish_Table(const QString& table_name, bool indexed)
{
    if (!m_State || !m_State->In_Transaction) {
        m_Error = QStringLiteral("the writer is not open");
        return false;
    }
    QSqlQuery query(m_State->Connection.Db());
    for (const QString& sql : Dish_Table_Sql(table_name, indexed)) {
        if (!query.exec(sql)) {
            m_Error = QStringLiteral("%1: %2").arg(table_name, query.lastError().text());
            return false;
        }
    }
    return true;
}

bool clsBase_Writer::Commit()
{
    if (!m_State || !m_State->In_Transaction) {
        m_Error = QStringLiteral("the writer is not open");
        return false;
    }
    // The prepared statements are released first, so that none is still active on the connection
    // when it commits.
    m_State->Inserts.clear();
    QSqlDatabase db = m_State->Connection.Db();
    if (!db.commit()) {
        m_Error = db.lastError().text();
        db.rollback();
        m_State->In_Transaction = false;
        return false;
    }
    m_State->In_Transaction = false;
    return true;
}

