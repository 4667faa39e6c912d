// Moving a kitchen's bases from their files to a server: every row copied and checked, the
// files left as they were, the settings switched only after the copy.

#include "data/connection_layer.h"
#include "data/read_rows.h"
#include "data/sale_points_store.h"
#include "data/server_bases.h"
#include "data/tables.h"
#include "model/error.h"
#include "model/shared_values.h"
#include "support/test_bases.h"
#include "support/test_server.h"
#include "support/test_support.h"

#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

QStringList Texts(int connection, const QString& query, const QVariantList& params = {})
{
    QStringList texts;
    for (const QVariantList& row : Read_Rows(connection, query, params)) {
        QStringList values;
        for (const QVariant& value : row)
            values << (value.isNull() ? QStringLiteral("null") : value.toString());
        texts << values.join(u'|');
    }
    return texts;
}

// A fresh set of files with rows of every kind of value; empty when made, with bad_code a
// price row whose whole-number product code is a text, which the server's column refuses.
QString Fill(const clsTest_Bases& bases, bool bad_code)
{
    clsBase_Writer calc;
    if (!calc.Open(bases.File_Path(Calc_Base_File_Name())))
        return calc.Error();
    calc.Insert(Real_Table_Name(), {"l1"}, {QStringLiteral("Столовая 'у реки'")});
    calc.Insert(Real_Table_Name(), {"l1"}, {QVariant()});
    calc.Insert(Price_Table_Name(), {"KodProd", "ID_Real", "Price", "Kol", "Date"},
                {bad_code ? QVariant(QStringLiteral("пять")) : QVariant(5), 1, 10.5, 0.1 + 0.2, QStringLiteral("01.02.2025")});
    if (!calc.Commit())
        return calc.Error();
    QString error;
    if (!Create_Dish_Table(bases.File_Path(Bl_List_File_Name()), QStringLiteral("bl07"), &error))
        return error;
    clsBase_Writer bl;
    if (!bl.Open(bases.File_Path(Bl_List_File_Name())))
        return bl.Error();
    bl.Insert(Bl_Bases_Table_Name(), {"BD_Name", "BD_Table"}, {QStringLiteral("Супы"), QStringLiteral("bl07")});
    for (const char* name : {"Щи", "Борщ", "Уха"})
        bl.Insert(QStringLiteral("bl07"), {"l1", "l2"}, {QString::fromUtf8(name), QStringLiteral("Вода")});
    if (!bl.Commit())
        return bl.Error();
    return {};
}

}

