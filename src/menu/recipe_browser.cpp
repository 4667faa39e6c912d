/*
 * Shows the recipe bases as a tree of root, bases, dishes and products, and searches it as the
 * user types. At first only the root and the bases are filled in; the dishes of a base and the
 * products of a dish are read when their node is selected, and a mark on the node prevents a
 * second read. The event filter sees key presses before the tree does and collects the search
 * text; navigation keys pass on to On_Key_Down. Enter leads to the output box, and Enter there
 * requests the dish and returns the focus to the tree.
 */
#include "menu/recipe_browser.h"

#include "controls/guard.h"
#include "controls/image_lists.h"
#include "menu/menu_keys.h"
#include "model/list_changes.h"
#include "model/messages.h"
#include "model/value_reader.h"
#include "settings/helpers.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTreeWidget>

namespace {

const char* const Module = "frmMenu";
const QString Root_Text = QStringLiteral("Основная база Колмирт");
constexpr int Max_Key_Number = 9999;

// Whether the node's children have been read (they stay until the window closes).
constexpr int Loaded_Role = Qt::UserRole + 10;

bool Is_Loaded(const QTreeWidgetItem* node) { return node->data(0, Loaded_Role).toBool(); }
void Mark_Loaded(QTreeWidgetItem* node) { node->setData(0, Loaded_Role, true); }

// A mass text of a recipe: "." or "," as the decimal separator.
std::optional<double> Mass_Of(const QString& text) { return Text_To_Number(text); }

// The caller passes the text already in lower case. An empty text is contained in every node,
// which Escape and Backspace run into.
bool Contains(const QTreeWidgetItem* node, const QString& lower_text)
{
    return clsTree_Adapter::Node_Text(node).toLower().contains(lower_text);
}

}

clsRecipe_Browser::clsRecipe_Browser(QTreeWidget* trvBl, QLabel* LblBuff)
    : QObject(trvBl), m_Tree(new clsTree_Adapter(trvBl)), m_LblBuff(LblBuff)
{
    // Installed after the adapter's filter, so typed characters reach this one first and never
    // start the tree's own keyboard search.
    trvBl->installEventFilter(this);
    // A click moves the selection away from what was searched.
    trvBl->viewport()->installEventFilter(this);
    m_Viewport = trvBl->viewport();
    connect(m_Tree, &clsTree_Adapter::Selection_Changed, this, &clsRecipe_Browser::On_Selection_Changed);
    connect(m_Tree, &clsTree_Adapter::Key_Down, this, &clsRecipe_Browser::On_Key_Down);
    // A change of the recipes only marks the tree as stale; the reading waits until the tree next
    // receives the focus.
    connect(&clsList_Changes::Instance(), &clsList_Changes::Recipes_Changed, this, [this] { m_Stale = true; });
    connect(m_Tree, &clsTree_Adapter::Focus_Received, this, [this] {
        Guarded(Module, "trvBl_GotFocus", [this] {
            if (m_Stale)
                Refresh();
        });
        // Outside the guarded call, so the search text goes whether or not a refresh was due.
        Clear_Search_Text();
    });
}

// Rebuilds the tree from the recipe bases and finds the former selection and expanded bases again
// by their names. Keys would not do, because they hold positions, which shift when a base or dish
// is added or removed.
void clsRecipe_Browser::Refresh()
{
    QTreeWidgetItem* selected = m_Tree->Selected_Node();
    QStringList path;  // base name, then dish name
    // The walk stops below the root, so a selected root gives an empty path. A selected product
    // adds a third entry that is not used later, and the selection then returns to its dish.
    for (QTreeWidgetItem* node = selected; node && clsTree_Adapter::Node_Parent(node); node = clsTree_Adapter::Node_Parent(node))
        path.prepend(isBl(clsTree_Adapter::Node_Key(node)) ? Dish_Name_Of_Node(clsTree_Adapter::Node_Text(node))
                                                            : clsTree_Adapter::Node_Text(node));
    QStringList expanded;
    if (QTreeWidgetItem* root = m_Tree->Child(nullptr, 1))
        for (int i = 1; i <= m_Tree->Child_Count(root); ++i)
            if (clsTree_Adapter::Expanded(m_Tree->Child(root, i)))
                expanded << clsTree_Adapter::Node_Text(m_Tree->Child(root, i));

    // The items collected from above are gone after this call; only the texts in path and expanded
    // remain usable.
    Prepare_Tree_Bl();
    QTreeWidgetItem* root = m_Tree->Child(nullptr, 1);
    QTreeWidgetItem* reselect = root;
    for (int i = 1; root && i <= m_Tree->Child_Count(root); ++i) {
        QTreeWidgetItem* base = m_Tree->Child(root, i);
        const QString name = clsTree_Adapter::Node_Text(base);
        // The test against root lets only the first base of that name be chosen when several share
        // it.
        const bool chosen = !path.isEmpty() && name == path[0] && reselect == root;
        if (!chosen && !expanded.contains(name))
            continue;
        // Selecting the base is what reads its dishes, through On_Selection_Changed. It must come
        // before the expansion and before the search among its children, which would find none.
        m_Tree->Select_Node(base);
        clsTree_Adapter::Set_Expanded(base, expanded.contains(name));
        if (!chosen)
            continue;
        reselect = base;
        for (int k = 1; path.size() > 1 && k <= m_Tree->Child_Count(base); ++k) {
            QTreeWidgetItem* dish = m_Tree->Child(base, k);
            if (Dish_Name_Of_Node(clsTree_Adapter::Node_Text(dish)) == path[1]) {
                reselect = dish;
                break;
            }
        }
    }
    // Done last, because the loop moves the selection through each base it has to load.
    if (reselect)
        m_Tree->Select_Node(reselect);
}

