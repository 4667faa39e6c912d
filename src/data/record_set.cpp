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


using Engine::clsStatement;

namespace {

void Append_Key(QByteArray& key, int type, const void* data, std::size_t size)
{
    key.append(char(type));
    const auto length = std::uint32_t(size);
    key.append(reinterpret_cast<const char*>(&length), sizeof length);
    key.append(static_cast<const char*>(data), qsizetype(size));
}

// The values of one result row as bytes, for telling rows with equal values apart from others.
QByteArray Statement_Row_Key(sqlite3_stmt* stmt, int first, int count)
{
    QByteArray key;
    for (int c = first; c < first + count; ++c) {
        const int type = sqlite3_column_type(stmt, c);
        switch (type) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 v = sqlite3_column_int64(stmt, c);
            Append_Key(key, type, &v, sizeof v);
            break;
        }
        case SQLITE_FLOAT: {
            const double v = sqlite3_column_double(stmt, c);
            Append_Key(key, type, &v, sizeof v);
            break;
        }
        case SQLITE_TEXT: {
            const unsigned char* p = sqlite3_column_text(stmt, c);
            Append_Key(key, type, p, std::size_t(sqlite3_column_bytes(stmt, c)));
            break;
        }
        case SQLITE_BLOB: {
            const void* p = sqlite3_column_blob(stmt, c);
            Append_Key(key, type, p, std::size_t(sqlite3_column_bytes(stmt, c)));
            break;
        }
        default: Append_Key(key, SQLITE_NULL, nullptr, 0);
        }
    }
    return key;
}

}

// The kind of a column from its declared type, by the engine's own affinity rules; a column
// of number affinity whose type names a date or a time holds dates.
clsRecord_Set::Field_Kind clsRecord_Set::Kind_Of(const char* declared)
{
    using Kind = Field_Kind;
    const QByteArray type = QByteArray(declared ? declared : "").toUpper();
    if (type.contains("INT"))
        return Kind::Integer;
    if (type.contains("CHAR") || type.contains("CLOB") || type.contains("TEXT"))
        return Kind::Text;
    if (type.isEmpty() || type.contains("BLOB"))
        return Kind::Any;
    if (type.contains("REAL") || type.contains("FLOA") || type.contains("DOUB"))
        return Kind::Real;
    if (type.contains("DATE") || type.contains("TIME"))
        return Kind::Date;
    return Kind::Number;
}

namespace {

bool Is_Number_Type(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double: return true;
    default: return Engine::Is_Whole_Or_Flag(v);
    }
}

bool Is_Text_Type(const QVariant& v)
{
    return v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QChar || v.typeId() == QMetaType::QByteArray;
}

// A date as "dd.mm.yyyy" (the program's short date) or in ISO form, with or without a time.
QVariant Read_Date(const QString& text)
{
    if (const std::optional<QDate> date = Date_Or_None(text))
        return *date;
    if (const std::optional<QDateTime> moment = Moment_Or_None(text))
        return *moment;
    return {};
}

[[noreturn]] void Refuse_Value(const QString& field, const QVariant& value, bool date)
{
    const QString shown = value.toString();
    Engine::Raise(Engine::Data_Type_Conversion,
                  (date ? QStringLiteral("Ошибка преобразования типа данных: поле \"%1\" принимает только даты, "
                                         "а \"%2\" не дата.")
                        : QStringLiteral("Ошибка преобразования типа данных: поле \"%1\" принимает только числа, "
                                         "а \"%2\" не число."))
                      .arg(field, shown));
}

}

