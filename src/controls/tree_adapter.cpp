#include "controls/tree_adapter.h"

#include "controls/image_lists.h"
#include "model/error.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTreeWidget>

#include <algorithm>

namespace {
// Qt leaves the roles from UserRole upwards to the application. With the key kept in the item,
// Forget can find the hash entry from the node alone.
constexpr int Key_Role = Qt::UserRole;
constexpr int Image_Role = Qt::UserRole + 1;
}

clsTree_Adapter::clsTree_Adapter(QTreeWidget* tree) : QObject(tree), m_Tree(tree)
{
    m_Tree->setColumnCount(1);
    m_Tree->setHeaderHidden(true);
    m_Tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_Tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Right click and the context-menu key come through Context_Menu_Requested alone.
    m_Tree->setContextMenuPolicy(Qt::PreventContextMenu);
    m_Tree->installEventFilter(this);
    // Kept apart: events still arrive while the view is being destroyed, when it can no
    // longer be asked for its viewport.
    m_Viewport = m_Tree->viewport();
    // Two filters are needed: key and focus events go to the tree itself, mouse events to its
    // viewport.
    m_Viewport->installEventFilter(this);

    connect(m_Tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { emit Selection_Changed(current); });
    connect(m_Tree, &QTreeWidget::itemExpanded, this, &clsTree_Adapter::Node_Expanded);
    connect(m_Tree, &QTreeWidget::itemCollapsed, this, &clsTree_Adapter::Node_Collapsed);
    connect(m_Tree, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* node, int) { emit Double_Click(node); });
}

void clsTree_Adapter::Set_Image_List(const QList<QIcon>* images)
{
    m_Images = images;
    // Nodes already present are redrawn from their stored image numbers, so the list may be set
    // before or after the tree is filled.
    for (QTreeWidgetItem* node : std::as_const(m_Nodes))
        node->setIcon(0, m_Images ? Image_Of(*m_Images, Node_Image(node)) : QIcon());
}

QTreeWidgetItem* clsTree_Adapter::Add_Node(QTreeWidgetItem* parent, const QString& key, const QString& text, int image)
{
    // Checked before the item is created, so a duplicate key leaves neither a stray item nor a
    // changed index.
    if (m_By_Key.contains(key))
        throw clsError(Err::Key_Already_Used, QStringLiteral("Ключ не уникален: ") + key);
    auto* node = new QTreeWidgetItem(QStringList{text});
    node->setData(0, Key_Role, key);
    node->setData(0, Image_Role, image);
    if (m_Images && image > 0)
        node->setIcon(0, Image_Of(*m_Images, image));
    if (parent)
        parent->addChild(node);
    else
        m_Tree->addTopLevelItem(node);
    m_By_Key.insert(key, node);
    m_Nodes.append(node);
    return node;
}

