#pragma once

#include "controls/tree_adapter.h"
#include "recipes/browser_store.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

// The recipe-base browser of the menu window: drives the tree `trvBl` (through its tree
// adapter) and the label `LblBuff`. It shows one root "Основная база Колмирт" (key "mbl0001",
// image 27), under it the recipe bases (keys "bbl0001" + Code4(i), image 22, text `BD_Name`),
// under each base its dishes (keys "blu" + Code4(i) + Code4(k), image 23, text
// l1 + "     [" + l2 + "]") and under each dish its products (keys "pro" + Code4(i) + Code4(k)
// + Code4(n), image 24, text l21 + "     [" + net mass as "0.000" in the default locale + "]";
// a mass that is not a number is shown as stored).
//
// Only the table of bases is read when the window opens (Prepare_Tree_Bl); a base's dishes
// are read the first time it is selected, a dish's products the first time the dish is
// selected; each is read once, even when it finds nothing. Dishes sort by name in any letter
// case. A base whose recipe table does not exist gets a message naming the table and no
// dishes; the tree stays usable. Positions above 9999 cannot be keyed: the Code4 message is
// shown once and the nodes from there on are not added.
//
// Keyboard, while the tree has the focus: typed characters go into `Search_Text` (Backspace
// removes the last one, Esc empties it) shown in `LblBuff`, and the first node of the searched
// level from the start point onward whose text contains it (any letter case, taken literally)
// is selected and collapsed; with none below, the search goes on from the top of the level.
// Enter moves the focus to the output box; Left, Right, Home, End, Page Up, Page Down and a
// click empty the search text; Up and Down with a search text step to the nearest matching
// sibling above or below, and without one they step as usual and empty it. Receiving the
// focus empties the search text.
//
// With an output box set, Enter in it raises Add_Requested (the window adds the selected dish)
// and then gives the focus back to the tree; the window does not handle that Enter itself.
class clsRecipe_Browser : public QObject
{
    Q_OBJECT
public:
    // The browser is a child of the tree; `LblBuff` may be nullptr.
    clsRecipe_Browser(QTreeWidget* trvBl, QLabel* LblBuff);

    clsTree_Adapter* Tree() const { return m_Tree; }
    QTreeWidget* trvBl() const;
    void Set_Output_Box(QLineEdit* txtOut);

    // Fills the tree with the root and the bases; selects and expands the root when it has
    // bases. Reads the table of bases once: later selections use the rows read here.
    void Prepare_Tree_Bl();

    // Reads the bases again and fills the tree anew, keeping the base (by name) and the dish
    // (by name) that were selected, and the expanded bases. A browser does so by itself when its
    // tree receives the focus after the recipe editor told of a change
    // (clsList_Changes::Recipes_Changed).
    void Refresh();

    const QString& Search_Text() const { return m_Search_Text; }
    void Clear_Search_Text();

    // The dish the user has picked, for adding it to the menu.
    struct Picked_Dish
    {
        QTreeWidgetItem* Node = nullptr;  // the dish node (a product's dish when a product is selected)
        QString Node_Text;
        QString Dish_Name;   // the node text up to the first "     ["
        QString Base_Name;   // the parent base node's text (its display name)
        // The recipe table the dish and its products were read from: the base's row of the
        // table of bases as read when the tree was filled.
        QString Recipe_Table;
    };
    // The selected dish; when a product is selected its dish becomes the selected node first.
    // Nothing when the root, a base or nothing is selected.
    std::optional<Picked_Dish> Selected_Dish();

    // The node texts.
    static QString Dish_Text(const QString& l1, const QString& l2);
    static QString Product_Text(const QString& l21, const QString& l18);

    // The part of the browser the handlers run, for the window's key preview and tests.
    void Type_Ahead(const QString& typed);
    void Backspace();
    void Escape();

signals:
    // Enter in the output box: the user asks to add the selected dish.
    void Add_Requested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void On_Selection_Changed(QTreeWidgetItem* node);
    void Load_Dishes(QTreeWidgetItem* base_node);
    void Show_Spis_Prod(QTreeWidgetItem* dish_node);
    void On_Key_Down(int key, Qt::KeyboardModifiers shift, bool& handled);
    // Selects the first node of the searched level that contains the search text.
    void Search_Level();
    // Selects the nearest sibling above (-1) or below (+1) that contains the search text.
    bool Step_To_Match(int direction);
    void Show_Search_Text();
    // The recipe table of base i (1-based position in the table of bases); empty if none.
    QString Recipe_Table_Of_Base(int i) const;

    clsTree_Adapter* m_Tree;
    QPointer<QLabel> m_LblBuff;
    QPointer<QLineEdit> m_txtOut;
    const QObject* m_Viewport = nullptr;
    QString m_Search_Text;
    QList<Recipe_Base_Row> m_Bases;
    // The bases were changed since they were read.
    bool m_Stale = false;
};
