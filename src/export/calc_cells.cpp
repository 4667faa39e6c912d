/*
 * Reads and writes cells of the active sheet through the office's UNO interfaces. Rows and columns
 * count from 1 in this class's calls and from 0 in UNO's position calls, so positions shift by one
 * at that border. A single value goes through Write; a batch goes through Set_Cell_Values, which
 * splits it into values and formulas, gets rectangles from Block_Areas and hands each to
 * Write_Area. The batch consults the workbook's Occupied set, which Read_Contents loads from the
 * sheet before the first batch and which grows with the positions written.
 */
#include "export/calc_app.h"

#include "export/calc_app_parts.h"
#include "model/error.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/sheet/CellFlags.hpp>
#include <com/sun/star/sheet/FormulaResult.hpp>
#include <com/sun/star/sheet/XCalculatable.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XCellRangeFormula.hpp>
#include <com/sun/star/sheet/XCellRangesQuery.hpp>
#include <com/sun/star/sheet/XSheetCellRanges.hpp>
#include <com/sun/star/table/CellContentType.hpp>
#include <com/sun/star/text/XText.hpp>

#include <QRegularExpression>

#include <map>
#include <optional>

// The cells of the active sheet: their addresses, values and formulas, written one by one or
// by blocks.

namespace css = ::com::sun::star;
using css::uno::Any;
using css::uno::Reference;
using css::uno::Sequence;
using css::uno::UNO_QUERY_THROW;
using namespace Calc_Parts;

// A single cell gives its bare address, so row 5, column 3 is C5; anything larger gives both
// corners, as in C5:D6. The result also serves as the address shown in error messages.
QString Calc_Parts::Area_Text(const clsCell_Area& a)
{
    const QString first = Column_Letters(a.First_Column) + QString::number(a.First_Row);
    if (a.First_Row == a.Last_Row && a.First_Column == a.Last_Column)
        return first;
    return first + u':' + Column_Letters(a.Last_Column) + QString::number(a.Last_Row);
}

Reference<css::table::XCellRange> clsCalc_App::Range(const QString& address)
{
    return Active().Sheet->getCellRangeByName(To_OUString(address.trimmed()));
}

// Row and column count from 1. Numbers below 1 are refused here, before the shift to UNO's
// positions; the upper limits are left to the sheet.
Reference<css::table::XCell> clsCalc_App::Cell(int row, int column)
{
    if (row < 1 || column < 1)
        throw clsError(Err::Invalid_Argument, QStringLiteral("Неверный адрес ячейки: строка %1, колонка %2").arg(QString::number(row), QString::number(column)));
    return Active().Sheet->getCellByPosition(column - 1, row - 1);
}

void clsCalc_App::Write(const Reference<css::table::XCell>& cell, const QVariant& value)
{
    // An invalid or null value clears the contents through an empty formula; the cell's formatting
    // stays.
    if (!value.isValid() || value.isNull()) {
        cell->setFormula(rtl::OUString());
        return;
    }
    if (Is_Number(value)) {
        cell->setValue(value.toDouble());
        return;
    }
    // A text goes in through setString, so "007" stays a text; setFormula would read it as input
    // and store the number 7. Only a leading "=" makes a formula.
    const QString text = value.toString();
    if (text.startsWith(QLatin1Char('=')))
        cell->setFormula(To_OUString(text));
    else
        Reference<css::text::XText>(cell, UNO_QUERY_THROW)->setString(To_OUString(text));
}

void clsCalc_App::Set_Range_Value(const QString& address, const QVariant& value)
{
    Call(QStringLiteral("Не удалось записать значение в %1").arg(address), [&] {
        Reference<css::table::XCellRange> range = Range(address);
        Reference<css::sheet::XCellRangeAddressable> addressable(range, UNO_QUERY_THROW);
        const css::table::CellRangeAddress a = addressable->getRangeAddress();
        // Positions are offsets from the range's own top left corner, not sheet positions: for
        // C5:D6 both loops run from 0 to 1. Each cell is a separate office call, so a failure
        // midway leaves the earlier cells written.
        for (sal_Int32 row = 0; row <= a.EndRow - a.StartRow; ++row)
            for (sal_Int32 column = 0; column <= a.EndColumn - a.StartColumn; ++column)
                Write(range->getCellByPosition(column, row), value);
    });
}

