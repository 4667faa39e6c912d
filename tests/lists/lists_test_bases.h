#pragma once

// A fresh set of the three database files in a temporary folder for the list windows' tests:
// rows added through the bases tool's writer, then connected as the start-up does.

#include "support/connected_test_bases.h"
#include "support/test_support.h"

#include "data/connection_layer.h"
#include "data/tables.h"
#include "model/shared_values.h"

#include <QList>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

class clsLists_Test_Bases : public clsConnected_Test_Bases
{
public:
    // A row of a table of the costing database.
    void Calc_Row(const QString& table, const QStringList& columns, const QVariantList& values)
    {
        Insert(Calc_Base_File, table, columns, values);
    }
    void Sale_Point(long long id, const QVariant& name) { Calc_Row(Real_Table, {"ID", "l1"}, {id, name}); }
    void Supplier(long long id, const QVariant& name, const QVariant& comment = {})
    {
        Calc_Row(Client_Table, {"ID", "l1", "l2"}, {id, name, comment});
    }
    void Unit(long long id, const QString& pref) { Calc_Row(EDI_Table, {"ID", "Pref", "Koef"}, {id, pref, 1.0}); }
    void Markup_Row(long long kod, long long real) { Calc_Row(Price_Table, {"KodProd", "ID_Real", "Nac"}, {kod, real, 10.0}); }
    void Price_Row(long long kod, long long sel) { Calc_Row(Price_Table, {"KodProd", "ID_Sel", "Price"}, {kod, sel, 1.0}); }
    // One product line of a stored menu.
    void Menu_Row(const QString& date, long long real, const QString& variant)
    {
        Calc_Row(Menu_Table, {"Date", "ID_Real", "NameMenu", "NameBl", "KodProd"}, {date, real, variant, QStringLiteral("Блюдо"), 1});
    }

    QString Calc_File() const { return File_Path(Calc_Base_File); }
    // The rows of a table of the costing database as the file holds them, in stored order.
    QList<QVariantMap> Calc_Table(const QString& table) const { return Read_Table(Calc_File(), table); }
};
