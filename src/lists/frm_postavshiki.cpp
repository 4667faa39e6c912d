/*
 * Fills a grid with the suppliers once, when the window is built, and then keeps grid and database
 * in step by writing the database first and the grid second. The grid adapter reports mouse, key
 * and edit events, the constructor ties them to the methods here, and the cell editor puts one
 * shared line edit over the cell being changed. The ID column links a grid row to its database
 * row; an ID of 0 marks a row that is not stored yet. m_New_Row remembers such a row, so that it
 * can be taken away when its editor closes without a name.
 */
#include "lists/frm_postavshiki.h"

#include "controls/cell_editor.h"
#include "controls/control_makers.h"
#include "controls/grid_adapter.h"
#include "controls/grid_layout.h"
#include "controls/guard.h"
#include "controls/popup_menu.h"
#include "lists/suppliers_store.h"
#include "model/list_changes.h"
#include "model/messages.h"
#include "model/name_lists.h"
#include "settings/settings_store.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>

const QString frmPostavshiki::Caption = QStringLiteral("Поставщики");

namespace {

constexpr const char* Module = "frmPostavshiki";
constexpr int Design_Width = 4680;
constexpr int Design_Height = 3195;

// Called after the database write has succeeded, so that windows which read the suppliers again on
// this signal find the new state.
void Tell_Changed() { emit clsList_Changes::Instance().Suppliers_Changed(); }

const Name_List_Rule Name_Rules{QStringLiteral("Название поставщика"), [](const QString& other) {
                               return QStringLiteral("Поставщик '") + other
                                      + QStringLiteral("' уже есть в списке.\nЦены продуктов показывают поставщика по "
                                                       "названию, поэтому названия не должны повторяться.");
                           }};

}

frmPostavshiki::frmPostavshiki(QWidget* parent)
    : clsChild_Window(Caption, Module, {Design_Width, Design_Height}, parent)
{
    Store_No_Geometry();
    m_sgrPostav = Make_Grid(Client(), "sgrPostav");
    m_Grid = new clsGrid_Adapter(m_sgrPostav);
    m_sgrPostav->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A width fitted to the names looks at the first rows only, however many there are.
    m_sgrPostav->horizontalHeader()->setResizeContentsPrecision(50);
    // As a child of the viewport the editor shares the coordinates of the cells and is clipped at
    // the edge of the grid.
    m_txtEdit = Make_Editor<QLineEdit>(m_sgrPostav->viewport(), "txtEdit");
    // Leaving the cell keeps what was typed.
    m_Cells = new clsCell_Editor(m_Grid, Caption, clsCell_Editor::Leave::Commit);
    m_Cells->Add_Editor(m_txtEdit);
    m_cPPostav = new clsPopup_Menu(m_sgrPostav);
    Place(m_sgrPostav, 100, 100, Design_Width - 300, Design_Height - 600);

    connect(m_Grid, &clsGrid_Adapter::Mouse_Up, this, [this](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint at) {
        if (button == Qt::RightButton)
            Show_Popup(at);
    });
    // The menu key has no mouse position to go by, so the menu opens at the grid's corner. Rows
    // count from 1 here, so a value above 0 means that a row is selected.
    connect(m_Grid, &clsGrid_Adapter::Key_Down, this, [this](int key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Menu && m_Grid->Selected_Row() > 0)
            Show_Popup(QPoint(0, 0));
    });
    connect(m_Grid, &clsGrid_Adapter::Edit_Requested, this,
            [this](int row, int column, int key, bool& cancel) { Start_Edit(row, column, key, cancel); });
    // An error thrown while storing, such as a name that was taken in the meantime, counts as a
    // refused commit, so the editor does not treat the text as stored.
    connect(m_Grid, &clsGrid_Adapter::Edit_Committed, this, [this](int row, int column) {
        if (!Guarded(Module, "sgrPostav_EditCommitted", [&] { Commit_Edit(row, column); }))
            m_Cells->Refuse_Commit();
    });
    // By the time the editor hides, a successful commit has written the new ID into the row, so
    // Row_ID tells a stored supplier from an abandoned one.
    connect(m_Grid, &clsGrid_Adapter::Editor_To_Hide, this, [this] {
        // A new supplier left without a name is not kept.
        if (m_New_Row > 0 && Row_ID(m_New_Row) == 0)
            m_Grid->Remove_Row(m_New_Row);
        // Cleared in both cases: row numbers shift when rows are removed, and an old number could
        // later point at another supplier.
        m_New_Row = 0;
    });
    connect(m_cPPostav, &clsPopup_Menu::Item_Chosen, this, [this](int number) { cPPostav_Click(number); });

    // The columns must exist before Load_Data puts cells into them and measures their widths. The
    // steps have separate guards, so an error in one is reported without being mixed up with the
    // next.
    Guarded(Module, "Form_SGR_Postav", [this] { Form_SGR_Postav(); });
    Guarded(Module, "Load_Menu_Poastav", [this] { Load_Menu_Poastav(); });
    Guarded(Module, "Load_Data", [this] { Load_Data(); });
    Lay_Out();
}

