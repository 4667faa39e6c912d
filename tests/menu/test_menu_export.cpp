/*
 * Runs the menu export on hand-made dishes, then opens the stored spreadsheets, and in two tests
 * the PDFs, and compares cells, lines and page counts with expected values. A typical test adds
 * dishes to the workspace, calls the export, checks that no message was collected and reads the
 * sheets back. The workspace, the collected messages, the callback counter and the global column
 * and row settings are shared state, so they are set up anew before every test row. The later
 * tests disturb the export through a broken template, a stop, a cancelled dialog or a killed
 * office process, and check what is left behind.
 */
#include "menu/menu_export.h"

#include "controls/progress_dialog.h"
#include "model/busy_pointer.h"
#include "export/calc_card.h"
#include "export/menu_sheet.h"

#include "export_workspace.h"
#include "../export/rendered_page.h"
#include "../export/stored_book.h"

#include "export/office.h"

#include <QApplication>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// The menu sheets of the menu window's export over a workspace filled by hand, against the
// office, with the sheets stored and read back.
class tstMenu_Export : public QObject
{
    Q_OBJECT

    std::unique_ptr<clsTemp_Settings> m_Settings;
    // Besides taking dishes through Add, it names the folder the sheets are stored in and the
    // template the export reads, so it must exist before an export runs.
    std::unique_ptr<clsExport_Workspace> m_Menu;
    std::unique_ptr<clsTest_Messages> m_Messages;
    // Counts the calls of the callback handed to Export_Menu. The tests that look at it expect
    // exactly one call per export, also when there was nothing to export, the template was bad,
    // the user stopped or the office died.
    int m_Buttons = 0;

    // Looks at the output folder on each call, so the list grows with every export in a test.
    // Tests take first() and last() from it and rely on the sheets coming in the order they were
    // made.
    QStringList Sheets() const { return Stored_Books(m_Menu->Out(), QStringLiteral("menu")); }

    // The short form for tests that do not care about the date, the sale point or nutrition. Tests
    // of those call Export_Menu directly with a heading as the third argument.
    void Export(clsProgress& progress = No_Progress())
    {
        Export_Menu([this] { ++m_Buttons; }, progress);
    }

    // One cell as "text" or "*text" when bold.
    static QString Shown(const clsStored_Book& book, const QString& address)
    {
        const clsRead_Cell c = book.Cell(address);
        return (c.Bold ? QStringLiteral("*") : QString()) + c.Text;
    }

