// Cards as the writers kitchens' files come from store them (openpyxl, XlsxWriter with and
// without inline strings, the office's .xlsx, a strict .xlsx, .ods, .xls of BIFF8 by the office
// and of BIFF5 by Gnumeric),
// each read, planned against a small product base with prices in kilograms and pieces, and
// the products the base lacks settled and stored.

#include "recipe_test_bases.h"
#include "sheets/book_writers.h"

#include "data/read_rows.h"
#include "recipes/recipe_store.h"
#include "product_base/import_products.h"
#include "recipes/import_store.h"
#include "recipes/recipe_edit_store.h"
#include "recipes/recipe_import.h"
#include "recipes/sheets/office_read.h"
#include "recipes/sheets/sheet_file.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QString Base_Table = QStringLiteral("bl01");

QJsonArray Row(const QJsonArray& cells) { return cells; }
QJsonObject Formula(const QString& formula) { return {{QStringLiteral("f"), formula}}; }
QJsonObject Formula(const QString& formula, double value)
{
    return {{QStringLiteral("f"), formula}, {QStringLiteral("v"), value}};
}

const QJsonArray Header = {"Блюдо", "Выход", "Код продукта", "Продукт", "Брутто", "Нетто"};
const QJsonValue E;  // an empty cell

QJsonArray Plain_Rows()
{
    return {Header,
            Row({"Борщ", "250/10", 20, "Картофель продовольственный", 100, 75}),
            Row({E, E, E, "Говядина", 60.5, 50}),
            Row({"Чай", 200, 26, E, 1, 1})};
}

// The cases, each a workbook.
QList<Book_Sheet> Case_Sheets(const QString& name)
{
    if (name == u"plain")
        return {{QStringLiteral("Карты"), Plain_Rows(), {}}};
    if (name == u"sheets")
        return {{QStringLiteral("Титул"), {Row({"Технологические карты"}), Row({"Столовая №1"})}, {}},
                {QStringLiteral("Карты"), Plain_Rows(), {}}};
    if (name == u"merged")
        return {{QStringLiteral("Карты"), Plain_Rows(), {QStringLiteral("A2:A3"), QStringLiteral("B2:B3")}}};
    if (name == u"formulas")
        return {{QStringLiteral("Карты"),
                 {Header, Row({"Борщ", "250/10", 20, "Картофель продовольственный", 100, Formula("=E2*0.75", 75)}),
                  Row({"Чай", 200, 26, E, 1, Formula("=E3*1")})},
                 {}}};
    if (name == u"missing")
        return {{QStringLiteral("Карты"),
                 {Header, Row({"Компот", 200, 777, "Сухофрукты", 20, 20}), Row({E, E, 26, E, 5, 5}),
                  Row({"Морс", 200, E, "Сухофрукты", 30, 30})},
                 {}}};
    if (name == u"units") {
        QJsonArray header = Header;
        header.append("Ед.");
        return {{QStringLiteral("Карты"),
                 {header, Row({"Салат", 150, 20, E, 0.12, 0.1, "кг"}), Row({E, E, 28, E, 2, 2, "шт"}),
                  Row({"Омлет", 150, 28, E, 40, 40, "г"}), Row({E, E, 22, E, 0.05, 0.05, "кг"})},
                 {}}};
    }
    return {};
}

const QStringList Cases = {"plain", "sheets", "merged", "formulas", "missing", "units"};
const QStringList Writers = {"openpyxl", "xlsxwriter", "xlsxwriter-inline", "office xlsx", "strict xlsx",
                             "ods", "xls", "xls95"};

const QStringList Plain_Result = {"лист Карты", "Борщ|250/10|2:20:100:75:г 3:22:60,5:50:—|", "Чай|200|4:26:1:1:—|"};

