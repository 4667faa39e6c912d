#include "settings/settings_store.h"
#include "export/calc_card.h"
#include "pricing/card_figures.h"
#include "export/office.h"
#include "data/connection_layer.h"
#include "data/tables.h"
#include "model/shared_values.h"
#include "model/workspace.h"

#include "rendered_page.h"
#include "stored_book.h"
#include "support/template_base.h"
#include "support/test_support.h"


#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <optional>

namespace css = ::com::sun::star;
using css::uno::Any;
using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;

namespace {

struct clsLine_Input
{
    QString Name;
    double Brutto;
    double En;
};

void Fill_Slot(int slot, const QList<clsLine_Input>& lines, const QString& out = QStringLiteral("200/10"),
               const QString& dish = QStringLiteral("Котлета \"Домашняя\""))
{
    if (Menu_Dishes.Upper() < slot)
        Menu_Dishes.Resize(slot);
    Menu_Dishes.Set(slot, std::make_shared<colBludo>());
    for (const auto& in : lines) {
        auto p = Menu_Dishes(slot)->Add()->clsProds();
        p->FullName = in.Name;
        p->Brutto = in.Brutto;
        p->En = in.En;
        p->NameND = dish;
        p->out = out;
    }
}

// A word of a PDF's first page, in pixels at 100 dots per inch; an empty rectangle when the
// page does not have it.
QRectF Word_Box(const QString& pdf, const QString& word)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                             QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    if (!text.waitForFinished(60000) || text.exitCode() != 0)
        return {};
    static const QRegularExpression words(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    const QString page = QString::fromUtf8(text.readAllStandardOutput());
    for (auto found = words.globalMatch(page); found.hasNext();) {
        const QRegularExpressionMatch m = found.next();
        if (m.captured(5) != word)
            continue;
        const auto pixels = [&](int n) { return m.captured(n).toDouble() * 100 / 72; };
        return QRectF(QPointF(pixels(1), pixels(2)), QPointF(pixels(3), pixels(4)));
    }
    return {};
}

const QList<clsLine_Input> Three_Lines = {
    {QStringLiteral("Говядина"), 0.12, 6.0},
    {QStringLiteral("Лук репчатый"), 0.05, 1.5},
    {QStringLiteral("=Соль"), 0.2, 2.0},
};

}

class tstPreview_Calc : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void card_rows_data();
    void card_rows();
    void card_prints_closed_data();
    void card_prints_closed();
    void card_header();
    void month_on_its_line_data();
    void month_on_its_line();
    void date_in_one_cell();
    void cards_of_one_command();
    void line_without_mass();
    void lines_without_price();
    void nutrition_row();
    void price_texts_data();
    void price_texts();
    void empty_names_and_number();
    void unit_koef_data();
    void unit_koef();
    void recalculated_prices();
    void pieces_on_the_card();
    void lines_in_their_own_units_data();
    void lines_in_their_own_units();
    void template_missing();
    void slot_without_lines_data();
    void slot_without_lines();
    void no_display_and_no_folder();
    void template_not_a_spreadsheet();
    void office_gone_reported_once();
    void office_that_stops_answering();
    void pdf_from_a_helper_office();
    void card_through_a_session_of_its_own();

private:
    // The template's own contents of a cell.
    clsRead_Cell Template_Cell(const QString& address);
    QString Template_Path() const { return m_Base->Template(QStringLiteral("calc.xlt")); }
    QStringList Stored() const;
    void Make_Units_Base();

    std::unique_ptr<clsTemp_Settings> m_Settings;
    std::unique_ptr<clsTemplate_Base> m_Base;
    std::unique_ptr<clsTest_Messages> m_Messages;
    QString m_Out;
};

void tstPreview_Calc::initTestCase()
{
    Use_Russian_Locale();
    QVERIFY(QFileInfo::exists(QStringLiteral(KOLMIRT_TEST_TEMPLATES "/calc.xlt")));
}

void tstPreview_Calc::init()
{
    m_Settings = std::make_unique<clsTemp_Settings>();
    m_Base = std::make_unique<clsTemplate_Base>();
    QVERIFY(m_Base->Is_Ready());
    m_Out = m_Base->Out();
    Create_Menu_Dishes();
    m_Messages = std::make_unique<clsTest_Messages>();
    QVERIFY(Start_Excel());
}

void tstPreview_Calc::cleanup()
{
    m_Messages.reset();
    m_Base.reset();
    m_Settings.reset();
}

QStringList tstPreview_Calc::Stored() const
{
    QStringList files;
    for (const QString& name : QDir(m_Out).entryList({QStringLiteral("*.xlsx")}, QDir::Files, QDir::Name))
        files << m_Out + QLatin1Char('/') + name;
    return files;
}

clsRead_Cell tstPreview_Calc::Template_Cell(const QString& address)
{
    clsStored_Book book(Template_Path());
    if (!book.Is_Open())
        return {};
    return book.Cell(address);
}

void tstPreview_Calc::card_rows_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<double>("markup");
    QTest::addColumn<int>("total_row");
    QTest::addColumn<int>("markup_row");   // 0: none
    QTest::addColumn<int>("sale_row");
    QTest::addColumn<int>("out_row");
    QTest::addColumn<int>("sign_row");
    QTest::addColumn<QString>("markup_label");

    QTest::newRow("three lines, markup 10") << 3 << 10.0 << 11 << 12 << 13 << 14 << 16 << QStringLiteral("Наценка (10,%):");
    QTest::newRow("three lines, no markup") << 3 << 0.0 << 11 << 0 << 12 << 13 << 15 << QString();
    QTest::newRow("one line, markup 12.5") << 1 << 12.5 << 9 << 10 << 11 << 12 << 14 << QStringLiteral("Наценка (12,5%):");
    QTest::newRow("two lines, markup 0.25") << 2 << 0.25 << 10 << 11 << 12 << 13 << 15 << QStringLiteral("Наценка (,25%):");
}

