// The child program of the price-list kill test: imports the test list over and over, a
// generation a day later each time, until it is killed. It says "ready" once it is about to
// write, and the generation once its import committed, straight to its output.

#include "price_lists/price_list_kill.h"

#include "support/kill_child.h"

int main(int argc, char* argv[])
{
    return Kill_Child_Main(argc, argv, "base folder", [](clsKill_Child& child) {
        Connect_Kill_Bases(child.Folder, 1);
        Kill_Say("ready");
        for (int generation = child.First;; ++generation) {
            Store_Price_List(1, Kill_Date(generation), Kill_Writes(generation));
            Kill_Say(QByteArray::number(generation));
        }
    });
}
