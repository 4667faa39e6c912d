/*
 * Checks how a kitchen's three base files are created and refused, the writer that fills them, the
 * demonstration set and the generated large set. The layout, refusal and rollback tests each work
 * in a temporary folder of their own, while the demo tests share rows that are read once, before
 * any test, from a folder filled by running the tool as a separate process. File and table names
 * are global variables, so the defaults are put back before each test and a test may change them
 * freely. The demo tests cross-check the stored data: masses, retentions and prices are worked out
 * again from products, recipes and price rows.
 */
#include "bench/large_set.h"
#include "data/tables.h"
#include "model/shared_values.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <optional>

namespace {

// One full set of file and table names, so that a data row can carry both the names to apply and
// the names expected in the files. Layout_data fills it by position, so a change in the order of
// members must be repeated in the lists there.
struct Names
{
    QString Calc, Prod, Bl;
    QString Client, Price, Real, Nakl, EDI, Menu, Prod_T, Bl_Bases;
};

// Overwrites the global names and leaves them so; the next test gets the defaults back from init.
// Empty strings are passed on as they are, because the first Layout row checks that creation then
// falls back to the defaults.
void Apply(const Names& names)
{
    Calc_Base_File = names.Calc;
    Prod_Base_File = names.Prod;
    Bl_List_File = names.Bl;
    Client_Table = names.Client;
    Price_Table = names.Price;
    Real_Table = names.Real;
    Nakl_Table = names.Nakl;
    EDI_Table = names.EDI;
    Menu_Table = names.Menu;
    Prod_Table = names.Prod_T;
    Bl_Bases_Table = names.Bl_Bases;
}

// Expected columns of the menu table in table order. Lists are compared with their order, so the
// two optional columns have to stand between NameBl and Out: with both there are 16 names, with
// neither 14.
QStringList Menu_Columns(bool with_code_dish, bool with_num_dish = true)
{
    QStringList columns = {"ID", "Date", "ID_Real", "NameMenu", "BaseName", "NameBl"};
    if (with_code_dish)
        columns << "Code_Dish";
    if (with_num_dish)
        columns << "Num_Dish";
    return columns << "Out" << "Kol" << "KodProd" << "Price" << "Brutto" << "Netto" << "SN" << "FN";
}

// All twelve Список columns come before the first Потери column, not in pairs, which makes 5 + 12
// + 12 = 29 names.
QStringList Prod_Columns()
{
    QStringList columns = {"Код", "Имя", "Имя2", "l72", "Out"};
    for (int n = 1; n <= 12; ++n)
        columns << QStringLiteral("Список%1").arg(n);
    for (int n = 1; n <= 12; ++n)
        columns << QStringLiteral("Потери%1").arg(n);
    return columns;
}

QString Path(const QTemporaryDir& dir, const QString& file)
{
    return QDir(dir.path()).filePath(file);
}

// A file that cannot be opened gives an empty array, just as an empty file does.
QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Recipe masses are written with "," or "." as the decimal separator.
double Mass(const QVariant& text)
{
    return text.toString().replace(u',', u'.').toDouble();
}

// A dish's output may be written in parts divided by a slash of either kind: "200/50" gives 200 +
// 50 = 250. A part that is empty or not a number adds 0.
double Sum_Parts(const QString& text)
{
    double sum = 0;
    for (const QString& part : text.split(QRegularExpression(QStringLiteral("[/\\\\]"))))
        sum += Mass(part);
    return sum;
}

// Returns the tool's exit code, or -1 when it does not start, runs longer than two minutes or
// crashes; this keeps such cases apart from the codes 0, 1 and 2 the tests expect. The output
// holds all of standard output first and then standard error, whatever the order in which they
// were written.
int Run_Tool(const QStringList& args, QString* output = nullptr)
{
    QProcess tool;
    tool.start(QStringLiteral(KOLMIRT_MAKE_BASES), args);
    if (!tool.waitForFinished(120000))
        return -1;
    if (output)
        *output = QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError());
    return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
}

}  // namespace

// Makes the type known to Qt's meta-type system, through which the data columns carry Names
// values. The macro specialises a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Names)

