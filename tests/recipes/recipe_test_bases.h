#pragma once

// The recipe editor's fixtures: the menu tests' small real base sets, plus rows with any
// columns and the rows of a table read back as stored.

#include "menu/menu_test_bases.h"

#include "data/tables.h"
#include "model/shared_values.h"
#include "recipes/dish.h"

#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

class clsRecipe_Test_Bases : public clsMenu_Test_Bases
{
public:
    // A row of any columns in a file of the set.
    void Row(const QString& file, const QString& table, const QStringList& columns, const QVariantList& values)
    {
        Write_Row(File_Path(file), table, columns, values, m_Row_Error);
    }
    void Recipe_Row(const QString& table, const QStringList& columns, const QVariantList& values)
    {
        Row(Bl_List_File, table, columns, values);
    }
    bool Rows_Valid() const { return Is_Valid() && m_Row_Error.isEmpty(); }
    QString Rows_Error() const { return m_Row_Error.isEmpty() ? Error() : m_Row_Error; }

    // The rows of a recipe table as stored, each as "column=value" for the columns asked for
    // (null as "~"), in stored order.
    QStringList Stored(const QString& table, const QStringList& columns) const
    {
        QStringList out;
        for (const QVariantMap& row : Read_Table(File_Path(Bl_List_File), table)) {
            QStringList cells;
            for (const QString& column : columns) {
                const QVariant v = row.value(column);
                cells << column + u'=' + (v.isNull() ? QStringLiteral("~") : v.toString());
            }
            out << cells.join(u' ');
        }
        return out;
    }

private:
    QString m_Row_Error;
};

// A line as the editor holds it.
inline Dish_Line Line_Of(const QString& code, const QString& gross, const QString& net, const QString& short_name,
                         const QString& full_name)
{
    Dish_Line line;
    line.Code = code;
    line.Gross = gross;
    line.Net = net;
    line.Short_Name = short_name;
    line.Full_Name = full_name;
    return line;
}
