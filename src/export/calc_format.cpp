/*
 * Sets the look of cells through UNO properties: number format, weight, posture, centring and
 * borders. Calls that take a list of areas go through Areas_Target, which presents them as one
 * property set, so many scattered cells cost one property call; calls that take an address resolve
 * it with Range. Borders apply to m_Selection, a range held by the class, so Select_Range has to
 * come before them. Line styles, weights and colour indexes arrive as the callers' numbers and are
 * translated first, with an error for an unknown one.
 */
#include "export/calc_app.h"

#include "export/calc_app_parts.h"
#include "model/error.h"

#include <com/sun/star/awt/FontSlant.hpp>
#include <com/sun/star/awt/FontWeight.hpp>
#include <com/sun/star/beans/XMultiPropertySet.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/lang/Locale.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XSheetCellRangeContainer.hpp>
#include <com/sun/star/table/BorderLine2.hpp>
#include <com/sun/star/table/BorderLineStyle.hpp>
#include <com/sun/star/table/CellHoriJustify.hpp>
#include <com/sun/star/table/TableBorder2.hpp>
#include <com/sun/star/util/XNumberFormats.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>

#include <iterator>

// The looks of cells: number formats, fonts, alignment and the borders of the selection.

namespace css = ::com::sun::star;
using css::uno::Any;
using css::uno::Reference;
using css::uno::Sequence;
using css::uno::UNO_QUERY_THROW;
using namespace Calc_Parts;

namespace {

// Excel's colour indexes of the first palette entries.
constexpr sal_Int32 Palette[] = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF};

// These numbers are accepted as line_style beside Border::Continuous; any other ends in the error
// of Office_Line_Style.
constexpr int Line_Style_None = -4142;
constexpr int Line_Style_Dash = -4115;
constexpr int Line_Style_Dot = -4118;
constexpr int Line_Style_Double = -4119;
constexpr int Weight_Hairline = 1;

// There is no fallback style: an unknown number throws Invalid_Argument rather than drawing a line
// nobody asked for.
sal_Int16 Office_Line_Style(int line_style)
{
    switch (line_style) {
    case Border::Continuous: return css::table::BorderLineStyle::SOLID;
    case Line_Style_None: return css::table::BorderLineStyle::NONE;
    case Line_Style_Dash: return css::table::BorderLineStyle::DASHED;
    case Line_Style_Dot: return css::table::BorderLineStyle::DOTTED;
    case Line_Style_Double: return css::table::BorderLineStyle::DOUBLE;
    }
    throw clsError(Err::Invalid_Argument, QStringLiteral("Неизвестный тип линии границы: %1").arg(line_style));
}

// Line widths in 1/100 mm that the stored workbooks read back as the same weights.
sal_uInt32 Office_Line_Width(int weight)
{
    // Border::Thin gives 26, which is 0.26 mm, and Border::Medium 62, which is 0.62 mm.
    switch (weight) {
    case Weight_Hairline: return 2;
    case Border::Thin: return 26;
    case Border::Medium: return 62;
    case Border::Thick: return 88;
    }
    throw clsError(Err::Invalid_Argument, QStringLiteral("Неизвестная толщина линии границы: %1").arg(weight));
}

// Indexes count from 1, so 3 takes Palette[2], 0xFF0000, which is red. The automatic colour is
// tested first and becomes 0, black; any other index outside 1 to 8 throws.
sal_Int32 Office_Color(int color_index)
{
    if (color_index == Border::Color_Automatic)
        return 0;
    if (color_index >= 1 && color_index <= int(std::size(Palette)))
        return Palette[color_index - 1];
    throw clsError(Err::Invalid_Argument, QStringLiteral("Неизвестный цвет линии границы: %1").arg(color_index));
}

