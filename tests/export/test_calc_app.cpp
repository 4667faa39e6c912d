/*
 * Drives the spreadsheet app object against a real office process and checks what ends up in the
 * stored files. A typical test makes a hidden app, opens a template, writes cells or borders and
 * calls Show, which stores the open workbooks into the given folder and closes them. The result is
 * then loaded again through the same office by a separate reader, so the checks rest on the saved
 * file and not on the app's own view of it. Document counts taken before and after show whether
 * anything was left open in the office. Near the end the office process is killed on purpose, so
 * tests after that point work with a newly started one.
 */
#include "export/calc_app.h"
#include "export/office.h"
#include "model/error.h"
#include "support/test_support.h"

#include <com/sun/star/awt/FontSlant.hpp>
#include <com/sun/star/awt/FontWeight.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/table/BorderLine2.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/util/XCloseable.hpp>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <xlsxwriter.h>

#include <cerrno>
#include <csignal>
#include <functional>

#include <unistd.h>

namespace css = ::com::sun::star;
using css::uno::Any;
using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;

namespace {

// The macro has to expand to a string literal, since QStringLiteral builds its data at compile
// time.
const QString Templates = QStringLiteral(KOLMIRT_TEST_TEMPLATES);

// Tests that read stored files back pass a folder under m_Dir, so they know where to look; the
// others leave it empty.
std::unique_ptr<clsSpreadsheet_App> Hidden_App(const QString& store_folder = {})
{
    clsSpreadsheet_Options options;
    options.Visible = false;
    options.Store_Folder = store_folder;
    return Create_Spreadsheet_App(options);
}

// Every document of the office, with a window or without: the office's list of all its documents.
int Open_Documents()
{
    const Reference<css::uno::XComponentContext> context = Office_Link().Context;
    // UNO_QUERY_THROW turns a missing interface into an exception, so a failed lookup cannot pass
    // for a count of zero.
    Reference<css::container::XEnumerationAccess> all(
        context->getValueByName(rtl::OUString("/singletons/com.sun.star.frame.theGlobalEventBroadcaster")), UNO_QUERY_THROW);
    Reference<css::container::XEnumeration> e = all->createEnumeration();
    int count = 0;
    // The enumeration has no size to ask for, so it is walked to its end; nextElement is called
    // only to move on and its result is dropped.
    for (; e->hasMoreElements(); e->nextElement())
        ++count;
    return count;
}

// A stored workbook read back through the office: its active sheet, or the sheet of that number from 0.
class clsStored_Book
{
public:
    // A negative sheet number means the sheet the workbook was left on when stored. A failed load
    // gives an empty reference, which UNO_QUERY_THROW turns into an exception here rather than in
    // a later cell check.
    explicit clsStored_Book(const QString& path, int sheet = -1)
    {
        css::beans::PropertyValue hidden;
        hidden.Name = rtl::OUString("Hidden");
        hidden.Value <<= true;
        // The target "_blank" asks for a new frame on each load, so two stored books can be open
        // side by side.
        m_Document.set(Office_Link().Desktop->loadComponentFromURL(Office_Url(path), rtl::OUString("_blank"), 0,
                                                                   css::uno::Sequence<css::beans::PropertyValue>(&hidden, 1)),
                       UNO_QUERY_THROW);
        // The active sheet is a matter of the view and not of the document, so it is asked of the
        // controller.
        Reference<css::sheet::XSpreadsheetView> view(m_Document->getCurrentController(), UNO_QUERY_THROW);
        if (sheet < 0)
            m_Sheet.set(view->getActiveSheet(), UNO_QUERY_THROW);
        else
            m_Sheet.set(Reference<css::container::XIndexAccess>(
                            Reference<css::sheet::XSpreadsheetDocument>(m_Document, UNO_QUERY_THROW)->getSheets(), UNO_QUERY_THROW)
                            ->getByIndex(sheet),
                        UNO_QUERY_THROW);
    }
    // Closing matters to the tests that count documents: a book left open would raise every later
    // Open_Documents by one. The argument true hands the duty of closing to whoever objects to it.
    ~clsStored_Book() { Reference<css::util::XCloseable>(m_Document, UNO_QUERY_THROW)->close(true); }

