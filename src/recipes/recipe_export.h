#pragma once

#include "recipes/dish.h"

#include <QList>
#include <QString>

// A recipe base written as an .xlsx file with libxlsxwriter, in the layout the import reads:
// a header row "Блюдо", "Выход", "Код блюда", "Код продукта", "Продукт", "Брутто", "Нетто",
// then one row per product line with the dish's name, output and code repeated on each, a
// dish without lines on one row of its own. Masses and product codes that are numbers are
// written as numbers, everything else as text, so that the import reads back the same dishes.

// Writes the file at `path`, replacing one that is there only once the new one is complete.
// The sheet is named after `sheet_name` (cut to 31 characters, without the characters a sheet
// name cannot hold). Throws clsError "Файл «<name>» не удалось записать: <reason>.".
void Export_Dishes(const QString& path, const QString& sheet_name, const QList<Dish>& dishes);
