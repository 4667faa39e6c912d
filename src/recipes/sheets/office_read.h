#pragma once

#include "recipes/sheets/sheet_file.h"

#include <QList>
#include <QString>

#include <vector>

// Two kinds of formula cells give no value without the office: an .xls keeps a formula's
// result inside the formula's own record, which FreeXL passes over (such cells read as empty),
// and a file written by a program that does not compute formulas stores no result at all
// (Unevaluated cells). The office works them out, so an import that meets them reads the file
// again through the office (a headless run of its own, with a profile of its own, so that a
// Calc the user has open is not disturbed).

// Whether the sheet `table` of the file at `path` is to be read again through the office: a
// cell of `columns` (1-based, 0 for none) from row `first_row` on is a formula without a stored
// result, or the file is an .xls and a row naming something in `key_columns` has an empty cell
// in `value_columns` (what a formula FreeXL passed over looks like).
bool Needs_Office_Read(const QString& path, const Sheet_Table& table, int first_row, const std::vector<int>& columns,
                       const std::vector<int>& key_columns, const std::vector<int>& value_columns);

// The sheets of the file as the office reads them, in the workbook's order, each as
// Read_Sheet_Book gives it. Throws clsError: "Файл «<name>» не удалось прочитать через
// LibreOffice: <reason>." when the office is missing, fails or takes longer than two minutes.
QList<Sheet_Table> Read_Sheet_Book_By_Office(const QString& path);