void tstPreview_Calc::card_rows()
{
    QFETCH(int, lines);
    QFETCH(double, markup);
    QFETCH(int, total_row);
    QFETCH(int, markup_row);
    QFETCH(int, sale_row);
    QFETCH(int, out_row);
    QFETCH(int, sign_row);
    QFETCH(QString, markup_label);

    Fill_Slot(1, Three_Lines.mid(0, lines));
    Preview_Calc(1, QDate(2024, 3, 5), markup, QStringLiteral("17"));
    QCOMPARE(m_Messages->Texts(), QStringList());
    const QStringList stored = Stored();
    QCOMPARE(stored.size(), 1);
    clsStored_Book book(stored.first());
    QVERIFY(book.Is_Open());
    const auto at = [&](const QString& column, int row) { return book.Cell(column + QString::number(row)); };

    const double norms[] = {12, 5, 20};
    const double prices[] = {50, 30, 10};
    const double sums[] = {600, 150, 200};
    double total = 0;
    for (int i = 0; i < lines; ++i) {
        const int r = 8 + i;
        QCOMPARE(at("A", r).Type, css::table::CellContentType_VALUE);
        QCOMPARE(at("A", r).Value, double(i + 1));
        QCOMPARE(at("B", r).Text, Three_Lines[i].Name);
        QCOMPARE(at("I", r).Value, norms[i]);
        QCOMPARE(at("J", r).Value, prices[i]);
        QCOMPARE(at("L", r).Value, sums[i]);
        total += Three_Lines[i].En;
    }

    // The box around the line table, thin lines between its rows only.
    const int last = 7 + lines;
    QCOMPARE(at("A", 8).Left, Line::Medium);
    QCOMPARE(at("A", 8).Top, Line::Medium);
    QCOMPARE(at("L", 8).Top, Line::Medium);
    QCOMPARE(at("L", 8).Right, Line::Medium);
    QCOMPARE(at("A", last).Bottom, Line::Medium);
    QCOMPARE(at("L", last).Bottom, Line::Medium);
    QCOMPARE(at("L", last).Right, Line::Medium);
    QCOMPARE(at("A", last + 1).Left, Line::None);
    if (lines > 1) {
        QCOMPARE(at("A", 8).Bottom, Line::Thin);
        QCOMPARE(at("F", 9).Top, Line::Thin);
    }

    const auto check_total = [&](int row, const QString& label, double value) {
        QCOMPARE(at("A", row).Text, label);
        QVERIFY(at("A", row).Bold);
        QCOMPARE(at("L", row).Value, value);
        QVERIFY(at("L", row).Bold);
    };
    check_total(total_row, QStringLiteral("Общая стоимость сырьевого набора на 100 блюд"), total * 100);
    if (markup_row != 0)
        check_total(markup_row, markup_label, total * markup);
    check_total(sale_row, QStringLiteral("Продажная цена одного блюда"), (markup + 100) * total / 100);
    if (markup_row == 0)
        QCOMPARE(at("A", sale_row - 1).Text, QStringLiteral("Общая стоимость сырьевого набора на 100 блюд"));

    QCOMPARE(at("A", out_row).Text, QStringLiteral("Выход в готовом виде"));
    QVERIFY(at("A", out_row).Bold);
    QCOMPARE(at("I", out_row).Text, QStringLiteral("200/10"));
    QCOMPARE(at("I", out_row).Formula, QStringLiteral("=\"200/10\""));
    QVERIFY(at("I", out_row).Bold);

    for (const char* column : {"A", "B", "I", "J", "L"})
        QVERIFY(at(column, out_row + 1).Text.isEmpty());

    const QString signatures[] = {QStringLiteral("Зав. производством"), QStringLiteral("Экономист по ценам"),
                                  QStringLiteral("УТВЕРЖДАЮ: Директор")};
    for (int k = 0; k < 3; ++k) {
        const auto c = at("B", sign_row + k);
        QCOMPARE(c.Text, signatures[k]);
        QVERIFY(c.Bold);
        QVERIFY(c.Italic);
        // The template's place to sign beside each of them.
        QCOMPARE(at("I", sign_row + k).Text, QStringLiteral("________________ (подпись)"));
        QCOMPARE(at("L", sign_row + k).Text, QStringLiteral("____________ (расшифровка подписи)"));
    }
    QVERIFY(at("B", sign_row + 3).Empty());
    QVERIFY(at("I", sign_row + 3).Text.isEmpty());
    for (int r = 8; r < sign_row; ++r) {
        QVERIFY(!at("I", r).Text.contains(QStringLiteral("подпись")));
        QVERIFY(!at("L", r).Text.contains(QStringLiteral("подпись")));
    }

    // The column lines of the product table follow its rows: the template draws them on the
    // rows whose first cell holds a line number.
    for (int r = 8; r <= last + 1; ++r)
        for (const char* column : {"B", "I", "J", "L"})
            QCOMPARE(at(column, r).Column_Line, r <= last);
    // Line numbers stand in the middle of their column; the summary label below them starts at
    // its left edge and runs on to the right.
    QCOMPARE(at("A", 8).Text, QStringLiteral("1"));
    for (int r = 8; r <= last; ++r)
        QVERIFY2(at("A", r).Centred, qPrintable(QString::number(r)));
    QVERIFY(!at("A", last + 1).Centred);
}

// The card's product table as it prints: closed on every side, with a line below every product
// row, whatever the template's styles do to the cells (checked on the PDF, whose lines are what
// a printed card shows).
void tstPreview_Calc::card_prints_closed_data()
{
    QTest::addColumn<int>("lines");
    QTest::newRow("one line") << 1;
    QTest::newRow("three lines") << 3;
}

