// Creates the database files of a fresh installation filled with the demo set from the text
// sources in demo/, or a large synthetic set for benchmarks. Existing bases are never
// touched: the demo set is made only where none is yet.

#include "bench/large_set.h"
#include "data/server_bases.h"
#include "data/postgres_engine.h"
#include "data/server_choice.h"
#include "data/tables.h"
#include "model/error.h"
#include "model/shared_values.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>

#include <array>
#include <optional>

namespace {

// Results go to this stream, failures and the usage text to Err(). The static object is built on
// the first call and lives until the program ends, so its buffer is flushed even where no line
// here flushes it.
QTextStream& Out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream& Err()
{
    static QTextStream stream(stderr);
    return stream;
}

// A demo source file: a tab-separated table with a header line; empty lines and lines
// beginning with "#" are comments.
struct clsTsv
{
    // The full path, used as the prefix of error messages.
    QString File;
    QList<QStringList> Rows;
    // Runs parallel to Rows: entry i is the line in the file, counted from 1, that row i came
    // from. Comments and empty lines are skipped, so the row index alone could not give it.
    QList<int> Line_Numbers;
};

// Reads name from folder in one go and returns its data rows, or nullopt with error set to the
// file, mostly with the line, and the reason. The header must match field for field, in the same
// order, because Load_Demo picks its fields by position.
std::optional<clsTsv> Read_Tsv(const QString& folder, const QString& name, const QStringList& header, QString& error)
{
    clsTsv tsv;
    tsv.File = QDir(folder).filePath(name);
    QFile file(tsv.File);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("%1: %2").arg(tsv.File, file.errorString());
        return std::nullopt;
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    bool header_seen = false;
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        // The file is opened without text translation, so a Windows line end leaves its carriage
        // return here. It would otherwise stick to the last field and make the header comparison
        // fail.
        if (line.endsWith(u'\r'))
            line.chop(1);
        // Trimming takes tabs away too, so a line of nothing but tabs counts as empty. The "#"
        // must be the very first character: a line with a space before it is read as data.
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList fields = line.split(u'\t');
        if (!header_seen) {
            if (fields != header) {
                error = QStringLiteral("%1:%2: the header must be: %3").arg(tsv.File).arg(i + 1).arg(header.join(u' '));
                return std::nullopt;
            }
            header_seen = true;
            continue;
        }
        // With the counts equal, the code in Load_Demo can index row[0] up to the last header
        // column without a check of its own. A field left empty still counts, as long as its tab
        // is there.
        if (fields.size() != header.size()) {
            error = QStringLiteral("%1:%2: %3 fields instead of %4").arg(tsv.File).arg(i + 1).arg(fields.size()).arg(header.size());
            return std::nullopt;
        }
        tsv.Rows << fields;
        tsv.Line_Numbers << i + 1;
    }
    if (!header_seen) {
        error = QStringLiteral("%1: no header line").arg(tsv.File);
        return std::nullopt;
    }
    return tsv;
}

QString Where(const clsTsv& tsv, int row)
{
    return QStringLiteral("%1:%2").arg(tsv.File).arg(tsv.Line_Numbers[row]);
}

