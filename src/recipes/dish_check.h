#pragma once

#include "model/name_lists.h"
#include "recipes/dish.h"

#include <QString>
#include <QStringList>

#include <optional>

// What is checked before a dish is stored, with the texts the user is shown (title
// "Рецептуры"). Nothing here reads or writes a base: the window passes what the store read.

inline const QString Recipes_Title = QStringLiteral("Рецептуры");

// The part of the dish a refusal points at, so that the window can put the cursor there.
enum class Dish_Field { Name, Out, Product, Gross, Net };

struct Dish_Refusal
{
    Dish_Field Field = Dish_Field::Name;
    int Line = 0;  // 1-based line of the refusal; 0 for the name and the output
    QString Text;
};

// The first reason the dish cannot be stored, in the order name, output, then line by line
// product, gross, net; nothing when it can be.
//  - a name the rules of names refuse (model/name_rules.h, field "Наименование блюда");
//  - a name that `dish_names` (the dish names of its base, as stored) already holds, letter
//    case aside, other than `original_name` (exactly; empty for a new dish): "Блюдо «<name as
//    stored>» уже есть в базе «<base>».";
//  - an empty output: "Блюдо «<name>»: не указан выход.";
//  - an output whose parts are not numbers, or whose sum is 0: "Блюдо «<name>»: выход «<text>»
//    должен быть числом или числами через «/», например 250/10.";
//  - a line without a product: "Блюдо «<name>», строка <n>: не выбран продукт.";
//  - a product code that is not a whole number: "Блюдо «<name>», строка <n>: код продукта
//    «<code>» не является целым числом.";
//  - a mass not given: "Блюдо «<name>», строка <n> (<product>): не указана масса брутто." (or
//    "нетто"); a mass that is not a positive number: "Блюдо «<name>», строка <n> (<product>):
//    масса брутто «<text>» должна быть положительным числом." (or "нетто").
// The product is named by its full name, or its short name when it has none. Lines are named
// by `line_numbers` when given (the rows of a sheet the dish was read from), else 1, 2, ...
std::optional<Dish_Refusal> First_Refusal(const Dish& dish, const QString& original_name,
                                          const QStringList& dish_names, const QString& base_name,
                                          const QList<int>& line_numbers = {});

// The 1-based lines whose net mass is above their gross mass (for a dish without refusals).
QList<int> Net_Above_Gross(const Dish& dish);
// The question asked for such a line: "Блюдо «<name>», строка <n> (<product>): масса нетто
// <net> больше массы брутто <gross>." + line break + "Сохранить так?" (masses as shown).
QString Net_Above_Gross_Question(const Dish& dish, int line);

// The name a dish is stored under when the user typed it: blanks at the ends dropped and runs
// of blanks, tabs and line breaks inside made one space (a name holding five spaces and "["
// would be cut short where the menu window reads it); then checked by the rules of names.
QString Typed_Dish_Name(const QString& typed);

// The rules of the names of the dishes of a base (a repeat: "Блюдо «<name>» уже есть в базе
// «<base>».") and of the recipe bases ("База «<name>» уже есть.").
Name_List_Rule Dish_Name_Rule(const QString& base_name);
Name_List_Rule Base_Name_Rule();

// The stored name among `names` equal to `name` letter case aside, other than `except`
// (exactly); nothing when there is none.
std::optional<QString> Name_Clash(const QString& name, const QStringList& names, const QString& except = {});
