#include "settings/settings_store.h"
#include "shell/first_start.h"
#include "shell/start_up.h"
#include "support/test_bases.h"
#include "support/test_support.h"
#include "model/shared_values.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QString Question_Title = QStringLiteral("Колмирт");

QString Question(const QString& folder)
{
    return QStringLiteral("Базы программы ещё не созданы.\nСоздать демонстрационные базы и шаблоны в папке\n%1?")
        .arg(folder);
}

bool Write_File(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QByteArray Read_File(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What is installed: the program's folder usr/bin of a root whose usr/share/kolmirt holds the
// package's demo bases (real databases, read-only as the package leaves them for a user) and
// templates; and the user's home with its XDG data folder.
class clsInstallation
{
public:
    explicit clsInstallation(bool packaged = true)
    {
        QDir().mkpath(Program_Folder());
        Resolve_Folders();
        if (!packaged)
            return;
        const QString data = Packaged() + QStringLiteral("/DB/");
        QDir().mkpath(data);
        for (const QString& name : {Calc_Base_File, Prod_Base_File, Bl_List_File}) {
            QFile::copy(m_Demo.File_Path(name), data + name);
            QFile::setPermissions(data + name, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        }
        Write_File(Packaged() + QStringLiteral("/Шаблоны/calc.xlt"), "card template");
        Write_File(Packaged() + QStringLiteral("/Шаблоны/menucalc.xlt"), "menu template");
    }
    ~clsInstallation() { QDir(Packaged()).removeRecursively(); }

    QString Program_Folder() const { return m_Root.filePath(QStringLiteral("usr/bin")); }
    QString Packaged() const { return m_Root.filePath(QStringLiteral("usr/share/kolmirt/Kolmirt_Bases")); }
    QString Data_Home() const { return m_Root.filePath(QStringLiteral("home/.local/share")); }
    QString User_Bases() const { return Data_Home() + QStringLiteral("/Колмирт/Kolmirt_Bases"); }

    // The folders and names as a start resolves them, then the first start.
    bool Start(const QStringList& arguments)
    {
        Resolve_Folders();
        Bases_Dir = Start_UP::Parse_Command_Line(arguments, Program_Folder(), Bases_Dir);
        m_Before = Bases_Dir;
        return First_Start::Prepare(arguments, Program_Folder());
    }
    // The base folder the start had resolved before the first start looked at it.
    QString Before() const { return m_Before; }

private:
    QTemporaryDir m_Root;
    clsTest_Bases m_Demo;
    QString m_Before;
};

}

class tstFirst_Start : public QObject
{
    Q_OBJECT

    std::unique_ptr<clsTemp_Settings> m_Settings;
    std::unique_ptr<clsInstallation> m_Install;

    void Use_Data_Home(const QString& folder) { qputenv("XDG_DATA_HOME", QFile::encodeName(folder)); }

private slots:
    void init()
    {
        m_Settings = std::make_unique<clsTemp_Settings>();
        m_Install = std::make_unique<clsInstallation>();
        Use_Data_Home(m_Install->Data_Home());
    }
    void cleanup()
    {
        m_Install.reset();
        m_Settings.reset();
        qunsetenv("XDG_DATA_HOME");
    }

    void User_Folder() { QCOMPARE(First_Start::User_Bases_Dir(), m_Install->User_Bases()); }

    // Yes lays out every file of the package under the configured names, stores the folder and
    // starts on it; the next start asks nothing.
    void Yes_Lays_Out_The_Bases()
    {
        clsTest_Messages messages;
        messages.Answer(Msg_Answer::Yes);
        QVERIFY(m_Install->Start({}));
        QCOMPARE(messages.Boxes.size(), 1);
        QCOMPARE(messages.Boxes[0].Text, Question(m_Install->User_Bases()));
        QCOMPARE(messages.Boxes[0].Buttons, Msg_Buttons::Yes_No);
        QCOMPARE(messages.Boxes[0].Icon, Msg_Icon::Question);
        QCOMPARE(messages.Boxes[0].Title, Question_Title);

        const QString user = m_Install->User_Bases();
        QCOMPARE(Bases_Dir, user);
        QCOMPARE(Reg_Get(0, QStringLiteral("Dir_book")), user);
        QVERIFY(Start_UP::Check_Base_Files());
        QCOMPARE(Folder_Snapshot(user), Folder_Snapshot(m_Install->Packaged()));
        for (const QString& name : {Calc_Base_File, Prod_Base_File, Bl_List_File})
            QVERIFY(QFileInfo(user + QStringLiteral("/DB/") + name).permissions().testFlag(QFile::WriteOwner));
        QVERIFY(Start_UP::Check_Base_Contents());

        messages.Clear();
        QVERIFY(m_Install->Start({}));
        QVERIFY(messages.Boxes.isEmpty());
        QCOMPARE(Bases_Dir, user);
    }

    // No leaves everything as it was, for the check of the base files to report them missing.
    void No_Leaves_Nothing()
    {
        clsTest_Messages messages;
        messages.Answer(Msg_Answer::No);
        QVERIFY(m_Install->Start({}));
        QCOMPARE(messages.Texts(), QStringList{Question(m_Install->User_Bases())});
        QCOMPARE(Bases_Dir, m_Install->Before());
        QVERIFY(!QFileInfo::exists(m_Install->Data_Home() + QStringLiteral("/Колмирт")));
        QCOMPARE(Reg_Get(0, QStringLiteral("Dir_book"), QStringLiteral("(none)")), QStringLiteral("(none)"));
    }

    // Starts that are left as they always were, asking nothing.
    void No_Question_data()
    {
        QTest::addColumn<bool>("packaged");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("bases_beside");
        QTest::addColumn<QString>("bases_dir");
        QTest::newRow("build folder") << false << QString() << QStringList{} << false << QStringLiteral("<as resolved>");
        QTest::newRow("base folder stored") << true << QStringLiteral("/srv/kitchen") << QStringList{} << false
                                            << QStringLiteral("/srv/kitchen");
        QTest::newRow("/DIR: given") << true << QString() << QStringList{QStringLiteral("/dir:/srv/other/")} << false
                                     << QStringLiteral("/srv/other");
        QTest::newRow("/DIR: wins over the stored folder")
            << true << QStringLiteral("/srv/kitchen") << QStringList{QStringLiteral("/DIR:/srv/other")} << false
            << QStringLiteral("/srv/other");
        QTest::newRow("bases beside the program") << true << QString() << QStringList{} << true
                                                  << QStringLiteral("<as resolved>");
    }
    void No_Question()
    {
        QFETCH(bool, packaged);
        QFETCH(QString, stored);
        QFETCH(QStringList, arguments);
        QFETCH(bool, bases_beside);
        QFETCH(QString, bases_dir);
        if (!packaged) {
            m_Install.reset();
            m_Install = std::make_unique<clsInstallation>(false);
            Use_Data_Home(m_Install->Data_Home());
        }
        if (!stored.isEmpty())
            Reg_Save(0, QStringLiteral("Dir_book"), stored);
        const QString beside = Default_Bases_Dir(m_Install->Program_Folder());
        if (bases_beside) {
            for (const QString& name : {Calc_Base_File, Prod_Base_File, Bl_List_File})
                QVERIFY(Write_File(beside + QStringLiteral("/DB/") + name, "a base laid out by hand"));
        }
        clsTest_Messages messages;
        QVERIFY(m_Install->Start(arguments));
        QVERIFY(messages.Boxes.isEmpty());
        QCOMPARE(Bases_Dir, bases_dir == QLatin1String("<as resolved>") ? m_Install->Before() : bases_dir);
        QCOMPARE(Reg_Get(0, QStringLiteral("Dir_book")), stored);
        QVERIFY(!QFileInfo::exists(m_Install->Data_Home()));
    }

    // A user folder already complete (the settings were lost, say) is taken without a question.
    void Complete_User_Folder_Taken()
    {
        const QString user = m_Install->User_Bases();
        for (const QString& file : {QStringLiteral("/DB/db101.mdb"), QStringLiteral("/DB/db011.MDB"),
                                    QStringLiteral("/DB/bl_base.mdb"), QStringLiteral("/Шаблоны/calc.xlt"),
                                    QStringLiteral("/Шаблоны/menucalc.xlt")})
            QVERIFY(Write_File(user + file, "the user's own"));
        const auto before = Folder_Snapshot(user);
        clsTest_Messages messages;
        QVERIFY(m_Install->Start({}));
        QVERIFY(messages.Boxes.isEmpty());
        QCOMPARE(Bases_Dir, user);
        QCOMPARE(Reg_Get(0, QStringLiteral("Dir_book")), user);
        QCOMPARE(Folder_Snapshot(user), before);
    }

    // A user folder with some of the three bases is the user's own: no demo base goes beside
    // them (the user's prices would point at demo products). Nothing is asked or written, the
    // error names what is missing, and the program ends for the user to mend the folder.
    void Partial_Bases_Refused_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("missing");
        QTest::newRow("costing base only") << QStringList{"db101.mdb"} << "db011.MDB, bl_base.mdb";
        QTest::newRow("product base only") << QStringList{"db011.MDB"} << "db101.mdb, bl_base.mdb";
        QTest::newRow("recipe bases missing") << QStringList{"db101.mdb", "db011.MDB"} << "bl_base.mdb";
        QTest::newRow("product base missing, templates there")
            << QStringList{"db101.mdb", "bl_base.mdb", "../Шаблоны/calc.xlt"} << "db011.MDB";
    }
    void Partial_Bases_Refused()
    {
        QFETCH(QStringList, present);
        QFETCH(QString, missing);
        const QString user = m_Install->User_Bases();
        for (const QString& name : present)
            QVERIFY(Write_File(QDir::cleanPath(user + QStringLiteral("/DB/") + name), "the user's own"));
        const auto before = Folder_Snapshot(user);
        clsTest_Messages messages;
        messages.Answer(Msg_Answer::Yes);
        // Nothing is asked or laid out: the check that follows names the bases the folder lacks.
        QVERIFY(m_Install->Start({}));
        QVERIFY(messages.Boxes.isEmpty());
        QCOMPARE(Bases_Dir, user);
        QVERIFY(!Start_UP::Check_Base_Files());
        QCOMPARE(Folder_Snapshot(user), before);
        QCOMPARE(Reg_Get(0, QStringLiteral("Dir_book"), QStringLiteral("(none)")), QStringLiteral("(none)"));
        // The box of the way on names them, and refuses demo bases beside the user's own.
        messages.Choose(1);
        QVERIFY(!First_Start::Choose_Base_Folder(m_Install->Program_Folder(), false));
        QCOMPARE(messages.Boxes.size(), 3);
        QCOMPARE(messages.Boxes[0].Text, QStringLiteral("Нет полного комплекта баз в папке\n%1\nНет файлов: %2.")
                                             .arg(user, QStringLiteral("DB/") + QString(missing).replace(QStringLiteral(", "), QStringLiteral(", DB/"))));
        QCOMPARE(messages.Boxes[1].Text, QStringLiteral("В папке %1/DB уже есть базы, но не все: нет %2.\nДемонстрационные "
                                                        "базы рядом с ними не создаются.")
                                             .arg(user, missing));
        QCOMPARE(messages.Boxes[2].Choices.last(), QStringLiteral("Выход"));
        QCOMPARE(Folder_Snapshot(user), before);
        QCOMPARE(Reg_Get(0, QStringLiteral("Dir_book"), QStringLiteral("(none)")), QStringLiteral("(none)"));

        // Mended by adding the missing bases, the folder is taken at the next start.
        for (const QString& name : missing.split(QStringLiteral(", ")))
            QVERIFY(Write_File(user + QStringLiteral("/DB/") + name, "the user's own"));
        messages.Clear();
        QVERIFY(m_Install->Start({}));
        QVERIFY(messages.Boxes.isEmpty());
        QCOMPARE(Bases_Dir, user);
        QCOMPARE(Reg_Get(0, QStringLiteral("Dir_book")), user);
    }

    // Templates of the user's own in a folder without bases stay; the bases and the other
    // templates are laid out after the question.
    void Own_Templates_Kept()
    {
        const QString user = m_Install->User_Bases();
        QVERIFY(Write_File(user + QStringLiteral("/Шаблоны/calc.xlt"), "the user's card"));
        clsTest_Messages messages;
        messages.Answer(Msg_Answer::Yes);
        QVERIFY(m_Install->Start({}));
        QCOMPARE(messages.Texts(), QStringList{Question(user)});
        QCOMPARE(Read_File(user + QStringLiteral("/Шаблоны/calc.xlt")), QByteArray("the user's card"));
        QCOMPARE(Read_File(user + QStringLiteral("/Шаблоны/menucalc.xlt")), QByteArray("menu template"));
        for (const QString& name : {Calc_Base_File, Prod_Base_File, Bl_List_File})
            QCOMPARE(Read_File(user + QStringLiteral("/DB/") + name), Read_File(m_Install->Packaged() + QStringLiteral("/DB/") + name));
        QCOMPARE(Reg_Get(0, QStringLiteral("Dir_book")), user);
    }

    // The user's three bases without a template: the folder is taken without a question and
    // only the missing template comes from the package.
    void Missing_Template_Laid_Out()
    {
        const QString user = m_Install->User_Bases();
        for (const QString& file : {QStringLiteral("/DB/db101.mdb"), QStringLiteral("/DB/db011.MDB"),
                                    QStringLiteral("/DB/bl_base.mdb"), QStringLiteral("/Шаблоны/calc.xlt")})
            QVERIFY(Write_File(user + file, "the user's own"));
        clsTest_Messages messages;
        QVERIFY(m_Install->Start({}));
        QVERIFY(messages.Boxes.isEmpty());
        QCOMPARE(Bases_Dir, user);
        QCOMPARE(Reg_Get(0, QStringLiteral("Dir_book")), user);
        for (const QString& file : {QStringLiteral("/DB/db101.mdb"), QStringLiteral("/DB/db011.MDB"),
                                    QStringLiteral("/DB/bl_base.mdb"), QStringLiteral("/Шаблоны/calc.xlt")})
            QCOMPARE(Read_File(user + file), QByteArray("the user's own"));
        QCOMPARE(Read_File(user + QStringLiteral("/Шаблоны/menucalc.xlt")), QByteArray("menu template"));
    }

    // Folder and file names set by hand in the settings are those the bases are laid out under.
    void Configured_Names()
    {
        Reg_Save(0, QStringLiteral("Dir_of_Base"), QStringLiteral("Данные"));
        Reg_Save(1, QStringLiteral("Shablon_Folder"), QStringLiteral("Бланки"));
        Reg_Save(15, QStringLiteral("NameBase"), QStringLiteral("calc.db"));
        clsTest_Messages messages;
        messages.Answer(Msg_Answer::Yes);
        QVERIFY(m_Install->Start({}));
        const QString user = m_Install->User_Bases();
        QCOMPARE(Read_File(user + QStringLiteral("/Данные/calc.db")),
                 Read_File(m_Install->Packaged() + QStringLiteral("/DB/db101.mdb")));
        QVERIFY(QFileInfo(user + QStringLiteral("/Данные/db011.MDB")).isFile());
        QVERIFY(QFileInfo(user + QStringLiteral("/Бланки/menucalc.xlt")).isFile());
        QVERIFY(Start_UP::Check_Base_Files());
    }

    // A data folder that cannot be made: the standard error box and nothing stored; the start goes
    // on to the box of the way on.
    void Layout_Fails()
    {
        const QString blocker = m_Install->Data_Home() + QStringLiteral("/blocker");
        QVERIFY(Write_File(blocker, "a file where a folder should be"));
        Use_Data_Home(blocker);
        clsTest_Messages messages;
        messages.Answer(Msg_Answer::Yes);
        QVERIFY(!m_Install->Start({}));
        const QString user = blocker + QStringLiteral("/Колмирт/Kolmirt_Bases");
        QCOMPARE(messages.Texts(),
                 (QStringList{Question(user), QStringLiteral("Базы не созданы.\nНе удалось создать папку %1/DB\n"
                                                             "Start_UP\nMain\nКод: 0")
                                                  .arg(user)}));
        QCOMPARE(messages.Boxes[1].Icon, Msg_Icon::Critical);
        QCOMPARE(Reg_Get(0, QStringLiteral("Dir_book"), QStringLiteral("(none)")), QStringLiteral("(none)"));
    }

    // A layout that fails after its first base was made takes that base away again: a folder
    // left with some of the bases would be refused as the user's own at every later start. Once
    // the cause is gone, the next start asks again and lays them all out.
    void Layout_Fails_Half_Way()
    {
        const QString user = m_Install->User_Bases();
        // The products base cannot be made: a folder stands where its copy is written.
        const QString blocker = user + QStringLiteral("/DB/") + Prod_Base_File + QStringLiteral(".part");
        QVERIFY(QDir().mkpath(blocker));
        clsTest_Messages messages;
        messages.Answer(Msg_Answer::Yes);
        QVERIFY(!m_Install->Start({}));
        QCOMPARE(messages.Boxes.size(), 2);
        QVERIFY2(messages.Boxes[1].Text.startsWith(QStringLiteral("Базы не созданы.\nНе удалось скопировать ")),
                 qPrintable(messages.Boxes[1].Text));
        for (const QString& name : {Calc_Base_File, Prod_Base_File, Bl_List_File})
            QVERIFY2(!QFileInfo::exists(user + QStringLiteral("/DB/") + name), qPrintable(name));
        QCOMPARE(Reg_Get(0, QStringLiteral("Dir_book"), QStringLiteral("(none)")), QStringLiteral("(none)"));

        QVERIFY(QDir(blocker).removeRecursively());
        messages.Clear();
        messages.Answer(Msg_Answer::Yes);
        QVERIFY(m_Install->Start({}));
        QCOMPARE(messages.Texts(), QStringList{Question(user)});
        QCOMPARE(Reg_Get(0, QStringLiteral("Dir_book")), user);
        QCOMPARE(Folder_Snapshot(user), Folder_Snapshot(m_Install->Packaged()));
    }
};

QTEST_GUILESS_MAIN(tstFirst_Start)
#include "test_first_start.moc"
