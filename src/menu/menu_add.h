#pragma once

#include <QString>

#include <functional>

// Adding a recipe of a recipe base to the menu workspace as one dish of one variant.
// Every failure is reported here through clsMessages; a failed addition leaves the
// workspace (Variant_Dishes, Menu_Dishes) exactly as it was.

// What a call of Add_Bludo_To_Menu needs besides its five arguments.
struct clsAdd_Options
{
    // Text of the browser's dish node; when the recipe's output sums to 0 the output is taken
    // from its first "[...]".
    QString Node_Text;
    // Calendar month 1..12 whose retention corrects seasonal products: the month of the menu's
    // date; 0 = the computer's current month.
    int Month = 0;
};

// Adds the dish `dish_name` of the recipe table `table_name` to variant `variant` (1-based
// row of Menu_Variants), recalculated to `requested_out` (0 keeps the recipe's output), each
// product line priced for the sale point `sale_point` ("ID"; -1 or 0 price without a sale-point
// markup, as no rule matches). A seasonal product's gross mass is that of its month's
// retention (net / retention), and every line costs its unit price times the gross mass it
// shows. Returns true when the dish was added: one header appended to the variant's list, one
// slot (the free slot 1 or a new last slot) filled with its lines.
// Messages (text, icon, title):
//  - recipe table missing in the recipe-base file: "Таблица рецептур <table> не найдена в базе
//    рецептур" / "Добавление невозможно", exclamation, "Меню"; a table without one of the
//    columns read: "В таблице рецептур <table> нет столбца <column>" / the same, likewise;
//  - no header row: "Ошибка в блюде." / "Возможно для данной рецептуры не указан выход";
//  - an output or mass text with a part that is not a number: "Блюдо <name>: текст <text> не
//    является числом" / "Добавление невозможно", exclamation, "Меню";
//  - output 0 in the recipe and the node text: the error box "Невозможно определить выход
//    данной рецептуры", "frmMenu", "Add_Bludo_To_Menu", 0;
//  - the new slot would be above 9999: Code4's message, once;
//  - no product rows: "В блюде нет продуктов!" / "Добавление невозможно";
//  - gross mass 0: the error box "Для компонента:<name>" / "закладка по брутто равна нулю,
//    калькуляция невозможна!" (empty module and procedure), and when the net mass is not 0
//    also "Масса брутто приравнена к массе нетто!", information, "Vorovededor"; the line is kept;
//  - a seasonal product without retention for the month: the error box "Для продукта: <name>"
//    / "Имеется нулевое значение выхода", "frmMenu", "Add_Bludo_To_Menu", 0; the line keeps
//    its scaled gross mass. A line whose code is empty or names no product gets no correction.
//  - a product code that is not a whole number ("3а"): "Блюдо <name>, продукт <product>: код
//    <text> не является целым числом" / "Добавление невозможно", exclamation, "Меню";
// Names (dish, table) are matched literally, whatever characters they hold. A line whose code
// is empty costs 0 (it is not priced as product 1). The reads of one
// call share one read transaction per file; the product database is current afterwards.
// A variant number outside Variant_Dishes throws clsError (subscript out of range).
bool Add_Bludo_To_Menu(const QString& dish_name, const QString& table_name, double requested_out,
                       int variant, long long sale_point, const clsAdd_Options& options = {});

// The output typed in txtOut: true with 0 for an empty text or a zero; true with the number
// for a positive decimal number (comma or point, no sign, no exponent, at most 12
// characters); otherwise false, after the message "Выход должен быть указан положительным
// числом:" / the text, exclamation, "Меню".
bool Read_Requested_Out(const QString& text, double& out);

// The ">" command's part that needs no widgets. The window passes what its two trees and the
// output box hold; it rebuilds the menu tree afterwards (selecting Last_Added_Node), and
// refreshes or disables the sale-point list as Result says.
struct clsAdd_Command
{
    // Key of the menu tree's selected node and of its parent and grandparent (empty when
    // there is none / nothing is selected).
    QString Menu_Key;
    QString Menu_Parent_Key;
    QString Menu_Grandparent_Key;
    // Key and text of the browser's dish node (the window gives the dish node of a selected
    // product node), and the text of its parent (the base's display name). Empty key: nothing
    // selected.
    QString Browser_Key;
    QString Browser_Text;
    QString Browser_Parent_Text;
    // Text of txtOut.
    QString Out_Text;
    // The sale-point code of cboReal's selected entry (ShowKodReal); asked only when the
    // addition is tried.
    std::function<long long()> Sale_Point;
    int Month = 0;   // as clsAdd_Options::Month: the month of dtpDate
};

enum class Add_Result {
    // A first check failed and its message was shown: the window refreshes the sale-point lock.
    Refused,
    // The dish's base is not in the table of bases (nothing shown), or txtOut holds no
    // positive number (its message shown): nothing else happens.
    Stopped,
    // Add_Bludo_To_Menu ran, whether or not it added the dish: the window rebuilds the menu
    // tree, selects Last_Added_Node and disables cboReal.
    Tried,
};

// Messages of the first checks: no menu-tree node: "Необходимо выделить область вставки",
// information, "Меню"; the browser node is not a dish: "Добавлять можно только отдельные
// рецептуры", no icon, application title.
Add_Result Add_Dish_Command(const clsAdd_Command& command, bool* added = nullptr);
