#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

// Stored menus: the menu table (Menu_Table) of the costing database, connection 1, one row
// per product line of each dish, keyed by the menu's date, the sale point's code and the
// variant's name. The dish-level columns (NameBl, Code_Dish, Out, Kol, Num_Dish) repeat on
// every line of the dish; Num_Dish is the dish's place in its variant (1 for the first dish),
// so that two identical dishes of one variant are read back as two. Menus stored before the
// column existed have it empty. A read-only base whose table lacks Code_Dish or Num_Dish is
// read without them. The portions of a dish (its header's Portions) are kept beside, in the
// table of portions (data/tables.h), one row for each stored row of a dish that has any,
// written in the same transaction as the rows; a dish without a row there reads as 0.
//
// The functions work on the menu workspace (model/workspace.h) and take the window's inputs
// as plain values; the window itself looks the sale point's code up (ShowKodReal), refreshes
// the sale-point lock (Button) afterwards and rebuilds its tree. The store shows and asks
// nothing: the questions of a save belong to the save command. Every name (variant, base, dish, product) is a bound value,
// so any text, apostrophes included, is stored and matched literally. Engine errors are
// thrown as clsError for the caller's handler guard to show; a failed save leaves the old
// rows whole, a failed read leaves the workspace as it was.

// A menu date as it is stored and compared: dd.mm.yyyy.
QString Menu_Date_Text(const QDate& date);

// What a save would do, read before anything is asked: for each variant of Menu_Variants in
// order, its number and name, whether it holds dishes and whether the menu table holds it
// already for the date and sale point. Every line of the variants with dishes is checked on
// the way: one that cannot be stored (an output that is no number, a product code that is no
// whole number) throws here, before the command has asked anything.
struct Variant_To_Save
{
    int Variant = 0;
    QString Name;
    bool Has_Dishes = false;
    bool Stored = false;
};
std::vector<Variant_To_Save> Plan_Menu_Save(const QDate& date, qlonglong kod_real);

// Whether any variant of the workspace holds a dish header.
bool Menu_Has_Dishes();
// The dishes of variant j (1-based row of Menu_Variants) a save stores: its headers whose
// slot holds lines.
int Stored_Dish_Count(int variant);

// Stores the given variants (1-based rows of Menu_Variants, in the order given) for the date
// and the sale point, all in one transaction: each one's rows already stored under its name
// are replaced by its lines, so a failure or a killed process leaves each of them with exactly
// its old rows or exactly its new ones. Every product line of each dish header (in list order)
// whose slot holds lines becomes one row; a variant without dishes is passed over. A variant
// given twice, or two of the same name, are stored one after the other: the last one stays.
// Returns the number of variants stored. Asks nothing: the save command has asked already
// (menu/menu_save.h).
int Store_Variants(const QDate& date, qlonglong kod_real, const std::vector<int>& variants);

// The same, unless another program or workstation has meanwhile stored a variant the save did
// not know to be stored (known_stored: the names stored when the user was asked): that is told
// inside the transaction, which holds the base's write lock before it looks, so nothing can
// come between the look and the write. Then nothing is stored and Appeared names them, so that
// the save asks again.
struct Variants_Store_Result
{
    int Stored = 0;
    QStringList Appeared;
};
Variants_Store_Result Store_Variants_Unless_Appeared(const QDate& date, qlonglong kod_real, const std::vector<int>& variants,
                                                     const QStringList& known_stored);

// A stored menu as the date list cboMenu shows it: its date text as stored and its sale
// point's code.
struct Stored_Menu_Entry
{
    QString Date_Text;
    qlonglong ID_Real = 0;
};

// Each stored (date, sale point) pair once, ordered by the real date, newest last (pairs of
// one date by sale-point code; texts that are no date first). Empty when nothing is stored:
// the window then leaves cboMenu as it is.
std::vector<Stored_Menu_Entry> Load_Stored_Menus();
// Their date texts, in the same order.
QStringList Load_Menu_Dates();

// The names of the variants stored for the date and sale point, in the order of their first
// stored row; a single empty name when there are none (the window keeps it as
// Read_Menu_Names).
QStringList MenuReadNames(const QDate& date, qlonglong kod_real);

// The 1-based row of Menu_Variants whose name equals `name` ignoring letter case (the first
// such row); -1 when there is none.
int GetIDMenuGromName(const QString& name);

// Reads the variant stored under `name` for the date and sale point into the workspace: its
// dishes are appended to the Variant_Dishes entry of GetIDMenuGromName(name) (nothing is
// read when there is none), each with a slot of Menu_Dishes (the free slot 1 first, then new
// last slots) holding its lines. Dishes come base by base, bases and dishes in the order of
// their first stored row; a dish is the rows of one base with one NameBl, Code_Dish, Out, Kol
// and Num_Dish, so dishes of one base are told apart by their place, and in menus stored
// without places by output, markup and code. Header:
// FullName = ShortName = NameBl, out = Out as decimal text, SV = Kol, ID_Price = Code_Dish
// (empty when null, as in menus stored before the column existed), Portions those of its first
// row (0 when it has none). Lines in stored order:
// Kod = KodProd, FullName = FN, ShortName = SN, Brutto, Netto, NameND = NameBl, out = Out,
// ID = BaseName, En = Price; a line stored at a cost of 0 for a gross mass that is not 0 is
// marked No_Price.
void ReadMenuFromBase(const QDate& date, qlonglong kod_real, const QString& name);

// What the read command of the window gets from its controls.
struct Read_Menu_Request
{
    QString Menu_Text;     // the text of cboMenu
    int Menu_Index = -1;   // the 0-based index of its chosen entry, -1 for none
    QString Entry_Text;    // the text of that entry
    qlonglong Kod_Real = -1;
};

struct Read_Menu_Result
{
    // True when a stored menu replaced the workspace: the window then rebuilds its tree,
    // selects the first node and sets dtpDate to Date.
    bool Replaced = false;
    QDate Date;
    // The new Read_Menu_Names of the window; empty when no date was chosen (the window's
    // list stays as it was).
    QStringList Read_Menu_Names;
};

// The core of the read command cmdReadMenu_Click. Nothing happens when the text is empty, no
// entry is chosen or the entry's text is not a date dd.mm.yyyy. Otherwise the variants
// stored for that date and sale point (MenuReadNames) replace the whole workspace without a
// question: Menu_Variants gets one row per stored name, Variant_Dishes as many fresh entries,
// Menu_Dishes one free slot, and each variant is read as ReadMenuFromBase reads it, into its
// own row (names that differ only in letter case stay apart). The whole menu is read in one
// query before the workspace is touched. With nothing stored the workspace stays. The window
// refreshes the sale-point lock (Button) in every case.
Read_Menu_Result Read_Menu(const Read_Menu_Request& request);
