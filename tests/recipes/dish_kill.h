#pragma once

#include "recipes/dish.h"

#include <QString>
#include <QStringList>

// The dish the dish-save kill test has a child program store over and over: generation g has
// a name of its own (two names by turns, so that every save also renames), its own output and
// code, and 30 to 34 lines with masses of its own, so that the rows of one generation can be
// told from those of any other.

inline const QString Kill_Table = QStringLiteral("bl01");
inline const QString Kill_Neighbour = QStringLiteral("Компот 'вишнёвый'");

inline QString Kill_Name(int g) { return g % 2 ? QStringLiteral("Суп \"нечётный\"") : QStringLiteral("Суп 'чётный'"); }
inline int Kill_Line_Count(int g) { return 30 + g % 5; }

inline Dish Kill_Dish(int g)
{
    Dish dish;
    dish.Name = Kill_Name(g);
    dish.Out = QStringLiteral("%1/10").arg(200 + g);
    dish.Code = QStringLiteral("К-%1").arg(g);
    for (int l = 1; l <= Kill_Line_Count(g); ++l) {
        Dish_Line line;
        line.Code = QString::number(l);
        line.Gross = QString::number(g + l) + QStringLiteral(",5");
        line.Net = QString::number(g + l);
        line.Short_Name = QStringLiteral("Пр. %1").arg(l);
        line.Full_Name = QStringLiteral("Продукт '%1'").arg(l);
        dish.Lines.append(line);
    }
    return dish;
}

// The stored rows of generation g in stored order, as "l1|l2|l3|l13|l14|l15|l17|l18|l20|l21"
// (null as "~").
inline QStringList Kill_Rows(int g)
{
    const Dish dish = Kill_Dish(g);
    QStringList rows{QStringList{dish.Name, dish.Out, dish.Code, "0", "~", "bld", "~", "~", "~", "~"}.join(u'|')};
    for (const Dish_Line& line : dish.Lines)
        rows << QStringList{dish.Name, "~", "~", "~", line.Code, "prod", QString(line.Gross).replace(u',', u'.'),
                            line.Net, line.Short_Name, line.Full_Name}
                    .join(u'|');
    return rows;
}