frmPostavshiki::~frmPostavshiki() = default;

void frmPostavshiki::Form_SGR_Postav()
{
    m_Grid->Set_Redraw(false);
    m_Grid->Set_Editable(true);
    // The order of these three calls must match the enum Column, because the rest of the window
    // addresses the cells by those numbers. The ID column is given no settings key, unlike the
    // other two.
    Add_Stored_Column(*m_Grid, Caption, {QStringLiteral("colName"), QStringLiteral("Название"), clsGrid_Adapter::Align::Left,
                                         QStringLiteral("col1"), 200});
    Add_Stored_Column(*m_Grid, Caption, {QStringLiteral("colComm"), QStringLiteral("Комментарий"),
                                         clsGrid_Adapter::Align::Left, QStringLiteral("col2"), 200});
    Add_Stored_Column(*m_Grid, Caption,
                      {QStringLiteral("colID"), QStringLiteral("ID"), clsGrid_Adapter::Align::Left, QString(), 50, false});
    // Text that is not a whole number falls back to column 1: "2 " is trimmed and gives 2, while
    // "abc" leaves whole false and gives 1.
    bool whole = false;
    const int sort = Reg_Get_Section(Caption, QStringLiteral("sgrSortCol"), QStringLiteral("1")).trimmed().toInt(&whole);
    m_Sort_Col = whole ? sort : 1;
    Apply_Column_Order(*m_Grid, Caption, 2);
    m_Grid->Set_Redraw(true);
}

void frmPostavshiki::Load_Menu_Poastav()
{
    // Clearing first keeps a second call from doubling the items. They are added in the order of
    // Popup_Item, since cPPostav_Click receives their positions counted from 1.
    m_cPPostav->Clear_Items();
    m_cPPostav->Add_Item(QStringLiteral("&Добавить"));
    m_cPPostav->Add_Item(QStringLiteral("&Удалить"));
    Apply_User_Interface_Menu_Look(*m_cPPostav);
}

void frmPostavshiki::Load_Data()
{
    const QList<Supplier_Row> rows = Read_Supplier_Rows();
    if (rows.isEmpty())
        return;
    m_Grid->Set_Redraw(false);
    m_Grid->Clear_Rows();
    // The cells are made here at once: the columns are all left-aligned, as new cells are.
    m_sgrPostav->setRowCount(int(rows.size()));
    // Qt counts rows and columns from 0, the adapter and the enum Column from 1: the ID of the
    // first supplier goes to Qt cell (0, 2), which is row 1, column 3 for Row_ID. The table takes
    // ownership of the items.
    for (int i = 0; i < rows.size(); ++i) {
        const Supplier_Row& row = rows[i];
        m_sgrPostav->setItem(i, Col_Name - 1, new QTableWidgetItem(row.l1));
        m_sgrPostav->setItem(i, Col_Comment - 1, new QTableWidgetItem(row.l2));
        m_sgrPostav->setItem(i, Col_ID - 1, new QTableWidgetItem(QString::number(row.ID)));
    }
    // Comes after the cells are made, because the widths are measured from their texts.
    Fit_Unstored_Widths();
    m_Grid->Set_Redraw(true);
}

// Widens a column but does not narrow it. In a grid 600 pixels wide the limit is 400: a column
// whose texts need 450 gets 400, and one that is 300 wide with texts of 250 stays at 300.
void frmPostavshiki::Fit_Unstored_Widths()
{
    // The default widths (200 twips) show a few letters of a name: a column whose width the
    // settings do not give is as wide as the texts of its first rows, up to two thirds of the grid.
    const int widest = m_sgrPostav->width() * 2 / 3;
    // sizeHintForColumn is public in QAbstractItemView but protected in QTableView, hence the base
    // pointer. The function is virtual, so the table's own version still runs.
    const QAbstractItemView* view = m_sgrPostav;
    for (const auto& [column, key] : {std::pair{int(Col_Name), "col1"}, std::pair{int(Col_Comment), "col2"}}) {
        if (!Reg_Get_Section(Caption, QLatin1String(key)).isEmpty())
            continue;
        const int fitted = std::min(widest, view->sizeHintForColumn(column - 1));
        if (fitted > m_sgrPostav->columnWidth(column - 1))
            m_sgrPostav->setColumnWidth(column - 1, fitted);
    }
}

// An empty cell converts to 0, which is how a row without a database record is recognised.
qlonglong frmPostavshiki::Row_ID(int row) const { return m_Grid->Cell_Text(row, Col_ID).toLongLong(); }

void frmPostavshiki::Show_Popup(const QPoint& grid_point)
{
    Guarded(Module, "sgrPostav_MouseUp", [&] {
        m_cPPostav->Enable_Item(Item_Delete, m_Grid->Selected_Row() > 0);
        m_cPPostav->Show_At(grid_point);
    });
}

