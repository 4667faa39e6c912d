/*
 * Lists a product's deliveries, takes edits of price, markup and unit, and answers what the
 * product's purchase price is. Show reads the rows into m_Prices, fills the grid with those marked
 * Listed and passes the markup rules read with them to m_Rules_Read. Edits, additions, deletions
 * and a closed import end in another Show, so the grid repeats the store. Since rows can be left
 * out of the grid, a grid row is tied to its delivery by the code in Col_Row_ID, not by its
 * position in m_Prices.
 */
#include "products/price_grid.h"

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
#include "pricing/price_lookup.h"
#include "products/delivery_dialog.h"

#include <QComboBox>
#include <QDialog>
#include <QTableWidget>

namespace {

const QString Price_Field = QStringLiteral("Цена за 1 ед.");
const QString Supplier_Nac_Field = QStringLiteral("Наценка, %");

using Align = clsGrid_Adapter::Align;

// The values are given by position, so their order must follow the members of clsDelivery_Row.
clsDelivery_Row Delivery_Of(const clsPrice_Row& r) { return {r.Price, r.Nac, r.Date, r.ID}; }

// One command shared by the price grids of all windows. A static inside a function is built on
// first use, so the command can be set at any point of the start-up. Until then it is empty and
// the import item stays disabled.
Price_List_Command& Price_List_Opener()
{
    static Price_List_Command command;
    return command;
}

}

void Set_Price_List_Command(Price_List_Command command) { Price_List_Opener() = std::move(command); }

clsPrice_Grid::clsPrice_Grid(clsChild_Window* window, clsProduct_Shown& shown)
    : clsProduct_Grid(window, shown,
                      {"sgrPrice", QString(), App_Title, "col",
                       {{QStringLiteral("&Добавить поставку"), QStringLiteral("Записать новую поставку продукта")},
                        {QStringLiteral("&Удалить поставку"), QStringLiteral("Удалить выделенную поставку")},
                        {QStringLiteral("&Импорт прайс-листа…"),
                         QStringLiteral("Записать новые цены из прайс-листа поставщика")}}})
{
    m_txtEditPrice = Number_Editor("txtEditPrice", Number_Kind::Price, Price_Field);
    m_cboEDI = Make_Editor<QComboBox>(m_Grid, "cboEDI");
    m_Cells->Add_Editor(m_cboEDI);
}

QList<clsStored_Column> clsPrice_Grid::Columns() const
{
    return {
        {QStringLiteral("pro01"), QStringLiteral("Поставщик"), Align::Left, QStringLiteral("col1"), 200, true,
         QStringLiteral("ООО \"Мясокомбинат Заречный\"")},
        {QStringLiteral("kol01"), QStringLiteral("Количество"), Align::Right, QStringLiteral("col2"), 50, true, QStringLiteral("00000,0")},
        {QStringLiteral("prc01"), QStringLiteral("Цена за 1 ед."), Align::Right, QStringLiteral("col3"), 50, true, QStringLiteral("000000,00")},
        {QStringLiteral("nac01"), QStringLiteral("Наценка, %"), Align::Right, QStringLiteral("col4"), 50, true, QStringLiteral("000,00")},
        {QStringLiteral("dat01"), QStringLiteral("Дата поступления"), Align::Left, QStringLiteral("col5"), 50, true, QStringLiteral("00.00.0000")},
        {QStringLiteral("kod01"), QStringLiteral("Код продукта"), Align::Right, QStringLiteral("col6"), 50, false},
        {QStringLiteral("idd01"), QStringLiteral("Код строки"), Align::Right, QStringLiteral("col7"), 50, false},
        {QStringLiteral("edi01"), QStringLiteral("Ед.изм."), Align::Left, QStringLiteral("col8"), 50, true, QStringLiteral("упак.")},
    };
}

void clsPrice_Grid::Clear()
{
    Cancel_Edit();
    m_Adapter->Clear_Rows();
}

