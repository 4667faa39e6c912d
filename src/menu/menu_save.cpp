/*
 * Turns the plan of the menu store into a list of variants the user agreed to write, and hands
 * that list over in one call. Both public functions go through Save_Variants, where variant 0
 * stands for all of them; the questions come first and the writing last.
 */
#include "menu/menu_save.h"

#include "menu/menu_storage.h"
#include "model/busy_pointer.h"
#include "model/error.h"
#include "model/messages.h"
#include "model/status_line.h"
#include "model/workspace.h"
#include "settings/helpers.h"

#include <QSet>

namespace {

// Asks about the planned variants (all of them, or only `only`) and stores those the user
// wants.
Menu_Save_Result Save_Variants(const QDate& date, qlonglong kod_real, int only)
{
    // The plan checks the lines of every variant, so a bad line in another variant stops the save
    // even when `only` names a single one.
    const std::vector<Variant_To_Save> plan = Plan_Menu_Save(date, kod_real);
    QSet<QString> stored;
    for (const Variant_To_Save& v : plan)
        if (v.Stored)
            stored.insert(v.Name);
    std::vector<int> chosen;
    bool kept = false;
    for (const Variant_To_Save& v : plan) {
        if ((only != 0 && v.Variant != only) || !v.Has_Dishes)
            continue;
        if (stored.contains(v.Name)
            && Msg_Box(v.Name + QStringLiteral(" на ") + Menu_Date_Text(date)
                           + QStringLiteral("\n уже существует в базе.\n Удалить его?"),
                       Msg_Buttons::Yes_No, Msg_Icon::Question, QStringLiteral("Удаление меню"))
                   != Msg_Answer::Yes) {
            kept = true;
            continue;
        }
        // Of two new variants both named "Обед", the first is taken without a question and the
        // second is asked about.
        stored.insert(v.Name);
        chosen.push_back(v.Variant);
    }
    Menu_Save_Result result;
    if (!chosen.empty()) {
        // Created after the last question, so the busy pointer covers only the writing.
        const clsBusy_Pointer busy;
        result.Variants = Store_Variants(date, kod_real, chosen);
        for (int j : chosen)
            result.Dishes += Stored_Dish_Count(j);
    }
    // Only a No makes this false; variants without dishes do not count against it.
    result.Whole = !kept;
    return result;
}

}

Menu_Save_Result Save_Menu(const QDate& date, qlonglong kod_real)
{
    if (!Menu_Has_Dishes()) {
        Msg_Box(QStringLiteral("В меню нет рецептур\nСохранять нечего"), Msg_Buttons::OK, Msg_Icon::Information,
                QStringLiteral("Меню"));
        return {};
    }
    const Menu_Save_Result result = Save_Variants(date, kod_real, 0);
    const QString menu = QStringLiteral("Меню на ") + Menu_Date_Text(date);
    // The menu has dishes here, so zero means the user answered No for each variant that holds
    // some.
    if (result.Variants == 0)
        Status_Line(menu + QStringLiteral(" не сохранено"));
    else
        Status_Line(menu + QStringLiteral(" сохранено: ")
                    + Count_Text(result.Variants, QStringLiteral("вариант"), QStringLiteral("варианта"),
                                 QStringLiteral("вариантов"))
                    + QStringLiteral(", ")
                    + Count_Text(result.Dishes, QStringLiteral("блюдо"), QStringLiteral("блюда"), QStringLiteral("блюд")));
    return result;
}

bool SaveMenuToBase(const QDate& date, qlonglong kod_real, int variant)
{
    // Zero must not get through, as Save_Variants would take it for all variants; a number too
    // high would match none and look like a No.
    if (variant < 1 || variant > int(Menu_Variants.size()))
        throw Program_Error(Err::Subscript_Out_Of_Range);
    return Save_Variants(date, kod_real, variant).Variants == 1;
}
