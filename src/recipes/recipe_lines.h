#pragma once

#include "products/product_picker.h"
#include "recipes/dish.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;
class clsCell_Editor;
class clsGrid_Adapter;
class clsNumber_Edit;
class clsPopup_Menu;

// The product lines of the dish the recipe editor shows: the grid "sgrLines", its cell editors
// and its commands (the buttons "cmdAddLine", "cmdRemoveLine", "cmdUp", "cmdDown", "cmdNet").
//
// A typed character, F2 or a double click edits a cell (clsCell_Editor: Enter and Tab keep what
// was typed and move on, Esc drops it): the code in a text box over the cell, the masses in a
// number field of kind Mass, the product's names through the product picker. Insert adds a
// line through the picker, Delete removes the selected line, Ctrl+Up and Ctrl+Down move it.
// "Нетто по обработке" (the button, a right click or the menu key) sets the net mass of the
// line from one of the product's processing variants, or from a month's retention of a
// seasonal product. Every refusal has the title "Рецептуры".
class clsRecipe_Lines : public QObject
{
    Q_OBJECT
public:
    // Grid columns.
    enum Column { Col_Code = 1, Col_Full_Name, Col_Short_Name, Col_Gross, Col_Net };

    // How a product is picked for a line: by default the product picker at the screen point.
    using Product_Chooser = std::function<std::optional<clsPicked_Product>(QWidget* parent, const QPoint& screen_point)>;
    static void Set_Product_Chooser(Product_Chooser chooser);

    // Builds the grid and the buttons in panel; caption is the settings section of the
    // grid's column widths, window the parent of the picker.
    clsRecipe_Lines(QWidget* panel, const QString& caption, QWidget* window);

    QTableWidget* Grid_Widget() const { return m_sgrLines; }
    // The line buttons, in the order they are shown.
    QList<QPushButton*> Buttons() const;

    // Shows lines (none selected with select_row 0); active while a dish is shown, its name
    // given by dish_name for the messages.
    void Show(const QList<Dish_Line>& lines, int select_row);
    void Set_Active(bool active, std::function<QString()> dish_name);
    const QList<Dish_Line>& Lines() const { return m_Lines; }

    // Ends a running edit, keeping what was typed (or refusing it with its message).
    void End_Edit();
    // Drops a running edit.
    void Cancel_Edit();
    // Selects a cell of a line and gives the grid the focus.
    void Focus_Cell(int line, Column column);
    void Enable_Commands();

    void Add_Line_Command();
    void Remove_Line_Command();
    void Move_Line_Command(int direction);
    // Fills the net-mass menu "cPNet" for the selected line; false after a message when it
    // cannot.
    bool Prepare_Net_Menu();
    void Net_Command();

signals:
    // A line was added, removed, moved or changed.
    void Changed();
    void Selection_Changed();

protected:
    // The grid's keys while no cell is edited.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build(QWidget* panel, const QString& caption);
    bool Has_Line(int row) const { return m_Active && row >= 1 && row <= m_Lines.size(); }
    void Show_Line(int row);
    std::optional<clsPicked_Product> Pick(int row);
    void Set_Product(int row, const clsPicked_Product& product);
    void On_Edit_Requested(int row, int column, int key, bool& cancel);
    void On_Edit_Committed(int row, int column);
    // The code cell's text as typed: false after the refusal when no product has that code.
    bool Commit_Code(int row, const QString& text);
    void Apply_Retention(int item);

    QWidget* m_Window;
    QTableWidget* m_sgrLines = nullptr;
    QLineEdit* m_txtEdit = nullptr;
    clsNumber_Edit* m_txtMass = nullptr;
    clsGrid_Adapter* m_Grid = nullptr;
    clsCell_Editor* m_Cells = nullptr;
    clsPopup_Menu* m_Net_Menu = nullptr;
    QPushButton* m_cmdAddLine = nullptr;
    QPushButton* m_cmdRemoveLine = nullptr;
    QPushButton* m_cmdUp = nullptr;
    QPushButton* m_cmdDown = nullptr;
    QPushButton* m_cmdNet = nullptr;

    QList<Dish_Line> m_Lines;
    bool m_Active = false;
    std::function<QString()> m_Dish_Name;
    // The retention of each item of the net-mass menu, in percent.
    QHash<int, double> m_Net_Items;
    int m_Net_Row = 0;
};
