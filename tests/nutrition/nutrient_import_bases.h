#pragma once

// The nutrients-import tests' base set and file: products, two of them with stored values, and
// a file of every kind of row, each worked out by hand below.

#include "recipes/recipe_test_bases.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QList>

#include <algorithm>

// Rows 2 to 10 of the file; row 2 is a group's title and left out.
inline const QList<QJsonArray> Nutrient_Rows = {
    {"Код продукта", "Наименование", "Белки, г", "Жиры, г", "Углеводы, г", "Энергетическая ценность, ккал"},
    {QJsonValue(), "Молочные продукты", QJsonValue(), QJsonValue(), QJsonValue(), QJsonValue()},
    {"101", "Молоко", "2,8", 3.2, 4.7, 60},                       // by code, a decimal comma: changed
    {QJsonValue(), "сахар-песок", 0, 0, 99.8, 399},               // by full name: the same as stored
    {QJsonValue(), "Мука", 10.3, 1.1, 70.6, QJsonValue()},        // by short name, kcal worked out: new
    {QJsonValue(), "Масло сливочное 82,5%", 0.5, 182.5, 0.8, 748}, // refused: fats above 100
    {QJsonValue(), "Соль поваренная", "н/д", 0, 0, 0},            // refused: no number
    {QJsonValue(), "Ананас консервированный", 0.1, 0.1, 13.2, 56}, // none: a new product
    {QJsonValue(), "Персик", 0.5, 0.1, 14, 58},                   // none: the picker's Персики
    {QJsonValue(), "Пакеты", 0, 0, 0, 0},                         // none: skipped
};

// The code the new product gets: the next after the largest, 108.
constexpr qlonglong New_Product_Code = 109;

class clsNutrient_Bases : public clsRecipe_Test_Bases
{
public:
    clsNutrient_Bases()
    {
        Named_Product(101, QStringLiteral("Молоко"), QStringLiteral("Молоко пастеризованное 3,2%"));
        Named_Product(102, QStringLiteral("Сахар"), QStringLiteral("Сахар-песок"));
        Named_Product(105, QStringLiteral("Мука"), QStringLiteral("Мука пшеничная в/с"));
        Named_Product(106, QStringLiteral("Персики"), QStringLiteral("Персики консервированные"));
        Named_Product(107, QStringLiteral("Соль"), QStringLiteral("Соль поваренная"));
        Named_Product(108, QStringLiteral("Масло"), QStringLiteral("Масло сливочное 82,5%"));
        Nutrients_Row(101, 2.9, 3.2, 4.7, 58);
        Nutrients_Row(102, 0, 0, 99.8, 399);
    }

    void Named_Product(qlonglong code, const QString& name, const QString& full_name)
    {
        Row(Prod_Base_File, Prod_Table_Name(), {"Код", "Имя", "Имя2", "l72", "Out"}, {code, name, full_name, 0, 100.0});
    }
    void Nutrients_Row(qlonglong code, double p, double f, double c, const QVariant& kcal)
    {
        Row(Prod_Base_File, Prod_Nutrients_Table_Name(), {"KodProd", "Protein", "Fat", "Carb", "Kcal"}, {code, p, f, c, kcal});
    }

    // The stored nutrients, "KodProd P F C Kcal" (null "~"), by product code.
    QStringList Stored_Nutrients() const
    {
        QStringList out;
        for (const QVariantMap& row : Read_Table(File_Path(Prod_Base_File), Prod_Nutrients_Table_Name())) {
            QStringList cells;
            for (const char* column : {"KodProd", "Protein", "Fat", "Carb", "Kcal"}) {
                const QVariant v = row.value(QString::fromLatin1(column));
                cells << (v.isNull() ? QStringLiteral("~") : v.toString());
            }
            out << cells.join(u' ');
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    // The full name of the product of the code; empty when there is none.
    QString Product_Name(qlonglong code) const
    {
        for (const QVariantMap& row : Read_Table(File_Path(Prod_Base_File), Prod_Table_Name()))
            if (row.value(QStringLiteral("Код")).toLongLong() == code)
                return row.value(QStringLiteral("Имя2")).toString();
        return {};
    }
};

// After the import: milk changed, sugar as it was, flour new without kcal, the peaches and the
// new pineapple with theirs.
inline const QStringList Nutrients_After = {"101 2.8 3.2 4.7 60", "102 0 0 99.8 399", "105 10.3 1.1 70.6 ~",
                                            "106 0.5 0.1 14 58", "109 0.1 0.1 13.2 56"};
