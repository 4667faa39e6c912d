/*
 * Tests the program's start-up on temporary sets of three SQLite bases: the command line, the
 * checks of files, layout and access, the columns and indexes it adds, the boxes it shows and its
 * exit code. Tests call Start_UP functions singly or run Start_UP::Main(), with answers queued in
 * clsTest_Messages beforehand and folder snapshots compared afterwards. Bases_Dir, the file names
 * and the menu names are globals shared with the program, so settings come first, then the bases,
 * then the connections. main() can also run this executable as a child that breaks off a write or
 * holds a lock.
 */
#include "shell/mdi_main.h"
#include "settings/menu_names.h"
#include "settings/settings_store.h"
#include "shell/start_up.h"
#include "support/test_bases.h"
#include "data/connection_layer.h"
#include "data/tables.h"
#include "data/transaction.h"
#include "model/error.h"
#include "model/shared_values.h"
#include "model/workspace.h"
#include "support/test_support.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

namespace {

// The test program run again as a child that writes to a base: it stops in the middle of a
// transaction that has already changed the file, to be killed there.
const char* const Writer_Switch = "--interrupted-writer";
// The test program run again as another copy that holds a base under an exclusive lock for the
// given milliseconds.
const char* const Holder_Switch = "--lock-holder";
// The line a child prints once its lock or its changes are in place. Start_Child() compares the
// child's first line with it, so a child must print nothing else on standard output before it.
const char* const Ready = "ready";

// Each row carries hex(randomblob(300)), which is 600 characters, so 3000 rows make about 1.8 MB.
// That is far more than a cache of five pages holds, and Run_Interrupted_Writer() depends on it.
constexpr int Product_Rows = 3000;

// Returns SQLite's result code. SQLITE_OK is 0, so callers can chain calls with || and stop at the
// first failure. Errors go to stderr, because a child's stdout is kept for the Ready line.
int Exec(sqlite3* db, const char* sql)
{
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
    return rc;
}

// Standard output into a pipe is buffered in blocks. Without the flush the line would stay in the
// child, and the parent would wait for it in vain until its time ran out.
void Say_Ready()
{
    std::printf("%s\n", Ready);
    std::fflush(stdout);
}

// Rewrites every product in one transaction with a cache so small that the changed pages reach
// the file before the commit, then waits to be killed.
int Run_Interrupted_Writer(const char* path, const QString& table)
{
    // SQLITE_OPEN_CREATE is left out, so a wrong path gives exit code 2 instead of a new empty
    // file.
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path, &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return 2;
    // The word put into "Имя" is the mark by which Make_Interrupted_Write() later counts changed
    // rows in the raw file. The new random text makes the content of each row differ from what was
    // stored.
    const QByteArray update = QStringLiteral("UPDATE \"%1\" SET \"Имя\" = 'испорчено', \"Имя2\" = hex(randomblob(300))")
                                  .arg(table)
                                  .toUtf8();
    if (Exec(db, "PRAGMA cache_size = 5") || Exec(db, "BEGIN") || Exec(db, update.constData()))
        return 3;
    Say_Ready();
    // The transaction stays open here. The parent kills the process long before the minute is
    // over; the limit keeps a forgotten child from staying for ever, and code 4 tells that nobody
    // killed it.
    std::this_thread::sleep_for(std::chrono::seconds(60));
    return 4;
}

// Plays another copy of the program that has the base locked. BEGIN EXCLUSIVE takes the lock at
// once, where a plain BEGIN would wait for the first statement. The lock goes with the COMMIT, and
// exit code 0 tells the parent that the holder ended by itself.
int Run_Lock_Holder(const char* path, int milliseconds)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path, &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK || Exec(db, "BEGIN EXCLUSIVE"))
        return 2;
    // Said only after the lock is held, so the parent cannot start the program too early.
    Say_Ready();
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    Exec(db, "COMMIT");
    sqlite3_close(db);
    return 0;
}

// The test program again, with the arguments, once it says it is ready.
bool Start_Child(QProcess& child, const QStringList& arguments)
{
    // The child is this same executable; main() recognises the switch in the first argument. False
    // comes back when it does not start, ends early, stays silent for 30 seconds or prints
    // something else first. A child still running is killed when its QProcess is destroyed.
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForStarted() || !child.waitForReadyRead(30000))
        return false;
    return child.readLine().trimmed() == Ready;
}

// A query on a file read as it lies on the disk, without a look at its journal.
QString Raw_Value(const QString& path, const QString& sql)
{
    // With immutable=1 SQLite takes no locks and does not look for a journal to roll back, so the
    // half-written pages are seen as they are. A normal opening would repair the file and destroy
    // the state under test.
    sqlite3* db = nullptr;
    const QByteArray uri = "file:" + QFile::encodeName(path) + "?immutable=1";
    QString value;
    // SQLITE_OPEN_URI is needed for the "file:" form; without it the whole text could be taken for
    // a plain file name.
    if (sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        // The text belongs to the statement, so it is copied into value before the statement is
        // finalized. On a failure value stays empty, which toInt() turns into 0, and the caller's
        // check for more than 0 fails.
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) == SQLITE_OK
            && sqlite3_step(stmt) == SQLITE_ROW)
            value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        // Both sqlite3_finalize() and sqlite3_close() accept a null pointer, so the paths where
        // opening or preparing failed need no branch of their own.
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return value;
}

// Whatever a test does to them, a folder and its files are writable again when this goes, so
// that the temporary folder can be removed.
class clsWritable_Again
{
public:
    // The folder's permissions are read here, so the object must be made before the test changes
    // them. The files' own permissions are not remembered; the destructor simply gives the owner
    // reading and writing.
    clsWritable_Again(const QString& folder, const QStringList& files)
        : m_Folder(folder), m_Files(files), m_Permissions(QFile::permissions(folder))
    {
    }
    ~clsWritable_Again()
    {
        // The folder goes first: a file cannot be reached through a folder that lacks the search
        // permission.
        QFile::setPermissions(m_Folder, m_Permissions);
        for (const QString& file : m_Files)
            QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    }
    clsWritable_Again(const clsWritable_Again&) = delete;
    clsWritable_Again& operator=(const clsWritable_Again&) = delete;

private:
    QString m_Folder;
    QStringList m_Files;
    QFile::Permissions m_Permissions;
};

// A folder made read-only by the operating system for everyone, root included, as a read-only share is: a
// read-only bind mount over itself, in a mount namespace of this test's thread alone, so nothing
// outside the test sees it. Undone on destruction.
class clsRead_Only_Mount
{
public:
    // Works in three steps: a private mount namespace, a bind mount of the folder over itself, and
    // a remount of that as read-only. A step that fails ends the work and leaves its reason in
    // Error(). The caller must look there, as the constructor does not throw.
    explicit clsRead_Only_Mount(const QString& folder) : m_Path(QFile::encodeName(folder))
    {
        // The namespace lasts as long as the thread, so one is enough for later objects too. The
        // flag is set only after both calls succeed, so a failed attempt is made again by the next
        // object.
        static bool own_namespace = false;
        if (!own_namespace) {
            // Where "/" is no mount point (a chroot, some containers) no namespace of our own can
            // be made private, whoever the user is.
            if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
                Failed();
                m_No_Namespace = true;
                return;
            }
            own_namespace = true;
        }
        // Binding the folder over itself turns it into a mount point, which has flags of its own.
        // The rest of the file system it lies on stays writable.
        if (::mount(m_Path.constData(), m_Path.constData(), nullptr, MS_BIND, nullptr) != 0) {
            Failed();
            return;
        }
        // Set before the second mount call, so the destructor takes the bind mount away even when
        // making it read-only fails.
        m_Mounted = true;
        // Linux does not apply MS_RDONLY in the call that creates a bind mount; it takes this
        // second call, a remount of the same path.
        if (::mount(nullptr, m_Path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            Failed();
    }
    ~clsRead_Only_Mount()
    {
        // MNT_DETACH takes the mount out of the tree even while files under it are still open,
        // where a plain unmount would fail as busy.
        if (m_Mounted)
            ::umount2(m_Path.constData(), MNT_DETACH);
    }
    // A copy would unmount the same path a second time.
    clsRead_Only_Mount(const clsRead_Only_Mount&) = delete;
    clsRead_Only_Mount& operator=(const clsRead_Only_Mount&) = delete;
    // Why the folder could not be made read-only; empty when it is.
    const QString& Error() const { return m_Error; }
    // This environment gives no read-only share to test with: the user may not mount at all, or
    // no mount namespace of the test's own can be made here.
    bool Not_Permitted() const { return m_Errno == EPERM || m_No_Namespace; }

private:
    // Must be called directly after the system call that failed, since any later library call may
    // change errno. The number is kept beside the text because Not_Permitted() tells a lack of
    // rights from other errors by it.
    void Failed()
    {
        m_Errno = errno;
        m_Error = QString::fromLocal8Bit(std::strerror(m_Errno));
    }

    QByteArray m_Path;
    bool m_Mounted = false;
    bool m_No_Namespace = false;
    // 0 as long as nothing has failed.
    int m_Errno = 0;
    QString m_Error;
};


// The indexes of a file made by statements (not by constraints), as "table(column, ...)".
QStringList Indexes_Of(const QString& path)
{
    // An index on KodProd and ID_Real of dt102 comes out as "dt102(KodProd, ID_Real)". Its own
    // name is left out, so indexes made by different hands can be compared by table and columns.
    QStringList indexes;
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    // SQLite keeps no SQL text for the indexes it makes for constraints, so the test for NULL
    // drops them. Grouping by index name gives one entry per index, and the order by table and
    // index name lets tests compare whole lists.
    sqlite3_prepare_v2(db,
                       "SELECT m.tbl_name, group_concat(i.name, ', ') FROM sqlite_master AS m, pragma_index_info(m.name) AS i"
                       " WHERE m.type = 'index' AND m.sql IS NOT NULL GROUP BY m.name ORDER BY m.tbl_name, m.name",
                       -1, &stmt, nullptr);
    // When the file cannot be opened or the query prepared, stmt is null and the list stays empty.
    while (stmt && sqlite3_step(stmt) == SQLITE_ROW)
        indexes << QStringLiteral("%1(%2)").arg(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))),
                                                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1))));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return indexes;
}