    // Rows from..to of columns A, B, I, J joined with "|".
    static QStringList Rows(const clsStored_Book& book, int from, int to)
    {
        // Reads through Shown, so an empty row comes back as "|||" and a group line S as "|*S||".
        // Comparing whole lists also catches a row that slipped up or down by one.
        QStringList rows;
        for (int r = from; r <= to; ++r) {
            QStringList cells;
            // These are the number, name, output and price columns of the layout that init sets
            // (1, 2, 9 and 10). Under another layout the helper would read the wrong cells, which
            // is why layout_settings addresses its cells one by one.
            for (const char* column : {"A", "B", "I", "J"})
                cells << Shown(book, QLatin1String(column) + QString::number(r));
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }

private slots:
    // Runs once before all tests; if a check here fails, Qt Test runs none of them.
    void initTestCase()
    {
        // The expected texts have decimal commas and Russian month names, such as "22,00" and
        // "января", so the locale has to be in place before the first export.
        Use_Russian_Locale();
        QVERIFY(QFileInfo::exists(QStringLiteral(KOLMIRT_TEST_TEMPLATES "/menucalc.xlt")));
    }

    // Qt Test calls this before each test function and again before each data row, so settings
    // saved by one row do not carry over to the next.
    void init()
    {
        m_Settings = std::make_unique<clsTemp_Settings>();
        m_Menu = std::make_unique<clsExport_Workspace>();
        m_Messages = std::make_unique<clsTest_Messages>();
        m_Buttons = 0;
        // These layout values are globals. layout_settings changes them, and without this reset
        // the tests after it would look for their dishes in the wrong cells.
        Menu_First_Row = 10;
        Menu_First_Col = 1;
        Menu_Name_Col = 2;
        Menu_Out_Col = 9;
        Menu_Price_Col = 10;
        Menu_Mark_Groups = true;
    }

    // Runs after a failed test too. The objects go in the reverse order of init, so the settings
    // outlive the workspace and the messages.
    void cleanup()
    {
        m_Messages.reset();
        m_Menu.reset();
        m_Settings.reset();
    }

    void groups_numbers_and_prices()
    {
        // The price is the sum of the product lines plus the markup in percent: 15 + 5 = 20, and
        // 10 % more gives 22,00.
        m_Menu->Add(1, {QStringLiteral("A"), QStringLiteral("S"), {15.0, 5.0}, 10});
        // The last text replaces the plain output of 200 in the sheet, so this dish shows
        // "200/10".
        m_Menu->Add(1, {QStringLiteral("C"), QStringLiteral("T"), {7.5}, 0, {}, QStringLiteral("200/10")});
        // Added after a dish of group T but belongs to S. It must be printed under S next to the
        // first dish, so the sheet goes by group and not by the order of adding.
        m_Menu->Add(1, {QStringLiteral("B"), QStringLiteral("S"), {1234.5}, 0});
        // Kept to check after the export that it left the size of the global dish array as it was.
        const int slot_count = Menu_Dishes.Upper();
        Export();
        QCOMPARE(m_Messages->Texts(), QStringList());
        QCOMPARE(m_Buttons, 1);
        QCOMPARE(Sheets().size(), 1);
        clsStored_Book book(Sheets().first());
        // Groups come in the order they first appear. A dish's number is the count of dishes in
        // its group, a slash and its place there: S holds two, so A is 2/1 and B is 2/2, while C
        // alone in T is 1/1. The last row asserts that nothing follows the table.
        QCOMPARE(Rows(book, 10, 15), (QStringList{
                                          QStringLiteral("|*S||"),
                                          QStringLiteral("2/1|A|200|22,00"),
                                          QStringLiteral("2/2|B|200|1234,50"),
                                          QStringLiteral("|*T||"),
                                          QStringLiteral("1/1|C|200/10|7,50"),
                                          QStringLiteral("|||"),
                                      }));
        // The number is a formula that shows the text as written, the price a text.
        QCOMPARE(book.Cell(QStringLiteral("A11")).Formula, QStringLiteral("=\"2/1\""));
        QCOMPARE(book.Cell(QStringLiteral("J11")).Type, css::table::CellContentType_TEXT);
        QCOMPARE(Menu_Dishes.Upper(), slot_count);
        // The busy pointer and the application's override cursor are both checked, since either
        // one left behind would keep the window looking busy after the command.
        QVERIFY(!Busy_Pointer_Shown());
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    }

    // The heading lines take the date, the variant and the sale point; a dish whose price leaves
    // products without a price out gets a note line under the table.
    void headings_and_notes_data()
    {
        QTest::addColumn<QStringList>("cells");     // "ЯчейкаДата", "ЯчейкаВариант", "ЯчейкаТочка"; empty: defaults
        QTest::addColumn<QStringList>("expected");  // the date, variant and sale-point cells as read back
        QTest::addColumn<QStringList>("untouched"); // cells the template's text stays in
        QTest::newRow("defaults") << QStringList{} << QStringList{"A8=на «20» января 2027 г.", "B6=Вариант 2", "D4=Кафе"}
                                  << QStringList{};
        // When the headings are sent to other cells, the default cells must keep the template's
        // own content: the blank date line in A8 and nothing in B6 and D4.
        QTest::newRow("cells of the user's template")
            << QStringList{"B2", "D3", "E4"} << QStringList{"B2=на «20» января 2027 г.", "D3=Вариант 2", "E4=Кафе"}
            << QStringList{"A8=на «____» ______________ 20___ г.", "B6=", "D4="};
        // An empty address differs from a missing setting. A missing one falls back to the default
        // cell, while an empty one means the heading is not written at all, so B6 stays empty.
        QTest::newRow("a heading left to the template")
            << QStringList{"A8", "", "D4"} << QStringList{"A8=на «20» января 2027 г.", "D4=Кафе"} << QStringList{"B6="};
    }
    void headings_and_notes()
    {
        QFETCH(QStringList, cells);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, untouched);
        const QStringList keys{QStringLiteral("ЯчейкаДата"), QStringLiteral("ЯчейкаВариант"), QStringLiteral("ЯчейкаТочка")};
        // The cells pair with the keys by position. The "defaults" row has no cells, so the loop
        // saves nothing and the export meets settings that were never written.
        for (qsizetype i = 0; i < cells.size(); ++i)
            Reg_Save(Sections::Menu_Template, keys[i], cells[i]);
        clsDish_Input salad{QStringLiteral("Салат фруктовый"), QStringLiteral("Салаты"), {12.0, 3.0, 4.5}, 0};
        // Indices from 0 into the dish's products: 1 and 2 are the second and third, which the
        // note calls "продукт 2" and "продукт 3". Their 3,0 and 4,5 must stay out of the price,
        // leaving 12,00.
        salad.No_Price = {1, 2};
        // The dishes go into variant 2 with variant 1 left empty, so the heading has to print the
        // variant's own number, "Вариант 2", and not the place of the sheet among those made.
        m_Menu->Add(2, {QStringLiteral("Щи"), QStringLiteral("Супы"), {5.0}, 0});
        m_Menu->Add(2, salad);
        Export_Menu([this] { ++m_Buttons; }, No_Progress(), {QDate(2027, 1, 20), QStringLiteral("Кафе")});
        QCOMPARE(m_Messages->Texts(), QStringList());
        QCOMPARE(Sheets().size(), 1);
        clsStored_Book book(Sheets().first());
        // Each entry is "address=text". The address is put in front of the text read back, so a
        // failed comparison shows which cell was wrong and not just its content.
        for (const QString& cell : expected + untouched)
            QCOMPARE(cell.section(u'=', 0, 0) + u'=' + book.Cell(cell.section(u'=', 0, 0)).Text, cell);
        // The salad costs what its priced line costs; the products without a price are named.
        QCOMPARE(Rows(book, 10, 15), (QStringList{QStringLiteral("|*Супы||"), QStringLiteral("1/1|Щи|200|5,00"),
                                                   QStringLiteral("|*Салаты||"),
                                                   QStringLiteral("1/1|Салат фруктовый|200|12,00"), QStringLiteral("|||"),
                                                   QStringLiteral("|Нет цены: Салат фруктовый, продукт 2, Салат "
                                                                  "фруктовый, продукт 3 — блюдо «Салат фруктовый»||")}));
    }

