#pragma once

// A dynaset: the rows of a source read whole when it is opened, in the engine's order, with
// a cursor and, for single-table sources, editing through the table's rowid.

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
    clsRecord_Set(sqlite3* db, const QString& source, const QVariantList& params);

    int Record_Count() const { return int(m_Row_Count); }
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

    QVariant Value(const QString& field_name) const;
    void Set_Value(const QString& field_name, const QVariant& value);
    void Edit();
    void Add_New();
    void Update();
    void Delete();

    int Field_Count() const { return int(m_Fields.size()); }
    const QString& Field_Name(int index) const { return m_Fields[std::size_t(index)].Name; }
    bool Updatable() const { return m_Plan.Editable; }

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

    int Field_Index(const QString& name) const;
    // The value as the field's column type takes it; a value it cannot take is refused with
    // Data_Type_Conversion.
    static QVariant Converted(const Field& field, const QVariant& value);
    static Field_Kind Kind_Of(const char* declared_type);
    void Read_Cell(sqlite3_stmt* stmt, int column, Cell& cell);
    QVariant Cell_Value(const Cell& cell) const;
    const Cell* Current_Row() const;
    void Require_Current() const;
    void Leave_Edit();
    // Reads the row with this rowid again from the table into the given cells.
    void Refresh_Row(std::int64_t rowid, Cell* cells);

    sqlite3* m_Db;
    Engine::Source_Plan m_Plan;
    QVariantList m_Params;
    std::vector<Field> m_Fields;
    QHash<QString, int> m_Field_Index;
    mutable int m_Last_Field = -1;

    std::size_t m_Row_Count = 0;
    std::vector<Cell> m_Cells;
    std::vector<std::int64_t> m_Rowids;
    std::string m_Bytes;

    // -1 before the first record, m_Row_Count after the last.
    int m_Position = -1;
    // The current record was deleted; m_Position is then the row that followed it.
    bool m_On_Deleted = false;
    bool m_No_Match = false;

    Edit_Mode m_Mode = Edit_Mode::None;
    std::vector<QVariant> m_Buffer;
    std::vector<bool> m_Changed;
};
