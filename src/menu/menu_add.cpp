#include "menu/menu_add.h"

#include "data/connection_layer.h"
#include "recipes/browser_store.h"
#include "widgets/menu_keys.h"
#include "recipes/recipe_store.h"
#include "model/error.h"
#include "model/messages.h"
#include "model/number_rules.h"
#include "model/value_reader.h"
#include "model/workspace.h"
#include "pricing/price_lookup.h"
#include "settings/helpers.h"

#include <QDate>
#include <functional>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <map>
#include <vector>

namespace {

const QString Menu_Title = QStringLiteral("Меню");
// The output box as refusals name it.
const QString Out_Field = QStringLiteral("Пересчет на выход");
constexpr int Max_Slot = 9999;

// The output as decimal text in the user's number format, as the value reader reads it back.
QString Out_Text(double out)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(out, 'g', 15);
}

// What a dish's building tells the user: its refusals and warnings as boxes; in a quiet build
// (re-costing) nothing is shown and the refusal's text is kept for the caller.
class clsBuild_Talk
{
public:
    explicit clsBuild_Talk(const clsAdd_Options& options) : m_Options(options) {}

    // A box that refuses the dish.
    void Refuse(const QString& text, Msg_Buttons buttons = Msg_Buttons::OK, Msg_Icon icon = Msg_Icon::None,
                const QString& title = App_Title)
    {
        if (m_Options.Refusal)
            *m_Options.Refusal = text;
        if (!m_Options.Quiet)
            Msg_Box(text, buttons, icon, title);
    }
    void Refuse_Error(const QString& text, const QString& module, const QString& procedure)
    {
        if (m_Options.Refusal)
            *m_Options.Refusal = text;
        if (!m_Options.Quiet)
            Show_Error(text, module, procedure, 0);
    }
    void Refuse_Number(const QString& dish_name, const QString& text)
    {
        Refuse(QStringLiteral("Блюдо ") + dish_name + QStringLiteral(": текст ") + text + QStringLiteral(" не является числом")
                   + QLatin1Char('\n') + QStringLiteral("Добавление невозможно"),
               Msg_Buttons::OK, Msg_Icon::Exclamation, Menu_Title);
    }
    void Refuse_Code(const QString& dish_name, const QString& product, const QString& text)
    {
        Refuse(QStringLiteral("Блюдо ") + dish_name + QStringLiteral(", продукт ") + product + QStringLiteral(": код ") + text
                   + QStringLiteral(" не является целым числом") + QLatin1Char('\n') + QStringLiteral("Добавление невозможно"),
               Msg_Buttons::OK, Msg_Icon::Exclamation, Menu_Title);
    }
    // A box about a line that is kept; the quiet build says nothing, as the dish's adding did.
    void Warn(const std::function<void()>& box)
    {
        if (!m_Options.Quiet)
            box();
    }

private:
    const clsAdd_Options& m_Options;
};

// The stores read as adding one dish needs them. The prices of the dish's products are read
// together, at the first line costed: one read of the price table, not several for each line.
class clsStore_Source : public clsDish_Source
{
public:
    explicit clsStore_Source(long long sale_point) : m_Sale_Point(sale_point), m_Global_Nac(Get_Global_Nac()) {}
    std::optional<QString> Missing_Column(const QString& table) override { return Missing_Recipe_Column(table); }
    std::optional<clsRecipe_Header> Header(const QString& table, const QString& dish) override
    {
        return Read_Recipe_Header(table, dish);
    }
    std::vector<clsRecipe_Product> Products(const QString& table, const QString& dish) override
    {
        std::vector<clsRecipe_Product> rows = Read_Recipe_Products(table, dish);
        m_Codes.clear();
        m_Prices.reset();
        Add_Product_Codes(rows, m_Codes);
        return rows;
    }
    // The lookup moves the shared product cursor line by line, as the product window expects.
    clsProduct_Season Season(long long code, int month) override { return Read_Product_Season(code, month); }
    std::optional<double> Price(long long code) override
    {
        if (!m_Prices)
            m_Prices = Find_Prod_Prices(m_Codes, m_Sale_Point, m_Global_Nac);
        // Every line's code was read by Products the same way.
        return m_Prices->at(code);
    }
    QString Base_Name(const QString& table) override { return Base_Name_By_Table(table); }

private:
    long long m_Sale_Point;
    double m_Global_Nac;
    std::vector<long long> m_Codes;
    std::optional<std::map<long long, std::optional<double>>> m_Prices;
};

