#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

// Layout of the three database files: creating a fresh, empty set, the dish-base tables,
// and plain table-level reading and writing for the tools that fill or inspect a set
// (demo bases, large benchmark sets, tests). The running program reads and writes the
// files through the connection layer only.
//
// File and table names come from the shared values (model/shared_values.h); an empty
// value stands for the name of a fresh installation.

// Sets every file and table name of the shared values to the name of a fresh installation.
void Set_Default_Base_Names();

// The one accessor of each name: the shared value, or the fresh-installation default when it
// is empty or blank (a key stored empty by hand). The start-up checks, the connections, the
// stores and the tests all name the files and tables through these.
QString Calc_Base_File_Name();
QString Prod_Base_File_Name();
QString Bl_List_File_Name();
QString Client_Table_Name();
QString Price_Table_Name();
QString Real_Table_Name();
QString Nakl_Table_Name();
QString EDI_Table_Name();
QString Menu_Table_Name();
QString Prod_Table_Name();
QString Bl_Bases_Table_Name();

// The program's one quoting of identifiers (table and column names from the settings, the
// table of bases or the engine) as SQL text: in double quotes, embedded double quotes doubled,
// so that any name is taken as a name and nothing else.
QString Quote_Ident(const QString& name);

struct Create_Options
{
    // False makes a menu table as old installations had it, without "Code_Dish" (the
    // start-up adds the column).
    bool Menu_With_Code_Dish = true;
    // False makes it without "Num_Dish", the place of each dish in its variant, as
    // installations had it before (the start-up adds that column too).
    bool Menu_With_Num_Dish = true;
    // False makes the tables as a base made elsewhere may have them: without the indexes the
    // program's lookups go by and without the unique product code (the start-up adds the
    // indexes to a writable base).
    bool Indexed = true;
    // False makes the set without the table of portions, as installations had it before.
    bool Menu_Portions = true;
};

// Creates the costing, product and recipe-base files in data_folder (which must exist),
// each holding its empty tables. Refuses, touching nothing, when any of the three files is
// already there; on any failure no file of the set is left behind. Returns false with the
// reason in *error (when given).
bool Create_Base_Files(const QString& data_folder, QString* error = nullptr,
                       const Create_Options& options = {});

// The three database files of a set.
enum class Base_File { Calc, Prod, Bl };

// The statements that make the tables of a file with their indexes, as a fresh set has them,
// for an engine that makes them itself (a base on a server).
QStringList Create_Statements(Base_File file);

struct Required_Table
{
    QString Name;
    QStringList Columns;
};

// The tables of a file with the columns the program reads or writes in them, under the
// names the shared values give: what a set must hold to be used. The menu table's
// "Code_Dish" and "Num_Dish" are not among them, as the start-up adds them to older sets.
QList<Required_Table> Required_Tables(Base_File file);

// An index the program's lookups go by: on a table, its columns in this order.
struct Required_Index
{
    QString Table;
    QStringList Columns;
};

// The indexes the lookups of a file go by, under the names the shared values give: a product's
// prices and sale-point markups, a stored menu, a product by its code. Each dish table of the
// recipe-base file wants the indexes Dish_Table_Indexes gives: a dish's rows by its name, the
// rows of a kind by their name and output.
QList<Required_Index> Required_Indexes(Base_File file);
QList<QStringList> Dish_Table_Indexes();
// The statement that makes the index, named after its table and columns, unless an index of
// that name is there.
QString Create_Index_Sql(const Required_Index& index);

// The file names of products that imports matched by the user's choice, with the product
// chosen ("Name" as the file writes it, "KodProd"), in the product database. A set gets the
// table when the first choice is stored: sets made before it work without it, and the start-up
// checks do not ask for it.
QString Import_Names_Table_Name();
// The statement that makes the table unless it is there.
QString Import_Names_Create_Sql();

// The portions of the dishes of stored menus (data/tables_portions.cpp), in the costing
// database beside the menu table, whose columns stay as they were: a row per menu row of a dish
// that has portions, keyed by the menu row's "ID" ("Menu_ID", "Portions"). A fresh set has the
// table; an older one gets it with the first menu stored with portions, and its menus read as
// having none.
struct Portions_Column
{
    QString Name;
    QString Type;
};
QString Menu_Portions_Table_Name();
QList<Portions_Column> Menu_Portions_Columns();
// The statement that makes the table unless it is there.
QString Menu_Portions_Create_Sql();
// Whether the costing base (connection 1) has the table. Throws clsError.
bool Menu_Portions_Present();

