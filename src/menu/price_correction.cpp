/*
 * Asks the user for the sale price of one dish and stores it as the markup in the dish's header.
 * The key alone leads to that header: its variant part gives the row of Variant_Dishes, and its
 * slot part picks the dish there. The cost and the answer are checked before the only write, so a
 * refusal leaves the menu as it was. The key is returned unchanged because the markup is no part
 * of it.
 */
#include "menu/price_correction.h"

#include "widgets/menu_keys.h"
#include "model/messages.h"
#include "model/workspace.h"
#include "pricing/price_correction_figures.h"
#include "pricing/price_lookup.h"
#include "settings/helpers.h"

std::optional<QString> CorPrice(const QString& key)
{
    if (!isBl(key))
        return std::nullopt;
    // The dish node's grandparent is its variant node.
    const QString variant_key = QStringLiteral("mmn") + key.mid(3, 4);
    // The four characters after "blu" are the variant's code, so the variant's key is built from
    // the dish key without asking the tree.
    const int j = FIndex(variant_key);

    std::shared_ptr<clsProds> found;
    if (Variant_Dishes.Has(j)) {
        for (const auto& entry : *Variant_Dishes(j)->colBludo()) {
            const auto header = entry->clsProds();
            // The dish's key is rebuilt from its header and compared whole. The ID passes through
            // toInt, so spaces around the number do not matter.
            if (QStringLiteral("blu") + Code4(SIndex(variant_key)) + Code4(header->ID.trimmed().toInt()) == key) {
                found = header;
                break;
            }
        }
    }
    if (!found) {
        Show_Error(QStringLiteral("Рецептура не обнаружена в массиве!"), {}, {}, 0);
        return std::nullopt;
    }

    const QString title = QStringLiteral("Корректировка цены");
    const double cost = Bludo_Cost(found->ID.trimmed().toInt());
    // The new markup is the typed price over the cost: a dish without cost has none.
    if (cost == 0) {
        Msg_Box(QStringLiteral("Цена не может быть задана наценкой для блюда без стоимости") + QLatin1Char('\n')
                    + QStringLiteral("Стоимость продуктов блюда равна нулю"),
                Msg_Buttons::OK, Msg_Icon::Exclamation, title);
        return std::nullopt;
    }
    const QString answer = Input_Box(QStringLiteral("Введите стоимость готового изделия:"), title,
                                     Price_Text(Current_Price(cost, found->SV)));
    if (answer.trimmed().isEmpty())
        return std::nullopt;
    const clsPrice_Answer price = Check_Price_Answer(answer);
    // Each refusal returns, so the price is read further down only when the check has accepted it.
    switch (price.Refusal) {
    case Price_Refusal::None:
        break;
    case Price_Refusal::Not_A_Number:
        Show_Error(QStringLiteral("Цена может быть указана только числом!"), {}, {}, 0);
        return std::nullopt;
    case Price_Refusal::Negative:
        Show_Error(QStringLiteral("Цена не может быть отрицательной"), {}, {}, 0);
        return std::nullopt;
    case Price_Refusal::Zero:
        // A price of 0 would be a markup of -100 %: a dish sold for nothing.
        Show_Error(QStringLiteral("Цена должна быть больше нуля"), {}, {}, 0);
        return std::nullopt;
    case Price_Refusal::Too_High:
        Show_Error(QStringLiteral("Цена должна быть не больше 1 000 000"), {}, {}, 0);
        return std::nullopt;
    }
    // For a cost of 20 and a typed price of 25 the markup that fits is 25, since 20 × (100 + 25) /
    // 100 = 25.
    found->SV = Markup_For_Price(*price.Price, cost);
    return key;
}
