/*
 * Fills copies of spreadsheet templates in LibreOffice through its UNO interface, then stores or
 * shows them. Open_Workbook loads a template as a workbook of its own, and Show recalculates,
 * stores and closes or displays all those opened since the last Show. Beside them runs one shared
 * book: Open_Book loads its template, Add_Book_Sheet copies the template's sheet for each new
 * page, and Finish_Book stores and closes it. Active chooses between the two by m_Writing_Book.
 * Loading switches off calculation and redrawing, and the finishing methods must switch them on
 * again.
 */
#include "export/calc_app.h"

#include "export/calc_app_parts.h"
#include "model/error.h"

#include <com/sun/star/awt/XWindow.hpp>
#include <com/sun/star/container/XNamed.hpp>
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
#include <com/sun/star/sheet/XCalculatable.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XModifiable.hpp>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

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
using namespace Calc_Parts;

namespace Calc_Parts {

css::beans::PropertyValue Property(const char* name, const Any& value)
{
    css::beans::PropertyValue p;
    p.Name = rtl::OUString::createFromAscii(name);
    p.Value = value;
    return p;
}

// Letters are digits from A = 1 to Z = 26 with no zero, hence the minus one in both steps: 28
// gives 27 % 26 = 1, "B", then 27 / 26 = 1, "A", so "AB"; 26 gives "Z" and stops. Zero or less
// gives an empty string.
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

// Zero from Column_Number means the text names no column. The message quotes the text as it was
// given, spaces included.
int Column_Of(const QString& column)
{
    const int number = Column_Number(column.trimmed());
    if (number == 0)
        throw clsError(Err::Invalid_Argument, QStringLiteral("Неверное обозначение колонки: \"%1\"").arg(column));
    return number;
}

// A value written into a cell as a number, not as text.
bool Is_Number(const QVariant& value)
{
    // Judged by the type held, not by what it contains: the text "12" is not a number, a bool is,
    // and an invalid value falls to the default.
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

}

namespace {

clsError Not_A_Spreadsheet(const QString& path)
{
    return clsError(Err::Not_A_Spreadsheet,
                    QStringLiteral("Файл шаблона не является электронной таблицей: %1").arg(QDir::toNativeSeparators(path)),
                    QStringLiteral("LibreOffice"));
}

} // namespace

// Whether a window could be shown. The environment is asked first because that works before any
// application object exists.
bool Display_Present()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.startsWith("offscreen") || platform.startsWith("minimal"))
        return false;
    // The platform may have been chosen in another way than by the variable, so a running GUI
    // application is asked too. The cast is null for a console application, which has no platform
    // name.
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
    // The width of three is a minimum: 7 gives "_007" and 1234 gives "_1234". The number is
    // formatted in a text of its own, so a "%1" inside the base name is left alone.
    return QDir(folder).absoluteFilePath(base_name) + QStringLiteral("_%1").arg(number, 3, 10, QLatin1Char('0'));
}

// A number is free when neither the .xlsx nor the .pdf of it exists, so both files of a workbook
// can share it. With _001.xlsx and _002.pdf in the folder the first call returns 3 and the next
// one 4, even if nothing has been stored as 3 yet.
int Reserve_Store_Number(const QString& folder, const QString& base_name)
{
    // The search for a free number starts after the last one taken in this run, so a folder
    // that fills up is not searched from its beginning for every workbook.
    static std::mutex lock;
    static std::map<QString, int> next_numbers;
    const std::lock_guard guard(lock);
    int& next = next_numbers[QDir(folder).absoluteFilePath(base_name)];
    // A name met for the first time has 0 in the map, which is raised to 1.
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
        // An exception must not leave a destructor, so a failure to close is dropped and the
        // remaining workbooks are still tried.
        try {
            Close(m_Book);
        } catch (const clsError&) {
        }
    }
    if (m_Visible)
        return;
    // Show takes the workbooks out of the list, so only those it was never called for are found
    // here.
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

