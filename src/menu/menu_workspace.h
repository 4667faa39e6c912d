#pragma once

#include <QStringList>

// Resetting the menu workspace and removing one dish from it. The window rebuilds the menu
// tree and refreshes the sale-point lock after each of these.

// The data side of clearing the menu: Menu_Variants gets one row per name (name and its
// number as text), Variant_Dishes one fresh entry per name, Menu_Dishes one free slot.
void Reset_Menu_Workspace(const QStringList& variant_names);

// Removes the dish whose header in variant `variant` (1-based row of Menu_Variants; 0 or out
// of range finds nothing) names slot `slot`, and gives its slot back: the slots above it move
// down by one (the headers naming them, in every variant, with them), then the array shrinks
// by one; removing the last remaining dish leaves one free slot 1. When no header of the
// variant names the slot, shows "Не удалось идентифицировать рецептуру" (error icon, title
// "Меню"), changes nothing and returns false.
bool Remove_Dish_From_Menu(int variant, int slot);

// The same from the "<" command: the selected node's key (a dish node "blu" + variant +
// slot) and the variant number found by its grandparent's text. A key that is not a dish
// (or empty: nothing selected) shows "Удалить можно только блюдо" (error icon, title "Меню").
bool Remove_Dish_Command(const QString& selected_key, int variant);

// The products of the whole menu that had no price when their lines were costed, each once,
// slot by slot.
QStringList Menu_No_Price_Names();

// Forgets the prices the dishes had before they were re-costed (Old_Price): the menu as it is
// now has been saved. True when a dish had one.
bool Forget_Old_Prices();
