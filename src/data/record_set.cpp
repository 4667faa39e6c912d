/*
 * Holds the rows of a source in memory and moves a cursor over them. The constructor reads the
 * whole result, or the first window of a walked table, into m_Cells, with the bytes of texts and
 * blobs in m_Bytes and, for an editable set, the rowids in m_Rowids in the same order. Moves and
 * searches first drop an open edit, then set m_Position and m_On_Deleted. Value goes through
 * Current_Row to Row_Cells, which reads another window when the row lies outside the present one.
 * m_Row_Count covers only the rows known so far, so code that needs the true end calls Load_Keys
 * or Has_Row before using it.
 */
#include "data/record_set.h"

#include "data/sqlite_engine.h"
#include "data/tables.h"

#include "model/error.h"
#include "model/value_reader.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QSet>
#include <QStringList>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>


using Engine::clsRecord_Cursor;

namespace {

// Adds one value as a type byte, a four-byte length and the bytes. The length keeps neighbours
// apart: the texts "ab", "c" and "a", "bc" would otherwise give the same key.
void Append_Key(QByteArray& key, int type, const void* data, std::size_t size)
{
    key.append(char(type));
    const auto length = std::uint32_t(size);
    key.append(reinterpret_cast<const char*>(&length), sizeof length);
    key.append(static_cast<const char*>(data), qsizetype(size));
}

// The values of one result row as bytes, for telling rows with equal values apart from others.
QByteArray Statement_Row_Key(const Engine::clsRecord_Cursor& stmt, int first, int count)
{
    QByteArray key;
    for (int c = first; c < first + count; ++c) {
        const int type = int(stmt.Type_Of(c));
        switch (type) {
        case SQLITE_INTEGER: {
            // Numbers go in as their raw eight bytes, and the type byte tells them apart, so the
            // integer 1 and the real 1.0 give different keys.
            const std::int64_t v = stmt.Whole(c);
            Append_Key(key, type, &v, sizeof v);
            break;
        }
        case SQLITE_FLOAT: {
            const double v = stmt.Number(c);
            Append_Key(key, type, &v, sizeof v);
            break;
        }
        case SQLITE_TEXT: {
            const char* p = stmt.Bytes(c);
            Append_Key(key, type, p, std::size_t(stmt.Length(c)));
            break;
        }
        case SQLITE_BLOB: {
            const char* p = stmt.Bytes(c);
            Append_Key(key, type, p, std::size_t(stmt.Length(c)));
            break;
        }
        default: Append_Key(key, SQLITE_NULL, nullptr, 0);
        }
    }
    return key;
}

}

// Only the select list has $T replaced; the caller writes the quoted table name into rest itself.
// With T as the quoted name, the opening statement becomes SELECT *, T.rowid FROM T ORDER BY
// T.rowid LIMIT 64.
QString clsRecord_Set::Walk_Sql(const char* select_list, const QString& rest) const
{
    const QString table = Quote_Ident(m_Plan.Table);
    QString sql = QStringLiteral("SELECT ") + QLatin1String(select_list);
    sql.replace(QLatin1String("$T"), table);
    return sql + QStringLiteral(" FROM ") + table + u' ' + rest;
}

