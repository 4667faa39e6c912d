#pragma once

#include "controls/child_window.h"
#include "products/product_store.h"
#include "recipes/dish.h"
#include "recipes/recipe_edit_store.h"

#include <QHash>
#include <QPoint>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;
class clsCell_Editor;
class clsGrid_Adapter;
class clsNumber_Edit;
class clsPopup_Menu;
class clsRecipe_Browser;

// The recipe editor "Рецептуры": on the left the recipe bases and their dishes in the menu
// window's browser, on the right the dish selected there, with its name, output, code and a
// grid of its product lines. The dish is edited in the window and stored as a whole by
// "Сохранить" (or Ctrl+S), after the checks of First_Refusal and a question for each line
// whose net mass is above its gross; leaving a changed dish asks whether to store it. Bases and
// dishes are added, renamed, copied and deleted from the buttons above the tree, its pop-up
// menu and its keys (Insert: new dish, F2: rename base, Delete: delete). Every text the user
// is shown has the title "Рецептуры".
//
// Grid: a typed character, F2 or a double click edits a cell (clsCell_Editor: Enter and Tab
// keep what was typed and move on, Esc drops it): the code in a text box over the cell, the
// masses in a number field of kind Mass, the product's names through the product picker. Insert adds a line through the picker, Delete removes the selected line,
// Ctrl+Up and Ctrl+Down move it. "Нетто по обработке" sets the net mass of the line from one
// of the product's processing variants, or from a month's retention of a seasonal product.
class frmRecipes : public clsChild_Window
{
    Q_OBJECT
public:
    explicit frmRecipes(QWidget* parent = nullptr);
    ~frmRecipes() override;

    // The window's caption, also the settings section of its geometry and grid.
    static const QString Caption;

    // How a product is picked for a line: by default the product picker at the screen point.
    using Product_Chooser = std::function<std::optional<clsPicked_Product>(QWidget* parent, const QPoint& screen_point)>;
    static void Set_Product_Chooser(Product_Chooser chooser);

    // Grid columns.
    enum Column { Col_Code = 1, Col_Full_Name, Col_Short_Name, Col_Gross, Col_Net };

    QTreeWidget* trvBl() const { return m_trvBl; }
    QLabel* LblBuff() const { return m_LblBuff; }
    clsRecipe_Browser* Browser() const { return m_Browser; }
    QLabel* lblBase() const { return m_lblBase; }
    QLineEdit* txtName() const { return m_txtName; }
    QLineEdit* txtOut() const { return m_txtOut; }
    QLineEdit* txtCode() const { return m_txtCode; }
    QTableWidget* sgrLines() const { return m_sgrLines; }
    clsGrid_Adapter* Lines_Grid() const { return m_Grid; }
    // The editors of the grid's cells: the product code, and the masses (by the number rules).
    QLineEdit* txtEdit() const { return m_txtEdit; }
    clsNumber_Edit* txtMass() const { return m_txtMass; }
    QPushButton* cmdAddBase() const { return m_cmdAddBase; }
    QPushButton* cmdAddDish() const { return m_cmdAddDish; }
    QPushButton* cmdCopy() const { return m_cmdCopy; }
    QPushButton* cmdDelete() const { return m_cmdDelete; }
    QPushButton* cmdImport() const { return m_cmdImport; }
    QPushButton* cmdExport() const { return m_cmdExport; }
    QPushButton* cmdAddLine() const { return m_cmdAddLine; }
    QPushButton* cmdRemoveLine() const { return m_cmdRemoveLine; }
    QPushButton* cmdUp() const { return m_cmdUp; }
    QPushButton* cmdDown() const { return m_cmdDown; }
    QPushButton* cmdNet() const { return m_cmdNet; }
    QPushButton* cmdSave() const { return m_cmdSave; }
    QPushButton* cmdRevert() const { return m_cmdRevert; }
    clsPopup_Menu* Tree_Menu() const { return m_Tree_Menu; }
    clsPopup_Menu* Net_Menu() const { return m_Net_Menu; }

    // The base of the browser's selection (the base itself, or the base of a dish or product).
    std::optional<Recipe_Base> Selected_Base() const;
    // Whether a dish is shown (a stored one, or a new one being written).
    bool Dish_Shown() const { return m_Dish_Shown; }
    // The stored name of the dish shown; empty for a new dish.
    const QString& Original_Name() const { return m_Original_Name; }
    // The dish as the window shows it now.
    Dish Current_Dish() const;
    // Whether it differs from what was read or last stored.
    bool Modified() const;

