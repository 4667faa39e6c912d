/*
 * Reads and changes products, mostly through the shared product cursor on connection 2, and
 * supplier prices and markup rules with SQL on connection 1. Edits of a product find its code
 * again inside the cursor's write, while each change of a price or a rule opens its own
 * clsTransaction and counts only once Commit is reached. Prices and rules live in one table:
 * ID_Sel above 0 marks a price row, and ID_Real ties a rule to its sale point. Codes go through
 * Code_Of where a bad one must stop the call, and through Code_Or_None where it may count as 0.
 */
#include "product_base/product_store.h"

#include <algorithm>

#include "data/product_cursor.h"
#include "data/read_rows.h"
#include "data/tables.h"
#include "data/transaction.h"
#include "model/error.h"
#include "model/name_rules.h"
#include "model/shared_values.h"
#include "model/value_reader.h"

namespace {

constexpr int Costing = 1;
constexpr int Products = 2;
const QString Date_Format = QStringLiteral("dd.MM.yyyy");

QString Text_Of(const QVariant& value) { return value.isNull() ? QString() : value.toString(); }

// A product's code, which must be a whole number.
qlonglong Code_Of(const QVariant& value)
{
    const std::optional<long long> code = Read_Code(value);
    if (!code)
        throw Value_Refused(value, Value_Kind::Whole);
    return *code;
}

[[noreturn]] void Product_Missing()
{
    throw clsError(Err::No_Current_Record, QStringLiteral("Продукт не обнаружен"));
}

// Changes the product with the code inside one write of the cursor.
void Edit_Product(qlonglong code, const clsField_Values& fields)
{
    clsProduct_Cursor& cursor = Product_Cursor();
    // The search runs inside the write because the shared cursor may stand on another product by
    // now. A missing code throws before Edit begins, so no field has been touched. Edit, Set and
    // Update must keep this order: Set fills the record that Edit opened, and Update stores it.
    cursor.Write([&] {
        if (!cursor.Find(code))
            Product_Missing();
        cursor.Edit();
        for (const auto& [name, value] : fields)
            cursor.Set(name, value);
        cursor.Update();
    });
}

QString Price_Table_Sql() { return Quote_Ident(Price_Table_Name()); }

// The query must select the ID first and the name second. A row whose ID is no whole number is
// still listed, with ID 0.
QList<clsNamed_Row> Named_Rows(const QString& query)
{
    QList<clsNamed_Row> list;
    for (const QVariantList& row : Read_Rows(Costing, query))
        list.append({Code_Or_None(row[0]).value_or(0), Text_Of(row[1])});
    return list;
}

}

// ---- Products

QStringList Product_Full_Names() { return Product_Cursor().Column_Texts(QStringLiteral("Имя2")); }

std::optional<clsPicked_Product> Product_At(int position)
{
    clsProduct_Cursor& cursor = Product_Cursor();
    if (!cursor.Move_To(position))
        return std::nullopt;
    clsPicked_Product product;
    product.Name = Text_Of(cursor.Field(QStringLiteral("Имя")));
    product.Full_Name = Text_Of(cursor.Field(QStringLiteral("Имя2")));
    // Read after the move, so a code that is no whole number throws with the cursor already
    // standing on that product.
    product.Code = Code_Of(cursor.Field(QStringLiteral("Код")));
    return product;
}

namespace {

// The columns of the card, in the order Current_Product reads them.
const QStringList& Card_Fields()
{
    // Built once, on the first call. Five single fields come first, then twelve pairs, 29 names in
    // all; Current_Product reads the values by position, so a change of the order here must be
    // made there too.
    static const QStringList fields = [] {
        QStringList names{QStringLiteral("Код"), QStringLiteral("Имя"), QStringLiteral("Имя2"), QStringLiteral("l72"),
                          QStringLiteral("Out")};
        for (int n = 1; n <= 12; ++n)
            names << QStringLiteral("Список%1").arg(n) << QStringLiteral("Потери%1").arg(n);
        return names;
    }();
    return fields;
}

}