    Reference<css::table::XCell> Cell(const char* address)
    {
        // The lookup by name gives a range even for one address; position 0, 0 is its top left
        // cell. Addresses must be plain ASCII.
        return m_Sheet->getCellRangeByName(rtl::OUString::createFromAscii(address))->getCellByPosition(0, 0);
    }
    QString Text(const char* address)
    {
        // The text as the cell shows it, so a formula gives its result and an empty cell gives an
        // empty string.
        return From_OUString(Reference<css::text::XText>(Cell(address), UNO_QUERY_THROW)->getString());
    }
    // A cell that holds text gives 0.0, which the check of B9 uses to tell the text "1,5" from a
    // number.
    double Value(const char* address) { return Cell(address)->getValue(); }
    Any Property(const char* address, const char* name)
    {
        // The value comes back as an Any; the callers' get<T>() throws if the property holds
        // another type, so a wrong property name or type fails loudly.
        return Reference<css::beans::XPropertySet>(Cell(address), UNO_QUERY_THROW)->getPropertyValue(rtl::OUString::createFromAscii(name));
    }
    // The weight is a float scale, so anything at least as heavy as BOLD counts.
    bool Bold(const char* address) { return Property(address, "CharWeight").get<float>() >= css::awt::FontWeight::BOLD; }
    // Only the true italic slant counts; an oblique one does not.
    bool Italic(const char* address) { return Property(address, "CharPosture").get<css::awt::FontSlant>() == css::awt::FontSlant_ITALIC; }
    // "none", "thin", "medium" or "thick" for one edge of a cell.
    QString Edge(const char* address, const char* edge)
    {
        const auto line = Property(address, edge).get<css::table::BorderLine2>();
        // A line may be described by its total width or by its parts (outer, inner and the gap
        // between them). The larger of the two is taken, so the edge counts as absent only when
        // both are zero.
        const int width = std::max<int>(int(line.LineWidth), line.OuterLineWidth + line.InnerLineWidth + line.LineDistance);
        if (width == 0)
            return QStringLiteral("none");
        // Widths are in hundredths of a millimetre: 1 to 44 is thin, 45 to 74 medium, 75 and up
        // thick. Bands are used because a width can shift a little when it is stored and loaded
        // again.
        if (width < 45)
            return QStringLiteral("thin");
        return width < 75 ? QStringLiteral("medium") : QStringLiteral("thick");
    }

private:
    // Kept so that the destructor can close it; m_Sheet belongs to this document and is of use
    // only while it is open.
    Reference<css::frame::XModel> m_Document;
    Reference<css::table::XCellRange> m_Sheet;
};

} // namespace

// Qt Test runs the private slots in the order they are declared, initTestCase first, and calls a
// slot once per row of its _data partner. Tests that store files use a subfolder of their own, so
// numbering starts at 001 in each.
class tstCalc_App : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void column_number_data();
    void column_number();
    void cell_address_data();
    void cell_address();
    void written_cells_are_stored_as_written();
    void borders_are_stored_per_edge();
    void stored_workbooks_are_numbered_and_closed();
    void hidden_workbook_is_written_on_the_templates_sheet_data();
    void hidden_workbook_is_written_on_the_templates_sheet();
    void unusable_template_is_a_clear_error_data();
    void unusable_template_is_a_clear_error();
    void one_row_selection_has_no_inside_lines();
    void one_office_serves_every_app_object();
    void office_killed_mid_work_is_reported_and_replaced();
    void broken_connection_leaves_the_program_running();

private:
    // Removed with its contents when the test object is destroyed.
    QTemporaryDir m_Dir;
    QString Calc_Template() const { return Templates + QStringLiteral("/calc.xlt"); }
    QString Menu_Template() const { return Templates + QStringLiteral("/menucalc.xlt"); }
};

