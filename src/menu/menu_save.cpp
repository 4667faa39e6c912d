#include "menu/menu_save.h"

#include "menu/menu_storage.h"
#include "model/busy_pointer.h"
#include "model/error.h"
#include "model/messages.h"
#include "model/workspace.h"

#include <QSet>

namespace {

// Asks about the planned variants (all of them, or only `only`) and stores those the user
// wants; returns the number stored.
int Save_Variants(const QDate& date, qlonglong kod_real, int only, bool report_empty)
{
    const std::vector<Variant_To_Save> plan = Plan_Menu_Save(date, kod_real);
    QSet<QString> stored;
    for (const Variant_To_Save& v : plan)
        if (v.Stored)
            stored.insert(v.Name);
    std::vector<int> chosen;
    for (const Variant_To_Save& v : plan) {
        if (only != 0 && v.Variant != only)
            continue;
        if (!v.Has_Dishes) {
            if (report_empty)
                Msg_Box(QStringLiteral("В меню: ") + v.Name + QStringLiteral("\nнет рецептур"), Msg_Buttons::OK,
                        Msg_Icon::Information, QStringLiteral("Меню"));
            continue;
        }
        if (stored.contains(v.Name)
            && Msg_Box(v.Name + QStringLiteral(" на ") + Menu_Date_Text(date)
                           + QStringLiteral("\n уже существует в базе.\n Удалить его?"),
                       Msg_Buttons::Yes_No, Msg_Icon::Question, QStringLiteral("Удаление меню"))
                   != Msg_Answer::Yes)
            continue;
        stored.insert(v.Name);
        chosen.push_back(v.Variant);
    }
    if (chosen.empty())
        return 0;
    const clsBusy_Pointer busy;
    return Store_Variants(date, kod_real, chosen);
}

}

void Save_Menu(const QDate& date, qlonglong kod_real) { Save_Variants(date, kod_real, 0, true); }

bool SaveMenuToBase(const QDate& date, qlonglong kod_real, int variant)
{
    if (variant < 1 || variant > int(Menu_Variants.size()))
        throw Program_Error(Err::Subscript_Out_Of_Range);
    return Save_Variants(date, kod_real, variant, false) == 1;
}
