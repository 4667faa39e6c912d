#include "menu/menu_add.h"

#include "data/connection_layer.h"
#include "menu/browser_store.h"
#include "menu/menu_keys.h"
#include "menu/recipe_store.h"
#include "model/error.h"
#include "model/messages.h"
#include "model/value_reader.h"
#include "model/workspace.h"
#include "pricing/price_lookup.h"
#include "settings/helpers.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace {

const QString Menu_Title = QStringLiteral("Меню");
constexpr int Max_Out_Length = 12;
constexpr int Max_Slot = 9999;

// The output as decimal text in the user's number format, as Sum_Out_Parts reads it back.
QString Out_Text(double out)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(out, 'g', 15);
}

void Refuse_Number(const QString& dish_name, const QString& text)
{
    Msg_Box(QStringLiteral("Блюдо ") + dish_name + QStringLiteral(": текст ") + text
                + QStringLiteral(" не является числом") + QLatin1Char('\n') + QStringLiteral("Добавление невозможно"),
            Msg_Buttons::OK, Msg_Icon::Exclamation, Menu_Title);
}

// An output text summed by its parts; nothing when a part is not a finite number.
std::optional<double> Output_Sum(const QString& text)
{
    QString marked = text;
    try {
        const double sum = Sum_Out_Parts(marked);
        if (!std::isfinite(sum))
            return std::nullopt;
        return sum;
    } catch (const clsError&) {
        return std::nullopt;
    }
}

// A mass text: "." and "," both taken as the decimal separator; empty (or null) is 0.
std::optional<double> Mass_Of(const QVariant& value)
{
    try {
        return Read_Mass(value);
    } catch (const clsError&) {
        return std::nullopt;
    }
}

void Refuse_Code(const QString& dish_name, const QString& product, const QString& text)
{
    Msg_Box(QStringLiteral("Блюдо ") + dish_name + QStringLiteral(", продукт ") + product + QStringLiteral(": код ") + text
                + QStringLiteral(" не является целым числом") + QLatin1Char('\n') + QStringLiteral("Добавление невозможно"),
            Msg_Buttons::OK, Msg_Icon::Exclamation, Menu_Title);
}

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
    static const QRegularExpression plain(QStringLiteral("^(\\d+([.,]\\d*)?|[.,]\\d+)$"));
    out = 0;
    const QString t = text.trimmed();
    if (t.isEmpty())
        return true;
    const std::optional<double> number =
        t.size() <= Max_Out_Length && plain.match(t).hasMatch() ? Text_To_Number(t) : std::nullopt;
    if (!number) {
        Msg_Box(QStringLiteral("Выход должен быть указан положительным числом:") + QLatin1Char('\n') + text,
                Msg_Buttons::OK, Msg_Icon::Exclamation, Menu_Title);
        return false;
    }
    out = *number;
    return true;
}

