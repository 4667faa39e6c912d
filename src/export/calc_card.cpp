#include "export/calc_card.h"

#include "export/card_parts.h"
#include "export/office.h"
#include "model/busy_pointer.h"
#include "settings/helpers.h"
#include "settings/settings_store.h"
#include "model/shared_values.h"
#include "model/value_reader.h"
#include "model/workspace.h"

#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <optional>

namespace {

// The user waits at most this long for an office that does not answer, over both tries;
// the first try leaves the second some time of its own.
constexpr std::chrono::milliseconds Start_Budget{20000};
constexpr std::chrono::milliseconds First_Try_Limit{12000};

void Release_Program_Session()
{
    Calc_Session().Release();
}

// The options of the session's application, from the settings.
clsSpreadsheet_Options Read_Options()
{
    clsSpreadsheet_Options options;
    options.Visible = Display_Present();
    options.Store_Folder = Reg_Get(Sections::Documents, QStringLiteral("Export_Folder"), QString());
    options.Office_Folder = Reg_Get(Sections::Documents, QStringLiteral("Office_Folder"), QString());
    // Seconds the office may take to answer one call before it is taken for hung.
    const std::optional<long long> wait = Text_To_Whole(Reg_Get(Sections::Documents, QStringLiteral("Office_Wait"), QStringLiteral("30")));
    if (wait && *wait > 0 && *wait <= 3600)
        options.Call_Limit = std::chrono::seconds(*wait);
    return options;
}

// The card of the dish in slot lngBl, worked out; nothing when there is no card to write (the
// user has been told why, except that the template is missing or the office is gone).
std::optional<clsCard_Job> Prepare_Card(clsCalc_Session& session, int lngBl, const QDate& datDate, double dDopNac,
                                        const QString& sNumRaskl, const QString& nutrition)
{
    const clsCard_Layout c = Read_Card_Layout();
    const clsCard_Figure_Settings settings = Read_Card_Figure_Settings();

    if (!QFileInfo(Card_Template()).isFile()) {
        const clsNormal_Pointer pointer;
        Show_Error(QStringLiteral("Нет шаблона калькуляции"), QStringLiteral("frmMenu"), QStringLiteral("Preview_Calc"), 0);
        return std::nullopt;
    }
    if (!session.App)
        return std::nullopt;
    // The workspace is only read: a slot is never created here.
    if (!Menu_Dishes.Has(lngBl) || Menu_Dishes(lngBl)->Count() == 0) {
        Tell(QStringLiteral("У блюда нет ни одного продукта: калькуляционная карточка не составлена."),
             Msg_Icon::Exclamation);
        return std::nullopt;
    }

    // The lines and the unit are read before the workbook is made: without them there is
    // nothing sensible to write.
    std::optional<clsCard_Figures> figures;
    const clsShown_Step step(session);
    step([&] {
        std::optional<clsPrice_Unit> recalc_unit;
        if (settings.ReCalc_Wanted()) {
            if (const auto unit = settings.ReCalc_Unit())
                recalc_unit = Find_Unit(*unit);
        }
        const colBludo& lines = *Menu_Dishes(lngBl);
        figures = Card_Figures(lines, dDopNac, settings, recalc_unit, Line_Units(lines));
    });
    if (!figures)
        return std::nullopt;
    return clsCard_Job{Card_Sheet(c, *figures, datDate, dDopNac, sNumRaskl, nutrition), figures->Dish_Name};
}

void Write_Card(clsCalc_Session& session, int lngBl, const QDate& datDate, double dDopNac, const QString& sNumRaskl,
                const QString& nutrition)
{
    const std::optional<clsCard_Job> job = Prepare_Card(session, lngBl, datDate, dDopNac, sNumRaskl, nutrition);
    if (!job)
        return;
    clsSpreadsheet_App* pdf_app = session.App->Book_Open() ? nullptr : Ready_Pdf_App(session);
    if (pdf_app)
        Put_Card_With_Pdf_App(session, *pdf_app, *job);
    else
        Put_Card(Session_App(session), clsShown_Step(session), *job, 0);
    Put_Book_Sheet(session, *job);
}

// Tries to make the session's application within the start's time, and starts its .pdf helper;
// the cause of the last failure when it cannot be had.
QString Make_App(clsCalc_Session& session)
{
    clsSpreadsheet_Options options = session.Options;
    QString cause;
    const clsBusy_Pointer busy;
    const auto until = std::chrono::steady_clock::now() + Start_Budget;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        options.Start_Limit = attempt == 0 ? std::min(left, First_Try_Limit) : left;
        try {
            session.App = Create_Spreadsheet_App(options);
            if (session.App) {
                Start_Pdf_App(session);
                return {};
            }
        } catch (const clsError& e) {
            cause = e.Description();
        } catch (const std::exception& e) {
            cause = QString::fromLocal8Bit(e.what());
        }
    }
    return cause;
}

}