    // The organisation, the enterprise (the form's structural unit) and the approver's title
    // from the settings, as the card prints them; the sale point shares the unit's line.
    void heading_names_data()
    {
        QTest::addColumn<QStringList>("settings");   // "section/key=value"
        QTest::addColumn<QString>("sale_point");
        QTest::addColumn<QStringList>("expected");   // cells as read back
        // The unit and the sale point share D4, joined by a comma. With no approver saved, I5 and
        // I6 get "УТВЕРЖДАЮ" and "Директор".
        QTest::newRow("names set") << QStringList{"9/Name_Org=ООО \"Ромашка\"", "9/Name_Pop=Столовая №5"} << "Буфет"
                                   << QStringList{"D3=ООО \"Ромашка\"", "D4=Столовая №5, Буфет", "I5=УТВЕРЖДАЮ",
                                                  "I6=Директор"};
        // With the unit empty the sale point stands alone, without a leading comma.
        QTest::newRow("names left empty") << QStringList{} << "Буфет"
                                          << QStringList{"D3=", "D4=Буфет", "I6=Директор"};
        QTest::newRow("no sale point") << QStringList{"9/Name_Pop=Столовая №5"} << ""
                                       << QStringList{"D4=Столовая №5"};
        // A sale point that bears the unit's name is printed once, not as "Столовая №5, Столовая
        // №5".
        QTest::newRow("the sale point named as the enterprise") << QStringList{"9/Name_Pop=Столовая №5"} << "Столовая №5"
                                                                << QStringList{"D4=Столовая №5"};
        // The setting holds both lines of the approval in one text. Only what follows the colon
        // goes to I6.
        QTest::newRow("the approver of the settings window")
            << QStringList{"15/DirTit=УТВЕРЖДАЮ: Заведующий производством"} << ""
            << QStringList{"I6=Заведующий производством"};
        // Once the unit has a cell of its own, D4 holds the sale point alone. The approver's title
        // moves to J5, and I6 keeps the template's "Руководитель".
        QTest::newRow("cells of the user's template")
            << QStringList{"9/Name_Org=ООО \"Ромашка\"", "9/Name_Pop=Столовая №5", "16/ЯчейкаОрганизация=C2",
                           "16/ЯчейкаПодразделение=C3", "16/ЯчейкаРуководитель=J5"}
            << "Буфет" << QStringList{"C2=ООО \"Ромашка\"", "C3=Столовая №5", "D4=Буфет", "J5=Директор", "I6=Руководитель"};
    }
    void heading_names()
    {
        QFETCH(QStringList, settings);
        QFETCH(QString, sale_point);
        QFETCH(QStringList, expected);
        // Splits at the first slash and then at the first equals sign: "9/Name_Pop=Столовая №5"
        // gives section 9, key Name_Pop and the rest as the value. A later slash or equals sign
        // would stay in the value.
        for (const QString& setting : settings)
            Reg_Save(setting.section(u'/', 0, 0).toInt(), setting.section(u'/', 1).section(u'=', 0, 0),
                     setting.section(u'=', 1));
        m_Menu->Add(1, {QStringLiteral("Щи"), QStringLiteral("Супы"), {5.0}, 0});
        Export_Menu([this] { ++m_Buttons; }, No_Progress(), {QDate(2027, 1, 20), sale_point});
        QCOMPARE(m_Messages->Texts(), QStringList());
        QCOMPARE(Sheets().size(), 1);
        clsStored_Book book(Sheets().first());
        for (const QString& cell : expected)
            QCOMPARE(cell.section(u'=', 0, 0) + u'=' + book.Cell(cell.section(u'=', 0, 0)).Text, cell);
        // The group headings stay.
        QCOMPARE(Shown(book, QStringLiteral("B10")), QStringLiteral("*Супы"));
    }

