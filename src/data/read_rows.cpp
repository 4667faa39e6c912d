/*
 * Reads query rows straight from an engine and gives SQLite and PostgreSQL values the same Qt
 * types. A clsRead begins a read transaction, or joins one already open, and passes each query to
 * the engine, which hands the rows to a callback as clsSelect_Row. That row wraps either a SQLite
 * statement or a server result, and its methods choose the branch by whether the statement pointer
 * is set. Rows and Read_Rows are built on the same path and copy the values out.
 */
#include "data/read_rows.h"

#include "data/engine.h"

#include <QStringList>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdlib>

namespace {

QVariant Column_Value(sqlite3_stmt* s, int c)
{
    switch (sqlite3_column_type(s, c)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(s, c)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(s, c));
    case SQLITE_NULL: return QVariant();
    // Texts and blobs both end here and are read as UTF-8. The byte count is passed, so a zero
    // byte inside does not cut the value short.
    default:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c)),
                                          sqlite3_column_bytes(s, c)));
    }
}

}

// Numbers come from the server as text; its type tells a whole number from a real one.
namespace {

// Type numbers of PostgreSQL's built-in types, as PQftype reports them. A type not listed here is
// read as text.
constexpr unsigned Bool_Oid = 16, Int8_Oid = 20, Int2_Oid = 21, Int4_Oid = 23, Oid_Oid = 26;
constexpr unsigned Float4_Oid = 700, Float8_Oid = 701, Numeric_Oid = 1700;

}

int clsSelect_Row::Column_Count() const
{
    return m_Stmt ? sqlite3_column_count(m_Stmt) : PQnfields(m_Result);
}

bool clsSelect_Row::Is_Null(int column) const
{
    return m_Stmt ? sqlite3_column_type(m_Stmt, column) == SQLITE_NULL : PQgetisnull(m_Result, m_Row, column) == 1;
}

QString clsSelect_Row::Text(int column) const
{
    if (m_Stmt)
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_Stmt, column)),
                                 sqlite3_column_bytes(m_Stmt, column));
    // The server writes a boolean as t or f; it becomes 1 or 0, matching Value. A null skips this
    // branch, since its empty text would otherwise read as 0.
    if (PQftype(m_Result, column) == Bool_Oid && !Is_Null(column))
        return *PQgetvalue(m_Result, m_Row, column) == 't' ? QStringLiteral("1") : QStringLiteral("0");
    return QString::fromUtf8(PQgetvalue(m_Result, m_Row, column), PQgetlength(m_Result, m_Row, column));
}

double clsSelect_Row::Number(int column) const
{
    if (m_Stmt)
        return sqlite3_column_double(m_Stmt, column);
    // As SQLite reads a text as a number: its leading number, or 0.
    const QVariant value = Value(column);
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        // The longest prefix is tried first: 12abc fails, then 12ab and 12a, and 12 gives 12
        // before 1 is reached.
        for (qsizetype n = text.size(); n > 0; --n) {
            bool ok = false;
            const double number = QStringView(text).left(n).toDouble(&ok);
            if (ok)
                return number;
        }
        return 0;
    }
    return value.toDouble();
}

QVariant clsSelect_Row::Value(int column) const
{
    if (m_Stmt)
        return Column_Value(m_Stmt, column);
    if (Is_Null(column))
        return QVariant();
    const char* text = PQgetvalue(m_Result, m_Row, column);
    switch (PQftype(m_Result, column)) {
    case Bool_Oid: return QVariant(qlonglong(*text == 't' ? 1 : 0));
    case Int2_Oid:
    case Int4_Oid:
    case Int8_Oid:
    case Oid_Oid: return QVariant(qlonglong(std::strtoll(text, nullptr, 10)));
    case Float4_Oid:
    case Float8_Oid:
    case Numeric_Oid: return QVariant(QByteArray(text).toDouble());
    default: return QVariant(Text(column));
    }
}

clsRead::clsRead(int connection)
{
    const std::shared_ptr<Engine::clsEngine> engine = Engine::Connection_Engine(connection);
    // Kept as a weak pointer, so a read does not hold a closed connection's engine alive.
    m_Engine = engine;
    if (!engine->In_Transaction()) {
        engine->Begin_Read();
        // Set only once Begin_Read has succeeded. A read that joined an open transaction leaves it
        // false, and the destructor then leaves that transaction to its owner.
        m_Begun = true;
    }
}

clsRead::~clsRead()
{
    // Nothing was written: ending the read cannot lose anything.
    const std::shared_ptr<Engine::clsEngine> engine = m_Engine.lock();
    // The engine may be gone or the transaction already ended by now, so both are checked. An
    // exception leaving a destructor would end the program, so a failed Commit turns into a
    // Rollback.
    if (m_Begun && engine && engine->In_Transaction()) {
        try {
            engine->Commit();
        } catch (...) {
            engine->Rollback();
        }
    }
}

QList<QVariantList> clsRead::Rows(const QString& query, const QVariantList& params)
{
    QList<QVariantList> rows;
    Each(query, params, [&rows](const clsSelect_Row& row) {
        // The row is valid only during this call, so its values are copied into a list of their
        // own.
        const int columns = row.Column_Count();
        QVariantList values;
        values.reserve(columns);
        for (int c = 0; c < columns; ++c)
            values.append(row.Value(c));
        rows.append(std::move(values));
    });
    return rows;
}

void clsRead::Each(const QString& query, const QVariantList& params, const std::function<void(const clsSelect_Row&)>& take)
{
    Engine::Live(m_Engine).Each(query, params, take);
}

QList<QVariantList> Read_Rows(int connection, const QString& query, const QVariantList& params)
{
    // The transaction, if begun here, ends on return. Two calls may therefore see different states
    // of the base; queries that must agree belong in one clsRead.
    clsRead read(connection);
    return read.Rows(query, params);
}

QString In_Places(qsizetype n)
{
    // An empty list, which only SQLite takes as such.
    if (n == 0)
        return QStringLiteral(" IN (SELECT NULL WHERE 0 = 1)");
    // For n = 3 this gives IN (?,?,?) with a leading space, ready to follow a column name. The
    // caller must bind exactly n values, in the same order.
    return QStringLiteral(" IN (") + QStringList(n, QStringLiteral("?")).join(u',') + u')';
}
