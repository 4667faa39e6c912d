#pragma once

#include <QString>

#include <vector>

// The first sheet of a spreadsheet file, read without the office: .xlsx and .ods through
// liborcus's import filters, .csv through liborcus's CSV parser (UTF-8, or Windows-1251 when
// the file is not valid UTF-8; the cell delimiter ";", tab or "," found from the first line).

struct Sheet_Cell
{
    enum class Kind { Empty, Text, Number };
    Kind Type = Kind::Empty;
    QString Text;       // Text: the cell's text as stored
    double Number = 0;  // Number: the cell's value (a formula cell's last result)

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

// Reads the first sheet of the file; the kind of file by its name's ending (".xlsx", ".ods",
// ".csv", any letter case). Rows and columns after the last filled cell are not kept. Throws
// clsError with the text for the user:
//  - "Файл «<name>» не найден." / "Файл «<name>» не удалось открыть: <reason>.";
//  - "Файл «<name>» не является таблицей .xlsx, .ods или .csv." for any other ending;
//  - "Файл «<name>» повреждён или не является таблицей <kind>: <reason>." when the library
//    cannot read it (without ": <reason>" when the library gives none).
Sheet_Table Read_Sheet_File(const QString& path);

// A column's letters as the spreadsheet names it (1: "A", 27: "AA").
QString Column_Letters(int column);
