/*
 * Keeps the tree of bases and dishes, the dish panel and the stored recipes in step. A selection
 * goes through On_Selection_Changed, which first lets the user leave the edited dish and then has
 * Show_Node load the new one. A command settles the edited dish where needed, changes the store
 * and ends in Refresh_Browser, which reads everything again and selects by row id and dish name.
 * Three fields carry the state between these steps: m_Reselecting silences selections made by the
 * code, m_Shown_Key is the node last shown, and m_Stored_On_Leave marks a tree that is behind the
 * store.
 */
#include "recipe_editor/recipe_tree.h"

#include "controls/control_makers.h"
#include "nutrition/nutrition_store.h"
#include "controls/guard.h"
#include "controls/popup_menu.h"
#include "controls/tree_adapter.h"
#include "widgets/menu_keys.h"
#include "widgets/recipe_browser.h"
#include "model/list_changes.h"
#include "model/messages.h"
#include "model/name_lists.h"
#include "recipes/dish_check.h"
#include "recipe_editor/dish_panel.h"
#include "recipe_editor/recipe_lines.h"
#include "settings/helpers.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr const char* Module = "frmRecipes";
const QString Title = Recipes_Title;

// The numbers are the places of the items in the menu as Build adds them, counted from 1 with the
// separators, which take 4 and 8. An item put in between shifts all the later numbers.
enum Tree_Item {
    Item_Add_Base = 1,
    Item_Rename_Base = 2,
    Item_Delete_Base = 3,
    Item_Add_Dish = 5,
    Item_Copy_Dish = 6,
    Item_Delete_Dish = 7,
    Item_Import = 9,
    Item_Export = 10,
};

void Refuse(const QString& text) { Msg_Box(text, Msg_Buttons::OK, Msg_Icon::Exclamation, Title); }

bool Is_Dish_Key(const QString& key) { return isBl(key); }
bool Is_Product_Key(const QString& key) { return isPro(key); }
bool Is_Base_Key(const QString& key) { return isBB(key); }

// Keeps the order of `bases`, so an index from Base_Entry on the same list points at the matching
// name.
QStringList Base_Names(const QList<Recipe_Base>& bases)
{
    QStringList names;
    for (const Recipe_Base& base : bases)
        names << base.Name;
    return names;
}

// Looks by row id, not by name. For row ids 4, 9 and 12, asking for 9 gives 1; an unknown id gives
// -1.
int Base_Entry(const QList<Recipe_Base>& bases, qint64 row_id)
{
    for (int i = 0; i < bases.size(); ++i)
        if (bases[i].Row_Id == row_id)
            return i;
    return -1;
}

}

clsRecipe_Tree::clsRecipe_Tree(QWidget* parent, QWidget* button_parent, clsDish_Panel* dish)
    : QObject(parent), m_Dish(dish)
{
    setObjectName(QStringLiteral("Recipe_Tree"));
    Build(parent, button_parent);

    connect(m_cmdAddBase, &QPushButton::clicked, this, [this] { Add_Base_Command(); });
    connect(m_cmdAddDish, &QPushButton::clicked, this, [this] { New_Dish_Command(); });
    connect(m_cmdCopy, &QPushButton::clicked, this, [this] { Copy_Dish_Command(); });
    connect(m_cmdDelete, &QPushButton::clicked, this, [this] { Delete_Command(); });
    // Carries the name under which the dish was stored, so that a renamed dish is found again in
    // the new tree.
    connect(m_Dish, &clsDish_Panel::Stored, this,
            [this](qint64 base_row, const QString& name) { Refresh_Browser(base_row, name); });
    connect(m_Browser->Tree(), &clsTree_Adapter::Selection_Changed, this,
            [this](QTreeWidgetItem* node) { On_Selection_Changed(node); });
    connect(m_Browser->Tree(), &clsTree_Adapter::Key_Down, this,
            [this](int key, Qt::KeyboardModifiers shift, bool& handled) { On_Tree_Key(key, shift, handled); });
    connect(m_Browser->Tree(), &clsTree_Adapter::Context_Menu_Requested, this,
            [this](QPoint position) { Show_Tree_Menu(position); });
    connect(m_Tree_Menu, &clsPopup_Menu::Item_Chosen, this, [this](int number) {
        switch (number) {
        case Item_Add_Base: Add_Base_Command(); break;
        case Item_Rename_Base: Rename_Base_Command(); break;
        // Both delete items share one command, which decides by the panel and the selected node
        // what is deleted.
        case Item_Delete_Base:
        case Item_Delete_Dish: Delete_Command(); break;
        case Item_Add_Dish: New_Dish_Command(); break;
        case Item_Copy_Dish: Copy_Dish_Command(); break;
        // Only passed on: the window owns the dialogs for both.
        case Item_Import: emit Import_Requested(); break;
        case Item_Export: emit Export_Requested(); break;
        default: Msg_Box(QStringLiteral("Для данной функции нет ассоциаций")); break;
        }
    });
}

