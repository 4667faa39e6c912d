// "Базы" → "Перенести базы на сервер…": typed connection, the copy, the settings switched.

#include "data/connection_layer.h"
#include "data/read_rows.h"
#include "data/sale_points_store.h"
#include "data/server_choice.h"
#include "data/tables.h"
#include "model/error.h"
#include "model/shared_values.h"
#include "settings/settings_store.h"
#include "shell/bases_move.h"
#include "support/test_bases.h"
#include "support/test_server.h"
#include "support/test_support.h"

#include <QtTest>

#include <memory>

// Every test starts from settings, file bases and a server built anew by init, and init also puts
// the engine back on files, so a test may switch the engine or spoil the settings.
class tstBases_Move : public QObject
{
    Q_OBJECT

private:
    // Held by pointer so that init can replace them before each test. The cleanup drops the server
    // and the settings; the bases stay until the next init.
    std::unique_ptr<clsTemp_Settings> m_Settings;
    std::unique_ptr<clsTest_Bases> m_Bases;
    std::unique_ptr<clsTest_Server> m_Server;

private slots:
    void init()
    {
        Set_Default_Base_Names();
        m_Settings = std::make_unique<clsTemp_Settings>();
        m_Bases = std::make_unique<clsTest_Bases>();
        QVERIFY2(m_Bases->Is_Valid(), qPrintable(m_Bases->Error()));
        // This is the one row the test writes. The move reports it as "строк 1", and the name is
        // read back from the server afterwards.
        clsBase_Writer writer;
        QVERIFY(writer.Open(m_Bases->File_Path(Calc_Base_File_Name())));
        writer.Insert(Real_Table_Name(), {"l1"}, {QStringLiteral("Столовая")});
        QVERIFY(writer.Commit());
        // Move_Bases_To_Server takes no path, so the source folder is set through these globals.
        Bases_Dir = m_Bases->Root();
        Data_Subdir = QStringLiteral("DB");
        m_Server = std::make_unique<clsTest_Server>();
        QVERIFY2(m_Server->Is_Valid(), qPrintable(m_Server->Error()));
        // The program runs on its files until the move.
        Engine::Use_Files();
    }
    void cleanup()
    {
        // Runs while the server still exists, because the move test leaves a base connected to it.
        Init_Base_List();
        m_Server.reset();
        m_Settings.reset();
    }

    void Moved_Bases_Are_Used_From_The_Next_Start()
    {
        const auto files = Folder_Snapshot(m_Bases->Data_Folder());
        clsTest_Messages boxes;
        // Answers are queued before the call, since the boxes open and close inside it: the typed
        // string goes to the prompt, Yes to the question, and the third box is the report.
        boxes.Type(m_Server->Connection_String());
        boxes.Answer(Msg_Answer::Yes);
        Move_Bases_To_Server();
        QCOMPARE(boxes.Boxes.size(), 3);
        QVERIFY(boxes.Boxes[0].Is_Prompt);
        QVERIFY2(boxes.Boxes[1].Text.startsWith(QStringLiteral("Перенести базы из папки ")), qPrintable(boxes.Boxes[1].Text));
        QVERIFY2(boxes.Boxes[2].Text.startsWith(QStringLiteral("Базы перенесены на сервер (")), qPrintable(boxes.Boxes[2].Text));
        QVERIFY(boxes.Boxes[2].Text.contains(QStringLiteral("строк 1, все сверены с файлами")));
        QCOMPARE(Folder_Snapshot(m_Bases->Data_Folder()), files);
        QVERIFY(m_Settings->Contents().contains(QStringLiteral("Data/Engine=postgresql")));
        QVERIFY(m_Settings->Contents().contains(QStringLiteral("Data/Database=") + m_Server->Settings().Database));

        // The next start reads the choice and connects to the server.
        Apply_Server_Choice();
        QVERIFY(Engine::Server_In_Use());
        // The base is connected only after the engine has changed, so the row below has to come
        // from the server.
        Init_Base_List();
        Connect_Base(Calc_Base_File_Name(), Nakl_Table_Name());
        const QList<Sale_Point_Row> rows = Read_Sale_Point_Rows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].Name, QStringLiteral("Столовая"));
    }

    // Nothing typed, a string libpq cannot read, a server that does not answer: the settings
    // stay as they were, and the last two say why in the error box.
    void Refusals_Change_Nothing_data()
    {
        // An empty "said" marks the case where the prompt is the only box.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("said");
        QTest::newRow("nothing typed") << "" << "";
        QTest::newRow("unreadable") << "host" << "Строка подключения к серверу \"host\" не читается";
        // The expected text stops at the colon; the reason that follows is not compared.
        QTest::newRow("no answer") << "host=127.0.0.1 port=1 dbname=x"
                                   << "Не удалось подключиться к серверу баз данных (сервер 127.0.0.1:1, база x): ";
    }
    void Refusals_Change_Nothing()
    {
        QFETCH(QString, typed);
        QFETCH(QString, said);
        clsTest_Messages boxes;
        boxes.Type(typed);
        // Yes is ready in every case, so a refusal cannot come from a declined question.
        boxes.Answer(Msg_Answer::Yes);
        Move_Bases_To_Server();
        // The settings start without an engine entry, so unchanged means that none is there.
        QVERIFY(m_Settings->Contents().filter(QStringLiteral("Data/Engine")).isEmpty());
        if (said.isEmpty()) {
            QCOMPARE(boxes.Boxes.size(), 1);
            return;
        }
        const QString last = boxes.Boxes.last().Text;
        QVERIFY2(last.contains(said), qPrintable(last));
    }

    // An engine the program does not know is named in the refusal.
    void Unknown_Engine_Refused()
    {
        Reg_Save(Sections::Data, QStringLiteral("Engine"), QStringLiteral("oracle"));
        QString description;
        // Error_Number runs the lambda and gives a nonzero number when it raised an error, with
        // the text in description.
        QVERIFY(Error_Number([] { Apply_Server_Choice(); }, &description) != 0);
        QVERIFY2(description.contains(QStringLiteral("\"oracle\" (Data/Engine)")), qPrintable(description));
        QVERIFY(!Engine::Server_In_Use());
    }
};

QTEST_MAIN(tstBases_Move)
#include "test_bases_move.moc"
