#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The sheets of a spreadsheet file, read without the office, for every import of tables
// (technological cards, supplier price lists):
//  - .xlsx (transitional and strict) and .ods through liborcus; an .xlsx whose package liborcus
//    0.17 cannot follow (absolute relationship targets, inline strings, strict names) is
//    rewritten in memory first, as is an .ods with merged cells (zip_package.h);
//  - .xls (BIFF5 and BIFF8) through FreeXL;
//  - .csv through liborcus's CSV parser: UTF-8 with or without a byte-order mark, UTF-16 LE or
//    BE by its byte-order mark, else Windows-1251; the cell delimiter ";", tab or "," found
//    from the first lines.

struct Sheet_Cell
{
    // Unevaluated: a formula cell without a stored result (a file written by a program that
    // does not compute formulas); its value is unknown, so a reader refuses to use it.
    enum class Kind { Empty, Text, Number, Unevaluated };
    Kind Type = Kind::Empty;
    QString Text;       // Text: the cell's text as stored
    double Number = 0;  // Number: the cell's value (a formula cell's stored result)

    bool Is_Empty() const { return Type == Kind::Empty || (Type == Kind::Text && Text.trimmed().isEmpty()); }
};

struct Sheet_Table
{
    QString Sheet_Name;
    // Rows from the first row of the sheet on, each with its cells from column A on; a row may
    // be shorter than others (its further cells are empty).
    std::vector<std::vector<Sheet_Cell>> Rows;
    int Column_Count = 0;

    int Row_Count() const { return int(Rows.size()); }
    // 1-based; an empty cell outside the rows and columns read.
    const Sheet_Cell& Cell(int row, int column) const;
};

// Every sheet of the file in the workbook's order (a .csv has one, named after the file), each
// without the rows and columns after its last filled cell. The kind of file by its name's
// ending (".xlsx", ".ods", ".xls", ".csv", any letter case). Throws clsError with the text for
// the user, never a library's own words alone:
//  - "Файл «<name>» не найден." / "Файл «<name>» не удалось открыть: <reason>.";
//  - "Файл «<name>» не является таблицей .xlsx, .ods, .xls или .csv." for any other ending;
//  - "Файл «<name>» повреждён или не является таблицей <kind>." when the library cannot read
//    it, followed by ": <reason>" when the library gives one;
//  - "Файл «<name>» защищён паролем." for an encrypted .xls;
//  - "Файл «<name>» не является текстом в кодировке UTF-8, UTF-16 или Windows-1251." for a
//    .csv that is none of them.
QList<Sheet_Table> Read_Sheet_Book(const QString& path);

// The first sheet of the file, read as Read_Sheet_Book reads it.
Sheet_Table Read_Sheet_File(const QString& path);

// Why the columns chosen for a table's fields cannot be read, checked for every import of
// tables: `columns` the 1-based column of each field (0: not chosen), `fields` each field's name
// in quotes, `rows_of` what the rows hold ("рецептурами"); nothing when they can:
//  - "Столбец <letters> выбран и для <field>, и для <field>.";
//  - "В файле нет столбца <letters>: заполнены столбцы A–<last>.";
//  - "В файле нет строк с <rows_of> начиная со строки <n>: заполнено строк <count>.".
std::optional<QString> Columns_Error(const std::vector<int>& columns, const QStringList& fields, int first_row,
                                     const Sheet_Table& table, const QString& rows_of);

// A column's letters as the spreadsheet names it (1: "A", 27: "AA").
QString Column_Letters(int column);
// A cell's name: "D5" for row 5, column 4.
QString Cell_Name(int row, int column);
// Why a cell of kind Unevaluated is not read: "ячейка D5: формула без вычисленного значения —
// сохраните файл в табличном редакторе".
QString Unevaluated_Refusal(int row, int column);
