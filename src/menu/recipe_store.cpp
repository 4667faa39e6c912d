#include "menu/recipe_store.h"

#include "data/product_cursor.h"
#include "data/read_rows.h"
#include "data/tables.h"
#include "model/error.h"
#include "model/shared_values.h"

namespace {

constexpr int Recipe_Connection = 3;

QString Text_Of(const QVariant& value) { return value.isNull() ? QString() : value.toString(); }

}

QStringList Recipe_Columns()
{
    return {QStringLiteral("l1"),  QStringLiteral("l2"),  QStringLiteral("l3"),  QStringLiteral("l13"),
            QStringLiteral("l14"), QStringLiteral("l15"), QStringLiteral("l16"), QStringLiteral("l17"),
            QStringLiteral("l18"), QStringLiteral("l20"), QStringLiteral("l21")};
}

std::optional<QString> Missing_Recipe_Column(const QString& table_name)
{
    const QList<QVariantList> rows =
        Read_Rows(Recipe_Connection, QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table_name});
    if (rows.isEmpty())
        return std::nullopt;
    QStringList present;
    for (const QVariantList& r : rows)
        present << Text_Of(r[0]);
    for (const QString& column : Recipe_Columns())
        if (!present.contains(column, Qt::CaseInsensitive))
            return column;
    return QString();
}

std::optional<clsRecipe_Header> Read_Recipe_Header(const QString& table_name, const QString& dish_name)
{
    const QList<QVariantList> rows =
        Read_Rows(Recipe_Connection,
                  QStringLiteral("SELECT l1, l3, l2 FROM ") + Quote_Ident(table_name)
                      + QStringLiteral(" WHERE l1 = ? AND l2 <> '' AND l13 = '0' ORDER BY rowid LIMIT 1"),
                  {dish_name});
    if (rows.isEmpty())
        return std::nullopt;
    clsRecipe_Header h;
    h.l1 = Text_Of(rows.first()[0]);
    h.l2 = Text_Of(rows.first()[2]);
    h.l3 = rows.first()[1];
    return h;
}

std::vector<clsRecipe_Product> Read_Recipe_Products(const QString& table_name, const QString& dish_name)
{
    std::vector<clsRecipe_Product> rows;
    clsRead read(Recipe_Connection);
    read.Each(QStringLiteral("SELECT l14, l17, l18, l20, l21 FROM ") + Quote_Ident(table_name)
                  + QStringLiteral(" WHERE l1 = ? AND l15 LIKE 'pro*' ORDER BY rowid"),
              {dish_name}, [&rows](const clsSelect_Row& r) {
                  clsRecipe_Product p;
                  p.l14 = r.Value(0);
                  p.l17 = r.Value(1);
                  p.l18 = r.Value(2);
                  p.l20 = r.Text(3);
                  p.l21 = r.Text(4);
                  rows.push_back(std::move(p));
              });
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