// Numbers in the sources and in recipe masses take either "." or "," as the decimal separator.
std::optional<double> To_Number(const QString& text)
{
    // Only the one kind of separator is left after this, so " 1,5 " gives 1.5, while "1,234.5"
    // becomes "1.234.5" and is refused. An empty text is refused as well, and callers that allow
    // one have to test for it themselves.
    QString plain = text.trimmed();
    plain.replace(u',', u'.');
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

// The sum of an output written in parts ("150/50", "200\15\7").
std::optional<double> Sum_Parts(const QString& text)
{
    // "150/50" gives 200 and "200\15\7" gives 222. One part that is not a number spoils the whole,
    // and so does a trailing separator: "150/" has an empty second part and gives nullopt.
    double sum = 0;
    for (const QString& part : text.split(QRegularExpression(QStringLiteral("[/\\\\]")))) {
        const auto value = To_Number(part);
        if (!value)
            return std::nullopt;
        sum += *value;
    }
    return sum;
}

// One row of products.tsv, completed by the rows of processing.tsv that name its code.
struct Product
{
    int Code = 0;
    QString Short_Name;
    QString Full_Name;
    bool Seasonal = false;
    double Out = 100;
    // Both arrays are indexed by N - 1 of processing.tsv. Write_Demo reads Losses by the month of
    // the menu's date, so entry 0 of it is January. A month without a row keeps an empty name and
    // no loss, and both are stored as null.
    std::array<QString, 12> Lists;
    std::array<std::optional<double>, 12> Losses;
};

// A supplier's price of a product. Supplier and Unit are row IDs found by Id_Of from the names in
// the source, so they start at 1, and 0 would mean an unknown name.
struct Price_Row
{
    int Code = 0;
    int Supplier = 0;
    double Kol = 0;
    double Price = 0;
    double Nac = 0;
    QString Date;
    int Unit = 0;
};

// A sale point's own markup for a product; Load_Demo lets at most one through for each pair of
// Code and Sale_Point. It is stored in the same table as Price_Row, with ID_Real filled instead of
// ID_Sel.
struct Markup_Row
{
    int Code = 0;
    int Sale_Point = 0;
    double Nac = 0;
    QString Date;
};

// The masses stay as the text of the source because the recipe base receives them unchanged.
// Load_Demo has made sure that To_Number can read both, so the menu calculation converts them
// without a test.
struct Recipe_Line
{
    int Code = 0;
    QString Gross;
    QString Net;
};

// Table and Name together identify a dish: the same name may appear in two tables, but not twice
// in one. Output keeps its written form, such as "150/50", and goes through Sum_Parts where a
// number is needed.
struct Dish
{
    QString Table;
    QString Code;
    QString Name;
    QString Output;
    QList<Recipe_Line> Lines;
};

// A dish on a saved menu. Table is not in the source but looked up from Base_Name. Output without
// a value means that the dish is served at the output of its recipe.
struct Menu_Dish
{
    QString Date;
    int Sale_Point = 0;
    QString Menu_Name;
    QString Base_Name;
    QString Table;
    QString Dish_Name;
    std::optional<double> Output;
    double Markup = 0;
};

// Everything read from the sources, checked by Load_Demo and then only read by Write_Demo. The
// order of Units, Suppliers and Sale_Points must not change after loading, since other rows
// already hold IDs worked out from the positions.
struct Demo_Set
{
    QList<std::pair<QString, double>> Units;           // name, coefficient; ID = position + 1
    QList<std::pair<QString, QString>> Suppliers;      // name, comment
    QStringList Sale_Points;
    // Keyed by product code, which makes a repeated code easy to detect and has the products
    // written in ascending order of code.
    QMap<int, Product> Products;
    QList<Price_Row> Prices;
    QList<Markup_Row> Markups;
    QList<std::pair<QString, QString>> Bases;          // BD_Name, BD_Table
    QList<Dish> Dishes;
    QList<Menu_Dish> Menu;
    // Rows of the nutrition tables as written: a product's nutrients ("KodProd", "Protein",
    // "Fat", "Carb", "Kcal"), a dish's section and losses, a sale point's school.
    QList<QVariantList> Nutrients;
    // Each list holds its values in the order of the columns that Write_Demo names for the table,
    // so a change to one side needs the same change to the other.
    QList<QVariantList> Dish_Fields;
    QList<QVariantList> Schools;
};

// Positions in the lists are the row IDs the database assigns in a fresh table.
int Id_Of(const QStringList& names, const QString& name)
{
    // The third name gives 3 and an unknown one 0, which callers treat as an error. The comparison
    // is exact, including letter case, and a name listed twice gives its first position.
    const qsizetype i = names.indexOf(name);
    return i < 0 ? 0 : int(i) + 1;
}

// Reads the sources in the order of their references: units, suppliers, sale points and products
// before the rows that name them, bases before dishes, dishes before recipe lines and menu. The
// first error ends the load with nullopt, so a partly filled set never leaves here. Write_Demo
// relies on these checks when it dereferences numbers and dishes without testing them.
std::optional<Demo_Set> Load_Demo(const QString& folder, QString& error)
{
    Demo_Set set;
    // Sets the caller's error and returns nullopt, so that a failed check can report and leave in
    // a single return statement.
    auto fail = [&error](const QString& where, const QString& what) {
        error = where + QStringLiteral(": ") + what;
        return std::nullopt;
    };

    const auto units = Read_Tsv(folder, QStringLiteral("units.tsv"), {"Pref", "Koef"}, error);
    if (!units)
        return std::nullopt;
    // Holds the names in the order of set.Units, so that Id_Of can turn a unit name from
    // prices.tsv into the ID its row will get.
    QStringList unit_names;
    for (int i = 0; i < units->Rows.size(); ++i) {
        const auto koef = To_Number(units->Rows[i][1]);
        if (!koef)
            return fail(Where(*units, i), QStringLiteral("Koef is not a number"));
        set.Units << std::pair{units->Rows[i][0], *koef};
        unit_names << units->Rows[i][0];
    }

    const auto suppliers = Read_Tsv(folder, QStringLiteral("suppliers.tsv"), {"l1", "l2"}, error);
    if (!suppliers)
        return std::nullopt;
    QStringList supplier_names;
    for (const QStringList& row : suppliers->Rows) {
        set.Suppliers << std::pair{row[0], row[1]};
        supplier_names << row[0];
    }

    const auto sale_points = Read_Tsv(folder, QStringLiteral("sale_points.tsv"), {"l1"}, error);
    if (!sale_points)
        return std::nullopt;
    for (const QStringList& row : sale_points->Rows)
        set.Sale_Points << row[0];

    const auto products = Read_Tsv(folder, QStringLiteral("products.tsv"), {"Код", "Имя", "Имя2", "l72", "Out"}, error);
    if (!products)
        return std::nullopt;
    for (int i = 0; i < products->Rows.size(); ++i) {
        const QStringList& row = products->Rows[i];
        Product product;
        bool ok = false;
        product.Code = row[0].toInt(&ok);
        // Codes above 0 matter further down: toInt gives 0 for a text that is no number, and as 0
        // can't be a product, the lookup of the code refuses such a row without a separate test. A
        // repeated code has to be stopped here because insert would replace the earlier product.
        if (!ok || product.Code <= 0 || set.Products.contains(product.Code))
            return fail(Where(*products, i), QStringLiteral("the code must be a new whole number above 0"));
        product.Short_Name = row[1];
        product.Full_Name = row[2];
        product.Seasonal = row[3] == u"1";
        const auto out = To_Number(row[4]);
        if (!out)
            return fail(Where(*products, i), QStringLiteral("Out is not a number"));
        product.Out = *out;
        set.Products.insert(product.Code, product);
    }

    const auto processing = Read_Tsv(folder, QStringLiteral("processing.tsv"), {"Код", "N", "Список", "Потери"}, error);
    if (!processing)
        return std::nullopt;
    for (int i = 0; i < processing->Rows.size(); ++i) {
        const QStringList& row = processing->Rows[i];
        const int code = row[0].toInt();
        const int n = row[1].toInt();
        const auto loss = To_Number(row[3]);
        // Must come before set.Products[code] below, which on a map that can be changed would add
        // an empty product for an unknown code.
        if (!set.Products.contains(code))
            return fail(Where(*processing, i), QStringLiteral("no product %1").arg(row[0]));
        // N picks an element of a twelve-element array as N - 1, so anything outside 1 to 12 would
        // reach beyond it.
        if (n < 1 || n > 12 || !loss)
            return fail(Where(*processing, i), QStringLiteral("N must be 1 to 12 and Потери a number"));
        Product& product = set.Products[code];
        product.Lists[n - 1] = row[2];
        product.Losses[n - 1] = *loss;
    }

    const auto prices = Read_Tsv(folder, QStringLiteral("prices.tsv"),
                                 {"Код", "Поставщик", "Kol", "Price", "Nac", "Date", "Ед"}, error);
    if (!prices)
        return std::nullopt;
    for (int i = 0; i < prices->Rows.size(); ++i) {
        const QStringList& row = prices->Rows[i];
        Price_Row price;
        // A code that is not a number becomes 0 and is refused below as an unknown product.
        price.Code = row[0].toInt();
        price.Supplier = Id_Of(supplier_names, row[1]);
        price.Unit = Id_Of(unit_names, row[6]);
        const auto kol = To_Number(row[2]);
        const auto value = To_Number(row[3]);
        const auto nac = To_Number(row[4]);
        if (!set.Products.contains(price.Code) || price.Supplier == 0 || price.Unit == 0)
            return fail(Where(*prices, i), QStringLiteral("unknown product, supplier or unit"));
        // The date is parsed only to prove it valid; the text itself is what gets stored.
        if (!kol || !value || !nac || !QDate::fromString(row[5], QStringLiteral("dd.MM.yyyy")).isValid())
            return fail(Where(*prices, i), QStringLiteral("Kol, Price, Nac must be numbers and Date dd.mm.yyyy"));
        price.Kol = *kol;
        price.Price = *value;
        price.Nac = *nac;
        price.Date = row[5];
        set.Prices << price;
    }

    const auto markups = Read_Tsv(folder, QStringLiteral("markups.tsv"), {"Код", "Точка", "Nac", "Date"}, error);
    if (!markups)
        return std::nullopt;
    for (int i = 0; i < markups->Rows.size(); ++i) {
        const QStringList& row = markups->Rows[i];
        Markup_Row markup;
        markup.Code = row[0].toInt();
        markup.Sale_Point = Id_Of(set.Sale_Points, row[1]);
        const auto nac = To_Number(row[2]);
        if (!set.Products.contains(markup.Code) || markup.Sale_Point == 0 || !nac)
            return fail(Where(*markups, i), QStringLiteral("unknown product or sale point, or Nac not a number"));
        // Unit_Price applies a rule only when it finds exactly one, so a second rule for the pair
        // would silently switch both off.
        for (const Markup_Row& other : set.Markups) {
            if (other.Code == markup.Code && other.Sale_Point == markup.Sale_Point)
                return fail(Where(*markups, i), QStringLiteral("a second rule for this product and sale point"));
        }
        markup.Nac = *nac;
        markup.Date = row[3];
        set.Markups << markup;
    }

    const auto bases = Read_Tsv(folder, QStringLiteral("bases.tsv"), {"BD_Name", "BD_Table"}, error);
    if (!bases)
        return std::nullopt;
    for (const QStringList& row : bases->Rows)
        set.Bases << std::pair{row[0], row[1]};
    // Tells whether a recipe base with this dish table was listed in bases.tsv. Write_Demo creates
    // tables for those bases only, so a dish naming another table would have nowhere to go.
    auto table_known = [&set](const QString& table) {
        for (const auto& base : set.Bases) {
            if (base.second == table)
                return true;
        }
        return false;
    };

    const auto dishes = Read_Tsv(folder, QStringLiteral("dishes.tsv"), {"BD_Table", "Код блюда", "Блюдо", "Выход"}, error);
    if (!dishes)
        return std::nullopt;
    // Holds positions rather than pointers because set.Dishes is still growing and may move its
    // elements.
    QHash<QString, int> dish_index;  // table + name -> position in set.Dishes
    for (int i = 0; i < dishes->Rows.size(); ++i) {
        const QStringList& row = dishes->Rows[i];
        // The zero character keeps the two parts apart: without it, table "ab" with dish "c" and
        // table "a" with dish "bc" would give the same key. Each later lookup has to build its key
        // in the same way.
        const QString key = row[0] + QChar(0) + row[2];
        if (!table_known(row[0]) || dish_index.contains(key))
            return fail(Where(*dishes, i), QStringLiteral("unknown base table or a second dish of this name"));
        // Write_Demo divides by this sum when it scales a recipe to the menu's output, hence the
        // demand that it be above 0.
        const auto output = Sum_Parts(row[3]);
        if (!output || *output <= 0)
            return fail(Where(*dishes, i), QStringLiteral("the output must be numbers above 0 separated by /"));
        // Taken before the dish is appended, so the current size is the position it is about to
        // get.
        dish_index.insert(key, int(set.Dishes.size()));
        set.Dishes << Dish{row[0], row[1], row[2], row[3], {}};
    }

    const auto lines = Read_Tsv(folder, QStringLiteral("recipe_lines.tsv"),
                                {"BD_Table", "Блюдо", "Код продукта", "Брутто", "Нетто"}, error);
    if (!lines)
        return std::nullopt;
    for (int i = 0; i < lines->Rows.size(); ++i) {
        const QStringList& row = lines->Rows[i];
        const auto found = dish_index.constFind(row[0] + QChar(0) + row[1]);
        if (found == dish_index.constEnd())
            return fail(Where(*lines, i), QStringLiteral("no dish \"%1\" in %2").arg(row[1], row[0]));
        const int code = row[2].toInt();
        if (!set.Products.contains(code) || !To_Number(row[3]) || !To_Number(row[4]))
            return fail(Where(*lines, i), QStringLiteral("unknown product or masses that are not numbers"));
        set.Dishes[*found].Lines << Recipe_Line{code, row[3], row[4]};
    }
    // Can only be checked once all recipe lines are read. A saved menu holds a row for each
    // product of a dish, so a dish without products would leave no trace in it.
    for (const Dish& dish : set.Dishes) {
        if (dish.Lines.isEmpty()) {
            error = QStringLiteral("%1: the dish \"%2\" has no products").arg(lines->File, dish.Name);
            return std::nullopt;
        }
    }

    const auto menu = Read_Tsv(folder, QStringLiteral("menu.tsv"),
                               {"Date", "Точка", "NameMenu", "BaseName", "Блюдо", "Выход", "Наценка"}, error);
    if (!menu)
        return std::nullopt;
    for (int i = 0; i < menu->Rows.size(); ++i) {
        const QStringList& row = menu->Rows[i];
        Menu_Dish item;
        item.Date = row[0];
        item.Sale_Point = Id_Of(set.Sale_Points, row[1]);
        item.Menu_Name = row[2];
        item.Base_Name = row[3];
        item.Dish_Name = row[4];
        // Turns the base name into its dish table. A name that matches no base leaves Table empty,
        // and the dish is then looked up under an empty table name.
        for (const auto& base : set.Bases) {
            if (base.first == item.Base_Name)
                item.Table = base.second;
        }
        if (!QDate::fromString(item.Date, QStringLiteral("dd.MM.yyyy")).isValid() || item.Sale_Point == 0
            || !dish_index.contains(item.Table + QChar(0) + item.Dish_Name))
            return fail(Where(*menu, i), QStringLiteral("bad date, unknown sale point, base or dish"));
        // An empty field is allowed and leaves Output without a value, which stands for the
        // recipe's own output; a field that is filled in must hold a number above 0.
        if (!row[5].isEmpty()) {
            item.Output = To_Number(row[5]);
            if (!item.Output || *item.Output <= 0)
                return fail(Where(*menu, i), QStringLiteral("the output must be a number above 0"));
        }
        const auto markup = To_Number(row[6]);
        if (!markup)
            return fail(Where(*menu, i), QStringLiteral("the markup is not a number"));
        item.Markup = *markup;
        set.Menu << item;
    }

    const auto nutrients = Read_Tsv(folder, QStringLiteral("nutrients.tsv"), {"Код", "Б", "Ж", "У", "Ккал"}, error);
    if (!nutrients)
        return std::nullopt;
    for (int i = 0; i < nutrients->Rows.size(); ++i) {
        const QStringList& row = nutrients->Rows[i];
        const int code = row[0].toInt();
        QVariantList values{code};
        // Fields 1 to 4 follow the code in the order of the table's columns. An empty energy field
        // is stored as null, whereas a wrongly written one is an error like the rest.
        for (int n = 1; n <= 4; ++n) {
            const auto value = To_Number(row[n]);
            // Only the energy may be left to be worked out.
            if (!value && (n < 4 || !row[n].trimmed().isEmpty()))
                return fail(Where(*nutrients, i), QStringLiteral("a nutrient is not a number"));
            values << (value ? QVariant(*value) : QVariant());
        }
        if (!set.Products.contains(code))
            return fail(Where(*nutrients, i), QStringLiteral("unknown product"));
        set.Nutrients << values;
    }
    const auto dish_fields =
        Read_Tsv(folder, QStringLiteral("dish_nutrition.tsv"), {"BD_Table", "Блюдо", "Раздел", "Б", "Ж", "У"}, error);
    if (!dish_fields)
        return std::nullopt;
    for (int i = 0; i < dish_fields->Rows.size(); ++i) {
        const QStringList& row = dish_fields->Rows[i];
        if (!dish_index.contains(row[0] + QChar(0) + row[1]))
            return fail(Where(*dish_fields, i), QStringLiteral("no dish \"%1\" in %2").arg(row[1], row[0]));
        QVariantList values{row[0], row[1], row[2]};
        // The three losses are percents from 0 to 100, both ends allowed, appended after the
        // table, the dish and the section.
        for (int n = 3; n <= 5; ++n) {
            const auto loss = To_Number(row[n]);
            if (!loss || *loss < 0 || *loss > 100)
                return fail(Where(*dish_fields, i), QStringLiteral("a loss must be a percent"));
            values << *loss;
        }
        set.Dish_Fields << values;
    }
    const auto schools = Read_Tsv(folder, QStringLiteral("schools.tsv"), {"Точка", "Школа", "Отделение", "Возраст"}, error);
    if (!schools)
        return std::nullopt;
    for (int i = 0; i < schools->Rows.size(); ++i) {
        const QStringList& row = schools->Rows[i];
        const int sale_point = Id_Of(set.Sale_Points, row[0]);
        if (sale_point == 0)
            return fail(Where(*schools, i), QStringLiteral("unknown sale point"));
        set.Schools << QVariantList{sale_point, row[1], row[2], row[3]};
    }
    return set;
}

// The unit price the menu uses: the one supplier price row of the product with its
// markup and unit coefficient, raised by the sale point's rule (global markup 0).
double Unit_Price(const Demo_Set& set, int code, int sale_point)
{
    // Counts the supplier rows of the product and keeps the last one, which is used only when it
    // is the sole one.
    const Price_Row* row = nullptr;
    int rows = 0;
    for (const Price_Row& price : set.Prices) {
        if (price.Code == code && price.Supplier > 0) {
            row = &price;
            ++rows;
        }
    }
    // With no supplier price, or with several and no way to choose among them, the price is 0 and
    // so is the cost of the menu line.
    if (rows != 1)
        return 0;
    // Price 50 with markup 20 gives 120 * 50 / 100 = 60. A sale point's rule of 10 raises that to
    // 110 * 60 / 100 = 66, and a unit coefficient of 0.001 makes it 0.066. The two markups are
    // multiplied, not added.
    double p = (100 + row->Nac) * row->Price / 100;
    // Unit is an ID counted from 1, hence the - 1; an ID outside the list counts with a
    // coefficient of 1.
    const double k = row->Unit >= 1 && row->Unit <= set.Units.size() ? set.Units[row->Unit - 1].second : 1.0;
    int rules = 0;
    double rule = 0;
    for (const Markup_Row& markup : set.Markups) {
        if (markup.Code == code && markup.Sale_Point == sale_point) {
            rule = markup.Nac;
            ++rules;
        }
    }
    if (rules == 1)
        p = (100 + rule) * p / 100;
    return k * p;
}

// Fills the three base files in turn, each through its own writer and its own commit. A failure in
// a later file doesn't undo an earlier commit, which is why Make_Demo deletes all three when this
// returns false. The set must come from Load_Demo.
bool Write_Demo(const Demo_Set& set, const QString& data_folder, QString& error)
{
    const QDir dir(data_folder);

    clsBase_Writer calc;
    if (!calc.Open(dir.filePath(Calc_Base_File_Name()))) {
        error = calc.Error();
        return false;
    }
    bool ok = true;
    // Once an insert has failed, the calls after it do nothing, so the loops can run on without
    // tests and ok is looked at once before each commit. The function returns before the next
    // writer is opened, so the error reported comes from the writer that failed.
    auto insert = [&ok](clsBase_Writer& writer, const QString& table, const QStringList& columns,
                        const QVariantList& values) {
        if (ok && writer.Insert(table, columns, values) < 0)
            ok = false;
    };
    // Units, suppliers and sale points go in without an ID, in list order. The prices, markups and
    // menu rows below carry IDs worked out from those positions, so sorting or skipping rows here
    // would make them point to the wrong names.
    for (const auto& unit : set.Units)
        insert(calc, EDI_Table_Name(), {"Pref", "Koef"}, {unit.first, unit.second});
    for (const auto& supplier : set.Suppliers)
        insert(calc, Client_Table_Name(), {"l1", "l2"}, {supplier.first, supplier.second});
    for (const QString& sale_point : set.Sale_Points)
        insert(calc, Real_Table_Name(), {"l1"}, {sale_point});
    for (const Price_Row& price : set.Prices)
        insert(calc, Price_Table_Name(), {"KodProd", "ID_Sel", "Kol", "Price", "Nac", "Date", "EdI"},
               {price.Code, price.Supplier, price.Kol, price.Price, price.Nac, price.Date, price.Unit});
    for (const Markup_Row& markup : set.Markups)
        insert(calc, Price_Table_Name(), {"KodProd", "ID_Real", "Nac", "Date"},
               {markup.Code, markup.Sale_Point, markup.Nac, markup.Date});

    for (const Menu_Dish& item : set.Menu) {
        // Load_Demo has found this table and name among the dishes and refused duplicates, so
        // exactly one candidate matches and the pointer is set when the loop ends.
        const Dish* dish = nullptr;
        for (const Dish& candidate : set.Dishes) {
            if (candidate.Table == item.Table && candidate.Name == item.Dish_Name)
                dish = &candidate;
        }
        // Menu masses are scaled by the output served over that of the recipe: a recipe of
        // "150/50" sums to 200, so at an output of 100 a gross mass of 120 becomes 120 * 100 / 200
        // = 60.
        const double recipe_output = *Sum_Parts(dish->Output);
        const double output = item.Output.value_or(recipe_output);
        const int month = QDate::fromString(item.Date, QStringLiteral("dd.MM.yyyy")).month();
        for (const Recipe_Line& line : dish->Lines) {
            const Product& product = set.Products[line.Code];
            const double gross = *To_Number(line.Gross) * output / recipe_output;
            const double net = *To_Number(line.Net) * output / recipe_output;
            // As when the dish is added on the menu's date: a seasonal product's gross mass
            // follows the month's retention, and the line costs the gross mass it shows.
            double brutto = gross;
            // The month is 1 to 12 because the date was validated on loading. A net mass of 60
            // with a figure of 75 gives a gross mass of 60 / 0.75 = 80. A figure of 0 would divide
            // by zero, so the recipe's gross mass is then kept, as it is for a product that is not
            // seasonal.
            const auto retention = product.Losses[month - 1];
            if (product.Seasonal && retention && *retention != 0)
                brutto = net / (*retention / 100);
            const double cost = Unit_Price(set, line.Code, item.Sale_Point) * brutto;
            // One row for each product, with the dish's details repeated in all of them. The
            // values stand in the order of the columns above them; the dish's markup goes into
            // "Kol".
            insert(calc, Menu_Table_Name(),
                   {"Date", "ID_Real", "NameMenu", "BaseName", "NameBl", "Code_Dish", "Out", "Kol", "KodProd",
                    "Price", "Brutto", "Netto", "SN", "FN"},
                   {item.Date, item.Sale_Point, item.Menu_Name, item.Base_Name, dish->Name, dish->Code, output,
                    item.Markup, line.Code, cost, brutto, net, product.Short_Name, product.Full_Name});
        }
    }
    for (const QVariantList& school : set.Schools)
        insert(calc, Sale_Point_School_Table_Name(), {"ID_Real", "School", "Department", "Age_Group"}, school);
    // The test of ok comes first, so nothing is committed after a failed insert.
    if (!ok || !calc.Commit()) {
        error = calc.Error();
        return false;
    }

    clsBase_Writer prod;
    if (!prod.Open(dir.filePath(Prod_Base_File_Name()))) {
        error = prod.Error();
        return false;
    }
    // The column names come from the table's definition, while the values below are put together
    // by position: code, two names, seasonal flag and output, then twelve lists and twelve losses,
    // 29 in all. A change to that definition has to be followed here.
    const QStringList product_columns = Required_Tables(Base_File::Prod).first().Columns;
    for (const Product& product : set.Products) {
        QVariantList values = {product.Code, product.Short_Name, product.Full_Name, product.Seasonal ? 1 : 0,
                               product.Out};
        for (const QString& name : product.Lists)
            values << (name.isEmpty() ? QVariant() : QVariant(name));
        for (const auto& loss : product.Losses)
            values << (loss ? QVariant(*loss) : QVariant());
        insert(prod, Prod_Table_Name(), product_columns, values);
    }
    for (const QVariantList& values : set.Nutrients)
        insert(prod, Prod_Nutrients_Table_Name(), {"KodProd", "Protein", "Fat", "Carb", "Kcal"}, values);
    if (!ok || !prod.Commit()) {
        error = prod.Error();
        return false;
    }

    clsBase_Writer bl;
    if (!bl.Open(dir.filePath(Bl_List_File_Name()))) {
        error = bl.Error();
        return false;
    }
    for (const auto& base : set.Bases) {
        insert(bl, Bl_Bases_Table_Name(), {"BD_Name", "BD_Table"}, {base.first, base.second});
        // The base's dish table must exist before the loop over the dishes inserts into it.
        if (ok && !bl.Create_Dish_Table(base.second))
            ok = false;
    }
    for (const Dish& dish : set.Dishes) {
        // A dish is stored as one "bld" row followed by a "prod" row for each of its products, all
        // in the same table. The product rows carry the dish's name in l1, which ties them to it.
        insert(bl, dish.Table, {"l1", "l2", "l3", "l13", "l15"},
               {dish.Name, dish.Output, dish.Code.isEmpty() ? QVariant() : QVariant(dish.Code), "0", "bld"});
        for (const Recipe_Line& line : dish.Lines) {
            const Product& product = set.Products[line.Code];
            insert(bl, dish.Table, {"l1", "l14", "l15", "l17", "l18", "l20", "l21"},
                   {dish.Name, QString::number(line.Code), "prod", line.Gross, line.Net, product.Short_Name,
                    product.Full_Name});
        }
    }
    for (const QVariantList& values : set.Dish_Fields)
        insert(bl, Dish_Nutrition_Table_Name(), {"BD_Table", "NameBl", "Section", "Loss_P", "Loss_F", "Loss_C"}, values);
    if (!ok || !bl.Commit()) {
        error = bl.Error();
        return false;
    }
    return true;
}

// The one list of files that Make_Demo both looks for beforehand and removes after a failure, so
// the two steps can't disagree.
QStringList Base_File_Paths(const QString& data_folder)
{
    const QDir dir(data_folder);
    return {dir.filePath(Calc_Base_File_Name()), dir.filePath(Prod_Base_File_Name()),
            dir.filePath(Bl_List_File_Name())};
}

// Makes the demo bases in the data subfolder of bases_folder and returns the exit code of the
// program. With all three files present it is a success without any change, so it can be run
// again; with one or two present it refuses.
int Make_Demo(const QString& bases_folder, const QString& source_folder)
{
    const QString data_folder = QDir(bases_folder).filePath(Data_Subdir);
    const QStringList paths = Base_File_Paths(data_folder);
    int present = 0;
    for (const QString& path : paths)
        present += QFileInfo::exists(path) ? 1 : 0;
    if (present == paths.size()) {
        Out() << "Demo bases already present in " << QDir::toNativeSeparators(data_folder) << "; left untouched.\n";
        return 0;
    }
    if (present > 0) {
        Err() << "An incomplete set of bases is in " << QDir::toNativeSeparators(data_folder)
              << "; nothing was changed. Move the files away to have the demo set made afresh.\n";
        return 1;
    }

    // The sources are read and checked in full before the folder is created, so a mistake in them
    // leaves the disk as it was.
    QString error;
    const auto set = Load_Demo(source_folder, error);
    if (!set) {
        Err() << "Demo sources: " << error << '\n';
        return 1;
    }
    if (!QDir().mkpath(data_folder)) {
        Err() << "Cannot create the folder " << QDir::toNativeSeparators(data_folder) << '\n';
        return 1;
    }
    if (!Create_Base_Files(data_folder, &error)) {
        Err() << error << '\n';
        return 1;
    }
    if (!Write_Demo(*set, data_folder, error)) {
        // The files were all absent at the start, so only what this run made is deleted. Left in
        // place, three half-filled files would pass for a finished demo set on the next run.
        for (const QString& path : paths)
            QFile::remove(path);
        Err() << "Filling the demo bases failed: " << error << '\n';
        return 1;
    }
    Out() << "Demo bases created in " << QDir::toNativeSeparators(data_folder) << ": " << set->Products.size()
          << " products, " << set->Prices.size() << " prices, " << set->Markups.size() << " markup rules, "
          << set->Bases.size() << " recipe bases with " << set->Dishes.size() << " dishes, a saved menu of "
          << set->Menu.size() << " dishes.\n";
    return 0;
}

// Unlike Make_Demo, takes the data folder itself and adds no subfolder to it.
int Make_Large(const QString& data_folder, const Large_Set_Size& size)
{
    if (!QDir().mkpath(data_folder)) {
        Err() << "Cannot create the folder " << QDir::toNativeSeparators(data_folder) << '\n';
        return 1;
    }
    if (!Make_Large_Set(data_folder, size))
        return 1;
    Out() << "Large set created in " << QDir::toNativeSeparators(data_folder) << ": " << size.Products
          << " products, " << size.Bases << " bases of " << size.Dishes_Per_Base << " dishes.\n";
    return 0;
}

// Moves an installation's three bases from its data folder to a server and, once every table
// there has been checked against its file, makes the user's settings name the server. The
// files are only read.
int To_Server(const QString& connection, const QString& data_folder)
{
    try {
        const Engine::Server_Settings server = Engine::Parse_Connection_String(connection);
        qlonglong rows = 0;
        const QList<Engine::Table_Copy> copied = Engine::Copy_Bases_To_Server(data_folder, server);
        for (const Engine::Table_Copy& table : copied)
            rows += table.Rows;
        // Saved only after the copy has returned: a clsError thrown by it jumps past this line,
        // and the settings go on naming what they named before.
        Save_Server_Choice(server);
        Out() << "Copied " << copied.size() << " tables (" << rows << " rows) to " << Engine::Server_Name(server)
              << "; the settings now name the server.\n";
        return 0;
    } catch (const clsError& e) {
        Err() << e.Description() << "\n";
        return 1;
    }
}

// Returns 2, which sets a wrong command line apart from the 1 of a task that failed.
int Usage()
{
    Err() << "Usage:\n"
             "  kolmirt_make_bases --demo <bases folder> --source <demo text folder>\n"
             "  kolmirt_make_bases --large <data folder> [--products N] [--price-rows R] [--bases B] [--dishes D]\n"
             "                     [--menu-rows M]\n"
             "  kolmirt_make_bases --to-server <libpq connection string> --from <data folder>\n";
    return 2;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // The names of a fresh installation; the user's settings are neither read nor written, but
    // for --to-server, which makes them name the server at the end.
    Set_Default_Base_Names();
    // Make_Demo appends this to the bases folder, so "--demo /x" puts the files in /x/DB. Like the
    // default base names, it must be set before a task starts, because the file paths are built
    // from them.
    Data_Subdir = QStringLiteral("DB");

    const QStringList args = app.arguments().mid(1);
    QString demo, source, large, to_server, from;
    Large_Set_Size size;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // Every option takes a value, so one at the end without its value is a wrong call. The
        // arguments are read in pairs, and a value is never taken for an option even if it begins
        // with "--".
        if (i + 1 >= args.size())
            return Usage();
        const QString value = args[++i];
        // Stores the value in target if it is a whole number of 0 or more; otherwise target keeps
        // its default and the caller shows the usage.
        auto number = [&value](int& target) {
            bool ok = false;
            const int n = value.toInt(&ok);
            if (ok && n >= 0)
                target = n;
            return ok && n >= 0;
        };
        if (arg == u"--demo")
            demo = value;
        else if (arg == u"--source")
            source = value;
        else if (arg == u"--large")
            large = value;
        else if (arg == u"--to-server")
            to_server = value;
        else if (arg == u"--from")
            from = value;
        else if (arg == u"--products") {
            if (!number(size.Products))
                return Usage();
        } else if (arg == u"--price-rows") {
            if (!number(size.Price_Rows))
                return Usage();
        } else if (arg == u"--menu-rows") {
            if (!number(size.Menu_Rows))
                return Usage();
        } else if (arg == u"--bases") {
            if (!number(size.Bases))
                return Usage();
        } else if (arg == u"--dishes") {
            if (!number(size.Dishes_Per_Base))
                return Usage();
        } else
            return Usage();
    }
    // Exactly one task may be asked for, and a mixture of their options falls through to the usage
    // text. An option given an empty value counts as not given. The size options don't take part
    // in the choice and have an effect only with --large.
    if (!to_server.isEmpty() && !from.isEmpty() && demo.isEmpty() && source.isEmpty() && large.isEmpty())
        return To_Server(to_server, from);
    if (!demo.isEmpty() && !source.isEmpty() && large.isEmpty())
        return Make_Demo(demo, source);
    if (!large.isEmpty() && demo.isEmpty() && source.isEmpty())
        return Make_Large(large, size);
    return Usage();
}