void tstPreview_Calc::card_prints_closed()
{
    QFETCH(int, lines);
    Fill_Slot(1, Three_Lines.mid(0, lines));
    Preview_Calc(1, QDate(2024, 3, 5), 10, QStringLiteral("17"));
    QCOMPARE(m_Messages->Texts(), QStringList());
    const QStringList pdfs = QDir(m_Out).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
    QCOMPARE(pdfs.size(), 1);
    const clsRendered_Page page = Render_First_Page(m_Out + QLatin1Char('/') + pdfs.first(), m_Base->Path());
    QVERIFY2(page.Width > 0, "pdftoppm did not render the card");

    // The top and bottom of the heading and the line below each product row.
    const clsTable_Lines table = Table_Lines(page);
    const QList<int>& full_lines = table.Rows;
    const int table_width = table.Width, left = table.Left;
    QCOMPARE(full_lines.size(), 2 + lines);
    // The left and right edges run from the top of the heading down to the table's bottom.
    const int top = full_lines.first();
    const int bottom = full_lines.last();
    for (const int edge : {left, left + table_width - 1}) {
        int missing = 0;
        for (int y = top; y <= bottom; ++y) {
            bool dark = false;
            for (int x = std::max(0, edge - 2); x <= std::min(page.Width - 1, edge + 2); ++x)
                dark = dark || page.Dark(x, y);
            missing += dark ? 0 : 1;
        }
        QVERIFY2(missing == 0, qPrintable(QStringLiteral("the edge at x %1 misses %2 pixel rows").arg(edge).arg(missing)));
    }
    // The heading's top and bottom lines are as thick all along, from the left edge to the
    // right, the lines of the columns crossing them aside; the bottom is also the top of the
    // box around the product lines.
    for (const int line : {full_lines[0], full_lines[1]}) {
        QMap<int, int> thickness;   // rows of ink, and at how many points
        for (int x = left; x < left + table_width; ++x) {
            const int rows = Line_Thickness(page, x, line);
            if (rows > 0 && rows < 6)
                ++thickness[rows];
        }
        QString found;
        for (auto t = thickness.cbegin(); t != thickness.cend(); ++t)
            found += QStringLiteral(" %1 rows at %2 points;").arg(t.key()).arg(t.value());
        QVERIFY2(thickness.size() == 1, qPrintable(QStringLiteral("the line at y %1 has").arg(line) + found));
    }
}

void tstPreview_Calc::card_header()
{
    Reg_Save(9, QStringLiteral("Name_Org"), QStringLiteral("ООО \"Ромашка\""));
    Reg_Save(9, QStringLiteral("Name_Pop"), QStringLiteral("Столовая № 1"));
    Fill_Slot(1, Three_Lines);
    Preview_Calc(1, QDate(2024, 3, 5), 10, QStringLiteral("17"));
    QCOMPARE(m_Messages->Texts(), QStringList());
    const QStringList stored = Stored();
    QCOMPARE(stored.size(), 1);
    clsStored_Book book(stored.first());
    QVERIFY(book.Is_Open());

    QCOMPARE(book.Cell("A3").Text, QStringLiteral("КАЛЬКУЛЯЦИОННАЯ КАРТОЧКА № "));
    QCOMPARE(book.Cell("F4").Text, QStringLiteral("Котлета \"Домашняя\""));
    QCOMPARE(book.Cell("M4").Text, QStringLiteral("17"));
    // The number right after the title, as the template shows it.
    QCOMPARE(book.Cell("H3").Text, QStringLiteral("17"));
    QCOMPARE(book.Cell("C5").Text, QStringLiteral("05"));
    QCOMPARE(book.Cell("E5").Text, QStringLiteral("марта"));
    QCOMPARE(book.Cell("H5").Text, QStringLiteral("2024 г."));
    QCOMPARE(book.Cell("D1").Text, QStringLiteral("ООО \"Ромашка\""));
    QCOMPARE(book.Cell("D2").Text, QStringLiteral("Столовая № 1"));
}

// The month's name prints whole, on its line between "»" and the year, the longest names too.
void tstPreview_Calc::month_on_its_line_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("month");
    QTest::newRow("March") << QDate(2024, 3, 5) << QStringLiteral("марта");
    QTest::newRow("May") << QDate(2024, 5, 31) << QStringLiteral("мая");
    QTest::newRow("September") << QDate(2024, 9, 1) << QStringLiteral("сентября");
    QTest::newRow("December") << QDate(2024, 12, 25) << QStringLiteral("декабря");
}

void tstPreview_Calc::month_on_its_line()
{
    QFETCH(QDate, date);
    QFETCH(QString, month);
    Fill_Slot(1, Three_Lines);
    Preview_Calc(1, date, 0, QStringLiteral("1"));
    QCOMPARE(m_Messages->Texts(), QStringList());
    const QStringList pdfs = QDir(m_Out).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
    QCOMPARE(pdfs.size(), 1);
    const QString pdf = m_Out + QLatin1Char('/') + pdfs.first();
    const QRectF word = Word_Box(pdf, month);
    QVERIFY2(!word.isEmpty(), qPrintable(month));
    const QRectF opening = Word_Box(pdf, QStringLiteral("»"));
    const QRectF year = Word_Box(pdf, QString::number(date.year()));
    QVERIFY(!opening.isEmpty() && !year.isEmpty());
    QVERIFY(word.left() > opening.right() && word.right() < year.left());
    const clsRendered_Page page = Render_First_Page(pdf, m_Base->Path());
    QVERIFY2(page.Width > 0, "pdftoppm did not render the card");

    // The line the month is written on: the first run of ink below the word that reaches under
    // its middle, longer than a letter.
    const int middle = int(word.center().x());
    int line_start = -1, line_end = -1;
    for (int y = int(word.center().y()); y < std::min(page.Height, int(word.bottom()) + 10) && line_start < 0; ++y) {
        if (!page.Dark(middle, y))
            continue;
        int start = middle, end = middle;
        while (start > 0 && page.Dark(start - 1, y))
            --start;
        while (end < page.Width - 1 && page.Dark(end + 1, y))
            ++end;
        if (end - start >= 20) {
            line_start = start;
            line_end = end;
        }
    }
    QVERIFY2(line_start >= 0, "no line under the month");
    QVERIFY2(word.left() >= line_start && word.right() <= line_end + 1,
             qPrintable(QStringLiteral("the month from %1 to %2, its line from %3 to %4")
                            .arg(word.left()).arg(word.right()).arg(line_start).arg(line_end)));
}

void tstPreview_Calc::date_in_one_cell()
{
    const clsRead_Cell e5 = Template_Cell(QStringLiteral("E5"));
    const clsRead_Cell h5 = Template_Cell(QStringLiteral("H5"));
    for (const char* key : {"sDay", "sMonth", "sYear"})
        Reg_Save(15, QString::fromLatin1(key), QStringLiteral("C5"));
    Fill_Slot(1, Three_Lines);
    Preview_Calc(1, QDate(2024, 3, 5), 0, QStringLiteral("1"));
    QCOMPARE(m_Messages->Texts(), QStringList());
    const QStringList stored = Stored();
    QCOMPARE(stored.size(), 1);
    clsStored_Book book(stored.first());
    QCOMPARE(book.Cell("C5").Text, QStringLiteral("05.03.2024"));
    QCOMPARE(book.Cell("E5").Formula, e5.Formula);
    QCOMPARE(book.Cell("H5").Formula, h5.Formula);
}

