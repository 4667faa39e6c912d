#include "export/calc_card.h"

#include "model/busy_pointer.h"
#include "export/office.h"
#include "settings/helpers.h"
#include "settings/settings_store.h"
#include "pricing/card_figures.h"
#include "model/error.h"
#include "model/messages.h"
#include "model/shared_values.h"
#include "model/value_reader.h"
#include "model/workspace.h"

#include <QDir>
#include <QFileInfo>

#include <chrono>
#include <functional>
#include <optional>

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
    c.summ100bl = Calc_Setting("summ100bl", QStringLiteral("Общая стоимость сырьевого набора на 100 блюд"));
    c.Nac = Calc_Setting("Nac", QStringLiteral("Наценка"));
    c.sale1bl = Calc_Setting("sale1bl", QStringLiteral("Продажная цена одного блюда"));
    c.out = Calc_Setting("out", QStringLiteral("Выход в готовом виде"));
    c.ZavTit = Calc_Setting("ZavTit", QStringLiteral("Зав. производством"));
    c.EconTit = Calc_Setting("EconTit", QStringLiteral("Экономист по ценам"));
    c.DirTit = Calc_Setting("DirTit", QStringLiteral("УТВЕРЖДАЮ: Директор"));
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
        Tell(QStringLiteral("Возникла ошибка: ") + e.Description(), Msg_Icon::Critical);
    } catch (const std::exception& e) {
        Tell(QStringLiteral("Возникла ошибка: ") + QString::fromLocal8Bit(e.what()), Msg_Icon::Critical);
    }
}

clsSpreadsheet_App& App()
{
    if (!Excel_App)
        throw clsError(Err::Office_Gone, QStringLiteral("нет связи с LibreOffice Calc"));
    return *Excel_App;
}