QVariant clsRecord_Set::Converted(const Field& field, const QVariant& value)
{
    if (!value.isValid() || value.isNull() || field.Kind == Field_Kind::Any)
        return value;
    const bool text = Is_Text_Type(value);
    // An empty text in a field of numbers or dates stands for no value.
    if (text && field.Kind != Field_Kind::Text && value.toString().trimmed().isEmpty())
        return {};
    switch (field.Kind) {
    case Field_Kind::Any: break;
    case Field_Kind::Text:
        if (Is_Whole_Type(value))
            return QString::number(value.toLongLong());
        if (Is_Number_Type(value) && value.typeId() != QMetaType::Bool) {
            QLocale locale;
            locale.setNumberOptions(QLocale::OmitGroupSeparator);
            return locale.toString(value.toDouble(), 'f', QLocale::FloatingPointShortest);
        }
        if (value.typeId() == QMetaType::QDate)
            return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
        if (value.typeId() == QMetaType::QDateTime)
            return value.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
        return value;
    case Field_Kind::Date:
        if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime)
            return value;
        if (text) {
            const QVariant date = Read_Date(value.toString());
            if (date.isValid())
                return date;
        }
        Refuse_Value(field.Name, value, true);
    case Field_Kind::Integer:
    case Field_Kind::Real:
    case Field_Kind::Number: {
        if (Engine::Is_Whole_Or_Flag(value))
            return field.Kind == Field_Kind::Real ? QVariant(value.toDouble()) : QVariant(value.toLongLong());
        const std::optional<double> read = Number_Or_None(value);
        if (!read)
            Refuse_Value(field.Name, value, false);
        const double number = *read;
        if (field.Kind == Field_Kind::Real)
            return number;
        // Whole numbers are kept whole; a whole-number field rounds half to even.
        constexpr double Limit = 9007199254740992.0;
        const double whole = std::nearbyint(number);
        if (field.Kind == Field_Kind::Integer) {
            if (std::fabs(whole) > Limit)
                Refuse_Value(field.Name, value, false);
            return qlonglong(whole);
        }
        if (whole == number && std::fabs(whole) <= Limit)
            return qlonglong(whole);
        return number;
    }
    }
    return value;
}

namespace {

// Rows a walked table reads at a time when it is opened or starts a walk; a walk that goes on
// reads twice as many each time, up to the most it holds in memory at a time.
constexpr std::size_t Window_Size = 64;
constexpr std::size_t Largest_Window = 1024;

}

QString clsRecord_Set::Walk_Sql(const char* select_list, const QString& rest) const
{
    const QString table = Quote_Ident(m_Plan.Table);
    QString sql = QStringLiteral("SELECT ") + QLatin1String(select_list);
    sql.replace(QLatin1String("$T"), table);
    return sql + QStringLiteral(" FROM ") + table + u' ' + rest;
}

clsRecord_Set::clsRecord_Set(sqlite3* db, const QString& source, const QVariantList& params)
    : m_Db(db), m_Plan(Engine::Plan_Source(source)), m_Params(params)
{
    std::unique_ptr<clsStatement> stmt;
    if (m_Plan.Editable) {
        try {
            // A whole table is read as far as its first window only.
            stmt = std::make_unique<clsStatement>(
                db, m_Plan.Whole_Table ? Walk_Sql("*, $T.rowid", QStringLiteral("ORDER BY %1.rowid LIMIT %2")
                                                                     .arg(Quote_Ident(m_Plan.Table), QString::number(Window_Size)))
                                       : m_Plan.Sql);
            m_Walked = m_Plan.Whole_Table;
        } catch (const clsError&) {
            // A view or a table without rowid: its rows are read as they are.
            m_Plan.Editable = false;
        }
    }
    if (!stmt) {
        m_Plan.Table.clear();
        m_Plan.Sql = m_Plan.Plain_Sql;
        stmt = std::make_unique<clsStatement>(db, m_Plan.Sql);
    }
    stmt->Bind(params);
    // The columns are told after the first step: a statement prepared before another program
    // changed the table's columns is compiled again there.
    bool row_read = stmt->Step();

    sqlite3_stmt* h = stmt->Handle();
    // The rowid of an editable set is its last column.
    const int count = sqlite3_column_count(h) - (m_Plan.Editable ? 1 : 0);
    m_Fields.resize(std::size_t(count));
    QHash<QString, int> seen;
    for (int c = 0; c < count; ++c) {
        Field& f = m_Fields[std::size_t(c)];
        f.Name = QString::fromUtf8(sqlite3_column_name(h, c));
        const char* table = sqlite3_column_table_name(h, c);
        const char* column = sqlite3_column_origin_name(h, c);
        if (m_Plan.Editable && table && column &&
            QString::fromUtf8(table).compare(m_Plan.Table, Qt::CaseInsensitive) == 0) {
            f.Column = QString::fromUtf8(column);
            f.Kind = Kind_Of(sqlite3_column_decltype(h, c));
        }
        ++seen[f.Name];
    }
    // Fields of several tables under one name are told apart by their table.
    for (int c = 0; c < count; ++c) {
        Field& f = m_Fields[std::size_t(c)];
        const char* table = sqlite3_column_table_name(h, c);
        const char* column = sqlite3_column_origin_name(h, c);
        if (seen.value(f.Name) > 1 && table && column)
            f.Name = QString::fromUtf8(table) + u'.' + QString::fromUtf8(column);
        if (!m_Field_Index.contains(f.Name))
            m_Field_Index.insert(f.Name, c);
    }

    const std::size_t width = m_Fields.size();
    for (; row_read; row_read = stmt->Step()) {
        m_Cells.resize((m_Row_Count + 1) * width);
        if (m_Plan.Editable)
            m_Rowids.push_back(sqlite3_column_int64(h, count));
        Cell* row = m_Cells.data() + m_Row_Count * width;
        for (std::size_t c = 0; c < width; ++c)
            Read_Cell(h, int(c), row[c]);
        ++m_Row_Count;
    }
    if (m_Walked) {
        m_Next_Window = Window_Size;
        m_Keys_Complete = m_Row_Count < Window_Size;
        m_Window_Rows = m_Row_Count;
        m_Window_Gone.assign(m_Row_Count, false);
    }
    m_Position = m_Row_Count ? 0 : -1;
}

