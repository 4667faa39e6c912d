/*
 * Loads a stored workbook through the UNO API and turns its cells into plain Qt values that tests
 * can compare. A clsStored_Book holds the loaded document and one chosen sheet until it is
 * destroyed. Cell describes a single cell, including a left line that comes from a conditional
 * format, while Snapshot turns a whole block into text lines that Sheet_Differences compares pair
 * by pair. Stored_Books finds the files to open. Is_Open must be true before Cell or Snapshot is
 * called, since both use the sheet without checking it.
 */
#pragma once

// Reading back the workbooks the exports stored, through the program's office.

#include "export/office.h"

#include <com/sun/star/awt/FontSlant.hpp>
#include <com/sun/star/awt/FontWeight.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XMultiPropertySet.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XCellRangeFormula.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/table/BorderLine2.hpp>
#include <com/sun/star/table/CellContentType.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/table/CellHoriJustify.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/util/XCloseable.hpp>

#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSheetCondition.hpp>
#include <com/sun/star/sheet/XSheetConditionalEntries.hpp>
#include <com/sun/star/sheet/XSheetConditionalEntry.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>

#include <QDir>
#include <QRegularExpression>
#include <QStringList>

namespace css = ::com::sun::star;

// Line kinds as a stored workbook gives them back.
enum class Line { None, Thin, Medium };

// The kind follows from the total width in hundredths of a millimetre, both strokes and the gap
// between them. An outer line of 18 alone gives Thin, one of 53 gives Medium; exactly 45 already
// counts as Medium. Comparing kinds and not widths lets small rounding differences in storing
// pass.
inline Line Line_Kind(const css::table::BorderLine2& line)
{
    const int width = line.OuterLineWidth + line.InnerLineWidth + line.LineDistance;
    if (width == 0)
        return Line::None;
    return width < 45 ? Line::Thin : Line::Medium;
}

struct clsRead_Cell
{
    css::table::CellContentType Type = css::table::CellContentType_EMPTY;
    double Value = 0;
    QString Text;      // as shown
    QString Formula;
    bool Bold = false;
    bool Italic = false;
    // These are the edges set on the cell itself; a line that a conditional format draws is kept
    // apart in Column_Line.
    Line Left = Line::None, Top = Line::None, Bottom = Line::None, Right = Line::None;

    // A line on the left edge that a conditional format of the cell draws.
    bool Column_Line = false;
    bool Centred = false;

    // Goes by the kind of contents and not by the text, so a formula that shows an empty string
    // does not count as empty.
    bool Empty() const { return Type == css::table::CellContentType_EMPTY; }
};

