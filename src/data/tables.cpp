/*
 * Describes the tables of the costing, product and recipe-base files as Table_Layout values and
 * derives the rest from them: the SQL that makes a fresh set, the tables and columns a set must
 * have, the lookup indexes, and the columns and indexes added to older bases. Layouts are built
 * anew at each call under the names then held by the shared values, with a default where one is
 * blank. Create_Base_Files checks the whole plan, claims the three files and then fills them,
 * undoing its work on failure. The functions that upgrade an open set go through its numbered
 * connections instead.
 */
#include "data/tables.h"
#include "data/tables_parts.h"

#include "data/lookup_indexes.h"
#include "data/read_rows.h"
#include "data/transaction.h"
#include "model/shared_values.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <atomic>
#include <map>

namespace {

const QString Default_Calc_Base_File = QStringLiteral("db101.mdb");
const QString Default_Prod_Base_File = QStringLiteral("db011.MDB");
const QString Default_Bl_List_File = QStringLiteral("bl_base.mdb");
const QString Default_Client_Table = QStringLiteral("dt101");
const QString Default_Price_Table = QStringLiteral("dt102");
const QString Default_Real_Table = QStringLiteral("dt103");
const QString Default_Nakl_Table = QStringLiteral("dt104");
const QString Default_EDI_Table = QStringLiteral("dt105");
const QString Default_Menu_Table = QStringLiteral("Menu");
const QString Default_Prod_Table = QStringLiteral("dt010");
const QString Default_Bl_Bases_Table = QStringLiteral("Base_ID");

// The value is trimmed for the test but returned as it stands: three spaces give the fallback, "
// Menu " keeps its spaces.
QString Or_Default(const QString& value, const QString& fallback)
{
    return value.trimmed().isEmpty() ? fallback : value;
}

// Name is quoted when SQL is built, while Type goes in as written and so may carry constraints
// such as NOT NULL UNIQUE.
struct Column_Def
{
    QString Name;
    QString Type;
};

struct Table_Layout
{
    QString Name;
    QList<Column_Def> Columns;
    // Columns of the indexes the program's lookups go by (a product's prices, a stored menu,
    // a dish's lines), so that a lookup costs the same however large the base grows.
    QList<QStringList> Indexes = {};
};

Column_Def Col(const QString& name, const QString& type) { return {name, type}; }

// AUTOINCREMENT keeps SQLite from giving a deleted row's number to a new one, which matters where
// another table refers to a row by its ID, as the portions do to menu rows.
Column_Def Auto_Key()
{
    return Col(QStringLiteral("ID"), QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT"));
}

QString Index_Sql(const QString& table, const QStringList& columns, bool if_missing)
{
    QStringList quoted;
    for (const QString& column : columns)
        quoted << Quote_Ident(column);
    // Table "dt102" with columns "KodProd" and "ID_Real" gets the index name
    // "dt102_KodProd_ID_Real". The values go into one arg() call, which does not look for markers
    // in what it has put in, so a name containing "%1" stays as it is.
    return QStringLiteral("CREATE INDEX %1%2 ON %3 (%4)")
        .arg(if_missing ? QStringLiteral("IF NOT EXISTS ") : QString(), Quote_Ident(table + u'_' + columns.join(u'_')),
             Quote_Ident(table), quoted.join(u", "));
}

// The table and then, unless it is made as bases made elsewhere may have it, its indexes, each
// named after the table and its columns.
QStringList Create_Sql(const Table_Layout& table, bool indexed = true)
{
    QStringList definitions;
    for (const Column_Def& column : table.Columns)
        definitions << Quote_Ident(column.Name) + u' ' + column.Type;
    // The CREATE TABLE statement must stay first: the indexes need the table, and
    // Import_Names_Create_Sql takes the first entry.
    QStringList statements{
        QStringLiteral("CREATE TABLE %1 (%2)").arg(Quote_Ident(table.Name), definitions.join(u", "))};
    if (indexed) {
        for (const QStringList& columns : table.Indexes)
            statements << Index_Sql(table.Name, columns, false);
    }
    return statements;
}

QList<Column_Def> Layout_Columns(const QList<Portions_Column>& columns)
{
    QList<Column_Def> defs;
    for (const Portions_Column& column : columns)
        defs << Col(column.Name, column.Type);
    return defs;
}

QList<Table_Layout> Calc_Tables(const Create_Options& options)
{
    const QString text = QStringLiteral("TEXT");
    const QString integer = QStringLiteral("INTEGER");
    const QString real = QStringLiteral("REAL");

    QList<Column_Def> menu = {Auto_Key(),          Col("Date", text),     Col("ID_Real", integer),
                              Col("NameMenu", text), Col("BaseName", text), Col("NameBl", text)};
    // The optional columns stand in the middle here, but ALTER TABLE in Add_Menu_Columns puts them
    // at the end of an older table, so code that reads menus must find columns by name and not by
    // position.
    if (options.Menu_With_Code_Dish)
        menu << Col("Code_Dish", text);
    if (options.Menu_With_Num_Dish)
        menu << Col("Num_Dish", integer);
    menu << Col("Out", real) << Col("Kol", real) << Col("KodProd", integer) << Col("Price", real)
         << Col("Brutto", real) << Col("Netto", real) << Col("SN", text) << Col("FN", text);

    QList<Table_Layout> tables = {
        {Client_Table_Name(), {Auto_Key(), Col("l1", text), Col("l2", text)}},
        {Price_Table_Name(),
         {Auto_Key(), Col("KodProd", integer), Col("ID_Sel", integer), Col("ID_Real", integer), Col("Kol", real),
          Col("Price", real), Col("Nac", real), Col("Date", text), Col("EdI", integer)},
         {{"KodProd", "ID_Real"}}},
        {Real_Table_Name(), {Auto_Key(), Col("l1", text)}},
        // Delivery notes: kept for the installation's own use; the program reads no column.
        {Nakl_Table_Name(),
         {Auto_Key(), Col("Nomer", text), Col("Date", text), Col("ID_Sel", integer), Col("KodProd", integer),
          Col("Kol", real), Col("Price", real)}},
        {EDI_Table_Name(), {Auto_Key(), Col("Pref", text), Col("Koef", real)}},
        {Menu_Table_Name(), menu, {{"Date", "ID_Real", "NameMenu"}}},
    };
    if (options.Menu_Portions)
        tables.push_back({Menu_Portions_Table_Name(), Layout_Columns(Menu_Portions_Columns())});
    return tables;
}

// Shared by the layout and Required_Indexes, so that the column made and the column indexed cannot
// drift apart.
const QString Product_Code = QStringLiteral("Код");

// The product code is unique in the bases the program makes, which indexes it as well.
QList<Table_Layout> Prod_Tables(bool indexed = true)
{
    QList<Column_Def> columns = {Col(Product_Code, indexed ? QStringLiteral("INTEGER NOT NULL UNIQUE")
                                                           : QStringLiteral("INTEGER NOT NULL")),
                                 Col(QStringLiteral("Имя"), QStringLiteral("TEXT")),
                                 Col(QStringLiteral("Имя2"), QStringLiteral("TEXT")),
                                 Col(QStringLiteral("l72"), QStringLiteral("INTEGER")),
                                 Col(QStringLiteral("Out"), QStringLiteral("REAL"))};
    // Two loops, so that the twelve text columns stand together before the twelve real ones; with
    // the five above, the table has 29 columns.
    for (int n = 1; n <= 12; ++n)
        columns << Col(QStringLiteral("Список%1").arg(n), QStringLiteral("TEXT"));
    for (int n = 1; n <= 12; ++n)
        columns << Col(QStringLiteral("Потери%1").arg(n), QStringLiteral("REAL"));
    return {{Prod_Table_Name(), columns}};
}

Table_Layout Import_Names_Table()
{
    return {Import_Names_Table_Name(), {Auto_Key(), Col("Name", "TEXT"), Col("KodProd", "INTEGER")}};
}

QList<Table_Layout> Bl_Tables()
{
    return {{Bl_Bases_Table_Name(), {Col("BD_Name", "TEXT"), Col("BD_Table", "TEXT")}}};
}

Table_Layout Dish_Table(const QString& name)
{
    // A dish's rows by its name; the names and outputs of a base's dishes by their rows' kind,
    // in name order, without a visit to the rows themselves.
    Table_Layout table{name,
                       {},
                       {{QStringLiteral("l1")}, {QStringLiteral("l15"), QStringLiteral("l1"), QStringLiteral("l2")}}};
    // Gives "l1" up to "l25"; the indexes above rely on "l1", "l2" and "l15" being among them, so
    // Dish_Table_Columns must not go below 15.
    for (int n = 1; n <= Dish_Table_Columns; ++n)
        table.Columns << Col(QStringLiteral("l%1").arg(n), QStringLiteral("TEXT"));
    return table;
}

// Two tables of one file under one name would silently become one; SQLite compares names
// without regard to letter case.
bool Check_Distinct(const QList<Table_Layout>& tables, const QString& file, QString* error)
{
    // Each pair is compared once. Qt folds Cyrillic letters as well, so names that SQLite would
    // keep apart, differing in the case of such letters alone, are refused too.
    for (qsizetype i = 0; i < tables.size(); ++i) {
        for (qsizetype j = i + 1; j < tables.size(); ++j) {
            if (tables[i].Name.compare(tables[j].Name, Qt::CaseInsensitive) == 0) {
                Set_Error(error, QStringLiteral("%1: two tables are both named \"%2\"").arg(file, tables[i].Name));
                return false;
            }
        }
    }
    return true;
}

// All the tables are made in one transaction, or none. The statements have no IF NOT EXISTS, so a
// table already in the file makes the call fail and the file keeps what it had.
bool Create_Tables(const QString& file_path, const QList<Table_Layout>& tables, QString* error, bool indexed = true)
{
    clsFile_Connection connection(file_path);
    if (!connection.Is_Open()) {
        Set_Error(error, QStringLiteral("%1: %2").arg(file_path, connection.Error()));
        return false;
    }
    QSqlDatabase db = connection.Db();
    bool ok = db.transaction();
    {
        // The inner scope ends the query before the commit or rollback, so none of its statements
        // is still open on the connection then.
        QSqlQuery query(db);
        for (const Table_Layout& table : tables) {
            if (!ok)
                break;
            for (const QString& sql : Create_Sql(table, indexed)) {
                ok = ok && Exec(query, sql, error);
            }
        }
    }
    if (ok && !db.commit()) {
        Set_Error(error, db.lastError().text());
        ok = false;
    }
    if (!ok) {
        db.rollback();
        if (error)
            *error = QStringLiteral("%1: %2").arg(file_path, *error);
    }
    return ok;
}

}  // namespace

void Set_Error(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

bool Exec(QSqlQuery& query, const QString& sql, QString* error)
{
    if (query.exec(sql))
        return true;
    Set_Error(error, query.lastError().text());
    return false;
}

QStringList Dish_Table_Sql(const QString& table_name, bool indexed) { return Create_Sql(Dish_Table(table_name), indexed); }

void Set_Default_Base_Names()
{
    Calc_Base_File = Default_Calc_Base_File;
    Prod_Base_File = Default_Prod_Base_File;
    Bl_List_File = Default_Bl_List_File;
    Client_Table = Default_Client_Table;
    Price_Table = Default_Price_Table;
    Real_Table = Default_Real_Table;
    Nakl_Table = Default_Nakl_Table;
    EDI_Table = Default_EDI_Table;
    Menu_Table = Default_Menu_Table;
    Prod_Table = Default_Prod_Table;
    Bl_Bases_Table = Default_Bl_Bases_Table;
}

QString Calc_Base_File_Name() { return Or_Default(Calc_Base_File, Default_Calc_Base_File); }
QString Prod_Base_File_Name() { return Or_Default(Prod_Base_File, Default_Prod_Base_File); }
QString Bl_List_File_Name() { return Or_Default(Bl_List_File, Default_Bl_List_File); }
QString Client_Table_Name() { return Or_Default(Client_Table, Default_Client_Table); }
QString Price_Table_Name() { return Or_Default(Price_Table, Default_Price_Table); }
QString Real_Table_Name() { return Or_Default(Real_Table, Default_Real_Table); }
QString Nakl_Table_Name() { return Or_Default(Nakl_Table, Default_Nakl_Table); }
QString EDI_Table_Name() { return Or_Default(EDI_Table, Default_EDI_Table); }
QString Menu_Table_Name() { return Or_Default(Menu_Table, Default_Menu_Table); }
QString Prod_Table_Name() { return Or_Default(Prod_Table, Default_Prod_Table); }
QString Bl_Bases_Table_Name() { return Or_Default(Bl_Bases_Table, Default_Bl_Bases_Table); }

QString Quote_Ident(const QString& name)
{
    QString quoted = name;
    // An inner quote is doubled before the outer ones are added: a"b becomes "a""b". In the other
    // order the outer quotes would be doubled too.
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

bool Create_Base_Files(const QString& data_folder, QString* error, const Create_Options& options)
{
    if (!QFileInfo(data_folder).isDir()) {
        Set_Error(error, QStringLiteral("%1: no such folder").arg(data_folder));
        return false;
    }
    const QDir dir(data_folder);
    struct Planned
    {
        QString Path;
        QList<Table_Layout> Tables;
    };
    const QList<Planned> files = {
        {dir.filePath(Calc_Base_File_Name()), Calc_Tables(options)},
        {dir.filePath(Prod_Base_File_Name()), Prod_Tables(options.Indexed)},
        {dir.filePath(Bl_List_File_Name()), Bl_Tables()},
    };

    // The checks for all three files come before the first file is made, so a refusal here leaves
    // the folder untouched.
    for (qsizetype i = 0; i < files.size(); ++i) {
        for (qsizetype j = i + 1; j < files.size(); ++j) {
            // Compared letter for letter. Names that differ in case but mean one file to the file
            // system pass here, and the second then fails to be claimed below.
            if (files[i].Path == files[j].Path) {
                Set_Error(error, QStringLiteral("two database files are both named %1").arg(files[i].Path));
                return false;
            }
        }
        if (!Check_Distinct(files[i].Tables, files[i].Path, error))
            return false;
        const QFileInfo info(files[i].Path);
        // exists() follows links and is false for one whose target is gone, so the link itself is
        // asked about too.
        if (info.exists() || info.isSymLink()) {
            Set_Error(error, QStringLiteral("%1 already exists; nothing was created").arg(files[i].Path));
            return false;
        }
    }

    // Each file is claimed exclusively before it is filled, so a file that appears meanwhile
    // is never written over; whatever this call made is removed again on failure.
    QStringList made;
    // Holds made by reference, so it goes through the files claimed up to the moment it is called.
    auto undo = [&made] {
        for (const QString& path : made)
            QFile::remove(path);
    };
    for (const Planned& file : files) {
        QFile claim(file.Path);
        // NewOnly fails if the file exists. The claim leaves an empty file, which SQLite opens as
        // an empty database, and claim closes it at the end of each round, before Create_Tables
        // opens it.
        if (!claim.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            Set_Error(error, QStringLiteral("%1: %2; nothing was created").arg(file.Path, claim.errorString()));
            undo();
            return false;
        }
        made << file.Path;
    }
    for (const Planned& file : files) {
        if (!Create_Tables(file.Path, file.Tables, error, options.Indexed)) {
            undo();
            return false;
        }
    }
    // Comes last because it adds its tables to the three files, which must be there by then.
    if (!Create_Nutrition_Tables(data_folder, error, options.Indexed)) {
        undo();
        return false;
    }
    return true;
}

bool Base_Table_Exists(clsRead& read, const QString& name)
{
    // The name is bound, not pasted, so it needs no quoting here. In SQLite NOCASE folds ASCII
    // letters alone: "MENU" finds "Menu", but Cyrillic letters must match in case.
    return !read.Rows(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"), {name}).isEmpty();
}

QString Import_Names_Table_Name() { return QStringLiteral("Import_Names"); }

QString Import_Names_Create_Sql()
{
    // Taken without indexes, so the table statement is the one entry of the list. The replacement
    // counts on the exact opening words that Create_Sql writes; change them there and a second run
    // would fail on the existing table.
    QString sql = Create_Sql(Import_Names_Table(), false).first();
    return sql.replace(QStringLiteral("CREATE TABLE "), QStringLiteral("CREATE TABLE IF NOT EXISTS "));
}

QStringList Create_Statements(Base_File file)
{
    QList<Table_Layout> layout;
    switch (file) {
    case Base_File::Calc: layout = Calc_Tables({}); break;
    case Base_File::Prod: layout = Prod_Tables(); break;
    case Base_File::Bl: layout = Bl_Tables(); break;
    }
    QStringList statements;
    for (const Table_Layout& table : layout)
        statements << Create_Sql(table);
    // The tables made beside the old ones, as a fresh set of files has them.
    statements << Nutrition_Create_Sql(file);
    return statements;
}

QList<Required_Table> Required_Tables(Base_File file)
{
    QList<Table_Layout> layout;
    switch (file) {
    // The optional menu columns and the portions table are switched off, so an older set that
    // lacks them still passes.
    case Base_File::Calc: layout = Calc_Tables(Create_Options{.Menu_With_Code_Dish = false, .Menu_With_Num_Dish = false, .Menu_Portions = false}); break;
    case Base_File::Prod: layout = Prod_Tables(); break;
    case Base_File::Bl: layout = Bl_Tables(); break;
    }
    QList<Required_Table> tables;
    for (const Table_Layout& table : layout) {
        Required_Table required{table.Name, {}};
        // The delivery notes are only opened; none of their columns is used.
        if (table.Name != Nakl_Table_Name()) {
            for (const Column_Def& column : table.Columns)
                required.Columns << column.Name;
        }
        tables << required;
    }
    return tables;
}

QList<Required_Index> Required_Indexes(Base_File file)
{
    QList<Required_Index> indexes;
    switch (file) {
    case Base_File::Calc:
        for (const Table_Layout& table : Calc_Tables({}))
            for (const QStringList& columns : table.Indexes)
                indexes << Required_Index{table.Name, columns};
        break;
    // The layout carries this one as UNIQUE on the column and not in Indexes, so it is named by
    // hand.
    case Base_File::Prod: indexes << Required_Index{Prod_Table_Name(), {Product_Code}}; break;
    case Base_File::Bl: break;
    }
    return indexes;
}

// The indexes do not depend on the table's name, so a layout built without one serves for every
// dish table.
QList<QStringList> Dish_Table_Indexes() { return Dish_Table(QString()).Indexes; }

QString Create_Index_Sql(const Required_Index& index) { return Index_Sql(index.Table, index.Columns, true); }

QStringList Dish_Table_Statements(const QString& table_name) { return Create_Sql(Dish_Table(table_name)); }

bool Create_Dish_Table(const QString& file_path, const QString& table_name, QString* error)
{
    if (!QFileInfo(file_path).isFile()) {
        Set_Error(error, QStringLiteral("%1: no such file").arg(file_path));
        return false;
    }
    return Create_Tables(file_path, {Dish_Table(table_name)}, error);
}

namespace {

// The columns of the menu table that older installations made it without.
QList<Column_Def> Added_Menu_Columns()
{
    // Picked out of the fresh layout, so a column added later has the same type as in a new set
    // and the type is written in one place.
    QList<Column_Def> added;
    for (const Table_Layout& table : Calc_Tables({}))
        if (table.Name == Menu_Table_Name())
            for (const Column_Def& column : table.Columns)
                if (column.Name == u"Code_Dish" || column.Name == u"Num_Dish")
                    added << column;
    return added;
}

}

QStringList Missing_Menu_Columns()
{
    // Matching ignores case: a table with "code_dish" and no "Num_Dish" gives just "Num_Dish".
    // Names come back in the spelling of the layout, which Add_Menu_Columns relies on.
    QStringList present;
    for (const QVariantList& row :
         Read_Rows(1, QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {Menu_Table_Name()}))
        present << row.value(0).toString();
    QStringList missing;
    for (const Column_Def& column : Added_Menu_Columns())
        if (!present.contains(column.Name, Qt::CaseInsensitive))
            missing << column.Name;
    return missing;
}

void Add_Menu_Columns(const QStringList& columns)
{
    if (columns.isEmpty())
        return;
    clsTransaction transaction(1);
    // Goes through the known columns and picks those asked for, so other names are ignored. This
    // test is case-sensitive: pass the list from Missing_Menu_Columns as it is.
    for (const Column_Def& column : Added_Menu_Columns())
        if (columns.contains(column.Name))
            transaction.Execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                                    .arg(Quote_Ident(Menu_Table_Name()), Quote_Ident(column.Name), column.Type));
    transaction.Commit();
}

void Add_Lookup_Indexes(int connection)
{
    QList<Required_Index> wanted;
    switch (connection) {
    case 1: wanted = Required_Indexes(Base_File::Calc); break;
    case 2: wanted = Required_Indexes(Base_File::Prod); break;
    // Any number other than 1 and 2 is taken for the recipe-base file. Each listed dish table
    // wants two indexes, so three tables make six entries, of which Missing_Indexes keeps those
    // not there yet.
    default:
        for (const QString& table : Listed_Dish_Tables())
            for (const QStringList& columns : Dish_Table_Indexes())
                wanted << Required_Index{table, columns};
    }
    Create_Indexes(connection, Missing_Indexes(connection, wanted));
}
