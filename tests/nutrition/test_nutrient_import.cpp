// A nutrients file as each writer of kitchens' files writes it (openpyxl, XlsxWriter, the
// office's .xls, a Windows-1251 .csv), planned against a real base row by row, settled three
// ways, imported, read back from the base, and planned again; the columns found from their
// headings and a layout refused.

#include "nutrition/nutrient_import_bases.h"
#include "recipes/sheets/book_writers.h"

#include "model/number_rules.h"
#include "nutrition/nutrient_import.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Builds the smallest table a layout can be found in: one row of headings and one row of numbers
// below it. The second row is needed because a layout whose first row lies past the last filled
// one is refused, and the caller expects First_Row to be 2.
Sheet_Table Table_Of(const QStringList& headings)
{
    Sheet_Table table;
    table.Rows.emplace_back();
    for (const QString& heading : headings)
        table.Rows.back().push_back({Sheet_Cell::Kind::Text, heading, 0});
    table.Rows.emplace_back();
    for (qsizetype i = 0; i < headings.size(); ++i)
        table.Rows.back().push_back({Sheet_Cell::Kind::Number, QString(), 1});
    table.Column_Count = int(headings.size());
    return table;
}

// A missing value becomes "~", so an empty cell can't pass for a zero; a present one is written
// with a decimal comma, as in "2,8".
QString Value(const std::optional<double>& value) { return value ? Number_Text(*value) : QStringLiteral("~"); }

}

// The file tests share one temporary folder, while the bases and the plan are made anew for each
// data row, so no import is seen by the next one.
class tstNutrient_Import : public QObject
{
    Q_OBJECT

    QTemporaryDir m_Files;

    // Writes Nutrient_Rows with the named writer and returns the path, or an empty string when the
    // writing or the conversion fails. A second call with the same writer uses the same path
    // again.
    QString Write_File(const QString& writer)
    {
        QJsonArray rows;
        for (const QJsonArray& row : Nutrient_Rows)
            rows.append(row);
        // The .csv is written straight from Nutrient_Rows, without the book writer and the JSON
        // rows.
        if (writer == u"csv") {
            const QString path = m_Files.filePath(QStringLiteral("nutrients.csv"));
            return Write_Windows_1251_Csv(path, Nutrient_Rows) ? path : QString();
        }
        const QString xlsx = m_Files.filePath(writer + QStringLiteral(".xlsx"));
        // An .xls is made in two steps: openpyxl writes xls.xlsx, then the office converts it.
        const QString python = writer == u"xls" ? QStringLiteral("openpyxl") : writer;
        QString error;
        if (!Write_Book(xlsx, python, {{QStringLiteral("Пищевая ценность"), rows, {}}}, &error)) {
            qWarning("%s", qPrintable(error));
            return {};
        }
        if (writer != u"xls")
            return xlsx;
        const QString folder = m_Files.filePath(QStringLiteral("xls"));
        if (!Office_Convert_All({xlsx}, QStringLiteral("xls"), folder, m_Files.filePath(QStringLiteral("profile"))))
            return {};
        // The converted file keeps the base name of its source, xls.xlsx, and so is xls.xls in the
        // folder xls.
        return folder + QStringLiteral("/xls.xls");
    }

private slots:
    // Runs once before the tests; if it fails, Qt Test runs none of them, so a missing folder
    // isn't reported as many import failures.
    void initTestCase() { QVERIFY(m_Files.isValid()); }

