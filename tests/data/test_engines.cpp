// The data layer on both engines: the same cases against SQLite files and against a base on the
// test server (KOLMIRT_TEST_ENGINE, support/test_server.h).

#include "data/connection_layer.h"
#include "data/engine.h"
#include "data/postgres_engine.h"
#include "data/read_rows.h"
#include "data/sale_points_store.h"
#include "data/server_bases.h"
#include "data/sqlite_connection.h"
#include "data/tables.h"
#include "data/transaction.h"
#include "model/error.h"
#include "model/shared_values.h"
#include "support/test_server.h"
#include "support/test_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

#include <memory>

namespace {

const QString Probe = QStringLiteral("\"Probe\"");

// Another workstation's connection to the base of a file: its own connection to the file, or
// its own session on the server.
class clsOther_Workstation
{
public:
    // On the server the session is opened on the schema that belongs to the file name, and m_Db
    // stays null. On files the handle gets the same preparation call before the engine is put on
    // top of it.
    clsOther_Workstation(const QString& file_name, const QString& data_folder)
    {
        if (Testing_On_Server()) {
            m_Engine = std::make_unique<Engine::clsPostgres_Engine>(Engine::Server(), Engine::Schema_Of_File(file_name));
            return;
        }
        sqlite3_open(QFile::encodeName(data_folder + u'/' + file_name).constData(), &m_Db);
        Engine::Prepare_Connection(m_Db);
        m_Engine = std::make_unique<Engine::clsSqlite_Engine>(m_Db);
    }
    // A test that fails halfway returns early, so an open write is rolled back here; otherwise its
    // lock would stand in the way of the tests that follow. The engine works on the handle and has
    // to go before sqlite3_close, which is why it is reset by hand and not left to the member's
    // destructor.
    ~clsOther_Workstation()
    {
        if (m_Engine->In_Transaction())
            m_Engine->Rollback();
        m_Engine.reset();
        if (m_Db)
            sqlite3_close(m_Db);
    }
    Engine::clsEngine& operator*() const { return *m_Engine; }
    Engine::clsEngine* operator->() const { return m_Engine.get(); }

private:
    // Owned here and closed in the destructor; null when testing on the server.
    sqlite3* m_Db = nullptr;
    std::unique_ptr<Engine::clsEngine> m_Engine;
};

// Takes the first column of each row, in the order the query gives; a null comes out as an empty
// string. Connection 1 is the base of Calc_Base_File_Name(), the same one clsOther_Workstation is
// opened on in the tests below.
QStringList Column_Texts(const QString& query, const QVariantList& params = {}, int connection = 1)
{
    QStringList texts;
    for (const QVariantList& row : Read_Rows(connection, query, params))
        texts << row.value(0).toString();
    return texts;
}

}

// The connections are opened once in initTestCase and shared by all the tests, while init empties
// the Probe and sale point tables before each test and each data row. A test may therefore count
// on empty tables there, but not on particular IDs, since emptying a table need not start its keys
// again.
class tstEngines : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_Dir;
    // Set only when testing on the server. It has to live as long as the connections, so
    // cleanupTestCase releases it last.
    std::unique_ptr<clsTest_Server> m_Server;
    // Must name the same folder as Bases_Dir and Data_Subdir together, or the second workstation
    // would open other files than the program.
    QString Data_Folder() const { return m_Dir.path() + QStringLiteral("/DB"); }