class tstTables : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so the demo files are still on disk when Demo_Is_Made_Once
    // runs the tool over them again.
    QTemporaryDir m_Demo_Dir;
    QString m_Demo_Data;
    // Filled once in initTestCase and only read afterwards, so the demo tests do not depend on the
    // order they run in.
    QList<QVariantMap> m_Products, m_Prices, m_Units, m_Suppliers, m_Sale_Points, m_Menu, m_Bases;
    // Rows of each recipe table under the table's name from BD_Table, in the order they were read;
    // Demo_Recipes relies on that order.
    QHash<QString, QList<QVariantMap>> m_Dish_Tables;

    // An unknown code gives an empty map, which callers test with isEmpty. A code that is null or
    // not a number reads as 0, and Demo_Lists makes sure that no product has the code 0.
    QVariantMap Product(int code) const
    {
        for (const QVariantMap& product : m_Products) {
            if (product["Код"].toInt() == code)
                return product;
        }
        return {};
    }
    // The match is exact, letter case included, so the names in the seasonal data rows must be
    // spelled as in the product table.
    QVariantMap Product_Named(const QString& name) const
    {
        for (const QVariantMap& product : m_Products) {
            if (product["Имя"].toString() == name)
                return product;
        }
        return {};
    }
    // The unit price of the menu window's lookup: the one supplier row with its markup and
    // unit coefficient, the sale point's one rule, no global markup.
    double Unit_Price(int code, int sale_point) const
    {
        // The price table holds two kinds of row: suppliers' prices, with ID_Sel, and sale point
        // markups, with ID_Real. A null reads as 0, so each row goes only to the list it belongs
        // to.
        QList<QVariantMap> rows, rules;
        for (const QVariantMap& row : m_Prices) {
            if (row["KodProd"].toInt() != code)
                continue;
            if (row["ID_Sel"].toInt() > 0)
                rows << row;
            if (row["ID_Real"].toInt() == sale_point)
                rules << row;
        }
        // With no supplier row, or with several, there is no single price to take. The 0 returned
        // then fails the check in Demo_Menu that a price is above 0.
        if (rows.size() != 1)
            return 0;
        // Nac is a percentage. For example, a price of 80 with a markup of 25 gives 80 * 125 / 100
        // = 100; a sale point rule of -10 then gives 90, and the coefficient 0.001 of "кг" turns
        // that into 0.09.
        double p = rows[0]["Price"].toDouble() * (100 + rows[0]["Nac"].toDouble()) / 100;
        double k = 1;
        for (const QVariantMap& unit : m_Units) {
            if (unit["ID"] == rows[0]["EdI"])
                k = unit["Koef"].toDouble();
        }
        // No rule means no further markup. Demo_Lists checks that a product has at most one rule
        // for a sale point, so the case of several does not arise in the demo set.
        if (rules.size() == 1)
            p = p * (100 + rules[0]["Nac"].toDouble()) / 100;
        return p * k;
    }

private slots:
    void initTestCase();
    void init() { Set_Default_Base_Names(); }

    void Layout_data();
    void Layout();
    void Menu_Without_Code_Dish();
    void Product_Code_Unique();
    void Refuses_Existing_data();
    void Refuses_Existing();
    void Refuses_Clashing_Names();
    void Dish_Table();
    void Lookups_Use_Indexes_data();
    void Lookups_Use_Indexes();
    void Writer_Rolls_Back();

    void Demo_Is_Made_Once();
    void Demo_Keeps_Incomplete_Set();
    void Demo_Seasonal_Retention_data();
    void Demo_Seasonal_Retention();
    void Demo_Lists();
    void Demo_Recipes();
    void Demo_Menu();

    void Large_Set_Sizes();
};