    // The columns found by their headings, whatever the words around them.
    void Columns_Found_By_Headings_data()
    {
        QTest::addColumn<QStringList>("headings");
        // Columns are counted from 1 and listed in the fixed order of the layout, not of the file;
        // 0 means not found. In the second case the code's heading stands sixth, so the list
        // begins with 6, and the energy's stands second, so it ends with 2.
        QTest::addColumn<QList<int>>("columns");  // Код, Продукт, Белки, Жиры, Углеводы, Ккал
        QTest::newRow("short headings") << QStringList{"Код", "Продукт", "Белки", "Жиры", "Углеводы", "Ккал"}
                                        << QList<int>{1, 2, 3, 4, 5, 6};
        QTest::newRow("long headings, another order")
            << QStringList{"Наименование", "Энергетическая ценность (ккал)", "Углеводы, г", "Жиры, г", "Белки, г",
                           "Код продукта"}
            << QList<int>{6, 1, 5, 4, 3, 2};
        // The heading "№" is not taken for the code, which leaves 0 in the first place. The layout
        // is still accepted: the product's name is enough to find it, and the energy may be
        // absent.
        QTest::newRow("names only, no energy") << QStringList{"№", "Название продукта", "БЕЛКИ", "жиры", "углеводы"}
                                               << QList<int>{0, 2, 3, 4, 5, 0};
    }
    void Columns_Found_By_Headings()
    {
        QFETCH(QStringList, headings);
        QFETCH(QList<int>, columns);
        const Sheet_Table table = Table_Of(headings);
        const Nutrient_Layout layout = Guess_Nutrient_Layout(table);
        // The whole array is compared, so a column found by mistake fails the test just as a
        // missed one does.
        QCOMPARE(QList<int>(layout.Column.begin(), layout.Column.end()), columns);
        QCOMPARE(layout.First_Row, 2);
        QCOMPARE(Nutrient_Layout_Error(layout, table), std::nullopt);
    }

    void Layout_Refused_data()
    {
        // Each case spoils one thing in the right layout, columns 1 to 6 from row 2. The file
        // fills columns A–F and ten rows, so column 8 is refused as H and row 12 as past the end.
        QTest::addColumn<QList<int>>("columns");
        QTest::addColumn<int>("first_row");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("no product") << QList<int>{0, 0, 3, 4, 5, 6} << 2
                                    << "Не выбран ни столбец «Код», ни столбец «Продукт».";
        QTest::newRow("no fats") << QList<int>{1, 2, 3, 0, 5, 6} << 2 << "Не выбран столбец «Жиры».";
        QTest::newRow("a column twice") << QList<int>{1, 2, 3, 3, 5, 6} << 2
                                        << "Столбец C выбран и для «Белки», и для «Жиры».";
        QTest::newRow("a column past the file") << QList<int>{1, 2, 3, 4, 5, 8} << 2
                                                << "В файле нет столбца H: заполнены столбцы A–F.";
        QTest::newRow("first row past the file") << QList<int>{1, 2, 3, 4, 5, 6} << 12
                                                 << "В файле нет строк с пищевой ценностью начиная со строки 12: "
                                                    "заполнено строк 10.";
    }
    void Layout_Refused()
    {
        QFETCH(QList<int>, columns);
        QFETCH(int, first_row);
        QFETCH(QString, refusal);
        const Sheet_Table table = Read_Sheet_File(Write_File(QStringLiteral("openpyxl")));
        Nutrient_Layout layout;
        // The copy doesn't check sizes: a case must list no more columns than the layout has,
        // which is six.
        std::copy(columns.begin(), columns.end(), layout.Column.begin());
        layout.First_Row = first_row;
        QCOMPARE(Nutrient_Layout_Error(layout, table), std::optional<QString>(refusal));
    }

