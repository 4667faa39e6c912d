/*
 * Drives the data layer's free functions against three small SQLite files and compares what they
 * return, raise or show with what the files hold. Before each test init builds the files through
 * the raw SQLite API; Connect_All then opens them as connections 1, 2 and 3, and the tests switch
 * between them by number or path. The layer keeps its state outside this class (the connections,
 * the current one, one position shared by them), so Init_Base_List has to clear it between tests.
 * Stored data is checked by Rows_Of over a separate handle, which sees what was committed.
 * Failures come two ways: as message boxes gathered by clsTest_Messages, or as raised errors
 * caught by Error_Number.
 */
#include "data/connection_handle.h"
#include "data/connection_layer.h"
#include "data/read_rows.h"
#include "data/transaction.h"
#include "data/sqlite_engine.h"
#include "model/error.h"
#include "model/shared_values.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

namespace {

// One text is expected for an unknown number, an unknown path and a call made before anything is
// connected.
const QString No_Connection = QStringLiteral("Нет такого подключения к базе");

// Runs SQL on a file directly, outside the layer.
void Exec_File(const QString& file, const QString& sql)
{
    // A failing QCOMPARE or QVERIFY2 returns from this helper only: the failure is recorded, but
    // the calling test goes on with its next line.
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    // The message is copied before sqlite3_free releases it, and the result is checked after the
    // close, so a failed statement leaves no open handle on the file.
    const QString text = QString::fromUtf8(message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
    QVERIFY2(rc == SQLITE_OK, qPrintable(text));
}

// The rows of a query on a file, each as its values joined with "|" (NULL as "<null>").
QStringList Rows_Of(const QString& file, const QString& sql)
{
    QStringList rows;
    sqlite3* db = nullptr;
    // Read-only mode keeps the check from creating a missing file or changing an existing one. As
    // a handle of its own it sees committed data only.
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    // One statement is compiled, so sql must hold a single query; anything after its semicolon
    // would be ignored.
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            QStringList cells;
            // The type is asked before the text, because sqlite3_column_text may convert the value
            // in place. A REAL column gives its text with a decimal part, so a stored 100 reads
            // "100.0" in the expected rows.
            for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                cells << (sqlite3_column_type(stmt, c) == SQLITE_NULL
                              ? QStringLiteral("<null>")
                              : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c))));
            rows << cells.join(u'|');
        }
    } else {
        // A query that fails to compile becomes a row of its own, so the comparison in the test
        // fails and shows the engine's message instead of an empty list.
        rows << QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(db));
    }
    // The statement goes before the handle, since sqlite3_close refuses to close while a statement
    // is left. Finalizing a null statement, as after a failed prepare, does nothing.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}


// Reads from the current record of the current connection, so its result depends on the last
// Set_Active_Base and move. NULL comes out as an empty string, the same as an empty text; an error
// raised by Get_Field passes through to the caller.
QString Text(const char* field) { return Get_Field(QString::fromUtf8(field)).Value().toString(); }

// How many files this process holds open on path.
int Open_Handles(const QString& path)
{
    // The links in /proc/self/fd lead to resolved paths, so path is resolved the same way before
    // comparing. The file must exist, because canonicalFilePath gives an empty string otherwise.
    const QString target = QFileInfo(path).canonicalFilePath();
    int count = 0;
    // QDir::System also lists descriptors that are not plain files. Each match adds 1, so a file
    // opened twice by this process counts 2. The list exists only where /proc does; elsewhere the
    // count stays 0.
    for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::Files | QDir::System))
        count += fd.symLinkTarget() == target;
    return count;
}

}

// Qt Test runs the private slots as tests, in declaration order. It treats init, cleanup and the
// slots ending in _data specially, and a test with data runs once for each row.
class tstConnection : public QObject
{
    Q_OBJECT

private:
    // One directory serves the whole run and is deleted with this object. Extra files made by a
    // test, such as junk.mdb, stay until then, as init removes only the three databases.
    QTemporaryDir m_Dir;
    // Set by init; the three path helpers below give usable paths only after that.
    QString m_Data;
    // The helpers stand in the order in which Connect_All connects the files: Calc is connection
    // 1, Prod is 2 and Bl is 3.
    QString Calc() const { return m_Data + QStringLiteral("/calc.db"); }
    QString Prod() const { return m_Data + QStringLiteral("/prod.db"); }
    QString Bl() const { return m_Data + QStringLiteral("/bl.db"); }
    void Connect_All();
    void Check_Box(const clsTest_Messages& boxes, const QString& text);

private slots:
    void init();
    void cleanup();

    void Connections_Are_Numbered_And_Switched();
    // Qt Test pairs a test with its rows by name alone: the slot with the rows must be called
    // exactly like the test plus _data, or QFETCH finds nothing to fetch.
    void Failure_Messages_data();
    void Failure_Messages();
    void Empty_Query_Counts_Zero_Across_Connections();
    void Walking_Past_The_End();
    void Positions_And_Move_To();
    void Full_Path_Activation_Moves_To_Last();
    void Open_Query_Error_Keeps_Previous_Set();
    void Field_Existence_Is_Case_Sensitive();
    void Base_Name_By_Table_Lookup();
    void Dialect_Queries_data();
    void Dialect_Queries();
    void Field_Names_Read_In_Any_Letter_Case();
    void Editing_Stores_In_The_File();
    void Adding_Reads_Back_Database_Values();
    void Deleting_Removes_The_Row();
    void Read_Only_Sets_Refuse_Editing_data();
    void Read_Only_Sets_Refuse_Editing();
    void Record_Errors_data();
    void Record_Errors();
    void Like_Follows_The_Program_Dialect_data();
    void Like_Follows_The_Program_Dialect();
    void Double_Quotes_Are_Identifiers_Only();
    void Find_First_In_Set_Order();
    void Find_First_Without_Match();
    void Add_Table_Field_Types();
    void Statements_With_Bound_Values();
    void Rollback_Leaves_Old_Data_Whole();
    void Not_A_Database_Is_Refused();
    void Read_Only_Database_Refuses_Writes();
    void Writes_Take_The_Column_Type_data();
    void Writes_Take_The_Column_Type();
    void Engine_Errors_In_Russian_data();
    void Engine_Errors_In_Russian();
    void Counting_Without_A_Current_Record();
    void Lock_Released_Soon_Is_Waited_For();
    void Walking_A_Whole_Table_data();
    void Walking_A_Whole_Table();
    void Whole_Table_Read_As_Stored_Now();
    void Changing_Rows_Far_In_A_Whole_Table();
    void Finding_Far_In_A_Whole_Table();
    void Queries_Run_Again_Follow_The_File();
};

// Runs before every test and before every data row, so each starts from newly written files and no
// connections. Tests may therefore change rows freely.
void tstConnection::init()
{
    QVERIFY(m_Dir.isValid());
    // These globals tell the layer where to look: with them Connect_Base("calc.db") finds the file
    // at m_Data + "/calc.db", the path Calc() gives.
    Bases_Dir = m_Dir.path();
    Data_Subdir = QStringLiteral("DB");
    Bl_Bases_Table = QStringLiteral("Base_ID");
    m_Data = Bases_Dir + u'/' + Data_Subdir;
    QDir().mkpath(m_Data);
    // Connections are dropped before the files are removed. One left open would go on reading the
    // deleted file while the test writes to the new one.
    Init_Base_List();
    for (const QString& f : {Calc(), Prod(), Bl()})
        QFile::remove(f);
    // The ids run from 1 in insertion order, and the tests rely on them. In dt101 the second
    // supplier has an explicit NULL in l2, which the column default does not replace; the default
    // shows only when l2 is left out. Types has one row and one column for each kind of declared
    // type, plus Free, which has none.
    Exec_File(Calc(), QStringLiteral(
        "CREATE TABLE dt104 (ID INTEGER PRIMARY KEY AUTOINCREMENT, l1 TEXT);"
        "INSERT INTO dt104 (l1) VALUES ('н1'), ('н2');"
        "CREATE TABLE dt101 (ID INTEGER PRIMARY KEY AUTOINCREMENT, l1 TEXT, l2 TEXT DEFAULT 'без комментария');"
        "INSERT INTO dt101 (l1, l2) VALUES ('Поставщик А', 'первый'), ('Поставщик Б', NULL), ('Поставщик В', 'третий');"
        "CREATE TABLE dt102 (ID INTEGER PRIMARY KEY AUTOINCREMENT, KodProd INTEGER, ID_Sel INTEGER, Price REAL);"
        "INSERT INTO dt102 (KodProd, ID_Sel, Price) VALUES (1, 1, 10.5), (1, 2, 11.25), (2, 1, 99.0);"
        "CREATE TABLE Menu (ID INTEGER PRIMARY KEY AUTOINCREMENT, \"Date\" TEXT, NameMenu TEXT, Code_Dish TEXT);"
        "CREATE TABLE Types (ID INTEGER PRIMARY KEY AUTOINCREMENT, Whole INTEGER, Number REAL, Num NUMERIC, Day DATE,"
        " Moment DATETIME, Txt TEXT, Free);"
        "INSERT INTO Types (Whole, Number, Num, Day, Moment, Txt, Free)"
        " VALUES (1, 1.5, 1, '2000-01-01', '2000-01-01T00:00:00', 'было', 'было');"));
    // dt010 has no primary key of its own, so its rows are told apart by rowid, which here equals
    // Код. The rows are picked for edge cases: only row 3 has l72 = 1, row 4 has NULL in Имя2 and
    // Out, rows 1 and 5 share Out = 100, and the text of row 5 contains both "_" and "%".
    Exec_File(Prod(), QStringLiteral(
        "CREATE TABLE dt010 (Код INTEGER, Имя TEXT, Имя2 TEXT, l72 INTEGER, Out REAL);"
        "INSERT INTO dt010 VALUES (1, 'Молоко', 'Молоко коровье 3,2%', 0, 100);"
        "INSERT INTO dt010 VALUES (2, 'Сыр', 'Сыр российский', 0, 95.5);"
        "INSERT INTO dt010 VALUES (3, 'Морковь', 'Морковь столовая', 1, 80);"
        "INSERT INTO dt010 VALUES (4, 'ЯЙЦО', NULL, 0, NULL);"
        "INSERT INTO dt010 VALUES (5, 'Soup', 'Soup_50%', 0, 100);"));
    // Base_ID pairs a title with a table name. It is the table named by Bl_Bases_Table, and
    // Base_Name_By_Table_Lookup reads the titles back by table name.
    Exec_File(Bl(), QStringLiteral(
        "CREATE TABLE Base_ID (BD_Name TEXT, BD_Table TEXT);"
        "INSERT INTO Base_ID VALUES ('Сборник рецептур 1996', 'bl1'), ('Детское питание', 'bl2');"
        "CREATE TABLE bl1 (l1 TEXT, l2 TEXT, l15 TEXT);"
        "INSERT INTO bl1 VALUES ('Каша', '200', 'bld'), ('Каша', NULL, 'pro');"));
}

// Runs after failed tests too, so connections left by a test that stopped halfway neither hold its
// files nor shift the numbers of the next one.
void tstConnection::cleanup() { Init_Base_List(); }

