#include "data/base_copy.h"
#include "data/connection_layer.h"
#include "model/error.h"
#include "model/shared_values.h"
#include "support/test_support.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

namespace {

// The plain sqlite3 program on a database file.
QString Sqlite3(const QString& path, const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("sqlite3"), QStringList{path} + arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("sqlite3 failed: ") + QString::fromUtf8(process.readAllStandardError());
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString Dump(const QString& path) { return Sqlite3(path, {QStringLiteral(".dump")}); }

QString Integrity(const QString& path)
{
    return Sqlite3(path, {QStringLiteral("PRAGMA integrity_check")}).trimmed();
}

// A base of a thousand rows, Cyrillic names among them, large enough to span many pages.
bool Make_Base(const QString& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr)
        != SQLITE_OK)
        return false;
    const char* sql = "CREATE TABLE dt010 (\"Код\" INTEGER PRIMARY KEY, \"Имя\" TEXT, \"Цена\" REAL);"
                      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
                      "INSERT INTO dt010 SELECT i, 'Продукт № ' || i || ' ' || hex(randomblob(40)), i * 1.25 FROM n;";
    const bool ok = sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// Another program working on the base: the sqlite3 shell, fed commands and told to say when it
// has run them.
class clsOther_Program
{
public:
    explicit clsOther_Program(const QString& path)
    {
        m_Process.start(QStringLiteral("sqlite3"), {path});
    }
    ~clsOther_Program()
    {
        m_Process.closeWriteChannel();
        if (!m_Process.waitForFinished(10000))
            m_Process.kill();
    }
    // Runs the commands; true once the program says it has.
    bool Run(const QString& commands)
    {
        m_Process.write((commands + QStringLiteral("\n.print ready\n")).toUtf8());
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 20000) {
            if (m_Process.canReadLine() || m_Process.waitForReadyRead(200)) {
                if (m_Process.readLine().trimmed() == "ready")
                    return true;
            }
        }
        return false;
    }
    // Writes the commands without waiting for them.
    void Send(const QString& commands)
    {
        m_Process.write((commands + QLatin1Char('\n')).toUtf8());
        m_Process.waitForBytesWritten(5000);
    }

private:
    QProcess m_Process;
};

const QString Insert_Row = QStringLiteral("INSERT INTO dt010 VALUES (5000, 'Новый продукт', 1.5);");

}

class tstBase_Copy : public QObject
{
    Q_OBJECT

    QTemporaryDir m_Dir;
    QString m_Base;
    QString m_Copy;

private slots:
    void init()
    {
        m_Base = m_Dir.filePath(QStringLiteral("db011.MDB"));
        m_Copy = m_Dir.filePath(QStringLiteral("copy.MDB"));
        QFile::remove(m_Base);
        QFile::remove(m_Copy);
        QVERIFY(Make_Base(m_Base));
    }

    // What the copy holds while another program works on the base: the last committed state.
    void Copy_While_Another_Program_Works_data()
    {
        // What the other program has done when the copy starts, and what it goes on doing.
        QTest::addColumn<QString>("done");
        QTest::addColumn<QString>("going_on");
        QTest::addColumn<bool>("row_in_copy");
        QTest::newRow("nothing else open") << QString() << QString() << false;
        QTest::newRow("another program reading")
            << QStringLiteral("BEGIN; SELECT count(*) FROM dt010;") << QString() << false;
        QTest::newRow("another program's write not yet committed")
            << QStringLiteral("BEGIN; ") + Insert_Row << QString() << false;
        // The copy waits for the lock of a commit that takes a second, and takes what it stored.
        QTest::newRow("another program committing")
            << QStringLiteral("BEGIN EXCLUSIVE; ") + Insert_Row << QStringLiteral(".shell sleep 1\nCOMMIT;") << true;
    }
    void Copy_While_Another_Program_Works()
    {
        QFETCH(QString, done);
        QFETCH(QString, going_on);
        QFETCH(bool, row_in_copy);
        const QString before = Dump(m_Base);
        QVERIFY(before.contains(QStringLiteral("Продукт № 1000")));
        {
            clsOther_Program other(m_Base);
            if (!done.isEmpty())
                QVERIFY(other.Run(done));
            if (!going_on.isEmpty())
                other.Send(going_on);
            Engine::Copy_Base(m_Base, m_Copy);
            QCOMPARE(Integrity(m_Copy), QStringLiteral("ok"));
            const QString copied = Dump(m_Copy);
            QCOMPARE(copied.contains(QStringLiteral("Новый продукт")), row_in_copy);
            if (!row_in_copy)
                QCOMPARE(copied, before);
        }
        if (row_in_copy)
            QCOMPARE(Dump(m_Copy), Dump(m_Base));
    }

