/*
 * Fills the three database files with made-up rows that depend only on the sizes asked for:
 * products first, then prices and stored menus, last the recipe bases. One generator with a fixed
 * seed runs through all the stages, so a draw added or dropped changes the random values that
 * follow it. The retention set for each product in the first stage stays in memory and gives the
 * recipes' net masses in the last. Each file has its own writer and commit; the first failure ends
 * the work, and all three files are then removed.
 */
#include "bench/large_set.h"

#include "data/tables.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QVariantList>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// A fixed-seed generator of our own, so that every platform makes the same set.
class clsRandom
{
public:
    explicit clsRandom(std::uint64_t seed) : m_State(seed) {}
    std::uint64_t Next()
    {
        // The state moves by a fixed step and only its copy z is mixed, so a value hangs on the
        // seed and the number of draws before it. The sum and products rely on unsigned
        // wrap-around.
        std::uint64_t z = (m_State += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // A whole number from low to high, both included.
    int Between(int low, int high) { return low + int(Next() % std::uint64_t(high - low + 1)); }

private:
    std::uint64_t m_State;
};

// Picked by code % 30, the length of the list: product 1 gets the second word, product 30 the
// first. Only the code written after the word makes names distinct.
const QStringList Product_Words = {
    "Картофель", "Морковь", "Свекла", "Капуста", "Лук", "Говядина", "Свинина", "Куры", "Минтай", "Треска",
    "Молоко", "Сметана", "Масло", "Творог", "Сыр", "Кефир", "Мука", "Крупа", "Рис", "Макароны",
    "Сахар", "Соль", "Яблоки", "Огурцы", "Помидоры", "Перец", "Горох", "Фасоль", "Изюм", "Чай"};
const QStringList Sale_Points = {"Столовая №1", "Буфет", "Школа №5"};
constexpr int Suppliers = 20;
constexpr int Seasonal_Every = 40;

void Say(const QString& text)
{
    std::fprintf(stderr, "Make_Large_Set: %s\n", text.toLocal8Bit().constData());
}

// Recipe masses are stored as text with one decimal and a comma: 75 becomes "75,0".
// QString::number writes a dot whatever the locale.
QString Mass_Text(double grams)
{
    return QString::number(grams, 'f', 1).replace(u'.', u',');
}

bool Fill(const QString& data_folder, const Large_Set_Size& size, QString& error)
{
    const QDir dir(data_folder);
    clsRandom random(20240902);

    // Retention per product, used for the recipes' net masses.
    std::vector<double> retention(size_t(size.Products) + 1, 100.0);

    {
        clsBase_Writer prod;
        if (!prod.Open(dir.filePath(Prod_Base_File_Name()))) {
            error = prod.Error();
            return false;
        }
        // Values go in by position: five leading ones, then twelve texts and twelve figures, null
        // where unset, so the list built below must keep to the order of these 29 columns.
        const QStringList columns = Required_Tables(Base_File::Prod).first().Columns;
        for (int code = 1; code <= size.Products; ++code) {
            const QString& word = Product_Words[code % Product_Words.size()];
            const bool seasonal = code % Seasonal_Every == 1;
            // Seasonal products (codes 1, 41, 81 and so on) take a fixed 75 and draw nothing; the
            // others draw a whole percentage from 60 to 100.
            const double out = seasonal ? 75 : 60 + random.Between(0, 40);
            retention[size_t(code)] = out;
            QVariantList values = {code, QStringLiteral("%1 %2").arg(word).arg(code),
                                   QStringLiteral("%1, артикул %2").arg(word).arg(code, 5, 10, QChar(u'0')),
                                   seasonal ? 1 : 0, out};
            for (int n = 1; n <= 12; ++n)
                values << (!seasonal && n == 1 ? QVariant(QStringLiteral("очистка")) : QVariant());
            // A seasonal product fills all twelve places: 65 in the first two, 60 in places 3 to
            // 8, 75 from 9 on, which is also its stored retention. Any other has one figure,
            // beside its one text in the first place.
            for (int n = 1; n <= 12; ++n) {
                if (seasonal)
                    values << (n >= 9 ? 75.0 : n <= 2 ? 65.0 : 60.0);
                else
                    values << (n == 1 ? QVariant(out) : QVariant());
            }
            if (prod.Insert(Prod_Table_Name(), columns, values) < 0) {
                error = prod.Error();
                return false;
            }
            // Nutrients for all but every tenth product, which the menus then name as missing;
            // figures of the code, leaving the random sequence of the other rows as it was.
            if (code % 10 != 0
                && prod.Insert(Prod_Nutrients_Table_Name(), {"KodProd", "Protein", "Fat", "Carb", "Kcal"},
                               {code, code % 30, code * 7 % 40, code * 13 % 80,
                                code % 3 == 0 ? QVariant() : QVariant(code % 800 + 10)})
                       < 0) {
                error = prod.Error();
                return false;
            }
        }
        if (!prod.Commit()) {
            error = prod.Error();
            return false;
        }
    }

    {
        clsBase_Writer calc;
        if (!calc.Open(dir.filePath(Calc_Base_File_Name()))) {
            error = calc.Error();
            return false;
        }
        // Once ok is false every later insert is skipped, and so is the commit, so the error read
        // at the end is that of the insert that failed.
        bool ok = calc.Insert(EDI_Table_Name(), {"Pref", "Koef"}, {"кг", 0.001}) > 0
               && calc.Insert(EDI_Table_Name(), {"Pref", "Koef"}, {"л", 0.001}) > 0
               && calc.Insert(EDI_Table_Name(), {"Pref", "Koef"}, {"шт", 1.0}) > 0;
        for (int s = 1; ok && s <= Suppliers; ++s)
            ok = calc.Insert(Client_Table_Name(), {"l1", "l2"}, {QStringLiteral("Поставщик №%1").arg(s), QString()}) > 0;
        for (const QString& name : Sale_Points) {
            if (ok)
                ok = calc.Insert(Real_Table_Name(), {"l1"}, {name}) > 0;
        }
        const QStringList price_columns = {"KodProd", "ID_Sel", "Kol", "Price", "Nac", "Date", "EdI"};
        const QStringList markup_columns = {"KodProd", "ID_Real", "Nac", "Date"};
        // Zero stands for all products; a larger count is cut to Products, so that no price names
        // a code the product file lacks.
        const int priced = size.Priced_Products > 0 ? std::min(size.Priced_Products, size.Products) : size.Products;
        for (int code = 1; ok && code <= priced; ++code) {
            // Each row has a window of 14 days, 1 to 14 January for row 0 and 15 to 28 for row 1,
            // so a product's dates rise without ties.
            for (int r = 0; ok && r < size.Price_Rows; ++r) {
                const double price = random.Between(1000, 99999) / 100.0;
                // One delivery a fortnight or so, the newest last.
                const QDate day = QDate(2024, 1, 1).addDays(r * 14 + random.Between(0, 13));
                // Code 25 gets supplier 6 in row 0 and 7 in row 1, with no repeat within 20 rows.
                // A braced list is evaluated left to right, which keeps the order of the draws
                // fixed.
                ok = calc.Insert(Price_Table_Name(), price_columns,
                                 {code, 1 + (code + r) % Suppliers, random.Between(1, 100), price,
                                  random.Between(0, 10), day.toString(QStringLiteral("dd.MM.yyyy")),
                                  code % 10 == 0 ? 2 : 1})
                     > 0;
            }
            for (int s = 1; ok && s <= Sale_Points.size(); ++s)
                ok = calc.Insert(Price_Table_Name(), markup_columns,
                                 {code, s, random.Between(-10, 50), QStringLiteral("01.09.2024")})
                     > 0;
        }
        const QStringList menu_columns = {"Date", "ID_Real", "NameMenu", "BaseName", "NameBl", "Code_Dish", "Out",
                                          "Kol", "KodProd", "Price", "Brutto", "Netto", "SN", "FN"};
        const QStringList variants = {"Основное меню", "Диетическое меню", "Банкетное меню"};
        constexpr int Dishes_Per_Variant = 100;
        constexpr int Lines_Per_Dish = 4;
        for (int row = 0; ok && row < size.Menu_Rows; ++row) {
            // The row number is split like digits, by 4 lines, 100 dishes and 3 variants: row 1500
            // is dish 75 of variant 0 on day 1, which is 02.01.2023.
            const int dish = row / Lines_Per_Dish % Dishes_Per_Variant;
            const int variant = row / (Lines_Per_Dish * Dishes_Per_Variant) % variants.size();
            const int day = row / (Lines_Per_Dish * Dishes_Per_Variant * int(variants.size()));
            // Multiplied in 64 bits, as an int would overflow from row 271,182 on. 7919 is prime,
            // so unless Products is a multiple of it, all codes come up before one repeats.
            const int code = 1 + int(qint64(row) * 7919 % size.Products);
            const QString& word = Product_Words[code % Product_Words.size()];
            const double gross = random.Between(10, 2000) / 10.0;
            // Base and dish names follow the pattern of the recipes below, so the menus name
            // existing dishes when there are at least five bases of 100 dishes. Net is a flat 80%
            // of gross here, whatever the product's retention.
            ok = calc.Insert(Menu_Table_Name(), menu_columns,
                             {QDate(2023, 1, 1).addDays(day).toString(QStringLiteral("dd.MM.yyyy")), 1 + day % 3,
                              variants[variant], QStringLiteral("Сборник рецептур №%1").arg(1 + dish % 5),
                              QStringLiteral("Блюдо %1-%2").arg(1 + dish % 5).arg(dish + 1, 4, 10, QChar(u'0')),
                              QString::number(dish + 1), 200, random.Between(0, 30), code,
                              random.Between(100, 5000) / 100.0, gross, gross * 0.8,
                              QStringLiteral("%1 %2").arg(word).arg(code),
                              QStringLiteral("%1, артикул %2").arg(word).arg(code, 5, 10, QChar(u'0'))})
                 > 0;
        }
        if (!ok || !calc.Commit()) {
            error = calc.Error();
            return false;
        }
    }

    clsBase_Writer bl;
    if (!bl.Open(dir.filePath(Bl_List_File_Name()))) {
        error = bl.Error();
        return false;
    }
    const QStringList dish_columns = {"l1", "l2", "l3", "l13", "l15"};
    const QStringList line_columns = {"l1", "l14", "l15", "l17", "l18", "l20", "l21"};
    // A given list also sets the number of bases: {100, 3000} makes two, whatever Bases says.
    const int bases = size.Dishes_Of_Bases.isEmpty() ? size.Bases : int(size.Dishes_Of_Bases.size());
    for (int b = 1; b <= bases; ++b) {
        const int dishes = size.Dishes_Of_Bases.isEmpty() ? size.Dishes_Per_Base : size.Dishes_Of_Bases[b - 1];
        const QString table = QStringLiteral("bl_large_%1").arg(b);
        if (bl.Insert(Bl_Bases_Table_Name(), {"BD_Name", "BD_Table"}, {QStringLiteral("Сборник рецептур №%1").arg(b), table}) < 0
            || !bl.Create_Dish_Table(table, size.Indexed)) {
            error = bl.Error();
            return false;
        }
        for (int d = 1; d <= dishes; ++d) {
            // Padding to four digits makes text order follow the numbers up to 9,999; "10000"
            // would sort before "9999".
            const QString name = QStringLiteral("Блюдо %1-%2").arg(b).arg(d, 4, 10, QChar(u'0'));
            const QString output = d % 3 == 0 ? QStringLiteral("150/50") : QString::number(random.Between(10, 30) * 10);
            if (bl.Insert(table, dish_columns, {name, output, QString::number(d), "0", "bld"}) < 0) {
                error = bl.Error();
                return false;
            }
            const int lines = random.Between(size.Min_Lines, size.Max_Lines);
            // Product lines share the table with the dishes: l1 repeats the dish's name and l15
            // holds "prod" in place of "bld". A product may come up twice in a dish.
            for (int l = 0; l < lines; ++l) {
                const int code = random.Between(1, size.Products);
                const double gross = random.Between(10, 2000) / 10.0;
                // A gross mass of 120 at a retention of 75 gives 90 net; a seasonal product uses
                // its 75 too, not its lower figures.
                const double net = gross * retention[size_t(code)] / 100;
                const QString& word = Product_Words[code % Product_Words.size()];
                if (bl.Insert(table, line_columns,
                              {name, QString::number(code), "prod", Mass_Text(gross), Mass_Text(net),
                               QStringLiteral("%1 %2").arg(word).arg(code),
                               QStringLiteral("%1, артикул %2").arg(word).arg(code, 5, 10, QChar(u'0'))})
                    < 0) {
                    error = bl.Error();
                    return false;
                }
            }
        }
    }
    if (!bl.Commit()) {
        error = bl.Error();
        return false;
    }
    return true;
}

}  // namespace

bool Make_Large_Set(const QString& data_folder, const Large_Set_Size& size)
{
    // Products is a divisor and the top of a random range, and Between needs low <= high, so bad
    // sizes are turned away before a file is touched.
    if (size.Products < 1 || size.Bases < 0 || size.Dishes_Per_Base < 0 || size.Menu_Rows < 0 || size.Min_Lines < 1
        || size.Max_Lines < size.Min_Lines) {
        Say(QStringLiteral("the sizes need at least one product and 1 <= Min_Lines <= Max_Lines"));
        return false;
    }
    QString error;
    if (!Create_Base_Files(data_folder, &error, Create_Options{.Indexed = size.Indexed})) {
        Say(error);
        return false;
    }
    if (!Fill(data_folder, size, error)) {
        const QDir dir(data_folder);
        // The writers ended with Fill, so the files are no longer held by them. Products are
        // committed before prices and recipes, so a later failure would otherwise leave part of a
        // set behind.
        for (const QString& name : {Calc_Base_File_Name(), Prod_Base_File_Name(), Bl_List_File_Name()})
            QFile::remove(dir.filePath(name));
        Say(error);
        return false;
    }
    return true;
}
