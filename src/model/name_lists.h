#pragma once

#include "model/name_rules.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// A name typed for an entry of one of the program's lists, by the rules of names
// (model/name_rules.h); where the list is a set (suppliers, sale points, menu variants, recipe
// bases, the dishes of a base), a name another entry has (Same_Name) is refused, naming that
// entry as stored.
struct Name_List_Rule
{
    // The name's field as the user knows it ("Название поставщика"), named by a refusal.
    QString What;
    // The refusal of a repeat, given the other entry's name as stored; none where names may
    // repeat.
    std::function<QString(const QString& other)> Repeat;
};

// The typed name checked against the names of the other entries (`others` as stored; `except`
// is the entry being renamed, -1 when one is added): the name to store, or the refusal.
Name_Check Check_List_Name(const QString& typed, const Name_List_Rule& rule, const QStringList& others = {},
                           int except = -1);

// The answer of a name prompt checked so: nothing for a cancelled or emptied prompt (the two
// cannot be told apart), which changes nothing; otherwise the name, or nothing after its
// refusal was shown (exclamation, OK, `title`).
std::optional<QString> Prompted_Name(const QString& answer, const Name_List_Rule& rule, const QString& title,
                                     const QStringList& others = {}, int except = -1);
