/*
 * Saves the composed menu in rounds of planning, asking and storing. Both entry points go through
 * Save_Variants, where a variant number of 0 means the whole menu. The plan supplies the names
 * already stored, the answers reduce it to the rows to write, and the store call checks those
 * names again before it writes. If that check finds a new name, nothing has been written and the
 * round starts over.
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

bool Ask_Variants(const QDate& date, const std::vector<Variant_To_Save>& plan, int only, std::vector<int>& chosen);

// Asks about the planned variants (all of them, or only `only`) and stores those the user
// wants. A variant another workstation stored while the user was being asked is asked about
// again, with the others.
Menu_Save_Result Save_Variants(const QDate& date, qlonglong kod_real, int only)
{
    for (;;) {
        // Planned afresh in each round, so a name that stopped the previous store now counts as
        // known and gets its question. Planning also throws on a line that cannot be stored,
        // before any box appears.
        const std::vector<Variant_To_Save> plan = Plan_Menu_Save(date, kod_real);
        QStringList known;
        for (const Variant_To_Save& v : plan)
            if (v.Stored)
                known << v.Name;
        Menu_Save_Result result;
        std::vector<int> chosen;
        result.Whole = Ask_Variants(date, plan, only, chosen);
        if (chosen.empty())
            return result;
        Variants_Store_Result stored;
        {
            // The inner block ends the busy pointer's life before the message box below can open.
            const clsBusy_Pointer busy;
            stored = Store_Variants_Unless_Appeared(date, kod_real, chosen, known);
        }
        if (stored.Appeared.isEmpty()) {
            result.Variants = stored.Stored;
            // Counted from the workspace, which the store leaves unchanged; headers whose slot
            // holds no lines are not counted.
            for (int j : chosen)
                result.Dishes += Stored_Dish_Count(j);
            return result;
        }
        Msg_Box(QStringLiteral("Пока сохранение ждало ответа, на другом рабочем месте сохранено: ") + stored.Appeared.join(QStringLiteral(", "))
                    + QStringLiteral(" на ") + Menu_Date_Text(date) + QStringLiteral(".\nОтветьте на вопросы ещё раз."),
                Msg_Buttons::OK, Msg_Icon::Exclamation, QStringLiteral("Удаление меню"));
    }
}

// Asks about replacing the stored variants of the plan; chosen gets those to store. False when
// a stored one is kept.
bool Ask_Variants(const QDate& date, const std::vector<Variant_To_Save>& plan, int only, std::vector<int>& chosen)
{
    QSet<QString> stored;
    for (const Variant_To_Save& v : plan)
        if (v.Stored)
            stored.insert(v.Name);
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
        // With two variants named "A" and none stored, the first is chosen unasked and the second
        // gets the question. Yes chooses both, and the later one's rows remain; No keeps the first
        // and makes the result false.
        stored.insert(v.Name);
        chosen.push_back(v.Variant);
    }
    return !kept;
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
    // Without this check a 0 would pass as the whole menu.
    if (variant < 1 || variant > int(Menu_Variants.size()))
        throw Program_Error(Err::Subscript_Out_Of_Range);
    // At most one variant can be chosen here, so false means it had no dishes or the user kept the
    // stored one.
    return Save_Variants(date, kod_real, variant).Variants == 1;
}