void clsPrice_Grid::Show(qlonglong code)
{
    // An open editor belongs to a row that is about to be cleared, so it is closed first.
    Cancel_Edit();
    clsProduct_Rows rows = Read_Product_Rows(code);
    // Only the prices are moved out; rows.Rules stays whole for the call at the end.
    m_Prices = std::move(rows.Prices);
    m_Adapter->Clear_Rows();
    // A row of a supplier or a unit that is gone is not listed, but it prices the product all
    // the same.
    int listed = 0;
    // Counted beforehand because the grid needs its row count before the cells are filled. Three
    // deliveries with one not listed give two grid rows.
    for (const clsPrice_Row& r : std::as_const(m_Prices))
        listed += r.Listed ? 1 : 0;
    m_Adapter->Set_Redraw(false);
    m_Grid->setRowCount(listed);
    int row = 0;
    const QLocale& locale = m_Shown.Locale;
    for (const clsPrice_Row& r : std::as_const(m_Prices)) {
        if (!r.Listed)
            continue;
        // Moves on for listed rows only, so the numbers have no gaps: if the second of three
        // deliveries is not listed, the third stands in row 2.
        ++row;
        m_Adapter->Set_Cell_Text(row, Col_Supplier, r.Supplier);
        m_Adapter->Set_Cell_Text(row, Col_Kol, Stored_Text(r.Kol, locale));
        m_Adapter->Set_Cell_Text(row, Col_Price, Figure_Text(r.Price, locale));
        m_Adapter->Set_Cell_Text(row, Col_Nac, Figure_Text(r.Nac, locale));
        m_Adapter->Set_Cell_Text(row, Col_Date, Stored_Text(r.Date, locale));
        m_Adapter->Set_Cell_Text(row, Col_Supplier_ID, QString::number(r.Supplier_ID));
        m_Adapter->Set_Cell_Text(row, Col_Row_ID, QString::number(r.ID));
        m_Adapter->Set_Cell_Text(row, Col_Unit, r.Unit);
    }
    m_Adapter->Set_Redraw(true);
    if (listed > 0)
        m_Adapter->Select_Cell(1, 1);
    // Must come after m_Prices is replaced: the sale prices of the rules are worked out from
    // Purchase_Price(), which would otherwise still answer for the old deliveries.
    if (m_Rules_Read)
        m_Rules_Read(rows.Rules);
}

std::optional<double> clsPrice_Grid::Purchase_Price() const
{
    QList<clsDelivery_Row> deliveries;
    deliveries.reserve(m_Prices.size());
    for (const clsPrice_Row& r : std::as_const(m_Prices))
        deliveries.append(Delivery_Of(r));
    // The leading :: calls the free function; without it the name would mean this method, which
    // takes no arguments.
    return ::Purchase_Price(deliveries, m_Shown.Global_Nac);
}

bool clsPrice_Grid::Prepare_Menu(bool selected)
{
    m_Menu->Enable_Item(Delivery_Del, selected);
    // An empty command means there is no import dialog to open.
    m_Menu->Enable_Item(Price_List_Import, bool(Price_List_Opener()));
    return true;
}

bool clsPrice_Grid::Menu_Chosen(int item)
{
    if (item == Delivery_Add)
        Add_Delivery();
    else if (item == Delivery_Del)
        Delete_Delivery();
    else if (item == Price_List_Import && Price_List_Opener()) {
        const int row = m_Adapter->Selected_Row();
        // The selected row's supplier is passed along, or 0 when no row is selected.
        QDialog* dialog = Price_List_Opener()(m_Window, row < 1 ? 0 : m_Adapter->Cell_Text(row, Col_Supplier_ID).toLongLong());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // The state is checked when the dialog closes, not when it opens, because the window may
        // show another product, or none, by then.
        connect(dialog, &QDialog::finished, this, [this] {
            Guarded(Product_Module, "Price_List_Import", [&] {
                if (m_Shown.Card && m_Shown.Code >= 0)
                    Show(m_Shown.Code);
            });
        });
        dialog->open();
    }
    return item == Delivery_Add || item == Delivery_Del || item == Price_List_Import;
}

void clsPrice_Grid::Edit_Requested(int row, int column, int key, bool& cancel)
{
    if (column == Col_Price || column == Col_Nac) {
        const bool price = column == Col_Price;
        m_txtEditPrice->Set_Kind(price ? Number_Kind::Price : Number_Kind::Markup, price ? Price_Field : Supplier_Nac_Field);
        // An emptied supplier markup is none: the price is not raised.
        m_txtEditPrice->Set_Blank_Allowed(!price);
        m_Cells->Open(m_txtEditPrice, row, column, key, m_Adapter->Cell_Text(row, column));
        cancel = false;
    } else if (column == Col_Unit) {
        m_cboEDI->clear();
        const QString current = m_Adapter->Cell_Text(row, column);
        int chosen = -1;
        // Read again at each opening, so the list holds the units of that moment. The identifier
        // travels as the item's data, where Rec_Postav finds it.
        for (const clsNamed_Row& unit : Read_Units()) {
            m_cboEDI->addItem(unit.Name, unit.ID);
            if (unit.Name == current)
                chosen = m_cboEDI->count() - 1;
        }
        // If no unit bears the cell's name this is -1, and nothing is preselected in place of the
        // first unit.
        m_cboEDI->setCurrentIndex(chosen);
        m_Cells->Open(m_cboEDI, row, column, key, QString(), Twips_To_Pixels(10));
        cancel = false;
    }
}

void clsPrice_Grid::Edit_Committed(int row, int column)
{
    const qlonglong code = m_Shown.Code;
    bool stored = false;
    // If an error is caught, stored stays false and the commit is refused just as for a column
    // that cannot be edited.
    Guarded(Product_Module, "Rec_Postav", [&] { stored = Rec_Postav(row, column); });
    if (!stored)
        m_Cells->Refuse_Commit();
    // The grid and the sale prices show what is stored, whatever came of the edit.
    Guarded(Product_Module, "Show_Price", [&] {
        Show(code);
        // Fewer rows may be listed after the reading: an edit in row 5 with four rows left selects
        // row 4.
        m_Adapter->Select_Cell(std::min(row, m_Adapter->Row_Count()), column);
    });
}