// Makes the demo set with the real tool and loads its rows into the members. When a check fails
// here QtTest runs none of the tests, so the demo tests can count on the rows being loaded.
void tstTables::initTestCase()
{
    QVERIFY(m_Demo_Dir.isValid());
    QString output;
    QCOMPARE(Run_Tool({"--demo", m_Demo_Dir.path(), "--source", QStringLiteral(KOLMIRT_DEMO_SOURCE)}, &output), 0);
    QVERIFY2(output.contains("created"), qPrintable(output));
    m_Demo_Data = QDir(m_Demo_Dir.path()).filePath("DB");
    // QtTest calls init only after this function, so the default names have to be set here as
    // well.
    Set_Default_Base_Names();
    const QDir data(m_Demo_Data);
    QString error;
    m_Products = Read_Table(data.filePath("db011.MDB"), "dt010", &error);
    m_Prices = Read_Table(data.filePath("db101.mdb"), "dt102", &error);
    m_Units = Read_Table(data.filePath("db101.mdb"), "dt105", &error);
    m_Suppliers = Read_Table(data.filePath("db101.mdb"), "dt101", &error);
    m_Sale_Points = Read_Table(data.filePath("db101.mdb"), "dt103", &error);
    m_Menu = Read_Table(data.filePath("db101.mdb"), "Menu", &error);
    m_Bases = Read_Table(data.filePath("bl_base.mdb"), "Base_ID", &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // The names of the recipe tables are data, not constants: they come from the rows of Base_ID,
    // which therefore has to be read first.
    for (const QVariantMap& base : m_Bases) {
        const QString table = base["BD_Table"].toString();
        m_Dish_Tables.insert(table, Read_Table(data.filePath("bl_base.mdb"), table, &error));
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
}

// The first column is what gets applied, the second what the files must then hold. The renamed set
// has Cyrillic letters, a space, double quotes and an apostrophe, which would break a statement
// that puts a name in without quoting it.
void tstTables::Layout_data()
{
    QTest::addColumn<Names>("names");
    QTest::addColumn<Names>("expected");
    const Names defaults = {"db101.mdb", "db011.MDB", "bl_base.mdb", "dt101", "dt102", "dt103", "dt104",
                            "dt105",     "Menu",      "dt010",       "Base_ID"};
    QTest::newRow("defaults when empty") << Names{} << defaults;
    QTest::newRow("defaults given") << defaults << defaults;
    const Names renamed = {"Калькуляция.db", "Продукты.db", "Рецептуры.db", "Поставщики", "Цены \"2024\"",
                           "Точки реализации", "Накладные", "Единицы", "Меню's", "Продукты", "Базы"};
    QTest::newRow("renamed") << renamed << renamed;
}

void tstTables::Layout()
{
    QFETCH(Names, names);
    QFETCH(Names, expected);
    QTemporaryDir dir;
    Apply(names);
    QString error;
    QVERIFY2(Create_Base_Files(dir.path(), &error), qPrintable(error));

    const QString calc = Path(dir, expected.Calc);
    const QString prod = Path(dir, expected.Prod);
    const QString bl = Path(dir, expected.Bl);
    // Exactly three files: creation may leave no journal or other side file in the folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 3);
    // The last three tables keep their fixed names even in the renamed row; only the six before
    // them follow the settings.
    QCOMPARE(Table_Names(calc),
             (QStringList{expected.Client, expected.Price, expected.Real, expected.Nakl, expected.EDI, expected.Menu,
                          "Menu_Portions", "Nutrition_Norms", "Sale_Point_School"}));
    QCOMPARE(Table_Columns(calc, "Menu_Portions"), (QStringList{"Menu_ID", "Portions"}));
    QCOMPARE(Table_Names(prod), (QStringList{expected.Prod_T, "Prod_Nutrients"}));
    QCOMPARE(Table_Names(bl), (QStringList{expected.Bl_Bases, "Dish_Nutrition", "Loss_Presets"}));
    QCOMPARE(Table_Columns(prod, "Prod_Nutrients"), (QStringList{"KodProd", "Protein", "Fat", "Carb", "Kcal"}));

    QCOMPARE(Table_Columns(calc, expected.Client), (QStringList{"ID", "l1", "l2"}));
    QCOMPARE(Table_Columns(calc, expected.Price),
             (QStringList{"ID", "KodProd", "ID_Sel", "ID_Real", "Kol", "Price", "Nac", "Date", "EdI"}));
    QCOMPARE(Table_Columns(calc, expected.Real), (QStringList{"ID", "l1"}));
    QCOMPARE(Table_Columns(calc, expected.EDI), (QStringList{"ID", "Pref", "Koef"}));
    QCOMPARE(Table_Columns(calc, expected.Menu), Menu_Columns(true));
    QCOMPARE(Table_Columns(prod, expected.Prod_T), Prod_Columns());
    QCOMPARE(Table_Columns(bl, expected.Bl_Bases), (QStringList{"BD_Name", "BD_Table"}));
    for (const QString& table : {expected.Client, expected.Price, expected.Real, expected.Nakl, expected.EDI,
                                 expected.Menu})
        QVERIFY2(Is_Auto_Key(calc, table, "ID"), qPrintable(table));
    // A product's code is given by whoever inserts the row, as Product_Code_Unique does with 7, so
    // the database must not number this column itself.
    QVERIFY(!Is_Auto_Key(prod, expected.Prod_T, "Код"));

    // The database numbers the rows; values with quotes are stored as they are.
    clsBase_Writer writer;
    QVERIFY(writer.Open(calc));
    QCOMPARE(writer.Insert(expected.Client, {"l1", "l2"}, {"ООО \"Ромашка\"", "it's"}), 1);
    QCOMPARE(writer.Insert(expected.Client, {"l1"}, {"Второй"}), 2);
    QVERIFY(writer.Commit());
    const auto rows = Read_Table(calc, expected.Client);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0]["ID"].toInt(), 1);
    QCOMPARE(rows[0]["l1"].toString(), QString("ООО \"Ромашка\""));
    QCOMPARE(rows[0]["l2"].toString(), QString("it's"));
    // A column left out of the insert stays null and does not become an empty text.
    QVERIFY(rows[1]["l2"].isNull());
}

// Both optional columns can be left out of the menu table; the others keep their order and ID is
// still numbered by the database. The null pointer stands for a caller that does not want the
// error text.
void tstTables::Menu_Without_Code_Dish()
{
    QTemporaryDir dir;
    Create_Options options;
    options.Menu_With_Code_Dish = false;
    options.Menu_With_Num_Dish = false;
    QVERIFY(Create_Base_Files(dir.path(), nullptr, options));
    QCOMPARE(Table_Columns(Path(dir, "db101.mdb"), "Menu"), Menu_Columns(false, false));
    QVERIFY(Is_Auto_Key(Path(dir, "db101.mdb"), "Menu", "ID"));
}