std::optional<clsProduct_Card> Current_Product()
{
    const QVariantList values = Product_Cursor().Fields(Card_Fields());
    if (values.isEmpty())
        return std::nullopt;
    clsProduct_Card card;
    card.Code = Code_Of(values[0]);
    card.Name = Text_Of(values[1]);
    card.Full_Name = Text_Of(values[2]);
    // A null or unreadable "l72" gives an empty optional, which is not equal to 1, so the product
    // counts as not seasonal.
    card.Seasonal = Code_Or_None(values[3]) == 1;
    card.Out = values[4];
    for (int n = 0; n < 12; ++n) {
        // Each pair takes two places after the five single fields: n = 2 reads values 9 and 10,
        // which are "Список3" and "Потери3".
        card.Variants.append(Text_Of(values[5 + 2 * n]));
        card.Losses.append(values[6 + 2 * n]);
    }
    return card;
}

bool Go_To_Product(qlonglong code) { return Product_Cursor().Find(code); }

qlonglong Store_New_Product(const QString& name, const QString& full_name)
{
    // The price table can name codes of products deleted since.
    const QVariant priced =
        Read_Rows(Costing, QStringLiteral("SELECT Max(KodProd) FROM ") + Price_Table_Sql()).value(0).value(0);
    clsProduct_Cursor& cursor = Product_Cursor();
    qlonglong code = 0;
    cursor.Write([&] {
        // Read inside the write, so that the number is worked out together with the record that
        // takes it. The price maximum comes from the other database and is read beforehand.
        const QVariant largest = Read_Rows(Products, QStringLiteral("SELECT Max(") + Quote_Ident(QStringLiteral("Код"))
                                                         + QStringLiteral(") FROM ") + Quote_Ident(Prod_Table_Name()))
                                     .value(0)
                                     .value(0);
        // With 12 the largest product code and 15 the largest in the prices, the new code is 16;
        // with both tables empty it is 1.
        code = std::max(Code_Or_None(largest).value_or(0), Code_Or_None(priced).value_or(0)) + 1;
        cursor.Add_New();
        cursor.Set(QStringLiteral("Код"), code);
        cursor.Set(QStringLiteral("Out"), 100);
        cursor.Set(QStringLiteral("имя"), name);
        cursor.Set(QStringLiteral("имя2"), full_name);
        cursor.Update();
    });
    // A new record comes last in table order.
    cursor.Move_Last();
    // The code is compared because the last record need not be the new one; the search by code
    // then finds it wherever it stands.
    if (cursor.Code() != code && !cursor.Find(code))
        Product_Missing();
    return code;
}

std::optional<qlonglong> Product_With_Full_Name(const QString& full_name, qlonglong except)
{
    const QString query = QStringLiteral("SELECT ") + Quote_Ident(QStringLiteral("Код")) + QStringLiteral(", ")
                          + Quote_Ident(QStringLiteral("Имя2")) + QStringLiteral(" FROM ") + Quote_Ident(Prod_Table_Name());
    // Every product is compared here because Same_Name's rule is not available to the SQL.
    // `except` lets a product keep its own name when it is edited, and rows without a whole code
    // are passed over, since there would be no code to return.
    for (const QVariantList& row : Read_Rows(Products, query)) {
        const std::optional<qlonglong> code = Code_Or_None(row.value(0));
        if (code && *code != except && Same_Name(Text_Of(row.value(1)), full_name))
            return code;
    }
    return std::nullopt;
}

void Store_Product_Names(qlonglong code, const QString& name, const QString& full_name)
{
    Edit_Product(code, {{QStringLiteral("имя"), name}, {QStringLiteral("имя2"), full_name}});
}

void Store_Seasonal(qlonglong code, bool seasonal) { Edit_Product(code, {{QStringLiteral("l72"), seasonal ? 1 : 0}}); }

void Store_Product_Fields(qlonglong code, const clsField_Values& fields) { Edit_Product(code, fields); }

void Delete_Product(qlonglong code)
{
    clsProduct_Cursor& cursor = Product_Cursor();
    cursor.Write([&] {
        if (!cursor.Find(code))
            Product_Missing();
        cursor.Delete();
    });
}

// ---- Supplier prices