void tstCalc_App::initTestCase()
{
    // Keeps the office profile out of the user's own data folder.
    QStandardPaths::setTestModeEnabled(true);
    // A failed check in initTestCase stops the whole run, so a missing template is reported once
    // here and not as a string of office errors.
    QVERIFY(m_Dir.isValid());
    QVERIFY(QFile::exists(Calc_Template()));
    QVERIFY(QFile::exists(Menu_Template()));
}

void tstCalc_App::column_number_data()
{
    QTest::addColumn<QString>("letters");
    QTest::addColumn<int>("number");
    QTest::newRow("A") << "A" << 1;
    QTest::newRow("J") << "J" << 10;
    QTest::newRow("L") << "L" << 12;
    QTest::newRow("Z") << "Z" << 26;
    QTest::newRow("AA") << "AA" << 27;
    QTest::newRow("AB") << "AB" << 28;
    // Letters count as digits from 1 to 26 in base 26: ZZ is 26 * 26 + 26 = 702, and AAA follows
    // as 676 + 26 + 1 = 703.
    QTest::newRow("ZZ") << "ZZ" << 702;
    QTest::newRow("AAA") << "AAA" << 703;
    // The last column of an xlsx sheet: 24 * 676 + 6 * 26 + 4 = 16384.
    QTest::newRow("XFD") << "XFD" << 16384;
    QTest::newRow("lower case") << "j" << 10;
    // Columns count from 1, so 0 is free to mean "not a column"; the remaining rows all expect it.
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("digits") << "12" << 0;
    QTest::newRow("address") << "A1" << 0;
    // A letter, but outside A to Z, so a general "is it a letter" test would not be enough.
    QTest::newRow("Cyrillic") << "Б" << 0;
    QTest::newRow("space inside") << "A B" << 0;
    // Ten letters would come to about 1.5e14, far past a 32-bit int; the answer must be 0 and not
    // an overflowed number.
    QTest::newRow("too long") << "ZZZZZZZZZZ" << 0;
}

void tstCalc_App::column_number()
{
    QFETCH(QString, letters);
    QFETCH(int, number);
    QCOMPARE(Column_Number(letters), number);
}

void tstCalc_App::cell_address_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("address");
    // The row comes first and the column second, the reverse of the order in the address.
    QTest::newRow("A8") << 8 << 1 << "$A$8";
    QTest::newRow("L10") << 10 << 12 << "$L$10";
    QTest::newRow("Z1") << 1 << 26 << "$Z$1";
    QTest::newRow("AA100") << 100 << 27 << "$AA$100";
    // The last column of the A-something block: 1 * 26 + 26 = 52. It catches a conversion that
    // treats Z as 0 and carries too early.
    QTest::newRow("AZ2") << 2 << 52 << "$AZ$2";
}

void tstCalc_App::cell_address()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, address);
    auto app = Hidden_App();
    QCOMPARE(app->Cell_Address(row, column), address);
    // The same cell with the column given by letters. They are cut from the expected address:
    // "$AA$100" loses its dollar signs, then its digits, and leaves "AA". The work is done on a
    // copy, because remove changes the string in place.
    QCOMPARE(app->Cell_Address(row, QString(address).remove(QLatin1Char('$')).remove(QRegularExpression(QStringLiteral("\\d")))), address);
}

