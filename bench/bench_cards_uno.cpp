/*
 * Writes costing cards and menu sheets straight through UNO; bench_cards.cpp times the export
 * against the card writers. Each writer opens a new document from a template, fills and formats
 * its cells, and hands it to Bare_Finish, which stores and closes it or leaves it on the screen.
 * Both kinds of sheet have a cell-by-cell writer and one that sends whole rectangles in a call.
 * Unseen block writing starts in Bare_Open_Unseen, whose action lock Bare_Finish takes off.
 * Bare_Office_Slot, Bare_Store_Xlsx and Bare_Store_Pdf steer this from outside, so a caller sets
 * them before the writer runs.
 */
#include "bench_cards_uno.h"

#include "settings/helpers.h"
#include "export/office.h"

#include <com/sun/star/document/XActionLockable.hpp>
#include <com/sun/star/awt/FontSlant.hpp>
#include <com/sun/star/awt/FontWeight.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/frame/XLoadable.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/XMultiComponentFactory.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/table/BorderLine2.hpp>
#include <com/sun/star/table/BorderLineStyle.hpp>
#include <com/sun/star/table/CellHoriJustify.hpp>
#include <com/sun/star/table/TableBorder2.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/beans/XMultiPropertySet.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/frame/XDesktop.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XCellRangeFormula.hpp>
#include <com/sun/star/sheet/XSheetCellRangeContainer.hpp>
#include <com/sun/star/table/CellRangeAddress.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XModifiable.hpp>

namespace css = ::com::sun::star;
using css::uno::Any;
using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;

namespace {

rtl::OUString U(const QString& text) { return To_OUString(text); }

void Set_Text(const Reference<css::table::XCell>& cell, const QString& text)
{
    // setString stores the characters as text, so a card number such as "12" does not become a
    // numeric cell.
    Reference<css::text::XText>(cell, UNO_QUERY_THROW)->setString(U(text));
}

// Works on a cell, a range or a collection of ranges alike, since it asks the object for its
// property set. An object without one, or an unknown property name, ends in a UNO exception.
template <class T>
void Set_Char(const Reference<T>& range, const char* name, const Any& value)
{
    Reference<css::beans::XPropertySet>(range, UNO_QUERY_THROW)->setPropertyValue(rtl::OUString::createFromAscii(name), value);
}

}

// Loads the template through the desktop, which gives the document a frame and a controller even
// when it is hidden; Active_Sheet relies on that controller.
Reference<css::frame::XModel> Bare_Open(const Reference<css::frame::XComponentLoader>& desktop, const rtl::OUString& template_url,
                                        bool visible)
{
    css::beans::PropertyValue properties[2];
    // As a template the file opens as a new untitled document, so the writes never reach the
    // template itself.
    properties[0].Name = rtl::OUString("AsTemplate");
    properties[0].Value <<= true;
    properties[1].Name = rtl::OUString("Hidden");
    properties[1].Value <<= !visible;
    // "_blank" asks for a new frame at each call, so cards do not replace one another. The query
    // throws if the load gave back no document.
    return Reference<css::frame::XModel>(
        desktop->loadComponentFromURL(template_url, rtl::OUString("_blank"), 0, css::uno::Sequence<css::beans::PropertyValue>(properties, 2)),
        UNO_QUERY_THROW);
}