void Write_Card(int lngBl, const QDate& datDate, double dDopNac, const QString& sNumRaskl)
{
    const clsCard_Layout c = Read_Card_Layout();
    const clsCard_Figure_Settings settings = Read_Card_Figure_Settings();

    const QString template_path = Bases_Dir + QLatin1Char('/') + Templates_Subdir + QStringLiteral("/calc.xlt");
    if (!QFileInfo(template_path).isFile()) {
        const clsNormal_Pointer pointer;
        Show_Error(QStringLiteral("Нет шаблона калькуляции"), QStringLiteral("frmMenu"), QStringLiteral("Preview_Calc"), 0);
        return;
    }
    if (!Excel_App)
        return;
    // The workspace is only read: a slot is never created here.
    if (!Menu_Dishes.Has(lngBl) || Menu_Dishes(lngBl)->Count() == 0) {
        Tell(QStringLiteral("У блюда нет ни одного продукта: калькуляционная карточка не составлена."),
             Msg_Icon::Exclamation);
        return;
    }

    // The lines and the unit are read before the workbook is made: without them there is
    // nothing sensible to write.
    std::optional<clsCard_Figures> figures;
    std::optional<double> unit_koef;
    Step([&] {
        if (settings.ReCalc_Wanted()) {
            if (const auto unit = settings.ReCalc_Unit())
                unit_koef = Find_Unit_Koef(*unit);
        }
        // Only a scale or a recalculation tells lines in pieces from lines in grams.
        const colBludo& lines = *Menu_Dishes(lngBl);
        const bool scaled = settings.dKoefPrice != 1 || settings.ReCalc_Wanted();
        figures = Card_Figures(lines, dDopNac, settings, unit_koef,
                               scaled ? Lines_Priced_Per_Unit(lines) : std::vector<bool>{});
    });
    if (!figures)
        return;
    const clsCard_Figures& f = *figures;

    // Writing into whatever workbook happens to be active would spoil another card.
    bool opened = false;
    Step([&] {
        App().Open_Workbook(template_path);
        opened = true;
    });
    if (!opened)
        return;

    Step([&] { App().Set_Range_Value(c.sNameCard, Cell_Text(f.Dish_Name)); });

    if (c.sDay == c.sMonth && c.sMonth == c.sYear) {
        Step([&] { App().Set_Range_Value(c.sDay, datDate.toString(QStringLiteral("dd.MM.yyyy"))); });
    } else {
        Step([&] { App().Set_Range_Value(c.sDay, datDate.toString(QStringLiteral("dd"))); });
        Step([&] {
            App().Set_Range_Value(c.sMonth, Month_Name(datDate.toString(QStringLiteral("MM")), false, true));
        });
        Step([&] { App().Set_Range_Value(c.sYear, datDate.toString(QStringLiteral("yyyy")) + QStringLiteral(" г.")); });
    }

    Step([&] { App().Set_Range_Value(c.sTitleCard, Cell_Text(c.sTitle)); });
    if (!c.Name_Pop.isEmpty())
        Step([&] { App().Set_Range_Value(c.sNamePOP, Cell_Text(c.Name_Pop)); });
    if (!c.Name_Org.isEmpty())
        Step([&] { App().Set_Range_Value(c.sNameOrg, Cell_Text(c.Name_Org)); });
    Step([&] { App().Set_Range_Value(c.sRask, sNumRaskl.isEmpty() ? QVariant() : Cell_Text(sNumRaskl)); });

    const int n = int(f.Lines.size());
    for (const clsCard_Line& line : f.Lines) {
        const int r = c.lFSTr + line.Number;
        Step([&] { App().Set_Cell_Value(r, c.lNum, line.Number); });
        Step([&] { App().Set_Cell_Value(r, c.lName, Cell_Text(line.Name)); });
        Step([&] { App().Set_Cell_Value(r, c.lNorm, Cell_Number(line.Norm)); });
        Step([&] { App().Set_Cell_Value(r, c.lPrice, Cell_Number(line.Price)); });
        if (line.ReCalc_Price) {
            Step([&] {
                const double written = App().Cell_Value(r, c.lPrice).toDouble();
                App().Set_Cell_Value(r, c.lPrice, ReCalc_Price(written, *unit_koef, settings.dKoefPrice));
            });
        }
        Step([&] { App().Set_Range_Value(c.lSumm + QString::number(r), line.Summ); });
    }

    if (n > 0) {
        Step([&] {
            App().Select_Range(App().Cell_Address(c.lFSTr + 1, c.lNum) + QLatin1Char(':') +
                               App().Cell_Address(c.lFSTr + n, c.lSumm));
        });
        Step(Set_Box_Border);
        Set_Inner_Lines();
        // Only the numbers: the summary labels below them share the column and run on to the right.
        Step([&] {
            App().Set_Centred(App().Cell_Address(c.lFSTr + 1, c.lNum) + QLatin1Char(':') +
                              App().Cell_Address(c.lFSTr + n, c.lNum));
        });
    }

    int row = c.lFSTr + n + 1;
    const auto label = [&](int at, const QString& text) {
        Step([&] { App().Set_Cell_Value(at, c.lNum, Cell_Text(text)); });
        Step([&] { App().Set_Bold(App().Cell_Address(at, c.lNum), true); });
    };
    const auto total = [&](int at, double value) {
        const QString address = c.lSumm + QString::number(at);
        Step([&] { App().Set_Range_Value(address, value); });
        Step([&] { App().Set_Bold(address, true); });
    };

    label(row, c.summ100bl);
    total(row, f.Set_100);
    ++row;
    if (dDopNac != 0) {
        label(row, c.Nac + QStringLiteral(" (") + Format_Markup_Percent(dDopNac) + QStringLiteral("%):"));
        total(row, f.Markup);
        ++row;
    }
    label(row, c.sale1bl);
    total(row, f.Sale_Price);
    ++row;
    label(row, c.out);
    Step([&] { App().Set_Cell_Value(row, c.lNorm, Text_Formula(f.Out)); });
    Step([&] { App().Set_Bold(App().Cell_Address(row, c.lNorm), true); });
    // Lines without a price cost 0 on the card: the empty row before the signatures names them,
    // from the labels' column, as the summary rows are written (a text in the names' column
    // there would be taken for a line to sign).
    if (!f.No_Price_Note.isEmpty())
        Step([&] { App().Set_Cell_Value(row + 1, c.lNum, Cell_Text(f.No_Price_Note)); });
    row += 2;

    const QString signatures[] = {c.ZavTit, c.EconTit, c.DirTit};
    for (const QString& text : signatures) {
        Step([&] { App().Set_Cell_Value(row, c.lName, Cell_Text(text)); });
        Step([&] { App().Set_Bold(App().Cell_Address(row, c.lName), true); });
        Step([&] { App().Set_Italic(App().Cell_Address(row, c.lName), true); });
        ++row;
    }

    Step([&] { App().Show(); });
}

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
                if (Excel_App)
                    return true;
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

void Set_Box_Border()
{
    for (const Border_Edge edge : {Border_Edge::Left, Border_Edge::Top, Border_Edge::Bottom, Border_Edge::Right})
        App().Set_Selection_Border(edge, Border::Continuous, Border::Medium, Border::Color_Automatic);
}

void Set_Inner_Lines()
{
    try {
        App().Set_Selection_Border(Border_Edge::Inside_Horizontal, Border::Continuous, Border::Thin,
                                   Border::Color_Automatic);
    } catch (...) {
    }
}
