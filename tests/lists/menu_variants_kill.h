#pragma once

#include <QString>
#include <QStringList>

// The lists of menu variants the kill test has a child program store over and over: each
// generation has its own names and its own length, so that a list made of two generations,
// or a part of one, is told from every whole one.

inline QStringList Kill_Variant_List(int generation)
{
    QStringList names;
    const int count = 2 + (generation * 37) % 60;
    for (int k = 1; k <= count; ++k)
        names << QStringLiteral("Вариант \"%1\" №%2").arg(generation).arg(k);
    return names;
}