// The order is a contract: numbers are given in the order of connecting, and the tests address 1,
// 2 and 3 directly. Each call also opens a set on the table named, and connection 3 is left
// current.
void tstConnection::Connect_All()
{
    Connect_Base(QStringLiteral("calc.db"), QStringLiteral("dt104"));
    Connect_Base(QStringLiteral("prod.db"), QStringLiteral("dt010"));
    Connect_Base(QStringLiteral("bl.db"), QStringLiteral("Base_ID"));
}

// Expects exactly one box since the collector was created or cleared. The size is compared first,
// so the lines after it never index an empty list. A failure here does not stop the calling test.
void tstConnection::Check_Box(const clsTest_Messages& boxes, const QString& text)
{
    QCOMPARE(boxes.Boxes.size(), 1);
    QCOMPARE(boxes.Boxes[0].Text, text);
    QCOMPARE(boxes.Boxes[0].Buttons, Msg_Buttons::OK);
    QCOMPARE(boxes.Boxes[0].Icon, Msg_Icon::None);
    QCOMPARE(boxes.Boxes[0].Title, App_Title);
}

void tstConnection::Connections_Are_Numbered_And_Switched()
{
    // Created before connecting, so that a box shown while connecting is caught as well.
    clsTest_Messages boxes;
    Connect_All();
    QVERIFY(boxes.Boxes.isEmpty());
    // The last connection opened is current, its set on its first record.
    QCOMPARE(Text("BD_Name"), QStringLiteral("Сборник рецептур 1996"));
    // Current_Position counts from 0 and gives -1 for no record, while Rec_Position, used further
    // on, counts from 1.
    QCOMPARE(Current_Position(), 0);
    Set_Active_Base(QStringLiteral("1"));
    QCOMPARE(Text("l1"), QStringLiteral("н1"));
    QCOMPARE(Rec_Count(), 2);
    Set_Active_Base(QStringLiteral("2"));
    QCOMPARE(Text("Имя"), QStringLiteral("Молоко"));
    QCOMPARE(Rec_Count(), 5);
    // Each connection keeps its own set and cursor.
    Move_Next();
    // Connection 2 now stands on its second record and connection 1 on its first. Going to 1 and
    // back must show "н1" and then "Сыр", not the first record of a set opened again.
    Set_Active_Base(QStringLiteral("1"));
    QCOMPARE(Text("l1"), QStringLiteral("н1"));
    Set_Active_Base(QStringLiteral("2"));
    QCOMPARE(Text("Имя"), QStringLiteral("Сыр"));
    QVERIFY(boxes.Boxes.isEmpty());
}

void tstConnection::Failure_Messages_data()
{
    // The number selects the case in the switch of Failure_Messages, so the two lists have to
    // change together.
    QTest::addColumn<int>("situation");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing file") << 0 << QStringLiteral("Файл базы отсутствует в списке");
    QTest::newRow("connected twice") << 1 << QStringLiteral("К этой базе уже подключены");
    QTest::newRow("unknown number") << 2 << No_Connection;
    QTest::newRow("unknown path") << 3 << No_Connection;
    QTest::newRow("no connection yet") << 4 << No_Connection;
    // Engine errors read as a Russian sentence followed by the engine's own words in brackets.
    // Open_Query shows them in a box, while Execute_Sql raises them.
    QTest::newRow("engine error in Open_Query")
        << 5 << QStringLiteral("В базе данных нет таблицы \"nope\" (no such table: nope)");
}

void tstConnection::Failure_Messages()
{
    QFETCH(int, situation);
    QFETCH(QString, message);
    // Situation 4 needs the state left by init, with no connection at all.
    if (situation != 4)
        Connect_All();
    // The collector starts after connecting, so the single box Check_Box looks for must come from
    // the call under test.
    clsTest_Messages boxes;
    switch (situation) {
    case 0: Connect_Base(QStringLiteral("absent.db"), QStringLiteral("t")); break;
    case 1: Connect_Base(QStringLiteral("prod.db"), QStringLiteral("dt010")); break;
    // Connect_All hands out 1 to 3, which makes 4 the first number not in use.
    case 2: Set_Active_Base(QStringLiteral("4")); break;
    case 3: Set_Active_Base(m_Data + QStringLiteral("/absent.db")); break;
    // With no connection Get_Field shows its box and returns an empty value. With a connection but
    // no record it raises an error instead, as Record_Errors checks.
    case 4: QCOMPARE(Get_Field(QStringLiteral("l1")).Value(), QVariant()); break;
    case 5: Open_Query(QStringLiteral("SELECT * FROM nope")); break;
    }
    Check_Box(boxes, message);
    if (situation != 4) {
        // The table and the current connection are as they were.
        boxes.Clear();
        // Only Base_ID has BD_Name, so reading it proves that connection 3 is still the current
        // one.
        QCOMPARE(Text("BD_Name"), QStringLiteral("Сборник рецептур 1996"));
        Set_Active_Base(QStringLiteral("2"));
        QCOMPARE(Text("Имя"), QStringLiteral("Молоко"));
        QVERIFY(boxes.Boxes.isEmpty());
    }
}

void tstConnection::Empty_Query_Counts_Zero_Across_Connections()
{
    clsTest_Messages boxes;
    Connect_All();
    Set_Active_Base(QStringLiteral("2"));
    Open_Query(QStringLiteral("SELECT * FROM dt010 WHERE Код < 0"));
    // Opening an empty set puts the shared position at -1, and Rec_Count gives 0 for as long as it
    // stays there.
    QCOMPARE(Current_Position(), -1);
    QCOMPARE(Rec_Count(), 0);
    Set_Active_Base(QStringLiteral("1"));
    // The position is shared and switching by number does not refresh it. The -1 left by
    // connection 2 makes the count 0 here, although this set has two rows.
    QCOMPARE(Rec_Count(), 0);
    // A move on the other connection's non-empty set brings the count back.
    Move_First();
    QCOMPARE(Current_Position(), 0);
    QCOMPARE(Rec_Count(), 2);
    // Move_First on the empty set fails quietly and leaves the position.
    Set_Active_Base(QStringLiteral("2"));
    Move_First();
    // The 0 is left over from Move_First on connection 1: the failed move on the empty set did not
    // write -1.
    QCOMPARE(Current_Position(), 0);
    // A position of 0 is thus no proof of a current record, and reading still raises the error.
    QCOMPARE(Error_Number([] { Get_Field(QStringLiteral("Имя")); }), Err::No_Current_Record);
    QVERIFY(boxes.Boxes.isEmpty());
}

void tstConnection::Walking_Past_The_End()
{
    clsTest_Messages boxes;
    Connect_All();
    Set_Active_Base(QStringLiteral("2"));
    Open_Query(QStringLiteral("SELECT * FROM dt010"));
    QStringList names;
    // The count has to be taken before the loop. After the last Move_Next the position is -1 and
    // Rec_Count would give 0.
    const int count = Rec_Count();
    for (int i = 0; i < count; ++i) {
        names << Text("Имя");
        Move_Next();
    }
    QCOMPARE(names, QStringList({"Молоко", "Сыр", "Морковь", "ЯЙЦО", "Soup"}));
    // Five moves over five rows: the last one steps past the end, which is allowed and leaves no
    // current record.
    QCOMPARE(Current_Position(), -1);
    QCOMPARE(Rec_Count(), 0);
    // A further step from past the end raises an error, while a step back lands on the last record
    // and restores position and count.
    QCOMPARE(Error_Number(Move_Next), Err::No_Current_Record);
    Move_Prev();
    QCOMPARE(Text("Имя"), QStringLiteral("Soup"));
    QCOMPARE(Current_Position(), 4);
    QCOMPARE(Rec_Count(), 5);
    QVERIFY(boxes.Boxes.isEmpty());
}

void tstConnection::Positions_And_Move_To()
{
    clsTest_Messages boxes;
    Connect_All();
    Set_Active_Base(QStringLiteral("2"));
    Open_Query(QStringLiteral("SELECT * FROM dt010"));
    // Rec_Position is counted by the set itself from 1; for the same record Current_Position would
    // be 0.
    QCOMPARE(Rec_Position(), 1);
    Move_Last();
    QCOMPARE(Current_Position(), 4);
    // With 1 as second argument the number is absolute and counts from 1, so 3 is the third row.
    // Move_To does not touch the shared position, which keeps the 4 written by Move_Last.
    Move_To(3, 1);
    QCOMPARE(Text("Имя"), QStringLiteral("Морковь"));
    QCOMPARE(Current_Position(), 4);
    Move_First();
    // With 0 the number is relative and counts the current record as 1, so the target is current +
    // n - 1. From record 1, 3 leads to record 3; from there 3 leads to record 5, "Soup".
    Move_To(3, 0);
    QCOMPARE(Text("Имя"), QStringLiteral("Морковь"));
    Move_To(3, 0);
    QCOMPARE(Text("Имя"), QStringLiteral("Soup"));
    QCOMPARE(Current_Position(), 0);
    // Asking for Rec_Position also brings the shared position up to date: 5 here, so
    // Current_Position goes from the stale 0 to 4.
    QCOMPARE(Rec_Position(), 5);
    QCOMPARE(Current_Position(), 4);
    // Record 6 of 5 does not exist. The error leaves the cursor where it was, on "Soup".
    QCOMPARE(Error_Number([] { Move_To(6, 1); }), 3001L);
    QCOMPARE(Text("Имя"), QStringLiteral("Soup"));
    QVERIFY(boxes.Boxes.isEmpty());
}

void tstConnection::Full_Path_Activation_Moves_To_Last()
{
    clsTest_Messages boxes;
    Connect_All();
    // Activating by full path differs from activating by number: it also moves to the last record
    // and updates the position, here to 4 of 0 to 4.
    Set_Active_Base(Prod());
    QCOMPARE(Text("Имя"), QStringLiteral("Soup"));
    QCOMPARE(Current_Position(), 4);
    QCOMPARE(Rec_Position(), 5);
    // On an empty set there is nothing to move to, and nothing to report.
    Open_Query(QStringLiteral("SELECT * FROM dt010 WHERE 0"));
    // Leaves connection 2 first, so that the activation by path below is a real switch back to the
    // empty set.
    Set_Active_Base(QStringLiteral("1"));
    Set_Active_Base(Prod());
    QCOMPARE(Current_Position(), -1);
    QVERIFY(boxes.Boxes.isEmpty());
}

void tstConnection::Open_Query_Error_Keeps_Previous_Set()
{
    Connect_All();
    Set_Active_Base(QStringLiteral("2"));
    // The second record is chosen on purpose: had the failed query reopened the old set, the
    // cursor would be on the first one and the checks at the end would show it.
    Move_Next();
    QCOMPARE(Current_Position(), 1);
    clsTest_Messages boxes;
    // The query has one marker and no value is passed. The error is reported before the old set is
    // given up, so record and position stay.
    Open_Query(QStringLiteral("SELECT * FROM dt010 WHERE Код = ?"));
    Check_Box(boxes, QStringLiteral("Слишком мало параметров запроса: ожидается 1."));
    QCOMPARE(Text("Имя"), QStringLiteral("Сыр"));
    QCOMPARE(Current_Position(), 1);
}

