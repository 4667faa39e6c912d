/*
 * Keeps the numbered menu-name keys of the settings store and the shared Menu_Names in step: a
 * save replaces the keys in one call and then loads the names from the store again.
 */
#include "lists/menu_variants_store.h"

#include "model/error.h"
#include "model/shared_values.h"
#include "settings/menu_names.h"
#include "settings/settings_store.h"

QStringList Read_Menu_Variants()
{
    Load_Menu_Names();
    return Menu_Names;
}

void Save_Menu_Variants(const QStringList& names)
{
    if (names.size() > Max_Menu_Names)
        throw clsError(Err::Invalid_Argument, QStringLiteral("Вариантов меню больше %1").arg(Max_Menu_Names));
    QStringList removed;
    // Keys beyond the new end must go too: when 5 names shrink to 3, Menu4 and Menu5 would
    // otherwise remain.
    for (int n = 1; n <= Max_Menu_Names; ++n)
        removed << Menu_Name_Key(n);
    QList<std::pair<QString, QVariant>> values;
    for (int k = 1; k <= names.size(); ++k)
        values.append({Menu_Name_Key(k), names[k - 1]});
    Reg_Save_Keys(Sections::Calc, removed, values);
    Load_Menu_Names();
}