// A stored workbook opened hidden in the program's office, for reading its active sheet (or
// the sheet of that number, from 0).
class clsStored_Book
{
public:
    // A negative number takes the active sheet. A number past the last sheet leaves m_Sheet unset,
    // so Is_Open gives false although the document is loaded and its sheet names are known.
    explicit clsStored_Book(const QString& path, int sheet = -1)
    {
        const clsOffice_Link link = Office_Link();
        css::beans::PropertyValue hidden;
        hidden.Name = rtl::OUString("Hidden");
        hidden.Value = css::uno::Any(true);
        m_Document = link.Desktop->loadComponentFromURL(Office_Url(path), rtl::OUString("_blank"), 0,
                                                        css::uno::Sequence<css::beans::PropertyValue>(&hidden, 1));
        // Without a document there is no sheet either, and the destructor has nothing to close.
        if (!m_Document.is())
            return;
        css::uno::Reference<css::frame::XModel> model(m_Document, css::uno::UNO_QUERY_THROW);
        // Which sheet is active is known to the view and not to the document, so the controller is
        // needed even for a hidden load.
        css::uno::Reference<css::sheet::XSpreadsheetView> view(model->getCurrentController(), css::uno::UNO_QUERY_THROW);
        const css::uno::Reference<css::container::XIndexAccess> sheets(
            css::uno::Reference<css::sheet::XSpreadsheetDocument>(m_Document, css::uno::UNO_QUERY_THROW)->getSheets(),
            css::uno::UNO_QUERY_THROW);
        for (sal_Int32 i = 0; i < sheets->getCount(); ++i)
            m_Sheet_Names << From_OUString(
                css::uno::Reference<css::container::XNamed>(sheets->getByIndex(i), css::uno::UNO_QUERY_THROW)->getName());
        if (sheet < 0)
            m_Sheet.set(view->getActiveSheet(), css::uno::UNO_QUERY_THROW);
        else if (sheet < sheets->getCount())
            m_Sheet.set(sheets->getByIndex(sheet), css::uno::UNO_QUERY_THROW);
    }
    // One line per cell of rows 1..rows and columns A..columns: its contents as stored (kind,
    // value or text, formula), its number format, bold, italic, centring and its four edges.
    QStringList Snapshot(int rows, int columns) const
    {
        QStringList lines;
        // Positions count from 0 and the end is included: 60 rows and 14 columns give A1:N60.
        const auto range = m_Sheet->getCellRangeByPosition(0, 0, columns - 1, rows - 1);
        // Values and formulas come for the whole block in one call each; the formatting below has
        // to be asked for cell by cell.
        const css::uno::Sequence<css::uno::Sequence<css::uno::Any>> data =
            css::uno::Reference<css::sheet::XCellRangeData>(range, css::uno::UNO_QUERY_THROW)->getDataArray();
        const css::uno::Sequence<css::uno::Sequence<rtl::OUString>> formulas =
            css::uno::Reference<css::sheet::XCellRangeFormula>(range, css::uno::UNO_QUERY_THROW)->getFormulaArray();
        // The order of these names fixes the indexes used on v below: 0 bottom edge, 1 slant, 2
        // weight, 3 justification, 4 left edge, 5 number format, 6 right edge, 7 top edge. UNO
        // expects the names in alphabetical order, so a new name goes in its sorted place and the
        // indexes after it move.
        const char* names[] = {"BottomBorder2", "CharPosture", "CharWeight", "HoriJustify", "LeftBorder2",
                               "NumberFormat", "RightBorder2", "TopBorder2"};
        css::uno::Sequence<rtl::OUString> properties(int(std::size(names)));
        for (std::size_t i = 0; i < std::size(names); ++i)
            properties[int(i)] = rtl::OUString::createFromAscii(names[i]);
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                const css::uno::Reference<css::table::XCell> cell = range->getCellByPosition(column, row);
                const int kind = int(cell->getType());
                const css::uno::Sequence<css::uno::Any> v =
                    css::uno::Reference<css::beans::XMultiPropertySet>(cell, css::uno::UNO_QUERY_THROW)->getPropertyValues(properties);
                // If the property holds no border line, b keeps its zero widths and the edge reads
                // as None.
                const auto line = [&](int i) {
                    css::table::BorderLine2 b;
                    v[i] >>= b;
                    return QString::number(int(Line_Kind(b)));
                };
                float weight = 0;
                v[2] >>= weight;
                css::awt::FontSlant slant = css::awt::FontSlant_NONE;
                v[1] >>= slant;
                css::table::CellHoriJustify justify = css::table::CellHoriJustify_STANDARD;
                v[3] >>= justify;
                sal_Int32 format = 0;
                v[5] >>= format;
                const css::uno::Any& value = data[row][column];
                QString contents;
                double number = 0;
                rtl::OUString text;
                // A number arrives as a double and is printed with 17 significant digits, enough
                // for two different doubles never to look the same. Contents of neither type leave
                // the string empty.
                if (value >>= number)
                    contents = QStringLiteral("number ") + QString::number(number, 'g', 17);
                else if (value >>= text)
                    contents = QStringLiteral("text \"") + From_OUString(text) + u'"';
                // QString::arg fills the lowest-numbered mark that is left, so %13, though printed
                // near the front, takes the last argument, kind. Column 1 and row 3 give "B4"; a
                // letter added to 'A' names at most 26 columns. The edges are printed in the order
                // left, top, bottom, right.
                lines << QStringLiteral("%1%2: kind %13 %3, formula \"%4\", format %5, bold %6, italic %7, justify %8, edges %9 %10 %11 %12")
                             .arg(QChar(u'A' + column))
                             .arg(row + 1)
                             .arg(contents, From_OUString(formulas[row][column]))
                             .arg(format)
                             .arg(weight >= css::awt::FontWeight::BOLD)
                             .arg(slant == css::awt::FontSlant_ITALIC)
                             .arg(int(justify))
                             .arg(line(4), line(7), line(0), line(6))
                             .arg(kind);
            }
        }
        return lines;
    }

    // The names of the workbook's sheets in their order.
    const QStringList& Sheet_Names() const { return m_Sheet_Names; }
    ~clsStored_Book()
    {
        // The document lives exactly as long as this object. Passing true hands the closing over
        // to whoever objects to it at the moment, so the document does not stay open for good.
        // Nothing is stored, so the spare cell used by Condition_Holds never reaches the file.
        if (m_Document.is())
            css::uno::Reference<css::util::XCloseable>(m_Document, css::uno::UNO_QUERY_THROW)->close(true);
    }
    // Tests the sheet and not the document, because the reading methods need the sheet.
    bool Is_Open() const { return m_Sheet.is(); }

    clsRead_Cell Cell(const QString& address) const
    {
        const auto range = m_Sheet->getCellRangeByName(To_OUString(address));
        // An address of several cells is read by its top left one.
        const css::uno::Reference<css::table::XCell> cell = range->getCellByPosition(0, 0);
        clsRead_Cell c;
        c.Type = cell->getType();
        c.Value = cell->getValue();
        c.Formula = From_OUString(cell->getFormula());
        c.Text = From_OUString(css::uno::Reference<css::text::XText>(cell, css::uno::UNO_QUERY_THROW)->getString());
        css::uno::Reference<css::beans::XPropertySet> props(cell, css::uno::UNO_QUERY_THROW);
        // The defaults matter: >>= leaves its target unchanged when the property holds another
        // type, so such a cell reads as not bold, not italic and not centred.
        float weight = 0;
        props->getPropertyValue(rtl::OUString("CharWeight")) >>= weight;
        c.Bold = weight >= css::awt::FontWeight::BOLD;
        css::awt::FontSlant slant = css::awt::FontSlant_NONE;
        props->getPropertyValue(rtl::OUString("CharPosture")) >>= slant;
        c.Italic = slant == css::awt::FontSlant_ITALIC;
        const auto edge = [&](const char* name) {
            css::table::BorderLine2 line;
            props->getPropertyValue(rtl::OUString::createFromAscii(name)) >>= line;
            return Line_Kind(line);
        };
        c.Left = edge("LeftBorder2");
        c.Top = edge("TopBorder2");
        c.Bottom = edge("BottomBorder2");
        c.Right = edge("RightBorder2");
        css::table::CellHoriJustify justify = css::table::CellHoriJustify_STANDARD;
        props->getPropertyValue(rtl::OUString("HoriJustify")) >>= justify;
        c.Centred = justify == css::table::CellHoriJustify_CENTER;
        // This step may write to the sheet for a moment, since a condition is evaluated in a spare
        // cell of it.
        c.Column_Line = Conditional_Left_Line(address);
        return c;
    }