void tstConnection::Field_Existence_Is_Case_Sensitive()
{
    Connect_All();
    Set_Active_Base(QStringLiteral("1"));
    // Menu has no rows here: the field names are known from the query alone.
    Open_Query(QStringLiteral("SELECT * FROM Menu"));
    QVERIFY(flExist(QStringLiteral("Code_Dish")));
    QVERIFY(flExist(QStringLiteral("NameMenu")));
    // The names differ in letter case only, except the last, which is one letter short and guards
    // against a match on a prefix. Get_Field is looser and reads a field in any letter case.
    for (const char* other : {"code_dish", "CODE_DISH", "Code_dish", "Code_Dis"})
        QVERIFY2(!flExist(QString::fromUtf8(other)), other);
}

void tstConnection::Base_Name_By_Table_Lookup()
{
    clsTest_Messages boxes;
    Connect_All();
    // Starting on connection 1 shows that the lookup switches by itself to the connection that
    // holds Base_ID.
    Set_Active_Base(QStringLiteral("1"));
    QCOMPARE(Base_Name_By_Table(QStringLiteral("bl2")), QStringLiteral("Детское питание"));
    QCOMPARE(Base_Name_By_Table(QStringLiteral("bl1")), QStringLiteral("Сборник рецептур 1996"));
    // The table name is compared with its letter case, so "BL1" does not find "bl1". No match
    // gives an empty string and no box.
    QCOMPARE(Base_Name_By_Table(QStringLiteral("BL1")), QString());
    QCOMPARE(Base_Name_By_Table(QStringLiteral("bl9")), QString());
    // Connection 3 is left current.
    QVERIFY(flExist(QStringLiteral("BD_Table")));
    QVERIFY(boxes.Boxes.isEmpty());
}

void tstConnection::Dialect_Queries_data()
{
    // Each row names the connection, the query, the field to read and that field's values in set
    // order.
    QTest::addColumn<QString>("connection");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("values");
    QTest::newRow("table name unquoted") << "2" << "SELECT * FROM dt010" << "Имя"
                                         << QStringList{"Молоко", "Сыр", "Морковь", "ЯЙЦО", "Soup"};
    QTest::newRow("table name quoted") << "2" << "SELECT * FROM \"dt010\" WHERE Код > 3" << "Имя"
                                       << QStringList{"ЯЙЦО", "Soup"};
    QTest::newRow("brackets") << "2" << "SELECT [Имя] FROM [dt010] WHERE [Код] = 2" << "Имя" << QStringList{"Сыр"};
    QTest::newRow("distinct") << "1" << "SELECT DISTINCT KodProd FROM dt102 ORDER BY KodProd" << "KodProd"
                              << QStringList{"1", "2"};
    QTest::newRow("max") << "2" << "SELECT Max(Код) AS M FROM dt010" << "M" << QStringList{"5"};
    // In dt102 two rows have KodProd = 1, with ID_Sel 1 and 2, so the join gives the first two
    // suppliers; the price order 10.5, 11.25 puts them in that sequence.
    QTest::newRow("join in where")
        << "1"
        << "SELECT dt101.l1, dt102.Price FROM dt101, dt102 WHERE dt101.ID = dt102.ID_Sel AND dt102.KodProd = 1 "
           "ORDER BY dt102.Price"
        << "l1" << QStringList{"Поставщик А", "Поставщик Б"};
    QTest::newRow("quoted text") << "2" << "SELECT * FROM dt010 WHERE Имя = 'Сыр' OR Имя = 'O''Neil'" << "Имя"
                                 << QStringList{"Сыр"};
    // In this dialect "*" stands for any run of characters and "?" for one. Only "Сыр российский"
    // contains "рос".
    QTest::newRow("like star") << "2" << "SELECT * FROM dt010 WHERE Имя2 LIKE '*рос*'" << "Имя" << QStringList{"Сыр"};
    // The escape makes "?" an ordinary character, so the pattern asks for "soup?50". Row 5 has "_"
    // in that place and does not match.
    QTest::newRow("like escape") << "2" << "SELECT * FROM dt010 WHERE Имя2 LIKE 'soup!?50*' ESCAPE '!'" << "Имя"
                                 << QStringList();
    // Here "?" is a wildcard and takes the "_" of "Soup_50%", while the escaped "%" must match the
    // real percent sign at the end.
    QTest::newRow("like escaped letter") << "2" << "SELECT * FROM dt010 WHERE Имя2 LIKE 'soup?50!%' ESCAPE '!'"
                                         << "Имя" << QStringList{"Soup"};
    QTest::newRow("cyrillic alias") << "2" << "SELECT Имя AS Название FROM dt010 WHERE Код = 1" << "Название"
                                    << QStringList{"Молоко"};
    // The editable set's row id must not shift the columns a position refers to.
    QTest::newRow("order by position") << "2" << "SELECT Имя, Код FROM dt010 ORDER BY 2 DESC" << "Имя"
                                       << QStringList{"Soup", "ЯЙЦО", "Морковь", "Сыр", "Молоко"};
    // The fifth column is Out. NULL sorts first in SQLite, then 80 and 95.5; the two rows with 100
    // are settled by Код descending, which puts row 5 before row 1.
    QTest::newRow("order by positions of *") << "2" << "SELECT * FROM dt010 ORDER BY 5, 1 DESC" << "Имя"
                                             << QStringList{"ЯЙЦО", "Морковь", "Сыр", "Soup", "Молоко"};
    QTest::newRow("order by position with alias")
        << "1" << "SELECT p.Price AS Цена, p.KodProd FROM dt102 p WHERE p.KodProd = 1 ORDER BY 1 DESC" << "Цена"
        << QStringList{"11.25", "10.5"};
    // Both tables have an ID, so the field is asked for with its table name. The row with price
    // 99.0 has ID 3 in dt102 and joins ID 1 of dt101, so a mix-up of the two would give "1".
    QTest::newRow("same names in a join")
        << "1" << "SELECT * FROM dt101, dt102 WHERE dt101.ID = dt102.ID_Sel AND dt102.Price > 50" << "dt102.ID"
        << QStringList{"3"};
}

void tstConnection::Dialect_Queries()
{
    QFETCH(QString, connection);
    QFETCH(QString, query);
    QFETCH(QString, field);
    QFETCH(QStringList, values);
    clsTest_Messages boxes;
    Connect_All();
    Set_Active_Base(connection);
    Open_Query(query);
    QStringList read;
    // On an empty result this move is quiet and the count after it is 0, so the loop is skipped
    // and read stays empty.
    Move_First();
    const int count = Rec_Count();
    for (int i = 0; i < count; ++i) {
        read << Get_Field(field).Value().toString();
        Move_Next();
    }
    // The boxes are compared first: if a query was refused, the failure shows its message rather
    // than a list of missing values.
    QCOMPARE(boxes.Texts(), QStringList());
    QCOMPARE(read, values);
}

void tstConnection::Field_Names_Read_In_Any_Letter_Case()
{
    Connect_All();
    Set_Active_Base(QStringLiteral("2"));
    // SQLite itself ignores letter case for ASCII names only, so Cyrillic names in another case
    // have to be matched by the layer.
    QCOMPARE(Text("имя"), QStringLiteral("Молоко"));
    QCOMPARE(Text("ИМЯ2"), QStringLiteral("Молоко коровье 3,2%"));
    QCOMPARE(Get_Field(QStringLiteral("код")).Value().toInt(), 1);
}

void tstConnection::Editing_Stores_In_The_File()
{
    clsTest_Messages boxes;
    Connect_All();
    Set_Active_Base(QStringLiteral("2"));
    // The set holds rows 2 to 5, so one step leads to row 3, "Морковь". Its place in the set
    // differs from its rowid, and the write must go by the row, not by the place.
    Open_Query(QStringLiteral("SELECT * FROM dt010 WHERE Код >= 2"));
    Move_Next();
    Rec_Edit();
    Set_Field(QStringLiteral("имя"), QStringLiteral("Морковь мытая"));
    Set_Field(QStringLiteral("Out"), 75.5);
    // A text for an INTEGER column: after the update it has to read back as a whole number, not as
    // the text that was set.
    Set_Field(QStringLiteral("l72"), QStringLiteral("0"));
    // During an edit the pending value is what reading returns, before anything is in the file.
    QCOMPARE(Text("Имя"), QStringLiteral("Морковь мытая"));
    Rec_Update();
    QCOMPARE(Text("Имя"), QStringLiteral("Морковь мытая"));
    // Values come back as the column stored them.
    QCOMPARE(Get_Field(QStringLiteral("l72")).Value().typeId(), QMetaType::LongLong);
    // Storing keeps the cursor on the same record, and the set keeps its four rows although the
    // edited values changed.
    QCOMPARE(Rec_Position(), 2);
    QCOMPARE(Rec_Count(), 4);
    // The whole table is compared, not only the edited row, which proves that the update reached
    // row 3 and no other.
    QCOMPARE(Rows_Of(Prod(), QStringLiteral("SELECT Код, Имя, Имя2, l72, Out FROM dt010 ORDER BY rowid")),
             QStringList({"1|Молоко|Молоко коровье 3,2%|0|100.0", "2|Сыр|Сыр российский|0|95.5",
                          "3|Морковь мытая|Морковь столовая|0|75.5", "4|ЯЙЦО|<null>|0|<null>",
                          "5|Soup|Soup_50%|0|100.0"}));

    // A move drops an unfinished edit.
    Rec_Edit();
    Set_Field(QStringLiteral("Имя"), QStringLiteral("не сохранять"));
    Move_First();
    // The move ended the edit, so there is nothing to store, and the update is refused like one
    // made without Rec_Edit.
    QCOMPARE(Error_Number(Rec_Update), 3020L);
    QCOMPARE(Rows_Of(Prod(), QStringLiteral("SELECT count(*) FROM dt010 WHERE Имя = 'не сохранять'")),
             QStringList{"0"});

    // A single-table SELECT with an alias, a filter and an order is editable too.
    Open_Query(QStringLiteral("SELECT p.Имя2 AS Полное, p.Код FROM dt010 AS p WHERE p.Код > ? ORDER BY p.Код DESC"),
               {3});
    // Код > 3 in descending order gives rows 5 and 4, so the record being edited is row 5.
    Rec_Edit();
    // The field is addressed by its alias, and the write has to find its way to the real column,
    // Имя2.
    Set_Field(QStringLiteral("Полное"), QStringLiteral("Суп"));
    Rec_Update();
    QCOMPARE(Rows_Of(Prod(), QStringLiteral("SELECT Имя2 FROM dt010 WHERE Код = 5")), QStringList{"Суп"});
    QVERIFY(boxes.Boxes.isEmpty());
}

