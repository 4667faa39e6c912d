// Technological cards read from .xlsx, .ods and .csv files the test makes, planned against a
// small product base and stored in a real recipe-base file.

#include "recipe_test_bases.h"
#include "sheet_fixtures.h"

#include "menu/recipe_store.h"
#include "recipes/recipe_edit_store.h"
#include "recipes/recipe_import.h"
#include "recipes/sheets/sheet_file.h"

#include "model/number_rules.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The table of the base that init() fills with one dish and the plans are compared with.
const QString Base_Table = QStringLiteral("bl01");

// The cards: a title, a blank row, the header in an order of its own, then the dishes.
Fixture_Rows Cards()
{
    // An invalid QVariant stands for a blank cell. A blank dish name means that the row goes on
    // with the dish above it.
    const QVariant e;
    // The numbers at the right are sheet rows, and the expected messages quote them, so a row
    // inserted here shifts them all. A text beginning with "=" is a formula with its computed
    // value after the bar: F7 is 12.5, and 12.5 * 0.8 gives 10. Some masses are numbers and some
    // are text on purpose.
    return {
        {QStringLiteral("Технологические карты столовой")},
        {},
        {"№ рецептуры", "Наименование блюда", "Выход, г", "Код продукта", "Наименование продукта", "Брутто, г", "Нетто, г"},
        {e, e, e, 20.0, "Картофель продовольственный", 1.0, 1.0},                           // 4: no dish yet
        {"110", "Борщ", "250/10", 20.0, "Картофель продовольственный", 100.0, 75.0},       // 5
        {e, e, e, e, "Говядина", "60,5", "50"},                                             // 6
        {e, e, e, 21.0, e, 12.5, "=F7*0.8|10"},                                             // 7
        {"124", "Щи", 250.0, 999.0, "Соль", 5.0, 5.0},                                       // 8
        {e, e, e, e, "Лук", 10.0, 8.0},                                                     // 9
        {},                                                                                 // 10
        {e, "Пюре", 200.0, e, "Картофель продовольственный", 150.0, 160.0},                 // 11
        {e, "Каша", 200.0, 20.0, e, 100.0, 80.0},                                           // 12
        {e, "КАША", 300.0, 20.0, e, 50.0, 40.0},                                            // 13
        {e, "Компот", "200", 777.0, "Сухофрукты", 20.0, 20.0},                              // 14
        {e, "Салат", e, 20.0, e, 20.0, 20.0},                                               // 15
        {e, "Суп", "250", e, e, 10.0, 8.0},                                                 // 16
        {e, "Чай", "200", 26.0, e, 1.0, 1.0},                                               // 17
        {e, e, e, e, "Сахар", 15.0, 15.0},                                                  // 18
    };
}