// The buttons get another parent than the tree because the window lays them out in its own top
// row, while the panel goes into the splitter.
void clsRecipe_Tree::Build(QWidget* parent, QWidget* button_parent)
{
    QWidget* b = button_parent;
    m_cmdAddBase = Make_Button(b, "cmdAddBase", QStringLiteral("Новая б&аза"), QStringLiteral("Добавить базу рецептур"));
    m_cmdAddDish = Make_Button(b, "cmdAddDish", QStringLiteral("&Новое блюдо"),
                               QStringLiteral("Добавить блюдо в выбранную базу (Insert)"));
    m_cmdCopy = Make_Button(b, "cmdCopy", QStringLiteral("&Копировать"),
                            QStringLiteral("Копировать выбранное блюдо под новым наименованием"));
    m_cmdDelete = Make_Button(b, "cmdDelete", QStringLiteral("&Удалить"),
                              QStringLiteral("Удалить выбранное блюдо или базу (Delete)"));

    m_Panel = new QWidget(parent);
    m_trvBl = Make_Tree(m_Panel, "trvBl", QStringLiteral("Базы рецептур и их блюда"));
    QLabel* lblBl = Make_Label(m_Panel, "lblBl", QStringLiteral("&Блюда"), m_trvBl);
    QLabel* LblBuff = Make_Label(m_Panel, "LblBuff", QString());
    LblBuff->setEnabled(false);
    auto* layout = new QVBoxLayout(m_Panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lblBl);
    layout->addWidget(m_trvBl, 1);
    layout->addWidget(LblBuff);

    m_Browser = new clsRecipe_Browser(m_trvBl, LblBuff);
    m_Browser->setObjectName(QStringLiteral("Browser"));
    m_Tree_Menu = new clsPopup_Menu(m_trvBl);
    m_Tree_Menu->setObjectName(QStringLiteral("cPTree"));
    m_Tree_Menu->Add_Item(QStringLiteral("Новая б&аза..."), QStringLiteral("Добавить базу рецептур"));
    m_Tree_Menu->Add_Item(QStringLiteral("&Переименовать базу..."), QStringLiteral("Дать базе новое наименование"));
    m_Tree_Menu->Add_Item(QStringLiteral("Удалить базу"), QStringLiteral("Удалить базу со всеми её блюдами"));
    m_Tree_Menu->Add_Item(QStringLiteral("-"));
    m_Tree_Menu->Add_Item(QStringLiteral("&Новое блюдо"), QStringLiteral("Добавить блюдо в базу"));
    m_Tree_Menu->Add_Item(QStringLiteral("&Копировать блюдо..."), QStringLiteral("Копировать блюдо под новым наименованием"));
    m_Tree_Menu->Add_Item(QStringLiteral("&Удалить блюдо"), QStringLiteral("Удалить блюдо из базы"));
    m_Tree_Menu->Add_Item(QStringLiteral("-"));
    m_Tree_Menu->Add_Item(QStringLiteral("И&мпорт рецептур..."), QStringLiteral("Добавить в базу блюда из таблицы"));
    m_Tree_Menu->Add_Item(QStringLiteral("&Экспорт базы..."), QStringLiteral("Выгрузить базу в таблицу .xlsx"));
}