// The cells of the areas as one object whose properties one call sets.
Reference<css::beans::XPropertySet> Areas_Target(const Reference<css::lang::XComponent>& document,
                                                 const Reference<css::table::XCellRange>& sheet, int sheet_index,
                                                 const std::vector<clsCell_Area>& areas)
{
    // One area needs no container: the sheet's own range already has the properties. The list must
    // not be empty, which both callers check beforehand.
    if (areas.size() == 1) {
        const clsCell_Area& a = areas.front();
        return Reference<css::beans::XPropertySet>(
            sheet->getCellRangeByPosition(a.First_Column - 1, a.First_Row - 1, a.Last_Column - 1, a.Last_Row - 1),
            UNO_QUERY_THROW);
    }
    // Cells far apart take one call all the same, as one set of ranges.
    Reference<css::sheet::XSheetCellRangeContainer> ranges(
        Reference<css::lang::XMultiServiceFactory>(document, UNO_QUERY_THROW)
            ->createInstance(rtl::OUString("com.sun.star.sheet.SheetCellRanges")),
        UNO_QUERY_THROW);
    // The container is created by the document and belongs to no sheet, so each address has to
    // carry the sheet's index.
    Sequence<css::table::CellRangeAddress> addresses(sal_Int32(areas.size()));
    for (std::size_t i = 0; i < areas.size(); ++i) {
        const clsCell_Area& a = areas[i];
        // CellRangeAddress takes the column before the row, the reverse of clsCell_Area's order;
        // swapping them would compile and format the wrong cells.
        addresses[sal_Int32(i)] = css::table::CellRangeAddress(sal_Int16(sheet_index), a.First_Column - 1,
                                                               a.First_Row - 1, a.Last_Column - 1, a.Last_Row - 1);
    }
    // With false the ranges are added as they are, without being merged.
    ranges->addRangeAddresses(addresses, false);
    return Reference<css::beans::XPropertySet>(ranges, UNO_QUERY_THROW);
}

}

void clsCalc_App::Set_Number_Format(const std::vector<clsCell_Area>& areas, const QString& format)
{
    // The error text below names the first area, so an empty list has to leave before it is built.
    if (areas.empty())
        return;
    Workbook& workbook = Active();
    Call(QStringLiteral("Не удалось задать формат чисел для %1").arg(Area_Text(areas.front())), [&] {
        const Reference<css::util::XNumberFormats> formats =
            Reference<css::util::XNumberFormatsSupplier>(workbook.Document, UNO_QUERY_THROW)->getNumberFormats();
        // The locale decides how the format code is read. In Russian the comma is the decimal
        // sign, so "0,000" means three decimals; under an English locale the same code would group
        // thousands.
        const css::lang::Locale russian(rtl::OUString("ru"), rtl::OUString("RU"), rtl::OUString());
        // queryKey gives a negative key when the document does not know the format yet. Asking
        // first keeps a repeated format from being added again.
        sal_Int32 key = formats->queryKey(To_OUString(format), russian, false);
        if (key < 0)
            key = formats->addNew(To_OUString(format), russian);
        // Keys are valid only in the document whose format table gave them, so the key is looked
        // up on each call and not kept.
        Areas_Target(workbook.Document, workbook.Sheet, workbook.Sheet_Index, areas)
            ->setPropertyValue(rtl::OUString("NumberFormat"), Any(key));
    });
}

// An attribute passed as nullopt is left as the cells have it, while false actively sets the
// normal look. With neither given, no call is made.
void clsCalc_App::Set_Font(const std::vector<clsCell_Area>& areas, std::optional<bool> bold, std::optional<bool> italic)
{
    if (areas.empty() || (!bold && !italic))
        return;
    Workbook& workbook = Active();
    Call(QStringLiteral("Не удалось задать шрифт для %1").arg(Area_Text(areas.front())), [&] {
        const Reference<css::beans::XMultiPropertySet> target(
            Areas_Target(workbook.Document, workbook.Sheet, workbook.Sheet_Index, areas), UNO_QUERY_THROW);
        // The names go in alphabetical order.
        std::vector<rtl::OUString> names;
        // Runs parallel to names: settings[i] is the value of names[i], so both must grow
        // together.
        std::vector<Any> settings;
        // CharPosture comes before CharWeight because setPropertyValues expects sorted names. A
        // new attribute must be inserted at its alphabetical place.
        if (italic) {
            names.emplace_back("CharPosture");
            settings.push_back(Any(*italic ? css::awt::FontSlant_ITALIC : css::awt::FontSlant_NONE));
        }
        if (bold) {
            names.emplace_back("CharWeight");
            settings.push_back(Any(*bold ? css::awt::FontWeight::BOLD : css::awt::FontWeight::NORMAL));
        }
        target->setPropertyValues(Sequence<rtl::OUString>(names.data(), sal_Int32(names.size())),
                                  Sequence<Any>(settings.data(), sal_Int32(settings.size())));
    });
}