// The same cards as the text of a .csv file: what the office would show of each cell.
QString Cards_Csv(char delimiter)
{
    QStringList lines;
    // Blank rows become empty lines instead of being dropped, which keeps the row numbers the same
    // as in the workbook.
    for (const QVariantList& row : Cards()) {
        QStringList cells;
        for (const QVariant& v : row) {
            // Numbers get a decimal comma, as an office with Russian settings shows them: 12.5
            // becomes 12,5.
            QString text = v.typeId() == QMetaType::Double ? QString::number(v.toDouble()).replace(u'.', u',')
                                                            : v.toString();
            // A .csv holds values and no formulas, so "=F7*0.8|10" leaves only the part after the
            // bar, 10.
            if (text.startsWith(u'='))
                text = text.section(u'|', 1);
            // A cell holding the delimiter or a quote is quoted and its inner quotes doubled. With
            // a comma as the delimiter this applies to each fractional mass: 12,5 goes out in
            // quotes, or it would split into two cells.
            if (text.contains(QLatin1Char(delimiter)) || text.contains(u'"'))
                text = u'"' + text.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
            cells << text;
        }
        lines << cells.join(QLatin1Char(delimiter));
    }
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// Short words for the ways a product was found, used in the expected plan below.
QString Match_Text(Product_Match match)
{
    switch (match) {
    case Product_Match::By_Code: return QStringLiteral("код");
    case Product_Match::By_Name: return QStringLiteral("имя");
    case Product_Match::Remembered: return QStringLiteral("помнит");
    case Product_Match::Chosen: return QStringLiteral("выбран");
    case Product_Match::None: return QStringLiteral("нет");
    }
    return {};
}

// The plan as text, dish by dish.
QStringList Plan_Text(const Import_Plan& plan)
{
    // Rows that belong to no dish come first, then one text for each dish.
    QStringList out = plan.Stray_Rows;
    for (const Import_Dish& d : plan.Dishes) {
        QStringList lines;
        // Recipe.Lines holds what would be stored and d.Lines how each line was read; the two run
        // in parallel, so one index serves both.
        for (int i = 0; i < d.Recipe.Lines.size(); ++i) {
            const Dish_Line& l = d.Recipe.Lines[i];
            // Shown as row:code/full name/gross/net/match. Passing the texts to a single arg()
            // call replaces the markers in one pass, so a percent sign in a name is not taken for
            // a marker.
            lines << QStringLiteral("%1:%2/%3/%4/%5/%6")
                         .arg(QString::number(d.Lines[i].Row), l.Code, l.Full_Name, l.Gross, l.Net,
                              Match_Text(d.Lines[i].Match));
        }
        // Rows where the net mass exceeds the gross one, listed apart from the problem because
        // they do not stop the dish.
        QStringList above;
        for (int row : d.Net_Above_Gross)
            above << QString::number(row);
        // While lines wait for a product to be chosen, their number is shown in place of the
        // problem, so a dish with both would show only the waiting.
        out << QStringLiteral("%1|%2|%3|от %4|%5|есть:%6|нетто>брутто:%7|%8")
                   .arg(d.Recipe.Name, d.Recipe.Out, d.Recipe.Code, QString::number(d.First_Row), lines.join(u' '),
                        d.Existing, above.join(u','),
                        d.Open_Lines > 0 ? QStringLiteral("ждёт выбора: %1").arg(d.Open_Lines) : d.Problem);
    }
    return out;
}

// One entry for each dish after the stray row; neighbouring literals without a comma join into one
// text. Row 8 has the unknown code 999 and is found by its short name as 25. Row 9 names «Лук»,
// which products 23 and 24 share, so neither is taken. Row 13 spells the dish in capitals and
// still joins row 12, where its output of 300 then contradicts 200.
const QStringList Expected_Plan = {
    "Строка 4: не указано блюдо.",
    "Борщ|250/10|110|от 5|5:20/Картофель продовольственный/100/75/код 6:22/Говядина/60,5/50/имя "
    "7:21/Морковь столовая/12,5/10/код|есть:борщ|нетто>брутто:|",
    "Щи|250|124|от 8|8:25/Соль поваренная/5/5/имя 9:/Лук/10/8/нет|есть:|нетто>брутто:|"
    "Блюдо «Щи», строка 9: наименование «Лук» есть у нескольких продуктов.",
    "Пюре|200||от 11|11:20/Картофель продовольственный/150/160/имя|есть:|нетто>брутто:11|",
    "Каша|200||от 12|12:20/Картофель продовольственный/100/80/код 13:20/Картофель продовольственный/50/40/код|есть:|"
    "нетто>брутто:|Блюдо «Каша», строка 13: выход «300» не совпадает с выходом «200» строки 12.",
    // The product the base lacks waits for the user's choice.
    "Компот|200||от 14|14:/Сухофрукты/20/20/нет|есть:|нетто>брутто:|ждёт выбора: 1",
    "Салат|||от 15|15:20/Картофель продовольственный/20/20/код|есть:|нетто>брутто:|Блюдо «Салат»: не указан выход.",
    "Суп|250||от 16|16://10/8/нет|есть:|нетто>брутто:|Блюдо «Суп», строка 16: не указан продукт.",
    "Чай|200||от 17|17:26/Чай чёрный/1/1/код 18:27/Сахар-песок/15/15/имя|есть:|нетто>брутто:|",
};

}

// Each test gets fresh settings, messages and bases, while the directory and the files in it stay
// for the whole run. That lets the workbook with the cards be written once and shared.
class tstRecipe_Import : public QObject
{
    Q_OBJECT

    QTemporaryDir m_Files;
    std::unique_ptr<clsTemp_Settings> m_Settings;
    std::unique_ptr<clsRecipe_Test_Bases> m_Bases;
    std::unique_ptr<clsTest_Messages> m_Messages;

    QString Path(const QString& name) const { return m_Files.filePath(name); }

