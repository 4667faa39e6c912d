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
};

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
        // The price recalculated to the unit, when that applies, in place of the price as first written.
        put(r, price_column, Cell_Number(line.ReCalc_Price ? line.ReCalc_Price : line.Price));
        put(r, summ_column, line.Summ);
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
void Fill_Card(const clsCard_Sheet& sheet)
{
    if (!sheet.Bad_Columns.isEmpty())
        Step([&] {
            throw clsError(Err::Invalid_Argument,
                           QStringLiteral("Неверное обозначение колонки: \"%1\"").arg(sheet.Bad_Columns.join(QStringLiteral("\", \""))));
        });
    std::vector<clsCell_Write> cells;
    for (const auto& [address, value] : sheet.Named) {
        Step([&] {
            const clsCell_Area area = App().Area(address);
            for (int r = area.First_Row; r <= area.Last_Row; ++r)
                for (int col = area.First_Column; col <= area.Last_Column; ++col)
                    cells.push_back({r, col, value});
        });
    }
    cells.insert(cells.end(), sheet.Cells.begin(), sheet.Cells.end());
    Step([&] { App().Set_Cell_Values(cells); });

    const int n = sheet.Lines;
    if (n > 0 && sheet.Summ_Column >= 1) {
        Step([&] {
            App().Select_Range(App().Cell_Address(sheet.First_Line, sheet.Num_Column) + QLatin1Char(':') +
                               App().Cell_Address(sheet.First_Line + n - 1, sheet.Summ_Column));
        });
        Step(Set_Box_Border);
        Set_Inner_Lines();
    }
    if (n > 0) {
        // Only the numbers: the summary labels below them share the column and run on to the right.
        Step([&] {
            App().Set_Centred(App().Cell_Address(sheet.First_Line, sheet.Num_Column) + QLatin1Char(':') +
                              App().Cell_Address(sheet.First_Line + n - 1, sheet.Num_Column));
        });
    }
    Step([&] { App().Set_Font(sheet.Bold, true, std::nullopt); });
    if (sheet.Signatures)
        Step([&] { App().Set_Font({*sheet.Signatures}, true, true); });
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

    const clsCard_Sheet sheet = Card_Sheet(c, f, datDate, dDopNac, sNumRaskl);

    // Writing into whatever workbook happens to be active would spoil another card.
    bool opened = false;
    Step([&] {
        App().Open_Workbook(template_path);
        opened = true;
    });
    if (!opened)
        return;
    Fill_Card(sheet);
    Step([&] { App().Show(); });

    // The card again, on a sheet of its own in the command's book of cards.
    if (Excel_App && Excel_App->Book_Open()) {
        bool added = false;
        Step([&] {
            App().Add_Book_Sheet(Book_Sheet_Name(f.Dish_Name));
            added = true;
        });
        if (added)
            Fill_Card(sheet);
    }
}

}

void Begin_Card_Book()
{
    if (!Excel_App || Reg_Get(Sections::Documents, QStringLiteral("Cards_One_Book"), QStringLiteral("0")) != u"1")
        return;
    const QString template_path = Bases_Dir + QLatin1Char('/') + Templates_Subdir + QStringLiteral("/calc.xlt");
    try {
        Step([&] { App().Open_Book(template_path, QStringLiteral("calc_all")); });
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
    App().Set_Selection_Borders({Border_Edge::Left, Border_Edge::Top, Border_Edge::Bottom, Border_Edge::Right},
                                Border::Continuous, Border::Medium, Border::Color_Automatic);
}

void Set_Inner_Lines()
{
    try {
        App().Set_Selection_Border(Border_Edge::Inside_Horizontal, Border::Continuous, Border::Thin,
                                   Border::Color_Automatic);
    } catch (...) {
    }
}