clsRecord_Set::clsRecord_Set(const Engine::Record_Session& session, const QString& source, const QVariantList& params)
    : m_Session(session), m_Plan(Engine::Plan_Source(source)), m_Params(params)
{
    std::unique_ptr<clsRecord_Cursor> stmt;
    if (m_Plan.Editable) {
        try {
            // A whole table is read as far as its first window only.
            stmt = std::make_unique<clsRecord_Cursor>(
                session, m_Plan.Whole_Table ? Walk_Sql("*, $T.rowid", QStringLiteral("ORDER BY %1.rowid LIMIT %2")
                                                                     .arg(Quote_Ident(m_Plan.Table), QString::number(Window_Size)))
                                       : m_Plan.Sql);
            // Set only once the cursor has been made, so a source refused by the engine stays
            // unwalked and falls to the plain statement below.
            m_Walked = m_Plan.Whole_Table;
        } catch (const clsError&) {
            // A view or a table without rowid: its rows are read as they are.
            m_Plan.Editable = false;
        }
    }
    // Sources that were never editable and those just refused both come here. m_Plan.Sql is
    // replaced too, because Find_First builds its search on it.
    if (!stmt) {
        m_Plan.Table.clear();
        m_Plan.Sql = m_Plan.Plain_Sql;
        stmt = std::make_unique<clsRecord_Cursor>(session, m_Plan.Sql);
    }
    stmt->Bind(params);
    // The columns are told after the first step: a statement prepared before another program
    // changed the table's columns is compiled again there.
    bool row_read = stmt->Step();

    const clsRecord_Cursor& h = *stmt;
    // The rowid of an editable set is its last column.
    const int count = h.Column_Count() - (m_Plan.Editable ? 1 : 0);
    m_Fields.resize(std::size_t(count));
    QHash<QString, int> seen;
    for (int c = 0; c < count; ++c) {
        Field& f = m_Fields[std::size_t(c)];
        f.Name = h.Name(c);
        const QString table = h.Table(c);
        const QString column = h.Origin(c);
        // Only a column that comes straight from the edited table gets a Column name; for the
        // others it stays empty, and Set_Value refuses them.
        if (m_Plan.Editable && !table.isEmpty() && !column.isEmpty() &&
            table.compare(m_Plan.Table, Qt::CaseInsensitive) == 0) {
            f.Column = column;
            const QByteArray declared = h.Declared_Type(c);
            f.Kind = Kind_Of(declared.isNull() ? nullptr : declared.constData());
        }
        ++seen[f.Name];
    }
    // Fields of several tables under one name are told apart by their table.
    for (int c = 0; c < count; ++c) {
        Field& f = m_Fields[std::size_t(c)];
        const QString table = h.Table(c);
        const QString column = h.Origin(c);
        // The counts were taken from the names before any renaming, so both of two fields named
        // Id, from A and B, become A.Id and B.Id. An expression has no table and keeps its name.
        if (seen.value(f.Name) > 1 && !table.isEmpty() && !column.isEmpty())
            f.Name = table + u'.' + column;
        // When a name still occurs twice, the first field keeps it in the index.
        if (!m_Field_Index.contains(f.Name))
            m_Field_Index.insert(f.Name, c);
    }

    const std::size_t width = m_Fields.size();
    for (; row_read; row_read = stmt->Step()) {
        // Cells lie row after row in one vector, cell c of row r at r * width + c. The resize may
        // move them, so the row pointer is taken only afterwards.
        m_Cells.resize((m_Row_Count + 1) * width);
        if (m_Plan.Editable)
            m_Rowids.push_back(h.Whole(count));
        Cell* row = m_Cells.data() + m_Row_Count * width;
        for (std::size_t c = 0; c < width; ++c)
            Read_Cell(h, int(c), row[c]);
        ++m_Row_Count;
    }
    if (m_Walked) {
        m_Next_Window = Window_Size;
        // Fewer rows than asked for means that the table has ended: 10 rows are the whole set,
        // while 64 leave open whether more follow.
        m_Keys_Complete = m_Row_Count < Window_Size;
        m_Window_Rows = m_Row_Count;
        m_Window_Gone.assign(m_Row_Count, false);
    }
    m_Position = m_Row_Count ? 0 : -1;
}

// The row must be below m_Row_Count. In a walked set the cells start at m_Window_First: with a
// window from row 64, row 70 begins at 6 * width. The pointer holds only until m_Cells is next
// changed.
clsRecord_Set::Cell* clsRecord_Set::Row_Cells(std::size_t row)
{
    if (!m_Walked)
        return m_Cells.data() + row * m_Fields.size();
    if (row < m_Window_First || row >= m_Window_First + m_Window_Rows)
        Read_Window(row);
    return m_Cells.data() + (row - m_Window_First) * m_Fields.size();
}

int clsRecord_Set::Record_Count()
{
    Load_Keys();
    return int(m_Row_Count);
}

