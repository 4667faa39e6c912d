#pragma once

// Reading back the workbooks the exports stored, through the program's office.

#include "export/office.h"

#include <com/sun/star/awt/FontSlant.hpp>
#include <com/sun/star/awt/FontWeight.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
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

#include <com/sun/star/container/XNameAccess.hpp>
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
    Line Left = Line::None, Top = Line::None, Bottom = Line::None, Right = Line::None;

    // A line on the left edge that a conditional format of the cell draws.
    bool Column_Line = false;
    bool Centred = false;

    bool Empty() const { return Type == css::table::CellContentType_EMPTY; }
};

// A stored workbook opened hidden in the program's office, for reading its active sheet.
class clsStored_Book
{
public:
    explicit clsStored_Book(const QString& path)
    {
        const clsOffice_Link link = Office_Link();
        css::beans::PropertyValue hidden;
        hidden.Name = rtl::OUString("Hidden");
        hidden.Value = css::uno::Any(true);
        m_Document = link.Desktop->loadComponentFromURL(Office_Url(path), rtl::OUString("_blank"), 0,
                                                        css::uno::Sequence<css::beans::PropertyValue>(&hidden, 1));
        if (!m_Document.is())
            return;
        css::uno::Reference<css::frame::XModel> model(m_Document, css::uno::UNO_QUERY_THROW);
        css::uno::Reference<css::sheet::XSpreadsheetView> view(model->getCurrentController(), css::uno::UNO_QUERY_THROW);
        m_Sheet.set(view->getActiveSheet(), css::uno::UNO_QUERY_THROW);
    }
    ~clsStored_Book()
    {
        if (m_Document.is())
            css::uno::Reference<css::util::XCloseable>(m_Document, css::uno::UNO_QUERY_THROW)->close(true);
    }
    bool Is_Open() const { return m_Sheet.is(); }

    clsRead_Cell Cell(const QString& address) const
    {
        const auto range = m_Sheet->getCellRangeByName(To_OUString(address));
        const css::uno::Reference<css::table::XCell> cell = range->getCellByPosition(0, 0);
        clsRead_Cell c;
        c.Type = cell->getType();
        c.Value = cell->getValue();
        c.Formula = From_OUString(cell->getFormula());
        c.Text = From_OUString(css::uno::Reference<css::text::XText>(cell, css::uno::UNO_QUERY_THROW)->getString());
        css::uno::Reference<css::beans::XPropertySet> props(cell, css::uno::UNO_QUERY_THROW);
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
        c.Column_Line = Conditional_Left_Line(address);
        return c;
    }

private:
    // Whether a conditional format that applies to the cell now gives it a left line.
    bool Conditional_Left_Line(const QString& address) const
    {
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
            if (!entry.is() || !condition.is())
                continue;
            const css::uno::Reference<css::style::XStyleFamiliesSupplier> families(m_Document, css::uno::UNO_QUERY_THROW);
            css::uno::Reference<css::container::XNameAccess> cell_styles(
                families->getStyleFamilies()->getByName(rtl::OUString("CellStyles")), css::uno::UNO_QUERY_THROW);
            css::uno::Reference<css::beans::XPropertySet> style(cell_styles->getByName(entry->getStyleName()),
                                                                css::uno::UNO_QUERY_THROW);
            css::table::BorderLine2 line;
            style->getPropertyValue(rtl::OUString("LeftBorder2")) >>= line;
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
        text.replace(QRegularExpression(QStringLiteral("\\$A\\$?\\d+")), QStringLiteral("$A") + row);
        text.replace(QRegularExpression(QStringLiteral("(?<![$A-Z])A\\d+")), QStringLiteral("$A") + row);
        const css::uno::Reference<css::table::XCell> spare = m_Sheet->getCellRangeByName(rtl::OUString("Z200"))->getCellByPosition(0, 0);
        spare->setFormula(To_OUString(QStringLiteral("=IF(") + text + QStringLiteral(";1;0)")));
        const bool holds = spare->getValue() == 1;
        spare->setFormula(rtl::OUString());
        return holds;
    }

    css::uno::Reference<css::lang::XComponent> m_Document;
    css::uno::Reference<css::table::XCellRange> m_Sheet;
};


// The workbooks of one kind stored in folder, in the order they were made.
inline QStringList Stored_Books(const QString& folder, const QString& kind)
{
    QStringList files;
    for (const QString& name : QDir(folder).entryList({kind + QStringLiteral("_*.xlsx")}, QDir::Files, QDir::Name))
        files << folder + QLatin1Char('/') + name;
    return files;
}
