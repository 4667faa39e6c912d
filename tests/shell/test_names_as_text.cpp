/*
 * Puts names holding Qt's place markers through eight places that build texts, paths or queries,
 * and compares each result with the name written out whole. Names_data() crosses the places with
 * three names into 24 rows; Names() takes one row and runs the branch for its place. Expected
 * texts are joined with + and never with arg(), so the test cannot change a marker itself. The
 * branches that touch bases set the globals Bases_Dir and Data_Subdir before they call the
 * program.
 */
#include "data/connection_layer.h"
#include "data/tables.h"
#include "export/spreadsheet.h"
#include "model/error.h"
#include "model/shared_values.h"
#include "model/workspace.h"
#include "pricing/card_figures.h"
#include "pricing/menu_figures.h"
#include "settings/settings_store.h"
#include "shell/first_start.h"
#include "shell/start_up.h"
#include "support/test_support.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

// Names the user gives (dishes, products, bases, folders) that look like the placeholders of a
// message, "%1", "%2", "%%", are printed as they are written: no message takes them for its own
// placeholders, and no query takes them for part of its text.
class tstNames_As_Text : public QObject
{
    Q_OBJECT

    std::unique_ptr<clsTemp_Settings> m_Settings;

private slots:
    // Qt Test calls this before every data row, so no row sees settings another one stored.
    void init()
    {
        m_Settings = std::make_unique<clsTemp_Settings>();
        Resolve_Folders();
    }
    void cleanup() { m_Settings.reset(); }

