/*
 * Holds the process-wide choice between a server and local files in one function-local static,
 * which Use_Server fills and Use_Files resets, settings included; also turns a weakly kept engine
 * into a usable reference and a file name into a schema name.
 */
#include "data/engine.h"

#include "data/sqlite_engine.h"
#include "model/error.h"

#include <QFileInfo>

namespace Engine {

namespace {

struct clsServer_Choice
{
    bool In_Use = false;
    Server_Settings Settings;
};

clsServer_Choice& Choice()
{
    static clsServer_Choice choice;
    return choice;
}

}

void Use_Server(const Server_Settings& server)
{
    Choice().In_Use = true;
    Choice().Settings = server;
}

void Use_Files() { Choice() = clsServer_Choice(); }

bool Server_In_Use() { return Choice().In_Use; }

const Server_Settings& Server() { return Choice().Settings; }

clsEngine& Live(const std::weak_ptr<clsEngine>& engine)
{
    // The connection layer keeps its engines for as long as the connection is open.
    clsEngine* live = engine.lock().get();
    if (!live)
        throw clsError(Invalid_Argument, QStringLiteral("Нет такого подключения к базе"));
    return *live;
}

// Only the last extension is cut: "/data/Calc.v2.db" gives "calc.v2".
QString Schema_Of_File(const QString& file_name) { return QFileInfo(file_name).completeBaseName().toLower(); }

}
