#pragma once

#include "recipes/recipe_edit_store.h"
#include "recipes/sheets/sheet_file.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <optional>

// A supplier's price list read from a sheet: one row per product with its name, often the
// supplier's article, the unit, the price and sometimes the VAT rate. Nothing here reads the
// base or writes: the plan says, line by line, which product a row is, its new price in the
// unit the product is priced in and the change from that supplier's current price; the window
// shows it, the user settles the rows without a product, and the store records what the user
// confirms.

enum class Price_Field { Name, Article, Unit, Price, Vat };
inline constexpr int Price_Field_Count = 5;

// "Наименование", "Артикул", "Ед.", "Цена", "НДС".
QString Price_Field_Caption(Price_Field field);

struct Price_Layout
{
    // The 1-based column of each field, in the order of Price_Field; 0: not in the file.
    std::array<int, Price_Field_Count> Column{};
    int First_Row = 1;  // the first row of prices (the rows above it are titles)
    // The prices of the price column include VAT: it is taken off at the line's rate (the VAT
    // column) or, where the line gives none, at File_Vat.
    bool Includes_Vat = false;
    std::optional<double> File_Vat;  // percent

    int& operator[](Price_Field field) { return Column[std::size_t(field)]; }
    int operator[](Price_Field field) const { return Column[std::size_t(field)]; }
};

// The layout a header row gives: a row among the sheet's first 20 with a name heading
// ("Наименование", "Товар", "Продукт", "Номенклатура") and a price heading ("Цена"), any letter
// case, words around them allowed; "Артикул" or a heading beginning with "Код" is the article,
// "Ед." / "Ед. изм." / "Единица" the unit, "НДС" (without "Цена" or "Сумма") the VAT rate. Of a
// "Цена" and a "Цена с НДС" the plain one is taken; "Цена с НДС" alone is taken with
// Includes_Vat. Nothing when the sheet has no such row.
std::optional<Price_Layout> Price_Header_Layout(const Sheet_Table& table);
// Price_Header_Layout, or without a header no column chosen, from row 1.
Price_Layout Guess_Price_Layout(const Sheet_Table& table);
// The first sheet with a header row, else the first.
int Guess_Price_Sheet(const QList<Sheet_Table>& book);

// Why the layout cannot be read; nothing when it can:
//  - "В файле нет ни одной заполненной строки.";
//  - "Не выбран столбец «Наименование»." / "Не выбран столбец «Цена».";
//  - "Столбец <letters> выбран и для «<field>», и для «<field>».";
//  - "В файле нет столбца <letters>: заполнены столбцы A–<last>.";
//  - "В файле нет строк с ценами начиная со строки <n>: заполнено строк <count>.";
//  - "Цены с НДС: не выбран ни столбец «НДС», ни ставка НДС для всего файла.".
std::optional<QString> Price_Layout_Error(const Price_Layout& layout, const Sheet_Table& table);

// Whether the list at `path`, of which `table` is the sheet chosen, is to be read again through
// the office (Needs_Office_Read): a cell of a chosen column is a formula without a stored
// result, or an .xls's named rows lack their prices.
bool Price_List_Needs_Office(const QString& path, const Sheet_Table& table, const Price_Layout& layout);

// A row of the units table: a price per unit × Koef is the price per unit of recipe mass.
struct Price_Unit
{
    qint64 ID = 0;
    QString Pref;
    double Koef = 1;
};

// A delivery the plan weighs: its price as stored (per its unit), its supplier markup, date and
// unit (0: none or not in the units table).
struct Known_Price
{
    std::optional<double> Price;  // nothing when not a number
    double Nac = 0;
    QDate Date;
    qint64 Unit = 0;
};

// What the base knows for one supplier's list.
struct Price_Base
{
    QList<Product_Row> Products;
    QList<Price_Unit> Units;
    // Each product's newest delivery from this supplier and, for a product this supplier has
    // not delivered, from any supplier: of the products a plan names, read once they are known.
    // The unit of the first (else the second) is the one the product is priced in.
    QHash<qint64, Known_Price> Supplier_Prices;
    QHash<qint64, Known_Price> Any_Prices;
    // The markup of the supplier's last recorded delivery of any product; 0 when it has none.
    double Last_Nac = 0;
    // The products chosen for this supplier's rows before: by article, and by name for rows
    // without one, both in letter case folded; product 0 for a row the user skipped.
    QHash<QString, qint64> Articles;
    QHash<QString, qint64> Names;
};

enum class Price_Match { Remembered, Code, Full_Name, Short_Name, Chosen, Created, Ambiguous, None };

// What the user made of a row: left as matched, a product of the base, a new product named as
// the row, or no price.
enum class Line_Choice { Auto, Product, Create, Skip };

enum class Price_Change { New, Rose, Fell, Stayed };

