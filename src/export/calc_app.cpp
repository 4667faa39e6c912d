#include "export/calc_app.h"

#include "model/error.h"

#include <com/sun/star/awt/FontSlant.hpp>
#include <com/sun/star/awt/FontWeight.hpp>
#include <com/sun/star/awt/XWindow.hpp>
#include <com/sun/star/beans/XMultiPropertySet.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/sheet/CellFlags.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XCellRangeFormula.hpp>
#include <com/sun/star/sheet/XCellRangesQuery.hpp>
#include <com/sun/star/sheet/XSheetCellRangeContainer.hpp>
#include <com/sun/star/sheet/XSheetCellRanges.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/document/MacroExecMode.hpp>
#include <com/sun/star/document/XActionLockable.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/document/XTypeDetection.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XLoadable.hpp>
#include <com/sun/star/lang/XMultiComponentFactory.hpp>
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
#include <com/sun/star/util/XNumberFormats.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>
#include <com/sun/star/lang/Locale.hpp>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <mutex>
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

// A value written into a cell as a number, not as text.
bool Is_Number(const QVariant& value)
{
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
    case QMetaType::Double: return true;
    default: return false;
    }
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
    return std::make_unique<clsCalc_App>(options, Office_Link(options.Office_Folder, options.Start_Limit, options.Office_Slot));
}

QString Store_Base(const QString& folder, const QString& base_name, int number)
{
    return QDir(folder).absoluteFilePath(base_name) + QStringLiteral("_%1").arg(number, 3, 10, QLatin1Char('0'));
}

int Reserve_Store_Number(const QString& folder, const QString& base_name)
{
    // The search for a free number starts after the last one taken in this run, so a folder
    // that fills up is not searched from its beginning for every workbook.
    static std::mutex lock;
    static std::map<QString, int> next_numbers;
    const std::lock_guard guard(lock);
    int& next = next_numbers[QDir(folder).absoluteFilePath(base_name)];
    for (int n = std::max(next, 1);; ++n) {
        const QString base = Store_Base(folder, base_name, n);
        if (!QFileInfo::exists(base + QStringLiteral(".xlsx")) && !QFileInfo::exists(base + QStringLiteral(".pdf"))) {
            next = n + 1;
            return n;
        }
    }
}

clsCalc_App::clsCalc_App(const clsSpreadsheet_Options& options, const clsOffice_Link& link)
    : m_Options(options), m_Link(link), m_Visible(options.Visible && !link.Headless)
{
}

clsCalc_App::~clsCalc_App()
{
    // A book not finished, and hidden workbooks never shown, would stay in the office unseen.
    if (m_Book.Document.is()) {
        try {
            Close(m_Book);
        } catch (const clsError&) {
        }
    }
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
    if (m_Writing_Book && m_Book.Document.is())
        return m_Book;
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
        throw clsError(Err::Invalid_Argument, QStringLiteral("Неверный адрес ячейки: строка %1, колонка %2").arg(QString::number(row), QString::number(column)));
    return Active().Sheet->getCellByPosition(column - 1, row - 1);
}

void clsCalc_App::Write(const Reference<css::table::XCell>& cell, const QVariant& value)
{
    if (!value.isValid() || value.isNull()) {
        cell->setFormula(rtl::OUString());
        return;
    }
    if (Is_Number(value)) {
        cell->setValue(value.toDouble());
        return;
    }
    const QString text = value.toString();
    if (text.startsWith(QLatin1Char('=')))
        cell->setFormula(To_OUString(text));
    else
        Reference<css::text::XText>(cell, UNO_QUERY_THROW)->setString(To_OUString(text));
}

