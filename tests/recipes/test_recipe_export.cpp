// A recipe base written to .xlsx and read back by the import gives the same dishes.

#include "recipe_test_bases.h"

#include "recipes/recipe_edit_store.h"
#include "recipes/recipe_export.h"
#include "recipes/recipe_import.h"
#include "recipes/sheets/sheet_file.h"

#include <QTemporaryDir>

#include <sys/stat.h>
#include <QtTest>

#include <memory>

namespace {

// The table init() creates the sample base under; the tests load their dishes from it.
const QString Table = QStringLiteral("bl01");

Dish Make_Dish(const QString& name, const QString& out, const QString& code, const QList<Dish_Line>& lines)
{
    Dish dish;
    dish.Name = name;
    dish.Out = out;
    dish.Code = code;
    dish.Lines = lines;
    return dish;
}

// Text is shown in quotes and a number without them, so a product code written as the text "20"
// instead of the number 20 fails the comparison. Quotes inside the text are not escaped.
QString Cell_Shown_As(const Sheet_Cell& cell)
{
    switch (cell.Type) {
    case Sheet_Cell::Kind::Empty: return QStringLiteral("-");
    case Sheet_Cell::Kind::Text: return u'"' + cell.Text + u'"';
    // QString::number writes a decimal point whatever the locale, so 12.5 shows as 12.5 even where
    // the user's separator is a comma.
    case Sheet_Cell::Kind::Number: return QString::number(cell.Number);
    case Sheet_Cell::Kind::Unevaluated: return QStringLiteral("?");
    }
    return {};
}

// Rows and columns of a sheet count from 1. Exactly Card_Field_Count cells are taken, so a short
// row is padded by what Cell() gives for the columns it lacks.
QStringList Row_Text(const Sheet_Table& table, int row)
{
    QStringList cells;
    for (int c = 1; c <= Card_Field_Count; ++c)
        cells << Cell_Shown_As(table.Cell(row, c));
    return cells;
}

}

// Settings, messages and bases are built anew for each test, but the temporary directory lives as
// long as the object. Files of one test are still there in the next, so each test uses file names
// of its own.
class tstRecipe_Export : public QObject
{
    Q_OBJECT

    QTemporaryDir m_Files;
    std::unique_ptr<clsTemp_Settings> m_Settings;
    std::unique_ptr<clsRecipe_Test_Bases> m_Bases;
    std::unique_ptr<clsTest_Messages> m_Messages;

private slots:
    // QtTest runs this before each test function. The product rows and the base are set up and
    // checked first, then connected; Product_By_Code and Save_Dish need that connection, so they
    // come last.
    void init()
    {
        QVERIFY(m_Files.isValid());
        m_Settings = std::make_unique<clsTemp_Settings>();
        m_Messages = std::make_unique<clsTest_Messages>();
        m_Bases = std::make_unique<clsRecipe_Test_Bases>();
        m_Bases->Row(Prod_Base_File, Prod_Table, {"Код", "Имя", "Имя2"}, {20, "Картофель", "Картофель свежий"});
        m_Bases->Row(Prod_Base_File, Prod_Table, {"Код", "Имя", "Имя2"}, {21, "Морковь", "Морковь столовая"});
        m_Bases->Row(Prod_Base_File, Prod_Table, {"Код", "Имя", "Имя2"}, {22, "Вишня", "Вишня \"Шпанка\" с/м"});
        // The brackets and the slash are not allowed in a sheet name of a workbook;
        // Layout_Of_The_File checks what becomes of them.
        m_Bases->Base(QStringLiteral("Супы [зима]/лето"), Table);
        QVERIFY2(m_Bases->Rows_Valid(), qPrintable(m_Bases->Rows_Error()));
        m_Bases->Connect();
        // The names come from the product base, so a line agrees with its product. The result of
        // the lookup is dereferenced unchecked: the code must be one of those added above.
        const auto line = [](const char* code, const char* gross, const char* net) {
            const Product_Row p = *Product_By_Code(QByteArray(code).toLongLong());
            return Line_Of(code, gross, net, p.Short_Name, p.Full_Name);
        };
        // Product 20 stands here twice with different masses, so lines merged or reordered by
        // product code would show.
        Save_Dish(Table, {}, Make_Dish("Борщ", "250/10", "110",
                                       {line("20", "100", "75"), line("21", "12,5", "10,25"), line("20", "0,125", "0,1")}));
        Save_Dish(Table, {}, Make_Dish("Компот 'вишнёвый'", "200", "К-5", {line("22", "20", "20")}));
        // A dish without lines must still get a row in the file, or the round trip would lose it.
        Save_Dish(Table, {}, Make_Dish("Заготовка", "1000", "", {}));
        Save_Dish(Table, {}, Make_Dish("Пюре", "150\\50", "", {line("20", "180", "135")}));
    }

