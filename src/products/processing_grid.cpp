/*
 * Shows and edits the processing losses of the card's product, one grid row for the standard
 * processing, a variant or a month. Show builds m_Rows from m_Shown.Card, and the commands and
 * edits then work from that card or those rows, so the two have to describe the same state of the
 * product. Changes are worked out as field values by the Processing_ functions, stored, and
 * followed by a new read of the card into the shared m_Shown. The kind kept in m_Rows decides
 * which names can be edited and which commands apply.
 */
#include "products/processing_grid.h"

#include "controls/cell_editor.h"
#include "controls/control_makers.h"
#include "controls/grid_adapter.h"
#include "controls/grid_layout.h"
#include "controls/guard.h"
#include "controls/number_edit.h"
#include "controls/popup_menu.h"
#include "model/error.h"
#include "model/messages.h"
#include "model/name_rules.h"

#include <QLineEdit>
#include <QScopeGuard>
#include <QTableWidget>

namespace {

const QString Processing_Title = QStringLiteral("Механическая обработка");
const QString Processing_Name_Field = QStringLiteral("Наименование обработки");

using Align = clsGrid_Adapter::Align;

}

clsProcessing_Grid::clsProcessing_Grid(clsChild_Window* window, clsProduct_Shown& shown)
    : clsProduct_Grid(window, shown,
                      {"sgrMeh", QStringLiteral("список вариантов потерь при механической обработке продукта"),
                       Processing_Title, "pcl",
                       {{QStringLiteral("&Добавить"), QStringLiteral("Добавление механической обработки")},
                        {QStringLiteral("&Удалить"), QStringLiteral("Удаление механической обработки")},
                        {QStringLiteral("&По-умолчанию"), QStringLiteral("Установка механической обработки по-умолчанию")}}})
{
    // The kind given here is a starting value; Edit_Requested sets it again from the display mode
    // before the editor opens.
    m_txtEdit2 = Number_Editor("txtEdit2", Number_Kind::Retention, Loss_Header(Loss_Mode::Retention));
    // A blank is let through so that a loss can be emptied: without a number Store_Edit passes on
    // a null.
    m_txtEdit2->Set_Blank_Allowed(true);
    m_txtEditMehName = Make_Editor<QLineEdit>(m_Grid, "txtEditMehName");
    m_Cells->Add_Editor(m_txtEditMehName);
}

QList<clsStored_Column> clsProcessing_Grid::Columns() const
{
    return {
        {QStringLiteral("nam01"), QStringLiteral("Обработка"), Align::Left, QStringLiteral("pcl1"), 150, true, QStringLiteral("сентябрь")},
        {QStringLiteral("pot01"), Loss_Header(m_Shown.Loss), Align::Right, QStringLiteral("pcl2"), 50, true, QStringLiteral("000,00")},
    };
}

void clsProcessing_Grid::Clear()
{
    // An open edit is dropped first, because its row is about to be removed.
    Cancel_Edit();
    m_Adapter->Clear_Rows();
    // The empty value has the kind Standard, so Only_Standard_Row is true for a cleared grid as
    // well.
    m_Rows = {};
}

void clsProcessing_Grid::Show()
{
    m_Adapter->Clear_Rows();
    m_Rows = {};
    if (!m_Shown.Card)
        return;
    m_Rows = Processing_Rows(*m_Shown.Card);
    // Rows are added in list order to an emptied grid, which keeps grid row numbers (from 1) in
    // step with m_Rows; Processing_Name and Processing_Value are later given those numbers.
    for (const clsProcessing_Row& shown : std::as_const(m_Rows.Rows)) {
        const int row = m_Adapter->Add_Row();
        m_Adapter->Set_Cell_Text(row, Col_Processing, shown.Name);
        m_Adapter->Set_Cell_Text(row, Col_Loss, Loss_Text(shown.Value, m_Shown.Loss, m_Shown.Locale));
    }
}

// The card must be present, which the callers check before working out the changes.
void clsProcessing_Grid::Store_Processing(const clsField_Values& changes)
{
    try {
        Store_Product_Fields(m_Shown.Card->Code, changes);
    } catch (const clsError&) {
        // The card is read before Show because Show draws from it. Rethrowing also skips the
        // redraw and focus steps that follow the call in the commands.
        m_Shown.Card = Current_Product();
        Show();
        throw;
    }
    m_Shown.Card = Current_Product();
}

void clsProcessing_Grid::Meh_Obr_Add()
{
    if (!m_Shown.Card)
        return;
    // With 11 rows a variant is still added; with 12 the message appears and nothing is stored.
    if (m_Adapter->Row_Count() >= Max_Processing_Variants) {
        Msg_Box(QStringLiteral("Максимально может быть 12 вариантов.\nУдалите предыдующие варианты"), Msg_Buttons::OK,
                Msg_Icon::Information, Processing_Title);
        return;
    }
    Store_Processing(Processing_Add(*m_Shown.Card));
    Show();
    m_Grid->setFocus();
}