// The output written in the first "[...]" of a browser node's text.
QString Bracket_Text(const QString& node_text)
{
    const qsizetype open = node_text.indexOf(QLatin1Char('['));
    if (open < 0)
        return {};
    const qsizetype close = node_text.indexOf(QLatin1Char(']'), open + 1);
    return close < 0 ? node_text.mid(open + 1) : node_text.mid(open + 1, close - open - 1);
}

}

bool Read_Requested_Out(const QString& text, double& out)
{
    static const QRegularExpression part_separator(QStringLiteral("[/\\\\]"));
    out = 0;
    const QString t = text.trimmed();
    if (t.isEmpty())
        return true;
    // An output served in parts ("150/50") is their sum, as a recipe's own output is; each part
    // is a mass by the number rules of every field.
    double sum = 0;
    for (const QString& part : t.split(part_separator)) {
        const Number_Check check = Check_Number(part, Number_Kind::Mass, Out_Field);
        if (!check.Value) {
            Msg_Box(check.Refusal, Msg_Buttons::OK, Msg_Icon::Exclamation, Menu_Title);
            return false;
        }
        sum += *check.Value;
    }
    out = sum;
    return true;
}

void Add_Product_Codes(const std::vector<clsRecipe_Product>& rows, std::vector<long long>& codes)
{
    // A code that is no whole number is left out: building the dish refuses it, naming the code.
    for (const clsRecipe_Product& row : rows)
        if (const std::optional<long long> code = Code_Or_None(row.l14))
            codes.push_back(*code);
}

namespace {

// Whether the recipe table is there with every column a dish is read from: a table that is not
// (or lacks a column) would leave the previous rows in place.
bool Table_Usable(clsDish_Source& source, const QString& table_name, clsBuild_Talk& talk)
{
    const auto missing = source.Missing_Column(table_name);
    if (missing && missing->isEmpty())
        return true;
    const QString text = !missing ? QStringLiteral("Таблица рецептур ") + table_name
                                        + QStringLiteral(" не найдена в базе рецептур")
                                  : QStringLiteral("В таблице рецептур ") + table_name
                                        + QStringLiteral(" нет столбца ") + *missing;
    talk.Refuse(text + QLatin1Char('\n') + QStringLiteral("Добавление невозможно"), Msg_Buttons::OK,
                Msg_Icon::Exclamation, Menu_Title);
    return false;
}

// The output the recipe's masses are given for: its header's, or, when its parts add up to 0,
// the one the node's text names in brackets.
std::optional<double> Recipe_Output(const QString& stored, const QString& dish_name, const clsAdd_Options& options,
                                    clsBuild_Talk& talk)
{
    // Parts that add up to 0 state no output: the node's text may.
    const Dish_Output recipe_out = Read_Dish_Output(stored);
    if (recipe_out.Fault != Output_Fault::None && recipe_out.Fault != Output_Fault::Zero) {
        talk.Refuse_Number(dish_name, stored);
        return std::nullopt;
    }
    double b = recipe_out.Sum;
    if (b == 0) {
        const QString bracket = Bracket_Text(options.Node_Text);
        if (!bracket.trimmed().isEmpty()) {
            const Dish_Output node_out = Read_Dish_Output(bracket);
            if (node_out.Fault != Output_Fault::None && node_out.Fault != Output_Fault::Zero) {
                talk.Refuse_Number(dish_name, bracket);
                return std::nullopt;
            }
            b = node_out.Sum;
        }
    }
    if (b == 0) {
        talk.Refuse_Error(QStringLiteral("Невозможно определить выход данной рецептуры"), QStringLiteral("frmMenu"),
                          QStringLiteral("Add_Bludo_To_Menu"));
        return std::nullopt;
    }
    return b;
}

// Each line's masses rescaled from the recipe's output b to the output o, and its product
// code (none: a line without a product code, which has no price; code 0 would be priced as
// product 1). Every mass and code is read before anything is shown about a line.
struct Line_Figures
{
    std::vector<std::pair<double, double>> Masses;
    std::vector<std::optional<long long>> Codes;
};

std::optional<Line_Figures> Read_Line_Figures(const std::vector<clsRecipe_Product>& rows, double o, double b,
                                              const QString& dish_name, clsBuild_Talk& talk)
{
    Line_Figures figures;
    figures.Masses.reserve(rows.size());
    figures.Codes.reserve(rows.size());
    for (const auto& row : rows) {
        const auto brutto = Mass_Or_None(row.l17);
        const auto netto = Mass_Or_None(row.l18);
        if (!brutto || !netto) {
            talk.Refuse_Number(dish_name, (!brutto ? row.l17 : row.l18).toString());
            return std::nullopt;
        }
        figures.Masses.emplace_back(*brutto * o / b, *netto * o / b);
        const std::optional<long long> code = Code_Or_None(row.l14);
        if (!code && !Is_No_Value(row.l14)) {
            talk.Refuse_Code(dish_name, row.l21, row.l14.toString());
            return std::nullopt;
        }
        figures.Codes.push_back(code);
    }
    return figures;
}

std::shared_ptr<colBludo> Make_Lines(const std::vector<clsRecipe_Product>& rows, const Line_Figures& figures,
                                     const QString& dish_name, const QString& out_text, const QString& base_name,
                                     clsBuild_Talk& talk)
{
    auto lines = std::make_shared<colBludo>();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        auto line = lines->Add()->clsProds();
        line->Kod = row.l14.isNull() ? QVariant(QString()) : QVariant(row.l14.toString());
        line->FullName = row.l21;
        line->ShortName = row.l20;
        line->Brutto = figures.Masses[i].first;
        line->Netto = figures.Masses[i].second;
        if (line->Brutto == 0) {
            talk.Warn([&] {
                Show_Error(QStringLiteral("Для компонента:") + line->FullName + QLatin1Char('\n')
                               + QStringLiteral("закладка по брутто равна нулю, калькуляция невозможна!"),
                           {}, {}, 0);
            });
            if (line->Netto != 0) {
                line->Brutto = line->Netto;
                talk.Warn([&] {
                    Msg_Box(QStringLiteral("Масса брутто приравнена к массе нетто!"), Msg_Buttons::OK,
                            Msg_Icon::Information, QStringLiteral("Vorovededor"));
                });
            }
        }
        line->NameND = dish_name;
        line->out = out_text;
        line->ID = base_name;
    }
    return lines;
}

