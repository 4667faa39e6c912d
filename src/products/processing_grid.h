#pragma once

#include "products/processing_variants.h"
#include "products/product_grid.h"

class QLineEdit;

// The product window's grid of processing losses ("sgrMeh") of the product on the card: the
// standard processing, the named variants or a seasonal product's months (processing
// variants), each with its retention as the display mode shows it. A variant's name is typed
// into txtEditMehName, a retention or gross mass into txtEdit2; its menu adds a variant,
// deletes one (as Delete does) or makes one the standard processing. Every change is stored at
// once and the card read again.
class clsProcessing_Grid : public clsProduct_Grid
{
    Q_OBJECT
public:
    enum Meh_Item { Meh_Add = 1, Meh_Del, Meh_Default };
    enum Meh_Column { Col_Processing = 1, Col_Loss };

    clsProcessing_Grid(clsChild_Window* window, clsProduct_Shown& shown);

    // Shows the rows of the card's product; none without a product.
    void Show();
    void Clear();

protected:
    // The header of the losses is that of the display mode at the time the columns are added.
    QList<clsStored_Column> Columns() const override;
    void Edit_Requested(int row, int column, int key, bool& cancel) override;
    void Edit_Committed(int row, int column) override;
    // Delete deletes a variant.
    void Key_Pressed(int key) override;
    bool Prepare_Menu(bool selected) override;
    bool Menu_Chosen(int item) override;

private:
    bool Only_Standard_Row() const { return m_Rows.Kind == Processing_Kind::Standard; }
    // False when the value is refused with a message.
    bool Store_Edit(int row, int column);
    // Stores processing fields of the card's product and reads the card again; on a failure
    // the grid shows what is stored before the error goes on to the handler.
    void Store_Processing(const clsField_Values& changes);
    void Meh_Obr_Add();
    void Del_Meh_Obr();
    void Def_Meh_Obr();

    clsNumber_Edit* m_txtEdit2 = nullptr;
    QLineEdit* m_txtEditMehName = nullptr;
    // The rows as shown.
    clsProcessing_Rows m_Rows;
};