// The list and the tree are read together, here and in Refresh_Browser: a base node's key holds
// its place in m_Bases, so reading only one of them could make a node point at another base.
void clsRecipe_Tree::Load()
{
    m_Bases = Load_Bases();
    m_Browser->Prepare_Tree_Bl();
    m_Dish->Clear(Selected_Base());
}

// Climbs from a product or a dish to its base node, then takes the last number of the key as a
// place counted from 1: 3 means m_Bases[2]. A number outside the list gives no base, as does an
// empty selection.
std::optional<Recipe_Base> clsRecipe_Tree::Selected_Base() const
{
    QTreeWidgetItem* node = m_Browser->Tree()->Selected_Node();
    while (node && !Is_Base_Key(clsTree_Adapter::Node_Key(node)))
        node = clsTree_Adapter::Node_Parent(node);
    if (!node)
        return std::nullopt;
    const int i = Key_Last_Num(clsTree_Adapter::Node_Key(node));
    if (i < 1 || i > m_Bases.size())
        return std::nullopt;
    return m_Bases[i - 1];
}

// The common start of commands on a base. An empty result means stop: either `refusal` has been
// shown, or the user stayed with the edited dish, and then nothing is said here.
std::optional<Recipe_Base> clsRecipe_Tree::Base_To_Act_On(const QString& refusal)
{
    const std::optional<Recipe_Base> base = Selected_Base();
    if (!base) {
        Refuse(refusal);
        return std::nullopt;
    }
    if (!Leave_Dish())
        return std::nullopt;
    return base;
}

bool clsRecipe_Tree::Leave_Dish()
{
    // Stored on the way: the panel does not ask for the browser to be read again.
    m_Reselecting = true;
    // The flag goes in with its old value and stays set until the tree is read again.
    // New_Dish_Command, for one, carries on without reading it, so a dish stored on the way shows
    // up at the next change of selection.
    bool stored = m_Stored_On_Leave;
    const bool left = m_Dish->Leave(stored);
    m_Reselecting = false;
    m_Stored_On_Leave = stored;
    return left;
}

// Finds the base by row id and the dish by name, since keys are places and shift when a base is
// added or deleted. An empty or unknown dish name leaves the base selected; a row id that no base
// has, such as -1, selects nothing new.
void clsRecipe_Tree::Refresh_Browser(qint64 base_row, const QString& dish_name)
{
    // Every other browser reads the bases again when the user next goes to it; this one now.
    emit clsList_Changes::Instance().Recipes_Changed();
    m_Stored_On_Leave = false;
    // Filling the tree and selecting the base on the way would otherwise run On_Selection_Changed
    // for nodes that are only passed through.
    m_Reselecting = true;
    m_Bases = Load_Bases();
    m_Browser->Prepare_Tree_Bl();
    clsTree_Adapter* tree = m_Browser->Tree();
    QTreeWidgetItem* target = nullptr;
    for (int i = 1; i <= m_Bases.size(); ++i) {
        if (m_Bases[i - 1].Row_Id != base_row)
            continue;
        // Built from the place in the new list: the second base gives "bbl" + Code4(1) + Code4(2).
        QTreeWidgetItem* base = tree->Node_By_Key(QStringLiteral("bbl") + Code4(1) + Code4(i));
        if (!base)
            break;
        tree->Select_Node(base);
        target = base;
        clsTree_Adapter::Set_Expanded(base, true);
        for (int k = 1; k <= tree->Child_Count(base) && !dish_name.isEmpty(); ++k) {
            QTreeWidgetItem* dish = tree->Child(base, k);
            if (Dish_Name_Of_Node(clsTree_Adapter::Node_Text(dish)) == dish_name) {
                target = dish;
                break;
            }
        }
        break;
    }
    m_Reselecting = false;
    if (target) {
        tree->Select_Node(target);
        m_trvBl->scrollToItem(target);
    }
    // After the new reading the same key may stand for something else. Emptied, it cannot match,
    // so On_Selection_Changed goes on and shows the node from the store even when its key is the
    // old one.
    m_Shown_Key.clear();
    On_Selection_Changed(tree->Selected_Node());
}