    void Names_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("name");
        // QString::arg() fills the lowest marker it finds, so in chained calls a "%1" brought in
        // by the first value would take the second. The names cover one marker, two in reverse
        // order, and a doubled percent sign.
        const QStringList names{QStringLiteral("Соус %1 острый"), QStringLiteral("Перец %2 %1"),
                                QStringLiteral("Смесь 100%% %1%2")};
        // Each text must equal a comparison in Names(); a place without a branch ends in QFAIL
        // there.
        const QStringList places{QStringLiteral("card note"), QStringLiteral("menu sheet note"),
                                 QStringLiteral("dish base table"), QStringLiteral("base folder check"),
                                 QStringLiteral("box of the way on"), QStringLiteral("export folder"),
                                 QStringLiteral("error text"), QStringLiteral("mass scale")};
        for (const QString& where : places)
            for (int i = 0; i < names.size(); ++i)
                QTest::addRow("%s, name %d", qPrintable(where), i + 1) << where << names[i];
    }
    void Names()
    {
        QFETCH(QString, where);
        QFETCH(QString, name);
        clsTest_Messages messages;
        QTemporaryDir root;
        // Only the path is made here. Branches that need the folder create it; the "box of the way
        // on" branch relies on its absence.
        const QString folder = root.filePath(QStringLiteral("Кухня ") + name);

        if (where == u"card note") {
            // A dish and a product so named, the product without a price.
            colBludo lines;
            // The full name and the dish name differ by a suffix, so the checks show which field
            // goes where: the heading takes NameND, the price note FullName.
            auto line = lines.Add()->clsProds();
            line->FullName = name;
            line->NameND = name + QStringLiteral(" по-домашнему");
            line->Brutto = 0.1;
            line->No_Price = true;
            const clsCard_Figures f = Card_Figures(lines, 0, Card_Figure_Settings("0", "1", "0", "0"), std::nullopt);
            QCOMPARE(f.Dish_Name, name + QStringLiteral(" по-домашнему"));
            QCOMPARE(f.No_Price_Note, QStringLiteral("Нет цены: ") + name);
        } else if (where == u"menu sheet note") {
            // Name, Group and the unpriced product all differ: the note quotes the product and
            // Name, while the sheet line carries Group.
            clsMenu_Dish dish;
            dish.Name = name;
            dish.Group = name + QStringLiteral(" (база)");
            dish.No_Price = {name + QStringLiteral(" молотый")};
            QCOMPARE(Menu_Sheet_Notes({dish}), QStringList{QStringLiteral("Нет цены: ") + name
                                                           + QStringLiteral(" молотый — блюдо «") + name + QStringLiteral("»")});
            QCOMPARE(Menu_Sheet_Lines({dish}).front().Name, dish.Group);
        } else if (where == u"dish base table") {
            // A recipe base of that name, read whole through the connection layer.
            QVERIFY(QDir().mkpath(folder + QStringLiteral("/DB")));
            QString error;
            QVERIFY2(Create_Base_Files(folder + QStringLiteral("/DB"), &error), qPrintable(error));
            const QString bl = folder + QStringLiteral("/DB/") + Bl_List_File;
            // Here the name is a table name, so it has to pass through the CREATE, INSERT and
            // SELECT texts as a quoted identifier. It is also stored as a cell value.
            QVERIFY2(Create_Dish_Table(bl, name, &error), qPrintable(error));
            clsBase_Writer writer;
            QVERIFY(writer.Open(bl));
            QVERIFY(writer.Insert(name, {QStringLiteral("l1")}, {name}) >= 0);
            QVERIFY2(writer.Commit(), qPrintable(writer.Error()));
            Bases_Dir = folder;
            Data_Subdir = QStringLiteral("DB");
            Init_Base_List();
            Connect_Base(Bl_List_File, Bl_Bases_Table);
            Set_Active_Base(QStringLiteral("1"));
            Open_Query(QStringLiteral("SELECT * FROM ") + Quote_Ident(name));
            QCOMPARE(Rec_Count(), 1);
            Move_First();
            QCOMPARE(Get_Field(QStringLiteral("l1")).Value().toString(), name);
            // Run again before root goes out of scope and removes the folder that was connected.
            Init_Base_List();
        } else if (where == u"base folder check") {
            // Bases in a folder so named, one of them no database: the message names it as it is.
            QVERIFY(QDir().mkpath(folder + QStringLiteral("/DB")));
            QString error;
            QVERIFY2(Create_Base_Files(folder + QStringLiteral("/DB"), &error), qPrintable(error));
            const QString prod = folder + QStringLiteral("/DB/") + Prod_Base_File;
            // Truncating leaves a file of zero bytes, which the check must report as no database
            // of the program.
            QFile empty_base(prod);
            QVERIFY(empty_base.open(QIODevice::WriteOnly | QIODevice::Truncate));
            empty_base.close();
            Bases_Dir = folder;
            Data_Subdir = QStringLiteral("DB");
            QVERIFY(!Start_UP::Check_Base_Contents());
            QCOMPARE(messages.Texts(), QStringList{QStringLiteral("Файл не является базой данных программы или повреждён:\n")
                                                   + prod + QStringLiteral("\nStart_UP\nMain\nКод: 0")});
        } else if (where == u"box of the way on") {
            Bases_Dir = folder;
            messages.Choose(2);
            QVERIFY(!First_Start::Choose_Base_Folder(QDir::currentPath(), false));
            QCOMPARE(messages.Texts(), QStringList{QStringLiteral("Нет папки баз\n") + folder
                                                   + QStringLiteral("\nВ ней должны быть файлы: DB/db101.mdb, "
                                                                    "DB/db011.MDB, DB/bl_base.mdb.")});
        } else if (where == u"export folder") {
            // The name is tried once in the folder and once in the file part. Numbers are padded
            // to three digits: 7 gives "_007", 12 gives "_012".
            QCOMPARE(Store_Base(folder, QStringLiteral("calc"), 7), folder + QStringLiteral("/calc_007"));
            QCOMPARE(Store_Base(root.path(), name, 12), root.path() + QLatin1Char('/') + name + QStringLiteral("_012"));
        } else if (where == u"error text") {
            const clsError e(5, QStringLiteral("Блюдо «") + name + QStringLiteral("» не сохранено"));
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Блюдо «") + name + QStringLiteral("» не сохранено (5)"));
        } else if (where == u"mass scale") {
            QVERIFY(KoefPrice_Refusal(name).contains(QStringLiteral("«") + name + QStringLiteral("»")));
        } else {
            QFAIL(qPrintable(where));
        }
    }
};

QTEST_MAIN(tstNames_As_Text)
#include "test_names_as_text.moc"