namespace {

// A price row of a query whose first ten columns are those of Price_Rows.
clsPrice_Row Price_Row_Of(const clsSelect_Row& r)
{
    // Columns are taken by position, so the SELECT lists in Price_Rows and Read_Product_Rows must
    // keep their first ten columns in the same order.
    clsPrice_Row row;
    row.ID = Code_Or_None(r.Value(0)).value_or(0);
    row.Supplier_ID = Code_Or_None(r.Value(1)).value_or(0);
    row.Supplier = r.Text(2);
    row.Kol = r.Value(3);
    row.Price = r.Value(4);
    row.Nac = r.Value(5);
    row.Date = r.Value(6);
    row.Unit = r.Text(7);
    // Taken from the joined unit and not from the price row's own "EdI", so a row that points to a
    // deleted unit gets 0 and not a dangling ID.
    row.Unit_ID = Code_Or_None(r.Value(9)).value_or(0);
    // Columns 8 and 9 are the IDs from the left joins, null when no supplier or unit matched. A
    // price of a deleted supplier is therefore still returned, but with Listed false.
    row.Listed = !r.Is_Null(8) && !r.Is_Null(9);
    return row;
}

QList<clsPrice_Row> Price_Rows(clsRead& read, qlonglong code)
{
    // Left joins keep a price whose supplier or unit is gone; inner joins would drop it, and the
    // callers would never see it.
    const QString query = QStringLiteral("SELECT p.ID, p.ID_Sel, c.l1, p.Kol, p.Price, p.Nac, p.Date, e.Pref, c.ID, e.ID FROM ")
                          + Price_Table_Sql() + QStringLiteral(" p LEFT JOIN ") + Quote_Ident(Client_Table_Name())
                          + QStringLiteral(" c ON c.ID = p.ID_Sel LEFT JOIN ") + Quote_Ident(EDI_Table_Name())
                          + QStringLiteral(" e ON e.ID = p.EdI WHERE p.KodProd = ? AND p.ID_Sel > 0");
    QList<clsPrice_Row> rows;
    read.Each(query, {code}, [&rows](const clsSelect_Row& r) { rows.append(Price_Row_Of(r)); });
    return rows;
}

QList<clsMarkup_Rule> Markup_Rules(clsRead& read, qlonglong code)
{
    // Here the join is an inner one on purpose: a rule whose sale point no longer exists drops out
    // of the result.
    const QString query = QStringLiteral("SELECT p.ID, p.ID_Real, r.l1, p.Nac FROM ") + Price_Table_Sql()
                          + QStringLiteral(" p, ") + Quote_Ident(Real_Table_Name())
                          + QStringLiteral(" r WHERE p.ID_Real = r.ID AND p.KodProd = ? ORDER BY p.ID");
    QList<clsMarkup_Rule> rules;
    read.Each(query, {code}, [&rules](const clsSelect_Row& r) {
        rules.append({Code_Or_None(r.Value(0)).value_or(0), Code_Or_None(r.Value(1)).value_or(0), r.Text(2), r.Value(3)});
    });
    return rules;
}

}

QList<clsPrice_Row> Read_Price_Rows(qlonglong code)
{
    clsRead read(Costing);
    return Price_Rows(read, code);
}

clsProduct_Rows Read_Product_Rows(qlonglong code)
{
    // Both kinds of rows of the product in one query: a price row has a supplier ("ID_Sel"
    // above 0), a rule a sale point that exists.
    const QString query =
        QStringLiteral("SELECT p.ID, p.ID_Sel, c.l1, p.Kol, p.Price, p.Nac, p.Date, e.Pref, c.ID, e.ID, r.ID, r.l1 FROM ")
        + Price_Table_Sql() + QStringLiteral(" p LEFT JOIN ") + Quote_Ident(Client_Table_Name())
        + QStringLiteral(" c ON c.ID = p.ID_Sel LEFT JOIN ") + Quote_Ident(EDI_Table_Name())
        + QStringLiteral(" e ON e.ID = p.EdI LEFT JOIN ") + Quote_Ident(Real_Table_Name())
        + QStringLiteral(" r ON r.ID = p.ID_Real WHERE p.KodProd = ? AND (p.ID_Sel > 0 OR r.ID IS NOT NULL)");
    clsProduct_Rows rows;
    clsRead read(Costing);
    // The two tests are independent: a row with ID_Sel 4 and an existing sale point 2 lands in
    // both lists. Without a sale point r.ID is null and only the price is added. Columns 10 and 11
    // follow the ten that Price_Row_Of reads.
    read.Each(query, {code}, [&rows](const clsSelect_Row& r) {
        if (!r.Is_Null(10))
            rows.Rules.append({Code_Or_None(r.Value(0)).value_or(0), Code_Or_None(r.Value(10)).value_or(0), r.Text(11), r.Value(5)});
        if (Code_Or_None(r.Value(1)).value_or(0) > 0)
            rows.Prices.append(Price_Row_Of(r));
    });
    // The query has no ORDER BY, so the prices stay in the engine's order and only the rules are
    // sorted, to match the order that Markup_Rules gives.
    std::sort(rows.Rules.begin(), rows.Rules.end(),
              [](const clsMarkup_Rule& a, const clsMarkup_Rule& b) { return a.ID < b.ID; });
    return rows;
}

