/*
 * Lists a product's markup rules and writes the user's edits of them back to the store. An edit
 * runs from Edit_Requested, which opens an editor, through Edit_Committed and Store_Edit to
 * Nac_Name_Rec, which stores the rule and reads the grid anew with Show. m_Rule_Sale_Points runs
 * parallel to the grid's rows and must change together with them. Sale prices are not stored: they
 * are computed from the price grid's purchase price, and a typed one is turned into a markup
 * first.
 */
#include "products/markup_grid.h"

#include "controls/cell_editor.h"
#include "controls/child_window.h"
#include "controls/control_makers.h"
#include "controls/grid_adapter.h"
#include "controls/grid_layout.h"
#include "controls/guard.h"
#include "controls/number_edit.h"
#include "controls/popup_menu.h"
#include "controls/twips.h"
#include "model/error.h"
#include "model/messages.h"
#include "model/number_rules.h"
#include "products/price_grid.h"

#include <QComboBox>
#include <QDate>
#include <QTableWidget>

namespace {

const QString Rule_Nac_Field = QStringLiteral("Наценка, %");
const QString Sale_Price_Field = QStringLiteral("Цена");

using Align = clsGrid_Adapter::Align;

}

clsMarkup_Grid::clsMarkup_Grid(clsChild_Window* window, clsProduct_Shown& shown, const clsPrice_Grid& prices)
    : clsProduct_Grid(window, shown,
                      {"sgrNac", QStringLiteral("список правил наценки для разных мест реализации"), App_Title, "ncl",
                       {{QStringLiteral("&Добавить"), QString()}, {QStringLiteral("&Удалить"), QString()}}}),
      m_Prices(prices)
{
    // The kind given here is only a start: Edit_Requested sets it again for the column being
    // edited.
    m_txtEdit = Number_Editor("txtEdit", Number_Kind::Markup, Rule_Nac_Field);
    m_cboEdit = Make_Editor<QComboBox>(m_Grid, "cboEdit");
    m_Cells->Add_Editor(m_cboEdit);
    connect(m_Adapter, &clsGrid_Adapter::Column_Order_Changed, this, [this] {
        Guarded(Product_Module, "sgrNac_ColumnOrderChanged",
                [this] { Save_Column_Order(*m_Adapter, m_Window->Caption(), QStringLiteral("sgrNac")); });
    });
}

// The entries stand in the order of Nac_Column, whose numbers begin at 1. Moving one without the
// other would put figures under the wrong heading.
QList<clsStored_Column> clsMarkup_Grid::Columns() const
{
    return {
        {QStringLiteral("nam01"), QStringLiteral("Место реализации"), Align::Left, QStringLiteral("ncl1"), 150, true,
         QStringLiteral("Столовая №1 (корпус 2)")},
        {QStringLiteral("nac01"), QStringLiteral("Наценка, %"), Align::Right, QStringLiteral("ncl2"), 50, true, QStringLiteral("-000,00")},
        {QStringLiteral("prc01"), QStringLiteral("Цена"), Align::Right, QStringLiteral("ncl3"), 50, true, QStringLiteral("000000,00")},
    };
}

void clsMarkup_Grid::Clear()
{
    Cancel_Edit();
    m_Adapter->Clear_Rows();
    m_Rule_Sale_Points.clear();
}

void clsMarkup_Grid::Show(qlonglong code) { Show_Rules(Read_Markup_Rules(code)); }

void clsMarkup_Grid::Show_Rules(const QList<clsMarkup_Rule>& rules)
{
    const std::optional<double> b = m_Prices.Purchase_Price();
    // Read before the rows are cleared, since the same cell is selected again at the end.
    const int row = m_Adapter->Selected_Row();
    const int column = m_Adapter->Selected_Column();
    m_Adapter->Clear_Rows();
    m_Rule_Sale_Points.clear();
    if (rules.isEmpty())
        return;
    m_Grid->setRowCount(int(rules.size()));
    const QLocale& locale = m_Shown.Locale;
    // Grid rows count from 1 and the lists from 0, so row 1 shows rules[0].
    for (int r = 1; r <= rules.size(); ++r) {
        const clsMarkup_Rule& rule = rules[r - 1];
        m_Rule_Sale_Points.append(rule.Sale_Point);
        m_Adapter->Set_Cell_Text(r, Col_Sale_Point, rule.Sale_Point_Name);
        m_Adapter->Set_Cell_Text(r, Col_Markup, Figure_Text(rule.Nac, locale));
        // Without a purchase price there is nothing to apply the markup to, and the cell stays
        // blank.
        m_Adapter->Set_Cell_Text(r, Col_Sale_Price, b ? Figure_Text(Rule_Sale_Price(*b, rule.Nac), locale) : QString());
    }
    // The old cell may be gone: with row 3 selected and two rules left, nothing is selected here.
    if (row >= 1 && column >= 1 && m_Adapter->Row_Count() >= row)
        m_Adapter->Select_Cell(row, column);
}

