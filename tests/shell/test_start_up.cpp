#include "shell/mdi_main.h"
#include "settings/settings_store.h"
#include "shell/start_up.h"
#include "support/test_bases.h"
#include "data/connection_layer.h"
#include "data/tables.h"
#include "model/shared_values.h"
#include "model/workspace.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSettings>
#include <QTest>

#include <memory>

namespace {

const QString Missing_Bases = QStringLiteral("Нет полного комплекта баз\nStart_UP\nMain\nКод: 0");

QString Start_Up_Error(const QString& text) { return text + QStringLiteral("\nStart_UP\nMain\nКод: 0"); }

const QStringList Default_Names = {QStringLiteral("Основное меню"), QStringLiteral("Диетическое меню"),
                                   QStringLiteral("Банкетное меню")};

}

class tstStart_Up : public QObject
{
    Q_OBJECT

    std::unique_ptr<clsTemp_Settings> m_Settings;

    // The settings store of the test, with the names of a fresh installation resolved.
    std::unique_ptr<clsTest_Bases> Make_Bases(bool menu_with_code_dish = true, int menu_rows = 0)
    {
        Resolve_Folders();
        auto bases = std::make_unique<clsTest_Bases>(menu_with_code_dish, menu_rows);
        if (!bases->Is_Valid())
            qWarning("%s", qPrintable(bases->Error()));
        return bases;
    }

    static void Connect_All(const QString& root)
    {
        Bases_Dir = root;
        Init_Base_List();
        Connect_Base(Calc_Base_File, Nakl_Table);
        Connect_Base(Prod_Base_File, Prod_Table);
        Connect_Base(Bl_List_File, Bl_Bases_Table);
    }

    // Runs the whole start-up on the bases and checks that it refuses with exactly one box.
    void Expect_Refused(const QStringList& arguments, const QString& folder, const QString& message)
    {
        const auto before = Folder_Snapshot(folder);
        clsTest_Messages messages;
        const Start_UP::Start_Result result = Start_UP::Main(arguments);
        QVERIFY(!result.Window);
        QCOMPARE(result.Exit_Code, 1);
        QCOMPARE(messages.Texts(), QStringList{message});
        QCOMPARE(messages.Boxes[0].Title, QStringLiteral("Колмирт"));
        QCOMPARE(messages.Boxes[0].Icon, Msg_Icon::Critical);
        QCOMPARE(Main_Window(), nullptr);
        QCOMPARE(Folder_Snapshot(folder), before);
    }

private slots:
    void init()
    {
        m_Settings = std::make_unique<clsTemp_Settings>();
        Use_Russian_Locale();
    }
    void cleanup() { m_Settings.reset(); }

    void Command_Line_data()
    {
        QTest::addColumn<QStringList>("pieces");
        QTest::addColumn<QString>("program_folder");
        QTest::addColumn<QString>("bases_dir");
        const QString stored = QStringLiteral("C:\\Prog\\Kolmirt_Bases");
        QTest::newRow("lower case, trailing backslash")
            << QStringList{QStringLiteral("/dir:D:\\Bases\\")} << "C:\\Prog" << "D:\\Bases";
        QTest::newRow("mixed case") << QStringList{QStringLiteral("/Dir:D:\\Bases")} << "C:\\Prog" << "D:\\Bases";
        QTest::newRow("relative") << QStringList{QStringLiteral("/DIR:Bases")} << "C:\\Prog" << "C:\\Prog\\Bases";
        QTest::newRow("relative, program at a root")
            << QStringList{QStringLiteral("/DIR:Bases")} << "C:\\" << "C:\\Bases";
        QTest::newRow("drive of the program") << QStringList{QStringLiteral("/DIR:\\Bases")} << "C:\\Prog" << "C:\\Bases";
        QTest::newRow("network") << QStringList{QStringLiteral("/DIR:\\\\srv\\share\\")} << "C:\\Prog" << "\\\\srv\\share";
        QTest::newRow("switch alone") << QStringList{QStringLiteral("/DIR:")} << "C:\\Prog" << stored;
        QTest::newRow("other pieces") << QStringList{QStringLiteral("-x"), QStringLiteral("DIR:D:\\X"), QStringLiteral("/DIRX")}
                                      << "C:\\Prog" << stored;
        QTest::newRow("last wins") << QStringList{QStringLiteral("/DIR:D:\\One"), QStringLiteral("/x"), QStringLiteral("/DIR:E:\\Two\\")}
                                   << "C:\\Prog" << "E:\\Two";
        QTest::newRow("alone after a path") << QStringList{QStringLiteral("/DIR:D:\\One"), QStringLiteral("/DIR:")}
                                            << "C:\\Prog" << "D:\\One";
        QTest::newRow("letter case of the path kept")
            << QStringList{QStringLiteral("/dir:Базы\\Кухня")} << "C:\\Prog" << "C:\\Prog\\Базы\\Кухня";
        QTest::newRow("posix absolute") << QStringList{QStringLiteral("/DIR:/srv/Bases/")} << "/opt/kolmirt" << "/srv/Bases";
        QTest::newRow("posix relative") << QStringList{QStringLiteral("/dir:Bases")} << "/opt/kolmirt" << "/opt/kolmirt/Bases";
        QTest::newRow("posix relative, program at root") << QStringList{QStringLiteral("/DIR:Bases/")} << "/" << "/Bases";
        QTest::newRow("posix nested") << QStringList{QStringLiteral("/DIR:../data/b")} << "/opt/k" << "/opt/k/../data/b";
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
        QVERIFY(Start_UP::Check_Base_Files());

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
        Data_Subdir = QStringLiteral("Other");
        QVERIFY(!Start_UP::Check_Base_Files());
    }

