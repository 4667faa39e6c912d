// Editing through the record set: values converted to the column's type, rows written back
// by their rowid.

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

// The kind of a column from its declared type, by the engine's own affinity rules; a column
// of number affinity whose type names a date or a time holds dates.
clsRecord_Set::Field_Kind clsRecord_Set::Kind_Of(const char* declared)
{
    using Kind = Field_Kind;
    // A missing declared type counts as empty and so ends as Any.
    const QByteArray type = QByteArray(declared ? declared : "").toUpper();
    // The order of the tests decides when a type fits several: BIGINT is Integer, VARCHAR(20) is
    // Text, and a name holding both INT and CHAR is Integer.
    if (type.contains("INT"))
        return Kind::Integer;
    if (type.contains("CHAR") || type.contains("CLOB") || type.contains("TEXT"))
        return Kind::Text;
    if (type.isEmpty() || type.contains("BLOB"))
        return Kind::Any;
    if (type.contains("REAL") || type.contains("FLOA") || type.contains("DOUB"))
        return Kind::Real;
    // Only types that none of the tests above took get here, such as DATETIME or TIMESTAMP;
    // DECIMAL(10,2) passes this one too and is a Number.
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
    // A byte array counts as text, so in a number or date field it is parsed like a string.
    return v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QChar || v.typeId() == QMetaType::QByteArray;
}

// A date as "dd.mm.yyyy" (the program's short date) or in ISO form, with or without a time.
QVariant Read_Date(const QString& text)
{
    // The plain date is tried first, so a text that both readers would take becomes a QDate. An
    // invalid variant tells the caller that neither fits.
    if (const std::optional<QDate> date = Date_Or_None(text))
        return *date;
    if (const std::optional<QDateTime> moment = Moment_Or_None(text))
        return *moment;
    return {};
}

// Never returns, which is why the cases in Converted can end with it and need no break.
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

// Gives the value in the form the column takes, or raises through Refuse_Value. Nulls, and
// everything for a field of kind Any, pass unchanged.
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
        // A bool that gets this far is not written as a number but returned as it is below.
        if (Is_Number_Type(value) && value.typeId() != QMetaType::Bool) {
            QLocale locale;
            locale.setNumberOptions(QLocale::OmitGroupSeparator);
            // Uses the default locale's decimal mark, no group separators, and the fewest digits
            // that read back as the same number: where the mark is a comma, 1234.5 becomes
            // "1234,5".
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
        // A flag becomes a number here: true gives 1, or 1.0 in a Real field.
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
        // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4.
        const double whole = std::nearbyint(number);
        if (field.Kind == Field_Kind::Integer) {
            // Tested before the conversion, because turning a double too large for qlonglong into
            // one is undefined.
            if (std::fabs(whole) > Limit)
                Refuse_Value(field.Name, value, false);
            return qlonglong(whole);
        }
        // In a Number field 7.0 is kept as the whole number 7, while 7.5, or a whole value beyond
        // Limit, stays a real.
        if (whole == number && std::fabs(whole) <= Limit)
            return qlonglong(whole);
        return number;
    }
    }
    return value;
}

void clsRecord_Set::Set_Value(const QString& field_name, const QVariant& value)
{
    const int f = Field_Index(field_name);
    if (m_Mode == Edit_Mode::None) {
        // Asked first so that a missing or deleted record is reported as such, and not as a
        // missing Edit.
        Require_Current();
        Engine::Raise(Engine::Update_Without_Edit);
    }
    const Field& field = m_Fields[std::size_t(f)];
    if (field.Column.isEmpty())
        Engine::Raise(Engine::Field_Not_Updatable);
    // Converted may raise, and then the field keeps its earlier state because m_Changed is set
    // only afterwards.
    m_Buffer[std::size_t(f)] = Converted(field, value);
    m_Changed[std::size_t(f)] = true;
}

void clsRecord_Set::Edit()
{
    if (!m_Plan.Editable)
        Engine::Raise(Engine::Read_Only);
    Require_Current();
    m_Mode = Edit_Mode::Edit;
    // The buffer starts empty instead of holding the record: Value reads fields not marked changed
    // from the row, and Update writes only marked ones. Calling Edit again drops what was set
    // before.
    m_Buffer.assign(m_Fields.size(), QVariant());
    m_Changed.assign(m_Fields.size(), false);
}