clsCalc_Session& Calc_Session()
{
    // Never destroyed: it is let go of when the offices end, before the office libraries are.
    static auto* session = new clsCalc_Session;
    return *session;
}

void clsCalc_Session::Release()
{
    App.reset();
    if (Pdf_App_Starting.valid())
        Pdf_App_Starting.wait();
    Pdf_App_Starting = {};
    Pdf_App.reset();
}

bool Start_Excel(clsCalc_Session& session)
{
    session.Options = Read_Options();
    session.App.reset();
    // Workbooks filled here would be closed unseen: nothing would come of the command.
    if (!session.Options.Visible && session.Options.Store_Folder.trimmed().isEmpty()) {
        Tell(QStringLiteral("Нет экрана, на котором можно показать книгу LibreOffice Calc.\n"
                            "Чтобы книги сохранялись в папку, укажите её в параметре \"Export_Folder\" "
                            "раздела \"Documents\" настроек программы."),
             Msg_Icon::Exclamation);
        return false;
    }
    On_Office_End(Release_Program_Session);

    const QString cause = Make_App(session);
    if (session.App)
        return true;
    QString text = QStringLiteral("Ошибка запуска LibreOffice Calc\n") + cause;
    if (!cause.contains(QLatin1String("libreoffice-calc")))
        text += QStringLiteral("\nУстановите пакет libreoffice-calc.");
    Tell(text + QStringLiteral("\nКод ошибки 0068-00001"), Msg_Icon::Critical, QStringLiteral("Автоматизация"));
    return false;
}

void Preview_Calc(int lngBl, const QDate& datDate, double dDopNac, const QString& sNumRaskl, clsCalc_Session& session)
{
    Preview_Calc(clsCard_Order{lngBl, dDopNac, sNumRaskl, {}}, datDate, session);
}

void Preview_Calc(const clsCard_Order& card, const QDate& date, clsCalc_Session& session)
{
    const clsBusy_Pointer busy;
    try {
        Write_Card(session, card.Slot, date, card.SV, card.Number, card.Nutrition);
    } catch (const Card_Stopped&) {
    }
}

void Preview_Calcs(const std::vector<clsCard_Order>& cards, const QDate& date, clsProgress& progress,
                   clsCalc_Session& session)
{
    progress.Start(int(cards.size()), QStringLiteral("Экспорт калькуляции"));
    struct clsEnd
    {
        clsProgress& Progress;
        ~clsEnd() { Progress.Finish(); }
    } end{progress};
    const int helpers = Helper_Count(session, int(cards.size()));
    if (helpers == 0) {
        for (const clsCard_Order& card : cards) {
            if (!session.App)
                break;
            Preview_Calc(card, date, session);
            if (!progress.Step())
                return;
        }
        return;
    }
    const clsBusy_Pointer busy;
    // Worked out here, where the workspace and the settings live; a card that cannot be made
    // is told now and counted as done.
    std::vector<clsCard_Job> jobs;
    for (const clsCard_Order& card : cards) {
        if (!session.App)
            return;
        std::optional<clsCard_Job> job = Prepare_Card(session, card.Slot, date, card.SV, card.Number, card.Nutrition);
        if (job)
            jobs.push_back(std::move(*job));
        else if (!progress.Step())
            return;
    }
    if (!jobs.empty())
        Write_Side_By_Side(session, std::move(jobs), helpers, progress);
}