// What each case gives, worked out by hand: the sheet chosen; each dish with its lines (row,
// code, gross, net, unit of the masses in the base, "?" for a unit to confirm) and what stops
// it; each product the base lacks with its dishes and rows.
QStringList Expected(const QString& writer, const QString& name)
{
    if (name == u"plain" || name == u"merged")
        return Plain_Result;
    if (name == u"sheets")
        return Plain_Result;
    if (name == u"formulas") {
        // XlsxWriter stores the result given and 0 for the other, and the office's own files keep
        // what they find; the office works out the formulas openpyxl stores no results of, and
        // an .xls's, which FreeXL passes over, as it reads the file again.
        if (writer == u"openpyxl" || writer == u"xls" || writer == u"xls95")
            return {"лист Карты", "Борщ|250/10|2:20:100:75:г|", "Чай|200|3:26:1:1:—|"};
        return {"лист Карты", "Борщ|250/10|2:20:100:75:г|",
                "Чай|200|3:26:1:0:—|Блюдо «Чай», строка 3 (Чай чёрный): масса нетто «0» должна быть положительным "
                "числом."};
    }
    if (name == u"missing")
        return {"лист Карты", "Компот|200|2::20:20:— 3:26:5:5:—|ждёт 1", "Морс|200|4::30:30:—|ждёт 1",
                "нет в базе «Сухофрукты» (код 777): Компот 2, Морс 4"};
    if (name == u"units")
        return {"лист Карты", "Салат|150|2:20:120:100:г 3:28:2:2:шт|", "Омлет|150|4:28:40:40:шт? 5:22:50:50:—|единицы 4"};
    return {};
}

QStringList Result(const QList<Sheet_Table>& book, const Import_Plan& plan, int sheet)
{
    QStringList out{QStringLiteral("лист ") + book[sheet].Sheet_Name};
    for (const Import_Dish& d : plan.Dishes) {
        QStringList lines;
        for (int i = 0; i < d.Lines.size(); ++i) {
            const Dish_Line& l = d.Recipe.Lines[i];
            const Import_Line& info = d.Lines[i];
            lines << QStringList{QString::number(info.Row), l.Code, l.Gross, l.Net,
                                 (info.Unit.isEmpty() ? QStringLiteral("—") : info.Unit)
                                     + (info.Unit_Doubt ? QStringLiteral("?") : QString())}
                         .join(u':');
        }
        QString note = d.Problem;
        if (note.isEmpty() && d.Open_Lines > 0)
            note = QStringLiteral("ждёт %1").arg(d.Open_Lines);
        QStringList doubts;
        for (const int row : d.Unit_Doubts)
            doubts << QString::number(row);
        if (note.isEmpty() && !doubts.isEmpty())
            note = QStringLiteral("единицы ") + doubts.join(u',');
        out << QStringList{d.Recipe.Name, d.Recipe.Out, lines.join(u' '), note}.join(u'|');
    }
    for (const Missing_Product& m : plan.Missing) {
        QStringList where;
        for (const auto& [dish, line] : m.Lines)
            where << plan.Dishes[dish].Recipe.Name + u' ' + QString::number(plan.Dishes[dish].Lines[line].Row);
        out << QStringLiteral("нет в базе ") + m.Caption() + QStringLiteral(": ") + where.join(QStringLiteral(", "));
    }
    return out;
}

}

class tstImport_Files : public QObject
{
    Q_OBJECT

    QTemporaryDir m_Files;
    QString m_Error;
    std::unique_ptr<clsTemp_Settings> m_Settings;
    std::unique_ptr<clsRecipe_Test_Bases> m_Bases;
    std::unique_ptr<clsTest_Messages> m_Messages;

    QString Path(const QString& writer, const QString& name) const
    {
        static const QHash<QString, QString> folders = {
            {"openpyxl", "openpyxl/%1.xlsx"}, {"xlsxwriter", "xlsxwriter/%1.xlsx"},
            {"xlsxwriter-inline", "inline/%1.xlsx"}, {"office xlsx", "office/%1.xlsx"},
            {"strict xlsx", "strict/%1.xlsx"}, {"ods", "office/%1.ods"}, {"xls", "office/%1.xls"},
            {"xls95", "biff5/%1.xls"}};
        return m_Files.filePath(folders.value(writer).arg(name));
    }

    Import_Plan Plan_Of(const QString& path, QList<Sheet_Table>* book = nullptr, int* sheet = nullptr)
    {
        QList<Sheet_Table> read = Read_Sheet_Book(path);
        const int chosen = Guess_Sheet(read);
        // As the import window does: formula cells the reader passed over are read by the office.
        if (Read_Again_By_Office(path, read[chosen], Guess_Layout(read[chosen])))
            read = Read_Sheet_Book_By_Office(path);
        if (book)
            *book = read;
        if (sheet)
            *sheet = chosen;
        const Sheet_Table& table = read[chosen];
        return Plan_Import(table, Guess_Layout(table), Load_Products(), Dish_Names(Base_Table), Load_Import_Memory());
    }