QList<clsNamed_Row> Read_Units()
{
    // "rowid" is SQLite's own row number, so the list follows the table and not the alphabet.
    return Named_Rows(QStringLiteral("SELECT ID, Pref FROM ") + Quote_Ident(EDI_Table_Name()) + QStringLiteral(" ORDER BY rowid"));
}

QList<clsNamed_Row> Read_Suppliers()
{
    return Named_Rows(QStringLiteral("SELECT ID, l1 FROM ") + Quote_Ident(Client_Table_Name()) + QStringLiteral(" ORDER BY rowid"));
}

QList<clsNamed_Row> Read_Sale_Points()
{
    return Named_Rows(QStringLiteral("SELECT ID, l1 FROM ") + Quote_Ident(Real_Table_Name()) + QStringLiteral(" ORDER BY rowid"));
}

void Store_Price_Row(qlonglong id, const clsPrice_Change& change)
{
    const QString row_query = QStringLiteral("SELECT ID FROM ") + Price_Table_Sql() + QStringLiteral(" WHERE ID = ?");
    // This check comes first and decides the message. For a row that is not there, a change with a
    // unit is refused here, while one with only a price passes on to the check inside the
    // transaction.
    if (change.Unit
        && (Read_Rows(Costing, QStringLiteral("SELECT ID FROM ") + Quote_Ident(EDI_Table_Name()) + QStringLiteral(" WHERE ID = ?"),
                      {*change.Unit})
                .isEmpty()
            || Read_Rows(Costing, row_query, {id}).isEmpty()))
        throw clsError(0, QStringLiteral("Ошибка поиска ключа системы коэффициентов"));
    // `set` and `values` must grow in step, as the placeholders are filled by position. Price 50
    // and unit 3 for row 7 give "Price = ?, EdI = ?" with 50, 3 and, for the WHERE, 7 at the end.
    QStringList set;
    QVariantList values;
    if (change.Price) {
        set << QStringLiteral("Price = ?");
        values << *change.Price;
    }
    if (change.Nac) {
        set << QStringLiteral("Nac = ?");
        values << *change.Nac;
    }
    if (change.Unit) {
        set << QStringLiteral("EdI = ?");
        values << *change.Unit;
    }
    clsTransaction transaction(Costing);
    // An UPDATE that matches no row is not an error in SQL, so a missing row has to be looked for
    // explicitly.
    if (Read_Rows(Costing, row_query, {id}).isEmpty())
        throw clsError(0, QStringLiteral("Не удалось найти запись"));
    // With nothing to change, the statement would have an empty SET list and fail to parse, so it
    // is left out; the row must exist all the same.
    if (!set.isEmpty())
        transaction.Execute(QStringLiteral("UPDATE ") + Price_Table_Sql() + QStringLiteral(" SET ") + set.join(QStringLiteral(", "))
                                + QStringLiteral(" WHERE ID = ?"),
                            values << id);
    transaction.Commit();
}