// Creates a bare spreadsheet model and loads the template into it, with no frame, window or
// controller. Its sheets must therefore be reached through First_Sheet. The document is returned
// with one action lock on it, which Bare_Finish removes.
Reference<css::frame::XModel> Bare_Open_Unseen(const rtl::OUString& template_url)
{
    // The office is chosen by Bare_Office_Slot and not by a desktop argument: the .pdf thread in
    // bench_cards.cpp sets the slot to 1 before it writes, to reach the helper office.
    const Reference<css::uno::XComponentContext> context = Office_Link({}, Office_Start_Limit, Bare_Office_Slot).Context;
    const Reference<css::frame::XLoadable> loadable(
        context->getServiceManager()->createInstanceWithContext(rtl::OUString("com.sun.star.sheet.SpreadsheetDocument"), context),
        UNO_QUERY_THROW);
    css::beans::PropertyValue properties[3];
    properties[0].Name = rtl::OUString("URL");
    properties[0].Value <<= template_url;
    // The import filter is fixed here, so the template has to be an Excel 97 one; Bare_Open names
    // no filter and leaves the detection to the office.
    properties[1].Name = rtl::OUString("FilterName");
    properties[1].Value <<= rtl::OUString("MS Excel 97 Vorlage/Template");
    properties[2].Name = rtl::OUString("AsTemplate");
    properties[2].Value <<= true;
    loadable->load(css::uno::Sequence<css::beans::PropertyValue>(properties, 3));
    // Not laid out again after every write, until it is finished.
    Reference<css::document::XActionLockable>(loadable, UNO_QUERY_THROW)->addActionLock();
    return Reference<css::frame::XModel>(loadable, UNO_QUERY_THROW);
}

// Ends a document from either way of opening. A visible one stays open and its base is ignored; an
// unseen one is stored under base with the extensions added, or just closed when base is empty.
void Bare_Finish(const Reference<css::frame::XModel>& model, const QString& base, bool visible)
{
    if (visible) {
        // Marked as unchanged, so that closing the window later brings no question about saving.
        Reference<css::util::XModifiable>(model, UNO_QUERY_THROW)->setModified(false);
        return;
    }
    const Reference<css::document::XActionLockable> lockable(model, UNO_QUERY_THROW);
    // Documents from Bare_Open carry no lock, hence the check. The one lock set by
    // Bare_Open_Unseen has to go before storing, so that the layout held back during the writes is
    // brought up to date for the files.
    if (lockable->isActionLocked())
        lockable->removeActionLock();
    if (!base.isEmpty()) {
        // storeToURL writes a copy and leaves the document's own location alone, so the two
        // exports do not depend on each other.
        Reference<css::frame::XStorable> storable(model, UNO_QUERY_THROW);
        css::beans::PropertyValue filter;
        filter.Name = rtl::OUString("FilterName");
        filter.Value <<= rtl::OUString("Calc MS Excel 2007 XML");
        // The two switches let two offices share a card: bench_cards.cpp has one call store the
        // .xlsx while another, on its own thread, stores the .pdf.
        if (Bare_Store_Xlsx)
            storable->storeToURL(Office_Url(base + QStringLiteral(".xlsx")), css::uno::Sequence<css::beans::PropertyValue>(&filter, 1));
        filter.Value <<= rtl::OUString("calc_pdf_Export");
        if (Bare_Store_Pdf)
            storable->storeToURL(Office_Url(base + QStringLiteral(".pdf")), css::uno::Sequence<css::beans::PropertyValue>(&filter, 1));
    }
    // With true, the ownership passes to whoever objects to the closing, who must then close the
    // document itself.
    Reference<css::util::XCloseable>(model, UNO_QUERY_THROW)->close(true);
}

// Closes every document open in the office of this desktop, whoever opened it, without storing
// anything.
void Bare_Close_All(const Reference<css::frame::XComponentLoader>& desktop)
{
    const Reference<css::container::XEnumeration> documents =
        Reference<css::frame::XDesktop>(desktop, UNO_QUERY_THROW)->getComponents()->createEnumeration();
    // The documents are gathered before the first is closed, because closing one changes the
    // collection being walked. A component that cannot be closed this way gives an empty reference
    // and is passed over below.
    std::vector<Reference<css::util::XCloseable>> open;
    while (documents->hasMoreElements())
        open.emplace_back(documents->nextElement(), css::uno::UNO_QUERY);
    for (const auto& document : open)
        if (document.is())
            document->close(true);
}

