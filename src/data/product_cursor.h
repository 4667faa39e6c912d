#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <optional>

// The product cursor: the current record of the product database's record set (connection 2),
// over the whole product table (Prod_Table) in table order. There is one record set per
// connection, so there is one cursor: the product window moves it through the products, the
// product picker lists them with it, and the menu window moves it when it looks up a seasonal
// product. Whoever uses it next finds it where the last user left it.
//
// Every operation first makes the product database the current connection and, when the record
// set there is not the product table (a query of another kind replaced it), opens the table
// again, on its first product. Positions count from 1; 0 means no current product (an empty
// table, or a product that was just deleted). Engine errors are thrown as clsError.
class clsProduct_Cursor
{
public:
    void Activate();

    // The position of the current product and the number of products. A cursor that has lost its
    // record in a table that still has products is put on the first one by Count.
    int Position();
    int Count();
    // Whether a product follows the current one, told by a step forward and back: counting the
    // products reads the key of every one of them.
    bool Has_Next();

    void Move_First();
    void Move_Last();
    void Move_Next();
    void Move_Prev();
    // Product n of the table; false, not moving, when there is no such position.
    bool Move_To(int n);
    // The product whose "Код" is code; false when none has it, the cursor then has no current
    // product.
    bool Find(qlonglong code);

    // A field of the current product; null when there is none.
    QVariant Field(const QString& name);
    // Several fields of the current product, in the order named; empty when there is none.
    QVariantList Fields(const QStringList& names);
    // "Код" of the current product; nothing when there is none or it is not a whole number.
    std::optional<qlonglong> Code();
    // The field of every product in table order (null as an empty text), for lists of all
    // products; the cursor ends on the first product.
    QStringList Column_Texts(const QString& name);

    // Writes run inside Write: the body edits (Edit, Set, Update), adds (Add_New, Set, Update) or
    // deletes (Delete) through the record set, in one transaction on the product database. When
    // anything in it fails, nothing of it is stored, the table is read again, the cursor comes
    // back to the product it was on (the first one when that is gone) and the error is thrown on.
    void Write(const std::function<void()>& body);
    void Edit();
    void Add_New();
    void Set(const QString& name, const QVariant& value);
    void Update();
    // Deletes the current product; the cursor then has none until it is moved.
    void Delete();

    // Reads the table again (what other programs stored since appears) and puts the cursor on the
    // product with that code, or on the first product when there is none.
    void Reload(std::optional<qlonglong> code);
};

// The program's one product cursor.
clsProduct_Cursor& Product_Cursor();
