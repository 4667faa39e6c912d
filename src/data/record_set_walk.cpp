// A whole table walked by its rowids: the keys learnt as far as a move needs them, the values
// read a window of rows at a time.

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

void clsRecord_Set::Load_Keys()
{
    if (m_Keys_Complete)
        return;
    const bool on_known = m_Position >= 0 && std::size_t(m_Position) < m_Row_Count;
    const std::int64_t current = on_known ? m_Rowids[std::size_t(m_Position)] : 0;
    std::vector<std::int64_t> keys;
    keys.reserve(m_Row_Count * 4);
    clsRecord_Cursor stmt(m_Session, Walk_Sql("$T.rowid", QStringLiteral("ORDER BY %1.rowid").arg(Quote_Ident(m_Plan.Table))));
    while (stmt.Step())
        keys.push_back(stmt.Whole(0));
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
    clsRecord_Cursor stmt(m_Session, ascending ? Walk_Sql("*, $T.rowid", QStringLiteral("WHERE %1.rowid BETWEEN ? AND ? ORDER BY %1.rowid")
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
    const clsRecord_Cursor& h = stmt;
    std::size_t next = 0;
    while (stmt.Step()) {
        // The rowid is the last column, past any another program added since the set was opened.
        const std::int64_t rowid = h.Whole(h.Column_Count() - 1);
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

void clsRecord_Set::Find_In_Table(const QString& criterion, const QVariantList& params)
{
    Load_Keys();
    Drop_Window();
    // The table's own indexes serve the condition; the rows found are read whole, so that the
    // one the search lands on needs no second read.
    clsRecord_Cursor stmt(m_Session, Walk_Sql("*, $T.rowid", QStringLiteral("WHERE (") + criterion + u')'));
    stmt.Bind(m_Params + params);
    const std::size_t width = m_Fields.size();
    const clsRecord_Cursor& h = stmt;
    std::vector<std::int64_t> rowids;
    while (stmt.Step()) {
        rowids.push_back(h.Whole(h.Column_Count() - 1));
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