void tstPreview_Calc::cards_of_one_command()
{
    Fill_Slot(1, Three_Lines.mid(0, 1), QStringLiteral("150"), QStringLiteral("Суп"));
    Fill_Slot(2, Three_Lines.mid(1, 2), QStringLiteral("100"), QStringLiteral("Салат"));
    Fill_Slot(3, Three_Lines, QStringLiteral("250"), QStringLiteral("Жаркое"));
    Preview_Calc(1, QDate(2024, 3, 5), 0, QStringLiteral("1"));
    Preview_Calc(2, QDate(2024, 3, 5), 5, QStringLiteral("2"));
    Preview_Calc(3, QDate(2024, 3, 5), 0, QStringLiteral("3"));
    QCOMPARE(m_Messages->Texts(), QStringList());
    const QStringList stored = Stored();
    QCOMPARE(stored.size(), 3);
    const QString dishes[] = {QStringLiteral("Суп"), QStringLiteral("Салат"), QStringLiteral("Жаркое")};
    const QString first_lines[] = {Three_Lines[0].Name, Three_Lines[1].Name, Three_Lines[0].Name};
    for (int k = 0; k < 3; ++k) {
        clsStored_Book book(stored[k]);
        QVERIFY(book.Is_Open());
        QCOMPARE(book.Cell("F4").Text, dishes[k]);
        QCOMPARE(book.Cell("M4").Text, QString::number(k + 1));
        QCOMPARE(book.Cell("B8").Text, first_lines[k]);
    }
}

void tstPreview_Calc::line_without_mass()
{
    Fill_Slot(1, {{QStringLiteral("Вода"), 0.0, 0.0}, {QStringLiteral("Лук репчатый"), 0.05, 1.5}});
    Preview_Calc(1, QDate(2024, 3, 5), 0, QString());
    QCOMPARE(m_Messages->Texts(), QStringList());
    const QStringList stored = Stored();
    QCOMPARE(stored.size(), 1);
    clsStored_Book book(stored.first());
    QCOMPARE(book.Cell("B8").Text, QStringLiteral("Вода"));
    QVERIFY(book.Cell("J8").Empty());
    QCOMPARE(book.Cell("I8").Type, css::table::CellContentType_VALUE);
    QCOMPARE(book.Cell("L8").Type, css::table::CellContentType_VALUE);
    QCOMPARE(book.Cell("J9").Value, 30.0);
    QCOMPARE(book.Cell("L10").Value, 150.0);
}

// Lines whose products had no price cost 0: the row before the signatures names them, so that a
// printed card never passes their 0 off as a price; the rest of the card is as ever.
void tstPreview_Calc::lines_without_price()
{
    Fill_Slot(1, {{QStringLiteral("Бананы"), 0.12, 0.0}, {QStringLiteral("Сахар"), 0.05, 1.5},
                  {QStringLiteral("Киви"), 0.03, 0.0}});
    for (int line : {1, 3})
        Menu_Dishes(1)->Item(line)->clsProds()->No_Price = true;
    Preview_Calc(1, QDate(2024, 3, 5), 0, QString());
    QCOMPARE(m_Messages->Texts(), QStringList());
    const QStringList stored = Stored();
    QCOMPARE(stored.size(), 1);
    clsStored_Book book(stored.first());
    // The set for 100 dishes and the sale price: the sugar's alone.
    QCOMPARE(book.Cell("L11").Value, 150.0);
    QCOMPARE(book.Cell("L12").Value, 1.5);
    QCOMPARE(book.Cell("A13").Text, QStringLiteral("Выход в готовом виде"));
    QCOMPARE(book.Cell("A14").Text, QStringLiteral("Нет цены: Бананы, Киви"));
    // Not a line to sign: no place for a signature beside it.
    QCOMPARE(book.Cell("I14").Text, QString());
    QCOMPARE(book.Cell("B15").Text, QStringLiteral("Зав. производством"));

    // Every line priced: no note.
    Menu_Dishes(1)->Item(1)->clsProds()->No_Price = false;
    Menu_Dishes(1)->Item(3)->clsProds()->No_Price = false;
    Preview_Calc(1, QDate(2024, 3, 5), 0, QString());
    const QStringList again = Stored();
    QCOMPARE(again.size(), 2);
    QVERIFY(clsStored_Book(again.last()).Cell("A14").Text.isEmpty());
}

// The dish's nutrition per portion takes the row under the output; the note of lines without a
// price and the signatures come a row lower, and the card stays on its one page.
void tstPreview_Calc::nutrition_row()
{
    Fill_Slot(1, {{QStringLiteral("Бананы"), 0.12, 0.0}, {QStringLiteral("Сахар"), 0.05, 1.5}});
    Menu_Dishes(1)->Item(1)->clsProds()->No_Price = true;
    const QString nutrition = QStringLiteral("Пищевая ценность порции: 245 ккал, Б 12,5, Ж 8,0, У 30,1");
    Preview_Calc(clsCard_Order{1, 0, QStringLiteral("1"), nutrition}, QDate(2024, 3, 5));
    QCOMPARE(m_Messages->Texts(), QStringList());
    const QStringList stored = Stored();
    QCOMPARE(stored.size(), 1);
    clsStored_Book book(stored.first());
    QCOMPARE(book.Cell("A12").Text, QStringLiteral("Выход в готовом виде"));
    QCOMPARE(book.Cell("A13").Text, nutrition);
    QCOMPARE(book.Cell("A14").Text, QStringLiteral("Нет цены: Бананы"));
    QCOMPARE(book.Cell("B15").Text, QStringLiteral("Зав. производством"));
    // Its printed form is one page.
    const QStringList pdfs = QDir(m_Out).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
    QCOMPARE(pdfs.size(), 1);
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {m_Out + QLatin1Char('/') + pdfs.first()});
    QVERIFY(info.waitForFinished(30000));
    QVERIFY2(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))),
             "the card takes more than one page");
}

void tstPreview_Calc::price_texts_data()
{
    QTest::addColumn<double>("brutto");
    QTest::addColumn<double>("en");
    QTest::addColumn<QString>("text");
    QTest::newRow("kopecks") << 0.12 << 6.0 << QStringLiteral("50,00");
    QTest::newRow("one kopeck") << 100.0 << 1.0 << QStringLiteral("0,01");
    QTest::newRow("below one kopeck") << 1000.0 << 1.2 << QStringLiteral("0,0012");
    QTest::newRow("far below one kopeck") << 100000.0 << 3.5 << QStringLiteral("0,000035");
    QTest::newRow("free") << 0.1 << 0.0 << QStringLiteral("0,00");
}