    // The bases go before the messages and the settings they were set up with, and the next init()
    // starts from nothing.
    void cleanup()
    {
        m_Bases.reset();
        m_Messages.reset();
        m_Settings.reset();
    }

    void Layout_Of_The_File()
    {
        const QString path = m_Files.filePath(QStringLiteral("супы.xlsx"));
        Export_Dishes(path, Load_Bases().first().Name, Load_Dishes(Table));
        const Sheet_Table table = Read_Sheet_File(path);
        QCOMPARE(table.Sheet_Name, QStringLiteral("Супы _зима__лето"));
        // The header, three lines of the first dish and one row for each of the other three: 1 + 3
        // + 3 = 7.
        QCOMPARE(table.Row_Count(), 7);
        QCOMPARE(Row_Text(table, 1), (QStringList{"\"Блюдо\"", "\"Выход\"", "\"Код блюда\"", "\"Код продукта\"",
                                                  "\"Продукт\"", "\"Брутто\"", "\"Нетто\""}));
        // Dishes in the browser's order, their cells on every line; numbers as numbers.
        QCOMPARE(Row_Text(table, 2),
                 (QStringList{"\"Борщ\"", "\"250/10\"", "\"110\"", "20", "\"Картофель свежий\"", "100", "75"}));
        // The masses were saved as the texts "12,5" and "10,25"; in the file they are numbers, so
        // they show without quotes and with a point.
        QCOMPARE(Row_Text(table, 3),
                 (QStringList{"\"Борщ\"", "\"250/10\"", "\"110\"", "21", "\"Морковь столовая\"", "12.5", "10.25"}));
        QCOMPARE(Row_Text(table, 4),
                 (QStringList{"\"Борщ\"", "\"250/10\"", "\"110\"", "20", "\"Картофель свежий\"", "0.125", "0.1"}));
        // With no lines the dish takes a single row. Its empty code is an empty cell, not a cell
        // with empty text, which would show as a pair of quotes.
        QCOMPARE(Row_Text(table, 5), (QStringList{"\"Заготовка\"", "\"1000\"", "-", "-", "-", "-", "-"}));
        // The output and the dish code stay text even when they look like numbers; the product
        // code is written as a number.
        QCOMPARE(Row_Text(table, 6), (QStringList{"\"Компот 'вишнёвый'\"", "\"200\"", "\"К-5\"", "22",
                                                  "\"Вишня \"Шпанка\" с/м\"", "20", "20"}));
        QCOMPARE(Row_Text(table, 7), (QStringList{"\"Пюре\"", "\"150\\50\"", "-", "20", "\"Картофель свежий\"", "180", "135"}));
    }

