/*
 * Common ground of the kill tests' child programs. Kill_Child_Main checks the command line, picks
 * the server if one is set and runs the given body under one error handler; Connect_Kill_Bases
 * sets the shared names and folders before it opens connections; Kill_Say reports progress past
 * any stdio buffer.
 */
#include "support/kill_child.h"

#include "data/connection_layer.h"
#include "data/engine.h"
#include "data/postgres_engine.h"
#include "data/tables.h"
#include "model/error.h"
#include "model/shared_values.h"

#include <QCoreApplication>

#include <cstdio>
#include <unistd.h>

void Kill_Say(const QByteArray& text)
{
    // Text and line end go out in one write call, so a kill cannot fall between two calls.
    const QByteArray line = text + '\n';
    if (::write(STDOUT_FILENO, line.constData(), std::size_t(line.size())) < 0)
        std::perror("write");
}

int Kill_Child_Main(int argc, char* argv[], const char* folder_meaning, const std::function<void(clsKill_Child&)>& body)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <%s> <first generation>\n", argv[0], folder_meaning);
        return 2;
    }
    // Use_Server comes before the body, so connections the body opens already go there.
    try {
        // A server run of the test: the bases are the test's database on the server.
        if (qEnvironmentVariableIsSet("KOLMIRT_KILL_SERVER"))
            Engine::Use_Server(Engine::Parse_Connection_String(qEnvironmentVariable("KOLMIRT_KILL_SERVER")));
        clsKill_Child child;
        child.Folder = QString::fromLocal8Bit(argv[1]);
        // A text that is not a number gives 0.
        child.First = QByteArray(argv[2]).toInt();
        body(child);
    } catch (const clsError& e) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(e.Description()));
        return 1;
    }
    return 0;
}

void Connect_Kill_Bases(const QString& folder, int connections)
{
    Set_Default_Base_Names();
    Bases_Dir = folder;
    Data_Subdir = QStringLiteral("DB");
    Init_Base_List();
    // The counts add up: 2 opens the costing and product bases, 0 opens none.
    if (connections >= 1)
        Connect_Base(Calc_Base_File, Nakl_Table);
    if (connections >= 2)
        Connect_Base(Prod_Base_File, Prod_Table);
    if (connections >= 3)
        Connect_Base(Bl_List_File, Bl_Bases_Table);
}