void clsRecipe_Tree::Refresh_Later(qint64 base_row, const QString& dish_name)
{
    // The tree is not filled anew while it is still telling of its own selection: the node it
    // is selecting would go with the old nodes.
    QTimer::singleShot(0, this, [this, base_row, dish_name] {
        Guarded(Module, "Refresh_Browser", [&] { Refresh_Browser(base_row, dish_name); });
    });
}

// Every real change of node passes Leave_Dish, also one from a dish to its own product, since
// their keys differ. m_Shown_Key moves on only after the user has left, so a refusal can still
// find the way back.
void clsRecipe_Tree::On_Selection_Changed(QTreeWidgetItem* node)
{
    if (m_Reselecting)
        return;
    Guarded(Module, "trvBl_SelectedNodeChanged", [&] {
        const QString key = clsTree_Adapter::Node_Key(node);
        if (key == m_Shown_Key && !key.isEmpty())
            return;
        if (!Leave_Dish()) {
            // Back to the node of the dish the user stays with.
            m_Reselecting = true;
            m_Browser->Tree()->Select_Node(m_Browser->Tree()->Node_By_Key(m_Shown_Key));
            m_Reselecting = false;
            return;
        }
        // A product belongs to the dish above it, so the dish is what gets read again by name.
        QTreeWidgetItem* dish_node = Is_Product_Key(key) ? clsTree_Adapter::Node_Parent(node) : node;
        if (m_Stored_On_Leave) {
            // The tree still shows the dish as it was: read it again and go where the user went.
            m_Stored_On_Leave = false;
            const std::optional<Recipe_Base> base = Selected_Base();
            const QString dish = Is_Dish_Key(clsTree_Adapter::Node_Key(dish_node))
                                     ? Dish_Name_Of_Node(clsTree_Adapter::Node_Text(dish_node))
                                     : QString();
            // Nothing is shown now: Refresh_Browser will select the node by row id and name and
            // show it then. Without a base, -1 matches none.
            Refresh_Later(base ? base->Row_Id : -1, dish);
            return;
        }
        m_Shown_Key = key;
        Show_Node(node, key);
    });
}

// The dish is loaded from the store by name, not taken from the tree, so one deleted elsewhere is
// noticed here. A base node or no node empties the panel but still passes on the selected base.
void clsRecipe_Tree::Show_Node(QTreeWidgetItem* node, const QString& key)
{
    QTreeWidgetItem* dish_node = Is_Product_Key(key) ? clsTree_Adapter::Node_Parent(node) : node;
    if (!Is_Dish_Key(clsTree_Adapter::Node_Key(dish_node))) {
        m_Dish->Clear(Selected_Base());
        return;
    }
    const std::optional<Recipe_Base> base = Selected_Base();
    const QString name = Dish_Name_Of_Node(clsTree_Adapter::Node_Text(dish_node));
    const std::optional<Dish> dish = base ? Load_Dish(base->Table, name) : std::nullopt;
    if (!dish) {
        m_Dish->Clear(Selected_Base());
        Refuse(QStringLiteral("Блюдо «%1» не найдено в базе: возможно, его удалили. Список блюд будет обновлён.").arg(name));
        // Deferred, because this runs inside the tree's own selection signal.
        if (base)
            Refresh_Later(base->Row_Id, QString());
        return;
    }
    m_Dish->Show(base, *dish, dish->Name, true);
    // Relies on the products standing in the tree in the same order as the lines in the panel.
    if (Is_Product_Key(key))
        m_Dish->Lines()->Focus_Cell(m_Browser->Tree()->Node_Index(node), clsRecipe_Lines::Col_Full_Name);
}

// A key with any modifier is left alone. Those below count as handled even when the command
// refuses or there is no dish to go to, so the tree does not act on them as well.
void clsRecipe_Tree::On_Tree_Key(int key, Qt::KeyboardModifiers shift, bool& handled)
{
    if (shift != Qt::NoModifier)
        return;
    Guarded(Module, "trvBl_KeyDown", [&] {
        const QString node_key = clsTree_Adapter::Node_Key(m_Browser->Tree()->Selected_Node());
        switch (key) {
        case Qt::Key_Insert:
            New_Dish_Command();
            handled = true;
            break;
        case Qt::Key_Delete:
            Delete_Command();
            handled = true;
            break;
        case Qt::Key_F2:
            // On a base F2 asks for a new name; on a dish or product it goes to the name field in
            // the panel, and the new name is stored with the dish.
            if (Is_Base_Key(node_key))
                Rename_Base_Command();
            else if (m_Dish->Shown())
                m_Dish->Focus_Name();
            handled = true;
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (m_Dish->Shown())
                m_Dish->Focus_Name();
            handled = true;
            break;
        default: break;
        }
    });
}