private slots:
    // The order matters: base names and folder first, then the bases themselves, in files or on
    // the server, and only then the base list and the connections to them. The connections are
    // addressed by number afterwards, so the order of the Connect_Base calls should be kept.
    void initTestCase()
    {
        Set_Default_Base_Names();
        Bases_Dir = m_Dir.path();
        Data_Subdir = QStringLiteral("DB");
        QVERIFY(QDir().mkpath(Data_Folder()));
        if (Testing_On_Server()) {
            m_Server = std::make_unique<clsTest_Server>();
            QVERIFY2(m_Server->Is_Valid(), qPrintable(m_Server->Error()));
            Engine::Create_Server_Bases(m_Server->Settings());
        } else {
            QString error;
            QVERIFY2(Create_Base_Files(Data_Folder(), &error), qPrintable(error));
        }
        Init_Base_List();
        Connect_Base(Calc_Base_File_Name(), Real_Table_Name());
        Connect_Base(Prod_Base_File_Name(), Prod_Table_Name());
        Connect_Base(Bl_List_File_Name(), Bl_Bases_Table_Name());
        // Probe has one column for each kind of value the tests bind, and "Need" refuses null so
        // that a statement can be made to fail on purpose. Each insert that is meant to succeed
        // must therefore fill "Need".
        clsTransaction make(1);
        make.Execute(QStringLiteral("CREATE TABLE \"Probe\" (\"ID\" INTEGER PRIMARY KEY AUTOINCREMENT, \"Txt\" TEXT, "
                                    "\"Whole\" INTEGER, \"Num\" REAL, \"Need\" TEXT NOT NULL)"));
        make.Commit();
    }

    void cleanupTestCase()
    {
        Init_Base_List();
        m_Server.reset();
    }

    // Qt Test calls this before each data row as well, so Values_Round_Trip can expect exactly one
    // row in the table.
    void init()
    {
        clsTransaction empty(1);
        empty.Execute(QStringLiteral("DELETE FROM ") + Probe);
        empty.Execute(QStringLiteral("DELETE FROM ") + Quote_Ident(Real_Table_Name()));
        empty.Commit();
    }

    // A value bound on writing reads back as the column keeps it: texts whole (quotes, a
    // question mark and Cyrillic included), whole and real numbers as numbers, null as null.
    void Values_Round_Trip_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("text with quotes") << "Txt" << QVariant(QStringLiteral("Щи 'суточные' \"?\" ?")) << QVariant(QStringLiteral("Щи 'суточные' \"?\" ?"));
        // The comma number must not be converted in a text column. Record_Set shows the opposite
        // case, where the same "12,5" set on a REAL column becomes 12.5.
        QTest::newRow("number text stays text") << "Txt" << QVariant(QStringLiteral("12,5")) << QVariant(QStringLiteral("12,5"));
        QTest::newRow("whole") << "Whole" << QVariant(42) << QVariant(qlonglong(42));
        // This is 2^53 + 1. Passed through a double it would come back as 9007199254740992.
        QTest::newRow("whole beyond a double") << "Whole" << QVariant(qlonglong(9007199254740993)) << QVariant(qlonglong(9007199254740993));
        QTest::newRow("flag") << "Whole" << QVariant(true) << QVariant(qlonglong(1));
        QTest::newRow("real") << "Num" << QVariant(12.5) << QVariant(12.5);
        // The sum is 0.30000000000000004 when written with 17 significant digits; with 15 it would
        // shrink to 0.3, which is a different double.
        QTest::newRow("real in full") << "Num" << QVariant(0.1 + 0.2) << QVariant(0.1 + 0.2);
        QTest::newRow("null") << "Txt" << QVariant() << QVariant();
    }
    void Values_Round_Trip()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(QVariant, expected);
        clsTransaction write(1);
        write.Execute(QStringLiteral("INSERT INTO %1 (%2, \"Need\") VALUES (?, ?)").arg(Probe, Quote_Ident(column)), {value, "x"});
        write.Commit();
        const QList<QVariantList> rows = Read_Rows(1, QStringLiteral("SELECT %1 FROM %2").arg(Quote_Ident(column), Probe));
        QCOMPARE(rows.size(), 1);
        const QVariant read = rows[0][0];
        QCOMPARE(read.isNull(), expected.isNull());
        // The type is compared separately because QVariant can find values of different numeric
        // types equal: an int 42 would pass for the qlonglong 42 expected. For the null row it
        // requires an invalid QVariant, not an empty string.
        QCOMPARE(read.typeId(), expected.typeId());
        QCOMPARE(read, expected);
        // Found again by the same value bound.
        if (!value.isNull())
            QCOMPARE(Read_Rows(1, QStringLiteral("SELECT Count(*) FROM %1 WHERE %2 = ?").arg(Probe, Quote_Ident(column)), {value})
                         .value(0).value(0).toInt(), 1);
    }

    // The program's LIKE: "*" any run, "?" one character, letter case ignored (Cyrillic too),
    // the server's own wildcards taken as plain characters.
    void Like_Of_The_Program_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("start") << "щи*" << QStringList{"Щи суточные"};
        QTest::newRow("inside, any case") << "*Щ*" << QStringList{"Щи суточные", "борщ"};
        QTest::newRow("one character") << "бор?" << QStringList{"борщ"};
        // As a wildcard the percent sign would also let through any text with something after
        // "100"; here it has to match itself at the end.
        QTest::newRow("percent is a character") << "*100%" << QStringList{"Сыр 100%"};
        // "axb" is the control row: an underscore left as a server wildcard would match it too.
        // The next case, "a?b", is the one that has to find both.
        QTest::newRow("underscore is a character") << "a_b" << QStringList{"a_b"};
        QTest::newRow("question mark") << "a?b" << QStringList{"a_b", "axb"};
        QTest::newRow("no wildcard") << "БОРЩ" << QStringList{"борщ"};
    }
    void Like_Of_The_Program()
    {
        QFETCH(QString, pattern);
        QFETCH(QStringList, expected);
        // All five names are stored for each pattern, and the query sorts by ID, so the expected
        // lists follow the order of insertion: "Щи суточные" comes before "борщ".
        clsTransaction write(1);
        for (const char* name : {"Щи суточные", "борщ", "Сыр 100%", "a_b", "axb"})
            write.Execute(QStringLiteral("INSERT INTO %1 (\"Txt\", \"Need\") VALUES (?, 'x')").arg(Probe), {QString::fromUtf8(name)});
        write.Commit();
        QCOMPARE(Column_Texts(QStringLiteral("SELECT Txt FROM %1 WHERE Txt LIKE ? ORDER BY ID").arg(Probe), {pattern}), expected);
    }

    // A statement that fails inside a write: nothing of the write is kept, the error says it is
    // a constraint, and the connection writes again afterwards.
    void Failed_Write_Keeps_Old_Rows()
    {
        clsTransaction first(1);
        first.Execute(QStringLiteral("INSERT INTO %1 (Txt, Need) VALUES ('old', 'x')").arg(Probe));
        first.Commit();
        QString description;
        // The null bound to "Need" makes the INSERT raise an error, which leaves the lambda before
        // Commit. The transaction object is destroyed uncommitted on the way out, and that has to
        // bring back the row the DELETE had already removed.
        const long number = Error_Number([] {
            clsTransaction write(1);
            write.Execute(QStringLiteral("DELETE FROM ") + Probe);
            write.Execute(QStringLiteral("INSERT INTO %1 (Txt, Need) VALUES (?, ?)").arg(Probe), {"new", QVariant()});
            write.Commit();
        }, &description);
        // 19 is SQLite's constraint code. The server engine has to report its own constraint
        // failure under the same number, so that callers need not know which engine is in use.
        QCOMPARE(number, Engine_Error_Offset + 19);
        // Case is ignored because the server gives the column name in small letters.
        QVERIFY2(description.contains(QStringLiteral("Need"), Qt::CaseInsensitive), qPrintable(description));
        QCOMPARE(Column_Texts(QStringLiteral("SELECT Txt FROM ") + Probe), QStringList{"old"});
        clsTransaction again(1);
        again.Execute(QStringLiteral("INSERT INTO %1 (Txt, Need) VALUES ('again', 'x')").arg(Probe));
        again.Commit();
        QCOMPARE(Column_Texts(QStringLiteral("SELECT Txt FROM %1 ORDER BY ID").arg(Probe)), QStringList({"old", "again"}));
    }

    // Rows read by rowid come in the order they were added, changed rows included; the key of
    // a new row is the one last_insert_rowid() gives, and a deleted key is never given again.
    void Row_Order_And_Keys()
    {
        // The table is made on connection 3, outside what init empties, and only this test uses
        // it.
        const QString table = QStringLiteral("dt_order");
        {
            clsTransaction make(3);
            for (const QString& statement : Dish_Table_Statements(table))
                make.Execute(statement);
            for (const char* l1 : {"в", "а", "б"})
                make.Execute(QStringLiteral("INSERT INTO %1 (l1, l2) VALUES (?, '')").arg(Quote_Ident(table)), {QString::fromUtf8(l1)});
            // The first row is the one changed because PostgreSQL stores an updated row as a new
            // version, so a plain scan could return it last. The order "в", "а", "б" is not
            // alphabetical either, so rows sorted by l1 would fail the check below.
            make.Execute(QStringLiteral("UPDATE %1 SET l2 = 'изменено' WHERE l1 = ?").arg(Quote_Ident(table)), {"в"});
            // changes() speaks of the latest statement on its connection, so it has to be read
            // right after the UPDATE and before anything else is written.
            QCOMPARE(Read_Rows(3, QStringLiteral("SELECT changes()")).value(0).value(0).toInt(), 1);
            make.Commit();
        }
        QCOMPARE(Column_Texts(QStringLiteral("SELECT l1 FROM %1 ORDER BY rowid").arg(Quote_Ident(table)), {}, 3),
                 QStringList({"в", "а", "б"}));

        const QString real = Quote_Ident(Real_Table_Name());
        qlonglong first = 0, second = 0;
        {
            clsTransaction add(1);
            // The table is empty at this point, which is the telling case: a plain SQLite rowid is
            // the largest present plus one, so after the delete the second row would get the first
            // row's key again. Each key is read straight after its own insert, inside the same
            // transaction.
            add.Execute(QStringLiteral("INSERT INTO %1 (l1) VALUES ('первая')").arg(real));
            first = Read_Rows(1, QStringLiteral("SELECT last_insert_rowid()")).value(0).value(0).toLongLong();
            add.Execute(QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(real), {first});
            add.Execute(QStringLiteral("INSERT INTO %1 (l1) VALUES ('вторая')").arg(real));
            second = Read_Rows(1, QStringLiteral("SELECT last_insert_rowid()")).value(0).value(0).toLongLong();
            add.Commit();
        }
        QVERIFY(first > 0);
        QVERIFY(second > first);
        QCOMPARE(Column_Texts(QStringLiteral("SELECT l1 FROM %1 WHERE ID = ?").arg(real), {second}), QStringList{"вторая"});
    }

    // What the stores ask of the catalogue and of SQLite's own functions answers alike.
    void Catalogue_And_Functions()
    {
        QVERIFY(!Read_Rows(1, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                           {Real_Table_Name().toUpper()})
                     .isEmpty());
        // The server keeps names in small letters; both take them without regard to case.
        QCOMPARE(Column_Texts(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {"Probe"}).join(u',').toLower(),
                 QStringLiteral("id,txt,whole,num,need"));
        // init has emptied Probe, so this asks for the total of no rows, which SQLite's total()
        // gives as 0.0 where sum() gives null.
        QCOMPARE(Read_Rows(1, QStringLiteral("SELECT total(Num) FROM ") + Probe).value(0).value(0).toDouble(), 0.0);
        QCOMPARE(Read_Rows(1, QStringLiteral("SELECT ifnull(NULL, 'нет')")).value(0).value(0).toString(), QStringLiteral("нет"));
        QCOMPARE(Read_Rows(1, QStringLiteral("SELECT Count(*) FROM (SELECT DISTINCT Txt FROM %1)").arg(Probe)).value(0).value(0).toInt(), 0);
    }

    // Another workstation in the middle of a write: a read neither waits nor sees its rows; a
    // write waits for its lock, and gives up with the busy error when it is held too long.
    void Another_Workstation_Writing()
    {
        // The second connection is needed because the program's own would see its uncommitted row
        // and would not wait for its own lock.
        clsOther_Workstation other(Calc_Base_File_Name(), Data_Folder());
        other->Begin_Write();
        other->Execute(QStringLiteral("INSERT INTO %1 (Txt, Need) VALUES ('unsaved', 'x')").arg(Probe), {});
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(Column_Texts(QStringLiteral("SELECT Txt FROM ") + Probe), QStringList());
        QVERIFY(clock.elapsed() < 1000);
        QString description;
        // The body only constructs the transaction: the write lock is taken there, so the busy
        // error comes before any statement is run. 5 is SQLite's busy code, expected from the
        // server engine as well.
        const long number = Error_Number([] { clsTransaction write(1); }, &description);
        QCOMPARE(number, Engine_Error_Offset + 5);
        QVERIFY2(description.startsWith(QStringLiteral("База данных занята ")), qPrintable(description));
        // The clock has been running since before the read. The read ended within 1000 ms, so
        // reaching 2500 ms shows that the write itself waited more than 1500 ms before giving up.
        QVERIFY(clock.elapsed() >= 2500);
        // The commit frees the lock, and the same connection that was just refused must now be
        // able to write. Both rows are then visible, the other workstation's first because it got
        // its ID earlier.
        other->Commit();
        clsTransaction write(1);
        write.Execute(QStringLiteral("INSERT INTO %1 (Txt, Need) VALUES ('mine', 'x')").arg(Probe));
        write.Commit();
        QCOMPARE(Column_Texts(QStringLiteral("SELECT Txt FROM %1 ORDER BY ID").arg(Probe)), QStringList({"unsaved", "mine"}));
    }

    // A store of the data folder on either engine: a name another workstation stored meanwhile
    // is refused inside the write that would repeat it.
    void Sale_Point_Names_Do_Not_Repeat()
    {
        const qlonglong id = Add_Sale_Point(QStringLiteral("Столовая №1"));
        QVERIFY(id > 0);
        {
            // The name is stored past the program's own functions, on another connection, so
            // Add_Sale_Point can learn of it only by looking in the base.
            clsOther_Workstation other(Calc_Base_File_Name(), Data_Folder());
            other->Begin_Write();
            other->Execute(QStringLiteral("INSERT INTO %1 (l1) VALUES (?)").arg(Quote_Ident(Real_Table_Name())), {"Буфет"});
            other->Commit();
        }
        QString description;
        // The refusal carries the number 0, so the number alone does not tell it from success; the
        // description does. The name asked for is "буфет", but the message quotes the stored
        // spelling "Буфет", which shows that letter case is ignored in the comparison.
        QCOMPARE(Error_Number([] { Add_Sale_Point(QStringLiteral("буфет")); }, &description), 0L);
        QCOMPARE(description, QStringLiteral("Точка реализации 'Буфет' уже есть в списке."));
        QVERIFY(Rename_Sale_Point(id, QStringLiteral("Столовая №2")));
        const QList<Sale_Point_Row> rows = Read_Sale_Point_Rows();
        // Two rows are left, the renamed point and "Буфет": the refused name added nothing, and
        // the renamed point keeps its place at the front.
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].Name, QStringLiteral("Столовая №2"));
        QVERIFY(Delete_Sale_Point(id));
        // The row is already gone, so a second delete reports false and raises no error.
        QVERIFY(!Delete_Sale_Point(id));
    }

    // The record layer on either engine: a table walked past its first window, a row found,
    // edited with a typed number, one added and one deleted, a query's rows counted.
    void Record_Set()
    {
        {
            clsTransaction fill(1);
            for (int n = 1; n <= 100; ++n)
                fill.Execute(QStringLiteral("INSERT INTO %1 (Txt, Whole, Need) VALUES (?, ?, 'x')").arg(Probe),
                             {QStringLiteral("строка %1").arg(n), n});
            fill.Commit();
        }
        // Collects the message boxes of the record layer; the check at the end of the test shows
        // the texts of any that came up.
        clsTest_Messages boxes;
        Set_Active_Base(QStringLiteral("1"));
        // A bare table name opens the whole table; further down the same call takes a SELECT with
        // bound values.
        Open_Query(QStringLiteral("Probe"));
        QCOMPARE(Rec_Count(), 100);
        Move_Last();
        QCOMPARE(Get_Field(QStringLiteral("Txt")).Value().toString(), QStringLiteral("строка 100"));
        Find_First(QStringLiteral("Txt = ?"), {QStringLiteral("строка 70")});
        QVERIFY(!No_Match());
        QCOMPARE(Get_Field(QStringLiteral("Whole")).Value().toLongLong(), 70);
        Rec_Edit();
        // The text is given as a user types it, with a decimal comma. The record has to hold the
        // number 12.5 after the update, and the separate query checks that the base holds it too,
        // not just the open record set.
        Set_Field(QStringLiteral("Num"), QStringLiteral("12,5"));
        Rec_Update();
        QCOMPARE(Get_Field(QStringLiteral("Num")).Value(), QVariant(12.5));
        QCOMPARE(Read_Rows(1, QStringLiteral("SELECT Num FROM %1 WHERE Whole = 70").arg(Probe)).value(0).value(0), QVariant(12.5));
        Rec_AddNew();
        Set_Field(QStringLiteral("Txt"), QStringLiteral("новая"));
        Set_Field(QStringLiteral("Need"), QStringLiteral("x"));
        Rec_Update();
        QCOMPARE(Rec_Count(), 101);
        // The first record is "строка 1", so once it is deleted the table must begin with "строка
        // 2", while the added row, having the highest ID, stays last.
        Move_First();
        Rec_Delete();
        QCOMPARE(Column_Texts(QStringLiteral("SELECT Txt FROM %1 ORDER BY ID").arg(Probe)).mid(0, 1), QStringList{"строка 2"});
        QCOMPARE(Column_Texts(QStringLiteral("SELECT Txt FROM %1 ORDER BY ID").arg(Probe)).last(), QStringLiteral("новая"));
        // Of the numbers 1 to 100, those above 95 are 96 to 100, five rows. The added row has no
        // "Whole", and a comparison with null is not true, so it is not counted.
        Open_Query(QStringLiteral("SELECT Txt, Whole FROM %1 WHERE Whole > ? ORDER BY Whole").arg(Probe), {95});
        QCOMPARE(Rec_Count(), 5);
        QCOMPARE(Field_Texts(QStringLiteral("Txt")).first(), QStringLiteral("строка 96"));
        QVERIFY2(boxes.Boxes.isEmpty(), qPrintable(boxes.Texts().join(u'\n')));
    }

    // A server that does not answer is named in the message with the reason libpq gives.
    void Unreachable_Server_Is_Named()
    {
        if (!Testing_On_Server())
            QSKIP("a file base has no server");
        // A copy, so the settings of the running server stay as they are; only the host and port
        // are replaced, which leaves the address as the reason for the failure.
        Engine::Server_Settings wrong = m_Server->Settings();
        wrong.Host = QStringLiteral("127.0.0.1");
        wrong.Port = QStringLiteral("1");
        QString description;
        // The connection is made in the constructor, so building a temporary engine is enough to
        // raise the error. 14 is SQLite's code for a database that cannot be opened, used here for
        // an unreachable server.
        const long number = Error_Number([&wrong] { Engine::clsPostgres_Engine(wrong, QStringLiteral("db101")); }, &description);
        QCOMPARE(number, Engine_Error_Offset + 14);
        QVERIFY2(description.startsWith(QStringLiteral("Не удалось подключиться к серверу баз данных (сервер 127.0.0.1:1, база ")),
                 qPrintable(description));
        // The reason is libpq's own text and its wording can differ, so either phrase is accepted.
        QVERIFY2(description.contains(QStringLiteral("Connection refused")) || description.contains(QStringLiteral("connect")),
                 qPrintable(description));
    }
};

QTEST_GUILESS_MAIN(tstEngines)
#include "test_engines.moc"
