/*
 * Shows the menu workspace in a tree widget and carries the user's view of it across rebuilds. A
 * full rebuild fetches the node list, offers it to the nutrition view if one is set, clears the
 * tree, adds the nodes in one batch, applies the remembered expanded states and emits Rebuilt.
 * Tree items do not outlive a clear, so selection and expansion are carried over by key.
 * Expansions reported while the nodes are being filled in are ignored; later ones are stored,
 * whether they come from the user or from code.
 */
#include "menu/menu_tree_view.h"

#include "controls/guard.h"
#include "controls/image_lists.h"
#include "controls/tree_adapter.h"
#include "widgets/menu_keys.h"
#include "menu/menu_nutrition_view.h"
#include "menu/menu_tree_nodes.h"
#include "model/workspace.h"
#include "settings/helpers.h"

#include <QMouseEvent>
#include <QTreeWidget>

namespace {

constexpr const char* Module = "frmMenu";

}

clsMenu_Tree_View::clsMenu_Tree_View(QTreeWidget* trvMenu)
    : QObject(trvMenu), m_trvMenu(trvMenu), m_Tree(new clsTree_Adapter(trvMenu))
{
    setObjectName(QStringLiteral("Menu_Tree_View"));
    m_Tree->setObjectName(QStringLiteral("trvMenu_Adapter"));
    // Installed after the adapter's, so it sees the mouse first.
    m_Viewport = m_trvMenu->viewport();
    m_Viewport->installEventFilter(this);
    connect(m_Tree, &clsTree_Adapter::Node_Expanded, this, [this](QTreeWidgetItem* node) { Menu_Node_Expanded(node, true); });
    connect(m_Tree, &clsTree_Adapter::Node_Collapsed, this,
            [this](QTreeWidgetItem* node) { Menu_Node_Expanded(node, false); });
}

bool clsMenu_Tree_View::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true keeps the right button's press and double click from the tree, so the
    // selection stays; other events pass. The type is tested before the cast, which is valid only
    // for mouse events.
    return watched == m_Viewport
           && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
           && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton;
}

void clsMenu_Tree_View::Prepare_Tree_Menu()
{
    m_Tree->Clear();
    m_Last_Added_Node = nullptr;
    for (const clsMenu_Tree_Node& node : Menu_Tree_First_Nodes().Nodes)
        m_Tree->Add_Node(m_Tree->Node_By_Key(node.Parent_Key), node.Key, node.Text, node.Image);
    Select_First();
    m_Tree->Set_Image_List(&imlMainV());
}

void clsMenu_Tree_View::Generate_Tree_Menu()
{
    // Built before the old tree is touched: if reading the workspace throws, the tree on screen
    // stays as it was.
    const clsMenu_Tree tree = Menu_Tree_Nodes();
    // A failed read of the nutrition costs its message; the tree is still rebuilt.
    if (m_Nutrition)
        Guarded(Module, "Menu_Nutrition", [&] { m_Nutrition->Decorate(tree); });

    // Drawn once, with every node in place, even when the rebuild fails half-way.
    struct clsDrawn_Once
    {
        QWidget* Tree;
        ~clsDrawn_Once() { Tree->setUpdatesEnabled(true); }
    } drawn{m_Tree->Tree()};
    drawn.Tree->setUpdatesEnabled(false);
    m_Tree_Building = true;
    m_Tree->Clear();
    // The old node went with the old tree; without a dish in the last slot there is none.
    m_Last_Added_Node = nullptr;
    m_Tree->Set_Image_List(&imlMainV());
    std::vector<clsTree_Adapter::clsNode> nodes;
    nodes.reserve(tree.Nodes.size());
    for (const clsMenu_Tree_Node& node : tree.Nodes)
        nodes.push_back({node.Key, node.Parent_Key, node.Text, node.Image});
    const QList<QTreeWidgetItem*> items = m_Tree->Add_Nodes(nodes);
    // Item i is paired with node i, which relies on Add_Nodes returning the items in the order of
    // the nodes given to it.
    for (qsizetype i = 0; i < items.size(); ++i)
        if (!tree.Nodes[std::size_t(i)].Tip.isEmpty())
            items[i]->setToolTip(0, tree.Nodes[std::size_t(i)].Tip);
    if (!tree.Last_Added_Key.isEmpty())
        m_Last_Added_Node = m_Tree->Node_By_Key(tree.Last_Added_Key);
    m_Tree_Building = false;

    // The building flag is already off, so an expansion reported from here reaches
    // Menu_Node_Expanded, which finds the key and writes the same flag again. Nodes without
    // children have no state to restore.
    for (QTreeWidgetItem* item : items) {
        if (item->childCount() > 0)
            clsTree_Adapter::Set_Expanded(item, ShowExpandByKey(clsTree_Adapter::Node_Key(item)));
    }
    emit Rebuilt();
}