    // Each row of the file as the plan makes it, worked out by hand against the base.
    void Rows_Planned_data()
    {
        // The line is an index from 0 in the plan, the row is the number in the file from 1. The
        // first planned line is row 3, so the row is the line plus 3.
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("match");
        QTest::addColumn<qlonglong>("product");
        QTest::addColumn<QString>("values");  // P F C Kcal
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("problem");
        QTest::newRow("by code, decimal comma, changed") << 0 << 3 << "по коду" << 101LL << "2,8 3,2 4,7 60" << "changed" << "";
        QTest::newRow("by full name, the same") << 1 << 4 << "по наименованию" << 102LL << "0 0 99,8 399" << "same" << "";
        QTest::newRow("by short name, empty kcal, new") << 2 << 5 << "по краткому наименованию" << 105LL
                                                        << "10,3 1,1 70,6 ~" << "new" << "";
        // A refused value is left empty, while the product found and the row's other values stay
        // in the line. The change is still "new", so only the problem keeps the row from being
        // imported.
        QTest::newRow("fats out of range") << 3 << 6 << "по наименованию" << 108LL << "0,5 ~ 0,8 748" << "new"
                                           << "Строка 6: «Жиры»: значение должно быть от 0 до 100.";
        QTest::newRow("no number") << 4 << 7 << "по наименованию" << 107LL << "~ 0 0 0" << "new"
                                   << "Строка 7: «Белки»: «н/д» не является числом (допускаются цифры, запятая или "
                                      "точка, пробелы между разрядами).";
        // A product that isn't found has the code 0 and no problem text: the row isn't wrong, it
        // waits for a choice.
        QTest::newRow("not in the base") << 5 << 8 << "не найден" << 0LL << "0,1 0,1 13,2 56" << "new" << "";
    }
    void Rows_Planned()
    {
        QFETCH(int, line);
        QFETCH(int, row);
        QFETCH(QString, match);
        QFETCH(qlonglong, product);
        QFETCH(QString, values);
        QFETCH(QString, change);
        QFETCH(QString, problem);
        // Declared before the bases, the settings are destroyed after them.
        clsTemp_Settings settings;
        clsNutrient_Bases bases;
        QVERIFY2(bases.Rows_Valid(), qPrintable(bases.Rows_Error()));
        bases.Connect();
        const Sheet_Table table = Read_Sheet_File(Write_File(QStringLiteral("openpyxl")));
        Nutrient_Base base;
        const Nutrient_Plan plan = Plan_Nutrients_File(table, Guess_Nutrient_Layout(table), base);
        QCOMPARE(plan.Lines.size(), 8);
        const Nutrient_Line& l = plan.Lines[line];
        QCOMPARE(l.Row, row);
        QCOMPARE(Nutrient_Match_Caption(l), match);
        QCOMPARE(l.Product, product);
        QCOMPARE(QStringList({Value(l.Values.P), Value(l.Values.F), Value(l.Values.C), Value(l.Values.Kcal)}).join(u' '),
                 values);
        // Indexed by the number of the enum value that Change() returns, so the words must stand
        // in the order of that enum.
        const char* changes[] = {"new", "changed", "same"};
        QCOMPARE(QString::fromLatin1(changes[int(l.Change())]), change);
        QCOMPARE(l.Problem, problem);
        // A row is imported only with no problem, a known product and values that differ from the
        // stored ones. Of these six rows that leaves rows 3 and 5.
        QCOMPARE(l.Will_Import(), problem.isEmpty() && product != 0 && change != u"same");
        // The flour's energy is worked out: 4 × 10,3 + 9 × 1,1 + 4 × 70,6.
        if (l.Row == 5)
            QCOMPARE(l.Values.Nutrients()->Energy(), 333.5);
    }

