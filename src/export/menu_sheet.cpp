#include "export/menu_sheet.h"

#include "model/busy_pointer.h"
#include "export/card_parts.h"
#include "pricing/menu_figures.h"
#include "pricing/price_lookup.h"
#include "settings/card_texts.h"
#include "settings/helpers.h"
#include "settings/settings_store.h"
#include "model/error.h"
#include "model/messages.h"
#include "model/shared_values.h"
#include "model/workspace.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <functional>
#include <tuple>

namespace {

const QString Module = QStringLiteral("frmMenu");
const QString Procedure = QStringLiteral("Preview_Menu");

// Thrown out of a step when the export cannot go on; the user has been told already.
struct Export_Stopped
{
};

// The dishes of variant j as the sheet lists them; nothing for a variant without any.
std::vector<clsMenu_Dish> Variant_Sheet_Dishes(int j, const std::map<int, clsNutrition>& nutrition)
{
    std::vector<clsMenu_Dish> dishes;
    if (!Variant_Dishes.Has(j))
        return dishes;
    for (const auto& entry : *Variant_Dishes(j)->colBludo()) {
        const auto header = entry->clsProds();
        clsMenu_Dish dish;
        dish.Name = header->FullName;
        dish.Out = header->out;
        dish.SV = header->SV;
        const int slot = header->ID.trimmed().toInt();
        if (Menu_Dishes.Has(slot)) {
            const auto lines = Menu_Dishes(slot);
            if (lines->Count() > 0)
                dish.Group = lines->Item(1)->clsProds()->ID;
        }
        dish.Cost = Bludo_Cost(slot);
        if (Menu_Dishes.Has(slot))
            dish.No_Price = No_Price_Names(*Menu_Dishes(slot));
        if (const auto found = nutrition.find(slot); found != nutrition.end())
            dish.Nutrition = found->second;
        dishes.push_back(dish);
    }
    return dishes;
}

// Text that starts with an equals sign would be entered as a formula, so it is wrapped: =A1 goes
// in as ="=A1" and shows as written.
QVariant Text_Value(const QString& text)
{
    return text.startsWith(QLatin1Char('=')) ? QVariant(Text_Formula(text)) : QVariant(text);
}

// The cells of the heading lines, as the settings name them, and the names the card prints
// too: the organisation, the enterprise (the sheet's structural unit) and the approver.
struct clsHeading_Cells
{
    QString Date, Variant, Sale_Point, Organisation, Unit, Approver;
    QString Name_Org, Name_Pop, Approver_Title;
};

clsHeading_Cells Read_Heading_Cells()
{
    const auto cell = [](const char* key, const char* default_cell) {
        return Reg_Get(Sections::Menu_Template, QString::fromUtf8(key), QString::fromLatin1(default_cell)).trimmed();
    };
    clsHeading_Cells c{cell("ЯчейкаДата", "A8"), cell("ЯчейкаВариант", "B6"), cell("ЯчейкаТочка", "D4"),
                       cell("ЯчейкаОрганизация", "D3"), cell("ЯчейкаПодразделение", "D4"), cell("ЯчейкаРуководитель", "I6"),
                       {}, {}, {}};
    c.Name_Org = Reg_Get(Sections::User, QStringLiteral("Name_Org"));
    c.Name_Pop = Reg_Get(Sections::User, QStringLiteral("Name_Pop"));
    c.Approver_Title = Approver_Title(Stored_Card_Text(QStringLiteral("DirTit")));
    return c;
}

// The sheets of one export, written through the application of a session.
class clsMenu_Writer
{
public:
    explicit clsMenu_Writer(clsCalc_Session& session) : m_Session(session) {}