void clsRecord_Set::Load_Keys()
{
    if (m_Keys_Complete)
        return;
    const bool on_known = m_Position >= 0 && std::size_t(m_Position) < m_Row_Count;
    const std::int64_t current = on_known ? m_Rowids[std::size_t(m_Position)] : 0;
    std::vector<std::int64_t> keys;
    keys.reserve(m_Row_Count * 4);
    clsStatement stmt(m_Db, Walk_Sql("$T.rowid", QStringLiteral("ORDER BY %1.rowid").arg(Quote_Ident(m_Plan.Table))));
    while (stmt.Step())
        keys.push_back(sqlite3_column_int64(stmt.Handle(), 0));
    m_Rowids.swap(keys);
    m_Rowids_Ascending = true;
    m_Row_Count = m_Rowids.size();
    m_Keys_Complete = true;
    Drop_Window();
    // The cursor stays on its record, wherever rows another program added or deleted put it.
    if (on_known) {
        const auto at = std::lower_bound(m_Rowids.begin(), m_Rowids.end(), current);
        if (at != m_Rowids.end() && *at == current)
            m_Position = int(at - m_Rowids.begin());
    }
    if (m_Position > int(m_Row_Count))
        m_Position = int(m_Row_Count);
}

bool clsRecord_Set::Has_Row(long long row)
{
    if (row < 0)
        return false;
    if (std::size_t(row) >= m_Row_Count)
        Load_Keys();
    return std::size_t(row) < m_Row_Count;
}

void clsRecord_Set::Drop_Window()
{
    if (!m_Walked)
        return;
    m_Window_First = 0;
    m_Window_Rows = 0;
    m_Window_Gone.clear();
    m_Cells.clear();
    m_Bytes.clear();
}

