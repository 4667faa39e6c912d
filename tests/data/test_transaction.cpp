/*
 * Checks against real SQLite files that the statements of one transaction are stored together on
 * commit, or leave the rows as they were when one of them fails. Before each test init builds two
 * identical bases in a temporary folder and connects them in order, so the tests take connection 1
 * for base1.db and connection 2 for base2.db. Results are read back through the plain SQLite API,
 * so a change counts as stored only when a separate connection sees it. Calls that may fail run
 * inside Error_Number, whose result the tests compare with 0 for success.
 */
#include "data/connection_layer.h"
#include "data/read_rows.h"
#include "data/transaction.h"
#include "model/error.h"
#include "model/shared_values.h"
#include "support/test_support.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

namespace {

// A failed QCOMPARE returns from this helper only: the test is marked as failed, but init still
// goes on to its next line.
void Make_Base(const QString& file)
{
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
    QCOMPARE(sqlite3_exec(db,
                          "CREATE TABLE t (ID INTEGER PRIMARY KEY, a TEXT NOT NULL);"
                          "INSERT INTO t (a) VALUES ('old 1'), ('old 2');",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
    sqlite3_close(db);
}

// The values of column a in the file, read outside the layer.
QStringList Column_A(const QString& file)
{
    QStringList values;
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    // ID is the integer primary key, so this order is the order of insertion, which the expected
    // lists rely on.
    sqlite3_prepare_v2(db, "SELECT a FROM t ORDER BY ID", -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        values << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    // The statement has to be finalized first: sqlite3_close refuses to close a connection that
    // still has one.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return values;
}

}

class tstTransaction : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_Dir;
    QString File(int n) const { return m_Dir.path() + QStringLiteral("/DB/base%1.db").arg(n); }

private slots:
    void init()
    {
        // SQLite creates a missing file but not a missing folder.
        QDir(m_Dir.path()).mkpath(QStringLiteral("DB"));
        // The folder outlives the single test, and CREATE TABLE t would fail on a file left by the
        // test before.
        QFile::remove(File(1));
        QFile::remove(File(2));
        Make_Base(File(1));
        Make_Base(File(2));
        Bases_Dir = m_Dir.path();
        Data_Subdir = QStringLiteral("DB");
        Init_Base_List();
        Connect_Base(QStringLiteral("base1.db"), QStringLiteral("t"));
        Connect_Base(QStringLiteral("base2.db"), QStringLiteral("t"));
    }
    void cleanup() { Init_Base_List(); }

    void Commit_Stores_Every_Statement()
    {
        clsTransaction trans(1);
        trans.Execute(QStringLiteral("DELETE FROM t"));
        trans.Execute(QStringLiteral("INSERT INTO t (a) VALUES (?)"), {QStringLiteral("new '1'")});
        trans.Execute(QStringLiteral("INSERT INTO t (a) VALUES (?)"), {QStringLiteral("new 2")});
        // A read of the same connection inside the write sees what it has written so far.
        QCOMPARE(Read_Rows(1, QStringLiteral("SELECT count(*) FROM t")).value(0).value(0).toInt(), 2);
        trans.Commit();
        // The guard is still alive here, so the rows must have reached the file through Commit and
        // not through the destructor.
        QCOMPARE(Column_A(File(1)), QStringList({"new '1'", "new 2"}));
    }

    // A failing insert after the delete: the guard's destructor rolls back, the old rows stay.
    void Failure_Leaves_Old_Rows_Whole()
    {
        QString description;
        const long number = Error_Number([] {
            clsTransaction trans(1);
            trans.Execute(QStringLiteral("DELETE FROM t"));
            trans.Execute(QStringLiteral("INSERT INTO t (a) VALUES (?)"), {QStringLiteral("new")});
            // An empty QVariant stands for NULL, which the NOT NULL of column a refuses, so Commit
            // below is not reached.
            trans.Execute(QStringLiteral("INSERT INTO t (a) VALUES (?)"), {QVariant()});
            trans.Commit();
        }, &description);
        QVERIFY2(number != 0, qPrintable(description));
        QCOMPARE(Column_A(File(1)), QStringList({"old 1", "old 2"}));
        // The connection is usable again afterwards.
        clsTransaction again(1);
        again.Execute(QStringLiteral("INSERT INTO t (a) VALUES (?)"), {QStringLiteral("old 3")});
        again.Commit();
        QCOMPARE(Column_A(File(1)).size(), 3);
    }

    // Switching the current base inside the guard does not move its statements elsewhere.
    void Bound_To_Its_Connection()
    {
        clsTransaction trans(1);
        Set_Active_Base(QStringLiteral("2"));
        Open_Query(QStringLiteral("SELECT a FROM t"));
        // Both files hold 'old 1', so a delete sent to the wrong base would show as a missing row
        // in file 2.
        trans.Execute(QStringLiteral("DELETE FROM t WHERE a = ?"), {QStringLiteral("old 1")});
        trans.Commit();
        QCOMPARE(Column_A(File(1)), QStringList({"old 2"}));
        QCOMPARE(Column_A(File(2)), QStringList({"old 1", "old 2"}));
    }

    // Another copy of the program is in the middle of a write: a read neither waits for its
    // lock nor fails, and sees the rows as they were last stored.
    void Read_While_Another_Copy_Writes()
    {
        sqlite3* other = nullptr;
        QCOMPARE(sqlite3_open(File(1).toUtf8().constData(), &other), SQLITE_OK);
        // BEGIN IMMEDIATE takes the write lock at once, before the first change.
        QCOMPARE(sqlite3_exec(other, "BEGIN IMMEDIATE; DELETE FROM t; INSERT INTO t (a) VALUES ('unsaved');", nullptr,
                              nullptr, nullptr),
                 SQLITE_OK);
        QString description;
        QList<QVariantList> rows;
        const long number = Error_Number([&] { rows = Read_Rows(1, QStringLiteral("SELECT a FROM t ORDER BY ID")); },
                                         &description);
        // The other connection is rolled back and closed before the checks, because a failing
        // check leaves the test at once and would keep the lock on the file.
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        QVERIFY2(number == 0, qPrintable(description));
        QCOMPARE(rows, (QList<QVariantList>{{QStringLiteral("old 1")}, {QStringLiteral("old 2")}}));
    }

    void No_Such_Connection()
    {
        QString description;
        QVERIFY(Error_Number([] { clsTransaction trans(5); }, &description) != 0);
        QCOMPARE(description, QStringLiteral("Нет такого подключения к базе"));
    }
};

QTEST_GUILESS_MAIN(tstTransaction)
#include "test_transaction.moc"