struct Price_Line
{
    int Row = 0;  // the sheet row (1-based)
    QString Name, Article, Unit_Text;
    Price_Match Match = Price_Match::None;
    Line_Choice Choice = Line_Choice::Auto;
    qint64 Product = 0;      // the product matched or chosen; 0 for none
    QString Product_Name;    // its full name (the short one when it has none)
    bool Remembered_Skip = false;  // skipped by the choice made for this row before

    // The price as the file gives it, per the file's unit, and the VAT rate taken off it.
    std::optional<double> File_Price;
    std::optional<double> Vat;
    // The unit the delivery is recorded in (the product's own, else the file's) and the new
    // price in it, VAT taken off; the supplier's current price in the same unit; the change in
    // percent from it.
    qint64 Unit = 0;
    QString Unit_Pref;
    QString File_Unit;       // the file's unit as the units table names it; empty for none
    std::optional<double> New_Price;
    std::optional<double> Current_Price;
    std::optional<double> Change;  // percent
    double Nac = 0;                // the supplier markup the delivery takes
    // The supplier's newest delivery of the product is of this date, this price and unit: the
    // row is recorded already.
    bool Recorded = false;
    // Why the row cannot be recorded, naming the row; empty when it can.
    QString Problem;
    // The cells as read, and the product the plan matched, for pricing the row again once it is
    // settled.
    Sheet_Cell Price_Cell, Vat_Cell;
    Price_Match Auto_Match = Price_Match::None;
    qint64 Auto_Product = 0;
    QString Auto_Name;
    bool Auto_Skip = false;

    bool Skipped() const { return Choice == Line_Choice::Skip || Remembered_Skip; }
    bool Open() const { return !Skipped() && Choice == Line_Choice::Auto && Product == 0 && Problem.isEmpty(); }
    bool Will_Import() const { return !Skipped() && !Recorded && Problem.isEmpty() && (Product != 0 || Choice == Line_Choice::Create); }
    // Above ±30 % from the supplier's current price.
    bool Large_Change() const;
    Price_Change Change_Kind() const;
};

inline constexpr double Large_Change_Percent = 30;

struct Price_Plan
{
    QList<Price_Line> Lines;  // the filled rows from the first row on, in file order
    Price_Layout Layout;
    QDate Date;

    // How many rows will be recorded, and of those how many rose, fell, stayed, are new (no
    // price from this supplier before) or change by more than ±30 %; how many are skipped
    // (chosen so, recorded already or refused) and how many wait for a choice.
    struct Counts
    {
        int Import = 0, Rose = 0, Fell = 0, Stayed = 0, New = 0, Large = 0;
        int Skipped = 0, Recorded = 0, Refused = 0, Open = 0, Ambiguous = 0;
    };
    Counts Count() const;
};

// The plan of the list on the sheet for the date. A row is matched to a product by the product
// chosen for its article (or, without one, its name) in this supplier's earlier lists, else by
// its article read as a product code, else by its name (letter case and repeated blanks aside)
// equal to one product's full name, else to one product's short name; a name several products
// have leaves the row Ambiguous. The price is read by the rules of typed prices; VAT is taken
// off when the layout says the prices include it; the file's unit is looked up in the units
// table and the price converted to the unit the product is priced in. A row is refused
// (Problem, "Строка <r>: ...") for a price that is missing, 0, negative or no number, a unit the
// units table lacks or that does not measure as the product's unit does, a VAT rate that is no
// percent, and a product another row has taken already.
Price_Plan Plan_Price_List(const Sheet_Table& table, const Price_Layout& layout, const Price_Base& base,
                           const QDate& date);

// The plan's rows matched, not yet priced (Price_Plan_Again prices them): for a caller that
// reads the deliveries of the products matched first.
Price_Plan Match_Price_List(const Sheet_Table& table, const Price_Layout& layout, const Price_Base& base,
                            const QDate& date);
// The products the rows of the plan are (matched or chosen), each once.
QList<qint64> Plan_Products(const Price_Plan& plan);
// Prices every row again with what the base knows now (its deliveries read since).
void Price_Plan_Again(Price_Plan& plan, const Price_Base& base);

// Settles row `line` (an index of Plan.Lines): a product of the base, a new product, no price,
// or back to what the plan matched (Auto). The row is priced again.
void Settle_Line(Price_Plan& plan, const Price_Base& base, int line, Line_Choice choice,
                 const Product_Row& product = {});

// The price in the unit `to` of a price per unit `from`: through their coefficients, when both
// measure alike (Mass_Unit_Of gives one unit for both); nothing otherwise.
std::optional<double> Converted_Price(double price, const Price_Unit& from, const Price_Unit& to);

// The text the matching is shown with: "по артикулу", "по коду", "по наименованию", "по
// краткому наименованию", "выбран", "новый продукт", "несколько продуктов", "не найден".
QString Match_Caption(const Price_Line& line);