// Fills one member of the change and leaves the others unset. The delivery is found by the code in
// its row, so this must run before Show rebuilds the grid.
bool clsPrice_Grid::Rec_Postav(int row, int column)
{
    // Only the column edited is stored: the others show figures rounded to two decimals.
    const qlonglong id = m_Adapter->Cell_Text(row, Col_Row_ID).toLongLong();
    clsPrice_Change change;
    if (column == Col_Unit) {
        bool known = false;
        const qlonglong unit = m_cboEDI->currentData().toLongLong(&known);
        // With nothing chosen the item data is empty and does not convert to a number, so the edit
        // ends as an error instead of storing unit 0.
        if (!known)
            throw clsError(0, QStringLiteral("Ошибка поиска ключа системы коэффициентов"));
        change.Unit = unit;
    } else if (column == Col_Price) {
        change.Price = m_Cells->Number();
    } else if (column == Col_Nac) {
        // A blank markup is stored as 0, unlike the price, which is passed on as the editor gives
        // it.
        change.Nac = m_Cells->Number().value_or(0);
    } else {
        return false;
    }
    Store_Price_Row(id, change);
    return true;
}

// Prepares the dialog and hands it a function that does the storing. The dialog is opened without
// waiting, so this method returns before anything is stored.
void clsPrice_Grid::Add_Delivery()
{
    const qlonglong code = m_Shown.Code;
    if (!m_Shown.Card || code < 0)
        return;
    const QList<clsNamed_Row> suppliers = Read_Suppliers();
    const QList<clsNamed_Row> units = Read_Units();
    // Suppliers are checked first; if both lists are empty, only their message is shown.
    const QString missing = suppliers.isEmpty() ? QStringLiteral("Нет поставщиков\nПеред записью поставки необходимо их добавить")
                            : units.isEmpty() ? QStringLiteral("Нет единиц измерения\nПеред записью поставки необходимо их добавить")
                                              : QString();
    if (!missing.isEmpty()) {
        Msg_Box(missing, Msg_Buttons::OK, Msg_Icon::Exclamation, clsDelivery_Dialog::Title);
        return;
    }
    // Captures the code by value, since it runs after Add_Delivery has returned and the delivery
    // belongs to the product the dialog was opened for.
    const auto store = [this, code](const clsDelivery& delivery) {
        bool stored = false;
        Guarded(Product_Module, "Add_Delivery", [&] {
            const qlonglong id = ::Add_Delivery(delivery);
            // Set right after the storing and before Show: if only the refresh fails, the dialog
            // is still told that the delivery is stored, and the user has no cause to enter it
            // twice.
            stored = true;
            Show(code);
            for (int row = 1; row <= m_Adapter->Row_Count(); ++row)
                if (m_Adapter->Cell_Text(row, Col_Row_ID) == QString::number(id))
                    m_Adapter->Select_Cell(row, Col_Supplier);
        });
        return stored;
    };
    // The supplier and the unit of the product's newest delivery whose supplier and unit are
    // still there.
    QList<clsDelivery_Row> listed;
    // Runs parallel to listed, so the index from Newest_Delivery fits both. It points into
    // m_Prices and is used up before a Show can replace those rows.
    QList<const clsPrice_Row*> listed_rows;
    for (const clsPrice_Row& r : std::as_const(m_Prices)) {
        if (r.Listed) {
            listed.append(Delivery_Of(r));
            listed_rows.append(&r);
        }
    }
    // Negative when there is no listed delivery; the dialog then gets 0 for both supplier and
    // unit.
    const int newest = Newest_Delivery(listed);
    const qlonglong supplier = newest < 0 ? 0 : listed_rows[newest]->Supplier_ID;
    const qlonglong unit = newest < 0 ? 0 : listed_rows[newest]->Unit_ID;
    auto* dialog = new clsDelivery_Dialog(code, suppliers, units, supplier, unit, store, m_Window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

// The question names the supplier and the date, but the deletion goes by the row's code, as one
// supplier may have several deliveries on one day.
void clsPrice_Grid::Delete_Delivery()
{
    const int row = m_Adapter->Selected_Row();
    if (row < 1)
        return;
    if (Msg_Box(QStringLiteral("Удалить поставку поставщика '") + m_Adapter->Cell_Text(row, Col_Supplier)
                    + QStringLiteral("' от ") + m_Adapter->Cell_Text(row, Col_Date) + QStringLiteral(" ?"),
                Msg_Buttons::Yes_No, Msg_Icon::Question, App_Title)
        != Msg_Answer::Yes)
        return;
    const qlonglong code = m_Shown.Code;
    try {
        ::Delete_Delivery(m_Adapter->Cell_Text(row, Col_Row_ID).toLongLong());
    } catch (const clsError&) {
        // The delivery may still be there or already be gone, so the grid is read again before the
        // error is passed to the caller.
        Show(code);
        throw;
    }
    Show(code);
}
