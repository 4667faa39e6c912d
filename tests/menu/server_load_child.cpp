// One workstation of the server load test: for the seconds given it adds sale points and saves
// a menu of its own sale point over and over through the program's stores, on the server that
// KOLMIRT_KILL_SERVER names. It says "point <name>" for each sale point stored, "menu
// <generation>" for each menu stored, "refused <message>" for a write refused, and at the end
// "slowest <milliseconds>" for its slowest write.

#include "data/sale_points_store.h"
#include "menu/menu_save.h"
#include "model/error.h"
#include "save_kill_menu.h"

#include "support/kill_child.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdlib>

namespace {

// The menu of generation g: one variant of 5 dishes of 20 lines, its markup the generation.
void Compose_Load_Menu(int generation)
{
    Menu_Variants.clear();
    Menu_Variants.push_back({QStringLiteral("Основное меню"), QStringLiteral("1")});
    Variant_Dishes.Clear();
    Variant_Dishes.Resize(1);
    Menu_Dishes.Clear();
    Menu_Dishes.Resize(Load_Dishes);
    for (int d = 1; d <= Load_Dishes; ++d) {
        const auto header = Variant_Dishes(1)->colBludo()->Add()->clsProds();
        header->FullName = header->ShortName = Kill_Dish_Name(1, d);
        header->out = QString::number(200 + d);
        header->SV = generation;
        header->ID = QString::number(d);
        header->Portions = Kill_Portions(d, generation);
        for (int l = 1; l <= Kill_Lines; ++l) {
            const auto line = Menu_Dishes(d)->Add()->clsProds();
            line->Kod = QString::number(Kill_Kod(d, l));
            line->FullName = line->ShortName = Kill_Product(l);
            line->Brutto = l;
            line->Netto = l * 0.5;
            line->En = Kill_Price(l, generation);
            line->NameND = header->FullName;
            line->out = header->out;
            line->ID = QStringLiteral("База 1");
        }
    }
}

}

int main(int argc, char* argv[])
{
    return Kill_Child_Main(argc, argv, "seconds", [](clsKill_Child& child) {
        const int seconds = child.Folder.toInt();
        const int number = child.First;
        Connect_Kill_Bases(QString(), 1);
        qint64 slowest = 0;
        const auto timed = [&slowest](const std::function<QByteArray()>& write) {
            QElapsedTimer clock;
            clock.start();
            QByteArray said;
            try {
                said = write();
            } catch (const clsError& e) {
                said = "refused " + e.Description().toUtf8().replace('\n', ' ');
            }
            slowest = std::max(slowest, clock.elapsed());
            Kill_Say(said);
        };
        QElapsedTimer run;
        run.start();
        for (int generation = 1; run.elapsed() < seconds * 1000; ++generation) {
            const QString name = QStringLiteral("Точка %1-%2").arg(number).arg(generation);
            timed([&name] {
                Add_Sale_Point(name);
                return "point " + name.toUtf8();
            });
            Compose_Load_Menu(generation);
            timed([generation, number] {
                return Save_Menu(QDate(2025, 1, 20), Load_Sale_Point(number)).Variants == 1 ? "menu " + QByteArray::number(generation)
                                                                                            : QByteArray("not stored");
            });
            child.Messages.Clear();
        }
        Kill_Say("slowest " + QByteArray::number(slowest));
    });
}
