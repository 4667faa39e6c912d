#pragma once

// The price list the kill test's child imports over and over: generation g is a list of its
// own date (a day after the one before) with prices of its own for products of its own (so that
// the check against recorded prices stays as short as the first one however many generations
// are stored), and the choice of one article that names the generation.

#include "price_lists/price_list_store.h"

#include <QDate>

inline constexpr int Kill_Products = 1000;
inline const QDate Kill_First_Date(2027, 1, 1);
inline const QString Kill_Article = QStringLiteral("ПОСЛ-1");

inline QDate Kill_Date(int g) { return Kill_First_Date.addDays(g); }
inline qint64 Kill_Product(int g, int p) { return qint64(g) * Kill_Products + p; }
inline double Kill_Price(int g, int p) { return g + p / 1000.0; }

inline Price_Writes Kill_Writes(int g)
{
    Price_Writes writes;
    for (int p = 1; p <= Kill_Products; ++p)
        writes.Deliveries.append({Kill_Product(g, p), Kill_Price(g, p), 5, 1});
    writes.Choices.append({Kill_Article, QStringLiteral("Молоко"), g});
    return writes;
}