    void Import_From_Each_Writer_data()
    {
        // Every writer must lead to the same plan and the same base, so the checks below don't
        // depend on the writer.
        QTest::addColumn<QString>("writer");
        QTest::newRow("openpyxl") << "openpyxl";
        QTest::newRow("xlsxwriter") << "xlsxwriter";
        QTest::newRow("office xls") << "xls";
        QTest::newRow("windows-1251 csv") << "csv";
    }
    void Import_From_Each_Writer()
    {
        QFETCH(QString, writer);
        clsTemp_Settings settings;
        clsNutrient_Bases bases;
        QVERIFY2(bases.Rows_Valid(), qPrintable(bases.Rows_Error()));
        bases.Connect();
        const QString path = Write_File(writer);
        QVERIFY(!path.isEmpty());
        const QList<Sheet_Table> book = Read_Sheet_Book(path);
        // The table is a reference into the book, which has to live as long as the table is used.
        const Sheet_Table& table = book[Guess_Nutrient_Sheet(book)];
        const Nutrient_Layout layout = Guess_Nutrient_Layout(table);
        QCOMPARE(Nutrient_Layout_Error(layout, table), std::nullopt);
        Nutrient_Base base;
        Nutrient_Plan plan = Plan_Nutrients_File(table, layout, base);
        QCOMPARE(plan.Lines.size(), 8);
        // Each of the eight lines falls under one count: rows 3 and 5 are imported, row 4 is the
        // same, rows 6 and 7 are refused, rows 8 to 10 are open.
        const Nutrient_Plan::Counts before = plan.Count();
        QCOMPARE(before.Import, 2);
        QCOMPARE(before.Same, 1);
        QCOMPARE(before.Refused, 2);
        QCOMPARE(before.Open, 3);

        // The three ways out: a new product, a product of the base, not imported.
        Settle_Nutrient_Line(plan, base, 5, Nutrient_Choice::Create);
        // No row was matched to product 106 when the file was planned, so its stored nutrients are
        // loaded before it is chosen.
        Load_Stored_Nutrients(base, 106);
        Settle_Nutrient_Line(plan, base, 6, Nutrient_Choice::Product,
                             {106, QStringLiteral("Персики"), QStringLiteral("Персики консервированные")});
        Settle_Nutrient_Line(plan, base, 7, Nutrient_Choice::Skip);
        // A created product counts as new too: 105, 106 and the created one are the three new, 101
        // is the one changed, and together they make the four imported. The same, the two refused
        // and the skipped row complete the eight.
        const Nutrient_Plan::Counts settled = plan.Count();
        QCOMPARE(settled.Import, 4);
        QCOMPARE(settled.New, 3);
        QCOMPARE(settled.Changed, 1);
        QCOMPARE(settled.Create, 1);
        QCOMPARE(settled.Skipped, 1);
        QCOMPARE(settled.Open, 0);

        // Nothing is written before the store.
        QCOMPARE(bases.Stored_Nutrients(), (QStringList{"101 2.9 3.2 4.7 58", "102 0 0 99.8 399"}));
        // The codes returned are those of the products created, here one; values written to
        // existing products add none.
        const QList<qlonglong> codes = Store_Imported_Nutrients(Nutrient_Writes_Of(plan));
        QCOMPARE(codes, QList<qlonglong>{New_Product_Code});
        QCOMPARE(bases.Stored_Nutrients(), Nutrients_After);
        QCOMPARE(bases.Product_Name(New_Product_Code), QStringLiteral("Ананас консервированный"));
        // The file gives product 105 no energy, so what is read back must again come to the
        // worked-out figure.
        QCOMPARE(Read_Product_Nutrients(105).Nutrients()->Energy(), 333.5);

        // The same file again: the peaches by the choice made, the pineapple by its name, every
        // value the same; the skipped row waits for a choice again.
        Nutrient_Plan again = Plan_Nutrients_File(table, layout, base);
        QCOMPARE(Nutrient_Match_Caption(again.Lines[6]), QStringLiteral("по прошлому выбору"));
        QCOMPARE(again.Lines[6].Product, 106);
        QCOMPARE(again.Lines[5].Product, New_Product_Code);
        // The five are rows 3, 4, 5, 8 and 9; the two refused rows are refused again and row 10 is
        // open, which makes eight.
        const Nutrient_Plan::Counts second = again.Count();
        QCOMPARE(second.Import, 0);
        QCOMPARE(second.Same, 5);
        QCOMPARE(second.Open, 1);
    }

    // A product two rows name is refused on the later one, and freed when that row is skipped.
    void Product_Taken_Twice()
    {
        clsTemp_Settings settings;
        clsNutrient_Bases bases;
        QVERIFY2(bases.Rows_Valid(), qPrintable(bases.Rows_Error()));
        bases.Connect();
        const Sheet_Table table = Read_Sheet_File(Write_File(QStringLiteral("openpyxl")));
        Nutrient_Base base;
        Nutrient_Plan plan = Plan_Nutrients_File(table, Guess_Nutrient_Layout(table), base);
        Settle_Nutrient_Line(plan, base, 6, Nutrient_Choice::Product,
                             {101, QStringLiteral("Молоко"), QStringLiteral("Молоко пастеризованное 3,2%")});
        QCOMPARE(plan.Lines[6].Problem, QStringLiteral("Строка 9: продукт «Молоко пастеризованное 3,2%» уже указан в строке 3."));
        QVERIFY(plan.Lines[0].Will_Import());
        // Auto drops the choice made by hand. Row 9 has no match of its own, so it loses the
        // problem and is open again, as first planned.
        Settle_Nutrient_Line(plan, base, 6, Nutrient_Choice::Auto);
        QVERIFY(plan.Lines[6].Problem.isEmpty());
        QVERIFY(plan.Lines[6].Open());
    }
};

// The test needs no window system. Its class is declared in this source, so the .moc has to be
// included after it.
QTEST_GUILESS_MAIN(tstNutrient_Import)
#include "test_nutrient_import.moc"
