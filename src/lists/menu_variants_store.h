#pragma once

#include <QString>
#include <QStringList>

// The list of menu variants as the variants window edits it: the names of "Menu1" to
// "Menu100" in section "Calc" of the settings store, numbered without gaps after every edit.

// The names as the window shows them when it opens: Menu_Names read anew (Load_Menu_Names),
// with the three defaults stored first when "Menu1" is empty.
QStringList Read_Menu_Variants();

// Stores the list: every "MenuN" key goes and entry k (from 1) is stored under "Menu" + k, all
// in one writing of the store, so a program stopped meanwhile leaves the old list or the new
// one whole; then Menu_Names is read anew (an empty list brings the three defaults back there
// and into the store). Throws clsError when the store cannot be written; the old list then
// stays, in the store and in Menu_Names. At most Max_Menu_Names entries are stored.
void Save_Menu_Variants(const QStringList& names);
