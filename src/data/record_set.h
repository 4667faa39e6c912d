#pragma once

// A dynaset: the rows of a source in the engine's order, with a cursor and, for single-table
// sources, editing through the table's rowid.
//
// A query's rows are read whole when it is opened. A whole table (a table name, or SELECT *
// from it and nothing more) is walked without being held: its rows are kept as their rowids in
// table order, read only as far as a move needs them, and the values come from a window of rows
// around the cursor, read again from the table when the cursor leaves it. Such a set shows the
// values stored when a row is read; a row another program deleted after the set was opened
// reads as deleted (3167), and rows it added appear once the set has had to learn its end.

#include "data/record_cursor.h"
#include "data/sqlite_engine.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class clsRecord_Set
{
public:
    // Opens and reads the source; engine errors are thrown.
    clsRecord_Set(const Engine::Record_Session& session, const QString& source, const QVariantList& params);

    // The whole count: a table walked by its rowids learns them all here.
    int Record_Count();
    // 0-based position of the current record, -1 when there is none.
    int Absolute_Position() const;
    void Set_Absolute_Position(int position);
    bool Is_Empty() const { return m_Row_Count == 0; }

    void Move_First();
    void Move_Last();
    void Move_Next();
    void Move_Previous();
    void Move(int rows);
    void Find_First(const QString& criterion, const QVariantList& params);
    bool No_Match() const { return m_No_Match; }

    QVariant Value(const QString& field_name);
    // The field of every record in the set's order, as text (null as empty), read at once: a
    // walked table in one read of that column. The cursor does not move.
    QStringList Texts(const QString& field_name);
    void Set_Value(const QString& field_name, const QVariant& value);
    void Edit();
    void Add_New();
    void Update();
    void Delete();

    int Field_Count() const { return int(m_Fields.size()); }
    const QString& Field_Name(int index) const { return m_Fields[std::size_t(index)].Name; }

private:
    enum class Cell_Type : std::uint8_t { Null, Integer, Real, Text, Blob };
    struct Cell
    {
        union {
            std::int64_t Integer;
            double Real;
            std::uint64_t Offset;
        };
        std::uint32_t Length;
        Cell_Type Type;
    };
    // What a value written to the field is converted to, from the column's declared type.
    enum class Field_Kind : std::uint8_t { Any, Text, Integer, Real, Number, Date };
    struct Field
    {
        QString Name;
        // The table column it comes from; empty for an expression.
        QString Column;
        Field_Kind Kind = Field_Kind::Any;
    };
    enum class Edit_Mode { None, Edit, Add };
    // Rows a walked table reads at a time when it is opened or starts a walk; a walk that goes
    // on reads twice as many each time, up to the most it holds in memory at a time.
    static constexpr std::size_t Window_Size = 64;
    static constexpr std::size_t Largest_Window = 1024;

    int Field_Index(const QString& name) const;
    // The value as the field's column type takes it; a value it cannot take is refused with
    // Data_Type_Conversion.
    static QVariant Converted(const Field& field, const QVariant& value);
    static Field_Kind Kind_Of(const char* declared_type);
    void Read_Cell(const Engine::clsRecord_Cursor& stmt, int column, Cell& cell);
    QVariant Cell_Value(const Cell& cell) const;
    // The cells of the current record, read into the window first when the set walks a table.
    const Cell* Current_Row();
    Cell* Row_Cells(std::size_t row);
    void Require_Current() const;
    void Leave_Edit();
    // Reads the row with this rowid again from the table into the given cells.
    void Refresh_Row(std::int64_t rowid, Cell* cells);
    // A walked table: learns every rowid, keeping the cursor on its record.
    void Load_Keys();
    // Whether row (0-based) exists, learning the rowids when the known ones end before it.
    bool Has_Row(long long row);
    // The statement "SELECT <select_list> FROM <table> <rest>" on the walked table, $T in the
    // list standing for the quoted table name.
    QString Walk_Sql(const char* select_list, const QString& rest) const;
    void Find_In_Table(const QString& criterion, const QVariantList& params);
    // Reads the window of rows that holds row, from the rows around it in the direction of the move.
    void Read_Window(std::size_t row);
    void Drop_Window();

    Engine::Record_Session m_Session;
    Engine::Source_Plan m_Plan;
    QVariantList m_Params;
    std::vector<Field> m_Fields;
    QHash<QString, int> m_Field_Index;
    mutable int m_Last_Field = -1;

    // The rows known: all of them, unless a walked table has not learnt its end yet.
    std::size_t m_Row_Count = 0;
    std::vector<Cell> m_Cells;
    std::vector<std::int64_t> m_Rowids;
    std::string m_Bytes;

    // A whole table walked by its rowids: m_Rowids are the rows in table order, complete once
    // m_Keys_Complete; m_Cells hold the rows m_Window_First .. + m_Window_Rows only.
    bool m_Walked = false;
    bool m_Keys_Complete = true;
    // m_Rowids rise in table order, so that a row is found among them by halving.
    bool m_Rowids_Ascending = true;
    std::size_t m_Window_First = 0;
    std::size_t m_Window_Rows = 0;
    // Rows of the window that another program deleted.
    std::vector<bool> m_Window_Gone;
    // The rows a walk in the same direction reads next, and that direction (1 on, -1 back, 0 a jump).
    std::size_t m_Next_Window = 0;
    int m_Walk_Direction = 0;

    // -1 before the first record, m_Row_Count after the last.
    int m_Position = -1;
    // The current record was deleted; m_Position is then the row that followed it.
    bool m_On_Deleted = false;
    bool m_No_Match = false;

    Edit_Mode m_Mode = Edit_Mode::None;
    std::vector<QVariant> m_Buffer;
    std::vector<bool> m_Changed;
};
