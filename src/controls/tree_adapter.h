#pragma once

#include <QHash>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QVector>

#include <vector>

class QTreeWidget;
class QWidget;
class QTreeWidgetItem;

// The tree of the windows over a QTreeWidget (one column, no header, single selection):
// nodes carry a text key, unique within the tree, and an image number of the tree's image
// list. Nodes are added and removed only through the adapter (never with the widget's own
// clear() or item deletion), which keeps the lookup by key and by number.
//
// Notifications: selection changed, node expanded and collapsed, double-click, key down and
// up, mouse button pressed and released, focus received, and the context-menu request (right
// mouse button released over the tree, at the mouse position; or the context-menu key, at the
// tree's top-left corner), all in the tree's own coordinates. A key-down handler may set
// `handled` to keep the key from the tree's own handling (its arrow-key step, expanding,
// collapsing); otherwise the tree handles it as usual after the notification.
class clsTree_Adapter : public QObject
{
    Q_OBJECT
public:
    // The adapter is a child of the tree and lives as long as it.
    explicit clsTree_Adapter(QTreeWidget* tree);

    QTreeWidget* Tree() const { return m_Tree; }

    // Node images by 1-based number; nullptr shows none. The list must outlive the tree.
    void Set_Image_List(const QList<QIcon>* images);

    // Adds a node as the last child of `parent` (nullptr: top level). A key already used in the
    // tree throws clsError Err::Key_Already_Used and adds nothing. Image 0 shows no image.
    QTreeWidgetItem* Add_Node(QTreeWidgetItem* parent, const QString& key, const QString& text, int image = 0);

    // A node to add with Add_Nodes: under the node with Parent_Key (empty: top level), which is
    // in the tree already or comes earlier in the same call.
    struct clsNode
    {
        QString Key;
        QString Parent_Key;
        QString Text;
        int Image = 0;
    };
    // Adds the nodes in their order, as Add_Node one by one would, but puts each new branch into
    // the tree whole, so that a tree of thousands of nodes is filled at once. Returns the new
    // nodes in that order. A key already used, or given twice, or a parent key that names no
    // node, throws clsError and adds nothing.
    QList<QTreeWidgetItem*> Add_Nodes(const std::vector<clsNode>& nodes);
    // Removes every node.
    void Clear();
    // Removes a node with its children.
    void Remove_Node(QTreeWidgetItem* node);

    // Nodes numbered 1.. in the order they were added (removed nodes leave no gap).
    int Node_Count() const { return int(m_Nodes.size()); }
    QTreeWidgetItem* Node_By_Number(int number) const;  // nullptr outside 1..Node_Count
    QTreeWidgetItem* Node_By_Key(const QString& key) const;  // nullptr when no node has it

    // The selected (current) node; nullptr when nothing is selected.
    QTreeWidgetItem* Selected_Node() const;
    // Makes the node the selected one (nullptr: none is) and scrolls it into view when its
    // ancestors are expanded; collapsed ancestors stay collapsed.
    void Select_Node(QTreeWidgetItem* node);

    // Node properties; a null node gives an empty key and text, position 0, no parent.
    static QString Node_Key(const QTreeWidgetItem* node);
    static QString Node_Text(const QTreeWidgetItem* node);
    static void Set_Node_Text(QTreeWidgetItem* node, const QString& text);
    static int Node_Image(const QTreeWidgetItem* node);
    void Set_Node_Image(QTreeWidgetItem* node, int image);
    // 1-based position among its siblings (top-level nodes are siblings of each other).
    int Node_Index(const QTreeWidgetItem* node) const;
    static QTreeWidgetItem* Node_Parent(const QTreeWidgetItem* node);
    // Children of a node (nullptr: the top-level nodes), by 1-based number.
    int Child_Count(const QTreeWidgetItem* node) const;
    QTreeWidgetItem* Child(const QTreeWidgetItem* node, int number) const;
    // The node's siblings in order, itself included.
    QList<QTreeWidgetItem*> Siblings(const QTreeWidgetItem* node) const;

    static bool Expanded(const QTreeWidgetItem* node);
    // Raises Node_Expanded or Node_Collapsed when the state changes.
    static void Set_Expanded(QTreeWidgetItem* node, bool expanded);

signals:
    void Selection_Changed(QTreeWidgetItem* node);
    void Node_Expanded(QTreeWidgetItem* node);
    void Node_Collapsed(QTreeWidgetItem* node);
    void Double_Click(QTreeWidgetItem* node);
    void Key_Down(int key, Qt::KeyboardModifiers shift, bool& handled);
    void Key_Up(int key, Qt::KeyboardModifiers shift);
    void Mouse_Down(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint position);
    void Mouse_Up(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint position);
    void Focus_Received();
    void Context_Menu_Requested(QPoint position);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Forget(QTreeWidgetItem* node);

    QTreeWidget* m_Tree;
    QWidget* m_Viewport;
    const QList<QIcon>* m_Images = nullptr;
    QHash<QString, QTreeWidgetItem*> m_By_Key;
    QVector<QTreeWidgetItem*> m_Nodes;
};