namespace {

// Goes through the controller, so it needs a document that was opened in a frame, as Bare_Open
// does.
Reference<css::table::XCellRange> Active_Sheet(const Reference<css::frame::XModel>& model)
{
    return Reference<css::table::XCellRange>(
        Reference<css::sheet::XSpreadsheetView>(model->getCurrentController(), UNO_QUERY_THROW)->getActiveSheet(), UNO_QUERY_THROW);
}

// Goes through the model's own list of sheets and needs no controller, so it also serves documents
// from Bare_Open_Unseen.
Reference<css::table::XCellRange> First_Sheet(const Reference<css::frame::XModel>& model)
{
    return Reference<css::table::XCellRange>(
        Reference<css::container::XIndexAccess>(Reference<css::sheet::XSpreadsheetDocument>(model, UNO_QUERY_THROW)->getSheets(),
                                                UNO_QUERY_THROW)
            ->getByIndex(0),
        UNO_QUERY_THROW);
}

// The border of the table of lines: a thick outline with thin lines between the rows. Widths are
// in hundredths of a millimetre, so 62 is 0.62 mm and 26 is 0.26 mm.
css::table::TableBorder2 Card_Frame(bool inner_lines)
{
    css::table::BorderLine2 medium;
    medium.LineStyle = css::table::BorderLineStyle::SOLID;
    medium.LineWidth = 62;
    medium.OuterLineWidth = 62;
    // Copied from the thick line to keep its style; just the widths differ.
    css::table::BorderLine2 thin = medium;
    thin.LineWidth = 26;
    thin.OuterLineWidth = 26;
    css::table::TableBorder2 border;
    border.LeftLine = border.TopLine = border.BottomLine = border.RightLine = medium;
    border.IsLeftLineValid = border.IsTopLineValid = border.IsBottomLineValid = border.IsRightLineValid = true;
    border.HorizontalLine = thin;
    // A line whose flag is false is left as it is in the sheet. A table of one row has no inner
    // line to draw, and the vertical line is never marked valid, so the template's own column
    // lines stay.
    border.IsHorizontalLineValid = inner_lines;
    return border;
}

QString Markup_Label(double markup) { return QStringLiteral("Наценка (") + Format_Markup_Percent(markup) + QStringLiteral("%):"); }

}