// The repeated code must be refused at the insert itself, with -1 and a message, and not only at
// the commit, which this test never reaches.
void tstTables::Product_Code_Unique()
{
    QTemporaryDir dir;
    QVERIFY(Create_Base_Files(dir.path()));
    clsBase_Writer writer;
    QVERIFY(writer.Open(Path(dir, "db011.MDB")));
    QVERIFY(writer.Insert("dt010", {"Код", "Имя"}, {7, "Соль"}) > 0);
    QCOMPARE(writer.Insert("dt010", {"Код", "Имя"}, {7, "Сахар"}), -1);
    QVERIFY(!writer.Error().isEmpty());
}

void tstTables::Refuses_Existing_data()
{
    QTest::addColumn<QString>("present");
    QTest::newRow("costing") << "db101.mdb";
    QTest::newRow("products") << "db011.MDB";
    QTest::newRow("recipe bases") << "bl_base.mdb";
}

// Whichever of the three files is already there, creation must fail as a whole: the message names
// that file, its bytes stay the same and the other two do not appear. The file holds plain text,
// so being present is enough; it need not be a database.
void tstTables::Refuses_Existing()
{
    QFETCH(QString, present);
    QTemporaryDir dir;
    const QByteArray users_data = "the user's data";
    {
        // The inner block closes the file, so the text is on disk before creation looks at the
        // folder.
        QFile file(Path(dir, present));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(users_data);
    }
    QString error;
    QVERIFY(!Create_Base_Files(dir.path(), &error));
    QVERIFY(error.contains(present));
    QCOMPARE(Contents(Path(dir, present)), users_data);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{present});
}

// The refusal has to come before the first file is made. The folder is therefore still empty after
// each attempt and can serve the next one.
void tstTables::Refuses_Clashing_Names()
{
    // Both tables come from one settings key, so a hand-set value names them alike.
    QTemporaryDir dir;
    Price_Table = "Цены";
    Real_Table = "Цены";
    QString error;
    QVERIFY(!Create_Base_Files(dir.path(), &error));
    QVERIFY(error.contains("Цены"));
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());

    // Removes the table clash first, so that the next refusal can come only from two bases sharing
    // one file name.
    Set_Default_Base_Names();
    Prod_Base_File = Calc_Base_File;
    QVERIFY(!Create_Base_Files(dir.path(), &error));
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());

    // Creation does not make the target folder itself; a path that does not exist is an error.
    QVERIFY(!Create_Base_Files(Path(dir, "missing"), &error));
}

// A recipe table is added to a base that already exists, with columns numbered from l1 up to
// Dish_Table_Columns. The quotes in its name must survive, and a second table of the same name is
// refused.
void tstTables::Dish_Table()
{
    QTemporaryDir dir;
    QVERIFY(Create_Base_Files(dir.path()));
    const QString bl = Path(dir, "bl_base.mdb");
    QString error;
    QVERIFY2(Create_Dish_Table(bl, "Сборник \"1\"", &error), qPrintable(error));
    QStringList expected;
    for (int n = 1; n <= Dish_Table_Columns; ++n)
        expected << QStringLiteral("l%1").arg(n);
    QVERIFY(Dish_Table_Columns >= 25);
    QCOMPARE(Table_Columns(bl, "Сборник \"1\""), expected);
    QCOMPARE(Table_Names(bl), (QStringList{"Base_ID", "Dish_Nutrition", "Loss_Presets", "Сборник \"1\""}));
    QVERIFY(!Create_Dish_Table(bl, "Сборник \"1\"", &error));
    QVERIFY(!Create_Dish_Table(Path(dir, "none.mdb"), "t", &error));
    // SQLite by default makes a missing file when it opens one, so the failure alone is not
    // enough: the file must not have appeared either.
    QVERIFY(!QFile::exists(Path(dir, "none.mdb")));
}

void tstTables::Lookups_Use_Indexes_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("query");
    QTest::newRow("prices of a product") << "db101.mdb" << "SELECT * FROM dt102 WHERE KodProd = 5";
    QTest::newRow("prices at a sale point")
        << "db101.mdb" << "SELECT * FROM dt102 WHERE KodProd = 5 AND ID_Real = 2";
    QTest::newRow("stored menu of a date") << "db101.mdb"
                                           << "SELECT * FROM Menu WHERE Date = '01.02.2026' AND ID_Real = 1";
    QTest::newRow("lines of a dish") << "bl_base.mdb" << "SELECT * FROM \"Сборник\" WHERE l1 = 'Борщ'";
    QTest::newRow("dishes of a base") << "bl_base.mdb" << "SELECT l1, l2 FROM \"Сборник\" WHERE l15 IN ('bld', 'BLD')";
    QTest::newRow("next kind of row") << "bl_base.mdb" << "SELECT min(l15) FROM \"Сборник\" WHERE l15 > 'bld'";
}