void tstCalc_App::written_cells_are_stored_as_written()
{
    // The folder is not made here, so the stored files found in it below depend on the app making
    // it.
    const QString folder = m_Dir.filePath(QStringLiteral("written"));
    auto app = Hidden_App(folder);
    app->Open_Workbook(Calc_Template());
    app->Set_Range_Value(QStringLiteral("D1"), QStringLiteral("ООО «Ромашка»"));
    app->Set_Range_Value(QStringLiteral("F4"), QStringLiteral("Щи из свежей капусты"));
    app->Set_Cell_Value(8, 1, 1);
    app->Set_Cell_Value(8, 2, QStringLiteral("Капуста белокочанная"));
    app->Set_Cell_Value(8, 9, 12.5);
    app->Set_Cell_Value(8, QStringLiteral("J"), 20.25);
    app->Set_Range_Value(QStringLiteral("L8"), QStringLiteral("=I8*J8/100"));
    // A formula whose result is text: the cell must show 200/10 as it stands and not the quotient
    // 20 or a date.
    app->Set_Cell_Value(14, 9, QStringLiteral("=\"200/10\""));
    // A string with a decimal comma has to stay text, even where the office's locale would read it
    // as one and a half.
    app->Set_Cell_Value(9, QStringLiteral("B"), QStringLiteral("1,5"));
    app->Set_Range_Value(QStringLiteral("M4"), QStringLiteral("к удалению"));
    // A null value empties the cell; it must not leave the earlier text or write a zero.
    app->Set_Range_Value(QStringLiteral("M4"), QVariant());
    app->Set_Bold(QStringLiteral("A11"), true);
    app->Set_Bold(QStringLiteral("A3"), false);
    app->Set_Italic(QStringLiteral("B16"), true);

    // Read back before storing, as the price recalculation does.
    QCOMPARE(app->Cell_Value(8, 9).toDouble(), 12.5);
    // The office has already worked the formula out: 12.5 * 20.25 / 100 = 2.53125.
    QCOMPARE(app->Cell_Value(8, QStringLiteral("L")).toDouble(), 2.53125);
    QCOMPARE(app->Cell_Value(8, 2).toString(), QStringLiteral("Капуста белокочанная"));
    QCOMPARE(app->Cell_Value(14, 9).toString(), QStringLiteral("200/10"));
    // toString would turn a number into text as well, so only the type shows that the cell really
    // holds a string.
    QCOMPARE(app->Cell_Value(14, 9).typeId(), QMetaType::QString);
    QVERIFY(app->Cell_Value(4, QStringLiteral("M")).isNull());
    QCOMPARE(app->Cell_Formula(QStringLiteral("L8")), QStringLiteral("=I8*J8/100"));
    QCOMPARE(app->Cell_Formula(QStringLiteral("I14")), QStringLiteral("=\"200/10\""));
    // For a constant cell the formula is the number itself, written with a decimal point whatever
    // the locale.
    QCOMPARE(app->Cell_Formula(QStringLiteral("J8")), QStringLiteral("20.25"));
    // Show stores and closes the workbook, so reads through the app have to come before it.
    app->Show();

    // The name is the template's base name plus the first free number, here 001 in a new folder.
    clsStored_Book book(folder + QStringLiteral("/calc_001.xlsx"));
    QCOMPARE(book.Text("D1"), QStringLiteral("ООО «Ромашка»"));
    QCOMPARE(book.Text("F4"), QStringLiteral("Щи из свежей капусты"));
    QCOMPARE(book.Value("A8"), 1.0);
    QCOMPARE(book.Text("B8"), QStringLiteral("Капуста белокочанная"));
    QCOMPARE(book.Value("I8"), 12.5);
    QCOMPARE(book.Value("J8"), 20.25);
    QCOMPARE(book.Value("L8"), 2.53125);
    QCOMPARE(From_OUString(book.Cell("L8")->getFormula()), QStringLiteral("=I8*J8/100"));
    QCOMPARE(book.Text("I14"), QStringLiteral("200/10"));
    QCOMPARE(book.Text("B9"), QStringLiteral("1,5"));
    QCOMPARE(book.Cell("B9")->getValue(), 0.0);
    QCOMPARE(book.Text("M4"), QString());
    // The template's own texts stay where they are.
    QCOMPARE(book.Text("A7"), QStringLiteral("№ п/п"));
    QCOMPARE(book.Text("L7"), QStringLiteral("Сумма, руб. коп."));
    QVERIFY(book.Bold("A11"));
    QVERIFY(!book.Bold("A3"));
    // The neighbours A12 and B17 are checked too, to show that the formatting stayed within the
    // cell it was set on.
    QVERIFY(!book.Bold("A12"));
    QVERIFY(book.Italic("B16"));
    QVERIFY(!book.Italic("B17"));
    QVERIFY(QFile::exists(folder + QStringLiteral("/calc_001.pdf")));
}

