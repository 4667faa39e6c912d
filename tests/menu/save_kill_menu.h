#pragma once

#include "model/workspace.h"

#include <QString>
#include <QStringList>

// The menu the save-kill test has a child program store over and over: 3 variants of 100
// dishes of 20 lines each, every generation g with its own figures, so that the rows of
// one generation can be told from those of any other, portions included.

inline constexpr int Kill_Variants = 3;
inline constexpr int Kill_Dishes = 100;
inline constexpr int Kill_Lines = 20;

inline QStringList Kill_Variant_Names() { return {"Основное меню", "Диетическое меню", "Банкетное меню"}; }

inline QString Kill_Dish_Name(int variant, int dish) { return QStringLiteral("Блюдо д'%1-%2").arg(variant).arg(dish); }
inline qlonglong Kill_Kod(int dish, int line) { return dish * 100 + line; }
inline double Kill_Price(int line, int generation) { return generation + line * 0.25; }
inline QString Kill_Product(int line) { return QStringLiteral("Продукт '%1'").arg(line); }
inline int Kill_Portions(int dish, int generation) { return generation * 10 + dish; }

// The workspace of generation g; the dish's markup is the generation.
inline void Compose_Kill_Menu(int generation)
{
    const QStringList names = Kill_Variant_Names();
    Menu_Variants.clear();
    for (int j = 1; j <= Kill_Variants; ++j)
        Menu_Variants.push_back({names[j - 1], QString::number(j)});
    Variant_Dishes.Clear();
    Variant_Dishes.Resize(Kill_Variants);
    Menu_Dishes.Clear();
    Menu_Dishes.Resize(Kill_Variants * Kill_Dishes);
    int slot = 0;
    for (int j = 1; j <= Kill_Variants; ++j) {
        for (int d = 1; d <= Kill_Dishes; ++d) {
            ++slot;
            const auto header = Variant_Dishes(j)->colBludo()->Add()->clsProds();
            header->FullName = header->ShortName = Kill_Dish_Name(j, d);
            header->out = QString::number(200 + d);
            header->SV = generation;
            header->ID = QString::number(slot);
            header->Portions = Kill_Portions(d, generation);
            for (int l = 1; l <= Kill_Lines; ++l) {
                const auto line = Menu_Dishes(slot)->Add()->clsProds();
                line->Kod = QString::number(Kill_Kod(d, l));
                line->FullName = line->ShortName = Kill_Product(l);
                line->Brutto = l;
                line->Netto = l * 0.5;
                line->En = Kill_Price(l, generation);
                line->NameND = header->FullName;
                line->out = header->out;
                line->ID = QStringLiteral("База %1").arg(d % 2 + 1);
            }
        }
    }
}

// The rows variant j of generation g stores, in order, as
// "dish|markup|product code|price|name|portions".
inline QStringList Kill_Rows(int variant, int generation)
{
    QStringList rows;
    for (int d = 1; d <= Kill_Dishes; ++d)
        for (int l = 1; l <= Kill_Lines; ++l)
            rows << QStringLiteral("%1|%2|%3|%4|%5|%6")
                        .arg(Kill_Dish_Name(variant, d))
                        .arg(generation)
                        .arg(Kill_Kod(d, l))
                        .arg(Kill_Price(l, generation), 0, 'g', 17)
                        .arg(Kill_Product(l))
                        .arg(Kill_Portions(d, generation));
    return rows;
}

// The load test's menus: each workstation's own sale point, dishes per menu.
inline constexpr int Load_Dishes = 5;
inline qlonglong Load_Sale_Point(int workstation) { return 1000 + workstation; }