    void Code_Dish_Added_Rows_Kept()
    {
        auto bases = Make_Bases(false, 3);
        QVERIFY(bases->Is_Valid());
        const QString calc = bases->File_Path(Calc_Base_File);
        QVERIFY(!Table_Columns(calc, Menu_Table).contains(QStringLiteral("Code_Dish")));
        const QList<QVariantMap> rows_before = Read_Table(calc, Menu_Table);
        QCOMPARE(rows_before.size(), 3);

        clsTest_Messages messages;
        Connect_All(bases->Root());
        Start_UP::Ensure_Code_Dish();
        QVERIFY(Table_Columns(calc, Menu_Table).contains(QStringLiteral("Code_Dish")));
        const QList<QVariantMap> rows_after = Read_Table(calc, Menu_Table);
        QCOMPARE(rows_after.size(), 3);
        for (int i = 0; i < 3; ++i) {
            for (auto it = rows_before[i].begin(); it != rows_before[i].end(); ++it)
                QCOMPARE(rows_after[i].value(it.key()), it.value());
            QVERIFY(rows_after[i].value(QStringLiteral("Code_Dish")).toString().isEmpty());
        }

        // A second run finds the column and changes nothing.
        const auto snapshot = Folder_Snapshot(bases->Data_Folder());
        Start_UP::Ensure_Code_Dish();
        QCOMPARE(Folder_Snapshot(bases->Data_Folder()), snapshot);
        QCOMPARE(Table_Columns(calc, Menu_Table).count(QStringLiteral("Code_Dish")), 1);
        QVERIFY(messages.Boxes.isEmpty());
    }

    void Code_Dish_Present()
    {
        auto bases = Make_Bases(true, 2);
        QVERIFY(bases->Is_Valid());
        const auto snapshot = Folder_Snapshot(bases->Data_Folder());
        clsTest_Messages messages;
        Connect_All(bases->Root());
        Start_UP::Ensure_Code_Dish();
        QCOMPARE(Folder_Snapshot(bases->Data_Folder()), snapshot);
        QVERIFY(messages.Boxes.isEmpty());
    }