// Writes the card with a UNO call or more for each cell. The variable row holds the last row
// written, counted from 1. For five lines and a markup, the lines take rows 8 to 12, the sums 13
// to 15, the output 16, the note 17 and the signatures 18 to 20. Bare_Card_Blocks has to arrive at
// the same rows for the two to be comparable.
void Bare_Card(const Reference<css::frame::XComponentLoader>& desktop, const rtl::OUString& template_url,
               const clsCard_Figures& f, const QDate& date, const QString& number, const QString& store_base, bool visible)
{
    const Reference<css::frame::XModel> model = Bare_Open(desktop, template_url, visible);
    const Reference<css::table::XCellRange> sheet = Active_Sheet(model);
    // Takes row and column from 1 and turns them into UNO's column and row from 0: cell(8, 12) is
    // position (11, 7), the cell L8.
    const auto cell = [&](int row, int column) { return sheet->getCellByPosition(column - 1, row - 1); };
    // Gives a range even for a single address, so the position (0, 0) asked of it below is
    // relative to that range and means the named cell itself.
    const auto named = [&](const char* address) { return sheet->getCellRangeByName(rtl::OUString::createFromAscii(address)); };

    Set_Text(named("F4")->getCellByPosition(0, 0), f.Dish_Name);
    Set_Text(named("C5")->getCellByPosition(0, 0), date.toString(QStringLiteral("dd")));
    Set_Text(named("E5")->getCellByPosition(0, 0), Month_Name(date.toString(QStringLiteral("MM")), false, true));
    Set_Text(named("H5")->getCellByPosition(0, 0), date.toString(QStringLiteral("yyyy")) + QStringLiteral(" г."));
    Set_Text(named("A3")->getCellByPosition(0, 0), QStringLiteral("КАЛЬКУЛЯЦИОННАЯ КАРТОЧКА № "));
    Set_Text(named("M4")->getCellByPosition(0, 0), number);

    // Raised before each write, so the first line lands in row 8.
    int row = 7;
    for (const clsCard_Line& line : f.Lines) {
        ++row;
        cell(row, 1)->setValue(line.Number);
        Set_Text(cell(row, 2), line.Name);
        // A missing norm or price is written as 0 here, while Bare_Card_Blocks writes an empty
        // text.
        cell(row, 9)->setValue(line.Norm.value_or(0));
        cell(row, 10)->setValue(line.Price.value_or(0));
        cell(row, 12)->setValue(line.Summ);
    }
    // The arguments are left, top, right and bottom from 0. With five lines row is 12, which gives
    // rows 7 to 11, that is A8:L12. There must be at least one line, or the range would end above
    // its start.
    Set_Char(sheet->getCellRangeByPosition(0, 7, 11, row - 1), "TableBorder2", Any(Card_Frame(f.Lines.size() > 1)));
    Set_Char(sheet->getCellRangeByPosition(0, 7, 0, row - 1), "HoriJustify", Any(css::table::CellHoriJustify_CENTER));

    const Any bold(css::awt::FontWeight::BOLD);
    // Each call takes the next row, with the label in A and the value in L, so the order of the
    // calls is the order on the card.
    const auto summary = [&](const QString& label, double value) {
        ++row;
        Set_Text(cell(row, 1), label);
        Set_Char(cell(row, 1), "CharWeight", bold);
        cell(row, 12)->setValue(value);
        Set_Char(sheet->getCellByPosition(11, row - 1), "CharWeight", bold);
    };
    summary(QStringLiteral("Общая стоимость сырьевого набора на 100 блюд"), f.Set_100);
    if (f.Has_Markup)
        summary(Markup_Label(10), f.Markup);
    summary(QStringLiteral("Продажная цена одного блюда"), f.Sale_Price);
    ++row;
    Set_Text(cell(row, 1), QStringLiteral("Выход в готовом виде"));
    Set_Char(cell(row, 1), "CharWeight", bold);
    // An output of 200/10 is entered as ="200/10", a formula whose result is that very text. Given
    // bare to setFormula, it could be read as a value instead.
    cell(row, 9)->setFormula(U(QStringLiteral("=\"") + f.Out + QLatin1Char('"')));
    Set_Char(cell(row, 9), "CharWeight", bold);
    if (!f.No_Price_Note.isEmpty())
        Set_Text(cell(row + 1, 1), f.No_Price_Note);
    // The row of the note is passed over whether or not there is a note, so the signatures do not
    // move.
    row += 1;
    for (const char* text : {"Зав. производством", "Экономист по ценам", "УТВЕРЖДАЮ: Директор"}) {
        ++row;
        Set_Text(cell(row, 2), QString::fromUtf8(text));
        Set_Char(cell(row, 2), "CharWeight", bold);
        Set_Char(cell(row, 2), "CharPosture", Any(css::awt::FontSlant_ITALIC));
    }
    Bare_Finish(model, store_base, visible);
}