// The items are set anew at each opening. Adding a base stays enabled, since it needs no
// selection.
void clsRecipe_Tree::Show_Tree_Menu(const QPoint& position)
{
    Guarded(Module, "trvBl_MouseUp", [&] {
        const QString key = clsTree_Adapter::Node_Key(m_Browser->Tree()->Selected_Node());
        const bool base = Selected_Base().has_value();
        const bool dish = Is_Dish_Key(key) || Is_Product_Key(key);
        m_Tree_Menu->Enable_Item(Item_Rename_Base, base);
        // Stricter than renaming: the base node itself must be selected, so that a base is not
        // deleted from one of its dishes.
        m_Tree_Menu->Enable_Item(Item_Delete_Base, Is_Base_Key(key));
        m_Tree_Menu->Enable_Item(Item_Add_Dish, base);
        m_Tree_Menu->Enable_Item(Item_Copy_Dish, dish);
        m_Tree_Menu->Enable_Item(Item_Delete_Dish, dish);
        m_Tree_Menu->Enable_Item(Item_Import, base);
        m_Tree_Menu->Enable_Item(Item_Export, base);
        m_Tree_Menu->Show_At(position);
    });
}

void clsRecipe_Tree::Enable_Commands()
{
    const bool base = Selected_Base().has_value();
    m_cmdAddDish->setEnabled(base);
    // A dish with no original name has not been stored yet, so there is nothing to copy.
    m_cmdCopy->setEnabled(m_Dish->Shown() && !m_Dish->Original_Name().isEmpty());
    m_cmdDelete->setEnabled(base || m_Dish->Shown());
}

// Commands on bases and dishes.

void clsRecipe_Tree::Add_Base_Command()
{
    Guarded(Module, "cmdAddBase_Click", [this] {
        if (!Leave_Dish())
            return;
        // The names are read afresh for the check, so a base added elsewhere since the last
        // reading counts too.
        const std::optional<QString> name = Prompted_Name(Input_Box(QStringLiteral("Наименование новой базы рецептур:"), Title),
                                                          Base_Name_Rule(), Title, Base_Names(Load_Bases()));
        if (!name)
            return;
        const Recipe_Base base = Add_Base(*name);
        Refresh_Browser(base.Row_Id);
    });
}

void clsRecipe_Tree::Rename_Base_Command()
{
    Guarded(Module, "Rename_Base", [this] {
        const std::optional<Recipe_Base> base = Base_To_Act_On(QStringLiteral("Выберите базу, которую нужно переименовать."));
        if (!base)
            return;
        // Read once for both arguments: the index from Base_Entry tells Prompted_Name which of the
        // names is the base's own, and it fits only the same list.
        const QList<Recipe_Base> bases = Load_Bases();
        const std::optional<QString> name =
            Prompted_Name(Input_Box(QStringLiteral("Новое наименование базы «%1»:").arg(base->Name), Title, base->Name),
                          Base_Name_Rule(), Title, Base_Names(bases), Base_Entry(bases, base->Row_Id));
        if (!name || *name == base->Name)
            return;
        Rename_Base(base->Row_Id, *name);
        // Passing the dish's name brings the user back to the dish that was open.
        Refresh_Browser(base->Row_Id, m_Dish->Original_Name());
    });
}

