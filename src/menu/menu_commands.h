#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;
class clsDate_Picker;
class clsMenu_Navigation;
class clsMenu_Tree_View;
class clsPopup_Menu;
class clsRecipe_Browser;

// The commands of the menu window on the menu workspace: ">" and "<" (the buttons "cmdAdd",
// "cmdDel", and Enter in the browser), "Загрузить меню" ("cmdReadMenu"), the price correction
// of a dish (a double click or Enter on it), and the menu tree's pop-up menu "cPMenu": save,
// re-cost at today's prices, export of the menu and of the cards, clearing, and the product
// requirement of the menu as composed (its dishes with portions) for its date and sale point. Each command
// reports its own refusals and errors; the menu tree is rebuilt after every change.
class clsMenu_Commands : public QObject
{
    Q_OBJECT
public:
    // Positions of the pop-up menu's items (separators and sub-items included).
    enum Popup_Item {
        Item_Save = 1,
        Item_Recost = 2,
        Item_Export_Menu = 3,
        Item_Export_Menu_Excel = 4,
        Item_Export_Menu_Word = 5,
        Item_Clear = 6,
        Item_Export_Calc = 8,
        Item_Export_Calc_Excel = 9,
        Item_Export_Calc_Word = 10,
        Item_Export_All_Calc = 11,
        Item_Export_All_Calc_Excel = 12,
        Item_Export_All_Calc_Word = 13,
        Item_CorPrice = 15,
        Item_Requirement = 17,
        Item_Requirement_Products = 18,
        Item_Requirement_Variants = 19,
    };

    // The controls the commands read: the browser with its output box, the date, the menu
    // tree; window is the parent of the progress dialogs.
    struct clsControls
    {
        QWidget* Window = nullptr;
        clsRecipe_Browser* Browser = nullptr;
        QLineEdit* txtOut = nullptr;
        clsDate_Picker* dtpDate = nullptr;
        QComboBox* cboReal = nullptr;
        QPushButton* cmdAdd = nullptr;
        QPushButton* cmdDel = nullptr;
        QPushButton* cmdReadMenu = nullptr;
        QComboBox* cboMenu = nullptr;
    };
    clsMenu_Commands(const clsControls& controls, clsMenu_Navigation* navigation, clsMenu_Tree_View* tree);

    // Dishes were added, removed or repriced since the menu was last saved whole, read or
    // cleared: closing the window asks "Сохранить меню?".
    bool Menu_Changed() const { return m_Menu_Changed; }
    // A change made beside the commands (the portions of a dish).
    void Mark_Changed() { m_Menu_Changed = true; }
    // The variant names of the menu last read; one empty name before any.
    const QStringList& Read_Menu_Names() const { return m_Read_Menu_Names; }

    // The pop-up menu's items with their look.
    void Load_Menu_Menu();
    // Runs the command of the pop-up item at that position.
    void cPMenu_Click(int position);
    // Opens the pop-up menu at a point of the menu tree, with "Корректировка цены" enabled
    // only while a dish is selected.
    void Show_Popup(const QPoint& tree_point);

    // Resets the workspace to the configured variants and one free slot, after the question
    // when `ask` is set.
    void Clear_Menu(bool ask);
    // ">": adds the dish picked in the browser to the variant of the menu tree's selection.
    void cmdAdd_Click();
    // "<": removes the selected dish of the menu tree.
    void cmdDel_Click();
    // "Пересчитать по текущим &ценам": every dish built again from the recipe bases at today's
    // prices for the selected sale point and the month of dtpDate, keeping its output and its
    // markup. The tree shows old and new price of each changed dish until the next save; the
    // status line gives the count and the change of the menu's total; dishes that could not be
    // re-costed, and products without a price, are named in one box (title "Пересчет по
    // текущим ценам").
    void Recost_Command();
    // Reads the menu chosen in cboMenu. A menu of another sale point than the selected one is
    // read into an empty workspace, the sale point switched to it; while the workspace holds
    // dishes a box says why it cannot be (title "Меню"), and nothing is read.
    void cmdReadMenu_Click();
    // The save command; true when the menu as composed is stored whole.
    bool Save_Command();
    // Before the window closes or a stored menu replaces the composed one: asks whether to save
    // the changes not yet saved; false when the window's menu stays (Отмена, or a save that
    // failed or was left undone).
    bool May_Leave_Menu();

private:
    void Connect_Handlers();
    void Price_Correction();
    void Export_All_Calc();
    void Export_Requirement(bool by_variant);
    // "Экспорт меню для сайта": the daily menu file of the menu's date and sale point.
    void Site_Menu_Command();

    clsControls m_Controls;
    clsMenu_Navigation* m_Navigation;
    clsMenu_Tree_View* m_Tree;
    clsPopup_Menu* m_Popup = nullptr;
    QStringList m_Read_Menu_Names{QString()};
    bool m_Menu_Changed = false;
};