QTreeWidget* clsRecipe_Browser::trvBl() const { return m_Tree->Tree(); }

void clsRecipe_Browser::Set_Output_Box(QLineEdit* txtOut)
{
    // The former box is released first, so it no longer triggers Add_Requested, and setting the
    // same box again does not leave two filters on it.
    if (m_txtOut)
        m_txtOut->removeEventFilter(this);
    m_txtOut = txtOut;
    if (m_txtOut)
        m_txtOut->installEventFilter(this);
}

QString clsRecipe_Browser::Dish_Text(const QString& l1, const QString& l2) { return l1 + Node_Text_Separator + l2 + u']'; }

QString clsRecipe_Browser::Product_Text(const QString& l21, const QString& l18)
{
    const std::optional<double> mass = Mass_Of(l18);
    // A mass that reads as a number is shown with three decimals in the default locale, so "0.15"
    // becomes 0.150 or 0,150; other text is shown as it stands.
    return l21 + Node_Text_Separator + (mass ? QLocale().toString(*mass, 'f', 3) : l18) + u']';
}

void clsRecipe_Browser::Prepare_Tree_Bl()
{
    // Cleared before the read, so a read that fails is not repeated at every focus, only after the
    // next change. The bases are also read before the tree is cleared, so such a failure leaves
    // the old nodes in place.
    m_Stale = false;
    m_Bases = Load_Recipe_Bases();
    m_Tree->Set_Image_List(&imlMainV());
    m_Tree->Clear();
    Clear_Search_Text();
    QTreeWidgetItem* root = m_Tree->Add_Node(nullptr, QStringLiteral("mbl") + Code4(1), Root_Text, Tree_Image::Recipe_Root);
    // The root's children are added right here, so selecting it must not start a read.
    Mark_Loaded(root);
    const QString root_code = Code4(1);
    for (int i = 1; i <= m_Bases.size(); ++i) {
        if (i > Max_Key_Number) {
            // Called only for the message it gives about a number too large for a key; the result
            // is not used.
            Code4(i);
            break;
        }
        m_Tree->Add_Node(root, QStringLiteral("bbl") + root_code + Code4(i), m_Bases[i - 1].BD_Name, Tree_Image::Recipe_Base);
    }
    if (root->childCount() > 0) {
        m_Tree->Select_Node(root);
        clsTree_Adapter::Set_Expanded(root, true);
    }
}

QString clsRecipe_Browser::Recipe_Table_Of_Base(int i) const
{
    // Positions count from 1, as in the keys. One outside the list gives an empty table name
    // instead of reading past the end.
    return i >= 1 && i <= m_Bases.size() ? m_Bases[i - 1].BD_Table : QString();
}

void clsRecipe_Browser::On_Selection_Changed(QTreeWidgetItem* node)
{
    Guarded(Module, "trvBl_SelectedNodeChanged", [&] {
        // The mark is needed besides the child count: a base or dish that turned out to be empty
        // has no children and would be read again at each selection.
        if (!node || Is_Loaded(node) || node->childCount() > 0)
            return;
        const QString key = clsTree_Adapter::Node_Key(node);
        if (isBB(key))
            Load_Dishes(node);
        else
            Show_Spis_Prod(node);
    });
}