// Texts and blobs are appended to m_Bytes and the cell keeps their offset, not a pointer, because
// the string may move as it grows. Appending leaves the offsets of the other cells right.
void clsRecord_Set::Read_Cell(const clsRecord_Cursor& stmt, int column, Cell& cell)
{
    switch (int(stmt.Type_Of(column))) {
    case SQLITE_INTEGER:
        cell.Integer = stmt.Whole(column);
        cell.Type = Cell_Type::Integer;
        break;
    case SQLITE_FLOAT:
        cell.Real = stmt.Number(column);
        cell.Type = Cell_Type::Real;
        break;
    case SQLITE_TEXT: {
        const auto* p = stmt.Bytes(column);
        cell.Length = std::uint32_t(stmt.Length(column));
        cell.Offset = m_Bytes.size();
        m_Bytes.append(p, cell.Length);
        cell.Type = Cell_Type::Text;
        break;
    }
    case SQLITE_BLOB: {
        const auto* p = stmt.Bytes(column);
        cell.Length = std::uint32_t(stmt.Length(column));
        cell.Offset = m_Bytes.size();
        m_Bytes.append(p, cell.Length);
        cell.Type = Cell_Type::Blob;
        break;
    }
    // The number, offset and length keep whatever they held, so a reader must look at Type first.
    default: cell.Type = Cell_Type::Null;
    }
}

// Texts and blobs are copied out of m_Bytes, so the returned value outlasts later reads; a null
// cell gives an invalid variant.
QVariant clsRecord_Set::Cell_Value(const Cell& cell) const
{
    switch (cell.Type) {
    case Cell_Type::Integer: return QVariant(qlonglong(cell.Integer));
    case Cell_Type::Real: return QVariant(cell.Real);
    case Cell_Type::Text: return QVariant(QString::fromUtf8(m_Bytes.data() + cell.Offset, qsizetype(cell.Length)));
    case Cell_Type::Blob: return QVariant(QByteArray(m_Bytes.data() + cell.Offset, qsizetype(cell.Length)));
    case Cell_Type::Null: break;
    }
    return {};
}

namespace {

bool Same_Name(const QString& a, const QString& b)
{
    return a.size() == b.size() && std::memcmp(a.constData(), b.constData(), std::size_t(a.size()) * sizeof(QChar)) == 0;
}

}

// Tries the field after the last one found, then the index by exact name, then all names without
// regard to case. Reading Id, Name, Id, Name in a set of these two fields hits at the first try
// each time, as the guess wraps round to 0.
int clsRecord_Set::Field_Index(const QString& name) const
{
    const int count = int(m_Fields.size());
    // Callers mostly read the fields of a row in their order.
    const int next = m_Last_Field + 1 < count ? m_Last_Field + 1 : 0;
    if (next < count && Same_Name(m_Fields[std::size_t(next)].Name, name))
        return m_Last_Field = next;
    const auto it = m_Field_Index.constFind(name);
    if (it != m_Field_Index.constEnd())
        return m_Last_Field = it.value();
    for (int c = 0; c < count; ++c)
        if (m_Fields[std::size_t(c)].Name.compare(name, Qt::CaseInsensitive) == 0)
            return m_Last_Field = c;
    Engine::Raise(Engine::Item_Not_Found, QStringLiteral("В наборе записей нет поля \"%1\".").arg(name));
}

void clsRecord_Set::Require_Current() const
{
    // Tested before the range: after a deletion m_Position points at the row that followed, which
    // would pass as current.
    if (m_On_Deleted)
        Engine::Raise(Engine::Record_Deleted);
    if (m_Position < 0 || std::size_t(m_Position) >= m_Row_Count)
        Engine::Raise(Engine::No_Current_Record);
}

const clsRecord_Set::Cell* clsRecord_Set::Current_Row()
{
    Require_Current();
    // Row_Cells comes before the test of m_Window_Gone, since it brings in the window that the
    // index below counts from.
    const Cell* cells = Row_Cells(std::size_t(m_Position));
    if (m_Walked && m_Window_Gone[std::size_t(m_Position) - m_Window_First])
        Engine::Raise(Engine::Record_Deleted);
    return cells;
}

int clsRecord_Set::Absolute_Position() const
{
    if (m_On_Deleted || m_Position < 0 || std::size_t(m_Position) >= m_Row_Count)
        return -1;
    return m_Position;
}

// Forgets the values set since Edit or AddNew without writing them.
void clsRecord_Set::Leave_Edit()
{
    m_Mode = Edit_Mode::None;
    m_Buffer.clear();
    m_Changed.clear();
}

void clsRecord_Set::Set_Absolute_Position(int position)
{
    // Done before the position is checked, so even a refused position drops the open edit.
    Leave_Edit();
    if (!Has_Row(position))
        Engine::Raise(Engine::Invalid_Argument);
    m_Position = position;
    m_On_Deleted = false;
}