// A lookup that scans the whole table grows with the base; each of these must go by an index.
void tstTables::Lookups_Use_Indexes()
{
    // Asks SQLite how it would run the query instead of timing it, so empty tables are enough.
    QFETCH(QString, file);
    QFETCH(QString, query);
    QTemporaryDir dir;
    QVERIFY(Create_Base_Files(dir.path()));
    QString error;
    // A new recipe base has no dish tables, so the one named in the queries is made here for every
    // data row.
    QVERIFY2(Create_Dish_Table(Path(dir, "bl_base.mdb"), "Сборник", &error), qPrintable(error));
    QString plan;
    {
        // The connection has a name of its own to stay apart from the default one. The block ends
        // both db and explain before removeDatabase, which must not be called while a connection
        // or query is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "plan");
        db.setDatabaseName(Path(dir, file));
        QVERIFY(db.open());
        QSqlQuery explain(db);
        QVERIFY2(explain.exec("EXPLAIN QUERY PLAN " + query), qPrintable(explain.lastError().text()));
        // The fourth column of the plan holds the readable text, such as "SEARCH ... USING INDEX
        // ..."; a walk through the whole table shows as SCAN with no index named.
        while (explain.next())
            plan += explain.value(3).toString() + u'\n';
    }
    QSqlDatabase::removeDatabase("plan");
    // Both wordings are needed because neither contains the other: a covering index answers from
    // the index alone, which may happen for min(l15).
    QVERIFY2(plan.contains("USING INDEX") || plan.contains("USING COVERING INDEX"), qPrintable(plan));
}

// A writer that ends without Commit must leave nothing, not even the row whose insert had
// succeeded. The inner block ends the writer before the table is read.
void tstTables::Writer_Rolls_Back()
{
    QTemporaryDir dir;
    QVERIFY(Create_Base_Files(dir.path()));
    const QString calc = Path(dir, "db101.mdb");
    {
        clsBase_Writer writer;
        QVERIFY(writer.Open(calc));
        QVERIFY(writer.Insert("dt103", {"l1"}, {"Буфет"}) > 0);
        // This table has only ID and l1, so naming l2 makes the insert fail.
        QCOMPARE(writer.Insert("dt103", {"l1", "l2"}, {"Буфет", "x"}), -1);
    }
    QVERIFY(Read_Table(calc, "dt103").isEmpty());
    clsBase_Writer writer;
    // After a failed Open the writer can still be called, and each call reports failure: -1 from
    // Insert, false from Commit.
    QVERIFY(!writer.Open(Path(dir, "none.mdb")));
    QCOMPARE(writer.Insert("dt103", {"l1"}, {"Буфет"}), -1);
    QVERIFY(!writer.Commit());
}

// A second run over a complete set counts as success, with exit code 0, but may not touch the
// files. They are compared byte by byte, since equal rows could hide a file that was written anew.
void tstTables::Demo_Is_Made_Once()
{
    const QStringList files = {"db101.mdb", "db011.MDB", "bl_base.mdb"};
    QList<QByteArray> before;
    for (const QString& file : files)
        before << Contents(QDir(m_Demo_Data).filePath(file));
    QString output;
    QCOMPARE(Run_Tool({"--demo", m_Demo_Dir.path(), "--source", QStringLiteral(KOLMIRT_DEMO_SOURCE)}, &output), 0);
    QVERIFY2(output.contains("left untouched"), qPrintable(output));
    for (int i = 0; i < files.size(); ++i)
        QCOMPARE(Contents(QDir(m_Demo_Data).filePath(files[i])), before[i]);

    // Exit code 2 means wrong arguments, here a demo without its source and an unknown option; a
    // run that starts properly and then fails gives 1.
    QCOMPARE(Run_Tool({"--demo", m_Demo_Dir.path()}), 2);
    QCOMPARE(Run_Tool({"--unknown", "x"}), 2);
}

// With one of the three files present the tool must neither add the missing two nor replace the
// one that is there.
void tstTables::Demo_Keeps_Incomplete_Set()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("DB"));
    const QString prod = QDir(dir.path()).filePath("DB/db011.MDB");
    {
        QFile file(prod);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("products");
    }
    QCOMPARE(Run_Tool({"--demo", dir.path(), "--source", QStringLiteral(KOLMIRT_DEMO_SOURCE)}), 1);
    QCOMPARE(Contents(prod), QByteArray("products"));
    QCOMPARE(QDir(QDir(dir.path()).filePath("DB")).entryList(QDir::Files), QStringList{"db011.MDB"});

    // An empty source folder must fail without leaving the costing base behind, or the next run
    // would meet an incomplete set and refuse it.
    QTemporaryDir broken;
    QCOMPARE(Run_Tool({"--demo", dir.path() + "/other", "--source", broken.path()}), 1);
    QVERIFY(!QFile::exists(dir.path() + "/other/DB/db101.mdb"));
}