void clsRecipe_Browser::Load_Dishes(QTreeWidgetItem* base_node)
{
    // Marked before the read, so the message about a missing table appears once for this node and
    // not at each selection. Prepare_Tree_Bl creates new nodes, which may be read again.
    Mark_Loaded(base_node);
    const int i = Key_Last_Num(clsTree_Adapter::Node_Key(base_node));
    const QString table = Recipe_Table_Of_Base(i);
    const std::optional<QList<Recipe_Dish_Row>> dishes = Load_Base_Dishes(table);
    // No value means the table was not found; an empty list is a table without dishes and passes
    // silently.
    if (!dishes) {
        Msg_Box(QStringLiteral("Таблица рецептур \"%1\" базы \"%2\" не найдена.").arg(table, clsTree_Adapter::Node_Text(base_node)),
                Msg_Buttons::OK, Msg_Icon::Exclamation, App_Title);
        return;
    }
    const QString prefix = QStringLiteral("blu") + Code4(i);
    const QString base_key = clsTree_Adapter::Node_Key(base_node);
    std::vector<clsTree_Adapter::clsNode> nodes;
    nodes.reserve(std::size_t(std::min<qsizetype>(dishes->size(), Max_Key_Number)));
    for (int k = 1; k <= dishes->size() && k <= Max_Key_Number; ++k) {
        const Recipe_Dish_Row& row = (*dishes)[k - 1];
        nodes.push_back({prefix + Code4(k), base_key, Dish_Text(row.l1, row.l2), Tree_Image::Dish});
    }
    trvBl()->setUpdatesEnabled(false);
    m_Tree->Add_Nodes(nodes);
    trvBl()->setUpdatesEnabled(true);
    // Dishes past the last number a key can hold are not listed; Code4 tells the user so.
    if (dishes->size() > Max_Key_Number)
        Code4(Max_Key_Number + 1);
}

void clsRecipe_Browser::Show_Spis_Prod(QTreeWidgetItem* dish_node)
{
    const QString key = clsTree_Adapter::Node_Key(dish_node);
    // Everything that is not a base arrives here, product nodes included, and those have nothing
    // to load.
    if (!isBl(key))
        return;
    Mark_Loaded(dish_node);
    // The dish's base by its position in the key: the base node shows that row of the table of
    // bases, even where two bases share a display name.
    const int i = Key_First_Num(key);
    const std::optional<QList<Recipe_Product_Row>> products =
        Load_Dish_Products(Recipe_Table_Of_Base(i), Dish_Name_Of_Node(clsTree_Adapter::Node_Text(dish_node)));
    // Unlike a missing table of dishes this gives no message; the dish just stays without
    // children.
    if (!products)
        return;
    // A product's key carries the base's number, the dish's number within the base, and then its
    // own.
    const QString prefix = QStringLiteral("pro") + Code4(i) + Code4(Key_Last_Num(key));
    for (int n = 1; n <= products->size(); ++n) {
        if (n > Max_Key_Number) {
            Code4(n);
            break;
        }
        const Recipe_Product_Row& row = (*products)[n - 1];
        m_Tree->Add_Node(dish_node, prefix + Code4(n), Product_Text(row.l21, row.l18), Tree_Image::Product);
    }
}

// Describes the dish to be added to the menu. With a product selected it first moves the selection
// up to its dish, so the call can change the tree; on the root or a base it returns nothing.
std::optional<clsRecipe_Browser::Picked_Dish> clsRecipe_Browser::Selected_Dish()
{
    QTreeWidgetItem* node = m_Tree->Selected_Node();
    if (node && isPro(clsTree_Adapter::Node_Key(node))) {
        node = node->parent();
        m_Tree->Select_Node(node);
    }
    if (!node || !isBl(clsTree_Adapter::Node_Key(node)))
        return std::nullopt;
    Picked_Dish dish;
    dish.Node = node;
    dish.Node_Text = clsTree_Adapter::Node_Text(node);
    dish.Dish_Name = Dish_Name_Of_Node(dish.Node_Text);
    dish.Base_Name = clsTree_Adapter::Node_Text(node->parent());
    // Taken by the base's position in the key, not by its name, for the same reason as in
    // Show_Spis_Prod.
    dish.Recipe_Table = Recipe_Table_Of_Base(Key_First_Num(clsTree_Adapter::Node_Key(node)));
    return dish;
}

void clsRecipe_Browser::Show_Search_Text()
{
    if (m_LblBuff)
        m_LblBuff->setText(m_Search_Text);
}

void clsRecipe_Browser::Clear_Search_Text()
{
    m_Search_Text.clear();
    Show_Search_Text();
}

void clsRecipe_Browser::Type_Ahead(const QString& typed)
{
    m_Search_Text += typed;
    Show_Search_Text();
    Search_Level();
}

void clsRecipe_Browser::Backspace()
{
    if (!m_Search_Text.isEmpty())
        m_Search_Text.chop(1);
    Show_Search_Text();
    Search_Level();
}

// The search with an empty text accepts the first candidate. Under the root or an expanded node
// that is the first child; otherwise the selected node itself stays selected and is collapsed.
void clsRecipe_Browser::Escape()
{
    Clear_Search_Text();
    Search_Level();
}