clsCalc_App::Workbook clsCalc_App::Load(const QString& template_path, const QString& kind, bool visible)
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
        const rtl::OUString url = Office_Url(template_path);
        Reference<css::lang::XComponent> document;
        if (!visible)
            document = Load_Unseen(info, url);
        if (document.is()) {
            workbook.Sheet.set(Reference<css::container::XIndexAccess>(
                                   Reference<css::sheet::XSpreadsheetDocument>(document, UNO_QUERY_THROW)->getSheets(), UNO_QUERY_THROW)
                                   ->getByIndex(0),
                               UNO_QUERY_THROW);
        } else {
            const css::beans::PropertyValue properties[] = {
                Property("AsTemplate", Any(true)),
                Property("Hidden", Any(!visible)),
                // Templates come from a folder the user fills; their macros are never run.
                Property("MacroExecutionMode", Any(css::document::MacroExecMode::NEVER_EXECUTE)),
            };
            try {
                document = m_Link.Desktop->loadComponentFromURL(url, rtl::OUString("_blank"), 0,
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
            Reference<css::frame::XModel> model(document, UNO_QUERY_THROW);
            // A shown workbook would be drawn again after every write: it is drawn once, when it is finished.
            if (visible)
                model->lockControllers();
            Reference<css::sheet::XSpreadsheetView> view(model->getCurrentController(), UNO_QUERY_THROW);
            workbook.Sheet.set(view->getActiveSheet(), UNO_QUERY_THROW);
        }
        workbook.Document = document;
        // The template's formulas follow the cells written; they are worked out once, when
        // the workbook is finished, rather than after every write.
        Reference<css::sheet::XCalculatable>(document, UNO_QUERY_THROW)->enableAutomaticCalculation(false);
        // Nor does a workbook nobody sees lay itself out again after every write: a third of
        // each write's time. The stored files are the same.
        if (!visible) {
            Reference<css::document::XActionLockable>(document, UNO_QUERY_THROW)->addActionLock();
            workbook.Action_Locked = true;
        }
    });
    return workbook;
}

// The office's filter for a template, when it makes a spreadsheet of it; empty otherwise.
rtl::OUString clsCalc_App::Spreadsheet_Filter(const rtl::OUString& url)
{
    const Reference<css::lang::XMultiComponentFactory> factory = m_Link.Context->getServiceManager();
    const Reference<css::document::XTypeDetection> detection(
        factory->createInstanceWithContext(rtl::OUString("com.sun.star.document.TypeDetection"), m_Link.Context), UNO_QUERY_THROW);
    Sequence<css::beans::PropertyValue> descriptor(1);
    descriptor[0] = Property("URL", Any(url));
    const rtl::OUString type = detection->queryTypeByDescriptor(descriptor, true);
    const auto value_of = [](const Any& properties, const char* name) {
        Sequence<css::beans::PropertyValue> list;
        properties >>= list;
        rtl::OUString value;
        for (const css::beans::PropertyValue& p : std::as_const(list))
            if (p.Name.equalsAscii(name))
                p.Value >>= value;
        return value;
    };
    const Reference<css::container::XNameAccess> types(detection, UNO_QUERY_THROW);
    if (type.isEmpty() || !types->hasByName(type))
        return {};
    const rtl::OUString filter = value_of(types->getByName(type), "PreferredFilter");
    const Reference<css::container::XNameAccess> filters(
        factory->createInstanceWithContext(rtl::OUString("com.sun.star.document.FilterFactory"), m_Link.Context), UNO_QUERY_THROW);
    if (filter.isEmpty() || !filters->hasByName(filter))
        return {};
    if (value_of(filters->getByName(filter), "DocumentService") != "com.sun.star.sheet.SpreadsheetDocument")
        return {};
    return filter;
}

// A workbook nobody sees needs no window: loaded straight into a document, without the frame
// and view a window brings, it is made in about half the time. A template that is not plainly
// a spreadsheet of one sheet is left to the load with a window, which also knows the sheet a
// template of several was left on. Empty when the template is loaded that way.
Reference<css::lang::XComponent> clsCalc_App::Load_Unseen(const QFileInfo& info, const rtl::OUString& url)
{
    // Found once for the run, not once per command: a command of one card would pay for the
    // search as much as the window saves. A template changed on disk is looked at again. The
    // offices storing side by side share what is found.
    static std::mutex lock;
    static std::map<QString, rtl::OUString> filters;
    const QString key = QStringLiteral("%1|%2|%3")
                            .arg(info.absoluteFilePath(), QString::number(info.lastModified().toMSecsSinceEpoch()),
                                 QString::number(info.size()));
    rtl::OUString filter;
    {
        const std::lock_guard guard(lock);
        const auto found = filters.find(key);
        if (found != filters.end()) {
            if (found->second.isEmpty())
                return {};
            filter = found->second;
        }
    }
    if (filter.isEmpty()) {
        filter = Spreadsheet_Filter(url);
        const std::lock_guard guard(lock);
        filters[key] = filter;
        if (filter.isEmpty())
            return {};
    }
    const auto refuse = [&] {
        const std::lock_guard guard(lock);
        filters[key].clear();
    };
    const Reference<css::frame::XLoadable> loadable(m_Link.Context->getServiceManager()->createInstanceWithContext(
                                                        rtl::OUString("com.sun.star.sheet.SpreadsheetDocument"), m_Link.Context),
                                                    UNO_QUERY_THROW);
    const css::beans::PropertyValue properties[] = {
        Property("URL", Any(url)),
        Property("FilterName", Any(filter)),
        Property("AsTemplate", Any(true)),
        Property("MacroExecutionMode", Any(css::document::MacroExecMode::NEVER_EXECUTE)),
    };
    // A model that failed to load is only let go: there is nothing in it to close.
    try {
        loadable->load(Sequence<css::beans::PropertyValue>(properties, std::size(properties)));
    } catch (const css::lang::IllegalArgumentException&) {
        refuse();
        return {};
    } catch (const css::io::IOException&) {
        refuse();
        return {};
    }
    const Reference<css::util::XCloseable> document(loadable, UNO_QUERY_THROW);
    if (Reference<css::container::XIndexAccess>(Reference<css::sheet::XSpreadsheetDocument>(document, UNO_QUERY_THROW)->getSheets(),
                                                UNO_QUERY_THROW)
            ->getCount()
        == 1)
        return Reference<css::lang::XComponent>(document, UNO_QUERY_THROW);
    refuse();
    document->close(true);
    return {};
}

