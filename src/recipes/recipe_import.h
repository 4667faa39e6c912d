#pragma once

#include "recipes/dish.h"
#include "recipes/recipe_edit_store.h"
#include "recipes/sheets/sheet_file.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <utility>

// Technological cards read from a sheet: one row per product line, with the dish's name,
// output and code (on the dish's first row, or repeated on each), the product's code or name,
// the gross and net masses and, where the file gives it, their unit. Rows without a dish name
// continue the dish above them (a dish name in merged cells stands on its first row only);
// rows of one name (letter case aside) make one dish wherever they stand. Nothing here
// writes: the plan says what would be added, the window shows it, the user settles the
// products the base lacks, and the stores write what the user confirms.

enum class Import_Field { Dish, Out, Dish_Code, Product_Code, Product_Name, Gross, Net, Unit };
inline constexpr int Import_Field_Count = 8;
// The fields of a card as the export writes them: all but the unit.
inline constexpr int Card_Field_Count = 7;

// A cell as text: a text without the blanks at its ends, a number as a mass is stored (whole
// numbers without a fraction, others with the point); empty for an empty cell and a formula
// without a stored result.
QString Cell_Text(const Sheet_Cell& cell);
// The words of a heading (runs of letters and digits), in lower case.
QStringList Heading_Words(const QString& text);

// The captions of the fields, as the column choice and the export's header row show them:
// "Блюдо", "Выход", "Код блюда", "Код продукта", "Продукт", "Брутто", "Нетто", "Ед.".
QString Field_Caption(Import_Field field);

struct Import_Layout
{
    // The 1-based column of each field, in the order of Import_Field; 0: not in the file.
    std::array<int, Import_Field_Count> Column{};
    // The 1-based row of the first product line (the rows above it are titles).
    int First_Row = 1;
    // The unit the mass headings name ("Брутто, кг": "кг"); empty when they name none. A line's
    // own unit (the "Ед." column) comes before it.
    QString Mass_Unit;

    int& operator[](Import_Field field) { return Column[std::size_t(field)]; }
    int operator[](Import_Field field) const { return Column[std::size_t(field)]; }
};

// The layout a sheet's header row gives: a row among its first 20 whose cells name the fields
// ("Блюдо" or "Наименование блюда", "Выход", "Код блюда" or "№ рецептуры", "Код продукта" or
// "Код", "Продукт" or "Наименование продукта", "Брутто", "Нетто", "Ед." or "Единица"; any
// letter case, words around them allowed) with at least the dish and both masses; the first
// row after it begins the cards. Nothing when the sheet has no such row.
std::optional<Import_Layout> Header_Layout(const Sheet_Table& table);
// Header_Layout, or without a header the card fields in the export's order from row 1.
Import_Layout Guess_Layout(const Sheet_Table& table);
// The sheet the cards are likely on: the first one with a header row, else the first.
int Guess_Sheet(const QList<Sheet_Table>& book);

// Why the layout cannot be read from the sheet; nothing when it can:
//  - "В файле нет ни одной заполненной строки." for a sheet without a filled cell;
//  - "Не выбран столбец «<field>»." for the dish, the output, the gross or the net mass;
//  - "Не выбран ни столбец «Код продукта», ни столбец «Продукт».";
//  - "Столбец <letters> выбран и для «<field>», и для «<field>».";
//  - "В файле нет столбца <letters>: заполнены столбцы A–<last>.";
//  - "В файле нет строк с рецептурами начиная со строки <n>: заполнено строк <count>.".
std::optional<QString> Layout_Error(const Import_Layout& layout, const Sheet_Table& table);

// Whether the file at `path`, of which `table` is the sheet chosen, is to be read again through
// the office (Needs_Office_Read): a cell of a chosen column is a formula without a stored
// result, or an .xls's product lines lack masses.
bool Read_Again_By_Office(const QString& path, const Sheet_Table& table, const Import_Layout& layout);

// The unit a text names, in the form the import uses: "г", "кг", "мл", "л" or "шт" ("гр",
// "грамм", "шт." and the like read as these); nothing for any other text.
std::optional<QString> Unit_Named(const QString& text);
// The unit the masses of a product are in when its price is in `price_unit` ("Pref") and the
// price per mass unit is price × `koef`: "кг" with 0,001 is "г", "л" with 0,001 is "мл";
// otherwise the price unit itself.
QString Mass_Unit_Of(const QString& price_unit, double koef);

// How a line's product was found in the product base.
enum class Product_Match { By_Code, By_Name, Remembered, Chosen, None };

// What the base knows beside its products: the unit each product's masses are in, as its
// price gives it (a product without a price is not listed), and the products chosen for
// names of earlier files, by the name in letter case folded (Remember_Import_Names).
struct Import_Memory
{
    QHash<qint64, QString> Units;
    QHash<QString, qint64> Remembered;
};

// What becomes of the lines of one product the base lacks.
enum class Missing_Choice { Open, Product, Create, Skip };

struct Missing_Product
{
    QString Name;  // the file's product name; empty when the file gives only a code
    QString Code;  // the file's product code, as written; may be empty
    QString Unit;  // the file's unit of its first line; empty when the file names none
    QList<std::pair<int, int>> Lines;  // (dish, line) of the plan, 0-based, in file order
    Missing_Choice Choice = Missing_Choice::Open;
    Product_Row Product;  // Choice Product: the product chosen
    QString Product_Unit; // and the unit of its masses in the base; empty when unknown