// Counts rows not stored yet as well. With four sale points, three rules and one row just added, a
// further row is refused, as no sale point would be left for it.
void clsMarkup_Grid::Nac_Add()
{
    if (m_Adapter->Row_Count() >= Read_Sale_Points().size()) {
        Msg_Box(QStringLiteral("Все точки реализации уже использованы"), Msg_Buttons::OK, Msg_Icon::None, App_Title);
        return;
    }
    const int row = m_Adapter->Add_Row();
    // Keeps the list as long as the grid; -1 makes Nac_Del drop the row without touching the
    // store.
    m_Rule_Sale_Points.append(-1);
    m_Adapter->Select_Cell(row, Col_Sale_Point);
}

// Deletes without asking; Menu_Chosen puts the question before it calls this.
void clsMarkup_Grid::Nac_Del()
{
    const int row = m_Adapter->Selected_Row();
    if (m_Adapter->Row_Count() == 0 || row < 1)
        return;
    const qlonglong code = m_Shown.Code;
    const qlonglong sale_point = Rule_Sale_Point(row);
    if (sale_point < 0) {
        // A row whose sale point is not chosen yet holds nothing stored.
        m_Adapter->Remove_Row(row);
        // Removed along with the row, or the rows below would answer for their neighbour's sale
        // point. Row 3 is entry 2.
        m_Rule_Sale_Points.removeAt(row - 1);
        return;
    }
    if (!Sale_Point_Name(sale_point))
        return;
    Delete_Markup_Rule(code, sale_point);
    // Rebuilds the grid from the stored rules, so a row added but not given a sale point yet
    // disappears too.
    Show(code);
}

bool clsMarkup_Grid::Prepare_Menu(bool selected)
{
    m_Menu->Enable_Item(Nac_Del_Item, selected);
    return true;
}

// Returns true for both of its items even if the user answers No: the result tells that the item
// was handled, not that a rule was deleted.
bool clsMarkup_Grid::Menu_Chosen(int item)
{
    const int row = m_Adapter->Selected_Row();
    if (item == Nac_Add_Item)
        Nac_Add();
    else if (item == Nac_Del_Item && row >= 1
             && Msg_Box(QStringLiteral("Удалить правило реализации для '") + m_Adapter->Cell_Text(row, Col_Sale_Point)
                            + QStringLiteral("' ?"),
                        Msg_Buttons::Yes_No, Msg_Icon::Question, App_Title)
                    == Msg_Answer::Yes)
        Nac_Del();
    return item == Nac_Add_Item || item == Nac_Del_Item;
}

void clsMarkup_Grid::Key_Pressed(int key)
{
    if (key == Qt::Key_Delete || key == Qt::Key_Backspace)
        Guarded(Product_Module, "Nac_Del", [this] { Nac_Del(); });
}

// Clears cancel only when an editor is opened; in other cases, such as no free sale point being
// left, it keeps the caller's value.
void clsMarkup_Grid::Edit_Requested(int row, int column, int key, bool& cancel)
{
    if (column == Col_Sale_Point) {
        const QList<clsNamed_Row> free = Free_Sale_Points(m_Shown.Code);
        if (free.isEmpty())
            return;
        Open_Sale_Points(free, row, column, key);
        cancel = false;
    } else if (column == Col_Markup || column == Col_Sale_Price) {
        const bool markup = column == Col_Markup;
        m_txtEdit->Set_Kind(markup ? Number_Kind::Markup : Number_Kind::Price, markup ? Rule_Nac_Field : Sale_Price_Field);
        // An emptied markup is none (the sale price is the purchase price); an emptied sale
        // price changes nothing.
        m_txtEdit->Set_Blank_Allowed(true);
        m_Cells->Open(m_txtEdit, row, column, key, m_Adapter->Cell_Text(row, column));
        cancel = false;
    }
}

