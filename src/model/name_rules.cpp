/*
 * Trims names before judging or comparing them, so blanks around a name affect neither its length
 * nor a match.
 */
#include "model/name_rules.h"

Name_Check Check_Name(const QString& text, const QString& what)
{
    const QString name = text.trimmed();
    if (name.isEmpty())
        return {QString(), QStringLiteral("«%1»: наименование не указано.").arg(what)};
    // Exactly 1000 passes; size() counts UTF-16 units, so a character outside the basic plane
    // counts as two.
    if (name.size() > Max_Name_Length)
        return {QString(), QStringLiteral("«%1»: наименование длиннее %2 знаков (%3).")
                               .arg(what, QString::number(Max_Name_Length), QString::number(name.size()))};
    return {name, QString()};
}

bool Same_Name(const QString& a, const QString& b)
{
    return QString::compare(a.trimmed(), b.trimmed(), Qt::CaseInsensitive) == 0;
}