    // Adds a product row to the test base. It has to be called before Connect(), as init() does,
    // so that the row is part of the base when the tests open it.
    void Product(qint64 code, const QString& short_name, const QString& full_name)
    {
        m_Bases->Row(Prod_Base_File, Prod_Table, {"Код", "Имя", "Имя2", "l72", "Out"},
                     {code, short_name, full_name, 0, 100.0});
    }

    // The workbook is written on the first call and reused afterwards. Tests that need a changed
    // or damaged copy must write it under another name, or the tests after them would read it.
    QString Cards_Xlsx()
    {
        const QString path = Path(QStringLiteral("карты.xlsx"));
        if (!QFile::exists(path))
            Write_Xlsx(path, Cards(), QStringLiteral("Карты"));
        return path;
    }

    // Reads, guesses the columns and plans against the current products and the dishes of
    // Base_Table. Nothing is stored, so a test may call it and then change the plan.
    Import_Plan Plan_Of(const QString& path)
    {
        const Sheet_Table table = Read_Sheet_File(path);
        return Plan_Import(table, Guess_Layout(table), Load_Products(), Dish_Names(Base_Table));
    }

private slots:
    // Runs once, before the first init(): without the directory no test could write its files.
    void initTestCase() { QVERIFY(m_Files.isValid()); }

    // Prepares a small product base and a recipe base with a single dish, then connects. The
    // products are chosen so that the cards meet a match by code, by short name, by full name, and
    // an ambiguous one.
    void init()
    {
        m_Settings = std::make_unique<clsTemp_Settings>();
        m_Messages = std::make_unique<clsTest_Messages>();
        m_Bases = std::make_unique<clsRecipe_Test_Bases>();
        Product(20, QStringLiteral("Картофель"), QStringLiteral("Картофель продовольственный"));
        Product(21, QStringLiteral("Морковь"), QStringLiteral("Морковь столовая"));
        // The cards name this product «Говядина», which is its full name only, so the match in row
        // 6 shows that full names are searched.
        Product(22, QStringLiteral("Мясо"), QStringLiteral("Говядина"));
        // This product and the next have the same full name, so a row with just «Лук» cannot be
        // decided.
        Product(23, QStringLiteral("Лук"), QStringLiteral("Лук"));
        Product(24, QStringLiteral("Лук зел."), QStringLiteral("Лук"));
        // Row 8 gives only the short name «Соль», and the plan must answer with the full one.
        Product(25, QStringLiteral("Соль"), QStringLiteral("Соль поваренная"));
        Product(26, QStringLiteral("Чай"), QStringLiteral("Чай чёрный"));
        Product(27, QStringLiteral("Сахар"), QStringLiteral("Сахар-песок"));
        m_Bases->Base(QStringLiteral("Первые блюда"), Base_Table);
        // Written in lower case, while the cards say «Борщ»: the plan has to see the same dish in
        // spite of the case and keep this spelling as the name to replace.
        m_Bases->Dish(Base_Table, QStringLiteral("борщ"), QStringLiteral("300"));
        m_Bases->Line(Base_Table, QStringLiteral("борщ"), QStringLiteral("20"), QStringLiteral("1"),
                      QStringLiteral("1"), QStringLiteral("Картофель"));
        // Checked before connecting, so a row that could not be written shows its own error and
        // not a puzzling difference in some plan.
        QVERIFY2(m_Bases->Rows_Valid(), qPrintable(m_Bases->Rows_Error()));
        m_Bases->Connect();
    }

    // Runs after each test, a failed one too. The bases are released first and the settings last,
    // the reverse of how init() began.
    void cleanup()
    {
        m_Bases.reset();
        m_Messages.reset();
        m_Settings.reset();
    }

