#pragma once

#include <QString>

#include <optional>

// Setting the sale price of one dish of the menu by hand: the price typed by the user becomes
// the dish's own markup SV, so that cost × (100 + SV) / 100 gives that price. Only the dish
// header's SV changes.

// Acts on the menu-tree node whose key is `key` (the window passes its selected node).
// Not a dish node: nothing. No header of the dish's variant names the key's slot: the error
// box "Рецептура не обнаружена в массиве!" (empty module and procedure, code 0). A dish that
// costs 0: "Цена не может быть задана наценкой для блюда без стоимости" / "Стоимость продуктов
// блюда равна нулю", exclamation, "Корректировка цены", nothing changes. Otherwise the prompt
// "Введите стоимость готового изделия:", title "Корректировка цены", preset the current price
// in "0.00" (default locale); an empty answer changes nothing. Refused with the error box
// (empty module and procedure, code 0), nothing changed: a text that is not a plain number
// "Цена может быть указана только числом!"; a negative number "Цена не может быть
// отрицательной"; 0 "Цена должна быть больше нуля"; above 1 000 000 "Цена должна быть не больше
// 1 000 000".
// Returns the key to select again after the window rebuilds the tree when SV was changed;
// nothing otherwise (no rebuild needed).
std::optional<QString> CorPrice(const QString& key);
