#pragma once

#include "controls/child_window.h"

#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class clsDate_Picker;
class clsMenu_Commands;
class clsMenu_Navigation;
class clsMenu_Portions;
class clsNumber_Edit;
class clsMenu_Tree_View;
class clsRecipe_Browser;

// The menu window "Меню": a menu is composed for one date and one sale point from the recipe
// bases (left tree, the browser) into the menu variants (right tree, clsMenu_Tree_View), which
// show the menu workspace. The window places the controls and assembles its parts: the top
// row (clsMenu_Navigation), the menu tree and the commands on the menu (clsMenu_Commands). It
// is a child window of the main window's area that remembers its geometry under its caption
// (controls/child_window.h).
//
// Controls are placed in twips by the window's layout rules whenever its size changes.
class frmMenu : public clsChild_Window
{
    Q_OBJECT
public:
    // Builds the controls with today's date and opens the window: geometry, the pop-up menu,
    // stored dates, sale points, recipe bases and an empty menu of the configured variants.
    explicit frmMenu(QWidget* parent = nullptr);
    ~frmMenu() override;

    // The settings section of the window's geometry and pop-up look: its caption.
    static const QString Caption;

protected:
    // Places the controls by the layout rules. A rule that cannot be applied (a negative size)
    // is skipped on its own.
    void Form_Resize() override;
    // The top row whole, the trees at least Smallest_Tree twips each way beside the buttons.
    QSize Smallest_Size() const override;
    // With a changed menu that holds dishes: "Сохранить меню?" (Да / Нет / Отмена, title
    // "Меню"); Да saves as the save command does and the window closes unless the save failed,
    // Отмена keeps it open. The main window's closing comes through here as well.
    void closeEvent(QCloseEvent* event) override;

private:
    void Build_Controls();
    void Place_Controls();
    void Make_Parts();
    void Form_Load();

    QLabel* m_lblDate = nullptr;
    clsDate_Picker* m_dtpDate = nullptr;
    QLabel* m_lblReal = nullptr;
    QComboBox* m_cboReal = nullptr;
    QPushButton* m_cmdReadMenu = nullptr;
    QComboBox* m_cboMenu = nullptr;
    QLabel* m_lblBl = nullptr;
    QTreeWidget* m_trvBl = nullptr;
    QPushButton* m_cmdAdd = nullptr;
    QPushButton* m_cmdDel = nullptr;
    QLabel* m_lblMenu = nullptr;
    QTreeWidget* m_trvMenu = nullptr;
    QLabel* m_LblBuff = nullptr;
    QLabel* m_lblNutrition = nullptr;
    QLabel* m_lblOut = nullptr;
    QLineEdit* m_txtOut = nullptr;
    QLabel* m_lblPortions = nullptr;
    clsNumber_Edit* m_txtPortions = nullptr;
    class clsElided_Label* m_lblVariantTotals = nullptr;
    class clsElided_Label* m_lblDayTotals = nullptr;

    clsRecipe_Browser* m_Browser = nullptr;
    clsMenu_Tree_View* m_Tree = nullptr;
    clsMenu_Navigation* m_Navigation = nullptr;
    clsMenu_Commands* m_Commands = nullptr;
    clsMenu_Portions* m_Portions = nullptr;
};