private:
    // Whether a conditional format that applies to the cell now gives it a left line.
    bool Conditional_Left_Line(const QString& address) const
    {
        // The plain query gives an empty reference, and so false, when the property offers no
        // entries, instead of throwing.
        css::uno::Reference<css::sheet::XSheetConditionalEntries> entries(
            css::uno::Reference<css::beans::XPropertySet>(m_Sheet->getCellRangeByName(To_OUString(address)),
                                                          css::uno::UNO_QUERY_THROW)
                ->getPropertyValue(rtl::OUString("ConditionalFormat")),
            css::uno::UNO_QUERY);
        if (!entries.is())
            return false;
        for (sal_Int32 i = 0; i < entries->getCount(); ++i) {
            css::uno::Reference<css::sheet::XSheetConditionalEntry> entry(entries->getByIndex(i), css::uno::UNO_QUERY);
            css::uno::Reference<css::sheet::XSheetCondition> condition(entry, css::uno::UNO_QUERY);
            // Entries that are not plain conditions with a formula are passed over.
            if (!entry.is() || !condition.is())
                continue;
            // An entry carries just the name of a cell style; the line itself has to be looked up
            // in the document's style family.
            const css::uno::Reference<css::style::XStyleFamiliesSupplier> families(m_Document, css::uno::UNO_QUERY_THROW);
            css::uno::Reference<css::container::XNameAccess> cell_styles(
                families->getStyleFamilies()->getByName(rtl::OUString("CellStyles")), css::uno::UNO_QUERY_THROW);
            css::uno::Reference<css::beans::XPropertySet> style(cell_styles->getByName(entry->getStyleName()),
                                                                css::uno::UNO_QUERY_THROW);
            css::table::BorderLine2 line;
            style->getPropertyValue(rtl::OUString("LeftBorder2")) >>= line;
            // Styles without a left line are dropped before their condition is evaluated, which
            // spares the write to the sheet.
            if (Line_Kind(line) == Line::None)
                continue;
            // The condition is a formula on the cell's row; its result decides.
            if (Condition_Holds(address, condition->getFormula1()))
                return true;
        }
        return false;
    }

    // Evaluates a condition formula for the cell by writing it into a spare cell of the sheet.
    bool Condition_Holds(const QString& address, const rtl::OUString& formula) const
    {
        QString text = From_OUString(formula);
        // Conditions of expression formats refer to the format's first row; the test cells are
        // in rows of their own, so the row is given back explicitly.
        const QString row = QString(address).remove(QRegularExpression(QStringLiteral("^[A-Z]+")));
        // For cell B12 both "$A$10" and "$A10" become "$A12". The $ in the replacement is literal,
        // as QString takes group references with a backslash.
        text.replace(QRegularExpression(QStringLiteral("\\$A\\$?\\d+")), QStringLiteral("$A") + row);
        // A bare "A10" becomes "$A12" too. The lookbehind skips references already handled above,
        // which have a $ before the A, and columns such as AA. References to columns other than A
        // stay as they are.
        text.replace(QRegularExpression(QStringLiteral("(?<![$A-Z])A\\d+")), QStringLiteral("$A") + row);
        // Z200 lies outside the block of 60 rows and 14 columns that Sheet_Differences reads by
        // default, so the trial formula cannot show up as a difference there.
        const css::uno::Reference<css::table::XCell> spare = m_Sheet->getCellRangeByName(rtl::OUString("Z200"))->getCellByPosition(0, 0);
        // setFormula expects English function names and semicolons between arguments whatever the
        // locale. IF turns the outcome into 1 or 0, so it can be read as a number.
        spare->setFormula(To_OUString(QStringLiteral("=IF(") + text + QStringLiteral(";1;0)")));
        const bool holds = spare->getValue() == 1;
        // Emptied again so that the next condition starts from a blank cell and the sheet keeps no
        // trace.
        spare->setFormula(rtl::OUString());
        return holds;
    }

    css::uno::Reference<css::lang::XComponent> m_Document;
    css::uno::Reference<css::table::XCellRange> m_Sheet;
    QStringList m_Sheet_Names;
};

// Every difference of two stored sheets in the cells of rows 1..rows and columns A..columns,
// one line each.
inline QStringList Sheet_Differences(const clsStored_Book& a, const clsStored_Book& b, int rows = 60, int columns = 14)
{
    const QStringList x = a.Snapshot(rows, columns), y = b.Snapshot(rows, columns);
    QStringList differences;
    // value(i) gives an empty string past the end, so a longer snapshot shows its extra lines as
    // differences and does not read out of bounds.
    for (qsizetype i = 0; i < std::max(x.size(), y.size()); ++i) {
        if (x.value(i) != y.value(i))
            differences << x.value(i) + QStringLiteral("  /  ") + y.value(i);
    }
    return differences;
}

// The workbooks of one kind stored in folder, in the order they were made.
inline QStringList Stored_Books(const QString& folder, const QString& kind)
{
    QStringList files;
    // Files are sorted by name, so the order of making holds as long as the names the exports give
    // sort the same way. For the kind "calc" the filter is "calc_*.xlsx".
    for (const QString& name : QDir(folder).entryList({kind + QStringLiteral("_*.xlsx")}, QDir::Files, QDir::Name))
        files << folder + QLatin1Char('/') + name;
    return files;
}
