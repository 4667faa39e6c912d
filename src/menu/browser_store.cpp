#include "menu/browser_store.h"

#include "data/read_rows.h"
#include "data/row_kinds.h"
#include "data/tables.h"
#include "model/shared_values.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int Recipe_Base_Connection = 3;

QString Text_Of(const QVariant& value) { return value.isNull() ? QString() : value.toString(); }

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
        // Folds A to Z and nothing else, as SQLite does: "Soups" equals "SOUPS", but two Cyrillic
        // names that differ in case stay different names.
        const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c; };
        if (lower(x) != lower(y))
            return false;
    }
    return true;
}

// The order of two names without regard to letter case, compared as such only from where they
// differ: names of one base mostly share their beginning.
int Compare_Without_Case(const QString& a, const QString& b)
{
    const qsizetype n = std::min(a.size(), b.size());
    qsizetype same = 0;
    while (same < n && a[same] == b[same])
        ++same;
    // A character of two units is folded whole.
    if (same > 0 && a[same - 1].isHighSurrogate())
        --same;
    return QStringView(a).mid(same).compare(QStringView(b).mid(same), Qt::CaseInsensitive);
}

}

QList<Recipe_Base_Row> Load_Recipe_Bases()
{
    QList<Recipe_Base_Row> rows;
    for (const QVariantList& r : Read_Rows(Recipe_Base_Connection,
                                           QStringLiteral("SELECT BD_Name, BD_Table FROM ") + Quote_Ident(Bl_Bases_Table_Name())
                                               ))
        rows.append({Text_Of(r[0]), Text_Of(r[1])});
    return rows;
}

bool Recipe_Table_Exists(const QString& table_name)
{
    // An empty name is refused before any query is run.
    if (table_name.isEmpty())
        return false;
    for (const QVariantList& r :
         Read_Rows(Recipe_Base_Connection, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")))
        if (Same_Table_Name(Text_Of(r[0]), table_name))
            return true;
    return false;
}

std::optional<QList<Recipe_Dish_Row>> Load_Base_Dishes(const QString& recipe_table)
{
    clsRead read(Recipe_Base_Connection);
    if (!Recipe_Table_Exists(recipe_table))
        return std::nullopt;
    const clsRow_Kinds kinds = Read_Row_Kinds(read, recipe_table);
    QList<Recipe_Dish_Row> rows;
    std::vector<qint64> rowids;
    read.Each(QStringLiteral("SELECT l1, l2, rowid FROM ") + Quote_Ident(recipe_table) + QStringLiteral(" WHERE l15")
                  + In_Places(kinds.Dish.size()),
              kinds.Dish, [&](const clsSelect_Row& r) {
                  rows.append({r.Text(0), r.Text(1)});
                  rowids.push_back(qint64(r.Number(2)));
              });
    // Names in any letter case sort together, as people read them; dishes of one name keep
    // their stored order. The index hands the names over in the order of their letters' codes,
    // which is already that order when the names are written alike.
    bool ordered = true;
    for (qsizetype i = 1; i < rows.size() && ordered; ++i) {
        const int order = Compare_Without_Case(rows[i - 1].l1, rows[i].l1);
        ordered = order < 0 || (order == 0 && rowids[std::size_t(i - 1)] < rowids[std::size_t(i)]);
    }
    if (ordered)
        return rows;
    // Each name folded once: folded names compared as they are order as the names compared
    // without regard to case.
    struct Sort_Key
    {
        QString Folded;
        qint64 Rowid;
        qsizetype Row;
    };
    std::vector<Sort_Key> keys;
    keys.reserve(std::size_t(rows.size()));
    for (qsizetype i = 0; i < rows.size(); ++i)
        keys.push_back({rows[i].l1.toCaseFolded(), rowids[std::size_t(i)], i});
    std::sort(keys.begin(), keys.end(), [](const Sort_Key& a, const Sort_Key& b) {
        const int order = QString::compare(a.Folded, b.Folded);
        return order != 0 ? order < 0 : a.Rowid < b.Rowid;
    });
    QList<Recipe_Dish_Row> sorted;
    sorted.reserve(rows.size());
    for (const Sort_Key& key : keys)
        sorted.append(std::move(rows[key.Row]));
    return sorted;
}

std::optional<QList<Recipe_Product_Row>> Load_Dish_Products(const QString& recipe_table, const QString& dish_name)
{
    clsRead read(Recipe_Base_Connection);
    if (!Recipe_Table_Exists(recipe_table))
        return std::nullopt;
    const clsRow_Kinds kinds = Read_Row_Kinds(read, recipe_table);
    QList<Recipe_Product_Row> rows;
    read.Each(QStringLiteral("SELECT l1, l18, l21 FROM ") + Quote_Ident(recipe_table)
                  + QStringLiteral(" WHERE l1 = ? AND l15") + In_Places(kinds.Product.size())
                  + QStringLiteral(" ORDER BY rowid"),
              QVariantList{dish_name} + kinds.Product,
              [&rows](const clsSelect_Row& r) { rows.append({r.Text(0), r.Text(1), r.Text(2)}); });
    return rows;
}

std::optional<QString> Recipe_Table_Of(const QString& base_name)
{
    const QList<QVariantList> rows =
        Read_Rows(Recipe_Base_Connection,
                  QStringLiteral("SELECT BD_Table FROM ") + Quote_Ident(Bl_Bases_Table_Name())
                      + QStringLiteral(" WHERE BD_Name = ? LIMIT 1"),
                  {base_name});
    if (rows.isEmpty())
        return std::nullopt;
    // A base whose BD_Table is NULL gives an empty string, not an empty optional;
    // Recipe_Table_Exists then refuses that name.
    return Text_Of(rows.first()[0]);
}
