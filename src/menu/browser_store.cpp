#include "menu/browser_store.h"

#include "data/connection_layer.h"
#include "data/tables.h"
#include "model/shared_values.h"

#include <algorithm>

namespace {

const QString Recipe_Base_Connection = QStringLiteral("3");

QString Field_Text(const char* name) { return Get_Field(QString::fromLatin1(name)).Value().toString(); }

// Table names as the engine compares them: Latin letters without regard to case.
bool Same_Table_Name(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        if (x == y)
            continue;
        const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c; };
        if (lower(x) != lower(y))
            return false;
    }
    return true;
}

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
    Open_Query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
    const int count = Rec_Count();
    if (count > 0)
        Move_First();
    for (int i = 0; i < count; ++i) {
        if (Same_Table_Name(Field_Text("name"), table_name))
            return true;
        if (i + 1 < count)
            Move_Next();
    }
    return false;
}

std::optional<QList<Recipe_Dish_Row>> Load_Base_Dishes(const QString& recipe_table)
{
    if (!Recipe_Table_Exists(recipe_table))
        return std::nullopt;
    QList<Recipe_Dish_Row> rows;
    Open_Query(QStringLiteral("SELECT l1, l2 FROM ") + Quote_Ident(recipe_table) +
                   QStringLiteral(" WHERE l15 LIKE ?"),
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
    // Names in any letter case sort together, as people read them; dishes of one name keep
    // their stored order.
    std::stable_sort(rows.begin(), rows.end(), [](const Recipe_Dish_Row& a, const Recipe_Dish_Row& b) {
        return a.l1.compare(b.l1, Qt::CaseInsensitive) < 0;
    });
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