QList<QTreeWidgetItem*> clsTree_Adapter::Add_Nodes(const std::vector<clsNode>& nodes)
{
    // Every key is checked before a node is made; each new key stands for its place in the list.
    QHash<QString, qsizetype> added;
    added.reserve(qsizetype(nodes.size()));
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const clsNode& n = nodes[i];
        if (m_By_Key.contains(n.Key) || added.contains(n.Key))
            throw clsError(Err::Key_Already_Used, QStringLiteral("Ключ не уникален: ") + n.Key);
        if (!n.Parent_Key.isEmpty() && !added.contains(n.Parent_Key) && !m_By_Key.contains(n.Parent_Key))
            throw clsError(Err::Invalid_Argument, QStringLiteral("Нет узла с ключом: ") + n.Parent_Key);
        added.insert(n.Key, qsizetype(i));
    }
    QList<QTreeWidgetItem*> items;
    items.reserve(qsizetype(nodes.size()));
    // Branches are put together outside the tree, where adding a child costs nothing, and go in
    // under the top level or under the nodes already there at the end.
    QList<QTreeWidgetItem*> top_level;
    // The new children of each node already there, in their order, each list put in at once.
    std::vector<std::pair<QTreeWidgetItem*, QList<QTreeWidgetItem*>>> under_old;
    // Nodes one after the other mostly share their parent and their image.
    const QString* last_parent_key = nullptr;
    QList<QTreeWidgetItem*>* last_children = nullptr;
    QTreeWidgetItem* last_parent = nullptr;
    int last_image = 0;
    QIcon icon;
    for (const clsNode& n : nodes) {
        auto* node = new QTreeWidgetItem(QStringList{n.Text});
        node->setData(0, Key_Role, n.Key);
        node->setData(0, Image_Role, n.Image);
        if (m_Images && n.Image > 0) {
            if (n.Image != last_image) {
                icon = Image_Of(*m_Images, n.Image);
                last_image = n.Image;
            }
            node->setIcon(0, icon);
        }
        if (n.Parent_Key.isEmpty()) {
            top_level.append(node);
        } else {
            if (!last_parent_key || *last_parent_key != n.Parent_Key) {
                last_parent_key = &n.Parent_Key;
                last_children = nullptr;
                last_parent = nullptr;
                const qsizetype at = added.value(n.Parent_Key, -1);
                if (at >= 0) {
                    last_parent = items[at];
                } else {
                    QTreeWidgetItem* old = m_By_Key.value(n.Parent_Key);
                    auto list = std::find_if(under_old.begin(), under_old.end(),
                                             [old](const auto& entry) { return entry.first == old; });
                    if (list == under_old.end())
                        list = under_old.insert(under_old.end(), {old, {}});
                    last_children = &list->second;
                }
            }
            if (last_parent)
                last_parent->addChild(node);
            else
                last_children->append(node);
        }
        items.append(node);
    }
    m_Tree->addTopLevelItems(top_level);
    for (const auto& [parent, children] : under_old)
        parent->addChildren(children);
    m_By_Key.reserve(m_By_Key.size() + items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        m_By_Key.insert(nodes[std::size_t(i)].Key, items[i]);
        m_Nodes.append(items[i]);
    }
    return items;
}

void clsTree_Adapter::Clear()
{
    // The indexes are emptied first: the widget can report a selection change while it clears, and
    // a handler that looks up a node then gets null instead of an item about to be deleted.
    m_By_Key.clear();
    m_Nodes.clear();
    m_Tree->clear();
}

// Drops a whole branch from both indexes, children first. It reads the keys and children from the
// items, so it must run before they are deleted. Later numbers move down: without node 2, node 3
// becomes 2.
void clsTree_Adapter::Forget(QTreeWidgetItem* node)
{
    for (int i = 0; i < node->childCount(); ++i)
        Forget(node->child(i));
    m_By_Key.remove(Node_Key(node));
    m_Nodes.removeOne(node);
}

void clsTree_Adapter::Remove_Node(QTreeWidgetItem* node)
{
    if (!node)
        return;
    Forget(node);
    // Deleting the item also takes it out of the tree and deletes its children.
    delete node;
}

QTreeWidgetItem* clsTree_Adapter::Node_By_Number(int number) const
{
    return number >= 1 && number <= m_Nodes.size() ? m_Nodes[number - 1] : nullptr;
}

QTreeWidgetItem* clsTree_Adapter::Node_By_Key(const QString& key) const { return m_By_Key.value(key); }

QTreeWidgetItem* clsTree_Adapter::Selected_Node() const { return m_Tree->currentItem(); }

void clsTree_Adapter::Select_Node(QTreeWidgetItem* node)
{
    m_Tree->setCurrentItem(node);
    // Scrolled into view only when it is shown: the view would otherwise expand its ancestors.
    for (QTreeWidgetItem* parent = node ? node->parent() : nullptr; parent; parent = parent->parent())
        if (!parent->isExpanded())
            return;
    if (node)
        m_Tree->scrollToItem(node);
}

QString clsTree_Adapter::Node_Key(const QTreeWidgetItem* node)
{
    return node ? node->data(0, Key_Role).toString() : QString();
}

QString clsTree_Adapter::Node_Text(const QTreeWidgetItem* node) { return node ? node->text(0) : QString(); }

void clsTree_Adapter::Set_Node_Text(QTreeWidgetItem* node, const QString& text)
{
    if (node)
        node->setText(0, text);
}

