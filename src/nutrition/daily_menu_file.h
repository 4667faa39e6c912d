#pragma once

#include "nutrition/nutrition_figures.h"

#include <QDate>
#include <QString>

#include <vector>

// The daily menu file a school publishes on its website: one workbook per day, named by its
// date, written without the office.
//
// Layout of its one sheet: row 1 "Школа", the school, "Отд./корп", the department, "День",
// the date; row 3 the heading "Прием пищи", "Раздел", "№ рец.", "Блюдо", "Выход, г", "Цена",
// "Калорийность", "Белки", "Жиры", "Углеводы", "Примечание"; from row 4 one row per dish in
// the menu's order, each meal's dishes followed by its total row ("Итого", the sums of price,
// energy and nutrients), and at the end the day's total row ("Итого за день"). A dish or total
// that leaves out products without nutrients says so in "Примечание".

struct clsDaily_Row
{
    QString Meal;      // "Завтрак", "Обед", ...
    QString Section;   // "гор.блюдо", "1 блюдо", ...; may be empty
    QString Number;    // the recipe number (dish code); may be empty
    QString Dish;
    double Out = 0;    // grams
    double Price = 0;
    clsNutrition Nutrition;
};

struct clsDaily_Menu
{
    QString School;
    QString Department;
    QDate Date;
    // Rows of one meal stand together.
    std::vector<clsDaily_Row> Rows;
};

// "ГГГГ-ММ-ДД-sm.xlsx" of the date.
QString Daily_File_Name(const QDate& date);

// Writes the file at path, replacing one that is there only once the new one is whole.
// Throws clsError "Файл «…» не удалось записать: …" when it cannot be written.
void Write_Daily_Menu_File(const QString& path, const clsDaily_Menu& menu);
