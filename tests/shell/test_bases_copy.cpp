/*
 * Tests the copying of the bases, templates and settings into a dated folder, while the program's
 * own connections stay open. Each test starts on a temporary set of real databases with three
 * connections made by init. The tests run either the menu command, Save_Bases_Copy with its
 * questions and messages, or Make_Bases_Copy with a fixed time. Results are judged from outside,
 * by the sqlite3 program and by the files on disk, so sqlite3 has to be on the path.
 */
#include "data/connection_layer.h"
#include "model/shared_values.h"
#include "settings/settings_store.h"
#include "shell/bases_copy.h"
#include "shell/mdi_main.h"
#include "support/test_bases.h"
#include "support/test_support.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// A fixed time makes the folder name predictable. The name goes down to the minute, so the 15
// seconds do not appear in it.
const QDateTime Moment(QDate(2026, 12, 25), QTime(8, 30, 15));

// The plain sqlite3 program on a database file.
QString Sqlite3(const QString& path, const QString& command)
{
    QProcess process;
    process.start(QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), path, command});
    // A failure comes back as text, so that the comparison that follows prints the reason.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("sqlite3 failed: ") + QString::fromUtf8(process.readAllStandardError());
    return QString::fromUtf8(process.readAllStandardOutput());
}

QByteArray Read_File(const QString& path)
{
    QFile file(path);
    // The marker keeps a file that cannot be opened apart from an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

bool Write_File(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

}

class tstBases_Copy : public QObject
{
    Q_OBJECT

    std::unique_ptr<clsTemp_Settings> m_Settings;
    std::unique_ptr<clsTest_Bases> m_Bases;
    std::unique_ptr<QTemporaryDir> m_Parent;

    // The names are read from the globals at each call, so they are right only after
    // Resolve_Folders has run.
    QStringList Files() const { return {Calc_Base_File, Prod_Base_File, Bl_List_File}; }

    // The program's three connections, each with the record set of its start open, as in a
    // running program; the costing base's on the stored menus.
    void Connect_All()
    {
        Init_Base_List();
        Connect_Base(Calc_Base_File, Menu_Table);
        Connect_Base(Prod_Base_File, Prod_Table);
        Connect_Base(Bl_List_File, Bl_Bases_Table);
        Set_Active_Base(QStringLiteral("1"));
        Move_Last();
        // The 25 menus are those init asked clsTest_Bases for.
        QCOMPARE(Rec_Count(), 25);
    }

    // The copy holds each base as the plain sqlite3 program reads it, the templates and the
    // settings file.
    void Check_Copy(const QString& folder)
    {
        for (const QString& file : Files()) {
            const QString copy = folder + QStringLiteral("/DB/") + file;
            QCOMPARE(Sqlite3(copy, QStringLiteral("PRAGMA integrity_check")).trimmed(), QStringLiteral("ok"));
            const QString dump = Sqlite3(copy, QStringLiteral(".dump"));
            // Two failed runs could return equal error texts and pass the comparison below, so the
            // dump must first prove to be a real one.
            QVERIFY(dump.contains(QStringLiteral("CREATE TABLE")));
            QCOMPARE(dump, Sqlite3(m_Bases->File_Path(file), QStringLiteral(".dump")));
        }
        for (const QString& name : {QStringLiteral("calc.xlt"), QStringLiteral("menucalc.xlt")})
            QCOMPARE(Read_File(folder + QStringLiteral("/Шаблоны/") + name),
                     Read_File(m_Bases->Root() + QStringLiteral("/Шаблоны/") + name));
        // The settings as they stood when the copy was made.
        const QString settings = QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Колмирт")).fileName();
        // Only the line saved by init is looked for, as the live settings may have changed since:
        // a successful copy stores the chosen folder there.
        QVERIFY(Read_File(folder + QLatin1Char('/') + QFileInfo(settings).fileName()).contains("GlobalNac=5"));
    }

private slots:
    void init()
    {
        m_Settings = std::make_unique<clsTemp_Settings>();
        // Resolve_Folders sets the base names and also Bases_Dir, so it has to run before
        // Bases_Dir is pointed at the temporary bases; run later, it would undo that.
        Resolve_Folders();
        m_Bases = std::make_unique<clsTest_Bases>(true, 25);
        QVERIFY(m_Bases->Is_Valid());
        Bases_Dir = m_Bases->Root();
        QVERIFY(Write_File(m_Bases->Root() + QStringLiteral("/Шаблоны/calc.xlt"), "card template"));
        QVERIFY(Write_File(m_Bases->Root() + QStringLiteral("/Шаблоны/menucalc.xlt"), "menu template"));
        Reg_Save(15, QStringLiteral("GlobalNac"), QStringLiteral("5"));
        m_Parent = std::make_unique<QTemporaryDir>();
        Connect_All();
        // A failed QCOMPARE in Connect_All returns only from that helper. This check makes init
        // fail too, so the test itself is not run on half-made connections.
        QVERIFY(!QTest::currentTestFailed());
    }
    void cleanup()
    {
        // The connections are dropped first, before the folder with their database files is
        // removed.
        Init_Base_List();
        m_Parent.reset();
        m_Bases.reset();
        m_Settings.reset();
    }

    void Folder_Name() { QCOMPARE(Bases_Copy_Name(Moment), QStringLiteral("Копия баз 2026-12-25 08-30")); }

    // The main window's command, while the program holds its connections: the folder is asked
    // for, the copy made in a folder of its own and its place told; the next copy starts in the
    // folder chosen last.
    void Command()
    {
        mdiMain main;
        QCOMPARE(main.Bases_Copy_Action()->text(), QStringLiteral("Сохранить &копию баз…"));
        clsTest_Messages messages;
        // The answer must be queued before the trigger, which runs the whole command, boxes
        // included, before it returns.
        messages.Pick(m_Parent->path());
        main.Bases_Copy_Action()->trigger();
        QCOMPARE(messages.Boxes.size(), 2);
        QVERIFY(messages.Boxes[0].Is_Folder);
        QCOMPARE(messages.Boxes[0].Title, QStringLiteral("Папка для копии баз"));
        // No folder has been stored yet, so the choice starts in the home folder.
        QCOMPARE(messages.Boxes[0].Preset, QDir::homePath());
        const QStringList made = QDir(m_Parent->path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(made.size(), 1);
        // The command uses the current time, so only the fixed start of the name can be checked.
        QVERIFY2(made[0].startsWith(QStringLiteral("Копия баз ")), qPrintable(made[0]));
        const QString folder = m_Parent->filePath(made[0]);
        QCOMPARE(messages.Boxes[1].Text, QStringLiteral("Копия баз сохранена в папке\n") + folder);
        QCOMPARE(messages.Boxes[1].Icon, Msg_Icon::Information);
        QCOMPARE(messages.Boxes[1].Buttons, Msg_Buttons::OK);
        QCOMPARE(messages.Boxes[1].Title, QStringLiteral("Колмирт"));
        Check_Copy(folder);
        // The copy serves as a base folder as it is.
        Bases_Dir = folder;
        Init_Base_List();
        Connect_Base(Calc_Base_File, Menu_Table);
        Move_Last();
        QCOMPARE(Rec_Count(), 25);
        Bases_Dir = m_Bases->Root();

        // No folder is queued this time, so the choice counts as cancelled and the folder question
        // is the only box. Its preset shows that the earlier choice was remembered.
        messages.Clear();
        main.Bases_Copy_Action()->trigger();
        QCOMPARE(messages.Boxes.size(), 1);
        QCOMPARE(messages.Boxes[0].Preset, m_Parent->path());
    }

    // Cancelling the choice of folder does nothing.
    void Cancelled()
    {
        clsTest_Messages messages;
        Save_Bases_Copy();
        QCOMPARE(messages.Boxes.size(), 1);
        QVERIFY(messages.Boxes[0].Is_Folder);
        // Not even an empty dated folder may be created before the user has chosen.
        QVERIFY(QDir(m_Parent->path()).isEmpty());
    }

    // A second copy made in the same minute gets a folder of its own.
    void Name_Taken()
    {
        const QString first = Make_Bases_Copy(m_Parent->path(), Moment);
        const QString second = Make_Bases_Copy(m_Parent->path(), Moment);
        QCOMPARE(first, m_Parent->filePath(QStringLiteral("Копия баз 2026-12-25 08-30")));
        QCOMPARE(second, m_Parent->filePath(QStringLiteral("Копия баз 2026-12-25 08-30 (2)")));
        Check_Copy(second);
    }

    // A copy that cannot be made whole is not left behind, and the user is told why.
    void Failures_data()
    {
        // A %1 in the expected text stands for the temporary parent folder, which is not known
        // until the test runs. The code is the number at the end of the message: 5 is SQLite's own
        // code for a busy database, shifted by the engine offset.
        QTest::addColumn<QString>("case_name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<long>("code");
        QTest::newRow("no such folder") << QStringLiteral("missing parent")
                                        << QStringLiteral("Папка не найдена: %1/нет такой") << 0L;
        QTest::newRow("a base locked by another program")
            << QStringLiteral("locked") << QStringLiteral("database is locked") << Engine_Error_Offset + 5;
        QTest::newRow("a base missing") << QStringLiteral("missing base") << QStringLiteral("Нет файла базы: ") << 3001L;
    }
    void Failures()
    {
        QFETCH(QString, case_name);
        QFETCH(QString, text);
        QFETCH(long, code);
        QString parent = m_Parent->path();
        QProcess other;
        if (case_name == QLatin1String("missing parent")) {
            parent += QStringLiteral("/нет такой");
        } else if (case_name == QLatin1String("locked")) {
            // The recipe bases, copied last, are held by another program past the busy timeout.
            other.start(QStringLiteral("sqlite3"), {m_Bases->File_Path(Bl_List_File)});
            // sqlite3 prints "ready" only after it has run the statements before it, so reading
            // that line proves the lock is held. The transaction is left open on purpose; the
            // delete is never committed.
            other.write("BEGIN EXCLUSIVE;\nDELETE FROM \"Base_ID\";\n.print ready\n");
            QVERIFY(other.waitForReadyRead(20000));
            QCOMPARE(other.readLine().trimmed(), QByteArray("ready"));
        } else {
            // The program lets go of its connections before the file is removed. With only the
            // last base missing, the failure comes after the others have been copied, so there is
            // something to clear away.
            Init_Base_List();
            QVERIFY(QFile::remove(m_Bases->File_Path(Bl_List_File)));
        }
        clsTest_Messages messages;
        messages.Pick(parent);
        Save_Bases_Copy();
        // Closing its input ends sqlite3, which rolls the transaction back. It has to be gone
        // before cleanup removes the folder.
        if (other.state() != QProcess::NotRunning) {
            other.closeWriteChannel();
            other.waitForFinished(10000);
        }
        QCOMPARE(messages.Boxes.size(), 2);
        const QString shown = messages.Boxes[1].Text;
        QVERIFY2(shown.startsWith(QStringLiteral("Копия баз не сохранена.\n")), qPrintable(shown));
        // Only the missing folder's text has a place for an argument; the others are compared as
        // they stand.
        QVERIFY2(shown.contains(text.contains(QLatin1String("%1")) ? text.arg(m_Parent->path()) : text),
                 qPrintable(shown));
        QVERIFY2(shown.endsWith(QStringLiteral("\nmdiMain\nSave_Bases_Copy\nКод: %1").arg(code)), qPrintable(shown));
        QCOMPARE(messages.Boxes[1].Icon, Msg_Icon::Critical);
        QVERIFY(QDir(m_Parent->path()).isEmpty());
        // A failed copy must not be remembered as the folder to start from next time.
        QCOMPARE(Reg_Get(1, QStringLiteral("Backup_Folder"), QStringLiteral("(none)")), QStringLiteral("(none)"));
    }
};

QTEST_MAIN(tstBases_Copy)
#include "test_bases_copy.moc"