// The retention is the percentage of the gross mass that remains, month by month. The array starts
// at 0, so September, month 9, reads index 8 and gives 75. Three products over twelve months make
// 36 rows.
void tstTables::Demo_Seasonal_Retention_data()
{
    QTest::addColumn<QString>("product");
    QTest::addColumn<int>("month");
    QTest::addColumn<double>("retention");
    const double potato[12] = {65, 65, 60, 60, 60, 60, 60, 60, 75, 75, 70, 70};
    for (int month = 1; month <= 12; ++month) {
        QTest::addRow("potato %d", month) << "Картофель" << month << potato[month - 1];
        const double root = month >= 9 ? 80 : 75;
        QTest::addRow("carrot %d", month) << "Морковь" << month << root;
        QTest::addRow("beet %d", month) << "Свекла" << month << root;
    }
}

// For a product with l72 equal to 1 the number of a Потери column is the month, which is how
// Demo_Menu picks it too.
void tstTables::Demo_Seasonal_Retention()
{
    QFETCH(QString, product);
    QFETCH(int, month);
    QFETCH(double, retention);
    const QVariantMap row = Product_Named(product);
    QVERIFY2(!row.isEmpty(), qPrintable(product));
    QCOMPARE(row["l72"].toInt(), 1);
    QCOMPARE(row[QStringLiteral("Потери%1").arg(month)].toDouble(), retention);
}

// Checks the lists against each other: the products, suppliers, units and sale points that the
// price rows refer to must all exist.
void tstTables::Demo_Lists()
{
    QVERIFY(m_Products.size() >= 60);
    QSet<int> codes;
    for (const QVariantMap& product : m_Products) {
        QVERIFY(product["Код"].toInt() > 0);
        codes.insert(product["Код"].toInt());
        QVERIFY(!product["Имя"].toString().isEmpty());
        QVERIFY(!product["Имя2"].toString().isEmpty());
        QCOMPARE(product["Out"].isNull(), false);
        // Variants are listed from the first without gaps, each with its retention.
        bool gap = false;
        for (int n = 1; n <= 12; ++n) {
            const bool named = !product[QStringLiteral("Список%1").arg(n)].toString().isEmpty();
            // The first empty Список sets gap, and a name after it fails: with names at 1, 2 and
            // 4, gap is set at 3 and the check stops at 4.
            QVERIFY(!(named && gap));
            gap = gap || !named;
            if (named)
                QVERIFY(!product[QStringLiteral("Потери%1").arg(n)].isNull());
        }
    }
    // The set drops repeats, so equal sizes mean that no code occurs twice.
    QCOMPARE(codes.size(), m_Products.size());

    QMap<QString, double> units;
    for (const QVariantMap& unit : m_Units)
        units.insert(unit["Pref"].toString(), unit["Koef"].toDouble());
    // Comparing the whole map also rules out further units. A price for a "кг" times 0.001 is the
    // price of a gram, while a price for a "шт" stays as it is.
    QCOMPARE(units, (QMap<QString, double>{{"кг", 0.001}, {"л", 0.001}, {"шт", 1}}));

    QCOMPARE(m_Suppliers.size(), 3);
    QCOMPARE(m_Sale_Points.size(), 3);
    QSet<int> supplier_ids, sale_point_ids, unit_ids;
    for (const QVariantMap& row : m_Suppliers)
        supplier_ids.insert(row["ID"].toInt());
    for (const QVariantMap& row : m_Sale_Points)
        sale_point_ids.insert(row["ID"].toInt());
    for (const QVariantMap& row : m_Units)
        unit_ids.insert(row["ID"].toInt());

    QSet<int> priced;
    QSet<QPair<int, int>> rules;
    bool negative_rule = false;
    for (const QVariantMap& row : m_Prices) {
        const int code = row["KodProd"].toInt();
        QVERIFY(codes.contains(code));
        QVERIFY(QDate::fromString(row["Date"].toString(), "dd.MM.yyyy").isValid());
        // A row with a supplier is a price and may not name a sale point; a row without one is a
        // markup rule and must name one. Unit_Price sorts the rows by the same two columns and
        // needs them never to be both.
        if (!row["ID_Sel"].isNull()) {
            QVERIFY(supplier_ids.contains(row["ID_Sel"].toInt()));
            QVERIFY(unit_ids.contains(row["EdI"].toInt()));
            QVERIFY(row["Price"].toDouble() > 0);
            QVERIFY(row["ID_Real"].isNull());
            priced.insert(code);
        } else {
            QVERIFY(sale_point_ids.contains(row["ID_Real"].toInt()));
            const QPair<int, int> key{code, row["ID_Real"].toInt()};
            QVERIFY2(!rules.contains(key), "one rule per product and sale point");
            rules.insert(key);
            negative_rule = negative_rule || row["Nac"].toDouble() < 0;
        }
    }
    // Every product has a price but the mint, never delivered: the fruit salad shows a line
    // without a price.
    QCOMPARE(codes - priced, QSet<int>{68});
    QVERIFY(negative_rule);
}

