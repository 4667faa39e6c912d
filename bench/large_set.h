#pragma once

#include <QString>

// A large synthetic set of the three database files for benchmarks, made under the names
// the shared values give (the defaults when they are empty).
struct Large_Set_Size
{
    int Products = 10000;
    int Bases = 5;
    int Dishes_Per_Base = 2000;
    int Min_Lines = 10;
    int Max_Lines = 20;
    // Deliveries recorded per product (supplier price rows, each of its own supplier and date).
    int Price_Rows = 20;
};

// Creates <data_folder>/<file names> afresh; returns false (and says why on stderr) on failure.
bool Make_Large_Set(const QString& data_folder, const Large_Set_Size& size);