void tstCalc_App::borders_are_stored_per_edge()
{
    const QString folder = m_Dir.filePath(QStringLiteral("borders"));
    auto app = Hidden_App(folder);
    app->Open_Workbook(Calc_Template());
    // Gives "$A$8:$L$10", three rows, so there are two inside lines: under row 8 and under row 9.
    app->Select_Range(app->Cell_Address(8, 1) + QLatin1Char(':') + app->Cell_Address(10, QStringLiteral("L")));
    for (Border_Edge edge : {Border_Edge::Left, Border_Edge::Top, Border_Edge::Bottom, Border_Edge::Right})
        app->Set_Selection_Border(edge, Border::Continuous, Border::Medium, Border::Color_Automatic);
    // Comes after the outer edges and must leave them as they are: the bottom of A10 is still
    // medium below, while the bottom of A8 is thin.
    app->Set_Selection_Border(Border_Edge::Inside_Horizontal, Border::Continuous, Border::Thin, Border::Color_Automatic);
    // A new selection replaces the old one, so the thick line goes under B12 and C12 only.
    app->Select_Range(QStringLiteral("B12:C12"));
    app->Set_Selection_Border(Border_Edge::Bottom, Border::Continuous, Border::Thick, Border::Color_Automatic);
    app->Show();

    clsStored_Book book(folder + QStringLiteral("/calc_001.xlsx"));
    QCOMPARE(book.Edge("A8", "LeftBorder2"), QStringLiteral("medium"));
    QCOMPARE(book.Edge("A8", "TopBorder2"), QStringLiteral("medium"));
    QCOMPARE(book.Edge("A10", "LeftBorder2"), QStringLiteral("medium"));
    QCOMPARE(book.Edge("A10", "BottomBorder2"), QStringLiteral("medium"));
    QCOMPARE(book.Edge("L8", "RightBorder2"), QStringLiteral("medium"));
    QCOMPARE(book.Edge("L10", "BottomBorder2"), QStringLiteral("medium"));
    QCOMPARE(book.Edge("F8", "TopBorder2"), QStringLiteral("medium"));
    // Lines between the rows, none between the columns.
    QCOMPARE(book.Edge("A8", "BottomBorder2"), QStringLiteral("thin"));
    QCOMPARE(book.Edge("F9", "BottomBorder2"), QStringLiteral("thin"));
    QCOMPARE(book.Edge("F9", "LeftBorder2"), QStringLiteral("none"));
    QCOMPARE(book.Edge("A9", "RightBorder2"), QStringLiteral("none"));
    // Outside the selection nothing changed.
    QCOMPARE(book.Edge("M9", "RightBorder2"), QStringLiteral("none"));
    QCOMPARE(book.Edge("A11", "BottomBorder2"), QStringLiteral("none"));
    QCOMPARE(book.Edge("B12", "BottomBorder2"), QStringLiteral("thick"));
    QCOMPARE(book.Edge("B12", "TopBorder2"), QStringLiteral("none"));
}

