#pragma once

#include <QList>
#include <QString>

// A large synthetic set of the three database files for benchmarks, made under the names
// the shared values give (the defaults when they are empty).
struct Large_Set_Size
{
    int Products = 10000;
    int Bases = 5;
    int Dishes_Per_Base = 2000;
    // When given, the dishes of each base in turn, in place of Bases and Dishes_Per_Base.
    QList<int> Dishes_Of_Bases = {};
    int Min_Lines = 10;
    int Max_Lines = 20;
    // Deliveries recorded per product (supplier price rows, each of its own supplier and date).
    int Price_Rows = 20;
    // When given, only the first products have deliveries and markup rules: a very large product
    // table made quickly.
    int Priced_Products = 0;
    // Rows of stored menus: one a product line of a dish, a hundred dishes of four lines in each
    // of three variants a day (1,200 rows a day, 600,000 in about a year and a half).
    int Menu_Rows = 0;
    // False makes the set as bases made elsewhere often are: without the indexes the program's
    // lookups go by and without a unique product code.
    bool Indexed = true;
};

// Creates <data_folder>/<file names> afresh; returns false (and says why on stderr) on failure.
bool Make_Large_Set(const QString& data_folder, const Large_Set_Size& size);
