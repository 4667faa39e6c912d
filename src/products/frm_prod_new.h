#pragma once

#include "controls/child_window.h"
#include "controls/number_edit.h"
#include "products/markup_grid.h"
#include "products/price_grid.h"
#include "products/processing_grid.h"

#include <QPointer>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class clsGrid_Adapter;
class clsNumber_Edit;
class clsPopup_Menu;
class clsProduct_Picker;
class clsNutrients_Part;

// The product window "Продукты": one product of the product base at a time, as a card with its
// full and short name, its seasonal flag and three grids, each a part of its own file: supplier
// prices (with the deliveries recorded here), markup rules per sale point, and processing
// variants (a retention per month for a seasonal product). It steps through the products in
// table order on the one product cursor, jumps to one with the product picker, adds, renames
// and deletes products.
//
// The card shows the product whose code it holds (lblCodeActProd); every command acts on that
// product, wherever another window (the menu window's seasonal lookup) has moved the cursor
// meanwhile, and navigation steps from it. Each change is stored at once, whole, and the card
// then shows what is stored; a change that fails is said in the standard error box, nothing of
// it is stored and the card shows the stored values again.
//
// The names are stored with "#" only, checked first (trimmed, not empty; a second product of
// the same full name after a question). Closing the window, or the program, with names typed
// and not stored asks whether to store them.
class frmProdNew : public clsChild_Window
{
    Q_OBJECT
public:
    explicit frmProdNew(QWidget* parent = nullptr);
    ~frmProdNew() override;

    // The window's caption and the settings section of its geometry, grid layouts and menu look.
    static const QString Caption;

    // Items of the window menu "cPMe" by position (6 and 9 are separators).
    enum Window_Item { Item_List = 1, Item_First, Item_Back, Item_Forw, Item_End, Item_Add = 7, Item_Del = 8, Item_Update = 10 };
    // The grids' menu items and columns.
    using enum clsPrice_Grid::Price_Item;
    using enum clsPrice_Grid::Price_Column;
    using enum clsMarkup_Grid::Nac_Item;
    using enum clsMarkup_Grid::Nac_Column;
    using enum clsProcessing_Grid::Meh_Item;
    using enum clsProcessing_Grid::Meh_Column;

    // The price grid and its number editor, which the window's benchmark types into.
    clsGrid_Adapter* Price_Grid() const { return m_Price->Adapter(); }
    clsNumber_Edit* txtEditPrice() const { return m_Price->Price_Editor(); }

    // The card (showing, command states, navigation).
    void Show_Act_Prod();
    void Button();
    void Move_Command(Window_Item item);
    // Runs the window menu's item at that position.
    void cPMe_Click(int position);

protected:
    void Form_Resize() override;
    void closeEvent(QCloseEvent* event) override;
    // Every caption whole (the names', the seasonal flag's, the note without prices), the price
    // and markup grids each with its heading and two rows.
    QSize Smallest_Size() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build_Controls();
    // The design places in twips (the layout rules size the fields and the grids on every
    // resize) and the tab order.
    void Place_Controls();
    // The height of the nutrients below the grids, twips.
    int Nutrients_Height() const;
    void Connect_Handlers();
    void Form_Load();
    void Form_SGR();
    // The display mode of processing losses, the global markup and the number format, read at
    // opening and whenever the window becomes active again.
    void Read_Settings();
    void Load_Menu_Form();
    // Puts the cursor back on the shown product when another window has moved it.
    void Anchor_Cursor();
    // Shows the product at a position (0: the cursor as it is) and sets the commands.
    void Show_Position(int position);
    void Set_Save_Enabled(bool enabled);
    void Names_Edited();
    void Clear_Card();
    void sgr_Enabed(bool enabled);
    void cmdSpis_Click();
    void cmdAdd_Click();
    void cmdDel_Click();
    void chkSez_Click();
    // Stores the names typed, checked first; false when they were refused or not stored.
    bool Store_Names();
    // True unless another product has the full name and a second one is not meant.
    bool Second_Full_Name_Meant(const QString& full);
    // The names typed differ from the stored ones (or a new product has any).
    bool Names_Changed() const;
    // Asks "Сохранить изменения в продукте «…»?" when the names are changed and stores them on
    // Да; false when the window is to stay (Отмена, or the names refused or not stored).
    bool May_Leave();
    // Shows the window menu at a point of the window (its client area).
    void Show_Window_Menu(const QPoint& client_point);

    QPushButton* m_cmdSpis = nullptr;
    QPushButton* m_cmdFirst = nullptr;
    QPushButton* m_cmdBack = nullptr;
    QPushButton* m_cmdForw = nullptr;
    QPushButton* m_cmdEnd = nullptr;
    QPushButton* m_cmdAdd = nullptr;
    QPushButton* m_cmdDel = nullptr;
    QPushButton* m_cmdUpdate = nullptr;
    QLabel* m_lblFN = nullptr;
    QLineEdit* m_txtFN = nullptr;
    QLabel* m_lblSN = nullptr;
    QLineEdit* m_txtSN = nullptr;
    QCheckBox* m_chkSez = nullptr;
    QLabel* m_lblPrice = nullptr;
    QLabel* m_lblNoPrice = nullptr;
    QLabel* m_lblMeh = nullptr;
    QLabel* m_lblNac = nullptr;
    QLabel* m_lblCodeActProd = nullptr;
    clsPrice_Grid* m_Price = nullptr;
    clsProcessing_Grid* m_Meh = nullptr;
    clsMarkup_Grid* m_Nac = nullptr;
    clsNutrients_Part* m_Nutrients = nullptr;
    clsPopup_Menu* m_cPMe = nullptr;
    QPointer<clsProduct_Picker> m_Picker;

    // Between "+" and the next save or move: the card holds a product not stored yet.
    bool m_New_Product = false;
    clsProduct_Shown m_Shown;
};