void tstPreview_Calc::price_texts()
{
    QFETCH(double, brutto);
    QFETCH(double, en);
    QFETCH(QString, text);
    Fill_Slot(1, {{QStringLiteral("Шафран"), brutto, en}});
    Preview_Calc(1, QDate(2024, 3, 5), 0, QString());
    const QStringList stored = Stored();
    QCOMPARE(stored.size(), 1);
    clsStored_Book book(stored.first());
    QCOMPARE(book.Cell("J8").Text, text);
}

void tstPreview_Calc::empty_names_and_number()
{
    const clsRead_Cell d1 = Template_Cell(QStringLiteral("D1"));
    const clsRead_Cell d2 = Template_Cell(QStringLiteral("D2"));
    Fill_Slot(1, Three_Lines);
    Preview_Calc(1, QDate(2024, 3, 5), 0, QString());
    QCOMPARE(m_Messages->Texts(), QStringList());
    const QStringList stored = Stored();
    QCOMPARE(stored.size(), 1);
    clsStored_Book book(stored.first());
    QCOMPARE(book.Cell("D1").Formula, d1.Formula);
    QCOMPARE(book.Cell("D2").Formula, d2.Formula);
    QVERIFY(book.Cell("M4").Empty());
    QVERIFY(book.Cell("H3").Text.isEmpty());
}

void tstPreview_Calc::Make_Units_Base()
{
    Set_Default_Base_Names();
    Data_Subdir = QStringLiteral("DB");
    const QString data = Bases_Dir + QStringLiteral("/DB");
    QVERIFY(QDir().mkpath(data));
    QString error;
    QVERIFY2(Create_Base_Files(data, &error), qPrintable(error));
    clsBase_Writer writer;
    QVERIFY(writer.Open(data + QLatin1Char('/') + Calc_Base_File));
    const QStringList columns{QStringLiteral("ID"), QStringLiteral("Pref"), QStringLiteral("Koef")};
    QVERIFY(writer.Insert(EDI_Table, columns, {1, QStringLiteral("г"), 1.0}) >= 0);
    QVERIFY(writer.Insert(EDI_Table, columns, {3, QStringLiteral("кг"), 0.001}) >= 0);
    QVERIFY(writer.Insert(EDI_Table, columns, {4, QStringLiteral("шт"), 0.0}) >= 0);
    QVERIFY(writer.Insert(EDI_Table, columns, {5, QStringLiteral("?"), QVariant()}) >= 0);
    QVERIFY2(writer.Commit(), qPrintable(writer.Error()));
    Init_Base_List();
    Connect_Base(Calc_Base_File, EDI_Table);
}

void tstPreview_Calc::unit_koef_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("koef");   // 0: none
    QTest::newRow("kilogram") << 3 << 0.001;
    QTest::newRow("gram") << 1 << 1.0;
    QTest::newRow("coefficient 0") << 4 << 0.0;
    QTest::newRow("empty coefficient") << 5 << 0.0;
    QTest::newRow("no such unit") << 99 << 0.0;
}

void tstPreview_Calc::unit_koef()
{
    QFETCH(int, unit);
    QFETCH(double, koef);
    Make_Units_Base();
    const auto found = Find_Unit(unit);
    QCOMPARE(found.has_value(), koef != 0);
    if (found)
        QCOMPARE(found->Koef, koef);
    QCOMPARE(m_Messages->Texts(), QStringList());
}

void tstPreview_Calc::recalculated_prices()
{
    Make_Units_Base();
    Reg_Save(15, QStringLiteral("bReCalcPrice"), QStringLiteral("1"));
    Reg_Save(15, QStringLiteral("lCodeReCalc"), QStringLiteral("3"));
    Fill_Slot(1, Three_Lines.mid(0, 2));
    Preview_Calc(1, QDate(2024, 3, 5), 10, QStringLiteral("2"));
    QCOMPARE(m_Messages->Texts(), QStringList());
    const QStringList stored = Stored();
    QCOMPARE(stored.size(), 1);
    clsStored_Book book(stored.first());
    // The norm goes into the unit with the price: 0,012 kg at 50 000 a kilogram is 600.
    QCOMPARE(book.Cell("J8").Value, 50000.0);
    QCOMPARE(book.Cell("J9").Value, 30000.0);
    QCOMPARE(book.Cell("I8").Value, 0.012);
    QCOMPARE(book.Cell("I9").Value, 0.005);
    QCOMPARE(book.Cell("I8").Text, QStringLiteral("0,012 кг"));
    QCOMPARE(book.Cell("L8").Value, 600.0);
    QCOMPARE(book.Cell("L9").Value, 150.0);
}

// Eggs are priced per piece (a unit of coefficient 1) and their recipe counts pieces: with the
// mass scale of grams and kilograms their line prints 25 eggs at 14,60, the beef line beside
// it kilograms at the price of a kilogram; the sums and totals are the lines' costs.
void tstPreview_Calc::pieces_on_the_card()
{
    Make_Units_Base();
    clsBase_Writer writer;
    QVERIFY(writer.Open(Bases_Dir + QStringLiteral("/DB/") + Calc_Base_File));
    QVERIFY(writer.Insert(EDI_Table, {"ID", "Pref", "Koef"}, {6, QStringLiteral("шт"), 1.0}) >= 0);
    const QStringList columns{"KodProd", "ID_Sel", "Price", "EdI"};
    QVERIFY(writer.Insert(Price_Table, columns, {30, 1, 14.6, 6}) >= 0);
    QVERIFY(writer.Insert(Price_Table, columns, {31, 1, 50.0, 3}) >= 0);
    QVERIFY2(writer.Commit(), qPrintable(writer.Error()));
    Reg_Save(15, QStringLiteral("dKoefPrice"), QStringLiteral("1000"));
    Fill_Slot(1, {{QStringLiteral("Яйцо"), 0.25, 0.25 * 14.6}, {QStringLiteral("Говядина"), 120, 6.0}});
    Menu_Dishes(1)->Item(1)->clsProds()->Kod = QStringLiteral("30");
    Menu_Dishes(1)->Item(2)->clsProds()->Kod = 31LL;

    Preview_Calc(1, QDate(2024, 3, 5), 0, QString());
    QCOMPARE(m_Messages->Texts(), QStringList());
    const QStringList stored = Stored();
    QCOMPARE(stored.size(), 1);
    clsStored_Book book(stored.first());
    QCOMPARE(book.Cell("I8").Value, 25.0);
    QCOMPARE(book.Cell("J8").Value, 14.6);
    QCOMPARE(book.Cell("L8").Value, 365.0);
    QCOMPARE(book.Cell("I9").Value, 12.0);
    QCOMPARE(book.Cell("J9").Value, 50.0);
    QCOMPARE(book.Cell("L9").Value, 600.0);
    QCOMPARE(book.Cell("L10").Value, 965.0);
    QCOMPARE(book.Cell("L11").Value, 9.65);
}