void clsCalc_App::Open_Workbook(const QString& template_path, const QString& kind, int store_number)
{
    m_Workbooks.push_back(Load(template_path, kind, m_Visible));
    m_Workbooks.back().Store_Number = store_number;
    m_Writing_Book = false;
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
    Call(QStringLiteral("Не удалось записать значение в строку %1, колонку %2").arg(QString::number(row), QString::number(column)),
         [&] { Write(Cell(row, column), value); });
}

void clsCalc_App::Set_Cell_Value(int row, const QString& column, const QVariant& value)
{
    Set_Cell_Value(row, Column_Of(column), value);
}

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

namespace {

// A cell's key in the sets of cells with contents.
qint64 Cell_Key(int row, int column) { return qint64(row) * 65536 + column; }

// Above this many cells of contents in a template its contents are not gathered: every block
// write then keeps to the cells it writes.
constexpr qint64 Most_Kept_Cells = 200000;

bool Is_Formula(const QVariant& value)
{
    return value.isValid() && !value.isNull() && !Is_Number(value) && value.toString().startsWith(QLatin1Char('='));
}

// A1 and A1:B2 references, absolute or not; nothing for any other address.
std::optional<clsCell_Area> Parse_Area(const QString& address)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\$?([A-Za-z]{1,3})\\$?([1-9][0-9]{0,6})(?::\\$?([A-Za-z]{1,3})\\$?([1-9][0-9]{0,6}))?$"));
    const QRegularExpressionMatch m = pattern.match(address.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    clsCell_Area area;
    area.First_Column = Column_Number(m.captured(1));
    area.First_Row = m.captured(2).toInt();
    area.Last_Column = m.captured(3).isEmpty() ? area.First_Column : Column_Number(m.captured(3));
    area.Last_Row = m.captured(4).isEmpty() ? area.First_Row : m.captured(4).toInt();
    if (area.Last_Row < area.First_Row)
        std::swap(area.First_Row, area.Last_Row);
    if (area.Last_Column < area.First_Column)
        std::swap(area.First_Column, area.Last_Column);
    return area;
}

QString Area_Text(const clsCell_Area& a)
{
    const QString first = Column_Letters(a.First_Column) + QString::number(a.First_Row);
    if (a.First_Row == a.Last_Row && a.First_Column == a.Last_Column)
        return first;
    return first + u':' + Column_Letters(a.Last_Column) + QString::number(a.Last_Row);
}

}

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
        for (const css::table::CellRangeAddress& a : addresses)
            for (sal_Int32 row = a.StartRow; row <= a.EndRow; ++row)
                for (sal_Int32 column = a.StartColumn; column <= a.EndColumn; ++column)
                    workbook.Occupied.insert(Cell_Key(row + 1, column + 1));
    });
}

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
        values[formula ? 0 : 1].erase(at);
        values[formula ? 1 : 0][at] = cell.Value;
    }
    if (!workbook.Contents_Read)
        Read_Contents(workbook);

    std::optional<clsError> failure;
    // Values first; then the formulas, whose rectangles keep clear of the values just written.
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<std::pair<int, int>> positions;
        for (const auto& [at, value] : values[pass])
            positions.push_back(at);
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
        for (const auto& at : positions)
            workbook.Occupied.insert(Cell_Key(at.first, at.second));
    }
    if (failure)
        throw *failure;
}

