// The child program of the menu-variants kill test: stores the test lists over and over,
// generation after generation, until it is killed. It says "begin <g>" before each list is
// stored and "end <g>" once the store holds it, straight to its output.

#include "menu_variants_kill.h"

#include "lists/menu_variants_store.h"
#include "support/kill_child.h"

#include <QSettings>

int main(int argc, char* argv[])
{
    return Kill_Child_Main(argc, argv, "settings folder", [](clsKill_Child& child) {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, child.Folder);
        for (int generation = child.First;; ++generation) {
            Kill_Say("begin " + QByteArray::number(generation));
            Save_Menu_Variants(Kill_Variant_List(generation));
            Kill_Say("end " + QByteArray::number(generation));
        }
    });
}
