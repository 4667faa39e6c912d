// The product cursor on a real product file: moves, positions, finding by code, a record set
// replaced by another query, and writes that are stored whole or not at all.

#include "data/connection_layer.h"
#include "data/product_cursor.h"
#include "data/tables.h"
#include "model/error.h"
#include "model/shared_values.h"
#include "support/test_bases.h"
#include "support/test_support.h"

#include <QtTest>

#include <sqlite3.h>

namespace {

// Five products, their codes not in table order.
const QList<qlonglong> Codes = {30, 10, 50, 20, 40};

// The short names of the file's products in table order, read outside the layer.
QStringList Stored_Names(const QString& file)
{
    // Reads through a connection of its own, so the list holds what the file has stored and
    // nothing the cursor merely remembers. A file that cannot be opened or queried gives an empty
    // list, because stepping a null statement does not return SQLITE_ROW.
    QStringList names;
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    // Ordering by rowid gives the order of insertion, which the tests compare with the order of
    // Codes.
    sqlite3_prepare_v2(db, "SELECT \"Имя\" FROM dt010 ORDER BY rowid", -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return names;
}

// Derives the name from the code, so 10 gives "Продукт 10" and a wrong row shows up by its name as
// well as by its code.
QString Name_Of(qlonglong code) { return QStringLiteral("Продукт %1").arg(code); }

}

// Each test starts from newly made files holding the five products, while the cursor object stays
// the same throughout. A test may therefore change the stored rows freely, but must place the
// cursor itself when it needs a row other than the first.
class tstProduct_Cursor : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<clsTest_Bases> m_Bases;
    std::unique_ptr<clsTest_Messages> m_Messages;
    // Bound once, when the test object is built; init() replaces the files and connections under
    // the cursor, not the cursor.
    clsProduct_Cursor& c = Product_Cursor();
    QString Product_File() const { return m_Bases->File_Path(Prod_Base_File); }

private slots:
    // Runs once before the first init(), which already needs the file and table names to fill the
    // product base.
    void initTestCase() { Set_Default_Base_Names(); }

    void init()
    {
        m_Messages = std::make_unique<clsTest_Messages>();
        m_Bases = std::make_unique<clsTest_Bases>();
        QVERIFY2(m_Bases->Is_Valid(), qPrintable(m_Bases->Error()));
        clsBase_Writer writer;
        QVERIFY(writer.Open(Product_File()));
        // Insertion follows Codes, so the positions are 1 for code 30, 2 for 10, 3 for 50, 4 for
        // 20 and 5 for 40. The tests below count on these numbers.
        for (qlonglong code : Codes)
            QVERIFY(writer.Insert(Prod_Table, {"Код", "Имя", "Имя2"}, {code, Name_Of(code), Name_Of(code) + " полн."}) > 0);
        // Committed before the layer connects, so the cursor finds all five rows at its first
        // reading.
        QVERIFY(writer.Commit());
        Bases_Dir = m_Bases->Root();
        Data_Subdir = QStringLiteral("DB");
        Init_Base_List();
        // The order of connecting matters: Another_Query_Replaced_The_Set selects the product
        // connection as base "2", the second one made here.
        Connect_Base(Calc_Base_File, Nakl_Table);
        Connect_Base(Prod_Base_File, Prod_Table);
    }
    void cleanup()
    {
        // The base list is reset while the files still exist; the directory is released last.
        Init_Base_List();
        // A message recorded during the test fails it here, even when its own checks passed.
        QCOMPARE(m_Messages->Texts(), QStringList());
        m_Bases.reset();
    }

