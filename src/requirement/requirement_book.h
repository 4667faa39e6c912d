#pragma once

#include "export/calc_card.h"
#include "export/spreadsheet.h"
#include "requirement/requirement_figures.h"

#include <QString>

#include <vector>

// The requirement as a workbook. Its template "trebovanie.xlt" of the templates folder holds
// the title, the heading's captions and the table's head; the program writes the organisation
// (C3), the sale point (C4) and the period (C5), and from row 8 one line per row of the
// requirement: number (A), product (B), unit (C), quantity (D), price (E), sum (F) and, for a
// product without a price, "нет цены" (G); group and total lines in bold, thin lines round the
// table's cells, the note of products without a price under it.

inline constexpr int Requirement_First_Row = 8;
inline constexpr int Requirement_Columns = 7;

struct clsRequirement_Heading
{
    QString Organisation;
    QString Sale_Point;
    QString Period;
};

// The cells a requirement fills, the rows of bold text and the table (empty for no rows).
struct clsRequirement_Sheet
{
    std::vector<clsCell_Write> Cells;
    std::vector<clsCell_Area> Bold;
    clsCell_Area Table;
    bool Has_Table = false;
};
clsRequirement_Sheet Requirement_Sheet(const clsRequirement& requirement, const clsRequirement_Heading& heading);

// Writes the requirement from the template through the office and shows it (or stores it as
// trebovanie_NNN.xlsx and .pdf in "Export_Folder", as every export does). A missing template
// or a lost office is told; false then.
bool Preview_Requirement(const clsRequirement& requirement, const clsRequirement_Heading& heading,
                         clsCalc_Session& session = Calc_Session());

// Writes the requirement with libxlsxwriter, laid out as the template lays it out, into path.
// Throws clsError naming the file when it cannot be written.
void Write_Requirement_Book(const clsRequirement& requirement, const clsRequirement_Heading& heading,
                            const QString& path);

// The export command's writer: with a display the office shows the workbook; without one the
// workbook is written straight into "Export_Folder" (trebovanie_NNN.xlsx) and the office makes
// its .pdf beside it. What could not be done is told. True when the workbook was made.
bool Export_Requirement(const clsRequirement& requirement, const clsRequirement_Heading& heading,
                        clsCalc_Session& session = Calc_Session());
