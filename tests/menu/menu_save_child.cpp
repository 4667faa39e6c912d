// The child program of the save-kill test: stores the test menu over and over, generation
// after generation, until it is killed. It says "ready" once it is about to store, and
// "<variant> <generation>" for each variant once a save committed, straight to its output.

#include "menu/menu_save.h"
#include "menu/menu_storage.h"
#include "save_kill_menu.h"

#include "support/kill_child.h"

int main(int argc, char* argv[])
{
    return Kill_Child_Main(argc, argv, "base folder", [](clsKill_Child& child) {
        Connect_Kill_Bases(child.Folder, 1);
        const QDate date(2024, 3, 5);
        for (int generation = child.First;; ++generation) {
            Compose_Kill_Menu(generation);
            if (generation == child.First)
                Kill_Say("ready");
            Save_Menu(date, 1);
            for (int j = 1; j <= Kill_Variants; ++j)
                Kill_Say(QByteArray::number(j) + ' ' + QByteArray::number(generation));
            child.Messages.Clear();
        }
    });
}