    void Moves_In_Table_Order()
    {
        QCOMPARE(c.Count(), 5);
        QCOMPARE(c.Position(), 1);
        QCOMPARE(c.Code(), 30);
        c.Move_Next();
        QCOMPARE(c.Position(), 2);
        QCOMPARE(c.Field("Имя").toString(), Name_Of(10));
        c.Move_Last();
        QCOMPARE(c.Position(), 5);
        QCOMPARE(c.Code(), 40);
        c.Move_Prev();
        QCOMPARE(c.Code(), 20);
        c.Move_First();
        QCOMPARE(c.Code(), 30);
        QVERIFY(c.Move_To(3));
        QCOMPARE(c.Code(), 50);
        // Positions run from 1 to Count(), so 0, 6 and -1 all lie outside. A refused move returns
        // false and leaves the cursor on row 3.
        for (int outside : {0, 6, -1})
            QVERIFY(!c.Move_To(outside));
        QCOMPARE(c.Position(), 3);

        QCOMPARE(c.Column_Texts("Имя"),
                 QStringList({Name_Of(30), Name_Of(10), Name_Of(50), Name_Of(20), Name_Of(40)}));
        // A field that was never filled still yields one empty text per product, so the list keeps
        // its five entries.
        QCOMPARE(c.Column_Texts("l72"), QStringList(5, QString()));
        // Collecting a column does not restore the place: the cursor stood at 3 before and is on
        // the first row afterwards.
        QCOMPARE(c.Position(), 1);
    }

    void Find_By_Code_data()
    {
        QTest::addColumn<qlonglong>("code");
        QTest::addColumn<int>("position");
        QTest::newRow("the first") << 30LL << 1;
        // Position 0 in the last row of this data means the code is not found.
        QTest::newRow("in the middle") << 50LL << 3;
        QTest::newRow("the last") << 40LL << 5;
        QTest::newRow("no such code") << 99LL << 0;
    }
    void Find_By_Code()
    {
        QFETCH(qlonglong, code);
        QFETCH(int, position);
        // No row of the data expects position 2, so a Find that left the cursor where it was would
        // be noticed.
        QVERIFY(c.Move_To(2));
        QCOMPARE(c.Find(code), position > 0);
        QCOMPARE(c.Position(), position);
        if (position > 0) {
            QCOMPARE(c.Code(), code);
        } else {
            QCOMPARE(c.Code(), std::nullopt);
            QVERIFY(c.Field("Имя").isNull());
            // A cursor that lost its record still counts the products, from the first.
            QCOMPARE(c.Count(), 5);
            // The position was 0 right after the failed search; by now the cursor is on a record
            // again.
            QCOMPARE(c.Position(), 1);
        }
    }

    // Another query on the product connection replaced the record set: the cursor opens the
    // table again rather than walk a set of other rows.
    void Another_Query_Replaced_The_Set()
    {
        // Row 4 is neither the first row nor the one searched for later, so the return to 1 proves
        // the table was opened anew.
        QVERIFY(c.Move_To(4));
        Set_Active_Base("2");
        // This set has a single row, so a cursor still walking it would count 1 instead of 5.
        Open_Query("SELECT \"Имя\" FROM " + Quote_Ident(Prod_Table) + " WHERE \"Код\" = ?", {50});
        Set_Active_Base("1");
        QCOMPARE(c.Count(), 5);
        QCOMPARE(c.Position(), 1);
        QVERIFY(c.Find(40));
        QCOMPARE(c.Position(), 5);
    }

    void Write_Stores_Whole()
    {
        QVERIFY(c.Find(50));
        c.Write([&] {
            c.Edit();
            // The field is given in lower case though the column is "Имя": names must match
            // without regard to case in Cyrillic too, which SQLite by itself does for ASCII
            // letters alone. The value carries both kinds of quotes to show that it is stored
            // unchanged.
            c.Set("имя", "Сыр \"Российский\" 'ё'");
            c.Update();
            c.Add_New();
            c.Set("Код", 60);
            c.Set("Имя", Name_Of(60));
            c.Update();
        });
        QCOMPARE(Stored_Names(Product_File()),
                 QStringList({Name_Of(30), Name_Of(10), "Сыр \"Российский\" 'ё'", Name_Of(20), Name_Of(40), Name_Of(60)}));
        QCOMPARE(c.Count(), 6);
        // After the write the cursor is back on the product it stood on before, not on the one
        // just added as row 6.
        QCOMPARE(c.Code(), 50);
        QCOMPARE(c.Field("Имя").toString(), QStringLiteral("Сыр \"Российский\" 'ё'"));
        c.Move_Last();
        QCOMPARE(c.Code(), 60);
    }

