#pragma once

#include "export/calc_card.h"
#include "model/progress.h"
#include "pricing/menu_figures.h"

// Writes the menu sheets: one new workbook made from the menu template for each menu
// variant that holds dishes, listing the variant's dishes by recipe base with their
// numbers, names, outputs and sale prices, and shows them (or stores them, as the
// application is set up). The workspace is only read. A missing or unreadable template
// is reported once and ends the export; a failing cell write is skipped and the export
// goes on. Each finished sheet counts as one step of progress; a stop asked for there
// ends the export, leaving the sheets made so far open.
//
// The heading lines take the menu's date ("на «20» января 2027 г."), the variant's name and
// the sale point, in the cells the settings "ЯчейкаДата" (default "A8"), "ЯчейкаВариант"
// ("B6") and "ЯчейкаТочка" ("D4") of section "ШаблонМеню" name, read at each export; an empty
// setting leaves its line to the template. As on the costing card, the organisation
// ("Name_Org"), the enterprise ("Name_Pop", the form's structural unit, joined with the sale
// point when both go to one cell) and the approver's title (Approver_Title of "DirTit") go to
// "ЯчейкаОрганизация" ("D3"), "ЯчейкаПодразделение" ("D4") and "ЯчейкаРуководитель" ("I6");
// an empty name leaves its cell to the template. The dish table, group lines included, gets
// thin lines around every cell (Menu_Table_Bands). Under the dishes, after an empty row, one
// note line names each dish whose price leaves out products without a price.
// The sheets are written through the application of session, which Preview_Menu starts.
void Preview_Menu(const clsMenu_Heading& heading, clsProgress& progress = No_Progress(),
                  clsCalc_Session& session = Calc_Session());
// The same without a date or a sale point: only the variant's name heads the sheets.
void Preview_Menu(clsProgress& progress = No_Progress(), clsCalc_Session& session = Calc_Session());