// A seasonal product's gross mass is its net mass at the month's retention.
void Apply_Seasons(colBludo& lines, const std::vector<std::optional<long long>>& codes, clsDish_Source& source,
                   int month, clsBuild_Talk& talk)
{
    std::size_t i = 0;
    for (const auto& entry : lines) {
        const auto line = entry->clsProds();
        const auto& code = codes[i++];
        if (!code)
            continue;
        const clsProduct_Season season = source.Season(*code, month);
        if (!season.Seasonal)
            continue;
        // Stored by hand or by an older program, "85,5" is 85,5 % as the recipe editor reads it.
        const double retention = Number_Or_None(season.Retention).value_or(0);
        if (retention == 0) {
            talk.Warn([&] {
                Show_Error(QStringLiteral("Для продукта: ") + line->FullName + QLatin1Char('\n')
                               + QStringLiteral("Имеется нулевое значение выхода"),
                           QStringLiteral("frmMenu"), QStringLiteral("Add_Bludo_To_Menu"), 0);
            });
            continue;
        }
        line->Brutto = line->Netto / (retention / 100);
    }
}

// Costing, at the gross mass each line shows (a seasonal product's of the month).
void Price_Lines(colBludo& lines, const std::vector<std::optional<long long>>& codes, clsDish_Source& source)
{
    std::size_t i = 0;
    for (const auto& entry : lines) {
        const auto line = entry->clsProds();
        const auto& code = codes[i++];
        const std::optional<double> price = code ? source.Price(*code) : std::nullopt;
        line->En = price.value_or(0) * line->Brutto;
        line->No_Price = !price;
    }
}

}

