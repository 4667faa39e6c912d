#pragma once

#include "controls/child_window.h"
#include "controls/number_edit.h"
#include "products/delivery_dialog.h"
#include "products/processing_variants.h"
#include "products/product_figures.h"
#include "products/product_picker.h"
#include "products/product_store.h"

#include <QList>
#include <QLocale>
#include <QPointer>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class clsCell_Editor;
class clsGrid_Adapter;
class clsPopup_Menu;

// The product window "Продукты": one product of the product base at a time, as a card with its
// full and short name, its seasonal flag and three grids: supplier prices (with the deliveries
// recorded here), markup rules per sale point, and processing variants (a retention per month
// for a seasonal product). It steps through the products in table order on the one product
// cursor, jumps to one with the product picker, adds, renames and deletes products.
//
// The card shows the product whose code it holds (lblCodeActProd); every command acts on that
// product, wherever another window (the menu window's seasonal lookup) has moved the cursor
// meanwhile, and navigation steps from it. Each change is stored at once, whole, and the card
// then shows what is stored; a change that fails is said in the standard error box, nothing of
// it is stored and the card shows the stored values again.
//
// The grids' cells are typed into as every grid's are (clsCell_Editor): the number editors
// txtEditPrice (price, supplier markup), txtEdit (markup, sale price) and txtEdit2 (retention or
// gross mass) check what is typed by its kind, the lists cboEDI (unit) and cboEdit (sale point)
// and txtEditMehName (a processing's name) store what is chosen or typed; Enter and Tab store
// and move on, Esc or leaving the editor cancels. What a cell shows after is read back.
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

    // Items of the window menu cPMe by position (6 and 9 are separators).
    enum Window_Item { Item_List = 1, Item_First, Item_Back, Item_Forw, Item_End, Item_Add = 7, Item_Del = 8, Item_Update = 10 };
    // Items of the processing menu cPMeh, the markup menu cPNac and the price menu cPPrice.
    enum Meh_Item { Meh_Add = 1, Meh_Del, Meh_Default };
    enum Nac_Item { Nac_Add_Item = 1, Nac_Del_Item };
    enum Price_Item { Delivery_Add = 1, Delivery_Del };
    // Columns of the grids.
    enum Price_Column { Col_Supplier = 1, Col_Kol, Col_Price, Col_Nac, Col_Date, Col_Supplier_ID, Col_Row_ID, Col_Unit };
    enum Nac_Column { Col_Sale_Point = 1, Col_Markup, Col_Sale_Price };
    enum Meh_Column { Col_Processing = 1, Col_Loss };

    // Controls.
    QPushButton* cmdSpis() const { return m_cmdSpis; }
    QPushButton* cmdFirst() const { return m_cmdFirst; }
    QPushButton* cmdBack() const { return m_cmdBack; }
    QPushButton* cmdForw() const { return m_cmdForw; }
    QPushButton* cmdEnd() const { return m_cmdEnd; }
    QPushButton* cmdAdd() const { return m_cmdAdd; }
    QPushButton* cmdDel() const { return m_cmdDel; }
    QPushButton* cmdUpdate() const { return m_cmdUpdate; }
    QLabel* lblFN() const { return m_lblFN; }
    QLineEdit* txtFN() const { return m_txtFN; }
    QLabel* lblSN() const { return m_lblSN; }
    QLineEdit* txtSN() const { return m_txtSN; }
    QCheckBox* chkSez() const { return m_chkSez; }
    QLabel* lblPrice() const { return m_lblPrice; }
    QLabel* lblNoPrice() const { return m_lblNoPrice; }
    QLabel* lblMeh() const { return m_lblMeh; }
    QLabel* lblNac() const { return m_lblNac; }
    QLabel* lblCodeActProd() const { return m_lblCodeActProd; }
    QTableWidget* sgrPrice() const { return m_sgrPrice; }
    QTableWidget* sgrMeh() const { return m_sgrMeh; }
    QTableWidget* sgrNac() const { return m_sgrNac; }
    clsGrid_Adapter* Price_Grid() const { return m_Price; }
    clsGrid_Adapter* Meh_Grid() const { return m_Meh; }
    clsGrid_Adapter* Nac_Grid() const { return m_Nac; }
    clsNumber_Edit* txtEditPrice() const { return m_txtEditPrice; }
    QComboBox* cboEDI() const { return m_cboEDI; }
    clsNumber_Edit* txtEdit() const { return m_txtEdit; }
    QComboBox* cboEdit() const { return m_cboEdit; }
    clsNumber_Edit* txtEdit2() const { return m_txtEdit2; }
    QLineEdit* txtEditMehName() const { return m_txtEditMehName; }
    clsPopup_Menu* cPMe() const { return m_cPMe; }
    clsPopup_Menu* cPMeh() const { return m_cPMeh; }
    clsPopup_Menu* cPNac() const { return m_cPNac; }
    clsPopup_Menu* cPPrice() const { return m_cPPrice; }
    // The picker while it is open.
    clsProduct_Picker* Picker() const { return m_Picker; }
    // The delivery dialog while it is open.
    clsDelivery_Dialog* Delivery_Dialog() const { return m_Delivery; }

    // Between "+" and the next save or move: the card holds a product not stored yet.
    bool New_Product_Mode() const { return m_New_Product; }
    // The shown product's code; -1 when there is none.
    qlonglong Show_Kod_Act_Prod() const;
    // The names typed differ from the stored ones (or a new product has any).
    bool Names_Changed() const;
    // Asks "Сохранить изменения в продукте «…»?" when the names are changed and stores them on
    // Да; false when the window is to stay (Отмена, or the names refused or not stored).
    bool May_Leave();

    // The card (opening steps, showing, command states, navigation, adding, saving, deleting).
    void Show_Act_Prod();
    void Button();
    void sgr_Enabed(bool enabled);
    void cmdSpis_Click();
    void Move_Command(Window_Item item);
    void cmdAdd_Click();
    void cmdUpdate_Click();
    void cmdDel_Click();
    void chkSez_Click();
    // Runs the window menu's item at that position.
    void cPMe_Click(int position);
    // Shows the window menu at a point of the window (its client area).
    void Show_Window_Menu(const QPoint& client_point);

    // The grids.
    void Show_Price(qlonglong code);
    void Show_Nac(qlonglong code);
    void Show_Rules(const QList<clsMarkup_Rule>& rules);
    void Show_Meh();
    // Stores processing fields of the product on the card and reads the card again; on a
    // failure the grid shows what is stored before the error goes on to the handler.
    void Store_Processing(const clsField_Values& changes);
    void cPPrice_Click(int position);
    void cPNac_Click(int position);
    void cPMeh_Click(int position);
    void Nac_Add();
    void Nac_Del();
    void Meh_Obr_Add();
    void Del_Meh_Obr();
    void Def_Meh_Obr();
    // "&Добавить поставку" opens the delivery dialog; "&Удалить поставку" asks first.
    void Add_Delivery();
    void Delete_Delivery();

    // The purchase price B of the markup grid's sale prices: the one the menu's costing starts
    // from (the newest delivery of any supplier), whichever price row is selected; nothing when
    // the product has no price.
    std::optional<double> Purchase_Price();