// A set of bases with a few rows in every indexed table: a product, its price rows and a
// sale-point rule, a stored menu, and a recipe base of its own that the table of bases lists
// (with a second entry naming a table that is not there).
bool Fill_Indexed_Tables(const QString& data, QString& error)
{
    // One writer per file, each with its own commit. The chain of && stops at the first step that
    // fails, and its order matters: bl_own must be created before a row goes into it. All three
    // writers live to the end so that their error texts can be joined.
    clsBase_Writer calc, prod, bl;
    const bool ok =
        calc.Open(data + u'/' + Calc_Base_File)
        && calc.Insert(Price_Table, {"KodProd", "ID_Sel", "Price", "Date"}, {7, 1, 12.5, "01.02.2024"}) > 0
        && calc.Insert(Price_Table, {"KodProd", "ID_Real", "Nac"}, {7, 1, 10}) > 0
        && calc.Insert(Menu_Table, {"Date", "ID_Real", "NameMenu", "NameBl", "KodProd"},
                       {"01.02.2024", 1, "Основное меню", "Борщ", 7}) > 0
        && calc.Commit() && prod.Open(data + u'/' + Prod_Base_File)
        && prod.Insert(Prod_Table, {"Код", "Имя", "Имя2"}, {7, "Свекла", "Свекла столовая"}) > 0 && prod.Commit()
        && bl.Open(data + u'/' + Bl_List_File) && bl.Create_Dish_Table(QStringLiteral("bl_own"), false)
        && bl.Insert(Bl_Bases_Table, {"BD_Name", "BD_Table"}, {"Свои блюда", "bl_own"}) > 0
        && bl.Insert(Bl_Bases_Table, {"BD_Name", "BD_Table"}, {"Пропавшие", "bl_gone"}) > 0
        && bl.Insert(QStringLiteral("bl_own"), {"l1", "l15"}, {"Борщ", "bld"}) > 0 && bl.Commit();
    if (!ok)
        error = calc.Error() + prod.Error() + bl.Error();
    return ok;
}

// The three files made in the data folder, with or without their lookup indexes, and filled as
// above.
bool Make_Filled_Bases(const QString& data, bool indexed, QString& error)
{
    // mkpath() also makes missing parent folders and succeeds when the folder is already there.
    if (!QDir().mkpath(data)) {
        error = QStringLiteral("no folder ") + data;
        return false;
    }
    // The files must exist before Fill_Indexed_Tables() opens them, and && keeps that order.
    // Options not named here keep their defaults.
    return Create_Base_Files(data, &error, Create_Options{.Indexed = indexed}) && Fill_Indexed_Tables(data, error);
}

// The rows of the four tables, read before and after the indexes are added to show that no data
// changed. The table bl_own exists only in bases filled by Fill_Indexed_Tables().
QList<QList<QVariantMap>> Rows_Of_Indexed_Tables(const QString& data)
{
    return {Read_Table(data + u'/' + Calc_Base_File, Price_Table), Read_Table(data + u'/' + Calc_Base_File, Menu_Table),
            Read_Table(data + u'/' + Prod_Base_File, Prod_Table), Read_Table(data + u'/' + Bl_List_File, "bl_own")};
}


// The whole text of a start-up failure box: the message, then the lines "Start_UP", "Main" and the
// code 0. Expect_Refused() compares texts exactly, so its callers build theirs here.
QString Start_Up_Error(const QString& text) { return text + QStringLiteral("\nStart_UP\nMain\nКод: 0"); }

// The order is part of the expectation: the name at index i is stored under the key "Menu" with
// the number i + 1, so the first goes to Menu1.
const QStringList Default_Names = {QStringLiteral("Основное меню"), QStringLiteral("Диетическое меню"),
                                   QStringLiteral("Банкетное меню")};

}

// Qt Test runs the private slots that take no parameters, with init() and cleanup() around each
// data row; a slot ending in _data supplies the rows of the slot named before it. The helpers
// above the slots make the bases, connect them and check a refused start.
class tstStart_Up : public QObject
{
    Q_OBJECT

    std::unique_ptr<clsTemp_Settings> m_Settings;

    // The settings store of the test, with the names of a fresh installation resolved.
    std::unique_ptr<clsTest_Bases> Make_Bases(bool menu_with_code_dish = true, int menu_rows = 0)
    {
        Resolve_Folders();
        auto bases = std::make_unique<clsTest_Bases>(menu_with_code_dish, menu_rows);
        // Only a warning: QVERIFY returns without a value, so it cannot stand in a function that
        // returns a pointer. That is why the tests check Is_Valid() themselves right after the
        // call.
        if (!bases->Is_Valid())
            qWarning("%s", qPrintable(bases->Error()));
        return bases;
    }

    static void Connect_All(const QString& root)
    {
        // The folder is set first because the connections are given bare file names. The order is
        // the one Whole_Start_Up() expects after a real start: the costing base as 1, the products
        // as 2, the list of recipe bases as 3.
        Bases_Dir = root;
        Init_Base_List();
        Connect_Base(Calc_Base_File, Nakl_Table);
        Connect_Base(Prod_Base_File, Prod_Table);
        Connect_Base(Bl_List_File, Bl_Bases_Table);
    }

    // Runs the whole start-up on the bases and checks that it refuses with exactly one box.
    void Expect_Refused(const QStringList& arguments, const QString& folder, const QString& message)
    {
        // Taken before the start and compared at the end, so a refusal that still altered the
        // bases would be found. A failed check in here returns only from this helper, and the
        // calling test goes on.
        const auto before = Folder_Snapshot(folder);
        clsTest_Messages messages;
        const Start_UP::Start_Result result = Start_UP::Main(arguments);
        QVERIFY(!result.Window);
        QCOMPARE(result.Exit_Code, 1);
        // This comparison also proves that there is exactly one box, so Boxes[0] may be read
        // below.
        QCOMPARE(messages.Texts(), QStringList{message});
        QCOMPARE(messages.Boxes[0].Title, QStringLiteral("Колмирт"));
        QCOMPARE(messages.Boxes[0].Icon, Msg_Icon::Critical);
        QCOMPARE(Main_Window(), nullptr);
        QCOMPARE(Folder_Snapshot(folder), before);
    }

private slots:
    void init()
    {
        // The temporary store has to be in place before anything reads or writes a setting.
        m_Settings = std::make_unique<clsTemp_Settings>();
        Use_Russian_Locale();
    }
    void cleanup() { m_Settings.reset(); }

