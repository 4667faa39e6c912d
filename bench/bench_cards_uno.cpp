#include "bench_cards_uno.h"

#include "settings/helpers.h"
#include "export/office.h"

#include <com/sun/star/awt/FontSlant.hpp>
#include <com/sun/star/awt/FontWeight.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/table/BorderLine2.hpp>
#include <com/sun/star/table/BorderLineStyle.hpp>
#include <com/sun/star/table/CellHoriJustify.hpp>
#include <com/sun/star/table/TableBorder2.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/util/XCloseable.hpp>

namespace css = ::com::sun::star;
using css::uno::Any;
using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;

namespace {

rtl::OUString U(const QString& text) { return To_OUString(text); }

void Set_Text(const Reference<css::table::XCell>& cell, const QString& text)
{
    Reference<css::text::XText>(cell, UNO_QUERY_THROW)->setString(U(text));
}

template <class T>
void Set_Char(const Reference<T>& range, const char* name, const Any& value)
{
    Reference<css::beans::XPropertySet>(range, UNO_QUERY_THROW)->setPropertyValue(rtl::OUString::createFromAscii(name), value);
}

}

Reference<css::frame::XModel> Bare_Open(const Reference<css::frame::XComponentLoader>& desktop, const rtl::OUString& template_url)
{
    css::beans::PropertyValue properties[2];
    properties[0].Name = rtl::OUString("AsTemplate");
    properties[0].Value <<= true;
    properties[1].Name = rtl::OUString("Hidden");
    properties[1].Value <<= true;
    return Reference<css::frame::XModel>(
        desktop->loadComponentFromURL(template_url, rtl::OUString("_blank"), 0, css::uno::Sequence<css::beans::PropertyValue>(properties, 2)),
        UNO_QUERY_THROW);
}

void Bare_Store_And_Close(const Reference<css::frame::XModel>& model, const QString& base)
{
    if (!base.isEmpty()) {
        Reference<css::frame::XStorable> storable(model, UNO_QUERY_THROW);
        css::beans::PropertyValue filter;
        filter.Name = rtl::OUString("FilterName");
        filter.Value <<= rtl::OUString("Calc MS Excel 2007 XML");
        storable->storeToURL(Office_Url(base + QStringLiteral(".xlsx")), css::uno::Sequence<css::beans::PropertyValue>(&filter, 1));
        filter.Value <<= rtl::OUString("calc_pdf_Export");
        storable->storeToURL(Office_Url(base + QStringLiteral(".pdf")), css::uno::Sequence<css::beans::PropertyValue>(&filter, 1));
    }
    Reference<css::util::XCloseable>(model, UNO_QUERY_THROW)->close(true);
}

void Bare_Card(const Reference<css::frame::XComponentLoader>& desktop, const rtl::OUString& template_url,
               const clsCard_Figures& f, const QDate& date, const QString& number, const QString& store_base)
{
    const Reference<css::frame::XModel> model = Bare_Open(desktop, template_url);
    Reference<css::table::XCellRange> sheet(
        Reference<css::sheet::XSpreadsheetView>(model->getCurrentController(), UNO_QUERY_THROW)->getActiveSheet(), UNO_QUERY_THROW);
    const auto cell = [&](int row, int column) { return sheet->getCellByPosition(column - 1, row - 1); };
    const auto named = [&](const char* address) { return sheet->getCellRangeByName(rtl::OUString::createFromAscii(address)); };

    Set_Text(named("F4")->getCellByPosition(0, 0), f.Dish_Name);
    Set_Text(named("C5")->getCellByPosition(0, 0), date.toString(QStringLiteral("dd")));
    Set_Text(named("E5")->getCellByPosition(0, 0), Month_Name(date.toString(QStringLiteral("MM")), false, true));
    Set_Text(named("H5")->getCellByPosition(0, 0), date.toString(QStringLiteral("yyyy")) + QStringLiteral(" г."));
    Set_Text(named("A3")->getCellByPosition(0, 0), QStringLiteral("КАЛЬКУЛЯЦИОННАЯ КАРТОЧКА № "));
    Set_Text(named("M4")->getCellByPosition(0, 0), number);

    int row = 7;
    for (const clsCard_Line& line : f.Lines) {
        ++row;
        cell(row, 1)->setValue(line.Number);
        Set_Text(cell(row, 2), line.Name);
        cell(row, 9)->setValue(line.Norm.value_or(0));
        cell(row, 10)->setValue(line.Price.value_or(0));
        cell(row, 12)->setValue(line.Summ);
    }

    css::table::BorderLine2 medium;
    medium.LineStyle = css::table::BorderLineStyle::SOLID;
    medium.LineWidth = 62;
    medium.OuterLineWidth = 62;
    css::table::BorderLine2 thin = medium;
    thin.LineWidth = 26;
    thin.OuterLineWidth = 26;
    css::table::TableBorder2 border;
    border.LeftLine = border.TopLine = border.BottomLine = border.RightLine = medium;
    border.IsLeftLineValid = border.IsTopLineValid = border.IsBottomLineValid = border.IsRightLineValid = true;
    border.HorizontalLine = thin;
    border.IsHorizontalLineValid = f.Lines.size() > 1;
    Set_Char(sheet->getCellRangeByPosition(0, 7, 11, row - 1), "TableBorder2", Any(border));
    Set_Char(sheet->getCellRangeByPosition(0, 7, 0, row - 1), "HoriJustify", Any(css::table::CellHoriJustify_CENTER));

    const Any bold(css::awt::FontWeight::BOLD);
    const auto summary = [&](const QString& label, double value) {
        ++row;
        Set_Text(cell(row, 1), label);
        Set_Char(cell(row, 1), "CharWeight", bold);
        cell(row, 12)->setValue(value);
        Set_Char(sheet->getCellByPosition(11, row - 1), "CharWeight", bold);
    };
    summary(QStringLiteral("Общая стоимость сырьевого набора на 100 блюд"), f.Set_100);
    summary(QStringLiteral("Наценка (10,%):"), f.Markup);
    summary(QStringLiteral("Продажная цена одного блюда"), f.Sale_Price);
    ++row;
    Set_Text(cell(row, 1), QStringLiteral("Выход в готовом виде"));
    Set_Char(cell(row, 1), "CharWeight", bold);
    cell(row, 9)->setFormula(U(QStringLiteral("=\"") + f.Out + QLatin1Char('"')));
    Set_Char(cell(row, 9), "CharWeight", bold);
    row += 1;
    for (const char* text : {"Зав. производством", "Экономист по ценам", "УТВЕРЖДАЮ: Директор"}) {
        ++row;
        Set_Text(cell(row, 2), QString::fromUtf8(text));
        Set_Char(cell(row, 2), "CharWeight", bold);
        Set_Char(cell(row, 2), "CharPosture", Any(css::awt::FontSlant_ITALIC));
    }
    Bare_Store_And_Close(model, store_base);
}

