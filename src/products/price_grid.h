#pragma once

#include "products/product_grid.h"

#include <functional>

class QComboBox;
class QDialog;
class QWidget;

// What the grid's "Импорт прайс-листа…" opens: the import's dialog, not yet shown, with the
// supplier of the selected row chosen (0 for none); set by the program at its start, the item
// disabled while none is set. The grid shows the dialog and reads the product's prices again
// once it is closed.
using Price_List_Command = std::function<QDialog*(QWidget* parent, qlonglong supplier)>;
void Set_Price_List_Command(Price_List_Command command);

// The product window's grid of supplier prices ("sgrPrice"): one row a delivery whose supplier
// and unit are still there, its price and supplier markup typed into txtEditPrice, its unit
// chosen in cboEDI; its menu records a delivery in the delivery dialog or deletes one.
class clsPrice_Grid : public clsProduct_Grid
{
    Q_OBJECT
public:
    enum Price_Item { Delivery_Add = 1, Delivery_Del, Price_List_Import };
    enum Price_Column { Col_Supplier = 1, Col_Kol, Col_Price, Col_Nac, Col_Date, Col_Supplier_ID, Col_Row_ID, Col_Unit };

    clsPrice_Grid(clsChild_Window* window, clsProduct_Shown& shown);

    clsNumber_Edit* Price_Editor() const { return m_txtEditPrice; }

    // What is done with the product's markup rules, read with its price rows.
    using Rules_Read = std::function<void(const QList<clsMarkup_Rule>&)>;
    void Set_Rules_Read(Rules_Read rules_read) { m_Rules_Read = std::move(rules_read); }

    // Reads the product's price rows and markup rules, shows the rows and passes the rules on.
    void Show(qlonglong code);
    void Clear();
    // The purchase price B of the markup grid's sale prices: the one the menu's costing starts
    // from (the newest delivery of any supplier, listed or not), whichever row is selected;
    // nothing when the product has no price.
    std::optional<double> Purchase_Price() const;

protected:
    QList<clsStored_Column> Columns() const override;
    bool Prepare_Menu(bool selected) override;
    bool Menu_Chosen(int item) override;
    void Edit_Requested(int row, int column, int key, bool& cancel) override;
    void Edit_Committed(int row, int column) override;

private:
    // Stores the column edited in the price row; false when it refused the value with its
    // message.
    bool Rec_Postav(int row, int column);
    // "&Добавить поставку" opens the delivery dialog; "&Удалить поставку" asks first.
    void Add_Delivery();
    void Delete_Delivery();

    clsNumber_Edit* m_txtEditPrice = nullptr;
    QComboBox* m_cboEDI = nullptr;
    // The shown product's price rows, listed or not: the purchase price is looked up on them.
    QList<clsPrice_Row> m_Prices;
    Rules_Read m_Rules_Read;
};
