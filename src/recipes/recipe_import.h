#pragma once

#include "recipes/dish.h"
#include "recipes/recipe_edit_store.h"
#include "recipes/sheet_file.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// Technological cards read from a sheet: one row per product line, with the dish's name,
// output and code (on the dish's first row, or repeated on each), the product's code or name,
// and the gross and net masses. Rows without a dish name continue the dish above them; rows
// of one name (letter case aside) make one dish wherever they stand. Nothing here writes: the
// plan says what would be added, the window shows it and the store writes what the user
// confirms.

enum class Import_Field { Dish, Out, Dish_Code, Product_Code, Product_Name, Gross, Net };
inline constexpr int Import_Field_Count = 7;

// The captions of the fields, as the column choice and the export's header row show them:
// "Блюдо", "Выход", "Код блюда", "Код продукта", "Продукт", "Брутто", "Нетто".
QString Field_Caption(Import_Field field);

struct Import_Layout
{
    // The 1-based column of each field, in the order of Import_Field; 0: not in the file.
    std::array<int, Import_Field_Count> Column{};
    // The 1-based row of the first product line (the rows above it are titles).
    int First_Row = 1;

    int& operator[](Import_Field field) { return Column[std::size_t(field)]; }
    int operator[](Import_Field field) const { return Column[std::size_t(field)]; }
};

// The layout a sheet most likely has: a row among its first 20 whose cells name the fields
// ("Блюдо" or "Наименование блюда", "Выход", "Код блюда" or "№ рецептуры", "Код продукта" or
// "Код", "Продукт" or "Наименование продукта", "Брутто", "Нетто"; any letter case, words
// around them allowed) gives the columns and the first row after it; without one, the
// columns in the export's order from row 1.
Import_Layout Guess_Layout(const Sheet_Table& table);

// Why the layout cannot be read from the sheet; nothing when it can:
//  - "В файле нет ни одной заполненной строки." for a sheet without a filled cell;
//  - "Не выбран столбец «<field>»." for the dish, the output, the gross or the net mass;
//  - "Не выбран ни столбец «Код продукта», ни столбец «Продукт».";
//  - "Столбец <letters> выбран и для «<field>», и для «<field>».";
//  - "В файле нет столбца <letters>: заполнены столбцы A–<last>.";
//  - "В файле нет строк с рецептурами начиная со строки <n>: заполнено строк <count>.".
std::optional<QString> Layout_Error(const Import_Layout& layout, const Sheet_Table& table);

// How a line's product was found in the product base.
enum class Product_Match { By_Code, By_Name, None };

struct Import_Dish
{
    Dish Recipe;
    QList<int> Rows;                 // the sheet row of each line (1-based)
    QList<Product_Match> Matches;    // of each line
    int First_Row = 0;               // the sheet row where the dish begins
    int Out_Row = 0;                 // the rows its output and code were read from
    int Code_Row = 0;
    // Why the dish cannot be added, naming the sheet row; empty when it can.
    QString Problem;
    // Rows whose net mass is above the gross one: added when the user confirms.
    QList<int> Net_Above_Gross;
    // The stored dish of the same name, letter case aside; empty when there is none.
    QString Existing;
    // The user's choice for an existing dish: replace it (true) or leave it (false).
    bool Replace = false;

    bool Can_Add() const { return Problem.isEmpty(); }
    bool Will_Add() const { return Can_Add() && (Existing.isEmpty() || Replace); }
};

struct Import_Plan
{
    QList<Import_Dish> Dishes;       // in the order of their first rows
    // Rows that name no dish and follow no dish, each with the reason.
    QStringList Stray_Rows;
    int Rows_Read = 0;               // filled rows from the first row on

    int Count(Product_Match match) const;
};

// The plan of an import into a base whose stored dish names are `stored_names`. A product
// is matched by its code when the row gives one that the base has, else by its name, exactly
// equal (blanks at the ends aside) to one product's full name or else to one product's short
// name; the line takes the product's code and names. A dish is refused (Problem, the first
// one found, each beginning "Блюдо «<name>», строка <r>: ") for:
//  - a product that is not matched: "продукт «<name>» с кодом «<code>» не найден в базе
//    продуктов." (without the part the row does not give), or "не указан продукт." for a
//    line with masses only;
//  - a name that several products have: "наименование «<name>» есть у нескольких продуктов.";
//  - an output or a dish code that differs from the one read before: "выход «<x>» не совпадает
//    с выходом «<y>» строки <row>." (or "код блюда ... с кодом блюда ...");
//  - what First_Refusal refuses, its lines named by their sheet rows.
Import_Plan Plan_Import(const Sheet_Table& table, const Import_Layout& layout, const QList<Product_Row>& products,
                        const QStringList& stored_names);

// The dishes the plan adds and the stored names they replace, for Store_Dishes.
QList<Dish> Dishes_To_Add(const Import_Plan& plan);
QStringList Names_To_Replace(const Import_Plan& plan);