void clsCalc_App::Set_Cell_Value(int row, int column, const QVariant& value)
{
    Call(QStringLiteral("Не удалось записать значение в строку %1, колонку %2").arg(QString::number(row), QString::number(column)),
         [&] { Write(Cell(row, column), value); });
}

void clsCalc_App::Set_Cell_Value(int row, const QString& column, const QVariant& value)
{
    Set_Cell_Value(row, Column_Of(column), value);
}

// An empty cell gives an invalid QVariant, a number the raw double without its display format, and
// everything else the text the cell shows.
QVariant clsCalc_App::Cell_Value(int row, int column)
{
    QVariant result;
    Call(QStringLiteral("Не удалось прочитать строку %1, колонку %2").arg(QString::number(row), QString::number(column)), [&] {
        Reference<css::table::XCell> cell = Cell(row, column);
        bool number = false;
        switch (cell->getType()) {
        case css::table::CellContentType_EMPTY:
            return;
        case css::table::CellContentType_VALUE:
            number = true;
            break;
        case css::table::CellContentType_FORMULA: {
            // Formulas wait for the end of the filling: this one is wanted now.
            Reference<css::sheet::XCalculatable>(Active().Document, UNO_QUERY_THROW)->calculate();
            // A formula counts as a number only when its result type is VALUE; a text or an error
            // result is read as shown text.
            sal_Int32 kind = 0;
            Reference<css::beans::XPropertySet>(cell, UNO_QUERY_THROW)->getPropertyValue(rtl::OUString("FormulaResultType2")) >>= kind;
            number = kind == css::sheet::FormulaResult::VALUE;
            break;
        }
        default:
            break;
        }
        if (number)
            result = cell->getValue();
        else
            result = From_OUString(Reference<css::text::XText>(cell, UNO_QUERY_THROW)->getString());
    });
    return result;
}

QVariant clsCalc_App::Cell_Value(int row, const QString& column)
{
    return Cell_Value(row, Column_Of(column));
}

// Only the top left cell of the address is read. A cell without a formula gives its constant as
// text, since getFormula works for any contents.
QString clsCalc_App::Cell_Formula(const QString& address)
{
    QString formula;
    Call(QStringLiteral("Не удалось прочитать формулу %1").arg(address),
         [&] { formula = From_OUString(Range(address)->getCellByPosition(0, 0)->getFormula()); });
    return formula;
}