namespace {

// The cells of the areas as one object whose properties one call sets.
Reference<css::beans::XPropertySet> Areas_Target(const Reference<css::lang::XComponent>& document,
                                                 const Reference<css::table::XCellRange>& sheet, int sheet_index,
                                                 const std::vector<clsCell_Area>& areas)
{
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
    Sequence<css::table::CellRangeAddress> addresses(sal_Int32(areas.size()));
    for (std::size_t i = 0; i < areas.size(); ++i) {
        const clsCell_Area& a = areas[i];
        addresses[sal_Int32(i)] = css::table::CellRangeAddress(sal_Int16(sheet_index), a.First_Column - 1,
                                                               a.First_Row - 1, a.Last_Column - 1, a.Last_Row - 1);
    }
    ranges->addRangeAddresses(addresses, false);
    return Reference<css::beans::XPropertySet>(ranges, UNO_QUERY_THROW);
}

}

void clsCalc_App::Set_Number_Format(const std::vector<clsCell_Area>& areas, const QString& format)
{
    if (areas.empty())
        return;
    Workbook& workbook = Active();
    Call(QStringLiteral("Не удалось задать формат чисел для %1").arg(Area_Text(areas.front())), [&] {
        const Reference<css::util::XNumberFormats> formats =
            Reference<css::util::XNumberFormatsSupplier>(workbook.Document, UNO_QUERY_THROW)->getNumberFormats();
        const css::lang::Locale russian(rtl::OUString("ru"), rtl::OUString("RU"), rtl::OUString());
        sal_Int32 key = formats->queryKey(To_OUString(format), russian, false);
        if (key < 0)
            key = formats->addNew(To_OUString(format), russian);
        Areas_Target(workbook.Document, workbook.Sheet, workbook.Sheet_Index, areas)
            ->setPropertyValue(rtl::OUString("NumberFormat"), Any(key));
    });
}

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
        std::vector<Any> settings;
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
        throw clsError(Err::Invalid_Argument, QStringLiteral("Неверный адрес ячейки: строка %1, колонка %2").arg(QString::number(row), QString::number(column)));
    return QStringLiteral("$%1$%2").arg(Column_Letters(column), QString::number(row));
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
    Set_Selection_Borders({edge}, line_style, weight, color_index);
}

void clsCalc_App::Set_Selection_Borders(const std::vector<Border_Edge>& edges, int line_style, int weight,
                                        int color_index)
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
        Reference<css::beans::XPropertySet>(m_Selection, UNO_QUERY_THROW)->setPropertyValue(rtl::OUString("TableBorder2"), Any(border));
    });
}

void clsCalc_App::Store(const Workbook& workbook, const std::function<bool()>& pdf_wanted)
{
    const QDir folder(m_Options.Store_Folder);
    if (!QDir().mkpath(folder.absolutePath()))
        throw clsError(File_Access_Error,
                       QStringLiteral("Нельзя создать папку %1").arg(QDir::toNativeSeparators(folder.absolutePath())));
    const int number =
        workbook.Store_Number > 0 ? workbook.Store_Number : Reserve_Store_Number(folder.absolutePath(), workbook.Base_Name);
    const QString base = Store_Base(folder.absolutePath(), workbook.Base_Name, number);
    const QString failure = QStringLiteral("Не удалось сохранить книгу %1").arg(QDir::toNativeSeparators(base));
    const auto store = [&](const char* filter, const QString& suffix) {
        Call(failure, [&] {
            const css::beans::PropertyValue properties[] = {Property("FilterName", Any(rtl::OUString::createFromAscii(filter)))};
            Reference<css::frame::XStorable>(workbook.Document, UNO_QUERY_THROW)
                ->storeToURL(Office_Url(base + suffix), Sequence<css::beans::PropertyValue>(properties, 1));
        });
    };
    if (m_Options.Store_Xlsx)
        store("Calc MS Excel 2007 XML", QStringLiteral(".xlsx"));
    // Asked outside the office's call: the answer may wait for another office.
    if (!pdf_wanted || pdf_wanted())
        store("calc_pdf_Export", QStringLiteral(".pdf"));
}

void clsCalc_App::Close(const Workbook& workbook)
{
    Call(QStringLiteral("Не удалось закрыть книгу"),
         [&] { Reference<css::util::XCloseable>(workbook.Document, UNO_QUERY_THROW)->close(true); });
}