// The tables of nutrition (tables_nutrition.cpp), new beside the old ones and keyed to them; a
// set made without them gets each when its first row is stored.
QString Prod_Nutrients_Table_Name();
QString Dish_Nutrition_Table_Name();
QString Loss_Presets_Table_Name();
QString Nutrition_Norms_Table_Name();
QString Sale_Point_School_Table_Name();
// The statements that make the file's nutrition tables unless they are there, and (indexed) the
// indexes their rows are found by.
QStringList Nutrition_Create_Sql(Base_File file, bool indexed = true);
// Makes them in the three files of a fresh set in data_folder.
bool Create_Nutrition_Tables(const QString& data_folder, QString* error = nullptr, bool indexed = true);
class clsRead;
// Whether the base read holds a table of that name, letter case aside (as SQLite names
// tables; a server keeps every name in small letters).
bool Base_Table_Exists(clsRead& read, const QString& name);

// The number of text columns "l1", "l2", ... of a dish-base table made here.
inline constexpr int Dish_Table_Columns = 25;

// Adds an empty dish-base table to the recipe-base file at file_path. It is not listed in
// the table of bases; that is a row of Bl_Bases_Table ("BD_Name", "BD_Table").
bool Create_Dish_Table(const QString& file_path, const QString& table_name, QString* error = nullptr);
// The statements that make such a table with its index, for a writer that runs them inside a
// transaction of its own.
QStringList Dish_Table_Statements(const QString& table_name);

// Table names of a database file, in creation order.
QStringList Table_Names(const QString& file_path, QString* error = nullptr);
// Column names of a table, in their order; empty when the table does not exist.
QStringList Table_Columns(const QString& file_path, const QString& table_name, QString* error = nullptr);
// Whether a column is the table's automatic row key (INTEGER PRIMARY KEY AUTOINCREMENT).
bool Is_Auto_Key(const QString& file_path, const QString& table_name, const QString& column);
// Every row of a table in stored order, each as column name -> value (null for NULL).
QList<QVariantMap> Read_Table(const QString& file_path, const QString& table_name, QString* error = nullptr);

// Writes many rows into one existing database file in one transaction, with one prepared
// insert per table and column list. Open, then Insert as often as needed, then Commit;
// destroying an uncommitted writer rolls the transaction back.
class clsBase_Writer
{
public:
    clsBase_Writer();
    ~clsBase_Writer();
    clsBase_Writer(const clsBase_Writer&) = delete;
    clsBase_Writer& operator=(const clsBase_Writer&) = delete;

    // Opens an existing file and begins the transaction.
    bool Open(const QString& file_path);
    // Adds one row; values are bound in the order of columns. Returns the new row's id
    // (the automatic key, or SQLite's row number), or -1 on failure.
    qint64 Insert(const QString& table_name, const QStringList& columns, const QVariantList& values);
    // Creates a dish-base table inside the open transaction, with its index unless told not to.
    bool Create_Dish_Table(const QString& table_name, bool indexed = true);
    bool Commit();
    // The reason of the last failure.
    QString Error() const { return m_Error; }

private:
    struct clsState;
    std::unique_ptr<clsState> m_State;
    QString m_Error;
};

// Schema changes of the set the program has open (its connections 1 to 3, numbered as for
// Set_Active_Base), for sets made by older installations or elsewhere; rows are never changed.

// The columns of the menu table of a fresh set that the costing base's lacks ("Code_Dish",
// "Num_Dish"): a column named in other letter cases is there, as the engine counts it. Reads
// only the schema, however many menus are stored. Throws clsError.
QStringList Missing_Menu_Columns();
// Adds those columns to the costing base's menu table in one transaction, each with the type a
// fresh set gives it; rows stored before keep them empty. Throws clsError, leaving the table as
// it was.
void Add_Menu_Columns(const QStringList& columns);

// Gives the base of connection n the lookup indexes it lacks (Missing_Indexes), in one
// transaction: those of its file, and for the recipe-base file one on each dish table its table
// of bases lists. Throws clsError, leaving the base as it was.
void Add_Lookup_Indexes(int connection);

// The products chosen for the rows of each supplier's price lists, in the costing database:
// "ID_Sel" the supplier, "Article" the row's article (empty when the row has none), "Name"
// the row's name, "KodProd" the product (0: the row is skipped). A set gets the table with its
// first price list, as the import names' table.
QString Supplier_Articles_Table_Name();
QString Supplier_Articles_Create_Sql();
