/*
 * Reads what a dish needs from a recipe table and from the product table, either for one dish or
 * product at a time or for a whole list at once. The one-dish functions stop at the first header
 * row or gather product rows in rowid order. The list functions fill a map that already holds an
 * empty entry for each requested key, so a key without rows keeps its defaults. Both ways must
 * choose the same rows, so a changed condition in one has to be repeated in the other.
 */
#include "menu/recipe_store.h"

#include "data/product_cursor.h"
#include "data/read_rows.h"
#include "data/row_kinds.h"
#include "data/tables.h"
#include "model/error.h"
#include "model/shared_values.h"

#include <algorithm>

namespace {

constexpr int Recipe_Connection = 3;

QString Text_Of(const QVariant& value) { return value.isNull() ? QString() : value.toString(); }

// Values go into a query as bound values, a few hundred a query.
constexpr qsizetype Chunk = 500;

// A product row read as the columns l14, l17, l18, l20, l21 from the row's column `first` on.
clsRecipe_Product Product_Of(const clsSelect_Row& r, int first)
{
    clsRecipe_Product p;
    p.l14 = r.Value(first);
    p.l17 = r.Value(first + 1);
    p.l18 = r.Value(first + 2);
    p.l20 = r.Text(first + 3);
    p.l21 = r.Text(first + 4);
    return p;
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
    const QList<QVariantList> rows =
        Read_Rows(Recipe_Connection, QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table_name});
    // No rows means no such table, which stays distinct from the empty text returned when every
    // column is present.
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
    // The select order is l1, l3, l2, so index 2 below is l2 and index 1 is l3. A null l2 fails
    // the comparison just as an empty one does.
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
    const clsRow_Kinds kinds = Read_Row_Kinds(read, table_name);
    read.Each(QStringLiteral("SELECT l14, l17, l18, l20, l21 FROM ") + Quote_Ident(table_name)
                  + QStringLiteral(" WHERE l1 = ? AND l15") + In_Places(kinds.Product.size())
                  + QStringLiteral(" ORDER BY rowid"),
              QVariantList{dish_name} + kinds.Product, [&rows](const clsSelect_Row& r) { rows.push_back(Product_Of(r, 0)); });
    return rows;
}

clsProduct_Season Read_Product_Season(long long code, int month)
{
    clsProduct_Season s;
    // The lookup moves the one product cursor, which the product window shares.
    clsProduct_Cursor& cursor = Product_Cursor();
    // An unknown code leaves the defaults, not seasonal and a null retention.
    if (!cursor.Find(code))
        return s;
    bool ok = false;
    // The conversion runs before ok is tested, so a value that is not a number counts as not
    // seasonal.
    s.Seasonal = cursor.Field(QStringLiteral("l72")).toInt(&ok) == 1 && ok;
    // The month picks the column: 3 reads "Потери3".
    s.Retention = cursor.Field(QStringLiteral("Потери%1").arg(month));
    return s;
}

std::map<QString, clsRecipe_Dish> Read_Recipe_Dishes(const QString& table_name, const QStringList& dish_names)
{
    std::map<QString, clsRecipe_Dish> dishes;
    QStringList names;
    // A repeated name is inserted once and asked for once, so its product rows are not gathered
    // twice.
    for (const QString& name : dish_names)
        if (dishes.emplace(name, clsRecipe_Dish{}).second)
            names << name;
    clsRead read(Recipe_Connection);
    const clsRow_Kinds kinds = Read_Row_Kinds(read, table_name);
    // The rows are told apart by the very conditions of the one-dish reads.
    const QString query = QStringLiteral("SELECT l1, l2 <> '' AND l13 = '0', l15") + In_Places(kinds.Product.size())
                          + QStringLiteral(", l2, l3, l14, l17, l18, l20, l21 FROM ") + Quote_Ident(table_name)
                          + QStringLiteral(" WHERE l1");
    for (qsizetype from = 0; from < names.size(); from += Chunk) {
        const QStringList part = names.mid(from, Chunk);
        // The placeholders for the kinds stand in the select list, ahead of those in WHERE, so
        // their values must be bound first.
        QVariantList params = kinds.Product;
        for (const QString& name : part)
            params << name;
        read.Each(query + In_Places(part.size()) + QStringLiteral(" ORDER BY rowid"), params, [&](const clsSelect_Row& r) {
            clsRecipe_Dish& dish = dishes[r.Text(0)];
            // Rows arrive in rowid order, so the first match becomes the header and later ones are
            // passed over. A null test result counts as false, as it would in a WHERE clause.
            if (!dish.Header && !r.Is_Null(1) && r.Number(1) != 0) {
                clsRecipe_Header h;
                h.l1 = r.Text(0);
                h.l2 = r.Text(3);
                h.l3 = r.Value(4);
                dish.Header = std::move(h);
            }
            // Tested apart from the header, so one row can serve as both.
            if (!r.Is_Null(2) && r.Number(2) != 0)
                dish.Products.push_back(Product_Of(r, 5));
        });
    }
    return dishes;
}

std::map<long long, clsProduct_Season> Read_Product_Seasons(const std::vector<long long>& codes, int month)
{
    std::map<long long, clsProduct_Season> seasons;
    std::vector<long long> keys;
    for (long long code : codes)
        if (seasons.emplace(code, clsProduct_Season{}).second)
            keys.push_back(code);
    // As the cursor finds a product: the first of the code in table order.
    std::map<long long, bool> seen;
    clsRead read(2);
    const QString query = QStringLiteral("SELECT ") + Quote_Ident(QStringLiteral("Код")) + QStringLiteral(", l72, ")
                          + Quote_Ident(QStringLiteral("Потери%1").arg(month)) + QStringLiteral(" FROM ")
                          + Quote_Ident(Prod_Table_Name()) + QStringLiteral(" WHERE ") + Quote_Ident(QStringLiteral("Код"));
    for (std::size_t from = 0; from < keys.size(); from += std::size_t(Chunk)) {
        const std::size_t n = std::min(std::size_t(Chunk), keys.size() - from);
        QVariantList params;
        for (std::size_t i = 0; i < n; ++i)
            params << keys[from + i];
        read.Each(query + In_Places(qsizetype(n)) + QStringLiteral(" ORDER BY rowid"), params, [&](const clsSelect_Row& r) {
            const long long code = qlonglong(r.Number(0));
            // With two rows for code 17, the second stops here and cannot overwrite the first.
            if (seen[code])
                return;
            seen[code] = true;
            clsProduct_Season& s = seasons[code];
            bool ok = false;
            s.Seasonal = r.Value(1).toInt(&ok) == 1 && ok;
            s.Retention = r.Value(2);
        });
    }
    return seasons;
}
