#pragma once

// The nutrients import the kill test's child records over and over: generation g gives every
// one of the same products the proteins g (and fats its own code), makes one new product named
// by g with the proteins g, and remembers one file name for the product g. The products valued
// are numbered far above the new ones, which take the codes after the largest in the table.

#include "nutrition/nutrition_store.h"

inline constexpr int Kill_Products = 1000;
inline constexpr long long Kill_First_Code = 100001;
inline const QString Kill_Name = QStringLiteral("Молоко из файла");
inline const QString Kill_New_Prefix = QStringLiteral("Новый продукт ");

inline clsNutrient_Writes Kill_Writes(int g)
{
    clsNutrient_Writes writes;
    for (long long p = Kill_First_Code; p < Kill_First_Code + Kill_Products; ++p)
        writes.Values.push_back({p, {double(g), double(p), 1.0, std::nullopt}});
    writes.New_Names << Kill_New_Prefix + QString::number(g);
    writes.New_Values << clsProduct_Nutrients{double(g), 0.0, 0.0, double(g)};
    writes.Chosen.append({Kill_Name, g});
    return writes;
}
