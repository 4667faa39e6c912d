/*
 * Turns the menu workspace into a flat list of tree nodes without touching a widget. The full
 * rebuild walks the variants, sorts the dishes of each into groups by the name of their recipe
 * base, and puts out the variant, then each group followed by its dishes. Keys are built from
 * positions and slot numbers, so a key names the same dish only until the workspace is renumbered.
 * Prices are worked out at the time of the call from the slot's cost and the header's markup.
 */
#include "menu/menu_tree_nodes.h"

#include "model/workspace.h"
#include "pricing/price_correction_figures.h"
#include "pricing/price_lookup.h"
#include "settings/helpers.h"

namespace {

QString Variant_Key(int j) { return QStringLiteral("mmn") + Code4(j); }

// The display name of the base a dish came from: the ID of the first line of its slot.
QString Base_Name_Of_Slot(int slot)
{
    // A free slot and a slot without lines both give an empty name, so their dishes gather in one
    // group with no text.
    if (!Menu_Dishes.Has(slot))
        return {};
    const colBludo& lines = *Menu_Dishes(slot);
    return lines.Count() == 0 ? QString() : (*lines.begin())->clsProds()->ID;
}

QString Dish_Text(const QString& name, const QString& price, const QString& out)
{
    QString text;
    // The 6 extra characters are the brackets and spaces: 2 for " [", 3 for "] [" and 1 for "]".
    text.reserve(name.size() + price.size() + out.size() + 6);
    text.append(name).append(u" [").append(price).append(u"] [").append(out).append(u']');
    return text;
}

}

QString Menu_Dish_Text(const QString& name, double price, const QString& out)
{
    return Dish_Text(name, Price_Text(price), out);
}

QString No_Price_Text(const QStringList& names)
{
    return names.isEmpty() ? QString() : QStringLiteral("Нет цены: ") + names.join(QStringLiteral(", "));
}

clsMenu_Tree Menu_Tree_First_Nodes()
{
    clsMenu_Tree tree;
    for (int j = 1; j <= int(Menu_Variants.size()); ++j)
        tree.Nodes.push_back({Variant_Key(j), {}, Menu_Variants[std::size_t(j - 1)].Name, 0, {}});
    return tree;
}

clsMenu_Tree Menu_Tree_Nodes()
{
    clsMenu_Tree tree;
    const int last_slot = Menu_Dishes.Upper();
    const QLocale price_locale = Price_Locale();
    for (int j = 1; j <= int(Menu_Variants.size()); ++j) {
        const QString variant_code = Code4(j);
        const QString variant_key = QStringLiteral("mmn") + variant_code;
        tree.Nodes.push_back({variant_key, {}, Menu_Variants[std::size_t(j - 1)].Name, Menu_Icon_Variant, {}});
        // A variant without an entry in Variant_Dishes keeps its bare node.
        if (!Variant_Dishes.Has(j))
            continue;
        // Groups of this variant in the order of their first dish: name and key.
        std::vector<std::pair<QString, QString>> groups;
        // Dishes are collected per group, so that parents come before children.
        std::vector<std::vector<clsMenu_Tree_Node>> dishes;
        for (const auto& entry : *Variant_Dishes(j)->colBludo()) {
            const auto header = entry->clsProds();
            const int slot = header->ID.trimmed().toInt();
            const QString base = Base_Name_Of_Slot(slot);
            std::size_t g = 0;
            // Groups are told apart by name alone, so two bases with the same display name share
            // one group.
            while (g < groups.size() && groups[g].first != base)
                ++g;
            if (g == groups.size()) {
                // The size is read before the new group is added, so the first group of a variant
                // gets number 1.
                groups.emplace_back(base, QStringLiteral("smn") + variant_code + Code4(int(groups.size()) + 1));
                dishes.emplace_back();
            }
            const QString key = QStringLiteral("blu") + variant_code + Code4(slot);
            QString price = Price_Text(Current_Price(Bludo_Cost(slot), header->SV), price_locale);
            // Re-costed since the last save: the old price beside the new one, where they differ.
            if (header->Old_Price) {
                const QString old_price = Price_Text(*header->Old_Price, price_locale);
                // The texts are compared, not the numbers: 12.871 and 12.874 both read as 12.87
                // and show no arrow.
                if (old_price != price)
                    price = old_price + QStringLiteral(" → ") + price;
            }
            const QStringList no_price = Menu_Dishes.Has(slot) ? No_Price_Names(*Menu_Dishes(slot)) : QStringList();
            QString text = Dish_Text(header->FullName, price, header->out);
            if (header->Portions > 0)
                text += QStringLiteral(" × ") + QString::number(header->Portions);
            dishes[g].push_back({key, groups[g].second, text,
                                 no_price.isEmpty() ? Menu_Icon_Dish : Menu_Icon_No_Price, No_Price_Text(no_price)});
            // When several dish nodes name the last slot, the one listed last wins.
            if (slot == last_slot)
                tree.Last_Added_Key = key;
        }
        for (std::size_t g = 0; g < groups.size(); ++g) {
            tree.Nodes.push_back({groups[g].second, variant_key, groups[g].first, Menu_Icon_Group, {}});
            for (auto& node : dishes[g])
                tree.Nodes.push_back(std::move(node));
        }
    }
    return tree;
}
