#pragma once

#include "export/spreadsheet.h"
#include "pricing/card_figures.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

// The cells of a costing card: where the settings put them, what each holds, and their
// writing into a sheet of the office.

// The cells and texts of the card, read afresh for every card.
struct clsCard_Layout
{
    QString sNameOrg, sNamePOP, sNameCard, sTitleCard, sTitle, sDay, sMonth, sYear, sRask;
    int lNum = 1, lName = 2, lNorm = 9, lFSTr = 7;
    QString lPrice, lSumm;
    QString summ100bl, Nac, sale1bl, out, ZavTit, EconTit, DirTit;
    QString Name_Org, Name_Pop;
};

clsCard_Layout Read_Card_Layout();

// What one card writes, worked out before the office is called: the cells the settings name,
// then the cells of the lines, the summary and the signatures, in the order the card fills
// them (a cell named twice takes the later value), and the areas of its table and fonts.
struct clsCard_Sheet
{
    std::vector<std::pair<QString, QVariant>> Named;
    std::vector<clsCell_Write> Cells;
    // The columns given by letters that name no column.
    QStringList Bad_Columns;
    int Lines = 0;
    int First_Line = 0;
    int Num_Column = 1, Summ_Column = 0;
    std::vector<clsCell_Area> Bold;
    std::optional<clsCell_Area> Signatures;
    // The norm cells of each unit, with the format that shows the unit after the norm.
    std::vector<std::pair<QString, std::vector<clsCell_Area>>> Norm_Formats;
};

// A nutrition text given takes the row under the output, from the labels' column; the note of
// lines without a price and the signatures come a row further down.
clsCard_Sheet Card_Sheet(const clsCard_Layout& c, const clsCard_Figures& f, const QDate& datDate, double dDopNac,
                         const QString& sNumRaskl, const QString& nutrition = {});

// How the steps of a card deal with failures: on the program's thread a failure is told and
// the card goes on; where cards are written in other offices it is kept for the program's
// thread to tell. A lost office stops the card either way.
using clsStep = std::function<void(const std::function<void()>&)>;

// Writes the card into the sheet the application writes to: its cells, the frame of its lines
// and the fonts of its summary and signatures.
void Fill_Card(clsSpreadsheet_App& app, const clsStep& step, const clsCard_Sheet& sheet);