namespace {

// A cell's key in the sets of cells with contents.
qint64 Cell_Key(int row, int column) { return qint64(row) * 65536 + column; }

// Above this many cells of contents in a template its contents are not gathered: every block
// write then keeps to the cells it writes.
constexpr qint64 Most_Kept_Cells = 200000;

// Decides which pass of Set_Cell_Values takes the value. It mirrors Write's tests, so a value is a
// formula in a batch exactly when it would be one when written alone.
bool Is_Formula(const QVariant& value)
{
    return value.isValid() && !value.isNull() && !Is_Number(value) && value.toString().startsWith(QLatin1Char('='));
}

// A1 and A1:B2 references, absolute or not; nothing for any other address.
std::optional<clsCell_Area> Parse_Area(const QString& address)
{
    // Names, sheet prefixes and row 0 do not match. Seven digits at most keep the row within an
    // int.
    static const QRegularExpression pattern(
        QStringLiteral("^\\$?([A-Za-z]{1,3})\\$?([1-9][0-9]{0,6})(?::\\$?([A-Za-z]{1,3})\\$?([1-9][0-9]{0,6}))?$"));
    const QRegularExpressionMatch m = pattern.match(address.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    clsCell_Area area;
    area.First_Column = Column_Number(m.captured(1));
    area.First_Row = m.captured(2).toInt();
    // The second corner is missing for a single cell, so it repeats the first.
    area.Last_Column = m.captured(3).isEmpty() ? area.First_Column : Column_Number(m.captured(3));
    area.Last_Row = m.captured(4).isEmpty() ? area.First_Row : m.captured(4).toInt();
    // Corners may come in any order: B5:A2 becomes rows 2 to 5 and columns 1 to 2, so callers can
    // count on First never being above Last.
    if (area.Last_Row < area.First_Row)
        std::swap(area.First_Row, area.Last_Row);
    if (area.Last_Column < area.First_Column)
        std::swap(area.First_Column, area.Last_Column);
    return area;
}

}

// Plain references are worked out here without a call to the office. Only other addresses, such as
// a range name, are resolved by the sheet, whose positions from 0 are then raised by one.
clsCell_Area clsCalc_App::Area(const QString& address)
{
    if (const std::optional<clsCell_Area> area = Parse_Area(address))
        return *area;
    clsCell_Area area;
    Call(QStringLiteral("Неверный адрес ячейки: \"%1\"").arg(address), [&] {
        const css::table::CellRangeAddress a =
            Reference<css::sheet::XCellRangeAddressable>(Range(address), UNO_QUERY_THROW)->getRangeAddress();
        area = {a.StartRow + 1, a.StartColumn + 1, a.EndRow + 1, a.EndColumn + 1};
    });
    return area;
}

void clsCalc_App::Read_Contents(Workbook& workbook)
{
    workbook.Contents_Read = true;
    Call(QStringLiteral("Не удалось прочитать шаблон"), [&] {
        // Numbers and dates have separate flags, so both are asked for. Cells that carry nothing
        // but formatting are not returned, and a formatted blank of the template does not count as
        // occupied.
        const Reference<css::sheet::XSheetCellRanges> ranges =
            Reference<css::sheet::XCellRangesQuery>(workbook.Sheet, UNO_QUERY_THROW)
                ->queryContentCells(css::sheet::CellFlags::VALUE | css::sheet::CellFlags::DATETIME
                                    | css::sheet::CellFlags::STRING | css::sheet::CellFlags::ANNOTATION
                                    | css::sheet::CellFlags::FORMULA);
        qint64 cells = 0;
        const Sequence<css::table::CellRangeAddress> addresses = ranges->getRangeAddresses();
        for (const css::table::CellRangeAddress& a : addresses)
            cells += qint64(a.EndRow - a.StartRow + 1) * (a.EndColumn - a.StartColumn + 1);
        if (cells > Most_Kept_Cells)
            return;
        // Keys use rows and columns from 1, as clsCell_Write does: UNO's row 2, column 1 is B3,
        // with the key 3 * 65536 + 2 = 196610.
        for (const css::table::CellRangeAddress& a : addresses)
            for (sal_Int32 row = a.StartRow; row <= a.EndRow; ++row)
                for (sal_Int32 column = a.StartColumn; column <= a.EndColumn; ++column)
                    workbook.Occupied.insert(Cell_Key(row + 1, column + 1));
    });
}

// Writes one rectangle in a single office call. Cells of the area that are absent from values are
// overwritten with nothing, so the caller must pass only rectangles whose extra cells may be
// emptied.
void clsCalc_App::Write_Area(Workbook& workbook, const clsCell_Area& area,
                             const std::map<std::pair<int, int>, QVariant>& values, bool formulas)
{
    const int rows = area.Last_Row - area.First_Row + 1;
    const int columns = area.Last_Column - area.First_Column + 1;
    Call(QStringLiteral("Не удалось записать значения в %1").arg(Area_Text(area)), [&] {
        const Reference<css::table::XCellRange> range = workbook.Sheet->getCellRangeByPosition(
            area.First_Column - 1, area.First_Row - 1, area.Last_Column - 1, area.Last_Row - 1);
        // The free cells of the rectangle hold nothing, and are written empty.
        if (formulas) {
            // The array must match the range exactly, rows by columns, or the office refuses it.
            // New strings start empty, so positions without a formula need no branch.
            Sequence<Sequence<rtl::OUString>> texts(rows);
            for (int r = 0; r < rows; ++r) {
                Sequence<rtl::OUString> line(columns);
                for (int c = 0; c < columns; ++c) {
                    const auto it = values.find({area.First_Row + r, area.First_Column + c});
                    if (it != values.end())
                        line[c] = To_OUString(it->second.toString());
                }
                texts[r] = line;
            }
            Reference<css::sheet::XCellRangeFormula>(range, UNO_QUERY_THROW)->setFormulaArray(texts);
        } else {
            Sequence<Sequence<Any>> data(rows);
            for (int r = 0; r < rows; ++r) {
                Sequence<Any> line(columns);
                for (int c = 0; c < columns; ++c) {
                    // Each element goes as a double or a string. A null value is treated like a
                    // missing one and becomes an empty string, which clears the cell.
                    const auto it = values.find({area.First_Row + r, area.First_Column + c});
                    if (it != values.end() && Is_Number(it->second))
                        line[c] <<= it->second.toDouble();
                    else if (it != values.end() && it->second.isValid() && !it->second.isNull())
                        line[c] <<= To_OUString(it->second.toString());
                    else
                        line[c] <<= rtl::OUString();
                }
                data[r] = line;
            }
            Reference<css::sheet::XCellRangeData>(range, UNO_QUERY_THROW)->setDataArray(data);
        }
    });
}

// All positions are checked before anything is written, so a bad one leaves the sheet untouched.
// Later, a rectangle that fails does not stop the others.
void clsCalc_App::Set_Cell_Values(const std::vector<clsCell_Write>& cells)
{
    Workbook& workbook = Active();
    std::map<std::pair<int, int>, QVariant> values[2];
    for (const clsCell_Write& cell : cells) {
        if (cell.Row < 1 || cell.Column < 1)
            throw clsError(Err::Invalid_Argument,
                           QStringLiteral("Неверный адрес ячейки: строка %1, колонка %2").arg(QString::number(cell.Row), QString::number(cell.Column)));
        const std::pair<int, int> at{cell.Row, cell.Column};
        const bool formula = Is_Formula(cell.Value);
        // The last write to a cell wins, whatever its kind: "=1+1" followed by 5 for the same cell
        // leaves only the 5, as the formula is erased from the other map.
        values[formula ? 0 : 1].erase(at);
        values[formula ? 1 : 0][at] = cell.Value;
    }
    if (!workbook.Contents_Read)
        Read_Contents(workbook);

    // Holds the first failure, thrown once both passes are over. Err::Office_Gone is thrown at
    // once, since further calls could not succeed.
    std::optional<clsError> failure;
    // Values first; then the formulas, whose rectangles keep clear of the values just written.
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<std::pair<int, int>> positions;
        for (const auto& [at, value] : values[pass])
            positions.push_back(at);
        // Looks at Occupied as it is when called, so the second pass sees the positions added
        // after the first.
        const auto free = [&](int row, int column) { return !workbook.Occupied.contains(Cell_Key(row, column)); };
        for (const clsCell_Area& area : Block_Areas(positions, free)) {
            try {
                Write_Area(workbook, area, values[pass], pass == 1);
            } catch (const clsError& e) {
                if (e.Number() == Err::Office_Gone)
                    throw;
                if (!failure)
                    failure = e;
            }
        }
        // Every position of the pass is marked, including cells that were cleared or whose
        // rectangle failed.
        for (const auto& at : positions)
            workbook.Occupied.insert(Cell_Key(at.first, at.second));
    }
    if (failure)
        throw *failure;
}

// Gives the absolute form: row 7, column 3 is $C$7.
QString clsCalc_App::Cell_Address(int row, int column)
{
    if (row < 1 || column < 1)
        throw clsError(Err::Invalid_Argument, QStringLiteral("Неверный адрес ячейки: строка %1, колонка %2").arg(QString::number(row), QString::number(column)));
    return QStringLiteral("$%1$%2").arg(Column_Letters(column), QString::number(row));
}

QString clsCalc_App::Cell_Address(int row, const QString& column)
{
    return Cell_Address(row, Column_Of(column));
}