void tstConnection::Adding_Reads_Back_Database_Values()
{
    Connect_All();
    Set_Active_Base(QStringLiteral("1"));
    Open_Query(QStringLiteral("SELECT * FROM dt101"));
    // Steps to the second record first, to tell "stays where it was" apart from "goes to the
    // first".
    Move_Next();
    Rec_AddNew();
    Set_Field(QStringLiteral("l1"), QStringLiteral("Поставщик Г"));
    // While a record is being added, fields read from the new record and not from the one the
    // cursor stands on.
    QCOMPARE(Text("l1"), QStringLiteral("Поставщик Г"));
    Rec_Update();
    // The record current before AddNew stays current; the new one is at the end.
    QCOMPARE(Text("l1"), QStringLiteral("Поставщик Б"));
    QCOMPARE(Rec_Count(), 4);
    Move_Last();
    // The program set neither value: the key comes from the counter of the table (after 3 comes
    // 4), and l2 from the column default. Both have to be read back from the file after the
    // insert.
    QCOMPARE(Get_Field(QStringLiteral("ID")).Value().toInt(), 4);
    QCOMPARE(Text("l2"), QStringLiteral("без комментария"));
    QCOMPARE(Rows_Of(Calc(), QStringLiteral("SELECT ID, l1, l2 FROM dt101 WHERE ID = 4")),
             QStringList{"4|Поставщик Г|без комментария"});

    // The set opened at connect time on a table name is editable as well.
    Init_Base_List();
    Connect_All();
    Set_Active_Base(QStringLiteral("1"));
    Rec_AddNew();
    Set_Field(QStringLiteral("l1"), QStringLiteral("н3"));
    Rec_Update();
    QCOMPARE(Rec_Count(), 3);
    QCOMPARE(Rows_Of(Calc(), QStringLiteral("SELECT ID, l1 FROM dt104 ORDER BY ID")),
             QStringList({"1|н1", "2|н2", "3|н3"}));

    // Adding to an empty set.
    Open_Query(QStringLiteral("SELECT * FROM Menu"));
    Rec_AddNew();
    Set_Field(QStringLiteral("NameMenu"), QStringLiteral("Основное меню"));
    Rec_Update();
    // The set was empty when the record was added, so the test moves to it explicitly before
    // reading.
    Move_First();
    QCOMPARE(Text("NameMenu"), QStringLiteral("Основное меню"));
    QCOMPARE(Get_Field(QStringLiteral("ID")).Value().toInt(), 1);
}

void tstConnection::Deleting_Removes_The_Row()
{
    Connect_All();
    Set_Active_Base(QStringLiteral("2"));
    Open_Query(QStringLiteral("SELECT * FROM dt010"));
    Move_To(2, 1);
    Rec_Delete();
    // After a delete the cursor stays on the deleted place. The record has no values any more, and
    // reading it raises 3167, which differs from 3021 for no current record.
    QCOMPARE(Error_Number([] { Get_Field(QStringLiteral("Имя")); }), 3167L);
    // From the deleted place the next record is the one that followed it, "Морковь"; it must not
    // be skipped.
    Move_Next();
    QCOMPARE(Text("Имя"), QStringLiteral("Морковь"));
    QCOMPARE(Rec_Count(), 4);
    Move_Last();
    Rec_Delete();
    // An absolute move works from a deleted place as well.
    Move_To(1, 1);
    QCOMPARE(Text("Имя"), QStringLiteral("Молоко"));
    QCOMPARE(Rows_Of(Prod(), QStringLiteral("SELECT Имя FROM dt010 ORDER BY rowid")),
             QStringList({"Молоко", "Морковь", "ЯЙЦО"}));
}

void tstConnection::Read_Only_Sets_Refuse_Editing_data()
{
    // In each of these queries a result row does not belong to exactly one row of one table that
    // could be written to, so the set can only be read.
    QTest::addColumn<QString>("query");
    QTest::newRow("distinct") << "SELECT DISTINCT Имя FROM dt010";
    QTest::newRow("aggregate") << "SELECT Max(Код) AS M FROM dt010";
    QTest::newRow("two tables") << "SELECT a.Имя FROM dt010 a, dt010 b WHERE a.Код = b.Код";
    QTest::newRow("join") << "SELECT a.Имя FROM dt010 a JOIN dt010 b ON a.Код = b.Код";
    QTest::newRow("group by") << "SELECT l72, Count(*) AS N FROM dt010 GROUP BY l72";
    QTest::newRow("union") << "SELECT Имя FROM dt010 UNION SELECT Имя2 FROM dt010";
}

void tstConnection::Read_Only_Sets_Refuse_Editing()
{
    QFETCH(QString, query);
    clsTest_Messages boxes;
    Connect_All();
    Set_Active_Base(QStringLiteral("2"));
    Open_Query(query);
    QCOMPARE(boxes.Texts(), QStringList());
    // The set must have rows and a current record. On an empty one the checks below could meet "no
    // current record" instead of the refusal 3027.
    QVERIFY(Rec_Count() > 0);
    QCOMPARE(Error_Number(Rec_Edit), 3027L);
    QCOMPARE(Error_Number(Rec_AddNew), 3027L);
    QCOMPARE(Error_Number(Rec_Delete), 3027L);
    QCOMPARE(Rows_Of(Prod(), QStringLiteral("SELECT count(*) FROM dt010")), QStringList{"5"});
}

void tstConnection::Record_Errors_data()
{
    QTest::addColumn<bool>("empty");
    // The action is an index into the actions array of Record_Errors; one action may serve several
    // rows, such as 1 for a write on an empty set and for a write without Rec_Edit.
    QTest::addColumn<int>("action");
    QTest::addColumn<long>("number");
    QTest::addColumn<QString>("description");
    const QString no_record = QStringLiteral("Нет текущей записи.");
    const QString no_edit = QStringLiteral("Запись не переведена в режим изменения или добавления.");
    const QString no_item = QStringLiteral("В наборе записей нет поля \"Нет такого\".");
    QTest::newRow("read on an empty set") << true << 0 << 3021L << no_record;
    QTest::newRow("write on an empty set") << true << 1 << 3021L << no_record;
    QTest::newRow("edit on an empty set") << true << 2 << 3021L << no_record;
    QTest::newRow("delete on an empty set") << true << 3 << 3021L << no_record;
    QTest::newRow("read past the end") << false << 4 << 3021L << no_record;
    QTest::newRow("edit past the end") << false << 5 << 3021L << no_record;
    // Compare with the write on an empty set: the same call gives 3021 there and 3020 here, so the
    // missing record is reported ahead of the missing edit.
    QTest::newRow("write without edit") << false << 1 << 3020L << no_edit;
    QTest::newRow("update without edit") << false << 6 << 3020L << no_edit;
    QTest::newRow("unknown field read") << false << 7 << 3265L << no_item;
    QTest::newRow("unknown field write") << false << 8 << 3265L << no_item;
    // Move_Last raises on an empty set, while Move_First stays quiet there.
    QTest::newRow("last of an empty set") << true << 9 << 3021L << no_record;
}

void tstConnection::Record_Errors()
{
    QFETCH(bool, empty);
    QFETCH(int, action);
    QFETCH(long, number);
    QFETCH(QString, description);
    clsTest_Messages boxes;
    Connect_All();
    Set_Active_Base(QStringLiteral("2"));
    Open_Query(empty ? QStringLiteral("SELECT * FROM dt010 WHERE Код = 0") : QStringLiteral("SELECT * FROM dt010"));
    // Moving on from the last record is the shortest way to a set that has rows but no current
    // record.
    const auto walk_past_end = [] {
        Move_Last();
        Move_Next();
    };
    // The order must match the action numbers in Record_Errors_data. Functions without arguments
    // stand in the list as they are, the rest as lambdas.
    const std::function<void()> actions[] = {
        [] { Get_Field(QStringLiteral("Имя")); },
        [] { Set_Field(QStringLiteral("Имя"), QStringLiteral("x")); },
        Rec_Edit,
        Rec_Delete,
        [&] {
            walk_past_end();
            Get_Field(QStringLiteral("Имя"));
        },
        [&] {
            walk_past_end();
            Rec_Edit();
        },
        Rec_Update,
        [] { Get_Field(QStringLiteral("Нет такого")); },
        [] {
            // The edit has to be open first; without it the write would fail with 3020 and the
            // unknown name would not come into play.
            Rec_Edit();
            Set_Field(QStringLiteral("Нет такого"), 1);
        },
        Move_Last,
    };
    QString text;
    QCOMPARE(Error_Number(actions[action], &text), number);
    QCOMPARE(text, description);
    QVERIFY(boxes.Boxes.isEmpty());
}

void tstConnection::Like_Follows_The_Program_Dialect_data()
{
    QTest::addColumn<QVariant>("pattern");
    QTest::addColumn<QString>("codes");
    // The patterns run against Имя2, and the second value lists the codes of the rows that match.
    // Letter case is ignored, for Cyrillic too.
    QTest::newRow("run inside") << QVariant("*рос*") << "2";
    QTest::newRow("upper case cyrillic") << QVariant("СЫР*") << "2";
    QTest::newRow("lower case cyrillic") << QVariant("молоко*") << "1";
    QTest::newRow("one character") << QVariant("?ыр *") << "2";
    // "Молоко коровье" and "Морковь столовая" begin with the letter, in upper case, so rows 1 and
    // 3 match.
    QTest::newRow("first letter") << QVariant("м*") << "1,3";
    QTest::newRow("whole text") << QVariant("морковь СТОЛОВАЯ") << "3";
    QTest::newRow("percent is a character") << QVariant("*3,2%") << "1";
    QTest::newRow("percent is no wildcard") << QVariant("Soup%") << "";
    QTest::newRow("underscore is a character") << QVariant("Soup_*") << "5";
    QTest::newRow("underscore is no wildcard") << QVariant("S_up*") << "";
    // The two question marks stand for "_" and "%" in "Soup_50%", one character each.
    QTest::newRow("question mark for underscore") << QVariant("Soup?50?") << "5";
    // Row 4 is missing because its Имя2 is NULL: even "*" does not match NULL.
    QTest::newRow("null texts never match") << QVariant("*") << "1,2,3,5";
    QTest::newRow("null pattern") << QVariant() << "";
    QTest::newRow("empty pattern") << QVariant("") << "";
}

void tstConnection::Like_Follows_The_Program_Dialect()
{
    QFETCH(QVariant, pattern);
    QFETCH(QString, codes);
    clsTest_Messages boxes;
    Connect_All();
    Set_Active_Base(QStringLiteral("2"));
    // The pattern comes as a bound value, so the wildcards must be interpreted when the query
    // runs. Rewriting the text of the query would not reach them.
    Open_Query(QStringLiteral("SELECT Код FROM dt010 WHERE Имя2 LIKE ? ORDER BY Код"), {pattern});
    QStringList found;
    const int count = Rec_Count();
    for (int i = 0; i < count; ++i) {
        found << Text("Код");
        Move_Next();
    }
    QCOMPARE(boxes.Texts(), QStringList());
    QCOMPARE(found.join(u','), codes);
}

void tstConnection::Double_Quotes_Are_Identifiers_Only()
{
    Connect_All();
    Set_Active_Base(QStringLiteral("2"));
    {
        // Each block has its own collector, because Check_Box accepts exactly one box.
        clsTest_Messages boxes;
        // By default SQLite takes an unknown name in double quotes for a text, so this query would
        // return "Имяя" for every row. Here it must fail as an unknown column.
        Open_Query(QStringLiteral("SELECT \"Имяя\" FROM dt010"));
        Check_Box(boxes, QStringLiteral("Нет поля \"Имяя\" (no such column: Имяя)"));
    }
    {
        clsTest_Messages boxes;
        Open_Query(QStringLiteral("SELECT * FROM dt010 WHERE Имя = \"Сыр\""));
        Check_Box(boxes, QStringLiteral("Нет поля \"Сыр\" (no such column: Сыр)"));
    }
    QString text;
    // The same rule holds for a table definition. The layer adds the engine's code to
    // Engine_Error_Offset, so a larger number means that the engine refused.
    QVERIFY(Error_Number([] { Execute_Sql(QStringLiteral("CREATE TABLE t (a TEXT DEFAULT \"q\", CHECK (a <> \"b\"))")); },
                     &text) > Engine_Error_Offset);
    QVERIFY2(text.contains(QStringLiteral("no such column")), qPrintable(text));
}