void frmPostavshiki::cPPostav_Click(int position)
{
    Guarded(Module, "cPPostav_Click", [&] {
        switch (position) {
        case Item_Add: Add_Supplier_Row(); break;
        case Item_Delete: Delete_Supplier_Row(); break;
        default:
            Msg_Box(QStringLiteral("Для данной функции нет ассоциаций"));
            break;
        }
    });
}

void frmPostavshiki::Add_Supplier_Row()
{
    // Ending an open edit may remove an unnamed row and so shift the numbers below it; this has to
    // happen before the new row gets its number.
    if (m_Grid->In_Edit())
        m_Grid->End_Edit();
    // The row is stored once its name is typed; until then it has no "ID".
    const int row = m_Grid->Add_Row();
    m_Grid->Select_Cell(row, Col_Name);
    m_sgrPostav->scrollToItem(m_sgrPostav->item(row - 1, Col_Name - 1));
    // If the edit is not granted, no editor will close later to clear the empty row away, so it is
    // removed here.
    if (m_Grid->Request_Edit(row, Col_Name, 0))
        m_New_Row = row;
    else
        m_Grid->Remove_Row(row);
}

void frmPostavshiki::Delete_Supplier_Row()
{
    const int row = m_Grid->Selected_Row();
    if (row < 1)
        return;
    const qlonglong id = Row_ID(row);
    QString question = QStringLiteral("Удалить поставщика '") + m_Grid->Cell_Text(row, Col_Name) + QStringLiteral("'?");
    // The count serves the question alone and does not block the deletion: with 3 price rows a
    // second line naming 3 is added, with 0 the question stays as it is.
    if (const int prices = Read_Supplier_Price_Rows(id); prices > 0)
        question += QStringLiteral("\nНа него ссылаются цены продуктов: %1. Они останутся в базе без поставщика.")
                        .arg(QString::number(prices));
    if (Msg_Box(question, Msg_Buttons::Yes_No, Msg_Icon::Question, Caption) != Msg_Answer::Yes)
        return;
    if (!Delete_Supplier(id))
        return;
    Tell_Changed();
    m_Grid->Remove_Row(row);
}

void frmPostavshiki::Start_Edit(int row, int column, int key, bool& cancel)
{
    // A comment is stored by updating the row with the supplier's ID, so a new row must get its
    // name, and with it an ID, first. The ID column itself is not editable.
    if ((column != Col_Name && column != Col_Comment) || (column == Col_Comment && Row_ID(row) == 0)) {
        cancel = true;
        return;
    }
    m_Cells->Open(m_txtEdit, row, column, key, m_Grid->Cell_Text(row, column));
}

// Checks the text, writes it to the database and changes the grid cell last, so a refusal or a
// thrown error leaves the old text in the cell.
void frmPostavshiki::Commit_Edit(int row, int column)
{
    const qlonglong id = Row_ID(row);
    QString text = m_txtEdit->text().trimmed();
    if (column == Col_Name) {
        // The names of the other suppliers as the table holds them now.
        QStringList others;
        // The supplier's own stored name is left out, so changing just the letter case of a name
        // is not taken for a duplicate. A new row has ID 0 and is compared with the stored
        // suppliers.
        for (const Supplier_Row& stored : Read_Supplier_Rows())
            if (stored.ID != id)
                others << stored.l1;
        const Name_Check check = Check_List_Name(m_txtEdit->text(), Name_Rules, others);
        // The cell of a new row is empty, so an empty name would pass as unchanged there. The test
        // of id sends it on to the refusal below instead.
        if (check.Name == m_Grid->Cell_Text(row, column) && id != 0)
            return;
        if (!check.Refusal.isEmpty()) {
            Msg_Box(check.Refusal, Msg_Buttons::OK, Msg_Icon::Exclamation, Caption);
            m_Cells->Refuse_Commit();
            return;
        }
        text = check.Name;
    } else if (text == m_Grid->Cell_Text(row, column)) {
        return;
    }
    if (id == 0) {
        const qlonglong added = Add_Supplier(text);
        // From here on the row counts as stored: the handler that runs when the editor hides keeps
        // it, and later edits take the update branch.
        m_Grid->Set_Cell_Text(row, Col_ID, QString::number(added));
    } else if (!Set_Supplier_Field(id, column == Col_Name ? Supplier_Field::Name : Supplier_Field::Comment, text)) {
        Msg_Box(QStringLiteral("Поставщика '") + m_Grid->Cell_Text(row, Col_Name) + QStringLiteral("' уже нет в базе."),
                Msg_Buttons::OK, Msg_Icon::Exclamation, Caption);
        m_Cells->Refuse_Commit();
        return;
    }
    m_Grid->Set_Cell_Text(row, column, text);
    Tell_Changed();
}

void frmPostavshiki::Form_Resize()
{
    Set_Left(m_sgrPostav, 100);
    Set_Top(m_sgrPostav, 100);
    Set_Height(m_sgrPostav, Window_Height() - 600);
    Set_Width(m_sgrPostav, Window_Width() - 300);
}
