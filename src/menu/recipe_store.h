#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

// The reads of adding a dish: the table of bases, the recipe table of one base and the
// product base. Names are always bound values; table names from the table of bases are
// quoted as identifiers.

// Holds the reads of one addition on the three files together: each file is read in one
// read transaction (one snapshot and one lock for all its queries instead of one per query),
// ended when the object goes. A file already in a transaction is left as it is. Afterwards
// the product database is current, as after the last read of an addition.
class clsRead_Snapshot
{
public:
    clsRead_Snapshot();
    ~clsRead_Snapshot();
    clsRead_Snapshot(const clsRead_Snapshot&) = delete;
    clsRead_Snapshot& operator=(const clsRead_Snapshot&) = delete;

private:
    bool m_Begun[3] = {false, false, false};
};

// The columns of a recipe table that adding a dish reads.
QStringList Recipe_Columns();

// The first of Recipe_Columns that the recipe table lacks, or "" when it has them all;
// nothing when the recipe-base file holds no table of that name.
std::optional<QString> Missing_Recipe_Column(const QString& table_name);

// "BD_Table" of the first row of the table of bases whose "BD_Name" equals base_name.
std::optional<QString> Find_Recipe_Table(const QString& base_name);

struct clsRecipe_Header
{
    QString l1;
    QString l2;          // the output as written
    QVariant l3;         // the dish code; null when not given
};

// The first row (in stored order) of the recipe table whose l1 is the dish name, whose l2 is
// not empty and whose l13 is "0".
std::optional<clsRecipe_Header> Read_Recipe_Header(const QString& table_name, const QString& dish_name);

struct clsRecipe_Product
{
    QVariant l14;        // product code as stored
    QVariant l17;        // gross mass for the recipe's output
    QVariant l18;        // net mass
    QString l20;         // short name
    QString l21;         // full name
};

// The product rows of the dish (l15 begins with "pro"), in stored order.
std::vector<clsRecipe_Product> Read_Recipe_Products(const QString& table_name, const QString& dish_name);

struct clsProduct_Season
{
    bool Seasonal = false;   // the product exists and its "l72" is 1
    QVariant Retention;      // "Потери" + month; null when not set
};

// The seasonal flag of the product whose "Код" is code and its retention in `month` (1..12).
// A code that names no product gives a product that is not seasonal. The lookup moves the one
// product cursor onto the product (off every product when none has the code).
clsProduct_Season Read_Product_Season(long long code, int month);