    // A write that fails part way stores nothing, and the cursor shows what is stored.
    void Failed_Write_Stores_Nothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("an edit, then an error") << "edit";
        QTest::newRow("a delete, then an error") << "delete";
        QTest::newRow("a value the field cannot take") << "type";
    }
    void Failed_Write_Stores_Nothing()
    {
        QFETCH(QString, kind);
        const QStringList before = Stored_Names(Product_File());
        QVERIFY(c.Find(20));
        QString description;
        const long number = Error_Number(
            [&] {
                c.Write([&] {
                    if (kind == "delete") {
                        c.Delete();
                    } else {
                        c.Edit();
                        c.Set("Имя", "Новое имя");
                        // Under "type" a text goes into the numeric field, while under "edit" the
                        // value 80 is acceptable and the error comes from the throw below.
                        c.Set("Out", kind == "type" ? QVariant("много") : QVariant(80));
                        c.Update();
                    }
                    // Reached after the edit or the delete was already issued, so Write has a
                    // change to take back.
                    throw clsError(Err::Type_Mismatch, "прервано");
                });
            },
            &description);
        // The number itself is left open, since the three kinds need not fail with the same error.
        QVERIFY(number != 0);
        QCOMPARE(Stored_Names(Product_File()), before);
        QCOMPARE(c.Count(), 5);
        QCOMPARE(c.Code(), 20);
        QCOMPARE(c.Field("Имя").toString(), Name_Of(20));
    }

    // Another program holds the write lock past the wait: the write fails with the busy error.
    void Locked_Base_Refuses_The_Write()
    {
        sqlite3* other = nullptr;
        QCOMPARE(sqlite3_open(Product_File().toUtf8().constData(), &other), SQLITE_OK);
        // BEGIN IMMEDIATE takes the write lock without changing anything. Reading stays possible,
        // so the Find below works and the failure belongs to the write.
        QCOMPARE(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        QVERIFY(c.Find(10));
        const long number = Error_Number([&] {
            c.Write([&] {
                c.Edit();
                c.Set("Имя", "Новое имя");
                c.Update();
            });
        });
        // The lock is released before the checks, because a failed QCOMPARE leaves the function at
        // once and would keep the file locked.
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        QCOMPARE(number, Engine_Error_Offset + SQLITE_BUSY);
        // Index 1 is the second row in table order, the product with code 10.
        QCOMPARE(Stored_Names(Product_File())[1], Name_Of(10));
        QCOMPARE(c.Code(), 10);
    }

    // Reloading shows what another program stored meanwhile.
    void Reload_Reads_Again()
    {
        QVERIFY(c.Find(50));
        sqlite3* other = nullptr;
        QCOMPARE(sqlite3_open(Product_File().toUtf8().constData(), &other), SQLITE_OK);
        // One row goes and one comes, so the count stays at 5 while the order becomes 10, 50, 20,
        // 40, 70.
        QCOMPARE(sqlite3_exec(other, "DELETE FROM dt010 WHERE \"Код\" = 30; INSERT INTO dt010 (\"Код\") VALUES (70)",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        sqlite3_close(other);
        c.Reload(50);
        QCOMPARE(c.Count(), 5);
        // Code 50 moved up from 3 to 2 when the first row went, so the place is found by code and
        // not by the old position.
        QCOMPARE(c.Position(), 2);
        // Code 30 is no longer stored; reloading for a missing code lands on the first row, now
        // code 10.
        c.Reload(30);
        QCOMPARE(c.Position(), 1);
        QCOMPARE(c.Code(), 10);
    }
};

QTEST_GUILESS_MAIN(tstProduct_Cursor)
#include "test_product_cursor.moc"