// A recipe table mixes two kinds of row: dish headers, with "bld" in l15, and ingredient lines,
// whose l15 starts with "pro". They are tied only by the dish name in l1, and since the rows are
// taken in stored order, a line that comes before its header fails.
void tstTables::Demo_Recipes()
{
    QVERIFY(m_Bases.size() >= 2);
    int dishes = 0;
    for (const QVariantMap& base : m_Bases) {
        const QString table = base["BD_Table"].toString();
        QVERIFY(!base["BD_Name"].toString().isEmpty());
        const QList<QVariantMap> rows = m_Dish_Tables.value(table);
        QSet<QString> names;
        QHash<QString, int> lines;
        for (const QVariantMap& row : rows) {
            const QString kind = row["l15"].toString();
            const QString name = row["l1"].toString();
            if (kind.contains("bld")) {
                // Found as the menu window finds a dish: by name, a non-empty output, "l13" "0".
                QVERIFY2(!names.contains(name), qPrintable(name));
                names.insert(name);
                QCOMPARE(row["l13"].toString(), QString("0"));
                // Demo_Menu divides by this sum, so it must not be 0.
                QVERIFY(Sum_Parts(row["l2"].toString()) > 0);
                ++dishes;
                continue;
            }
            QVERIFY(kind.startsWith("pro"));
            QVERIFY2(names.contains(name), qPrintable(name));
            ++lines[name];
            const QVariantMap product = Product(row["l14"].toInt());
            QVERIFY2(!product.isEmpty(), qPrintable(row["l14"].toString()));
            // The line keeps its own copy of the product's two names, which must agree with the
            // product that l14 points to.
            QCOMPARE(row["l20"].toString(), product["Имя"].toString());
            QCOMPARE(row["l21"].toString(), product["Имя2"].toString());
            // Mass would quietly read a malformed text as 0, so its form is checked first: "12",
            // "12,5" and "12.5" pass, "12," and "-3" do not.
            QVERIFY(QRegularExpression("^\\d+([.,]\\d+)?$").match(row["l17"].toString()).hasMatch());
            QVERIFY(QRegularExpression("^\\d+([.,]\\d+)?$").match(row["l18"].toString()).hasMatch());
            // The net mass follows one of the product's retentions.
            const double gross = Mass(row["l17"]);
            const double net = Mass(row["l18"]);
            QVERIFY(gross > 0);
            QList<double> retentions = {product["Out"].toDouble()};
            for (int n = 1; n <= 12; ++n) {
                // Columns without a value are skipped, as a null would otherwise count as a
                // retention of 0.
                if (!product[QStringLiteral("Потери%1").arg(n)].isNull())
                    retentions << product[QStringLiteral("Потери%1").arg(n)].toDouble();
            }
            bool consistent = false;
            // The margin of 0.1 leaves room for rounding: 133 gross at 75 % gives 99.75, which
            // agrees with a net mass of 99.8 but not with 99.6.
            for (double retention : retentions)
                consistent = consistent || std::abs(gross * retention / 100 - net) <= 0.1;
            QVERIFY2(consistent, qPrintable(name + ": " + row["l20"].toString()));
        }
        // The loop above never fails on a header with no lines, so each dish is looked up here; a
        // name that was not counted gives 0.
        for (const QString& name : names)
            QVERIFY2(lines.value(name) > 0, qPrintable(name));
    }
    QVERIFY(dishes >= 30);
}

// Each menu row is one ingredient of one dish, at one sale point on one date. The recipe is found
// again through BaseName, NameBl and KodProd, and the row's masses and cost are worked out from
// it.
void tstTables::Demo_Menu()
{
    QVERIFY(!m_Menu.isEmpty());
    QSet<QString> dishes;
    for (const QVariantMap& row : m_Menu) {
        const QDate date = QDate::fromString(row["Date"].toString(), "dd.MM.yyyy");
        QVERIFY(date.isValid());
        QCOMPARE(row["NameMenu"].toString(), QString("Основное меню"));
        const int sale_point = row["ID_Real"].toInt();
        // Sale points are numbered from 1 in a newly made base, so the number of rows is also the
        // highest ID.
        QVERIFY(sale_point >= 1 && sale_point <= m_Sale_Points.size());

        QString table;
        for (const QVariantMap& base : m_Bases) {
            if (base["BD_Name"] == row["BaseName"])
                table = base["BD_Table"].toString();
        }
        QVERIFY2(!table.isEmpty(), qPrintable(row["BaseName"].toString()));
        const QString dish = row["NameBl"].toString();
        dishes.insert(row["BaseName"].toString() + "/" + dish);
        // Both stay empty when nothing matches, and the check after the loop then fails with the
        // name of the dish.
        std::optional<QVariantMap> header, line;
        for (const QVariantMap& recipe : m_Dish_Tables.value(table)) {
            if (recipe["l1"].toString() != dish)
                continue;
            if (recipe["l15"].toString().contains("bld"))
                header = recipe;
            else if (recipe["l14"].toInt() == row["KodProd"].toInt())
                line = recipe;
        }
        QVERIFY2(header && line, qPrintable(dish));
        QCOMPARE(row["Code_Dish"].toString(), (*header)["l3"].toString());

        const QVariantMap product = Product(row["KodProd"].toInt());
        QVERIFY(!product.isEmpty());
        QCOMPARE(row["SN"].toString(), product["Имя"].toString());
        QCOMPARE(row["FN"].toString(), product["Имя2"].toString());

        // Recipe masses belong to the output in the header, menu masses to the row's own Out. A
        // recipe for "200/50" served as 125 has the scale 125 / 250 = 0.5, so 80 gross becomes 40.
        const double scale = row["Out"].toDouble() / Sum_Parts((*header)["l2"].toString());
        const double gross = Mass((*line)["l17"]) * scale;
        const double net = Mass((*line)["l18"]) * scale;
        // Unlike the recipe masses, those in the menu must match almost exactly: the tolerance
        // covers only floating-point error, so a rounded value would fail.
        QVERIFY(std::abs(row["Netto"].toDouble() - net) < 1e-9);
        const double price = Unit_Price(row["KodProd"].toInt(), sale_point);
        QVERIFY2(price > 0, qPrintable(product["Имя"].toString()));
        // A seasonal line's gross mass is the month's, and the line costs the mass it shows.
        double brutto = gross;
        // The net mass is kept and the gross is worked back from it: 60 net at a retention of 75 %
        // takes 60 / 0.75 = 80 gross.
        if (product["l72"].toInt() == 1)
            brutto = net / (product[QStringLiteral("Потери%1").arg(date.month())].toDouble() / 100);
        QVERIFY(std::abs(row["Brutto"].toDouble() - brutto) < 1e-9);
        // Price in a menu row is the cost of the whole line, the unit price times the gross mass,
        // and not the unit price.
        QVERIFY(std::abs(row["Price"].toDouble() - price * brutto) < 1e-9);
    }
    QVERIFY(dishes.size() >= 5);
}

