// The child program of the dish-save kill test: stores the test dish over and over, each
// generation renaming the one before, until it is killed. It says "ready" once it is about to
// store, and the generation once its save committed, straight to its output.

#include "dish_kill.h"

#include "recipes/recipe_edit_store.h"
#include "support/kill_child.h"

int main(int argc, char* argv[])
{
    return Kill_Child_Main(argc, argv, "base folder", [](clsKill_Child& child) {
        Connect_Kill_Bases(child.Folder, 3);
        Kill_Say("ready");
        for (int generation = child.First;; ++generation) {
            Save_Dish(Kill_Table, Kill_Name(generation - 1), Kill_Dish(generation));
            Kill_Say(QByteArray::number(generation));
        }
    });
}
