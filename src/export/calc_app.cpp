#include "export/calc_app.h"

#include "model/error.h"

#include <com/sun/star/awt/FontSlant.hpp>
#include <com/sun/star/awt/FontWeight.hpp>
#include <com/sun/star/awt/XWindow.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/document/MacroExecMode.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/io/IOException.hpp>
#include <com/sun/star/lang/IllegalArgumentException.hpp>
#include <com/sun/star/sheet/FormulaResult.hpp>
#include <com/sun/star/sheet/XCalculatable.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/table/BorderLine2.hpp>
#include <com/sun/star/table/BorderLineStyle.hpp>
#include <com/sun/star/table/CellContentType.hpp>
#include <com/sun/star/table/CellHoriJustify.hpp>
#include <com/sun/star/table/TableBorder2.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XModifiable.hpp>

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include <algorithm>
#include <map>
#include <optional>

namespace css = ::com::sun::star;
using css::uno::Any;
using css::uno::Reference;
using css::uno::Sequence;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

namespace {

// Error numbers of the spreadsheet calls, as the exports' error boxes show them.
constexpr long File_Not_Found = 53;
constexpr long File_Access_Error = 75;
constexpr long Call_Failed = 1004;

// Excel's colour indexes of the first palette entries.
constexpr sal_Int32 Palette[] = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF};

constexpr int Line_Style_None = -4142;
constexpr int Line_Style_Dash = -4115;
constexpr int Line_Style_Dot = -4118;
constexpr int Line_Style_Double = -4119;
constexpr int Weight_Hairline = 1;

css::beans::PropertyValue Property(const char* name, const Any& value)
{
    css::beans::PropertyValue p;
    p.Name = rtl::OUString::createFromAscii(name);
    p.Value = value;
    return p;
}

QString Column_Letters(int column)
{
    QString letters;
    while (column > 0) {
        const int digit = (column - 1) % 26;
        letters.prepend(QChar(u'A' + digit));
        column = (column - 1) / 26;
    }
    return letters;
}

int Column_Of(const QString& column)
{
    const int number = Column_Number(column.trimmed());
    if (number == 0)
        throw clsError(Err::Invalid_Argument, QStringLiteral("Неверное обозначение колонки: \"%1\"").arg(column));
    return number;
}

clsError Not_A_Spreadsheet(const QString& path)
{
    return clsError(Err::Not_A_Spreadsheet,
                    QStringLiteral("Файл шаблона не является электронной таблицей: %1").arg(QDir::toNativeSeparators(path)),
                    QStringLiteral("LibreOffice"));
}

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
    switch (weight) {
    case Weight_Hairline: return 2;
    case Border::Thin: return 26;
    case Border::Medium: return 62;
    case Border::Thick: return 88;
    }
    throw clsError(Err::Invalid_Argument, QStringLiteral("Неизвестная толщина линии границы: %1").arg(weight));
}

sal_Int32 Office_Color(int color_index)
{
    if (color_index == Border::Color_Automatic)
        return 0;
    if (color_index >= 1 && color_index <= int(std::size(Palette)))
        return Palette[color_index - 1];
    throw clsError(Err::Invalid_Argument, QStringLiteral("Неизвестный цвет линии границы: %1").arg(color_index));
}

} // namespace

bool Display_Present()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.startsWith("offscreen") || platform.startsWith("minimal"))
        return false;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        const QString name = QGuiApplication::platformName();
        if (name == QLatin1String("offscreen") || name == QLatin1String("minimal"))
            return false;
    }
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

std::unique_ptr<clsSpreadsheet_App> Create_Spreadsheet_App(const clsSpreadsheet_Options& options)
{
    Set_Office_Call_Limit(options.Call_Limit);
    return std::make_unique<clsCalc_App>(options, Office_Link(options.Office_Folder, options.Start_Limit));
}

clsCalc_App::clsCalc_App(const clsSpreadsheet_Options& options, const clsOffice_Link& link)
    : m_Options(options), m_Link(link), m_Visible(options.Visible && !link.Headless)
{
}