// Fills cboEdit and m_Sale_Point_IDs in step, so that an item's index finds its identifier when
// Nac_Name_Rec stores the choice.
void clsMarkup_Grid::Open_Sale_Points(const QList<clsNamed_Row>& free, int row, int column, int key)
{
    m_cboEdit->clear();
    m_Sale_Point_IDs.clear();
    for (const clsNamed_Row& point : free) {
        m_cboEdit->addItem(point.Name);
        m_Sale_Point_IDs.append(point.ID);
    }
    const qlonglong current = Rule_Sale_Point(row);
    // A combo box selects its first item by itself when it is filled. Without this a row with no
    // sale point would open with the first free one already chosen.
    m_cboEdit->setCurrentIndex(-1);
    const std::optional<QString> name = current < 0 ? std::nullopt : Sale_Point_Name(current);
    if (name) {
        // The row's own sale point is added last, after the free ones: with three free it becomes
        // item 3, and it is preselected so that leaving the list alone keeps it.
        m_cboEdit->addItem(*name);
        m_Sale_Point_IDs.append(current);
        m_cboEdit->setCurrentIndex(m_cboEdit->count() - 1);
        m_Current_Sale_Point = current;
    } else {
        if (current >= 0)
            Msg_Box(QStringLiteral("Не обнаружена текущая точка реализации"), Msg_Buttons::OK, Msg_Icon::None, App_Title);
        m_Current_Sale_Point = -1;
    }
    m_Cells->Open(m_cboEdit, row, column, key, QString(), Twips_To_Pixels(10));
}

// An error caught by Guarded and a false from Store_Edit end alike: the commit is refused.
void clsMarkup_Grid::Edit_Committed(int row, int column)
{
    bool stored = false;
    if (!Guarded(Product_Module, "Nac_Name_Rec", [&] { stored = Store_Edit(row, column); }) || !stored)
        m_Cells->Refuse_Commit();
}

bool clsMarkup_Grid::Store_Edit(int row, int column)
{
    if (column == Col_Sale_Point) {
        Nac_Name_Rec(std::nullopt);
        return true;
    }
    if (column != Col_Markup && column != Col_Sale_Price)
        return false;
    std::optional<double> typed = m_Cells->Number();
    if (column == Col_Sale_Price) {
        // From here on a typed price is handled as the markup it stands for, so both columns share
        // the checks below.
        typed = Markup_Of_Price(typed);
        if (!typed)
            return false;
    }
    const qlonglong sale_point = Rule_Sale_Point(row);
    // A markup belongs to a sale point, so a new row must have its sale point chosen first.
    if (sale_point < 0 || !Sale_Point_Name(sale_point)) {
        Msg_Box(QStringLiteral("Ошибка определения точки реализации"), Msg_Buttons::OK, Msg_Icon::None, App_Title);
        return false;
    }
    // Set anew because Open_Sale_Points may have left the sale point of another row here.
    m_Current_Sale_Point = sale_point;
    // A blank markup must go on as 0, not as an empty value, which Nac_Name_Rec would take as an
    // order to store the sale point chosen in cboEdit.
    Nac_Name_Rec(typed.value_or(0));
    return true;
}

std::optional<double> clsMarkup_Grid::Markup_Of_Price(std::optional<double> typed)
{
    const std::optional<double> b = m_Prices.Purchase_Price();
    // Checked before the typed value, since no markup can be worked out on a missing or zero
    // purchase price. On a purchase price of 80, a typed 100 means a markup of 25 %.
    if (!b || *b == 0) {
        Msg_Box(QStringLiteral("У этого продукта не определена входящая цена!"), Msg_Buttons::OK, Msg_Icon::Exclamation,
                App_Title);
        return std::nullopt;
    }
    if (!typed)
        return std::nullopt;
    // The markup that gives the price must be one a markup may be.
    const double markup = Markup_For_Sale_Price(*typed, *b);
    const Number_Range range = Range_Of(Number_Kind::Markup);
    // Both limits are themselves allowed. The check is needed because the editor was set to the
    // range of a price, not of a markup.
    if (markup < range.Min || markup > range.Max) {
        Msg_Box(QStringLiteral("«%1»: цена %2 дала бы наценку %3 %, а наценка должна быть от %4 до %5 %.")
                    .arg(Sale_Price_Field, Number_Text(*typed), Number_Text(markup), Number_Text(range.Min),
                         Number_Text(range.Max)),
                Msg_Buttons::OK, Msg_Icon::Exclamation, App_Title);
        return std::nullopt;
    }
    return markup;
}

void clsMarkup_Grid::Nac_Name_Rec(std::optional<double> markup)
{
    const qlonglong code = m_Shown.Code;
    std::optional<qlonglong> to;
    if (!markup) {
        const int chosen = m_cboEdit->currentIndex();
        // Open_Sale_Points leaves the index at -1 when the row has no sale point, so closing the
        // list without a choice ends here with nothing stored.
        if (chosen < 0 || chosen >= m_Sale_Point_IDs.size())
            return;
        to = m_Sale_Point_IDs[chosen];
    }
    try {
        Store_Markup_Rule(code, m_Current_Sale_Point, to, markup, QDate::currentDate());
    } catch (const clsError&) {
        // The grid goes back to what is stored before the error travels on to the Guarded call in
        // Edit_Committed.
        Show(code);
        throw;
    }
    Show(code);
}