    // day: the day's totals for the last sheet to state; nothing on the others.
    void Write_Sheet(const QString& template_path, const std::vector<clsMenu_Dish>& dishes, const clsHeading_Cells& cells,
                     const clsMenu_Heading& heading, const QString& variant, const std::optional<clsNutrition>& day)
    {
        try {
            App().Open_Workbook(template_path, QStringLiteral("menu"));
        } catch (const clsError& e) {
            if (e.Number() == Err::Office_Gone)
                Office_Lost(e);
            // Every other variant would fail the same way.
            const clsNormal_Pointer pointer;
            Show_Error(e.Description(), Module, Procedure, e.Number());
            throw Export_Stopped{};
        }

        // The whole sheet in a few blocks of cells, and the group lines' font in one call.
        std::vector<clsCell_Write> writes;
        Heading_Cells(cells, heading, variant, writes);
        std::vector<clsCell_Area> groups;
        int r = Menu_First_Row;
        for (const clsMenu_Sheet_Line& line : Menu_Sheet_Lines(dishes)) {
            if (line.Group) {
                writes.push_back({r, Menu_Name_Col, Text_Value(line.Name)});
                groups.push_back({r, Menu_Name_Col, r, Menu_Name_Col});
            } else {
                writes.push_back({r, Menu_First_Col, Text_Formula(line.Number)});
                writes.push_back({r, Menu_Name_Col, Text_Value(line.Name)});
                writes.push_back({r, Menu_Out_Col, Text_Value(line.Out)});
                writes.push_back({r, Menu_Price_Col, line.Price});
            }
            ++r;
        }
        // The nutrition columns after the price, with the variant's totals and, on the last
        // sheet, the day's.
        const bool nutrition = !heading.Nutrition.empty();
        // The nutrition's headings and the totals' labels in bold, as the form's headings.
        std::vector<clsCell_Area> bold;
        if (nutrition) {
            bold.push_back({Menu_First_Row - 1, Menu_Price_Col + 1, Menu_First_Row - 1, Menu_Price_Col + 4});
            const char* titles[4] = {"Ккал", "Б, г", "Ж, г", "У, г"};
            for (int n = 0; n < 4; ++n)
                writes.push_back({Menu_First_Row - 1, Menu_Price_Col + 1 + n, QString::fromUtf8(titles[n])});
            int row = Menu_First_Row;
            clsNutrition total;
            for (const clsMenu_Sheet_Line& line : Menu_Sheet_Lines(dishes)) {
                if (!line.Group && line.Nutrition) {
                    Nutrition_Cells(writes, row, *line.Nutrition);
                    total += *line.Nutrition;
                }
                ++row;
            }
            writes.push_back({r, Menu_Name_Col, QStringLiteral("Итого")});
            bold.push_back({r, Menu_Name_Col, r, Menu_Name_Col});
            Nutrition_Cells(writes, r++, total);
            if (day) {
                writes.push_back({r, Menu_Name_Col, QStringLiteral("Итого за день")});
                bold.push_back({r, Menu_Name_Col, r, Menu_Name_Col});
                Nutrition_Cells(writes, r++, *day);
            }
        }
        const int last_row = r - 1;
        // A price that leaves products out is said under the table, so that a printed menu never
        // passes it off as whole.
        ++r;
        for (const QString& note : Menu_Sheet_Notes(dishes))
            writes.push_back({r++, Menu_Name_Col, Text_Value(note)});
        Step([&] { App().Set_Cell_Values(writes); });
        Step([&] { App().Set_Font(groups, Menu_Mark_Groups, std::nullopt); });
        if (!bold.empty())
            Step([&] { App().Set_Font(bold, true, std::nullopt); });
        Table_Lines(Menu_First_Row, last_row, nutrition);
        Step([&] { App().Show(); });
    }

private:
    // The heading lines' cells, each text in every cell its setting names.
    void Heading_Cells(const clsHeading_Cells& cells, const clsMenu_Heading& heading, const QString& variant,
                       std::vector<clsCell_Write>& writes)
    {
        const auto put = [&](const QString& cell, const QString& text) {
            if (cell.isEmpty() || text.isEmpty())
                return;
            Step([&] {
                const clsCell_Area area = App().Area(cell);
                for (int r = area.First_Row; r <= area.Last_Row; ++r)
                    for (int c = area.First_Column; c <= area.Last_Column; ++c)
                        writes.push_back({r, c, Text_Value(text)});
            });
        };
        if (heading.Date.isValid())
            put(cells.Date, Menu_Sheet_Date(heading.Date));
        put(cells.Variant, variant);
        put(cells.Organisation, cells.Name_Org);
        // The structural unit's line names the sale point of the menu as well.
        if (cells.Unit == cells.Sale_Point) {
            // A sale point named as the enterprise is named once.
            QStringList unit;
            for (const QString& name : {cells.Name_Pop, heading.Sale_Point})
                if (!name.trimmed().isEmpty() && !unit.contains(name.trimmed()))
                    unit << name.trimmed();
            put(cells.Unit, unit.join(QStringLiteral(", ")));
        } else {
            put(cells.Unit, cells.Name_Pop);
            put(cells.Sale_Point, heading.Sale_Point);
        }
        put(cells.Approver, cells.Approver_Title);
    }

