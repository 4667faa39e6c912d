#include "export/calc_app.h"
#include "export/office.h"

#include "support/test_support.h"

#include <com/sun/star/awt/XWindow2.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XDesktop.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XModifiable.hpp>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>

#include <sys/wait.h>

namespace css = ::com::sun::star;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

// What the user gets on a desktop: the workbook in a Calc window. Runs on a virtual X
// display of its own, in a process of its own (the office is started once per run, shown
// or headless for the whole run).
class tstShown_Workbook : public QObject
{
    Q_OBJECT

    clsVirtual_Display m_Display;

    // The office's documents that are not hidden.
    QList<Reference<css::frame::XModel>> Shown_Documents()
    {
        QList<Reference<css::frame::XModel>> shown;
        Reference<css::frame::XDesktop> desktop(Office_Link().Desktop, UNO_QUERY_THROW);
        Reference<css::container::XEnumeration> e = desktop->getComponents()->createEnumeration();
        while (e->hasMoreElements()) {
            Reference<css::frame::XModel> model(e->nextElement(), UNO_QUERY);
            if (!model.is() || !model->getCurrentController().is())
                continue;
            Reference<css::awt::XWindow2> window(
                model->getCurrentController()->getFrame()->getContainerWindow(), UNO_QUERY);
            if (window.is() && window->isVisible())
                shown << model;
        }
        return shown;
    }

private slots:
    void initTestCase()
    {
        if (!clsVirtual_Display::Available())
            QSKIP("no virtual X server (package xvfb) on this machine");
        if (!m_Display.Start(71, 100))
            QFAIL("no virtual X display could be started");
        qputenv("DISPLAY", m_Display.Name());
        qunsetenv("QT_QPA_PLATFORM");
        qunsetenv("WAYLAND_DISPLAY");
    }

    void cleanupTestCase()
    {
        if (!m_Display.Running())
            return;
        // The office goes first, while its display is still there; a shown office asked to
        // end may wait for its user, so it is stopped outright.
        if (const pid_t office = Office_Process_Id(); office > 0) {
            ::kill(office, SIGKILL);
            while (::kill(office, 0) == 0 && ::waitpid(office, nullptr, WNOHANG) == 0)
                QThread::msleep(20);
        }
        m_Display.Stop();
    }

    void workbook_is_shown_untitled_and_modified()
    {
        QVERIFY(Display_Present());
        clsSpreadsheet_Options options;
        options.Visible = true;
        auto app = Create_Spreadsheet_App(options);
        const int before = Shown_Documents().size();

        app->Open_Workbook(QStringLiteral(KOLMIRT_TEST_TEMPLATES) + QStringLiteral("/calc.xlt"));
        app->Set_Range_Value(QStringLiteral("F4"), QStringLiteral("Щи из свежей капусты"));
        app->Show();

        const auto shown = Shown_Documents();
        QCOMPARE(shown.size(), before + 1);
        const Reference<css::frame::XModel> model = shown.last();
        QVERIFY(model->getURL().isEmpty());
        QVERIFY(!Reference<css::frame::XStorable>(model, UNO_QUERY_THROW)->hasLocation());
        // Filled and never saved: closing it unsaved asks first.
        QVERIFY(Reference<css::util::XModifiable>(model, UNO_QUERY_THROW)->isModified());
        Reference<css::sheet::XSpreadsheetView> view(model->getCurrentController(), UNO_QUERY_THROW);
        Reference<css::text::XText> dish(view->getActiveSheet()->getCellRangeByName(rtl::OUString("F4"))
                                             ->getCellByPosition(0, 0),
                                         UNO_QUERY_THROW);
        QCOMPARE(From_OUString(dish->getString()), QStringLiteral("Щи из свежей капусты"));

        // The app object lets go of a shown workbook: it stays with the user.
        app.reset();
        QCOMPARE(Shown_Documents().size(), before + 1);
        Reference<css::util::XCloseable>(model, UNO_QUERY_THROW)->close(true);
    }

    // Shown and stored: the .xlsx and .pdf go to the folder as ever, and the workbook shown is
    // still the user's unsaved one.
    void stored_workbook_shown_modified()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        clsSpreadsheet_Options options;
        options.Visible = true;
        options.Store_Folder = folder.path();
        auto app = Create_Spreadsheet_App(options);
        const int before = Shown_Documents().size();
        app->Open_Workbook(QStringLiteral(KOLMIRT_TEST_TEMPLATES) + QStringLiteral("/calc.xlt"));
        app->Set_Range_Value(QStringLiteral("F4"), QStringLiteral("Щи из свежей капусты"));
        app->Show();

        QCOMPARE(QDir(folder.path()).entryList({QStringLiteral("calc_*")}, QDir::Files, QDir::Name),
                 QStringList({QStringLiteral("calc_001.pdf"), QStringLiteral("calc_001.xlsx")}));
        QVERIFY(QFileInfo(folder.filePath(QStringLiteral("calc_001.xlsx"))).size() > 0);
        const auto shown = Shown_Documents();
        QCOMPARE(shown.size(), before + 1);
        const Reference<css::frame::XModel> model = shown.last();
        QVERIFY(!Reference<css::frame::XStorable>(model, UNO_QUERY_THROW)->hasLocation());
        QVERIFY(Reference<css::util::XModifiable>(model, UNO_QUERY_THROW)->isModified());
        app.reset();
        Reference<css::util::XCloseable>(model, UNO_QUERY_THROW)->close(true);
    }
};

QTEST_GUILESS_MAIN(tstShown_Workbook)
#include "test_shown_workbook.moc"