    // Commands; each reports its own refusals and errors.
    void Add_Base_Command();
    void Rename_Base_Command();
    void Delete_Command();
    void New_Dish_Command();
    void Copy_Dish_Command();
    // True when the dish is stored (or nothing needed storing).
    bool Save_Command();
    void Revert_Command();
    void Add_Line_Command();
    void Remove_Line_Command();
    void Move_Line_Command(int direction);
    // Fills the net-mass menu for the selected line; false after a message when it cannot.
    bool Prepare_Net_Menu();
    void Net_Command();
    void Import_Command();
    void Export_Command();

    // Reads the bases again and selects the dish (or, with an empty name, the base) of the base
    // with that row.
    void Refresh_Browser(qint64 base_row, const QString& dish_name = {});

protected:
    // Asks about a changed dish; the main window closes its child windows through here, so
    // closing the program asks once.
    void closeEvent(QCloseEvent* event) override;
    // Ctrl+S, the grid's keys and its editor's; the rest goes to the window helper.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build_Controls();
    void Connect_Handlers();
    void Form_Load();
    void On_Selection_Changed(QTreeWidgetItem* node);
    // Refresh_Browser once the event in hand is over.
    void Refresh_Later(qint64 base_row, const QString& dish_name);
    // Asks whether to store a changed dish; false when the user stays with it.
    bool Leave_Dish();
    void Show_Dish(const std::optional<Recipe_Base>& base, const Dish& dish, const QString& original, bool shown);
    void Clear_Dish();
    void Show_Lines(int select_row = 0);
    void Show_Line(int row);
    void Enable_Commands();
    void Mark_Changed();
    // Points the user at the part of the dish a refusal names.
    void Focus_Field(int field, int line);
    std::optional<clsPicked_Product> Pick(int row);
    void Set_Product(int row, const clsPicked_Product& product);
    void On_Edit_Requested(int row, int column, int key, bool& cancel);
    void On_Edit_Committed(int row, int column);
    void On_Tree_Key(int key, Qt::KeyboardModifiers shift, bool& handled);
    void Show_Tree_Menu(const QPoint& position);
    void Apply_Retention(int item);

    QSplitter* m_Splitter = nullptr;
    QTreeWidget* m_trvBl = nullptr;
    QLabel* m_lblBl = nullptr;
    QLabel* m_LblBuff = nullptr;
    QLabel* m_lblBase = nullptr;
    QLabel* m_lblName = nullptr;
    QLineEdit* m_txtName = nullptr;
    QLabel* m_lblOut = nullptr;
    QLineEdit* m_txtOut = nullptr;
    QLabel* m_lblCode = nullptr;
    QLineEdit* m_txtCode = nullptr;
    QLabel* m_lblLines = nullptr;
    QTableWidget* m_sgrLines = nullptr;
    QLineEdit* m_txtEdit = nullptr;
    clsNumber_Edit* m_txtMass = nullptr;
    clsCell_Editor* m_Cells = nullptr;
    QPushButton* m_cmdAddBase = nullptr;
    QPushButton* m_cmdAddDish = nullptr;
    QPushButton* m_cmdCopy = nullptr;
    QPushButton* m_cmdDelete = nullptr;
    QPushButton* m_cmdImport = nullptr;
    QPushButton* m_cmdExport = nullptr;
    QPushButton* m_cmdAddLine = nullptr;
    QPushButton* m_cmdRemoveLine = nullptr;
    QPushButton* m_cmdUp = nullptr;
    QPushButton* m_cmdDown = nullptr;
    QPushButton* m_cmdNet = nullptr;
    QPushButton* m_cmdSave = nullptr;
    QPushButton* m_cmdRevert = nullptr;
    QWidget* m_Dish_Panel = nullptr;

    clsRecipe_Browser* m_Browser = nullptr;
    clsGrid_Adapter* m_Grid = nullptr;
    clsPopup_Menu* m_Tree_Menu = nullptr;
    clsPopup_Menu* m_Net_Menu = nullptr;

    QList<Recipe_Base> m_Bases;
    // The dish shown: its base, its lines (the name, output and code are in the text boxes),
    // what it was when read or last stored, and its stored name.
    std::optional<Recipe_Base> m_Dish_Base;
    Dish m_Dish;
    Dish m_Loaded;
    QString m_Original_Name;
    bool m_Dish_Shown = false;
    // The browser's node before the selection moved, to go back to when the user stays.
    QString m_Shown_Key;
    bool m_Reselecting = false;
    // The dish was stored because the user left it; the browser must be read again.
    bool m_Stored_On_Leave = false;
    // The retention of each item of the net-mass menu, in percent.
    QHash<int, double> m_Net_Items;
    int m_Net_Row = 0;
};
