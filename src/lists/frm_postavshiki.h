#pragma once

#include "controls/child_window.h"

#include <QPoint>
#include <QString>

class QLineEdit;
class QTableWidget;
class clsCell_Editor;
class clsGrid_Adapter;
class clsPopup_Menu;

// The suppliers window "Поставщики": the suppliers of the costing database in a grid of name,
// comment and the hidden "ID", with a pop-up menu to add and delete them. The name and the
// comment are edited in place as every grid's cells are (clsCell_Editor): a typed character
// starts the text anew, a double-click or F2 keeps it; Enter, Tab (or leaving the cell) store
// the text at once and move on, Esc cancels. A name is checked
// by the one rule for names: an empty one, or one another supplier has (letter case aside), is
// refused with its message and the stored one stays. "&Добавить" opens a row for the name of a
// new supplier, stored only once a name is given; a row left without one goes. Column positions
// and widths come from the settings (section "Поставщики"); the window stores no geometry and
// no column layout. Every stored change is told to the open windows
// (clsList_Changes::Suppliers_Changed).
class frmPostavshiki : public clsChild_Window
{
    Q_OBJECT
public:
    explicit frmPostavshiki(QWidget* parent = nullptr);
    ~frmPostavshiki() override;

    static const QString Caption;

    // Positions of the pop-up menu's items.
    enum Popup_Item { Item_Add = 1, Item_Delete = 2 };
    // Grid columns.
    enum Column { Col_Name = 1, Col_Comment = 2, Col_ID = 3 };

    QTableWidget* sgrPostav() const { return m_sgrPostav; }
    clsGrid_Adapter* Grid() const { return m_Grid; }
    clsPopup_Menu* cPPostav() const { return m_cPPostav; }
    QLineEdit* txtEdit() const { return m_txtEdit; }
    // The stored sort column of the grid ("sgrSortCol"), kept with it.
    int Sort_Col() const { return m_Sort_Col; }

    // The grid's columns with their stored widths and positions.
    void Form_SGR_Postav();
    // The pop-up menu's two items with their look.
    void Load_Menu_Poastav();
    // Fills the grid from the table; an empty table leaves it as it is.
    void Load_Data();
    // Runs the command of the pop-up item at that position.
    void cPPostav_Click(int position);
    // Opens the pop-up menu at a point of the grid, "&Удалить" enabled only with a row selected.
    void Show_Popup(const QPoint& grid_point);

protected:
    // The grid at (100, 100) twips, as high as the window less 600 twips and as wide as the
    // window less 300 twips.
    void Form_Resize() override;

private:
    void Fit_Unstored_Widths();
    void Add_Supplier_Row();
    void Delete_Supplier_Row();
    void Start_Edit(int row, int column, int key, bool& cancel);
    void Commit_Edit(int row, int column);
    qlonglong Row_ID(int row) const;

    QTableWidget* m_sgrPostav = nullptr;
    clsGrid_Adapter* m_Grid = nullptr;
    clsPopup_Menu* m_cPPostav = nullptr;
    QLineEdit* m_txtEdit = nullptr;
    int m_Sort_Col = 1;
    clsCell_Editor* m_Cells = nullptr;
    // The row of a new supplier while its name is typed; 0 for none.
    int m_New_Row = 0;
};
