#pragma once

#include "model/progress.h"

// Writes the menu sheets: one new workbook made from the menu template for each menu
// variant that holds dishes, listing the variant's dishes by recipe base with their
// numbers, names, outputs and sale prices, and shows them (or stores them, as the
// application is set up). The workspace is only read. A missing or unreadable template
// is reported once and ends the export; a failing cell write is skipped and the export
// goes on. Each finished sheet counts as one step of progress; a stop asked for there
// ends the export, leaving the sheets made so far open.
void Preview_Menu(clsProgress& progress = No_Progress());