    // Lines around every cell of the dish table, rows first_row to last_row, as the printed form has
    // them: each column band boxed, with lines between its rows.
    // With the nutrition columns, each of them is boxed from the heading's row down as well.
    void Table_Lines(int first_row, int last_row, bool nutrition)
    {
        if (last_row < first_row)
            return;
        std::vector<std::tuple<int, int, int>> bands;   // first row, first and last column
        for (const auto& [first, last] : Menu_Table_Bands(Menu_First_Col, Menu_Name_Col, Menu_Out_Col, Menu_Price_Col))
            bands.emplace_back(first_row, first, last);
        if (nutrition)
            for (int n = 1; n <= 4; ++n)
                bands.emplace_back(first_row - 1, Menu_Price_Col + n, Menu_Price_Col + n);
        for (const auto& [top, first, last] : bands) {
            std::vector<Border_Edge> edges{Border_Edge::Left, Border_Edge::Top, Border_Edge::Bottom, Border_Edge::Right};
            // A table of one row has no lines between its rows.
            if (last_row > top)
                edges.push_back(Border_Edge::Inside_Horizontal);
            bool selected = false;
            Step([&] {
                App().Select_Range(App().Cell_Address(top, first) + QLatin1Char(':') + App().Cell_Address(last_row, last));
                selected = true;
            });
            if (selected)
                Step([&] { App().Set_Selection_Borders(edges, Border::Continuous, Border::Thin, Border::Color_Automatic); });
        }
    }

    // Energy as a whole number, the nutrients with one decimal, rounded as the menu window shows them.
    static void Nutrition_Cells(std::vector<clsCell_Write>& writes, int row, const clsNutrition& n)
    {
        const double values[4] = {std::round(n.Kcal), std::round(n.P * 10) / 10, std::round(n.F * 10) / 10,
                                  std::round(n.C * 10) / 10};
        for (int i = 0; i < 4; ++i)
            writes.push_back({row, Menu_Price_Col + 1 + i, values[i]});
    }

    clsSpreadsheet_App& App() { return Session_App(m_Session); }

    void Office_Lost(const clsError& e)
    {
        const clsNormal_Pointer pointer;
        Msg_Box(QStringLiteral("Экспорт меню не закончен: ") + e.Description(), Msg_Buttons::OK, Msg_Icon::Critical,
                App_Title);
        m_Session.App.reset();
        throw Export_Stopped{};
    }

    // One write: a failure is passed over, except the loss of the office, which ends the export.
    void Step(const std::function<void()>& action)
    {
        try {
            action();
        } catch (const clsError& e) {
            if (e.Number() == Err::Office_Gone)
                Office_Lost(e);
        } catch (const std::exception&) {
        }
    }

    clsCalc_Session& m_Session;
};

// Finishes the progress on every way out of the export loop, be it the normal end, a stop or an
// exception.
struct clsProgress_End
{
    clsProgress& Progress;
    ~clsProgress_End() { Progress.Finish(); }
};

}

void Preview_Menu(clsProgress& progress, clsCalc_Session& session) { Preview_Menu(clsMenu_Heading{}, progress, session); }

void Preview_Menu(const clsMenu_Heading& heading, clsProgress& progress, clsCalc_Session& session)
{
    const clsBusy_Pointer busy;
    if (!Start_Excel(session))
        return;

    std::vector<std::pair<QString, std::vector<clsMenu_Dish>>> sheets;
    std::optional<clsNutrition> day;
    for (int j = 1; j <= int(Menu_Variants.size()); ++j) {
        auto dishes = Variant_Sheet_Dishes(j, heading.Nutrition);
        for (const clsMenu_Dish& dish : dishes)
            if (dish.Nutrition)
                (day ? *day : day.emplace()) += *dish.Nutrition;
        if (!dishes.empty())
            sheets.emplace_back(Menu_Variants[std::size_t(j - 1)].Name, std::move(dishes));
    }
    if (sheets.empty())
        return;

    const QString template_path = Bases_Dir + QLatin1Char('/') + Templates_Subdir + QStringLiteral("/menucalc.xlt");
    if (!QFileInfo(template_path).isFile()) {
        const clsNormal_Pointer pointer;
        Show_Error(QStringLiteral("Нет шаблона меню: ") + QDir::toNativeSeparators(template_path), Module, Procedure, 0);
        return;
    }

    progress.Start(int(sheets.size()), QStringLiteral("Экспорт меню"));
    const clsProgress_End end{progress};
    try {
        const clsHeading_Cells cells = Read_Heading_Cells();
        clsMenu_Writer writer(session);
        for (const auto& [variant, dishes] : sheets) {
            const bool last = &dishes == &sheets.back().second;
            writer.Write_Sheet(template_path, dishes, cells, heading, variant, last ? day : std::nullopt);
            if (!progress.Step())
                break;
        }
    } catch (const Export_Stopped&) {
    }
}