// The card of a new user's bases: recipe masses in grams, millilitres and pieces, prices per
// kilogram, litre and piece (units "кг" and "л" of coefficient 0,001, "шт" of 1), "dKoefPrice"
// left at 1. Each line reads in its product's own unit, and another program reading the stored
// workbook finds price × norm = sum on every line and the unit beside every norm.
void tstPreview_Calc::lines_in_their_own_units_data()
{
    QTest::addColumn<QString>("bReCalcPrice");
    QTest::addColumn<QStringList>("norms");      // as printed
    QTest::addColumn<QStringList>("prices");
    QTest::addColumn<QStringList>("units");

    // Potatoes 92,307692 g at 36,75 a kilogram (35 and 5 %), milk 200 ml at 90 a litre, a
    // quarter of an egg at 14,60 a piece.
    QTest::newRow("own units") << QStringLiteral("0") << QStringList{"9,231 кг", "20,000 л", "25,000 шт"}
                               << QStringList{"36,75", "90,00", "14,60"} << QStringList{"кг", "л", "шт"};
    // Recalculated to kilograms: the litre line follows, the pieces stay pieces.
    QTest::newRow("recalculated to kilograms") << QStringLiteral("1") << QStringList{"9,231 кг", "20,000 кг", "25,000 шт"}
                                               << QStringList{"36,75", "90,00", "14,60"} << QStringList{"кг", "кг", "шт"};
}

void tstPreview_Calc::lines_in_their_own_units()
{
    QFETCH(QString, bReCalcPrice);
    QFETCH(QStringList, norms);
    QFETCH(QStringList, prices);
    QFETCH(QStringList, units);

    Make_Units_Base();
    clsBase_Writer writer;
    QVERIFY(writer.Open(Bases_Dir + QStringLiteral("/DB/") + Calc_Base_File));
    QVERIFY(writer.Insert(EDI_Table, {"ID", "Pref", "Koef"}, {6, QStringLiteral("шт"), 1.0}) >= 0);
    QVERIFY(writer.Insert(EDI_Table, {"ID", "Pref", "Koef"}, {7, QStringLiteral("л"), 0.001}) >= 0);
    const QStringList columns{"KodProd", "ID_Sel", "Price", "Nac", "EdI"};
    QVERIFY(writer.Insert(Price_Table, columns, {40, 1, 35.0, 5.0, 3}) >= 0);
    QVERIFY(writer.Insert(Price_Table, columns, {41, 1, 90.0, QVariant(), 7}) >= 0);
    QVERIFY(writer.Insert(Price_Table, columns, {42, 1, 14.6, QVariant(), 6}) >= 0);
    QVERIFY2(writer.Commit(), qPrintable(writer.Error()));
    Reg_Save(15, QStringLiteral("bReCalcPrice"), bReCalcPrice);
    Reg_Save(15, QStringLiteral("lCodeReCalc"), QStringLiteral("3"));
    // The costs as adding the dish works them out: price × Koef × Brutto.
    Fill_Slot(1, {{QStringLiteral("Картофель"), 92.307692, 36.75 * 0.001 * 92.307692},
                  {QStringLiteral("Молоко"), 200, 90 * 0.001 * 200},
                  {QStringLiteral("Яйцо"), 0.25, 14.6 * 0.25}});
    for (int i = 1; i <= 3; ++i)
        Menu_Dishes(1)->Item(i)->clsProds()->Kod = QString::number(39 + i);

    Preview_Calc(1, QDate(2024, 3, 5), 0, QString());
    QCOMPARE(m_Messages->Texts(), QStringList());
    const QStringList stored = Stored();
    QCOMPARE(stored.size(), 1);
    {
        clsStored_Book book(stored.first());
        for (int i = 0; i < 3; ++i) {
            const QString row = QString::number(8 + i);
            QCOMPARE(book.Cell(QStringLiteral("I") + row).Text, norms[i]);
            QCOMPARE(book.Cell(QStringLiteral("J") + row).Text, prices[i]);
        }
        QCOMPARE(book.Cell("L8").Text, QStringLiteral("339,23"));
        QCOMPARE(book.Cell("L9").Text, QStringLiteral("1800,00"));
        QCOMPARE(book.Cell("L10").Text, QStringLiteral("365,00"));
    }

    QProcess read;
    read.start(QStringLiteral("/usr/bin/python3"),
               QStringList{QStringLiteral(KOLMIRT_CARD_LINES), stored.first(), QStringLiteral("8"), QStringLiteral("I"),
                           QStringLiteral("J"), QStringLiteral("L")} + units);
    QVERIFY(read.waitForFinished(60000));
    QVERIFY2(read.exitStatus() == QProcess::NormalExit && read.exitCode() == 0,
             qPrintable(QString::fromUtf8(read.readAllStandardOutput() + read.readAllStandardError())));
}

void tstPreview_Calc::template_missing()
{
    QVERIFY(QFile::remove(Template_Path()));
    Fill_Slot(1, Three_Lines);
    Preview_Calc(1, QDate(2024, 3, 5), 10, QString());
    Preview_Calc(1, QDate(2024, 3, 5), 10, QString());
    QCOMPARE(m_Messages->Boxes.size(), 2);
    for (const auto& box : m_Messages->Boxes) {
        QCOMPARE(box.Text, QStringLiteral("Нет шаблона калькуляции\nfrmMenu\nPreview_Calc\nКод: 0"));
        QCOMPARE(box.Buttons, Msg_Buttons::OK);
        QCOMPARE(box.Icon, Msg_Icon::Critical);
        QCOMPARE(box.Title, QStringLiteral("Колмирт"));
    }
    QVERIFY(Stored().isEmpty());
}