// The workbook that writes go to: the shared book after Add_Book_Sheet, otherwise the one opened
// last. The reference does not outlive the next Open_Workbook, which may move the list's elements,
// nor a Show.
clsCalc_App::Workbook& clsCalc_App::Active()
{
    if (m_Writing_Book && m_Book.Document.is())
        return m_Book;
    if (m_Workbooks.empty())
        throw clsError(Call_Failed, QStringLiteral("Нет открытой книги"));
    return m_Workbooks.back();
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
    // Only the last suffix is cut: "menu.v2.ods" is stored under "menu.v2".
    workbook.Base_Name = kind.isEmpty() ? info.completeBaseName() : kind;
    Call(QStringLiteral("Не удалось открыть шаблон %1").arg(shown_path), [&] {
        const rtl::OUString url = Office_Url(template_path);
        Reference<css::lang::XComponent> document;
        if (!visible)
            document = Load_Unseen(info, url);
        if (document.is()) {
            // A document loaded without a view has no active sheet to ask for. Load_Unseen returns
            // only documents of one sheet, so the first is the right one.
            workbook.Sheet.set(Reference<css::container::XIndexAccess>(
                                   Reference<css::sheet::XSpreadsheetDocument>(document, UNO_QUERY_THROW)->getSheets(), UNO_QUERY_THROW)
                                   ->getByIndex(0),
                               UNO_QUERY_THROW);
        } else {
            // As a template the file opens as a new untitled document, and what is written later
            // does not touch the template itself.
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
                // A text document, for example, loads without an error; it is closed here so that
                // it does not stay open in the office.
                if (document.is())
                    Reference<css::util::XCloseable>(document, UNO_QUERY_THROW)->close(true);
                throw Not_A_Spreadsheet(template_path);
            }
            Reference<css::frame::XModel> model(document, UNO_QUERY_THROW);
            // A shown workbook would be drawn again after every write: it is drawn once, when it is finished.
            if (visible)
                model->lockControllers();
            // The active sheet is the one the template was saved on, which need not be the first.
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
            // Locks are counted by the document, so the finishing code removes one only where this
            // flag says it was added.
            workbook.Action_Locked = true;
        }
    });
    return workbook;
}

// The office's filter for a template, when it makes a spreadsheet of it; empty otherwise.
rtl::OUString clsCalc_App::Spreadsheet_Filter(const rtl::OUString& url)
{
    // Three lookups follow one another: the file's type, that type's preferred filter, and the
    // kind of document the filter makes. An empty answer at any of them sends the template to the
    // load with a window.
    const Reference<css::lang::XMultiComponentFactory> factory = m_Link.Context->getServiceManager();
    const Reference<css::document::XTypeDetection> detection(
        factory->createInstanceWithContext(rtl::OUString("com.sun.star.document.TypeDetection"), m_Link.Context), UNO_QUERY_THROW);
    Sequence<css::beans::PropertyValue> descriptor(1);
    descriptor[0] = Property("URL", Any(url));
    // The second argument lets the office look into the file's content and not only at its name.
    const rtl::OUString type = detection->queryTypeByDescriptor(descriptor, true);
    // Gives an empty string when the property is missing or holds no text, so the callers need
    // only one test.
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
    // A template the office would open as a text document names another service here and is turned
    // down before anything is loaded.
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
    // The time of change and the size are part of the key, so an edited template gets a new entry
    // and is examined afresh.
    const QString key = QStringLiteral("%1|%2|%3")
                            .arg(info.absoluteFilePath(), QString::number(info.lastModified().toMSecsSinceEpoch()),
                                 QString::number(info.size()));
    rtl::OUString filter;
    {
        const std::lock_guard guard(lock);
        const auto found = filters.find(key);
        // A key that is absent means a template not yet examined; an empty filter under a key
        // means one already found unfit for this way of loading.
        if (found != filters.end()) {
            if (found->second.isEmpty())
                return {};
            filter = found->second;
        }
    }
    // The office is asked without the lock held, so others are not kept waiting. Two may examine
    // the same template at once, and the later simply writes its answer over the earlier.
    if (filter.isEmpty()) {
        filter = Spreadsheet_Filter(url);
        const std::lock_guard guard(lock);
        filters[key] = filter;
        if (filter.isEmpty())
            return {};
    }
    // Turns the entry into the "unfit" mark, so the next load of this template goes straight to
    // the window.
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
        // Only these two exceptions mark the template as unfit. Any other passes up to the Call in
        // Load and leaves the entry as it was.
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
    // The document did load but has several sheets, so unlike a failed one it must be closed; the
    // caller then loads the template again with a window.
    refuse();
    document->close(true);
    return {};
}