    void Command_Line_data()
    {
        QTest::addColumn<QStringList>("pieces");
        QTest::addColumn<QString>("program_folder");
        QTest::addColumn<QString>("bases_dir");
        // The folder a row falls back to when no piece names one. Command_Line() passes the same
        // text as the third argument, so the two must stay equal.
        const QString stored = QStringLiteral("C:\\Prog\\Kolmirt_Bases");
        // The switch is found in any letter case, and a separator at the end of the path is
        // dropped.
        QTest::newRow("lower case, trailing backslash")
            << QStringList{QStringLiteral("/dir:D:\\Bases\\")} << "C:\\Prog" << "D:\\Bases";
        QTest::newRow("mixed case") << QStringList{QStringLiteral("/Dir:D:\\Bases")} << "C:\\Prog" << "D:\\Bases";
        QTest::newRow("relative") << QStringList{QStringLiteral("/DIR:Bases")} << "C:\\Prog" << "C:\\Prog\\Bases";
        // The program's folder "C:\" already ends in a separator, so joining must not add a second
        // one.
        QTest::newRow("relative, program at a root")
            << QStringList{QStringLiteral("/DIR:Bases")} << "C:\\" << "C:\\Bases";
        // One leading backslash means the root of a drive, and the drive is taken from the
        // program's folder: "\Bases" with "C:\Prog" gives "C:\Bases". Two leading backslashes, in
        // the next row, are a network path that stays as given.
        QTest::newRow("drive of the program") << QStringList{QStringLiteral("/DIR:\\Bases")} << "C:\\Prog" << "C:\\Bases";
        QTest::newRow("network") << QStringList{QStringLiteral("/DIR:\\\\srv\\share\\")} << "C:\\Prog" << "\\\\srv\\share";
        QTest::newRow("switch alone") << QStringList{QStringLiteral("/DIR:")} << "C:\\Prog" << stored;
        // None of these is the switch: one is something else, one lacks the slash and one lacks
        // the colon.
        QTest::newRow("other pieces") << QStringList{QStringLiteral("-x"), QStringLiteral("DIR:D:\\X"), QStringLiteral("/DIRX")}
                                      << "C:\\Prog" << stored;
        QTest::newRow("last wins") << QStringList{QStringLiteral("/DIR:D:\\One"), QStringLiteral("/x"), QStringLiteral("/DIR:E:\\Two\\")}
                                   << "C:\\Prog" << "E:\\Two";
        // An empty switch counts as absent; it does not undo the path given before it.
        QTest::newRow("alone after a path") << QStringList{QStringLiteral("/DIR:D:\\One"), QStringLiteral("/DIR:")}
                                            << "C:\\Prog" << "D:\\One";
        QTest::newRow("letter case of the path kept")
            << QStringList{QStringLiteral("/dir:Базы\\Кухня")} << "C:\\Prog" << "C:\\Prog\\Базы\\Кухня";
        // A path from the root "/" is complete in itself, so the program's folder is not put
        // before it; only the last slash goes.
        QTest::newRow("posix absolute") << QStringList{QStringLiteral("/DIR:/srv/Bases/")} << "/opt/kolmirt" << "/srv/Bases";
        QTest::newRow("posix relative") << QStringList{QStringLiteral("/dir:Bases")} << "/opt/kolmirt" << "/opt/kolmirt/Bases";
        QTest::newRow("posix relative, program at root") << QStringList{QStringLiteral("/DIR:Bases/")} << "/" << "/Bases";
        // The path is joined but not simplified: ".." stays in the result.
        QTest::newRow("posix nested") << QStringList{QStringLiteral("/DIR:../data/b")} << "/opt/k" << "/opt/k/../data/b";
        // Blanks and hyphens belong to the path, so the text after the colon must not be split
        // again.
        QTest::newRow("posix path with blanks, one piece from the shell")
            << QStringList{QStringLiteral("/DIR:/media/flash/Копия баз 2026-12-25 14-30")} << "/usr/bin"
            << "/media/flash/Копия баз 2026-12-25 14-30";
        QTest::newRow("no pieces") << QStringList{} << "/opt/kolmirt" << stored;
    }
    void Command_Line()
    {
        QFETCH(QStringList, pieces);
        QFETCH(QString, program_folder);
        QFETCH(QString, bases_dir);
        QCOMPARE(Start_UP::Parse_Command_Line(pieces, program_folder, QStringLiteral("C:\\Prog\\Kolmirt_Bases")), bases_dir);
    }

    void Base_Files()
    {
        auto bases = Make_Bases();
        QVERIFY(bases->Is_Valid());
        Bases_Dir = bases->Root();
        // The complete set passes first, so each refusal below comes from the one thing changed
        // before it.
        QVERIFY(Start_UP::Check_Base_Files());

        // Each file name is swapped for a missing one in turn and then put back, so that exactly
        // one file is absent in every round.
        for (QString* file : {&Calc_Base_File, &Prod_Base_File, &Bl_List_File}) {
            const QString name = *file;
            *file = QStringLiteral("missing.mdb");
            QVERIFY(!Start_UP::Check_Base_Files());
            *file = name;
        }
        // A folder of that name is no database file.
        QVERIFY(QDir(bases->Data_Folder()).mkdir(QStringLiteral("folder.mdb")));
        Bl_List_File = QStringLiteral("folder.mdb");
        QVERIFY(!Start_UP::Check_Base_Files());
        Bl_List_File = QStringLiteral("bl_base.mdb");

        Bases_Dir = QStringLiteral("/nonexistent/kolmirt");
        QVERIFY(!Start_UP::Check_Base_Files());
        Bases_Dir = bases->Root();
        // The base folder is right again here, and only the subfolder between it and the files is
        // wrong.
        Data_Subdir = QStringLiteral("Other");
        QVERIFY(!Start_UP::Check_Base_Files());
    }

    void Code_Dish_Added_Rows_Kept()
    {
        // A menu table without the two dish columns, holding three rows.
        auto bases = Make_Bases(false, 3);
        QVERIFY(bases->Is_Valid());
        const QString calc = bases->File_Path(Calc_Base_File);
        QVERIFY(!Table_Columns(calc, Menu_Table).contains(QStringLiteral("Code_Dish")));
        const QList<QVariantMap> rows_before = Read_Table(calc, Menu_Table);
        QCOMPARE(rows_before.size(), 3);

        clsTest_Messages messages;
        // Ensure_Menu_Columns() works on connected bases, so the connections must be made before
        // it.
        Connect_All(bases->Root());
        Start_UP::Ensure_Menu_Columns();
        QVERIFY(Table_Columns(calc, Menu_Table).contains(QStringLiteral("Code_Dish")));
        QVERIFY(Table_Columns(calc, Menu_Table).contains(QStringLiteral("Num_Dish")));
        const QList<QVariantMap> rows_after = Read_Table(calc, Menu_Table);
        QCOMPARE(rows_after.size(), 3);
        for (int i = 0; i < 3; ++i) {
            // Goes over the columns of the old rows only, as the new rows have two more. Both
            // reads must give the rows in the same order.
            for (auto it = rows_before[i].begin(); it != rows_before[i].end(); ++it)
                QCOMPARE(rows_after[i].value(it.key()), it.value());
            // A null also reads as an empty text, so this check accepts either for Code_Dish,
            // while Num_Dish has to be null.
            QVERIFY(rows_after[i].value(QStringLiteral("Code_Dish")).toString().isEmpty());
            QVERIFY(rows_after[i].value(QStringLiteral("Num_Dish")).isNull());
        }

        // A second run finds the column and changes nothing.
        const auto snapshot = Folder_Snapshot(bases->Data_Folder());
        Start_UP::Ensure_Menu_Columns();
        QCOMPARE(Folder_Snapshot(bases->Data_Folder()), snapshot);
        // One column of that name, not a second one from the repeated run.
        QCOMPARE(Table_Columns(calc, Menu_Table).count(QStringLiteral("Code_Dish")), 1);
        QVERIFY(messages.Boxes.isEmpty());
    }

