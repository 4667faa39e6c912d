/*
 * Resets the menu workspace, removes single dishes from it, and scans it for missing or old
 * prices. A dish lives in two places: a header in its variant's list, whose ID is a slot number as
 * text, and the lines in that slot of Menu_Dishes. Removal therefore drops the header first, then
 * closes the gap in the slots and renumbers the headers that pointed above it.
 */
#include "menu/menu_workspace.h"

#include "widgets/menu_keys.h"
#include "model/messages.h"
#include "model/workspace.h"
#include "pricing/price_lookup.h"
#include "settings/helpers.h"

namespace {

const QString Menu_Title = QStringLiteral("Меню");

int Slot_Of(const clsProds& header) { return header.ID.trimmed().toInt(); }

}

void Reset_Menu_Workspace(const QStringList& variant_names)
{
    Menu_Variants.clear();
    for (qsizetype j = 0; j < variant_names.size(); ++j)
        Menu_Variants.push_back({variant_names[j], QString::number(j + 1)});
    Variant_Dishes.Clear();
    // The old entries are cleared before this, so that no dishes of the former menu stay in the
    // entries of the new one.
    Variant_Dishes.Resize(int(variant_names.size()));
    Create_Menu_Dishes();
}

bool Remove_Dish_From_Menu(int variant, int slot)
{
    // Positions count from 1, so 0 means not found and also keeps the search loop running.
    int position = 0;
    if (Variant_Dishes.Has(variant)) {
        const auto headers = Variant_Dishes(variant)->colBludo();
        for (int i = 1; i <= headers->Count() && position == 0; ++i)
            if (Slot_Of(*headers->Item(i)->clsProds()) == slot)
                position = i;
    }
    if (position == 0) {
        Msg_Box(QStringLiteral("Не удалось идентифицировать рецептуру"), Msg_Buttons::OK, Msg_Icon::Critical, Menu_Title);
        return false;
    }
    Variant_Dishes(variant)->colBludo()->Remove(position);

    const int last = Menu_Dishes.Upper();
    // A header may name a slot outside the array; then only the header goes and there is no gap to
    // close.
    if (slot < 1 || slot > last)
        return true;
    if (slot == last && last == 1) {
        Menu_Dishes.Set(1, nullptr);
        return true;
    }
    // Removing slot 2 of 4 turns 3 into 2, then 4 into 3, and the array shrinks to 3. The order
    // must be upward: going down, 4 would become 3 and then 2, merging two dishes.
    for (int k = slot; k < last; ++k) {
        for (int j = 1; j <= Variant_Dishes.Upper(); ++j) {
            if (!Variant_Dishes.Has(j))
                continue;
            for (const auto& entry : *Variant_Dishes(j)->colBludo()) {
                const auto header = entry->clsProds();
                if (Slot_Of(*header) == k + 1)
                    header->ID = QString::number(k);
            }
        }
        // A free slot moves down as a free slot, so the numbers above it stay in step with the
        // headers.
        Menu_Dishes.Set(k, Menu_Dishes.Has(k + 1) ? Menu_Dishes(k + 1) : nullptr);
    }
    Menu_Dishes.Resize(last - 1);
    return true;
}

bool Remove_Dish_Command(const QString& selected_key, int variant)
{
    if (!isBl(selected_key)) {
        Msg_Box(QStringLiteral("Удалить можно только блюдо"), Msg_Buttons::OK, Msg_Icon::Critical, Menu_Title);
        return false;
    }
    return Remove_Dish_From_Menu(variant, Key_Last_Num(selected_key));
}

QStringList Menu_No_Price_Names()
{
    QStringList names;
    for (int slot = 1; slot <= Menu_Dishes.Upper(); ++slot) {
        if (!Menu_Dishes.Has(slot))
            continue;
        for (const QString& name : No_Price_Names(*Menu_Dishes(slot)))
            if (!names.contains(name))
                names << name;
    }
    return names;
}

bool Forget_Old_Prices()
{
    bool had = false;
    for (int j = 1; j <= Variant_Dishes.Upper(); ++j) {
        if (!Variant_Dishes.Has(j))
            continue;
        for (const auto& entry : *Variant_Dishes(j)->colBludo()) {
            auto& old_price = entry->clsProds()->Old_Price;
            // Noted before the reset below, and the loop does not stop at the first hit, since the
            // old prices of all dishes must go.
            had = had || old_price.has_value();
            old_price.reset();
        }
    }
    return had;
}