// The workbook joins the list only once it has loaded, so a failed load leaves the list as it was.
// Clearing m_Writing_Book turns later writes from the shared book to this one. A store number of
// zero or less lets Store reserve one.
void clsCalc_App::Open_Workbook(const QString& template_path, const QString& kind, int store_number)
{
    m_Workbooks.push_back(Load(template_path, kind, m_Visible));
    m_Workbooks.back().Store_Number = store_number;
    m_Writing_Book = false;
    m_Selection.clear();
}

// Writes the workbook under one number as .xlsx, if the options ask for it, and as PDF. An empty
// pdf_wanted means the PDF is always written; otherwise its answer decides. The .xlsx comes first
// and so remains if the PDF fails.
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
            // Storing "to" an address writes a copy and leaves the document's own location unset,
            // so the same document can be written in both formats.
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
    // The argument true hands over the duty to close: if something in the office objects for the
    // moment, it has to close the document itself later.
    Call(QStringLiteral("Не удалось закрыть книгу"),
         [&] { Reference<css::util::XCloseable>(workbook.Document, UNO_QUERY_THROW)->close(true); });
}

void clsCalc_App::Show(const std::function<bool()>& pdf_wanted, const std::function<void()>& stored)
{
    std::vector<Workbook> workbooks;
    // The list is emptied before any work, so whatever is thrown below, a later Show or the
    // destructor does not meet these workbooks again.
    workbooks.swap(m_Workbooks);
    m_Selection.clear();
    // Each part of each workbook is tried, and the first failure thrown at the end, unless the
    // office is lost.
    std::optional<clsError> failure;
    const auto attempt = [&failure](const std::function<void()>& part) {
        try {
            part();
        } catch (const clsError& e) {
            // With the office lost no further call can succeed, so this error ends the loop at
            // once instead of being kept for the end.
            if (e.Number() == Err::Office_Gone)
                throw;
            if (!failure)
                failure = e;
        }
    };
    for (const Workbook& workbook : workbooks) {
        attempt([&] {
            Call(QStringLiteral("Не удалось пересчитать книгу"), [&] {
                // Undoes the lock Load put on the controllers of a visible workbook. This and the
                // action lock go before calculation is switched on, and all of it before storing,
                // so that the files hold computed results.
                if (m_Visible)
                    Reference<css::frame::XModel>(workbook.Document, UNO_QUERY_THROW)->unlockControllers();
                if (workbook.Action_Locked)
                    Reference<css::document::XActionLockable>(workbook.Document, UNO_QUERY_THROW)->removeActionLock();
                Reference<css::sheet::XCalculatable>(workbook.Document, UNO_QUERY_THROW)->enableAutomaticCalculation(true);
            });
        });
        attempt([&] {
            if (!m_Options.Store_Folder.isEmpty()) {
                // The callback runs only when Store returned without throwing, that is, when the
                // wanted files are written.
                Store(workbook, pdf_wanted);
                if (stored)
                    stored();
            }
        });
        attempt([&] {
            // A separate part, so a hidden workbook is closed even when storing it failed.
            if (!m_Visible) {
                Close(workbook);
                return;
            }
            Call(QStringLiteral("Не удалось показать книгу"), [&] {
                Reference<css::frame::XModel> model(workbook.Document, UNO_QUERY_THROW);
                model->getCurrentController()->getFrame()->getContainerWindow()->setVisible(true);
                // A filled workbook is unsaved work: the office asks before it is closed.
                Reference<css::util::XModifiable>(workbook.Document, UNO_QUERY_THROW)->setModified(true);
            });
        });
    }
    if (failure)
        throw *failure;
}

