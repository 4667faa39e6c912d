#include "menu/browser_store.h"

#include "data/connection_layer.h"
#include "data/tables.h"
#include "model/shared_values.h"

namespace {

const QString Recipe_Base_Connection = QStringLiteral("3");

QString Field_Text(const char* name) { return Get_Field(QString::fromLatin1(name)).Value().toString(); }

}

QList<Recipe_Base_Row> Load_Recipe_Bases()
{
    QList<Recipe_Base_Row> rows;
    Set_Active_Base(Recipe_Base_Connection);
    Open_Query(QStringLiteral("SELECT BD_Name, BD_Table FROM ") + Quote_Ident(Bl_Bases_Table_Name()));
    const int count = Rec_Count();
    rows.reserve(count);
    if (count > 0)
        Move_First();
    for (int i = 0; i < count; ++i) {
        rows.append({Field_Text("BD_Name"), Field_Text("BD_Table")});
        if (i + 1 < count)
            Move_Next();
    }
    return rows;
}

bool Recipe_Table_Exists(const QString& table_name)
{
    if (table_name.isEmpty())
        return false;
    Set_Active_Base(Recipe_Base_Connection);
    Open_Query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?"), {table_name});
    return Rec_Count() > 0;
}

std::optional<QList<Recipe_Dish_Row>> Load_Base_Dishes(const QString& recipe_table)
{
    if (!Recipe_Table_Exists(recipe_table))
        return std::nullopt;
    QList<Recipe_Dish_Row> rows;
    Open_Query(QStringLiteral("SELECT l1, l2 FROM ") + Quote_Ident(recipe_table) +
                   QStringLiteral(" WHERE l15 LIKE ? ORDER BY l1"),
               {QStringLiteral("*bld*")});
    const int count = Rec_Count();
    rows.reserve(count);
    if (count > 0)
        Move_First();
    for (int i = 0; i < count; ++i) {
        rows.append({Field_Text("l1"), Field_Text("l2")});
        if (i + 1 < count)
            Move_Next();
    }
    return rows;
}

std::optional<QList<Recipe_Product_Row>> Load_Dish_Products(const QString& recipe_table, const QString& dish_name)
{
    if (!Recipe_Table_Exists(recipe_table))
        return std::nullopt;
    QList<Recipe_Product_Row> rows;
    Open_Query(QStringLiteral("SELECT l1, l18, l21 FROM ") + Quote_Ident(recipe_table) +
                   QStringLiteral(" WHERE l1 = ? AND l15 LIKE ?"),
               {dish_name, QStringLiteral("pro*")});
    const int count = Rec_Count();
    rows.reserve(count);
    if (count > 0)
        Move_First();
    for (int i = 0; i < count; ++i) {
        rows.append({Field_Text("l1"), Field_Text("l18"), Field_Text("l21")});
        if (i + 1 < count)
            Move_Next();
    }
    return rows;
}

std::optional<QString> Recipe_Table_Of(const QString& base_name)
{
    Set_Active_Base(Recipe_Base_Connection);
    Open_Query(QStringLiteral("SELECT BD_Table FROM ") + Quote_Ident(Bl_Bases_Table_Name()) +
                   QStringLiteral(" WHERE BD_Name = ?"),
               {base_name});
    if (Rec_Count() == 0)
        return std::nullopt;
    Move_First();
    return Field_Text("BD_Table");
}
