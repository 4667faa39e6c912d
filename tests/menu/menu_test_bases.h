#pragma once

// Small real base sets for the menu tests: a fresh set of the three files in a temporary
// folder, rows added through the bases tool's writer, then connected as the program does.

#include "support/connected_test_bases.h"
#include "support/test_support.h"

#include "data/connection_layer.h"
#include "data/tables.h"
#include "model/shared_values.h"
#include "model/workspace.h"

#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

class clsMenu_Test_Bases : public clsConnected_Test_Bases
{
public:
    void Price_Row(long long kod, long long sel, const QVariant& price, const QVariant& nac = {}, const QVariant& edi = {},
                   const QVariant& date = {})
    {
        Insert(Calc_Base_File, Price_Table_Name(), {"KodProd", "ID_Sel", "Price", "Nac", "EdI", "Date"},
               {kod, sel, price, nac, edi, date});
    }
    void Markup_Row(long long kod, long long real, const QVariant& nac)
    {
        Insert(Calc_Base_File, Price_Table_Name(), {"KodProd", "ID_Real", "Nac"}, {kod, real, nac});
    }
    void Unit(long long id, const QVariant& koef)
    {
        Insert(Calc_Base_File, EDI_Table_Name(), {"ID", "Pref", "Koef"}, {id, QStringLiteral("ед%1").arg(id), koef});
    }
    void Sale_Point(long long id, const QString& name) { Insert(Calc_Base_File, Real_Table_Name(), {"ID", "l1"}, {id, name}); }

    // A product; retention maps a month 1..12 to its "Потери" value.
    void Product(long long code, const QString& name, bool seasonal = false, const QMap<int, QVariant>& retention = {})
    {
        QStringList columns{QStringLiteral("Код"), QStringLiteral("Имя"), QStringLiteral("Имя2"), QStringLiteral("l72"),
                            QStringLiteral("Out")};
        QVariantList values{code, name, name, seasonal ? 1 : 0, 100.0};
        for (auto it = retention.cbegin(); it != retention.cend(); ++it) {
            columns << QStringLiteral("Потери%1").arg(it.key());
            values << it.value();
        }
        Insert(Prod_Base_File, Prod_Table_Name(), columns, values);
    }

    // A dish row ("l15" "bld") with its output, code and "l13".
    void Dish(const QString& table, const QString& name, const QVariant& out, const QVariant& code = {},
              const QString& l13 = QStringLiteral("0"))
    {
        Insert(Bl_List_File, table, {"l1", "l2", "l3", "l13", "l15"}, {name, out, code, l13, QStringLiteral("bld")});
    }
    // A product row of a dish: code, gross and net mass texts, short and full name.
    void Line(const QString& table, const QString& dish, const QVariant& code, const QVariant& brutto,
              const QVariant& netto, const QString& name)
    {
        Insert(Bl_List_File, table, {"l1", "l14", "l15", "l17", "l18", "l20", "l21"},
               {dish, code, QStringLiteral("pro"), brutto, netto, name, name + QStringLiteral(" (полн.)")});
    }
};

// The menu workspace as text, field by field, to tell whether anything changed.
inline QStringList Workspace_Snapshot()
{
    QStringList out;
    for (const auto& row : Menu_Variants)
        out << QStringLiteral("variant %1 %2").arg(row.Number, row.Name);
    for (int j = 1; j <= Variant_Dishes.Upper(); ++j) {
        if (!Variant_Dishes.Has(j))
            continue;
        for (const auto& entry : *Variant_Dishes(j)->colBludo()) {
            const auto h = entry->clsProds();
            out << QStringLiteral("header %1: %2|%3|%4|%5|%6|%7")
                       .arg(j)
                       .arg(h->FullName, h->ShortName, h->out, h->ID, h->ID_Price)
                       .arg(h->SV);
        }
    }
    out << QStringLiteral("slots %1").arg(Menu_Dishes.Upper());
    for (int s = 1; s <= Menu_Dishes.Upper(); ++s) {
        if (!Menu_Dishes.Has(s))
            continue;
        for (const auto& entry : *Menu_Dishes(s)) {
            const auto p = entry->clsProds();
            out << QStringLiteral("line %1: %2|%3|%4|%5|%6|%7|%8|%9")
                       .arg(s)
                       .arg(p->Kod.toString(), p->FullName, p->ShortName)
                       .arg(p->Brutto, 0, 'g', 17)
                       .arg(p->Netto, 0, 'g', 17)
                       .arg(p->En, 0, 'g', 17)
                       .arg(p->NameND, p->out + u'/' + p->ID);
        }
    }
    return out;
}