// Without a store folder there is nowhere to put the shared book, so none is made, and
// Add_Book_Sheet would then throw.
void clsCalc_App::Open_Book(const QString& template_path, const QString& kind)
{
    if (m_Options.Store_Folder.isEmpty())
        return;
    if (m_Book.Document.is())
        Close(m_Book);
    // Emptied before loading, so a failed load does not leave the closed document in m_Book. The
    // new book is loaded hidden even when the other workbooks are shown.
    m_Book = {};
    Workbook book = Load(template_path, kind, false);
    m_Book = book;
    // The template's contents are read once and kept, since each copied sheet starts out with the
    // same ones.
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
    // If the copy fails, no sheet is left set, so later writes cannot land on the previous page.
    m_Book.Sheet.clear();
    Call(QStringLiteral("Не удалось добавить лист \"%1\" в общую книгу").arg(name), [&] {
        const Reference<css::sheet::XSpreadsheets> sheets =
            Reference<css::sheet::XSpreadsheetDocument>(m_Book.Document, UNO_QUERY_THROW)->getSheets();
        // The copies follow the template's own sheet, in the order they are made; a name already
        // taken gets the sheet's number, within the length a stored workbook keeps.
        const int index = m_Book.Sheets_Made + 1;
        // The template's sheet stands at 0, so the first copy goes to index 1, the second to 2.
        QString unique = name;
        // The office compares sheet names without regard to letter case.
        if (m_Book.Sheet_Names.contains(unique.toLower()) || unique.compare(m_Book.Template_Sheet, Qt::CaseInsensitive) == 0) {
            // For the third copy the addition " (3)" has 4 characters, so the name is cut to 27
            // and the whole stays within the 31 that Excel allows.
            const QString number = QStringLiteral(" (%1)").arg(index);
            unique = name.left(31 - number.size()) + number;
        }
        sheets->copyByName(To_OUString(m_Book.Template_Sheet), To_OUString(unique), sal_Int16(index));
        m_Book.Sheet.set(sheets->getByName(To_OUString(unique)), UNO_QUERY_THROW);
        // Kept in lower case to match the comparison above. The count is raised last, so a failed
        // copy does not use up an index.
        m_Book.Sheet_Names.insert(unique.toLower());
        m_Book.Sheet_Index = index;
        ++m_Book.Sheets_Made;
    });
    // The fresh copy holds just what the template holds, whatever was written on the page before.
    m_Book.Occupied = m_Book.Template_Contents;
}

void clsCalc_App::Finish_Book()
{
    m_Writing_Book = false;
    if (!m_Book.Document.is())
        return;
    // The book is taken out of m_Book first, so after a failure it is neither written to again nor
    // closed a second time by the destructor.
    Workbook book = m_Book;
    m_Book = {};
    std::optional<clsError> failure;
    try {
        // A book that got no pages is closed without being stored. The test also protects the
        // removal below, as a spreadsheet must keep at least one sheet.
        if (book.Sheets_Made > 0) {
            Call(QStringLiteral("Не удалось сохранить общую книгу"), [&] {
                // The template's sheet is the source of every copy and can go only now, when no
                // more pages will be added.
                Reference<css::sheet::XSpreadsheetDocument>(book.Document, UNO_QUERY_THROW)
                    ->getSheets()
                    ->removeByName(To_OUString(book.Template_Sheet));
                if (book.Action_Locked)
                    Reference<css::document::XActionLockable>(book.Document, UNO_QUERY_THROW)->removeActionLock();
                Reference<css::sheet::XCalculatable>(book.Document, UNO_QUERY_THROW)->enableAutomaticCalculation(true);
            });
            // Without a function to ask, the PDF of the shared book is always written.
            Store(book, {});
        }
    } catch (const clsError& e) {
        if (e.Number() == Err::Office_Gone)
            throw;
        // Kept until the book has been closed, so that a failed store does not leave a hidden
        // document in the office.
        failure = e;
    }
    Close(book);
    if (failure)
        throw *failure;
}
