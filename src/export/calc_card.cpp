#include "export/calc_card.h"

#include "model/busy_pointer.h"
#include "export/office.h"
#include "settings/card_texts.h"
#include "settings/helpers.h"
#include "settings/settings_store.h"
#include "pricing/card_figures.h"
#include "model/error.h"
#include "model/messages.h"
#include "model/shared_values.h"
#include "model/value_reader.h"
#include "model/workspace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <thread>

namespace {

// The user waits at most this long for an office that does not answer, over both tries;
// the first try leaves the second some time of its own.
constexpr std::chrono::milliseconds Start_Budget{20000};
constexpr std::chrono::milliseconds First_Try_Limit{12000};

// Thrown out of a step when the card cannot go on; the user has been told already.
struct Card_Stopped
{
};

QString Calc_Setting(const char* key, const QString& default_value)
{
    return Reg_Get(Sections::Calc, QString::fromLatin1(key), default_value);
}

int Calc_Number(const char* key, int default_value)
{
    const std::optional<long long> v = Text_To_Whole(Calc_Setting(key, QString::number(default_value)));
    return v && *v == int(*v) ? int(*v) : default_value;
}

// The cells and texts of the card, read afresh for every card.
struct clsCard_Layout
{
    QString sNameOrg, sNamePOP, sNameCard, sTitleCard, sTitle, sDay, sMonth, sYear, sRask;
    int lNum = 1, lName = 2, lNorm = 9, lFSTr = 7;
    QString lPrice, lSumm;
    QString summ100bl, Nac, sale1bl, out, ZavTit, EconTit, DirTit;
    QString Name_Org, Name_Pop;
};

clsCard_Layout Read_Card_Layout()
{
    clsCard_Layout c;
    c.sNameOrg = Calc_Setting("sNameOrg", QStringLiteral("D1"));
    c.sNamePOP = Calc_Setting("sNamePOP", QStringLiteral("D2"));
    c.sNameCard = Calc_Setting("sNameCard", QStringLiteral("F4"));
    c.sTitleCard = Calc_Setting("sTitleCard", QStringLiteral("A3"));
    c.sTitle = Calc_Setting("sTitle", QStringLiteral("КАЛЬКУЛЯЦИОННАЯ КАРТОЧКА № "));
    c.sDay = Calc_Setting("sDay", QStringLiteral("C5"));
    c.sMonth = Calc_Setting("sMonth", QStringLiteral("E5"));
    c.sYear = Calc_Setting("sYear", QStringLiteral("H5"));
    c.sRask = Calc_Setting("sRask", QStringLiteral("M4"));
    c.lNum = Calc_Number("lNum", 1);
    c.lName = Calc_Number("lName", 2);
    c.lNorm = Calc_Number("lNorm", 9);
    c.lPrice = Calc_Setting("lPrice", QStringLiteral("J"));
    c.lSumm = Calc_Setting("lSumm", QStringLiteral("L"));
    c.lFSTr = Calc_Number("lFSTr", 7);
    c.summ100bl = Stored_Card_Text(QStringLiteral("summ100bl"));
    c.Nac = Calc_Setting("Nac", QStringLiteral("Наценка"));
    c.sale1bl = Stored_Card_Text(QStringLiteral("sale1bl"));
    c.out = Stored_Card_Text(QStringLiteral("out"));
    c.ZavTit = Stored_Card_Text(QStringLiteral("ZavTit"));
    c.EconTit = Stored_Card_Text(QStringLiteral("EconTit"));
    c.DirTit = Stored_Card_Text(QStringLiteral("DirTit"));
    c.Name_Org = Reg_Get(Sections::User, QStringLiteral("Name_Org"), QString());
    c.Name_Pop = Reg_Get(Sections::User, QStringLiteral("Name_Pop"), QString());
    return c;
}

// Texts from the data go in as texts even when they begin with "=".
QVariant Cell_Text(const QString& text)
{
    if (text.startsWith(QLatin1Char('=')))
        return Text_Formula(text);
    return text;
}

QVariant Cell_Number(const std::optional<double>& value)
{
    return value ? QVariant(*value) : QVariant();
}

// A box shown in the middle of a busy command, with the normal pointer over it.
void Tell(const QString& text, Msg_Icon icon, const QString& title = App_Title)
{
    const clsNormal_Pointer pointer;
    Msg_Box(text, Msg_Buttons::OK, icon, title);
}

void Report_Office_Gone(const clsError& e)
{
    const clsNormal_Pointer pointer;
    Msg_Box(QStringLiteral("Калькуляция не закончена: ") + e.Description(), Msg_Buttons::OK, Msg_Icon::Critical,
            App_Title);
}

QString Failure_Text(const QString& description)
{
    return QStringLiteral("Возникла ошибка: ") + description;
}

// One step of a card: an error is shown and the card goes on, except when the office is
// gone, which stops the card and drops the application so the command reports it once.
void Step(const std::function<void()>& action)
{
    try {
        action();
    } catch (const clsError& e) {
        if (e.Number() == Err::Office_Gone) {
            Report_Office_Gone(e);
            Excel_App.reset();
            throw Card_Stopped{};
        }
        Tell(Failure_Text(e.Description()), Msg_Icon::Critical);
    } catch (const std::exception& e) {
        Tell(Failure_Text(QString::fromLocal8Bit(e.what())), Msg_Icon::Critical);
    }
}

// A step of a card written away from the program's thread, which alone shows boxes: what goes
// wrong is kept for it to tell, and a lost office stops the card.
struct clsHanded_Step
{
    QStringList Messages;
    std::optional<clsError> Gone;
    bool Failed = false;