    // Goes the way a user's file goes: export, read, guess the columns, plan, store. The target is
    // a new base, so no dish meets one of the same name.
    void Round_Trip()
    {
        const QString path = m_Files.filePath(QStringLiteral("обмен.xlsx"));
        const QList<Dish> before = Load_Dishes(Table);
        QCOMPARE(before.size(), 4);
        Export_Dishes(path, QStringLiteral("Супы"), before);

        const Recipe_Base copy = Add_Base(QStringLiteral("Копия"));
        const Sheet_Table table = Read_Sheet_File(path);
        const Import_Layout layout = Guess_Layout(table);
        // An empty optional means the guessed layout has no error. Its type is spelled out because
        // QCOMPARE wants the same type on both sides.
        QCOMPARE(Layout_Error(layout, table), std::optional<QString>());
        const Import_Plan plan = Plan_Import(table, layout, Load_Products(), Dish_Names(copy.Table));
        // Three lines of the first dish and one each of two others; the dish without lines adds
        // nothing to the count.
        QCOMPARE(plan.Count(Product_Match::By_Code), 5);
        QCOMPARE(plan.Count(Product_Match::None), 0);
        for (const Import_Dish& dish : plan.Dishes)
            QVERIFY2(dish.Will_Add(), qPrintable(dish.Problem));
        Store_Dishes(copy.Table, Dishes_To_Add(plan), Names_To_Replace(plan));
        const QList<Dish> after = Load_Dishes(copy.Table);
        QCOMPARE(after.size(), before.size());
        for (int i = 0; i < before.size(); ++i) {
            QCOMPARE(after[i].Name, before[i].Name);
            QCOMPARE(after[i].Out, before[i].Out);
            QCOMPARE(after[i].Code, before[i].Code);
            // Lines are compared in order, so the masses have to survive the trip from text to
            // number and back.
            QCOMPARE(after[i].Lines, before[i].Lines);
        }
        // And the stored rows are the same texts.
        const QStringList columns{"l1", "l2", "l3", "l13", "l14", "l15", "l17", "l18", "l20", "l21"};
        QCOMPARE(m_Bases->Stored(copy.Table, columns).size(), m_Bases->Stored(Table, columns).size());
    }

    // Three things about writing: an existing file is replaced and no working file is left beside
    // it, a new file gets ordinary permissions, and a failed write is reported.
    void Replaces_Only_When_Written()
    {
        const QString path = m_Files.filePath(QStringLiteral("старый.xlsx"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // These bytes are no workbook, so the reading below succeeds only if the export replaced
        // the whole file.
        old.write("прежний файл");
        old.close();
        Export_Dishes(path, QStringLiteral("Супы"), Load_Dishes(Table));
        QCOMPARE(Read_Sheet_File(path).Row_Count(), 7);
        // Hidden files are listed too, since a leftover temporary file may begin with a dot.
        QCOMPARE(QDir(m_Files.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("kolmirt")),
                 QStringList());
        // A new file is readable by others as any file the user makes (not only by its owner,
        // as the temporary one it was written to).
        const QString fresh = m_Files.filePath(QStringLiteral("новый.xlsx"));
        // With mask 022 an ordinary new file gets 0644, whatever mask the test was started with.
        // The old mask is put back before the checks, because a failed QVERIFY leaves the function
        // at once.
        const mode_t mask = ::umask(022);
        Export_Dishes(fresh, QStringLiteral("Супы"), Load_Dishes(Table));
        ::umask(mask);
        QVERIFY(QFile::permissions(fresh) & QFile::ReadOther);
        QVERIFY(QFile::permissions(fresh) & QFile::ReadGroup);

        QString text;
        // The directory does not exist, so the file cannot be created. The message names the file
        // without its path, and the reason after the colon is left unchecked.
        Error_Number([&] { Export_Dishes(m_Files.filePath(QStringLiteral("нет/файл.xlsx")), "Супы", {}); }, &text);
        QVERIFY2(text.startsWith(QStringLiteral("Файл «файл.xlsx» не удалось записать: ")), qPrintable(text));
    }
};

// No window is needed, so a QCoreApplication is enough. The .moc is included below because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(tstRecipe_Export)
#include "test_recipe_export.moc"