void tstCalc_App::stored_workbooks_are_numbered_and_closed()
{
    const QString folder = m_Dir.filePath(QStringLiteral("numbered"));
    QVERIFY(QDir().mkpath(folder));
    // Only the PDF of number 002 exists, yet the number must count as taken for the workbook too,
    // so that an xlsx and its PDF always share one.
    QFile taken(folder + QStringLiteral("/menucalc_002.pdf"));
    QVERIFY(taken.open(QIODevice::WriteOnly));
    taken.close();

    // A starting count, since the office is shared and may hold documents of its own; the checks
    // below compare with it and not with zero.
    const int documents = Open_Documents();
    auto app = Hidden_App(folder);
    // Several workbooks before one Show, as the menu export makes them.
    app->Open_Workbook(Menu_Template());
    app->Set_Cell_Value(10, 2, QStringLiteral("Первое"));
    app->Open_Workbook(Menu_Template());
    app->Set_Cell_Value(10, 2, QStringLiteral("Второе"));
    // Opening a second workbook does not close the first: both wait for Show.
    QCOMPARE(Open_Documents(), documents + 2);
    app->Show();
    QCOMPARE(Open_Documents(), documents);
    app->Open_Workbook(Calc_Template());
    app->Show();
    QCOMPARE(Open_Documents(), documents);

    // The workbooks are numbered in the order they were opened: the first takes 001, the second
    // passes over 002 and takes 003.
    QVERIFY(QFile::exists(folder + QStringLiteral("/menucalc_001.xlsx")));
    QVERIFY(QFile::exists(folder + QStringLiteral("/menucalc_003.xlsx")));
    QVERIFY(QFile::exists(folder + QStringLiteral("/menucalc_003.pdf")));
    QVERIFY(!QFile::exists(folder + QStringLiteral("/menucalc_002.xlsx")));
    QVERIFY(QFile::exists(folder + QStringLiteral("/calc_001.xlsx")));
    {
        clsStored_Book first(folder + QStringLiteral("/menucalc_001.xlsx"));
        QCOMPARE(first.Text("B10"), QStringLiteral("Первое"));
        QCOMPARE(first.Text("I9"), QStringLiteral("Выход, г"));
        clsStored_Book second(folder + QStringLiteral("/menucalc_003.xlsx"));
        QCOMPARE(second.Text("B10"), QStringLiteral("Второе"));
    }

    // Workbooks never shown are not left behind in the office.
    {
        // Destroying the app object at the end of this block, without Show, has to close its
        // workbook; the count after the block proves it.
        auto abandoned = Hidden_App();
        abandoned->Open_Workbook(Calc_Template());
        QCOMPARE(Open_Documents(), documents + 1);
    }
    QCOMPARE(Open_Documents(), documents);
}

void tstCalc_App::hidden_workbook_is_written_on_the_templates_sheet_data()
{
    // The office stores the card template again in a format (one sheet, left on the first), or
    // a workbook of several sheets is written without the office, left on one of them.
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("sheets");
    QTest::addColumn<int>("active");
    // Each row's file is saved under the name calc.xlt, so the content and not the extension has
    // to decide how it is loaded.
    QTest::newRow("xls template") << "MS Excel 97 Vorlage/Template" << 1 << 0;
    QTest::newRow("ods under the template's name") << "calc8" << 1 << 0;
    // A null filter sends the row to the libxlsxwriter branch of the test.
    QTest::newRow("xlsx of three sheets, left on the second") << QString() << 3 << 1;
    QTest::newRow("xlsx of three sheets, left on the first") << QString() << 3 << 0;
}