void clsRecord_Set::Read_Window(std::size_t row)
{
    // A walk on or back reads the rows ahead of it in the direction of the walk, more at each step
    // while it keeps its direction, and keeps the row it comes from, so that stepping to and fro
    // reads nothing; a jump (a search, a position asked for) reads the one row it lands on.
    const bool on = m_Window_Rows > 0 && row == m_Window_First + m_Window_Rows;
    const bool back = m_Window_Rows > 0 && row + 1 == m_Window_First;
    const int direction = on ? 1 : back ? -1 : 0;
    m_Next_Window = direction != 0 && direction == m_Walk_Direction ? std::min(m_Next_Window * 2, Largest_Window)
                                                                    : Window_Size;
    m_Walk_Direction = direction;
    std::size_t first = row, rows = 1;
    if (on) {
        first = row - 1;
        rows = std::min(m_Next_Window, m_Row_Count - first);
    } else if (back) {
        const std::size_t last = row + 1;
        first = last + 1 >= m_Next_Window ? last + 1 - m_Next_Window : 0;
        rows = last - first + 1;
    }
    Drop_Window();

    bool ascending = true;
    for (std::size_t i = 1; i < rows && ascending; ++i)
        ascending = m_Rowids[first + i] > m_Rowids[first + i - 1];
    // Where each row read goes in the window: rows in table order come in the order of their
    // rowids; others are looked up.
    QHash<std::int64_t, std::size_t> place;
    if (!ascending) {
        place.reserve(qsizetype(rows));
        for (std::size_t i = 0; i < rows; ++i)
            place.insert(m_Rowids[first + i], i);
    }
    // Rows in table order are read as one stretch of the table; rows another program added
    // within it are passed over.
    const QString table = Quote_Ident(m_Plan.Table);
    clsStatement stmt(m_Db, ascending ? Walk_Sql("*, $T.rowid", QStringLiteral("WHERE %1.rowid BETWEEN ? AND ? ORDER BY %1.rowid")
                                                                    .arg(table))
                                      : Walk_Sql("*, $T.rowid", QStringLiteral("WHERE %1.rowid IN (%2)")
                                                                    .arg(table,
                                                                         QStringList(qsizetype(rows), QStringLiteral("?")).join(u','))));
    if (ascending) {
        stmt.Bind_Value(1, qlonglong(m_Rowids[first]));
        stmt.Bind_Value(2, qlonglong(m_Rowids[first + rows - 1]));
    } else {
        for (std::size_t i = 0; i < rows; ++i)
            stmt.Bind_Value(int(i) + 1, qlonglong(m_Rowids[first + i]));
    }
    const std::size_t width = m_Fields.size();
    m_Cells.resize(rows * width);
    // A row that is not read back was deleted meanwhile by another program.
    m_Window_Gone.assign(rows, true);
    sqlite3_stmt* h = stmt.Handle();
    std::size_t next = 0;
    while (stmt.Step()) {
        // The rowid is the last column, past any another program added since the set was opened.
        const std::int64_t rowid = sqlite3_column_int64(h, sqlite3_column_count(h) - 1);
        std::size_t at = 0;
        if (ascending) {
            while (next < rows && m_Rowids[first + next] < rowid)
                ++next;
            if (next == rows || m_Rowids[first + next] != rowid)
                continue;
            at = next++;
        } else {
            const auto found = place.constFind(rowid);
            if (found == place.constEnd())
                continue;
            at = found.value();
        }
        Cell* cells = m_Cells.data() + at * width;
        for (std::size_t c = 0; c < width; ++c)
            Read_Cell(h, int(c), cells[c]);
        m_Window_Gone[at] = false;
    }
    m_Window_First = first;
    m_Window_Rows = rows;
}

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

void clsRecord_Set::Read_Cell(sqlite3_stmt* stmt, int column, Cell& cell)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        cell.Integer = sqlite3_column_int64(stmt, column);
        cell.Type = Cell_Type::Integer;
        break;
    case SQLITE_FLOAT:
        cell.Real = sqlite3_column_double(stmt, column);
        cell.Type = Cell_Type::Real;
        break;
    case SQLITE_TEXT: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        cell.Length = std::uint32_t(sqlite3_column_bytes(stmt, column));
        cell.Offset = m_Bytes.size();
        m_Bytes.append(p, cell.Length);
        cell.Type = Cell_Type::Text;
        break;
    }
    case SQLITE_BLOB: {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt, column));
        cell.Length = std::uint32_t(sqlite3_column_bytes(stmt, column));
        cell.Offset = m_Bytes.size();
        m_Bytes.append(p, cell.Length);
        cell.Type = Cell_Type::Blob;
        break;
    }
    default: cell.Type = Cell_Type::Null;
    }
}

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
    if (m_On_Deleted)
        Engine::Raise(Engine::Record_Deleted);
    if (m_Position < 0 || std::size_t(m_Position) >= m_Row_Count)
        Engine::Raise(Engine::No_Current_Record);
}