// Selects the first node of one level that contains the search text, upper and lower case being
// equal. The level is the children of the root or of an expanded base or dish, otherwise the
// siblings of the selected node. Without a match the selection stays.
void clsRecipe_Browser::Search_Level()
{
    QTreeWidgetItem* selected = m_Tree->Selected_Node();
    if (!selected)
        return;
    const QString key = clsTree_Adapter::Node_Key(selected);
    QList<QTreeWidgetItem*> candidates;
    int start = 0;
    if (isMBase(key) || ((isBB(key) || isBl(key)) && selected->childCount() > 0 && selected->isExpanded())) {
        for (int n = 0; n < selected->childCount(); ++n)
            candidates.append(selected->child(n));
    } else {
        candidates = m_Tree->Siblings(selected);
        // The search begins at the selected node itself, so a longer text keeps the selection
        // while it still fits. Node_Index counts from 1, the list from 0.
        start = m_Tree->Node_Index(selected) - 1;
    }
    const QString lower = m_Search_Text.toLower();
    // Nothing from the start point on: the search goes on from the top of the level.
    for (int step = 0; step < candidates.size(); ++step) {
        // With 5 candidates and a start of 3 the order is 3, 4, 0, 1, 2. An empty list never gets
        // here, so there is no division by zero.
        const int n = (start + step) % int(candidates.size());
        if (Contains(candidates[n], lower)) {
            m_Tree->Select_Node(candidates[n]);
            // Collapsed so that the next typed character goes on searching this level; an expanded
            // match would send the search down to its children.
            clsTree_Adapter::Set_Expanded(candidates[n], false);
            return;
        }
    }
}

// Moves to the nearest matching sibling in the given direction, which must be 1 or -1. It starts
// beside the selected node and does not wrap around, unlike Search_Level; false tells On_Key_Down
// to leave the key to the tree.
bool clsRecipe_Browser::Step_To_Match(int direction)
{
    QTreeWidgetItem* selected = m_Tree->Selected_Node();
    if (!selected)
        return false;
    const QList<QTreeWidgetItem*> siblings = m_Tree->Siblings(selected);
    const QString lower = m_Search_Text.toLower();
    for (int n = m_Tree->Node_Index(selected) - 1 + direction; n >= 0 && n < siblings.size(); n += direction) {
        if (Contains(siblings[n], lower)) {
            m_Tree->Select_Node(siblings[n]);
            return true;
        }
    }
    return false;
}

void clsRecipe_Browser::On_Key_Down(int key, Qt::KeyboardModifiers, bool& handled)
{
    Guarded(Module, "trvBl_KeyDown", [&] {
        switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Entered by the keyboard, the output of the dish before is selected: typed over, or
            // kept by the next Enter.
            if (m_txtOut)
                m_txtOut->setFocus(Qt::ShortcutFocusReason);
            // Marks the key as used up, while the navigation keys below are left unhandled and
            // still move the selection.
            handled = true;
            break;
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: Clear_Search_Text(); break;
        case Qt::Key_Up:
        case Qt::Key_Down:
            // Up and Down step from match to match; where none is left they move as usual, and
            // the search text, which no longer says where the selection is, goes.
            if (!m_Search_Text.isEmpty())
                handled = Step_To_Match(key == Qt::Key_Up ? -1 : 1);
            if (!handled)
                Clear_Search_Text();
            break;
        default: break;
        }
    });
}

bool clsRecipe_Browser::eventFilter(QObject* watched, QEvent* event)
{
    // Compared by address alone: the viewport's events still come while the tree is destroyed.
    if (watched == m_Viewport) {
        if (event->type() == QEvent::MouseButtonPress && !m_Search_Text.isEmpty())
            Clear_Search_Text();
        // The click itself goes on to the tree, which still has to select the node under it.
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == trvBl()) {
        // Shortcuts are left to others. Shift is not in the list, because capitals and many signs
        // are typed with it.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        // Stays true unless the last branch is reached, so a key whose handling fails does not
        // start the tree's own search either. Arrows and Enter have no printable text and go on to
        // On_Key_Down; a space is printable and joins the search text.
        bool consumed = true;
        Guarded(Module, "Form_KeyPress", [&] {
            if (key->key() == Qt::Key_Backspace)
                Backspace();
            else if (key->key() == Qt::Key_Escape)
                Escape();
            else if (!key->text().isEmpty() && key->text().at(0).isPrint())
                Type_Ahead(key->text());
            else
                consumed = false;
        });
        return consumed;
    }
    if (watched == m_txtOut && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        Guarded(Module, "txtOut_KeyPress", [&] { emit Add_Requested(); });
        // Comes after the guarded call, so the focus returns to the tree even when adding reports
        // an error. Receiving it clears the search text and refreshes a stale tree.
        trvBl()->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}