    void Menu_Names_data()
    {
        QTest::addColumn<QStringList>("stored");   // "key=value"
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("defaults_written");
        QTest::newRow("fresh") << QStringList{} << Default_Names << true;
        QTest::newRow("Menu1 missing, fourth name")
            << QStringList{QStringLiteral("Menu4=Детское меню")}
            << (Default_Names + QStringList{QStringLiteral("Детское меню")}) << true;
        QTest::newRow("Menu1 and Menu3")
            << QStringList{QStringLiteral("Menu1=Обед"), QStringLiteral("Menu3=Ужин")}
            << QStringList{QStringLiteral("Обед"), QStringLiteral("Ужин")} << false;
        QTest::newRow("up to 100")
            << QStringList{QStringLiteral("Menu1=А"), QStringLiteral("Menu100=Я"), QStringLiteral("Menu101=Лишнее")}
            << QStringList{QStringLiteral("А"), QStringLiteral("Я")} << false;
        QTest::newRow("Menu1 empty, others kept")
            << QStringList{QStringLiteral("Menu1="), QStringLiteral("Menu2=Старое"), QStringLiteral("Menu5=Пятое")}
            << (Default_Names + QStringList{QStringLiteral("Пятое")}) << true;
    }
    void Menu_Names()
    {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, names);
        QFETCH(bool, defaults_written);
        for (const QString& pair : stored)
            Reg_Save(15, pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
        ::Menu_Names = QStringList{QStringLiteral("прежнее")};
        Start_UP::Load_Menu_Names();
        QCOMPARE(::Menu_Names, names);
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
        QVERIFY(Reg_Get(15, QStringLiteral("Menu1")).isEmpty());
        Start_UP::Load_Menu_Names();
        QCOMPARE(::Menu_Names, Default_Names);
    }

    void Whole_Start_Up()
    {
        auto bases = Make_Bases(false, 1);
        QVERIFY(bases->Is_Valid());
        Reg_Save(0, QStringLiteral("Dir_book"), QStringLiteral("/nonexistent/stored"));
        Build_Number = 0;
        Menu_Dishes.Resize(5);
        clsTest_Messages messages;
        Start_UP::Start_Result result = Start_UP::Main({QStringLiteral("/DIR:") + bases->Root() + QLatin1Char('/')});
        QVERIFY(result.Window);
        QVERIFY(messages.Boxes.isEmpty());
        QCOMPARE(Main_Window(), result.Window.get());
        QVERIFY(result.Window->isVisible());
        QVERIFY(result.Window->windowState().testFlag(Qt::WindowMaximized));
        QCOMPARE(result.Window->windowTitle(), QStringLiteral("Vorovededor"));
        QCOMPARE(Build_Number, 1033);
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
        QVERIFY(flExist(QStringLiteral("Код")));
        Set_Active_Base(QStringLiteral("1"));
        Open_Query(QStringLiteral("SELECT * FROM ") + Quote_Ident(Menu_Table));
        QCOMPARE(Rec_Count(), 1);
        QVERIFY(messages.Boxes.isEmpty());

        // This copy holds the lock while it runs.
        QLockFile other(Start_UP::Instance_Lock_Path());
        QVERIFY(!other.tryLock(0));
    }

    void Second_Copy_No()
    {
        QLockFile running(Start_UP::Instance_Lock_Path());
        QVERIFY(running.tryLock(0));
        Reg_Save(0, QStringLiteral("Dir_book"), QStringLiteral("/read/never"));
        Bases_Dir = QStringLiteral("untouched");
        Build_Number = 0;
        clsTest_Messages messages;
        messages.Answer(Msg_Answer::No);
        const Start_UP::Start_Result result = Start_UP::Main({});
        QVERIFY(!result.Window);
        QCOMPARE(result.Exit_Code, 0);
        QCOMPARE(messages.Boxes.size(), 1);
        QCOMPARE(messages.Boxes[0].Text, QStringLiteral("Программа уже запущена! Продолжить загрузку дополнительнй копии?"));
        QCOMPARE(messages.Boxes[0].Title, QStringLiteral("Ошибка"));
        QCOMPARE(messages.Boxes[0].Icon, Msg_Icon::Critical);
        QCOMPARE(messages.Boxes[0].Buttons, Msg_Buttons::Yes_No);
        QCOMPARE(Bases_Dir, QStringLiteral("untouched"));
        QCOMPARE(Build_Number, 0);
    }

    void Second_Copy_Yes()
    {
        auto bases = Make_Bases();
        QVERIFY(bases->Is_Valid());
        QLockFile running(Start_UP::Instance_Lock_Path());
        QVERIFY(running.tryLock(0));
        clsTest_Messages messages;
        messages.Answer(Msg_Answer::Yes);
        const Start_UP::Start_Result result = Start_UP::Main({QStringLiteral("/DIR:") + bases->Root()});
        QVERIFY(result.Window);
        QCOMPARE(messages.Boxes.size(), 1);
    }