void tstPreview_Calc::slot_without_lines_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<bool>("listed");   // the slot holds a list, an empty one
    QTest::newRow("slot never filled") << 2 << false;
    QTest::newRow("slot with an empty list") << 2 << true;
    QTest::newRow("slot beyond the last") << 7 << false;
    QTest::newRow("slot 0") << 0 << false;
}

void tstPreview_Calc::slot_without_lines()
{
    QFETCH(int, slot);
    QFETCH(bool, listed);
    Fill_Slot(1, Three_Lines);
    Menu_Dishes.Resize(3);
    if (listed)
        Menu_Dishes.Set(slot, std::make_shared<colBludo>());
    Preview_Calc(slot, QDate(2024, 3, 5), 10, QStringLiteral("4"));

    QCOMPARE(m_Messages->Texts(),
             QStringList{QStringLiteral("У блюда нет ни одного продукта: калькуляционная карточка не составлена.")});
    QCOMPARE(m_Messages->Boxes.first().Icon, Msg_Icon::Exclamation);
    QCOMPARE(m_Messages->Boxes.first().Title, App_Title);
    QVERIFY(Stored().isEmpty());
    // The workspace is as it was.
    QCOMPARE(Menu_Dishes.Upper(), 3);
    QVERIFY(Menu_Dishes.Has(1));
    QCOMPARE(Menu_Dishes.Has(2), listed);
    QVERIFY(!Menu_Dishes.Has(3));
    if (listed)
        QCOMPARE(Menu_Dishes(2)->Count(), 0);
}

void tstPreview_Calc::no_display_and_no_folder()
{
    QVERIFY(!Display_Present());
    Reg_Save(1, QStringLiteral("Export_Folder"), QString());
    Fill_Slot(1, Three_Lines);
    QVERIFY(!Start_Excel());
    QVERIFY(!Excel_App);
    QCOMPARE(m_Messages->Boxes.size(), 1);
    const auto& box = m_Messages->Boxes.first();
    QCOMPARE(box.Text, QStringLiteral("Нет экрана, на котором можно показать книгу LibreOffice Calc.\n"
                                      "Чтобы книги сохранялись в папку, укажите её в параметре \"Export_Folder\" "
                                      "раздела \"Documents\" настроек программы."));
    QCOMPARE(box.Icon, Msg_Icon::Exclamation);
    QCOMPARE(box.Title, App_Title);

    // Once the folder is set the cards are stored there.
    Reg_Save(1, QStringLiteral("Export_Folder"), m_Out);
    QVERIFY(Start_Excel());
    Preview_Calc(1, QDate(2024, 3, 5), 10, QString());
    QCOMPARE(m_Messages->Boxes.size(), 1);
    QCOMPARE(Stored().size(), 1);
}

void tstPreview_Calc::template_not_a_spreadsheet()
{
    QFile file(Template_Path());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("Это не таблица, а просто текст.\n");
    file.close();
    Fill_Slot(1, Three_Lines);
    Preview_Calc(1, QDate(2024, 3, 5), 10, QString());
    QCOMPARE(m_Messages->Boxes.size(), 1);
    const auto& box = m_Messages->Boxes.first();
    QCOMPARE(box.Text, QStringLiteral("Возникла ошибка: Файл шаблона не является электронной таблицей: ") +
                           QDir::toNativeSeparators(Template_Path()));
    QCOMPARE(box.Icon, Msg_Icon::Critical);
    QCOMPARE(box.Title, App_Title);
    QVERIFY(Stored().isEmpty());

    // The next card of the command is still made once the template is sound again.
    QVERIFY(QFile::remove(Template_Path()));
    QVERIFY(QFile::copy(QStringLiteral(KOLMIRT_TEST_TEMPLATES "/calc.xlt"), Template_Path()));
    Preview_Calc(1, QDate(2024, 3, 5), 10, QString());
    QCOMPARE(m_Messages->Boxes.size(), 1);
    QCOMPARE(Stored().size(), 1);
}

void tstPreview_Calc::office_gone_reported_once()
{
    Fill_Slot(1, Three_Lines);
    const int generation = Office_Link().Generation;
    const pid_t office = Office_Process_Id();
    QVERIFY(office > 0);
    QCOMPARE(::kill(office, SIGKILL), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!Office_Alive(generation), 10000);

    Preview_Calc(1, QDate(2024, 3, 5), 10, QString());
    Preview_Calc(1, QDate(2024, 3, 5), 10, QString());
    QCOMPARE(m_Messages->Boxes.size(), 1);
    QCOMPARE(m_Messages->Boxes.first().Text,
             QStringLiteral("Калькуляция не закончена: LibreOffice Calc завершился во время работы, связь с ним "
                            "потеряна. Повторите команду: LibreOffice Calc будет запущен заново."));
    QCOMPARE(m_Messages->Boxes.first().Icon, Msg_Icon::Critical);
    QVERIFY(!Excel_App);
    QVERIFY(Stored().isEmpty());

    // The next command starts a new office.
    QVERIFY(Start_Excel());
    Preview_Calc(1, QDate(2024, 3, 5), 10, QString());
    QCOMPARE(m_Messages->Boxes.size(), 1);
    QCOMPARE(Stored().size(), 1);
}