void clsCalc_App::Show(const std::function<bool()>& pdf_wanted, const std::function<void()>& stored)
{
    std::vector<Workbook> workbooks;
    workbooks.swap(m_Workbooks);
    m_Selection.clear();
    std::optional<clsError> failure;
    for (const Workbook& workbook : workbooks) {
        try {
            Call(QStringLiteral("Не удалось пересчитать книгу"), [&] {
                if (m_Visible)
                    Reference<css::frame::XModel>(workbook.Document, UNO_QUERY_THROW)->unlockControllers();
                if (workbook.Action_Locked)
                    Reference<css::document::XActionLockable>(workbook.Document, UNO_QUERY_THROW)->removeActionLock();
                Reference<css::sheet::XCalculatable>(workbook.Document, UNO_QUERY_THROW)->enableAutomaticCalculation(true);
            });
        } catch (const clsError& e) {
            if (e.Number() == Err::Office_Gone)
                throw;
            if (!failure)
                failure = e;
        }
        try {
            if (!m_Options.Store_Folder.isEmpty()) {
                Store(workbook, pdf_wanted);
                if (stored)
                    stored();
            }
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
                    // A filled workbook is unsaved work: the office asks before it is closed.
                    Reference<css::util::XModifiable>(workbook.Document, UNO_QUERY_THROW)->setModified(true);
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

void clsCalc_App::Open_Book(const QString& template_path, const QString& kind)
{
    if (m_Options.Store_Folder.isEmpty())
        return;
    if (m_Book.Document.is())
        Close(m_Book);
    m_Book = {};
    Workbook book = Load(template_path, kind, false);
    m_Book = book;
    Read_Contents(m_Book);
    m_Book.Template_Contents = m_Book.Occupied;
    Call(QStringLiteral("Не удалось открыть шаблон %1").arg(QDir::toNativeSeparators(template_path)),
         [&] { m_Book.Template_Sheet = From_OUString(Reference<css::container::XNamed>(m_Book.Sheet, UNO_QUERY_THROW)->getName()); });
}

void clsCalc_App::Add_Book_Sheet(const QString& name)
{
    if (!m_Book.Document.is())
        throw clsError(Call_Failed, QStringLiteral("Нет общей книги"));
    m_Writing_Book = true;
    m_Selection.clear();
    m_Book.Sheet.clear();
    Call(QStringLiteral("Не удалось добавить лист \"%1\" в общую книгу").arg(name), [&] {
        const Reference<css::sheet::XSpreadsheets> sheets =
            Reference<css::sheet::XSpreadsheetDocument>(m_Book.Document, UNO_QUERY_THROW)->getSheets();
        // The copies follow the template's own sheet, in the order they are made; a name already
        // taken gets the sheet's number, within the length a stored workbook keeps.
        const int index = m_Book.Sheets_Made + 1;
        QString unique = name;
        // The office compares sheet names without regard to letter case.
        if (m_Book.Sheet_Names.contains(unique.toLower()) || unique.compare(m_Book.Template_Sheet, Qt::CaseInsensitive) == 0) {
            const QString number = QStringLiteral(" (%1)").arg(index);
            unique = name.left(31 - number.size()) + number;
        }
        sheets->copyByName(To_OUString(m_Book.Template_Sheet), To_OUString(unique), sal_Int16(index));
        m_Book.Sheet.set(sheets->getByName(To_OUString(unique)), UNO_QUERY_THROW);
        m_Book.Sheet_Names.insert(unique.toLower());
        m_Book.Sheet_Index = index;
        ++m_Book.Sheets_Made;
    });
    m_Book.Occupied = m_Book.Template_Contents;
}

void clsCalc_App::Finish_Book()
{
    m_Writing_Book = false;
    if (!m_Book.Document.is())
        return;
    Workbook book = m_Book;
    m_Book = {};
    std::optional<clsError> failure;
    try {
        if (book.Sheets_Made > 0) {
            Call(QStringLiteral("Не удалось сохранить общую книгу"), [&] {
                Reference<css::sheet::XSpreadsheetDocument>(book.Document, UNO_QUERY_THROW)
                    ->getSheets()
                    ->removeByName(To_OUString(book.Template_Sheet));
                if (book.Action_Locked)
                    Reference<css::document::XActionLockable>(book.Document, UNO_QUERY_THROW)->removeActionLock();
                Reference<css::sheet::XCalculatable>(book.Document, UNO_QUERY_THROW)->enableAutomaticCalculation(true);
            });
            Store(book, {});
        }
    } catch (const clsError& e) {
        if (e.Number() == Err::Office_Gone)
            throw;
        failure = e;
    }
    Close(book);
    if (failure)
        throw *failure;
}