void clsMenu_Tree_View::Generate_Keeping_Selection()
{
    // The key is copied first, because the selected item itself is gone after the rebuild.
    const QString selected = Selected_Key();
    Generate_Tree_Menu();
    if (QTreeWidgetItem* node = m_Tree->Node_By_Key(selected))
        m_Tree->Select_Node(node);
    else
        Select_First();
}

int clsMenu_Tree_View::GetIndexByKey(const QString& key, const clsTree_Adapter& tree)
{
    const int count = tree.Node_Count();
    for (int n = 1; n <= count; ++n)
        if (clsTree_Adapter::Node_Key(tree.Node_By_Number(n)) == key)
            return n;
    return -1;
}

bool clsMenu_Tree_View::ShowExpandByKey(const QString& key) const
{
    // The first entry of a key decides; Menu_Node_Expanded overwrites entries in place, so it adds
    // no second one for the same key. Only the exact text "True" counts as expanded.
    for (const auto& [state_key, flag] : m_Expand_States)
        if (state_key == key)
            return flag == QLatin1String("True");
    return false;
}

// Leaves one pair of empty strings, not an empty list, so Expand_States() still has one entry
// afterwards. A lookup of a real key passes over it and answers false.
void clsMenu_Tree_View::Forget_Expand_States() { m_Expand_States = {{QString(), QString()}}; }

void clsMenu_Tree_View::Menu_Node_Expanded(QTreeWidgetItem* node, bool expanded)
{
    if (m_Tree_Building)
        return;
    Guarded(Module, expanded ? "trvMenu_Expand" : "trvMenu_Collapse", [&] {
        const QString key = clsTree_Adapter::Node_Key(node);
        const QString flag = expanded ? QStringLiteral("True") : QStringLiteral("False");
        for (auto& [state_key, state] : m_Expand_States) {
            if (state_key == key) {
                state = flag;
                // Leaves only the lambda; without it the key would be appended a second time
                // below.
                return;
            }
        }
        m_Expand_States.append({key, flag});
    });
}

void clsMenu_Tree_View::Show_Menu_Node(QTreeWidgetItem* node)
{
    if (!node)
        return;
    // The walk starts at the parent, so the node's own expanded state is left alone.
    for (QTreeWidgetItem* up = clsTree_Adapter::Node_Parent(node); up; up = clsTree_Adapter::Node_Parent(up))
        clsTree_Adapter::Set_Expanded(up, true);
    m_Tree->Select_Node(node);
    m_trvMenu->scrollToItem(node);
}

void clsMenu_Tree_View::Select_First()
{
    if (m_Tree->Node_Count() > 0)
        m_Tree->Select_Node(m_Tree->Node_By_Number(1));
}

QString clsMenu_Tree_View::Selected_Key() const { return clsTree_Adapter::Node_Key(m_Tree->Selected_Node()); }

bool clsMenu_Tree_View::Any_Dish_Node() const
{
    // One child under a variant is enough: Menu_Tree_Nodes creates a group only together with its
    // first dish. The bare nodes of the first filling have no children.
    for (int j = 1, count = m_Tree->Child_Count(nullptr); j <= count; ++j)
        if (m_Tree->Child_Count(m_Tree->Child(nullptr, j)) > 0)
            return true;
    return false;
}

std::shared_ptr<clsProds> clsMenu_Tree_View::Next_Dish_Header(QTreeWidgetItem* dish_node) const
{
    const QString key = clsTree_Adapter::Node_Key(dish_node);
    if (!isBl(key))
        return nullptr;
    QTreeWidgetItem* group = clsTree_Adapter::Node_Parent(dish_node);
    QTreeWidgetItem* variant = clsTree_Adapter::Node_Parent(group);
    // The dish nodes of the variant in the tree's order, groups one after the other.
    QString next_key;
    // Set once the given dish has been passed, and kept when the inner loop ends, so the first
    // dish of the next group follows the last dish of this one. With slots 3 and 5 in one group
    // and 2 in the next, the dish after 5 is 2.
    bool after = false;
    for (int g = 1; g <= m_Tree->Child_Count(variant) && next_key.isEmpty(); ++g) {
        QTreeWidgetItem* group_node = m_Tree->Child(variant, g);
        for (int d = 1; d <= m_Tree->Child_Count(group_node); ++d) {
            const QString dish_key = clsTree_Adapter::Node_Key(m_Tree->Child(group_node, d));
            if (after) {
                next_key = dish_key;
                break;
            }
            after = dish_key == key;
        }
    }
    if (next_key.isEmpty())
        return nullptr;
    // The tree only gives the order; the header is looked up in the workspace by the variant and
    // slot in the key. If it is no longer there, the result is nullptr.
    const int j = Key_First_Num(next_key);
    if (!Variant_Dishes.Has(j))
        return nullptr;
    for (const auto& entry : *Variant_Dishes(j)->colBludo())
        if (entry->clsProds()->ID.trimmed().toInt() == Key_Last_Num(next_key))
            return entry->clsProds();
    return nullptr;
}