void clsRecord_Set::Move_First()
{
    Leave_Edit();
    if (m_Row_Count == 0)
        Engine::Raise(Engine::No_Current_Record);
    m_Position = 0;
    m_On_Deleted = false;
}

void clsRecord_Set::Move_Last()
{
    Leave_Edit();
    // The count is not the table's end until the rowids are all learnt, so this comes before both
    // the empty test and the new position.
    Load_Keys();
    if (m_Row_Count == 0)
        Engine::Raise(Engine::No_Current_Record);
    m_Position = int(m_Row_Count) - 1;
    m_On_Deleted = false;
}

void clsRecord_Set::Move_Next()
{
    Leave_Edit();
    if (m_On_Deleted) {
        // The row after the deleted one already sits at its place.
        m_On_Deleted = false;
        return;
    }
    if (m_Row_Count == 0 || std::size_t(m_Position) >= m_Row_Count)
        Engine::Raise(Engine::No_Current_Record);
    // From the last row this steps to m_Row_Count, past the end, and a further call raises: with
    // three rows the positions run 0, 1, 2, 3.
    ++m_Position;
    // Past the rows known: either the next ones or the end.
    Has_Row(m_Position);
}

void clsRecord_Set::Move_Previous()
{
    Leave_Edit();
    if (m_On_Deleted) {
        m_On_Deleted = false;
        // Of rows A, B, C with B deleted, position 1 now holds C, so one step back gives 0, which
        // is A.
        --m_Position;
        return;
    }
    if (m_Row_Count == 0 || m_Position < 0)
        Engine::Raise(Engine::No_Current_Record);
    --m_Position;
}

void clsRecord_Set::Move(int rows)
{
    Leave_Edit();
    long long target;
    if (m_On_Deleted) {
        if (rows == 0)
            Engine::Raise(Engine::Record_Deleted);
        // The following row already sits at m_Position, so a step forward counts one less: after
        // deleting row 1, Move(1) gives 1 and Move(-1) gives 0.
        target = rows > 0 ? m_Position + rows - 1LL : m_Position + rows;
        m_On_Deleted = false;
    } else {
        Require_Current();
        target = m_Position + (long long)rows;
    }
    // A target before the start becomes -1 and one past the end becomes m_Row_Count. The count is
    // read after Has_Row, which may have raised it.
    if (target < 0)
        target = -1;
    else if (!Has_Row(target))
        target = (long long)m_Row_Count;
    m_Position = int(target);
}

// Runs the source again with the criterion around it, collects the matching rows, and takes the
// first of them in the set's own order. The search begins at the first row wherever the cursor
// stands.
void clsRecord_Set::Find_First(const QString& criterion, const QVariantList& params)
{
    Leave_Edit();
    if (m_Walked) {
        Find_In_Table(criterion, params);
        return;
    }
    clsRecord_Cursor stmt(m_Session, QStringLiteral("SELECT * FROM (") + m_Plan.Sql + QStringLiteral(") WHERE (") +
                                criterion + u')');
    // The source's placeholders stand in the inner SELECT, before those of the criterion, so its
    // values go first.
    stmt.Bind(m_Params + params);
    const clsRecord_Cursor& h = stmt;
    const std::size_t width = m_Fields.size();
    int found = -1;
    if (m_Plan.Editable) {
        QSet<std::int64_t> rowids;
        // The rowid is the last column, past any another program added since the set was opened.
        while (stmt.Step())
            rowids.insert(h.Whole(h.Column_Count() - 1));
        for (std::size_t r = 0; r < m_Row_Count && found < 0; ++r)
            if (rowids.contains(m_Rowids[r]))
                found = int(r);
    } else {
        // Without rowids a row is known by its values alone; of several equal rows the first is
        // taken.
        QSet<QByteArray> keys;
        while (stmt.Step())
            keys.insert(Statement_Row_Key(h, 0, int(width)));
        for (std::size_t r = 0; r < m_Row_Count && found < 0 && !keys.isEmpty(); ++r) {
            QByteArray key;
            for (std::size_t c = 0; c < width; ++c) {
                const Cell& cell = m_Cells[r * width + c];
                // These keys must match Statement_Row_Key byte for byte. The SQLITE_ numbers are
                // used because Cell_Type counts differently: its Null is 0, while SQLITE_NULL is
                // 5.
                switch (cell.Type) {
                case Cell_Type::Integer: Append_Key(key, SQLITE_INTEGER, &cell.Integer, sizeof cell.Integer); break;
                case Cell_Type::Real: Append_Key(key, SQLITE_FLOAT, &cell.Real, sizeof cell.Real); break;
                case Cell_Type::Text:
                    Append_Key(key, SQLITE_TEXT, m_Bytes.data() + cell.Offset, cell.Length);
                    break;
                case Cell_Type::Blob:
                    Append_Key(key, SQLITE_BLOB, m_Bytes.data() + cell.Offset, cell.Length);
                    break;
                case Cell_Type::Null: Append_Key(key, SQLITE_NULL, nullptr, 0); break;
                }
            }
            if (keys.contains(key))
                found = int(r);
        }
    }
    m_On_Deleted = false;
    m_No_Match = found < 0;
    // A failed search leaves no current record: the cursor goes past the rows and Require_Current
    // raises until it is moved.
    m_Position = found < 0 ? int(m_Row_Count) : found;
}


