#pragma once

#include "controls/child_window.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class clsDate_Picker;
class clsProds;
class clsPopup_Menu;
class clsRecipe_Browser;
class clsTree_Adapter;

// The menu window "Меню": a menu is composed for one date and one sale point from the recipe
// bases (left tree, the browser) into the menu variants (right tree, the menu tree), which
// show the menu workspace. The window is a child window of the main window's area that
// remembers its geometry under its caption (controls/child_window.h).
//
// Controls are placed in twips by the window's layout rules whenever its size changes; the
// menu tree is rebuilt from the workspace after every change of it and never edited node by
// node.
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
    };

    // Controls.
    QLabel* lblDate() const { return m_lblDate; }
    clsDate_Picker* dtpDate() const { return m_dtpDate; }
    QLabel* lblReal() const { return m_lblReal; }
    QComboBox* cboReal() const { return m_cboReal; }
    QPushButton* cmdReadMenu() const { return m_cmdReadMenu; }
    QComboBox* cboMenu() const { return m_cboMenu; }
    QLabel* lblBl() const { return m_lblBl; }
    QTreeWidget* trvBl() const { return m_trvBl; }
    QPushButton* cmdAdd() const { return m_cmdAdd; }
    QPushButton* cmdDel() const { return m_cmdDel; }
    QLabel* lblMenu() const { return m_lblMenu; }
    QTreeWidget* trvMenu() const { return m_trvMenu; }
    QLabel* LblBuff() const { return m_LblBuff; }
    QLabel* lblOut() const { return m_lblOut; }
    QLineEdit* txtOut() const { return m_txtOut; }

    clsRecipe_Browser* Browser() const { return m_Browser; }
    clsTree_Adapter* Menu_Tree() const { return m_Menu_Tree; }
    clsPopup_Menu* Popup() const { return m_Popup; }

    // Window state.
    QTreeWidgetItem* Last_Added_Node() const { return m_Last_Added_Node; }
    const QList<std::pair<QString, QString>>& Expand_States() const { return m_Expand_States; }
    bool Tree_Building() const { return m_Tree_Building; }
    const QStringList& Read_Menu_Names() const { return m_Read_Menu_Names; }
    // Dishes were added, removed or repriced since the menu was last saved whole, read or
    // cleared: closing the window asks "Сохранить меню?".
    bool Menu_Changed() const { return m_Menu_Changed; }


    // The menu tree: first filling with the bare variant nodes, and the full rebuild from the
    // workspace with the remembered expanded states.
    void Prepare_Tree_Menu();
    void Generate_Tree_Menu();
    // 1-based position among all nodes of the tree of the first node with that key; -1 if none.
    static int GetIndexByKey(const QString& key, const clsTree_Adapter& tree);
    // The remembered expanded state of a key; false when it is not remembered.
    bool ShowExpandByKey(const QString& key) const;

    // The pop-up menu's fourteen items with their look.
    void Load_Menu_Menu();
    // Runs the command of the pop-up item at that position.
    void cPMenu_Click(int position);
    // Opens the pop-up menu at a point of the menu tree, with "Корректировка цены" enabled
    // only while a dish is selected.
    void Show_Popup(const QPoint& tree_point);

    // The sale-point list is enabled exactly when no variant holds a dish.
    void Button();
    // Fills the list with the sale points in stored order and selects the first; with none,
    // the error box "Нет точек реализации" and an empty list.
    static void ShowSel(QComboBox* list);
    // The code of the sale point at a 1-based position of the list, or -1 with a message.
    static qlonglong ShowKodReal(int position);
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
    // Reads the menu chosen in cboMenu, whose entries show each stored date with its sale point
    // ("20.01.2027 — Кафе"). A menu of another sale point than the selected one is read into an
    // empty workspace, the sale point switched to it; while the workspace holds dishes a box
    // says why it cannot be (title "Меню"), and nothing is read.
    void cmdReadMenu_Click();

protected:
    // Places the controls by the layout rules. A rule that cannot be applied (a negative size)
    // is skipped on its own.
    void Form_Resize() override;
    // The top row whole, the trees at least Smallest_Tree twips each way beside the buttons.
    QSize Smallest_Size() const override;
    // Keeps a right click on the menu tree from selecting the node under the mouse: the
    // pop-up's commands act on the node selected before.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // With a changed menu that holds dishes: "Сохранить меню?" (Да / Нет / Отмена, title
    // "Меню"); Да saves as the save command does and the window closes unless the save failed,
    // Отмена keeps it open. The main window's closing comes through here as well.
    void closeEvent(QCloseEvent* event) override;

private:
    void Build_Controls();
    void Form_Load();
    void Fill_Menu_Dates();
    void Show_Date_From_Its_Start();
    // Whether the sale point of the date list's entry is the selected one, after switching to
    // it when the workspace is empty; false after the box that says why not.
    bool Menu_Sale_Point_Chosen(int entry);
    void Connect_Handlers();
    void Menu_Node_Expanded(QTreeWidgetItem* node, bool expanded);
    void Price_Correction();
    // The save command; true when the menu as composed is stored whole.
    bool Save_Command();
    // Rebuilds the menu tree and selects the node of the same key again (the first node when it
    // is gone).
    void Generate_Tree_Menu_Keeping_Selection();
    // Before the window closes or a stored menu replaces the composed one: asks whether to save
    // the changes not yet saved; false when the window's menu stays (Отмена, or a save that
    // failed or was left undone).
    bool May_Leave_Menu();
    // The header of the dish that follows a dish node among the dish nodes of its variant in
    // the tree; nothing for the last one.
    std::shared_ptr<clsProds> Next_Dish_Header(QTreeWidgetItem* dish_node) const;
    // Selects a node of the menu tree and expands its ancestors, so that the user sees the dish
    // just added or corrected; the expansions are remembered like the user's.
    void Show_Menu_Node(QTreeWidgetItem* node);
    qlonglong Selected_Sale_Point() const;
    // Fills the sale-point list anew after the sale points changed, the chosen one kept.
    void Refill_Sale_Points();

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
    QLabel* m_lblOut = nullptr;
    QLineEdit* m_txtOut = nullptr;

    clsRecipe_Browser* m_Browser = nullptr;
    clsTree_Adapter* m_Menu_Tree = nullptr;
    clsPopup_Menu* m_Popup = nullptr;

    QTreeWidgetItem* m_Last_Added_Node = nullptr;
    QList<std::pair<QString, QString>> m_Expand_States;
    bool m_Tree_Building = false;
    QStringList m_Read_Menu_Names;
    bool m_Menu_Changed = false;
};
