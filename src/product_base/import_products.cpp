/*
 * Creates products in bulk and remembers which product each file name was matched to.
 * Store_Import_Products opens the transaction on the product database, lets Insert_Import_Products
 * do the writing, commits, and then reloads the shared cursor. Insert_Import_Products adds the new
 * products first and appends them to the user's choices, so that one loop replaces the remembered
 * names of both. Names match trimmed and case-folded, and Load_Import_Names has to fold its keys
 * the same way as the replacing loop does.
 */
#include "product_base/import_products.h"

#include "data/product_cursor.h"
#include "data/read_rows.h"
#include "data/tables.h"
#include "data/transaction.h"
#include "model/value_reader.h"

#include <algorithm>

namespace {

constexpr int Costing = 1;
constexpr int Products = 2;

QString Q(const QString& name) { return Quote_Ident(name); }

bool Names_Table_Exists(clsRead& read)
{
    return !read.Rows(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"),
                      {Import_Names_Table_Name()})
                .isEmpty();
}

// Counts as 0 when Read_Code yields no code, so that with nothing to number from the first new
// product gets 1.
long long Largest(const QVariant& value) { return Read_Code(value).value_or(0); }

}

QHash<QString, qlonglong> Load_Import_Names()
{
    QHash<QString, qlonglong> names;
    clsRead read(Products);
    if (!Names_Table_Exists(read))
        return names;
    // Later rows come from later choices.
    read.Each(QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %4")
                  .arg(Q(QStringLiteral("Name")), Q(QStringLiteral("KodProd")), Q(Import_Names_Table_Name()),
                       Q(QStringLiteral("ID"))),
              {}, [&](const clsSelect_Row& row) {
                  // A later insert of the same key overwrites the earlier one, so the highest ID
                  // wins: "Milk" with code 10 in row 3 and "milk " with code 12 in row 7 load as
                  // one entry, "milk" with 12.
                  if (!row.Is_Null(0) && !row.Is_Null(1))
                      names.insert(row.Text(0).trimmed().toCaseFolded(), qlonglong(row.Value(1).toLongLong()));
              });
    return names;
}

QList<qlonglong> Insert_Import_Products(clsTransaction& trans, const QStringList& new_names,
                                        const QList<std::pair<QString, qlonglong>>& chosen)
{
    // The price table can name codes of products deleted since.
    const long long priced =
        Largest(Read_Rows(Costing, QStringLiteral("SELECT Max(KodProd) FROM ") + Q(Price_Table_Name())).value(0).value(0));
    QList<qlonglong> codes;
    QList<std::pair<QString, qlonglong>> remembered = chosen;
    clsRead read(Products);
    // Holds the last code in use and is raised before each insert: with 40 the largest in the
    // products and 45 in the prices, the new products get 46, 47 and so on.
    long long code = std::max(Largest(read.Rows(QStringLiteral("SELECT Max(%1) FROM %2")
                                                     .arg(Q(QStringLiteral("Код")), Q(Prod_Table_Name())))
                                          .value(0)
                                          .value(0)),
                              priced);
    for (const QString& name : new_names) {
        trans.Execute(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5) VALUES (?, ?, ?, ?)")
                          .arg(Q(Prod_Table_Name()), Q(QStringLiteral("Код")), Q(QStringLiteral("Имя")),
                               Q(QStringLiteral("Имя2")), Q(QStringLiteral("Out"))),
                      {++code, name, name, 100});
        codes << code;
        remembered.append({name, code});
    }
    trans.Execute(Import_Names_Create_Sql());
    // Names are folded here and not in SQL, because SQLite's own case folding covers ASCII letters
    // only. The list is read once, before the loop, so a name that occurs twice in `remembered`
    // leaves two rows, and Load_Import_Names settles which one counts.
    QList<std::pair<qlonglong, QString>> stored;
    read.Each(QStringLiteral("SELECT %1, %2 FROM %3")
                  .arg(Q(QStringLiteral("ID")), Q(QStringLiteral("Name")), Q(Import_Names_Table_Name())),
              {}, [&](const clsSelect_Row& row) {
                  stored.append({qlonglong(row.Value(0).toLongLong()), row.Text(1).trimmed().toCaseFolded()});
              });
    for (const auto& [name, product] : remembered) {
        const QString folded = name.trimmed().toCaseFolded();
        for (const auto& [id, stored_name] : stored)
            if (stored_name == folded)
                trans.Execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                                  .arg(Q(Import_Names_Table_Name()), Q(QStringLiteral("ID"))),
                              {id});
        trans.Execute(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                          .arg(Q(Import_Names_Table_Name()), Q(QStringLiteral("Name")), Q(QStringLiteral("KodProd"))),
                      {name.trimmed(), product});
    }
    return codes;
}

QList<qlonglong> Store_Import_Products(const QStringList& new_names, const QList<std::pair<QString, qlonglong>>& chosen)
{
    QList<qlonglong> codes;
    {
        // The block ends the transaction before the cursor reloads.
        clsTransaction trans(Products);
        codes = Insert_Import_Products(trans, new_names, chosen);
        trans.Commit();
    }
    clsProduct_Cursor& cursor = Product_Cursor();
    cursor.Reload(cursor.Code());
    return codes;
}
