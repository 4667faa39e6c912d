/*
 * Carries the saved choice between file and server bases: Apply_Server_Choice turns the stored
 * texts into a call of Use_Files or Use_Server, and Save_Server_Choice writes the same keys back.
 */
#include "data/server_choice.h"

#include "data/sqlite_engine.h"
#include "settings/settings_store.h"

namespace {

const QString Engine_Key = QStringLiteral("Engine");
// The order matters: both functions pick these by position, so Host is Server_Keys[0] when saved
// but values[1] when read, after Engine_Key.
const QStringList Server_Keys = {QStringLiteral("Host"), QStringLiteral("Port"), QStringLiteral("Database"),
                                 QStringLiteral("User"), QStringLiteral("SslMode")};

}

void Apply_Server_Choice()
{
    // Comes first, so that the early return and the refusal below both leave the files in use.
    Engine::Use_Files();
    const QStringList values = Reg_Get_Keys(Sections::Data, QStringList{Engine_Key} + Server_Keys);
    const QString engine = values[0].trimmed().toLower();
    if (engine.isEmpty() || engine == QLatin1String("sqlite"))
        return;
    if (engine != QLatin1String("postgresql"))
        Engine::Raise(Engine::Invalid_Argument,
                      QStringLiteral("В настройках указан неизвестный способ хранения баз \"%1\" (Data/Engine): "
                                     "допустимы sqlite и postgresql.").arg(values[0]));
    Engine::Use_Server({values[1].trimmed(), values[2].trimmed(), values[3].trimmed(), values[4].trimmed(), values[5].trimmed()});
}

void Save_Server_Choice(const Engine::Server_Settings& server)
{
    Reg_Save_Keys(Sections::Data, {},
                  {{Engine_Key, QStringLiteral("postgresql")},
                   {Server_Keys[0], server.Host},
                   {Server_Keys[1], server.Port},
                   {Server_Keys[2], server.Database},
                   {Server_Keys[3], server.User},
                   {Server_Keys[4], server.Ssl_Mode}});
}
