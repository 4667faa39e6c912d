#pragma once

// The price-list tests' base set: products, units, two suppliers and their earlier deliveries.

#include "recipes/recipe_test_bases.h"

#include <QDate>
#include <QJsonArray>
#include <QList>

#include <tuple>

inline const QDate List_Date(2027, 1, 4);
inline const QDate Earlier_Date(2026, 12, 1);
constexpr qlonglong Supplier = 1;
constexpr qlonglong Other_Supplier = 2;
constexpr qlonglong Unit_Kg = 1, Unit_G = 2, Unit_Piece = 3, Unit_L = 4;

// The list the tests import: VAT in the price, the rate beside it; rows 2 to 8.
inline const QList<QJsonArray> List_Rows = {
    {"Артикул", "Наименование", "Ед. изм.", "Цена с НДС", "НДС"},
    {"101", "Молоко 3,2% 1 л", "л", 105.6, "20%"},          // by code: 88 per л, 80 before
    {"С-5", "сахар", "кг", 99, "10%"},                      // by short name: 90
    {"", "Мука пшеничная в/с", "г", 0.054, "20%"},          // full name: 0,045 per г is 45 per кг
    {"Ф-9", "Ананас консервированный", "шт", 120, "20%"},   // none: a new product
    {"Ф-10", "Персик", "шт", 60, "20%"},                    // none: the picker's Персики
    {"Ф-11", "Пакеты", "шт", 2.4, "20%"},                   // none: skipped
    {"", "Соль поваренная", "кг", 0, "20%"},                // refused: price 0
};

class clsPrice_List_Bases : public clsRecipe_Test_Bases
{
public:
    clsPrice_List_Bases()
    {
        Named_Product(101, QStringLiteral("Молоко"), QStringLiteral("Молоко пастеризованное 3,2%"));
        Named_Product(102, QStringLiteral("Сахар"), QStringLiteral("Сахар-песок"));
        Named_Product(105, QStringLiteral("Мука"), QStringLiteral("Мука пшеничная в/с"));
        Named_Product(106, QStringLiteral("Персики"), QStringLiteral("Персики консервированные"));
        Named_Product(107, QStringLiteral("Соль"), QStringLiteral("Соль поваренная"));
        for (const auto& [id, pref, koef] : {std::tuple{Unit_Kg, "кг", 0.001}, std::tuple{Unit_G, "г", 1.0},
                                             std::tuple{Unit_Piece, "шт", 1.0}, std::tuple{Unit_L, "л", 0.001}})
            Row(Calc_Base_File, EDI_Table_Name(), {"ID", "Pref", "Koef"}, {id, QString::fromUtf8(pref), koef});
        Row(Calc_Base_File, Client_Table_Name(), {"ID", "l1"}, {Supplier, QStringLiteral("ООО «Молочный двор»")});
        Row(Calc_Base_File, Client_Table_Name(), {"ID", "l1"}, {Other_Supplier, QStringLiteral("ИП Зерно")});
        Price_Row(101, Supplier, 80.0, 5.0, Unit_L, Earlier_Date.toString(QStringLiteral("dd.MM.yyyy")));
        Price_Row(105, Other_Supplier, 40.0, 0.0, Unit_Kg, Earlier_Date.toString(QStringLiteral("dd.MM.yyyy")));
    }

    void Named_Product(qlonglong code, const QString& name, const QString& full_name)
    {
        Row(Prod_Base_File, Prod_Table_Name(), {"Код", "Имя", "Имя2", "l72", "Out"}, {code, name, full_name, 0, 100.0});
    }

    // The supplier's price rows as stored, "KodProd ID_Sel Kol Price Nac Date EdI" (null "~"), in
    // stored order.
    QStringList Deliveries(const QString& date) const
    {
        QStringList out;
        for (const QVariantMap& row : Read_Table(File_Path(Calc_Base_File), Price_Table_Name())) {
            if (row.value("Date").toString() != date)
                continue;
            QStringList cells;
            for (const char* column : {"KodProd", "ID_Sel", "Kol", "Price", "Nac", "EdI"}) {
                const QVariant v = row.value(QString::fromLatin1(column));
                cells << (v.isNull() ? QStringLiteral("~") : v.toString());
            }
            out << cells.join(u' ');
        }
        return out;
    }
};
