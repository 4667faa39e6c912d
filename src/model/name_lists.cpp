/*
 * Settles what is wrong with the name itself before comparing it with the rest of the list, and
 * passes on one trimmed name or one refusal.
 */
#include "model/name_lists.h"

#include "model/messages.h"

Name_Check Check_List_Name(const QString& typed, const Name_List_Rule& rule, const QStringList& others, int except)
{
    Name_Check check = Check_Name(typed, rule.What);
    if (!check.Refusal.isEmpty() || !rule.Repeat)
        return check;
    // `except` is an index into `others`, so both must keep the same order; with -1 no entry is
    // skipped, and the first match ends the search.
    for (int i = 0; i < others.size(); ++i)
        if (i != except && Same_Name(others[i], check.Name))
            return {QString(), rule.Repeat(others[i].trimmed())};
    return check;
}

std::optional<QString> Prompted_Name(const QString& answer, const Name_List_Rule& rule, const QString& title,
                                     const QStringList& others, int except)
{
    if (answer.isEmpty())
        return std::nullopt;
    const Name_Check check = Check_List_Name(answer, rule, others, except);
    if (!check.Refusal.isEmpty()) {
        Msg_Box(check.Refusal, Msg_Buttons::OK, Msg_Icon::Exclamation, title);
        return std::nullopt;
    }
    return check.Name;
}