    void Product(qint64 code, const QString& short_name, const QString& full_name)
    {
        m_Bases->Row(Prod_Base_File, Prod_Table, {"Код", "Имя", "Имя2", "l72", "Out"}, {code, short_name, full_name, 0, 100.0});
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_Files.isValid());
        QStringList made;
        for (const QString& writer : {QStringLiteral("openpyxl"), QStringLiteral("xlsxwriter"), QStringLiteral("xlsxwriter-inline")}) {
            for (const QString& name : Cases) {
                const QString path = Path(writer, name);
                QDir().mkpath(QFileInfo(path).absolutePath());
                QVERIFY2(Write_Book(path, writer, Case_Sheets(name), &m_Error), qPrintable(m_Error));
                if (writer == u"xlsxwriter")
                    made << path;
            }
        }
        // The office's own files, converted from XlsxWriter's.
        const QString profile = m_Files.filePath(QStringLiteral("office_profile"));
        for (const auto& [filter, folder] : {std::pair{"xlsx", "office"}, std::pair{"ods", "office"},
                                             std::pair{"xls", "office"}})
            QVERIFY2(Office_Convert_All(made, QString::fromLatin1(filter), m_Files.filePath(QString::fromLatin1(folder)), profile),
                     filter);
        for (const QString& name : Cases) {
            QDir().mkpath(QFileInfo(Path("xls95", name)).absolutePath());
            QVERIFY2(Write_Biff5(Path("xlsxwriter", name), Path("xls95", name), &m_Error), qPrintable(m_Error));
            QDir().mkpath(QFileInfo(Path("strict xlsx", name)).absolutePath());
            QVERIFY2(Make_Strict(Path("office xlsx", name), Path("strict xlsx", name), &m_Error), qPrintable(m_Error));
        }
    }

    void init()
    {
        m_Settings = std::make_unique<clsTemp_Settings>();
        m_Messages = std::make_unique<clsTest_Messages>();
        m_Bases = std::make_unique<clsRecipe_Test_Bases>();
        Product(20, QStringLiteral("Картофель"), QStringLiteral("Картофель продовольственный"));
        Product(22, QStringLiteral("Мясо"), QStringLiteral("Говядина"));
        Product(26, QStringLiteral("Чай"), QStringLiteral("Чай чёрный"));
        Product(28, QStringLiteral("Яйцо"), QStringLiteral("Яйцо куриное"));
        // Potatoes are priced per kilogram (masses in grams), eggs per piece.
        m_Bases->Row(Calc_Base_File, EDI_Table_Name(), {"ID", "Pref", "Koef"}, {1, QStringLiteral("кг"), 0.001});
        m_Bases->Row(Calc_Base_File, EDI_Table_Name(), {"ID", "Pref", "Koef"}, {2, QStringLiteral("шт"), 1.0});
        m_Bases->Price_Row(20, 1, 35.0, {}, 1);
        m_Bases->Price_Row(28, 1, 12.0, {}, 2);
        m_Bases->Base(QStringLiteral("Первые блюда"), Base_Table);
        QVERIFY2(m_Bases->Rows_Valid(), qPrintable(m_Bases->Rows_Error()));
        m_Bases->Connect();
    }

    void cleanup()
    {
        m_Bases.reset();
        m_Messages.reset();
        m_Settings.reset();
    }

    void Every_Writer_Every_Case_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("expected");
        for (const QString& writer : Writers)
            for (const QString& name : Cases)
                QTest::newRow(qPrintable(writer + u' ' + name)) << Path(writer, name) << Expected(writer, name);
    }
    void Every_Writer_Every_Case()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, expected);
        QList<Sheet_Table> book;
        int sheet = 0;
        const Import_Plan plan = Plan_Of(path, &book, &sheet);
        QCOMPARE(Result(book, plan, sheet), expected);
        if (path.contains(QLatin1String("sheets"))) {
            QCOMPARE(int(book.size()), 2);
            QCOMPARE(book[0].Sheet_Name, QStringLiteral("Титул"));
        }
    }

    // Settled once, a product the base lacks is added to every dish that names it, the new
    // product is in the product base without a price, and the next file matches it at once.
    void Missing_Product_Settled_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QStringList>("dishes");    // stored: name and the lines' codes
        QTest::addColumn<QStringList>("problems");  // of the dishes not stored
        QTest::newRow("product chosen") << int(Missing_Choice::Product) << QStringList{"Компот:26,26", "Морс:26"}
                                        << QStringList{};
        QTest::newRow("product created") << int(Missing_Choice::Create) << QStringList{"Компот:29,26", "Морс:29"}
                                         << QStringList{};
        QTest::newRow("without the line") << int(Missing_Choice::Skip) << QStringList{"Компот:26"}
                                          << QStringList{"Блюдо «Морс»: все строки исключены."};
    }
    void Missing_Product_Settled()
    {
        QFETCH(int, choice);
        QFETCH(QStringList, dishes);
        QFETCH(QStringList, problems);
        const QString path = Path("xlsxwriter", "missing");
        Import_Plan plan = Plan_Of(path);
        QCOMPARE(int(plan.Missing.size()), 1);
        QVERIFY(!plan.Dishes[0].Can_Add());
        Settle_Missing(plan, 0, Missing_Choice(choice), *Product_By_Code(26));
        QStringList refused;
        for (const Import_Dish& d : plan.Dishes)
            if (!d.Can_Add())
                refused << d.Problem;
        QCOMPARE(refused, problems);

        // As the window stores it: the products to create, the choices, then the dishes.
        const QList<int> create = Products_To_Create(plan);
        QStringList names;
        for (const int i : create)
            names << plan.Missing[i].Name;
        QList<std::pair<QString, qlonglong>> chosen;
        if (plan.Missing[0].Choice == Missing_Choice::Product)
            chosen.append({plan.Missing[0].Memory_Name(), plan.Missing[0].Product.Code});
        const QList<qlonglong> codes = Store_Import_Products(names, chosen);
        for (int k = 0; k < create.size(); ++k)
            Settle_Missing(plan, create[k], Missing_Choice::Product, Product_Row{codes[k], names[k], names[k]});
        Store_Dishes(Base_Table, Dishes_To_Add(plan), {});

        QStringList stored;
        for (const QString& dish : Dish_Names(Base_Table)) {
            QStringList line_codes;
            for (const auto& line : Read_Recipe_Products(Base_Table, dish))
                line_codes << line.l14.toString();
            stored << dish + u':' + line_codes.join(u',');
        }
        QCOMPARE(stored, dishes);
        if (choice == int(Missing_Choice::Create)) {
            const auto created = Product_By_Code(29);
            QVERIFY(created);
            QCOMPARE(created->Full_Name, QStringLiteral("Сухофрукты"));
            QCOMPARE(created->Short_Name, QStringLiteral("Сухофрукты"));
            QVERIFY(Read_Rows(1, QStringLiteral("SELECT 1 FROM %1 WHERE KodProd = 29").arg(Quote_Ident(Price_Table_Name())))
                        .isEmpty());
        }
        // The same file again: the product is found by the choice made, nothing is missing.
        const Import_Plan again = Plan_Of(path);
        if (choice == int(Missing_Choice::Skip)) {
            QCOMPARE(int(again.Missing.size()), 1);
        } else {
            QVERIFY(again.Missing.isEmpty());
            // The product made has the file's name: found by it.
            QCOMPARE(again.Count(choice == int(Missing_Choice::Create) ? Product_Match::By_Name : Product_Match::Remembered),
                     2);
            QCOMPARE(again.Dishes[0].Recipe.Lines[0].Code, choice == int(Missing_Choice::Create) ? QStringLiteral("29")
                                                                                                 : QStringLiteral("26"));
        }
    }

    // A name chosen again replaces what was remembered for it in any letter case.
    void Names_Remembered_Once()
    {
        Store_Import_Products({}, {{QStringLiteral("Сухофрукты"), 26}});
        Store_Import_Products({}, {{QStringLiteral("СУХОФРУКТЫ"), 22}});
        const QHash<QString, qlonglong> names = Load_Import_Names();
        QCOMPARE(names.size(), 1);
        QCOMPARE(names.value(QStringLiteral("сухофрукты")), 22);
        QCOMPARE(Read_Rows(2, QStringLiteral("SELECT Name FROM Import_Names")).size(), 1);
    }
};

QTEST_GUILESS_MAIN(tstImport_Files)
#include "test_import_files.moc"