bool Add_Bludo_To_Menu(const QString& dish_name, const QString& table_name, double requested_out, int variant,
                       long long sale_point, const clsAdd_Options& options)
{
    if (variant < 1 || variant > Variant_Dishes.Upper())
        throw Program_Error(Err::Subscript_Out_Of_Range);

    const clsRead_Snapshot snapshot;
    // A table that is not there (or lacks a column) would leave the previous rows in place.
    const auto missing = Missing_Recipe_Column(table_name);
    if (!missing || !missing->isEmpty()) {
        const QString text = !missing ? QStringLiteral("Таблица рецептур ") + table_name
                                            + QStringLiteral(" не найдена в базе рецептур")
                                      : QStringLiteral("В таблице рецептур ") + table_name
                                            + QStringLiteral(" нет столбца ") + *missing;
        Msg_Box(text + QLatin1Char('\n') + QStringLiteral("Добавление невозможно"), Msg_Buttons::OK,
                Msg_Icon::Exclamation, Menu_Title);
        return false;
    }

    const auto header_row = Read_Recipe_Header(table_name, dish_name);
    if (!header_row) {
        Msg_Box(QStringLiteral("Ошибка в блюде.") + QLatin1Char('\n')
                + QStringLiteral("Возможно для данной рецептуры не указан выход"));
        return false;
    }

    const auto recipe_out = Output_Sum(header_row->l2);
    if (!recipe_out) {
        Refuse_Number(dish_name, header_row->l2);
        return false;
    }
    double b = *recipe_out;
    if (b == 0) {
        const QString bracket = Bracket_Text(options.Node_Text);
        if (!bracket.trimmed().isEmpty()) {
            const auto node_out = Output_Sum(bracket);
            if (!node_out) {
                Refuse_Number(dish_name, bracket);
                return false;
            }
            b = *node_out;
        }
    }
    if (b == 0) {
        Show_Error(QStringLiteral("Невозможно определить выход данной рецептуры"), QStringLiteral("frmMenu"),
                   QStringLiteral("Add_Bludo_To_Menu"), 0);
        return false;
    }
    const double o = requested_out != 0 ? requested_out : b;

    // The slot the dish will take: the free slot 1, or a new last slot.
    const bool slot_1_free = Menu_Dishes.Upper() == 1 && (!Menu_Dishes.Has(1) || Menu_Dishes(1)->Count() == 0);
    const int slot = slot_1_free ? 1 : Menu_Dishes.Upper() + 1;
    if (slot > Max_Slot) {
        Code4(slot);
        return false;
    }

    const auto rows = Read_Recipe_Products(table_name, dish_name);
    if (rows.empty()) {
        Msg_Box(QStringLiteral("В блюде нет продуктов!") + QLatin1Char('\n') + QStringLiteral("Добавление невозможно"));
        return false;
    }

    // Every mass and code is read before anything is shown about a line. A line without a
    // product code has no price (code 0 would be priced as product 1).
    std::vector<std::pair<double, double>> masses;
    std::vector<std::optional<long long>> codes;
    masses.reserve(rows.size());
    codes.reserve(rows.size());
    for (const auto& row : rows) {
        const auto brutto = Mass_Of(row.l17);
        const auto netto = Mass_Of(row.l18);
        if (!brutto || !netto) {
            Refuse_Number(dish_name, (!brutto ? row.l17 : row.l18).toString());
            return false;
        }
        masses.emplace_back(*brutto * o / b, *netto * o / b);
        try {
            codes.push_back(Read_Code(row.l14));
        } catch (const clsError&) {
            Refuse_Code(dish_name, row.l21, row.l14.toString());
            return false;
        }
    }

    const QString out_text = Out_Text(o);
    auto lines = std::make_shared<colBludo>();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        auto line = lines->Add()->clsProds();
        line->Kod = row.l14.isNull() ? QVariant(QString()) : QVariant(row.l14.toString());
        line->FullName = row.l21;
        line->ShortName = row.l20;
        line->Brutto = masses[i].first;
        line->Netto = masses[i].second;
        if (line->Brutto == 0) {
            Show_Error(QStringLiteral("Для компонента:") + line->FullName + QLatin1Char('\n')
                           + QStringLiteral("закладка по брутто равна нулю, калькуляция невозможна!"),
                       {}, {}, 0);
            if (line->Netto != 0) {
                line->Brutto = line->Netto;
                Msg_Box(QStringLiteral("Масса брутто приравнена к массе нетто!"), Msg_Buttons::OK,
                        Msg_Icon::Information, QStringLiteral("Vorovededor"));
            }
        }
        line->NameND = dish_name;
        line->out = out_text;
    }

    // Every line of the dish comes from the same table, so the base's name is looked up once.
    const QString base_name = Base_Name_By_Table(table_name);
    for (const auto& entry : *lines)
        entry->clsProds()->ID = base_name;

    // The month of the menu's date; the computer's clock only for a caller without a menu.
    const int month = options.Month >= 1 && options.Month <= 12 ? options.Month : QDate::currentDate().month();
    std::size_t i = 0;
    for (const auto& entry : *lines) {
        const auto line = entry->clsProds();
        const auto& code = codes[i++];
        if (!code)
            continue;
        const clsProduct_Season season = Read_Product_Season(*code, month);
        if (!season.Seasonal)
            continue;
        const double retention = season.Retention.isNull() ? 0 : season.Retention.toDouble();
        if (retention == 0 || !std::isfinite(retention)) {
            Show_Error(QStringLiteral("Для продукта: ") + line->FullName + QLatin1Char('\n')
                           + QStringLiteral("Имеется нулевое значение выхода"),
                       QStringLiteral("frmMenu"), QStringLiteral("Add_Bludo_To_Menu"), 0);
            continue;
        }
        line->Brutto = line->Netto / (retention / 100);
    }

    // Costing, at the gross mass each line shows (a seasonal product's of the month): the
    // setting of the global markup is read once for all lines.
    const double global_nac = Get_Global_Nac();
    std::size_t priced = 0;
    for (const auto& entry : *lines) {
        const auto line = entry->clsProds();
        const auto& code = codes[priced++];
        line->En = code ? Get_Prod_Price(0, *code, true, sale_point, true, global_nac) * line->Brutto : 0;
    }

    // Only now does the workspace change: nothing above can leave it half done.
    auto header = Variant_Dishes(variant)->colBludo()->Add()->clsProds();
    header->FullName = dish_name;
    header->ShortName = dish_name;
    header->out = out_text;
    header->ID = QString::number(slot);
    if (!header_row->l3.isNull() && !header_row->l3.toString().isEmpty())
        header->ID_Price = header_row->l3.toString();
    if (slot != 1)
        Menu_Dishes.Resize(slot);
    Menu_Dishes.Set(slot, lines);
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