    void Crashed_Copy_Does_Not_Block()
    {
        auto bases = Make_Bases();
        QVERIFY(bases->Is_Valid());
        QProcess finished;
        finished.start(QStringLiteral("true"));
        QVERIFY(finished.waitForStarted());
        const qint64 dead_pid = finished.processId();
        QVERIFY(finished.waitForFinished());
        QFile lock(Start_UP::Instance_Lock_Path());
        QVERIFY(QDir().mkpath(QFileInfo(lock).absolutePath()));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write(QByteArray::number(dead_pid) + "\n" + QCoreApplication::applicationName().toUtf8() + "\n\n");
        lock.close();

        clsTest_Messages messages;
        const Start_UP::Start_Result result = Start_UP::Main({QStringLiteral("/DIR:") + bases->Root()});
        QVERIFY(result.Window);
        QVERIFY(messages.Boxes.isEmpty());
    }

    void Missing_Base_File_data()
    {
        QTest::addColumn<int>("file");
        QTest::newRow("costing") << 0;
        QTest::newRow("products") << 1;
        QTest::newRow("recipe bases") << 2;
    }
    void Missing_Base_File()
    {
        QFETCH(int, file);
        auto bases = Make_Bases();
        QVERIFY(bases->Is_Valid());
        const QStringList names = {Calc_Base_File, Prod_Base_File, Bl_List_File};
        QVERIFY(QFile::remove(bases->File_Path(names[file])));
        Expect_Refused({QStringLiteral("/DIR:") + bases->Root()}, bases->Root(), Missing_Bases);
    }

    void Unreachable_Base_Folder()
    {
        auto bases = Make_Bases();
        QVERIFY(bases->Is_Valid());
        Expect_Refused({QStringLiteral("/DIR:/nonexistent/kolmirt/bases")}, bases->Root(), Missing_Bases);
    }

    void Not_A_Database_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("text") << QByteArray("Это не база данных, а текст.\n").repeated(20);
        QTest::newRow("empty") << QByteArray();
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
        file.close();
        Expect_Refused({QStringLiteral("/DIR:") + bases->Root()}, bases->Root(),
                       Start_Up_Error(QStringLiteral("Файл не является базой данных программы или повреждён:\n") + path));
    }

    void Missing_Table()
    {
        auto bases = Make_Bases();
        QVERIFY(bases->Is_Valid());
        Reg_Save(3, QStringLiteral("tbEDI"), QStringLiteral("Единицы"));
        Expect_Refused({QStringLiteral("/DIR:") + bases->Root()}, bases->Root(),
                       Start_Up_Error(QStringLiteral("В базе %1 нет таблицы \"Единицы\"")
                                          .arg(bases->File_Path(Calc_Base_File))));
    }

    void Missing_Column()
    {
        auto bases = Make_Bases();
        QVERIFY(bases->Is_Valid());
        // The suppliers' table has no product column.
        Reg_Save(3, QStringLiteral("tbProdCalc"), QStringLiteral("dt101"));
        Expect_Refused({QStringLiteral("/DIR:") + bases->Root()}, bases->Root(),
                       Start_Up_Error(QStringLiteral("В таблице \"dt101\" базы %1 нет поля \"KodProd\"")
                                          .arg(bases->File_Path(Calc_Base_File))));
    }

    void Read_Only_Folder()
    {
        auto bases = Make_Bases(false);
        QVERIFY(bases->Is_Valid());
        const QFile::Permissions writable = QFile::permissions(bases->Data_Folder());
        QVERIFY(QFile::setPermissions(bases->Data_Folder(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadUser
                                                                 | QFile::ExeUser));
        Expect_Refused({QStringLiteral("/DIR:") + bases->Root()}, bases->Root(),
                       Start_Up_Error(QStringLiteral("Папка баз доступна только для чтения:\n") + bases->Data_Folder()));
        QVERIFY(QFile::setPermissions(bases->Data_Folder(), writable));
    }

    void Read_Only_File()
    {
        auto bases = Make_Bases(false);
        QVERIFY(bases->Is_Valid());
        const QString path = bases->File_Path(Calc_Base_File);
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser));
        Expect_Refused({QStringLiteral("/DIR:") + bases->Root()}, bases->Root(),
                       Start_Up_Error(QStringLiteral("Файл базы доступен только для чтения:\n") + path));
    }
};

QTEST_MAIN(tstStart_Up)
#include "test_start_up.moc"