    void Layout_Guessed_From_The_Header()
    {
        const Sheet_Table table = Read_Sheet_File(Cards_Xlsx());
        QCOMPARE(table.Sheet_Name, QStringLiteral("Карты"));
        // The title, the header and the blank rows count as well, so the table's row numbers are
        // those the user sees in the file.
        QCOMPARE(table.Row_Count(), 18);
        QCOMPARE(table.Column_Count, 7);
        const Import_Layout layout = Guess_Layout(table);
        // The header is found in row 3, below a title and a blank row, and the dishes start right
        // after it.
        QCOMPARE(layout.First_Row, 4);
        // The array goes by field: dish, output, dish code, product code, product name, gross,
        // net. The dish is therefore in column 2 and its code in column 1, as the header has them.
        QCOMPARE(layout.Column, (std::array<int, Import_Field_Count>{2, 3, 1, 4, 5, 6, 7}));

        // Without a header the columns are taken in the export's order from the first row.
        Write_Xlsx(Path("без заголовка.xlsx"), {{"Борщ", "250", "1", 20.0, "Картофель", 100.0, 75.0}});
        const Import_Layout plain = Guess_Layout(Read_Sheet_File(Path("без заголовка.xlsx")));
        // No header was recognised, so the first row is already a dish and must not be skipped.
        QCOMPARE(plain.First_Row, 1);
        QCOMPARE(plain.Column, (std::array<int, Import_Field_Count>{1, 2, 3, 4, 5, 6, 7}));
    }

    // The whole plan is compared as text first; the counts after it cover the totals that the text
    // does not show.
    void Plan_Of_The_Cards()
    {
        const Import_Plan plan = Plan_Of(Cards_Xlsx());
        QCOMPARE(Plan_Text(plan), Expected_Plan);
        // Rows 4 to 18 make 15, less the blank row 10. The stray row 4 is counted although it
        // belongs to no dish.
        QCOMPARE(plan.Rows_Read, 14);
        // By code: rows 5, 7, 12, 13, 15 and 17. By name: 6, 8, 11 and 18. None: 9, 14 and 16.
        // Together 13, one less than the rows read, because the stray row has no line in the plan.
        QCOMPARE(plan.Count(Product_Match::By_Code), 6);
        QCOMPARE(plan.Count(Product_Match::By_Name), 4);
        QCOMPARE(plan.Count(Product_Match::None), 3);
    }

