#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <utility>

class QTreeWidget;
class QWidget;
class QTreeWidgetItem;
class clsProds;
class clsTree_Adapter;
class clsMenu_Nutrition_View;

// The menu tree of the menu window: the variants of the menu workspace, their groups and
// dishes, in the tree "trvMenu" through its adapter "trvMenu_Adapter". The tree is rebuilt
// from the workspace after every change of it and never edited node by node; the expanded
// state of each node the user opened or closed is remembered across the rebuilds. A right
// click does not select the node under the mouse: the pop-up's commands act on the node
// selected before.
class clsMenu_Tree_View : public QObject
{
    Q_OBJECT
public:
    explicit clsMenu_Tree_View(QTreeWidget* trvMenu);

    clsTree_Adapter* Tree() const { return m_Tree; }

    // The first filling with the bare variant nodes, and the full rebuild from the workspace
    // with the remembered expanded states.
    void Prepare_Tree_Menu();
    void Generate_Tree_Menu();
    // Rebuilds the tree and selects the node of the same key again (the first node when it is
    // gone).
    void Generate_Keeping_Selection();
    // 1-based position among all nodes of the tree of the first node with that key; -1 if none.
    static int GetIndexByKey(const QString& key, const clsTree_Adapter& tree);
    // The remembered expanded state of a key; false when it is not remembered.
    bool ShowExpandByKey(const QString& key) const;
    // Forgets every remembered expanded state.
    void Forget_Expand_States();

    // Selects a node and expands its ancestors, so that the user sees the dish just added or
    // corrected; the expansions are remembered like the user's.
    void Show_Menu_Node(QTreeWidgetItem* node);
    // Selects the first node, if there is one.
    void Select_First();
    QString Selected_Key() const;
    // Whether any variant node holds a dish.
    bool Any_Dish_Node() const;
    // The header of the dish that follows a dish node among the dish nodes of its variant in
    // the tree; nothing for the last one.
    std::shared_ptr<clsProds> Next_Dish_Header(QTreeWidgetItem* dish_node) const;

    // The node of the dish in the last slot after the last rebuild; nullptr when there is none.
    QTreeWidgetItem* Last_Added_Node() const { return m_Last_Added_Node; }
    const QList<std::pair<QString, QString>>& Expand_States() const { return m_Expand_States; }
    // The part that adds the nutrition to each rebuilt tree (none: the tree shows none).
    void Set_Nutrition(clsMenu_Nutrition_View* nutrition) { m_Nutrition = nutrition; }
    clsMenu_Nutrition_View* Nutrition() const { return m_Nutrition; }
    // While the tree is filled: its expansions are not the user's.
    bool Tree_Building() const { return m_Tree_Building; }

signals:
    // After each full rebuild from the workspace.
    void Rebuilt();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Menu_Node_Expanded(QTreeWidgetItem* node, bool expanded);

    QTreeWidget* m_trvMenu;
    // Kept apart: the filter still sees events while the tree is being destroyed, when the tree
    // can no longer be asked for its viewport.
    QPointer<QWidget> m_Viewport;
    clsTree_Adapter* m_Tree;
    QTreeWidgetItem* m_Last_Added_Node = nullptr;
    QList<std::pair<QString, QString>> m_Expand_States;
    bool m_Tree_Building = false;
    clsMenu_Nutrition_View* m_Nutrition = nullptr;
};