std::optional<clsBuilt_Dish> Build_Dish(clsDish_Source& source, const QString& dish_name, const QString& table_name,
                                       double requested_out, int slot, const clsAdd_Options& options)
{
    clsBuild_Talk talk(options);
    if (!Table_Usable(source, table_name, talk))
        return std::nullopt;
    const auto header_row = source.Header(table_name, dish_name);
    if (!header_row) {
        talk.Refuse(QStringLiteral("Ошибка в блюде.") + QLatin1Char('\n')
                    + QStringLiteral("Возможно для данной рецептуры не указан выход"));
        return std::nullopt;
    }
    const std::optional<double> b = Recipe_Output(header_row->l2, dish_name, options, talk);
    if (!b)
        return std::nullopt;
    const double o = requested_out != 0 ? requested_out : *b;
    if (slot > Max_Slot) {
        Code4(slot);
        return std::nullopt;
    }
    const auto rows = source.Products(table_name, dish_name);
    if (rows.empty()) {
        talk.Refuse(QStringLiteral("В блюде нет продуктов!") + QLatin1Char('\n') + QStringLiteral("Добавление невозможно"));
        return std::nullopt;
    }
    const std::optional<Line_Figures> figures = Read_Line_Figures(rows, o, *b, dish_name, talk);
    if (!figures)
        return std::nullopt;

    const QString out_text = Out_Text(o);
    // Every line of the dish comes from the same table, so the base's name is looked up once.
    auto lines = Make_Lines(rows, *figures, dish_name, out_text, source.Base_Name(table_name), talk);
    // The month of the menu's date; the computer's clock only for a caller without a menu.
    const int month = options.Month >= 1 && options.Month <= 12 ? options.Month : QDate::currentDate().month();
    Apply_Seasons(*lines, figures->Codes, source, month, talk);
    Price_Lines(*lines, figures->Codes, source);

    clsBuilt_Dish dish;
    dish.Header = std::make_shared<clsProds>();
    dish.Header->FullName = dish_name;
    dish.Header->ShortName = dish_name;
    dish.Header->out = out_text;
    if (!header_row->l3.isNull() && !header_row->l3.toString().isEmpty())
        dish.Header->ID_Price = header_row->l3.toString();
    dish.Lines = std::move(lines);
    return dish;
}

bool Add_Bludo_To_Menu(const QString& dish_name, const QString& table_name, double requested_out, int variant,
                       long long sale_point, const clsAdd_Options& options)
{
    if (variant < 1 || variant > Variant_Dishes.Upper())
        throw Program_Error(Err::Subscript_Out_Of_Range);

    const clsRead_Snapshot snapshot;
    // The slot the dish will take: the free slot 1, or a new last slot.
    const bool slot_1_free = Menu_Dishes.Upper() == 1 && (!Menu_Dishes.Has(1) || Menu_Dishes(1)->Count() == 0);
    const int slot = slot_1_free ? 1 : Menu_Dishes.Upper() + 1;
    clsStore_Source source(sale_point);
    std::optional<clsBuilt_Dish> dish = Build_Dish(source, dish_name, table_name, requested_out, slot, options);
    if (!dish)
        return false;

    // Only now does the workspace change: nothing above can leave it half done.
    const auto entry = Variant_Dishes(variant)->colBludo()->Add();
    dish->Header->ID = QString::number(slot);
    entry->clsProds(dish->Header);
    if (slot != 1)
        Menu_Dishes.Resize(slot);
    Menu_Dishes.Set(slot, dish->Lines);
    return true;
}

Add_Result Add_Dish_Command(const clsAdd_Command& command, bool* added)
{
    if (added)
        *added = false;
    if (command.Menu_Key.isEmpty()) {
        Msg_Box(QStringLiteral("Необходимо выделить область вставки"), Msg_Buttons::OK, Msg_Icon::Information,
                Menu_Title);
        return Add_Result::Refused;
    }
    if (!isBl(command.Browser_Key)) {
        Msg_Box(QStringLiteral("Добавлять можно только отдельные рецептуры"));
        return Add_Result::Refused;
    }
    int variant = 0;
    if (isBl(command.Menu_Key))
        variant = SIndex(command.Menu_Grandparent_Key);
    else if (isMMenu(command.Menu_Key))
        variant = SIndex(command.Menu_Key);
    else if (isSMenu(command.Menu_Key))
        variant = SIndex(command.Menu_Parent_Key);
    if (variant < 1 || variant > Variant_Dishes.Upper())
        return Add_Result::Stopped;

    const QString dish_name = Dish_Name_Of_Node(command.Browser_Text);
    const auto table = Recipe_Table_Of(command.Browser_Parent_Text);
    if (!table)
        return Add_Result::Stopped;
    double requested_out = 0;
    if (!Read_Requested_Out(command.Out_Text, requested_out))
        return Add_Result::Stopped;
    const long long sale_point = command.Sale_Point ? command.Sale_Point() : 0;

    clsAdd_Options options;
    options.Node_Text = command.Browser_Text;
    options.Month = command.Month;
    const bool ok = Add_Bludo_To_Menu(dish_name, *table, requested_out, variant, sale_point, options);
    if (added)
        *added = ok;
    return Add_Result::Tried;
}
