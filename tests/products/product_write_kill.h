#pragma once

// What the write-kill test's child program stores over and over, generation after generation,
// through every write path of the product window, and how the test tells a generation's values.

#include <QString>

#include <cmath>

inline constexpr qlonglong Kill_Product = 1;    // names, processing fields, seasonal flag, price, rule
inline constexpr qlonglong Kill_Delivered = 2;  // deliveries added and deleted
inline constexpr qlonglong Kill_Price_Row = 1;  // its supplier price row
inline constexpr qlonglong Kill_Sale_Point = 1;

// The writes of one generation, in the order the child makes them; it says "<write> <g>" once
// each has committed.
enum Kill_Write { Names = 1, Fields, Seasonal, New_Product, Drop_Products, Price, Delivery, Drop_Deliveries, Rule, Writes };

inline QString Kill_Name(int g) { return QStringLiteral("Имя '%1'").arg(g); }
inline QString Kill_Full_Name(int g) { return QStringLiteral("Полное \"%1\"").arg(g); }
inline QString Kill_Variant(int g, int n) { return QStringLiteral("вариант %1-%2").arg(g).arg(n); }
inline double Kill_Loss(int g, int n) { return g + n / 100.0; }
inline QString Kill_New_Product(int g) { return QStringLiteral("Новый %1").arg(g); }
inline QString Kill_Unit(int g) { return g % 2 ? QStringLiteral("кг") : QStringLiteral("шт"); }