// The panel comes before the tree. A new dish is shown while its base node may still be selected,
// and Delete must then drop the dish, not the base. The base is reached only when no dish stands
// in the panel.
void clsRecipe_Tree::Delete_Command()
{
    Guarded(Module, "cmdDelete_Click", [this] {
        const QString key = clsTree_Adapter::Node_Key(m_Browser->Tree()->Selected_Node());
        const std::optional<Recipe_Base> base = Selected_Base();
        if (m_Dish->Shown() && m_Dish->Original_Name().isEmpty()) {
            // A new dish not stored yet: there is nothing to delete but what was typed.
            if (!m_Dish->Modified()
                || Msg_Box(QStringLiteral("Новое блюдо не сохранено.\nОтказаться от него?"), Msg_Buttons::Yes_No,
                           Msg_Icon::Question, Title)
                       == Msg_Answer::Yes)
                m_Dish->Clear(Selected_Base());
            return;
        }
        if (m_Dish->Shown() && m_Dish->Base()) {
            // A copy, because the row id is still needed after Forget.
            const Recipe_Base dish_base = *m_Dish->Base();
            if (Msg_Box(QStringLiteral("Удалить блюдо «%1» из базы «%2»?").arg(m_Dish->Original_Name(), dish_base.Name),
                        Msg_Buttons::Yes_No, Msg_Icon::Question, Title)
                != Msg_Answer::Yes)
                return;
            Delete_Dish(dish_base.Table, m_Dish->Original_Name());
            // A dish of the same name written later starts without its section and losses.
            Store_Dish_Fields(dish_base.Table, m_Dish->Original_Name(), m_Dish->Original_Name(), {});
            // Has to come before Refresh_Browser, which passes through Leave_Dish and would
            // otherwise meet the deleted dish still open in the panel.
            m_Dish->Forget();
            Refresh_Browser(dish_base.Row_Id);
            return;
        }
        if (Is_Base_Key(key) && base) {
            Delete_Base_Node(*base);
            return;
        }
        Refuse(QStringLiteral("Выберите блюдо или базу, которые нужно удалить."));
    });
}

void clsRecipe_Tree::Delete_Base_Node(const Recipe_Base& base)
{
    const int count = Dish_Count(base.Table);
    if (Msg_Box(QStringLiteral("Удалить базу «%1»?\nВ ней блюд: %2; они будут удалены вместе с базой.")
                    .arg(base.Name, QString::number(count)),
                Msg_Buttons::Yes_No, Msg_Icon::Question, Title)
        != Msg_Answer::Yes)
        return;
    Delete_Base(base.Row_Id);
    // No base has to be found again, so -1 is passed and the selection is whatever the refilled
    // tree has.
    Refresh_Browser(-1);
}

void clsRecipe_Tree::New_Dish_Command()
{
    Guarded(Module, "cmdAddDish_Click", [this] {
        const std::optional<Recipe_Base> base = Base_To_Act_On(QStringLiteral("Выберите базу, в которую нужно добавить блюдо."));
        if (!base)
            return;
        // The empty original name marks the dish as not stored yet; Delete_Command,
        // Copy_Dish_Command and Enable_Commands all test for it.
        m_Dish->Show(base, Dish(), QString(), true);
        m_Dish->Focus_Name();
    });
}

void clsRecipe_Tree::Copy_Dish_Command()
{
    Guarded(Module, "cmdCopy_Click", [this] {
        if (!m_Dish->Shown() || m_Dish->Original_Name().isEmpty() || !m_Dish->Base()) {
            Refuse(QStringLiteral("Выберите блюдо, которое нужно копировать."));
            return;
        }
        if (!Leave_Dish())
            return;
        // Read after Leave_Dish, which may have stored the dish under a changed name; the copy is
        // made from the stored dish.
        const Recipe_Base base = *m_Dish->Base();
        const QString source = m_Dish->Original_Name();
        const std::optional<QString> name =
            Prompted_Name(Input_Box(QStringLiteral("Наименование копии блюда «%1»:").arg(source), Title,
                                    source + QStringLiteral(" (копия)")),
                          Dish_Name_Rule(base.Name), Title, Dish_Names(base.Table));
        if (!name)
            return;
        Copy_Dish(base.Table, source, *name);
        // Copy_Dish is followed by the dish's extra fields, which are stored apart by table and
        // name. The empty old name says that the copy replaces no earlier dish.
        Store_Dish_Fields(base.Table, QString(), *name, Read_Dish_Fields(base.Table, source));
        Refresh_Browser(base.Row_Id, *name);
    });
}
