// The child program of the nutrients-import kill test: records the test import over and over,
// a generation further each time, until it is killed. It says "ready" once it is about to
// write, and the generation once its import committed, straight to its output.

#include "nutrition/nutrient_import_kill.h"

#include "support/kill_child.h"

int main(int argc, char* argv[])
{
    return Kill_Child_Main(argc, argv, "base folder", [](clsKill_Child& child) {
        Connect_Kill_Bases(child.Folder, 2);
        Kill_Say("ready");
        for (int generation = child.First;; ++generation) {
            Store_Imported_Nutrients(Kill_Writes(generation));
            Kill_Say(QByteArray::number(generation));
        }
    });
}