    // "«Сухофрукты»", "«Сухофрукты» (код 777)" or "код 777".
    QString Caption() const;
    // The text the choice is remembered under: the name, or the code when there is none.
    QString Memory_Name() const { return Name.isEmpty() ? Code : Name; }
};

struct Import_Line
{
    int Row = 0;                     // the sheet row (1-based)
    Product_Match Match = Product_Match::None;
    int Missing = -1;                // the index in Import_Plan::Missing of a product not found
    // The masses as read, in the file's unit; nothing when not read. A text of plain digits is
    // kept as written for a mass that needs no converting.
    std::optional<double> Gross, Net;
    QString Gross_Written, Net_Written;
    QString File_Unit;               // the unit the file gives the masses in; empty for none
    QString Unit;                    // the unit of the product's masses in the base; empty: unknown
    // The file gives grams (or litres) and the base prices the product per piece, or the
    // reverse: the masses are taken as written when the user confirms.
    bool Unit_Doubt = false;
    bool Skipped = false;            // "Без этой строки": the dish is added without it
};

struct Import_Dish
{
    // The dish as it would be added: its lines with the products found and the masses in the
    // base's units (a skipped line stays here, marked in Lines).
    Dish Recipe;
    QList<Import_Line> Lines;        // of each line of Recipe
    int First_Row = 0;               // the sheet row where the dish begins
    int Out_Row = 0;                 // the rows its output and code were read from
    int Code_Row = 0;
    // Why the dish cannot be added, naming the sheet row; empty when it can.
    QString Problem;
    // What was wrong in the rows as read (kept apart from Problem, which the choices change).
    QString Read_Problem;
    int Open_Lines = 0;              // lines whose product is not found and not yet settled
    // Rows whose net mass is above the gross one, and rows of doubtful units: added when the
    // user confirms.
    QList<int> Net_Above_Gross;
    QList<int> Unit_Doubts;
    // The stored dish of the same name, letter case aside; empty when there is none.
    QString Existing;
    // The user's choice for an existing dish: replace it (true) or leave it (false).
    bool Replace = false;

    bool Can_Add() const { return Problem.isEmpty() && Open_Lines == 0; }
    bool Will_Add() const { return Can_Add() && (Existing.isEmpty() || Replace); }
    int Skipped_Lines() const;
};

struct Import_Plan
{
    QList<Import_Dish> Dishes;       // in the order of their first rows
    // The products the base lacks, each once, in the order the file first names them.
    QList<Missing_Product> Missing;
    // Rows that name no dish and follow no dish, each with the reason.
    QStringList Stray_Rows;
    int Rows_Read = 0;               // filled rows from the first row on
    Import_Layout Layout;            // the layout the plan was read with

    int Count(Product_Match match) const;
};

// The plan of an import into a base whose stored dish names are `stored_names`. A product
// is matched by its code when the row gives one that the base has, else by its name, exactly
// equal (blanks at the ends aside) to one product's full name or else to one product's short
// name, else by the product chosen for that name (or code) before; the line takes the
// product's code and names. A product not matched is listed in Missing for the user to
// settle; the dish waits for it. Masses are read by the rules of typed masses and converted
// from the file's unit to the unit of the product's masses in the base. A dish is refused
// (Problem, the first one found, each beginning "Блюдо «<name>», строка <r>: ") for:
//  - a line with masses only: "не указан продукт.";
//  - a name that several products have: "наименование «<name>» есть у нескольких продуктов.";
//  - an output or a dish code that differs from the one read before: "выход «<x>» не совпадает
//    с выходом «<y>» строки <row>." (or "код блюда ... с кодом блюда ...");
//  - a mass that breaks the number rules: "столбец <letters>: " and the rule's refusal
//    ("«Брутто»: «1E3» не является числом (...)."); a unit that is none of the known ones:
//    "столбец <letters>: единица «<text>» не известна (допускаются г, кг, мл, л, шт).";
//  - a formula cell without a stored value: Unevaluated_Refusal + ".";
//  - what First_Refusal refuses, its lines named by their sheet rows.
Import_Plan Plan_Import(const Sheet_Table& table, const Import_Layout& layout, const QList<Product_Row>& products,
                        const QStringList& stored_names, const Import_Memory& memory = {});

// Settles a product the base lacks for every line of it: a product of the base (`product`,
// with the unit of its masses in the base, empty when unknown), a new product of the file's
// name, or no line; Open undoes the choice. The dishes of those lines are checked again.
void Settle_Missing(Import_Plan& plan, int missing, Missing_Choice choice, const Product_Row& product = {},
                    const QString& unit = {});

// The indexes in Missing of the products to create for the dishes the plan adds. Once made,
// each is settled as the Product it became, so that the plan names its code.
QList<int> Products_To_Create(const Import_Plan& plan);
// The dishes the plan adds, without their skipped lines, and the stored names they replace,
// for Store_Dishes (after the products to create are made).
QList<Dish> Dishes_To_Add(const Import_Plan& plan);
QStringList Names_To_Replace(const Import_Plan& plan);
