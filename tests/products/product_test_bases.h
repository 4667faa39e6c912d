#pragma once

// Small real base sets for the product window's tests: a fresh set of the three files in a
// temporary folder, rows written as an installation would hold them, then connected as the
// program does.

#include "support/connected_test_bases.h"
#include "support/test_support.h"

#include "data/connection_layer.h"
#include "data/tables.h"
#include "model/shared_values.h"

#include <QStringList>
#include <QVariantList>

#include <sqlite3.h>

class clsProduct_Test_Bases : public clsConnected_Test_Bases
{
public:
    // A product with its short and full name; further columns by name.
    void Product(qlonglong code, const QVariant& name, const QVariant& full_name, const QStringList& columns = {},
                 const QVariantList& values = {})
    {
        Insert(Prod_Base_File, Prod_Table, QStringList{"Код", "Имя", "Имя2"} + columns,
               QVariantList{code, name, full_name} + values);
    }
    qint64 Supplier(const QString& name) { return Insert(Calc_Base_File, Client_Table, {"l1"}, {name}); }
    qint64 Sale_Point(const QString& name) { return Insert(Calc_Base_File, Real_Table, {"l1"}, {name}); }
    qint64 Unit(const QString& name, const QVariant& koef) { return Insert(Calc_Base_File, EDI_Table, {"Pref", "Koef"}, {name, koef}); }
    qint64 Price_Row(qlonglong code, qint64 supplier, const QVariant& kol, const QVariant& price, const QVariant& nac,
                     const QVariant& date, const QVariant& unit)
    {
        return Insert(Calc_Base_File, Price_Table, {"KodProd", "ID_Sel", "Kol", "Price", "Nac", "Date", "EdI"},
                      {code, supplier, kol, price, nac, date, unit});
    }
    qint64 Markup_Rule(qlonglong code, qint64 sale_point, const QVariant& nac, const QVariant& date = {})
    {
        return Insert(Calc_Base_File, Price_Table, {"KodProd", "ID_Real", "Nac", "Date"}, {code, sale_point, nac, date});
    }

    // A product's nutrients per 100 g: proteins, fats, carbohydrates, energy (null: none).
    void Nutrients(qlonglong code, const QVariant& p, const QVariant& f, const QVariant& c, const QVariant& kcal)
    {
        Insert(Prod_Base_File, Prod_Nutrients_Table_Name(), {"KodProd", "Protein", "Fat", "Carb", "Kcal"}, {code, p, f, c, kcal});
    }

    // A dish row with its output, and a product row of a dish: code, gross and net mass, name.
    void Dish(const QString& table, const QString& name, const QString& out)
    {
        Insert(Bl_List_File, table, {"l1", "l2", "l13", "l15"}, {name, out, QStringLiteral("0"), QStringLiteral("bld")});
    }
    void Line(const QString& table, const QString& dish, qlonglong code, const QString& brutto, const QString& netto,
              const QString& name)
    {
        Insert(Bl_List_File, table, {"l1", "l14", "l15", "l17", "l18", "l20", "l21"},
               {dish, QString::number(code), QStringLiteral("pro"), brutto, netto, name, name});
    }
};


// The rows of a query on a file, read outside the program, each as "a|b|c" (null as "null").
inline QStringList File_Rows(const QString& file, const QString& query)
{
    QStringList rows;
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, query.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
        rows << QString::fromUtf8(sqlite3_errmsg(db));
    while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
        QStringList values;
        for (int c = 0; c < sqlite3_column_count(stmt); ++c)
            values << (sqlite3_column_type(stmt, c) == SQLITE_NULL
                           ? QStringLiteral("null")
                           : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c))));
        rows << values.join(u'|');
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