    // A menu table with dish codes but without the places of dishes gains the places alone.
    void Num_Dish_Added_Beside_Code_Dish()
    {
        // The files are made directly here, because Make_Bases() offers no way to leave out
        // Num_Dish alone.
        Resolve_Folders();
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("DB")));
        Create_Options options;
        options.Menu_With_Num_Dish = false;
        QString error;
        QVERIFY2(Create_Base_Files(root.path() + QStringLiteral("/DB"), &error, options), qPrintable(error));
        const QString calc = root.path() + QStringLiteral("/DB/") + Calc_Base_File;
        const QStringList before = Table_Columns(calc, Menu_Table);
        QVERIFY(before.contains(QStringLiteral("Code_Dish")) && !before.contains(QStringLiteral("Num_Dish")));
        clsTest_Messages messages;
        Connect_All(root.path());
        Start_UP::Ensure_Menu_Columns();
        Init_Base_List();
        // Comparing whole lists shows that the column was added at the end and that the others
        // kept their order.
        QCOMPARE(Table_Columns(calc, Menu_Table), before + QStringList{QStringLiteral("Num_Dish")});
        QVERIFY(messages.Boxes.isEmpty());
    }

    void Code_Dish_Present()
    {
        auto bases = Make_Bases(true, 2);
        QVERIFY(bases->Is_Valid());
        // Taken before the connections are made, so it covers the connecting as well as the check
        // of the columns.
        const auto snapshot = Folder_Snapshot(bases->Data_Folder());
        clsTest_Messages messages;
        Connect_All(bases->Root());
        Start_UP::Ensure_Menu_Columns();
        QCOMPARE(Folder_Snapshot(bases->Data_Folder()), snapshot);
        QVERIFY(messages.Boxes.isEmpty());
    }

    void Menu_Names_data()
    {
        QTest::addColumn<QStringList>("stored");   // "key=value"
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("defaults_written");
        QTest::newRow("fresh") << QStringList{} << Default_Names << true;
        // Without Menu1 the three default names are stored, and a name beyond them is kept behind:
        // the list then has four entries.
        QTest::newRow("Menu1 missing, fourth name")
            << QStringList{QStringLiteral("Menu4=Детское меню")}
            << (Default_Names + QStringList{QStringLiteral("Детское меню")}) << true;
        // When Menu1 is there no defaults are added. A gap is skipped, so Menu1 and Menu3 give a
        // list of two.
        QTest::newRow("Menu1 and Menu3")
            << QStringList{QStringLiteral("Menu1=Обед"), QStringLiteral("Menu3=Ужин")}
            << QStringList{QStringLiteral("Обед"), QStringLiteral("Ужин")} << false;
        // Names are read up to number 100; Menu101 is left out.
        QTest::newRow("up to 100")
            << QStringList{QStringLiteral("Menu1=А"), QStringLiteral("Menu100=Я"), QStringLiteral("Menu101=Лишнее")}
            << QStringList{QStringLiteral("А"), QStringLiteral("Я")} << false;
        // An empty Menu1 counts as a missing one. The stored Menu2 then gives way to its default,
        // while Menu5 is kept as the fourth name.
        QTest::newRow("Menu1 empty, others kept")
            << QStringList{QStringLiteral("Menu1="), QStringLiteral("Menu2=Старое"), QStringLiteral("Menu5=Пятое")}
            << (Default_Names + QStringList{QStringLiteral("Пятое")}) << true;
    }
    void Menu_Names()
    {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, names);
        QFETCH(bool, defaults_written);
        // The pair is cut at the first equals sign, and the rest is the value, so "Menu1=" stores
        // an empty text.
        for (const QString& pair : stored)
            Reg_Save(15, pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
        ::Menu_Names = QStringList{QStringLiteral("прежнее")};
        // The name put into the list just above must be gone afterwards: loading replaces the list
        // and does not add to it.
        Load_Menu_Names();
        // The leading :: is needed, as inside this class the plain name means the test function.
        QCOMPARE(::Menu_Names, names);
        // The defaults must also have been written to the store, not only put into the list.
        if (defaults_written) {
            for (int i = 0; i < 3; ++i)
                QCOMPARE(Reg_Get(15, QStringLiteral("Menu%1").arg(i + 1)), Default_Names[i]);
        }
    }

    void Menu_Names_Store_Refuses_Defaults()
    {
        // A folder where the settings file should be: nothing can be read or kept.
        QVERIFY(QDir().mkpath(m_Settings->Path() + QStringLiteral("/Колмирт.ini")));
        Reg_Save(15, QStringLiteral("Menu1"), QStringLiteral("Обед"));
        // Shows that the store really loses what is saved, without an exception; otherwise the
        // defaults below would prove nothing.
        QVERIFY(Reg_Get(15, QStringLiteral("Menu1")).isEmpty());
        Load_Menu_Names();
        QCOMPARE(::Menu_Names, Default_Names);
    }

    void Whole_Start_Up()
    {
        auto bases = Make_Bases(false, 1);
        QVERIFY(bases->Is_Valid());
        // A stored folder that does not exist. The command line must win over it, and the check
        // further down shows that the start does not overwrite the stored value.
        Reg_Save(0, QStringLiteral("Dir_book"), QStringLiteral("/nonexistent/stored"));
        // Both globals get values the start has to replace: the build number goes from 0 to 1033
        // and the upper bound of the dishes from 5 to 1.
        Build_Number = 0;
        Menu_Dishes.Resize(5);
        clsTest_Messages messages;
        Start_UP::Start_Result result = Start_UP::Main({QStringLiteral("/DIR:") + bases->Root() + QLatin1Char('/')});
        QVERIFY(result.Window);
        QVERIFY(messages.Boxes.isEmpty());
        // result owns the window, so the pointer is good only while result lives.
        QCOMPARE(Main_Window(), result.Window.get());
        QVERIFY(result.Window->isVisible());
        QVERIFY(result.Window->windowState().testFlag(Qt::WindowMaximized));
        QCOMPARE(result.Window->windowTitle(), QStringLiteral("Vorovededor"));
        QCOMPARE(Build_Number, 1033);
        // The folder was given with a slash at the end and is kept without it.
        QCOMPARE(Bases_Dir, bases->Root());
        QCOMPARE(Reg_Get(0, QStringLiteral("Dir_book")), QStringLiteral("/nonexistent/stored"));
        QCOMPARE(::Menu_Names, Default_Names);
        QCOMPARE(Menu_Dishes.Upper(), 1);
        QVERIFY(!Menu_Dishes.Has(1));
        QVERIFY(Table_Columns(bases->File_Path(Calc_Base_File), Menu_Table).contains(QStringLiteral("Code_Dish")));

        // Connections 1 to 3 in their order, connection 3 current.
        QCOMPARE(Base_Name_By_Table(QStringLiteral("none")), QString());
        Set_Active_Base(QStringLiteral("2"));
        Open_Query(QStringLiteral("SELECT * FROM ") + Quote_Ident(Prod_Table));
        // The product code column is found in the open query, so connection 2 is the product base;
        // the same is done below for connection 1 with the single menu row.
        QVERIFY(flExist(QStringLiteral("Код")));
        Set_Active_Base(QStringLiteral("1"));
        Open_Query(QStringLiteral("SELECT * FROM ") + Quote_Ident(Menu_Table));
        QCOMPARE(Rec_Count(), 1);
        QVERIFY(messages.Boxes.isEmpty());

        // This copy holds the lock while it runs.
        QLockFile other(Start_UP::Instance_Lock_Path());
        // A waiting time of 0 makes one attempt and returns at once.
        QVERIFY(!other.tryLock(0));
    }

    // Another copy runs: the question, and the answer decides whether this one goes on.
    void Second_Copy_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("no") << int(Msg_Answer::No);
        QTest::newRow("yes") << int(Msg_Answer::Yes);
    }
    void Second_Copy()
    {
        QFETCH(int, answer);
        const bool go_on = Msg_Answer(answer) == Msg_Answer::Yes;
        auto bases = Make_Bases();
        QVERIFY(bases->Is_Valid());
        // The test itself holds the lock and so plays the copy already running. It must be taken
        // before Main() is called.
        QLockFile running(Start_UP::Instance_Lock_Path());
        QVERIFY(running.tryLock(0));
        Reg_Save(0, QStringLiteral("Dir_book"), bases->Root());
        // Two values the start would overwrite. If they are still there after the answer No, the
        // start ended before it got that far.
        Bases_Dir = QStringLiteral("untouched");
        Build_Number = 0;
        clsTest_Messages messages;
        messages.Answer(Msg_Answer(answer));
        const Start_UP::Start_Result result = Start_UP::Main({});
        QCOMPARE(bool(result.Window), go_on);
        // 0 for both answers: declining a second copy is no error, unlike the refused starts,
        // which give 1.
        QCOMPARE(result.Exit_Code, 0);
        QCOMPARE(messages.Boxes.size(), 1);
        QCOMPARE(messages.Boxes[0].Text, QStringLiteral("Программа уже запущена! Продолжить загрузку дополнительнй копии?"));
        QCOMPARE(messages.Boxes[0].Title, QStringLiteral("Ошибка"));
        QCOMPARE(messages.Boxes[0].Icon, Msg_Icon::Critical);
        QCOMPARE(messages.Boxes[0].Buttons, Msg_Buttons::Yes_No);
        QCOMPARE(messages.Boxes[0].Default, std::optional<Msg_Answer>(Msg_Answer::No));
        // No ends the copy before any setting is read.
        QCOMPARE(Bases_Dir, go_on ? bases->Root() : QStringLiteral("untouched"));
        QCOMPARE(Build_Number, go_on ? Start_UP::Build : 0);
    }

    void Crashed_Copy_Does_Not_Block()
    {
        auto bases = Make_Bases();
        QVERIFY(bases->Is_Valid());
        // A short command is run to its end to get a process number that really existed and is now
        // free. It has to be read while QProcess still knows it, after the start and before the
        // end.
        QProcess finished;
        finished.start(QStringLiteral("true"));
        QVERIFY(finished.waitForStarted());
        const qint64 dead_pid = finished.processId();
        QVERIFY(finished.waitForFinished());
        QFile lock(Start_UP::Instance_Lock_Path());
        // The settings folder is a new temporary one, so the folder for the lock may not exist
        // yet.
        QVERIFY(QDir().mkpath(QFileInfo(lock).absolutePath()));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        // The lines a QLockFile lock begins with: process number, program name and host name, the
        // last one left empty. As that process is gone, the lock counts as left over and can be
        // taken.
        lock.write(QByteArray::number(dead_pid) + "\n" + QCoreApplication::applicationName().toUtf8() + "\n\n");
        lock.close();

        clsTest_Messages messages;
        const Start_UP::Start_Result result = Start_UP::Main({QStringLiteral("/DIR:") + bases->Root()});
        QVERIFY(result.Window);
        // No question about a second copy may appear.
        QVERIFY(messages.Boxes.isEmpty());
    }

    // Every start-up state leaves a way in: a base folder missing or incomplete gives one box
    // naming it and the files it lacks, with the choice of a folder, of demo bases or of leaving;
    // a settings file that cannot be read whole is kept beside it, told once, and the base
    // folder asked for when it was lost with it.
    //  stored: the base folder stored before the start: "missing", "incomplete" (only the
    //    costing base), "complete", "read-only" (complete, the costing base read-only), "none";
    //  settings: the settings file as a power cut leaves it: "" (written by the program),
    //    "random" (4 KB of random bytes), "NULs" (300), "cut in a group", "cut in a key";
    //  choices and picks: the answers to the boxes of choices and to the folder choices
    //    ("complete", "other" an empty folder, "" cancelled);
    //  boxes: what is shown, in order; dir_book: the stored folder after the start.
    void Way_In_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QList<int>>("choices");
        QTest::addColumn<QStringList>("picks");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<bool>("window");
        QTest::addColumn<QString>("dir_book");

        // The choices are positions in choice_texts of Way_In(): 0 picks a folder, 1 makes demo
        // bases, 2 leaves. Closing the box, given as -1 in the next row, must end the same way as
        // 2.
        QTest::newRow("stored folder missing, Выход") << "missing" << "" << QList<int>{2} << QStringList{}
                                                      << QStringList{"missing"} << false << "missing";
        QTest::newRow("stored folder missing, the box closed") << "missing" << "" << QList<int>{-1} << QStringList{}
                                                               << QStringList{"missing"} << false << "missing";
        QTest::newRow("stored folder missing, a folder chosen")
            << "missing" << "" << QList<int>{0} << QStringList{"complete"} << QStringList{"missing", "folder"} << true
            << "complete";
        // Cancelling the folder choice leads back to the box before it, so "missing" is shown
        // twice.
        QTest::newRow("folder choice cancelled, then Выход")
            << "missing" << "" << QList<int>{0, 2} << QStringList{""} << QStringList{"missing", "folder", "missing"}
            << false << "missing";
        // The folder picked first lacks the files too, so the next box names that folder and no
        // longer the stored one.
        QTest::newRow("incomplete folder, an incomplete one chosen, then a complete one")
            << "incomplete" << "" << QList<int>{0, 0} << QStringList{"other", "complete"}
            << QStringList{"incomplete", "folder", "other", "folder"} << true << "complete";
        QTest::newRow("incomplete folder, demo bases") << "incomplete" << "" << QList<int>{1} << QStringList{}
                                                       << QStringList{"incomplete"} << true << "demo";
        // Nothing to choose here: the box is only a notice, and the start goes on.
        QTest::newRow("a base read-only") << "read-only" << "" << QList<int>{} << QStringList{}
                                          << QStringList{"read-only"} << true << "complete";
        QTest::newRow("settings of random bytes") << "none" << "random" << QList<int>{0} << QStringList{"complete"}
                                                  << QStringList{"damaged", "lost", "folder"} << true << "complete";
        QTest::newRow("settings of NULs, Выход") << "none" << "NULs" << QList<int>{2} << QStringList{}
                                                 << QStringList{"damaged", "lost"} << false << "none";
        // The base folder stands before the cut and is read, so there is only the notice. In the
        // next row the cut falls into its key, and the folder has to be asked for as well.
        QTest::newRow("settings cut in a group") << "none" << "cut in a group" << QList<int>{} << QStringList{}
                                                 << QStringList{"damaged"} << true << "complete";
        QTest::newRow("settings cut in the base folder's key")
            << "none" << "cut in a key" << QList<int>{1} << QStringList{} << QStringList{"damaged", "lost"} << true
            << "demo";
    }
    void Way_In()
    {
        QFETCH(QString, stored);
        QFETCH(QString, settings);
        QFETCH(QList<int>, choices);
        QFETCH(QStringList, picks);
        QFETCH(QStringList, boxes);
        QFETCH(bool, window);
        QFETCH(QString, dir_book);

        auto bases = Make_Bases();
        QVERIFY(bases->Is_Valid());
        const QString complete = bases->Root();
        const QString missing = QStringLiteral("/nonexistent/kolmirt/bases");
        // other stays empty, so all three files are missing there.
        QTemporaryDir incomplete, other, data_home;
        QVERIFY(QDir().mkpath(incomplete.filePath(QStringLiteral("DB"))));
        QVERIFY(QFile::copy(bases->File_Path(Calc_Base_File), incomplete.filePath(QStringLiteral("DB/")) + Calc_Base_File));
        // The demo bases are made under the user's data folder, and this variable moves it into a
        // temporary one. It must be set before Main() runs.
        qputenv("XDG_DATA_HOME", QFile::encodeName(data_home.path()));
        const QString demo = data_home.path() + QStringLiteral("/Колмирт/Kolmirt_Bases");
        // Made before any permission is changed. Locals are destroyed in reverse order, so it
        // gives the rights back before bases goes.
        const clsWritable_Again writable(bases->Data_Folder(), {bases->File_Path(Calc_Base_File)});
        // Turns the short names used in the rows into paths. "complete" and "read-only" are the
        // same folder and differ only in the permissions set below.
        const QMap<QString, QString> folders{{"missing", missing}, {"incomplete", incomplete.path()},
                                             {"complete", complete}, {"read-only", complete},
                                             {"other", other.path()}, {"demo", demo}};
        if (stored != u"none")
            Reg_Save(Sections::Data, QStringLiteral("Dir_book"), folders[stored]);
        if (stored == u"read-only")
            QVERIFY(QFile::setPermissions(bases->File_Path(Calc_Base_File), QFile::ReadOwner | QFile::ReadUser));

        // The path is asked of QSettings itself, so it agrees with the place the settings are
        // redirected to.
        const QString ini = QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Колмирт")).fileName();
        // Stays empty for rows whose settings are sound, and then the file is left as the program
        // wrote it.
        QByteArray damaged;
        if (settings == u"random") {
            // The fixed seed gives the same bytes on every run.
            QRandomGenerator random(24);
            for (int i = 0; i < 4096; ++i)
                damaged += char(random.bounded(256));
            // One line of them, beginning with a byte no text has.
            damaged.replace('\n', '\xff');
            damaged[0] = '\xff';
        } else if (settings == u"NULs") {
            // Without a line break the 300 bytes are one line, so the box counts one unreadable
            // line, as for the random bytes.
            damaged = QByteArray(300, '\0');
        } else if (settings == u"cut in a group") {
            // Menu2 breaks off inside its value and counts as lost, although part of the text is
            // there; the folder and Menu1 before it are whole.
            damaged = "[Data]\nDir_book=" + complete.toUtf8() + "\n[Calc]\nMenu1=Основное меню\nMenu2=Диет";
        } else if (settings == u"cut in a key") {
            // The key itself is cut, so the box can show only its beginning, followed by an
            // ellipsis.
            damaged = "[Calc]\nMenu1=Основное меню\n[Data]\nDir_bo";
        }
        // This replaces the whole settings file. The rows with damage store no folder beforehand,
        // so nothing set above is lost by it.
        if (!damaged.isEmpty()) {
            QDir().mkpath(QFileInfo(ini).absolutePath());
            QFile file(ini);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(damaged);
        }
        const QString kept = ini + QStringLiteral(".damaged-") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));

        // The order gives the meaning of the numbers in the choices column.
        const QStringList choice_texts{QStringLiteral("Выбрать папку баз…"), QStringLiteral("Создать демонстрационные базы"),
                                       QStringLiteral("Выход")};
        const QString all_files = QStringLiteral("DB/db101.mdb, DB/db011.MDB, DB/bl_base.mdb");
        const QMap<QString, QString> damage{
            {"random", QStringLiteral("\nНечитаемых строк: 1.\nНи одна настройка не прочитана: все взяты по умолчанию.")},
            {"NULs", QStringLiteral("\nНечитаемых строк: 1.\nНи одна настройка не прочитана: все взяты по умолчанию.")},
            {"cut in a group", QStringLiteral("\nПотеряны настройки: Calc/Menu2.\nПотерянные настройки взяты по умолчанию.")},
            {"cut in a key", QStringLiteral("\nПотеряны настройки: Data/Dir_bo….\nПотерянные настройки взяты по умолчанию.")}};
        // The full text of each kind of box, built for every row though a row uses only those it
        // names. A folder choice has no text, so its entry is empty.
        const QMap<QString, QString> texts{
            {"missing", QStringLiteral("Нет папки баз\n%1\nВ ней должны быть файлы: %2.").arg(missing, all_files)},
            {"incomplete", QStringLiteral("Нет полного комплекта баз в папке\n%1\nНет файлов: DB/db011.MDB, DB/bl_base.mdb.")
                               .arg(incomplete.path())},
            {"other", QStringLiteral("Нет полного комплекта баз в папке\n%1\nНет файлов: %2.").arg(other.path(), all_files)},
            {"lost", QStringLiteral("Папка баз не сохранилась в повреждённых настройках.\nУкажите папку баз или создайте "
                                    "демонстрационные базы.")},
            {"read-only", QStringLiteral("Базы доступны только для чтения, изменения в них сохранить нельзя:\n")
                              + bases->File_Path(Calc_Base_File)},
            {"damaged", QStringLiteral("Файл настроек повреждён и прочитан не целиком:\n%1\nПовреждённый файл сохранён как\n%2")
                                .arg(ini, kept)
                            + damage.value(settings)},
            {"folder", QString()}};

        clsTest_Messages messages;
        // Main() does not return between the boxes, so all answers are queued before it is called.
        for (int choice : choices)
            messages.Choose(choice);
        // An empty text stands for a cancelled folder choice.
        for (const QString& pick : picks)
            messages.Pick(pick.isEmpty() ? QString() : folders[pick]);
        // No command line, so the folder must come from the settings or from the answers.
        const Start_UP::Start_Result result = Start_UP::Main({});
        qunsetenv("XDG_DATA_HOME");

        QStringList shown;
        for (const auto& box : messages.Boxes)
            shown << box.Text;
        QStringList expected;
        for (const QString& box : boxes)
            expected << texts[box];
        // Compares the number and order of the boxes as well as their texts; the loop below relies
        // on both lists being equally long.
        QCOMPARE(shown, expected);
        for (qsizetype i = 0; i < boxes.size(); ++i) {
            const auto& box = messages.Boxes[i];
            QCOMPARE(box.Is_Folder, boxes[i] == u"folder");
            // The folder choice starts in the folder named, when it is there; one lost with the
            // settings is not looked for beside the program.
            if (box.Is_Folder)
                QCOMPARE(box.Preset, stored == u"incomplete" ? incomplete.path() : QDir::homePath());
            // Only the four boxes that need a decision carry choices; the notices and the folder
            // choice have none.
            QCOMPARE(box.Choices, QStringList(QStringList{"missing", "incomplete", "other", "lost"}.contains(boxes[i])
                                                  ? choice_texts
                                                  : QStringList{}));
            if (!box.Is_Folder) {
                QCOMPARE(box.Icon, Msg_Icon::Exclamation);
                QCOMPARE(box.Title, QStringLiteral("Колмирт"));
            }
        }
        QCOMPARE(bool(result.Window), window);
        // Leaving from a box gives 1, as a refused start does.
        QCOMPARE(result.Exit_Code, window ? 0 : 1);
        // The default "none" comes back when nothing is stored, so that case shows that the start
        // wrote no folder.
        QCOMPARE(Reg_Get(Sections::Data, QStringLiteral("Dir_book"), QStringLiteral("none")),
                 dir_book == u"none" ? QStringLiteral("none") : folders[dir_book]);
        if (window)
            QCOMPARE(Bases_Dir, folders[dir_book]);
        // The demo set must consist of all three files in the subfolder, not only of a stored
        // path.
        if (dir_book == u"demo")
            for (const QString& name : {Calc_Base_File, Prod_Base_File, Bl_List_File})
                QVERIFY(QFileInfo(demo + QStringLiteral("/DB/") + name).isFile());

        // The damaged file is kept as it was; what the store keeps reads without a fault.
        QCOMPARE(QFileInfo::exists(kept), !damaged.isEmpty());
        if (!damaged.isEmpty()) {
            QFile copy(kept);
            QVERIFY(copy.open(QIODevice::ReadOnly));
            // Byte for byte the damaged content, so nothing was repaired or cut in the copy.
            QCOMPARE(copy.readAll(), damaged);
            QCOMPARE(QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Колмирт")).status(),
                     QSettings::NoError);
        }
        // Menu1 survived in both rows, so no default names are added, and the list holds that one
        // name.
        if (settings.startsWith(u"cut") && window)
            QCOMPARE(::Menu_Names, QStringList{QStringLiteral("Основное меню")});
    }

    void Not_A_Database_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("text") << QByteArray("Это не база данных, а текст.\n").repeated(20);
        // SQLite opens a file of zero bytes as a valid empty database, so opening alone would not
        // show this case.
        QTest::newRow("empty") << QByteArray();
        // The length is given because the text has to include its closing zero byte: a constructor
        // without it would stop after 15 characters. A right beginning is then followed by 4080
        // bytes that are no valid header.
        QByteArray damaged("SQLite format 3\0", 16);
        damaged += QByteArray(4096 - damaged.size(), '\xff');
        QTest::newRow("damaged") << damaged;
    }
    void Not_A_Database()
    {
        QFETCH(QByteArray, content);
        auto bases = Make_Bases();
        QVERIFY(bases->Is_Valid());
        const QString path = bases->File_Path(Prod_Base_File);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        // Closing writes the content out before the snapshot is taken and the program reads the
        // file.
        file.close();
        Expect_Refused({QStringLiteral("/DIR:") + bases->Root()}, bases->Root(),
                       Start_Up_Error(QStringLiteral("Файл не является базой данных программы или повреждён:\n") + path));
    }

    // A table name that names no table, or a table without a column the program reads.
    void Missing_Layout_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("message");   // %1: the costing base
        // The marker is filled in by Missing_Layout(), since the path of the base is known only
        // once the bases are made.
        QTest::newRow("no such table") << "tbEDI" << "Единицы" << "В базе %1 нет таблицы \"Единицы\"";
        // The suppliers' table has no product column.
        QTest::newRow("a column missing") << "tbProdCalc" << "dt101" << "В таблице \"dt101\" базы %1 нет поля \"KodProd\"";
    }
    void Missing_Layout()
    {
        QFETCH(QString, key);
        QFETCH(QString, table);
        QFETCH(QString, message);
        auto bases = Make_Bases();
        QVERIFY(bases->Is_Valid());
        // Stored after the bases are made, so they have the usual layout and only the name the
        // program looks for is different.
        Reg_Save(3, key, table);
        Expect_Refused({QStringLiteral("/DIR:") + bases->Root()}, bases->Root(),
                       Start_Up_Error(message.arg(bases->File_Path(Calc_Base_File))));
    }

    // Fills the product table with committed rows, then lets a child process rewrite them all and
    // kills it in the middle of that transaction.
    void Make_Interrupted_Write(const clsTest_Bases& bases)
    {
        // Qt Test does not run this slot on its own, because it takes a parameter; the two tests
        // below call it.
        const QString path = bases.File_Path(Prod_Base_File);
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
        // The recursive query counts from 1 to Product_Rows, so row 5 gets code 5 and the name
        // "Продукт 5". Interrupted_Write_Recovered() checks the names by this rule.
        const QByteArray fill = QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < %1) "
                                               "INSERT INTO \"%2\" (\"Код\", \"Имя\", \"Имя2\") "
                                               "SELECT x, 'Продукт ' || x, hex(randomblob(300)) FROM n")
                                    .arg(Product_Rows)
                                    .arg(Prod_Table)
                                    .toUtf8();
        // The result is kept and compared after closing, because a failed QCOMPARE returns at once
        // and would leave the base open.
        const int filled = Exec(db, fill.constData());
        sqlite3_close(db);
        QCOMPARE(filled, SQLITE_OK);

        QProcess writer;
        // Returns only when the update has run and its transaction is still open.
        QVERIFY(Start_Child(writer, {QString::fromLatin1(Writer_Switch), path, Prod_Table}));
        // On Unix this is SIGKILL: the child gets no chance to roll back, and the journal stays
        // beside the file.
        writer.kill();
        QVERIFY(writer.waitForFinished());
        QCOMPARE(writer.exitStatus(), QProcess::CrashExit);
        // The file itself holds changed rows; only its journal can give the stored ones back.
        QVERIFY(QFileInfo(path + QStringLiteral("-journal")).size() > 0);
        // More than 0 means that changed pages had reached the file before the kill. Without that
        // there would be nothing to recover.
        QVERIFY(Raw_Value(path, QStringLiteral("SELECT count(*) FROM \"%1\" WHERE \"Имя\" = 'испорчено'").arg(Prod_Table))
                    .toInt()
                > 0);
    }

    void Interrupted_Write_Recovered()
    {
        auto bases = Make_Bases();
        QVERIFY(bases->Is_Valid());
        Make_Interrupted_Write(*bases);
        // A failed check in the helper returns only from the helper, so the test has to ask for it
        // and stop here.
        if (QTest::currentTestFailed())
            return;
        const QString path = bases->File_Path(Prod_Base_File);

        clsTest_Messages messages;
        const Start_UP::Start_Result result = Start_UP::Main({QStringLiteral("/DIR:") + bases->Root()});
        QVERIFY(result.Window);
        QCOMPARE(messages.Texts(), QStringList());
        // SQLite deletes the journal once it has put the old pages back, so its absence shows that
        // the recovery was finished.
        QVERIFY(!QFile::exists(path + QStringLiteral("-journal")));
        const QList<QVariantMap> rows = Read_Table(path, Prod_Table);
        QCOMPARE(rows.size(), Product_Rows);
        for (int i = 0; i < rows.size(); ++i)
            QCOMPARE(rows[i].value(QStringLiteral("Имя")).toString(), QStringLiteral("Продукт %1").arg(i + 1));
        // The same is asked through the program's own connection to the products, which must see
        // no changed row.
        Set_Active_Base(QStringLiteral("2"));
        Open_Query(QStringLiteral("SELECT * FROM ") + Quote_Ident(Prod_Table) + QStringLiteral(" WHERE \"Имя\" = ?"),
                   {QStringLiteral("испорчено")});
        QCOMPARE(Rec_Count(), 0);
        QCOMPARE(messages.Texts(), QStringList());
    }

    void Interrupted_Write_On_A_Read_Only_File()
    {
        auto bases = Make_Bases();
        QVERIFY(bases->Is_Valid());
        Make_Interrupted_Write(*bases);
        if (QTest::currentTestFailed())
            return;
        const QString path = bases->File_Path(Prod_Base_File);
        // Recovery has to write the old pages into the file, which a read-only file forbids.
        // Reading on without it would show half-changed rows, so the start must be refused.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser));
        Expect_Refused({QStringLiteral("/DIR:") + bases->Root()}, bases->Root(),
                       Start_Up_Error(QStringLiteral("Файл базы не восстановлен после прерванной записи, так как "
                                                     "доступен только для чтения:\n")
                                      + path));
    }

    void Base_Locked_By_Another_Copy_data()
    {
        QTest::addColumn<int>("hold_ms");
        QTest::addColumn<bool>("starts");
        // Half a second is within the time the program waits for a lock; a minute is well beyond
        // it.
        QTest::newRow("released soon: waited for") << 500 << true;
        QTest::newRow("kept: busy") << 60000 << false;
    }
    void Base_Locked_By_Another_Copy()
    {
        QFETCH(int, hold_ms);
        QFETCH(bool, starts);
        auto bases = Make_Bases();
        QVERIFY(bases->Is_Valid());
        const QString path = bases->File_Path(Prod_Base_File);
        QProcess holder;
        // The lock is already held when this returns, so the program is certain to meet it.
        QVERIFY(Start_Child(holder, {QString::fromLatin1(Holder_Switch), path, QString::number(hold_ms)}));
        QElapsedTimer timer;
        timer.start();
        if (starts) {
            clsTest_Messages messages;
            const Start_UP::Start_Result result = Start_UP::Main({QStringLiteral("/DIR:") + bases->Root()});
            QVERIFY(result.Window);
            QCOMPARE(messages.Texts(), QStringList());
            QVERIFY(holder.waitForFinished());
            // The holder ended by itself after its time, so the start waited for it.
            QCOMPARE(holder.exitCode(), 0);
        } else {
            Expect_Refused({QStringLiteral("/DIR:") + bases->Root()}, bases->Root(),
                           Start_Up_Error(QStringLiteral("Файл базы занят другой программой или копией программы. "
                                                         "Повторите запуск позже:\n")
                                          + path));
            // Waited for a while, not for the other copy's whole minute.
            QVERIFY(timer.elapsed() >= 2000);
            // 30 seconds is half of the holder's minute: a start that took longer would be waiting
            // for the lock to go instead of giving up.
            QVERIFY(timer.elapsed() < 30000);
            // The holder would otherwise keep the base locked for the rest of its minute.
            holder.kill();
            holder.waitForFinished();
        }
    }

    void Read_Only_Bases_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("files marked read-only") << "files";
        QTest::newRow("folder marked read-only") << "folder";
        QTest::newRow("read-only share") << "mount";
    }
    void Read_Only_Bases()
    {
        QFETCH(QString, how);
        // The two dish columns are missing on purpose, so the start also meets a change it cannot
        // make.
        auto bases = Make_Bases(false, 2);
        QVERIFY(bases->Is_Valid());
        const QString folder = bases->Data_Folder();
        const QStringList paths = {bases->File_Path(Calc_Base_File), bases->File_Path(Prod_Base_File),
                                   bases->File_Path(Bl_List_File)};
        // Declared before mount, so it is destroyed after it: permissions can be set again only
        // once the read-only mount is gone.
        const clsWritable_Again writable(folder, paths);
        std::unique_ptr<clsRead_Only_Mount> mount;
        if (how == QLatin1String("files")) {
            for (const QString& path : paths)
                QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser));
        } else if (how == QLatin1String("folder")) {
            // Files can still be found and read, but nothing can be created in the folder, such as
            // the journal SQLite needs for a write.
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadUser | QFile::ExeUser));
        } else {
            mount = std::make_unique<clsRead_Only_Mount>(folder);
            // Where mounting is not allowed the row is skipped; another error fails the test in
            // the next check.
            if (mount->Not_Permitted())
                QSKIP(qPrintable(QStringLiteral("no read-only share can be made here (%1); the rows marked "
                                                "read-only cover the rest")
                                     .arg(mount->Error())));
            QVERIFY2(mount->Error().isEmpty(), qPrintable(mount->Error()));
            // Not even root can write there.
            QFile probe(paths[0]);
            QVERIFY(!probe.open(QIODevice::ReadWrite));
        }
        const auto before = Folder_Snapshot(folder);

        clsTest_Messages messages;
        const Start_UP::Start_Result result = Start_UP::Main({QStringLiteral("/DIR:") + bases->Root()});
        QVERIFY(result.Window);
        QCOMPARE(result.Exit_Code, 0);
        // Two notices in this order: the first names all three files, the second tells of the
        // columns that could not be added. Neither stops the start.
        QCOMPARE(messages.Texts(),
                 QStringList({QStringLiteral("Базы доступны только для чтения, изменения в них сохранить нельзя:\n")
                                  + paths.join(QLatin1Char('\n')),
                              QStringLiteral("В таблице \"%1\" нет полей \"Code_Dish\", \"Num_Dish\", а база %2 "
                                             "доступна только для чтения: поля не добавлены.")
                                  .arg(Menu_Table, paths[0])}));
        for (const auto& box : messages.Boxes) {
            QCOMPARE(box.Icon, Msg_Icon::Exclamation);
            QCOMPARE(box.Buttons, Msg_Buttons::OK);
            QCOMPARE(box.Title, QStringLiteral("Колмирт"));
        }
        // Emptied so that the checks below see only boxes raised by reading or writing.
        messages.Clear();

        // Everything reads.
        Set_Active_Base(QStringLiteral("1"));
        Open_Query(QStringLiteral("SELECT * FROM ") + Quote_Ident(Menu_Table));
        QCOMPARE(Rec_Count(), 2);
        QCOMPARE(Get_Field(QStringLiteral("NameBl")).Value().toString(), QStringLiteral("Борщ 1"));
        Set_Active_Base(QStringLiteral("2"));
        Open_Query(QStringLiteral("SELECT * FROM ") + Quote_Ident(Prod_Table));
        QVERIFY(flExist(QStringLiteral("Код")));
        QVERIFY(messages.Boxes.isEmpty());

        // Every write fails with a clear message and changes nothing.
        const QString refused = QStringLiteral("База данных доступна только для чтения: изменения не могут быть сохранены "
                                               "(attempt to write a readonly database)");
        // The three ways to write are tried in turn: editing a record, a transaction, and a
        // statement run directly. Each must give the same number and text.
        Set_Active_Base(QStringLiteral("1"));
        Open_Query(QStringLiteral("SELECT * FROM ") + Quote_Ident(Menu_Table));
        Rec_Edit();
        Set_Field(QStringLiteral("NameBl"), QStringLiteral("Щи"));
        QString text;
        // 8 is SQLite's SQLITE_READONLY, shifted by the offset for errors of the database engine.
        QCOMPARE(Error_Number(Rec_Update, &text), Engine_Error_Offset + 8);
        QCOMPARE(text, refused);
        QCOMPARE(Error_Number(
                     [] {
                         clsTransaction trans(1);
                         trans.Execute(QStringLiteral("DELETE FROM ") + Quote_Ident(Menu_Table));
                         trans.Commit();
                     },
                     &text),
                 Engine_Error_Offset + 8);
        QCOMPARE(text, refused);
        Set_Active_Base(QStringLiteral("2"));
        QCOMPARE(Error_Number([] { Execute_Sql(QStringLiteral("DELETE FROM ") + Quote_Ident(Prod_Table)); }, &text),
                 Engine_Error_Offset + 8);
        QCOMPARE(text, refused);
        QVERIFY(messages.Boxes.isEmpty());

        Init_Base_List();
        // The first snapshot was taken before the start, so this covers the start and the refused
        // writes together.
        QCOMPARE(Folder_Snapshot(folder), before);
        QVERIFY(!Table_Columns(paths[0], Menu_Table).contains(QStringLiteral("Code_Dish")));
    }

    void Indexes_Added_To_Bases_Made_Elsewhere_data()
    {
        QTest::addColumn<bool>("indexed");
        QTest::addColumn<QString>("own_index");
        QTest::addColumn<QStringList>("added");
        // Written in the form Indexes_Of() returns, with the columns in index order.
        const QString price = QStringLiteral("dt102(KodProd, ID_Real)");
        const QString menu = QStringLiteral("Menu(Date, ID_Real, NameMenu)");
        const QString product = QStringLiteral("dt010(Код)");
        // A dish's rows by its name, the dishes by their rows' kind.
        const QStringList dishes = {QStringLiteral("bl_own(l1)"), QStringLiteral("bl_own(l15, l1, l2)")};
        // The program's own files already have the three lookup indexes. Fill_Indexed_Tables()
        // makes bl_own without any, so the two for dishes are still added.
        QTest::newRow("made by the program") << true << QString() << dishes;
        QTest::newRow("made elsewhere") << false << QString() << QStringList{price, menu, product} + dishes;
        // An index that begins with the wanted columns serves the same lookups, so none is added
        // for dt102. Letter case does not matter, nor does the extra column behind.
        QTest::newRow("own index beginning with the columns")
            << false << QStringLiteral("CREATE INDEX mine ON dt102 (kodprod, ID_REAL, Date)")
            << QStringList{menu, product} + dishes;
        // The same columns in reverse order do not count as a match, and the index on the prices
        // is added beside it.
        QTest::newRow("own index in another order")
            << false << QStringLiteral("CREATE INDEX mine ON dt102 (ID_Real, KodProd)")
            << QStringList{price, menu, product} + dishes;
    }
    void Indexes_Added_To_Bases_Made_Elsewhere()
    {
        QFETCH(bool, indexed);
        QFETCH(QString, own_index);
        QFETCH(QStringList, added);
        Resolve_Folders();
        QTemporaryDir root;
        const QString data = root.path() + QStringLiteral("/DB");
        QString error;
        QVERIFY2(Make_Filled_Bases(data, indexed, error), qPrintable(error));
        const QString files[] = {data + u'/' + Calc_Base_File, data + u'/' + Prod_Base_File, data + u'/' + Bl_List_File};
        // Added before the indexes are listed, so it belongs to the state before and is not
        // counted as one the program made.
        if (!own_index.isEmpty()) {
            sqlite3* db = nullptr;
            QCOMPARE(sqlite3_open(files[0].toUtf8().constData(), &db), SQLITE_OK);
            QCOMPARE(Exec(db, own_index.toUtf8().constData()), SQLITE_OK);
            sqlite3_close(db);
        }
        QStringList before;
        for (const QString& file : files)
            before << Indexes_Of(file);
        const auto rows = Rows_Of_Indexed_Tables(data);

        clsTest_Messages messages;
        Connect_All(root.path());
        Start_UP::Ensure_Indexes();
        // No box, even though the list of bases has an entry for a table that does not exist: it
        // is passed over in silence.
        QCOMPARE(messages.Texts(), QStringList());
        QStringList after;
        for (const QString& file : files)
            after << Indexes_Of(file);
        // What remains after taking out the earlier indexes is what the program added. removeOne()
        // takes one entry at a time, so a second index on the same columns would remain and fail
        // the test.
        for (const QString& index : before)
            after.removeOne(index);
        // Both lists are sorted because only the set of indexes matters here, not the order of
        // files or names.
        after.sort();
        added.sort();
        QCOMPARE(after, added);
        QCOMPARE(Rows_Of_Indexed_Tables(data), rows);

        // Once they are there, a start-up changes nothing.
        const auto snapshot = Folder_Snapshot(data);
        Start_UP::Ensure_Indexes();
        Init_Base_List();
        QCOMPARE(Folder_Snapshot(data), snapshot);
        QCOMPARE(messages.Texts(), QStringList());
    }

    void Read_Only_Base_Made_Elsewhere_Used_As_It_Is()
    {
        Resolve_Folders();
        QTemporaryDir root;
        const QString data = root.path() + QStringLiteral("/DB");
        QString error;
        QVERIFY2(Make_Filled_Bases(data, false, error), qPrintable(error));
        // The file names are globals, so the loop reads them after Resolve_Folders() has run.
        for (const QString& file : {Calc_Base_File, Prod_Base_File, Bl_List_File})
            QVERIFY(QFile::setPermissions(data + u'/' + file, QFile::ReadOwner | QFile::ReadUser));
        const auto snapshot = Folder_Snapshot(data);
        clsTest_Messages messages;
        Connect_All(root.path());
        Start_UP::Ensure_Indexes();
        Init_Base_List();
        // Missing indexes on a read-only base give no notice, unlike the missing menu columns,
        // which do.
        QCOMPARE(messages.Texts(), QStringList());
        QCOMPARE(Folder_Snapshot(data), snapshot);
        QCOMPARE(Indexes_Of(data + u'/' + Calc_Base_File), QStringList());
    }

    void Indexes_Left_When_The_Base_Is_Busy()
    {
        Resolve_Folders();
        QTemporaryDir root;
        const QString data = root.path() + QStringLiteral("/DB");
        QString error;
        QVERIFY2(Make_Filled_Bases(data, false, error), qPrintable(error));
        const QString calc = data + u'/' + Calc_Base_File;
        // The connections are made while the base is still free; only the adding of indexes meets
        // the lock.
        Connect_All(root.path());
        // Another copy writes to the costing base for longer than the program waits.
        sqlite3* other = nullptr;
        QCOMPARE(sqlite3_open(calc.toUtf8().constData(), &other), SQLITE_OK);
        // BEGIN IMMEDIATE takes the right to write at once but still lets others read, so the
        // program can look at the base and fails only when it wants to change it.
        QCOMPARE(Exec(other, "BEGIN IMMEDIATE"), SQLITE_OK);
        clsTest_Messages messages;
        Start_UP::Ensure_Indexes();
        // Released before the checks, so that a failed one cannot leave the base locked; the
        // second Ensure_Indexes() below needs it free too.
        Exec(other, "ROLLBACK");
        sqlite3_close(other);
        QCOMPARE(messages.Boxes.size(), 1);
        // Only the beginning is compared: the reason that follows may go on after these words.
        QVERIFY2(messages.Boxes[0].Text.startsWith(
                     QStringLiteral("Индексы базы %1 не созданы, поиск в ней будет медленнее:\nБаза данных занята").arg(calc)),
                 qPrintable(messages.Boxes[0].Text));
        QCOMPARE(messages.Boxes[0].Icon, Msg_Icon::Exclamation);
        QCOMPARE(messages.Boxes[0].Buttons, Msg_Buttons::OK);
        QCOMPARE(messages.Boxes[0].Title, QStringLiteral("Колмирт"));
        // The other bases got theirs; the busy one is as it was and is indexed at the next start.
        QCOMPARE(Indexes_Of(calc), QStringList());
        QCOMPARE(Indexes_Of(data + u'/' + Prod_Base_File), QStringList{QStringLiteral("dt010(Код)")});
        QCOMPARE(Indexes_Of(data + u'/' + Bl_List_File),
                 QStringList({QStringLiteral("bl_own(l1)"), QStringLiteral("bl_own(l15, l1, l2)")}));
        Start_UP::Ensure_Indexes();
        // SQLite sorts by byte value here, which puts the capital M of "Menu" before the small d
        // of "dt102".
        QCOMPARE(Indexes_Of(calc),
                 QStringList({QStringLiteral("Menu(Date, ID_Real, NameMenu)"), QStringLiteral("dt102(KodProd, ID_Real)")}));
        Init_Base_List();
    }

    void Menu_Columns_Named_In_Other_Letters_Are_There()
    {
        auto bases = Make_Bases(false, 2);
        QVERIFY(bases->Is_Valid());
        // Columns are added by hand with other letter cases. SQLite treats such names as equal, so
        // an attempt to add Code_Dish beside code_dish would end in an error about a duplicate
        // column.
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(bases->File_Path(Calc_Base_File).toUtf8().constData(), &db), SQLITE_OK);
        // A set of old installations, whose menu table has the two columns under other letter cases.
        QCOMPARE(Exec(db, "ALTER TABLE Menu ADD COLUMN code_dish TEXT"), SQLITE_OK);
        QCOMPARE(Exec(db, "ALTER TABLE Menu ADD COLUMN NUM_DISH INTEGER"), SQLITE_OK);
        sqlite3_close(db);
        const auto snapshot = Folder_Snapshot(bases->Data_Folder());
        clsTest_Messages messages;
        const Start_UP::Start_Result result = Start_UP::Main({QStringLiteral("/DIR:") + bases->Root()});
        QVERIFY(result.Window);
        QCOMPARE(messages.Texts(), QStringList());
        Init_Base_List();
        // Equal snapshots show that the whole start found both columns and wrote nothing.
        QCOMPARE(Folder_Snapshot(bases->Data_Folder()), snapshot);
    }

    void Code_Dish_Skipped_On_A_Read_Only_Base()
    {
        auto bases = Make_Bases(false, 1);
        QVERIFY(bases->Is_Valid());
        const QString calc = bases->File_Path(Calc_Base_File);
        // Only the costing base is made read-only, as it is the one with the menu table.
        QVERIFY(QFile::setPermissions(calc, QFile::ReadOwner | QFile::ReadUser));
        clsTest_Messages messages;
        Connect_All(bases->Root());
        Start_UP::Ensure_Menu_Columns();
        // One box for both columns, and none about the read-only file itself: that notice belongs
        // to the whole start, which is not run here.
        QCOMPARE(messages.Texts(), QStringList{QStringLiteral("В таблице \"%1\" нет полей \"Code_Dish\", \"Num_Dish\", а "
                                                              "база %2 доступна только для чтения: поля не добавлены.")
                                                   .arg(Menu_Table, calc)});
        Init_Base_List();
        QVERIFY(!Table_Columns(calc, Menu_Table).contains(QStringLiteral("Code_Dish")));
    }
};

// Written out in place of QTEST_MAIN, because the child modes must be handled before a
// QApplication is made or a test runs. Each needs exactly three arguments after the program name:
// the switch, the path and one value; anything else goes to Qt Test.
int main(int argc, char** argv)
{
    if (argc == 4 && qstrcmp(argv[1], Writer_Switch) == 0)
        return Run_Interrupted_Writer(argv[2], QString::fromUtf8(argv[3]));
    if (argc == 4 && qstrcmp(argv[1], Holder_Switch) == 0)
        return Run_Lock_Holder(argv[2], std::atoi(argv[3]));
    QApplication app(argc, argv);
    // Fixes the resolution used for fonts at 96 dots per inch, so sizes do not depend on the
    // screen.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    tstStart_Up test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_start_up.moc"