// Fills the same card as Bare_Card with one call for each rectangle of cells, and sets the formats
// afterwards over whole ranges. The desktop is used for a visible card; an unseen one takes its
// office from Bare_Office_Slot.
void Bare_Card_Blocks(const Reference<css::frame::XComponentLoader>& desktop, const rtl::OUString& template_url,
                      const clsCard_Figures& f, const QDate& date, const QString& number, const QString& store_base,
                      bool visible)
{
    const Reference<css::frame::XModel> model = visible ? Bare_Open(desktop, template_url, true) : Bare_Open_Unseen(template_url);
    // Holds back the redrawing of the window until the matching unlockControllers below; the
    // unseen document has its action lock for this.
    if (visible)
        model->lockControllers();
    // The unseen document has no controller, so Active_Sheet would throw on it.
    const Reference<css::table::XCellRange> sheet = visible ? Active_Sheet(model) : First_Sheet(model);
    // Rows and columns from 0; empty texts for the cells between that the template leaves empty.
    const auto block = [&](int first_row, int first_column, const std::vector<std::vector<Any>>& rows) {
        // setDataArray takes an array of exactly the size of its range. The width is read from the
        // first row, so there must be at least one row and all of them must be equally long.
        css::uno::Sequence<css::uno::Sequence<Any>> data(int(rows.size()));
        for (std::size_t r = 0; r < rows.size(); ++r)
            data[int(r)] = css::uno::Sequence<Any>(rows[r].data(), int(rows[r].size()));
        Reference<css::sheet::XCellRangeData>(sheet->getCellRangeByPosition(first_column, first_row,
                                                                            first_column + int(rows.front().size()) - 1,
                                                                            first_row + int(rows.size()) - 1),
                                              UNO_QUERY_THROW)
            ->setDataArray(data);
    };
    const Any none(rtl::OUString{});
    const auto text = [](const QString& t) { return Any(U(t)); };
    const auto number_or_none = [&](const std::optional<double>& v) { return v ? Any(*v) : none; };

    block(2, 0, {{text(QStringLiteral("КАЛЬКУЛЯЦИОННАЯ КАРТОЧКА № "))}});
    // Runs from F4 to M4: the name in F, six empty cells, the number in M.
    block(3, 5, {{text(f.Dish_Name), none, none, none, none, none, none, text(number)}});
    block(4, 2, {{text(date.toString(QStringLiteral("dd")))}});
    block(4, 4, {{text(Month_Name(date.toString(QStringLiteral("MM")), false, true)), none, none,
                  text(date.toString(QStringLiteral("yyyy")) + QStringLiteral(" г."))}});

    std::vector<std::vector<Any>> lines;
    // Twelve values for the columns A to L: number, name, six empty, norm in I, price in J, one
    // empty, sum in L. The line number becomes a double because a data array carries numbers as
    // doubles.
    for (const clsCard_Line& line : f.Lines)
        lines.push_back({Any(double(line.Number)), text(line.Name), none, none, none, none, none, none,
                         number_or_none(line.Norm), number_or_none(line.Price), none, Any(line.Summ)});
    block(7, 0, lines);
    const int n = int(f.Lines.size());
    // Counted from 0: the lines start at 7, so five of them put the first sum at 12, which is row
    // 13 of the sheet.
    const int first_summary = 7 + n;
    std::vector<std::vector<Any>> labels = {{text(QStringLiteral("Общая стоимость сырьевого набора на 100 блюд"))}};
    std::vector<std::vector<Any>> sums = {{Any(f.Set_100)}};
    if (f.Has_Markup) {
        // The percent in the label is a fixed 10, the same as Card_Markup in bench_cards.cpp.
        labels.push_back({text(Markup_Label(10))});
        sums.push_back({Any(f.Markup)});
    }
    labels.push_back({text(QStringLiteral("Продажная цена одного блюда"))});
    sums.push_back({Any(f.Sale_Price)});
    labels.push_back({text(QStringLiteral("Выход в готовом виде"))});
    block(first_summary, 0, labels);
    block(first_summary, 11, sums);
    // With five lines and a markup there are four labels, so this is 12 + 4 - 1 = 15, row 16 of
    // the sheet, where Bare_Card puts the output too.
    const int out_row = first_summary + int(labels.size()) - 1;
    sheet->getCellByPosition(8, out_row)->setFormula(U(QStringLiteral("=\"") + f.Out + QLatin1Char('"')));
    if (!f.No_Price_Note.isEmpty())
        Set_Text(sheet->getCellByPosition(0, out_row + 1), f.No_Price_Note);
    // Two rows below the output, which keeps the row between free for the note.
    block(out_row + 2, 1, {{text(QStringLiteral("Зав. производством"))}, {text(QStringLiteral("Экономист по ценам"))},
                           {text(QStringLiteral("УТВЕРЖДАЮ: Директор"))}});

    Set_Char(sheet->getCellRangeByPosition(0, 7, 11, 6 + n), "TableBorder2", Any(Card_Frame(n > 1)));
    Set_Char(sheet->getCellRangeByPosition(0, 7, 0, 6 + n), "HoriJustify", Any(css::table::CellHoriJustify_CENTER));
    // A collection of separate ranges, made by the document's own factory, lets one property call
    // set them all bold.
    Reference<css::sheet::XSheetCellRangeContainer> bold(
        Reference<css::lang::XMultiServiceFactory>(model, UNO_QUERY_THROW)->createInstance(rtl::OUString("com.sun.star.sheet.SheetCellRanges")),
        UNO_QUERY_THROW);
    // Each address is sheet, first column, first row, last column, last row. The sums in L stop a
    // row before the output. Sheet 0 is written out, so the sheet being filled has to be the first
    // one.
    const css::table::CellRangeAddress bold_cells[] = {{0, 0, first_summary, 0, out_row},
                                                      {0, 11, first_summary, 11, out_row - 1},
                                                      {0, 8, out_row, 8, out_row}};
    // False keeps the ranges as given instead of merging them.
    bold->addRangeAddresses(css::uno::Sequence<css::table::CellRangeAddress>(bold_cells, 3), false);
    Set_Char(bold, "CharWeight", Any(css::awt::FontWeight::BOLD));
    // setPropertyValues wants the names in alphabetical order, and pairs them with the values by
    // position; a name added here needs its value at the same place below.
    const rtl::OUString font[] = {"CharPosture", "CharWeight"};
    const Any italic_bold[] = {Any(css::awt::FontSlant_ITALIC), Any(css::awt::FontWeight::BOLD)};
    Reference<css::beans::XMultiPropertySet>(sheet->getCellRangeByPosition(1, out_row + 2, 1, out_row + 4), UNO_QUERY_THROW)
        ->setPropertyValues(css::uno::Sequence<rtl::OUString>(font, 2), css::uno::Sequence<Any>(italic_bold, 2));
    if (visible)
        model->unlockControllers();
    Bare_Finish(model, store_base, visible);
}

