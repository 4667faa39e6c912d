/*
 * Builds the parts common to the product window's grids and routes their signals to the virtual
 * methods of the derived grid. Menu choices and edit requests run inside Guarded here, while
 * commits and ordinary keys are passed on without it, so a derived grid has to guard those itself.
 * Load_Menu and Add_Columns are separate steps after construction, since Columns is pure virtual
 * in this class.
 */
#include "products/product_grid.h"

#include "controls/cell_editor.h"
#include "controls/child_window.h"
#include "controls/control_makers.h"
#include "controls/grid_adapter.h"
#include "controls/grid_layout.h"
#include "controls/guard.h"
#include "controls/number_edit.h"
#include "controls/popup_menu.h"
#include "model/messages.h"

#include <QTableWidget>

// The procedure names are built from m_Design, which works because the class declares m_Design
// before them. "sgrMeh" gives "sgrMeh_RequestEdit" and "cPMeh_Click".
clsProduct_Grid::clsProduct_Grid(clsChild_Window* window, clsProduct_Shown& shown, clsDesign design)
    : QObject(window), m_Window(window), m_Shown(shown), m_Design(std::move(design)),
      m_Request_Procedure(QByteArray(m_Design.Name) + "_RequestEdit"),
      m_Menu_Procedure("cP" + QByteArray(m_Design.Name).mid(3) + "_Click")
{
    m_Grid = Make_Grid(window->Client(), m_Design.Name, m_Design.Tip);
    m_Adapter = new clsGrid_Adapter(m_Grid);
    m_Cells = new clsCell_Editor(m_Adapter, m_Design.Title);
    m_Menu = new clsPopup_Menu(m_Grid);
    // "sgrPrice" has the menu "cPPrice".
    m_Menu->setObjectName(QString::fromLatin1(m_Menu_Procedure.chopped(6)));
    connect(m_Menu, &clsPopup_Menu::Item_Chosen, this, [this](int item) {
        Guarded(Product_Module, m_Menu_Procedure.constData(), [&] {
            if (!Menu_Chosen(item))
                Msg_Box(No_Action_Text, Msg_Buttons::OK, Msg_Icon::None, App_Title);
        });
    });

    connect(m_Adapter, &clsGrid_Adapter::Focus_Received, this, [this] {
        // Row 0 means no selection. An existing selection is kept when the focus returns.
        if (m_Adapter->Row_Count() > 0 && m_Adapter->Selected_Row() == 0)
            m_Adapter->Select_Cell(1, 1);
    });
    connect(m_Adapter, &clsGrid_Adapter::Edit_Requested, this, [this](int row, int column, int key, bool& cancel) {
        // Refusal is set before the handler runs, so one that throws or returns early leaves the
        // edit cancelled.
        cancel = true;
        Guarded(Product_Module, m_Request_Procedure.constData(), [&] { Edit_Requested(row, column, key, cancel); });
    });
    connect(m_Adapter, &clsGrid_Adapter::Edit_Committed, this, [this](int row, int column) { Edit_Committed(row, column); });
    connect(m_Adapter, &clsGrid_Adapter::Key_Down, this, [this](int key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Menu)
            Show_Menu(QPoint(0, 0));
        else
            Key_Pressed(key);
    });
    connect(m_Adapter, &clsGrid_Adapter::Mouse_Up, this, [this](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint at) {
        if (button == Qt::RightButton)
            Show_Menu(at);
    });
}

clsNumber_Edit* clsProduct_Grid::Number_Editor(const char* name, Number_Kind kind, const QString& field)
{
    auto* editor = new clsNumber_Edit(kind, field, m_Grid);
    editor->setObjectName(QString::fromLatin1(name));
    editor->hide();
    m_Cells->Add_Editor(editor);
    return editor;
}

void clsProduct_Grid::Load_Menu()
{
    m_Menu->Clear_Items();
    // The items are added in the order of the design, and their numbers, counted from 1, have to
    // match the derived grid's menu enum.
    for (const auto& [caption, help] : std::as_const(m_Design.Menu))
        m_Menu->Add_Item(caption, help);
    m_Menu->Apply_Look_Settings(m_Window->Caption());
}

void clsProduct_Grid::Add_Columns()
{
    m_Adapter->Set_Editable(true);
    Add_Stored_Columns(*m_Adapter, m_Window->Caption(), Columns());
    Keep_Column_Widths(*m_Adapter, m_Window->Caption(), QString::fromLatin1(m_Design.Width_Prefix));
}

void clsProduct_Grid::Set_Enabled(bool enabled) { m_Adapter->Set_Enabled(enabled); }

void clsProduct_Grid::Cancel_Edit()
{
    if (m_Adapter->In_Edit())
        m_Adapter->Cancel_Edit();
}

void clsProduct_Grid::Commit_Edit() { m_Cells->Commit(clsCell_Editor::Move::None); }

void clsProduct_Grid::Show_Menu(const QPoint& grid_point)
{
    Guarded(Product_Module, "Show_Grid_Menu", [&] {
        // Without a card the commands have no product to act on, so Prepare_Menu is not even
        // asked.
        if (!m_Grid->isEnabled() || !m_Shown.Card)
            return;
        if (Prepare_Menu(m_Adapter->Row_Count() > 0 && m_Adapter->Selected_Row() > 0))
            m_Menu->Show_At(grid_point);
    });
}
