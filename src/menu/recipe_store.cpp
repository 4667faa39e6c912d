#include "menu/recipe_store.h"

#include "data/connection_layer.h"
#include "data/product_cursor.h"
#include "data/tables.h"
#include "model/error.h"
#include "model/shared_values.h"

namespace {

QString Text_Of(const QVariant& value) { return value.isNull() ? QString() : value.toString(); }

// Connections in the order the snapshot ends them: the product database last.
const char* const Snapshot_Bases[3] = {"1", "3", "2"};

}

clsRead_Snapshot::clsRead_Snapshot()
{
    for (int i = 0; i < 3; ++i) {
        Set_Active_Base(QLatin1String(Snapshot_Bases[i]));
        try {
            Execute_Sql(QStringLiteral("BEGIN"));
            m_Begun[i] = true;
        } catch (const clsError&) {
            // Already inside a transaction of its own: its reads join it.
        }
    }
}

clsRead_Snapshot::~clsRead_Snapshot()
{
    for (int i = 0; i < 3; ++i) {
        if (!m_Begun[i])
            continue;
        Set_Active_Base(QLatin1String(Snapshot_Bases[i]));
        try {
            Execute_Sql(QStringLiteral("COMMIT"));
        } catch (const clsError&) {
            try {
                Execute_Sql(QStringLiteral("ROLLBACK"));
            } catch (const clsError&) {
                // Nothing was written: the read transaction ends with the connection.
            }
        }
    }
}

QStringList Recipe_Columns()
{
    return {QStringLiteral("l1"),  QStringLiteral("l2"),  QStringLiteral("l3"),  QStringLiteral("l13"),
            QStringLiteral("l14"), QStringLiteral("l15"), QStringLiteral("l16"), QStringLiteral("l17"),
            QStringLiteral("l18"), QStringLiteral("l20"), QStringLiteral("l21")};
}

std::optional<QString> Missing_Recipe_Column(const QString& table_name)
{
    Set_Active_Base(QStringLiteral("3"));
    Open_Query(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table_name});
    const int count = Rec_Count();
    if (count <= 0)
        return std::nullopt;
    QStringList present;
    Move_First();
    for (int i = 0; i < count; ++i) {
        present << Get_Field(QStringLiteral("name")).Value().toString();
        Move_Next();
    }
    for (const QString& column : Recipe_Columns())
        if (!present.contains(column, Qt::CaseInsensitive))
            return column;
    return QString();
}

std::optional<QString> Find_Recipe_Table(const QString& base_name)
{
    Set_Active_Base(QStringLiteral("3"));
    Open_Query(QStringLiteral("SELECT BD_Table FROM ") + Quote_Ident(Bl_Bases_Table)
                   + QStringLiteral(" WHERE BD_Name = ? ORDER BY rowid"),
               {base_name});
    if (Rec_Count() <= 0)
        return std::nullopt;
    Move_First();
    return Text_Of(Get_Field(QStringLiteral("BD_Table")).Value());
}

std::optional<clsRecipe_Header> Read_Recipe_Header(const QString& table_name, const QString& dish_name)
{
    Set_Active_Base(QStringLiteral("3"));
    Open_Query(QStringLiteral("SELECT l1, l3, l2 FROM ") + Quote_Ident(table_name)
                   + QStringLiteral(" WHERE l1 = ? AND l2 <> '' AND l13 = '0' ORDER BY rowid"),
               {dish_name});
    if (Rec_Count() <= 0)
        return std::nullopt;
    Move_First();
    clsRecipe_Header h;
    h.l1 = Text_Of(Get_Field(QStringLiteral("l1")).Value());
    h.l2 = Text_Of(Get_Field(QStringLiteral("l2")).Value());
    h.l3 = Get_Field(QStringLiteral("l3")).Value();
    return h;
}

std::vector<clsRecipe_Product> Read_Recipe_Products(const QString& table_name, const QString& dish_name)
{
    std::vector<clsRecipe_Product> rows;
    Set_Active_Base(QStringLiteral("3"));
    Open_Query(QStringLiteral("SELECT l2, l3, l14, l16, l17, l18, l20, l21 FROM ") + Quote_Ident(table_name)
                   + QStringLiteral(" WHERE l1 = ? AND l15 LIKE 'pro*' ORDER BY rowid"),
               {dish_name});
    const int count = Rec_Count();
    if (count <= 0)
        return rows;
    rows.reserve(std::size_t(count));
    Move_First();
    for (int i = 0; i < count; ++i) {
        clsRecipe_Product p;
        p.l14 = Get_Field(QStringLiteral("l14")).Value();
        p.l17 = Get_Field(QStringLiteral("l17")).Value();
        p.l18 = Get_Field(QStringLiteral("l18")).Value();
        p.l20 = Text_Of(Get_Field(QStringLiteral("l20")).Value());
        p.l21 = Text_Of(Get_Field(QStringLiteral("l21")).Value());
        rows.push_back(std::move(p));
        Move_Next();
    }
    return rows;
}

clsProduct_Season Read_Product_Season(long long code, int month)
{
    clsProduct_Season s;
    // The lookup moves the one product cursor, which the product window shares.
    clsProduct_Cursor& cursor = Product_Cursor();
    if (!cursor.Find(code))
        return s;
    bool ok = false;
    s.Seasonal = cursor.Field(QStringLiteral("l72")).toInt(&ok) == 1 && ok;
    s.Retention = cursor.Field(QStringLiteral("Потери%1").arg(month));
    return s;
}