clsCalc_App::~clsCalc_App()
{
    // Hidden workbooks never shown would stay in the office unseen.
    if (m_Visible)
        return;
    for (const Workbook& workbook : m_Workbooks) {
        try {
            Close(workbook);
        } catch (const clsError&) {
        }
    }
}

void clsCalc_App::Call(const QString& failure_text, const std::function<void()>& call)
{
    Office_Call(m_Link.Generation, Call_Failed, failure_text, call);
}

clsCalc_App::Workbook& clsCalc_App::Active()
{
    if (m_Workbooks.empty())
        throw clsError(Call_Failed, QStringLiteral("Нет открытой книги"));
    return m_Workbooks.back();
}

Reference<css::table::XCellRange> clsCalc_App::Range(const QString& address)
{
    return Active().Sheet->getCellRangeByName(To_OUString(address.trimmed()));
}

Reference<css::table::XCell> clsCalc_App::Cell(int row, int column)
{
    if (row < 1 || column < 1)
        throw clsError(Err::Invalid_Argument, QStringLiteral("Неверный адрес ячейки: строка %1, колонка %2").arg(row).arg(column));
    return Active().Sheet->getCellByPosition(column - 1, row - 1);
}

void clsCalc_App::Write(const Reference<css::table::XCell>& cell, const QVariant& value)
{
    if (!value.isValid() || value.isNull()) {
        cell->setFormula(rtl::OUString());
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Float:
    case QMetaType::Double:
        cell->setValue(value.toDouble());
        return;
    default:
        break;
    }
    const QString text = value.toString();
    if (text.startsWith(QLatin1Char('=')))
        cell->setFormula(To_OUString(text));
    else
        Reference<css::text::XText>(cell, UNO_QUERY_THROW)->setString(To_OUString(text));
}

void clsCalc_App::Open_Workbook(const QString& template_path, const QString& kind)
{
    const QFileInfo info(template_path);
    const QString shown_path = QDir::toNativeSeparators(template_path);
    if (!info.exists() || info.isDir())
        throw clsError(File_Not_Found, QStringLiteral("Нет файла шаблона: %1").arg(shown_path), QStringLiteral("LibreOffice"));
    if (!info.isReadable())
        throw clsError(File_Access_Error, QStringLiteral("Файл шаблона недоступен для чтения: %1").arg(shown_path),
                       QStringLiteral("LibreOffice"));

    // The office makes an empty workbook of an empty file.
    if (info.size() == 0)
        throw Not_A_Spreadsheet(template_path);

    Workbook workbook;
    workbook.Base_Name = kind.isEmpty() ? info.completeBaseName() : kind;
    Call(QStringLiteral("Не удалось открыть шаблон %1").arg(shown_path), [&] {
        const css::beans::PropertyValue properties[] = {
            Property("AsTemplate", Any(true)),
            Property("Hidden", Any(!m_Visible)),
            // Templates come from a folder the user fills; their macros are never run.
            Property("MacroExecutionMode", Any(css::document::MacroExecMode::NEVER_EXECUTE)),
        };
        Reference<css::lang::XComponent> document;
        try {
            document = m_Link.Desktop->loadComponentFromURL(Office_Url(template_path), rtl::OUString("_blank"), 0,
                                                            Sequence<css::beans::PropertyValue>(properties, std::size(properties)));
        } catch (const css::lang::IllegalArgumentException&) {
            throw Not_A_Spreadsheet(template_path);
        } catch (const css::io::IOException&) {
            throw Not_A_Spreadsheet(template_path);
        }
        if (!Reference<css::sheet::XSpreadsheetDocument>(document, UNO_QUERY).is()) {
            if (document.is())
                Reference<css::util::XCloseable>(document, UNO_QUERY_THROW)->close(true);
            throw Not_A_Spreadsheet(template_path);
        }
        workbook.Document = document;
        Reference<css::frame::XModel> model(document, UNO_QUERY_THROW);
        Reference<css::sheet::XSpreadsheetView> view(model->getCurrentController(), UNO_QUERY_THROW);
        workbook.Sheet.set(view->getActiveSheet(), UNO_QUERY_THROW);
        // The template's formulas follow the cells written; they are worked out once, when
        // the workbook is finished, rather than after every single write.
        Reference<css::sheet::XCalculatable>(document, UNO_QUERY_THROW)->enableAutomaticCalculation(false);
    });
    m_Workbooks.push_back(workbook);
    m_Selection.clear();
}

