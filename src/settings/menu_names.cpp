/*
 * Rebuilds the shared list Menu_Names from the settings store. Load_Menu_Names reads the keys at
 * most twice, storing the defaults in between when the first key is empty.
 */
#include "settings/menu_names.h"

#include "model/shared_values.h"
#include "settings/settings_store.h"

QString Menu_Name_Key(int n) { return QStringLiteral("Menu") + QString::number(n); }

QStringList Default_Menu_Names()
{
    return {QStringLiteral("Основное меню"), QStringLiteral("Диетическое меню"), QStringLiteral("Банкетное меню")};
}

void Load_Menu_Names()
{
    QStringList keys;
    for (int n = 1; n <= Max_Menu_Names; ++n)
        keys << Menu_Name_Key(n);
    const QStringList defaults = Default_Menu_Names();

    bool defaults_stored = false;
    for (;;) {
        const QStringList values = Reg_Get_Keys(Sections::Calc, keys);
        Menu_Names.clear();
        // "Menu1" alone decides: when it is empty, the defaults also overwrite names under "Menu2"
        // and "Menu3".
        if (!values.first().isEmpty()) {
            for (const QString& name : values) {
                if (!name.isEmpty())
                    Menu_Names << name;
            }
            return;
        }
        if (defaults_stored) {
            // The store did not keep the defaults: use them for this run.
            Menu_Names = defaults;
            // Starts after the defaults, at index 3 ("Menu4"), so names stored further on are
            // still kept.
            for (qsizetype i = defaults.size(); i < values.size(); ++i) {
                if (!values[i].isEmpty())
                    Menu_Names << values[i];
            }
            return;
        }
        for (qsizetype i = 0; i < defaults.size(); ++i)
            Reg_Save(Sections::Calc, keys[i], defaults[i]);
        defaults_stored = true;
    }
}