const clsRecord_Set::Cell* clsRecord_Set::Current_Row()
{
    Require_Current();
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

void clsRecord_Set::Leave_Edit()
{
    m_Mode = Edit_Mode::None;
    m_Buffer.clear();
    m_Changed.clear();
}

void clsRecord_Set::Set_Absolute_Position(int position)
{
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
    ++m_Position;
    // Past the rows known: either the next ones or the end.
    Has_Row(m_Position);
}

void clsRecord_Set::Move_Previous()
{
    Leave_Edit();
    if (m_On_Deleted) {
        m_On_Deleted = false;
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
        target = rows > 0 ? m_Position + rows - 1LL : m_Position + rows;
        m_On_Deleted = false;
    } else {
        Require_Current();
        target = m_Position + (long long)rows;
    }
    if (target < 0)
        target = -1;
    else if (!Has_Row(target))
        target = (long long)m_Row_Count;
    m_Position = int(target);
}

void clsRecord_Set::Find_First(const QString& criterion, const QVariantList& params)
{
    Leave_Edit();
    if (m_Walked) {
        Find_In_Table(criterion, params);
        return;
    }
    clsStatement stmt(m_Db, QStringLiteral("SELECT * FROM (") + m_Plan.Sql + QStringLiteral(") WHERE (") +
                                criterion + u')');
    stmt.Bind(m_Params + params);
    sqlite3_stmt* h = stmt.Handle();
    const std::size_t width = m_Fields.size();
    int found = -1;
    if (m_Plan.Editable) {
        QSet<std::int64_t> rowids;
        // The rowid is the last column, past any another program added since the set was opened.
        while (stmt.Step())
            rowids.insert(sqlite3_column_int64(h, sqlite3_column_count(h) - 1));
        for (std::size_t r = 0; r < m_Row_Count && found < 0; ++r)
            if (rowids.contains(m_Rowids[r]))
                found = int(r);
    } else {
        QSet<QByteArray> keys;
        while (stmt.Step())
            keys.insert(Statement_Row_Key(h, 0, int(width)));
        for (std::size_t r = 0; r < m_Row_Count && found < 0 && !keys.isEmpty(); ++r) {
            QByteArray key;
            for (std::size_t c = 0; c < width; ++c) {
                const Cell& cell = m_Cells[r * width + c];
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
    m_Position = found < 0 ? int(m_Row_Count) : found;
}

void clsRecord_Set::Find_In_Table(const QString& criterion, const QVariantList& params)
{
    Load_Keys();
    Drop_Window();
    // The table's own indexes serve the condition; the rows found are read whole, so that the
    // one the search lands on needs no second read.
    clsStatement stmt(m_Db, Walk_Sql("*, $T.rowid", QStringLiteral("WHERE (") + criterion + u')'));
    stmt.Bind(m_Params + params);
    const std::size_t width = m_Fields.size();
    sqlite3_stmt* h = stmt.Handle();
    std::vector<std::int64_t> rowids;
    while (stmt.Step()) {
        rowids.push_back(sqlite3_column_int64(h, sqlite3_column_count(h) - 1));
        m_Cells.resize(rowids.size() * width);
        Cell* cells = m_Cells.data() + (rowids.size() - 1) * width;
        for (std::size_t c = 0; c < width; ++c)
            Read_Cell(h, int(c), cells[c]);
    }
    int found = -1;
    std::size_t found_match = 0;
    const bool sorted = m_Rowids_Ascending;
    for (std::size_t k = 0; k < rowids.size(); ++k) {
        int at = -1;
        if (sorted) {
            const auto it = std::lower_bound(m_Rowids.begin(), m_Rowids.end(), rowids[k]);
            if (it != m_Rowids.end() && *it == rowids[k])
                at = int(it - m_Rowids.begin());
        } else {
            const auto it = std::find(m_Rowids.begin(), m_Rowids.end(), rowids[k]);
            if (it != m_Rowids.end())
                at = int(it - m_Rowids.begin());
        }
        if (at >= 0 && (found < 0 || at < found)) {
            found = at;
            found_match = k;
        }
    }
    if (found >= 0) {
        // The row found becomes the window.
        std::copy_n(m_Cells.begin() + std::ptrdiff_t(found_match * width), width, m_Cells.begin());
        m_Cells.resize(width);
        m_Window_First = std::size_t(found);
        m_Window_Rows = 1;
        m_Window_Gone.assign(1, false);
    } else {
        Drop_Window();
    }
    m_On_Deleted = false;
    m_No_Match = found < 0;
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
    clsStatement stmt(m_Db, QStringLiteral("SELECT %1, %2.rowid FROM %2 ORDER BY %2.rowid")
                                .arg(Quote_Ident(m_Fields[std::size_t(f)].Column), table));
    texts.reserve(qsizetype(m_Row_Count));
    QHash<std::int64_t, QString> off_step;
    sqlite3_stmt* h = stmt.Handle();
    std::size_t next = 0;
    while (stmt.Step()) {
        const std::int64_t rowid = sqlite3_column_int64(h, 1);
        QString text;
        switch (sqlite3_column_type(h, 0)) {
        case SQLITE_NULL: break;
        case SQLITE_INTEGER: text = QVariant(qlonglong(sqlite3_column_int64(h, 0))).toString(); break;
        case SQLITE_FLOAT: text = QVariant(sqlite3_column_double(h, 0)).toString(); break;
        default:
            text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(h, 0)), sqlite3_column_bytes(h, 0));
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
    if (m_Mode == Edit_Mode::None && !m_On_Deleted && m_Position >= 0 && std::size_t(m_Position) < m_Row_Count)
        return Cell_Value(Current_Row()[f]);
    if (m_Mode == Edit_Mode::Add)
        return m_Changed[std::size_t(f)] ? m_Buffer[std::size_t(f)] : QVariant();
    if (m_Mode == Edit_Mode::Edit && m_Changed[std::size_t(f)])
        return m_Buffer[std::size_t(f)];
    return Cell_Value(Current_Row()[f]);
}

void clsRecord_Set::Set_Value(const QString& field_name, const QVariant& value)
{
    const int f = Field_Index(field_name);
    if (m_Mode == Edit_Mode::None) {
        Require_Current();
        Engine::Raise(Engine::Update_Without_Edit);
    }
    const Field& field = m_Fields[std::size_t(f)];
    if (field.Column.isEmpty())
        Engine::Raise(Engine::Field_Not_Updatable);
    m_Buffer[std::size_t(f)] = Converted(field, value);
    m_Changed[std::size_t(f)] = true;
}

void clsRecord_Set::Edit()
{
    if (!m_Plan.Editable)
        Engine::Raise(Engine::Read_Only);
    Require_Current();
    m_Mode = Edit_Mode::Edit;
    m_Buffer.assign(m_Fields.size(), QVariant());
    m_Changed.assign(m_Fields.size(), false);
}

void clsRecord_Set::Add_New()
{
    if (!m_Plan.Editable)
        Engine::Raise(Engine::Read_Only);
    m_Mode = Edit_Mode::Add;
    m_Buffer.assign(m_Fields.size(), QVariant());
    m_Changed.assign(m_Fields.size(), false);
}

void clsRecord_Set::Update()
{
    if (m_Mode == Edit_Mode::None)
        Engine::Raise(Engine::Update_Without_Edit);
    QStringList columns;
    QVariantList values;
    for (std::size_t f = 0; f < m_Fields.size(); ++f) {
        // A column listed twice takes the last value set.
        if (!m_Changed[f])
            continue;
        const QString column = Quote_Ident(m_Fields[f].Column);
        const auto at = columns.indexOf(column);
        if (at >= 0) {
            values[at] = m_Buffer[f];
        } else {
            columns << column;
            values << m_Buffer[f];
        }
    }
    const QString table = Quote_Ident(m_Plan.Table);
    const std::size_t width = m_Fields.size();
    if (m_Mode == Edit_Mode::Edit) {
        Require_Current();
        if (!columns.isEmpty()) {
            const std::int64_t rowid = m_Rowids[std::size_t(m_Position)];
            clsStatement stmt(m_Db, QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") +
                                        columns.join(QStringLiteral(" = ?, ")) +
                                        QStringLiteral(" = ? WHERE rowid = ?"));
            stmt.Bind(values + QVariantList{qlonglong(rowid)});
            stmt.Run();
            if (sqlite3_changes(m_Db) == 0)
                Engine::Raise(Engine::Record_Deleted);
            Refresh_Row(rowid, Row_Cells(std::size_t(m_Position)));
            if (m_Walked)
                m_Window_Gone[std::size_t(m_Position) - m_Window_First] = false;
        }
    } else {
        // The new record goes after all the others, so they must all be known.
        Load_Keys();
        const QString sql =
            columns.isEmpty()
                ? QStringLiteral("INSERT INTO ") + table + QStringLiteral(" DEFAULT VALUES")
                : QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns.join(QStringLiteral(", ")) +
                      QStringLiteral(") VALUES (") + QStringList(columns.size(), QStringLiteral("?")).join(u',') +
                      u')';
        clsStatement stmt(m_Db, sql);
        stmt.Bind(values);
        stmt.Run();
        const std::int64_t rowid = sqlite3_last_insert_rowid(m_Db);
        const bool at_end = std::size_t(m_Position) >= m_Row_Count;
        if (m_Walked) {
            // Read from the table when the cursor comes to it.
            Drop_Window();
        } else {
            m_Cells.resize((m_Row_Count + 1) * width);
            Cell* row = m_Cells.data() + m_Row_Count * width;
            for (std::size_t c = 0; c < width; ++c)
                row[c].Type = Cell_Type::Null;
            Refresh_Row(rowid, row);
        }
        // The engine gives a new row a rowid past the others it holds, which may be one the set
        // still knows from a row another program deleted.
        if (!m_Rowids.empty() && rowid <= m_Rowids.back())
            m_Rowids_Ascending = false;
        m_Rowids.push_back(rowid);
        ++m_Row_Count;
        // The record that was current before AddNew stays current; past the end stays past the end.
        if (at_end && m_Position >= 0)
            m_Position = int(m_Row_Count);
    }
    Leave_Edit();
}

void clsRecord_Set::Refresh_Row(std::int64_t rowid, Cell* cells)
{
    QStringList columns;
    std::vector<int> fields;
    for (std::size_t f = 0; f < m_Fields.size(); ++f) {
        if (m_Fields[f].Column.isEmpty())
            continue;
        columns << Quote_Ident(m_Fields[f].Column);
        fields.push_back(int(f));
    }
    if (columns.isEmpty())
        return;
    clsStatement stmt(m_Db, QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
                                QStringLiteral(" FROM ") + Quote_Ident(m_Plan.Table) +
                                QStringLiteral(" WHERE rowid = ?"));
    stmt.Bind({qlonglong(rowid)});
    if (!stmt.Step())
        return;
    for (std::size_t k = 0; k < fields.size(); ++k)
        Read_Cell(stmt.Handle(), int(k), cells[fields[k]]);
}

void clsRecord_Set::Delete()
{
    if (!m_Plan.Editable)
        Engine::Raise(Engine::Read_Only);
    Require_Current();
    Leave_Edit();
    const std::size_t row = std::size_t(m_Position);
    clsStatement stmt(m_Db, QStringLiteral("DELETE FROM ") + Quote_Ident(m_Plan.Table) +
                                QStringLiteral(" WHERE rowid = ?"));
    stmt.Bind({qlonglong(m_Rowids[row])});
    stmt.Run();
    const std::size_t width = m_Fields.size();
    if (m_Walked)
        Drop_Window();
    else
        m_Cells.erase(m_Cells.begin() + std::ptrdiff_t(row * width), m_Cells.begin() + std::ptrdiff_t((row + 1) * width));
    m_Rowids.erase(m_Rowids.begin() + std::ptrdiff_t(row));
    --m_Row_Count;
    m_On_Deleted = true;
    // The record that followed is the next one known, or the set's end.
    Has_Row(m_Position);
}