protected:
    void Form_Resize() override;
    void closeEvent(QCloseEvent* event) override;
    // Every caption whole (the names', the seasonal flag's, the note without prices), the price
    // and markup grids each with its heading and two rows.
    QSize Smallest_Size() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build_Controls();
    void Connect_Handlers();
    void Form_Load();
    void Form_SGR();
    // The display mode of processing losses, the global markup and the number format, read at
    // opening and whenever the window becomes active again.
    void Read_Settings();
    void Load_Menu_Form();
    void Load_Menu_Price();
    void Load_Menu_Nac();
    void Load_Menu_Meh();
    // Puts the cursor back on the shown product when another window has moved it.
    void Anchor_Cursor();
    // Shows the product at a position (0: the cursor as it is) and sets the commands.
    void Show_Position(int position);
    void Leave_New_Product_Mode();
    void Set_Save_Enabled(bool enabled);
    void Names_Edited();
    void Clear_Card();
    // Stores the names typed, checked first; false when they were refused or not stored.
    bool Store_Names();

    // The grids' edits: the editor opened for a cell, and what it stores. A commit that
    // refuses or fails keeps the highlight on its cell; each grid then shows what is stored.
    void Price_Edit_Requested(int row, int column, int key, bool& cancel);
    void Price_Edit_Committed(int row, int column);
    // Stores the column edited in the price row; false when it refused the value with its
    // message.
    bool Rec_Postav(int row, int column);
    void Nac_Edit_Requested(int row, int column, int key, bool& cancel);
    // False when the value is refused with a message.
    bool Nac_Edit_Committed(int row, int column);
    void Nac_Name_Rec(std::optional<double> markup);
    void Meh_Edit_Requested(int row, int column, int key, bool& cancel);
    bool Meh_Edit_Committed(int row, int column);
    // Cancels the edit running on any grid.
    void Cancel_Edits();
    void Grid_Focus(clsGrid_Adapter* grid);
    void Show_Grid_Menu(clsPopup_Menu* menu, clsGrid_Adapter* grid, const QPoint& grid_point);
    bool Only_Standard_Row() const;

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
    QTableWidget* m_sgrPrice = nullptr;
    QTableWidget* m_sgrMeh = nullptr;
    QTableWidget* m_sgrNac = nullptr;
    clsGrid_Adapter* m_Price = nullptr;
    clsGrid_Adapter* m_Meh = nullptr;
    clsGrid_Adapter* m_Nac = nullptr;
    clsCell_Editor* m_Price_Cells = nullptr;
    clsCell_Editor* m_Meh_Cells = nullptr;
    clsCell_Editor* m_Nac_Cells = nullptr;
    clsNumber_Edit* m_txtEditPrice = nullptr;
    QComboBox* m_cboEDI = nullptr;
    clsNumber_Edit* m_txtEdit = nullptr;
    QComboBox* m_cboEdit = nullptr;
    clsNumber_Edit* m_txtEdit2 = nullptr;
    QLineEdit* m_txtEditMehName = nullptr;
    clsPopup_Menu* m_cPMe = nullptr;
    clsPopup_Menu* m_cPMeh = nullptr;
    clsPopup_Menu* m_cPNac = nullptr;
    clsPopup_Menu* m_cPPrice = nullptr;
    QPointer<clsProduct_Picker> m_Picker;
    QPointer<clsDelivery_Dialog> m_Delivery;

    bool m_New_Product = false;
    // The shown product as stored; nothing in new-product mode or without a product.
    std::optional<clsProduct_Card> m_Card;
    // The shown product's price rows, listed or not: the purchase price is looked up on them.
    QList<clsPrice_Row> m_Prices;
    // The processing grid as shown, its header's mode chosen at opening.
    clsProcessing_Rows m_Meh_Rows;
    Loss_Mode m_Header_Mode = Loss_Mode::Retention;
    Loss_Mode m_Loss_Mode = Loss_Mode::Retention;
    double m_Global_Nac = 0;
    QLocale m_Locale;
    // The sale point ("ID_Real") of each row of the markup grid, -1 for a row whose sale point is
    // not chosen yet: rules are told apart by it, never by the name shown.
    QList<qlonglong> m_Rule_Sale_Points;
    // The sale point of the row of the markup grid at that row (1-based); -1 for none.
    qlonglong Rule_Sale_Point(int row) const { return m_Rule_Sale_Points.value(row - 1, -1); }
    // The markup grid's sale point being edited (-1: none) and the identifiers of cboEdit's items.
    qlonglong m_Current_Sale_Point = -1;
    QList<qlonglong> m_Sale_Point_IDs;
};
