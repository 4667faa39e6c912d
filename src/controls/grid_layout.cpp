/*
 * Keeps column widths, column order and the menu look as text in the settings store, and measures
 * captions and samples for columns without a usable stored width. Text read back goes through
 * Whole_Number or Flag, so what cannot be read gives way to a default or is skipped. The order
 * keys and the widths written by Keep_Column_Widths carry column numbers, so stored values fit
 * only while a window adds its columns in the same sequence. Apply_Column_Order has to follow the
 * adding of the columns, since it stops at the grid's column count.
 */
#include "controls/grid_layout.h"

#include "controls/popup_menu.h"
#include "controls/twips.h"
#include "settings/settings_store.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTableWidget>

#include <optional>

namespace {

constexpr int Section_User_Interface = 10;

std::optional<int> Whole_Number(const QString& text)
{
    bool ok = false;
    // " 42 " gives 42; an empty text, "12.5" or a number too large for int gives nothing.
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// "True" in any letter case, or a number other than 0; anything else is the default.
bool Flag(const QString& text, bool default_value)
{
    const QString plain = text.trimmed();
    if (plain.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (plain.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    // "-1" therefore counts as true and "0" as false.
    if (const auto number = Whole_Number(plain))
        return *number != 0;
    return default_value;
}

// The pixels a header caption needs to be read whole, with the style's margins. The style
// measures the caption of the option itself, as it does for the header's own sections.
int Header_Pixels(const QTableWidget& grid, const QString& caption)
{
    QStyleOptionHeader option;
    option.initFrom(grid.horizontalHeader());
    option.text = caption;
    const QSize size = grid.horizontalHeader()->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(),
                                                                          grid.horizontalHeader());
    return size.width();
}

// The pixels a cell needs to show the text whole, with the margins of the view's items.
int Cell_Pixels(const QTableWidget& grid, const QString& text)
{
    if (text.isEmpty())
        return 0;
    // With a focus margin of 2 the margin is 3, so a text 40 pixels wide needs 52.
    const int margin = grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1;
    return grid.fontMetrics().horizontalAdvance(text) + 4 * margin;
}

}

namespace {

// The width stored under the key when there is one that is a whole number of at least 0.
std::optional<int> Stored_Width(const QString& section, const QString& key)
{
    // A stored "-5" counts as nothing stored, while "0" is a valid width.
    const std::optional<int> stored = key.isEmpty() ? std::nullopt : Whole_Number(Reg_Get_Section(section, key));
    return stored && *stored >= 0 ? stored : std::nullopt;
}

}

int Stored_Column_Width(const QString& section, const QString& key, int default_twips)
{
    return Stored_Width(section, key).value_or(default_twips);
}

int Add_Stored_Column(clsGrid_Adapter& grid, const QString& section, const clsStored_Column& column)
{
    return Add_Stored_Columns(grid, section, {column});
}

int Add_Stored_Columns(clsGrid_Adapter& grid, const QString& section, const QList<clsStored_Column>& columns)
{
    QList<clsGrid_Adapter::clsColumn> added;
    added.reserve(columns.size());
    for (const clsStored_Column& column : columns) {
        int width = column.Default_Width;
        // With a default of 50 twips, a header needing 900 and a sample needing 750, the column
        // gets 900; a stored 300 would be used as it is. A hidden column keeps its default, as
        // nothing in it has to be readable.
        if (const auto stored = Stored_Width(section, column.Width_Key))
            width = *stored;
        else if (column.Visible)
            width = std::max({width, Pixels_To_Twips(Header_Pixels(*grid.Grid(), column.Header)),
                              Pixels_To_Twips(Cell_Pixels(*grid.Grid(), column.Sample))});
        added.append({column.Key, column.Header, column.Align, width, column.Visible, true});
    }
    return grid.Add_Columns(added);
}

void Keep_Column_Widths(clsGrid_Adapter& grid, const QString& section, const QString& prefix)
{
    // Widths set in code raise this signal too, so connecting before the columns are added could
    // store their starting widths as if the user had chosen them. The section and prefix are
    // copied because the handler outlives this call.
    QObject::connect(&grid, &clsGrid_Adapter::Column_Width_Changed, &grid, [section, prefix](int column, int width) {
        Reg_Save_Section(section, prefix + QString::number(column), QString::number(width));
    });
}

void Save_Column_Order(const clsGrid_Adapter& grid, const QString& section, const QString& grid_name)
{
    const int count = grid.Column_Count();
    if (count < 2)
        return;
    for (int i = 1; i <= count; ++i)
        Reg_Save_Section(section, grid_name + QStringLiteral("Col%1Order").arg(i), QString::number(grid.Column_Position(i)));
}

void Apply_Column_Order(clsGrid_Adapter& grid, const QString& section, int columns)
{
    for (int i = 1; i <= columns && i <= grid.Column_Count(); ++i) {
        const auto position = Whole_Number(Reg_Get_Section(section, QStringLiteral("Col%1Order").arg(i), QString::number(i)));
        // Each move also shifts the columns in between, so the order settles step by step: with
        // positions 2, 3, 1 stored for columns 1 to 3, the display goes 2 1 3, then 1 3 2, then 3
        // 1 2.
        if (position && *position >= 1 && *position <= grid.Column_Count())
            grid.Set_Column_Position(i, *position);
    }
}

void Apply_User_Interface_Menu_Look(clsPopup_Menu& menu)
{
    const QString section = Section_Name(Section_User_Interface);
    const auto read = [&](const char* key, const char* default_value) {
        return Reg_Get_Section(section, QLatin1String(key), QLatin1String(default_value));
    };
    // Each default appears twice and the two must agree: the text serves an absent key, the second
    // argument a text that cannot be read, so "abc" under "OfficeXpStyle" still gives true.
    menu.Set_Look(Flag(read("OfficeXpStyle", "True"), true), Flag(read("GradientHighlight", "False"), false),
                  Flag(read("ButtonHighlight", "False"), false), Whole_Number(read("HeaderStyle", "1")).value_or(1));
}