    // Every kind of file gives the same plan.
    void Same_Plan_From_Every_Format_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");  // empty: made by the office from the .xlsx
        // The file name is not used here: the test takes the path that the conversion returns.
        QTest::newRow("ods") << "карты.ods" << QByteArray();
        QTest::newRow("csv utf-8 ;") << "карты.csv" << Cards_Csv(';').toUtf8();
        // The extension is in capitals as well, so the kind of file must be told without regard to
        // case.
        QTest::newRow("csv utf-8 with byte order mark, tabs") << "карты_tab.CSV"
                                                             << QByteArray("\xEF\xBB\xBF") + Cards_Csv('\t').toUtf8();
        // There is no mark to tell this encoding by; the Cyrillic bytes have to be recognised as
        // not being UTF-8.
        QTest::newRow("csv windows-1251 ;") << "карты_1251.csv" << To_Windows_1251(Cards_Csv(';'));
        // The comma is both the delimiter and the decimal sign here, so the reader must honour the
        // quotes around 12,5.
        QTest::newRow("csv windows-1251 ,") << "карты_1251_comma.csv" << To_Windows_1251(Cards_Csv(','));
        // UTF-16 as Windows programs save "Unicode text": by its byte-order mark.
        QTest::newRow("csv utf-16 le, tabs") << "карты_utf16le.csv"
                                            << QByteArray("\xFF\xFE") + QStringEncoder(QStringEncoder::Utf16LE)(Cards_Csv('\t'));
        // QStringEncoder writes no byte-order mark by default, so it is put in front by hand: FE
        // FF for big-endian, FF FE for little-endian.
        QTest::newRow("csv utf-16 be ;") << "карты_utf16be.csv"
                                         << QByteArray("\xFE\xFF") + QStringEncoder(QStringEncoder::Utf16BE)(Cards_Csv(';'));
    }
    void Same_Plan_From_Every_Format()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QString path = Path(file);
        if (bytes.isEmpty()) {
            // The office gets a profile directory inside the temporary one, so the conversion does
            // not depend on the user's own profile. An empty path means it failed, and then the
            // test fails too.
            path = Office_Convert(Cards_Xlsx(), QStringLiteral("ods"), Path(QStringLiteral("office_profile")));
            QVERIFY2(!path.isEmpty(), "the office did not convert the cards");
        } else {
            QVERIFY(Write_Bytes(path, bytes));
        }
        // The same expected text for each format, row numbers included, so a reader that drops
        // blank lines or changes a decimal sign is noticed here.
        QCOMPARE(Plan_Text(Plan_Of(path)), Expected_Plan);
    }

    // Each row changes one thing in the guessed layout: the column of a field, or the first row.
    // Column 0 means the field is not chosen, and an empty error means the layout is accepted.
    void Layout_Errors_data()
    {
        QTest::addColumn<int>("field");   // -1: none changed
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("first_row");
        QTest::addColumn<QString>("error");
        QTest::newRow("guessed") << -1 << 0 << 4 << "";
        QTest::newRow("no dish") << int(Import_Field::Dish) << 0 << 4 << "Не выбран столбец «Блюдо».";
        QTest::newRow("no output") << int(Import_Field::Out) << 0 << 4 << "Не выбран столбец «Выход».";
        QTest::newRow("no gross") << int(Import_Field::Gross) << 0 << 4 << "Не выбран столбец «Брутто».";
        QTest::newRow("no net") << int(Import_Field::Net) << 0 << 4 << "Не выбран столбец «Нетто».";
        // The dish code may be left out altogether. Of the product code and the product name
        // either one may be missing, but not both.
        QTest::newRow("no dish code is fine") << int(Import_Field::Dish_Code) << 0 << 4 << "";
        QTest::newRow("no product code is fine") << int(Import_Field::Product_Code) << 0 << 4 << "";
        QTest::newRow("no product name is fine") << int(Import_Field::Product_Name) << 0 << 4 << "";
        // Column 6 is F, which the guess has already given to the gross mass.
        QTest::newRow("one column twice") << int(Import_Field::Net) << 6 << 4
                                         << "Столбец F выбран и для «Брутто», и для «Нетто».";
        // Column 9 is I, while the cards fill seven columns, A to G.
        QTest::newRow("column outside") << int(Import_Field::Dish_Code) << 9 << 4
                                       << "В файле нет столбца I: заполнены столбцы A–G.";
        // The cards have 18 rows, so 19 is the first value past the end. Rows count from 1, which
        // makes the 0 below wrong as well.
        QTest::newRow("first row outside") << -1 << 0 << 19
                                          << "В файле нет строк с рецептурами начиная со строки 19: заполнено строк 18.";
        QTest::newRow("first row zero") << -1 << 0 << 0
                                       << "В файле нет строк с рецептурами начиная со строки 0: заполнено строк 18.";
    }
    void Layout_Errors()
    {
        QFETCH(int, field);
        QFETCH(int, column);
        QFETCH(int, first_row);
        QFETCH(QString, error);
        const Sheet_Table table = Read_Sheet_File(Cards_Xlsx());
        Import_Layout layout = Guess_Layout(table);
        // With -1 no column is touched and only the first row decides the outcome.
        if (field >= 0)
            layout[Import_Field(field)] = column;
        layout.First_Row = first_row;
        // No error is an empty optional; turning it into an empty string lets one column of the
        // data serve both outcomes.
        QCOMPARE(Layout_Error(layout, table).value_or(QString()), error);
        // Both product columns missing at once.
        layout = Guess_Layout(table);
        // Started from a fresh guess, so the change made above does not mix in. It needs two
        // fields at once and so does not fit the data table, which changes one.
        layout[Import_Field::Product_Code] = 0;
        layout[Import_Field::Product_Name] = 0;
        QCOMPARE(Layout_Error(layout, table).value_or(QString()),
                 QStringLiteral("Не выбран ни столбец «Код продукта», ни столбец «Продукт»."));
    }

    void Unreadable_Files_data()
    {
        QTest::addColumn<QString>("file");
        // A null array and an empty one differ here: QByteArray() writes no file, QByteArray("")
        // writes a file of zero length.
        QTest::addColumn<QByteArray>("bytes");  // null: no file
        QTest::addColumn<QString>("error");     // the start of the message
        QTest::newRow("missing") << "нет.xlsx" << QByteArray() << "Файл «нет.xlsx» не найден.";
        QTest::newRow("other kind") << "карты.txt" << QByteArray("x") << "Файл «карты.txt» не является таблицей .xlsx, .ods, .xls или .csv.";
        QTest::newRow("text as xls") << "текст.xls" << QByteArray("Борщ;250\n") << "Файл «текст.xls» повреждён или не является таблицей .xls.";
        // For .xlsx and .ods the expected text has no full stop, because the message may go on
        // with a detail the test does not fix.
        QTest::newRow("text as xlsx") << "текст.xlsx" << QByteArray("Борщ;250\n")
                                      << "Файл «текст.xlsx» повреждён или не является таблицей .xlsx";
        QTest::newRow("text as ods") << "текст.ods" << QByteArray("Борщ;250\n")
                                     << "Файл «текст.ods» повреждён или не является таблицей .ods";
        QTest::newRow("empty xlsx") << "пусто.xlsx" << QByteArray("") << "Файл «пусто.xlsx» повреждён или не является таблицей .xlsx";
        // After the mark FF FE come 11 04, one whole character, and then 3B alone. UTF-16 takes
        // bytes in pairs, so the last one cannot be read.
        QTest::newRow("csv utf-16 cut in a character") << "половина.csv" << QByteArray("\xFF\xFE\x11\x04\x3B")
                                                       << "Файл «половина.csv» не является текстом в кодировке UTF-8, UTF-16 или Windows-1251.";
        // The byte 98 cannot begin a character in UTF-8 and stands for no character in
        // Windows-1251, so neither reading is possible.
        QTest::newRow("csv neither utf-8 nor 1251") << "байты.csv" << QByteArray("\x98;\x98\n")
                                                    << "Файл «байты.csv» не является текстом в кодировке UTF-8, UTF-16 или Windows-1251.";
    }
    void Unreadable_Files()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        if (!bytes.isNull())
            QVERIFY(Write_Bytes(Path(file), bytes));
        QString text;
        // Error_Number runs the call and hands over the text of the error it raised; with no error
        // the text would not begin as expected and the check below fails.
        Error_Number([&] { Read_Sheet_File(Path(file)); }, &text);
        QVERIFY2(text.startsWith(error), qPrintable(text));
    }

    // A workbook cut short anywhere is refused with a message, never read in part.
    void Damaged_Workbook()
    {
        QFile whole(Cards_Xlsx());
        QVERIFY(whole.open(QIODevice::ReadOnly));
        const QByteArray bytes = whole.readAll();
        // A .xlsx is a ZIP archive with its directory at the very end, so even the cut at 0.99
        // loses what is needed to open it.
        for (const double share : {0.1, 0.5, 0.9, 0.99}) {
            const QString path = Path(QStringLiteral("обрезано.xlsx"));
            QVERIFY(Write_Bytes(path, bytes.left(qsizetype(bytes.size() * share))));
            QString text;
            // The number is 0 and the text carries the reason, so the caller has only the message
            // to show.
            QCOMPARE(Error_Number([&] { Read_Sheet_File(path); }, &text), 0L);
            QVERIFY2(text.startsWith(QStringLiteral("Файл «обрезано.xlsx» повреждён или не является таблицей .xlsx")),
                     qPrintable(QString::number(share) + u' ' + text));
        }
        // A byte changed in the middle of the packed sheet.
        QByteArray changed = bytes;
        // XOR with a non-zero value changes each of the 64 bytes, starting a third of the way into
        // the file. The length stays the same, so the damage cannot be told by size.
        for (qsizetype i = changed.size() / 3; i < changed.size() / 3 + 64; ++i)
            changed[i] = char(changed[i] ^ 0x5A);
        QVERIFY(Write_Bytes(Path(QStringLiteral("испорчено.xlsx")), changed));
        QString text;
        Error_Number([&] { Read_Sheet_File(Path(QStringLiteral("испорчено.xlsx"))); }, &text);
        QVERIFY2(text.startsWith(QStringLiteral("Файл «испорчено.xlsx» повреждён")), qPrintable(text));
    }

    void Files_Without_Rows_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");  // empty: an .xlsx with an empty sheet
        QTest::newRow("xlsx") << "пустой лист.xlsx" << QByteArray();
        QTest::newRow("csv of nothing") << "пусто.csv" << QByteArray("");
        // The second line holds nothing but delimiters; it must count as blank too, not as a row
        // of three empty cells.
        QTest::newRow("csv of blank lines") << "строки.csv" << QByteArray("\r\n;;\r\n\r\n");
    }
    void Files_Without_Rows()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        // An .xlsx cannot be given as empty bytes, since that would be a damaged file; a workbook
        // with an empty sheet is written instead.
        if (bytes.isNull() || file.endsWith(QLatin1String(".xlsx")))
            QVERIFY(Write_Xlsx(Path(file), {}));
        else
            QVERIFY(Write_Bytes(Path(file), bytes));
        const Sheet_Table table = Read_Sheet_File(Path(file));
        // An empty table is not a reading error: the file opens, and the layout check is what
        // tells the user.
        QCOMPARE(table.Row_Count(), 0);
        QCOMPARE(Layout_Error(Guess_Layout(table), table).value_or(QString()),
                 QStringLiteral("В файле нет ни одной заполненной строки."));
        // Guessing and planning must cope with a table without rows, even though the layout was
        // just refused.
        QVERIFY(Plan_Import(table, Guess_Layout(table), Load_Products(), {}).Dishes.isEmpty());
    }

    // Masses by the rules of typed masses, in the unit the heading names, refusals naming the
    // row, the column and the rule.
    void Masses_By_The_Number_Rules_data()
    {
        QTest::addColumn<QString>("heading");  // of the gross mass
        QTest::addColumn<QVariant>("gross");
        QTest::addColumn<QVariant>("net");
        QTest::addColumn<QString>("shown");    // the gross mass as the plan holds it
        QTest::addColumn<QString>("problem");
        const QString grams = QStringLiteral("Брутто, г");
        const QString kilograms = QStringLiteral("Брутто, кг");
        // The messages begin alike: the dish is in row 2 under the header, and the gross mass is
        // the fourth column, D.
        const QString rule = QStringLiteral("Блюдо «Борщ», строка 2: столбец D: «Брутто»: ");
        // The space between the digit groups is dropped and the comma stays: "1 000,5" is held as
        // "1000,5".
        QTest::newRow("digit groups") << grams << QVariant("1 000,5") << QVariant(50.0) << "1000,5" << "";
        QTest::newRow("point, kept as written") << grams << QVariant("12.5") << QVariant(10.0) << "12.5" << "";
        // C++ and Qt would read 1E3 as 1000, but by the rules for typed masses it is no number.
        // The plan keeps the text as written, so the user sees what was refused.
        QTest::newRow("exponent") << grams << QVariant("1E3") << QVariant(10.0) << "1E3"
                                  << rule + "«1E3» не является числом (допускаются цифры, запятая или точка, пробелы "
                                            "между разрядами).";
        QTest::newRow("negative") << grams << QVariant("-5") << QVariant(10.0) << "-5"
                                  << rule + "отрицательное значение недопустимо.";
        // The cell is a true number, so it passes the check of its form and is stopped by the
        // range. The long text of it is taken from Number_Text and not typed out.
        QTest::newRow("number cell beyond masses") << grams << QVariant(1e308) << QVariant(10.0) << Number_Text(1e308)
                                                   << rule + "значение должно быть от 0 до 100000.";
        // The heading names kilograms and the plan holds grams: 0.25 * 1000 = 250.
        QTest::newRow("kilograms") << kilograms << QVariant(0.25) << QVariant(0.2) << "250" << "";
        // The range is checked after the conversion: 200 kg is 200000 g, above the limit of
        // 100000, though 200 itself would pass.
        QTest::newRow("kilograms beyond masses") << kilograms << QVariant(200.0) << QVariant(0.2) << "200000"
                                                 << rule + "значение должно быть от 0 до 100000.";
        // A unit that is not known changes nothing: the 3 stays 3, and no problem is reported.
        QTest::newRow("unit unknown") << QStringLiteral("Брутто, пуды") << QVariant(3.0) << QVariant(2.0) << "3" << "";
    }
    void Masses_By_The_Number_Rules()
    {
        QFETCH(QString, heading);
        QFETCH(QVariant, gross);
        QFETCH(QVariant, net);
        QFETCH(QString, shown);
        QFETCH(QString, problem);
        const QString path = Path(QStringLiteral("массы.xlsx"));
        // There are no columns for the codes, so the product is found by its full name and the
        // gross mass falls into column D.
        QVERIFY(Write_Xlsx(path, {{"Блюдо", "Выход", "Продукт", heading, "Нетто"},
                                  {"Борщ", "250", "Картофель продовольственный", gross, net}}));
        const Import_Plan plan = Plan_Of(path);
        // size() gives a qsizetype, and QCOMPARE does not compare different types, hence the int.
        QCOMPARE(int(plan.Dishes.size()), 1);
        // The mass is checked in refused dishes as well: the line stays in the plan along with its
        // problem.
        QCOMPARE(plan.Dishes[0].Recipe.Lines[0].Gross, shown);
        QCOMPARE(plan.Dishes[0].Problem, problem);
    }

    // Names from the file are never taken for placeholders of the message.
    void Names_With_Percent_Signs()
    {
        const QString path = Path(QStringLiteral("проценты.xlsx"));
        // The gross mass of 0 makes the plan build a message with the dish name in it. If the name
        // were put in before other arguments, its %1 and %2 would be replaced by them.
        QVERIFY(Write_Xlsx(path, {{"Блюдо", "Выход", "Продукт", "Брутто", "Нетто"},
                                  {"Суп %1 %2", "250", "Картофель продовольственный", 0.0, 1.0}}));
        QCOMPARE(Plan_Of(path).Dishes[0].Problem,
                 QStringLiteral("Блюдо «Суп %1 %2», строка 2 (Картофель продовольственный): масса брутто «0» должна быть "
                                "положительным числом."));
    }

    // What the user confirms is stored, skipped dishes left as they were.
    void Stored_As_Planned_data()
    {
        QTest::addColumn<bool>("replace");
        // The spelling expected in the base afterwards: the old dish keeps its lower case, and the
        // replacing one brings the capital from the file.
        QTest::addColumn<QString>("borsch");
        QTest::newRow("existing skipped") << false << "борщ";
        QTest::newRow("existing replaced") << true << "Борщ";
    }
    void Stored_As_Planned()
    {
        QFETCH(bool, replace);
        QFETCH(QString, borsch);
        Import_Plan plan = Plan_Of(Cards_Xlsx());
        // The flag is set on each dish without looking at whether it exists already. Those with a
        // problem or an open line stay out of the base all the same, as the names below show.
        for (Import_Dish& dish : plan.Dishes)
            dish.Replace = replace;
        Store_Dishes(Base_Table, Dishes_To_Add(plan), Names_To_Replace(plan));
        QStringList stored = Dish_Names(Base_Table);
        // Both lists are sorted, so the comparison does not depend on the order in which the base
        // gives its names.
        std::sort(stored.begin(), stored.end());
        // Щи, Каша, Салат and Суп have problems and Компот waits for a product, so three names
        // remain. A replaced «борщ» must be gone and not stand beside the new one.
        QStringList names{borsch, "Пюре", "Чай"};
        std::sort(names.begin(), names.end());
        QCOMPARE(stored, names);

        const auto lines = Read_Recipe_Products(Base_Table, borsch);
        // The old dish has the single line that init() gave it; the new one has rows 5, 6 and 7 of
        // the cards.
        QCOMPARE(int(lines.size()), replace ? 3 : 1);
        if (replace) {
            QCOMPARE(Read_Recipe_Header(Base_Table, QStringLiteral("Борщ"))->l2, QStringLiteral("250/10"));
            QCOMPARE(Read_Recipe_Header(Base_Table, QStringLiteral("Борщ"))->l3.toString(), QStringLiteral("110"));
            // The file gave no code in row 6, only the name, so the code stored is the one found
            // in the product base.
            QCOMPARE(lines[1].l14.toString(), QStringLiteral("22"));
            // The file had the text "60,5"; read back from the base it has a point.
            QCOMPARE(lines[1].l17.toString(), QStringLiteral("60.5"));
            // The computed value of the formula in row 7 is what gets stored.
            QCOMPARE(lines[2].l18.toString(), QStringLiteral("10"));
            // Row 7 left the name blank, so both names here come from product 21 in the base.
            QCOMPARE(lines[2].l20, QStringLiteral("Морковь"));
            QCOMPARE(lines[2].l21, QStringLiteral("Морковь столовая"));
        }
        const auto mash = Read_Recipe_Products(Base_Table, QStringLiteral("Пюре"));
        QCOMPARE(int(mash.size()), 1);
        // The net mass of 160 is above the gross 150. The plan only notes this, so the dish is
        // stored with its masses unchanged.
        QCOMPARE(mash[0].l18.toString(), QStringLiteral("160"));
    }
};

// The tests need an event loop but no window, so they also run where there is no display.
QTEST_GUILESS_MAIN(tstRecipe_Import)
#include "test_recipe_import.moc"