// Writes the menu one cell at a time, a row for each entry of lines. A group line gets just its
// name in bold; a dish line gets number, name, output and price.
void Bare_Menu_Sheet(const Reference<css::frame::XComponentLoader>& desktop, const rtl::OUString& template_url,
                     const QString& variant, const std::vector<clsMenu_Sheet_Line>& lines, const QString& store_base)
{
    const Reference<css::frame::XModel> model = Bare_Open(desktop, template_url);
    const Reference<css::table::XCellRange> sheet = Active_Sheet(model);
    // The default layout: the variant in B6; first line 10, number in A, name in B, output in
    // I, price in J.
    Set_Text(sheet->getCellByPosition(1, 5), variant);
    // Counted from 0, so 9 is row 10 of the sheet, while the helper below takes its column from 1.
    int row = 9;
    for (const clsMenu_Sheet_Line& line : lines) {
        const auto cell = [&](int column) { return sheet->getCellByPosition(column - 1, row); };
        if (line.Group) {
            Set_Text(cell(2), line.Name);
            Set_Char(cell(2), "CharWeight", Any(css::awt::FontWeight::BOLD));
        } else {
            // Entered as a formula giving a text, so a number such as 1.2 is not turned into a
            // value or a date.
            cell(1)->setFormula(U(QStringLiteral("=\"") + line.Number + QLatin1Char('"')));
            Set_Text(cell(2), line.Name);
            Set_Text(cell(9), line.Out);
            Set_Text(cell(10), line.Price);
        }
        ++row;
    }
    Bare_Finish(model, store_base);
}