// Takes any address that Range can resolve, a range included, and touches the weight alone. False
// writes the normal weight explicitly.
void clsCalc_App::Set_Bold(const QString& address, bool bold)
{
    Call(QStringLiteral("Не удалось задать полужирный шрифт для %1").arg(address), [&] {
        Reference<css::beans::XPropertySet>(Range(address), UNO_QUERY_THROW)
            ->setPropertyValue(rtl::OUString("CharWeight"), Any(bold ? css::awt::FontWeight::BOLD : css::awt::FontWeight::NORMAL));
    });
}

void clsCalc_App::Set_Italic(const QString& address, bool italic)
{
    Call(QStringLiteral("Не удалось задать курсив для %1").arg(address), [&] {
        Reference<css::beans::XPropertySet>(Range(address), UNO_QUERY_THROW)
            ->setPropertyValue(rtl::OUString("CharPosture"), Any(italic ? css::awt::FontSlant_ITALIC : css::awt::FontSlant_NONE));
    });
}

// Changes only the horizontal alignment.
void clsCalc_App::Set_Centred(const QString& address)
{
    Call(QStringLiteral("Не удалось выровнять по центру %1").arg(address), [&] {
        Reference<css::beans::XPropertySet>(Range(address), UNO_QUERY_THROW)
            ->setPropertyValue(rtl::OUString("HoriJustify"), Any(css::table::CellHoriJustify_CENTER));
    });
}

// Keeps the range for the border calls without selecting anything in the office's window. If the
// address cannot be resolved, the earlier selection stays.
void clsCalc_App::Select_Range(const QString& address)
{
    Call(QStringLiteral("Не удалось выделить диапазон %1").arg(address), [&] { m_Selection = Range(address); });
}

void clsCalc_App::Set_Selection_Border(Border_Edge edge, int line_style, int weight, int color_index)
{
    Set_Selection_Borders({edge}, line_style, weight, color_index);
}

void clsCalc_App::Set_Selection_Borders(const std::vector<Border_Edge>& edges, int line_style, int weight,
                                        int color_index)
{
    // Without a range there is nothing to draw on, so the call fails before any argument is
    // translated.
    if (!m_Selection.is())
        throw clsError(Call_Failed, QStringLiteral("Нет выделенного диапазона"));
    css::table::BorderLine2 line;
    line.LineStyle = Office_Line_Style(line_style);
    // For NONE the weight and colour are not looked at, so values that would otherwise throw are
    // accepted when a line is being removed.
    if (line.LineStyle != css::table::BorderLineStyle::NONE) {
        line.Color = Office_Color(color_index);
        line.LineWidth = Office_Line_Width(weight);
        line.OuterLineWidth = sal_Int16(line.LineWidth);
    }
    Call(QStringLiteral("Не удалось задать границу выделенного диапазона"), [&] {
        // Only the edges named are marked valid, so the other edges keep their lines.
        css::table::TableBorder2 border;
        for (const Border_Edge edge : edges) {
            switch (edge) {
            case Border_Edge::Left:
                border.LeftLine = line;
                border.IsLeftLineValid = true;
                break;
            case Border_Edge::Top:
                border.TopLine = line;
                border.IsTopLineValid = true;
                break;
            case Border_Edge::Bottom:
                border.BottomLine = line;
                border.IsBottomLineValid = true;
                break;
            case Border_Edge::Right:
                border.RightLine = line;
                border.IsRightLineValid = true;
                break;
            // Lines between rows need at least two rows. With rows 8 to 8 this throws before the
            // property is set, so the other edges named in the same call are not drawn either.
            case Border_Edge::Inside_Horizontal: {
                const css::table::CellRangeAddress a =
                    Reference<css::sheet::XCellRangeAddressable>(m_Selection, UNO_QUERY_THROW)->getRangeAddress();
                if (a.StartRow == a.EndRow)
                    throw clsError(Call_Failed, QStringLiteral("У выделенного диапазона одна строка: внутренних горизонтальных линий нет"));
                border.HorizontalLine = line;
                border.IsHorizontalLineValid = true;
                break;
            }
            }
        }
        // One assignment applies all the named edges. TableBorder2 describes the range as a whole:
        // Left is the range's left side, not the left side of each cell.
        Reference<css::beans::XPropertySet>(m_Selection, UNO_QUERY_THROW)->setPropertyValue(rtl::OUString("TableBorder2"), Any(border));
    });
}