void tstConnection::Find_First_In_Set_Order()
{
    clsTest_Messages boxes;
    Connect_All();
    Set_Active_Base(QStringLiteral("2"));
    Open_Query(QStringLiteral("SELECT * FROM dt010 ORDER BY Код DESC"));
    // Rows 5 and 1 both have Out = 100. The set runs from code 5 down, so the first match is row 5
    // and not the row that comes first in the table.
    Find_First(QStringLiteral("Out = ?"), {100});
    QVERIFY(!No_Match());
    QCOMPARE(Text("Имя"), QStringLiteral("Soup"));
    QCOMPARE(Current_Position(), 0);
    // Rows 1 and 3 match; in descending order row 3 comes first, as the third record (5, 4, 3).
    // The search begins at the start of the set each time and follows the LIKE rules of the
    // program.
    Find_First(QStringLiteral("Имя LIKE ?"), {QStringLiteral("м*")});
    QCOMPARE(Text("Имя"), QStringLiteral("Морковь"));
    QCOMPARE(Rec_Position(), 3);
    // The found record can be changed.
    Rec_Edit();
    Set_Field(QStringLiteral("Out"), 50);
    Rec_Update();
    QCOMPARE(Rows_Of(Prod(), QStringLiteral("SELECT Out FROM dt010 WHERE Код = 3")), QStringList{"50.0"});

    // A set that cannot be edited is searched by its values.
    Open_Query(QStringLiteral("SELECT DISTINCT l72, Имя FROM dt010 ORDER BY Имя"));
    Find_First(QStringLiteral("l72 = 1"));
    QCOMPARE(Text("Имя"), QStringLiteral("Морковь"));

    // A set opened with parameters keeps them for the search.
    Set_Active_Base(QStringLiteral("1"));
    // The condition of the set and the condition of the search each bring values: 2 belongs to the
    // first "?", and the name given to the last search belongs to the second.
    Open_Query(QStringLiteral("SELECT * FROM dt101 WHERE ID >= ?"), {2});
    Find_First(QStringLiteral("l1 = 'Поставщик В'"));
    QCOMPARE(Get_Field(QStringLiteral("ID")).Value().toInt(), 3);
    // This supplier exists with ID 1, but the set holds only ID 2 and up, so the search must not
    // find it.
    Find_First(QStringLiteral("l1 = ?"), {QStringLiteral("Поставщик А")});
    QVERIFY(No_Match());
    QVERIFY(boxes.Boxes.isEmpty());
}

void tstConnection::Find_First_Without_Match()
{
    Connect_All();
    Set_Active_Base(QStringLiteral("2"));
    Move_Next();
    // A failed search is no error: it sets No_Match and takes the current record away.
    Find_First(QStringLiteral("Код = ?"), {42});
    QVERIFY(No_Match());
    // No record is current, so nothing can be changed by mistake.
    QCOMPARE(Error_Number(Rec_Edit), Err::No_Current_Record);
    QCOMPARE(Error_Number(Rec_Delete), Err::No_Current_Record);
    // The next search works without a current record, as it does not start from the cursor.
    Find_First(QStringLiteral("Код = 2"));
    QVERIFY(!No_Match());
    QCOMPARE(Text("Имя"), QStringLiteral("Сыр"));
    QString text;
    // A condition the engine cannot compile is raised as an error and not reported as "no match".
    QVERIFY(Error_Number([] { Find_First(QStringLiteral("Нет_поля = 1")); }, &text) > Engine_Error_Offset);
    QCOMPARE(text, QStringLiteral("Нет поля \"Нет_поля\" (no such column: Нет_поля)"));
}

void tstConnection::Add_Table_Field_Types()
{
    Connect_All();
    Set_Active_Base(QStringLiteral("1"));
    // The arguments are the field name, the table, a type number and whether empty text is
    // allowed. The test fixes the types: 10 gives TEXT, 4 INTEGER and 7 REAL.
    Add_Table_Field(QStringLiteral("Code_Dish2"), QStringLiteral("Menu"), 10, true);
    Add_Table_Field(QStringLiteral("Strict"), QStringLiteral("Menu"), 10, false);
    Add_Table_Field(QStringLiteral("Kol"), QStringLiteral("Menu"), 4, false);
    Add_Table_Field(QStringLiteral("Brutto"), QStringLiteral("Menu"), 7, false);
    // Menu starts with four columns, numbered 0 to 3 by the engine, so cid > 3 leaves just the
    // added ones.
    const QStringList columns =
        Rows_Of(Calc(), QStringLiteral("SELECT name, type FROM pragma_table_info('Menu') WHERE cid > 3"));
    QCOMPARE(columns, QStringList({"Code_Dish2|TEXT", "Strict|TEXT", "Kol|INTEGER", "Brutto|REAL"}));
    Open_Query(QStringLiteral("SELECT * FROM Menu"));
    QVERIFY(flExist(QStringLiteral("Code_Dish2")));
    // The empty text goes into the field that allows it. In Strict, added with false, the same
    // value breaks a constraint in the next statement.
    Execute_Sql(QStringLiteral("INSERT INTO Menu (Code_Dish2, Strict) VALUES (?, ?)"), {QString(""), QString("x")});
    QString text;
    QCOMPARE(Error_Number([] { Execute_Sql(QStringLiteral("INSERT INTO Menu (Strict) VALUES (?)"), {QString("")}); }, &text),
             Engine_Error_Offset + SQLITE_CONSTRAINT);
    QCOMPARE(Error_Number([] { Add_Table_Field(QStringLiteral("Kol"), QStringLiteral("Menu"), 4, true); }, &text),
             Engine_Error_Offset + SQLITE_ERROR);
    QCOMPARE(text, QStringLiteral("Поле \"Kol\" в таблице уже есть (duplicate column name: Kol)"));
    // A type number with no column type behind it is refused with 3259.
    QCOMPARE(Error_Number([] { Add_Table_Field(QStringLiteral("X"), QStringLiteral("Menu"), 99, true); }), 3259L);
}

void tstConnection::Statements_With_Bound_Values()
{
    Connect_All();
    Set_Active_Base(QStringLiteral("1"));
    // A value with both kinds of quotes, a semicolon and a comment mark. Passed as a bound value
    // it has to arrive in the file unchanged and must not act as SQL.
    const QString odd = QStringLiteral("O'Brien \"x\"'); DROP TABLE dt101; --");
    Execute_Sql(QStringLiteral("INSERT INTO dt101 (l1, l2) VALUES (?, ?)"), {odd, QVariant()});
    QCOMPARE(Rows_Of(Calc(), QStringLiteral("SELECT l1, l2 FROM dt101 WHERE ID = 4")), QStringList{odd + "|<null>"});
    Open_Query(QStringLiteral("SELECT * FROM dt101 WHERE l1 = ?"), {odd});
    QCOMPARE(Rec_Count(), 1);
    // Too few values and too many give the same error, 3061, and the statement does not run.
    QCOMPARE(Error_Number([] { Execute_Sql(QStringLiteral("DELETE FROM dt101 WHERE ID = ?")); }), 3061L);
    QCOMPARE(Error_Number([] { Execute_Sql(QStringLiteral("DELETE FROM dt101 WHERE ID = ?"), {1, 2}); }), 3061L);
    // A text with two statements is refused as a whole; the first one does not run either.
    QCOMPARE(Error_Number([] { Execute_Sql(QStringLiteral("DELETE FROM dt101 WHERE ID = 1; DELETE FROM dt101")); }),
             3142L);
    // Three rows from init plus the one inserted above: none of the refused deletes took effect.
    QCOMPARE(Rows_Of(Calc(), QStringLiteral("SELECT count(*) FROM dt101")), QStringList{"4"});
}

void tstConnection::Rollback_Leaves_Old_Data_Whole()
{
    Connect_All();
    Set_Active_Base(QStringLiteral("2"));
    const QString dump = QStringLiteral("SELECT * FROM dt010 ORDER BY rowid");
    // The comparison is made over the whole table, so any row changed, lost or added by the block
    // would show.
    const QStringList before = Rows_Of(Prod(), dump);
    {
        // The record set's writes join the guard's transaction on the same connection.
        clsTransaction trans(2);
        trans.Execute(QStringLiteral("UPDATE dt010 SET Имя = ?"), {QStringLiteral("x")});
        trans.Execute(QStringLiteral("DELETE FROM dt010 WHERE Код = 1"));
        Open_Query(QStringLiteral("SELECT * FROM dt010"));
        Rec_AddNew();
        Set_Field(QStringLiteral("Код"), 6);
        Rec_Update();
    }
    QCOMPARE(Rows_Of(Prod(), dump), before);

    // A second transaction on the same connection works only if the first one was really ended by
    // its rollback.
    clsTransaction trans(2);
    trans.Execute(QStringLiteral("DELETE FROM dt010 WHERE Код = 1"));
    trans.Commit();
    // Rows_Of reads over its own handle, so the four rows prove that the delete was committed and
    // not only visible inside.
    QCOMPARE(Rows_Of(Prod(), QStringLiteral("SELECT count(*) FROM dt010")), QStringList{"4"});
}

