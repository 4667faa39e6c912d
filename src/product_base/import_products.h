#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

class clsTransaction;

// What an import of tables (technological cards, price lists) stores in the product base:
// the products it creates for names the base lacks, and the product the user chose for each
// name, so that the next file from the same source matches at once. Engine errors are thrown
// as clsError; everything is stored in one transaction on the product database, or nothing.

// The names remembered, in letter case folded, with their product codes.
QHash<QString, qlonglong> Load_Import_Names();

// Adds a product for each of `new_names` (short and full name the name, "Out" 100, no
// seasonal flag, no price: the product window shows it as "Нет цены"), numbered as
// Store_New_Product numbers a new product, and remembers each of them and each pair of
// `chosen` (a file's name and the product chosen for it), replacing what was remembered for
// the same name in any letter case. Returns the new products' codes in the order of the names.
// The product cursor then reads the table again and stays on its product.
QList<qlonglong> Store_Import_Products(const QStringList& new_names, const QList<std::pair<QString, qlonglong>>& chosen);

// Store_Import_Products within the caller's transaction on the product database, for an import
// that writes more beside the products in the same one; the product cursor is not read again.
QList<qlonglong> Insert_Import_Products(clsTransaction& trans, const QStringList& new_names,
                                        const QList<std::pair<QString, qlonglong>>& chosen);
