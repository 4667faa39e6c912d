#pragma once

#include "nutrition/nutrition_store.h"
#include "recipes/recipe_edit_store.h"
#include "recipes/sheets/sheet_file.h"

#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <map>
#include <optional>

// A nutrients file read from a sheet: one row per product with its code or name, the proteins,
// fats and carbohydrates in grams and the energy in kcal per 100 g of the edible part. Nothing
// here reads the base or writes: the plan says, row by row, which product it is, the values
// read and how they differ from the stored ones; the window shows it, the user settles the
// rows without a product, and the store records what the user confirms.

enum class Nutrient_Field { Code, Name, P, F, C, Kcal };
inline constexpr int Nutrient_Field_Count = 6;

// "Код", "Продукт", "Белки", "Жиры", "Углеводы", "Ккал".
QString Nutrient_Field_Caption(Nutrient_Field field);

struct Nutrient_Layout
{
    // The 1-based column of each field, in the order of Nutrient_Field; 0: not in the file.
    std::array<int, Nutrient_Field_Count> Column{};
    int First_Row = 1;

    int& operator[](Nutrient_Field field) { return Column[std::size_t(field)]; }
    int operator[](Nutrient_Field field) const { return Column[std::size_t(field)]; }
};

// The layout a header row gives: a row among the sheet's first 20 naming the product ("Код"...,
// "Продукт", "Наименование", "Название", "Товар") and a nutrient ("Белки", "Жиры", "Углеводы"),
// any letter case, words around them allowed; "Ккал", "Энергетическая ценность" or
// "Калорийность" is the energy. No column chosen, from row 1, when the sheet has no such row.
Nutrient_Layout Guess_Nutrient_Layout(const Sheet_Table& table);
bool Has_Nutrient_Header(const Sheet_Table& table);
// The first sheet with a header row, else the first.
int Guess_Nutrient_Sheet(const QList<Sheet_Table>& book);

// Why the layout cannot be read; nothing when it can:
//  - "В файле нет ни одной заполненной строки.";
//  - "Не выбран ни столбец «Код», ни столбец «Продукт».";
//  - "Не выбран столбец «Белки»." (and «Жиры», «Углеводы");
//  - "Столбец <letters> выбран и для «<field>», и для «<field>».";
//  - "В файле нет столбца <letters>: заполнены столбцы A–<last>.";
//  - "В файле нет строк с пищевой ценностью начиная со строки <n>: заполнено строк <count>.".
std::optional<QString> Nutrient_Layout_Error(const Nutrient_Layout& layout, const Sheet_Table& table);

// Whether the file is to be read again through the office (Needs_Office_Read) for the layout.
bool Nutrients_Need_Office(const QString& path, const Sheet_Table& table, const Nutrient_Layout& layout);

// What the base knows: the products, the products chosen for file names before (Import_Names,
// in letter case folded) and the stored values of the products the plan names.
struct Nutrient_Base
{
    QList<Product_Row> Products;
    QHash<QString, qlonglong> Remembered;
    std::map<long long, clsProduct_Nutrients> Stored;
};

enum class Nutrient_Match { Code, Full_Name, Short_Name, Remembered, Chosen, Created, Ambiguous, None };
// What the user made of a row: left as matched, a product of the base, a new product named as
// the row, or not imported.
enum class Nutrient_Choice { Auto, Product, Create, Skip };
enum class Nutrient_Change { New, Changed, Same };

struct Nutrient_Line
{
    int Row = 0;  // the sheet row (1-based)
    QString Code_Text, Name;
    Nutrient_Match Match = Nutrient_Match::None;
    Nutrient_Choice Choice = Nutrient_Choice::Auto;
    qint64 Product = 0;    // the product matched or chosen; 0 for none
    QString Product_Name;  // its full name (the short one when it has none)
    // The values read (Kcal nothing: worked out from the three) and the product's stored ones.
    clsProduct_Nutrients Values;
    clsProduct_Nutrients Stored;
    // The cells of proteins, fats, carbohydrates and energy as the file gives them: what a
    // refused value is shown as.
    std::array<QString, 4> Cell_Texts;
    // Why the row cannot be imported, naming the row; empty when it can. Value_Problem is what
    // the row's cells give, Problem that or a product another row has taken already.
    QString Value_Problem, Problem;
    Nutrient_Match Auto_Match = Nutrient_Match::None;
    qint64 Auto_Product = 0;
    QString Auto_Name;

    bool Skipped() const { return Choice == Nutrient_Choice::Skip; }
    bool Open() const { return !Skipped() && Choice == Nutrient_Choice::Auto && Product == 0 && Problem.isEmpty(); }
    // New: the product has no values stored (or is to be made); Same: those of the file.
    Nutrient_Change Change() const;
    bool Will_Import() const
    {
        return !Skipped() && Problem.isEmpty() && (Product != 0 || Choice == Nutrient_Choice::Create)
               && Change() != Nutrient_Change::Same;
    }
};

struct Nutrient_Plan
{
    QList<Nutrient_Line> Lines;  // the rows with values from the first row on, in file order
    Nutrient_Layout Layout;

    struct Counts
    {
        int Import = 0, New = 0, Changed = 0, Same = 0, Create = 0;
        int Skipped = 0, Refused = 0, Open = 0;
    };
    Counts Count() const;
};

// The plan of the file on the sheet, without the stored values (Fill_Stored adds them). A row
// is matched to a product by its code, else by its name (letter case and repeated blanks
// aside) equal to one product's full name, else to one product's short name, else by the
// product chosen for that name in an earlier import; a name several products have leaves the
// row Ambiguous. The values are read by the rules of typed nutrients (0 … 100 g) and energy
// (0 … 900 kcal); an empty energy is worked out. A row with a product and no values is a
// title and left out. Refused ("Строка <r>: ..."): a value that is no number or out of its
// range, proteins, fats or carbohydrates not given, no product named, a product another row
// has taken already.
Nutrient_Plan Match_Nutrients(const Sheet_Table& table, const Nutrient_Layout& layout, const Nutrient_Base& base);
// The products the plan's rows are, each once.
std::vector<long long> Nutrient_Plan_Products(const Nutrient_Plan& plan);
// Takes the stored values of the base into the rows.
void Fill_Stored(Nutrient_Plan& plan, const Nutrient_Base& base);

// Settles row `line` (an index of Lines): a product of the base (its stored values in the
// base already), a new product, not imported, or back to what was matched.
void Settle_Nutrient_Line(Nutrient_Plan& plan, const Nutrient_Base& base, int line, Nutrient_Choice choice,
                          const Product_Row& product = {});

// What the plan records: the rows that will be imported, the new products, and the names of
// the rows whose product the user chose (remembered for the next file).
clsNutrient_Writes Nutrient_Writes_Of(const Nutrient_Plan& plan);

// "по коду", "по наименованию", "по краткому наименованию", "по прошлому выбору", "выбран",
// "новый продукт", "несколько продуктов", "не найден", "пропустить".
QString Nutrient_Match_Caption(const Nutrient_Line& line);

// The base read, the rows matched, the stored values of their products read.
Nutrient_Plan Plan_Nutrients_File(const Sheet_Table& table, const Nutrient_Layout& layout, Nutrient_Base& base);
// Adds the stored values of a product to the base.
void Load_Stored_Nutrients(Nutrient_Base& base, long long product);
