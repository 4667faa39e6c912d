// The child program of the dish-save kill test: stores the test dish over and over, each
// generation renaming the one before, until it is killed. It says "ready" once it is about to
// store, and the generation once its save committed, straight to its output.

#include "dish_kill.h"

#include "data/connection_layer.h"
#include "data/tables.h"
#include "model/error.h"
#include "model/shared_values.h"
#include "recipes/recipe_edit_store.h"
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
        Connect_Base(Prod_Base_File, Prod_Table);
        Connect_Base(Bl_List_File, Bl_Bases_Table);
        Say("ready");
        for (int generation = first;; ++generation) {
            Save_Dish(Kill_Table, Kill_Name(generation - 1), Kill_Dish(generation));
            Say(QByteArray::number(generation));
        }
    } catch (const clsError& e) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(e.Description()));
        return 1;
    }
}