// A hidden workbook is loaded without a window where it can be: it is still written on the
// sheet the template was left on, whatever its format, with the template's own cells.
void tstCalc_App::hidden_workbook_is_written_on_the_templates_sheet()
{
    QFETCH(QString, filter);
    QFETCH(int, sheets);
    QFETCH(int, active);
    // The row's tag is part of the path, so each row has its own template and its own calc_001.
    const QString folder = m_Dir.filePath(QStringLiteral("sheets/%1").arg(QTest::currentDataTag()));
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/out")));
    const QString path = folder + QStringLiteral("/calc.xlt");
    if (filter.isEmpty()) {
        lxw_workbook* book = workbook_new(path.toUtf8().constData());
        QVERIFY(book);
        for (int i = 0; i < sheets; ++i) {
            lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
            // libxlsxwriter counts from 0, so row 6, column 0 is A7; the app's Set_Cell_Value
            // counts from 1, so 8, 2 is B8.
            worksheet_write_string(sheet, 6, 0, "№ п/п", nullptr);
            if (i == active)
                worksheet_activate(sheet);
        }
        // This call writes the file and also frees the book, so neither it nor its sheets may be
        // used afterwards.
        QCOMPARE(workbook_close(book), LXW_NO_ERROR);
    } else {
        css::beans::PropertyValue hidden;
        hidden.Name = rtl::OUString("Hidden");
        hidden.Value <<= true;
        const Reference<css::lang::XComponent> model =
            Office_Link().Desktop->loadComponentFromURL(Office_Url(Calc_Template()), rtl::OUString("_blank"), 0,
                                                        css::uno::Sequence<css::beans::PropertyValue>(&hidden, 1));
        css::beans::PropertyValue format;
        format.Name = rtl::OUString("FilterName");
        format.Value <<= To_OUString(filter);
        // storeToURL writes a copy and leaves the loaded template tied to its own file, so the
        // shared calc.xlt is not touched.
        Reference<css::frame::XStorable>(model, UNO_QUERY_THROW)
            ->storeToURL(Office_Url(path), css::uno::Sequence<css::beans::PropertyValue>(&format, 1));
        Reference<css::util::XCloseable>(model, UNO_QUERY_THROW)->close(true);
    }

    // Counted only after the template has been prepared and closed, so that work does not enter
    // the comparison.
    const int documents = Open_Documents();
    auto app = Hidden_App(folder + QStringLiteral("/out"));
    app->Open_Workbook(path);
    app->Set_Cell_Value(8, 2, QStringLiteral("Капуста белокочанная"));
    app->Show();
    QCOMPARE(Open_Documents(), documents);

    for (int i = 0; i < sheets; ++i) {
        clsStored_Book book(folder + QStringLiteral("/out/calc_001.xlsx"), i);
        // Every sheet is read, not just the active one: the text must be on the sheet the template
        // was left on and B8 must be empty on the others.
        QCOMPARE(book.Text("B8"), i == active ? QStringLiteral("Капуста белокочанная") : QString());
        QCOMPARE(book.Text("A7"), QStringLiteral("№ п/п"));
    }
}

void tstCalc_App::unusable_template_is_a_clear_error_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    // The column type must match the variable in QFETCH exactly, hence long here and the L suffix
    // on 53.
    QTest::addColumn<long>("number");
    QTest::addColumn<QString>("description");
    // A null QByteArray means that no file is made at all, while the empty but non-null one two
    // rows down makes a file of zero bytes. The test tells them apart with isNull.
    QTest::newRow("missing") << "missing/calc.xlt" << QByteArray() << 53L << "Нет файла шаблона: %1";
    QTest::newRow("text file") << "text/calc.xlt" << QByteArray("это не таблица\n") << Err::Not_A_Spreadsheet
                               << "Файл шаблона не является электронной таблицей: %1";
    QTest::newRow("empty file") << "empty/calc.xlt" << QByteArray("") << Err::Not_A_Spreadsheet
                                << "Файл шаблона не является электронной таблицей: %1";
}

void tstCalc_App::unusable_template_is_a_clear_error()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(long, number);
    QFETCH(QString, description);
    const QString path = m_Dir.filePath(file);
    if (!content.isNull()) {
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        // The file object ends with this block, which flushes and closes it before the app opens
        // the path.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    const int documents = Open_Documents();
    auto app = Hidden_App();
    QString text;
    QCOMPARE(Error_Number([&] { app->Open_Workbook(path); }, &text), number);
    QCOMPARE(text, description.arg(QDir::toNativeSeparators(path)));
    // A load that fails must not leave a half-opened document behind in the office.
    QCOMPARE(Open_Documents(), documents);
    // Nothing was opened to write into.
    QVERIFY(Error_Number([&] { app->Set_Range_Value(QStringLiteral("A1"), 1); }) != 0);
}

void tstCalc_App::one_row_selection_has_no_inside_lines()
{
    auto app = Hidden_App();
    app->Open_Workbook(Calc_Template());
    app->Select_Range(QStringLiteral("$A$8:$L$8"));
    for (Border_Edge edge : {Border_Edge::Left, Border_Edge::Top, Border_Edge::Bottom, Border_Edge::Right})
        app->Set_Selection_Border(edge, Border::Continuous, Border::Medium, Border::Color_Automatic);
    // An inside horizontal line needs at least two rows. On the single row 8 there is nowhere to
    // put it, so the call must raise an error, while the four outer edges above succeed.
    QVERIFY(Error_Number([&] {
                app->Set_Selection_Border(Border_Edge::Inside_Horizontal, Border::Continuous, Border::Thin, Border::Color_Automatic);
            }) != 0);
    // The application goes on working after the failure.
    app->Set_Cell_Value(8, 1, 1);
    QCOMPARE(app->Cell_Value(8, 1).toDouble(), 1.0);
    app->Show();
}