void clsRecord_Set::Add_New()
{
    if (!m_Plan.Editable)
        Engine::Raise(Engine::Read_Only);
    // No current record is needed, and m_Position is left alone so that the present record can
    // stay current after Update.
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
        // A statement may name a column only once, so a second field on the same column replaces
        // the value at its place.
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
        // An edit that set nothing sends no statement and just ends.
        if (!columns.isEmpty()) {
            const std::int64_t rowid = m_Rowids[std::size_t(m_Position)];
            // The join puts " = ?, " between the names and the last piece closes the final one:
            // for a and b it reads SET a = ?, b = ? WHERE rowid = ?. The rowid is therefore bound
            // last.
            clsRecord_Cursor stmt(m_Session, QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") +
                                        columns.join(QStringLiteral(" = ?, ")) +
                                        QStringLiteral(" = ? WHERE rowid = ?"));
            stmt.Bind(values + QVariantList{qlonglong(rowid)});
            stmt.Run();
            // No row changed means that the record is gone from the table. The error skips
            // Leave_Edit, so the edit stays open with its values.
            if (clsRecord_Cursor::Changes(m_Session) == 0)
                Engine::Raise(Engine::Record_Deleted);
            // The row is read back because the table may store something other than what was sent,
            // through column affinity or a trigger. Row_Cells also brings the row into the window,
            // which makes the index into m_Window_Gone valid.
            Refresh_Row(rowid, Row_Cells(std::size_t(m_Position)));
            if (m_Walked)
                m_Window_Gone[std::size_t(m_Position) - m_Window_First] = false;
        }
    } else {
        // The new record goes after all the others, so they must all be known.
        Load_Keys();
        // An INSERT cannot have an empty column list, so a record with no field set is made of the
        // column defaults. Two columns give (a, b) VALUES (?,?).
        const QString sql =
            columns.isEmpty()
                ? QStringLiteral("INSERT INTO ") + table + QStringLiteral(" DEFAULT VALUES")
                : QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns.join(QStringLiteral(", ")) +
                      QStringLiteral(") VALUES (") + QStringList(columns.size(), QStringLiteral("?")).join(u',') +
                      u')';
        clsRecord_Cursor stmt(m_Session, sql);
        stmt.Bind(values);
        stmt.Run();
        const std::int64_t rowid = clsRecord_Cursor::Last_Rowid(m_Session);
        // Taken before the count grows. A position of -1 turns into a huge number here and counts
        // as the end too; the later test for m_Position >= 0 keeps it at -1.
        const bool at_end = std::size_t(m_Position) >= m_Row_Count;
        if (m_Walked) {
            // Read from the table when the cursor comes to it.
            Drop_Window();
        } else {
            m_Cells.resize((m_Row_Count + 1) * width);
            Cell* row = m_Cells.data() + m_Row_Count * width;
            // Refresh_Row fills only the fields with a table column, so the others need a defined
            // type beforehand and read as null.
            for (std::size_t c = 0; c < width; ++c)
                row[c].Type = Cell_Type::Null;
            Refresh_Row(rowid, row);
        }
        // The engine gives a new row a rowid past the others it holds, which may be one the set
        // still knows from a row another program deleted.
        if (!m_Rowids.empty() && rowid <= m_Rowids.back())
            m_Rowids_Ascending = false;
        // Added only after the comparison above, which needs the rowid that was last until now.
        m_Rowids.push_back(rowid);
        ++m_Row_Count;
        // The record that was current before AddNew stays current; past the end stays past the end.
        if (at_end && m_Position >= 0)
            m_Position = int(m_Row_Count);
    }
    // Reached only when the write went through; an error on the way leaves the mode and the buffer
    // as they were.
    Leave_Edit();
}

void clsRecord_Set::Refresh_Row(std::int64_t rowid, Cell* cells)
{
    QStringList columns;
    // Maps each selected column to its field. With fields Id, an expression and Name it holds 0
    // and 2, so column 1 is read into cells[2], and the expression's cell keeps its old value.
    std::vector<int> fields;
    for (std::size_t f = 0; f < m_Fields.size(); ++f) {
        if (m_Fields[f].Column.isEmpty())
            continue;
        columns << Quote_Ident(m_Fields[f].Column);
        fields.push_back(int(f));
    }
    if (columns.isEmpty())
        return;
    clsRecord_Cursor stmt(m_Session, QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
                                QStringLiteral(" FROM ") + Quote_Ident(m_Plan.Table) +
                                QStringLiteral(" WHERE rowid = ?"));
    stmt.Bind({qlonglong(rowid)});
    // If the row is no longer there, the cells stay as they were.
    if (!stmt.Step())
        return;
    for (std::size_t k = 0; k < fields.size(); ++k)
        Read_Cell(stmt, int(k), cells[fields[k]]);
}

void clsRecord_Set::Delete()
{
    if (!m_Plan.Editable)
        Engine::Raise(Engine::Read_Only);
    Require_Current();
    Leave_Edit();
    const std::size_t row = std::size_t(m_Position);
    clsRecord_Cursor stmt(m_Session, QStringLiteral("DELETE FROM ") + Quote_Ident(m_Plan.Table) +
                                QStringLiteral(" WHERE rowid = ?"));
    stmt.Bind({qlonglong(m_Rowids[row])});
    // The set itself changes only after this, so an error thrown here leaves its rows and cursor
    // in place.
    stmt.Run();
    const std::size_t width = m_Fields.size();
    // Every row behind the deleted one moves up by one. The window would no longer fit those
    // positions and is dropped, while an unwalked set takes out just the cells of this row.
    if (m_Walked)
        Drop_Window();
    else
        m_Cells.erase(m_Cells.begin() + std::ptrdiff_t(row * width), m_Cells.begin() + std::ptrdiff_t((row + 1) * width));
    // Goes together with the cells and the count, since m_Rowids[r] must stay the rowid of row r.
    m_Rowids.erase(m_Rowids.begin() + std::ptrdiff_t(row));
    --m_Row_Count;
    // m_Position is not changed and now names the row that followed; the flag makes reads raise
    // until the cursor is moved.
    m_On_Deleted = true;
    // The record that followed is the next one known, or the set's end.
    Has_Row(m_Position);
}
