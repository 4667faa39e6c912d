#pragma once

#include "costing/spreadsheet.h"

#include <QDate>
#include <QString>

#include <memory>

// The one reference to the spreadsheet application, renewed by each export command.
inline std::unique_ptr<clsSpreadsheet_App> Excel_App;

// Replaces Excel_App by a new application object (one more try on failure). When both
// tries fail the user is told and the result is false: the export command then stops.
bool Start_Excel();

// Writes the costing card of the dish whose product lines are in slot lngBl of Menu_Dishes
// into a new workbook made from the costing template and shows it.
void Preview_Calc(int lngBl, const QDate& datDate, double dDopNac, const QString& sNumRaskl);

// Medium outer border around the current selection.
void Set_Box_Border();
// Thin lines between the rows of the current selection; failures are ignored.
void Set_Inner_Lines();
