// Re-costing a menu of 300 dishes at today's prices (the pop-up command's work: every dish
// built again from its recipe, and the menu tree's nodes) against adding the same 300 dishes
// one by one through the ">" command, in turns in one run, on the large synthetic set: as made
// (twenty deliveries of every product, of which the newest prices it) and with one delivery a
// product. Target: at most 1.5 times the adding, by the medians of the rounds; the time itself
// is printed for information.

#include "bench/bench_support.h"
#include "bench/large_set.h"
#include "data/connection_layer.h"
#include "data/tables.h"
#include "menu/menu_add.h"
#include "menu/menu_recost.h"
#include "menu/menu_tree_nodes.h"
#include "menu/menu_workspace.h"
#include "model/shared_values.h"
#include "model/workspace.h"
#include "settings/helpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int Dishes = 300;
constexpr int Rounds = 7;
constexpr int Month = 3;
constexpr long long Sale_Point_Id = 2;
constexpr double Ratio_Target = 1.5;
const QStringList Variants{QStringLiteral("Основное меню"), QStringLiteral("Диетическое меню"),
                           QStringLiteral("Банкетное меню")};

double Milliseconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Best(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

// The ">" commands of the menu: 60 dishes of each of the five bases, spread over the three
// variants, every fourth recalculated to an output of its own.
std::vector<clsAdd_Command> Menu_Commands()
{
    std::vector<clsAdd_Command> commands;
    for (int n = 0; n < Dishes; ++n) {
        const int base = 1 + n % 5;
        const int dish = 7 + (n / 5) * 31;
        clsAdd_Command c;
        c.Menu_Key = QStringLiteral("mmn") + Code4(1 + n % 3);
        c.Browser_Key = QStringLiteral("blu") + Code4(base) + Code4(dish);
        c.Browser_Text = QStringLiteral("Блюдо %1-%2").arg(base).arg(dish, 4, 10, QChar(u'0')) + QStringLiteral("     [200]");
        c.Browser_Parent_Text = QStringLiteral("Сборник рецептур №%1").arg(base);
        c.Out_Text = n % 4 == 0 ? QStringLiteral("150") : QString();
        c.Sale_Point = [] { return Sale_Point_Id; };
        c.Month = Month;
        commands.push_back(std::move(c));
    }
    return commands;
}

// The adding, from an empty menu; false when a dish was not added.
bool Add_All(const std::vector<clsAdd_Command>& commands)
{
    Reset_Menu_Workspace(Variants);
    for (const clsAdd_Command& c : commands) {
        bool added = false;
        Add_Dish_Command(c, &added);
        if (!added)
            return false;
    }
    return true;
}

struct clsSet_Result
{
    std::vector<double> Recost, Adding;
};

// Rounds in turns on the set in `data`: the adding, then the re-costing of what it composed.
bool Measure(const QString& root, clsSet_Result& result)
{
    Bases_Dir = root;
    Init_Base_List();
    Connect_Base(Calc_Base_File, Nakl_Table);
    Connect_Base(Prod_Base_File, Prod_Table);
    Connect_Base(Bl_List_File, Bl_Bases_Table);
    const std::vector<clsAdd_Command> commands = Menu_Commands();
    bool added = Add_All(commands);
    // Once of each before the timing: the files in the cache, the statements prepared.
    Recost_Menu(Sale_Point_Id, Month);
    for (int round = 0; round < Rounds && added; ++round) {
        result.Adding.push_back(Milliseconds([&] { added = Add_All(commands); }));
        std::size_t nodes = 0;
        int recosted = 0;
        result.Recost.push_back(Milliseconds([&] {
            recosted = Recost_Menu(Sale_Point_Id, Month).Dishes;
            nodes = Menu_Tree_Nodes().Nodes.size();
        }));
        if (recosted != Dishes || nodes < std::size_t(Dishes)) {
            std::fprintf(stderr, "bench_recost: %d dishes re-costed, %zu nodes\n", recosted, nodes);
            return false;
        }
    }
    if (!added)
        std::fprintf(stderr, "bench_recost: a dish of the menu was not added\n");
    Init_Base_List();
    return added;
}

bool Report(const char* set, const clsSet_Result& r)
{
    const double recost = Median(r.Recost), adding = Median(r.Adding);
    const double ratio = recost / adding;
    const bool ok = ratio <= Ratio_Target;
    std::printf("re-costing %d dishes, %s / adding them one by one: median %.2f, best of each %.2f (target: at most "
                "%.2f) %s\n",
                Dishes, set, ratio, Best(r.Recost) / Best(r.Adding), Ratio_Target, ok ? "ok" : "OVER");
    std::printf("re-costing %d dishes, %s: median %.1f ms, best %.1f ms, adding them %.1f ms (best %.1f) (for "
                "information)\n",
                Dishes, set, recost, Best(r.Recost), adding, Best(r.Adding));
    return ok;
}

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    clsFailing_Messages messages;
    Set_Messages(&messages);
    QTemporaryDir dir;
    if (!dir.isValid() || Temporary_Settings().isEmpty()) {
        std::fprintf(stderr, "bench_recost: no temporary folders\n");
        return 1;
    }
    Set_Default_Base_Names();
    Data_Subdir = QStringLiteral("DB");
    bool ok = true;
    for (const int deliveries : {20, 1}) {
        const QString root = dir.path() + QStringLiteral("/d%1").arg(deliveries);
        Large_Set_Size size;
        size.Price_Rows = deliveries;
        if (!QDir().mkpath(root + QStringLiteral("/DB")) || !Make_Large_Set(root + QStringLiteral("/DB"), size)) {
            std::fprintf(stderr, "bench_recost: the large set could not be made\n");
            return 1;
        }
        clsSet_Result result;
        if (!Measure(root, result))
            return 1;
        const QByteArray set = deliveries == 1 ? QByteArray("one delivery a product")
                                               : QByteArray::number(deliveries) + " deliveries a product (as made)";
        ok = Report(set.constData(), result) && ok;
    }
    Set_Messages(nullptr);
    return ok ? 0 : 1;
}
