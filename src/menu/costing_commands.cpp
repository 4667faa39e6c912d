/*
 * Turns keys of the menu tree into a list of card orders and passes that list to the card preview.
 * The dish headers come from the shared Variant_Dishes, and a header's ID, read as a number, is
 * the slot that links a tree node, its card and its nutrition figures. Both commands start the
 * office before they collect orders and stop if it does not start. Nutrition text is added last,
 * once the slots are known.
 */
#include "menu/costing_commands.h"

#include "model/busy_pointer.h"
#include "export/calc_card.h"
#include "menu/menu_nutrition.h"
#include "widgets/menu_keys.h"
#include "settings/helpers.h"
#include "model/messages.h"
#include "model/workspace.h"

#include <memory>
#include <vector>

namespace {

// The dish headers of variant j; none for a variant that does not exist.
std::vector<std::shared_ptr<clsProds>> Variant_Headers(int j)
{
    std::vector<std::shared_ptr<clsProds>> headers;
    if (!Variant_Dishes.Has(j))
        return headers;
    for (const auto& entry : *Variant_Dishes(j)->colBludo())
        headers.push_back(entry->clsProds());
    return headers;
}

// Text that is not a whole number gives 0.
int Slot_Of(const clsProds& header)
{
    return header.ID.trimmed().toInt();
}

// Each card's row of the dish's nutrition per portion, from the figures the menu tree shows.
void Add_Nutrition(std::vector<clsCard_Order>& cards, const clsMenu_Nutrition* nutrition)
{
    // Without figures, or for a slot that has none, the card's nutrition text stays empty.
    if (!nutrition)
        return;
    for (clsCard_Order& card : cards)
        if (const clsSlot_Nutrition* dish = nutrition->Slot(card.Slot))
            card.Nutrition = QStringLiteral("Пищевая ценность порции: ") + Nutrition_Text(dish->Nutrition);
}

}

void Calc_Prev(const QString& node_key, const QDate& date, clsProgress& progress, const clsMenu_Nutrition* nutrition)
{
    if (isSMenu(node_key)) {
        Msg_Box(QStringLiteral("Просмотр группы недоступен"), Msg_Buttons::OK, Msg_Icon::None, App_Title);
        return;
    }
    // Other keys leave here, before the office is started.
    if (!isBl(node_key) && !isMMenu(node_key))
        return;

    const clsBusy_Pointer busy;
    if (!Start_Excel())
        return;
    const int j = FIndex(node_key);
    std::vector<clsCard_Order> cards;
    if (isBl(node_key)) {
        const int s = SIndex(node_key);
        for (const auto& header : Variant_Headers(j)) {
            if (Slot_Of(*header) == s) {
                // The first header with the slot ends the search, so a dish node gives at most one
                // card.
                cards.push_back({s, header->SV, header->ID_Price, {}});
                break;
            }
        }
    } else {
        for (const auto& header : Variant_Headers(j))
            cards.push_back({Slot_Of(*header), header->SV, header->ID_Price, {}});
    }
    Add_Nutrition(cards, nutrition);
    Preview_Calcs(cards, date, progress);
}

void Calc_Prev_All(const QStringList& node_keys, const QDate& date, clsProgress& progress,
                   const clsMenu_Nutrition* nutrition)
{
    const clsBusy_Pointer busy;
    if (!Start_Excel())
        return;
    std::vector<clsCard_Order> cards;
    for (const QString& key : node_keys) {
        if (!isBl(key))
            continue;
        // A dish node sits under a group node under its variant's node "mmn" + Code4(j).
        const QString variant = QStringLiteral("mmn") + Code4(FIndex(key));
        const int j = FIndex(variant);
        // The node key is rebuilt from the variant and each header's slot and compared whole, so a
        // key whose dish is no longer in the workspace adds no card. The empty string is the card
        // number, left out here.
        for (const auto& header : Variant_Headers(j)) {
            if (QStringLiteral("blu") + Code4(Key_Last_Num(variant)) + Code4(Slot_Of(*header)) == key)
                cards.push_back({Slot_Of(*header), header->SV, QString(), {}});
        }
    }
    Add_Nutrition(cards, nutrition);
    // With no cards no book is begun, though the preview and End_Card_Book still run.
    if (!cards.empty())
        Begin_Card_Book();
    Preview_Calcs(cards, date, progress);
    End_Card_Book();
}