qlonglong Add_Delivery(const clsDelivery& d)
{
    clsTransaction transaction(Costing);
    transaction.Execute(QStringLiteral("INSERT INTO ") + Price_Table_Sql()
                            + QStringLiteral(" (KodProd, ID_Sel, Kol, Price, Nac, Date, EdI) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                        {d.Code, d.Supplier, d.Kol, d.Price, d.Nac, d.Date.toString(Date_Format), d.Unit});
    // SQLite keeps this value per connection, so it has to be read on the costing connection
    // straight after the INSERT, before another insert replaces it.
    const qlonglong id = Code_Or_None(Read_Rows(Costing, QStringLiteral("SELECT last_insert_rowid()")).value(0).value(0))
                             .value_or(0);
    transaction.Commit();
    return id;
}

void Delete_Delivery(qlonglong id)
{
    clsTransaction transaction(Costing);
    // Shared by the lookup and the DELETE so that both mean the same row. The ID_Sel condition
    // keeps a markup rule's ID from being deleted as if it were a delivery.
    const QString where = QStringLiteral(" WHERE ID = ? AND ID_Sel > 0");
    if (Read_Rows(Costing, QStringLiteral("SELECT ID FROM ") + Price_Table_Sql() + where, {id}).isEmpty())
        throw clsError(0, QStringLiteral("Не удалось найти запись"));
    transaction.Execute(QStringLiteral("DELETE FROM ") + Price_Table_Sql() + where, {id});
    transaction.Commit();
}

// ---- Markup rules

QList<clsMarkup_Rule> Read_Markup_Rules(qlonglong code)
{
    clsRead read(Costing);
    return Markup_Rules(read, code);
}

QList<clsNamed_Row> Free_Sale_Points(qlonglong code)
{
    QList<clsNamed_Row> list;
    // A sale point is taken as soon as a row links it to this product, even when that rule's
    // markup is still null.
    const QString query = QStringLiteral("SELECT r.ID, r.l1 FROM ") + Quote_Ident(Real_Table_Name())
                          + QStringLiteral(" r WHERE NOT EXISTS (SELECT 1 FROM ") + Price_Table_Sql()
                          + QStringLiteral(" p WHERE p.ID_Real = r.ID AND p.KodProd = ?) ORDER BY r.rowid");
    for (const QVariantList& row : Read_Rows(Costing, query, {code}))
        list.append({Code_Or_None(row[0]).value_or(0), Text_Of(row[1])});
    return list;
}

std::optional<QString> Sale_Point_Name(qlonglong id)
{
    const QList<QVariantList> rows = Read_Rows(
        Costing, QStringLiteral("SELECT l1 FROM ") + Quote_Ident(Real_Table_Name()) + QStringLiteral(" WHERE ID = ?"), {id});
    // No row and an empty name are different answers: the first gives nothing, the second an empty
    // text.
    if (rows.isEmpty())
        return std::nullopt;
    return Text_Of(rows[0][0]);
}

void Store_Markup_Rule(qlonglong code, qlonglong current, std::optional<qlonglong> to, std::optional<double> nac,
                       const QDate& today)
{
    clsTransaction transaction(Costing);
    // If several rules exist for the same sale point, the one with the lowest ID is changed, the
    // same one that Delete_Markup_Rule would delete. The lookup is inside the transaction, so the
    // choice between INSERT and UPDATE belongs to the same change.
    const QList<QVariantList> rule =
        Read_Rows(Costing,
                  QStringLiteral("SELECT ID FROM ") + Price_Table_Sql()
                      + QStringLiteral(" WHERE ID_Real = ? AND KodProd = ? ORDER BY ID LIMIT 1"),
                  {current, code});
    const QString date = today.toString(Date_Format);
    if (rule.isEmpty()) {
        // With `current` -1 and `to` 5 the new row gets sale point 5. A markup that is not given
        // is stored as null, not 0, so that it reads back as not yet set.
        transaction.Execute(QStringLiteral("INSERT INTO ") + Price_Table_Sql()
                                + QStringLiteral(" (KodProd, ID_Real, Nac, Date) VALUES (?, ?, ?, ?)"),
                            {code, to.value_or(current), nac ? QVariant(*nac) : QVariant(), date});
    } else {
        // Writes back the product that the lookup matched, so nothing changes, but each part added
        // after it can begin with a comma.
        QString set = QStringLiteral("KodProd = ?");
        QVariantList values{code};
        if (to) {
            set += QStringLiteral(", ID_Real = ?");
            values << *to;
        }
        if (nac) {
            set += QStringLiteral(", Nac = ?");
            values << *nac;
        }
        // The order of the values must follow the placeholders: moving to sale point 5 without a
        // markup gives "KodProd = ?, ID_Real = ?, Date = ? WHERE ID = ?" with the code, 5, the
        // date and the rule's ID.
        transaction.Execute(QStringLiteral("UPDATE ") + Price_Table_Sql() + QStringLiteral(" SET ") + set
                                + QStringLiteral(", Date = ? WHERE ID = ?"),
                            values + QVariantList{date, rule[0][0]});
    }
    transaction.Commit();
}

void Delete_Markup_Rule(qlonglong code, qlonglong sale_point)
{
    clsTransaction transaction(Costing);
    // The subquery limits the deletion to one row, so a second rule at the same sale point stays.
    // When it finds none it yields null, which equals no ID, and nothing is deleted.
    transaction.Execute(QStringLiteral("DELETE FROM ") + Price_Table_Sql()
                            + QStringLiteral(" WHERE ID = (SELECT ID FROM ") + Price_Table_Sql()
                            + QStringLiteral(" WHERE ID_Real = ? AND KodProd = ? ORDER BY ID LIMIT 1)"),
                        {sale_point, code});
    transaction.Commit();
}