// The office stops answering in the middle of a card (it is frozen right after one step of the
// card has failed and said so): the watchdog ends it after the call limit, the card stops with
// one message, and the next command works with a new office.
void tstPreview_Calc::office_that_stops_answering()
{
    class clsFreezing_Messages : public clsTest_Messages
    {
    public:
        Msg_Answer Msg_Box(const QString& text, Msg_Buttons buttons, Msg_Icon icon, const QString& title) override
        {
            if (text.startsWith(QStringLiteral("Возникла ошибка")) && Frozen == 0) {
                Frozen = Office_Process_Id();
                ::kill(Frozen, SIGSTOP);
            }
            return clsTest_Messages::Msg_Box(text, buttons, icon, title);
        }
        pid_t Frozen = 0;
    };
    m_Messages.reset();
    clsFreezing_Messages messages;
    Reg_Save(1, QStringLiteral("Office_Wait"), QStringLiteral("2"));
    Reg_Save(15, QStringLiteral("sTitleCard"), QStringLiteral("не ячейка"));
    QVERIFY(Start_Excel());
    const int generation = Office_Link().Generation;
    Fill_Slot(1, Three_Lines);
    Fill_Slot(2, Three_Lines);

    Preview_Calc(1, QDate(2024, 3, 5), 10, QString());
    Preview_Calc(2, QDate(2024, 3, 5), 10, QString());
    QVERIFY(messages.Frozen > 0);
    QCOMPARE(messages.Texts().size(), 2);
    QCOMPARE(messages.Texts().last(),
             QStringLiteral("Калькуляция не закончена: LibreOffice Calc не ответил за 2 с и был закрыт. Повторите "
                            "команду: LibreOffice Calc будет запущен заново."));
    QVERIFY(!Excel_App);
    QVERIFY(!Office_Alive(generation));
    QVERIFY(Stored().isEmpty());

    Reg_Save(15, QStringLiteral("sTitleCard"), QStringLiteral("A3"));
    messages.Clear();
    QVERIFY(Start_Excel());
    Preview_Calc(1, QDate(2024, 3, 5), 10, QString());
    QCOMPARE(messages.Texts(), QStringList());
    QCOMPARE(Stored().size(), 1);
    QVERIFY(Office_Process_Id() != messages.Frozen);
}

// A card stored one at a time has its .pdf made by a helper office while the program's office
// stores the .xlsx: the files are those the program's office makes alone, a lost helper only
// costs time, and a card whose .xlsx was not stored leaves no .pdf behind.
void tstPreview_Calc::pdf_from_a_helper_office()
{
    if (QThread::idealThreadCount() < 4)
        QSKIP("no helper office on a machine of fewer than four cores");
    Fill_Slot(1, Three_Lines);
    // The helper is started in the background; a later card finds it there.
    QTRY_VERIFY_WITH_TIMEOUT(Pdf_Made_Beside(), 30000);
    QVERIFY(Office_Process_Id(1) > 0);
    Preview_Calc(1, QDate(2024, 3, 5), 10, QStringLiteral("7"));
    QCOMPARE(m_Messages->Texts(), QStringList());
    QCOMPARE(Stored().size(), 1);

    // Without its helper the program's office makes the .pdf itself, and says nothing.
    Kill_Child_Process(Office_Process_Id(1));
    Preview_Calc(1, QDate(2024, 3, 5), 10, QStringLiteral("7"));
    QCOMPARE(m_Messages->Texts(), QStringList());
    const QStringList stored = Stored();
    QCOMPARE(stored, (QStringList{m_Out + QStringLiteral("/calc_001.xlsx"), m_Out + QStringLiteral("/calc_002.xlsx")}));
    // The same page: the two offices may embed the fonts in another order.
    const QTemporaryDir pages;
    QVERIFY(QDir().mkpath(pages.path() + QStringLiteral("/1")) && QDir().mkpath(pages.path() + QStringLiteral("/2")));
    const clsRendered_Page helper_page = Render_First_Page(m_Out + QStringLiteral("/calc_001.pdf"), pages.path() + QStringLiteral("/1"));
    const clsRendered_Page own_page = Render_First_Page(m_Out + QStringLiteral("/calc_002.pdf"), pages.path() + QStringLiteral("/2"));
    QVERIFY2(helper_page.Width > 0, "pdftoppm did not render the card");
    QCOMPARE(helper_page.Width, own_page.Width);
    QCOMPARE(helper_page.Height, own_page.Height);
    QVERIFY(helper_page.Pixels == own_page.Pixels);
    QCOMPARE(Sheet_Differences(clsStored_Book(stored[0]), clsStored_Book(stored[1])), QStringList());

    // The program's office lost with the helper at work: told once, and no file of the card.
    QVERIFY(Start_Excel());
    QTRY_VERIFY_WITH_TIMEOUT(Pdf_Made_Beside(), 30000);
    QVERIFY(Office_Process_Id(1) > 0);
    Kill_Child_Process(Office_Process_Id());
    Preview_Calc(1, QDate(2024, 3, 5), 10, QStringLiteral("7"));
    QCOMPARE(m_Messages->Boxes.size(), 1);
    QVERIFY(m_Messages->Boxes.first().Text.startsWith(QStringLiteral("Калькуляция не закончена: ")));
    QCOMPARE(QDir(m_Out).entryList(QDir::Files).size(), 4);
}

// A session of its own, started with other settings, writes its cards through its own
// application into its own folder; the program's application and folder are left as they were,
// and the card is the one the program's session makes.
void tstPreview_Calc::card_through_a_session_of_its_own()
{
    Fill_Slot(1, Three_Lines);
    const QTemporaryDir own_out;
    QVERIFY(own_out.isValid());
    Reg_Save(1, QStringLiteral("Export_Folder"), own_out.path());
    clsCalc_Session own;
    QVERIFY(Start_Excel(own));
    QVERIFY(own.App && own.App.get() != Excel_App.get());
    const clsSpreadsheet_App* const program_app = Excel_App.get();
    QVERIFY(program_app);
    Preview_Calc(1, QDate(2024, 3, 5), 10, QStringLiteral("7"), own);
    QCOMPARE(m_Messages->Texts(), QStringList());
    QCOMPARE(QDir(own_out.path()).entryList(QDir::Files, QDir::Name),
             (QStringList{QStringLiteral("calc_001.pdf"), QStringLiteral("calc_001.xlsx")}));
    QCOMPARE(Stored(), QStringList());
    QVERIFY(Excel_App.get() == program_app);

    // The program's session keeps the folder it was started with.
    Preview_Calc(1, QDate(2024, 3, 5), 10, QStringLiteral("7"));
    QCOMPARE(m_Messages->Texts(), QStringList());
    QCOMPARE(Stored(), QStringList{m_Out + QStringLiteral("/calc_001.xlsx")});
    QCOMPARE(Sheet_Differences(clsStored_Book(own_out.path() + QStringLiteral("/calc_001.xlsx")),
                               clsStored_Book(m_Out + QStringLiteral("/calc_001.xlsx"))),
             QStringList());
    QCOMPARE(QDir(own_out.path()).entryList(QDir::Files).size(), 2);
    own.Release();
    QVERIFY(!own.App);
    QVERIFY(Excel_App.get() == program_app);
}

QTEST_GUILESS_MAIN(tstPreview_Calc)
#include "test_preview_calc.moc"