    // With the menu window's nutrition, each sheet gets the energy and nutrients of each dish
    // after its price, under headings of their own, the variant's totals, and on the last sheet
    // the day's; a dish whose nutrition leaves products out is noted; the sheet prints on one
    // page, its nutrition columns boxed as the others.
    void nutrition_columns()
    {
        // Add returns the number by which the heading's nutrition is later matched to this dish,
        // so it has to be kept.
        const int shchi = m_Menu->Add(1, {QStringLiteral("Щи"), QStringLiteral("Супы"), {5.0}, 0});
        const int tea = m_Menu->Add(1, {QStringLiteral("Чай"), QStringLiteral("Напитки"), {1.0}, 0});
        const int borsch = m_Menu->Add(2, {QStringLiteral("Борщ"), QStringLiteral("Супы"), {6.0}, 0});
        clsMenu_Heading heading{QDate(2027, 1, 20), QStringLiteral("Кафе")};
        // The order here is protein, fat, carbohydrates, energy and the products without data,
        // while the sheet prints energy first, in column K. Mixing the two up would shift every
        // figure.
        heading.Nutrition[shchi] = {2.54, 5.0, 12.06, 105.4, {}};
        heading.Nutrition[tea] = {0.1, 0, 15, 60.4, {QStringLiteral("Лимон")}};
        heading.Nutrition[borsch] = {3, 6, 14, 122, {}};
        Export_Menu([this] { ++m_Buttons; }, No_Progress(), heading);
        QCOMPARE(m_Messages->Texts(), QStringList());
        QCOMPARE(Sheets().size(), 2);
        // Reads the name, the price and the four nutrition columns as plain text. Bold is left out
        // here and checked separately through Shown.
        const auto columns = [](const clsStored_Book& book, int row) {
            QStringList cells;
            for (const char* column : {"B", "J", "K", "L", "M", "N"})
                cells << book.Cell(QLatin1String(column) + QString::number(row)).Text;
            return cells.join(u'|');
        };
        clsStored_Book first(Sheets().first());
        QCOMPARE(columns(first, 9), QStringLiteral("Наименование блюда|Цена, руб.|Ккал|Б, г|Ж, г|У, г"));
        // Energy is rounded to whole numbers and nutrients to one decimal, without a trailing
        // zero: 105,4 becomes 105, 2,54 becomes 2,5, 12,06 becomes 12,1 and 5,0 becomes 5.
        QCOMPARE(columns(first, 11), QStringLiteral("Щи|5,00|105|2,5|5|12,1"));
        QCOMPARE(columns(first, 13), QStringLiteral("Чай|1,00|60|0,1|0|15"));
        // 105,4 + 60,4; 2,54 + 0,1; 5; 12,06 + 15.
        QCOMPARE(columns(first, 14), QStringLiteral("Итого||166|2,6|5|27,1"));
        QCOMPARE(Shown(first, QStringLiteral("B14")), QStringLiteral("*Итого"));
        QCOMPARE(Shown(first, QStringLiteral("K9")), QStringLiteral("*Ккал"));
        // The day's total belongs to the last sheet only, so the row under this variant's total is
        // empty. The note follows one row further down.
        QCOMPARE(first.Cell(QStringLiteral("B15")).Text, QString());
        QCOMPARE(first.Cell(QStringLiteral("B16")).Text, QStringLiteral("Нет данных о пищевой ценности: Лимон — блюдо «Чай»"));
        clsStored_Book second(Sheets().last());
        QCOMPARE(columns(second, 11), QStringLiteral("Борщ|6,00|122|3|6|14"));
        QCOMPARE(columns(second, 12), QStringLiteral("Итого||122|3|6|14"));
        // The day adds up unrounded figures of both variants: 165,8 + 122 = 287,8, shown as 288;
        // 2,64 + 3 = 5,64, shown as 5,6; 5 + 6 = 11; 27,06 + 14 = 41,06, shown as 41,1.
        QCOMPARE(columns(second, 13), QStringLiteral("Итого за день||288|5,6|11|41,1"));

        // Sorted by name, so the last PDF is the sheet of variant 2. The line count below depends
        // on it: that sheet has one group, one dish and two totals.
        const QStringList pdfs = QDir(m_Menu->Out()).entryList({QStringLiteral("menu_*.pdf")}, QDir::Files, QDir::Name);
        QCOMPARE(pdfs.size(), 2);
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {m_Menu->Out() + QLatin1Char('/') + pdfs.last()});
        // Also fails when pdfinfo cannot be started, so the machine running this test needs the
        // tool installed.
        QVERIFY(info.waitForFinished(30000));
        // The line end in the pattern matters: without it "Pages: 1" would also match a document
        // of 10 or more pages.
        QVERIFY2(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))),
                 "the menu sheet takes more than one page");
        QTemporaryDir pictures;
        const clsRendered_Page page = Render_First_Page(m_Menu->Out() + QLatin1Char('/') + pdfs.last(), pictures.path());
        QVERIFY2(page.Width > 0, "pdftoppm did not render the menu sheet");
        const clsTable_Lines table = Table_Lines(page);
        // The heading's top and bottom, then one under each row: the group, the dish, the two totals.
        QCOMPARE(table.Rows.size(), 2 + 4);
    }

    // The printed sheet has lines around every cell of the dish table, as the form: below the
    // heading one full-width line under each row, group lines too, and the column lines of the
    // heading (left edge, number | name, name | output, output | price, right edge) all the way
    // down. Checked on the PDF as it prints.
    void table_lines_printed_data()
    {
        QTest::addColumn<int>("dishes");
        QTest::newRow("one dish") << 1;
        QTest::newRow("two groups, three dishes") << 3;
    }
    void table_lines_printed()
    {
        QFETCH(int, dishes);
        m_Menu->Add(1, {QStringLiteral("Щи"), QStringLiteral("Супы"), {5.0}, 0});
        if (dishes > 1) {
            m_Menu->Add(1, {QStringLiteral("Чай"), QStringLiteral("Напитки"), {1.0}, 0});
            m_Menu->Add(1, {QStringLiteral("Борщ"), QStringLiteral("Супы"), {6.0}, 0});
        }
        // One dish gives a group line and a dish line. Three dishes in two groups give two group
        // lines and three dish lines, because Борщ joins Щи under the existing group.
        const int rows = dishes == 1 ? 2 : 5;
        Export();
        QCOMPARE(m_Messages->Texts(), QStringList());
        const QStringList pdfs = QDir(m_Menu->Out()).entryList({QStringLiteral("menu_*.pdf")}, QDir::Files, QDir::Name);
        QCOMPARE(pdfs.size(), 1);
        QTemporaryDir pictures;
        const clsRendered_Page page = Render_First_Page(m_Menu->Out() + QLatin1Char('/') + pdfs.first(), pictures.path());
        QVERIFY2(page.Width > 0, "pdftoppm did not render the menu sheet");

        const clsTable_Lines table = Table_Lines(page);
        const QList<int>& full_lines = table.Rows;
        const int table_width = table.Width, left = table.Left;
        // The heading's top and bottom, then one under each row.
        QCOMPARE(full_lines.size(), 2 + rows);
        // The columns whose lines run from the heading's top to the table's bottom, each line a
        // few pixels wide.
        const int top = full_lines.first(), bottom = full_lines.last();
        QList<int> columns;
        // Walks the table's width pixel by pixel and counts the dark pixels in each column between
        // the top and bottom lines. Text darkens only parts of a column, so it does not pass for a
        // line.
        for (int x = left; x < left + table_width; ++x) {
            int dark = 0;
            for (int y = top; y <= bottom; ++y)
                dark += page.Dark(x, y) ? 1 : 0;
            // A column counts as a line when 98 % of its height is dark: for a height of 200
            // pixels that is 196, which leaves room for small gaps in the rendering. The second
            // condition skips the four pixels after a line already found, so a line at 100 that is
            // three pixels wide is counted once.
            if (dark >= (bottom - top + 1) * 98 / 100 && (columns.isEmpty() || x > columns.last() + 4))
                columns << x;
        }
        QCOMPARE(columns.size(), 5);
    }

    // Variants without dishes get no sheet. The markups differ by dish: 5,0 with 10 % is 5,50 and
    // 4,0 with 25 % is 5,00.
    void variants_that_hold_dishes()
    {
        m_Menu->Add(2, {QStringLiteral("Щи"), QStringLiteral("Супы"), {5.0}, 10});
        m_Menu->Add(2, {QStringLiteral("Суп-лапша"), QStringLiteral("Супы"), {4.0}, 25});
        Export();
        QCOMPARE(Sheets().size(), 1);
        clsStored_Book book(Sheets().first());
        QCOMPARE(Rows(book, 10, 12), (QStringList{QStringLiteral("|*Супы||"), QStringLiteral("2/1|Щи|200|5,50"),
                                                   QStringLiteral("2/2|Суп-лапша|200|5,00")}));

        m_Menu->Add(3, {QStringLiteral("Чай"), QStringLiteral("Напитки"), {1.0}, 0});
        Export();
        // The second export makes new sheets for variants 2 and 3 and leaves the earlier file in
        // place, so 1 + 2 = 3. The last one is that of variant 3.
        QCOMPARE(Sheets().size(), 3);
        QCOMPARE(clsStored_Book(Sheets().last()).Cell(QStringLiteral("B11")).Text, QStringLiteral("Чай"));
        QCOMPARE(m_Buttons, 2);
    }

    // An empty menu is not an error: no sheet and no message, but the callback still runs.
    void nothing_to_export()
    {
        Export();
        QCOMPARE(m_Messages->Texts(), QStringList());
        QVERIFY(Sheets().isEmpty());
        QCOMPARE(m_Buttons, 1);
    }

    void layout_settings_data()
    {
        QTest::addColumn<bool>("mark");
        QTest::newRow("groups bold") << true;
        QTest::newRow("groups explicitly not bold") << false;
    }
    // The cell under the group line is already bold in the template. With the mark off the export
    // therefore has to clear the bold, as merely not setting it would leave the group bold.
    void layout_settings()
    {
        QFETCH(bool, mark);
        // The group line over the template's bold "УТВЕРЖДАЮ" in I5.
        Menu_First_Row = 5;
        // Columns count from 1, so 3, 9, 7 and 8 are C, I, G and H. The name column lies to the
        // right of output and price, which shows that no fixed order is assumed.
        Menu_First_Col = 3;
        Menu_Name_Col = 9;
        Menu_Out_Col = 7;
        Menu_Price_Col = 8;
        Menu_Mark_Groups = mark;
        m_Menu->Add(1, {QStringLiteral("Плов"), QStringLiteral("Вторые блюда"), {30.0}, 0});
        Export();
        QCOMPARE(Sheets().size(), 1);
        clsStored_Book book(Sheets().first());
        QCOMPARE(book.Cell(QStringLiteral("I5")).Text, QStringLiteral("Вторые блюда"));
        QCOMPARE(book.Cell(QStringLiteral("I5")).Bold, mark);
        QCOMPARE(book.Cell(QStringLiteral("C6")).Text, QStringLiteral("1/1"));
        QCOMPARE(book.Cell(QStringLiteral("I6")).Text, QStringLiteral("Плов"));
        QCOMPARE(book.Cell(QStringLiteral("G6")).Text, QStringLiteral("200"));
        QCOMPARE(book.Cell(QStringLiteral("H6")).Text, QStringLiteral("30,00"));
        // Nothing is written where the default layout would have put it.
        QVERIFY(book.Cell(QStringLiteral("B10")).Empty());
        QVERIFY(book.Cell(QStringLiteral("B11")).Empty());
    }

    // A dish whose group has no name is not listed: neither a group line nor the dish appears, yet
    // the sheet itself is still stored.
    void only_an_unnamed_group()
    {
        m_Menu->Add(1, {QStringLiteral("Хлеб"), QString(), {1.0}, 0});
        Export();
        QCOMPARE(Sheets().size(), 1);
        clsStored_Book book(Sheets().first());
        QCOMPARE(Rows(book, 10, 11), (QStringList{QStringLiteral("|||"), QStringLiteral("|||")}));
    }

    void template_faults_data()
    {
        QTest::addColumn<QByteArray>("content");   // null: no template at all
        QTest::addColumn<QString>("text");
        QTest::newRow("missing") << QByteArray() << QStringLiteral("Нет шаблона меню: %1");
        QTest::newRow("not a spreadsheet") << QByteArray("просто текст\n")
                                           << QStringLiteral("Файл шаблона не является электронной таблицей: %1");
    }
    void template_faults()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, text);
        const QString path = m_Menu->Template(QStringLiteral("menucalc.xlt"));
        // Has to succeed, or the "missing" row would run against an intact template. The other row
        // then writes its own content to the same path.
        QVERIFY(QFile::remove(path));
        // Null and empty differ here: a null array means that no file is created.
        if (!content.isNull()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        m_Menu->Add(1, {QStringLiteral("Щи"), QStringLiteral("Супы"), {5.0}, 0});
        m_Menu->Add(2, {QStringLiteral("Чай"), QStringLiteral("Напитки"), {1.0}, 0});
        Export();
        // Two variants hold dishes, yet the fault is reported once. The export gives up at the
        // first failure and does not repeat the message for each sheet.
        QCOMPARE(m_Messages->Boxes.size(), 1);
        const auto& box = m_Messages->Boxes.first();
        const QStringList lines = box.Text.split(QLatin1Char('\n'));
        QCOMPARE(lines.first(), text.arg(QDir::toNativeSeparators(path)));
        // mid() gives an empty list when the message has too few lines, so a short text fails the
        // comparison and does not read past the end of the list.
        QCOMPARE(lines.mid(1, 1), QStringList{QStringLiteral("frmMenu")});
        QCOMPARE(lines.mid(2, 1), QStringList{QStringLiteral("Preview_Menu")});
        QCOMPARE(box.Title, QStringLiteral("Колмирт"));
        QVERIFY(Sheets().isEmpty());
        QCOMPARE(m_Buttons, 1);
        QVERIFY(!Busy_Pointer_Shown());
    }

    void progress_and_stop()
    {
        for (int j = 1; j <= 3; ++j)
            m_Menu->Add(j, {QStringLiteral("Блюдо %1").arg(j), QStringLiteral("Супы"), {5.0}, 0});
        clsTest_Progress progress;
        // Stopping after the second of three steps must keep the two sheets already made and leave
        // out the third.
        progress.Stop_After = 2;
        // Asked at each step, because the busy pointer can only be seen from inside the running
        // export. After the return it must be gone.
        progress.Busy_Probe = [] { return Busy_Pointer_Shown(); };
        Export(progress);
        QCOMPARE(progress.Total, 3);
        QCOMPARE(progress.Title, QStringLiteral("Экспорт меню"));
        QCOMPARE(progress.Steps, 2);
        // The progress is closed exactly once, although the export ended early.
        QCOMPARE(progress.Finished, 1);
        QCOMPARE(progress.Busy_At_Step, (QList<bool>{true, true}));
        QCOMPARE(Sheets().size(), 2);
        QCOMPARE(m_Buttons, 1);
        QVERIFY(!Busy_Pointer_Shown());
    }

    void cancel_in_the_dialog()
    {
        for (int j = 1; j <= 3; ++j)
            m_Menu->Add(j, {QStringLiteral("Блюдо %1").arg(j), QStringLiteral("Супы"), {5.0}, 0});
        clsProgress_Dialog progress;
        // Filled while the dialog exists and compared after the export, when the dialog is already
        // gone.
        QString label;
        // Pressed while the first sheet is being made: the export ends once it is done.
        QTimer::singleShot(0, [&] {
            // QVERIFY inside the lambda leaves only the lambda. If there were no dialog, the label
            // would stay empty and the comparison after the export would fail the test.
            QVERIFY(progress.Dialog());
            label = progress.Dialog()->labelText();
            progress.Dialog()->cancel();
        });
        Export(progress);
        QCOMPARE(label, QStringLiteral("Экспорт меню: готово 1 из 3"));
        QCOMPARE(Sheets().size(), 1);
        QVERIFY(!progress.Dialog());
        QCOMPARE(m_Buttons, 1);
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    }

    void office_lost_between_commands()
    {
        m_Menu->Add(1, {QStringLiteral("Щи"), QStringLiteral("Супы"), {5.0}, 0});
        Export();
        QCOMPARE(Sheets().size(), 1);
        // The office process stays alive after an export, ready for the next one. Its id is kept
        // to tell a restarted office from the old one.
        const pid_t office = Office_Process_Id();
        QVERIFY(office > 0);
        Kill_Child_Process(office);
        // The next command starts a new office without troubling the user.
        Export();
        QCOMPARE(Sheets().size(), 2);
        QVERIFY(Office_Process_Id() != office);
        QCOMPARE(m_Messages->Texts(), QStringList());
    }

    void office_lost_during_the_export()
    {
        for (int j = 1; j <= 3; ++j)
            m_Menu->Add(j, {QStringLiteral("Блюдо %1").arg(j), QStringLiteral("Супы"), {5.0}, 0});
        clsTest_Progress progress;
        // Kills the office once, when one step is done and two variants are still to come. The
        // finished sheet must survive, and the failure must be reported in a single box.
        progress.On_Step = [&] {
            if (progress.Steps == 1)
                Kill_Child_Process(Office_Process_Id());
        };
        Export(progress);
        QCOMPARE(Sheets().size(), 1);
        QCOMPARE(m_Messages->Boxes.size(), 1);
        QVERIFY2(m_Messages->Boxes.first().Text.startsWith(QStringLiteral("Экспорт меню не закончен: ")),
                 qPrintable(m_Messages->Boxes.first().Text));
        QCOMPARE(m_Messages->Boxes.first().Icon, Msg_Icon::Critical);
        // Even after a failure the progress is closed, the callback runs and the busy pointer is
        // taken away, so the window can be used again.
        QCOMPARE(progress.Finished, 1);
        QCOMPARE(m_Buttons, 1);
        QVERIFY(!Busy_Pointer_Shown());
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// here, after the class, for its slots to be found and run.
QTEST_MAIN(tstMenu_Export)
#include "test_menu_export.moc"
