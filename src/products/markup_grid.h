#pragma once

#include "products/product_grid.h"

class QComboBox;
class clsPrice_Grid;

// The product window's grid of markup rules ("sgrNac"): one row a sale point, its markup and
// the sale price it gives on the purchase price of the price grid. The sale point is chosen in
// cboEdit among the free ones, the markup or the sale price typed into txtEdit; its menu adds
// a row (stored once its sale point is chosen) or deletes one, as Delete does.
class clsMarkup_Grid : public clsProduct_Grid
{
    Q_OBJECT
public:
    enum Nac_Item { Nac_Add_Item = 1, Nac_Del_Item };
    enum Nac_Column { Col_Sale_Point = 1, Col_Markup, Col_Sale_Price };

    clsMarkup_Grid(clsChild_Window* window, clsProduct_Shown& shown, const clsPrice_Grid& prices);

    // Reads the product's rules and shows them.
    void Show(qlonglong code);
    // Shows the rules read, the highlight kept on its cell.
    void Show_Rules(const QList<clsMarkup_Rule>& rules);
    void Clear();

protected:
    QList<clsStored_Column> Columns() const override;
    bool Prepare_Menu(bool selected) override;
    bool Menu_Chosen(int item) override;
    void Edit_Requested(int row, int column, int key, bool& cancel) override;
    void Edit_Committed(int row, int column) override;
    void Key_Pressed(int key) override;

private:
    void Nac_Add();
    void Nac_Del();
    // Opens cboEdit with the free sale points and the row's own.
    void Open_Sale_Points(const QList<clsNamed_Row>& free, int row, int column, int key);
    // False when the value is refused with a message.
    bool Store_Edit(int row, int column);
    // The markup that gives the sale price typed; nothing when it is refused with a message.
    std::optional<double> Markup_Of_Price(std::optional<double> typed);
    // Stores the rule of m_Current_Sale_Point: the markup given, or else the sale point chosen
    // in cboEdit.
    void Nac_Name_Rec(std::optional<double> markup);
    // The sale point of the row at that row (1-based); -1 for none.
    qlonglong Rule_Sale_Point(int row) const { return m_Rule_Sale_Points.value(row - 1, -1); }

    const clsPrice_Grid& m_Prices;
    clsNumber_Edit* m_txtEdit = nullptr;
    QComboBox* m_cboEdit = nullptr;
    // The sale point ("ID_Real") of each row, -1 for a row whose sale point is not chosen yet:
    // rules are told apart by it, never by the name shown.
    QList<qlonglong> m_Rule_Sale_Points;
    // The sale point being edited (-1: none) and the identifiers of cboEdit's items.
    qlonglong m_Current_Sale_Point = -1;
    QList<qlonglong> m_Sale_Point_IDs;
};
