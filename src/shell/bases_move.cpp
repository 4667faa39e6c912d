/*
 * Copies the database files to a PostgreSQL server and then records that server as the chosen one.
 * The order is fixed: stop if a server is already in use, read the connection string, confirm,
 * copy, save the choice, report. Leaving before the save keeps the earlier choice.
 */
#include "shell/bases_move.h"

#include "data/postgres_engine.h"
#include "data/server_bases.h"
#include "data/server_choice.h"
#include "model/busy_pointer.h"
#include "model/error.h"
#include "model/messages.h"
#include "model/shared_values.h"
#include "settings/helpers.h"

#include <QDir>

namespace {

const QString Module = QStringLiteral("mdiMain");
const QString Procedure = QStringLiteral("Move_Bases_To_Server");
const QString Title = QStringLiteral("Перенести базы на сервер");

}

void Move_Bases_To_Server()
{
    if (Engine::Server_In_Use()) {
        Msg_Box(QStringLiteral("Базы уже хранятся на сервере (%1).").arg(Engine::Server_Name(Engine::Server())),
                Msg_Buttons::OK, Msg_Icon::Information, Title);
        return;
    }
    const QString connection = Input_Box(
        QStringLiteral("Строка подключения к серверу PostgreSQL, например:\nhost=server port=5432 dbname=kolmirt user=cook\n"
                       "Пароль программа не хранит: укажите его в файле ~/.pgpass."),
        Title);
    if (connection.trimmed().isEmpty())
        return;
    // For display only; the copy below takes the path with forward slashes.
    const QString folder = QDir::toNativeSeparators(Bases_Dir + u'/' + Data_Subdir);
    try {
        const Engine::Server_Settings server = Engine::Parse_Connection_String(connection);
        if (Msg_Box(QStringLiteral("Перенести базы из папки %1 на сервер (%2)? Файлы баз останутся как есть.")
                        .arg(folder, Engine::Server_Name(server)),
                    Msg_Buttons::Yes_No, Msg_Icon::Question, Title)
            != Msg_Answer::Yes)
            return;
        QList<Engine::Table_Copy> copied;
        {
            clsBusy_Pointer busy;
            copied = Engine::Copy_Bases_To_Server(Bases_Dir + u'/' + Data_Subdir, server);
        }
        // An exception from the copy skips this line, so the stored choice does not point at a
        // half-filled server.
        Save_Server_Choice(server);
        // Tables of 120, 30 and 0 rows are reported as 3 tables and 150 rows.
        qlonglong rows = 0;
        for (const Engine::Table_Copy& table : copied)
            rows += table.Rows;
        // One arg call with all four texts fills the places in a single pass, so a "%1" inside a
        // folder name is not taken for a place.
        Msg_Box(QStringLiteral("Базы перенесены на сервер (%1): таблиц %2, строк %3, все сверены с файлами. Файлы баз "
                               "остались в папке %4 как были.\nПосле перезапуска программа будет работать с базами на сервере.")
                    .arg(Engine::Server_Name(server), QString::number(copied.size()), QString::number(rows), folder),
                Msg_Buttons::OK, Msg_Icon::Information, Title);
    } catch (const clsError& error) {
        Show_Error(error.Description(), Module, Procedure, error.Number());
    }
}