void tstCalc_App::one_office_serves_every_app_object()
{
    auto first = Hidden_App();
    const pid_t office = Office_Process_Id();
    QVERIFY(office > 0);
    first->Open_Workbook(Calc_Template());
    auto second = Hidden_App();
    second->Open_Workbook(Menu_Template());
    // The second app still has a workbook open, so destroying the first must not end the office
    // they share.
    first.reset();
    auto third = Hidden_App();
    // The same process id after a third app was made shows that no new office was started.
    QCOMPARE(Office_Process_Id(), office);
    third->Open_Workbook(Calc_Template());
    third->Set_Cell_Value(8, 2, QStringLiteral("Соль"));
    QCOMPARE(third->Cell_Value(8, 2).toString(), QStringLiteral("Соль"));
    // Each app object writes into its own workbook.
    QVERIFY(second->Cell_Value(8, 2).isNull());
    QCOMPARE(Office_Process_Id(), office);
}

void tstCalc_App::office_killed_mid_work_is_reported_and_replaced()
{
    auto app = Hidden_App();
    app->Open_Workbook(Calc_Template());
    const pid_t office = Office_Process_Id();
    QVERIFY(office > 0);
    // SIGKILL cannot be caught, so the office gets no chance to close its connection in good order
    // or to save anything.
    QCOMPARE(kill(office, SIGKILL), 0);

    QString text;
    QCOMPARE(Error_Number([&] { app->Set_Cell_Value(8, 1, 1); }, &text), Err::Office_Gone);
    QVERIFY(text.contains(QStringLiteral("LibreOffice Calc")));
    // Show must report the loss as well; otherwise the caller would take the workbook for stored.
    QCOMPARE(Error_Number([&] { app->Show(); }), Err::Office_Gone);

    // Making a new app object is what starts the replacement; the old one stays tied to the
    // process that died.
    auto next = Hidden_App(m_Dir.filePath(QStringLiteral("after_kill")));
    QVERIFY(Office_Process_Id() > 0);
    QVERIFY(Office_Process_Id() != office);
    next->Open_Workbook(Calc_Template());
    next->Set_Cell_Value(8, 2, QStringLiteral("Морковь"));
    // The dead office's app object fails again without harming the new office.
    QCOMPARE(Error_Number([&] { app->Open_Workbook(Calc_Template()); }), Err::Office_Gone);
    QCOMPARE(next->Cell_Value(8, 2).toString(), QStringLiteral("Морковь"));
    next->Show();
    QVERIFY(QFile::exists(m_Dir.filePath(QStringLiteral("after_kill/calc_001.xlsx"))));
}

// An office that ends while a call is being written to it breaks the connection under the
// write: that reaches the caller as the office's end (above), and never ends the program.
void tstCalc_App::broken_connection_leaves_the_program_running()
{
    // Made first, so that whatever the office link sets up for signals is in force before the
    // write below.
    auto app = Hidden_App();
    int ends[2];
    QCOMPARE(pipe(ends), 0);
    ::close(ends[0]);
    // A pipe whose reading end is closed stands in for the lost connection. Writing to it raises
    // SIGPIPE, which by default ends the process; only when the signal is ignored or handled does
    // write return -1 with EPIPE, so getting as far as the checks is part of the proof.
    errno = 0;
    const ssize_t written = ::write(ends[1], "x", 1);
    // Saved at once, because the close that follows may change errno.
    const int error = errno;
    ::close(ends[1]);
    QCOMPARE(written, ssize_t(-1));
    QCOMPARE(error, EPIPE);
}

// Supplies main and runs the slots. The class with Q_OBJECT is declared in a source file, so its
// moc output has to be included after it.
QTEST_MAIN(tstCalc_App)
#include "test_calc_app.moc"