// Fills the same cells as Bare_Menu_Sheet by columns, a call for each band, and also draws the
// table's frames. There is no desktop argument because the document always comes from
// Bare_Open_Unseen. lines must not be empty, since each range ends at first + count - 1.
void Bare_Menu_Sheet_Blocks(const rtl::OUString& template_url, const QString& variant,
                            const std::vector<clsMenu_Sheet_Line>& lines, const QString& store_base)
{
    const Reference<css::frame::XModel> model = Bare_Open_Unseen(template_url);
    const Reference<css::table::XCellRange> sheet = First_Sheet(model);
    Set_Text(sheet->getCellByPosition(1, 5), variant);
    const int first = 9;
    const int count = int(lines.size());
    // Names in B; outputs and prices in I and J; the numbers' formulas in A; the group lines'
    // cells of A, I and J stay empty.
    css::uno::Sequence<css::uno::Sequence<Any>> names(count), figures(count);
    // Kept apart from the other arrays because formulas go through setFormulaArray, which takes
    // strings; setDataArray would store the leading = as plain text.
    css::uno::Sequence<css::uno::Sequence<rtl::OUString>> numbers(count);
    std::vector<css::table::CellRangeAddress> groups;
    for (int i = 0; i < count; ++i) {
        const clsMenu_Sheet_Line& line = lines[std::size_t(i)];
        const Any name[] = {Any(U(line.Name))};
        names[i] = css::uno::Sequence<Any>(name, 1);
        const Any figure[] = {Any(U(line.Group ? QString() : line.Out)), Any(U(line.Group ? QString() : line.Price))};
        figures[i] = css::uno::Sequence<Any>(figure, 2);
        const rtl::OUString number[] = {line.Group ? rtl::OUString() : U(QStringLiteral("=\"") + line.Number + QLatin1Char('"'))};
        numbers[i] = css::uno::Sequence<rtl::OUString>(number, 1);
        if (line.Group)
            groups.push_back({0, 1, first + i, 1, first + i});
    }
    Reference<css::sheet::XCellRangeData>(sheet->getCellRangeByPosition(1, first, 1, first + count - 1), UNO_QUERY_THROW)
        ->setDataArray(names);
    Reference<css::sheet::XCellRangeData>(sheet->getCellRangeByPosition(8, first, 9, first + count - 1), UNO_QUERY_THROW)
        ->setDataArray(figures);
    Reference<css::sheet::XCellRangeFormula>(sheet->getCellRangeByPosition(0, first, 0, first + count - 1), UNO_QUERY_THROW)
        ->setFormulaArray(numbers);
    // The names of the groups are scattered over column B, so their addresses are collected in the
    // loop and set bold in one call.
    Reference<css::sheet::XSheetCellRangeContainer> bold(
        Reference<css::lang::XMultiServiceFactory>(model, UNO_QUERY_THROW)->createInstance(rtl::OUString("com.sun.star.sheet.SheetCellRanges")),
        UNO_QUERY_THROW);
    bold->addRangeAddresses(css::uno::Sequence<css::table::CellRangeAddress>(groups.data(), int(groups.size())), false);
    Set_Char(bold, "CharWeight", Any(css::awt::FontWeight::BOLD));
    // Thin lines around every cell of the table, one frame for each band of columns (the
    // number, the name over B to H, the output, the price), as the printed form has them.
    css::table::BorderLine2 thin;
    thin.LineStyle = css::table::BorderLineStyle::SOLID;
    thin.LineWidth = thin.OuterLineWidth = 26;
    css::table::TableBorder2 frame;
    // VerticalLine is left out and not marked valid, so the wide band from B to H gets no lines
    // between its columns; the upright lines of the table are the sides of the four frames.
    frame.LeftLine = frame.TopLine = frame.BottomLine = frame.RightLine = frame.HorizontalLine = thin;
    frame.IsLeftLineValid = frame.IsTopLineValid = frame.IsBottomLineValid = frame.IsRightLineValid = true;
    // With a single row there is nothing to separate, as in Card_Frame.
    frame.IsHorizontalLineValid = count > 1;
    for (const auto& [from, to] : {std::pair{0, 0}, std::pair{1, 7}, std::pair{8, 8}, std::pair{9, 9}})
        Set_Char(sheet->getCellRangeByPosition(from, first, to, first + count - 1), "TableBorder2", Any(frame));
    Bare_Finish(model, store_base);
}