QStringList clsRecord_Set::Texts(const QString& field_name)
{
    const int f = Field_Index(field_name);
    const auto text_of = [this](const Cell& cell) {
        return cell.Type == Cell_Type::Null ? QString() : Cell_Value(cell).toString();
    };
    QStringList texts;
    if (!m_Walked) {
        texts.reserve(qsizetype(m_Row_Count));
        for (std::size_t r = 0; r < m_Row_Count; ++r)
            texts << text_of(m_Cells[r * m_Fields.size() + std::size_t(f)]);
        return texts;
    }
    Load_Keys();
    // The column alone, in table order: in step with the rowids the set knows, a row another
    // program deleted meanwhile giving an empty text.
    const QString table = Quote_Ident(m_Plan.Table);
    clsRecord_Cursor stmt(m_Session, QStringLiteral("SELECT %1, %2.rowid FROM %2 ORDER BY %2.rowid")
                                .arg(Quote_Ident(m_Fields[std::size_t(f)].Column), table));
    texts.reserve(qsizetype(m_Row_Count));
    // Takes the rows from the first one that differs from the rowid expected. If the set knows 1,
    // 2, 3 and the table now holds 1, 3, then 1 is taken directly, 3 goes in here, and the last
    // loop gives an empty text for 2 and finds 3. A row the set does not know is put here and
    // never asked for.
    QHash<std::int64_t, QString> off_step;
    const clsRecord_Cursor& h = stmt;
    std::size_t next = 0;
    while (stmt.Step()) {
        const std::int64_t rowid = h.Whole(1);
        QString text;
        switch (int(h.Type_Of(0))) {
        case SQLITE_NULL: break;
        // Numbers become text through QVariant, as Cell_Value(...).toString() does, so walked and
        // unwalked sets give the same texts.
        case SQLITE_INTEGER: text = QVariant(qlonglong(h.Whole(0))).toString(); break;
        case SQLITE_FLOAT: text = QVariant(h.Number(0)).toString(); break;
        default:
            text = QString::fromUtf8(h.Bytes(0), h.Length(0));
        }
        if (next < m_Row_Count && m_Rowids[next] == rowid && off_step.isEmpty()) {
            texts << text;
            ++next;
        } else {
            off_step.insert(rowid, text);
        }
    }
    for (; next < m_Row_Count; ++next)
        texts << off_step.value(m_Rowids[next]);
    return texts;
}

QVariant clsRecord_Set::Value(const QString& field_name)
{
    const int f = Field_Index(field_name);
    // The usual case of plain reading. Without a current record the call falls to the last line,
    // where Current_Row raises the fitting error.
    if (m_Mode == Edit_Mode::None && !m_On_Deleted && m_Position >= 0 && std::size_t(m_Position) < m_Row_Count)
        return Cell_Value(Current_Row()[f]);
    // A new record needs no current row, so this works in an empty set; a field not set yet reads
    // as null.
    if (m_Mode == Edit_Mode::Add)
        return m_Changed[std::size_t(f)] ? m_Buffer[std::size_t(f)] : QVariant();
    if (m_Mode == Edit_Mode::Edit && m_Changed[std::size_t(f)])
        return m_Buffer[std::size_t(f)];
    return Cell_Value(Current_Row()[f]);
}