    // The program's own connection with a record set open on the base does not stand in the way.
    void Copy_While_The_Program_Holds_Its_Connection()
    {
        // The connection layer finds its files in Bases_Dir/Data_Subdir.
        Bases_Dir = m_Dir.path();
        Data_Subdir = QStringLiteral(".");
        Init_Base_List();
        Connect_Base(QStringLiteral("db011.MDB"), QStringLiteral("dt010"));
        Move_Last();
        Engine::Copy_Base(m_Base, m_Copy);
        QCOMPARE(Integrity(m_Copy), QStringLiteral("ok"));
        QCOMPARE(Dump(m_Copy), Dump(m_Base));
        Init_Base_List();
    }

    // A base that another program keeps locked past the busy timeout is reported busy, and no
    // copy is left.
    void Locked_Base()
    {
        clsOther_Program other(m_Base);
        QVERIFY(other.Run(QStringLiteral("BEGIN EXCLUSIVE; ") + Insert_Row));
        QString description;
        QCOMPARE(Error_Number([&] { Engine::Copy_Base(m_Base, m_Copy); }, &description),
                 Engine_Error_Offset + SQLITE_BUSY);
        QVERIFY(!description.isEmpty());
        QVERIFY(!QFileInfo::exists(m_Copy));
        QVERIFY(!QFileInfo::exists(m_Copy + QStringLiteral("-journal")));
    }

    // A base damaged on the disk (a power cut, a failing stick) is copied page by page, and the
    // check of the copy finds the damage: the copy is refused with what the check said, and no
    // copy is left to be taken for a good one.
    void Damaged_Base()
    {
        // Garbage over the middle of a page of the table, the file's header left whole.
        QFile base(m_Base);
        QVERIFY(base.open(QIODevice::ReadWrite));
        const qint64 page = 4096;
        QVERIFY(base.size() > 8 * page);
        QVERIFY(base.seek(5 * page + 200));
        base.write(QByteArray(1500, char(0x5a)));
        base.close();
        QVERIFY(Integrity(m_Base) != QLatin1String("ok"));
        QString description;
        QCOMPARE(Error_Number([&] { Engine::Copy_Base(m_Base, m_Copy); }, &description),
                 Engine_Error_Offset + SQLITE_CORRUPT);
        QVERIFY2(description.startsWith(QStringLiteral("Копия базы ") + m_Copy + QStringLiteral(" не прошла проверку: ")),
                 qPrintable(description));
        QVERIFY(!QFileInfo::exists(m_Copy));
        QVERIFY(!QFileInfo::exists(m_Copy + QStringLiteral("-journal")));
    }

    void Refusals_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QByteArray>("target_content");
        QTest::addColumn<QString>("text");
        QTest::newRow("target exists") << QStringLiteral("db011.MDB") << QByteArray("a file of the user")
                                       << QStringLiteral("Файл копии уже существует");
        QTest::newRow("no source") << QStringLiteral("missing.MDB") << QByteArray() << QStringLiteral("Нет файла базы");
        QTest::newRow("source is no database") << QStringLiteral("notes.txt") << QByteArray()
                                               << QStringLiteral("не является базой данных");
    }
    void Refusals()
    {
        QFETCH(QString, source);
        QFETCH(QByteArray, target_content);
        QFETCH(QString, text);
        QFile notes(m_Dir.filePath(QStringLiteral("notes.txt")));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write(QByteArray(4096, 'x'));
        notes.close();
        if (!target_content.isEmpty()) {
            QFile target(m_Copy);
            QVERIFY(target.open(QIODevice::WriteOnly));
            target.write(target_content);
        }
        QString description;
        QVERIFY(Error_Number([&] { Engine::Copy_Base(m_Dir.filePath(source), m_Copy); }, &description) != 0);
        QVERIFY2(description.contains(text), qPrintable(description));
        if (target_content.isEmpty()) {
            QVERIFY(!QFileInfo::exists(m_Copy));
        } else {
            QFile target(m_Copy);
            QVERIFY(target.open(QIODevice::ReadOnly));
            QCOMPARE(target.readAll(), target_content);
        }
    }
};

QTEST_GUILESS_MAIN(tstBase_Copy)
#include "test_base_copy.moc"