int clsTree_Adapter::Node_Image(const QTreeWidgetItem* node) { return node ? node->data(0, Image_Role).toInt() : 0; }

void clsTree_Adapter::Set_Node_Image(QTreeWidgetItem* node, int image)
{
    if (!node)
        return;
    // The number is stored even when there is no image list, so that Set_Image_List can draw it
    // later.
    node->setData(0, Image_Role, image);
    node->setIcon(0, m_Images ? Image_Of(*m_Images, image) : QIcon());
}

int clsTree_Adapter::Node_Index(const QTreeWidgetItem* node) const
{
    if (!node)
        return 0;
    // The casts only satisfy Qt's signatures; the item is not changed. Qt answers -1 for an item
    // it does not find, which becomes 0 here.
    if (QTreeWidgetItem* parent = node->parent())
        return parent->indexOfChild(const_cast<QTreeWidgetItem*>(node)) + 1;
    return m_Tree->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(node)) + 1;
}

QTreeWidgetItem* clsTree_Adapter::Node_Parent(const QTreeWidgetItem* node) { return node ? node->parent() : nullptr; }

int clsTree_Adapter::Child_Count(const QTreeWidgetItem* node) const
{
    return node ? node->childCount() : m_Tree->topLevelItemCount();
}

QTreeWidgetItem* clsTree_Adapter::Child(const QTreeWidgetItem* node, int number) const
{
    // Child_Count treats a null node as the top level, so this one check covers both cases below.
    if (number < 1 || number > Child_Count(node))
        return nullptr;
    return node ? node->child(number - 1) : m_Tree->topLevelItem(number - 1);
}

QList<QTreeWidgetItem*> clsTree_Adapter::Siblings(const QTreeWidgetItem* node) const
{
    QList<QTreeWidgetItem*> siblings;
    if (!node)
        return siblings;
    // A top-level node has a null parent, which Child_Count and Child take as the top level, so
    // the loop needs no special case.
    const QTreeWidgetItem* parent = node->parent();
    const int count = Child_Count(parent);
    siblings.reserve(count);
    for (int i = 1; i <= count; ++i)
        siblings.append(Child(parent, i));
    return siblings;
}

bool clsTree_Adapter::Expanded(const QTreeWidgetItem* node) { return node && node->isExpanded(); }

void clsTree_Adapter::Set_Expanded(QTreeWidgetItem* node, bool expanded)
{
    if (node)
        node->setExpanded(expanded);
}

// Returning true keeps an event from the widget. That happens only for key presses; the other
// events are reported and then handled by the tree as usual.
bool clsTree_Adapter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_Tree) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            bool handled = false;
            // `handled` refers to a local variable, so a handler must run during the emit, through
            // a direct connection, to have a say.
            emit Key_Down(key->key(), key->modifiers(), handled);
            // The menu key opens the context menu only if no Key_Down handler claimed it, and is
            // then kept from the tree.
            if (!handled && key->key() == Qt::Key_Menu) {
                emit Context_Menu_Requested(QPoint(0, 0));
                handled = true;
            }
            return handled;
        }
        case QEvent::KeyRelease: {
            auto* key = static_cast<QKeyEvent*>(event);
            emit Key_Up(key->key(), key->modifiers());
            break;
        }
        case QEvent::FocusIn: emit Focus_Received(); break;
        default: break;
        }
        return false;
    }
    if (watched == m_Viewport) {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // The mouse position is relative to the viewport, which lies inside the tree's frame;
            // with an offset of (1, 1), a click at (10, 20) is reported as (11, 21).
            const QPoint position = m_Viewport->mapTo(m_Tree, mouse->position().toPoint());
            if (event->type() == QEvent::MouseButtonPress) {
                emit Mouse_Down(mouse->button(), mouse->modifiers(), position);
            } else {
                // Mouse_Up goes out first, so its handlers have run by the time a context menu is
                // requested.
                emit Mouse_Up(mouse->button(), mouse->modifiers(), position);
                if (mouse->button() == Qt::RightButton)
                    emit Context_Menu_Requested(position);
            }
        }
    }
    return false;
}
