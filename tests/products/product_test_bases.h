#pragma once

// Small real base sets for the product window's tests: a fresh set of the three files in a
// temporary folder, rows written as an installation would hold them, then connected as the
// program does.

#include "support/test_bases.h"
#include "support/test_support.h"

#include "data/connection_layer.h"
#include "data/tables.h"
#include "model/shared_values.h"

#include <QStringList>
#include <QVariantList>

#include <memory>

#include <sqlite3.h>

class clsProduct_Test_Bases
{
public:
    clsProduct_Test_Bases()
    {
        Set_Default_Base_Names();
        m_Bases = std::make_unique<clsTest_Bases>();
        Bases_Dir = m_Bases->Root();
        Data_Subdir = QStringLiteral("DB");
    }
    ~clsProduct_Test_Bases() { Init_Base_List(); }

    bool Is_Valid() const { return m_Bases->Is_Valid() && m_Error.isEmpty(); }
    QString Error() const { return m_Error.isEmpty() ? m_Bases->Error() : m_Error; }
    QString File_Path(const QString& file) const { return m_Bases->File_Path(file); }
    QString Root() const { return m_Bases->Root(); }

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

    // A recipe base listed in the table of bases, with its table.
    void Base(const QString& name, const QString& table)
    {
        QString error;
        if (!Create_Dish_Table(m_Bases->File_Path(Bl_List_File), table, &error))
            m_Error = error;
        Insert(Bl_List_File, Bl_Bases_Table, {"BD_Name", "BD_Table"}, {name, table});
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

    // Opens the three files as connections 1, 2, 3, as the start-up does.
    void Connect()
    {
        Init_Base_List();
        Connect_Base(Calc_Base_File, Nakl_Table);
        Connect_Base(Prod_Base_File, Prod_Table);
        Connect_Base(Bl_List_File, Bl_Bases_Table);
    }

private:
    qint64 Insert(const QString& file, const QString& table, const QStringList& columns, const QVariantList& values)
    {
        clsBase_Writer writer;
        qint64 id = -1;
        if (!writer.Open(m_Bases->File_Path(file)) || (id = writer.Insert(table, columns, values)) < 0 || !writer.Commit())
            m_Error = writer.Error();
        return id;
    }

    std::unique_ptr<clsTest_Bases> m_Bases;
    QString m_Error;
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

