#pragma once

#include "recipes/recipe_store.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class clsProds;
class colBludo;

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
    // Show nothing: neither the refusals nor the warnings about kept lines (re-costing a dish
    // the user was told about when it was added).
    bool Quiet = false;
    // Receives the text of the refusal when the dish is refused.
    QString* Refusal = nullptr;
};

// Where the rows of a dish and the prices of its products come from: the stores as they are
// needed (adding one dish), or rows read ahead for many dishes at once (re-costing a menu).
class clsDish_Source
{
public:
    virtual ~clsDish_Source() = default;
    // As Missing_Recipe_Column, Read_Recipe_Header, Read_Recipe_Products, Read_Product_Season
    // (recipes/recipe_store.h) and Base_Name_By_Table do.
    virtual std::optional<QString> Missing_Column(const QString& table) = 0;
    virtual std::optional<clsRecipe_Header> Header(const QString& table, const QString& dish) = 0;
    virtual std::vector<clsRecipe_Product> Products(const QString& table, const QString& dish) = 0;
    virtual clsProduct_Season Season(long long code, int month) = 0;
    virtual QString Base_Name(const QString& table) = 0;
    // The unit price of the product as adding uses it (any supplier, the row's markup, the sale
    // point's rule, the unit coefficient, the global markup); nothing when it has none.
    virtual std::optional<double> Price(long long code) = 0;
};

// A dish built from its recipe, not yet in the workspace: its header (FullName, ShortName,
// out, ID_Price; no slot) and its product lines.
struct clsBuilt_Dish
{
    std::shared_ptr<clsProds> Header;
    std::shared_ptr<colBludo> Lines;
};

// The product codes of the rows that are whole numbers, added to `codes`, as Build_Dish reads
// them (a row without a code adds none; a code that is no whole number, which Build_Dish
// refuses, adds none either): the products whose prices a source reads ahead.
void Add_Product_Codes(const std::vector<clsRecipe_Product>& rows, std::vector<long long>& codes);

// The dish as Add_Bludo_To_Menu builds it, its refusals and warnings told as there (unless
// options.Quiet), before it would take slot `slot` (above 9999: Code4's message, nothing).
std::optional<clsBuilt_Dish> Build_Dish(clsDish_Source& source, const QString& dish_name, const QString& table_name,
                                       double requested_out, int slot, const clsAdd_Options& options = {});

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

// The output typed in txtOut: true with 0 for an empty text or a zero (the recipe's output is
// kept); true with the number for a mass by the number rules (model/number_rules.h: comma or
// point, spaces between digit groups, no sign, no exponent, 0 … 100 000), or the sum of such
// parts written with "/" or "\\" between them ("150/50" is 200), as a recipe's output is read;
// otherwise false, after the refusal of the first part that is none, naming "Пересчет на
// выход" (exclamation, "Меню").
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