// Two sets made with the same sizes must hold the same rows, and a folder that already has a set
// is refused.
void tstTables::Large_Set_Sizes()
{
    QTemporaryDir first, second;
    Large_Set_Size size;
    size.Products = 50;
    size.Bases = 2;
    size.Dishes_Per_Base = 7;
    size.Min_Lines = 2;
    size.Max_Lines = 4;
    size.Price_Rows = 3;
    QVERIFY(Make_Large_Set(first.path(), size));
    QVERIFY(Make_Large_Set(second.path(), size));
    QVERIFY(!Make_Large_Set(first.path(), size));

    const QString calc = Path(first, "db101.mdb");
    const QString bl = Path(first, "bl_base.mdb");
    QCOMPARE(Read_Table(Path(first, "db011.MDB"), "dt010").size(), 50);
    int price_rows = 0, markup_rows = 0;
    for (const QVariantMap& row : Read_Table(calc, "dt102")) {
        QVERIFY(row["KodProd"].toInt() >= 1 && row["KodProd"].toInt() <= 50);
        if (row["ID_Sel"].toInt() > 0)
            ++price_rows;
        else if (row["ID_Real"].toInt() > 0)
            ++markup_rows;
    }
    // Three supplier prices for each of the 50 products make 150 rows; markups come to one for
    // every product at every sale point.
    QCOMPARE(price_rows, 50 * 3);
    QCOMPARE(markup_rows, 50 * Read_Table(calc, "dt103").size());

    const QList<QVariantMap> bases = Read_Table(bl, "Base_ID");
    QCOMPARE(bases.size(), 2);
    for (const QVariantMap& base : bases) {
        const QString table = base["BD_Table"].toString();
        const QList<QVariantMap> rows = Read_Table(bl, table);
        QHash<QString, int> lines;
        int headers = 0;
        for (const QVariantMap& row : rows) {
            if (row["l15"].toString().contains("bld")) {
                ++headers;
                // Entering the dish with 0 lets one that has no lines fail the lower limit of 2
                // further down, and a line whose header has not come yet fails the contains check.
                lines.insert(row["l1"].toString(), 0);
            } else {
                QVERIFY(lines.contains(row["l1"].toString()));
                ++lines[row["l1"].toString()];
                QVERIFY(row["l14"].toInt() >= 1 && row["l14"].toInt() <= 50);
            }
        }
        QCOMPARE(headers, 7);
        for (int count : lines)
            QVERIFY(count >= 2 && count <= 4);
        // The lists are compared in order, so both sets must also store their rows in the same
        // sequence.
        QCOMPARE(rows, Read_Table(Path(second, "bl_base.mdb"), table));
    }
    QCOMPARE(Read_Table(calc, "dt102"), Read_Table(Path(second, "db101.mdb"), "dt102"));

    // The smallest number of lines, 5, is now above the largest, still 4. Such a range must be
    // refused before any file is made.
    size.Min_Lines = 5;
    QTemporaryDir third;
    QVERIFY(!Make_Large_Set(third.path(), size));
    QVERIFY(QDir(third.path()).entryList(QDir::Files).isEmpty());
}

// Runs the tests without a graphical application, so no display is needed. The moc file is
// included below because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(tstTables)
#include "test_tables.moc"
