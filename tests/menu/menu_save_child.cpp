// The child program of the save-kill test: stores the test menu over and over, generation
// after generation, until it is killed. It says "ready" once it is about to store, and
// "<variant> <generation>" for each variant once a save committed, straight to its output.

#include "menu/menu_save.h"
#include "menu/menu_storage.h"
#include "save_kill_menu.h"

#include "data/connection_layer.h"
#include "data/tables.h"
#include "model/error.h"
#include "model/shared_values.h"
#include "support/test_support.h"

#include <QCoreApplication>

#include <cstdio>
#include <unistd.h>

namespace {

void Say(const QByteArray& text)
{
    const QByteArray line = text + '\n';
    if (::write(STDOUT_FILENO, line.constData(), std::size_t(line.size())) < 0)
        std::perror("write");
}

}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <base folder> <first generation>\n", argv[0]);
        return 2;
    }
    Set_Default_Base_Names();
    Bases_Dir = QString::fromLocal8Bit(argv[1]);
    Data_Subdir = QStringLiteral("DB");
    const int first = QByteArray(argv[2]).toInt();
    try {
        clsTest_Messages messages;
        Init_Base_List();
        Connect_Base(Calc_Base_File, Nakl_Table);
        const QDate date(2024, 3, 5);
        for (int generation = first;; ++generation) {
            Compose_Kill_Menu(generation);
            if (generation == first)
                Say("ready");
            Save_Menu(date, 1);
            for (int j = 1; j <= Kill_Variants; ++j)
                Say(QByteArray::number(j) + ' ' + QByteArray::number(generation));
            messages.Clear();
        }
    } catch (const clsError& e) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(e.Description()));
        return 1;
    }
}