void tstConnection::Not_A_Database_Is_Refused()
{
    clsTest_Messages boxes;
    QFile junk(m_Data + QStringLiteral("/junk.mdb"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    // The text is 15 bytes long, so the file gets 6000 bytes, well over the 100-byte header in
    // which SQLite looks for its own signature.
    junk.write(QByteArray("Standard Jet DB").repeated(400));
    junk.close();
    // A database whose first page is overwritten in the middle.
    QFile::remove(m_Data + QStringLiteral("/damaged.db"));
    QVERIFY(QFile::copy(Prod(), m_Data + QStringLiteral("/damaged.db")));
    QFile damaged(m_Data + QStringLiteral("/damaged.db"));
    QVERIFY(damaged.open(QIODevice::ReadWrite));
    // The database header takes bytes 0 to 99 and stays whole, so the file still looks like a
    // database. The damage starts in the page contents behind it and shows when the table list is
    // read.
    damaged.seek(100);
    damaged.write(QByteArray(300, '\xA5'));
    damaged.close();

    for (const QString& name : {QStringLiteral("junk.mdb"), QStringLiteral("damaged.db")}) {
        QString text;
        const long number = Error_Number([&] { Connect_Base(name, QStringLiteral("dt010")); }, &text);
        // Both codes are accepted for either file, as it is up to the engine how far it gets
        // before giving up.
        QVERIFY2(number == Engine_Error_Offset + SQLITE_NOTADB || number == Engine_Error_Offset + SQLITE_CORRUPT,
                 qPrintable(QString::number(number)));
        QVERIFY2(text.contains(m_Data + u'/' + name), qPrintable(text));
    }
    // A sound file without the requested table is also a raised error, and the file must not stay
    // registered.
    QCOMPARE(Error_Number([] { Connect_Base(QStringLiteral("prod.db"), QStringLiteral("no_such_table")); }),
             Engine_Error_Offset + SQLITE_ERROR);
    QVERIFY(boxes.Boxes.isEmpty());
    // Nothing was registered: the good files still become 1, 2 and 3.
    Connect_All();
    Set_Active_Base(QStringLiteral("1"));
    QCOMPARE(Text("l1"), QStringLiteral("н1"));
    // The path of a refused file is unknown to the layer, so activating it gives the ordinary box.
    Set_Active_Base(m_Data + QStringLiteral("/junk.mdb"));
    Check_Box(boxes, No_Connection);
}

void tstConnection::Read_Only_Database_Refuses_Writes()
{
    const QString read_only_text =
        QStringLiteral("База данных доступна только для чтения: изменения не могут быть сохранены "
                       "(attempt to write a readonly database)");
    Connect_All();
    Set_Active_Base(QStringLiteral("2"));
    // Makes this one connection refuse writes while the file stays writable. The edit itself opens
    // normally, and the error comes only when Rec_Update writes.
    Execute_Sql(QStringLiteral("PRAGMA query_only = ON"));
    Rec_Edit();
    Set_Field(QStringLiteral("Имя"), QStringLiteral("x"));
    QString text;
    QCOMPARE(Error_Number(Rec_Update, &text), Engine_Error_Offset + SQLITE_READONLY);
    QCOMPARE(text, read_only_text);
    QCOMPARE(Rows_Of(Prod(), QStringLiteral("SELECT Имя FROM dt010 WHERE Код = 1")), QStringList{"Молоко"});
    QVERIFY(!Read_Only_Base(2));

    // A file marked read-only, and a copy in a folder marked read-only, are opened read-only,
    // whoever runs the program: reading works, writing fails with the read-only error.
    const QString file = m_Data + QStringLiteral("/ro.db");
    const QString folder = m_Data + QStringLiteral("/ro_folder");
    QFile::remove(file);
    QVERIFY(QFile::copy(Prod(), file));
    QVERIFY(QDir().mkpath(folder));
    QFile::remove(folder + QStringLiteral("/prod.db"));
    // The copy has to be made before the folder loses its write permission.
    QVERIFY(QFile::copy(Prod(), folder + QStringLiteral("/prod.db")));
    QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    // Kept so that the folder can be made writable again at the end; otherwise its file, and with
    // it the temporary directory, could not be deleted.
    const QFileDevice::Permissions folder_permissions = QFile::permissions(folder);
    // The execute permission is needed to reach the file in the folder. The copy itself keeps its
    // own permissions: here only the folder is marked.
    QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const QStringList before = Rows_Of(file, QStringLiteral("SELECT * FROM dt010 ORDER BY rowid"));
    clsTest_Messages boxes;
    Connect_Base(QStringLiteral("ro.db"), QStringLiteral("dt010"));
    Connect_Base(QStringLiteral("ro_folder/prod.db"), QStringLiteral("dt010"));
    // Connect_All has taken 1 to 3, so the two read-only files are connections 4 and 5.
    for (const char* connection : {"4", "5"}) {
        Set_Active_Base(QString::fromLatin1(connection));
        QVERIFY(Read_Only_Base(QString::fromLatin1(connection).toInt()));
        // Codes above 1 leave four rows, of which "Сыр" is the first.
        Open_Query(QStringLiteral("SELECT * FROM dt010 WHERE Код > ?"), {1});
        QCOMPARE(Rec_Count(), 4);
        QCOMPARE(Text("Имя"), QStringLiteral("Сыр"));
        Rec_Edit();
        Set_Field(QStringLiteral("Имя"), QStringLiteral("x"));
        QCOMPARE(Error_Number(Rec_Update, &text), Engine_Error_Offset + SQLITE_READONLY);
        QCOMPARE(text, read_only_text);
        QCOMPARE(Error_Number([] { Execute_Sql(QStringLiteral("DELETE FROM dt010")); }),
                 Engine_Error_Offset + SQLITE_READONLY);
    }
    QVERIFY(boxes.Boxes.isEmpty());
    QVERIFY(QFile::setPermissions(folder, folder_permissions));
    QCOMPARE(Rows_Of(file, QStringLiteral("SELECT * FROM dt010 ORDER BY rowid")), before);
    QCOMPARE(Rows_Of(folder + QStringLiteral("/prod.db"), QStringLiteral("SELECT * FROM dt010 ORDER BY rowid")), before);
}

void tstConnection::Writes_Take_The_Column_Type_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");
    // The stored type and value, or empty when the value is refused.
    QTest::addColumn<QString>("stored");
    // Comma and point both work as decimal separator, and blanks around the number are ignored.
    // Anything that is not a number as a whole is refused, not cut off at the first wrong
    // character.
    QTest::newRow("real, comma text") << "Number" << QVariant("5,5") << "real|5.5";
    QTest::newRow("real, point text") << "Number" << QVariant("5.5") << "real|5.5";
    QTest::newRow("real, signed text with blanks") << "Number" << QVariant(" -0,25 ") << "real|-0.25";
    QTest::newRow("real, number") << "Number" << QVariant(7.25) << "real|7.25";
    QTest::newRow("real, whole number") << "Number" << QVariant(3) << "real|3.0";
    // In number and date columns an empty text becomes NULL. A TEXT column keeps it as an empty
    // text.
    QTest::newRow("real, empty text") << "Number" << QVariant("") << "null|<null>";
    QTest::newRow("real, null") << "Number" << QVariant() << "null|<null>";
    QTest::newRow("real, word") << "Number" << QVariant("пять") << "";
    QTest::newRow("real, number with a word") << "Number" << QVariant("5 руб") << "";
    QTest::newRow("real, two separators") << "Number" << QVariant("1.234,5") << "";
    QTest::newRow("real, date") << "Number" << QVariant(QDate(2024, 1, 5)) << "";
    QTest::newRow("integer, text") << "Whole" << QVariant("42") << "integer|42";
    // A fraction for an INTEGER column is rounded, with halves going to the even neighbour: 2,5
    // gives 2 and 3.5 gives 4, while 7.6 gives 8.
    QTest::newRow("integer, half rounds to even") << "Whole" << QVariant("2,5") << "integer|2";
    QTest::newRow("integer, half rounds up to even") << "Whole" << QVariant("3.5") << "integer|4";
    QTest::newRow("integer, fraction") << "Whole" << QVariant(7.6) << "integer|8";
    QTest::newRow("integer, empty text") << "Whole" << QVariant("") << "null|<null>";
    QTest::newRow("integer, word") << "Whole" << QVariant("12 шт") << "";
    // NUMERIC keeps a whole value as an integer and a fraction as a real, so the stored type
    // follows the value.
    QTest::newRow("numeric, whole text") << "Num" << QVariant("10") << "integer|10";
    QTest::newRow("numeric, fraction text") << "Num" << QVariant("10,25") << "real|10.25";
    QTest::newRow("numeric, empty text") << "Num" << QVariant("") << "null|<null>";
    QTest::newRow("numeric, word") << "Num" << QVariant("много") << "";
    // Dates are stored in ISO form whichever way they are given. A day that is not in the
    // calendar, such as 31.02, and a plain number are refused.
    QTest::newRow("date, short date") << "Day" << QVariant("05.01.2024") << "text|2024-01-05";
    QTest::newRow("date, ISO text") << "Day" << QVariant("2024-01-05") << "text|2024-01-05";
    QTest::newRow("date, date") << "Day" << QVariant(QDate(2024, 1, 5)) << "text|2024-01-05";
    QTest::newRow("date, empty text") << "Day" << QVariant("") << "null|<null>";
    QTest::newRow("date, word") << "Day" << QVariant("завтра") << "";
    QTest::newRow("date, no such day") << "Day" << QVariant("31.02.2024") << "";
    QTest::newRow("date, number") << "Day" << QVariant(45000) << "";
    QTest::newRow("date and time, text") << "Moment" << QVariant("05.01.2024 13:45:00") << "text|2024-01-05T13:45:00";
    QTest::newRow("date and time, word") << "Moment" << QVariant("утром") << "";
    // A text goes into a TEXT column as it is, even if it looks like a number. A number or a date
    // is first written out the Russian way: 5.5 becomes "5,5", and 0.0001 becomes "0,0001" without
    // an exponent.
    QTest::newRow("text, number text kept") << "Txt" << QVariant("5.5") << "text|5.5";
    QTest::newRow("text, number") << "Txt" << QVariant(5.5) << "text|5,5";
    QTest::newRow("text, small number") << "Txt" << QVariant(0.0001) << "text|0,0001";
    QTest::newRow("text, whole number") << "Txt" << QVariant(42) << "text|42";
    QTest::newRow("text, date") << "Txt" << QVariant(QDate(2024, 1, 5)) << "text|05.01.2024";
    QTest::newRow("text, empty text") << "Txt" << QVariant("") << "text|";
    // Without a declared type there is nothing to convert to, so the comma stays.
    QTest::newRow("untyped, text as given") << "Free" << QVariant("5,5") << "text|5,5";
}

void tstConnection::Writes_Take_The_Column_Type()
{
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    QFETCH(QString, stored);
    // The expected texts with a decimal comma and day.month.year depend on this locale, so it is
    // set before any value is converted.
    Use_Russian_Locale();
    clsTest_Messages boxes;
    Connect_All();
    Set_Active_Base(QStringLiteral("1"));
    // typeof shows the storage class next to the value, which tells a real 5.5 from the text
    // "5.5". Types has a single row, so the result is a single row too.
    const QString read_back = QStringLiteral("SELECT typeof(%1), %1 FROM Types").arg(column);
    const QStringList before = Rows_Of(Calc(), read_back);
    Open_Query(QStringLiteral("SELECT * FROM Types"));
    Rec_Edit();
    QString text;
    // The conversion happens when the field is set, so a wrong value is refused here and does not
    // wait for Rec_Update.
    const long number = Error_Number([&] { Set_Field(column, value); }, &text);
    if (stored.isEmpty()) {
        QCOMPARE(number, 3421L);
        QVERIFY2(text.startsWith(QStringLiteral("Ошибка преобразования типа данных: поле \"") + column + u'"'),
                 qPrintable(text));
        // The message must name both the field and the refused value.
        QVERIFY2(text.contains(u'"' + value.toString() + u'"'), qPrintable(text));
        // Nothing was set, so storing the record writes nothing.
        Rec_Update();
        QCOMPARE(Rows_Of(Calc(), read_back), before);
    } else {
        QCOMPARE(number, 0L);
        Rec_Update();
        QCOMPARE(Rows_Of(Calc(), read_back), QStringList{stored});
        // The record holds what the file holds, of the same type.
        const QVariant read = Get_Field(column).Value();
        // Splits "real|5.5" at the bar: part 0 is the storage class and part 1 the value.
        const QString type = stored.section(u'|', 0, 0);
        QCOMPARE(read.isNull(), type == QLatin1String("null"));
        if (type == QLatin1String("real"))
            QCOMPARE(read.typeId(), QMetaType::Double);
        else if (type == QLatin1String("integer"))
            QCOMPARE(read.typeId(), QMetaType::LongLong);
        else if (type == QLatin1String("text"))
            QCOMPARE(read.toString(), stored.section(u'|', 1));
    }
    QVERIFY(boxes.Boxes.isEmpty());
}

void tstConnection::Engine_Errors_In_Russian_data()
{
    // An index into the actions of Engine_Errors_In_Russian.
    QTest::addColumn<int>("situation");
    QTest::addColumn<long>("number");
    // "%1" stands for the data folder.
    QTest::addColumn<QString>("description");
    QTest::newRow("no current record") << 0 << 3021L << "Нет текущей записи.";
    QTest::newRow("no such table") << 1 << Engine_Error_Offset + SQLITE_ERROR
                                   << "В базе данных нет таблицы \"nope\" (no such table: nope)";
    QTest::newRow("no such column") << 2 << Engine_Error_Offset + SQLITE_ERROR
                                    << "Нет поля \"nope\" (no such column: nope)";
    QTest::newRow("read-only") << 3 << Engine_Error_Offset + SQLITE_READONLY
                               << "База данных доступна только для чтения: изменения не могут быть сохранены "
                                  "(attempt to write a readonly database)";
    QTest::newRow("busy") << 4 << Engine_Error_Offset + SQLITE_BUSY
                          << "База данных занята другой программой или копией программы, повторите действие позже "
                             "(database is locked)";
    QTest::newRow("locked") << 5 << Engine_Error_Offset + SQLITE_LOCKED
                            << "Таблица заблокирована другим действием с той же базой данных (database table is locked)";
    QTest::newRow("key constraint") << 6 << Engine_Error_Offset + SQLITE_CONSTRAINT
                                    << "Нарушено ограничение таблицы: такое значение ключа уже есть "
                                       "(UNIQUE constraint failed: dt101.ID)";
    QTest::newRow("not a database") << 7 << Engine_Error_Offset + SQLITE_NOTADB
                                    << "Файл базы \"%1/junk.mdb\" не открывается как база данных: "
                                       "Файл не является базой данных (file is not a database)";
    QTest::newRow("disk full") << 8 << Engine_Error_Offset + SQLITE_FULL
                               << "Диск или база данных переполнены: данные не могут быть записаны "
                                  "(database or disk is full)";
    // The action raises the extended code SQLITE_IOERR_WRITE, while the number is built from the
    // primary code SQLITE_IOERR.
    QTest::newRow("I/O") << 9 << Engine_Error_Offset + SQLITE_IOERR
                         << "Ошибка чтения или записи файла базы данных (disk I/O error)";
    QTest::newRow("unknown field") << 10 << 3265L << "В наборе записей нет поля \"Нет такого\".";
}

void tstConnection::Engine_Errors_In_Russian()
{
    QFETCH(int, situation);
    QFETCH(long, number);
    QFETCH(QString, description);
    clsTest_Messages boxes;
    Connect_All();
    Set_Active_Base(QStringLiteral("1"));
    sqlite3* other = nullptr;
    if (situation == 4) {
        // Another connection holds the file; this one gives up sooner than it would in use.
        QCOMPARE(sqlite3_open(Calc().toUtf8().constData(), &other), SQLITE_OK);
        QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        // The wait is cut to 100 ms. The lock is held until the end of the test, so waiting longer
        // could not help.
        sqlite3_busy_timeout(Connection_Handle(1), 100);
    }
    if (situation == 7) {
        // The file is closed at the end of this block, which puts its contents on disk before
        // Connect_Base reads them.
        QFile junk(m_Data + QStringLiteral("/junk.mdb"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray("Standard Jet DB").repeated(400));
    }
    // Listed in the order of the situation numbers 0 to 10 from the data rows.
    const std::function<void()> actions[] = {
        [] {
            Open_Query(QStringLiteral("SELECT * FROM dt101 WHERE ID < 0"));
            Get_Field(QStringLiteral("l1"));
        },
        [] { Execute_Sql(QStringLiteral("DELETE FROM nope")); },
        [] { Execute_Sql(QStringLiteral("UPDATE dt101 SET nope = 1")); },
        [] {
            Execute_Sql(QStringLiteral("PRAGMA query_only = ON"));
            Execute_Sql(QStringLiteral("DELETE FROM dt101"));
        },
        [] { Execute_Sql(QStringLiteral("DELETE FROM dt101")); },
        // A table that one statement of a connection reads while another drops it; the layer's own
        // statements never overlap, so the engine's answer is raised as it comes.
        [] { Engine::Raise_Sqlite(nullptr, SQLITE_LOCKED); },
        [] { Execute_Sql(QStringLiteral("INSERT INTO dt101 (ID, l1) VALUES (1, 'x')")); },
        [] { Connect_Base(QStringLiteral("junk.mdb"), QStringLiteral("dt010")); },
        [] {
            // Limits the file to the pages it has now. The text inserted next takes 200,000 bytes
            // in UTF-8 (two for each letter) and needs new pages, which gives the "full" error
            // without filling a disk.
            Open_Query(QStringLiteral("PRAGMA page_count"));
            Execute_Sql(QStringLiteral("PRAGMA max_page_count = ") + Get_Field(QStringLiteral("page_count")).Value().toString());
            Execute_Sql(QStringLiteral("INSERT INTO dt101 (l1) VALUES (?)"), {QString(100000, u'ж')});
        },
        // A failing disk cannot be made here; the engine's answer is raised as it comes.
        [] { Engine::Raise_Sqlite(nullptr, SQLITE_IOERR_WRITE); },
        [] { Get_Field(QStringLiteral("Нет такого")); },
    };
    QString text;
    QCOMPARE(Error_Number(actions[situation], &text), number);
    // The folder is filled in only where the text has a "%1"; QString::arg would warn about the
    // others.
    QCOMPARE(text, description.contains(QLatin1String("%1")) ? description.arg(m_Data) : description);
    if (other) {
        // The lock has to go before the row count below, which opens the same file.
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    }
    QVERIFY(boxes.Boxes.isEmpty());
    // These situations include the failed deletes and inserts on dt101, so its three rows must
    // still be there.
    if (situation >= 3 && situation <= 8)
        QCOMPARE(Rows_Of(Calc(), QStringLiteral("SELECT count(*) FROM dt101")), QStringList{"3"});
}

void tstConnection::Counting_Without_A_Current_Record()
{
    clsTest_Messages boxes;
    Connect_All();
    Set_Active_Base(QStringLiteral("2"));
    // Puts connection 2 past its end, which sets the shared position to -1.
    Move_Last();
    Move_Next();
    // Another connection's move sets the one position; back on the set that has no current record,
    // the count is asked of it, and it tells its rows and no record, without a box.
    Set_Active_Base(QStringLiteral("1"));
    Move_First();
    QCOMPARE(Current_Position(), 0);
    Set_Active_Base(QStringLiteral("2"));
    // The shared position is 0 here, so the set is really asked: it tells its five rows and puts
    // the position back to -1. In Walking_Past_The_End the position is already -1 and the count
    // gives 0 unasked.
    QCOMPARE(Rec_Count(), 5);
    QCOMPARE(Current_Position(), -1);
    // The same after the current record was deleted.
    Open_Query(QStringLiteral("SELECT * FROM dt010 WHERE Код = 1"));
    Rec_Delete();
    Set_Active_Base(QStringLiteral("1"));
    Move_First();
    Set_Active_Base(QStringLiteral("2"));
    QCOMPARE(Rec_Count(), 0);
    QCOMPARE(Current_Position(), -1);
    // Without a current record Rec_Position is 0, as its counting starts from 1.
    QCOMPARE(Rec_Position(), 0);
    QVERIFY(boxes.Boxes.isEmpty());
}

void tstConnection::Lock_Released_Soon_Is_Waited_For()
{
    // The layer connects before the lock is taken, as connecting reads the file itself.
    Connect_All();
    sqlite3* other = nullptr;
    QCOMPARE(sqlite3_open(Calc().toUtf8().constData(), &other), SQLITE_OK);
    QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Holds the lock for 300 ms in the background. The delete below starts meanwhile, has to wait
    // inside the engine and must then succeed, where the "busy" case of Engine_Errors_In_Russian
    // gives up after 100 ms.
    std::thread release([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    Set_Active_Base(QStringLiteral("1"));
    QCOMPARE(Error_Number([] { Execute_Sql(QStringLiteral("DELETE FROM dt101 WHERE ID = 1")); }), 0L);
    // The thread uses the other handle, so it must have finished before that handle is closed.
    release.join();
    sqlite3_close(other);
    QCOMPARE(Rows_Of(Calc(), QStringLiteral("SELECT count(*) FROM dt101")), QStringList{"2"});
}

namespace {

// A table "big" in file of rows named "row 1", "row 2", ... with code 1000 + n, every seventh
// row deleted again, so that the rowids have gaps; its remaining names in table order.
QStringList Make_Big_Table(const QString& file, int rows)
{
    Exec_File(file, QStringLiteral("DROP TABLE IF EXISTS big; CREATE TABLE big (Код INTEGER, Имя TEXT);"));
    // One transaction around all the inserts saves a write to disk for each row.
    QString sql = QStringLiteral("BEGIN;");
    for (int n = 1; n <= rows; ++n)
        sql += QStringLiteral("INSERT INTO big VALUES (%1, 'row %2');").arg(1000 + n).arg(n);
    // In a new table the rowid equals n, so rows 3, 10, 17 and so on disappear. Of 300 rows 43 go
    // and 257 remain, and a place in the set no longer equals the rowid.
    sql += QStringLiteral("DELETE FROM big WHERE rowid % 7 = 3; COMMIT;");
    Exec_File(file, sql);
    return Rows_Of(file, QStringLiteral("SELECT Имя FROM big ORDER BY rowid"));
}

}

void tstConnection::Walking_A_Whole_Table_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("source");
    // After the deletions 0, 1, 51, 63, 64 and 257 rows remain. 63 and 64 lie just below and at
    // the size of the first portion read, which Changing_Rows_Far_In_A_Whole_Table gives as 64.
    for (const int rows : {0, 1, 60, 74, 75, 300}) {
        QTest::addRow("%d rows, table name", rows) << rows << QStringLiteral("big");
        QTest::addRow("%d rows, SELECT *", rows) << rows << QStringLiteral("SELECT * FROM big");
    }
}

void tstConnection::Walking_A_Whole_Table()
{
    QFETCH(int, rows);
    QFETCH(QString, source);
    const QStringList names = Make_Big_Table(Prod(), rows);
    clsTest_Messages boxes;
    Connect_All();
    Set_Active_Base(QStringLiteral("2"));
    Open_Query(source);
    // With 0 rows there is nothing to walk; the checks here are those of an empty set, and the
    // rest of the test would index an empty list.
    if (names.isEmpty()) {
        QCOMPARE(Current_Position(), -1);
        QCOMPARE(Rec_Count(), 0);
        QCOMPARE(Error_Number([] { Get_Field(QStringLiteral("Имя")); }), Err::No_Current_Record);
        QVERIFY(boxes.Boxes.isEmpty());
        return;
    }
    QCOMPARE(Rec_Position(), 1);
    // The whole column at once, the cursor left where it was.
    QCOMPARE(Field_Texts(QStringLiteral("Имя")), names);
    QCOMPARE(Rec_Position(), 1);
    QStringList forward;
    // Taken before the walk, since past the end Rec_Count gives 0.
    const int count = Rec_Count();
    QCOMPARE(count, names.size());
    for (int i = 0; i < count; ++i) {
        forward << Text("Имя");
        Move_Next();
    }
    QCOMPARE(forward, names);
    QCOMPARE(Current_Position(), -1);
    QStringList backward;
    Move_Last();
    QCOMPARE(Rec_Position(), count);
    // The last step goes before the first record, which leaves no current record just as stepping
    // past the end does.
    for (int i = 0; i < count; ++i) {
        backward.prepend(Text("Имя"));
        Move_Prev();
    }
    QCOMPARE(backward, names);
    QCOMPARE(Current_Position(), -1);
    // Jumps by position, absolute and from the current record, either way.
    for (const int n : {count, 1, (count + 1) / 2, count - 1}) {
        if (n < 1)
            continue;
        Move_To(n, 1);
        QCOMPARE(Text("Имя"), names[n - 1]);
        QCOMPARE(Rec_Position(), n);
    }
    Move_First();
    // From record 1 a relative move by count reaches record count, as the current record counts as
    // 1.
    Move_To(count, 0);
    QCOMPARE(Text("Имя"), names.last());
    QCOMPARE(Error_Number([&] { Move_To(count + 1, 1); }), 3001L);
    // A query's rows, in the query's order.
    Open_Query(QStringLiteral("SELECT Имя FROM big ORDER BY rowid DESC"));
    QStringList reversed = names;
    std::reverse(reversed.begin(), reversed.end());
    QCOMPARE(Field_Texts(QStringLiteral("Имя")), reversed);
    QVERIFY(boxes.Boxes.isEmpty());
}

void tstConnection::Whole_Table_Read_As_Stored_Now()
{
    const QStringList names = Make_Big_Table(Prod(), 300);
    Connect_Base(QStringLiteral("calc.db"), QStringLiteral("dt104"));
    // Only two files are connected here; prod.db is still number 2 and is current, with its set
    // opened on the table name alone.
    Connect_Base(QStringLiteral("prod.db"), QStringLiteral("big"));
    const int count = Rec_Count();
    QCOMPARE(count, names.size());
    // Another program changes a row the set has not read yet, deletes one and adds one.
    Exec_File(Prod(), QStringLiteral("UPDATE big SET Имя = 'changed' WHERE Имя = 'row 250';"
                                     "DELETE FROM big WHERE Имя = 'row 200';"
                                     "INSERT INTO big VALUES (1, 'added');"));
    // indexOf counts from 0 and Move_To from 1, hence the + 1. The row is read only now, so it
    // shows the new text.
    Move_To(names.indexOf(QStringLiteral("row 250")) + 1, 1);
    QCOMPARE(Text("Имя"), QStringLiteral("changed"));
    // The deleted row keeps its place in the set, so the move succeeds and only reading it fails.
    Move_To(names.indexOf(QStringLiteral("row 200")) + 1, 1);
    QCOMPARE(Error_Number([] { Get_Field(QStringLiteral("Имя")); }), 3167L);
    // Rec_Edit does not notice that the row is gone. The error comes when Rec_Update tries to
    // write it.
    QCOMPARE(Error_Number(Rec_Edit), 0L);
    Set_Field(QStringLiteral("Имя"), QStringLiteral("x"));
    QCOMPARE(Error_Number(Rec_Update), 3167L);
    Move_Next();
    QCOMPARE(Text("Имя"), names[names.indexOf(QStringLiteral("row 200")) + 1]);
    // The set keeps the rows it counted; a row deleted meanwhile gives an empty text.
    QCOMPARE(Rec_Count(), count);
    QStringList now = names;
    now[names.indexOf(QStringLiteral("row 250"))] = QStringLiteral("changed");
    now[names.indexOf(QStringLiteral("row 200"))] = QString();
    QCOMPARE(Field_Texts(QStringLiteral("Имя")), now);
    // The row added from outside has the highest rowid but was not there when the set was opened,
    // so the last record is still the old one.
    Move_Last();
    QCOMPARE(Text("Имя"), names.last());
}

void tstConnection::Changing_Rows_Far_In_A_Whole_Table()
{
    // The list is changed along with the set below and serves as the expected state of both the
    // set and the file.
    QStringList names = Make_Big_Table(Prod(), 300);
    clsTest_Messages boxes;
    Connect_All();
    Set_Active_Base(QStringLiteral("2"));
    Open_Query(QStringLiteral("big"));
    // Reads the table anew at each call, independently of what the open set believes.
    const auto stored = [&] { return Rows_Of(Prod(), QStringLiteral("SELECT Имя FROM big ORDER BY rowid")); };

    // The last record of the first rows read, deleted before the set knows what follows.
    Move_To(64, 0);
    QCOMPARE(Text("Имя"), names[63]);
    Rec_Delete();
    names.removeAt(63);
    QCOMPARE(Error_Number([] { Get_Field(QStringLiteral("Имя")); }), 3167L);
    // After removeAt the same index holds the row that followed. The set must fetch it, though the
    // row it would continue from no longer exists.
    Move_Next();
    QCOMPARE(Text("Имя"), names[63]);
    // The deleted record has left the numbering, so its successor takes over position 64.
    QCOMPARE(Rec_Position(), 64);
    QCOMPARE(Rec_Count(), names.size());

    Move_To(200, 1);
    Rec_Edit();
    Set_Field(QStringLiteral("Имя"), QStringLiteral("edited"));
    Rec_Update();
    names[199] = QStringLiteral("edited");
    QCOMPARE(Text("Имя"), QStringLiteral("edited"));
    QCOMPARE(Rec_Position(), 200);
    QCOMPARE(stored(), names);

    Rec_Delete();
    names.removeAt(199);
    // Record 200 is deleted, so one step back leads to record 199, names[198].
    Move_Prev();
    QCOMPARE(Text("Имя"), names[198]);

    Rec_AddNew();
    Set_Field(QStringLiteral("Имя"), QStringLiteral("new"));
    Rec_Update();
    names << QStringLiteral("new");
    // Adding leaves the cursor on the record that was current before, and the new row goes to the
    // end.
    QCOMPARE(Text("Имя"), names[198]);
    QCOMPARE(Rec_Count(), names.size());
    Move_Last();
    QCOMPARE(Text("Имя"), QStringLiteral("new"));
    QCOMPARE(stored(), names);
    QVERIFY(boxes.Boxes.isEmpty());
}

void tstConnection::Finding_Far_In_A_Whole_Table()
{
    const QStringList names = Make_Big_Table(Prod(), 300);
    // With the index the engine may visit rows by code and not by rowid. The search still has to
    // give the right position, and the twins test which of two matches counts as first.
    Exec_File(Prod(), QStringLiteral("CREATE INDEX big_code ON big (Код); UPDATE big SET Имя = 'twin' WHERE Код IN (1270, 1280);"));
    clsTest_Messages boxes;
    Connect_All();
    Set_Active_Base(QStringLiteral("2"));
    Open_Query(QStringLiteral("big"));
    // Code 1250 belongs to "row 250", far behind the first rows read. Its position in the set is
    // lower than 250 because of the deleted rows.
    Find_First(QStringLiteral("Код = ?"), {1250});
    QVERIFY(!No_Match());
    QCOMPARE(Text("Имя"), QStringLiteral("row 250"));
    QCOMPARE(Rec_Position(), names.indexOf(QStringLiteral("row 250")) + 1);
    // Of several matches the first in table order.
    Find_First(QStringLiteral("Имя = ?"), {QStringLiteral("twin")});
    QCOMPARE(Get_Field(QStringLiteral("Код")).Value().toInt(), 1270);
    // After a search the walk goes on from the place found: row 271 follows row 270.
    Move_Next();
    QCOMPARE(Text("Имя"), QStringLiteral("row 271"));
    // The codes start at 1001, so 7 matches nothing. The count stays whole although no record is
    // current.
    Find_First(QStringLiteral("Код = ?"), {7});
    QVERIFY(No_Match());
    QCOMPARE(Error_Number(Rec_Edit), Err::No_Current_Record);
    QCOMPARE(Rec_Count(), names.size());
    QVERIFY(boxes.Boxes.isEmpty());
}

void tstConnection::Queries_Run_Again_Follow_The_File()
{
    clsTest_Messages boxes;
    // Proves that init has closed its own handles, so the counts at the end belong to the layer.
    QCOMPARE(Open_Handles(Calc()), 0);
    Connect_All();
    Set_Active_Base(QStringLiteral("1"));
    // The same text is used for all three runs, so anything kept from an earlier run would be used
    // again here.
    const QString query = QStringLiteral("SELECT * FROM dt101 WHERE ID = ?");
    Open_Query(query, {1});
    QVERIFY(!flExist(QStringLiteral("l3")));
    // Another program adds a column and changes a row: the same query run again shows both.
    Exec_File(Calc(), QStringLiteral("ALTER TABLE dt101 ADD COLUMN l3 TEXT DEFAULT 'новое';"
                                     "UPDATE dt101 SET l1 = 'Поставщик Я' WHERE ID = 1;"));
    // Running the query again must give the columns of the table as it is now, not those known
    // from the first run.
    Open_Query(query, {1});
    QVERIFY(flExist(QStringLiteral("l3")));
    QCOMPARE(Text("l3"), QStringLiteral("новое"));
    QCOMPARE(Text("l1"), QStringLiteral("Поставщик Я"));
    Open_Query(query, {2});
    QCOMPARE(Text("l1"), QStringLiteral("Поставщик Б"));
    // A set opened before the change still finds and reads its rows.
    Set_Active_Base(QStringLiteral("2"));
    for (const QString& source : {QStringLiteral("dt010"), QStringLiteral("SELECT * FROM dt010 WHERE Out > 90")}) {
        Open_Query(source);
        // The length of the query makes the new column name differ in the two rounds (x5 and x34),
        // since adding the same column twice would fail.
        Exec_File(Prod(), QStringLiteral("ALTER TABLE dt010 ADD COLUMN x%1 TEXT;").arg(source.size()));
        Find_First(QStringLiteral("Код = ?"), {5});
        QVERIFY(!No_Match());
        QCOMPARE(Text("Имя"), QStringLiteral("Soup"));
    }
    Set_Active_Base(QStringLiteral("1"));

    // A query read again while it is being read gives all its rows to both reads.
    const QString names = QStringLiteral("SELECT l1 FROM dt101 ORDER BY ID");
    QStringList outer, inner;
    clsRead read(1);
    // The inner read runs the same text while the outer one is between two rows. If both used one
    // statement, the inner read would move or reset the outer, and the lists would not show three
    // rows each.
    read.Each(names, {}, [&](const clsSelect_Row& row) {
        outer << row.Text(0);
        inner << QString::number(Read_Rows(1, names).size());
    });
    QCOMPARE(outer, QStringList({"Поставщик Я", "Поставщик Б", "Поставщик В"}));
    QCOMPARE(inner, QStringList({"3", "3", "3"}));

    // Closing the connections lets go of the file whatever was read through them.
    QVERIFY(Open_Handles(Calc()) > 0);
    Init_Base_List();
    // The object read is still alive at this point, and it must not keep the file open either.
    QCOMPARE(Open_Handles(Calc()), 0);
    QVERIFY(boxes.Boxes.isEmpty());
}

// Starts the tests with a core application and no GUI. The class is declared in a .cpp file, so
// the output of moc has to be included after it.
QTEST_GUILESS_MAIN(tstConnection)
#include "test_connection.moc"