void clsProcessing_Grid::Del_Meh_Obr()
{
    if (!m_Shown.Card || m_Rows.Kind == Processing_Kind::Months)
        return;
    // The menu disables its item in this case, so the message answers the Delete and Backspace
    // keys, which call this method directly.
    if (Only_Standard_Row()) {
        Msg_Box(QStringLiteral("Удалить единственную обработку невозможно\n"), Msg_Buttons::OK, Msg_Icon::Information,
                Processing_Title);
        return;
    }
    const int row = m_Adapter->Selected_Row();
    if (row < 1)
        return;
    Store_Processing(Processing_Delete(*m_Shown.Card, row));
    Show();
    m_Grid->setFocus();
}

void clsProcessing_Grid::Def_Meh_Obr()
{
    const int row = m_Adapter->Selected_Row();
    if (!m_Shown.Card || row < 1 || Only_Standard_Row())
        return;
    // Stored without Store_Processing, so an error leaves the card and the rows as they were. The
    // rows are not drawn again: the command changes "Out", which a grid of named variants does not
    // show.
    Store_Product_Fields(m_Shown.Card->Code, Processing_Default(*m_Shown.Card, row));
    m_Shown.Card = Current_Product();
    m_Grid->setFocus();
}

// The selection is not considered: without a selected row the items can still be chosen, and
// deleting or setting the default then returns without a change.
bool clsProcessing_Grid::Prepare_Menu(bool)
{
    if (m_Rows.Kind == Processing_Kind::Months)
        return false;
    m_Menu->Enable_Item(Meh_Del, !Only_Standard_Row());
    m_Menu->Enable_Item(Meh_Default, !Only_Standard_Row());
    return true;
}

bool clsProcessing_Grid::Menu_Chosen(int item)
{
    // The grid has the focus after a command, whatever came of it ("&Добавить" gives it itself).
    const auto focus = qScopeGuard([this, item] {
        if (item != Meh_Add)
            m_Grid->setFocus();
    });
    // True says that the number names a command, even if the command declined to act; false makes
    // the base class show No_Action_Text.
    switch (item) {
    case Meh_Add: Meh_Obr_Add(); return true;
    case Meh_Del: Del_Meh_Obr(); return true;
    case Meh_Default: Def_Meh_Obr(); return true;
    default: return false;
    }
}

void clsProcessing_Grid::Key_Pressed(int key)
{
    // Guarded is needed here because the base class calls Key_Pressed outside any guard, unlike
    // the menu's commands.
    if ((key == Qt::Key_Delete || key == Qt::Key_Backspace) && m_Rows.Kind != Processing_Kind::Months)
        Guarded(Product_Module, "Del_Meh_Obr", [this] { Del_Meh_Obr(); });
}

void clsProcessing_Grid::Edit_Requested(int row, int column, int key, bool& cancel)
{
    // Only variants have names to edit. Returning early leaves cancel true, as the base class set
    // it, and so refuses the edit.
    if (column == Col_Processing && m_Rows.Kind != Processing_Kind::Variants)
        return;
    if (column == Col_Processing) {
        m_Cells->Open(m_txtEditMehName, row, column, key, m_Adapter->Cell_Text(row, column));
    } else if (column == Col_Loss) {
        // The mode the values are shown in now; the header keeps the one the window opened with.
        if (m_Shown.Loss == Loss_Mode::Retention)
            m_txtEdit2->Set_Kind(Number_Kind::Retention, Loss_Header(Loss_Mode::Retention));
        else
            m_txtEdit2->Set_Kind(Number_Kind::Gross_For_100, Loss_Header(Loss_Mode::Gross_Mass));
        m_Cells->Open(m_txtEdit2, row, column, key, m_Adapter->Cell_Text(row, column));
    } else {
        return;
    }
    // Reached only after an editor was opened; an error before this line leaves the edit refused.
    cancel = false;
}

void clsProcessing_Grid::Edit_Committed(int row, int column)
{
    // Two outcomes refuse the commit: an error, for which Guarded returns false, and a value
    // turned down by Store_Edit, which leaves stored false.
    bool stored = false;
    if (!Guarded(Product_Module, "sgrMeh_EndEdit", [&] { stored = Store_Edit(row, column); }) || !stored)
        m_Cells->Refuse_Commit();
    // What is stored, whatever came of the edit.
    Show();
    // The new read may have left fewer rows than before, so the cell is selected again only if its
    // row still exists.
    if (row <= m_Adapter->Row_Count())
        m_Adapter->Select_Cell(row, column);
}

bool clsProcessing_Grid::Store_Edit(int row, int column)
{
    if (!m_Shown.Card)
        return false;
    clsField_Values changes;
    if (column == Col_Processing) {
        const Name_Check name = Check_Name(m_txtEditMehName->text(), Processing_Name_Field);
        if (!name.Refusal.isEmpty()) {
            Msg_Box(name.Refusal, Msg_Buttons::OK, Msg_Icon::Exclamation, Processing_Title);
            return false;
        }
        changes = Processing_Name(m_Rows, row, name.Name);
    } else if (column == Col_Loss) {
        const std::optional<double> typed = m_Cells->Number();
        // The typed figure is turned back into a retention first: in Gross_Mass a typed 125 is
        // stored as 80, in Retention 80 stays 80.
        changes = Processing_Value(m_Rows, row, typed ? QVariant(Stored_Loss(*typed, m_Shown.Loss)) : QVariant());
    } else {
        return false;
    }
    Store_Processing(changes);
    return true;
}