    void operator()(const std::function<void()>& action)
    {
        try {
            action();
        } catch (const clsError& e) {
            Failed = true;
            if (e.Number() == Err::Office_Gone) {
                Gone = e;
                throw Card_Stopped{};
            }
            Messages << Failure_Text(e.Description());
        } catch (const std::exception& e) {
            Failed = true;
            Messages << Failure_Text(QString::fromLocal8Bit(e.what()));
        }
    }
};

// How the steps of a card deal with failures: Step on the program's thread, a handed step
// where cards are written in other offices.
using clsStep = std::function<void(const std::function<void()>&)>;

clsSpreadsheet_App& App()
{
    if (!Excel_App)
        throw clsError(Err::Office_Gone, QStringLiteral("нет связи с LibreOffice Calc"));
    return *Excel_App;
}

// What one card writes, worked out before the office is called: the cells the settings name,
// then the cells of the lines, the summary and the signatures, in the order the card fills
// them (a cell named twice takes the later value), and the areas of its table and fonts.
struct clsCard_Sheet
{
    std::vector<std::pair<QString, QVariant>> Named;
    std::vector<clsCell_Write> Cells;
    // The columns given by letters that name no column.
    QStringList Bad_Columns;
    int Lines = 0;
    int First_Line = 0;
    int Num_Column = 1, Summ_Column = 0;
    std::vector<clsCell_Area> Bold;
    std::optional<clsCell_Area> Signatures;
    // The norm cells of each unit, with the format that shows the unit after the norm.
    std::vector<std::pair<QString, std::vector<clsCell_Area>>> Norm_Formats;
};

// The norm's format with the unit's name after the figure, as the template shows the norm
// (three decimals); a quote in the name would end the format's text early.
QString Norm_Format(const QString& unit)
{
    QString name = unit;
    name.remove(QLatin1Char('"'));
    return QStringLiteral("0,000\" ") + name + QLatin1Char('"');
}

clsCell_Area Cell_Area(int row, int column) { return {row, column, row, column}; }

clsCard_Sheet Card_Sheet(const clsCard_Layout& c, const clsCard_Figures& f, const QDate& datDate, double dDopNac,
                         const QString& sNumRaskl)
{
    clsCard_Sheet sheet;
    sheet.Named.emplace_back(c.sNameCard, Cell_Text(f.Dish_Name));
    if (c.sDay == c.sMonth && c.sMonth == c.sYear) {
        sheet.Named.emplace_back(c.sDay, datDate.toString(QStringLiteral("dd.MM.yyyy")));
    } else {
        sheet.Named.emplace_back(c.sDay, datDate.toString(QStringLiteral("dd")));
        sheet.Named.emplace_back(c.sMonth, Month_Name(datDate.toString(QStringLiteral("MM")), false, true));
        sheet.Named.emplace_back(c.sYear, datDate.toString(QStringLiteral("yyyy")) + QStringLiteral(" г."));
    }
    sheet.Named.emplace_back(c.sTitleCard, Cell_Text(c.sTitle));
    if (!c.Name_Pop.isEmpty())
        sheet.Named.emplace_back(c.sNamePOP, Cell_Text(c.Name_Pop));
    if (!c.Name_Org.isEmpty())
        sheet.Named.emplace_back(c.sNameOrg, Cell_Text(c.Name_Org));
    sheet.Named.emplace_back(c.sRask, sNumRaskl.isEmpty() ? QVariant() : Cell_Text(sNumRaskl));

    const auto column_of = [&](const QString& letters) {
        const int column = Column_Number(letters.trimmed());
        if (column == 0 && !sheet.Bad_Columns.contains(letters))
            sheet.Bad_Columns << letters;
        return column;
    };
    const int price_column = column_of(c.lPrice);
    const int summ_column = column_of(c.lSumm);
    const auto put = [&](int row, int column, const QVariant& value) {
        if (column >= 1)
            sheet.Cells.push_back({row, column, value});
    };

    const int n = int(f.Lines.size());
    for (const clsCard_Line& line : f.Lines) {
        const int r = c.lFSTr + line.Number;
        put(r, c.lNum, line.Number);
        put(r, c.lName, Cell_Text(line.Name));
        put(r, c.lNorm, Cell_Number(line.Norm));
        put(r, price_column, Cell_Number(line.Price));
        put(r, summ_column, line.Summ);
        if (!QString(line.Unit).remove(QLatin1Char('"')).isEmpty() && c.lNorm >= 1) {
            const QString format = Norm_Format(line.Unit);
            auto same = std::find_if(sheet.Norm_Formats.begin(), sheet.Norm_Formats.end(),
                                     [&](const auto& entry) { return entry.first == format; });
            if (same == sheet.Norm_Formats.end())
                same = sheet.Norm_Formats.insert(sheet.Norm_Formats.end(), {format, {}});
            same->second.push_back(Cell_Area(r, c.lNorm));
        }
    }
    sheet.Lines = n;
    sheet.First_Line = c.lFSTr + 1;
    sheet.Num_Column = c.lNum;
    sheet.Summ_Column = summ_column;

    int row = c.lFSTr + n + 1;
    const int first_summary = row;
    const auto summary = [&](const QString& text, double value) {
        put(row, c.lNum, Cell_Text(text));
        put(row, summ_column, value);
        ++row;
    };
    summary(c.summ100bl, f.Set_100);
    if (dDopNac != 0)
        summary(c.Nac + QStringLiteral(" (") + Format_Markup_Percent(dDopNac) + QStringLiteral("%):"), f.Markup);
    summary(c.sale1bl, f.Sale_Price);
    const int out_row = row;
    put(out_row, c.lNum, Cell_Text(c.out));
    put(out_row, c.lNorm, Text_Formula(f.Out));
    // Lines without a price cost 0 on the card: the empty row before the signatures names them,
    // from the labels' column, as the summary rows are written (a text in the names' column
    // there would be taken for a line to sign).
    if (!f.No_Price_Note.isEmpty())
        put(out_row + 1, c.lNum, Cell_Text(f.No_Price_Note));
    row += 2;
    const int first_signature = row;
    for (const QString& text : {c.ZavTit, c.EconTit, c.DirTit})
        put(row++, c.lName, Cell_Text(text));

    sheet.Bold.push_back({first_summary, c.lNum, out_row, c.lNum});
    if (summ_column >= 1)
        sheet.Bold.push_back({first_summary, summ_column, out_row - 1, summ_column});
    sheet.Bold.push_back(Cell_Area(out_row, c.lNorm));
    sheet.Signatures = clsCell_Area{first_signature, c.lName, row - 1, c.lName};
    return sheet;
}

// Writes the card into the sheet the application writes to: its cells, the frame of its lines
// and the fonts of its summary and signatures.
void Fill_Card(clsSpreadsheet_App& app, const clsStep& step, const clsCard_Sheet& sheet)
{
    if (!sheet.Bad_Columns.isEmpty())
        step([&] {
            throw clsError(Err::Invalid_Argument,
                           QStringLiteral("Неверное обозначение колонки: \"%1\"").arg(sheet.Bad_Columns.join(QStringLiteral("\", \""))));
        });
    std::vector<clsCell_Write> cells;
    for (const auto& [address, value] : sheet.Named) {
        step([&] {
            const clsCell_Area area = app.Area(address);
            for (int r = area.First_Row; r <= area.Last_Row; ++r)
                for (int col = area.First_Column; col <= area.Last_Column; ++col)
                    cells.push_back({r, col, value});
        });
    }
    cells.insert(cells.end(), sheet.Cells.begin(), sheet.Cells.end());
    step([&] { app.Set_Cell_Values(cells); });

    const int n = sheet.Lines;
    if (n > 0 && sheet.Summ_Column >= 1) {
        step([&] {
            app.Select_Range(app.Cell_Address(sheet.First_Line, sheet.Num_Column) + QLatin1Char(':') +
                             app.Cell_Address(sheet.First_Line + n - 1, sheet.Summ_Column));
        });
        step([&] { Set_Box_Border(app); });
        Set_Inner_Lines(app);
    }
    if (n > 0) {
        // Only the numbers: the summary labels below them share the column and run on to the right.
        step([&] {
            app.Set_Centred(app.Cell_Address(sheet.First_Line, sheet.Num_Column) + QLatin1Char(':') +
                            app.Cell_Address(sheet.First_Line + n - 1, sheet.Num_Column));
        });
    }
    for (const auto& [format, areas] : sheet.Norm_Formats)
        step([&] { app.Set_Number_Format(areas, format); });
    step([&] { app.Set_Font(sheet.Bold, true, std::nullopt); });
    if (sheet.Signatures)
        step([&] { app.Set_Font({*sheet.Signatures}, true, true); });
}

// The sheet name of a dish in the book of cards: the characters the office refuses in sheet
// names become spaces, and it is kept short enough for a stored workbook.
QString Book_Sheet_Name(const QString& dish)
{
    QString name = dish;
    for (QChar& ch : name)
        if (QStringLiteral("[]*?:/\\'").contains(ch))
            ch = QLatin1Char(' ');
    name = name.simplified().left(31).trimmed();
    return name.isEmpty() ? QStringLiteral("Блюдо") : name;
}

QString Card_Template()
{
    return Bases_Dir + QLatin1Char('/') + Templates_Subdir + QStringLiteral("/calc.xlt");
}

// What a card's stored files are named after.
QString Card_Kind()
{
    return QFileInfo(Card_Template()).completeBaseName();
}

// A card worked out and ready to be written: everything it needs from the workspace and the
// settings, so that it can be written away from the program's thread.
struct clsCard_Job
{
    clsCard_Sheet Sheet;
    QString Dish_Name;
};

// The card of the dish in slot lngBl, worked out; nothing when there is no card to write (the
// user has been told why, except that the template is missing or the office is gone).
std::optional<clsCard_Job> Prepare_Card(int lngBl, const QDate& datDate, double dDopNac, const QString& sNumRaskl)
{
    const clsCard_Layout c = Read_Card_Layout();
    const clsCard_Figure_Settings settings = Read_Card_Figure_Settings();

    if (!QFileInfo(Card_Template()).isFile()) {
        const clsNormal_Pointer pointer;
        Show_Error(QStringLiteral("Нет шаблона калькуляции"), QStringLiteral("frmMenu"), QStringLiteral("Preview_Calc"), 0);
        return std::nullopt;
    }
    if (!Excel_App)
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
    Step([&] {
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
    return clsCard_Job{Card_Sheet(c, *figures, datDate, dDopNac, sNumRaskl), figures->Dish_Name};
}

// Writes a card into a new workbook of the template and finishes it (shown or stored, the
// files numbered store_number, 0: the next free number; pdf_wanted and stored as Show takes them).
void Put_Card(clsSpreadsheet_App& app, const clsStep& step, const clsCard_Job& job, int store_number,
              const std::function<bool()>& pdf_wanted = {}, const std::function<void()>& stored = {})
{
    // Writing into whatever workbook happens to be active would spoil another card.
    bool opened = false;
    step([&] {
        app.Open_Workbook(Card_Template(), {}, store_number);
        opened = true;
    });
    if (!opened)
        return;
    Fill_Card(app, step, job.Sheet);
    step([&] { app.Show(pdf_wanted, stored); });
}

// The options of the program's application object, which the helpers' are made with.
clsSpreadsheet_Options Excel_Options;

// Whether helper offices may store workbooks for an application made with options: only
// workbooks nobody sees are stored without being shown, and a helper needs cores to spare.
bool Helpers_Allowed(const clsSpreadsheet_Options& options)
{
    return !options.Visible && !options.Store_Folder.trimmed().isEmpty() && QThread::idealThreadCount() >= 4;
}

// A helper office that makes the .pdf of a card stored one at a time while the program's
// office stores its .xlsx: the two stores are most of a stored card. It is started in the
// background by Start_Excel and used once it is there; until then, or when it fails, the
// program's office makes the .pdf itself.
std::unique_ptr<clsSpreadsheet_App> Pdf_App;
std::future<std::unique_ptr<clsSpreadsheet_App>> Pdf_App_Starting;

clsSpreadsheet_App* Ready_Pdf_App()
{
    if (Pdf_App_Starting.valid() && Pdf_App_Starting.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        Pdf_App = Pdf_App_Starting.get();
    return Pdf_App.get();
}

void Start_Pdf_App(const clsSpreadsheet_Options& options)
{
    static clsSpreadsheet_Options started;
    // Kept from command to command, and left to start, while the settings it was made with
    // stay; a helper whose office was lost has been let go.
    const bool same = started.Visible == options.Visible && started.Store_Folder == options.Store_Folder
                      && started.Office_Folder == options.Office_Folder && started.Call_Limit == options.Call_Limit;
    Ready_Pdf_App();
    if (same && (Pdf_App || Pdf_App_Starting.valid()))
        return;
    if (Pdf_App_Starting.valid())
        Pdf_App_Starting.wait();
    Pdf_App_Starting = {};
    Pdf_App.reset();
    started = options;
    if (!Helpers_Allowed(options))
        return;
    clsSpreadsheet_Options pdf = options;
    pdf.Office_Slot = 1;
    pdf.Store_Xlsx = false;
    Pdf_App_Starting = std::async(std::launch::async, [pdf]() -> std::unique_ptr<clsSpreadsheet_App> {
        try {
            return Create_Spreadsheet_App(pdf);
        } catch (...) {
            return nullptr;
        }
    });
}

// Writes the card in both offices at once: the program's stores the .xlsx, the helper the
// .pdf. The helper says nothing: whatever goes wrong there, the program's office makes the
// .pdf itself, and a .pdf of a card whose .xlsx was not stored is taken away again.
void Put_Card_With_Pdf_App(clsSpreadsheet_App& pdf_app, const clsCard_Job& job)
{
    const int number = Reserve_Store_Number(Excel_Options.Store_Folder, Card_Kind());
    // The program's office waits for the helper's .pdf, not for the helper to close its workbook.
    std::mutex lock;
    std::condition_variable changed;
    bool pdf_made = false;
    bool helper_done = false;
    bool pdf_gone = false;
    std::thread helper([&] {
        clsHanded_Step quiet;
        try {
            Put_Card(pdf_app, std::ref(quiet), job, number, {}, [&] {
                const std::lock_guard guard(lock);
                pdf_made = !quiet.Failed;
                changed.notify_all();
            });
        } catch (...) {
            // The card stopped, or failed in a way of its own: the program's office makes the .pdf.
        }
        const std::lock_guard guard(lock);
        pdf_gone = quiet.Gone.has_value();
        helper_done = true;
        changed.notify_all();
    });
    // Whichever way the card ends, even with the program's office lost.
    struct clsEnd
    {
        std::thread& Helper;
        const QString Pdf;
        bool Xlsx_Stored = false;
        bool& Pdf_Gone;
        ~clsEnd()
        {
            if (Helper.joinable())
                Helper.join();
            if (!Xlsx_Stored)
                QFile::remove(Pdf);
            if (Pdf_Gone)
                Pdf_App.reset();
        }
    } end{helper, Store_Base(Excel_Options.Store_Folder, Card_Kind(), number) + QStringLiteral(".pdf"), false, pdf_gone};
    Put_Card(App(), Step, job, number, [&] {
        end.Xlsx_Stored = true;
        std::unique_lock guard(lock);
        changed.wait(guard, [&] { return pdf_made || helper_done; });
        return !pdf_made;
    });
}

void Write_Card(int lngBl, const QDate& datDate, double dDopNac, const QString& sNumRaskl)
{
    const std::optional<clsCard_Job> job = Prepare_Card(lngBl, datDate, dDopNac, sNumRaskl);
    if (!job)
        return;
    clsSpreadsheet_App* pdf_app = Excel_App->Book_Open() ? nullptr : Ready_Pdf_App();
    if (pdf_app)
        Put_Card_With_Pdf_App(*pdf_app, *job);
    else
        Put_Card(App(), Step, *job, 0);

    // The card again, on a sheet of its own in the command's book of cards.
    if (Excel_App && Excel_App->Book_Open()) {
        bool added = false;
        Step([&] {
            App().Add_Book_Sheet(Book_Sheet_Name(job->Dish_Name));
            added = true;
        });
        if (added)
            Fill_Card(App(), Step, job->Sheet);
    }
}

}

void Begin_Card_Book()
{
    if (!Excel_App || Reg_Get(Sections::Documents, QStringLiteral("Cards_One_Book"), QStringLiteral("0")) != u"1")
        return;
    try {
        Step([&] { App().Open_Book(Card_Template(), QStringLiteral("calc_all")); });
    } catch (const Card_Stopped&) {
    }
}

void End_Card_Book()
{
    if (!Excel_App || !Excel_App->Book_Open())
        return;
    const clsBusy_Pointer busy;
    try {
        Step([&] { App().Finish_Book(); });
    } catch (const Card_Stopped&) {
    }
}

namespace {

// Helper offices for a command of cards: a helper costs about a second to start and some
// 200 MB, so one is only taken for every eight cards, and two cores are left for each office.
int Helper_Count(int cards)
{
    // Only cards stored one by one can be written away from the program's office.
    if (!Excel_App || !Helpers_Allowed(Excel_Options) || Excel_App->Book_Open())
        return 0;
    return std::max(0, std::min({Office_Slots - 1, QThread::idealThreadCount() / 2 - 1, cards / 8}));
}

// Cards written side by side: the program's application and those of the helpers each take
// the next card of the queue until it is empty or the command is stopped or an office is lost.
// Only the program's thread shows messages: the helpers hand theirs over.
class clsSide_By_Side
{
public:
    clsSide_By_Side(std::vector<clsCard_Job> jobs, int helpers, clsProgress& progress)
        : m_Jobs(std::move(jobs)), m_Progress(progress), m_Base_Name(Card_Kind())
    {
        m_Running = 1 + helpers;
        std::vector<std::thread> threads;
        threads.emplace_back([this] { Work(Excel_App.get(), 0); });
        for (int slot = 1; slot <= helpers; ++slot)
            threads.emplace_back([this, slot] { Work(nullptr, slot); });
        Follow();
        for (std::thread& thread : threads)
            thread.join();
        if (m_Gone) {
            Report_Office_Gone(*m_Gone);
            if (m_Gone_Slot == 0)
                Excel_App.reset();
        }
    }

private:
    // One office's thread. A helper whose office does not start leaves the cards to the others.
    void Work(clsSpreadsheet_App* app, int slot)
    {
        std::unique_ptr<clsSpreadsheet_App> own;
        if (!app) {
            clsSpreadsheet_Options options = Excel_Options;
            options.Office_Slot = slot;
            try {
                own = Create_Spreadsheet_App(options);
            } catch (...) {
            }
            app = own.get();
        }
        while (app) {
            const clsCard_Job* job = nullptr;
            int number = 0;
            {
                const std::lock_guard guard(m_Lock);
                if (m_Stop || m_Next == m_Jobs.size())
                    break;
                job = &m_Jobs[m_Next++];
                // Taken with the card, so the files are numbered in the order of the cards.
                number = Reserve_Store_Number(Excel_Options.Store_Folder, m_Base_Name);
            }
            clsHanded_Step step;
            try {
                Put_Card(*app, std::ref(step), *job, number);
            } catch (const Card_Stopped&) {
            }
            const std::lock_guard guard(m_Lock);
            m_Messages << step.Messages;
            if (step.Gone) {
                // The first loss is the one told; the command ends with it.
                if (!m_Gone) {
                    m_Gone = step.Gone;
                    m_Gone_Slot = slot;
                }
                m_Stop = true;
                m_Changed.notify_all();
                break;
            }
            ++m_Finished;
            m_Changed.notify_all();
        }
        // A helper's workbooks are closed where they were made.
        own.reset();
        const std::lock_guard guard(m_Lock);
        --m_Running;
        m_Changed.notify_all();
    }

    // The program's thread: tells what the offices hand over and counts the finished cards.
    void Follow()
    {
        int counted = 0;
        for (;;) {
            QStringList messages;
            int finished = 0;
            bool running = true;
            {
                std::unique_lock lock(m_Lock);
                m_Changed.wait(lock, [&] { return !m_Messages.isEmpty() || m_Finished > counted || m_Running == 0; });
                messages.swap(m_Messages);
                finished = m_Finished;
                running = m_Running > 0;
            }
            for (const QString& text : messages)
                Tell(text, Msg_Icon::Critical);
            for (; counted < finished; ++counted) {
                if (!m_Stopped_By_User && !m_Progress.Step()) {
                    m_Stopped_By_User = true;
                    const std::lock_guard guard(m_Lock);
                    m_Stop = true;
                }
            }
            if (!running)
                return;
        }
    }

    const std::vector<clsCard_Job> m_Jobs;
    clsProgress& m_Progress;
    const QString m_Base_Name;
    std::mutex m_Lock;
    std::condition_variable m_Changed;
    size_t m_Next = 0;
    int m_Finished = 0;
    int m_Running = 0;
    bool m_Stop = false;
    bool m_Stopped_By_User = false;
    QStringList m_Messages;
    std::optional<clsError> m_Gone;
    int m_Gone_Slot = 0;
};

}

bool Pdf_Made_Beside()
{
    return Ready_Pdf_App() != nullptr;
}

int Card_Offices(int cards)
{
    return 1 + Helper_Count(cards);
}

void Preview_Calcs(const std::vector<clsCard_Order>& cards, const QDate& date, clsProgress& progress)
{
    progress.Start(int(cards.size()), QStringLiteral("Экспорт калькуляции"));
    struct clsEnd
    {
        clsProgress& Progress;
        ~clsEnd() { Progress.Finish(); }
    } end{progress};
    const int helpers = Helper_Count(int(cards.size()));
    if (helpers == 0) {
        for (const clsCard_Order& card : cards) {
            if (!Excel_App)
                break;
            Preview_Calc(card.Slot, date, card.SV, card.Number);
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
        if (!Excel_App)
            return;
        std::optional<clsCard_Job> job = Prepare_Card(card.Slot, date, card.SV, card.Number);
        if (job)
            jobs.push_back(std::move(*job));
        else if (!progress.Step())
            return;
    }
    if (!jobs.empty())
        clsSide_By_Side(std::move(jobs), helpers, progress);
}

QString Text_Formula(const QString& text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QStringLiteral("=\"") + quoted + QLatin1Char('"');
}

static void Release_Excel_App()
{
    Excel_App.reset();
    if (Pdf_App_Starting.valid())
        Pdf_App_Starting.wait();
    Pdf_App_Starting = {};
    Pdf_App.reset();
}

bool Start_Excel()
{
    clsSpreadsheet_Options options;
    options.Visible = Display_Present();
    options.Store_Folder = Reg_Get(Sections::Documents, QStringLiteral("Export_Folder"), QString());
    options.Office_Folder = Reg_Get(Sections::Documents, QStringLiteral("Office_Folder"), QString());
    // Seconds the office may take to answer one call before it is taken for hung.
    const std::optional<long long> wait = Text_To_Whole(Reg_Get(Sections::Documents, QStringLiteral("Office_Wait"), QStringLiteral("30")));
    if (wait && *wait > 0 && *wait <= 3600)
        options.Call_Limit = std::chrono::seconds(*wait);
    Excel_Options = options;

    Excel_App.reset();
    // Workbooks filled here would be closed unseen: nothing would come of the command.
    if (!options.Visible && options.Store_Folder.trimmed().isEmpty()) {
        Tell(QStringLiteral("Нет экрана, на котором можно показать книгу LibreOffice Calc.\n"
                            "Чтобы книги сохранялись в папку, укажите её в параметре \"Export_Folder\" "
                            "раздела \"Documents\" настроек программы."),
             Msg_Icon::Exclamation);
        return false;
    }
    On_Office_End(Release_Excel_App);

    QString cause;
    {
        const clsBusy_Pointer busy;
        const auto until = std::chrono::steady_clock::now() + Start_Budget;
        for (int attempt = 0; attempt < 2; ++attempt) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                break;
            options.Start_Limit = attempt == 0 ? std::min(left, First_Try_Limit) : left;
            try {
                Excel_App = Create_Spreadsheet_App(options);
                if (Excel_App) {
                    Start_Pdf_App(Excel_Options);
                    return true;
                }
            } catch (const clsError& e) {
                cause = e.Description();
            } catch (const std::exception& e) {
                cause = QString::fromLocal8Bit(e.what());
            }
        }
    }
    QString text = QStringLiteral("Ошибка запуска LibreOffice Calc\n") + cause;
    if (!cause.contains(QLatin1String("libreoffice-calc")))
        text += QStringLiteral("\nУстановите пакет libreoffice-calc.");
    Tell(text + QStringLiteral("\nКод ошибки 0068-00001"), Msg_Icon::Critical, QStringLiteral("Автоматизация"));
    return false;
}

void Preview_Calc(int lngBl, const QDate& datDate, double dDopNac, const QString& sNumRaskl)
{
    const clsBusy_Pointer busy;
    try {
        Write_Card(lngBl, datDate, dDopNac, sNumRaskl);
    } catch (const Card_Stopped&) {
    }
}

void Set_Box_Border(clsSpreadsheet_App& app)
{
    app.Set_Selection_Borders({Border_Edge::Left, Border_Edge::Top, Border_Edge::Bottom, Border_Edge::Right},
                                Border::Continuous, Border::Medium, Border::Color_Automatic);
}

void Set_Inner_Lines(clsSpreadsheet_App& app)
{
    try {
        app.Set_Selection_Border(Border_Edge::Inside_Horizontal, Border::Continuous, Border::Thin,
                                   Border::Color_Automatic);
    } catch (...) {
    }
}
