/*
 * Reads, moves and edits the product table through the connection layer's one record set, so the
 * current product lives there and not in the class. Reading and moving go through Activate, which
 * selects the connection and reopens the table if its columns are missing; the functions called
 * with a leading :: then act on that record set. A change runs inside Write: Edit or Add_New
 * first, then Set, then Update. If it fails, Reload brings the cursor back from a fresh read.
 */
#include "data/product_cursor.h"

#include "data/connection_layer.h"
#include "data/sqlite_engine.h"
#include "data/tables.h"
#include "data/transaction.h"
#include "model/error.h"
#include "model/shared_values.h"

namespace {

const QString Product_Connection = QStringLiteral("2");
const QString Code_Field = QStringLiteral("Код");

void Open_Table()
{
    Open_Query(QStringLiteral("SELECT * FROM ") + Quote_Ident(Prod_Table_Name()));
}

// Whether the record set holds the product table's columns: the first and the last of them.
bool Holds_Product_Table()
{
    for (const char* name : {"Код", "Потери12"}) {
        try {
            Get_Field(QString::fromUtf8(name));
        } catch (const clsError& e) {
            // Without a current record the field is there all the same.
            if (e.Number() == Engine::Item_Not_Found)
                return false;
        }
    }
    return true;
}

// Set while an outermost Write runs. A nested Write sees it and runs only its body, leaving the
// commit and the recovery to the outer one.
bool g_Writing = false;

}

clsProduct_Cursor& Product_Cursor()
{
    static clsProduct_Cursor cursor;
    return cursor;
}

void clsProduct_Cursor::Activate()
{
    Set_Active_Base(Product_Connection);
    if (!Holds_Product_Table())
        Open_Table();
}

int clsProduct_Cursor::Position()
{
    Activate();
    return std::max(0, Rec_Position());
}

int clsProduct_Cursor::Count()
{
    if (Position() == 0) {
        // The count is told only from a current record: an empty set has none to come to.
        ::Move_First();
        if (Position() == 0)
            return 0;
    }
    return Rec_Count();
}

bool clsProduct_Cursor::Has_Next()
{
    if (Position() == 0)
        return false;
    ::Move_Next();
    const bool next = Rec_Position() > 0;
    ::Move_Prev();
    return next;
}

void clsProduct_Cursor::Move_First()
{
    Activate();
    ::Move_First();
}

void clsProduct_Cursor::Move_Last()
{
    Activate();
    ::Move_Last();
}

void clsProduct_Cursor::Move_Next()
{
    Activate();
    ::Move_Next();
}

void clsProduct_Cursor::Move_Prev()
{
    Activate();
    ::Move_Prev();
}

bool clsProduct_Cursor::Move_To(int n)
{
    // Count also opens the table when needed. With 5 products, 0 and 6 are refused and 5 is
    // accepted.
    if (n < 1 || n > Count())
        return false;
    ::Move_To(n, 1);
    return true;
}

bool clsProduct_Cursor::Find(qlonglong code)
{
    // Already there, so no search is run. With no current product Code is empty and equals no
    // number, so the search follows, on the table Code has just activated.
    if (Code() == code)
        return true;
    Find_First(Quote_Ident(Code_Field) + QStringLiteral(" = ?"), {code});
    return !No_Match();
}

QVariant clsProduct_Cursor::Field(const QString& name)
{
    Activate();
    if (Rec_Position() <= 0)
        return {};
    return Get_Field(name).Value();
}

QVariantList clsProduct_Cursor::Fields(const QStringList& names)
{
    Activate();
    QVariantList values;
    // An empty list, not a list of nulls: check its size before taking values by place.
    if (Rec_Position() <= 0)
        return values;
    values.reserve(names.size());
    for (const QString& name : names)
        values.append(Get_Field(name).Value());
    return values;
}

std::optional<qlonglong> clsProduct_Cursor::Code()
{
    const QVariant value = Field(Code_Field);
    bool ok = false;
    const qlonglong code = value.toLongLong(&ok);
    if (value.isNull() || !ok)
        return std::nullopt;
    return code;
}

QStringList clsProduct_Cursor::Column_Texts(const QString& name)
{
    if (Count() == 0)
        return {};
    // The table's column in one read, not a walk of every product.
    const QStringList texts = Field_Texts(name);
    ::Move_First();
    return texts;
}

void clsProduct_Cursor::Write(const std::function<void()>& body)
{
    // A write inside a write joins it.
    if (g_Writing) {
        body();
        return;
    }
    // Noted before the body runs, since the body may move the cursor or delete this product.
    const std::optional<qlonglong> code = Code();
    g_Writing = true;
    try {
        clsTransaction transaction(2);
        Activate();
        body();
        transaction.Commit();
    } catch (...) {
        // Cleared before Reload, which can throw too: a flag left set would make later writes run
        // without a transaction. The transaction object is already destroyed here, so Reload reads
        // after it has ended.
        g_Writing = false;
        // The record set may hold what the transaction wrote and then gave back.
        Reload(code);
        throw;
    }
    g_Writing = false;
}

void clsProduct_Cursor::Edit()
{
    Activate();
    Rec_Edit();
}

void clsProduct_Cursor::Add_New()
{
    Activate();
    Rec_AddNew();
}

void clsProduct_Cursor::Set(const QString& name, const QVariant& value)
{
    // Only the connection is selected, here and in Update: Activate could reopen the table and
    // lose the record being edited.
    Set_Active_Base(Product_Connection);
    Set_Field(name, value);
}

void clsProduct_Cursor::Update()
{
    Set_Active_Base(Product_Connection);
    Rec_Update();
}

void clsProduct_Cursor::Delete()
{
    Activate();
    Rec_Delete();
}

void clsProduct_Cursor::Reload(std::optional<qlonglong> code)
{
    Set_Active_Base(Product_Connection);
    // Opened unconditionally, because Activate would keep the rows already held.
    Open_Table();
    if (!code || !Find(*code))
        ::Move_First();
}