void clsCalc_App::Set_Range_Value(const QString& address, const QVariant& value)
{
    Call(QStringLiteral("Не удалось записать значение в %1").arg(address), [&] {
        Reference<css::table::XCellRange> range = Range(address);
        Reference<css::sheet::XCellRangeAddressable> addressable(range, UNO_QUERY_THROW);
        const css::table::CellRangeAddress a = addressable->getRangeAddress();
        for (sal_Int32 row = 0; row <= a.EndRow - a.StartRow; ++row)
            for (sal_Int32 column = 0; column <= a.EndColumn - a.StartColumn; ++column)
                Write(range->getCellByPosition(column, row), value);
    });
}

void clsCalc_App::Set_Cell_Value(int row, int column, const QVariant& value)
{
    Call(QStringLiteral("Не удалось записать значение в строку %1, колонку %2").arg(row).arg(column),
         [&] { Write(Cell(row, column), value); });
}

void clsCalc_App::Set_Cell_Value(int row, const QString& column, const QVariant& value)
{
    Set_Cell_Value(row, Column_Of(column), value);
}

QVariant clsCalc_App::Cell_Value(int row, int column)
{
    QVariant result;
    Call(QStringLiteral("Не удалось прочитать строку %1, колонку %2").arg(row).arg(column), [&] {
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

QString clsCalc_App::Cell_Formula(const QString& address)
{
    QString formula;
    Call(QStringLiteral("Не удалось прочитать формулу %1").arg(address),
         [&] { formula = From_OUString(Range(address)->getCellByPosition(0, 0)->getFormula()); });
    return formula;
}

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

void clsCalc_App::Set_Centred(const QString& address)
{
    Call(QStringLiteral("Не удалось выровнять по центру %1").arg(address), [&] {
        Reference<css::beans::XPropertySet>(Range(address), UNO_QUERY_THROW)
            ->setPropertyValue(rtl::OUString("HoriJustify"), Any(css::table::CellHoriJustify_CENTER));
    });
}

QString clsCalc_App::Cell_Address(int row, int column)
{
    if (row < 1 || column < 1)
        throw clsError(Err::Invalid_Argument, QStringLiteral("Неверный адрес ячейки: строка %1, колонка %2").arg(row).arg(column));
    return QStringLiteral("$%1$%2").arg(Column_Letters(column)).arg(row);
}

QString clsCalc_App::Cell_Address(int row, const QString& column)
{
    return Cell_Address(row, Column_Of(column));
}

void clsCalc_App::Select_Range(const QString& address)
{
    Call(QStringLiteral("Не удалось выделить диапазон %1").arg(address), [&] { m_Selection = Range(address); });
}

void clsCalc_App::Set_Selection_Border(Border_Edge edge, int line_style, int weight, int color_index)
{
    if (!m_Selection.is())
        throw clsError(Call_Failed, QStringLiteral("Нет выделенного диапазона"));
    css::table::BorderLine2 line;
    line.LineStyle = Office_Line_Style(line_style);
    if (line.LineStyle != css::table::BorderLineStyle::NONE) {
        line.Color = Office_Color(color_index);
        line.LineWidth = Office_Line_Width(weight);
        line.OuterLineWidth = sal_Int16(line.LineWidth);
    }
    Call(QStringLiteral("Не удалось задать границу выделенного диапазона"), [&] {
        // Only the edge named is marked valid, so the other edges keep their lines.
        css::table::TableBorder2 border;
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
        Reference<css::beans::XPropertySet>(m_Selection, UNO_QUERY_THROW)->setPropertyValue(rtl::OUString("TableBorder2"), Any(border));
    });
}

void clsCalc_App::Store(const Workbook& workbook)
{
    const QDir folder(m_Options.Store_Folder);
    if (!QDir().mkpath(folder.absolutePath()))
        throw clsError(File_Access_Error,
                       QStringLiteral("Нельзя создать папку %1").arg(QDir::toNativeSeparators(folder.absolutePath())));
    // The search for a free number starts after the last one taken in this run, so a folder
    // that fills up is not searched from its beginning for every workbook.
    static std::map<QString, int> next_numbers;
    const QString prefix = folder.absoluteFilePath(workbook.Base_Name);
    int& next = next_numbers[prefix];
    QString base;
    for (int n = std::max(next, 1);; ++n) {
        base = QStringLiteral("%1_%2").arg(prefix).arg(n, 3, 10, QLatin1Char('0'));
        if (!QFileInfo::exists(base + QStringLiteral(".xlsx")) && !QFileInfo::exists(base + QStringLiteral(".pdf"))) {
            next = n;
            break;
        }
    }
    Call(QStringLiteral("Не удалось сохранить книгу %1").arg(QDir::toNativeSeparators(base)), [&] {
        Reference<css::frame::XStorable> storable(workbook.Document, UNO_QUERY_THROW);
        const css::beans::PropertyValue xlsx[] = {Property("FilterName", Any(rtl::OUString("Calc MS Excel 2007 XML")))};
        storable->storeToURL(Office_Url(base + QStringLiteral(".xlsx")), Sequence<css::beans::PropertyValue>(xlsx, 1));
        const css::beans::PropertyValue pdf[] = {Property("FilterName", Any(rtl::OUString("calc_pdf_Export")))};
        storable->storeToURL(Office_Url(base + QStringLiteral(".pdf")), Sequence<css::beans::PropertyValue>(pdf, 1));
    });
}

void clsCalc_App::Close(const Workbook& workbook)
{
    Call(QStringLiteral("Не удалось закрыть книгу"),
         [&] { Reference<css::util::XCloseable>(workbook.Document, UNO_QUERY_THROW)->close(true); });
}

void clsCalc_App::Show()
{
    std::vector<Workbook> workbooks;
    workbooks.swap(m_Workbooks);
    m_Selection.clear();
    std::optional<clsError> failure;
    for (const Workbook& workbook : workbooks) {
        try {
            Call(QStringLiteral("Не удалось пересчитать книгу"), [&] {
                Reference<css::sheet::XCalculatable>(workbook.Document, UNO_QUERY_THROW)->enableAutomaticCalculation(true);
            });
        } catch (const clsError& e) {
            if (e.Number() == Err::Office_Gone)
                throw;
            if (!failure)
                failure = e;
        }
        try {
            if (!m_Options.Store_Folder.isEmpty())
                Store(workbook);
        } catch (const clsError& e) {
            if (e.Number() == Err::Office_Gone)
                throw;
            if (!failure)
                failure = e;
        }
        try {
            if (m_Visible) {
                Call(QStringLiteral("Не удалось показать книгу"), [&] {
                    Reference<css::frame::XModel> model(workbook.Document, UNO_QUERY_THROW);
                    model->getCurrentController()->getFrame()->getContainerWindow()->setVisible(true);
                    // The user is not asked to save a card he only looked at.
                    Reference<css::util::XModifiable>(workbook.Document, UNO_QUERY_THROW)->setModified(false);
                });
            } else {
                Close(workbook);
            }
        } catch (const clsError& e) {
            if (e.Number() == Err::Office_Gone)
                throw;
            if (!failure)
                failure = e;
        }
    }
    if (failure)
        throw *failure;
}
