#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The nodes of the menu tree as plain data, built from the menu workspace (Menu_Variants,
// Variant_Dishes, Menu_Dishes). The window adds them in this order, each under the node with
// its parent key (empty: top level), and keeps the expanded states and the selection itself.

// Icon numbers of the main window's image list; 0 is no icon.
inline constexpr int Menu_Icon_Variant = 24;
inline constexpr int Menu_Icon_Group = 28;
inline constexpr int Menu_Icon_Dish = 23;
// A dish with lines whose products had no price: they cost it nothing it should not.
inline constexpr int Menu_Icon_No_Price = 25;

struct clsMenu_Tree_Node
{
    QString Key;
    QString Parent_Key;
    QString Text;
    int Image = 0;
    // The node's tooltip: for a dish with lines without a price, "Нет цены: " and their
    // products; empty otherwise.
    QString Tip;
};

struct clsMenu_Tree
{
    // Parents always come before their children.
    std::vector<clsMenu_Tree_Node> Nodes;
    // Key of the dish node whose slot is the last slot S of Menu_Dishes; empty when no dish
    // has it (the window then keeps its old Last_Added_Node).
    QString Last_Added_Key;
};

// The first filling when the window opens: one top-level node per variant, "mmn" + Code4(j),
// the variant's name, no icon.
clsMenu_Tree Menu_Tree_First_Nodes();

// The full rebuild: variant j "mmn" + Code4(j) (icon 24); under it one group per recipe base
// of its dishes, in the order of each base's first dish, "smn" + Code4(j) + Code4(g) with the
// base's display name (the ID of the first line of the dish's slot; icon 28); under each group
// its dishes in list order, "blu" + Code4(j) + Code4(slot) (icon 23, or 25 with the tip when
// lines of the dish have no price) with Menu_Dish_Text; a dish re-costed since the last save
// whose price changed shows "<old> → <new>" in its price's brackets ("[12,87 → 13,40]"); a
// dish with portions ends in " × " and their count ("Борщ [45,10] [250] × 120").
clsMenu_Tree Menu_Tree_Nodes();

// "<name> [<price>] [<out>]", the price cost × (100 + SV) / 100 written "0.00" in the default
// locale (QLocale()).
QString Menu_Dish_Text(const QString& name, double price, const QString& out);

// "Нет цены: " and the names, ", " between them; empty for none.
QString No_Price_Text(const QStringList& names);
