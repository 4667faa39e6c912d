#pragma once

#include "recipes/dish.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// The reads and writes of the recipe editor: the table of bases and the dish tables of the
// recipe-base database (connection 3), and the products of the product database (connection
// 2), which it only reads. The only file of the editor with SQL.
//
// Every value is a bound parameter; table names come from the settings, the table of bases or
// the pattern "bl" + number, and are quoted as identifiers. The writes that belong together
// run in one transaction bound to the connection: a failure or a killed program leaves the
// rows exactly as before or exactly as written. The store asks nothing: a write refused
// because of the rows it finds (a name taken meanwhile) throws clsError with the text for the
// user, as do engine errors, and then nothing is written.

// A row of the table of bases.
struct Recipe_Base
{
    qint64 Row_Id = 0;  // the row's key in the table of bases
    QString Name;       // "BD_Name"
    QString Table;      // "BD_Table"
};

// The table of bases in its stored order, the order the browser numbers them in.
QList<Recipe_Base> Load_Bases();

// Adds a base named `name` with a new empty dish table and returns its row. The table is
// named "bl" + a number of at least two digits above every number of that form in the file
// and in the table of bases. A name another base has, letter case aside, is refused:
// "База «<name>» уже есть.".
Recipe_Base Add_Base(const QString& name);
// Gives the base of that row a new name; refused as Add_Base refuses, and "База не найдена."
// when the row is gone.
void Rename_Base(qint64 row_id, const QString& name);
// Removes the base's row and drops its dish table with every dish in it, unless another row
// of the table of bases names the same table.
void Delete_Base(qint64 row_id);

// The dish names of a recipe table (rows whose "l15" contains "bld"), in stored order, each
// once; empty when the table does not exist.
QStringList Dish_Names(const QString& table);
// The number of dish rows of a recipe table, as the browser lists them.
int Dish_Count(const QString& table);

// The dish whose "l1" is `name` exactly: its header is the first row (in stored order) that
// the menu window would use (non-empty "l2" and "l13" "0"), or else its first dish row; its
// lines are its product rows in stored order. Nothing when it has no dish row.
std::optional<Dish> Load_Dish(const QString& table, const QString& name);

// Every dish of a recipe table as Load_Dish reads it (without the columns it carries), in the
// browser's order: by name in any letter case, dishes of one name once.
QList<Dish> Load_Dishes(const QString& table);

// Stores a dish checked by First_Refusal. With `original_name` (exactly as stored) the stored
// dish of that name is changed: its header row gets the name, output and code with "l13" "0"
// (its other columns kept), every other row of the old name takes the new name, its product
// rows are replaced by the dish's lines, each line keeping the columns it was read with. With
// an empty original name, or when that dish is gone, the dish is added. A name that another
// dish of the table has, letter case aside, is refused: "Блюдо «<name>» уже есть в базе.".
void Save_Dish(const QString& table, const QString& original_name, const Dish& dish);
// Adds a copy of every row of the dish under `new_name`; refused as Save_Dish refuses a name,
// and with "Блюдо «<name>» не найдено в базе." when the dish is gone.
void Copy_Dish(const QString& table, const QString& name, const QString& new_name);
// Removes every row of the dish.
void Delete_Dish(const QString& table, const QString& name);

// Stores imported dishes in one transaction: first every row of the stored dishes named in
// `replaced` (exactly as stored) is removed, then the dishes are added. A dish whose name is
// still stored, letter case aside, or that comes twice in `dishes`, is refused ("Блюдо
// «<name>» уже есть в базе.").
void Store_Dishes(const QString& table, const QList<Dish>& dishes, const QStringList& replaced);

// A product of the product base.
struct Product_Row
{
    qint64 Code = 0;    // "Код"
    QString Short_Name; // "Имя"
    QString Full_Name;  // "Имя2"
};
// Every product in the table's stored order.
QList<Product_Row> Load_Products();
std::optional<Product_Row> Product_By_Code(qint64 code);

// What the net-mass command offers for a product: its processing variants or, for a seasonal
// product, its months, each with its retention in percent (nothing when not set).
struct Product_Retention
{
    bool Seasonal = false;  // "l72" is 1: the twelve months below
    // Seasonal: 12 entries, month N at N - 1 with an empty name. Otherwise the named variants
    // ("Список" + N in the order of N, past any gap between them) or, without any, the
    // standard value "Out" under the name "(стандартн.)".
    QList<std::pair<QString, std::optional<double>>> Variants;
};
// Nothing when no product has that code.
std::optional<Product_Retention> Load_Retention(qint64 code);
