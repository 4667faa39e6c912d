#pragma once

#include <QString>
#include <QStringList>

// The names of the menu variants: section "Calc" of the settings store, keys "Menu1" to
// "Menu100", one name per key.

inline constexpr int Max_Menu_Names = 100;

// The key of variant n (1-based): "Menu" + n.
QString Menu_Name_Key(int n);

// The three names a fresh installation starts with.
QStringList Default_Menu_Names();

// Fills Menu_Names with the non-empty names of "Menu1" to "Menu100" in key order. When
// "Menu1" is empty, the three default names are stored under "Menu1" to "Menu3" first and the
// keys read again; a store that does not keep them gives the defaults for this run, without
// reading again.
void Load_Menu_Names();