class tstServer_Bases : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Set_Default_Base_Names(); }
    void cleanup() { Init_Base_List(); }

    // Every table arrives whole, in its order, with its values as the file kept them; the next
    // key follows the file's; the files are untouched.
    void Copy_Keeps_Every_Row()
    {
        clsTest_Bases bases;
        QVERIFY2(bases.Is_Valid(), qPrintable(bases.Error()));
        const QString filled = Fill(bases, false);
        QVERIFY2(filled.isEmpty(), qPrintable(filled));
        const auto before = Folder_Snapshot(bases.Data_Folder());
        clsTest_Server server;
        QVERIFY2(server.Is_Valid(), qPrintable(server.Error()));

        QStringList progress;
        const QList<Engine::Table_Copy> copied =
            Engine::Copy_Bases_To_Server(bases.Data_Folder(), server.Settings(), [&progress](const QString& t) { progress << t; });
        QCOMPARE(Folder_Snapshot(bases.Data_Folder()), before);
        QCOMPARE(progress.size(), copied.size());
        qlonglong rows = 0;
        for (const Engine::Table_Copy& table : copied)
            rows += table.Rows;
        QCOMPARE(rows, 2 + 1 + 1 + 3);

        Init_Base_List();
        Connect_Base(Calc_Base_File_Name(), Nakl_Table_Name());
        Connect_Base(Prod_Base_File_Name(), Prod_Table_Name());
        Connect_Base(Bl_List_File_Name(), Bl_Bases_Table_Name());
        QCOMPARE(Texts(1, QStringLiteral("SELECT ID, l1 FROM %1 ORDER BY ID").arg(Quote_Ident(Real_Table_Name()))),
                 QStringList({"1|Столовая 'у реки'", "2|null"}));
        const QList<QVariantList> price =
            Read_Rows(1, QStringLiteral("SELECT KodProd, Price, Kol, Date FROM ") + Quote_Ident(Price_Table_Name()));
        QCOMPARE(price.size(), 1);
        QCOMPARE(price[0][0], QVariant(qlonglong(5)));
        QCOMPARE(price[0][1], QVariant(10.5));
        QCOMPARE(price[0][2], QVariant(0.1 + 0.2));
        QCOMPARE(price[0][3], QVariant(QStringLiteral("01.02.2025")));
        QCOMPARE(Texts(3, QStringLiteral("SELECT l1 FROM bl07 ORDER BY rowid")), QStringList({"Щи", "Борщ", "Уха"}));
        QCOMPARE(Add_Sale_Point(QStringLiteral("Буфет")), 3);
        QCOMPARE(Texts(3, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'bl07' ORDER BY name")).size(), 2);
    }

    // A server that already holds the bases is refused, and keeps them as they were.
    void Filled_Server_Refused()
    {
        clsTest_Bases bases;
        QVERIFY2(Fill(bases, false).isEmpty(), "rows");
        clsTest_Server server;
        QVERIFY2(server.Is_Valid(), qPrintable(server.Error()));
        Engine::Copy_Bases_To_Server(bases.Data_Folder(), server.Settings());
        QString description;
        QVERIFY(Error_Number([&] { Engine::Copy_Bases_To_Server(bases.Data_Folder(), server.Settings()); }, &description) != 0);
        QVERIFY2(description.contains(QStringLiteral("уже есть база \"db101\"; ничего не изменено")), qPrintable(description));
        Connect_Base(Calc_Base_File_Name(), Nakl_Table_Name());
        QCOMPARE(Read_Sale_Point_Rows().size(), 2);
    }

    // A value the server's column cannot take stops the move: the message names the table,
    // nothing is left on the server, and the tool leaves the settings as they were.
    void Failed_Copy_Leaves_Nothing()
    {
        clsTest_Bases bases;
        QVERIFY2(Fill(bases, true).isEmpty(), "rows");
        clsTest_Server server;
        QVERIFY2(server.Is_Valid(), qPrintable(server.Error()));
        QTemporaryDir config;
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral(KOLMIRT_MAKE_BASES), {"--to-server", server.Connection_String(), "--from", bases.Data_Folder()});
        QVERIFY(tool.waitForFinished(60000));
        const QString said = QString::fromUtf8(tool.readAllStandardError());
        QCOMPARE(tool.exitCode(), 1);
        QVERIFY2(said.startsWith(QStringLiteral("Базы не перенесены на сервер")), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("пять")), qPrintable(said));
        QVERIFY(!QFile::exists(config.path() + QStringLiteral("/Колмирт.ini")));
        // Tried again once the value is mended, the move goes through: nothing was left behind.
        clsTest_Bases mended;
        QVERIFY2(Fill(mended, false).isEmpty(), "rows");
        tool.start(QStringLiteral(KOLMIRT_MAKE_BASES), {"--to-server", server.Connection_String(), "--from", mended.Data_Folder()});
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitCode(), 0);
        QSettings ini(config.path() + QStringLiteral("/Колмирт.ini"), QSettings::IniFormat);
        QCOMPARE(ini.value(QStringLiteral("Data/Engine")).toString(), QStringLiteral("postgresql"));
        QCOMPARE(ini.value(QStringLiteral("Data/Database")).toString(), server.Settings().Database);
        QCOMPARE(ini.value(QStringLiteral("Data/Port")).toString(), server.Settings().Port);
        QVERIFY(!ini.childKeys().contains(QStringLiteral("Password")));
    }
};

QTEST_GUILESS_MAIN(tstServer_Bases)
#include "test_server_bases.moc"
